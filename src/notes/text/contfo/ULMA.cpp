// ULMA: a 14-line client block with the compliance officer, the client's city and pin code, the
// contract number and date from column 150; the contract-type box narrows the notes; NOVIK's
// trade line with other widths; the charges and the totals on two lines counted as one, from the
// day's bills with their processing charges; the file framed by condensed print on and off.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"
#include "notes/text/contfo/wide.h"

#include "common/text/number_forms.h"

namespace notes::contfo {

namespace {

WideMember tables() {
    WideMember m = novikMember();
    m.name = QStringLiteral("ULMA");
    m.listColumns = {QStringLiteral("PINCODE"), QStringLiteral("CITY")};
    m.byContractType = true;
    m.compliance = true;
    m.billColumns = {QStringLiteral("STAX"), QStringLiteral("TOTMINBROK"), QStringLiteral("NSETAX")};
    m.chargesFromBills = true;
    m.line[3].width = 15;   // trade time
    m.line[8].width = 12;   // price
    m.line[11].width = 13;  // net price
    m.line[12].width = 10;  // service tax
    m.header = [](const NoteRow& r, const NoteRow& compliance) {
        const QString five = blanks(5);
        auto officer = [&](const char* label, const char* column, int width) {
            return LPAD(complianceText(QLatin1String(label), compliance[QLatin1String(column)]), width);
        };
        QStringList lines(2, QString());
        lines << five + LPAD(cellText(r["PARTY_CD"]), 10) << five + LPAD(cellText(r["PAR_NAME"]), 114)
              << five + LPAD(addressLine(r, "PAR_ADD1"), 42) + five + officer("Compliance Officer Name : ", "COMP_OFF_NAME", 97) +
                     cellText(r["CONTNO"])
              << five + LPAD(addressLine(r, "PAR_ADD2"), 42) + five + officer("Compliance Mobile No. : ", "COMP_OFF_CONT_NO", 67)
              << five + LPAD(addressLine(r, "PAR_ADD3"), 9) + five + LPAD(cellText(r["CITY"]), 28) + five +
                     officer("Compliance Email Address : ", "COMP_OFF_EMAIL", 97) + dayText(r["PDATE"])
              << five + LPAD(addressLine(r, "PAR_ADD4"), 9) + five + LPAD(cellText(r["PINCODE"]), 10);
        for (int i = 0; i < 6; ++i) lines << QString();
        return lines;
    };
    m.totals = [](const WideTotals& v) {
        return QStringList{totalsSegments({{QStringLiteral("          STT Amount         "), common::fixedTwo(v.stt), 10},
                                           {QStringLiteral("       Transaction Charges "), common::fixedTwo(v.charges), 9},
                                           {QStringLiteral("           Stamp Duty  "), common::fixedTwo(v.stamp), 9},
                                           {QStringLiteral("          Service Tax   "), common::fixedTwo(v.serviceTax), 9}}),
                           totalsSegments({{QStringLiteral("          Processing Charges "), common::fixedTwo(v.processing), 10},
                                           {QStringLiteral("       Total Purchase      "), purchaseTotal(v.purchase), 9},
                                           {QStringLiteral("           Total Sale  "), saleTotal(v.sale), 9},
                                           {QStringLiteral("          Net Total  "), common::fixedTwo(v.net), 9}})};
    };
    m.footer = nullptr;
    // Condensed print on before the first note and off after the last, without line ends.
    m.openRaw = QString(QChar(15));
    m.closeRaw = QString(QChar(18));
    return m;
}

}  // namespace

ULMA::ULMA() : WideNote(tables()) {}

}  // namespace notes::contfo
