// PRAVEL: the older trade-list note of the same firm; the name and address from column 62, the
// client code, contract number and date behind them, and each side's quantity, price,
// brokerage, net price and value on either side of the security.

#include "notes/text/contfo/layouts.h"

namespace notes::contfo {

StampDutyMember olderTradeList(const QString& name, const char* brokerage) {
    StampDutyMember m;
    m.name = name;
    m.gap = 6;
    m.boughtWidth = 36;
    m.soldWidth = 76;
    m.header = [](const NoteRow& r) {
        const QString b(61, QLatin1Char(' ')), five(5, QLatin1Char(' '));
        return QStringList{b + LPAD(trimmedText(r["PAR_NAME"]), 88) + five + LPAD(cellText(r["PARTY_CD"]), 15),
                           b + LPAD(trimmedText(r["PAR_ADD1"]), 88) + five + cellText(r["CONTNO"]),
                           b + LPAD(trimmedText(r["PAR_ADD2"]), 70) + QString(23, QLatin1Char(' ')) + dayText(r["PDATE"]),
                           b + LPAD(trimmedText(r["PAR_ADD3"]), 70),
                           b + LPAD(trimmedText(r["PAR_ADD4"]), 70),
                           panLine(r)};
    };
    m.line = {{ListForm::Text, 16, "ORDERNO", true},
              {ListForm::Blanks, 1},
              {ListForm::Text, 8, "ORDER_TIME", true},
              {ListForm::Text, 12, "TRADENO"},
              {ListForm::Text, 12, "TRADE_TIME"},
              {ListForm::Plain, 8, "PURQTY", false, "PURQTY"},
              {ListForm::Amount, 10, "PURPRICE", false, "PURPRICE"},
              {ListForm::Amount, 9, brokerage, false, "PURQTY"},
              {ListForm::Amount, 14, "PURNETPRICE", false, "PURQTY"},
              {ListForm::Amount, 13, "PURVALUE", false, "PURVALUE"},
              {ListForm::Blanks, 2},
              {ListForm::Text, 22, "SECURITYNAME", true, nullptr, nullptr, 6, 22},
              {ListForm::Plain, 6, "SALEQTY", false, "SALEQTY"},
              {ListForm::Amount, 10, "SALEPRICE", false, "SALEPRICE"},
              {ListForm::Amount, 10, brokerage, false, "SALEQTY"},
              {ListForm::Amount, 12, "SALENETPRICE", false, "SALEQTY"},
              {ListForm::Amount, 17, "SALEVALUE", false, "SALEVALUE"}};
    return m;
}

PRAVEL::PRAVEL() : StampDutyNote(olderTradeList(QStringLiteral("PRAVEL"), "TRN_BROK")) {}

}  // namespace notes::contfo
