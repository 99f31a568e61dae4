// The introducer commission report over 1,000,000 trades of 10,000 clients (every tenth an
// introducer with slabs), its statement read to the end, each run beside one bare GROUP BY of
// client over the same trades; also two floors: the report's per-client sums alone, and those
// sums with each counted trade priced on its introducers' slabs, the least the report's amounts
// need. Every floor runs under the settings the report's statement had; the rows the last run read
// (clients, turnover, brokerage and commission) must be the priced floor's, in the report's order.
// Needs PG* pointing at a running server; works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlRecord>
#include <cstdio>

#include "bench_support.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "platform/report/report.h"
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
// count is needed). Options earn on the option slab, the SLB exchanges' contracts (stored as
// futures) on "All Type"; the derivatives exchanges' futures earn nothing.
QString pricingFloor() {
    auto amount = [](const QString& p) {
        const QString slb = QStringLiteral("trunc(x.Q * greatest(x.%1AM, round(x.PR * x.%1AR, x.DEC)), 2)").arg(p);
        const QString opt = QStringLiteral("least(trunc(x.Q * greatest(coalesce(x.%1OM / x.LOT, x.%1AM), round(x.PR * x.%1OR, x.DEC)), 2), x.CAP)").arg(p);
        return QStringLiteral("CASE WHEN x.KIND = 'SLB' OR (x.KIND = 'FUT' AND x.EXCHANGE IN ('SLB', 'BSLB')) THEN %1 "
                              "WHEN x.KIND = 'OPT' THEN %2 END")
            .arg(slb, opt);
    };
    const QString sums = QStringLiteral("sum(y.P%1) FILTER (WHERE y.P%1 >= 0), sum(y.P%1) FILTER (WHERE y.P%1 < 0)");
    return QStringLiteral("SELECT y.CLIENTCODE, sum(y.TB), sum(y.TURN), %1, %2 FROM ("
                          "SELECT x.CLIENTCODE, coalesce(x.TRN_BROK, 0) AS TB, x.Q * x.PR AS TURN, %3 AS P1, CASE WHEN x.HAS2 THEN %4 END AS P2 "
                          "FROM (SELECT t.CLIENTCODE, t.EXCHANGE, t.TRN_BROK, abs(t.TRN_QTY) AS Q, coalesce(t.STRIKEPRICE, 0) + t.TRADEPRICE AS PR, "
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

// The rows the last timed run read, as the window's report holds them.
report::Data& lastRows() {
    static report::Data rows;
    return rows;
}

// The report's statement read as the window reads it (the report's settings, no JIT, and the
// statement's), every row kept as the report keeps them: the milliseconds.
double readReport() {
    const reports::SqlStatement s = reports::IntroducerCommissionQuery(filter());
    QElapsedTimer timer;
    timer.start();
    report::Data rows;
    common::readReport(common::session().Con1, [&] { rows = report::query(QSqlDatabase::database(QStringLiteral("bench")), s.sql, s.args); },
                       reports::parallelSumSettings());
    const double ms = timer.elapsed();
    lastRows() = std::move(rows);
    return ms;
}

// The columns the report's layouts print of each client: the introducer, the client's code and
// name, the turnover (in lakh), the brokerage and the commission: paid, credited, earned, the
// second introducer's and both introducers' slab amounts before their floor at 0.
const char* const kShown[] = {"INTRO", "CODE", "NAME", "TURN", "TOTBROK", "PAIDBROK", "CREDIT_BROK", "EARNBROK", "INTRO2BROK", "PAIDBROK2"};
constexpr int kShownTexts = 3, kShownAmounts = 7;

QString amountsOf(const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns) out << QStringLiteral("round(%1, 2)").arg(c);
    return out.join(QStringLiteral(", "));
}

// What the last run's rows show, each with its place among them (the report groups them by
// introducer, clients in order).
QString shownRows() {
    const report::Data& d = lastRows();
    QList<int> at;
    for (const char* name : kShown) at << d.indexOf(QLatin1String(name));
    QStringList columns{QStringLiteral("LINE bigint"), QStringLiteral("INTRO text"), QStringLiteral("CODE text"), QStringLiteral("NAME text")};
    QStringList amounts;
    for (int n = 1; n <= kShownAmounts; ++n) {
        columns << QStringLiteral("N%1 numeric").arg(n);
        amounts << QStringLiteral("N%1").arg(n);
    }
    qsizetype next = 0;
    return bench::madeRows(
        QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("introducer_rows"), columns.join(QStringLiteral(", ")),
        [&](QStringList& row) {
            if (next == d.rows.size()) return false;
            const QVariantList& r = d.rows[next++];
            row = QStringList{QString::number(next)};
            for (int c : at) row << (c < 0 ? QString() : r.value(c).toString());
            return true;
        },
        "SELECT LINE, INTRO, CODE, NAME, " + amountsOf(amounts) + " FROM introducer_rows");
}

// The same from the priced floor's sums and the client's master row: the first introducer's
// credit is what its slab amounts leave of the brokerage, on the client's sharing basis (all of it
// when the slab stands against sharing); paid is its slab amounts, or when they are nothing the
// brokerage less that credit; earned the brokerage less those amounts. With a second introducer,
// credited and earned are the second's amounts less what the first is paid, and its column the
// brokerage less the second's amounts. Numbered in the report's order of introducer and client.
QString pricedRows() {
    const QString b1 = QStringLiteral("coalesce(f.p1, 0)"), tb = QStringLiteral("coalesce(f.tb, 0)");
    const QString sql =
        "WITH f(c, tb, turn, p1, n1, p2, n2) AS (" + pricingFloor() + "), v AS (SELECT coalesce(nullif(a.INTROBY, ''), '**EMPTY**') AS intro, a.PAR_CODE AS code, "
        "a.PAR_NAME AS name, f.turn, " + tb + " AS tb, " + b1 + " AS b1, coalesce(f.p2, 0) AS b2, "
        "CASE WHEN coalesce(f.p1, f.n1, f.p2, f.n2) IS NOT NULL THEN " + b1 + " + coalesce(f.n1, 0) + coalesce(f.p2, 0) + coalesce(f.n2, 0) END AS pp, "
        "CASE WHEN nullif(a.INTROBY, '') IS NULL THEN 0 ELSE (" + tb + " - " + b1 + ") * CASE WHEN a.SLABVSSHARING = 'Y' THEN 1 "
        "ELSE coalesce(a.FOINTROCOMM, 100) / 100 END END AS credit FROM f JOIN " + table("PARTYMST") + " a ON a.PAR_CODE = f.c), "
        "w AS (SELECT v.*, CASE WHEN b1 = 0 THEN tb - credit ELSE b1 END AS paid, CASE WHEN b1 = 0 THEN 0 ELSE tb - b1 END AS earn FROM v) "
        "SELECT row_number() OVER (ORDER BY intro, code), intro, code, name, " +
        amountsOf({QStringLiteral("turn / 100000"), QStringLiteral("tb"), QStringLiteral("paid"),
                   QStringLiteral("CASE WHEN b2 = 0 THEN credit ELSE b2 - paid END"), QStringLiteral("CASE WHEN b2 = 0 THEN earn ELSE b2 - paid END"),
                   QStringLiteral("CASE WHEN b2 = 0 THEN 0 ELSE tb - b2 END"), QStringLiteral("pp")}) +
        " FROM w";
    return bench::rowsChecksum(QSqlDatabase::database(QStringLiteral("bench")),
                               "SELECT * FROM (" + sql + ") x", {bench::kRegisterFrom, bench::kRegisterTo});
}

void BM_IntroducerCommission(benchmark::State& state) {
    const QSqlDatabase d = bench::registerCompany(kOwner);
    makePricingTerms();
    const bench::Settings settings = bench::settingsOfRun(d, readReport);
    std::printf("      %-44s %s\n", "the report runs under", qPrintable(bench::settingsText(settings)));
    for (auto _ : state) {
        const double run = readReport();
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
    bench::checkResult("introducer commission's rows the run read against the priced sums, in order", shownRows(), pricedRows());
}

BENCHMARK(BM_IntroducerCommission)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    if (!runs()["bare"].empty()) {
        const QByteArray trades = QString::number(bench::clients() * bench::kRegisterTradesPerClient).toLatin1();
        // No goal against the bare GROUP BY: pricing each trade on its introducers' slabs, which the
        // report must do, is itself over three times that scan, by the machine's speed at it. The
        // pricing floor does that work, and the goal stands against it.
        std::printf("      %-44s %.2fx  the GROUP BY's median (%.1f s)\n", "the run", median(runs()["ratio"]),
                    median(runs()["run"]) / 1000);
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
