#include "trades/brokerage/trade_summary.h"

#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

namespace {

QString scopeOf(SummaryOf kind) {
    return QStringLiteral("TRADE_DATE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND (coalesce(CAST(? AS varchar), '') = '' OR CLIENTCODE = ?)%1")
        .arg(kind == SummaryOf::BillPosting ? QStringLiteral(" AND INSTRUMENT_TYPE LIKE 'FUT%'") : QString());
}

}  // namespace

void deleteTradeSummary(SummaryOf kind, const QDate& day, const QString& exchange, const QString& client) {
    db::execute(con(), sqlText(QStringLiteral("DELETE FROM {SLBTRNMAST_SUMM} WHERE ") + scopeOf(kind)),
                {day, exchangeOf(exchange), client, client});
}

QString tradeSummaryInsert(SummaryOf kind, const QString& rows) {
    const QString keys = QStringLiteral(
        "TRADE_DATE, CLIENTCODE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, "
        "USERID, ORGCLIENTID, BOOKTYPE, BOOKTYPENAME, TRN_CTCLID%1")
                             .arg(kind == SummaryOf::BillPosting ? QStringLiteral(", SLBSETTNO, FILETYPE") : QString());
    return QStringLiteral(
               "INSERT INTO {SLBTRNMAST_SUMM} (%1, EXCHANGE, FO_UNIT, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK)\n"
               "SELECT %1, coalesce(EXCHANGE, 'NFO'), sum(FO_UNIT), sum(TRN_QTY),\n"
               "       round(sum(TRADEPRICE * TRN_QTY) / nullif(sum(TRN_QTY), 0), 9),\n"
               "       sum(NETPRICE * TRN_QTY) / nullif(sum(TRN_QTY), 0), sum(TRN_BROK)\n"
               "FROM %2\n"
               "GROUP BY %1, coalesce(EXCHANGE, 'NFO'), sign(TRN_QTY)")
        .arg(keys, rows);
}

void rebuildTradeSummary(SummaryOf kind, const QDate& day, const QString& exchange, const QString& client) {
    deleteTradeSummary(kind, day, exchange, client);
    // The day's groups are few beside its rows, but the planner, multiplying the filters'
    // selectivities, expects a handful of rows and sorts the whole day on all the keys: the
    // groups are hashed in memory instead, and the run's settings restored after.
    db::Query was(con(), QStringLiteral("SELECT current_setting('work_mem'), current_setting('enable_sort')"));
    was.next();
    const QString workMem = was.text(0), sort = was.text(1);
    db::execute(con(), QStringLiteral("SELECT set_config('work_mem', '256MB', true), set_config('enable_sort', 'off', true)"));
    db::execute(con(), sqlText(tradeSummaryInsert(kind, QStringLiteral("{SLBTRNMAST} WHERE ") + scopeOf(kind))),
                {day, exchangeOf(exchange), client, client});
    db::execute(con(), QStringLiteral("SELECT set_config('work_mem', ?, true), set_config('enable_sort', ?, true)"), {workMem, sort});
}

}  // namespace brokerage
