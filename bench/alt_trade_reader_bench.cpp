// The terminals' TXT trade file of 1,000,000 lines of one day, imported by the layout-driven reader
// from file to committed trade book (10,000 client ids mapped by short name, transfer to the main
// book on), beside the floor of its writes measured in the same run: the rows the import left (the
// day's staging table with its indexes and both books) written from the file by statements of the
// benchmark's own into empty tables of the same definitions, rolled back; the staged rows and both
// books must be the floor's. The legs in both books must also be the
// file's trades, as a raw COPY of the file (after the runs, untimed) reads them. Needs PG*
// pointing at a running server (scripts/local-db start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "slb_import_company.h"
#include "trades/import/alt_trade_import.h"

namespace {

// VELMORA_BENCH_TRADES runs a smaller file.
const int kTrades = qEnvironmentVariableIsSet("VELMORA_BENCH_TRADES") ? qEnvironmentVariableIntValue("VELMORA_BENCH_TRADES") : 1000000;
constexpr int kClients = 10000;
constexpr int kSymbols = 300;
const QString kOwner = QStringLiteral("BENCH_ALTTXT");
const QDate kDay(2026, 12, 16);
const QString kStage = QStringLiteral("FO16122026");
const char* const kBooks[] = {"SLBTRNMAST", "SLBCTRNMAST"};

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}
QString txtFile() { return scratch().filePath(QStringLiteral("trades_16122026.txt")); }

double importMs = 0, floorMs = 0;
long importPeakKb = -1;

QString t(const QString& table) { return kOwner + QLatin1Char('.') + table; }

