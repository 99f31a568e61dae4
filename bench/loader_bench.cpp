// The loader on a generated 1,000,000-line exchange-style CSV (quoted fields, blanks to trim, a
// heading to skip), beside the floor it cannot beat, in the same run: the server's COPY of the rows
// it must leave from a file of their COPY text (the form the loader sends them in), which leaves
// the loader its reading of the CSV and its sending of the rows; then the ratio beside its goal,
// the loader's peak memory, and beside them a raw COPY of the CSV itself by psql. The loader's rows must be the file's rows, as the CSV's COPY reads
// them with the blanks around its trimmed fields removed; those rows, so trimmed, are the floor's
// text. Needs PG* pointing at a running server (scripts/local-db start).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_support.h"
#include "platform/db/db.h"
#include "platform/loader/loader.h"

namespace {

using bench::peakRss;
using bench::resetPeak;
using bench::printGoal;

constexpr int kRows = 1000000;

// The loader's runs and their floors', each in milliseconds, and their ratios (the loader's rows
// per second over the floor's); the CSV's COPY, in seconds for its rows.
std::vector<double> loaderMs, floorMs, ratios;
double csvSeconds = 0, csvRows = 0;
long peakKb = -1;
// The rows each side left: the loader's as they stand, the COPY's with the loader's trimming.
QString loaderRows, rawRows;
QString tableRows(const char* sql) { return bench::rowsChecksum(QSqlDatabase::database(QStringLiteral("bench")), QLatin1String(sql)); }


QSqlDatabase conn() {
    static bool opened = false;
    if (!opened) {
        db::openConnection(QStringLiteral("bench"), db::ConnectParams{});
        db::execute(QSqlDatabase::database(QStringLiteral("bench")),
                    QStringLiteral("CREATE UNLOGGED TABLE IF NOT EXISTS bench_loader (symbol varchar(20), name varchar(30), "
                                   "qty numeric(10), price numeric(14,2), remark varchar(10))"));
        opened = true;
    }
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// The file the loader and the CSV's COPY read, and the floor's COPY text of its rows, which the
// server reads: the folder open to every user of the machine for reading.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}
QString rowsFile() {
    static const bool open = QFile::setPermissions(scratch().path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    benchmark::DoNotOptimize(open);
    return scratch().filePath(QStringLiteral("rows.txt"));
}

// A psql command; whether it ended well.
bool psql(const QString& command) {
    QProcess p;
    p.start(QStringLiteral("psql"), {QStringLiteral("-q"), QStringLiteral("-c"), command});
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

const QString& dataFile() {
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("trades.csv"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        QByteArray buf = "TimeOfLogging,Name,Qty,Price,Remark\n";
        for (int i = 0; i < kRows; ++i) {
            buf += QStringLiteral("SYM%1,\" Name, %2 \",%3,%4.%5, r%6 \n")
                       .arg(i % 2000).arg(i).arg(i % 100000).arg(i % 50000).arg(i % 100, 2, 10, QLatin1Char('0')).arg(i % 7)
                       .toLatin1();
            if (buf.size() > (1 << 22)) {
                f.write(buf);
                buf.clear();
            }
        }
        f.write(buf);
        return p;
    }();
    return path;
}

// The floor: the rows the loader must leave, their COPY text in a file the server reads itself, the
// table emptied first as the loader replaces its rows: the server's part of the load alone, without
// a client's, which leaves the loader its reading of the CSV and its sending of the rows (the
// server on the machine of the benchmark, as scripts/bench starts it). A COPY of the same text sent
// by psql, or by the benchmark's connection, ran below the loader. In milliseconds.
double serverCopy() {
    QSqlDatabase d = conn();
    QElapsedTimer t;
    t.start();
    db::execute(d, QStringLiteral("TRUNCATE bench_loader"));
    db::execute(d, QStringLiteral("COPY bench_loader FROM '%1'").arg(rowsFile()));
    return t.nsecsElapsed() / 1e6;
}

// The CSV itself by psql's COPY, which parses it in the server; its rows, trimmed as the loader
// trims them, are what the loader's are checked against and the floor's COPY text. Runs first.
void BM_RawPsqlCopyCsv(benchmark::State& state) {
    QSqlDatabase d = conn();
    const QString file = dataFile();
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        db::execute(d, QStringLiteral("TRUNCATE bench_loader"));
        if (!psql(QStringLiteral("\\copy bench_loader FROM '%1' WITH (FORMAT csv, HEADER true)").arg(file))) state.SkipWithError("psql failed");
    }
    csvSeconds += t.nsecsElapsed() / 1e9;
    csvRows += double(kRows) * state.iterations();
    const char* const trimmed = "SELECT btrim(symbol), btrim(name), qty, price, btrim(remark) FROM bench_loader";
    rawRows = tableRows(trimmed);
    if (!psql(QStringLiteral("\\copy (%1) TO '%2'").arg(QLatin1String(trimmed), rowsFile())) ||
        !QFile::setPermissions(rowsFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
        state.SkipWithError("psql could not write the rows");
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}

// Each load paired with the floor right after it, so that both meet the same load of a shared
// machine; the goal is the median of the pairs' ratios.
void BM_Loader(benchmark::State& state) {
    QSqlDatabase d = conn();
    if (!QFileInfo::exists(rowsFile())) {
        state.SkipWithError("no rows for its floor: the CSV's COPY did not run");
        return;
    }
    QTemporaryDir work;
    loader::Control c;
    c.dataFile = dataFile();
    c.table = QStringLiteral("PUBLIC.BENCH_LOADER");
    c.when = {1, 13, QStringLiteral("TimeOfLogging")};
    c.fields = {{"SYMBOL", true}, {"NAME", true}, {"QTY", false}, {"PRICE", false}, {"REMARK", true}};
    resetPeak();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const loader::Result r = loader::load(d, c, work.filePath("bench.sql"), work.filePath("bench.log"));
        const double ms = t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        if (!r.completed || r.loaded != kRows) {
            state.SkipWithError(qPrintable(QStringLiteral("loader: %1 rows, %2").arg(r.loaded).arg(r.error)));
            break;
        }
        if (loaderRows.isEmpty()) loaderRows = tableRows("SELECT symbol, name, qty, price, remark FROM bench_loader");
        const double floor = serverCopy();
        loaderMs.push_back(ms);
        floorMs.push_back(floor);
        ratios.push_back(floor / ms);
        state.ResumeTiming();
    }
    peakKb = std::max(peakKb, peakRss());
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_RawPsqlCopyCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Loader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runBenchmarks();
    benchmark::Shutdown();
    if (!ratios.empty()) {
        const char* const what = "loader rows/s vs the server's COPY of its rows";
        const double ratio = bench::median(ratios);
        printGoal(what, QStringLiteral("%1x").arg(ratio, 0, 'f', 2), ">= 0.70x", ratio >= 0.7);
        bench::printTimes(what, bench::median(loaderMs), bench::median(floorMs));
        if (csvSeconds > 0)
            std::printf("      %-44s %.2f s, the loader's rows/s %.2fx its (medians)\n", "raw COPY of the CSV by psql",
                        csvSeconds / csvRows * kRows, csvSeconds / csvRows * kRows * 1000 / bench::median(loaderMs));
    }
    bench::printPeak("loader, 1,000,000 lines", peakKb);
    if (!loaderRows.isEmpty()) bench::checkResult("loader rows", loaderRows, rawRows);
    db::execute(conn(), QStringLiteral("DROP TABLE IF EXISTS bench_loader"));
    return bench::exitCode();
}
