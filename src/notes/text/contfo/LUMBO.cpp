// LUMBO: a client block with the member's PAN on every page, 18 body lines, the charges and
// service tax of the client's bills of five kinds, and the day's net total.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"

namespace notes::contfo {

namespace {

// Sets up a one-sided note as a table of sizes, columns, bill kinds and header and footer
// functions, which the constructor passes to the OneSidedNote base. The header draws on both the
// client's row and the firm's row, the footer on the client's alone. What is not assigned here
// keeps the value OneSidedMember starts with.
OneSidedMember tables() {
    OneSidedMember m;
    m.name = QStringLiteral("LUMBO");
    m.listColumns = {QStringLiteral("SHORTNM")};
    m.frame.topMargin = 3;
    m.frame.gap = 6;
    m.frame.capacity = 18;
    m.frame.fillBelow = m.frame.fillTarget = 18;
    m.frame.bottomMargin = 7;
    m.firm = true;
    m.netTotal = true;
    // The widths add up to 169 columns. A trade number of 13 characters fills columns 36 to 48 and
    // so ends right against the trade time's field.
    m.line = {{Piece::Blanks, 4},
              {Piece::OrderNo, 16, Align::Left, Cut::Last, 16},
              {Piece::Blanks, 2},
              {Piece::OrderTime, 13},
              {Piece::TradeNo, 13, Align::Left, Cut::Last, 13},
              {Piece::TradeTime, 13},
              {Piece::Security, 34, Align::Left, Cut::First, 34},
              {Piece::Side, 8},
              {Piece::Quantity, 10, Align::Right},
              {Piece::Price, 14, Align::Right},
              {Piece::Value, 19, Align::Right},
              {Piece::Brokerage, 13, Align::Right},
              {Piece::ServiceTax, 10, Align::Right}};
    // These are appended, not assigned, so kinds already in the list are kept.
    m.billKinds << QStringLiteral("OPEXP") << QStringLiteral("FEXP") << QStringLiteral("OPTEXAS");
    m.billColumns << QStringLiteral("NSETAX");
    // Only the amount is replaced; the caption beside it stays as it was. NSETAX is added to the
    // bill columns just above for this figure.
    m.purchaseRight.amount = Amount::BillNsetax;
    m.header = [](const NoteRow& r, const NoteRow& firm, bool, int) {
        const QString ten(10, QLatin1Char(' '));
        // Cutting to 34 characters and setting in 35 leaves at least one blank in the field.
        auto address = [&](const char* c) { return LPAD(firstOf(r[c], 34).trimmed(), 35); };
        // The cut counts the caption too: its 9 characters leave 25 for the number.
        const QString pan = r["ITAXNO"].isNull() ? QString() : (QStringLiteral("PAN No.  ") + cellText(r["ITAXNO"])).left(34).trimmed();
        // Contract number and date both start at column 153: 10 + 35 + 107 on one line, 10 + 35 +
        // 11 + 16 + 10 + 70 on the other.
        return QStringList{
            ten + cellText(r["PAR_NAME"]) + QStringLiteral("   ") + LPAD(cellText(r["PARTY_CD"]), 10),
            ten + address("PAR_ADD1"),
            ten + address("PAR_ADD2") + QString(107, QLatin1Char(' ')) + cellText(r["CONTNO"]),
            ten + address("PAR_ADD3") + QString(11, QLatin1Char(' ')) + QStringLiteral("Company PAN No. ") + LPAD(cellText(firm["PANNO"]), 10) +
                QString(70, QLatin1Char(' ')) + dayText(r["PDATE"]),
            ten + address("PAR_ADD4") + ten,
            ten + LPAD(pan, 34),
        };
    };
    m.footer = [](const NoteRow& r, const NoteRow&) { return QStringList{QString(5, QLatin1Char(' ')) + dayText(r["PDATE"])}; };
    return m;
}

}  // namespace

LUMBO::LUMBO() : OneSidedNote(tables()) {}

}  // namespace notes::contfo
