// The scheme clients' brokerage of one day of 1,000,000 NFO trades (half of the clients per lot with
// same-day amounts and cut trades, half per order of 1-5 trades), beside the floor of what it must
// write and read, measured in the same run: the day's rows written with the values the run left
// (met by tuple id), the INSERT of as many rows as its cuts add, one GROUP BY of the orders and the
// matching's ordered read; one set-based UPDATE of the same rows is printed beside them. And the
// capital-market order charge over 1,000,000 TRNMAST rows beside its UPDATE. Needs PG* pointing
// at a running server (scripts/local-db start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <utility>

#include "bench_company.h"
#include "bench_support.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "trades/brokerage/capital_orders.h"
#include "trades/brokerage/scheme_brokerage.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_SCHEME");
const QDate kDay(2026, 12, 16);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

// The order of a client's k-th trade (k = n / clients): blocks of 15 trades in orders of 1, 2, 3,
// 4 and 5 trades. Takes two bound values (the number of clients).
QString order() {
    return QStringLiteral("((n / ?) / 15 * 5 + CASE WHEN (n / ?) % 15 < 1 THEN 0 WHEN (n / ?) % 15 < 3 THEN 1 "
                          "WHEN (n / ?) % 15 < 6 THEN 2 WHEN (n / ?) % 15 < 10 THEN 3 ELSE 4 END)");
}

// Odd clients per lot (own rows with a same-day amount, a fifth from the common row alone), even
// clients per order (own rows, a percentage, "Lower" or "Higher"); 50 contracts of lot size 50.
// A client's trades of a contract alternate 3 buys to 1 sell, so most groups cut a row.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "TRNMAST", "PARTYMST", "CONTRACTS", "SCHEMEMST", "FIXBROKMAST"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL");
    db::execute(d, "INSERT INTO " + t("CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) "
                   "SELECT 'FUTSTKS' || s || '30DEC2026', 'FUTSTK', 'S' || s, DATE '2026-12-30', 50, 'NFO' FROM generate_series(1, 50) s");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, INTERNET_INTRODATE_FO) "
                   "SELECT 'C' || c, 'Client ' || c, DATE '2026-01-01' FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) "
                   "SELECT 'C' || c, CASE WHEN c % 2 = 1 THEN 'LOT' ELSE 'NFOOB' END, DATE '2026-01-01', DATE '2050-12-31' "
                   "FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("FIXBROKMAST") + " (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT, FIXAMTSD, FIXPER, CATG) "
                   "SELECT 'C' || c, CASE WHEN c % 2 = 1 THEN 'LOT' ELSE 'NFOOB' END, DATE '2026-01-01', DATE '2050-12-31', "
                   "20 + c % 5, CASE WHEN c % 2 = 1 THEN 5 END, CASE WHEN c % 2 = 0 THEN 0.03 END, "
                   "CASE WHEN c % 4 = 0 THEN 'Higher' ELSE 'Lower' END FROM generate_series(1, ?) c WHERE c % 10 <> 5",
                {clients()});
    db::execute(d, "INSERT INTO " + t("FIXBROKMAST") + " (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT, FIXPER, CATG) VALUES "
                   "('ZZZZZZ', 'LOT', DATE '2026-01-01', DATE '2050-12-31', 30, NULL, NULL), "
                   "('ZZZZZZ', 'NFOOB', DATE '2026-01-01', DATE '2050-12-31', 25, 0.02, 'Lower')");
    // Trade n of client c: contract n % 50; every fourth a sell; orders of 1-5 consecutive trades.
    db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO, CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, "
                   "SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, BROKROUND, USERID, ORDERNO) "
                   "SELECT n, 'C' || (n % ?) + 1, ?, 'NFO', '11', 'FUTSTK', 'S' || (n / ? % 50 + 1), 'FUTSTKS' || (n / ? % 50 + 1) || '30DEC2026', "
                   "DATE '2026-12-30', 'XX', 0, CASE WHEN n / ? % 4 = 3 THEN -50 ELSE 50 END * (1 + n % 3), 100 + (n % 997) * 0.35, 0, 0, 0, "
                   "'U' || n % 20, 1100000000000 + " + order() + " FROM generate_series(1, ?) n",
                {clients(), kDay, clients(), clients(), clients(), clients(), clients(), clients(), clients(), clients(),
                 clients() * kTradesPerClient});
    db::execute(d, "INSERT INTO " + t("TRNMAST") + " (TRN_DATE, TRN_CLIENTCD, TRN_ORDNO, TRN_QTY, TRN_MKTRATE, TRN_NETRATE) "
                   "SELECT ?, 'C' || (n % ?) + 1, 'O' || " + order() + ", 100, 50, 50 FROM generate_series(1, ?) n",
                {kDay, clients(), clients(), clients(), clients(), clients(), clients(), clients() * kTradesPerClient});
    db::execute(d, "INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) "
                   "SELECT 'C' || c, 'OB', DATE '2026-01-01', DATE '2050-12-31' FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("FIXBROKMAST") + " (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT) "
                   "SELECT 'C' || c, 'OB', DATE '2026-01-01', DATE '2050-12-31', 10 + c % 7 FROM generate_series(1, ?) c WHERE c % 3 <> 0 "
                   "UNION ALL SELECT 'ZZZZZZ', 'OB', DATE '2026-01-01', DATE '2050-12-31', 15",
                {clients()});
    for (const char* table : {"SLBTRNMAST", "TRNMAST", "PARTYMST", "CONTRACTS", "SCHEMEMST", "FIXBROKMAST"})
        db::execute(d, "ANALYZE " + t(table));
    // The days as imported, so that every run meets them uncut and uncharged.
    for (const auto& [table, copy] : {std::pair{"SLBTRNMAST", "BENCH_UNCUT_DAY"}, std::pair{"TRNMAST", "BENCH_UNCHARGED_DAY"}}) {
        db::execute(d, "DROP TABLE IF EXISTS " + t(copy));
        db::execute(d, "CREATE TABLE " + t(copy) + " AS SELECT * FROM " + t(table));
    }
    ready = true;
    return d;
}

