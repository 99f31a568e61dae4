// SALTIN: a 12-line client block from the page's first line with the compliance officer, 20
// counted lines a page, a trade line of 152 columns with "BUY" or "SELL" and one quantity, the
// charges and the totals on two lines counted as one, and pages closed by the form feed alone.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"
#include "notes/text/contfo/wide.h"

#include "common/text/number_forms.h"

namespace notes::contfo {

namespace {

// Starts from a copy of NOVIK's description, replaces its sizes, columns and functions, and hands
// it to the WideNote base. Each trade shows its side as text with a single quantity, where NOVIK
// gives the two sides separate columns. What is not wanted from NOVIK has to be cleared
// explicitly, as with the margin and the footer, because the copy brings it along.
WideMember tables() {
    WideMember m = novikMember();
    m.name = QStringLiteral("SALTIN");
    m.frame.capacity = 20;
    m.frame.fillBelow = m.frame.fillTarget = 20;
    // Without this NOVIK's margin of 5 would remain.
    m.frame.bottomMargin = 0;
    m.compliance = true;
    // The rule is 13 characters shorter than the trade line of 152.
    m.dashes = 139;
    m.print = PrintStep::PrintCont;
    // The line ends with the net price and has no service tax or value column; tax and side totals
    // appear in the totals lines.
    m.line = {{Piece::OrderNo, 15},
              {Piece::OrderTime, 9, Align::Right},
              {Piece::TradeNo, 10, Align::Right},
              {Piece::TradeTime, 10, Align::Right},
              {Piece::Blanks, 3},
              {Piece::Security, 26, Align::Left, Cut::First, 26},
              {Piece::Side, 15, Align::Right},
              {Piece::Quantity, 10, Align::Right},
              {Piece::Price, 15, Align::Right},
              {Piece::GrossValue, 16, Align::Right},
              {Piece::Brokerage, 11, Align::Right},
              {Piece::NetPrice, 12, Align::Right}};
    m.header = [](const NoteRow& r, const NoteRow& compliance) {
        const QString gap = blanks(30), ten = blanks(10);
        // Joins a label to one compliance column in a field of 50. It holds the compliance row by
        // reference and is used only while the header is being built.
        auto officer = [&](const char* label, const char* column) {
            return LPAD(complianceText(QLatin1String(label), compliance[QLatin1String(column)]), 50);
        };
        // The client code is printed twice, on the first line and again above the contract number
        // and date. Those three start at column 81 (50 + 30), and the officer's details at column
        // 101, after a field of 10 and 10 blanks.
        QStringList lines{LPAD(cellText(r["PARTY_CD"]), 10), LPAD(cellText(r["PAR_NAME"]), 151), LPAD(addressLine(r, "PAR_ADD1"), 50),
                          LPAD(addressLine(r, "PAR_ADD2"), 50) + gap + LPAD(cellText(r["PARTY_CD"]), 10) + ten +
                              officer("Compliance Officer Name : ", "COMP_OFF_NAME"),
                          LPAD(addressLine(r, "PAR_ADD3"), 50) + gap + LPAD(cellText(r["CONTNO"]), 10) + ten +
                              officer("Compliance Mobile No. : ", "COMP_OFF_CONT_NO"),
                          LPAD(addressLine(r, "PAR_ADD4"), 50) + gap + LPAD(dayText(r["PDATE"]), 10) + ten +
                              officer("Compliance Email Address : ", "COMP_OFF_EMAIL")};
        // Six empty lines after the six of text complete the block of 12.
        for (int i = 0; i < 6; ++i) lines << QString();
        return lines;
    };
    // Two strings are returned, the charges first and the totals second, and each prints as its
    // own line. Purchases and sales go through their own formatting helpers, the other figures
    // through fixedTwo.
    m.totals = [](const WideTotals& v) {
        return QStringList{totalsSegments({{QStringLiteral(" STT Amount "), common::fixedTwo(v.stt), 10},
                                           {QStringLiteral("     Transaction Charges "), common::fixedTwo(v.charges), 8},
                                           {QStringLiteral("  Stamp Duty  "), common::fixedTwo(v.stamp), 8},
                                           {QStringLiteral("  Service Tax  "), common::fixedTwo(v.serviceTax), 8}}),
                           totalsSegments({{QStringLiteral(" Total Purchase "), purchaseTotal(v.purchase), 9},
                                           {QStringLiteral("  Total Sale  "), saleTotal(v.sale), 9},
                                           {QStringLiteral(" Net Total "), common::fixedTwo(v.net), 9}})};
    };
    // Clears the footer copied from NOVIK, which would otherwise print a town and the date.
    m.footer = nullptr;
    return m;
}

}  // namespace

SALTIN::SALTIN() : WideNote(tables()) {}

}  // namespace notes::contfo
