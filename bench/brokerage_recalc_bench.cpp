// The normal brokerage recalculation of one day of 1,000,000 SLB trades of 10,000 clients, with
// slabs at every level of the search and a tenth of the clients on each scheme, beside its writes
// done plainly in the same run (each key's slab found, the day's rows written once with the same
// values, the day's summary grouped in again) and one set-based UPDATE of the same rows. Run and
// floor each start from the day as loaded; the rows each leaves (trades and summary) must agree.
// Needs PG* pointing at a running server (scripts/local-db start); works in a company schema of its
// own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "bench_company.h"
#include "bench_support.h"
#include "slb_import_company.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "schema/base/company.h"
#include "schema/installer/installer.h"
#include "trades/brokerage/recalculation.h"
#include "trades/brokerage/trade_brokerage.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_BROK");
const QDate kDay(2026, 12, 16);


QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

// A company with the day's trades: 50 symbols, 100 trades a client; a sixth of the clients each
// with a slab of one client level, the rest priced from the common slabs; some minimums per lot.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "SLBTRNMAST_SUMM", "FOBROKSLAB", "PARTYMST", "PARTYMST_FIXES", "CONTRACTS", "SCHEMEMST",
                              "FIXBROKMAST"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    // A clearing member of the exchange, as every priced exchange has: none of the day's trades is its own.
    db::execute(d, "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL, MEMBER = 'Y', FOCMID = 'CM'");
    db::execute(d, "INSERT INTO " + t("PARAMETERS_FIXES") + " (EXCHANGE, FO_NETRATERND) SELECT 'SLB', 'N' WHERE NOT EXISTS "
                   "(SELECT 1 FROM " + t("PARAMETERS_FIXES") + " WHERE EXCHANGE = 'SLB')");
    db::execute(d, "INSERT INTO " + t("CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) "
                   "SELECT 'FUTSTKS' || s || '30DEC2026', 'FUTSTK', 'S' || s, DATE '2026-12-30', 100, 'SLB' FROM generate_series(1, 50) s");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, INTERNET_INTRODATE_FO, INTERNET_INTRODATE_BSEFO) "
                   "SELECT 'C' || c, 'Client ' || c, DATE '2026-01-01', DATE '2026-01-01' FROM generate_series(1, ?) c",
                {clients()});
    // A tenth of the clients on each scheme of the exchange, a third of those with a period that
    // ended before the day (so the slabs price them); own rate rows for half, the common rows for
    // the rest. The run leaves the scheme clients of the day to the scheme run.
    db::execute(d, "INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) "
                   "SELECT 'C' || c, CASE WHEN c % 10 = 3 THEN 'BFOLOT' ELSE 'BFOOB' END, DATE '2026-01-01', "
                   "CASE WHEN c % 30 IN (3, 4) THEN DATE '2026-11-30' ELSE DATE '2050-12-31' END "
                   "FROM generate_series(1, ?) c WHERE c % 10 IN (3, 4)",
                {clients()});
    db::execute(d, "INSERT INTO " + t("FIXBROKMAST") + " (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT, FIXAMTSD, FIXPER, CATG) "
                   "SELECT 'C' || c, CASE WHEN c % 10 = 3 THEN 'LOT' ELSE 'NFOOB' END, DATE '2026-01-01', DATE '2050-12-31', 20, 5, 0.03, "
                   "'Lower' FROM generate_series(1, ?) c WHERE c % 10 IN (3, 4) AND c % 20 < 10 "
                   "UNION ALL SELECT 'ZZZZZZ', k, DATE '2026-01-01', DATE '2050-12-31', 25, NULL, 0.02, 'Higher' FROM unnest(ARRAY['LOT', 'NFOOB']) k",
                {clients()});
    db::execute(d, "INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, FOBROKFLAG, BROKUPTODEC, EXCHANGE) "
                   "SELECT 'C' || c, CASE WHEN c % 7 = 0 THEN 'P' ELSE 'C' END, 2 + c % 3, 'SLB' FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_CONTRACT, SLB_SYMBOL, FIXEDBROK, FIXMIN, BROKTYPE, "
                   "SLB_BROKTYPE, EXCHANGE, SLBFROM, SLBTO) "
                   "SELECT 'C' || c, CASE WHEN c % 6 IN (0, 2) THEN 'FUTSTK' ELSE 'All Type' END, "
                   "CASE WHEN c % 6 IN (0, 1) THEN 'S' || (c % 50 + 1) END, 0.01 + (c % 5) * 0.01, CASE WHEN c % 4 = 0 THEN 20 ELSE 0 END, "
                   "CASE WHEN c % 8 = 0 THEN 'Lot' ELSE 'Value' END, 'NN', 'SLB', DATE '2026-01-01', DATE '2026-12-31' "
                   "FROM generate_series(1, ?) c WHERE c % 6 < 4",
                {clients()});
    db::execute(d, "INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_CONTRACT, FIXEDBROK, FIXMIN, BROKTYPE, SLB_BROKTYPE, EXCHANGE, "
                   "SLBFROM, SLBTO) VALUES ('ZZZZZZ', 'FUTSTK', 0.03, 0, 'Value', 'NN', 'SLB', DATE '2026-01-01', DATE '2026-12-31'), "
                   "('ZZZZZZ', 'All Type', 0.05, 0, 'Value', 'NN', 'SLB', DATE '2026-01-01', DATE '2026-12-31')");
    db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO, CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, "
                   "SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, BROKROUND, USERID, BOOKTYPE) "
                   "SELECT n, 'C' || (n % ?) + 1, ?, 'SLB', '11', 'FUTSTK', 'S' || (n % 50 + 1), 'FUTSTKS' || (n % 50 + 1) || '30DEC2026', "
                   "DATE '2026-12-30', 'XX', 0, CASE WHEN n % 3 = 0 THEN -100 ELSE 100 END * (1 + n % 4), 100 + (n % 997) * 0.35, 0, 0, 0, "
                   "'U' || n % 20, '01' FROM generate_series(1, ?) n",
                {clients(), kDay, clients() * kTradesPerClient});
    for (const char* table : {"SLBTRNMAST", "FOBROKSLAB", "PARTYMST", "PARTYMST_FIXES", "CONTRACTS", "SCHEMEMST", "FIXBROKMAST"})
        db::execute(d, "ANALYZE " + t(table));
    // The day as loaded, so that the run and its floor each meet it unpriced and without summary.
    db::execute(d, "DROP TABLE IF EXISTS " + t("BENCH_LOADED_DAY"));
    db::execute(d, "CREATE TABLE " + t("BENCH_LOADED_DAY") + " AS SELECT * FROM " + t("SLBTRNMAST"));
    ready = true;
    return d;
}

