// The scheme clients' brokerage of one day of 1,000,000 NFO trades (half of the clients per lot with
// same-day amounts and cut trades, half per order of 1-5 trades), beside the floor of the same
// result in the same run: the day's final rows computed by plain statements of the benchmark's own
// and written once (the changed rows updated, the cut rows' rests inserted), from the same day as
// imported; the rows each leaves must agree. One set-based UPDATE of the same rows is printed
// beside them. And the capital-market order charge over 1,000,000 TRNMAST rows beside the floor of
// its final rows, written plainly from the day as loaded (the rows each leaves must agree), and
// beside one bare UPDATE of the rows.
// Needs PG* pointing at a running server (scripts/local-db start); works in a company schema of its
// own.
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

qint64 dayRows() {
    return db::scalar(QSqlDatabase::database(QStringLiteral("bench")),
                      "SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?", {kDay})
        .toLongLong();
}

// What a run leaves on the day, as a checksum: every column of its rows but the two a new row
// draws from a sequence (the row id and the rests' serials).
QString dayResult() {
    const QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    static const QString columns = bench::columnsBesideSerials(d, t("SLBTRNMAST"), QStringLiteral("x"));
    return bench::rowsChecksum(d, "SELECT " + columns + " FROM " + t("SLBTRNMAST") + " x WHERE x.TRADE_DATE = ?", {kDay});
}

// The floor's first statement: the final values of every row of the day, into a table of the
// session. The day's clients are all scheme clients with trades to charge, every trade priced,
// unposted and of a contract of the master; the rates are each client's own row of its scheme
// (the common row for a lot client without one).
// - A lot client's trades: a fixed amount per lot. With a same-day amount, its buys and sells of
//   a contract (option type, strike) match in serial order: the smaller side and as much of the
//   larger side's earliest trades as the smaller side holds are "SD" (charged the same-day amount),
//   the rest "NN"; the larger side's trade that straddles that quantity keeps its matched part and
//   its rest becomes a trade of its own ("NN"). Without one, the flags stay as imported.
// - An order client's trades: one charge per order (same order number), on its lowest serial, 0
//   on the others: the fixed amount, or the percentage of the order's value ("Lower" or "Higher"
//   of the two); the day's order numbers are all long enough to name an order.
const char* const kDayPlan =
    "CREATE TEMP TABLE bench_day_plan AS\n"
    "WITH lot AS (\n"
    "  SELECT s.CLIENTCD AS client, coalesce(o.FIXAMT, z.FIXAMT) AS amt, o.FIXAMTSD AS sd\n"
    "  FROM {SCHEMEMST} s JOIN {PARTYMST} m ON m.PAR_CODE = s.CLIENTCD\n"
    "  LEFT JOIN {FIXBROKMAST} o ON o.CLIENTCD = s.CLIENTCD AND o.BROKTYPE = 'LOT' AND {DAY} BETWEEN o.DATEFR AND o.DATETO\n"
    "  JOIN {FIXBROKMAST} z ON z.CLIENTCD = 'ZZZZZZ' AND z.BROKTYPE = 'LOT' AND {DAY} BETWEEN z.DATEFR AND z.DATETO\n"
    "  WHERE s.SCHEME = 'LOT' AND {DAY} BETWEEN s.DATEFR AND s.DATETO AND m.INTERNET_INTRODATE_FO <= {DAY}),\n"
    "sides AS (\n"
    "  SELECT x.ROWID AS id, x.TRN_QTY AS q, x.BROKFLAG AS flag, l.amt, l.sd, c.LOTSIZE AS lot,\n"
    "         least(sum(greatest(x.TRN_QTY, 0)) OVER g, sum(greatest(-x.TRN_QTY, 0)) OVER g) AS matched,\n"
    "         sum(abs(x.TRN_QTY)) OVER (PARTITION BY x.CLIENTCODE, x.SECURITYNAME, x.OPTIONTYPE, x.STRIKEPRICE, x.TRN_QTY > 0\n"
    "                                   ORDER BY x.TRN_SLNO) AS upto\n"
    "  FROM {SLBTRNMAST} x JOIN lot l ON l.client = x.CLIENTCODE JOIN {CONTRACTS} c ON c.CONTNAME = x.SECURITYNAME\n"
    "  WHERE x.TRADE_DATE = {DAY} AND x.EXCHANGE = 'NFO'\n"
    "  WINDOW g AS (PARTITION BY x.CLIENTCODE, x.SECURITYNAME, x.OPTIONTYPE, x.STRIKEPRICE)),\n"
    "cut AS (\n"
    "  SELECT s.*, s.sd IS NOT NULL AND s.upto - abs(s.q) < s.matched AS sameday,\n"
    "         CASE WHEN s.sd IS NOT NULL AND s.upto - abs(s.q) < s.matched AND s.upto > s.matched THEN s.upto - s.matched END AS rest\n"
    "  FROM sides s),\n"
    "orders AS (\n"
    "  SELECT x.ROWID AS id, x.TRN_QTY AS q, x.BROKFLAG AS flag, x.TRN_SLNO = min(x.TRN_SLNO) OVER o AS first, r.FIXAMT AS amt,\n"
    "         r.CATG AS catg,\n"
    "         round(r.FIXPER * sum(abs(x.TRN_QTY) * (x.TRADEPRICE + x.STRIKEPRICE)) OVER o / 100, 2) AS pct\n"
    "  FROM {SLBTRNMAST} x JOIN {SCHEMEMST} s ON s.CLIENTCD = x.CLIENTCODE AND s.SCHEME = 'NFOOB' AND {DAY} BETWEEN s.DATEFR AND s.DATETO\n"
    "  JOIN {PARTYMST} m ON m.PAR_CODE = x.CLIENTCODE\n"
    "  JOIN {FIXBROKMAST} r ON r.CLIENTCD = x.CLIENTCODE AND r.BROKTYPE = 'NFOOB' AND {DAY} BETWEEN r.DATEFR AND r.DATETO\n"
    "  WHERE x.TRADE_DATE = {DAY} AND x.EXCHANGE = 'NFO' AND m.INTERNET_INTRODATE_FO <= {DAY}\n"
    "  WINDOW o AS (PARTITION BY x.CLIENTCODE, x.ORDERNO))\n"
    "SELECT c.id, CASE WHEN c.sd IS NULL THEN c.flag WHEN c.sameday THEN 'SD' ELSE 'NN' END AS flag,\n"
    "       c.q - sign(c.q) * coalesce(c.rest, 0) AS qty,\n"
    "       (abs(c.q) - coalesce(c.rest, 0)) / c.lot * CASE WHEN c.sameday THEN c.sd ELSE c.amt END AS brok,\n"
    "       sign(c.q) * c.rest AS rest, c.rest / c.lot * c.amt AS restbrok\n"
    "FROM cut c\n"
    "UNION ALL\n"
    "SELECT o.id, o.flag, o.q, CASE WHEN NOT o.first THEN 0 WHEN o.pct = 0 THEN o.amt WHEN o.catg = 'Higher' THEN greatest(o.amt, o.pct)\n"
    "                              ELSE least(o.amt, o.pct) END, NULL, NULL\n"
    "FROM orders o";

