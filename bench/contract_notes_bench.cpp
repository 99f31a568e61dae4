// A day of 1,000,000 trades of 10,000 clients (options and futures-type, with ledger, STT and bill
// rows): the contract numbering of the day beside its writes done plainly (one INSERT ... SELECT of
// the same numbers, which must be the numbering's), then the reference, scrip-wise, KEZ, LUMBO,
// PRAVEL_NEW (stamp duty from the ledger) and MERIDO text notes written to report.txt, each beside
// a bare scan of the same trades (a trade line's columns, read to the end; every trade the scan
// reads must stand on the notes once) and one GROUP BY client, in the same run. Needs PG* pointing
// at a running server (scripts/local-db start); works in a company schema of its own and a
// temporary program folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "bench_company.h"
#include "bench_support.h"
#include "common/session.h"
#include "notes/text/contract_note_run.h"
#include "notes/text/contract_numbering.h"
#include "notes/text/layouts.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_CONTNOTES");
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
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "FOPARTYCONT", "PARTYTRN", "STTFILEFO", "FOBILL"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA") + " SET FOCONTINITDATE = NULL, STAXPER = 18, STAXPER8 = 18, STAXFORCEDATE = DATE '2017-07-01', "
                   "STAMPDUTYCONTROL = 'STAMP', STAXCD = 'STX'");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD4, CITY, PINCODE, ITAXNO, "
                   "BRANCHIND, FOCONTGEN) SELECT 'C' || c, 'Client ' || c, c || ' Hill Road', 'Bandra', 'West', 'Mumbai', '400050', "
                   "'ABCPS' || lpad(c::text, 4, '0') || 'K', 'HO', 'Y' FROM generate_series(1, ?) c",
                {clients()});
    bench::insertNfoDayTrades(d, t("SLBTRNMAST"), kDay, clients() * kTradesPerClient);
    // The day's ledger rows: the option and daily bills, service tax, stamp duty; STT and bills.
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, ETAX_CLIENT, TR_DATE, VALUE_DATE, BILLNO, TRN_TYPE, TRN_FLAG, SEGMENT, "
                   "SCRIPCD, SETTNO, CREDIT, DEBIT, STAX, WNSETAX) "
                   "SELECT r.party, r.etax, ?, ?, r.bill, 'F', r.flag, 'NFO', r.scrip, r.settno, r.credit, r.debit, r.stax, r.wnsetax "
                   "FROM generate_series(1, ?) c CROSS JOIN LATERAL (VALUES "
                   "('C' || c, NULL, 'OPTDLY/' || c, 'S', NULL, NULL, 0, 100, NULL, 1.25), "
                   "('C' || c, NULL, 'FDLY/' || c, 'S', NULL, NULL, 0, 50, NULL, 0.75), "
                   "('ETAX', 'C' || c, 'OPTDLY/' || c, 'S', NULL, NULL, 0, 0, 2.5, NULL), "
                   "('STX', 'C' || c, 'OPTDLY/' || c, 'S', NULL, NULL, 2.5, 0, NULL, NULL), "
                   "('STAMP', 'C' || c, 'OPTDLY/' || c, 'S', NULL, NULL, 1, 0, NULL, NULL), "
                   "('C' || c, NULL, 'STAMP/' || c, 'F', 'F&OSTM', 'F&O', 0, 1, NULL, NULL)) "
                   "AS r(party, etax, bill, flag, scrip, settno, credit, debit, stax, wnsetax)",
                {kDay, kDay, clients()});
    db::execute(d, "INSERT INTO " + t("STTFILEFO") + " (RECORDTYPE, STTDATE, CLIENTCODE, TYPE, EXCHANGE, TOTALSTT) "
                   "SELECT '20', ?, 'C' || c, 'E', 'NFO', 12.5 FROM generate_series(1, ?) c",
                {kDay, clients()});
    db::execute(d, "INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, STAX) "
                   "SELECT ?, 'C' || c, b || '/' || c, 'NFO', 2.5 FROM generate_series(1, ?) c CROSS JOIN (VALUES ('OPTDLY'), ('FDLY')) x(b)",
                {kDay, clients()});
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "PARTYTRN", "STTFILEFO", "FOBILL"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

notes::ContractNoteFilter day() {
    notes::ContractNoteFilter f;
    f.dateFrom = f.dateTo = kDay.toString(QStringLiteral("dd-MM-yyyy"));
    f.exchange = QStringLiteral("NFO");
    return f;
}

double timed(const std::function<void()>& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.elapsed();
}

