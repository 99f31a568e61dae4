// FARSO: a first-page client block from column 33 and a labelled continuation block from column
// 9, 14 counted body lines a page, the last page filled to 16; no foot.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"

namespace notes::contfo {

namespace {

OneSidedMember tables() {
    OneSidedMember m;
    m.name = QStringLiteral("FARSO");
    m.frame.gap = 5;
    // The fill target is larger than the capacity on purpose of the frame's own rule: 14 limits
    // the counted lines of a page, while 16 is the length the last page is brought to, so the two
    // must not be merged into one value.
    m.frame.capacity = 14;
    m.frame.fillBelow = 14;
    m.frame.fillTarget = 16;
    // Replaces the default side texts, so the Side piece prints a single letter within its 9
    // characters.
    m.buy = QStringLiteral("P");
    m.sell = QStringLiteral("S");
    // The widths before the side add up to 16 + 10 + 15 + 12 + 5 + 32 = 90, which puts it in
    // column 91; the cut of the security to 32 holds that place.
    m.line = {{Piece::OrderNo, 16, Align::Right},
              {Piece::OrderTime, 10, Align::Right},
              {Piece::TradeNo, 15, Align::Right},
              {Piece::TradeTime, 12, Align::Right},
              {Piece::Blanks, 5},
              {Piece::Security, 32, Align::Left, Cut::First, 32},
              {Piece::Side, 9},
              {Piece::Quantity, 11, Align::Right},
              {Piece::Price, 17, Align::Right},
              {Piece::Value, 16, Align::Right},
              {Piece::Brokerage, 14, Align::Right},
              {Piece::ServiceTax, 12, Align::Right}};
    // The two forms differ in height: the first page has two blank lines and six of text, 8 in
    // all, a continuation page five and five, 10 in all.
    m.header = [](const NoteRow& r, const NoteRow&, bool first, int) {
        if (first) {
            const QString b(32, QLatin1Char(' '));
            // A null number gives an empty line instead of a label with nothing after it.
            const QString pan = r["ITAXNO"].isNull() ? QString() : (QStringLiteral("PAN No. ") + cellText(r["ITAXNO"])).trimmed();
            return QStringList{
                QString(),
                QString(),
                b + LPAD(trimmedText(r["PAR_NAME"]), 45) + LPAD(cellText(r["PARTY_CD"]), 15) + QString(64, QLatin1Char(' ')) +
                    cellText(r["CONTNO"]),
                b + LPAD(trimmedText(r["PAR_ADD1"]), 114) + dayText(r["PDATE"]),
                b + LPAD(trimmedText(r["PAR_ADD2"]), 58),
                b + LPAD(trimmedText(r["PAR_ADD3"]), 58),
                b + LPAD(trimmedText(r["PAR_ADD4"]), 100),
                b + LPAD(pan, 65),
            };
        }
        // The contract number and the date both follow 154 characters here (8 + 146, and 8 + 58 +
        // 23 + 65), whereas on the first page they follow 156 and 146.
        const QString b(8, QLatin1Char(' '));
        QStringList lines(5, QString());
        lines << b + LPAD(trimmedText(r["PAR_NAME"]), 100) << b + LPAD(trimmedText(r["PAR_ADD1"]), 146) + cellText(r["CONTNO"])
              << b + LPAD(trimmedText(r["PAR_ADD2"]), 58) + QStringLiteral("Pan No.            :   ") + LPAD(trimmedText(r["ITAXNO"]), 65) +
                     dayText(r["PDATE"])
              << b + LPAD(trimmedText(r["PAR_ADD3"]), 58) + QStringLiteral("Unique Client Code :   ") + LPAD(cellText(r["PARTY_CD"]), 15)
              << b + LPAD(trimmedText(r["PAR_ADD4"]), 100);
        return lines;
    };
    return m;
}

}  // namespace

FARSO::FARSO() : OneSidedNote(tables()) {}

}  // namespace notes::contfo