// The table of a statement of the floor, and the day as a literal.
QString floorText(QString sql) {
    for (const char* table : {"SLBTRNMAST", "TRNMAST", "SCHEMEMST", "PARTYMST", "FIXBROKMAST", "CONTRACTS"})
        sql.replace(QStringLiteral("{%1}").arg(QLatin1String(table)), t(table));
    return sql.replace(QStringLiteral("{DAY}"), QStringLiteral("DATE '%1'").arg(kDay.toString(Qt::ISODate)));
}

// The floor's times: the day's final values computed, the changed rows written (every row of the
// day changes: each is charged), the rests inserted, the commit.
struct FloorTimes {
    double plan = 0, update = 0, insert = 0, commit = 0;
    double total() const { return plan + update + insert + commit; }
};

// The floor, in one transaction with the run's memory and JIT settings (so that it sorts and
// hashes in memory as the run may, and compiles nothing). Each cut row's rest is a copy of its
// trade (the columns the day's trades fill) with the rest's quantity, its own charge and serial.
FloorTimes dayFloor() {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    FloorTimes ms;
    db::Transaction tx(d);
    db::LocalSettings::untilTransactionEnds(d, {{QStringLiteral("work_mem"), QStringLiteral("160MB")}, {QStringLiteral("jit"), QStringLiteral("off")}});
    ms.plan = timed([&] { db::execute(d, floorText(QLatin1String(kDayPlan))); });
    ms.update = timed([&] {
        db::execute(d, floorText(QStringLiteral("UPDATE {SLBTRNMAST} x SET BROKFLAG = p.flag, TRN_QTY = p.qty, "
                                                "TRN_BROK = p.brok, BROKRECAL = 'Y' FROM pg_temp.bench_day_plan p WHERE x.ROWID = p.id")));
    });
    const QString columns = QStringLiteral("CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, EXPIRYDATE, "
                                           "OPTIONTYPE, STRIKEPRICE, TRADEPRICE, NETPRICE, BROKROUND, USERID, ORDERNO");
    ms.insert = timed([&] {
        db::execute(d, floorText(QStringLiteral("INSERT INTO {SLBTRNMAST} (TRN_SLNO, %1, TRN_QTY, TRN_BROK, BROKFLAG, BROKRECAL) "
                                                "SELECT nextval('%2'), x.%3, p.rest, p.restbrok, 'NN', 'Y' "
                                                "FROM pg_temp.bench_day_plan p JOIN {SLBTRNMAST} x ON x.ROWID = p.id WHERE p.rest IS NOT NULL")
                                     .arg(columns, t("SYSDBSEQUENCE"), QString(columns).replace(QStringLiteral(", "), QStringLiteral(", x.")))));
    });
    ms.commit = timed([&] { tx.commit(); });
    db::execute(d, QStringLiteral("DROP TABLE pg_temp.bench_day_plan"));
    return ms;
}