// The bare scan: a trade line's columns of the day, read to the end.
double bareScan() {
    return timed([] {
        db::Query q(QSqlDatabase::database(QStringLiteral("bench")));
        q.streamRows();
        q.exec("SELECT ORDERNO, ORDER_TIME, TRADENO, TRADE_TIME, SECURITYNAME, TRN_QTY, TRADEPRICE, TRN_BROK FROM " + t("SLBTRNMAST") +
                   " WHERE TRADE_DATE = ?",
               {kDay});
        while (q.next())
            for (int c = 0; c < 8; ++c) benchmark::DoNotOptimize(q.value(c));
    });
}

double groupByClient() {
    return timed([] {
        db::Query q(QSqlDatabase::database(QStringLiteral("bench")),
                    "SELECT CLIENTCODE, sum(TRN_QTY), sum(TRN_QTY * TRADEPRICE), sum(TRN_BROK) FROM " + t("SLBTRNMAST") +
                        " WHERE TRADE_DATE = ? GROUP BY CLIENTCODE",
                    {kDay});
        while (q.next())
            for (int c = 0; c < 4; ++c) benchmark::DoNotOptimize(q.value(c));
    });
}

// The floor of the numbering: the day's numbers written by one INSERT ... SELECT, from an empty
// table as the numbering found it: a note per client of the day taking notes (brought-forward and
// carried-forward trades alone give none), numbered from 1 by branch, group and name (empty ones
// last), with the client's address of the day, apostrophes taken out of its lines and city.
double numberingFloor() {
    const QSqlDatabase d = conn();
    db::execute(d, "TRUNCATE " + t("FOPARTYCONT"));
    const auto noQuote = [](const char* column) { return QStringLiteral("replace(p.%1, '''', '')").arg(QLatin1String(column)); };
    return timed([&] {
        db::execute(d, "INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, CONTNO, CONTSLNO, EXCHANGE, CONT_ADD1, CONT_ADD2, CONT_ADD3, "
                       "CONT_ADD4, CONT_CITY, CONT_PIN, CONT_STATE, CONT_PHNOS, CONT_MOBILENOS, CONT_EMAILNO) "
                       "SELECT p.PAR_CODE, c.TRADE_DATE, 'NSE/FO' || c.n, c.n, 'NFO', " + noQuote("PAR_ADD1") + ", " + noQuote("PAR_ADD2") + ", " +
                       noQuote("PAR_ADD3") + ", " + noQuote("PAR_ADD4") + ", " + noQuote("CITY") +
                       ", p.PINCODE, p.STATE, p.PHNOS, p.MOBILENOS, p.EMAILNO FROM (SELECT c.CLIENTCODE, c.TRADE_DATE, "
                       "row_number() OVER (ORDER BY c.TRADE_DATE, nullif(p.BRANCHIND, '') NULLS LAST, nullif(p.GROUPCLIENT, '') NULLS LAST, "
                       "nullif(p.PAR_NAME, '') NULLS LAST) AS n FROM (SELECT DISTINCT CLIENTCODE, TRADE_DATE FROM " + t("SLBTRNMAST") +
                       " WHERE TRADE_DATE = ? AND coalesce(EXCHANGE, 'NFO') = 'NFO' AND TRADESTATUS NOT IN ('BF', 'CF')) c JOIN " + t("PARTYMST") +
                       " p ON p.PAR_CODE = c.CLIENTCODE WHERE p.FOCONTGEN = 'Y') c JOIN " + t("PARTYMST") + " p ON p.PAR_CODE = c.CLIENTCODE",
                    {kDay});
    });
}

// The day's contract notes as numbered (their row serials aside).
QString numbers() { return bench::rowsChecksum(conn(), "SELECT to_jsonb(f) - 'rowid' FROM " + t("FOPARTYCONT") + " f"); }

// The trade numbers the notes of report.txt print (the day's trade numbers are 100000000 and up;
// nothing else on a note has nine digits from 100), one row each, and those the scan reads.
QString printedTrades(const QString& path) {
    static const QRegularExpression tradeNo(QStringLiteral("100[0-9]{6}"));
    return bench::printedMatches(conn(), {path}, tradeNo);
}
QString scannedTrades() {
    return bench::rowsChecksum(conn(), "SELECT TRADENO::bigint::text FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?", {kDay});
}

