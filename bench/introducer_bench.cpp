// The introducer commission report over 1,000,000 trades of 10,000 clients (every tenth an
// introducer with slabs), its statement read to the end, each run beside one bare GROUP BY of
// client over the same trades; also two floors: the report's per-client sums alone, and those
// sums with each counted trade priced on its introducers' slabs, the least the report's amounts
// need. Every floor runs under the settings the report's statement had; the report's clients,
// brokerage and turnover must be the priced floor's. Needs PG* pointing at a running server; works
// in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QSqlRecord>
#include <cstdio>

#include "bench_support.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "register_bench_data.h"
#include "reports/queries/query_clauses.h"
#include "reports/registers/register_queries.h"

namespace {

using bench::median;
using bench::runs;

const QString kOwner = QStringLiteral("BENCH_INTRODUCER");

QString table(const char* name) { return db::qualified(kOwner, QLatin1String(name)); }

// What the pricing floor reads beside the trades, made once before the runs: each client's terms
// (its decimals, whether it has a second introducer, both introducers' rates as fractions and
// minima, 0 where none) and each contract's lot size (empty where 0). The benchmark's slabs hold
// over the whole period, so a client's terms are one row.
void makePricingTerms() {
    const QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    db::execute(d, QStringLiteral("SET client_min_messages = warning"));
    db::execute(d, QStringLiteral("DROP TABLE IF EXISTS %1, %2").arg(table("FLOOR_TERMS"), table("FLOOR_LOTS")));
    const QString slabs = QStringLiteral(
        "(SELECT s.SLB_CLIENTCD AS INTRO, s.FIXEDBROK * 0.01 AS AR, s.FIXMIN AS AM, coalesce(o.FIXEDBROK, s.FIXEDBROK) * 0.01 AS OR_, "
        "o.FIXMIN AS OM FROM %1 s LEFT JOIN %1 o ON o.SLB_CLIENTCD = s.SLB_CLIENTCD AND o.SLB_CONTRACT = 'OPTIDX' "
        "WHERE s.SLB_CONTRACT = 'All Type')")
                              .arg(table("FOBROKSLAB"));
    db::execute(d, QStringLiteral("CREATE TABLE %1 AS SELECT a.PAR_CODE, coalesce(a.BROKUPTODEC, 2)::int AS DEC, "
                                  "nullif(a.INTROBY2, '') IS NOT NULL AS HAS2, s1.AR AS P1AR, coalesce(s1.AM, 0) AS P1AM, s1.OR_ AS P1OR, "
                                  "coalesce(s1.OM, 0) AS P1OM, s2.AR AS P2AR, coalesce(s2.AM, 0) AS P2AM, s2.OR_ AS P2OR, "
                                  "coalesce(s2.OM, 0) AS P2OM FROM %2 a LEFT JOIN %3 s1 ON s1.INTRO = a.INTROBY "
                                  "LEFT JOIN %3 s2 ON s2.INTRO = a.INTROBY2")
                       .arg(table("FLOOR_TERMS"), table("PARTYMST"), slabs));
    db::execute(d, QStringLiteral("CREATE TABLE %1 AS SELECT CONTNAME, max(nullif(LOTSIZE, 0)) AS LOT FROM %2 GROUP BY CONTNAME")
                       .arg(table("FLOOR_LOTS"), table("CONTRACTS")));
    for (const char* t : {"FLOOR_TERMS", "FLOOR_LOTS"}) db::execute(d, QStringLiteral("ANALYZE ") + table(t));
}

// The pricing floor: the counted trades, each joined to its client's terms and its lot size and
// priced once per introducer it has (the option cap, which no introducer changes, once per
// trade), then per client only the sums the report's columns need: brokerage, turnover and each
// introducer's amounts at or above 0 and below (both empty tells a client without amounts, so no
// count is needed).
QString pricingFloor() {
    auto amount = [](const QString& p) {
        const QString fut = QStringLiteral("trunc(x.Q * greatest(x.%1AM, round(x.PR * x.%1AR, x.DEC)), 2)").arg(p);
        const QString opt = QStringLiteral("least(trunc(x.Q * greatest(coalesce(x.%1OM / x.LOT, x.%1AM), round(x.PR * x.%1OR, x.DEC)), 2), x.CAP)").arg(p);
        return QStringLiteral("CASE WHEN x.KIND IN ('SLB', 'FUT') THEN %1 WHEN x.KIND = 'OPT' THEN %2 END").arg(fut, opt);
    };
    const QString sums = QStringLiteral("sum(y.P%1) FILTER (WHERE y.P%1 >= 0), sum(y.P%1) FILTER (WHERE y.P%1 < 0)");
    return QStringLiteral("SELECT y.CLIENTCODE, sum(y.TB), sum(y.TURN), %1, %2 FROM ("
                          "SELECT x.CLIENTCODE, coalesce(x.TRN_BROK, 0) AS TB, x.Q * x.PR AS TURN, %3 AS P1, CASE WHEN x.HAS2 THEN %4 END AS P2 "
                          "FROM (SELECT t.CLIENTCODE, t.TRN_BROK, abs(t.TRN_QTY) AS Q, coalesce(t.STRIKEPRICE, 0) + t.TRADEPRICE AS PR, "
                          "left(t.SECURITYNAME, 3) AS KIND, c.LOT, CASE WHEN left(t.SECURITYNAME, 3) = 'OPT' THEN "
                          "greatest(round(t.TRADEPRICE * 0.025 * abs(t.TRN_QTY), 2), abs(t.TRN_QTY) / c.LOT * 100) END AS CAP, "
                          "a.DEC, a.HAS2, a.P1AR, a.P1AM, a.P1OR, a.P1OM, a.P2AR, a.P2AM, a.P2OR, a.P2OM "
                          "FROM %5 t JOIN %6 a ON a.PAR_CODE = t.CLIENTCODE LEFT JOIN %7 c ON c.CONTNAME = t.SECURITYNAME "
                          "WHERE t.TRADE_DATE BETWEEN ? AND ? AND t.TRADEPRICE <> 0 AND (t.TRADESTATUS IN ('11', 'AS', 'EX', '12') "
                          "OR (t.TRADESTATUS = 'CL' AND t.TRADE_DATE = t.EXPIRYDATE)) OFFSET '0') x OFFSET '0') y GROUP BY y.CLIENTCODE")
        .arg(sums.arg(1), sums.arg(2), amount(QStringLiteral("P1")), amount(QStringLiteral("P2")), table("SLBTRNMAST"),
             table("FLOOR_TERMS"), table("FLOOR_LOTS"));
}

reports::IntroducerFilter filter() {
    reports::IntroducerFilter f;
    f.dateFrom = bench::kRegisterFrom;
    f.dateTo = bench::kRegisterTo;
    f.ignoreUndefined = false;
    return f;
}

// What the report's rows and the priced floor's agree on: per client, the brokerage and the
// turnover (the report's in lakh). The introducers' amounts are left out: the report's columns
// take them apart by contract kind and sharing basis, which the floor's sums need not.
QString reportRows() {
    const reports::SqlStatement s = reports::IntroducerCommissionQuery(filter());
    return bench::rowsChecksum(QSqlDatabase::database(QStringLiteral("bench")),
                               "SELECT CODE, round(TOTBROK, 2), round(TURN * 100000, 2) FROM (" + s.sql + ") x", s.args);
}
QString pricedRows() {
    return bench::rowsChecksum(QSqlDatabase::database(QStringLiteral("bench")),
                               "SELECT c, round(tb, 2), round(turn, 2) FROM (" + pricingFloor() + ") x(c, tb, turn, p1, n1, p2, n2)",
                               {bench::kRegisterFrom, bench::kRegisterTo});
}

void BM_IntroducerCommission(benchmark::State& state) {
    const QSqlDatabase d = bench::registerCompany(kOwner);
    makePricingTerms();
    // As the window reads it: the report's settings (no JIT) and the statement's.
    const auto read = [] {
        const reports::SqlStatement s = reports::IntroducerCommissionQuery(filter());
        double ms = 0;
        common::readReport(common::session().Con1, [&] { ms = bench::readAllRows(s.sql, s.args); }, reports::parallelSumSettings());
        return ms;
    };
    const bench::Settings settings = bench::settingsOfRun(d, read);
    std::printf("      %-44s %s\n", "the report runs under", qPrintable(bench::settingsText(settings)));
    for (auto _ : state) {
        const double run = read();
        state.PauseTiming();
        const double bare = bench::underSettings(d, settings, [] { return bench::bareClientGroupBy(kOwner); });
        runs()["bare"].push_back(bare);
        runs()["ratio"].push_back(run / bare);
        // The floor: brokerage and turnover per client, no joins.
        runs()["floor ratio"].push_back(bench::underSettings(d, settings, [] {
                                            return bench::readAllRows("SELECT CLIENTCODE, sum(coalesce(TRN_BROK, 0)), sum(abs(TRN_QTY) * "
                                                                      "(TRADEPRICE + coalesce(STRIKEPRICE, 0))) FROM " + table("SLBTRNMAST") +
                                                                          " WHERE TRADE_DATE BETWEEN ? AND ? GROUP BY CLIENTCODE",
                                                                      {bench::kRegisterFrom, bench::kRegisterTo});
                                        }) / bare);
        // The pricing floor.
        const double priced = bench::underSettings(
            d, settings, [] { return bench::readAllRows(pricingFloor(), {bench::kRegisterFrom, bench::kRegisterTo}); });
        runs()["run"].push_back(run);
        runs()["priced"].push_back(priced);
        runs()["priced ratio"].push_back(priced / bare);
        runs()["run over priced"].push_back(run / priced);
        state.ResumeTiming();
    }
    bench::checkResult("introducer commission's clients, brokerage and turnover", reportRows(), pricedRows());
}

BENCHMARK(BM_IntroducerCommission)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    if (!runs()["bare"].empty()) {
        const QByteArray trades = QString::number(bench::clients() * bench::kRegisterTradesPerClient).toLatin1();
        bench::printRatioGoal(("introducer commission, " + trades + " trades").constData(), median(runs()["ratio"]), 4, "GROUP BY");
        std::printf("      %-44s %.2fx  the GROUP BY's median (bare %.1f s)\n", "the floor: the report's sums alone",
                    median(runs()["floor ratio"]), median(runs()["bare"]) / 1000);
        std::printf("      %-44s %.2fx  the GROUP BY's median (%.1f s)\n", "the pricing floor: those sums, trades priced",
                    median(runs()["priced ratio"]), median(runs()["priced"]) / 1000);
        bench::printRatioGoal(("introducer commission vs its priced sums, " + trades + " trades").constData(),
                              median(runs()["run over priced"]), 1.3, "pricing floor", median(runs()["run"]), median(runs()["priced"]));
    }
    if (!qEnvironmentVariableIsSet("VELMORA_BENCH_KEEP")) {
        db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("SET client_min_messages = warning"));
        db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    }
    return bench::exitCode();
}
