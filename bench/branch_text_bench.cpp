// The branch text files' "ClientWise" trade confirmations of a day of 1,000,000 trades of 10,000
// clients (10,000 files), beside the register statement alone read to its end in the same run.
// Needs PG* pointing at a running server (scripts/local-db start); works in a company schema of
// its own.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "exports/branch/branch_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "register_bench_data.h"
#include "reports/positions/trade_confirmation.h"

namespace {

using namespace exports::branch;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_BRTEXT");
const QDate kDay(2026, 12, 17);
const QString kDayText = QStringLiteral("17-12-2026");

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "BRANCHMST"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA") + " SET FOCMID = 'OWN'");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND) "
                   "SELECT 'C' || n, 'Client ' || n, 'B' || n % 20 FROM generate_series(1, ?) n",
                {bench::clients()});
    bench::insertNfoDayTrades(d, t("SLBTRNMAST"), kDay, bench::clients() * kTradesPerClient);
    for (const char* table : {"SLBTRNMAST", "PARTYMST"}) db::execute(d, "VACUUM ANALYZE " + t(table));
    ready = true;
    return d;
}

TextRun clientWise(const QString& folder) {
    TextRun r;
    r.exportFolder = folder;
    r.layout = FolderLayout::ClientWise;
    r.runDate = QStringLiteral("18-12-2026");
    r[TextReport::Confirmation] = {true, kDayText, {}};
    return r;
}

// The register statement the confirmations are built from, alone, every row read.
double registerAlone() {
    positions::ConfirmationFilter f;
    f.dateFrom = f.dateTo = kDayText;
    f.sorting = 3;
    const common::ReportRequest r = positions::confirmationRequest(f);
    return bench::readAllRows(r.sql, r.args);
}

std::unique_ptr<QTemporaryDir> out;

void BM_ClientWiseConfirmations(benchmark::State& state) {
    conn();
    int files = 0;
    bench::runBesideFloor(
        state,
        [] {
            out = std::make_unique<QTemporaryDir>(QDir(files::programFolder()).filePath(QStringLiteral("out-XXXXXX")));
        },
        [&] {
            files = static_cast<int>(CLIENTWISE(clientWise(out->path())).written.size());
            return files == bench::clients();
        },
        [] {
            out.reset();
            return registerAlone();
        });
}

BENCHMARK(BM_ClientWiseConfirmations)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    const QByteArray trades = QString::number(bench::clients() * kTradesPerClient).toLatin1();
    bench::printBesideFloor(QStringLiteral("ClientWise confirmations, %1 trades").arg(QLatin1String(trades)), 3,
                            "register read");
    const long peak = static_cast<long>(bench::median(bench::runs()["peak"]));
    if (peak >= 0) bench::printGoal("ClientWise confirmations, peak RSS", QStringLiteral("%1 MB").arg(peak / 1024), "<= 200 MB",
                                    peak <= 200 * 1024);
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("SET client_min_messages = warning"));
    db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return 0;
}
