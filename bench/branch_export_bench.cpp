// The incremental branch export of one branch group of twenty, from a from-date, over a ledger of
// 1,000,000 PARTYTRN entries of 10,000 clients, a tenth of them a tax account's for a client: the
// copy steps (the ledger section and the masters, in one transaction) and the dump of the export
// schema by pg_dump, as the window runs them, beside one bare INSERT ... SELECT of the same entries
// into a plain table and pg_dump of that table, in the same run; the entries each side leaves to be
// dumped must be the same. Needs PG* pointing at a running server (scripts/local-db start); works
// in a company schema of its own.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "common/output/export_schema.h"
#include "exports/branch/branch_dump.h"
#include "exports/branch/branch_export.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/process/dump.h"

namespace {

using bench::clients;
using namespace exports::branch;

constexpr int kEntriesPerClient = 100;
constexpr int kGroups = 20;
const QString kOwner = QStringLiteral("BENCH_BREXP");
const QString kGroup = QStringLiteral("G1");
const QDate kFirstDay(2026, 4, 1);
const QDate kFrom = kFirstDay.addDays(50);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }
QSqlDatabase bench_db() { return QSqlDatabase::database(QStringLiteral("bench")); }

// The group's entries from the from-date, its clients' own and those that name one of them as tax
// client: what both sides must write (bound by groupArgs).
QString groupEntries() {
    const QString clients = "SELECT PAR_CODE FROM " + t("PARTYMST") + " WHERE BRANCHIND IN (SELECT CODE FROM " + t("BRANCHMST") + " WHERE BRGROUP = ?)";
    return "SELECT * FROM " + t("PARTYTRN") + " WHERE WDATE >= ? AND (PARTY_CD IN (" + clients + ") OR ETAX_CLIENT IN (" + clients + "))";
}
QVariantList groupArgs() { return {kFrom, kGroup, kGroup}; }

// Twenty branches, each its own group G1..G20; client n in branch n % 20; a hundred ledger
// entries a client over a hundred days.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return bench_db();
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"PARTYTRN", "PARTYMST", "BRANCHMST"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "INSERT INTO " + t("BRANCHMST") + " (CODE, BRGROUP) SELECT 'B' || n, 'G' || n FROM generate_series(1, ?) n", {kGroups});
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCODE) "
                   "SELECT 'C' || n, 'Client ' || n, 'B' || (n % ? + 1), 'Sundry Debtors/Creditors' FROM generate_series(1, ?) n",
                {kGroups, clients()});
    db::execute(d, "INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, NARR, DEBIT) "
                   "SELECT 'C' || (n % ? + 1), CAST(? AS date) + n / ? % 100, 'Entry ' || n, n % 1000 FROM generate_series(0, ? - 1) n",
                {clients(), kFirstDay, clients(), clients() * kEntriesPerClient});
    // Every tenth entry a tax account's, naming the client as its tax client: the export copies
    // those of the group's clients too.
    db::execute(d, "UPDATE " + t("PARTYTRN") + " SET ETAX_CLIENT = PARTY_CD, PARTY_CD = 'STT' WHERE right(NARR, 1) = '0'");
    db::execute(d, "VACUUM ANALYZE " + t("PARTYTRN"));
    prepareExportSchema(d);
    db::execute(d, "DROP TABLE IF EXISTS " + t("BENCH_FLOOR"));
    db::execute(d, "CREATE TABLE " + t("BENCH_FLOOR") + " AS SELECT * FROM " + t("PARTYTRN") + " WITH NO DATA");
    ready = true;
    return d;
}

QString file(const char* name) { return QDir(files::programFolder()).filePath(QLatin1String(name)); }

qint64 expected() {
    return db::scalar(bench_db(), "SELECT count(*) FROM (" + groupEntries() + ") x", groupArgs()).toLongLong();
}

// The run as the window's "&Update" makes it with the ledger section alone ticked.
bool exportGroup(qint64 rows) {
    QSqlDatabase d = bench_db();
    const Checked c = checkRequest({kGroup, file("G1.DAT"), {{QStringLiteral("Check1"), kFrom.toString(QStringLiteral("dd-MM-yyyy"))}}, false, nullptr});
    copyForExport(d, c);
    DumpJob job(d, {c.file, file("G1.LOG"), {}, tablesLeftOut(d)}, dumpTool(d), std::make_unique<ExportLock>(d));
    QEventLoop loop;
    QObject::connect(&job, &DumpJob::finished, &loop, &QEventLoop::quit);
    if (!job.start()) return false;
    loop.exec();
    return job.ok() && db::scalar(d, "SELECT count(*) FROM " + db::qualified(common::exportSchema(), "PARTYTRNEXP")).toLongLong() == rows;
}

// The floor: the same entries by one INSERT ... SELECT into a plain table, and that table dumped.
double bareCopyAndDump() {
    QSqlDatabase d = bench_db();
    db::execute(d, "TRUNCATE " + t("BENCH_FLOOR"));
    QElapsedTimer timer;
    timer.start();
    db::execute(d, "INSERT INTO " + t("BENCH_FLOOR") + " " + groupEntries(), groupArgs());
    QProcess p;
    p.start(dumpTool(d), {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                          QStringLiteral("--table=") + dump::exactName(kOwner.toLower()) + "." + dump::exactName(QStringLiteral("bench_floor")),
                          QStringLiteral("--file=") + file("FLOOR.DAT"), QStringLiteral("--dbname=") + dump::conninfo(dump::targetOf(d))});
    p.waitForFinished(-1);
    const double ms = timer.elapsed();
    return p.exitCode() == 0 ? ms : -1;
}

// The entries a side left in its table for the dump.
QString entriesOf(const QString& table) { return bench::rowsChecksum(bench_db(), "SELECT to_jsonb(x) FROM " + table + " x"); }
QString runEntries, floorEntries;

void BM_BranchExport(benchmark::State& state) {
    conn();
    const qint64 rows = expected();
    bench::runBesideFloor(state, [] {}, [rows] { return exportGroup(rows); },
                          [] {
                              if (runEntries.isEmpty()) runEntries = entriesOf(db::qualified(common::exportSchema(), "PARTYTRNEXP"));
                              const double ms = bareCopyAndDump();
                              if (floorEntries.isEmpty()) floorEntries = entriesOf(t("BENCH_FLOOR"));
                              return ms;
                          });
}

// A pass takes a third of a second: nine pairs give a median that a passing load does not move.
BENCHMARK(BM_BranchExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    bench::GuiRun run(argc, argv);
    bench::printBesideFloor(QStringLiteral("branch export of one group of %L1 entries").arg(clients() * kEntriesPerClient), 1.5,
                            "INSERT ... SELECT + pg_dump");
    if (!runEntries.isEmpty()) bench::checkResult("branch export's ledger entries", runEntries, floorEntries);
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(db::quoteIdent(common::exportSchemaOf(kOwner))));
    return bench::exitCode();
}
