// RUVAN: a 13-line client block from the page's first line with the client's PAN and the firm's
// grievance address, 18 counted lines a page, a trade line of 158 columns without service tax,
// a shorter rule and totals line, and a foot of the date alone.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"
#include "notes/text/contfo/wide.h"

#include "common/text/number_forms.h"

namespace notes::contfo {

namespace {

// Takes a copy of NOVIK's description, changes it and passes it to the WideNote base. Each field
// novikMember sets is set again here, so today's NOVIK values do not show through, but a setting
// added to novikMember later would carry over unless it is overridden. The header is built from
// the client's row and the compliance row, the totals from figures handed in ready made.
WideMember tables() {
    WideMember m = novikMember();
    m.name = QStringLiteral("RUVAN");
    m.frame.capacity = 18;
    m.frame.fillBelow = m.frame.fillTarget = 18;
    m.frame.bottomMargin = 10;
    // The header takes GRIV_EMAIL from the compliance row.
    m.compliance = true;
    // The rule is 6 characters longer than the trade line of 158.
    m.dashes = 164;
    m.print = PrintStep::PrintCont;
    // A purchase's quantity goes in columns 64 to 76 and a sale's in columns 77 to 87, so the
    // column itself shows the side and no side text is needed.
    m.line = {{Piece::OrderNo, 10},
              {Piece::OrderTime, 11},
              {Piece::TradeNo, 10},
              {Piece::TradeTime, 12},
              {Piece::Security, 20, Align::Left, Cut::First, 20},
              {Piece::Quantity, 13, Align::Right, Cut::None, 0, Only::Purchase},
              {Piece::Quantity, 11, Align::Right, Cut::None, 0, Only::Sale, true},
              {Piece::Price, 16, Align::Right},
              {Piece::GrossValue, 15, Align::Right},
              {Piece::Brokerage, 14, Align::Right},
              {Piece::NetPrice, 11, Align::Right},
              {Piece::Value, 15, Align::Right}};
    // The grievance address is the installation's (PARAMETERS.GRIV_EMAIL), as YARNEL prints it.
    m.header = [](const NoteRow& r, const NoteRow& compliance) {
        // Contract number and date start at column 152 (10 + 141). The PAN caption prints whether
        // or not the client has a number. The four closing empty lines count towards the 13 of the
        // block.
        const QString ten = blanks(10);
        return QStringList{ten + LPAD(cellText(r["PARTY_CD"]), 10),
                           QString(),
                           ten + LPAD(cellText(r["PAR_NAME"]), 141) + cellText(r["CONTNO"]),
                           ten + LPAD(addressLine(r, "PAR_ADD1"), 141) + dayText(r["PDATE"]),
                           ten + LPAD(addressLine(r, "PAR_ADD2"), 120),
                           ten + LPAD(addressLine(r, "PAR_ADD3"), 42),
                           ten + LPAD(addressLine(r, "PAR_ADD4"), 120),
                           ten + QStringLiteral("Pan No.  ") + LPAD(trimmedText(r["ITAXNO"]), 70),
                           blanks(62) + QStringLiteral("Investor Grievances : ") + cellText(compliance["GRIV_EMAIL"]),
                           QString(),
                           QString(),
                           QString(),
                           QString()};
    };
    // Service tax appears here although the trade line has no column for it. The captions take 100
    // characters and the figures 60, which stays within the rule of 164. A figure width of 8 has
    // room for 99999.99 and one of 10 for 9999999.99, so larger totals need wider fields.
    m.totals = [](const WideTotals& v) {
        return QStringList{totalsSegments({{QStringLiteral(" STT Amount "), common::fixedTwo(v.stt), 8},
                                           {QStringLiteral(" Transaction Charges "), common::fixedTwo(v.charges), 8},
                                           {QStringLiteral(" Stamp Duty "), common::fixedTwo(v.stamp), 8},
                                           {QStringLiteral(" Service Tax "), common::fixedTwo(v.serviceTax), 8},
                                           {QStringLiteral("  Total Purchase "), purchaseTotal(v.purchase), 8},
                                           {QStringLiteral("  Total Sale "), saleTotal(v.sale), 10},
                                           {QStringLiteral("  Net Total "), common::fixedTwo(v.net), 10}})};
    };
    m.footer = [](const NoteRow& r) { return QStringList{dayText(r["PDATE"])}; };
    return m;
}

}  // namespace

RUVAN::RUVAN() : WideNote(tables()) {}

}  // namespace notes::contfo
