// The SLB trade import of 1,000,000 trades from file to committed trade book (load, checks,
// staging, new contracts, client mapping, transfer) beside the floor of its writes: the rows it
// left (the staged day, both legs in SLBTRNMAST and in SLBCTRNMAST) written again by COPY into
// tables of the same definitions, indexes and triggers; and beside a raw COPY of the input file
// into a table of 25 text columns. The legs in both books must be the file's trades, as that COPY
// reads them. Needs PG* pointing at a running server (scripts/local-db
// start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "slb_import_company.h"
#include "slb_trade_file.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "schema/base/company.h"
#include "schema/installer/installer.h"
#include "trades/import/trade_import.h"

namespace {

using bench::peakRss;
using bench::resetPeak;
using bench::printGoal;

// VELMORA_BENCH_TRADES runs a smaller file (looking for where the time goes).
const int kTrades = qEnvironmentVariableIsSet("VELMORA_BENCH_TRADES") ? qEnvironmentVariableIntValue("VELMORA_BENCH_TRADES") : 1000000;
constexpr int kClients = 10000;
const QString kOwner = QStringLiteral("BENCH_TRADES");
const QDate kDay(2026, 12, 16);

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}
QString dataFile() { return scratch().filePath(QStringLiteral("16122026_12345.txt")); }

double importMs = 0, copyMs = 0;
long peakKb = -1;
qint64 bookRows = 0;


tradefile::SlbFile fileSpec() {
    tradefile::SlbFile spec;
    spec.day = kDay;
    spec.trades = kTrades;
    spec.clients = kClients;
    return spec;
}

// One trade date, 300 symbols, series 1-12, sides 1-4, 10,000 client ids, 50 user ids, one member.
void writeFile() { tradefile::writeSlbFile(fileSpec(), dataFile()); }

