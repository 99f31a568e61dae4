#include "reports/positions/summary_rebuild.h"

#include <QStringList>
#include <algorithm>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "platform/db/db.h"
#include "trades/brokerage/trade_summary.h"

namespace positions {

namespace {

// The day lock covers one day; the whole table gets a lock of its own, so two workstations never
// rebuild it at once.
void lockWholeSummary(const QSqlDatabase& db, const QString& owner) {
    if (!common::tryLockRun(db, owner, QStringLiteral("SUMM|SLBTRNMAST_SUMM")))
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("Another workstation is rebuilding the summary table. Try later."),
                              ui::Icon::Warning);
    common::checkClientDuringRun(db);
}

// A posting or recalculation running on any day of the trade book holds that day's lock (the
// day-run kind, exchange and day); its rows would be rebuilt under its feet. A lock of one number
// shows in pg_locks as its high (classid) and low (objid) 32 bits.
void refuseWhileDaysAreWorked(const QSqlDatabase& db, const QString& owner) {
    const QVariant busy = db::scalar(
        db,
        QStringLiteral("SELECT to_char(min(d.TRADE_DATE), 'DD-MM-YYYY') FROM pg_catalog.pg_locks l "
                       "JOIN (SELECT TRADE_DATE, %2 AS n FROM (SELECT DISTINCT TRADE_DATE, "
                       "coalesce(nullif(upper(trim(EXCHANGE)), ''), 'NFO') AS EXCHANGE FROM %1) t) d "
                       "ON (l.classid::int8 << 32) | l.objid::int8 = d.n "
                       "WHERE l.locktype = 'advisory' AND l.objsubid = 1 AND l.granted AND l.pid <> pg_backend_pid() "
                       "AND l.database = (SELECT oid FROM pg_catalog.pg_database WHERE datname = current_database())")
            .arg(db::qualified(owner, QStringLiteral("SLBTRNMAST")),
                 common::lockNumberSql(owner, QStringLiteral("? || '|' || EXCHANGE || '|' || to_char(TRADE_DATE, 'YYYY-MM-DD')"))),
        {common::kDayRun});
    if (!busy.isNull())
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("Another workstation is working on the trades of %1. Try later.").arg(busy.toString()),
                              ui::Icon::Warning);
}

// The weighted prices keep nine decimals and the ten integer digits of a trade price; a column
// already wider stays as it is.
void widenPriceColumn(const QSqlDatabase& db, const QString& owner, const QString& table, const QString& column) {
    db::Query q(db,
                QStringLiteral("SELECT numeric_precision, numeric_scale FROM information_schema.columns "
                               "WHERE upper(table_schema) = ? AND upper(table_name) = 'SLBTRNMAST_SUMM' AND upper(column_name) = ?"),
                {owner.toUpper(), column});
    if (!q.next() || q.value(0).isNull()) return;  // unconstrained numeric
    const int precision = q.value(0).toInt(), scale = q.value(1).toInt();
    const int integers = std::max(precision - scale, 10), decimals = std::max(scale, 9);
    if (integers + decimals == precision && decimals == scale) return;
    db::execute(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE numeric(%3,%4)")
                        .arg(table, column)
                        .arg(integers + decimals)
                        .arg(decimals));
}

}  // namespace

void rebuildTradeSummary(const QSqlDatabase& db, const QString& owner) {
    const QString table = db::qualified(owner, QStringLiteral("SLBTRNMAST_SUMM"));
    db::Transaction tx(db);
    lockWholeSummary(db, owner);
    refuseWhileDaysAreWorked(db, owner);
    // Readers wait for the commit instead of meeting an empty or unindexed table.
    db::execute(db, "LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE");

    // The names come quoted from the catalog itself.
    QStringList drops;
    db::Query indexes(db, QStringLiteral("SELECT format('DROP INDEX %I.%I', schemaname, indexname) FROM pg_catalog.pg_indexes "
                                         "WHERE upper(schemaname) = ? AND upper(tablename) = 'SLBTRNMAST_SUMM'"),
                      {owner.toUpper()});
    while (indexes.next()) drops << indexes.text(0);
    for (const QString& drop : drops) db::execute(db, drop);

    db::execute(db, "TRUNCATE TABLE " + table);
    widenPriceColumn(db, owner, table, QStringLiteral("TRADEPRICE"));
    widenPriceColumn(db, owner, table, QStringLiteral("NETPRICE"));
    db::execute(db, "ALTER TABLE " + table + " ALTER COLUMN TRN_BROK TYPE numeric");

    // Grouped exactly as the per-day rebuild groups one day.
    db::execute(db, brokerage::tradeSummaryInsert(brokerage::SummaryOf::Recalculation, QStringLiteral("{SLBTRNMAST}"))
                        .replace(QStringLiteral("{SLBTRNMAST_SUMM}"), table)
                        .replace(QStringLiteral("{SLBTRNMAST}"), db::qualified(owner, QStringLiteral("SLBTRNMAST"))));

    // Fixed names: an index of another table holding one of them fails the run, which then
    // leaves everything as it was.
    for (qsizetype n = 0; n < kSummaryIndexColumns.size(); ++n)
        db::execute(db, QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                            .arg(db::quoteIdent(QStringLiteral("SLBTRNMAST_SUMM_IDX%1").arg(n + 1)), table,
                                 kSummaryIndexColumns[n]));
    tx.commit();
    db::execute(db, "ANALYZE " + table);
}

}  // namespace positions