// Each run starts from a table without dead rows, as the others do.
void vacuum() {
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), "VACUUM " + t("SLBTRNMAST"));
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), "VACUUM " + t("SLBTRNMAST_SUMM"));
}

// The day back as loaded: its trades unpriced, no summary, no dead rows.
void asLoaded() {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    db::execute(d, "TRUNCATE " + t("SLBTRNMAST") + ", " + t("SLBTRNMAST_SUMM"));
    db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " SELECT * FROM " + t("BENCH_LOADED_DAY"));
    db::execute(d, "VACUUM ANALYZE " + t("SLBTRNMAST"));
}

// What the run and the floor each leave, as checksums: the day's trades and its summary rows.
QString dayResult() {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    return bench::rowsChecksum(d, "SELECT * FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?", {kDay}) + QStringLiteral(", summary ") +
           bench::rowsChecksum(d, "SELECT * FROM " + t("SLBTRNMAST_SUMM") + " WHERE TRADE_DATE = ?", {kDay});
}

// The memory, JIT and parallel-worker settings of the run's transaction, read from the server while
// it runs, so that the floor is measured under the same ones.
QList<std::pair<QString, QString>> settingsNow() {
    QList<std::pair<QString, QString>> out;
    db::Query q(QSqlDatabase::database(QStringLiteral("bench")),
                QStringLiteral("SELECT name, current_setting(name) FROM unnest(ARRAY['work_mem', 'jit', 'max_parallel_workers_per_gather']) name"));
    while (q.next()) out << std::pair{q.text(0), q.text(1)};
    return out;
}

