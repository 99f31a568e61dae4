// The SLB trade import of 1,000,000 trades from file to committed trade book (load, checks,
// staging, new contracts, client mapping, transfer) beside a raw COPY of the same file into a
// table of 25 text columns. Needs PG* pointing at a running server (scripts/local-db start);
// works in a company schema of its own.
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
        // Each step's time, for finding where the run spends it.
        bench::StepClock clock;
        ctx.status = [&](const QString& caption) { clock.next(caption); };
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

// The floor of the run: the rows it must write, with the indexes they must carry, by plain
// INSERT ... SELECT from the staged day (a copy of the staging table and its two indexes, both
// legs into SLBTRNMAST and into SLBCTRNMAST with their serials), rolled back.
double floorMs = 0;
void BM_RawWritesOfTheSameRows(benchmark::State& state) {
    QSqlDatabase d = conn();
    const QString o = kOwner;
    const QString stage = o + QStringLiteral(".SLBFO16122026");
    const QString cols = QStringLiteral("TRADENO, TRADE_DATE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, TRADEPRICE, TRADE_TIME, "
                                        "TRN_QTY, USERID, ORDERNO, ORGCLIENTID, CLIENTCODE, SECURITYNAME, BOOKTYPE, BOOKTYPENAME, MKT_TYPE, "
                                        "OPENCLOSFLAG, NETPRICE, TRN_SLNO, TRADESTATUS, TRN_BROK, BROKROUND, TMID, BUYSELLIND, ORDER_TIME, EXCHANGE, "
                                        "SLBSETTNO, FILETYPE, REVSETTNO, REVDATE");
    QString values = cols;
    values.replace(QStringLiteral("TRN_QTY"), QStringLiteral("g * TRN_QTY")).replace(QStringLiteral("TRN_SLNO"), QStringLiteral("nextval('%1.SYSDBSEQUENCE')").arg(o));
    if (!db::tableExists(d, o, QStringLiteral("SLBFO16122026"))) state.SkipWithError("the import has not staged the day");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        db::Transaction tx(d);
        db::execute(d, QStringLiteral("CREATE TABLE %1.FLOOR_STAGE AS SELECT * FROM %2 WITH NO DATA").arg(o, stage));
        db::execute(d, QStringLiteral("INSERT INTO %1.FLOOR_STAGE SELECT * FROM %2").arg(o, stage));
        db::execute(d, QStringLiteral("CREATE INDEX ON %1.FLOOR_STAGE (TRADENO, ORDERNO, TRADE_TIME, TRN_QTY)").arg(o));
        db::execute(d, QStringLiteral("CREATE INDEX ON %1.FLOOR_STAGE (IMP_FLAG)").arg(o));
        for (const char* book : {"SLBTRNMAST", "SLBCTRNMAST"})
            db::execute(d, QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %4 FROM %5 CROSS JOIN (VALUES (1), (-1)) v (g)")
                               .arg(o, QString::fromLatin1(book), cols, values, stage));
        floorMs = timer.nsecsElapsed() / 1e6;
        tx.rollback();
    }
}

BENCHMARK(BM_RawCopyOfTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SlbTradeImportFileToBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_RawWritesOfTheSameRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);


}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELMORA_HOME", scratch().path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (importMs > 0 && copyMs > 0) {
        const double ratio = importMs / copyMs;
        std::printf("SLB trade import %.0f ms, raw COPY %.0f ms, %lld book rows\n", importMs, copyMs, static_cast<long long>(bookRows));
        bench::printRatioGoal("SLB trade import vs raw COPY", ratio, 3);
        // Not a goal: what writing the rows alone costs, the part no statement of the run can save.
        if (floorMs > 0)
            std::printf("raw INSERT ... SELECT of the rows the import writes %.0f ms (%.2fx the raw COPY)\n", floorMs, floorMs / copyMs);
    }
    if (peakKb >= 0) {
        bench::printPeak("SLB trade import, 1,000,000 trades", peakKb);
        printGoal("SLB trade import peak RSS", QStringLiteral("%1 MB").arg(peakKb / 1024), "<= 200 MB", peakKb / 1024 <= 200);
    }
    if (!qEnvironmentVariableIsSet("VELMORA_BENCH_KEEP")) db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return 0;
}
