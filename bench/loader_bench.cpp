// The loader on a generated 1,000,000-line exchange-style CSV (quoted fields, blanks to trim, a
// heading to skip), beside a raw COPY of the same file by psql in the same run; then the ratio
// beside its goal and the loader's peak memory. The loader's rows must be the file's rows, as the
// COPY reads them with the blanks around its trimmed fields removed. Needs PG* pointing at a
// running server (scripts/local-db start).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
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

// Rows and seconds of each kind of run, for the ratio.
struct Rate {
    double rows = 0, seconds = 0;
    double perSecond() const { return seconds > 0 ? rows / seconds : 0; }
};
Rate loaderRate, rawRate;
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

// The file both runs read.
const QString& dataFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("trades.csv"));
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

void BM_Loader(benchmark::State& state) {
    QSqlDatabase d = conn();
    QTemporaryDir work;
    loader::Control c;
    c.dataFile = dataFile();
    c.table = QStringLiteral("PUBLIC.BENCH_LOADER");
    c.when = {1, 13, QStringLiteral("TimeOfLogging")};
    c.fields = {{"SYMBOL", true}, {"NAME", true}, {"QTY", false}, {"PRICE", false}, {"REMARK", true}};
    resetPeak();
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        const loader::Result r = loader::load(d, c, work.filePath("bench.sql"), work.filePath("bench.log"));
        if (!r.completed || r.loaded != kRows) state.SkipWithError(qPrintable(QStringLiteral("loader: %1 rows, %2").arg(r.loaded).arg(r.error)));
    }
    loaderRate.seconds += t.nsecsElapsed() / 1e9;
    loaderRows = tableRows("SELECT symbol, name, qty, price, remark FROM bench_loader");
    loaderRate.rows += double(kRows) * state.iterations();
    peakKb = std::max(peakKb, peakRss());
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_RawPsqlCopyCsv(benchmark::State& state) {
    QSqlDatabase d = conn();
    const QString file = dataFile();
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        db::execute(d, QStringLiteral("TRUNCATE bench_loader"));
        QProcess psql;
        psql.start(QStringLiteral("psql"), {QStringLiteral("-q"), QStringLiteral("-c"),
                                            QStringLiteral("\\copy bench_loader FROM '%1' WITH (FORMAT csv, HEADER true)").arg(file)});
        psql.waitForFinished(-1);
        if (psql.exitCode() != 0) state.SkipWithError("psql failed");
    }
    rawRate.seconds += t.nsecsElapsed() / 1e9;
    rawRows = tableRows("SELECT btrim(symbol), btrim(name), qty, price, btrim(remark) FROM bench_loader");
    rawRate.rows += double(kRows) * state.iterations();
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Loader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RawPsqlCopyCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);


}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runBenchmarks();
    benchmark::Shutdown();
    if (loaderRate.seconds > 0 && rawRate.seconds > 0) {
        const double ratio = loaderRate.perSecond() / rawRate.perSecond();
        printGoal("loader rows/s vs raw COPY", QStringLiteral("%1x").arg(ratio, 0, 'f', 2), ">= 0.80x", ratio >= 0.8);
    }
    bench::printPeak("loader, 1,000,000 lines", peakKb);
    if (!loaderRows.isEmpty()) bench::checkResult("loader rows", loaderRows, rawRows);
    db::execute(conn(), QStringLiteral("DROP TABLE IF EXISTS bench_loader"));
    return bench::exitCode();
}
