// Two files for outside systems over a day of 1,000,000 records of 10,000 clients, each beside its
// floor in the same run: the Tessal position file of 1,000,000 open trades beside one bare GROUP BY
// of the same trades by client and contract, read to the end; and the journal export of the
// 1,000,000 entries of a month's ledger not yet exported (among others of the month exported
// before, and of the month before with flags of every kind) beside a bare COPY TO of the same rows
// into a file and one UPDATE flagging them. The positions the file holds must be the open groups of
// that GROUP BY, at their closing prices; the journal's lines, in their order, and the ledger's
// export flags must be the floor's. Needs PG* pointing at a running server (scripts/local-db
// start); works in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <libpq-fe.h>

#include "bench_company.h"
#include "bench_support.h"
#include "exports/outside/financial_files.h"
#include "exports/outside/tessal_files.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace {

using bench::clients;

constexpr int kRecords = 1000000;
// The ledger's entries: those of the month, of which every fifth was exported before and every
// other fifth flagged "N" (not exported either), and those of the month before, flagged alike.
constexpr int kMonthEntries = kRecords / 4 * 5;
constexpr int kEarlierEntries = 100000;
const QString kOwner = QStringLiteral("BENCH_OUTSIDE");
const QDate kDay(2026, 12, 16);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }
QSqlDatabase bench_db() { return QSqlDatabase::database(QStringLiteral("bench")); }
QString file(const char* name) { return QDir(files::programFolder()).filePath(QLatin1String(name)); }

std::map<QString, std::vector<double>> positionRuns, journalRuns;

// The NFO day's trades, open on the day, priced at its closing prices; the ledger's entries over
// the month and the month before, with their export flags as the runs start (BENCH_FLAGS).
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return bench_db();
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "FODAILYPRICE", "PARTYTRN", "PARA"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "INSERT INTO " + t("PARA") + " (NSETRDID, FOCMID, EXCHANGE) VALUES ('TM01', 'CM99', 'NFO')");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, SHORTNM, BRANCHIND, GROUPCODE) "
                   "SELECT 'C' || n, 'Client ' || n, CASE WHEN n % 2 = 0 THEN 'S' || n END, 'B' || n % 20, 'Sundry Debtors/Creditors' "
                   "FROM generate_series(1, ?) n",
                {clients()});
    bench::insertNfoDayTrades(d, t("SLBTRNMAST"), kDay, kRecords);
    db::execute(d, "INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, OPTIONTYPE, STRIKEPRICE, CLOSPRICE, EXCHANGE) "
                   "SELECT DISTINCT ?::date, SECURITYNAME, OPTIONTYPE, STRIKEPRICE, 100.5, 'NFO' FROM " + t("SLBTRNMAST"),
                {kDay});
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, BILLNO, DEBIT, CREDIT, EXP_FLAG) "
                   "SELECT 'C' || (n % ? + 1), CASE WHEN n < ? THEN DATE '2026-12-01' + n % 28 ELSE DATE '2026-11-01' + n % 30 END, "
                   "'FDLY/' || n, n % 1000, n % 7 * 0.25, CASE n % 5 WHEN 0 THEN 'Y' WHEN 1 THEN 'N' END FROM generate_series(0, ? - 1) n",
                {clients(), kMonthEntries, kMonthEntries + kEarlierEntries});
    db::execute(d, "DROP TABLE IF EXISTS " + t("BENCH_FLAGS"));
    db::execute(d, "CREATE TABLE " + t("BENCH_FLAGS") + " (ROWID bigint PRIMARY KEY, EXP_FLAG varchar)");
    db::execute(d, "INSERT INTO " + t("BENCH_FLAGS") + " SELECT ROWID, EXP_FLAG FROM " + t("PARTYTRN"));
    for (const char* table : {"SLBTRNMAST", "PARTYTRN", "FODAILYPRICE", "PARTYMST"}) db::execute(d, QStringLiteral("VACUUM ANALYZE ") + t(table));
    ready = true;
    return d;
}

// The floor of the position file: the trades summed by client and contract, every row read.
double bareGroupBy() {
    QElapsedTimer timer;
    timer.start();
    db::Query q(bench_db());
    q.streamRows();
    q.exec("SELECT CLIENTCODE, SECURITYNAME, STRIKEPRICE, OPTIONTYPE, sum(TRN_QTY) FROM " + t("SLBTRNMAST") +
           " WHERE EXPIRYDATE >= ? AND TRADE_DATE <= ? GROUP BY 1, 2, 3, 4",
           {kDay, kDay});
    qint64 rows = 0;
    while (q.next()) ++rows;
    return rows > 0 ? timer.elapsed() : -1;
}