// The physical floor: one UPDATE that writes the same columns of the same rows.
double oneSetBasedUpdate() {
    QElapsedTimer timer;
    timer.start();
    db::execute(QSqlDatabase::database(QStringLiteral("bench")),
                "UPDATE " + t("SLBTRNMAST") + " SET BROKROUND = round(TRADEPRICE * 0.0003, 2), "
                "TRN_BROK = round(abs(TRN_QTY) * TRADEPRICE * 0.0003, 2), NETPRICE = TRADEPRICE + round(TRADEPRICE * 0.0003, 2), "
                "BROKRECAL = 'Y' WHERE TRADE_DATE = ? AND coalesce(EXCHANGE, 'NFO') = 'SLB'",
                {kDay});
    return timer.elapsed();
}

// The floor's first part: the slab of each key of the day (client and symbol), found from the
// masters by the slab levels (the client's rows of the contract and symbol, of "All Type" and the
// symbol, of the contract, of "All Type"; then the common client's rows of the contract and of
// "All Type"; within a level the slab stored last), with the client's flag and decimals and the
// contract's lot size; a client covered by a scheme that day is not priced.
double dayRates() {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    db::execute(d, "DROP TABLE IF EXISTS " + t("BENCH_RATES"));
    db::execute(d, "CREATE TABLE " + t("BENCH_RATES") + " (client varchar(20), symbol varchar(50), priced boolean, "
                   "fixedbrok numeric, fixmin numeric, broktype varchar(10), flag varchar(1), dec numeric, lot numeric)");
    QElapsedTimer timer;
    timer.start();
    db::execute(d, "INSERT INTO " + t("BENCH_RATES") + " "
                   "WITH k AS (SELECT DISTINCT CLIENTCODE AS client, SYMBOL AS symbol FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?) "
                   "SELECT k.client, k.symbol, NOT EXISTS (SELECT 1 FROM " + t("SCHEMEMST") + " m WHERE m.CLIENTCD = k.client "
                   "  AND m.DATEFR <= ? AND m.DATETO >= ?), s.FIXEDBROK, s.FIXMIN, s.BROKTYPE, f.FOBROKFLAG, f.BROKUPTODEC, c.LOTSIZE FROM k "
                   "JOIN " + t("PARTYMST_FIXES") + " f ON f.PAR_CODE = k.client AND f.EXCHANGE = 'SLB' "
                   "JOIN " + t("CONTRACTS") + " c ON c.SYMBOL = k.symbol AND c.EXCHANGE = 'SLB' "
                   "CROSS JOIN LATERAL (SELECT s.* FROM (SELECT s.*, CASE WHEN s.SLB_CLIENTCD = k.client THEN CASE "
                   "    WHEN s.SLB_CONTRACT = 'FUTSTK' AND s.SLB_SYMBOL = k.symbol THEN 1 WHEN s.SLB_CONTRACT = 'All Type' AND s.SLB_SYMBOL = k.symbol THEN 2 "
                   "    WHEN s.SLB_CONTRACT = 'FUTSTK' AND s.SLB_SYMBOL IS NULL THEN 3 WHEN s.SLB_CONTRACT = 'All Type' THEN 4 END "
                   "    ELSE CASE WHEN s.SLB_CONTRACT = 'FUTSTK' AND s.SLB_SYMBOL IS NULL THEN 5 WHEN s.SLB_CONTRACT = 'All Type' THEN 6 END END AS lvl "
                   "  FROM " + t("FOBROKSLAB") + " s WHERE s.SLB_CLIENTCD IN (k.client, 'ZZZZZZ') "
                   "  AND s.SLB_BROKTYPE = 'NN' AND s.EXCHANGE = 'SLB' AND s.SLBFROM <= ? AND s.SLBTO >= ?) s "
                   "  WHERE s.lvl IS NOT NULL ORDER BY s.lvl, s.ROWID DESC LIMIT 1) s",
                {kDay, kDay, kDay, kDay, kDay});
    const double ms = timer.elapsed();
    db::execute(d, "ANALYZE " + t("BENCH_RATES"));
    return ms;
}