void vacuum(const char* table) { db::execute(QSqlDatabase::database(QStringLiteral("bench")), "VACUUM " + t(table)); }

// A book back to its day as imported (no row cut, no flag, no brokerage), without dead rows.
void asImported(const char* table, const char* copy) {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    db::execute(d, "TRUNCATE " + t(table));
    db::execute(d, "INSERT INTO " + t(table) + " SELECT * FROM " + t(copy));
    db::execute(d, "VACUUM ANALYZE " + t(table));
}

double timed(const std::function<void()>& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.elapsed();
}

// One UPDATE that writes the brokerage columns of the same rows from the rows alone.
double tradeBookUpdate() {
    return timed([] {
        db::execute(QSqlDatabase::database(QStringLiteral("bench")),
                    "UPDATE " + t("SLBTRNMAST") + " SET TRN_BROK = abs(TRN_QTY) / 50.0 * 20, BROKRECAL = 'Y' "
                    "WHERE TRADE_DATE = ? AND coalesce(EXCHANGE, 'NFO') = 'NFO'",
                    {kDay});
    });
}

// The values the run left on the day's rows, kept by tuple id (which a VACUUM leaves as it is).
void keepWritten() {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    db::execute(d, "DROP TABLE IF EXISTS " + t("BENCH_WRITTEN"));
    db::execute(d, db::withLiterals(d, "CREATE TABLE " + t("BENCH_WRITTEN") + " AS SELECT ctid AS tid, BROKFLAG, TRN_QTY, TRN_BROK, BROKRECAL FROM " +
                                           t("SLBTRNMAST") + " WHERE TRADE_DATE = ?",
                                    {kDay}));
    db::execute(d, "ANALYZE " + t("BENCH_WRITTEN"));
}

qint64 dayRows() {
    return db::scalar(QSqlDatabase::database(QStringLiteral("bench")),
                      "SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?", {kDay})
        .toLongLong();
}

// The rows the cuts add, written plainly: as many of the day's rows copied into the book (each
// with a row id of its own), then removed untimed.
double cutRowsInsert(qint64 rows) {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    const QVariant last = db::scalar(d, "SELECT max(ROWID) FROM " + t("SLBTRNMAST"));
    const double ms = timed([&] {
        db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " OVERRIDING USER VALUE SELECT * FROM " + t("SLBTRNMAST") +
                           " WHERE TRADE_DATE = ? LIMIT ?",
                    {kDay, rows});
    });
    db::execute(d, "DELETE FROM " + t("SLBTRNMAST") + " WHERE ROWID > ?", {last});
    vacuum("SLBTRNMAST");
    return ms;
}

