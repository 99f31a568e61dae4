#include "trades/brokerage/trade_summary.h"

#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

namespace {

// The exchange test in this form lets the planner see how many rows the day has (binds scopeArgs).
QString scopeOf(SummaryOf kind) {
    return QStringLiteral("TRADE_DATE = ? AND (EXCHANGE = ? OR (EXCHANGE IS NULL AND ? = 'NFO')) "
                          "AND (coalesce(CAST(? AS varchar), '') = '' OR CLIENTCODE = ?)%1")
        .arg(kind == SummaryOf::BillPosting ? QStringLiteral(" AND INSTRUMENT_TYPE LIKE 'FUT%'") : QString());
}
QVariantList scopeArgs(const QDate& day, const QString& exchange, const QString& client) {
    const QString ex = exchangeOf(exchange);
    return {day, ex, ex, client, client};
}

QString summaryColumns(SummaryOf kind) {
    return QStringLiteral(
               "TRADE_DATE, CLIENTCODE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, "
               "USERID, ORGCLIENTID, BOOKTYPE, BOOKTYPENAME, TRN_CTCLID%1")
        .arg(kind == SummaryOf::BillPosting ? QStringLiteral(", SLBSETTNO, FILETYPE") : QString());
}

// The summary rows of the groups of `rows`, named as the summary's columns, with `extra` columns.
QString summaryGroups(SummaryOf kind, const QString& rows, const QString& extra = QString()) {
    return QStringLiteral(
               "SELECT %1, coalesce(EXCHANGE, 'NFO') AS EXCHANGE, sum(FO_UNIT) AS FO_UNIT, sum(TRN_QTY) AS TRN_QTY,\n"
               "       round(sum(TRADEPRICE * TRN_QTY) / nullif(sum(TRN_QTY), 0), 9) AS TRADEPRICE,\n"
               "       sum(NETPRICE * TRN_QTY) / nullif(sum(TRN_QTY), 0) AS NETPRICE, sum(TRN_BROK) AS TRN_BROK%3\n"
               "FROM %2\n"
               "GROUP BY %1, coalesce(EXCHANGE, 'NFO'), sign(TRN_QTY)")
        .arg(summaryColumns(kind), rows, extra.isEmpty() ? QString() : QStringLiteral(", ") + extra);
}

QString insertColumns(SummaryOf kind) {
    return summaryColumns(kind) + QStringLiteral(", EXCHANGE, FO_UNIT, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK");
}

// The groups of the day's rows in scope that meet `rows`, made into the session table
// trade_summary_groups: an INSERT never reads in parallel, and a table made from a query may.
void makeGroupsTable(SummaryOf kind, const QDate& day, const QString& exchange, const QString& client, const QString& rows,
                     const QString& extra) {
    db::execute(con(), QStringLiteral("DROP TABLE IF EXISTS pg_temp.trade_summary_groups"));
    db::execute(con(), db::withLiterals(con(),
                                        sqlText(QStringLiteral("CREATE TEMP TABLE trade_summary_groups AS ") +
                                                summaryGroups(kind, QStringLiteral("{SLBTRNMAST} x WHERE ") + scopeOf(kind) + rows, extra)),
                                        scopeArgs(day, exchange, client)));
}

void insertGroups(SummaryOf kind) {
    const QString columns = insertColumns(kind);
    db::execute(con(), sqlText(QStringLiteral("INSERT INTO {SLBTRNMAST_SUMM} (%1) SELECT %1 FROM pg_temp.trade_summary_groups").arg(columns)));
}

}  // namespace

void deleteTradeSummary(SummaryOf kind, const QDate& day, const QString& exchange, const QString& client) {
    db::execute(con(), sqlText(QStringLiteral("DELETE FROM {SLBTRNMAST_SUMM} WHERE ") + scopeOf(kind)),
                scopeArgs(day, exchange, client));
}

QStringList tradeSummaryGroupKeys(SummaryOf kind) {
    QStringList keys = summaryColumns(kind).split(QStringLiteral(", "));
    keys << QStringLiteral("EXCHANGE") << QStringLiteral("sign(TRN_QTY) AS SUMMARY_SIDE");
    return keys;
}

