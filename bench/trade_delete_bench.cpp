// The trade deletion ("trxndlt") of a day of 1,000,000 SLB trades of 10,000 clients, every
// contract and client, as the window runs it (the count for the operator's question, then the
// deletion with the rebuild of the day's trade summary), beside the floor in the same run: one bare
// DELETE of the same rows and one of the day's summary; and beside the bare passes the deletion
// cannot do without (the count, the look for a posted trade, the DELETE, one read of the day after
// it). Each run starts from the same day reloaded from a kept copy, with a small day before it that
// both must leave as it is; the books and summaries each leaves must be the same. Needs PG*
// pointing at a running server (scripts/local-db start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "bench_company.h"
#include "bench_support.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "trades/brokerage/trade_summary.h"
#include "trades/utilities/maintenance.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
constexpr int kKeptTrades = 1000;
const QString kOwner = QStringLiteral("BENCH_TRXDEL");
const QDate kDay(2026, 12, 16);
const QDate kKeptDay = kDay.addDays(-1);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }
QSqlDatabase bench_db() { return QSqlDatabase::database(QStringLiteral("bench")); }

// A company with the day's trades kept aside in BENCH_DAY: 50 symbols, 100 trades a client, both
// statuses of the deletion; and the first trades again on the day before, which stay.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return bench_db();
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "SLBTRNMAST_SUMM"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL");
    db::execute(d, "DROP TABLE IF EXISTS " + t("BENCH_DAY"));
    db::execute(d, "CREATE TABLE " + t("BENCH_DAY") + " (LIKE " + t("SLBTRNMAST") + " INCLUDING DEFAULTS)");
    const auto insertDay = [&](const QDate& day, int first, int last) {
        db::execute(d, "INSERT INTO " + t("BENCH_DAY") + " (ROWID, TRN_SLNO, TRADENO, ORDERNO, CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, "
                       "INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, USERID, "
                       "BOOKTYPE) SELECT n, n, 500000000 + n, 100000000 + n, 'C' || (n % ? + 1), CAST(? AS date), 'SLB', "
                       "CASE WHEN n % 10 = 0 THEN '12' ELSE '11' END, 'FUTSTK', 'S' || (n % 50 + 1), 'FUTSTKS' || (n % 50 + 1) || '30DEC2026', "
                       "DATE '2026-12-30', 'XX', 0, CASE WHEN n % 3 = 0 THEN -100 ELSE 100 END * (1 + n % 4), 100 + (n % 997) * 0.35, "
                       "100 + (n % 997) * 0.35, 0, 'U' || n % 20, '01' FROM generate_series(?::int, ?::int) n",
                    {clients(), day, first, last});
    };
    insertDay(kDay, 1, clients() * kTradesPerClient);
    insertDay(kKeptDay, clients() * kTradesPerClient + 1, clients() * kTradesPerClient + kKeptTrades);
    ready = true;
    return d;
}

// The day as the import left it: its trades and their summary, no dead rows.
void reload() {
    QSqlDatabase d = bench_db();
    db::execute(d, "TRUNCATE " + t("SLBTRNMAST"));
    db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " SELECT * FROM " + t("BENCH_DAY"));
    for (const QDate& day : {kKeptDay, kDay}) brokerage::rebuildTradeSummary(brokerage::SummaryOf::Recalculation, day, QStringLiteral("SLB"));
    for (const char* table : {"SLBTRNMAST", "SLBTRNMAST_SUMM"}) db::execute(d, "VACUUM ANALYZE " + t(table));
}

trades::utilities::TradeDeletion deletion() { return {{QStringLiteral("SLB"), kDay, QStringLiteral("ADMIN")}, QString(), QString()}; }