// The floor of the order charge, from the day as loaded: the day's final rows computed into a
// table of the session, then the day's rows taken out and the final rows written in. Every client
// of the day is on the order scheme with its own rate row or the common one, and every row has an
// order number. Each order is charged its client's amount times its rows, on one of its rows (the
// rows of an order are alike in every column, so any one will do), 0 on the others; every row is
// marked.
const char* const kTrnmastColumns =
    "TRN_DATE, TRN_CLIENTCD, TRN_ORDNO, TRN_BROK, BROKRECAL, TRN_SCRIP, TRN_SETTNO, TRN_DELVSETTNO, TRN_QTY, TRN_MKTRATE, TRN_NETRATE, "
    "TRN_BROKTYPE, NEWBROKTYPE, TRN_ORGCLIENTID, TRN_SHNAME, REMARKPRO, TRN_STAMP_MAX, STAMP_ROUND, TRN_CPCODE, TRN_OTRCODE";
const char* const kChargedDay =
    "CREATE TEMP TABLE bench_charged_day ON COMMIT DROP AS\n"
    "SELECT d.TRN_DATE, d.TRN_CLIENTCD, d.TRN_ORDNO,\n"
    "       CASE WHEN row_number() OVER o = 1 THEN count(*) OVER o * coalesce(own.FIXAMT, com.FIXAMT) ELSE 0 END AS TRN_BROK,\n"
    "       'Y' AS BROKRECAL, d.TRN_SCRIP, d.TRN_SETTNO, d.TRN_DELVSETTNO, d.TRN_QTY, d.TRN_MKTRATE, d.TRN_NETRATE, d.TRN_BROKTYPE,\n"
    "       d.NEWBROKTYPE, d.TRN_ORGCLIENTID, d.TRN_SHNAME, d.REMARKPRO, d.TRN_STAMP_MAX, d.STAMP_ROUND, d.TRN_CPCODE, d.TRN_OTRCODE\n"
    "FROM {TRNMAST} d\n"
    "LEFT JOIN {FIXBROKMAST} own ON own.CLIENTCD = d.TRN_CLIENTCD AND own.BROKTYPE = 'OB' AND {DAY} BETWEEN own.DATEFR AND own.DATETO\n"
    "JOIN {FIXBROKMAST} com ON com.CLIENTCD = 'ZZZZZZ' AND com.BROKTYPE = 'OB' AND {DAY} BETWEEN com.DATEFR AND com.DATETO\n"
    "WHERE d.TRN_DATE = {DAY}\n"
    "WINDOW o AS (PARTITION BY d.TRN_CLIENTCD, d.TRN_ORDNO)";

// The floor in a transaction of its own under the run's settings, with its commit.
double capitalFloor(const bench::Settings& settings) {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    return timed([&] {
        bench::underSettings(d, settings, [&] {
            db::execute(d, floorText(QLatin1String(kChargedDay)));
            db::execute(d, floorText(QStringLiteral("DELETE FROM {TRNMAST} WHERE TRN_DATE = {DAY}")));
            db::execute(d, floorText(QStringLiteral("INSERT INTO {TRNMAST} (%1) SELECT %1 FROM pg_temp.bench_charged_day").arg(QLatin1String(kTrnmastColumns))));
            return 0.0;
        });
    });
}

// What the order charge leaves on the day: every row whole (no column of TRNMAST is drawn by the
// server).
QString capitalResult() {
    return bench::rowsChecksum(QSqlDatabase::database(QStringLiteral("bench")), "SELECT x FROM " + t("TRNMAST") + " x WHERE x.TRN_DATE = ?",
                               {kDay});
}

// The day uncharged, as each of the run, its floor and the bare UPDATE meets it: the same rows on
// the same pages, none of them with room for a new version of its row (so that no side writes its
// rows into space another left free), and no page left dirty by the step before.
void unchargedFromCheckpoint() {
    asImported("TRNMAST", "BENCH_UNCHARGED_DAY");
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("CHECKPOINT"));
}

double capitalBookUpdate() {
    return timed([] {
        db::execute(QSqlDatabase::database(QStringLiteral("bench")),
                    "UPDATE " + t("TRNMAST") + " SET TRN_BROK = 10, BROKRECAL = 'Y' WHERE TRN_DATE = ?", {kDay});
    });
}

