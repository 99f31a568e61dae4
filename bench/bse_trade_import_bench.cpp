// The BSE SLB trade import of 1,000,000 lines from file to committed trade book, beside the floor
// of its writes (the rows it left, the staged day and both legs in SLBTRNMAST and SLBCTRNMAST,
// written again by COPY into tables of the same definitions, indexes and triggers), the core SLB
// import of the same trades in the exchange's own layout and a raw COPY of the same file into a
// table of 21 text columns, in the same run. Each import starts from empty trade books; the rows
// the floor writes must equal the run's, and the legs in both books the file's trades as that COPY
// reads them. Needs PG* pointing at a running server (scripts/local-db start); works in a company
// schema of its own.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "common/session.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "slb_import_company.h"
#include "slb_trade_file.h"
#include "trades/brokerage/lot_sizes.h"
#include "trades/import/bse_trade_import.h"
#include "trades/import/trade_import.h"
#include "trades/import/validation.h"

namespace {

// VELMORA_BENCH_TRADES runs a smaller file.
const int kTrades = qEnvironmentVariableIsSet("VELMORA_BENCH_TRADES") ? qEnvironmentVariableIntValue("VELMORA_BENCH_TRADES") : 1000000;
constexpr int kClients = 10000;
const QString kOwner = QStringLiteral("BENCH_BSE");
const QDate kDay(2026, 12, 16);

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}
QString slbFile() { return scratch().filePath(QStringLiteral("16122026_12345.txt")); }
QString bseFile() { return scratch().filePath(QStringLiteral("bse_16122026.txt")); }

double bseMs = 0, coreMs = 0, copyMs = 0, floorMs = 0;
long bsePeakKb = -1;
QString bseStage, bseWritten;  // the BSE import's staging table and the checksums of what it wrote

tradefile::SlbFile fileSpec() {
    tradefile::SlbFile spec;
    spec.day = kDay;
    spec.trades = kTrades;
    spec.clients = kClients;
    return spec;
}

// The same trades as the core file, in the BSE layout: number, status, symbol, scrip code,
// expiry, user id, side (1 or 2), quantity, price, client id, member, trade time, order number,
// order time and six empty fields.
bool writeBseFile() {
    const tradefile::SlbFile s = fileSpec();
    tradefile::ChunkedFile f(bseFile());
    const QString date = QLocale::c().toString(s.day, QStringLiteral("dd MMM yyyy"));
    const QStringList expiries = tradefile::expiryTexts(s);
    for (int i = 0; i < s.trades; ++i) {
        const int series = 1 + i % s.series;
        const QString time = tradefile::timeOf(i);
        f.add(QStringLiteral("%1,11,S%2,%3,%4,U%5,%6,%7,%8,CID%9,%10,%11 %12,%13,%11 09:00:00,,,,,,,\r\n")
                   .arg(100000000 + i)
                   .arg(i % s.symbols, 3, 10, QLatin1Char('0'))
                   .arg(500000 + i % s.symbols)
                   .arg(expiries[series])
                   .arg(i % 50, 2, 10, QLatin1Char('0'))
                   .arg(1 + (i / 7) % 2)
                   .arg(1 + i % 500)
                   .arg(QString::number(100 + (i % 1000) / 8.0, 'f', 2))
                   .arg(i % s.clients, 4, 10, QLatin1Char('0'))
                   .arg(s.member)
                   .arg(date)
                   .arg(time)
                   .arg(500000000 + i)
                   .toLatin1());
    }
    return f.close();
}

// The company of the core import, with the BSE settlement of the trade week and the return
// settlement ("LR") starting on each expiry.
QSqlDatabase conn() {
    static bool opened = false;
    if (!opened) {
        QSqlDatabase d = bench::slbImportCompany(kOwner, fileSpec(), 21);
        db::execute(d, QStringLiteral("INSERT INTO %1.SETTFILE (SETTNO, PERIODFROM, PERIODTO) VALUES ('LB0001', DATE '2026-12-14', DATE '2026-12-18')").arg(kOwner));
        for (int series = 1; series <= fileSpec().series; ++series) {
            const QDate expiry = tradefile::expiryOf(fileSpec(), series);
            db::execute(d, QStringLiteral("INSERT INTO %1.SETTFILE (SETTNO, PERIODFROM, PERIODTO) VALUES (?, ?, ?)").arg(kOwner),
                        {QStringLiteral("LR%1").arg(3000 + series), expiry, expiry});
        }
        tradefile::writeSlbFile(fileSpec(), slbFile());
        writeBseFile();
        opened = true;
    }
    return QSqlDatabase::database(QStringLiteral("bench"));
}