// The floor: one DELETE of the same rows and one of the day's summary (which a day without
// trades has none of), nothing counted, checked or built.
double bareDelete() {
    QElapsedTimer timer;
    timer.start();
    qint64 n = db::execute(bench_db(), "DELETE FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?", {kDay});
    n += db::execute(bench_db(), "DELETE FROM " + t("SLBTRNMAST_SUMM") + " WHERE TRADE_DATE = ? AND EXCHANGE = 'SLB'", {kDay});
    benchmark::DoNotOptimize(n);
    return timer.elapsed();
}

// What a side left: the trade book and the summaries (their row serials aside, which each
// rebuild draws afresh).
QString bookRows() {
    return bench::rowsChecksum(bench_db(), "SELECT 'trade', to_jsonb(x) - 'rowid' FROM " + t("SLBTRNMAST") + " x UNION ALL SELECT 'summary', "
                                               "to_jsonb(s) - 'rowid' FROM " + t("SLBTRNMAST_SUMM") + " s");
}
QString runRows, floorRows;

// The passes over the day that the deletion cannot do without, bare, in one transaction rolled
// back: the count for the operator's question, the look for a posted trade (which refuses the
// day), the DELETE, and one read of the day's rows after it, as the rebuild of the day's summary
// reads them.
double barePasses() {
    const QSqlDatabase d = bench_db();
    db::Transaction tx(d);
    QElapsedTimer timer;
    timer.start();
    const QString rows = "FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?";
    qint64 n = db::scalar(d, "SELECT count(*) " + rows, {kDay}).toLongLong();
    n += db::exists(d, "SELECT 1 " + rows + " AND POSTINGFLAG IS NOT NULL LIMIT 1", {kDay}) ? 1 : 0;
    n += db::execute(d, "DELETE " + rows, {kDay});
    n += db::scalar(d, "SELECT count(*) " + rows, {kDay}).toLongLong();
    benchmark::DoNotOptimize(n);
    const double ms = timer.elapsed();
    tx.rollback();
    return ms;
}

// The floor starts from the same day reloaded; the bare passes are measured beside it.
void BM_TradeDeletion(benchmark::State& state) {
    const QSqlDatabase d = conn();
    bench::runBesideFloor(
        state, reload,
        [&] {
            const qint64 counted = trades::utilities::tradesToDelete(d, kOwner, deletion());
            const qint64 deleted = trades::utilities::deleteTrades(d, kOwner, deletion());
            return counted == deleted && deleted == clients() * kTradesPerClient;
        },
        [] {
            if (runRows.isEmpty()) runRows = bookRows();
            reload();
            runs()["passes"].push_back(barePasses());
            reload();
            const double ms = bareDelete();
            if (floorRows.isEmpty()) floorRows = bookRows();
            return ms;
        });
}

BENCHMARK(BM_TradeDeletion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // As the program registers it: the brokerage engine rebuilds the summary inside the deletion.
    kit::registerOpener(trades::utilities::kTradeSummaryRebuild, [](QWidget*, const QVariantMap& in) {
        brokerage::rebuildTradeSummary(brokerage::SummaryOf::Recalculation, in.value(QStringLiteral("tradeDate")).toDate(),
                                       in.value(QStringLiteral("exchange")).toString());
        return QVariant();
    });
    bench::GuiRun run(argc, argv);
    bench::printBesideFloor(QStringLiteral("trade deletion of %L1 SLB trades").arg(clients() * kTradesPerClient), 2, "bare DELETE");
    // The bare passes alone come near the goal: the run beside them, run by run.
    std::vector<double> beside;
    for (size_t i = 0; i < runs()["run"].size() && i < runs()["passes"].size(); ++i) beside.push_back(runs()["run"][i] / runs()["passes"][i]);
    if (!beside.empty())
        std::printf("      %-44s %.1f s, %.2fx bare DELETE; the run %.2fx them\n", "bare count, posted, DELETE, read (medians)",
                    median(runs()["passes"]) / 1000, median(runs()["passes"]) / median(runs()["floor"]), median(beside));
    if (!runRows.isEmpty()) bench::checkResult("trade deletion's books and summaries", runRows, floorRows);
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