// What the position file and the GROUP BY agree on: per client and contract (strike and option
// type), the open quantity and the day's closing price, numbers without trailing zeros.
QString filePositions() {
    return bench::fileRows(
        bench_db(), QStringLiteral("filed_positions"), QStringLiteral("CLIENT text, CONTRACT text, STRIKE numeric, OPT text, PRICE numeric, QTY numeric"),
        {file("nse.txt")},
        [](const QString& line, QList<QStringList>& rows) {
            const QStringList f = line.split(QLatin1Char(','));
            if (f.size() >= 10) rows << QStringList{f[9], f[3], f[6], f[5], f[7], f[8]};
        },
        QStringLiteral("SELECT CLIENT, CONTRACT, trim_scale(STRIKE), OPT, trim_scale(PRICE), trim_scale(QTY) FROM filed_positions"));
}
QString groupedPositions() {
    return bench::rowsChecksum(bench_db(),
                               "SELECT g.CLIENTCODE, g.SECURITYNAME, trim_scale(g.STRIKEPRICE), g.OPTIONTYPE, trim_scale(p.CLOSPRICE), trim_scale(g.Q) "
                               "FROM (SELECT CLIENTCODE, SECURITYNAME, STRIKEPRICE, OPTIONTYPE, sum(TRN_QTY) AS Q FROM " + t("SLBTRNMAST") +
                                   " WHERE EXPIRYDATE >= ? AND TRADE_DATE <= ? GROUP BY 1, 2, 3, 4) g JOIN " + t("FODAILYPRICE") +
                                   " p ON p.WDATE = ? AND p.CONTNAME = g.SECURITYNAME AND p.STRIKEPRICE = g.STRIKEPRICE AND p.OPTIONTYPE = g.OPTIONTYPE "
                                   "WHERE g.Q <> 0",
                               {kDay, kDay, kDay});
}

// What the journal and its floor agree on, line by line in the order of the file: each line's
// place, its record and voucher type ("U", "Journal"), and the entry's date, bill, account, amount
// and side (credit less debit: "C" when not below 0, else "D" of its absolute value), as the
// journal ("U|yyyymmdd|bill|Journal|account|amount|C or D") and the floor's COPY text of the
// entries in their order (date, then entry) write them; and the ledger's export flags each leaves.
QString journalEntries(const QString& path, bool journal) {
    qint64 place = 0;
    return bench::fileRows(
        bench_db(), QStringLiteral("journal_entries"),
        QStringLiteral("LINE bigint, RECORD text, WDATE date, BILLNO text, VOUCHER text, PARTY_CD text, AMOUNT numeric, SIDE text"), {path},
        [journal, &place](const QString& line, QList<QStringList>& rows) {
            const QStringList f = line.split(journal ? QLatin1Char('|') : QLatin1Char('\t'));
            const QString n = QString::number(++place);
            if (journal && f.size() == 7)
                rows << QStringList{n} + f;
            else if (!journal && f.size() == 4)
                rows << QStringList{n, QStringLiteral("U"), f[0], f[1], QStringLiteral("Journal"), f[2],
                                    f[3].startsWith(QLatin1Char('-')) ? f[3].mid(1) : f[3], f[3].startsWith(QLatin1Char('-')) ? "D" : "C"};
            else  // a line of neither shape: held whole, to differ
                rows << QStringList{n, line, QString(), QString(), QString(), QString(), QString(), QString()};
        },
        QStringLiteral("SELECT LINE, RECORD, WDATE, BILLNO, VOUCHER, PARTY_CD, trim_scale(AMOUNT), SIDE FROM journal_entries"));
}
// The ledger's export flags as the runs start.
void startingFlags() {
    db::execute(bench_db(), "UPDATE " + t("PARTYTRN") + " p SET EXP_FLAG = f.EXP_FLAG FROM " + t("BENCH_FLAGS") +
                                " f WHERE f.ROWID = p.ROWID AND p.EXP_FLAG IS DISTINCT FROM f.EXP_FLAG");
}
QString exportFlags() { return bench::rowsChecksum(bench_db(), "SELECT ROWID, EXP_FLAG FROM " + t("PARTYTRN")); }

