// The CTCL trade file of 1,000,000 lines (10,000 clients mapped by CTCL id and terminal, the
// transfer to the main book on) from file to committed trade book, through the loader
// (FOImport_New) and line by line (ConnectTONse_File), beside the floor measured in the same run:
// the rows a run writes (the staged rows and both legs in both books) written from the file by
// statements of the benchmark's own, which the run's rows must be. Each run starts from empty books
// and no staging table; the legs each leaves in both books must also be the file's trades, as a
// raw COPY of the file (untimed) reads them. Needs PG* pointing at a
// running server (scripts/local-db start); works in a company schema of its own.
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
#include "trades/import/ctcl_import.h"

namespace {

// VELMORA_BENCH_TRADES runs a smaller file.
const int kTrades = qEnvironmentVariableIsSet("VELMORA_BENCH_TRADES") ? qEnvironmentVariableIntValue("VELMORA_BENCH_TRADES") : 1000000;
constexpr int kClients = 10000;
const QString kOwner = QStringLiteral("BENCH_CTCL");
const QDate kDay(2026, 12, 16);
const QString kStage = QStringLiteral("FO16122026");

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}
QString ctclFile() { return scratch().filePath(QStringLiteral("ctcl_16122026.txt")); }

double loaderMs = 0, rowsMs = 0, loaderFloorMs = 0, rowsFloorMs = 0;
long loaderPeakKb = -1, rowsPeakKb = -1;

tradefile::SlbFile fileSpec() {
    tradefile::SlbFile spec;
    spec.day = kDay;
    spec.trades = kTrades;
    spec.clients = kClients;
    return spec;
}

// Client n trades on terminal T<n> with the CTCL id 1000000<n> followed by three more digits.
bool writeCtclFile() {
    const tradefile::SlbFile s = fileSpec();
    tradefile::ChunkedFile f(ctclFile());
    const QString date = QLocale::c().toString(s.day, QStringLiteral("dd MMM yyyy")).toUpper();
    for (int i = 0; i < s.trades; ++i) {
        const int client = i % s.clients;
        const QString time = tradefile::timeOf(i);
        f.add(QStringLiteral("%1,11,FUTSTK,S%2,30 DEC 2026,0,XX,,,,,T%3,,%4,%5,%6,,CID%7,%8,,,%9 %10,%9 %10,%11,,%9 %10,%12123\r\n")
                   .arg(100000000 + i)
                   .arg(i % s.symbols, 3, 10, QLatin1Char('0'))
                   .arg(client, 5, 10, QLatin1Char('0'))
                   .arg(1 + (i / 7) % 2)
                   .arg(1 + i % 500)
                   .arg(QString::number(100 + (i % 1000) / 8.0, 'f', 2))
                   .arg(client, 4, 10, QLatin1Char('0'))
                   .arg(s.member)
                   .arg(date)
                   .arg(time)
                   .arg(500000000 + i)
                   .arg(1000000 + client, 12, 10, QLatin1Char('0'))
                   .toLatin1());
    }
    return f.close();
}

QString t(const char* table) { return kOwner + QLatin1Char('.') + QLatin1String(table); }

QSqlDatabase conn() {
    static bool opened = false;
    if (!opened) {
        QSqlDatabase d = bench::slbImportCompany(kOwner, fileSpec(), 27);
        db::execute(d, QStringLiteral("INSERT INTO %1 (BRANCHCODE, CTCLID, CLIENTID) SELECT 'T' || lpad(g::text, 5, '0'), "
                                      "lpad((1000000 + g)::text, 12, '0'), 'CL' || lpad(g::text, 5, '0') FROM generate_series(0, %2) g")
                            .arg(t("FOBRANCHFILE"))
                            .arg(kClients - 1));
        // Counted, as a broker's terminal master long since is: written just before the first run,
        // its plans would otherwise depend on whether autovacuum has reached it yet.
        db::execute(d, QStringLiteral("ANALYZE %1").arg(t("FOBRANCHFILE")));
        // The transfer to the main book on; the exchange legs go to the broker code, the exchange's
        // clearing member.
        db::execute(d, QStringLiteral("UPDATE %1 SET TRFMAIN = 'Y', FOCMID = 'BRK' WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = 'NFO'").arg(t("PARA")));
        writeCtclFile();
        opened = true;
    }
    return QSqlDatabase::database(QStringLiteral("bench"));
}