// The floor's second part: the day's rows written once, as plainly as a statement can, with the
// values the run writes: each row's lot count and reset; a priced row's rate per unit (the slab's
// rate of its price, or the minimum per unit or per lot where the rate falls below it) rounded to
// the client's decimals, its brokerage and net price by the client's flag.
double plainPricing() {
    QElapsedTimer timer;
    timer.start();
    // Each row's rate per unit, its rounding and its minimums computed once (each step fenced).
    db::execute(QSqlDatabase::database(QStringLiteral("bench")),
                "UPDATE " + t("SLBTRNMAST") + " x SET (FO_UNIT, BROKFLAG, BROKRECAL, TRN_BROK, NETPRICE, BROKROUND) = ("
                "  SELECT x.TRN_QTY / k.lot, 'NN', CASE WHEN k.priced THEN 'Y' END, "
                "    CASE WHEN NOT k.priced THEN 0 WHEN v.lotmin THEN abs(round(x.TRN_QTY * v.rr, 2)) * v.sign "
                "         ELSE round(abs(x.TRN_QTY) * v.br, 2) * v.sign END, "
                "    CASE WHEN NOT k.priced THEN x.NETPRICE WHEN v.lotmin THEN x.TRADEPRICE "
                "         WHEN (v.sign < 0) = (x.TRN_QTY < 0) THEN x.TRADEPRICE + v.br ELSE x.TRADEPRICE - v.br END, "
                "    CASE WHEN k.priced THEN v.br ELSE x.BROKROUND END "
                "  FROM (SELECT u.*, round(u.rr, CAST(CASE WHEN u.unitmin OR u.lotmin THEN 9 ELSE greatest(k.dec, 2) END AS integer)) AS br "
                "        FROM (SELECT m.*, CASE WHEN m.unitmin THEN k.fixmin WHEN m.lotmin THEN k.fixmin / k.lot ELSE m.base END AS rr "
                "              FROM (SELECT b.base, k.broktype = 'Value' AND b.base < k.fixmin AS unitmin, "
                "                           k.broktype <> 'Value' AND b.base < k.fixmin / k.lot AS lotmin, "
                "                           CASE WHEN k.flag = 'P' THEN -1 ELSE 1 END AS sign "
                "                    FROM (SELECT x.TRADEPRICE * k.fixedbrok / 100 AS base OFFSET 0) b OFFSET 0) m OFFSET 0) u OFFSET 0) v) "
                "FROM " + t("BENCH_RATES") + " k WHERE k.client = x.CLIENTCODE AND k.symbol = x.SYMBOL AND x.TRADE_DATE = ? AND x.EXCHANGE = 'SLB'",
                {kDay});
    return timer.elapsed();
}

// The floor's third part, the run's other required write: the day's trade summary, one row per
// client, contract, status, side and booking columns of the day's trades, with their lots,
// quantities and brokerage added up and their prices weighted by quantity (a side's quantities
// never add up to zero here, and the columns keep nine decimals of a price).
double summaryInsert() {
    QElapsedTimer timer;
    timer.start();
    const QString keys = QStringLiteral("TRADE_DATE, CLIENTCODE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, "
                                        "SECURITYNAME, USERID, ORGCLIENTID, BOOKTYPE, BOOKTYPENAME, TRN_CTCLID, EXCHANGE");
    db::execute(QSqlDatabase::database(QStringLiteral("bench")),
                QStringLiteral("INSERT INTO %1 (%2, FO_UNIT, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK) "
                               "SELECT %2, sum(FO_UNIT), sum(TRN_QTY), sum(TRADEPRICE * TRN_QTY) / sum(TRN_QTY), "
                               "sum(NETPRICE * TRN_QTY) / sum(TRN_QTY), sum(TRN_BROK) FROM %3 "
                               "WHERE TRADE_DATE = ? AND EXCHANGE = 'SLB' GROUP BY %2, TRN_QTY > 0")
                    .arg(t("SLBTRNMAST_SUMM"), keys, t("SLBTRNMAST")),
                {kDay});
    return timer.elapsed();
}

