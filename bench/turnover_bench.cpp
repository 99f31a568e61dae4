// The turnover window's main grid and its "Clientwise" report written to report.txt, over
// 1,000,000 trades of 10,000 clients, each run beside its floor (the report's sums per client
// alone, the grid's with its lots) and one bare GROUP BY of client over the same trades, both under
// the settings the run's statement had; the grid's and the report's rows must agree with their
// sums. Needs PG* pointing at a running server (scripts/local-db start); works in a company schema
// of its own.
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

// The grid rows the last run made.
QList<reports::GridRow>& gridRows() {
    static QList<reports::GridRow> rows;
    return rows;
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
    QList<reports::GridRow> rows;
    rows.reserve(d.rows.size());
    for (int r = 0; r < d.rows.size(); ++r) rows << reports::turnoverGridRow(d, r, 1, false);
    const double ms = timer.elapsed();
    gridRows() = std::move(rows);
    return ms;
}

// The file the last report wrote.
QString& reportPath() {
    static QString path;
    return path;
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
    r.readThroughCopy = true;
    reportPath() = common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 15, true);
    return timer.elapsed();
}

// The floor: the least the report's sums take: per client, the four turnovers and the brokerage,
// no joins. Brought-forward and carried-forward trades count for nothing; a closing trade adds
// turnover on its expiry date only, a trade priced 0 none; exercise and assignment take the strike.
// The grid's floor adds the lots its rows show: the units of the futures and of the options that
// count turnover.
QString sums(bool lots) {
    const QString p = QStringLiteral("abs(TRN_QTY) * CASE WHEN TRADESTATUS IN ('EX', 'AS') THEN STRIKEPRICE ELSE TRADEPRICE END");
    const QString turnover = QStringLiteral(" AND (TRADESTATUS <> 'CL' OR TRADE_DATE = EXPIRYDATE) AND TRADEPRICE <> 0");
    const QString fut = QStringLiteral("left(INSTRUMENT_TYPE, 3) = 'FUT'"), opt = QStringLiteral("left(INSTRUMENT_TYPE, 3) = 'OPT'");
    const QString lotSums = lots ? ", sum(abs(FO_UNIT)) FILTER (WHERE " + fut + turnover + ") AS FL, sum(abs(FO_UNIT)) FILTER (WHERE " + opt +
                                       turnover + ") AS OL"
                                 : QString();
    return "SELECT CLIENTCODE, sum(" + p + ") FILTER (WHERE " + fut + " AND TRN_QTY > 0" + turnover + ") AS FB, sum(" + p + ") FILTER (WHERE " +
           fut + " AND TRN_QTY < 0" + turnover + ") AS FS, sum(" + p + ") FILTER (WHERE " + opt + " AND TRN_QTY > 0" + turnover +
           ") AS OB, sum(" + p + ") FILTER (WHERE " + opt + " AND TRN_QTY < 0" + turnover + ") AS OS, sum(TRN_BROK) AS BR" + lotSums +
           " FROM " + db::qualified(kOwner, QStringLiteral("SLBTRNMAST")) +
           " WHERE TRADE_DATE BETWEEN ? AND ? AND TRADESTATUS NOT IN ('BF', 'CF') GROUP BY CLIENTCODE";
}

// Each run is paired with its floor and the bare GROUP BY right after it, both under the settings
// the run's statement had (read from the server during an untimed run); the rows are checked once.
void runBesideFloors(benchmark::State& state, const QString& name, const std::function<double()>& run, bool lots) {
    const QSqlDatabase d = bench::registerCompany(kOwner);
    const bench::Settings settings = bench::settingsOfRun(d, [&] { run(); });
    std::printf("      %-44s %s\n", qPrintable("the " + name + " runs under"), qPrintable(bench::settingsText(settings)));
    for (auto _ : state) {
        const double ms = run();
        state.PauseTiming();
        const double bare = bench::underSettings(d, settings, [] { return bench::bareClientGroupBy(kOwner); });
        const double floor =
            bench::underSettings(d, settings, [lots] { return bench::readAllRows(sums(lots), {bench::kRegisterFrom, bench::kRegisterTo}); });
        runs()[name].push_back(ms);
        runs()[name + " floor"].push_back(floor);
        runs()[name + " ratio"].push_back(ms / bare);
        runs()[name + " floor ratio"].push_back(ms / floor);
        runs()["bare"].push_back(bare);
        state.ResumeTiming();
    }
}