void emptyBooks() {
    for (const char* book : {"SLBTRNMAST", "SLBCTRNMAST", "CONTRACTS"}) db::execute(conn(), QStringLiteral("TRUNCATE %1").arg(t(book)));
    db::execute(conn(), QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(kOwner, kStage));
}

qint64 bookRows() { return db::scalar(conn(), QStringLiteral("SELECT count(*) FROM %1").arg(t("SLBTRNMAST"))).toLongLong(); }

// The file's trades as the day's staged rows, from its lines in floor_raw r (bench::fileFloorMs):
// the trade number (field 1), status (2), instrument (3), symbol (4), expiry (5, as 30 DEC 2026),
// strike (6), option type (7), terminal (12, the user), side (14: 1 bought, 2 sold), quantity
// (15), price (16), the client's id (18), the member (19), the trade's and the order's day and time
// (22, 26: "16 DEC 2026 09:00:00"), the order number (24) and the CTCL id (27), whose first twelve
// digits with the terminal name the client in the terminal master; the contract named by
// instrument, symbol and expiry; a regular lot book's open trades without brokerage, taken into
// the books; the line-by-line reader stages them with the brokerage flag NN, the loader with none.
QString fileTrades(bool loader) {
    return QStringLiteral(
               "SELECT r.f1::numeric AS TRADENO, r.f24::numeric AS ORDERNO, r.f12 AS USERID, to_date(left(r.f22, 11), 'DD MON YYYY') AS TRADE_DATE, "
               "substr(r.f22, 13) AS TRADE_TIME, substr(r.f26, 13) AS ORDER_TIME, r.f3 AS INSTRUMENT_TYPE, r.f4 AS SYMBOL, "
               "to_date(r.f5, 'DD MON YYYY') AS EXPIRYDATE, r.f6::numeric AS STRIKEPRICE, CASE WHEN left(r.f3, 3) = 'FUT' THEN 'FX' ELSE r.f7 END AS OPTIONTYPE, "
               "r.f3 || r.f4 || replace(r.f5, ' ', '') AS SECURITYNAME, r.f16::numeric AS TRADEPRICE, r.f16::numeric AS NETPRICE, "
               "CASE WHEN r.f14 = '1' THEN r.f15::numeric ELSE -r.f15::numeric END AS TRN_QTY, r.f14 AS BUYSELLIND, r.f2 AS TRADESTATUS, "
               "r.f18 AS ORGCLIENTID, b.CLIENTID AS CLIENTCODE, r.f19 AS TMID, r.f27 AS TRN_CTCLID, 'RL' AS BOOKTYPE, 'RL' AS BOOKTYPENAME, "
               "'01' AS MKT_TYPE, 'OPEN' AS OPENCLOSFLAG, 0 AS TRN_BROK, %2 AS BROKFLAG, 'Y' AS IMP_FLAG, r.LINE AS STAGE_LINE "
               "FROM floor_raw r JOIN %1 b ON b.BRANCHCODE = r.f12 AND b.CTCLID = left(r.f27, 12)")
        .arg(t("FOBRANCHFILE"), loader ? QStringLiteral("NULL") : QStringLiteral("'NN'"));
}

// The floor: the rows the run wrote, written from the file by the benchmark's own statements into a
// staging table of the same definition and into the books themselves (bench::fileFloorMs).
double floorMs(bool loader) {
    return bench::fileFloorMs(conn(), kOwner, kStage, QLatin1String(loader ? "FOImport_New" : "ConnectTONse_File"), ctclFile(), 27,
                              fileTrades(loader));
}

trades::AltImportFields fields() {
    trades::AltImportFields f;
    f.reader = QStringLiteral("ConnectTONse_File");
    f.tradeDate = QStringLiteral("16-12-2026");
    f.exchange = QStringLiteral("NFO");
    f.fileName = ctclFile();
    f.proAccount = QStringLiteral("PRO1");
    f.brokerCode = QStringLiteral("BRK");
    f.memberId = QStringLiteral("12345");
    f.brokerage = false;
    return f;
}

