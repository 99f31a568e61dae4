// A year of ledger entries of 10,000 accounts (about 2,000,000 PARTYTRN rows and an opening entry
// each): the financial ledger of every account ("All Entries" with opening rows) built and written
// to report.txt as Dos Print does, beside the floor of the report's own work (its rows made, sorted
// and copied out) and, for what those add, a bare COPY of the same year's rows to a file, in the
// same run; the entries report.txt prints must be the floor's rows, with their running balances. Needs
// PG* pointing at a running server (scripts/local-db start); works in a company schema of its own
// and writes into a temporary program folder.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

#include "bench_company.h"
#include "bench_support.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "reports/ledgers/financial_ledger.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kEntriesPerAccount = 200;
const QString kOwner = QStringLiteral("BENCH_FINLED");
const QDate kFrom(2026, 4, 1);
const QDate kTo(2027, 3, 31);

qint64& reportBytes() {
    static qint64 n = 0;
    return n;
}
QString& reportPath() {
    static QString path;
    return path;
}
long& peakKb() {
    static long n = -1;
    return n;
}

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

// Accounts with an address, an opening entry the day before the year and 200 entries spread
// over the year: vouchers, bills and margin entries, debits and credits.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"PARTYMST", "PARTYTRN", "BALANCEFILE", "REPORTMSGFO"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, PHNOS, ITAXNO, "
                   "GROUPCODE, BRANCHIND) SELECT 'C' || c, 'Client ' || c, c || ' Hill Road', 'Bandra', 'Mumbai', '4000' || c % 100, "
                   "'022-' || lpad(c::text, 8, '0'), 'ABCDE' || lpad(c::text, 4, '0') || 'F', 'Sundry Debtors/Creditors', 'B' || c % 20 "
                   "FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("REPORTMSGFO") + " (REPORTTYPE, REPORTFOOTER) VALUES ('Financial Ledger', "
                   "'E.&O.E. Please check this statement and tell us of any difference within seven days.')");
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, NARR, DEBIT, CREDIT, TRN_TYPE) "
                   "SELECT 'C' || c, DATE '2026-03-31', 'Op.Balance', CASE WHEN c % 2 = 0 THEN 1000 + c ELSE 0 END, "
                   "CASE WHEN c % 2 = 1 THEN 500 + c ELSE 0 END, 'O' FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, VALUE_DATE, NARR, BILLNO, CHQNO, DEBIT, CREDIT, TRN_TYPE, "
                   "TRN_FLAG, SCRIPCD, SETTNO) "
                   "SELECT 'C' || (n % c.k + 1), DATE '2026-04-01' + (n / c.k) * 365 / ?, DATE '2026-04-01' + (n / c.k) * 365 / ?, "
                   "CASE n % 4 WHEN 0 THEN 'MTM Bill' WHEN 1 THEN 'Cheque received' WHEN 2 THEN 'F&O Daily Margin' ELSE 'Journal' END, "
                   "CASE n % 4 WHEN 0 THEN 'FDLY/' || n WHEN 1 THEN 'BRV' || n WHEN 2 THEN 'F&OMarg' ELSE 'JV' || n END, "
                   "CASE WHEN n % 4 = 1 THEN (100000 + n % 900000)::text END, "
                   "CASE WHEN n % 2 = 0 THEN round((n % 99991) * 0.37, 2) ELSE 0 END, "
                   "CASE WHEN n % 2 = 1 THEN round((n % 99989) * 0.41, 2) ELSE 0 END, "
                   "CASE n % 4 WHEN 0 THEN 'F' WHEN 2 THEN 'M' ELSE 'V' END, CASE WHEN n % 4 = 0 THEN 'S' END, "
                   "CASE WHEN n % 4 = 2 THEN 'F&OMAR' END, CASE WHEN n % 4 IN (0, 2) THEN 'F' END "
                   "FROM generate_series(0, ? - 1) n CROSS JOIN LATERAL (SELECT ?::int AS k) c",
                {kEntriesPerAccount, kEntriesPerAccount, clients() * kEntriesPerAccount, clients()});
    for (const char* table : {"PARTYMST", "PARTYTRN"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

// What Dos Print does: the report of every account built and written to report.txt.
double dosPrint() {
    QElapsedTimer timer;
    timer.start();
    ledgers::LedgerSelection s;
    s.from = kFrom;
    s.to = kTo;
    s.reportType = QStringLiteral("All Entries");
    s.activeOnly = false;
    const QString path = ledgers::writeLedgerText(s);
    const double ms = timer.elapsed();
    reportBytes() = QFileInfo(path).size();
    reportPath() = path;
    return ms;
}

// psql running its commands in one session: the milliseconds.
double psqlRun(const QStringList& commands) {
    QElapsedTimer timer;
    timer.start();
    QStringList args{QStringLiteral("-q")};
    for (const QString& c : commands) args << QStringLiteral("-c") << c;
    QProcess psql;
    psql.start(QStringLiteral("psql"), args);
    psql.waitForFinished(-1);
    if (psql.exitCode() != 0) std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
    return timer.elapsed();
}

// The year's rows copied out to a file as they stand.
double bareCopy(const QString& file) {
    return psqlRun({QStringLiteral("\\copy (SELECT * FROM %1 WHERE WDATE BETWEEN '2026-04-01' AND '2027-03-31') TO '%2'")
                        .arg(t("PARTYTRN"), file)});
}

// The report's own work, read once and copied out to a file by psql, which writes the rows as
// the server sends them and does nothing else with them: the rows the report prints, each account's
// opening balance (its entries before the year summed, where not zero) and the year's entries it
// keeps (not cancelled, no option MTM bills), sorted in its print order (account, date, the
// opening rows first, bill or cheque number, amounts), with its values (the amounts of entries
// without one as 0) and only the columns its layout prints; no joins (the report's join with the
// accounts is left out) and no running balance. Each part is sorted on its own and the two are
// merged, the way the server sorts them fastest: as one sort of both it plans no parallel sort.
// It runs with the report's settings (JIT off, work_mem 64MB), so that the sort is the one the
// report's statement can have.
QString ownRows() {
    const QString bill = QStringLiteral("coalesce(nullif(nullif(btrim(CHQNO), ''), '0'), BILLNO)");
    return QStringLiteral(
        "(SELECT PARTY_CD, DATE '2026-04-01' AS WDATE, 0 AS ORD, NULL::text AS BILL, CASE WHEN s < 0 THEN -s ELSE 0 END AS DEBIT, "
        "CASE WHEN s > 0 THEN s ELSE 0 END AS CREDIT, '***Opening Balance'::varchar AS NARR "
        "FROM (SELECT PARTY_CD, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) AS s FROM %1 WHERE WDATE < '2026-04-01' "
        "AND NOT starts_with(coalesce(BILLNO, ''), 'OPTMTM') GROUP BY PARTY_CD) o WHERE s <> 0 ORDER BY 1, 2, 3, 4, 5, 6) "
        "UNION ALL (SELECT PARTY_CD, WDATE, CASE WHEN NARR = '***Opening Balance' AND %2 IS NULL THEN 0 ELSE 1 END, %2, "
        "coalesce(DEBIT, 0), coalesce(CREDIT, 0), NARR FROM %1 WHERE WDATE BETWEEN '2026-04-01' AND '2027-03-31' "
        "AND coalesce(TRN_FLAG, '') <> 'X' AND NOT starts_with(coalesce(BILLNO, ''), 'OPTMTM') ORDER BY 1, 2, 3, 4, 5, 6) "
        "ORDER BY 1, 2, 3, 4, 5, 6").arg(t("PARTYTRN"), bill);
}
double ownWork(const QString& file) {
    return psqlRun({QStringLiteral("SET jit = off"), QStringLiteral("SET work_mem = '64MB'"),
                    QStringLiteral("\\copy (%1) TO '%2'").arg(ownRows(), file)});
}

// What both must print: each entry line of an account (its place among the entry lines, date,
// narration, bill or cheque number, debit, credit, running balance), as report.txt prints them in
// its order and as the floor's rows give them in theirs (account, date, opening row first, bill,
// amounts: no two entries of the benchmark's accounts share a date), the balance summed apart
// (an empty field is NULL on both sides).
QString printedEntries(const QString& path) {
    static const QRegularExpression entry(QStringLiteral("^[0-9]{2}-[0-9]{2}-[0-9]{4} ")), blanks(QStringLiteral("\\s+"));
    QString account;
    qint64 place = 0;
    return bench::fileRows(
        conn(), QStringLiteral("printed_entries"),
        QStringLiteral("LINE bigint, ACCOUNT text, WDATE text, NARR text, BILL text, DEBIT text, CREDIT text, BALANCE text"), {path},
        [&](const QString& line, QList<QStringList>& rows) {
            if (line.startsWith(QLatin1String("Account : "))) account = line.mid(10).section(QLatin1Char(' '), 0, 0);
            if (!entry.match(line).hasMatch()) return;
            QStringList rest = line.mid(41).split(blanks, Qt::SkipEmptyParts);
            if (rest.size() < 3) return;
            const QString balance = rest.takeLast(), credit = rest.takeLast(), debit = rest.takeLast();
            rows << QStringList{QString::number(++place), account, line.left(10), line.mid(11, 30).trimmed(), rest.join(QLatin1Char(' ')),
                                debit, credit, balance};
        },
        QStringLiteral("SELECT * FROM printed_entries"));
}
QString floorEntries() {
    const QString amount = QStringLiteral("to_char(%1, 'FM999999999990.00')");
    return bench::rowsChecksum(conn(), "SELECT row_number() OVER (ORDER BY PARTY_CD, WDATE, ORD, BILL, DEBIT, CREDIT), PARTY_CD, "
                                       "to_char(WDATE, 'DD-MM-YYYY'), btrim(left(NARR, 30)), nullif(BILL, ''), " +
                                           amount.arg(QLatin1String("DEBIT")) + ", " + amount.arg(QLatin1String("CREDIT")) + ", " +
                                           amount.arg(QLatin1String("sum(CREDIT - DEBIT) OVER (PARTITION BY PARTY_CD ORDER BY WDATE, ORD, BILL, "
                                                                    "DEBIT, CREDIT ROWS UNBOUNDED PRECEDING)")) +
                                           " FROM (" + ownRows() + ") f");
}

// The year's entries alone, sorted by account, date, bill number and amounts, as they stand:
// shown beside the floor, for what the report's keys, conditions and openings add to a sort.
double sortedEntries(const QString& file) {
    return psqlRun({QStringLiteral("SET jit = off"), QStringLiteral("SET work_mem = '64MB'"),
                    QStringLiteral("\\copy (SELECT PARTY_CD, WDATE, NARR, coalesce(nullif(nullif(btrim(CHQNO), ''), '0'), BILLNO) AS b, "
                                   "DEBIT, CREDIT FROM %1 WHERE WDATE <= '2027-03-31' ORDER BY PARTY_CD, WDATE, b, DEBIT, CREDIT) TO '%2'")
                        .arg(t("PARTYTRN"), file)});
}

// Every step writes a file of some 200 MB, which the kernel writes out later, during whichever step
// runs then: each timed step starts with the files before it on disk.
void settle() { ::sync(); }

// Each report run is paired with its floor (and the bare COPY) right after it, so that both meet the
// same load of a shared machine; the goal is the median of the pairs' ratios.
void BM_FinancialLedgerDosPrint(benchmark::State& state) {
    conn();
    QTemporaryDir dir;
    bench::resetPeak();
    settle();
    for (auto _ : state) {
        const double run = dosPrint();
        state.PauseTiming();
        const bool first = runs()["run"].empty();
        const QString printed = first ? printedEntries(reportPath()) : QString();
        settle();
        const double copy = bareCopy(dir.filePath(QStringLiteral("partytrn.copy")));
        settle();
        const double own = ownWork(dir.filePath(QStringLiteral("ledger.copy")));
        if (first) bench::checkResult("financial ledger's entries against its floor's", printed, floorEntries());
        settle();
        runs()["sorted"].push_back(sortedEntries(dir.filePath(QStringLiteral("sorted.copy"))));
        runs()["run"].push_back(run);
        runs()["copy"].push_back(copy);
        runs()["ratio"].push_back(run / copy);
        runs()["own"].push_back(own);
        runs()["own ratio"].push_back(run / own);
        settle();
        state.ResumeTiming();
    }
    peakKb() = bench::peakRss();
}

BENCHMARK(BM_FinancialLedgerDosPrint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    const double own = median(runs()["own"]);
    if (own > 0) {
        // The bare COPY is no floor: it copies every column of the year's rows, most of which the
        // report never reads, and the report ran below it. It is shown beside the goal.
        const QByteArray what = QStringLiteral("financial ledger vs its floor, %L1 rows").arg(clients() * kEntriesPerAccount).toLatin1();
        bench::printRatioGoal(what.constData(), median(runs()["own ratio"]), 1.3, "its floor", median(runs()["run"]), own);
        std::printf("      %-44s %.1f s, its floor %.1f s, bare COPY %.1f s (%.2fx), the entries sorted %.1f s (medians); "
                    "report.txt %.1f MB\n",
                    "Dos Print", median(runs()["run"]) / 1000, own / 1000, median(runs()["copy"]) / 1000, median(runs()["ratio"]),
                    median(runs()["sorted"]) / 1000, reportBytes() / 1048576.0);
        bench::printPeak(what.constData(), peakKb());
    }
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
