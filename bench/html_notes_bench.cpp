// A day of 1,000,000 NFO trades of 10,000 clients, with contract numbers, bills, ledger and STT
// rows: the custodian contract-note window's All run (normal form), one HTML note per client, and
// the confirmation memo window's NSE notes of the same day and, the day moved to BFO, its BSE
// notes in the layout of 1 November 2013,
// beside a bare ordered scan of the same trades (the note's trade columns, by client and security,
// read to the program) in the same run, and the time of writing the same bytes to the same number
// of files. Every trade the scan reads must stand on the notes once. Needs PG* pointing at a running server (scripts/local-db start); works in a company
// schema of its own and temporary folders.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench_company.h"
#include "bench_support.h"
#include "notes/html/cust_note_run.h"
#include "notes/html/fo_memo_run.h"
#include "platform/db/db.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_HTMLNOTES");
const QDate kDay(2026, 12, 16);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

long& peakKb() {
    static long n = -1;
    return n;
}

QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "FOPARTYCONT", "PARTYTRN", "STTFILEFO", "FOBILL", "STNMAST", "BRANCHMST"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA") + " SET COMPANY = 'Bench Broker', STAXPER = 18, STAXPER8 = 18, STAXFORCEDATE = DATE '2017-07-01', "
                   "STAMPDUTYCONTROL = 'STAMP', STAXCD = 'STX', EXCH_WEBSITE = 'www.nseindia.com' WHERE coalesce(EXCHANGE, 'NFO') = 'NFO'");
    db::execute(d, "INSERT INTO " + t("STNMAST") + " (STN_CODE, STN_NAME, MEMBERID, STAXREGNO) VALUES ('N', 'NSE', '09876', 'ST001')");
    db::execute(d, "INSERT INTO " + t("BRANCHMST") + " (CODE, ADD1, ADD2, ADD3, ADD4) VALUES ('HO', '1 Street', 'Fort', 'Mumbai', '400001')");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD4, CITY, ITAXNO, BRANCHIND) "
                   "SELECT 'C' || c, 'Client ' || c, c || ' Hill Road', 'Bandra', 'West', 'Mumbai', "
                   "'ABCPS' || lpad(c::text, 4, '0') || 'K', 'HO' FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, CONTNO, CONTSLNO, EXCHANGE) "
                   "SELECT 'C' || c, ?, 'NF' || lpad(c::text, 6, '0'), c, 'NFO' FROM generate_series(1, ?) c",
                {kDay, clients()});
    bench::insertNfoDayTrades(d, t("SLBTRNMAST"), kDay, clients() * kTradesPerClient);
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, ETAX_CLIENT, TR_DATE, VALUE_DATE, TRN_TYPE, TRN_FLAG, SEGMENT, SETTNO, "
                   "SCRIPCD, CREDIT, DEBIT) "
                   "SELECT r.party, r.etax, ?, ?, 'F', r.flag, 'NFO', r.settno, r.scrip, r.credit, r.debit "
                   "FROM generate_series(1, ?) c CROSS JOIN LATERAL (VALUES "
                   "('C' || c, NULL, 'S', NULL, NULL, 0, 150), ('STX', 'C' || c, 'N', 'F', NULL, 2.5, 0), "
                   "('STAMP', 'C' || c, 'N', NULL, NULL, 1, 0), ('C' || c, NULL, 'F', NULL, 'F&OSTM', 0, 1)) "
                   "AS r(party, etax, flag, settno, scrip, credit, debit)",
                {kDay, kDay, clients()});
    db::execute(d, "INSERT INTO " + t("STTFILEFO") + " (RECORDTYPE, STTDATE, CLIENTCODE, TYPE, EXCHANGE, SYMBOL, EXPIRYDATE, SELL_VALUE, "
                   "STT_FUTURES, OPTION_SELL, STT_OPTION, TOTALSTT) "
                   "SELECT x.rt, ?, 'C' || c, 'E', 'NFO', x.sym, DATE '2026-12-30', 25000, 4.25, 1000, 0.5, x.stt "
                   "FROM generate_series(1, ?) c CROSS JOIN (VALUES ('20', NULL, 12.5), ('30', 'S1', 4.75), ('30', 'S2', 4.75)) x(rt, sym, stt)",
                {kDay, clients()});
    db::execute(d, "INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, STAX, NSETAX, STAMP, TAX1) "
                   "SELECT ?, 'C' || c, b || '/' || c, 'NFO', 2.5, 1.5, 1, 0.2 FROM generate_series(1, ?) c "
                   "CROSS JOIN (VALUES ('OPTDLY'), ('FDLY')) x(b)",
                {kDay, clients()});
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "FOPARTYCONT", "PARTYTRN", "STTFILEFO", "FOBILL"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

