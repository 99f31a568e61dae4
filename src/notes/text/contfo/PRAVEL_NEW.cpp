// PRAVEL_NEW: the client code before the name, the PAN's caption alone, one price and one
// net-value column for both sides and the trade value (sales less purchases) on every line.

#include "notes/text/contfo/layouts.h"

namespace notes::contfo {

namespace {

// Sets out a trade-list note in which purchases and sales share columns, and passes it to the
// StampDutyNote base. It starts from an empty StampDutyMember and not from olderTradeList, so a
// change to PRAVEL's table does not reach this one; panLine is the piece of the header they share.
StampDutyMember tables() {
    StampDutyMember m;
    m.name = QStringLiteral("PRAVEL_NEW");
    m.gap = 4;
    m.header = [](const NoteRow& r) {
        // The address fields differ in width, so their gaps do too: 16 + 88 + 65 and 16 + 70 + 83
        // both make 169, and contract number and date start at column 170.
        const QString b(16, QLatin1Char(' '));
        return QStringList{b + LPAD(cellText(r["PARTY_CD"]), 5) + QString(5, QLatin1Char(' ')) + LPAD(trimmedText(r["PAR_NAME"]), 88),
                           b + LPAD(trimmedText(r["PAR_ADD1"]), 88) + QString(65, QLatin1Char(' ')) + cellText(r["CONTNO"]),
                           b + LPAD(trimmedText(r["PAR_ADD2"]), 70) + QString(83, QLatin1Char(' ')) + dayText(r["PDATE"]),
                           b + LPAD(trimmedText(r["PAR_ADD3"]), 70),
                           b + LPAD(trimmedText(r["PAR_ADD4"]), 70),
                           panLine(r)};
    };
    // The widths add up to 187 columns. The price and net-value fields each name a sale column and
    // a purchase column, which lets one field serve both sides.
    m.line = {{ListForm::Text, 16, "ORDERNO", true},
              {ListForm::Blanks, 3},
              {ListForm::Text, 8, "ORDER_TIME", true},
              {ListForm::Text, 12, "TRADENO"},
              {ListForm::Text, 12, "TRADE_TIME"},
              {ListForm::Blanks, 2},
              {ListForm::Text, 22, "SECURITYNAME", true, nullptr, nullptr, 6, 22},
              {ListForm::Plain, 27, "PURQTY", false, "PURQTY"},
              {ListForm::Plain, 12, "SALEQTY", false, "SALEQTY"},
              {ListForm::Amount, 10, "SALEPRICE", false, "SALEPRICE", "PURPRICE"},
              {ListForm::Amount, 19, "TOTAL"},
              {ListForm::Amount, 15, "TRN_BROK"},
              {ListForm::Amount, 29, "SALEVALUE", false, "SALEQTY", "PURVALUE"}};
    return m;
}

}  // namespace

PRAVEL_NEW::PRAVEL_NEW() : StampDutyNote(tables()) {}

}  // namespace notes::contfo
