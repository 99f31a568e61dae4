// PELLO: an unlabelled eight-line client block from column 31 on every page, 17 body lines, and
// a foot of 10 blank lines and the date; one blank line opens the file.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"

namespace notes::contfo {

namespace {

// Describes a one-sided note with sizes, a column table and two functions, and gives it to the
// OneSidedNote base through the constructor. Neither function reads the firm's row, so the firm
// flag is left alone.
OneSidedMember tables() {
    OneSidedMember m;
    m.name = QStringLiteral("PELLO");
    // The header reads SHORTNM, CITY and PINCODE by name, so they must stay listed.
    m.listColumns = {QStringLiteral("SHORTNM"), QStringLiteral("CITY"), QStringLiteral("STATE"), QStringLiteral("PINCODE")};
    m.startBlanks = 1;
    m.frame.gap = 5;
    m.frame.capacity = 17;
    m.frame.fillBelow = m.frame.fillTarget = 17;
    m.frame.bottomMargin = 10;
    // The widths come to 153 columns.
    m.line = {{Piece::Blanks, 6},
              {Piece::OrderNo, 20},
              {Piece::OrderTime, 14},
              {Piece::TradeNo, 10},
              {Piece::TradeTime, 13},
              {Piece::Security, 27, Align::Left, Cut::First, 27},
              {Piece::Side, 4},
              {Piece::Quantity, 7, Align::Right},
              {Piece::Price, 15, Align::Right},
              {Piece::Value, 16, Align::Right},
              {Piece::Brokerage, 11, Align::Right},
              {Piece::ServiceTax, 10, Align::Right}};
    m.header = [](const NoteRow& r, const NoteRow&, bool, int) {
        const QString thirty(30, QLatin1Char(' '));
        // The comma goes in whatever the parts hold, so an empty second part leaves it at the end.
        // Capturing r by reference is fine because pair is used only during this call.
        auto pair = [&](const char* a, const char* b) { return (cellText(r[a]) + QLatin1Char(',') + cellText(r[b])).trimmed(); };
        // A null city drops the dash as well. Otherwise trimmed() takes off the blank after the
        // dash, so Pune with 411001 prints as "Pune -411001".
        const QString city = r["CITY"].isNull() ? QString() : (cellText(r["CITY"]) + QStringLiteral(" - ")).trimmed();
        // The contract number follows 150 blanks and the date follows 30 + 120, which puts both
        // from column 151.
        return QStringList{
            QString(150, QLatin1Char(' ')) + cellText(r["CONTNO"]),
            thirty + LPAD(trimmedText(r["PAR_NAME"]), 120) + dayText(r["PDATE"]),
            thirty + LPAD(pair("PAR_ADD1", "PAR_ADD2"), 120),
            thirty + LPAD(pair("PAR_ADD3", "PAR_ADD4"), 110),
            thirty + LPAD(city + trimmedText(r["PINCODE"]), 110),
            thirty + LPAD(cellText(r["SHORTNM"]), 16),
            thirty + LPAD(cellText(r["PARTY_CD"]), 16),
            thirty + LPAD(cellText(r["ITAXNO"]), 116),
        };
    };
    m.footer = [](const NoteRow& r, const NoteRow&) { return QStringList{QString(5, QLatin1Char(' ')) + dayText(r["PDATE"])}; };
    return m;
}

}  // namespace

PELLO::PELLO() : OneSidedNote(tables()) {}

}  // namespace notes::contfo