// Each run is paired with its floor right after it, so that both meet the same load of a shared
// machine; the goal is the median of the pairs' ratios. Both start from the day as loaded, as a
// day's first recalculation does, and what each leaves is checked against the other's.
void BM_NormalRecalculation(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        state.PauseTiming();
        asLoaded();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        brokerage::RecalcRequest r;
        r.from = r.to = kDay;
        r.exchange = QStringLiteral("SLB");
        QList<std::pair<QString, QString>> settings;
        brokerage::RecalcHooks hooks;
        hooks.progress = [&](const QString&) {
            if (settings.isEmpty()) settings = settingsNow();
        };
        const brokerage::RecalcResult result = brokerage::recalculateBrokerage(r, hooks);
        const double run = timer.elapsed();
        benchmark::DoNotOptimize(result.checkRows.size());
        state.PauseTiming();
        if (runs()["run"].empty())
            bench::dumpRows(conn(), kOwner, QStringLiteral("recalc"), {QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBTRNMAST_SUMM")});
        const QString written = dayResult();
        asLoaded();
        // The floor in one transaction under the run's settings, as the run writes its day.
        QSqlDatabase d = conn();
        double rates = 0, pricing = 0, summary = 0;
        {
            db::Transaction tx(d);
            db::LocalSettings::untilTransactionEnds(d, settings);
            rates = dayRates();
            pricing = plainPricing();
            summary = summaryInsert();
            QElapsedTimer commit;
            commit.start();
            tx.commit();
            summary += commit.elapsed();
        }
        bench::checkResult("NORMAL recalculation's trades and summary", written, dayResult());
        vacuum();
        const double update = oneSetBasedUpdate();
        vacuum();
        runs()["rates"].push_back(rates);
        runs()["plain writes"].push_back(pricing);
        runs()["over floor"].push_back(run / (rates + pricing + summary));
        runs()["run"].push_back(run);
        runs()["update"].push_back(update);
        runs()["ratio"].push_back(run / update);
        runs()["summary"].push_back(summary);
        runs()["over writes"].push_back(run / (update + summary));
        state.ResumeTiming();
    }
}

void BM_PricingStatementAlone(benchmark::State& state) {
    QSqlDatabase d = conn();
    for (auto _ : state) {
        db::execute(d, "UPDATE " + t("SLBTRNMAST") + " SET BROKRECAL = NULL");
        QElapsedTimer timer;
        timer.start();
        brokerage::NormalSelection s;
        s.day = kDay;
        s.exchange = QStringLiteral("SLB");
        brokerage::priceNormalDay(QStringLiteral("SLBTRNMAST"), s);
        runs()["pricing"].push_back(timer.elapsed());
        state.PauseTiming();
        vacuum();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_NormalRecalculation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PricingStatementAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runBenchmarks();
    const double update = median(runs()["update"]);
    if (update > 0) {
        // The run must find each key's slab, price and write the day's rows and rebuild the day's
        // summary: its goal is set against those writes done plainly.
        const QByteArray what = QStringLiteral("NORMAL recalculation of %L1 SLB trades").arg(clients() * kTradesPerClient).toLatin1();
        const double summary = median(runs()["summary"]), rates = median(runs()["rates"]), pricing = median(runs()["plain writes"]);
        bench::printRatioGoal(what.constData(), median(runs()["over floor"]), 1.3, "its writes done plainly", median(runs()["run"]),
                              rates + pricing + summary);
        std::printf("      %-44s %.2f s, %.2f s, %.2f s (medians)\n", "floor: slabs, rows, summary with the commit", rates / 1000,
                    pricing / 1000, summary / 1000);
        std::printf("      %-44s %.1f s, one set-based UPDATE %.1f s (medians), %.2fx (median)\n", "the run", median(runs()["run"]) / 1000,
                    update / 1000, median(runs()["ratio"]));
        std::printf("      %-44s %.2fx (median)\n", "the run / (UPDATE + summary)", median(runs()["over writes"]));
        if (!runs()["pricing"].empty())
            std::printf("      %-44s %.2fx  the UPDATE's median\n", "its pricing statement alone", median(runs()["pricing"]) / update);
    }
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
