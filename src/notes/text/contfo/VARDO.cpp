// VARDO: a fifteen-line client block on every page of 33 lines, one trade a line of 162 columns,
// 18 counted lines a page; no form feed inside a note, one after its filled last page.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"

namespace notes::contfo {

namespace {

// Two address lines joined by a comma and trimmed as a whole.
QString joined(const NoteRow& r, const char* first, const char* second) {
    return (cellText(r[first]) + QLatin1Char(',') + cellText(r[second])).trimmed();
}

RuleTotalsMember tables() {
    RuleTotalsMember m;
    m.name = QStringLiteral("VARDO");
    m.frame.capacity = 18;
    m.frame.fillBelow = m.frame.fillTarget = 18;
    m.frame.closing = TextFrame::Closing::None;
    m.formFeedWhenFilled = true;
    // The last 13 characters of the order number.
    m.line = {{Piece::OrderNo, 22, Align::Right, Cut::Last, 13},
              {Piece::OrderTime, 12, Align::Right},
              {Piece::TradeNo, 12, Align::Right},
              {Piece::TradeTime, 10, Align::Right},
              {Piece::Blanks, 5},
              {Piece::Security, 33},
              {Piece::BoughtQty, 10, Align::Right},
              {Piece::SoldQty, 10, Align::Right},
              {Piece::Price, 13, Align::Right},
              {Piece::Value, 15, Align::Right},
              {Piece::Brokerage, 12, Align::Right},
              {Piece::ServiceTax, 8, Align::Right}};
    m.header = [](const NoteRow& r, bool) {
        const QString b(15, QLatin1Char(' ')), wide(90, QLatin1Char(' '));
        QStringList lines(2, QString());
        lines << b + LPAD(cellText(r["PAR_NAME"]), 110) << b + LPAD(joined(r, "PAR_ADD1", "PAR_ADD2"), 110)
              << b + LPAD(joined(r, "PAR_ADD3", "PAR_ADD4"), 110) << b + LPAD(cellText(r["ITAXNO"]), 116) << QString() << QString()
              << wide + LPAD(cellText(r["PARTY_CD"]), 10) + QString(36, QLatin1Char(' ')) + LPAD(cellText(r["PARTY_CD"]), 10)
              << wide + LPAD(cellText(r["CONTNO"]), 30) + QString(16, QLatin1Char(' ')) + dayText(r["PDATE"]);
        for (int i = 0; i < 5; ++i) lines << QString();
        return lines;
    };
    return m;
}

}  // namespace

VARDO::VARDO() : RuleTotalsNote(tables()) {}

}  // namespace notes::contfo
