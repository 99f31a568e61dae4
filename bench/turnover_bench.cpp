// The turnover window's main grid and its "Clientwise" report written to report.txt, over
// 1,000,000 trades of 10,000 clients, each run beside one bare GROUP BY of client over the same
// trades; also the floor: the report's sums per client alone. Needs PG* pointing at a running
// server (scripts/local-db start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QSqlRecord>
#include <cstdio>

#include "bench_support.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "register_bench_data.h"
#include "reports/queries/query_clauses.h"
#include "reports/registers/register_outputs.h"
#include "reports/registers/register_queries.h"
#include "reports/registers/turnover_queries.h"

namespace {

using bench::median;
using bench::runs;

const QString kOwner = QStringLiteral("BENCH_TURNOVER");

reports::TurnoverFilter filter() {
    reports::TurnoverFilter f;
    f.dateFrom = bench::kRegisterFrom;
    f.dateTo = bench::kRegisterTo;
    return f;
}

// The grid: the statement run once and every row made a grid row, as Show does.
double grid() {
    QElapsedTimer timer;
    timer.start();
    const reports::TurnoverFilter f = filter();
    const reports::SqlStatement s = reports::foturnbrokQuery(f);
    report::Data d;
    common::readReport(common::session().Con1, [&] { d = report::query(QSqlDatabase::database(QStringLiteral("bench")), s.sql, s.args); },
                       reports::parallelSumSettings());
    for (int r = 0; r < d.rows.size(); ++r) benchmark::DoNotOptimize(reports::turnoverGridRow(d, r, 1, false));
    return timer.elapsed();
}

// The "Clientwise" report as the window's text export writes it.
double report() {
    QElapsedTimer timer;
    timer.start();
    const reports::TurnoverFilter f = filter();
    const reports::SqlStatement s = reports::showfoturnbrokQuery(f);
    common::ReportRequest r;
    r.sql = QStringLiteral("SELECT * FROM (") + s.sql + QStringLiteral(") r ORDER BY ") + reports::TRBrokFOOrder(f);
    r.args = s.args;
    r.layout = reports::TRBrokFO(f);
    r.settings = reports::parallelSumSettings();
    common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 15, true);
    return timer.elapsed();
}

// The least the report's sums take: per client, the six turnovers and the brokerage, no joins.
double sumsAlone() {
    const QString p = QStringLiteral("abs(TRN_QTY) * CASE WHEN TRADESTATUS IN ('EX', 'AS') THEN STRIKEPRICE ELSE TRADEPRICE END");
    return bench::readAllRows(
        "SELECT CLIENTCODE, sum(" + p + ") FILTER (WHERE left(INSTRUMENT_TYPE, 3) = 'FUT' AND TRN_QTY > 0), sum(" + p +
            ") FILTER (WHERE left(INSTRUMENT_TYPE, 3) = 'FUT' AND TRN_QTY < 0), sum(" + p + ") FILTER (WHERE left(INSTRUMENT_TYPE, 3) = "
            "'OPT' AND TRN_QTY > 0), sum(" + p + ") FILTER (WHERE left(INSTRUMENT_TYPE, 3) = 'OPT' AND TRN_QTY < 0), sum(TRN_BROK) FROM " +
            db::qualified(kOwner, QStringLiteral("SLBTRNMAST")) + " WHERE TRADE_DATE BETWEEN ? AND ? GROUP BY CLIENTCODE",
        {bench::kRegisterFrom, bench::kRegisterTo});
}

void BM_TurnoverGrid(benchmark::State& state) {
    bench::registerCompany(kOwner);
    for (auto _ : state) {
        const double run = grid();
        state.PauseTiming();
        runs()["grid ratio"].push_back(run / bench::bareClientGroupBy(kOwner));
        state.ResumeTiming();
    }
}

void BM_TurnoverReport(benchmark::State& state) {
    bench::registerCompany(kOwner);
    for (auto _ : state) {
        const double run = report();
        state.PauseTiming();
        const double bare = bench::bareClientGroupBy(kOwner);
        runs()["bare"].push_back(bare);
        runs()["report ratio"].push_back(run / bare);
        runs()["floor ratio"].push_back(sumsAlone() / bench::bareClientGroupBy(kOwner));
        state.ResumeTiming();
    }
}

BENCHMARK(BM_TurnoverGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TurnoverReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    if (!runs()["bare"].empty()) {
        const QByteArray trades = QString::number(bench::clients() * bench::kRegisterTradesPerClient).toLatin1();
        bench::printRatioGoal(("turnover grid, " + trades + " trades").constData(), median(runs()["grid ratio"]), 3, "GROUP BY");
        bench::printRatioGoal(("turnover report Clientwise, " + trades + " trades").constData(), median(runs()["report ratio"]), 3,
                              "GROUP BY");
        std::printf("      %-44s %.2fx  the GROUP BY's median (bare %.1f s)\n", "the floor: the report's sums alone",
                    median(runs()["floor ratio"]), median(runs()["bare"]) / 1000);
        const double floor = median(runs()["floor ratio"]);
        bench::printRatioGoal(("turnover grid vs its sums, " + trades + " trades").constData(), median(runs()["grid ratio"]) / floor, 1.3,
                              "sums floor");
        bench::printRatioGoal(("turnover report vs its sums, " + trades + " trades").constData(), median(runs()["report ratio"]) / floor,
                              1.3, "sums floor");
    }
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("SET client_min_messages = warning"));
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return 0;
}
