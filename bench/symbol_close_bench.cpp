// The symbol close ("FOClose") of a day of 1,000,000 SLB trades of 10,000 clients expiring on the
// day, five contracts a client, as the window runs it (the count of open positions for the
// operator's question, then the close), beside one bare GROUP BY of the same rows by position in
// the same run, from the same day; the closing rows must close the positions that GROUP BY finds,
// at the symbols' closes. Needs PG* pointing at a running server (scripts/local-db start); works in a company
// schema of its own.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "slb_import_company.h"
#include "platform/db/db.h"
#include "trades/utilities/maintenance.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_SYMCLOSE");
const QDate kDay(2026, 12, 30);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }
QSqlDatabase bench_db() { return QSqlDatabase::database(QStringLiteral("bench")); }

// A company with the day's trades, all of contracts expiring on the day: 50 symbols, each client
// trading five of them, 20 trades a contract; one close of each symbol on the day.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return bench_db();
    QSqlDatabase d = bench::openCompany(kOwner);
    for (const char* table : {"SLBTRNMAST", "SLBTRNMAST_SUMM", "FOSYMBOLCLOSPRICE"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL");
    db::execute(d, "INSERT INTO " + t("FOSYMBOLCLOSPRICE") + " (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) "
                   "SELECT ?, 'S' || s, 100 + s * 0.25, 'S' FROM generate_series(1, 50) s",
                {kDay});
    db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO, CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, "
                   "SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, USERID, BOOKTYPE) "
                   "SELECT n, 'C' || (n % ? + 1), CAST(? AS date), 'SLB', '11', 'FUTSTK', 'S' || k, 'FUTSTKS' || k || '30DEC2026', CAST(? AS date), "
                   "'XX', 0, CASE WHEN n % 3 = 0 THEN -100 ELSE 100 END * (1 + n % 4), 100 + (n % 997) * 0.35, 0, 0, 'U' || n % 20, '01' "
                   "FROM (SELECT n, (n % ? + (n / ?) % 5 * 10) % 50 + 1 AS k FROM generate_series(1, ?) n) g",
                {clients(), kDay, kDay, clients(), clients(), clients() * kTradesPerClient});
    for (const char* table : {"SLBTRNMAST", "FOSYMBOLCLOSPRICE"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

trades::utilities::DayOfExchange day() { return {QStringLiteral("SLB"), kDay, QStringLiteral("ADMIN")}; }

// Each run starts from the day without closing rows and without dead rows, as the first close of
// a day does.
void clearCloses() {
    db::execute(bench_db(), "DELETE FROM " + t("SLBTRNMAST") + " WHERE ROWSOURCE = ?", {trades::utilities::kSymbolCloseSource});
    db::execute(bench_db(), "VACUUM ANALYZE " + t("SLBTRNMAST"));
}

// The positions of the day and their net quantities.
QString positions() {
    return "SELECT CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, sum(TRN_QTY) AS Q FROM " +
           t("SLBTRNMAST") + " WHERE EXPIRYDATE = ? GROUP BY 1, 2, 3, 4, 5, 6, 7";
}

// What the close must write and what it wrote: each open position's closing row, its quantity
// the position's net quantity turned over, at its symbol's close of the day, status CL.
QString closingRows() {
    return bench::rowsChecksum(bench_db(), "SELECT CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, "
                                           "TRN_QTY, TRADEPRICE, TRADESTATUS FROM " + t("SLBTRNMAST") + " WHERE ROWSOURCE = ?",
                               {trades::utilities::kSymbolCloseSource});
}
QString openPositions() {
    return bench::rowsChecksum(bench_db(), "SELECT g.CLIENTCODE, g.INSTRUMENT_TYPE, g.SYMBOL, g.EXPIRYDATE, g.STRIKEPRICE, g.OPTIONTYPE, "
                                           "g.SECURITYNAME, -g.Q, c.CLOSPRICE, 'CL' FROM (" + positions() + ") g JOIN " + t("FOSYMBOLCLOSPRICE") +
                                           " c ON c.SYMBOL = g.SYMBOL AND c.WDATE = ? WHERE g.Q <> 0",
                               {kDay, kDay});
}
QString runRows, floorRows;

// The floor: the day's rows grouped by position with their net quantity, nothing written.
double bareGroupBy() {
    QElapsedTimer timer;
    timer.start();
    const qint64 groups = db::scalar(bench_db(), "SELECT count(*) FROM (" + positions() + ") g", {kDay}).toLongLong();
    benchmark::DoNotOptimize(groups);
    return timer.elapsed();
}

void BM_SymbolClose(benchmark::State& state) {
    const QSqlDatabase d = conn();
    bench::runBesideFloor(
        state, clearCloses,
        [&] {
            const qint64 open = trades::utilities::openSymbolPositions(d, kOwner, day());
            const qint64 written = trades::utilities::closeSymbolPositions(d, kOwner, day());
            runs()["positions"].push_back(written);
            return open == written && written > 0;
        },
        [] {
            // From the day the close started from; the closing rows first checked as it left them.
            if (runRows.isEmpty()) runRows = closingRows();
            clearCloses();
            const double ms = bareGroupBy();
            if (floorRows.isEmpty()) floorRows = openPositions();
            return ms;
        });
}

BENCHMARK(BM_SymbolClose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    bench::GuiRun run(argc, argv);
    bench::printBesideFloor(QStringLiteral("symbol close of %L1 SLB trades").arg(clients() * kTradesPerClient), 1.5, "bare GROUP BY");
    if (!runs()["positions"].empty()) std::printf("      %-44s %.0f\n", "positions closed", median(runs()["positions"]));
    bench::dumpRows(conn(), kOwner, QStringLiteral("close"), {QStringLiteral("SLBTRNMAST")});
    if (!runRows.isEmpty()) bench::checkResult("symbol close's closing rows", runRows, floorRows);
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