QSqlDatabase conn() {
    static bool opened = false;
    if (!opened) {
        bench::slbImportCompany(kOwner, fileSpec(), 25);
        writeFile();
        opened = true;
    }
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// What a book's legs and the file's lines agree on: each trade's number, client (the exchange's
// for the other leg), symbol, expiry, quantity (bought on an odd side, sold on an even, the other
// leg the opposite), price, order number, user and date.
QString bookLegs(const char* book) {
    return bench::rowsChecksum(conn(), QStringLiteral("SELECT TRADENO, CLIENTCODE, SYMBOL, EXPIRYDATE, trim_scale(TRN_QTY), trim_scale(TRADEPRICE), "
                                                      "ORDERNO, USERID, TRADE_DATE FROM %1.%2").arg(kOwner, QLatin1String(book)));
}
QString fileLegs() {
    return bench::rowsChecksum(
        conn(), QStringLiteral("SELECT r.F1::bigint, l.CODE, r.F3, to_date(r.F5, 'DD Mon YYYY'), trim_scale(l.Q), trim_scale(r.F14::numeric), "
                               "r.F23::bigint, r.F10, to_date(left(r.F21, 11), 'DD Mon YYYY') FROM %1.RAW_TRADES r JOIN %1.PARTYMST p ON p.SHORTNM = r.F16 "
                               "CROSS JOIN LATERAL (SELECT CASE WHEN r.F12::int % 2 = 1 THEN r.F13::numeric ELSE -r.F13::numeric END AS Q) q "
                               "CROSS JOIN LATERAL (VALUES (p.PAR_CODE, q.Q), ('BRK', -q.Q)) l(CODE, Q)")
                    .arg(kOwner));
}

void BM_SlbTradeImportFileToBook(benchmark::State& state) {
    conn();
    ui::Recorder answers;  // OK to "Trade Imported Successfully"
    trades::TradeImportFields f;
    f.tradeDate = QStringLiteral("16-12-2026");
    f.exchange = QStringLiteral("SLB");
    f.normalSettNo = QStringLiteral("SL001");
    f.fileName = dataFile();
    f.proAccount = QStringLiteral("PRO1");
    f.brokerCode = QStringLiteral("BRK");
    f.memberId = QStringLiteral("12345");
    for (auto _ : state) {
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        trades::ImportContext ctx = trades::ImportContext::fromSession();
        // Each step's time, for finding where the run spends it: from its caption to the next
        // caption or to the next thing the run reports (the imported counts, the question).
        bench::StepClock clock;
        ctx.status = [&](const QString& caption) { clock.next(caption); };
        int counts = 0;
        ctx.imported = [&](qint64) {
            clock.next(++counts == 1 ? QStringLiteral("(superseded legs, staging indexes)") : QStringLiteral("(until the question)"));
        };
        ctx.beforeQuestion = [&] { clock.next(QStringLiteral("(commit, problem clients)")); };
        const trades::TradeImportResult r = trades::runTradeImport(ctx, f);
        importMs = timer.nsecsElapsed() / 1e6;
        clock.done();
        peakKb = peakRss();
        bookRows = db::scalar(conn(), QStringLiteral("SELECT count(*) FROM %1.SLBTRNMAST").arg(kOwner)).toLongLong();
        if (!r.committed || bookRows != 2LL * kTrades) {
            state.SkipWithError(qPrintable(QStringLiteral("the import did not book every trade (%1 rows)").arg(bookRows)));
            break;
        }
    }
    state.counters["trades_per_s"] = benchmark::Counter(double(kTrades) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_RawCopyOfTheSameFile(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        copyMs = bench::rawCopyMs(conn(), kOwner, dataFile());
        if (copyMs < 0) {
            state.SkipWithError("psql failed");
            break;
        }
    }
}

// The floor of the run: the rows it left written again by COPY (bench::copyFloorMs), the staging
// table's into an empty table like it, the books' into the books emptied, rolled back.
std::vector<double> floorParts;
double floorMs = 0;
void BM_CopyOfTheRowsLeft(benchmark::State& state) {
    QSqlDatabase d = conn();
    const QString stage = QStringLiteral("SLBFO16122026");
    if (!db::tableExists(d, kOwner, stage)) {
        state.SkipWithError("the import has not staged the day");
        return;
    }
    for (auto _ : state) {
        floorParts = bench::copyFloorMs(d, kOwner, {stage, QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBCTRNMAST")}, {stage}, scratch().path());
        if (floorParts.empty()) {
            state.SkipWithError("psql failed");
            break;
        }
        floorMs = 0;
        for (double ms : floorParts) floorMs += ms;
        state.SetIterationTime(floorMs / 1000);
    }
}

BENCHMARK(BM_RawCopyOfTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SlbTradeImportFileToBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CopyOfTheRowsLeft)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);


}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELMORA_HOME", scratch().path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runBenchmarks();
    benchmark::Shutdown();
    if (importMs > 0 && floorMs > 0) {
        std::printf("SLB trade import %.0f ms, %lld book rows; COPY of the rows it left %.0f ms (staging %.0f, SLBTRNMAST %.0f, SLBCTRNMAST %.0f)",
                    importMs, static_cast<long long>(bookRows), floorMs, floorParts[0], floorParts[1], floorParts[2]);
        if (copyMs > 0) std::printf("; raw COPY of the input %.0f ms", copyMs);
        std::printf("\n");
        bench::printRatioGoal("SLB trade import vs COPY of its rows", importMs / floorMs, 1.3, "its writes");
    }
    // The file's trades as the raw COPY read them; nothing when it failed, which fails the checks.
    if (importMs > 0) {
        const QString file = copyMs > 0 ? fileLegs() : QString();
        bench::checkResult("SLB trade import's book against the file's trades", bookLegs("SLBTRNMAST"), file);
        bench::checkResult("SLB trade import's main book against the file's trades", bookLegs("SLBCTRNMAST"), file);
    }
    if (peakKb >= 0) {
        bench::printPeak("SLB trade import, 1,000,000 trades", peakKb);
        printGoal("SLB trade import peak RSS", QStringLiteral("%1 MB").arg(peakKb / 1024), "<= 200 MB", peakKb / 1024 <= 200);
    }
    if (!qEnvironmentVariableIsSet("VELMORA_BENCH_KEEP")) db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
