// KAPRO: the same client block on every page, 16 body lines, a foot of 10 blank lines, the date
// and the firm's place; captions without "(-)". Its caller opens or prints the file.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"

namespace notes::contfo {

namespace {

// Fills one OneSidedMember with page sizes, columns, captions and the two functions that build
// header and footer, and the constructor passes it to the OneSidedNote base. The functions capture
// nothing and work from the rows handed to them, so they stay usable after tables() has returned.
// The unnamed namespace keeps this tables() apart from the functions of the same name and
// arguments in the other layouts.
OneSidedMember tables() {
    OneSidedMember m;
    m.name = QStringLiteral("KAPRO");
    m.frame.gap = 7;
    m.frame.capacity = 16;
    // One figure serves the page's capacity and both fill limits, so a change to the body's length
    // must reach all three.
    m.frame.fillBelow = m.frame.fillTarget = 16;
    m.frame.bottomMargin = 10;
    m.print = PrintStep::None;
    // The footer below reads PLACE from the firm's row.
    m.firm = true;
    // The last 8 characters of a longer order number.
    m.line = {{Piece::OrderNo, 11, Align::Right, Cut::Last, 8},
              {Piece::OrderTime, 12, Align::Right},
              {Piece::TradeNo, 12, Align::Right},
              {Piece::TradeTime, 12, Align::Right},
              {Piece::Blanks, 5},
              {Piece::Security, 23, Align::Left, Cut::First, 23},
              {Piece::Quantity, 9, Align::Right},
              {Piece::Blanks, 8},
              {Piece::Side, 6},
              {Piece::Price, 20, Align::Right},
              {Piece::GrossValue, 18, Align::Right},
              {Piece::Brokerage, 13, Align::Right},
              {Piece::ServiceTax, 11, Align::Right},
              {Piece::Value, 20, Align::Right}};
    m.purchaseMiddle = {QStringLiteral("STT Amount                  "), Amount::Stt};
    m.purchaseRight = {QStringLiteral("Transaction Charges         "), Amount::Charges};
    m.saleMiddle = {QStringLiteral("Other Charges                  "), Amount::Stamp};
    m.saleRight = {QStringLiteral("Service Tax                 "), Amount::BillStax};
    // Contract number and date share a column: 4 + 34 + 122 blanks and address put both from
    // column 161, so a wider address field needs an equally narrower gap. The page arguments stay
    // unnamed because no line depends on them.
    m.header = [](const NoteRow& r, const NoteRow&, bool, int) {
        const QString four(4, QLatin1Char(' ')), gap(122, QLatin1Char(' '));
        return QStringList{
            four + LPAD(cellText(r["PARTY_CD"]), 15),
            four + LPAD(trimmedText(r["PAR_NAME"]), 100),
            four + LPAD(trimmedText(r["PAR_ADD1"]), 34) + gap + cellText(r["CONTNO"]),
            four + LPAD(trimmedText(r["PAR_ADD2"]), 34) + gap + dayText(r["PDATE"]),
            four + LPAD(trimmedText(r["PAR_ADD3"]), 58),
            four + LPAD(trimmedText(r["PAR_ADD4"]), 100),
        };
    };
    m.footer = [](const NoteRow& r, const NoteRow& firm) {
        const QString three(3, QLatin1Char(' '));
        return QStringList{three + dayText(r["PDATE"]), three + LPAD(cellText(firm["PLACE"]), 5)};
    };
    return m;
}

}  // namespace

KAPRO::KAPRO() : OneSidedNote(tables()) {}

}  // namespace notes::contfo
