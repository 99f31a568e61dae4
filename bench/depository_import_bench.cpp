// The CDSL statement import of a generated file of 1,000,000 transaction records of 1,000
// accounts (each narration classified, every line checked, the accounts' rows replaced in one
// transaction), beside a raw COPY by psql of the transaction rows it wrote, in the same run; then
// the ratio beside its goal and the import's peak memory. The import's transactions must be the
// file's: each record's account, date, ISIN, quantity on its side and narration, as the file was
// written. Needs PG* pointing at a running server
// (scripts/local-db start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "bench_company.h"
#include "bench_support.h"
#include "holdings/depository/dpc9_import.h"
#include "platform/db/db.h"

namespace {

using bench::median;
using bench::peakRss;
using bench::resetPeak;
using bench::runs;

constexpr int kAccounts = 1000;
constexpr int kIsins = 10;
constexpr int kPerIsin = 100;  // transactions of an ISIN: 1,000 an account
constexpr qint64 kTransactions = qint64(kAccounts) * kIsins * kPerIsin;
const QString kOwner = QStringLiteral("BENCH_DEPOSITORY");
const char* const kColumns = "CLIENTID, WDATE, CATG, ISIN, AC_TYPE, DEBIT, CREDIT, NARR_TYPE, BOOK_TYPE, TRX_CREATION, MKT_TYPE, "
                             "CLGCORPID, SETTNO, DPID, DPCLIENTID, NSDL_REFNO, DATESLNO, CMBPID, OTHERCLIENTID1, NARR_DES";

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}
QString dataFile() { return scratch().filePath(QStringLiteral("bench_dpc9.txt")); }
QString copyFile() { return scratch().filePath(QStringLiteral("nsdltrx_cdsl.tsv")); }
// The file's transactions as written, one line each: account, date, ISIN, debit, credit, narration.
QString writtenFile() { return scratch().filePath(QStringLiteral("written.tsv")); }

long importPeakKb = -1;

// A narration of each kind the classifier cuts most: off-market, clearing, inter-depository.
QByteArray narration(int i) {
    switch (i % 3) {
    case 0:
        return QStringLiteral("OF-CR TD:%1 TX:  IN300001%2   1234NR2026%3")
            .arg(i % 100000, 6, 10, QLatin1Char('0'))
            .arg(i % 10000000, 8, 10, QLatin1Char('0'))
            .arg(i % 1000, 3, 10, QLatin1Char('0'))
            .toLatin1();
    case 1:
        return QStringLiteral("NSCCL   2026%1 xxxxxxxxxxxxx IN001002000000001234%2").arg(i % 1000, 3, 10, QLatin1Char('0')).arg(i % 10000, 4, 10, QLatin1Char('0')).toLatin1();
    default:
        return QStringLiteral("INTDEP-DR %1 xxxxxxx IN300002 NR2026%2").arg(i % 100000000, 16, 10, QLatin1Char('0')).arg(i % 1000, 3, 10, QLatin1Char('0')).toLatin1();
    }
}

void writeFile() {
    QFile f(dataFile()), w(writtenFile());
    f.open(QIODevice::WriteOnly);
    w.open(QIODevice::WriteOnly);
    QByteArray out, written;
    int n = 0;
    for (int a = 0; a < kAccounts; ++a) {
        out += QStringLiteral("01~x~12010900%1~01-12-2026~31-12-2026\r\n").arg(a, 8, 10, QLatin1Char('0')).toLatin1();
        for (int s = 0; s < kIsins; ++s) {
            const QByteArray isin = QStringLiteral("INE%1A01011").arg(s, 3, 10, QLatin1Char('0')).toLatin1();
            out += "02~" + isin + "\r\n";
            for (int t = 0; t < kPerIsin; ++t, ++n) {
                const QByteArray day = QByteArray::number(1 + t % 28).rightJustified(2, '0'), qty = QByteArray::number(1 + n % 5000);
                out += "04~" + day + "-12-2026~" + narration(n) + "~" + (n % 2 ? "D" : "C") + "~" + qty + "\r\n";
                written += QByteArray::number(a).rightJustified(8, '0') + "\t2026-12-" + day + "\t" + isin + "\t" + (n % 2 ? qty : "0") + "\t" +
                           (n % 2 ? "0" : qty) + "\t" + narration(n) + "\n";
            }
            out += "07~" + isin + "~x~500~x~100~400~0~0~x~x~x~x~1234NR2026001\r\n";
        }
        if (out.size() > (1 << 22)) {
            f.write(out);
            w.write(written);
            out.clear();
            written.clear();
        }
    }
    f.write(out);
    w.write(written);
}