// A statement timed, with its commit, in a transaction of the run's memory and JIT settings (and
// the planner settings given), so that it hashes in memory as the run may and compiles nothing.
double timedAsTheRun(const QString& sql, const QVariantList& args = {},
                     QList<std::pair<QString, QString>> settings = {}) {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    settings << std::pair{QStringLiteral("work_mem"), QStringLiteral("160MB")} << std::pair{QStringLiteral("jit"), QStringLiteral("off")};
    db::Transaction tx(d);
    db::LocalSettings::untilTransactionEnds(d, settings);
    return timed([&] {
        db::execute(d, sql, args);
        tx.commit();
    });
}
double readAsTheRun(const QString& sql) { return timedAsTheRun(sql, {kDay}); }

// The day's rows written with the values the run left on them. A row's flag and quantity follow
// from the other rows of its group, so the values come from a read of their own and meet their
// rows by tuple id: the rows fetched by their ids in one scan and matched by hashing (a loop over
// the ids in order, or a merge, takes as long at 1,000,000 rows and longer at fewer).
double writtenUpdate() {
    const QString w = t("BENCH_WRITTEN");
    return timedAsTheRun("UPDATE " + t("SLBTRNMAST") + " x SET BROKFLAG = w.BROKFLAG, TRN_QTY = w.TRN_QTY, TRN_BROK = w.TRN_BROK, "
                         "BROKRECAL = w.BROKRECAL FROM " + w + " w WHERE x.ctid = w.tid AND x.ctid = ANY (ARRAY(SELECT tid FROM " + w + "))",
                         {}, {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}, {QStringLiteral("enable_mergejoin"), QStringLiteral("off")}});
}

// The orders' grouped read: the order clients' rows of the day by client and order key, with the
// value each order is charged on.
double orderGrouping() {
    return readAsTheRun("SELECT count(*), sum(g.v) FROM (SELECT x.CLIENTCODE, substr(CAST(x.ORDERNO AS text), 9, 50), "
                        "sum(abs(x.TRN_QTY) * x.TRADEPRICE) AS v FROM " + t("SLBTRNMAST") + " x "
                        "WHERE x.TRADE_DATE = ? AND x.CLIENTCODE IN (SELECT CLIENTCD FROM " + t("SCHEMEMST") + " WHERE SCHEME = 'NFOOB') "
                        "GROUP BY 1, 2) g");
}

// The matching's ordered read: for each row of a lot client's group (client, contract, option type,
// strike) the totals of the group's buys and sells and the running totals of each side in serial
// order, which tell how much of the row matches; and whether its client has a trade still to
// charge that day, without which the client's day is not matched.
double matchingRead() {
    return readAsTheRun(
        "SELECT count(*), sum(r.bought - r.sold), sum(r.runbuy - r.runsell), count(*) FILTER (WHERE r.live) FROM (SELECT "
        "bool_or(x.TRADEPRICE <> 0 AND x.POSTINGFLAG IS NULL) OVER (PARTITION BY x.CLIENTCODE) AS live, "
        "sum(greatest(CAST(x.TRN_QTY AS bigint), 0)) OVER w AS bought, sum(greatest(-CAST(x.TRN_QTY AS bigint), 0)) OVER w AS sold, "
        "sum(greatest(CAST(x.TRN_QTY AS bigint), 0)) OVER (w ORDER BY x.TRN_SLNO, x.ROWID ROWS UNBOUNDED PRECEDING) AS runbuy, "
        "sum(greatest(-CAST(x.TRN_QTY AS bigint), 0)) OVER (w ORDER BY x.TRN_SLNO, x.ROWID ROWS UNBOUNDED PRECEDING) AS runsell "
        "FROM " + t("SLBTRNMAST") + " x WHERE x.TRADE_DATE = ? AND x.CLIENTCODE IN (SELECT CLIENTCD FROM " + t("SCHEMEMST") +
        " WHERE SCHEME = 'LOT') "
        "WINDOW w AS (PARTITION BY x.CLIENTCODE, x.SECURITYNAME, x.OPTIONTYPE, x.STRIKEPRICE)) r");
}

double capitalBookUpdate() {
    return timed([] {
        db::execute(QSqlDatabase::database(QStringLiteral("bench")),
                    "UPDATE " + t("TRNMAST") + " SET TRN_BROK = 10, BROKRECAL = 'Y' WHERE TRN_DATE = ?", {kDay});
    });
}