// Each run is paired with its floor right after it, so that both meet the same load of a shared
// machine; the goal is the median of the pairs' ratios. The run and its floor each meet the day
// uncut and uncharged, as a real day's first run does: the run cuts the crossing trades, and
// charges rows that lie in the order they were imported (a run before would have moved them).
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
        const QString written = dayResult();
        asImported("SLBTRNMAST", "BENCH_UNCUT_DAY");
        const FloorTimes floor = dayFloor();
        bench::checkResult("Brok Calc's day of trades", written, dayResult());
        vacuum("SLBTRNMAST");
        const double update = tradeBookUpdate();
        runs()["lot run"].push_back(run);
        runs()["lot update"].push_back(update);
        runs()["lot ratio"].push_back(run / update);
        runs()["lot plan"].push_back(floor.plan);
        runs()["lot written"].push_back(floor.update);
        runs()["lot insert"].push_back(floor.insert);
        runs()["lot commit"].push_back(floor.commit);
        runs()["lot floor"].push_back(floor.total());
        runs()["lot floor ratio"].push_back(run / floor.total());
        runs()["lot cuts"].push_back(cuts);
        state.ResumeTiming();
    }
}

void BM_CapitalOrders(benchmark::State& state) {
    const QSqlDatabase d = conn();
    const auto charge = [] { brokerage::chargeCapitalOrders({kDay, kDay, QString()}); };
    // The run's resources (memory, JIT, workers) for the floor, read from the server as it runs.
    asImported("TRNMAST", "BENCH_UNCHARGED_DAY");
    const bench::Settings settings = bench::settingsOfRun(d, charge);
    for (auto _ : state) {
        state.PauseTiming();
        unchargedFromCheckpoint();
        state.ResumeTiming();
        const double run = timed(charge);
        state.PauseTiming();
        const QString written = capitalResult();
        unchargedFromCheckpoint();
        const double floor = capitalFloor(settings);
        bench::checkResult("order charge's day of TRNMAST rows", written, capitalResult());
        unchargedFromCheckpoint();
        const double update = capitalBookUpdate();
        runs()["cm run"].push_back(run);
        runs()["cm floor"].push_back(floor);
        runs()["cm floor ratio"].push_back(run / floor);
        runs()["cm update"].push_back(update);
        runs()["cm ratio"].push_back(run / update);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SchemeDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(BM_CapitalOrders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// The order charge groups the day's orders and writes every row once; its goal is set against one
// bare UPDATE of those rows, which no run that writes each row can beat. Its final rows written
// plainly (without a row id to update by, taken out and written anew) are the rows it is checked
// against; that floor costs more than the run's update in place, so it is printed, not a goal.
void reportCapital(const QByteArray& rows) {
    const QByteArray what = "Order charge of " + rows + " TRNMAST rows";
    bench::printRatioGoal(what.constData(), median(runs()["cm ratio"]), 2, "one set-based UPDATE", median(runs()["cm run"]),
                          median(runs()["cm update"]));
    std::printf("      %-44s %.2f s; the run %.2fx it (medians)\n", "its final rows done plainly", median(runs()["cm floor"]) / 1000,
                median(runs()["cm floor ratio"]));
}

// The scheme run matches the lot clients' trades in serial order, cuts rows (inserts), groups the
// orders and writes every row with values that follow from its group or order. Its goal is set
// against those final rows computed and written plainly, as for the other floors of required
// writes; the bare UPDATE is printed beside them.
void reportScheme(const char* what) {
    bench::printRatioGoal(what, median(runs()["lot floor ratio"]), 1.3, "its final rows done plainly", median(runs()["lot run"]),
                          median(runs()["lot floor"]));
    std::printf("      %-44s %.2f s, UPDATE %.2f s, INSERT of %.0f rests %.2f s, commit %.2f s (medians)\n",
                "floor: the day's final values", median(runs()["lot plan"]) / 1000, median(runs()["lot written"]) / 1000,
                median(runs()["lot cuts"]), median(runs()["lot insert"]) / 1000, median(runs()["lot commit"]) / 1000);
    std::printf("      %-44s %.2f s; the floor %.2fx it, the run %.2fx it (medians)\n", "one set-based UPDATE", median(runs()["lot update"]) / 1000,
                median(runs()["lot floor"]) / median(runs()["lot update"]), median(runs()["lot ratio"]));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::resetPeak();
    bench::runBenchmarks();
    const QByteArray trades = QStringLiteral("%L1").arg(clients() * kTradesPerClient).toLatin1();
    if (!runs()["lot ratio"].empty()) reportScheme(QByteArray("Brok Calc day of " + trades + " scheme trades").constData());
    if (!runs()["cm ratio"].empty()) reportCapital(trades);
    bench::printPeak("scheme brokerage", bench::peakRss());
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
