// The introducer commission report over 1,000,000 trades of 10,000 clients (every tenth an
// introducer with slabs), its statement read to the end, each run beside one bare GROUP BY of
// client over the same trades; also the floor: the report's per-client sums alone. Needs PG*
// pointing at a running server; works in a company schema of its own.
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

void BM_IntroducerCommission(benchmark::State& state) {
    bench::registerCompany(kOwner);
    reports::IntroducerFilter f;
    f.dateFrom = bench::kRegisterFrom;
    f.dateTo = bench::kRegisterTo;
    f.ignoreUndefined = false;
    for (auto _ : state) {
        const reports::SqlStatement s = reports::IntroducerCommissionQuery(f);
        double run = 0;
        // As the window reads it: the report's settings (no JIT) and the statement's.
        common::readReport(common::session().Con1, [&] { run = bench::readAllRows(s.sql, s.args); },
                           reports::parallelSumSettings());
        state.PauseTiming();
        const double bare = bench::bareClientGroupBy(kOwner);
        runs()["bare"].push_back(bare);
        runs()["ratio"].push_back(run / bare);
        // The floor: brokerage and turnover per client, no joins.
        runs()["floor ratio"].push_back(
            bench::readAllRows("SELECT CLIENTCODE, sum(coalesce(TRN_BROK, 0)), sum(abs(TRN_QTY) * (TRADEPRICE + coalesce(STRIKEPRICE, 0))) "
                               "FROM " + db::qualified(kOwner, QStringLiteral("SLBTRNMAST")) +
                                   " WHERE TRADE_DATE BETWEEN ? AND ? GROUP BY CLIENTCODE",
                               {bench::kRegisterFrom, bench::kRegisterTo}) /
            bench::bareClientGroupBy(kOwner));
        state.ResumeTiming();
    }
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
    }
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("SET client_min_messages = warning"));
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return 0;
}