// Each run is paired with its floor right after it (the UPDATE, the two reads, then the INSERT of
// as many rows as the run added), so that both meet the same load of a shared machine; the goal is
// the median of the pairs' ratios. Every run meets the day uncut and uncharged, as a real day's
// first run does: it cuts the crossing trades, and charges rows that lie in the order they were
// imported (a run before would have moved them).
void BM_SchemeDay(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        state.PauseTiming();
        asImported("SLBTRNMAST", "BENCH_UNCUT_DAY");
        const qint64 before = dayRows();
        state.ResumeTiming();
        const double run = timed([] {
            const auto result = brokerage::runSchemeBrokerage({kDay, kDay, QString(), QStringLiteral("NFO")});
            benchmark::DoNotOptimize(result.checkRows.size());
        });
        state.PauseTiming();
        const qint64 cuts = dayRows() - before;
        keepWritten();
        vacuum("SLBTRNMAST");
        const double written = writtenUpdate();
        vacuum("SLBTRNMAST");
        const double update = tradeBookUpdate();
        vacuum("SLBTRNMAST");
        const double grouping = orderGrouping();
        const double matching = matchingRead();
        const double insert = cutRowsInsert(cuts);
        runs()["lot run"].push_back(run);
        runs()["lot update"].push_back(update);
        runs()["lot ratio"].push_back(run / update);
        runs()["lot insert"].push_back(insert);
        runs()["lot grouping"].push_back(grouping);
        runs()["lot matching"].push_back(matching);
        runs()["lot written"].push_back(written);
        runs()["lot floor"].push_back(written + insert + grouping + matching);
        runs()["lot floor ratio"].push_back(run / (written + insert + grouping + matching));
        runs()["lot cuts"].push_back(cuts);
        state.ResumeTiming();
    }
}

void BM_CapitalOrders(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        state.PauseTiming();
        asImported("TRNMAST", "BENCH_UNCHARGED_DAY");
        state.ResumeTiming();
        const double run = timed([] { brokerage::chargeCapitalOrders({kDay, kDay, QString()}); });
        state.PauseTiming();
        vacuum("TRNMAST");
        const double update = capitalBookUpdate();
        vacuum("TRNMAST");
        runs()["cm run"].push_back(run);
        runs()["cm update"].push_back(update);
        runs()["cm ratio"].push_back(run / update);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SchemeDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(BM_CapitalOrders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void report(const char* what, const char* key) {
    const QString k = QLatin1String(key);
    const double ratio = median(runs()[k + QStringLiteral(" ratio")]);
    bench::printRatioGoal(what, ratio, 2);
    std::printf("      %-44s %.1f s, one set-based UPDATE %.1f s (medians)\n", "the run", median(runs()[k + QStringLiteral(" run")]) / 1000,
                median(runs()[k + QStringLiteral(" update")]) / 1000);
}

// The scheme run matches the lot clients' trades in serial order, cuts rows (inserts), groups the
// orders and writes every row with values that follow from its group or order. Those writes and
// reads done plainly take more than twice the bare UPDATE, so the goal is set against them, as for
// the other floors of required writes; the bare UPDATE is printed beside them.
void reportScheme(const char* what) {
    bench::printRatioGoal(what, median(runs()["lot floor ratio"]), 1.3, "its writes and reads", median(runs()["lot run"]),
                          median(runs()["lot floor"]));
    std::printf("      %-44s %.2f s, INSERT of %.0f cut rows %.2f s, GROUP BY of the orders %.2f s, matching read %.2f s (medians)\n",
                "floor: rows written by tuple id", median(runs()["lot written"]) / 1000, median(runs()["lot cuts"]),
                median(runs()["lot insert"]) / 1000, median(runs()["lot grouping"]) / 1000, median(runs()["lot matching"]) / 1000);
    std::printf("      %-44s %.2f s; the floor %.2fx it, the run %.2fx it (medians)\n", "one set-based UPDATE", median(runs()["lot update"]) / 1000,
                median(runs()["lot floor"]) / median(runs()["lot update"]), median(runs()["lot ratio"]));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::resetPeak();
    benchmark::RunSpecifiedBenchmarks();
    const QByteArray trades = QStringLiteral("%L1").arg(clients() * kTradesPerClient).toLatin1();
    if (!runs()["lot ratio"].empty()) reportScheme(QByteArray("Brok Calc day of " + trades + " scheme trades").constData());
    if (!runs()["cm ratio"].empty()) report(QByteArray("Order charge of " + trades + " TRNMAST rows").constData(), "cm");
    bench::printPeak("scheme brokerage", bench::peakRss());
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return 0;
}
