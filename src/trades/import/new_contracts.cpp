#include "trades/import/new_contracts.h"

#include "common/day_lock.h"
#include "common/refusal.h"
#include "platform/db/db.h"
#include "trades/import/reader_steps.h"

namespace trades {

namespace {

// Held to the end of the transaction: the exchange's contracts (or the symbol master) are being
// added to by this run.
void lockMaster(const ImportContext& ctx, const QString& master, const QString& exchange) {
    if (common::tryLockRun(ctx.db, ctx.owner, QStringLiteral("MASTERS|") + master + QLatin1Char('|') + exchange)) return;
    throw common::Refusal(QStringLiteral("Validate"),
                          QStringLiteral("New contracts of %1 are being added by an import on another workstation. "
                                         "Try again when that run has finished.")
                              .arg(exchange),
                          ui::Icon::Warning);
}

}  // namespace

void OpenCont(const ImportContext& ctx, const QString& stagingTable, const QDate& tradeDate, int lotSize) {
    const QString s = ctx.table(stagingTable);
    const QString contracts = ctx.table(QStringLiteral("CONTRACTS"));
    const QString instruments = ctx.table(QStringLiteral("FOINSTRUMENTS"));
    // The contracts of the staged rows considered, with their exchange: read once from the staged
    // rows, then every test below reads this short list.
    const QVariant day = tradeDate.isValid() ? QVariant(tradeDate) : QVariant();
    db::execute(ctx.db, QStringLiteral("DROP TABLE IF EXISTS pg_temp.STAGED_CONTRACTS"));
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE STAGED_CONTRACTS (INSTRUMENT_TYPE text, SYMBOL text, EXPIRYDATE date, SECURITYNAME text, "
                                       "EXCH text)"));
    {
        // A day's trades hold few contracts: gathered in a hash table, not by sorting the day's rows,
        // whatever the planner guesses of rows just staged.
        const db::LocalSettings hashed(ctx.db, kKeysGathered);
        db::execute(ctx.db, QStringLiteral("INSERT INTO pg_temp.STAGED_CONTRACTS SELECT DISTINCT INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, SECURITYNAME, "
                                           "coalesce(nullif(EXCHANGE, ''), 'NFO') FROM %1 WHERE TRADE_DATE IS NOT NULL AND (CAST(? AS date) IS NULL OR TRADE_DATE = ?)")
                                .arg(s),
                    {day, day});
    }
    const QString staged = QStringLiteral("pg_temp.STAGED_CONTRACTS");
    const QString newContracts = QStringLiteral("SELECT DISTINCT t.INSTRUMENT_TYPE, t.SYMBOL, t.EXPIRYDATE, t.SECURITYNAME, t.EXCH FROM %1 t "
                                                "WHERE NOT EXISTS (SELECT 1 FROM %2 c WHERE c.CONTNAME = t.SECURITYNAME "
                                                "AND coalesce(nullif(c.EXCHANGE, ''), 'NFO') = t.EXCH)")
                                     .arg(staged, contracts);
    QStringList exchanges;
    db::Query q(ctx.db, QStringLiteral("SELECT DISTINCT EXCH FROM (%1) n ORDER BY 1").arg(newContracts));
    while (q.next()) exchanges << q.text(0);
    for (const QString& e : exchanges) lockMaster(ctx, QStringLiteral("CONTRACTS"), e);
    if (!exchanges.isEmpty())
        db::execute(ctx.db, QStringLiteral("INSERT INTO %1 (INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE, EXCHANGE) "
                                           "SELECT INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, SECURITYNAME, ?, EXCH FROM (%2) n")
                                .arg(contracts, newContracts),
                    {lotSize});

    // Symbols of the traded contracts (of every exchange) that the symbol master lacks.
    const QString newSymbols = QStringLiteral("SELECT DISTINCT c.INSTRUMENT_TYPE, c.SYMBOL, c.LOTSIZE FROM %1 c "
                                              "WHERE c.SYMBOL IN (SELECT SYMBOL FROM %2 t) "
                                              "AND NOT EXISTS (SELECT 1 FROM %3 i WHERE i.INSTRUMENT = c.SYMBOL)")
                                   .arg(contracts, staged, instruments);
    if (db::exists(ctx.db, newSymbols)) {
        lockMaster(ctx, QStringLiteral("FOINSTRUMENTS"), QStringLiteral("every exchange"));
        db::execute(ctx.db, QStringLiteral("INSERT INTO %1 (INSTRUMENT_TYPE, INSTRUMENT, LOTSIZE) %2").arg(instruments, newSymbols));
    }
    db::execute(ctx.db, QStringLiteral("DROP TABLE %1").arg(staged));
}

}  // namespace trades