// What a book's legs and the file's lines agree on: each trade's number, client (mapped by its
// terminal and CTCL id; the exchange's for the other leg), symbol, expiry, quantity (bought on
// side 1, sold on 2, the other leg the opposite), price, order number and date.
QString bookLegs(const char* book) {
    return bench::rowsChecksum(conn(), QStringLiteral("SELECT TRADENO, CLIENTCODE, SYMBOL, EXPIRYDATE, trim_scale(TRN_QTY), trim_scale(TRADEPRICE), "
                                                      "ORDERNO, TRADE_DATE FROM %1").arg(t(book)));
}
QString fileLegs() {
    static QString legs;
    if (!legs.isEmpty()) return legs;
    if (bench::rawCopyMs(conn(), kOwner, ctclFile()) < 0) return {};  // nothing to hold the books to
    legs = bench::rowsChecksum(
        conn(), QStringLiteral("SELECT r.F1::bigint, l.CODE, r.F4, to_date(r.F5, 'DD MON YYYY'), trim_scale(l.Q), trim_scale(r.F16::numeric), "
                               "r.F24::bigint, to_date(left(r.F22, 11), 'DD MON YYYY') FROM %1 r JOIN %2 b ON b.BRANCHCODE = r.F12 AND "
                               "b.CTCLID = left(r.F27, 12) CROSS JOIN LATERAL (SELECT CASE WHEN r.F14 = '1' THEN r.F15::numeric ELSE -r.F15::numeric "
                               "END AS Q) q CROSS JOIN LATERAL (VALUES (b.CLIENTID, q.Q), ('BRK', -q.Q)) l(CODE, Q)")
                    .arg(t("RAW_TRADES"), t("FOBRANCHFILE")));
    return legs;
}

void run(benchmark::State& state, bool loader, double* ms, double* floor, long* peak) {
    conn();
    ui::Recorder answers;
    for (auto _ : state) {
        state.PauseTiming();
        emptyBooks();
        bench::resetPeak();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        trades::ImportContext ctx = trades::ImportContext::fromSession();
        // Each step's time, for finding where the run spends it.
        bench::StepClock clock;
        ctx.status = [&](const QString& caption) { clock.next(caption); };
        const trades::TradeImportResult r = loader ? trades::FOImport_New(ctx, fields()) : trades::runAltTradeImport(ctx, fields());
        *ms = timer.nsecsElapsed() / 1e6;
        clock.done();
        *peak = bench::peakRss();
        bench::dumpRows(conn(), kOwner, loader ? QStringLiteral("loader") : QStringLiteral("rows"),
                        {kStage, QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBCTRNMAST")});
        if (!r.committed || bookRows() != 2LL * kTrades) {
            state.SkipWithError(qPrintable(QStringLiteral("the import did not book every trade (%1 rows)").arg(bookRows())));
            break;
        }
        state.PauseTiming();
        *floor = floorMs(loader);
        if (state.iterations() == 0) {
            const QByteArray what = QByteArray(loader ? "FOImport_New" : "ConnectTONse_File") + "'s %1 against the file's trades";
            bench::checkResult(QString::fromLatin1(what).arg(QStringLiteral("book")).toLatin1().constData(), bookLegs("SLBTRNMAST"), fileLegs());
            bench::checkResult(QString::fromLatin1(what).arg(QStringLiteral("main book")).toLatin1().constData(), bookLegs("SLBCTRNMAST"), fileLegs());
        }
        state.ResumeTiming();
    }
}

void BM_FOImport_New(benchmark::State& state) { run(state, true, &loaderMs, &loaderFloorMs, &loaderPeakKb); }
void BM_ConnectTONse_File(benchmark::State& state) { run(state, false, &rowsMs, &rowsFloorMs, &rowsPeakKb); }

BENCHMARK(BM_FOImport_New)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ConnectTONse_File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void report(const char* reader, double ms, double floor, long peakKb) {
    if (ms <= 0 || floor <= 0) return;
    const QByteArray what = QStringLiteral("%1 of %L2 CTCL lines").arg(QLatin1String(reader)).arg(kTrades).toLatin1();
    bench::printRatioGoal(what.constData(), ms / floor, 1.6, "INSERT ... SELECT of its rows");
    std::printf("      %-44s %.1f s, floor %.1f s\n", "the run", ms / 1000, floor / 1000);
    bench::printPeak(what.constData(), peakKb);
    if (peakKb >= 0) bench::printGoal((what + " peak RSS").constData(), QStringLiteral("%1 MB").arg(peakKb / 1024), "<= 200 MB", peakKb <= 200 * 1024);
}

}  // namespace

int main(int argc, char** argv) {
    bench::GuiRun run(argc, argv);
    report("FOImport_New", loaderMs, loaderFloorMs, loaderPeakKb);
    report("ConnectTONse_File", rowsMs, rowsFloorMs, rowsPeakKb);
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
