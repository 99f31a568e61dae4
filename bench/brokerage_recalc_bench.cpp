// The normal brokerage recalculation of one day of 1,000,000 SLB trades of 10,000 clients, with
// slabs at every level of the search and a tenth of the clients on each scheme, beside one
// set-based UPDATE of the same rows in the same run. Needs PG* pointing at a running server
// (scripts/local-db start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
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
#include "trades/brokerage/trade_summary.h"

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
    db::execute(d, "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL, MEMBER = 'Y'");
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
    ready = true;
    return d;
}

// Each run starts from a table without dead rows, as the others do.
void vacuum() {
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), "VACUUM " + t("SLBTRNMAST"));
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), "VACUUM " + t("SLBTRNMAST_SUMM"));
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

// The run's other required write: the day's trade summary deleted and grouped in again from the
// book, as the product's own rebuild does it.
double summaryRebuild() {
    QElapsedTimer timer;
    timer.start();
    brokerage::rebuildTradeSummary(brokerage::SummaryOf::Recalculation, kDay, QStringLiteral("SLB"));
    return timer.elapsed();
}

// Each run is paired with the UPDATE right after it, so that both meet the same load of a shared
// machine; the goal is the median of the pairs' ratios.
void BM_NormalRecalculation(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        brokerage::RecalcRequest r;
        r.from = r.to = kDay;
        r.exchange = QStringLiteral("SLB");
        const brokerage::RecalcResult result = brokerage::recalculateBrokerage(r, {});
        const double run = timer.elapsed();
        benchmark::DoNotOptimize(result.checkRows.size());
        state.PauseTiming();
        if (runs()["run"].empty()) bench::dumpRows(conn(), kOwner, QStringLiteral("recalc"), {QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBTRNMAST_SUMM")});
        vacuum();
        const double update = oneSetBasedUpdate();
        vacuum();
        const double summary = summaryRebuild();
        vacuum();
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

void goal(const char* what, double ratio) {
    std::printf("goal: %-44s %.2fx  (goal <= 2x)  %s\n", what, ratio, ratio <= 2.0 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double update = median(runs()["update"]);
    if (update > 0) {
        const QByteArray what = QStringLiteral("NORMAL recalculation of %L1 SLB trades").arg(clients() * kTradesPerClient).toLatin1();
        goal(what.constData(), median(runs()["ratio"]));
        std::printf("      %-44s %.1f s, one set-based UPDATE %.1f s (medians)\n", "the run", median(runs()["run"]) / 1000,
                    update / 1000);
        std::printf("      %-44s %.1f s (median); the run / (UPDATE + summary) %.2fx (median)\n", "the day's summary rebuilt",
                    median(runs()["summary"]) / 1000, median(runs()["over writes"]));
        if (!runs()["pricing"].empty())
            std::printf("      %-44s %.2fx  the UPDATE's median\n", "its pricing statement alone", median(runs()["pricing"]) / update);
    }
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return 0;
}
