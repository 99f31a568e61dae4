// The PS03 position import of a generated 1,000,000-line file, end to end (every line checked,
// the day's rows replaced in one transaction), beside a raw COPY of the same rows by psql in the
// same run; then the ratio beside its goal and the import's peak memory. The import's rows must be
// the COPY's. Needs PG* pointing at a running server (scripts/local-db start); works in a scratch
// schema of its own.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "bench_support.h"
#include "platform/db/db.h"
#include "posting/files/position_files.h"

namespace {

using bench::peakRss;
using bench::resetPeak;
using bench::median;

// The generator, the stored-row check and the rate counters all follow this number, but the labels
// printed by main() spell it out and change by hand.
constexpr int kLines = 1000000;
const QString kOwner = QStringLiteral("BENCH_POSITIONS");
// The same day stands as literal text in the data file's name, in the first field of its lines and
// in the COPY rows, so these change together.
const QDate kDay(2026, 12, 16);

// Created on first use and removed with its files when the program's statics are destroyed, so
// both benchmarks can read the same generated pair.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}
QString dataFile() { return scratch().filePath(QStringLiteral("F_PS03_12345_16122026.csv")); }
QString copyFile() { return scratch().filePath(QStringLiteral("positions.tsv")); }

// Milliseconds of each timed run, by benchmark, for the ratio printed at the end.
std::map<QString, std::vector<double>>& runs() {
    static std::map<QString, std::vector<double>> r;
    return r;
}

// Stays -1 until the import benchmark has run.
long importPeakKb = -1;
// The rows the last run of each side left.
QString importRows, copyRows;

// This is the order of the values in each COPY row, not the order in CREATE TABLE, which groups
// quantities and amounts apart. \copy names the columns so that the two may differ.
const char* const kColumns =
    "EXCHANGE, PDATE, SEG_IND, SETT_TYPE, CMCODE, MEMTYPE, TMCODE, ACTYPE, CLIENTCD, INSTRUMENT_TYPE, SYMBOL, "
    "EXPIRY_DATE, CONTNAME, STRIKE_PRICE, OPTIONTYPE, CALEVEL, BFLONGQTY, BFLONGVAL, BFSHORTQTY, BFSHORTVAL, BOPEN_QTY, "
    "BOPEN_VAL, SOPEN_QTY, SOPEN_VAL, PREEXAS_LONGQTY, PREEXAS_LONGVAL, PREEXAS_SHORTQTY, PREEXAS_SHORTVAL, EXQTY, ASQTY, "
    "POSTEXAS_LONGQTY, POSTEXAS_LONGVAL, POSTEXAS_SHORTQTY, POSTEXAS_SHORTVAL, SETTPRICE, NETPREM, MTMSETT_VAL, "
    "FUTFINSETT_VAL, EXASVAL";

// The first call rebuilds the schema and writes both files; later calls only hand back the named
// connection. Anything that reads the files or the table has to come through here first.
QSqlDatabase conn() {
    static bool opened = false;
    if (!opened) {
        QSqlDatabase d = db::openConnection(QStringLiteral("bench"), db::ConnectParams{});
        // A schema left by an interrupted run would make the CREATE SCHEMA below fail.
        db::execute(d, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
        db::execute(d, QStringLiteral("CREATE SCHEMA %1").arg(kOwner));
        db::execute(d, QStringLiteral(
                           "CREATE TABLE %1.POSITION (EXCHANGE varchar(6) DEFAULT 'NFO', PDATE date, SEG_IND varchar(15), "
                           "SETT_TYPE varchar(15), CMCODE varchar(15), MEMTYPE varchar(15), TMCODE varchar(15), ACTYPE varchar(15), "
                           "CLIENTCD varchar(15), INSTRUMENT_TYPE varchar(6), SYMBOL varchar(20), EXPIRY_DATE date, "
                           "CONTNAME varchar(30), STRIKE_PRICE numeric(14,2), OPTIONTYPE varchar(2), CALEVEL numeric(6), "
                           "BFLONGQTY numeric(14), BFSHORTQTY numeric(14), BOPEN_QTY numeric(14), SOPEN_QTY numeric(14), "
                           "PREEXAS_LONGQTY numeric(14), PREEXAS_SHORTQTY numeric(14), EXQTY numeric(14), ASQTY numeric(14), "
                           "POSTEXAS_LONGQTY numeric(14), POSTEXAS_SHORTQTY numeric(14), BFLONGVAL numeric(16,2), "
                           "BFSHORTVAL numeric(16,2), BOPEN_VAL numeric(16,2), SOPEN_VAL numeric(16,2), "
                           "PREEXAS_LONGVAL numeric(16,2), PREEXAS_SHORTVAL numeric(16,2), POSTEXAS_LONGVAL numeric(16,2), "
                           "POSTEXAS_SHORTVAL numeric(16,2), NETPREM numeric(16,2), MTMSETT_VAL numeric(16,2), "
                           "FUTFINSETT_VAL numeric(16,2), EXASVAL numeric(16,2), SETTPRICE numeric(14,4))")
                           .arg(kOwner));

        // The file: 2,000 clients by 500 contracts, futures and options; the same rows as COPY text.
        QFile f(dataFile()), c(copyFile());
        f.open(QIODevice::WriteOnly);
        c.open(QIODevice::WriteOnly);
        QByteArray file, rows;
        // Client, symbol, type and strike repeat every 6,000 lines: i = 0 and i = 6000 are both
        // CL00000, SYM0, OPTSTK at 100, with quantities 0 and 450. The import has to store such
        // lines as separate rows for its count to reach kLines.
        for (int i = 0; i < kLines; ++i) {
            const bool option = i % 3 == 0;
            const QString client = QStringLiteral("CL%1").arg(i % 2000, 5, 10, QLatin1Char('0'));
            const QString symbol = QStringLiteral("SYM%1").arg(i % 250);
            const QString type = option ? QStringLiteral("OPTSTK") : QStringLiteral("FUTSTK");
            // Strikes run from 100 to 2595 in steps of 5: i = 501 gives 100 + 1 * 5 = 105.
            const QString strike = option ? QString::number(100 + i % 500 * 5) : QStringLiteral("0");
            const QString opt = option ? QStringLiteral("CE") : QStringLiteral("XX");
            // The decimals are padded to two digits, so i = 100007 gives 16.07 and not 16.7.
            const QString qty = QString::number(i % 997 * 25), value = QStringLiteral("%1.%2").arg(i % 99991).arg(i % 100, 2, 10, QLatin1Char('0'));
            const QString price = QStringLiteral("%1.%2").arg(100 + i % 4000).arg(i % 10000, 4, 10, QLatin1Char('0'));
            QStringList n;  // fields 14 to 37
            n << QStringLiteral("0");
            // Odd fields take the quantity and even ones the value: for i = 75, field 15 is 1875
            // and field 16 is 75.75.
            for (int k = 15; k <= 32; ++k) n << ((k % 2) ? qty : value);
            n << price << value << value << QStringLiteral("0") << QStringLiteral("0");
            // 13 leading fields and the 24 of n make a line of 37. Dates are written here with
            // month names, in the COPY rows in ISO form.
            file += (QStringList{"16-DEC-2026", "F", "N", "M1234", "M", "T5678", "C", client, type, symbol, "28-DEC-2026",
                                 strike, opt} +
                     n)
                        .join(QLatin1Char(','))
                        .toLatin1() +
                    "\r\n";
            // COPY rows in the table's column order (kColumns): numbers 15 to 37 in their columns.
            QStringList r{"DEBT", "2026-12-16", "F", "N", "M1234", "M", "T5678", "C", client, type, symbol, "2026-12-28",
                          type + symbol + "28DEC2026", strike, opt};
            // 15 values and the 24 of n fill the 39 names of kColumns. Two of the 15 have no field
            // in the file: the exchange, which the import gets from its request, and the contract
            // name, such as FUTSTKSYM128DEC2026 for i = 1.
            r += n;
            rows += r.join(QLatin1Char('\t')).toLatin1() + '\n';
            // Both buffers are flushed together once the file's passes 4 MiB, so a million lines
            // never sit in memory at once.
            if (file.size() > (1 << 22)) {
                f.write(file);
                c.write(rows);
                file.clear();
                rows.clear();
            }
        }
        // Writes what remains below the threshold; f and c then close at the end of this block,
        // before any benchmark reads them.
        f.write(file);
        c.write(rows);
        opened = true;
    }
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// COPY appends, so without this a second run would leave 2,000,000 rows.
void truncate() { db::execute(conn(), QStringLiteral("TRUNCATE %1.POSITION").arg(kOwner)); }
QString positionRows() { return bench::rowsChecksum(conn(), QStringLiteral("SELECT * FROM %1.POSITION").arg(kOwner)); }

void BM_Ps03ImportEndToEnd(benchmark::State& state) {
    // Calling conn() here puts the generation of the files before resetPeak(), which keeps it out
    // of the import's peak.
    const posting::FileContext ctx{conn(), kOwner, {}};
    posting::PositionRequest r;
    r.date = kDay;
    r.exchange = QStringLiteral("DEBT");
    r.file = dataFile();
    // Nobody is there to answer during a benchmark, so every question is answered yes.
    r.ask = [](const QString&) { return true; };
    resetPeak();
    for (auto _ : state) {
        state.PauseTiming();
        truncate();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const posting::FileOutcome done = posting::importPositions(ctx, r);
        runs()["import"].push_back(timer.nsecsElapsed() / 1e6);
        if (done.rows != kLines) {
            state.SkipWithError("the import did not store every line");
            break;
        }
    }
    importPeakKb = std::max(importPeakKb, peakRss());
    // The table is emptied before a run and not after it, so the last run's rows are still there.
    // They must be read before the COPY benchmark truncates the same table.
    importRows = positionRows();
    state.counters["lines_per_s"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_RawCopyOfTheSameRows(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        state.PauseTiming();
        truncate();
        state.ResumeTiming();
        QElapsedTimer timer;
        // The time includes starting psql and its connecting to the server.
        timer.start();
        QProcess psql;
        psql.start(QStringLiteral("psql"),
                   {QStringLiteral("-q"), QStringLiteral("-c"),
                    QStringLiteral("\\copy %1.POSITION (%2) FROM '%3'").arg(kOwner, QLatin1String(kColumns), copyFile())});
        // -1 waits without limit; QProcess would otherwise give up after 30 seconds.
        psql.waitForFinished(-1);
        runs()["copy"].push_back(timer.nsecsElapsed() / 1e6);
        if (psql.exitCode() != 0) {
            state.SkipWithError("psql failed");
            break;
        }
    }
    copyRows = positionRows();
    state.counters["lines_per_s"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}

// Real time is needed because much of the work happens in the server, and for the COPY in psql,
// which this process's CPU time would miss.
BENCHMARK(BM_Ps03ImportEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RawCopyOfTheSameRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);


}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runBenchmarks();
    benchmark::Shutdown();
    const double copy = median(runs()["copy"]), import = median(runs()["import"]);
    // A benchmark left out by a filter has no runs, and then no ratio is printed.
    if (copy > 0 && import > 0) {
        const double ratio = import / copy;
        // Above the COPY of its rows the import reads and checks every line of the file.
        bench::printRatioGoal("PS03 import, 1,000,000 lines vs raw COPY", ratio, 1.65);
    }
    bench::printPeak("PS03 import, 1,000,000 lines", importPeakKb);
    if (!importRows.isEmpty()) bench::checkResult("PS03 import rows", importRows, copyRows);
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