// The floor of a layout's run: its own trade statement (the trade lines' columns joined to the
// day's contracts and charges, in the notes' order) with its rows fetched to the end as the run
// fetches them (through COPY), and the values its rows share with their contract, no value read
// and nothing written.
double statementAlone(const notes::TextLayout& layout) {
    QSqlDatabase d = QSqlDatabase::database(QStringLiteral("bench"));
    const notes::RunStatements st = layout.statements(d, kOwner, day());
    return timed([&] {
        db::Transaction tx(d);
        db::LocalSettings::untilTransactionEnds(d, notes::tradeStatementSettings());
        if (!st.contractValues.sql.isEmpty())
            for (db::Query v(d, st.contractValues.sql, st.contractValues.args); v.next();) {
            }
        for (db::CopyRows rows(d, st.trades.sql, st.trades.args); rows.next();) {
        }
        tx.commit();
    });
}

void measure(const char* name, const std::function<void()>& f, const notes::TextLayout* layout = nullptr) {
    const double run = timed(f);
    const double scan = bareScan();
    const double group = groupByClient();
    runs()[QString::fromLatin1(name)].push_back(run);
    runs()[QString::fromLatin1(name) + " / scan"].push_back(run / scan);
    runs()[QString::fromLatin1(name) + " / group"].push_back(run / group);
    if (layout) runs()[QString::fromLatin1(name) + " statement / scan"].push_back(statementAlone(*layout) / scan);
}

void measureLayout(const char* name, const notes::TextLayout& layout) {
    const QString path = QDir(files::programFolder()).filePath(QStringLiteral("report.txt"));
    const bool first = runs()[QString::fromLatin1(name)].empty();
    measure(name, [&] { notes::runTextLayout(layout, conn(), kOwner, day(), path, {}); }, &layout);
    if (first) bench::checkResult((QByteArray(name) + "'s trades against the scan's").constData(), printedTrades(path), scannedTrades());
}

// The numbering beside its floor, each from the empty table, and beside the scan and the GROUP BY;
// the numbers of each are checked once. The numbering's own numbers stay for the notes.
void measureNumbering() {
    const QSqlDatabase d = conn();
    const bool first = runs()["numbering"].empty();
    db::execute(d, "TRUNCATE " + t("FOPARTYCONT"));
    measure("numbering", [&] { notes::Gen_Cont(d, kOwner, day(), QStringLiteral("Bench Broker")); });
    const QString run = first ? numbers() : QString();
    const double floor = numberingFloor();
    runs()["numbering floor"].push_back(floor);
    runs()["numbering / floor"].push_back(runs()["numbering"].back() / floor);
    if (first) bench::checkResult("numbering's contract numbers against its floor's", run, numbers());
    db::execute(d, "TRUNCATE " + t("FOPARTYCONT"));
    notes::Gen_Cont(d, kOwner, day(), QStringLiteral("Bench Broker"));
}

void BM_ContractNotes(benchmark::State& state) {
    QSqlDatabase d = conn();
    bench::resetPeak();
    for (auto _ : state) {
        measureNumbering();
        measureLayout("reference note", notes::brunaLayout());
        measureLayout("scrip-wise note", notes::scripWiseLayout());
        measureLayout("KEZ note", *notes::findLayout(QStringLiteral("KEZ")));
        // The most look-ups: five bill kinds and the day's posted net.
        measureLayout("LUMBO note", *notes::findLayout(QStringLiteral("LUMBO")));
        // No stamp-duty effect date: the stamp duty of every note comes from the ledger.
        measureLayout("PRAVEL_NEW note", *notes::findLayout(QStringLiteral("PRAVEL_NEW")));
        measureLayout("MERIDO note", *notes::findLayout(QStringLiteral("MERIDO")));
    }
    peakKb() = bench::peakRss();
}

BENCHMARK(BM_ContractNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runBenchmarks();
    const int trades = clients() * kTradesPerClient;
    for (const char* name : {"numbering", "reference note", "scrip-wise note", "KEZ note", "LUMBO note", "PRAVEL_NEW note",
                             "MERIDO note"}) {
        const QString n = QString::fromLatin1(name);
        if (runs()[n].empty()) continue;
        const QByteArray what = QStringLiteral("%1, %L2 trades").arg(n).arg(trades).toLatin1();
        if (n == QLatin1String("numbering"))
            bench::printRatioGoal(what.constData(), median(runs()[n + " / floor"]), 3, "its writes", median(runs()[n]),
                                  median(runs()[n + " floor"]));
        else
            bench::printRatioGoal(what.constData(), median(runs()[n + " / scan"]), 3, "the scan");
        std::printf("      %-44s %.1f s; %.2fx the GROUP BY client (medians)\n", "the run", median(runs()[n]) / 1000,
                    median(runs()[n + " / group"]));
        if (!runs()[n + " statement / scan"].empty())
            std::printf("      %-44s %.2fx the scan (median)\n", "floor: its trade statement, rows fetched",
                        median(runs()[n + " statement / scan"]));
    }
    bench::printPeak("contract notes", peakKb());
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
