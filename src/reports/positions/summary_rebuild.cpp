#include "reports/positions/summary_rebuild.h"

#include <QStringList>

#include "common/refusal.h"
#include "platform/db/db.h"

namespace positions {

namespace {

const QString kKeys = QStringLiteral(
    "TRADE_DATE, CLIENTCODE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, "
    "USERID, ORGCLIENTID, BOOKTYPE, BOOKTYPENAME, TRN_CTCLID");

// The day lock covers one day; the whole table gets a lock of its own, so two workstations never
// rebuild it at once (the per-day rewrites wait on the truncation's table lock instead).
void lockWholeSummary(const QSqlDatabase& db, const QString& owner) {
    const bool free = db::scalar(db, QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?), hashtext(?))"),
                                 {owner.toUpper() + QStringLiteral("|SLBTRNMAST_SUMM"), QStringLiteral("SUMM")})
                          .toBool();
    if (!free)
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("Another workstation is rebuilding the summary table. Try later."),
                              ui::Icon::Warning);
}

// The first free name of the form SLBTRNMAST_SUMM_IDXn in the owner's schema.
QString freeIndexName(const QSqlDatabase& db, const QString& owner) {
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("SLBTRNMAST_SUMM_IDX%1").arg(n);
        if (!db::indexExists(db, owner.toUpper(), name)) return name;
    }
}

}  // namespace

void rebuildTradeSummary(const QSqlDatabase& db, const QString& owner) {
    const QString table = db::qualified(owner, QStringLiteral("SLBTRNMAST_SUMM"));
    db::Transaction tx(db);
    lockWholeSummary(db, owner);

    // The names come quoted from the catalog itself.
    QStringList drops;
    db::Query indexes(db, QStringLiteral("SELECT format('DROP INDEX %I.%I', schemaname, indexname) FROM pg_catalog.pg_indexes "
                                         "WHERE upper(schemaname) = ? AND upper(tablename) = 'SLBTRNMAST_SUMM'"),
                      {owner.toUpper()});
    while (indexes.next()) drops << indexes.text(0);
    for (const QString& drop : drops) db::execute(db, drop);

    db::execute(db, "TRUNCATE TABLE " + table);
    db::execute(db, "ALTER TABLE " + table + " ALTER COLUMN TRADEPRICE TYPE numeric(14,9)");
    db::execute(db, "ALTER TABLE " + table + " ALTER COLUMN NETPRICE TYPE numeric(14,9)");
    db::execute(db, "ALTER TABLE " + table + " ALTER COLUMN TRN_BROK TYPE numeric");

    // A group whose quantities add up to zero has no weighted price: NULL rather than a failed run.
    db::execute(db, QStringLiteral("INSERT INTO %1 (%2, EXCHANGE, FO_UNIT, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK)\n"
                                   "SELECT %2, coalesce(nullif(EXCHANGE, ''), 'NFO'), sum(FO_UNIT), sum(TRN_QTY),\n"
                                   "       round(sum(TRADEPRICE * TRN_QTY) / nullif(sum(TRN_QTY), 0), 9),\n"
                                   "       sum(NETPRICE * TRN_QTY) / nullif(sum(TRN_QTY), 0), sum(TRN_BROK)\n"
                                   "FROM %3\n"
                                   "GROUP BY %2, coalesce(nullif(EXCHANGE, ''), 'NFO'), sign(TRN_QTY)")
                        .arg(table, kKeys, db::qualified(owner, QStringLiteral("SLBTRNMAST"))));

    for (const QString& columns : kSummaryIndexColumns)
        db::execute(db, "CREATE INDEX " + db::quoteIdent(freeIndexName(db, owner)) + " ON " + table + " (" + columns + ")");

    db::execute(db, "ANALYZE " + table);
    tx.commit();
}

}  // namespace positions