QSqlDatabase conn() {
    static bool opened = false;
    if (!opened) {
        QSqlDatabase d = bench::openCompany(kOwner);
        depository::ensureDpc9Tables();
        writeFile();
        opened = true;
    }
    return QSqlDatabase::database(QStringLiteral("bench"));
}

QString table(const char* name) { return kOwner + QLatin1Char('.') + QLatin1String(name); }

// What the import's rows and the file agree on: each transaction's account, date, ISIN, debit,
// credit and narration (quantities without trailing zeros).
QString importedRows() {
    return bench::rowsChecksum(conn(), QStringLiteral("SELECT CLIENTID, WDATE, ISIN, trim_scale(DEBIT), trim_scale(CREDIT), NARR_DES FROM %1")
                                           .arg(table("NSDLTRX_CDSL")));
}
QString writtenRows() {
    return bench::fileRows(
        conn(), QStringLiteral("written_trx"), QStringLiteral("CLIENTID text, WDATE date, ISIN text, DEBIT numeric, CREDIT numeric, NARR_DES text"),
        {writtenFile()}, [](const QString& line, QList<QStringList>& rows) { rows << line.split(QLatin1Char('\t')); },
        QStringLiteral("SELECT CLIENTID, WDATE, ISIN, trim_scale(DEBIT), trim_scale(CREDIT), NARR_DES FROM written_trx"));
}
QString importRows;

void BM_Dpc9ImportEndToEnd(benchmark::State& state) {
    conn();
    resetPeak();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto r = depository::importDpc9(dataFile(), QDate(2026, 12, 31), false);
        runs()["import"].push_back(timer.nsecsElapsed() / 1e6);
        if (r.transactions != kTransactions) {
            state.SkipWithError("the import did not store every transaction");
            break;
        }
    }
    importPeakKb = std::max(importPeakKb, peakRss());
    importRows = importedRows();
    state.counters["records_per_s"] = benchmark::Counter(double(kTransactions) * state.iterations(), benchmark::Counter::kIsRate);
}

bool psql(const QString& command) {
    QProcess p;
    p.start(QStringLiteral("psql"), {QStringLiteral("-q"), QStringLiteral("-c"), command});
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void BM_RawCopyOfTheSameRows(benchmark::State& state) {
    conn();
    const QString trx = table("NSDLTRX_CDSL");
    if (!psql(QStringLiteral("\\copy (SELECT %1 FROM %2) TO '%3'").arg(QLatin1String(kColumns), trx, copyFile()))) {
        state.SkipWithError("psql could not write the rows");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        db::execute(conn(), QStringLiteral("TRUNCATE %1").arg(trx));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const bool ok = psql(QStringLiteral("\\copy %1 (%2) FROM '%3'").arg(trx, QLatin1String(kColumns), copyFile()));
        runs()["copy"].push_back(timer.nsecsElapsed() / 1e6);
        if (!ok) {
            state.SkipWithError("psql failed");
            break;
        }
    }
}

BENCHMARK(BM_Dpc9ImportEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RawCopyOfTheSameRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runBenchmarks();
    benchmark::Shutdown();
    const double copy = median(runs()["copy"]), import = median(runs()["import"]);
    if (copy > 0 && import > 0) {
        const double ratio = import / copy;
        bench::printRatioGoal("DPC9 import, 1,000,000 records vs raw COPY", ratio, 2);
    }
    bench::printPeak("DPC9 import, 1,000,000 records", importPeakKb);
    if (!importRows.isEmpty()) bench::checkResult("DPC9 import's transactions against the file's", importRows, writtenRows());
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
