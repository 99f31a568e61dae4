// jorvina: NOVIK's note with the contract number and date from column 175, a trade line of 207
// columns with the STT of each sale, a totals line of 208 columns, and the foot with the firm's
// town and the date from column 139.

#include "notes/text/contfo/layouts.h"
#include "notes/text/contfo/note_lines.h"
#include "notes/text/contfo/wide.h"

#include "common/text/number_forms.h"

namespace notes::contfo {

WideMember jorvinaMember() {
    WideMember m = novikMember();
    m.name = QStringLiteral("jorvina");
    m.frame.bottomMargin = 6;
    m.line = {{Piece::OrderNo, 13, Align::Right},
              {Piece::OrderTime, 13, Align::Right},
              {Piece::TradeNo, 13, Align::Right},
              {Piece::TradeTime, 17, Align::Right},
              {Piece::Blanks, 7},
              {Piece::Security, 26, Align::Left, Cut::First, 26},
              {Piece::Quantity, 12, Align::Right, Cut::None, 0, Only::Purchase},
              {Piece::Quantity, 12, Align::Right, Cut::None, 0, Only::Sale, true},
              {Piece::Price, 14, Align::Right},
              {Piece::GrossValue, 14, Align::Right},
              {Piece::Brokerage, 17, Align::Right},
              {Piece::NetPrice, 13, Align::Right},
              {Piece::ServiceTax, 13, Align::Right},
              {Piece::SaleStt, 10, Align::Right},
              {Piece::Value, 13, Align::Right}};
    m.header = [](const NoteRow& r, const NoteRow&) { return referenceHeader(r, {.beforeContractNo = 49, .beforeDate = 174}); };
    m.totals = [](const WideTotals& v) {
        return QStringList{totalsSegments({{QStringLiteral("    STT Amount  "), common::fixedTwo(v.stt), 10},
                                           {QStringLiteral("   Transaction Charges    "), common::fixedTwo(v.charges), 10},
                                           {QStringLiteral("     Stamp Duty    "), common::fixedTwo(v.stamp), 10},
                                           {QStringLiteral("     Service Tax    "), common::fixedTwo(v.serviceTax), 10},
                                           {QStringLiteral("    Total Purchase    "), purchaseTotal(v.purchase), 10},
                                           {QStringLiteral("     Total Sale   "), saleTotal(v.sale), 10},
                                           {QStringLiteral("     Net Total   "), common::fixedTwo(v.net), 10}})};
    };
    // The town printed on the firm's stationery.
    m.footer = [](const NoteRow& r) { return QStringList{blanks(138) + QStringLiteral("Doduro"), blanks(138) + dayText(r["PDATE"])}; };
    return m;
}

jorvina::jorvina() : WideNote(jorvinaMember()) {}

}  // namespace notes::contfo
