// The restore of a company's backup (velmora-setup --restore: the schema made as the set-up makes
// it, the file's rows copied in by the restore's own COPY, the keys and indexes built after them)
// over a company of 3,000,000 ledger entries of 10,000 clients, beside pg_restore
// --single-transaction of the same file into an empty database, in the same run; both must end
// with the same rows. Needs PG* pointing at a running server (scripts/local-db start); works in a
// company schema and a database of its own.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include "bench_company.h"
#include "bench_support.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "schema/base/company.h"
#include "schema/base/restore.h"

namespace {

using bench::clients;

constexpr int kEntriesPerClient = 300;
const QString kOwner = QStringLiteral("BENCH_RESTORE");
const QString kLogin = QStringLiteral("bench_restore_ws");
const QString kFloorDatabase = QStringLiteral("bench_restore_floor");
const QDate kFirstDay(2026, 4, 1);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }
QSqlDatabase bench_db() { return QSqlDatabase::database(QStringLiteral("bench")); }
QString backupFile() { return QDir(files::programFolder()).filePath(QStringLiteral("BENCH_RESTORE.backup")); }

// The company with its clients and their ledger, its login, and its backup as pg_dump writes it.
void prepareCompany() {
    static bool ready = false;
    if (ready) return;
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"PARTYTRN", "PARTYMST"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, GROUPCODE) "
                   "SELECT 'C' || n, 'Client ' || n, 'Sundry Debtors/Creditors' FROM generate_series(1, ?) n",
                {clients()});
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, NARR, DEBIT) "
                   "SELECT 'C' || (n % ? + 1), CAST(? AS date) + n / ? % 300, 'Entry ' || n, n % 1000 FROM generate_series(0, ? - 1) n",
                {clients(), kFirstDay, clients(), clients() * kEntriesPerClient});
    db::execute(d, "VACUUM ANALYZE " + t("PARTYTRN"));
    schema::ensureLoginRole(d, kOwner, kLogin);
    QFile::remove(backupFile());
    QProcess p;
    p.start(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--schema=") + kOwner.toLower(),
                                        QStringLiteral("--file=") + backupFile()});
    p.waitForFinished(-1);
    if (p.exitCode() != 0) std::fprintf(stderr, "pg_dump: %s\n", p.readAllStandardError().constData());
    ready = true;
}

// The restore as the command runs it, on a connection of the company's login.
bool restoreOwn() {
    db::ConnectParams p;
    p.user = kLogin;
    bool sound = false;
    {
        const QSqlDatabase login = db::openConnection(QStringLiteral("bench-login"), p);
        schema::catalogFirst(login);
        QString said;
        QTextStream err(&said);
        try {
            sound = schema::restoreCompany(login, kOwner, backupFile(), err).tables > 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "restore: %s\n", e.what());
        }
    }
    db::closeConnection(QStringLiteral("bench-login"));
    return sound;
}

void emptyFloorDatabase() {
    db::execute(bench_db(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kFloorDatabase));
    db::execute(bench_db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0").arg(kFloorDatabase));
}

// The floor: the same file by the server's own tool, into an empty database, in one transaction.
double serversRestore() {
    emptyFloorDatabase();
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(QStringLiteral("pg_restore"), {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                                           QStringLiteral("--dbname=") + kFloorDatabase, backupFile()});
    p.waitForFinished(-1);
    const double ms = timer.elapsed();
    if (p.exitCode() != 0) std::fprintf(stderr, "pg_restore: %s\n", p.readAllStandardError().constData());
    return p.exitCode() == 0 ? ms : -1;
}

// Every table's rows of the schema, on a connection: each table's checksum, by name.
QString rowsOf(const QSqlDatabase& d) {
    QStringList sums;
    db::Query q(d, QStringLiteral("SELECT c.oid::regclass::text FROM pg_class c WHERE c.relnamespace = ?::regnamespace AND c.relkind = 'r' "
                                  "ORDER BY c.relname"),
                {kOwner.toLower()});
    QStringList tables;
    while (q.next()) tables << q.text(0);
    for (const QString& table : tables) sums << table + ' ' + bench::rowsChecksum(d, "SELECT x FROM " + table + " x");
    return sums.join(QStringLiteral("; "));
}
QString runRows, floorRows;

void BM_Restore(benchmark::State& state) {
    prepareCompany();
    bench::runBesideFloor(state, [] {}, restoreOwn, [] {
        if (runRows.isEmpty()) runRows = rowsOf(bench_db());
        const double ms = serversRestore();
        if (floorRows.isEmpty() && ms > 0) {
            db::ConnectParams p;
            p.database = kFloorDatabase;
            {
                const QSqlDatabase floor = db::openConnection(QStringLiteral("bench-floor"), p);
                floorRows = rowsOf(floor);
            }
            db::closeConnection(QStringLiteral("bench-floor"));
        }
        return ms;
    });
}

// A pass takes about half a minute: three pairs give a median.
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    bench::GuiRun run(argc, argv);
    bench::printBesideFloor(QStringLiteral("restore of a backup of %L1 ledger entries").arg(clients() * kEntriesPerClient), 1.5,
                            "pg_restore --single-transaction");
    if (!runRows.isEmpty()) bench::checkResult("restore's rows", runRows, floorRows);
    db::execute(bench_db(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(bench_db(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kFloorDatabase));
    db::execute(bench_db(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    db::execute(bench_db(), QStringLiteral("DROP ROLE IF EXISTS %1").arg(kLogin));
    QFile::remove(backupFile());
    return bench::exitCode();
}
