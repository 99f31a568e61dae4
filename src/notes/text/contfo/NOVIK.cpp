// NOVIK: the reference of the wide family on 212-column stationery: an 18-line client block with
// the contract number and date from column 146, the trade line of 180 columns, 16 counted lines
// a page, one totals line, and the foot with the firm's town and the date.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"
#include "notes/text/contfo/wide.h"

#include "common/text/number_forms.h"

namespace notes::contfo {

WideMember novikMember() {
    WideMember m;
    m.name = QStringLiteral("NOVIK");
    m.frame.capacity = 16;
    m.frame.fillBelow = m.frame.fillTarget = 16;
    m.frame.bottomMargin = 5;
    m.line = {{Piece::OrderNo, 15, Align::Right},
              {Piece::OrderTime, 9, Align::Right},
              {Piece::TradeNo, 12, Align::Right},
              {Piece::TradeTime, 14, Align::Right},
              {Piece::Blanks, 3},
              {Piece::Security, 26, Align::Left, Cut::First, 26},
              {Piece::Quantity, 9, Align::Right, Cut::None, 0, Only::Purchase},
              {Piece::Quantity, 10, Align::Right, Cut::None, 0, Only::Sale, true},
              {Piece::Price, 11, Align::Right},
              {Piece::GrossValue, 16, Align::Right},
              {Piece::Brokerage, 11, Align::Right},
              {Piece::NetPrice, 12, Align::Right},
              {Piece::ServiceTax, 11, Align::Right},
              {Piece::Value, 21, Align::Right}};
    m.header = [](const NoteRow& r, const NoteRow&) { return referenceHeader(r, {}); };
    m.totals = [](const WideTotals& v) {
        return QStringList{totalsSegments({{QStringLiteral(" STT Amount "), common::fixedTwo(v.stt), 10},
                                           {QStringLiteral(" Transaction Charges "), common::fixedTwo(v.charges), 8},
                                           {QStringLiteral("  Stamp Duty  "), common::fixedTwo(v.stamp), 8},
                                           {QStringLiteral("  Service Tax  "), common::fixedTwo(v.serviceTax), 8},
                                           {QStringLiteral("  Total Purchase "), purchaseTotal(v.purchase), 9},
                                           {QStringLiteral("  Total Sale  "), saleTotal(v.sale), 9},
                                           {QStringLiteral(" Net Total "), common::fixedTwo(v.net), 9}})};
    };
    // The town printed on the firm's stationery.
    m.footer = [](const NoteRow& r) { return QStringList{blanks(122) + QStringLiteral("RirErez"), blanks(122) + dayText(r["PDATE"])}; };
    return m;
}

NOVIK::NOVIK() : WideNote(novikMember()) {}

}  // namespace notes::contfo