std::map<QString, QString> checked;

bool positionFile() {
    outside::PositionFileRequest r{kDay, kDay, QStringLiteral("NFO"), {}, {}, {}, false, false};
    return outside::writePositionFile(bench_db(), kOwner, r, file("nse.txt")) > 0;
}

PGconn* pg(const QSqlDatabase& d) { return *static_cast<PGconn* const*>(d.driver()->handle().constData()); }

// The floor of the journal: the same rows by COPY TO into a file, and one UPDATE flagging them,
// in one transaction.
double bareCopyAndUpdate() {
    QSqlDatabase d = bench_db();
    startingFlags();
    QElapsedTimer timer;
    timer.start();
    db::Transaction tx(d);
    const QByteArray copy = ("COPY (SELECT WDATE, BILLNO, PARTY_CD, coalesce(CREDIT, 0) - coalesce(DEBIT, 0) FROM " + t("PARTYTRN") +
                             " WHERE WDATE BETWEEN '2026-12-01' AND '2026-12-31' AND coalesce(EXP_FLAG, '') <> 'Y' ORDER BY WDATE, ROWID) TO STDOUT")
                                .toUtf8();
    PGresult* res = PQexec(pg(d), copy.constData());
    const bool started = PQresultStatus(res) == PGRES_COPY_OUT;
    PQclear(res);
    if (!started) return -1;
    QFile out(file("floor.txt"));
    if (!out.open(QIODevice::WriteOnly)) return -1;
    char* buffer = nullptr;
    int n = 0;
    while ((n = PQgetCopyData(pg(d), &buffer, 0)) > 0) {
        out.write(buffer, n);
        PQfreemem(buffer);
    }
    while ((res = PQgetResult(pg(d))) != nullptr) PQclear(res);
    out.close();
    db::execute(d, "UPDATE " + t("PARTYTRN") + " SET EXP_FLAG = 'Y' WHERE WDATE BETWEEN '2026-12-01' AND '2026-12-31' AND coalesce(EXP_FLAG, '') <> 'Y'");
    tx.commit();
    return timer.elapsed();
}

void BM_PositionFile(benchmark::State& state) {
    conn();
    bench::runs().clear();
    bench::runBesideFloor(state, [] {}, positionFile, [] {
        if (!checked.count(QStringLiteral("file"))) checked[QStringLiteral("file")] = filePositions();
        const double ms = bareGroupBy();
        if (!checked.count(QStringLiteral("grouped"))) checked[QStringLiteral("grouped")] = groupedPositions();
        return ms;
    });
    positionRuns = bench::runs();
}

void BM_JournalExport(benchmark::State& state) {
    conn();
    bench::runs().clear();
    bench::runBesideFloor(
        state,
        [] {
            // The accounting system has taken the last run's journal.
            QFile::remove(file("journal.txt"));
            startingFlags();
        },
        [] { return outside::writeJournalFile(bench_db(), kOwner, QDate(2026, 12, 1), QDate(2026, 12, 31), file("journal.txt")) == kRecords; },
        [] {
            const bool first = !checked.count(QStringLiteral("journal"));
            if (first) {
                checked[QStringLiteral("journal")] = journalEntries(file("journal.txt"), true);
                checked[QStringLiteral("journal flags")] = exportFlags();
            }
            const double ms = bareCopyAndUpdate();
            if (first) {
                checked[QStringLiteral("floor")] = journalEntries(file("floor.txt"), false);
                checked[QStringLiteral("floor flags")] = exportFlags();
            }
            return ms;
        });
    journalRuns = bench::runs();
}

BENCHMARK(BM_PositionFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_JournalExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    bench::GuiRun run(argc, argv);
    bench::runs() = positionRuns;
    bench::printBesideFloor(QStringLiteral("Tessal position file of %L1 trades").arg(kRecords), 2, "GROUP BY");
    bench::runs() = journalRuns;
    bench::printBesideFloor(QStringLiteral("journal export of %L1 entries").arg(kRecords), 1.5, "COPY TO + UPDATE");
    const auto check = [](const char* what, const char* run, const char* floor) {
        if (checked.count(QLatin1String(run))) bench::checkResult(what, checked[QLatin1String(run)], checked[QLatin1String(floor)]);
    };
    check("Tessal position file against the GROUP BY", "file", "grouped");
    check("journal's entries against the floor's", "journal", "floor");
    check("journal's export flags against the floor's", "journal flags", "floor flags");
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