// Each import starts from empty books without dead rows.
void emptyBooks() {
    for (const char* book : {"SLBTRNMAST", "SLBCTRNMAST"}) db::execute(conn(), QStringLiteral("TRUNCATE %1.%2").arg(kOwner, QLatin1String(book)));
}

qint64 bookRows() { return db::scalar(conn(), QStringLiteral("SELECT count(*) FROM %1.SLBTRNMAST").arg(kOwner)).toLongLong(); }

// The rows of the staging table `stage` and of both books, as checksums.
QString rowsOf(const QString& stage) {
    QStringList sums;
    for (const QString& table : {stage, QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBCTRNMAST")})
        sums << bench::rowsChecksum(conn(), QStringLiteral("SELECT * FROM %1").arg(db::qualified(kOwner, table)));
    return sums.join(QStringLiteral(", "));
}

// What a book's legs and the file's lines agree on: each trade's number, client (the exchange's
// for the other leg), symbol, expiry, quantity (bought on side 1, sold on 2, the other leg the
// opposite), price, order number, user and date; the file's as the raw COPY of it reads them.
QString bookLegs(const char* book) {
    return bench::rowsChecksum(conn(), QStringLiteral("SELECT TRADENO, CLIENTCODE, SYMBOL, EXPIRYDATE, trim_scale(TRN_QTY), trim_scale(TRADEPRICE), "
                                                      "ORDERNO, USERID, TRADE_DATE FROM %1.%2").arg(kOwner, QLatin1String(book)));
}
QString fileLegs() {
    return bench::rowsChecksum(
        conn(), QStringLiteral("SELECT r.F1::bigint, l.CODE, r.F3, to_date(r.F5, 'DD Mon YYYY'), trim_scale(l.Q), trim_scale(r.F9::numeric), "
                               "r.F13::bigint, r.F6, to_date(left(r.F12, 11), 'DD Mon YYYY') FROM %1.RAW_TRADES r JOIN %1.PARTYMST p ON p.SHORTNM = r.F10 "
                               "CROSS JOIN LATERAL (SELECT CASE WHEN r.F7 = '1' THEN r.F8::numeric ELSE -r.F8::numeric END AS Q) q "
                               "CROSS JOIN LATERAL (VALUES (p.PAR_CODE, q.Q), ('BRK', -q.Q)) l(CODE, Q)")
                    .arg(kOwner));
}

void BM_RawCopyOfTheBseFile(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        copyMs = bench::rawCopyMs(conn(), kOwner, bseFile());
        if (copyMs < 0) {
            state.SkipWithError("psql failed");
            break;
        }
    }
}

void BM_CoreSlbImport(benchmark::State& state) {
    conn();
    ui::Recorder answers;
    trades::TradeImportFields f;
    f.tradeDate = QStringLiteral("16-12-2026");
    f.exchange = QStringLiteral("SLB");
    f.normalSettNo = QStringLiteral("SL001");
    f.fileName = slbFile();
    f.proAccount = QStringLiteral("PRO1");
    f.brokerCode = QStringLiteral("BRK");
    f.memberId = QStringLiteral("12345");
    for (auto _ : state) {
        state.PauseTiming();
        emptyBooks();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        trades::ImportContext ctx = trades::ImportContext::fromSession();
        const trades::TradeImportResult r = trades::runTradeImport(ctx, f);
        coreMs = timer.nsecsElapsed() / 1e6;
        bench::dumpRows(conn(), kOwner, QStringLiteral("core"), {QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBCTRNMAST")});
        if (!r.committed || bookRows() != 2LL * kTrades) {
            state.SkipWithError("the core import did not book every trade");
            break;
        }
    }
}

void BM_BseImport(benchmark::State& state) {
    conn();
    // The new contracts' lot sizes entered when the run asks: without them it books nothing.
    ui::Recorder answers;
    kit::registerOpener(trades::kLotSizeEntry, [](QWidget*, const QVariantMap& in) {
        const QString exchange = in.value(QStringLiteral("exchange")).toString();
        QList<brokerage::LotSizeRow> listed = brokerage::contractsWithoutLotSize(exchange, in.value(QStringLiteral("tradeDate")).toDate());
        for (brokerage::LotSizeRow& r : listed) r.lotSize = QStringLiteral("1");
        brokerage::saveLotSizes(exchange, listed);
        return QVariant(true);
    });
    trades::BseImportFields f;
    f.tradeDate = QStringLiteral("16-12-2026");
    f.exchange = QStringLiteral("BSLB");
    f.fileName = bseFile();
    f.brokerCode = QStringLiteral("BRK");
    f.memberId = QStringLiteral("12345");
    f.proAccount = QStringLiteral("PRO1");
    for (auto _ : state) {
        state.PauseTiming();
        emptyBooks();
        answers.answer(ui::Button::Yes);
        bench::resetPeak();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        trades::ImportContext ctx = trades::ImportContext::fromSession();
        const trades::BseImportResult r = trades::runBseTradeImport(ctx, f);
        bseMs = timer.nsecsElapsed() / 1e6;
        bsePeakKb = bench::peakRss();
        bench::dumpRows(conn(), kOwner, QStringLiteral("bse"),
                        {r.stagingTable, QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBCTRNMAST"), QStringLiteral("CONTRACTS")});
        if (r.staged != kTrades || bookRows() != 2LL * kTrades) {
            state.SkipWithError(qPrintable(QStringLiteral("the BSE import did not book every trade (%1 staged, %2 rows)").arg(r.staged).arg(bookRows())));
            break;
        }
        bseStage = r.stagingTable;
        bseWritten = rowsOf(bseStage);
        // The floor copies what the import wrote, so it cannot tell a wrong import from a right
        // one: the legs are also held to the file's trades (nothing when the raw COPY failed).
        const QString file = copyMs > 0 ? fileLegs() : QString();
        bench::checkResult("BSE import's book against the file's trades", bookLegs("SLBTRNMAST"), file);
        bench::checkResult("BSE import's main book against the file's trades", bookLegs("SLBCTRNMAST"), file);
    }
}

// The floor of the BSE import: the rows it left written again by COPY (bench::copyFloorMs), the
// staging table's into an empty table like it, the books' into the books emptied; kept, so that
// what it wrote is checked against what the import wrote. The import's new contracts (a few
// thousand rows) are left out, as in the core import's floor.
void BM_CopyOfTheBseRows(benchmark::State& state) {
    if (bseStage.isEmpty()) {
        state.SkipWithError("the BSE import has not staged the day");
        return;
    }
    for (auto _ : state) {
        const std::vector<double> parts =
            bench::copyFloorMs(conn(), kOwner, {bseStage, QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBCTRNMAST")}, {bseStage}, scratch().path(), true);
        if (parts.empty()) {
            state.SkipWithError("psql failed");
            break;
        }
        floorMs = 0;
        for (double ms : parts) floorMs += ms;
        state.SetIterationTime(floorMs / 1000);
        bench::checkResult("BSE import's staged day and books", bseWritten, rowsOf(QStringLiteral("FLOOR_") + bseStage));
    }
}

BENCHMARK(BM_RawCopyOfTheBseFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CoreSlbImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BseImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CopyOfTheBseRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    bench::GuiRun run(argc, argv);
    if (bseMs > 0 && coreMs > 0) {
        const double ratio = bseMs / coreMs;
        const QByteArray what = QStringLiteral("BSE trade import of %L1 lines").arg(kTrades).toLatin1();
        bench::printGoal(what.constData(), QStringLiteral("%1x").arg(ratio, 0, 'f', 2), "<= 1.2x core import", ratio <= 1.2);
        std::printf("      %-44s %.1f s, core import %.1f s, raw COPY %.1f s (%.1fx the COPY)\n", "the run", bseMs / 1000, coreMs / 1000,
                    copyMs / 1000, copyMs > 0 ? bseMs / copyMs : 0);
        bench::printPeak(what.constData(), bsePeakKb);
    }
    if (bseMs > 0 && floorMs > 0)
        bench::printRatioGoal("BSE trade import vs COPY of its rows", bseMs / floorMs, 1.3, "its writes", bseMs, floorMs);
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
