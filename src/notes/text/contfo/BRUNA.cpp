// The reference note: a five-line header on every page, pages of at most 18 counted body lines,
// each closed by the form-feed line, the last page's body filled to 16 lines.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"

namespace notes::contfo {

namespace {

// Describes the note as data that the BRUNA constructor hands to OneSidedNote; what is not set
// here keeps the defaults of OneSidedMember.
OneSidedMember tables() {
    OneSidedMember m;
    m.name = QStringLiteral("BRUNA");
    m.frame.topMargin = 5;
    m.frame.gap = 5;
    m.frame.capacity = 18;
    m.frame.fillBelow = m.frame.fillTarget = 16;
    // The pieces stand in print order, so a changed width moves everything to its right. With 16 +
    // 12 + 15 + 15 + 8 + 29 = 95 characters before it, the side starts in column 96; the security
    // is cut to 29 to keep that true for long names.
    m.line = {{Piece::OrderNo, 16},
              {Piece::OrderTime, 12, Align::Right},
              {Piece::TradeNo, 15, Align::Right},
              {Piece::TradeTime, 15, Align::Right},
              {Piece::Blanks, 8},
              {Piece::Security, 29, Align::Left, Cut::First, 29},
              {Piece::Side, 9},
              {Piece::Quantity, 12, Align::Right},
              {Piece::Price, 15, Align::Right},
              {Piece::Value, 19, Align::Right},
              {Piece::Brokerage, 13, Align::Right},
              {Piece::ServiceTax, 10, Align::Right}};
    // The page flag and number are ignored, so the lines depend on the contract row alone.
    m.header = [](const NoteRow& r, const NoteRow&, bool, int) {
        const QString eight(8, QLatin1Char(' '));
        return QStringList{
            eight + LPAD(trimmedText(r["PAR_NAME"]), 100),
            eight + LPAD(trimmedText(r["PAR_ADD1"]), 146) + cellText(r["CONTNO"]),
            eight + LPAD(trimmedText(r["PAR_ADD2"]), 58) + QStringLiteral("Pan No.            :   ") + LPAD(trimmedText(r["ITAXNO"]), 65) +
                dayText(r["PDATE"]),
            eight + LPAD(trimmedText(r["PAR_ADD3"]), 58) + QStringLiteral("Unique Client Code :   ") + LPAD(cellText(r["PARTY_CD"]), 15),
            eight + LPAD(trimmedText(r["PAR_ADD4"]), 100),
        };
    };
    return m;
}

}  // namespace

// tables() has internal linkage, so the functions of that name in the neighbouring layouts do not
// clash with it.
BRUNA::BRUNA() : OneSidedNote(tables()) {}

}  // namespace notes::contfo
