/*
 * Builds the SQL and the bound values of the check lists, and runs such a query into plain texts
 * for a grid. The builders touch no database: they return a SqlText whose args stand in the order
 * of the question marks in its sql, and queryRows executes it. Two trade lists share their number
 * formats, filters and sorting; the net value drill-down shares one grouped query, narrowed from
 * days to symbols to trade numbers. A clause moved in the text needs its value moved in the list.
 */
#include "trades/import/trade_checks.h"

#include <QSqlRecord>

#include "platform/db/db.h"
#include "trades/import/staging.h"

namespace trades {

namespace {

// The queries compare with this code after turning a null or empty EXCHANGE into NFO, so a blank
// filter and a blank row meet at the same value.
QString code(const QString& exchange) { return exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper(); }

// Shorter trade numbers are filled to eight digits, so 4711 shows as 00004711 and the text sorts
// like the number; longer ones stay as they are.
const QString kTradeNo = QStringLiteral("CASE WHEN length(CAST(F.TRADENO AS text)) < 8 THEN lpad(CAST(F.TRADENO AS text), 8, '0') "
                                        "ELSE CAST(F.TRADENO AS text) END AS tradeno");
// The question mark takes a date. Order 12345 with 5 March 2024 becomes 2024030500012345, sixteen
// characters; a number of nine or more digits is filled with zeros to sixteen instead.
const QString kOrderNo = QStringLiteral("CASE WHEN length(CAST(F.ORDERNO AS text)) < 9 THEN to_char(CAST(? AS date), 'YYYYMMDD') || "
                                        "lpad(CAST(F.ORDERNO AS text), 8, '0') ELSE lpad(CAST(F.ORDERNO AS text), 16, '0') END AS orderno");

// The conditions both lists share, and their values after the two dates.
QString conditions(const TradeCheckFilter& f, const QString& clearingMember, QVariantList& args) {
    // Clauses and values are appended in pairs. The caller must have added the values of its
    // select list already, and adds those of later clauses afterwards.
    QString where = QStringLiteral(" WHERE F.TRADE_DATE BETWEEN ? AND ?");
    args << f.from << f.to;
    if (!f.includeBfCf) where += QStringLiteral(" AND F.TRADESTATUS NOT IN ('BF', 'CF', 'CL')");
    // Trades booked under the clearing member's own code are hidden unless they were asked for.
    if (!f.showBrokerTrades && !clearingMember.trimmed().isEmpty()) {
        where += QStringLiteral(" AND F.CLIENTCODE <> ?");
        args << clearingMember.trimmed();
    }
    if (!f.indexType.isEmpty() && f.indexType != QLatin1String("All")) {
        where += QStringLiteral(" AND F.INSTRUMENT_TYPE = ?");
        args << f.indexType;
    }
    if (!f.client.trimmed().isEmpty()) {
        where += QStringLiteral(" AND F.CLIENTCODE = ?");
        args << f.client.trimmed();
    }
    if (!f.symbol.trimmed().isEmpty()) {
        where += QStringLiteral(" AND F.SYMBOL = ?");
        args << f.symbol.trimmed();
    }
    return where;
}

// A bare name after ORDER BY means the output column, so "Trade No" sorts the zero-filled text and
// "Client Code" sorts short names when those are shown. An unknown choice leaves the order to the
// server.
QString order(const TradeCheckFilter& f) {
    if (f.orderBy == QLatin1String("Client Code")) return QStringLiteral(" ORDER BY clientcode");
    if (f.orderBy == QLatin1String("Trade No")) return QStringLiteral(" ORDER BY tradeno");
    if (f.orderBy == QLatin1String("Trade Time")) return QStringLiteral(" ORDER BY trade_time");
    if (f.orderBy == QLatin1String("Symbol")) return QStringLiteral(" ORDER BY securityname, coalesce(strikeprice, 0), coalesce(optiontype, 'FX'), clientcode");
    return {};
}

}  // namespace

SqlText tradeCheckQuery(const QString& owner, const TradeCheckFilter& f, const QString& clearingMember) {
    const QString source = f.tempFile ? stagingTableName(code(f.exchange), f.from) : QStringLiteral("SLBTRNMAST");
    SqlText out;
    // The first two values fill the constant date columns, the third the date inside the order
    // number.
    out.args << f.from << f.to << f.from;
    out.sql = QStringLiteral("SELECT CAST(? AS date) AS \"FDate\", CAST(? AS date) AS \"TDare\", %1, %2, F.TRADE_TIME AS trade_time, "
                             "F.ORDER_TIME AS order_time, %3 AS clientcode, P.PAR_NAME AS par_name, F.SECURITYNAME AS securityname, "
                             "F.TRADEPRICE AS tradeprice, F.NETPRICE AS netprice, F.TRN_QTY AS \"Qty\", "
                             "CASE WHEN F.TRN_QTY < 0 THEN 'SELL' ELSE 'BUY' END AS \"BUYSELL\", F.TRN_QTY * F.TRADEPRICE AS \"Value\", "
                             "F.STRIKEPRICE AS strikeprice, coalesce(F.OPTIONTYPE, 'FX') AS optiontype, F.USERID AS userid, F.TRN_BROK AS trn_brok "
                             "FROM %4 F JOIN %5 P ON P.PAR_CODE = F.CLIENTCODE")
                  .arg(kTradeNo, kOrderNo, f.shortName ? QStringLiteral("P.SHORTNM") : QStringLiteral("P.PAR_CODE"),
                       db::qualified(owner, source), db::qualified(owner, QStringLiteral("PARTYMST")));
    // The exchange clause comes after the shared filters, so its value is appended after
    // conditions() has added theirs.
    out.sql += conditions(f, clearingMember, out.args) + QStringLiteral(" AND coalesce(nullif(F.EXCHANGE, ''), 'NFO') = ?");
    out.args << code(f.exchange);
    out.sql += order(f);
    return out;
}

// The join to FOPARTYCONT is an inner one: a trade without a contract note for its client, date
// and exchange drops out, and one with two such notes appears twice. Value is taken at the net
// price here, where tradeCheckQuery uses the trade price.
SqlText tradeCheckQueryNew(const QString& owner, const TradeCheckFilter& f, const QString& clearingMember) {
    SqlText out;
    out.args << f.from << f.to << f.from;
    out.sql = QStringLiteral("SELECT CAST(? AS date) AS \"FDate\", CAST(? AS date) AS \"TDare\", %1, %2, F.ORDER_TIME AS order_time, "
                             "F.TRADE_TIME AS trade_time, F.TRN_BROK AS trn_brok, F.CLIENTCODE AS clientcode, P.PAR_NAME AS par_name, "
                             "F.SECURITYNAME AS securityname, F.TRADEPRICE AS tradeprice, F.NETPRICE AS netprice, F.TRN_QTY AS \"Qty\", "
                             "F.TRN_QTY * F.NETPRICE AS \"Value\", F.STRIKEPRICE AS strikeprice, coalesce(F.OPTIONTYPE, 'FX') AS optiontype, "
                             "F.USERID AS userid, C.CONTNO AS contno FROM %3 F JOIN %4 P ON P.PAR_CODE = F.CLIENTCODE "
                             "JOIN %5 C ON C.PARTY_CD = F.CLIENTCODE AND C.PDATE = F.TRADE_DATE "
                             "AND coalesce(nullif(C.EXCHANGE, ''), 'NFO') = coalesce(nullif(F.EXCHANGE, ''), 'NFO')")
                  .arg(kTradeNo, kOrderNo, db::qualified(owner, QStringLiteral("SLBTRNMAST")), db::qualified(owner, QStringLiteral("PARTYMST")),
                       db::qualified(owner, QStringLiteral("FOPARTYCONT")));
    out.sql += conditions(f, clearingMember, out.args) + order(f);
    return out;
}

namespace {

// The group list also serves as the sort list, so days come in date order and not in the order of
// their formatted text. Sales carry a negative quantity: 100 bought and 100 sold at 50 give 0 and
// are left out, while a sale at 52 leaves -200 and is shown.
SqlText netValue(const QString& owner, const QString& columns, const QString& where, const QString& groupBy, const QVariantList& args) {
    return {QStringLiteral("SELECT '' AS \" \", %1 FROM %2 WHERE %3 GROUP BY %4 HAVING sum(TRN_QTY * TRADEPRICE) <> 0 ORDER BY %4")
                .arg(columns, db::qualified(owner, QStringLiteral("SLBTRNMAST")), where, groupBy),
            args};
}

const QString kDay = QStringLiteral("to_char(TRADE_DATE, 'DD-Mon-YYYY') AS \"Date\"");
const QString kValue = QStringLiteral("sum(TRN_QTY * TRADEPRICE) AS \"Value\"");
const QString kExchange = QStringLiteral("coalesce(nullif(EXCHANGE, ''), 'NFO') = ?");

}  // namespace

SqlText netValueDays(const QString& owner, const QString& exchange, const QDate& from, const QDate& to) {
    return netValue(owner, kDay + QStringLiteral(", ") + kValue, QStringLiteral("TRADE_DATE BETWEEN ? AND ? AND ") + kExchange,
                    QStringLiteral("TRADE_DATE"), {from, to, code(exchange)});
}

SqlText netValueSymbols(const QString& owner, const QString& exchange, const QDate& day) {
    return netValue(owner, kDay + QStringLiteral(", SYMBOL AS \"Symbol\", to_char(EXPIRYDATE, 'DD-MM-YYYY') AS \"Exp. Date\", ") + kValue,
                    QStringLiteral("TRADE_DATE = ? AND ") + kExchange, QStringLiteral("TRADE_DATE, SYMBOL, EXPIRYDATE"), {day, code(exchange)});
}

SqlText netValueTrades(const QString& owner, const QString& exchange, const QDate& day, const QString& symbol) {
    return netValue(owner, kDay + QStringLiteral(", TRADENO AS \"Trade No\", to_char(EXPIRYDATE, 'DD-MM-YYYY') AS \"Exp Date\", ") + kValue,
                    QStringLiteral("TRADE_DATE = ? AND ") + kExchange + QStringLiteral(" AND SYMBOL = ?"),
                    QStringLiteral("TRADE_DATE, TRADENO, EXPIRYDATE"), {day, code(exchange), symbol});
}

// There is no grouping or zero test here, so trades that cancel each other out are listed too.
SqlText symbolTrades(const QString& owner, const QString& exchange, const QDate& day, const QString& symbol) {
    return {QStringLiteral("SELECT '' AS \" \", %1, TRADENO AS \"Trade No\", TRN_QTY AS \"Qty\", TRADEPRICE AS \"Mkt. Rate\", "
                           "to_char(EXPIRYDATE, 'DD-MM-YYYY') AS \"Exp.Date\" FROM %2 WHERE TRADE_DATE = ? AND %3 AND SYMBOL = ? "
                           "ORDER BY TRADENO, TRN_SLNO")
                .arg(kDay, db::qualified(owner, QStringLiteral("SLBTRNMAST")), kExchange),
            {day, code(exchange), symbol}};
}

// An empty EXCHANGE matches whichever exchange is asked for, unlike in the trade queries, where it
// counts as NFO. The exchange is bound before the dates.
SqlText dailyTasks(const QString& owner, const QString& exchange, const QDate& from, const QDate& to) {
    return {QStringLiteral("SELECT to_char(DDATE, 'DD-MM-YYYY') AS \"Date\", TRDIMP, RATEIMP, DLYMTM, MARGIMP, MARGPOST, CONTNOTE FROM %1 "
                           "WHERE (coalesce(EXCHANGE, '') = '' OR EXCHANGE = ?) AND DDATE BETWEEN ? AND ? ORDER BY DDATE")
                .arg(db::qualified(owner, QStringLiteral("DAYTASK"))),
            {code(exchange), from, to}};
}

QueryRows queryRows(const QSqlDatabase& db, const SqlText& query) {
    QueryRows out;
    db::Query q(db, query.sql, query.args);
    // The column names come from the result's description and not from a row, so a query without
    // rows still gives the grid its headers.
    const QSqlRecord record = q.raw().record();
    for (int i = 0; i < record.count(); ++i) out.headers << record.fieldName(i);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < record.count(); ++i) row << q.text(i);
        out.rows << row;
    }
    return out;
}

}  // namespace trades