double timed(const std::function<void()>& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.elapsed();
}

// The bare scan: the note's trade columns of the day by client and security, read to the end.
double bareScan() {
    return timed([] {
        db::Query q(QSqlDatabase::database(QStringLiteral("bench")));
        q.streamRows();
        q.exec("SELECT CLIENTCODE, ORDERNO, ORDER_TIME, TRADENO, TRADE_TIME, SECURITYNAME, STRIKEPRICE, OPTIONTYPE, TRN_QTY, "
                   "TRADEPRICE, TRN_BROK FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ? ORDER BY CLIENTCODE, SECURITYNAME",
               {kDay});
        while (q.next())
            for (int c = 0; c < 11; ++c) benchmark::DoNotOptimize(q.value(c));
    });
}

// The trade numbers the notes under `folder` print (the day's trade numbers are 100000000 and up;
// nothing else on a note has nine digits from 100) held against those the scan reads: the first
// run of each kind only.
void checkTrades(const char* what, const QString& folder, bool first) {
    if (!first) return;
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
    static const QRegularExpression tradeNo(QStringLiteral("100[0-9]{6}"));
    bench::checkResult(what, bench::printedMatches(conn(), files, tradeNo),
                       bench::rowsChecksum(conn(), "SELECT TRADENO::bigint::text FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?", {kDay}));
}

// The floor of the files: the same bytes written to the same number of files.
double sameBytes(const QString& written) {
    QList<QByteArray> contents;
    QDirIterator it(written, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) contents << f.readAll();
    }
    QTemporaryDir out;
    return timed([&] {
        int n = 0;
        for (const QByteArray& c : contents) {
            QFile f(QDir(out.path()).filePath(QStringLiteral("n%1.html").arg(n++)));
            if (f.open(QIODevice::WriteOnly)) f.write(c);
        }
    });
}

// The runs' own peak, each counted from what the process holds before it (the floor of the files
// holds every note's bytes at once, and the heap keeps them unless given back) to right after it.
void startPeak() {
    malloc_trim(0);
    bench::resetPeak();
}
void runPeak() { peakKb() = std::max(peakKb(), bench::peakRss()); }

void BM_HtmlNotes(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        QTemporaryDir root;
        notes::CustNoteOptions o;
        o.exchange = QStringLiteral("NFO");
        o.root = root.path();
        o.allClients = true;
        o.note.taxBreakup = true;
        o.note.companyName = QStringLiteral("Bench Broker");
        QString folder;
        notes::CustNoteTally tally;
        startPeak();
        const double run = timed([&] { notes::generateContractNotes(o, kDay, kDay, folder, tally); });
        runPeak();
        checkTrades("HTML contract notes' trades against the scan's", root.path(), runs()["run"].empty());
        const double scan = bareScan();
        const double files = sameBytes(root.path());
        runs()["run"].push_back(run);
        runs()["run / scan"].push_back(run / scan);
        runs()["files"].push_back(files);
        runs()["notes"].push_back(tally.generated);
    }
}