// The value is written as the bills' day sums write their signed value (TRN_QTY * TRADEPRICE): the
// server then sums it once for both when they share a grouping.
QStringList tradeSummaryGroupSums(const QString& lotCountSum) {
    return {lotCountSum + QStringLiteral(" AS SUMMARY_FO_UNIT"), QStringLiteral("sum(TRN_QTY) AS SUMMARY_QTY"),
            QStringLiteral("sum(TRN_QTY * TRADEPRICE) AS SUMMARY_VALUE"), QStringLiteral("sum(NETPRICE * TRN_QTY) AS SUMMARY_NET_VALUE"),
            QStringLiteral("sum(TRN_BROK) AS SUMMARY_BROK")};
}

void rebuildTradeSummaryFrom(SummaryOf kind, const QDate& day, const QString& exchange, const QString& groups,
                             const SummaryLookups& lookups) {
    deleteTradeSummary(kind, day, exchange, QString());
    const bool looked = !lookups.columns.isEmpty();
    // The sums of the groups' sums: numeric sums are exact, so the weighted prices come out as from
    // the trades themselves.
    db::execute(con(),
                sqlText(QStringLiteral(
                            "INSERT INTO {SLBTRNMAST_SUMM} (%1%5)\n"
                            "SELECT g.*%6 FROM (\n"
                            "SELECT %2, coalesce(EXCHANGE, 'NFO'), sum(SUMMARY_FO_UNIT), sum(SUMMARY_QTY),\n"
                            "       round(sum(SUMMARY_VALUE) / nullif(sum(SUMMARY_QTY), 0), 9),\n"
                            "       sum(SUMMARY_NET_VALUE) / nullif(sum(SUMMARY_QTY), 0), sum(SUMMARY_BROK)\n"
                            "FROM %3 WHERE %4\n"
                            "GROUP BY %2, coalesce(EXCHANGE, 'NFO'), SUMMARY_SIDE) g%7")
                            .arg(insertColumns(kind), summaryColumns(kind), groups, scopeOf(kind),
                                 looked ? QStringLiteral(", ") + lookups.columns : QString(),
                                 looked ? QStringLiteral(", ") + lookups.values : QString(),
                                 looked ? QStringLiteral("\n") + lookups.joins : QString())),
                scopeArgs(day, exchange, QString()));
}

QString tradeSummaryInsert(SummaryOf kind, const QString& rows) {
    return QStringLiteral("INSERT INTO {SLBTRNMAST_SUMM} (%1)\n").arg(insertColumns(kind)) + summaryGroups(kind, rows);
}

void rebuildTradeSummary(SummaryOf kind, const QDate& day, const QString& exchange, const QString& client) {
    deleteTradeSummary(kind, day, exchange, client);
    // The day's groups are few beside its rows, but the planner, multiplying the filters'
    // selectivities, expects a handful of rows and sorts the whole day on all the keys: the
    // groups are hashed in memory instead, and the run's settings restored after. They are made
    // into a table of the session first; compiling the statement would cost more than it saves.
    {
        const db::LocalSettings hashed(con(), {{"work_mem", "256MB"}, {"enable_sort", "off"}, {"jit", "off"}});
        makeGroupsTable(kind, day, exchange, client, QString(), QString());
    }
    insertGroups(kind);
    db::execute(con(), QStringLiteral("DROP TABLE pg_temp.trade_summary_groups"));
}

void insertTradeSummaryGroups(SummaryOf kind, const QDate& day, const QString& exchange, const QString& client,
                              const QString& rows, const QString& extra) {
    // Hashed, as the rebuild's; and the planner, expecting many more groups than the day has, would
    // otherwise group the whole day in one process: each of four groups its share of the day and
    // the leader merges their groups.
    {
        const db::LocalSettings parallel(con(), {{"enable_sort", "off"},
                                                 {"max_parallel_workers_per_gather", "3"},
                                                 {"parallel_tuple_cost", "0.01"}});
        makeGroupsTable(kind, day, exchange, client, rows.isEmpty() ? QString() : QStringLiteral(" AND ") + rows, extra);
    }
    insertGroups(kind);
}

}  // namespace brokerage
