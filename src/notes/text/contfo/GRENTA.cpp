// GRENTA: a client block from column 17 on every page, bought and sold quantities in two
// columns, 20 body lines, the charges and service tax of the client's bills of five kinds.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"

namespace notes::contfo {

namespace {

OneSidedMember tables() {
    OneSidedMember m;
    m.name = QStringLiteral("GRENTA");
    m.listColumns = {QStringLiteral("SHORTNM")};
    m.frame.topMargin = 4;
    m.frame.gap = 5;
    m.frame.capacity = 20;
    m.frame.fillBelow = m.frame.fillTarget = 20;
    m.frame.bottomMargin = 8;
    // The bought quantity starts after 4 + 16 + 10 + 13 + 10 + 28 = 81 characters and the sold
    // quantity 9 further on, so the side of a trade shows by the column and no Side piece is
    // needed.
    m.line = {{Piece::Blanks, 4},
              {Piece::OrderNo, 16, Align::Left, Cut::Last, 16},
              {Piece::OrderTime, 10},
              {Piece::TradeNo, 13, Align::Left, Cut::Last, 13},
              {Piece::TradeTime, 10},
              {Piece::Security, 28, Align::Left, Cut::First, 28},
              {Piece::BoughtQty, 9},
              {Piece::SoldQty, 12, Align::Right},
              {Piece::Price, 12, Align::Right},
              {Piece::Value, 18, Align::Right},
              {Piece::Brokerage, 12, Align::Right},
              {Piece::ServiceTax, 20, Align::Right}};
    // Appended with <<, so the kinds the member starts with stay and these three complete the
    // five; an assignment would drop the others.
    m.billKinds << QStringLiteral("OPEXP") << QStringLiteral("FEXP") << QStringLiteral("OPTEXAS");
    m.billColumns << QStringLiteral("NSETAX");
    // This amount relies on the NSETAX column requested just above; the two belong together.
    m.purchaseRight.amount = Amount::BillNsetax;
    m.header = [](const NoteRow& r, const NoteRow&, bool, int) {
        const QString b(16, QLatin1Char(' '));
        // The text is cut before it is trimmed, so leading blanks use up part of the limit: with a
        // cut of 34, two of them leave at most 32 characters of address.
        auto address = [&](const char* c, int cut, int width) { return LPAD(firstOf(r[c], cut).trimmed(), width); };
        // The limit of 35 includes the 9 characters of the label, which leaves 26 for the number;
        // a null number leaves the line blank.
        const QString pan = r["ITAXNO"].isNull() ? QString() : (QStringLiteral("PAN No.  ") + cellText(r["ITAXNO"])).left(35).trimmed();
        return QStringList{
            b + LPAD(cellText(r["PAR_NAME"]) + QStringLiteral("  ") + cellText(r["PARTY_CD"]), 139) + cellText(r["CONTNO"]),
            b + address("PAR_ADD1", 35, 139) + dayText(r["PDATE"]),
            b + address("PAR_ADD2", 34, 100),
            b + address("PAR_ADD3", 34, 35),
            b + address("PAR_ADD4", 34, 35),
            b + LPAD(pan, 35),
        };
    };
    m.footer = [](const NoteRow& r, const NoteRow&) { return QStringList{dayText(r["PDATE"])}; };
    return m;
}

}  // namespace

GRENTA::GRENTA() : OneSidedNote(tables()) {}

}  // namespace notes::contfo
