// HLV: a client block with the page number on every page, 18 body lines, the levies of the
// client's bills (every option bill, FDLY and FEX) and the day's net total; the trades of the
// list without STT.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"

namespace notes::contfo {

namespace {

OneSidedMember tables() {
    OneSidedMember m;
    m.name = QStringLiteral("HLV");
    // Chooses the list without STT for the trade rows; the STT amount of the note comes from the
    // bills instead, through purchaseMiddle below.
    m.trades = TradeSource::NoStt;
    m.frame.topMargin = 4;
    m.frame.gap = 6;
    m.frame.capacity = 18;
    m.frame.fillBelow = m.frame.fillTarget = 18;
    m.frame.bottomMargin = 10;
    m.netTotal = true;
    // The side follows 1 + 20 + 10 + 14 + 18 + 11 + 35 = 109 characters and so starts in column
    // 110. There is no service tax piece, so the line ends with the brokerage.
    m.line = {{Piece::Blanks, 1},
              {Piece::OrderNo, 20},
              {Piece::OrderTime, 10},
              {Piece::TradeNo, 14, Align::Right},
              {Piece::TradeTime, 18, Align::Right},
              {Piece::Blanks, 11},
              {Piece::Security, 35, Align::Left, Cut::First, 35},
              {Piece::Side, 6},
              {Piece::Quantity, 16, Align::Right},
              {Piece::Price, 18, Align::Right},
              {Piece::Value, 21, Align::Right},
              {Piece::Brokerage, 13, Align::Right}};
    // Assigned, not appended, so this list replaces the kinds the member starts with and has to be
    // complete in itself.
    m.billKinds = {QStringLiteral("FDLY"), QStringLiteral("OP"), QStringLiteral("FEX")};
    // The bill amounts placed below draw on these columns, so removing one here would leave its
    // slot without a source.
    m.billColumns = {QStringLiteral("STTAMT"), QStringLiteral("NSETAX"), QStringLiteral("STAMP"), QStringLiteral("STAX")};
    m.purchaseMiddle.amount = Amount::BillStt;
    m.purchaseRight.amount = Amount::BillNsetax;
    m.saleMiddle.amount = Amount::BillStamp;
    // The page number is part of the text, so the lines must be built anew for each page. It is
    // padded to 3 characters, so pages 7 and 12 both leave the contract number in column 156 (8 +
    // 42 + 12 + 3 + 90 = 155 before it).
    m.header = [](const NoteRow& r, const NoteRow&, bool, int page) {
        const QString b(8, QLatin1Char(' '));
        // The cut and the width are both 42, so a long address cannot push the page number or the
        // PAN to the right.
        auto address = [&](const char* c) { return LPAD(firstOf(r[c], 42).trimmed(), 42); };
        return QStringList{
            b + LPAD(cellText(r["PARTY_CD"]), 10),
            b + LPAD(cellText(r["PAR_NAME"]), 141),
            b + address("PAR_ADD1") + QStringLiteral("Page No :   ") + RPAD(QString::number(page), 3) + QString(90, QLatin1Char(' ')) +
                cellText(r["CONTNO"]),
            b + address("PAR_ADD2") + QStringLiteral("PAN No  :   ") + RPAD(cellText(r["ITAXNO"]), 12) + QString(86, QLatin1Char(' ')) +
                dayText(r["PDATE"]),
            b + address("PAR_ADD3"),
            b + address("PAR_ADD4"),
        };
    };
    m.footer = [](const NoteRow& r, const NoteRow&) { return QStringList{dayText(r["PDATE"])}; };
    return m;
}

}  // namespace

HLV::HLV() : OneSidedNote(tables()) {}

}  // namespace notes::contfo