// Futures and options of 300 symbols over three expiries, both sides, 50 user ids, 10,000 client
// ids (CID0000..), one member; trade and order times of the day.
bool writeTxtFile() {
    tradefile::ChunkedFile f(txtFile());
    const QLocale c = QLocale::c();
    const QString date = c.toString(kDay, QStringLiteral("dd MMM yyyy")).toUpper();
    const QStringList expiries{QStringLiteral("30DEC2026"), QStringLiteral("27JAN2027"), QStringLiteral("24FEB2027")};
    for (int i = 0; i < kTrades; ++i) {
        const bool option = i % 3 == 0;
        const int symbol = i % kSymbols;
        const QString time = QStringLiteral("%1:%2:%3").arg(9 + (i / 3600) % 6, 2, 10, QLatin1Char('0')).arg((i / 60) % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        f.add(QStringLiteral("%1,11,%2,S%3,%4,%5,%6,,,,,U%7,,%8,%9,%10,,CID%11,12345,,,,%12 %13,%14,,%12 %13\r\n")
                   .arg(100000000 + i)
                   .arg(option ? QStringLiteral("OPTSTK") : QStringLiteral("FUTSTK"))
                   .arg(symbol, 3, 10, QLatin1Char('0'))
                   .arg(expiries[(i / 7) % 3])
                   .arg(option ? 1000 + 50 * (i % 5) : 0)
                   .arg(option ? (i % 2 ? QStringLiteral("CE") : QStringLiteral("PE")) : QStringLiteral("XX"))
                   .arg(i % 50, 2, 10, QLatin1Char('0'))
                   .arg(1 + (i / 11) % 2)
                   .arg(1 + i % 500)
                   .arg(QString::number(100 + (i % 1000) / 8.0, 'f', 2))
                   .arg(i % kClients, 4, 10, QLatin1Char('0'))
                   .arg(date, time)
                   .arg(500000000 + i)
                   .toLatin1());
    }
    return f.close();
}

QSqlDatabase conn() {
    static bool opened = false;
    if (!opened) {
        tradefile::SlbFile clients;
        clients.clients = kClients;
        QSqlDatabase d = bench::slbImportCompany(kOwner, clients, 26);
        if (!db::exists(d, QStringLiteral("SELECT 1 FROM %1 WHERE EXCHANGE = 'NFO'").arg(t(QStringLiteral("PARA_FIXES")))))
            db::execute(d, QStringLiteral("INSERT INTO %1 (EXCHANGE) VALUES ('NFO')").arg(t(QStringLiteral("PARA_FIXES"))));
        db::execute(d, QStringLiteral("UPDATE %1 SET TRFMAIN = 'Y' WHERE EXCHANGE = 'NFO'").arg(t(QStringLiteral("PARA_FIXES"))));
        // The exchange legs go to the broker code, the exchange's clearing member.
        db::execute(d, QStringLiteral("UPDATE %1 SET FOCMID = 'BRK' WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = 'NFO'").arg(t(QStringLiteral("PARA"))));
        if (!writeTxtFile()) std::fprintf(stderr, "could not write the trade file\n");
        opened = true;
    }
    return QSqlDatabase::database(QStringLiteral("bench"));
}

qint64 count(const QString& table) { return db::scalar(conn(), QStringLiteral("SELECT count(*) FROM %1").arg(t(table))).toLongLong(); }

// What a book's legs and the file's lines agree on: each trade's number, client (the exchange's
// for the other leg), instrument, symbol, expiry, strike, quantity (bought on side 1, sold on 2,
// the other leg the opposite), price, order number, user and date.
QString bookLegs(const char* book) {
    return bench::rowsChecksum(conn(), QStringLiteral("SELECT TRADENO, CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, trim_scale(STRIKEPRICE), "
                                                      "trim_scale(TRN_QTY), trim_scale(TRADEPRICE), ORDERNO, USERID, TRADE_DATE FROM %1")
                                           .arg(t(QLatin1String(book))));
}
// Nothing when the raw COPY failed.
QString fileLegs() {
    if (bench::rawCopyMs(conn(), kOwner, txtFile()) < 0) return {};
    return bench::rowsChecksum(
        conn(), QStringLiteral("SELECT r.F1::bigint, l.CODE, r.F3, r.F4, to_date(r.F5, 'DDMONYYYY'), trim_scale(r.F6::numeric), trim_scale(l.Q), "
                               "trim_scale(r.F16::numeric), r.F24::bigint, r.F12, to_date(left(r.F23, 11), 'DD MON YYYY') FROM %1 r JOIN %2 p "
                               "ON p.SHORTNM = r.F18 CROSS JOIN LATERAL (SELECT CASE WHEN r.F14 = '1' THEN r.F15::numeric ELSE -r.F15::numeric END AS Q) q "
                               "CROSS JOIN LATERAL (VALUES (p.PAR_CODE, q.Q), ('BRK', -q.Q)) l(CODE, Q)")
                    .arg(t(QStringLiteral("RAW_TRADES")), t(QStringLiteral("PARTYMST"))));
}

void BM_AltTxtImportFileToBook(benchmark::State& state) {
    QSqlDatabase d = conn();
    ui::Recorder answers;  // OK to "Trade Imported Successfully"
    trades::AltImportFields f;
    f.reader = QStringLiteral("FOimportTXT");
    f.tradeDate = QStringLiteral("16-12-2026");
    f.exchange = QStringLiteral("NFO");
    f.fileName = txtFile();
    f.proAccount = QStringLiteral("PRO1");
    f.brokerCode = QStringLiteral("BRK");
    f.memberId = QStringLiteral("12345");
    f.brokerage = false;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* book : kBooks) db::execute(d, QStringLiteral("TRUNCATE %1").arg(t(QLatin1String(book))));
        db::execute(d, QStringLiteral("DROP TABLE IF EXISTS %1").arg(t(kStage)));
        bench::resetPeak();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        trades::ImportContext ctx = trades::ImportContext::fromSession();
        // Each step's time, for finding where the run spends it.
        bench::StepClock clock;
        ctx.status = [&](const QString& caption) { clock.next(caption); };
        const trades::TradeImportResult r = trades::runAltTradeImport(ctx, f);
        importMs = timer.nsecsElapsed() / 1e6;
        clock.done();
        importPeakKb = bench::peakRss();
        bench::dumpRows(d, kOwner, QStringLiteral("txt"), {kStage, QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBCTRNMAST")});
        if (!r.committed || r.imported != kTrades || count(QStringLiteral("SLBTRNMAST")) == 0) {
            state.SkipWithError(qPrintable(QStringLiteral("the import did not book the file (%1 staged, %2 book rows)")
                                               .arg(r.imported)
                                               .arg(count(QStringLiteral("SLBTRNMAST")))));
            break;
        }
    }
}

// The file's trades as the day's staged rows, from its lines in floor_raw r (bench::fileFloorMs):
// the trade number (field 1), status (2), instrument (3), symbol (4), expiry (5, as 30DEC2026),
// strike (6), option type (7), user (12), side (14: 1 bought, 2 sold), quantity (15), price (16),
// the client's terminal id (18), which is its short name in the client master, the member (19), the
// trade's and the order's day and time (23, 26: "16 DEC 2026 09:00:00") and the order number (24);
// the contract named by instrument, symbol and expiry; a regular lot book's open trades without
// brokerage, taken into the books.
QString fileTrades() {
    return QStringLiteral(
               "SELECT r.f1::numeric AS TRADENO, r.f24::numeric AS ORDERNO, r.f12 AS USERID, to_date(left(r.f23, 11), 'DD MON YYYY') AS TRADE_DATE, "
               "substr(r.f23, 13) AS TRADE_TIME, substr(r.f26, 13) AS ORDER_TIME, r.f3 AS INSTRUMENT_TYPE, r.f4 AS SYMBOL, "
               "to_date(r.f5, 'DDMONYYYY') AS EXPIRYDATE, r.f6::numeric AS STRIKEPRICE, CASE WHEN left(r.f3, 3) = 'FUT' THEN 'FX' ELSE r.f7 END AS OPTIONTYPE, r.f3 || r.f4 || r.f5 AS SECURITYNAME, "
               "r.f16::numeric AS TRADEPRICE, r.f16::numeric AS NETPRICE, CASE WHEN r.f14 = '1' THEN r.f15::numeric ELSE -r.f15::numeric END AS TRN_QTY, "
               "r.f14 AS BUYSELLIND, r.f2 AS TRADESTATUS, r.f18 AS ORGCLIENTID, p.PAR_CODE AS CLIENTCODE, r.f19 AS TMID, NULL AS TRN_CTCLID, "
               "'RL' AS BOOKTYPE, 'RL' AS BOOKTYPENAME, '01' AS MKT_TYPE, 'OPEN' AS OPENCLOSFLAG, 0 AS TRN_BROK, 'NN' AS BROKFLAG, 'Y' AS IMP_FLAG, "
               "r.LINE AS STAGE_LINE FROM floor_raw r JOIN %1 p ON p.SHORTNM = r.f18")
        .arg(t(QStringLiteral("PARTYMST")));
}

// The floor: the rows the import leaves, written from the file by the benchmark's own statements
// (bench::fileFloorMs).
void BM_FloorOfTheSameWrites(benchmark::State& state) {
    QSqlDatabase d = conn();
    if (!db::tableExists(d, kOwner, kStage)) {
        state.SkipWithError("the import has not staged the day");
        return;
    }
    for (auto _ : state) floorMs = bench::fileFloorMs(d, kOwner, kStage, QStringLiteral("TXT trade import"), txtFile(), 26, fileTrades());
}

BENCHMARK(BM_AltTxtImportFileToBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FloorOfTheSameWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    bench::GuiRun run(argc, argv);
    if (importMs > 0 && floorMs > 0) {
        const QByteArray what = QStringLiteral("TXT trade import of %L1 lines").arg(kTrades).toLatin1();
        bench::printRatioGoal(what.constData(), importMs / floorMs, 1.35, "its writes");
        std::printf("      %-44s %.1f s, floor %.1f s (%lld staged, %lld + %lld book rows)\n", "the run", importMs / 1000, floorMs / 1000,
                    count(kStage), count(QStringLiteral("SLBTRNMAST")), count(QStringLiteral("SLBCTRNMAST")));
        bench::printPeak(what.constData(), importPeakKb);
        bench::printGoal("TXT trade import peak RSS", QStringLiteral("%1 MB").arg(importPeakKb / 1024), "<= 200 MB", importPeakKb / 1024 <= 200);
    }
    if (importMs > 0) {
        const QString file = fileLegs();
        bench::checkResult("TXT trade import's book against the file's trades", bookLegs("SLBTRNMAST"), file);
        bench::checkResult("TXT trade import's main book against the file's trades", bookLegs("SLBCTRNMAST"), file);
    }
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
