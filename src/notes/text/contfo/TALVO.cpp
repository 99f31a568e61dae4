// TALVO: two blank lines open the file; a seven-line client block from column 18, the two-sided
// trade line of 222 columns with the security name's continuation, pages of 19 counted lines
// (20 when a trade keeps its continuation) and a dated foot.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"

namespace notes::contfo {

namespace {

RuleTotalsMember tables() {
    RuleTotalsMember m;
    m.name = QStringLiteral("TALVO");
    m.startBlanks = 2;
    m.frame.gap = 7;
    m.frame.capacity = 19;
    m.frame.fillBelow = m.frame.fillTarget = 19;
    m.frame.bottomMargin = 8;
    m.continuation = true;
    // The last 9 characters of the order number.
    m.line = {{Piece::Blanks, 8},
              {Piece::OrderNo, 11, Align::Left, Cut::Last, 9},
              {Piece::OrderTime, 11},
              {Piece::TradeNo, 11},
              {Piece::TradeTime, 10},
              {Piece::Security, 16, Align::Left, Cut::First, 16, Only::Purchase},
              {Piece::Quantity, 15, Align::Right, Cut::None, 0, Only::Purchase},
              {Piece::Price, 12, Align::Right, Cut::None, 0, Only::Purchase},
              {Piece::Value, 15, Align::Right, Cut::None, 0, Only::Purchase},
              {Piece::Brokerage, 11, Align::Right, Cut::None, 0, Only::Purchase},
              {Piece::ServiceTax, 10, Align::Right, Cut::None, 0, Only::Purchase},
              {Piece::Blanks, 13},
              {Piece::Security, 16, Align::Left, Cut::First, 16, Only::Sale},
              {Piece::Quantity, 16, Align::Right, Cut::None, 0, Only::Sale},
              {Piece::Price, 10, Align::Right, Cut::None, 0, Only::Sale},
              {Piece::Value, 17, Align::Right, Cut::None, 0, Only::Sale},
              {Piece::Brokerage, 10, Align::Right, Cut::None, 0, Only::Sale},
              {Piece::ServiceTax, 10, Align::Right, Cut::None, 0, Only::Sale}};
    // One blank line above the block on a note's first page, two on the pages after a break.
    m.header = [](const NoteRow& r, bool first) {
        const QString b(17, QLatin1Char(' '));
        QStringList lines(first ? 1 : 2, QString());
        lines << b + LPAD(cellText(r["PARTY_CD"]), 15) << b + LPAD(trimmedText(r["PAR_NAME"]), 100)
              << b + LPAD(trimmedText(r["PAR_ADD1"]), 146) << b + LPAD(trimmedText(r["PAR_ADD2"]), 58)
              << b + LPAD(trimmedText(r["PAR_ADD3"]), 172) + cellText(r["CONTNO"])
              << b + LPAD(trimmedText(r["PAR_ADD4"]), 172) + dayText(r["PDATE"]) << b + cellText(r["ITAXNO"]);
        return lines;
    };
    m.footer = [](const NoteRow& r) { return QStringList{QString(20, QLatin1Char(' ')) + dayText(r["PDATE"])}; };
    return m;
}

}  // namespace

TALVO::TALVO() : RuleTotalsNote(tables()) {}

}  // namespace notes::contfo