BENCHMARK(BM_HtmlNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The confirmation memo window's notes of the exchange for every numbered client of the day,
// their time beside the scan's under the names `key` and "<key> / scan", their count under `count`.
void memoRuns(benchmark::State& state, const QString& exchange, bool bseNov2013, const QString& key, const QString& count) {
    for (auto _ : state) {
        QTemporaryDir root;
        notes::FoMemoNoteOptions o;
        o.exchange = exchange;
        o.bseNov2013 = bseNov2013;
        o.root = root.path();
        o.note.taxBreakup = true;
        o.note.companyName = QStringLiteral("Bench Broker");
        QString folder;
        notes::CustNoteTally tally;
        startPeak();
        const double run = timed([&] { notes::generateContractNotes(o, kDay, kDay, folder, tally); });
        runPeak();
        checkTrades(bseNov2013 ? "BSE 2013 memo notes' trades against the scan's" : "NSE memo notes' trades against the scan's", root.path(),
                    runs()[key].empty());
        const double scan = bareScan();
        runs()[key].push_back(run);
        runs()[key + QStringLiteral(" / scan")].push_back(run / scan);
        runs()[count].push_back(tally.generated);
    }
}

// The confirmation memo window's NSE note of the same day, every numbered client.
void BM_MemoNseNotes(benchmark::State& state) {
    conn();
    memoRuns(state, QStringLiteral("NFO"), false, QStringLiteral("memo run"), QStringLiteral("memo notes"));
}

BENCHMARK(BM_MemoNseNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The day's rows moved to BFO with the exchange's company and station rows; runs after the NFO
// benchmarks, which then find no trades.
void moveDayToBfo() {
    static bool moved = false;
    if (moved) return;
    const QSqlDatabase d = conn();
    for (const char* table : {"SLBTRNMAST", "FOPARTYCONT", "STTFILEFO", "FOBILL"})
        db::execute(d, QStringLiteral("UPDATE %1 SET EXCHANGE = 'BFO'").arg(t(table)));
    // The service-tax, stamp and control entries under the exchange's ledger letter.
    db::execute(d, "UPDATE " + t("PARTYTRN") + " SET SEGMENT = 'BFO', SETTNO = CASE WHEN PARTY_CD IN ('STX', 'STAMP') "
                   "OR SCRIPCD = 'F&OSTM' THEN 'X' ELSE SETTNO END");
    db::execute(d, "DELETE FROM " + t("PARA_FIXES") + " WHERE coalesce(EXCHANGE, 'BFO') = 'BFO'");
    db::execute(d, "INSERT INTO " + t("PARA_FIXES") + " (EXCHANGE, COMPANY, CONTADD1, PLACE, BFOSEBIREGNO, STAMPDUTYCONTROL, "
                   "EXCH_WEBSITE) VALUES ('BFO', 'Bench Broker', '1 Street', 'Mumbai', 'INB011111111', 'STAMP', 'www.bseindia.com')");
    db::execute(d, "INSERT INTO " + t("STNMAST") + " (STN_CODE, STN_NAME, MEMBERID, STAXREGNO) VALUES ('B', 'BSE', '3210', 'ST001')");
    for (const char* table : {"SLBTRNMAST", "FOPARTYCONT", "PARTYTRN", "STTFILEFO", "FOBILL"}) db::execute(d, "ANALYZE " + t(table));
    moved = true;
}

// The memo window's BSE notes of the same day in the layout of 1 November 2013, every numbered client.
void BM_MemoBseNotes(benchmark::State& state) {
    conn();
    moveDayToBfo();
    memoRuns(state, QStringLiteral("BFO"), true, QStringLiteral("bse run"), QStringLiteral("bse notes"));
}

BENCHMARK(BM_MemoBseNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    {
        bench::GuiRun run(argc, argv);
        const int trades = clients() * kTradesPerClient;
        if (!runs()["run"].empty()) {
            const QByteArray what = QStringLiteral("HTML contract notes, %L1 trades").arg(trades).toLatin1();
            bench::printRatioGoal(what.constData(), median(runs()["run / scan"]), 3, "the scan");
            std::printf("      %-44s %.1f s for %.0f notes; writing the same bytes to as many files: %.1f s (medians)\n", "the run",
                        median(runs()["run"]) / 1000, median(runs()["notes"]), median(runs()["files"]) / 1000);
        }
        if (!runs()["memo run"].empty()) {
            const QByteArray what = QStringLiteral("NSE notes of the memo window, %L1 trades").arg(trades).toLatin1();
            bench::printRatioGoal(what.constData(), median(runs()["memo run / scan"]), 3, "the scan");
            std::printf("      %-44s %.1f s for %.0f notes (median)\n", "the memo run", median(runs()["memo run"]) / 1000,
                        median(runs()["memo notes"]));
        }
        if (!runs()["bse run"].empty()) {
            const QByteArray what = QStringLiteral("BSE 2013 notes of the memo window, %L1 trades").arg(trades).toLatin1();
            bench::printRatioGoal(what.constData(), median(runs()["bse run / scan"]), 3, "the scan");
            std::printf("      %-44s %.1f s for %.0f notes (median)\n", "the BSE run", median(runs()["bse run"]) / 1000,
                        median(runs()["bse notes"]));
        }
        bench::printPeak("HTML contract notes", peakKb());
        db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
        db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    }
    return bench::exitCode();
}
