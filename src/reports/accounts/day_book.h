#pragma once
// The day book: the trades of one trade date and exchange, client by client, with bought and sold
// quantities and values, the rate and the brokerage (statement and its layout DayBookRp).

#include <QDate>
#include <QString>

#include "platform/report/report.h"
#include "reports/queries/query_clauses.h"

namespace reports {

struct DayBookFilter {
    QString exchange = QStringLiteral("NSE");  // "NSE" or "BSE" as the box shows it
    QDate date;
    QString contract;                  // empty: every contract
    bool includeBfCf = false;
    bool includeExchangeCode = false;  // the trades of the own clearing member too
};

// One row per trade in trade-number order: EXCHANGE, TRADEDATE, CLIENTCODE, PAR_NAME,
// SECURITYNAME, BUYQTY, BUYVALUE, MKTRATE, TRN_BROK, SALEQTY, SALEVALUE, TRADESTATUS.
// "BSE" lists the BSE segments' trades (BFO, BSLB), "NSE" every other trade.
SqlStatement DayBookQuery(const DayBookFilter& f);

// The layout; a DayBookRp file of the program folder may replace it.
report::Definition DayBookRp(const DayBookFilter& f);

}  // namespace reports
