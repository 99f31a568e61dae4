// Bulk load of 1,000,000 rows through the COPY layer, beside a raw COPY of the same rows by psql
// in the same run; the rows each leaves must be the same. Needs PG* pointing at a running server
// (scripts/local-db start).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>

#include "bench_support.h"
#include "platform/db/db.h"

namespace {

// Times two ways of filling one table, bench_copy, and compares what they leave in it. Both
// benchmarks take their values from rowText and reach the table through conn(), which opens the
// connection and creates the table on first use. Each pass truncates the table first, and after
// its loop each benchmark stores a checksum of the rows its last pass left. main compares the two
// checksums once the benchmarks have run, then drops the table.
constexpr int kRows = 1000000;

// The rows the last run of each side left.
QString layerRows, rawRows;

// Appends to the row without clearing it, so a caller reusing a list must empty it first. Row
// 123456 becomes 123456, CL3456 and 23456.25.
QString rowText(int i, QStringList& row) {
    row << QString::number(i) << QStringLiteral("CL%1").arg(i % 5000) << QStringLiteral("%1.25").arg(i % 100000);
    return {};
}

QString tableRows() { return bench::rowsChecksum(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("SELECT * FROM bench_copy")); }

QSqlDatabase conn() {
    static bool opened = false;
    if (!opened) {
        db::ConnectParams p;
        db::openConnection(QStringLiteral("bench"), p);
        db::execute(QSqlDatabase::database(QStringLiteral("bench")),
                    QStringLiteral("CREATE UNLOGGED TABLE IF NOT EXISTS bench_copy (slno numeric, clientcd varchar(10), amt numeric(14,2))"));
        opened = true;
    }
    return QSqlDatabase::database(QStringLiteral("bench"));
}

void BM_CopyLayer(benchmark::State& state) {
    QSqlDatabase d = conn();
    for (auto _ : state) {
        db::execute(d, QStringLiteral("TRUNCATE bench_copy"));
        int i = 0;
        const qint64 n = db::copyIn(d, QStringLiteral("bench_copy"), {QStringLiteral("SLNO"), QStringLiteral("CLIENTCD"), QStringLiteral("AMT")},
                                    [&](QStringList& row) {
                                        // Rows 0 to 999,999 have been handed over by now; false
                                        // ends the stream.
                                        if (i == kRows) return false;
                                        rowText(i++, row);
                                        return true;
                                    });
        benchmark::DoNotOptimize(n);
    }
    layerRows = tableRows();
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_RawPsqlCopy(benchmark::State& state) {
    QSqlDatabase d = conn();
    QTemporaryFile file;
    file.open();
    {
        // This scope frees the whole text buffer before timing starts.
        QByteArray buf;
        QStringList row;
        for (int i = 0; i < kRows; ++i) {
            row.clear();
            rowText(i, row);
            buf += row.join(QLatin1Char('\t')).toUtf8() + '\n';
        }
        file.write(buf);
        // psql is a separate process and sees only what has left this process's write buffer.
        file.flush();
    }
    for (auto _ : state) {
        db::execute(d, QStringLiteral("TRUNCATE bench_copy"));
        QProcess psql;
        // \copy reads the file on the client side, so the server needs no access to it. Starting
        // psql and connecting count in the measured time.
        psql.start(QStringLiteral("psql"), {QStringLiteral("-q"), QStringLiteral("-c"),
                                            QStringLiteral("\\copy bench_copy FROM '%1'").arg(file.fileName())});
        psql.waitForFinished(-1);
        if (psql.exitCode() != 0) state.SkipWithError("psql failed");
    }
    rawRows = tableRows();
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}

// Wall time is used because much of the work happens in the server or psql, outside this process's
// CPU time.
BENCHMARK(BM_CopyLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RawPsqlCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runBenchmarks();
    if (!layerRows.isEmpty()) bench::checkResult("COPY layer rows", layerRows, rawRows);
    db::execute(conn(), QStringLiteral("DROP TABLE IF EXISTS bench_copy"));
    return bench::exitCode();
}