// What the last grid's rows show: the client, its name and branch, the futures' and the options'
// bought, sold and total turnovers, the total turnover, the brokerage and the lots. The sums give
// the same, the client named from the master.
QString shownGrid() {
    qsizetype next = 0;
    QStringList columns{QStringLiteral("CODE text"), QStringLiteral("NAME text"), QStringLiteral("BRANCH text")};
    for (int n = 1; n <= 10; ++n) columns << QStringLiteral("N%1 numeric").arg(n);
    QStringList amounts;
    for (int n = 1; n <= 10; ++n) amounts << QStringLiteral("round(N%1, 2)").arg(n);
    return bench::madeRows(
        QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("grid_rows"), columns.join(QStringLiteral(", ")),
        [&](QStringList& row) {
            if (next == gridRows().size()) return false;
            row = gridRows()[next++];
            return true;
        },
        "SELECT CODE, NAME, BRANCH, " + amounts.join(QStringLiteral(", ")) + " FROM grid_rows");
}
QString gridSums() {
    const QString fb = QStringLiteral("coalesce(FB, 0)"), fs = QStringLiteral("coalesce(FS, 0)"), ob = QStringLiteral("coalesce(OB, 0)"),
                  os = QStringLiteral("coalesce(OS, 0)");
    QStringList amounts{fb, fs, fb + " + " + fs, ob, os, ob + " + " + os, fb + " + " + fs + " + " + ob + " + " + os, QStringLiteral("coalesce(BR, 0)"),
                        QStringLiteral("coalesce(FL, 0)"), QStringLiteral("coalesce(OL, 0)")};
    for (QString& a : amounts) a = "round(" + a + ", 2)";
    return bench::rowsChecksum(QSqlDatabase::database(QStringLiteral("bench")),
                               "SELECT s.CLIENTCODE, p.PAR_NAME, p.BRANCHIND, " + amounts.join(QStringLiteral(", ")) + " FROM (" + sums(true) +
                                   ") s LEFT JOIN " + db::qualified(kOwner, QStringLiteral("PARTYMST")) + " p ON p.PAR_CODE = s.CLIENTCODE",
                               {bench::kRegisterFrom, bench::kRegisterTo});
}

void BM_TurnoverGrid(benchmark::State& state) {
    runBesideFloors(state, QStringLiteral("grid"), grid, true);
    bench::checkResult("turnover grid's rows against its sums", shownGrid(), gridSums());
}

// What the last report printed, line by line in its order (the clients' codes in order, one line
// each): the client, its name, the futures' and the options' bought, sold and total turnovers and
// the brokerage. The sums give the same, the clients numbered in order of their codes and named
// from the master.
QString printedReport() {
    return bench::printedRows(QSqlDatabase::database(QStringLiteral("bench")), reportPath(), QStringLiteral("(C[0-9]+) +(.*?)"), 7,
                              QStringLiteral("SELECT LINE, F1, F2, N1, N2, N3, N4, N5, N6, N7 FROM printed_rows"));
}
QString reportSums() {
    return bench::rowsChecksum(
        QSqlDatabase::database(QStringLiteral("bench")),
        "SELECT row_number() OVER (ORDER BY s.CLIENTCODE), s.CLIENTCODE, p.PAR_NAME, round(coalesce(FB, 0), 2), round(coalesce(FS, 0), 2), "
        "round(coalesce(FB, 0) + coalesce(FS, 0), 2), round(coalesce(OB, 0), 2), round(coalesce(OS, 0), 2), round(coalesce(OB, 0) + coalesce(OS, 0), 2), "
        "round(coalesce(BR, 0), 2) FROM (" + sums(false) + ") s LEFT JOIN " + db::qualified(kOwner, QStringLiteral("PARTYMST")) +
            " p ON p.PAR_CODE = s.CLIENTCODE",
        {bench::kRegisterFrom, bench::kRegisterTo});
}

void BM_TurnoverReport(benchmark::State& state) {
    runBesideFloors(state, QStringLiteral("report"), report, false);
    bench::checkResult("turnover report's report.txt against its sums, line by line", printedReport(), reportSums());
}

BENCHMARK(BM_TurnoverGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TurnoverReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    const QByteArray trades = QString::number(bench::clients() * bench::kRegisterTradesPerClient).toLatin1();
    for (const char* name : {"grid", "report"}) {
        const QString n = QLatin1String(name);
        if (runs()[n].empty()) continue;
        const QByteArray what = QByteArray("turnover ") + (n == QLatin1String("grid") ? "grid, " : "report Clientwise, ") + trades + " trades";
        bench::printRatioGoal(what.constData(), median(runs()[n + " ratio"]), 3, "GROUP BY");
        const QByteArray sums = QByteArray("turnover ") + name + " vs its sums, " + trades + " trades";
        bench::printRatioGoal(sums.constData(), median(runs()[n + " floor ratio"]), 1.3, "sums floor", median(runs()[n]),
                              median(runs()[n + " floor"]));
    }
    if (!runs()["bare"].empty()) std::printf("      %-44s %.1f s (median)\n", "the bare GROUP BY", median(runs()["bare"]) / 1000);
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("SET client_min_messages = warning"));
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
