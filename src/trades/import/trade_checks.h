#pragma once
// The queries of the check lists over the trade book: the daily trade check list (from the trade
// book or a day's staging table, with or without contract-note numbers), the drill-down of trade
// values that do not net to zero, and the daily task check list.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace trades {

struct SqlText {
    QString sql;
    QVariantList args;
};

// The filters of "Daily Trade Check List".
struct TradeCheckFilter {
    QDate from;
    QDate to;
    QString indexType = QStringLiteral("All");  // "All": every instrument type
    QString client;                             // the trade's own client code
    QString symbol;
    QString orderBy = QStringLiteral("Trade No");  // "Client Code", "Trade No", "Trade Time", "Symbol"
    bool shortName = false;                     // "Actual/Short" is "SHORT"
    QString exchange;                           // empty: NFO
    bool tempFile = false;                      // the staging table of the From date and exchange
    bool includeBfCf = false;
    bool showBrokerTrades = false;              // "Show Exchange/Broker Trades"
};

// TrdChk's rows: FDate, TDare, tradeno, orderno, trade_time, order_time, clientcode, par_name,
// securityname, tradeprice, netprice, Qty, BUYSELL, Value, strikeprice, optiontype, userid,
// trn_brok. clearingMember: FOCMID of PARA (empty excludes nobody).
SqlText tradeCheckQuery(const QString& owner, const TradeCheckFilter& f, const QString& clearingMember);
// TrdChk_new's rows (the trade book of every exchange, with the contract-note number of the
// client, date and exchange): FDate, TDare, tradeno, orderno, order_time, trade_time, trn_brok,
// clientcode, par_name, securityname, tradeprice, netprice, Qty, Value, strikeprice, optiontype,
// userid, contno.
SqlText tradeCheckQueryNew(const QString& owner, const TradeCheckFilter& f, const QString& clearingMember);

// "Trade Checking": the days of the range whose net value (quantity times price, sales negative)
// is not zero; a day's symbol and expiry groups; a symbol's trade-number groups; every trade of a
// symbol and day. Each row starts with the blank column the drill-down clicks.
SqlText netValueDays(const QString& owner, const QString& exchange, const QDate& from, const QDate& to);
SqlText netValueSymbols(const QString& owner, const QString& exchange, const QDate& day);
SqlText netValueTrades(const QString& owner, const QString& exchange, const QDate& day, const QString& symbol);
SqlText symbolTrades(const QString& owner, const QString& exchange, const QDate& day, const QString& symbol);

// "Daily Task Check List": the task flags of the dates of the range, of the exchange or of no
// exchange: Date, TRDIMP, RATEIMP, DLYMTM, MARGIMP, MARGPOST, CONTNOTE.
SqlText dailyTasks(const QString& owner, const QString& exchange, const QDate& from, const QDate& to);

// A query's column names and rows as texts, for a grid.
struct QueryRows {
    QStringList headers;
    QList<QStringList> rows;
};
QueryRows queryRows(const QSqlDatabase& db, const SqlText& query);

}  // namespace trades
