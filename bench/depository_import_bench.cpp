// The CDSL statement import of a generated file of 1,000,000 transaction records of 1,000
// accounts (each narration classified, every line checked, the accounts' rows replaced in one
// transaction), beside a raw COPY by psql of the transaction rows it wrote, in the same run; then
// the ratio beside its goal and the import's peak memory. The import's transactions must be the
// file's: each record's account, date, ISIN, quantity on its side and narration, as the file was
// written, with what its narration says (its transaction code, settlement, market type,
// counterpart, reference and corporate-action word, as the benchmark wrote them into it) and its
// serial within its date, account and ISIN. Needs PG* pointing at a running server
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
// The file's transactions as written, one line each: account, date, ISIN, debit, credit, narration,
// what the narration stands for and the serial.
QString writtenFile() { return scratch().filePath(QStringLiteral("written.tsv")); }

long importPeakKb = -1;

// A transaction's narration as the depository writes it, each value at the characters the
// classifier reads it from, and what the narration stands for: the transaction code of its kind
// and side, settlement, market type, counterpart DP and client ids, reference and corporate-action
// word (as the import's row carries them, tab-separated; an empty value as nothing).
struct Narration {
    QByteArray text, meaning;
};
QByteArray fixed(qint64 n, int width) { return QByteArray::number(n).rightJustified(width, '0'); }
// The three kinds the classifier cuts most, both sides of each, from record `i` of account `account`:
// - off-market ("OF-CR"/"OF-DR"): the trade reference at 10, the counterpart at 27 and 35, the
//   settlement the last seven of the 13 characters at 48;
// - clearing ("NSCCL", either side): the settlement at 17, the clearing member's pool at 38 and 46,
//   the reference at 54;
// - inter-depository ("INTDEP-CR"/"INTDEP-DR"), of the normal market ("NR" at 43): the reference
//   at 11, the other depository's id at 34 (also its corporate-action word, which names the
//   account), the settlement at 45 (debits) or the last seven of the 13 characters at 43 (credits).
Narration narration(int i, bool debit, const QByteArray& account) {
    const QByteArray serial = fixed(i % 1000, 3), side = debit ? "DR" : "CR";
    switch (i % 3) {
    case 0: {
        const QByteArray trade = fixed(i % 1000000, 6), client = fixed(i % 100000000, 8);
        return {"OF-" + side + " TD:" + trade + " TX: CTPY: IN300001" + client + " STL:1234NR2026" + serial,
                (debit ? "042" : "044") + QByteArray("\t2026") + serial + "\t00\tIN300001\t" + client + "\t" + trade + "\t\t"};
    }
    case 1: {
        const QByteArray settlement = "2026" + serial, pool = "1100" + fixed(i % 10000, 4), reference = fixed(i % 100000000, 8);
        return {"NSCCL  CM SETT: " + settlement + " CLEARING A/C IN001002" + pool + reference,
                (debit ? "042" : "044") + QByteArray("\t") + settlement + "\t00\tIN001002\t" + pool + "\t" + reference + "\t\t"};
    }
    default: {
        const QByteArray reference = fixed(i % 100000000, 16), first = "2026" + serial, rest = fixed(i % 10000, 4);
        const QByteArray id = "NR" + first + rest;
        return {"INTDEP-" + side + " " + reference + " OTHDP IN300002 " + id,
                (debit ? "201\t" + first : "204\t" + id.right(7)) + "\t13\tIN300002\t00000000\t" + reference + "\tIN300002\t" + account};
    }
    }
}

// Four transactions a date, each account and ISIN: the serials 1 to 4 of each.
void writeFile() {
    QFile f(dataFile()), w(writtenFile());
    f.open(QIODevice::WriteOnly);
    w.open(QIODevice::WriteOnly);
    QByteArray out, written;
    int n = 0;
    for (int a = 0; a < kAccounts; ++a) {
        const QByteArray client = fixed(a, 8), account = "12010900" + client;
        out += "01~x~" + account + "~01-12-2026~31-12-2026\r\n";
        for (int s = 0; s < kIsins; ++s) {
            const QByteArray isin = QStringLiteral("INE%1A01011").arg(s, 3, 10, QLatin1Char('0')).toLatin1();
            out += "02~" + isin + "\r\n";
            for (int t = 0; t < kPerIsin; ++t, ++n) {
                const QByteArray day = fixed(1 + t / 4, 2), qty = QByteArray::number(1 + n % 5000);
                const bool debit = n % 2;
                const Narration text = narration(n, debit, account);
                out += "04~" + day + "-12-2026~" + text.text + "~" + (debit ? "D" : "C") + "~" + qty + "\r\n";
                written += client + "\t2026-12-" + day + "\t" + isin + "\t" + (debit ? qty : "0") + "\t" + (debit ? "0" : qty) + "\t" +
                           text.text + "\t" + text.meaning + "\t" + QByteArray::number(t % 4 + 1) + "\n";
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
// credit and narration (quantities without trailing zeros), what its narration stands for (an
// empty value as none) and its serial; and what the import writes the same for every one.
const char* const kChecked = "CLIENTID, WDATE, ISIN, trim_scale(DEBIT), trim_scale(CREDIT), NARR_DES, NARR_TYPE, nullif(SETTNO, ''), MKT_TYPE, "
                             "nullif(DPID, ''), nullif(DPCLIENTID, ''), nullif(NSDL_REFNO, ''), nullif(CMBPID, ''), "
                             "nullif(OTHERCLIENTID1, ''), DATESLNO::integer";
QString importedRows() {
    return bench::rowsChecksum(conn(), QStringLiteral("SELECT %1, CATG, AC_TYPE, BOOK_TYPE, TRX_CREATION = WDATE, CLGCORPID FROM %2")
                                           .arg(QLatin1String(kChecked), table("NSDLTRX_CDSL")));
}
QString writtenRows() {
    return bench::fileRows(
        conn(), QStringLiteral("written_trx"),
        QStringLiteral("CLIENTID text, WDATE date, ISIN text, DEBIT numeric, CREDIT numeric, NARR_DES text, NARR_TYPE text, SETTNO text, "
                       "MKT_TYPE text, DPID text, DPCLIENTID text, NSDL_REFNO text, CMBPID text, OTHERCLIENTID1 text, DATESLNO integer"),
        {writtenFile()}, [](const QString& line, QList<QStringList>& rows) { rows << line.split(QLatin1Char('\t')); },
        QStringLiteral("SELECT %1, '02', '11', '11', true, '00000000' FROM written_trx").arg(QLatin1String(kChecked)));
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
