// OSTRA: NOVIK's note with the contract number and date from column 156, a trade line of 175
// columns with "BUY" or "SELL" and one quantity, no net price, and a foot of the date alone.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/wide.h"

namespace notes::contfo {

namespace {

WideMember tables() {
    WideMember m = novikMember();
    m.name = QStringLiteral("OSTRA");
    m.frame.bottomMargin = 8;
    // A longer order number prints the 8 characters before its last: of 16 digits the 8th to
    // the 15th, of 9 the first 8.
    m.line = {{Piece::OrderNo, 11, Align::Right, Cut::BeforeLast, 8},
              {Piece::OrderTime, 10, Align::Right},
              {Piece::TradeNo, 12, Align::Right},
              {Piece::TradeTime, 12, Align::Right},
              {Piece::Blanks, 5},
              {Piece::Security, 23, Align::Left, Cut::First, 23},
              {Piece::Blanks, 8},
              {Piece::Side, 6},
              {Piece::Quantity, 9, Align::Right},
              {Piece::Price, 18, Align::Right},
              {Piece::GrossValue, 15, Align::Right},
              {Piece::Brokerage, 13, Align::Right},
              {Piece::ServiceTax, 11, Align::Right},
              {Piece::Value, 22, Align::Right}};
    m.header = [](const NoteRow& r, const NoteRow&) { return referenceHeader(r, {.top = 4, .beforeContractNo = 30, .beforeDate = 155, .bottom = 6}); };
    m.footer = [](const NoteRow& r) { return QStringList{blanks(5) + dayText(r["PDATE"])}; };
    return m;
}

}  // namespace

OSTRA::OSTRA() : WideNote(tables()) {}

}  // namespace notes::contfo
