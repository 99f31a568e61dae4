// VESKA: jorvina's note with the contract number and date on the client-code and name lines, a
// 12-line client block, a trade line of 204 columns without the net price, a foot of blank
// lines, and the file framed by lines that turn condensed print on and off.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/wide.h"

namespace notes::contfo {

namespace {

WideMember tables() {
    WideMember m = jorvinaMember();
    m.name = QStringLiteral("VESKA");
    // jorvina's fields after three blanks, without the net price, with other widths for the
    // gross value, the brokerage and the net value.
    m.line.removeIf([](const TradeCell& c) { return c.piece == Piece::NetPrice; });
    for (TradeCell& c : m.line) {
        if (c.piece == Piece::GrossValue) c.width = 17;
        if (c.piece == Piece::Brokerage) c.width = 14;
        if (c.piece == Piece::Value) c.width = 20;
    }
    m.line.prepend({Piece::Blanks, 3});
    m.header = [](const NoteRow& r, const NoteRow&) {
        const QString five = blanks(5);
        QStringList lines(3, QString());
        lines << five + LPAD(cellText(r["PARTY_CD"]), 10) + blanks(159) + cellText(r["CONTNO"])
              << five + LPAD(cellText(r["PAR_NAME"]), 141) + blanks(28) + dayText(r["PDATE"])
              << five + LPAD(addressLine(r, "PAR_ADD1"), 42) << five + LPAD(addressLine(r, "PAR_ADD2"), 120)
              << five + LPAD(addressLine(r, "PAR_ADD3"), 42) << five + LPAD(addressLine(r, "PAR_ADD4"), 120);
        for (int i = 0; i < 3; ++i) lines << QString();
        return lines;
    };
    m.footer = nullptr;
    // Condensed print on in the file's first line, off in its last.
    m.openLine = QString(QChar(15));
    m.closeLine = QString(QChar(18));
    return m;
}

}  // namespace

VESKA::VESKA() : WideNote(tables()) {}

}  // namespace notes::contfo
