// A day's cost against the size of the book: the SLB trade import of a day's file, the normal
// brokerage recalculation, the bill posting and the net position of the day, first on an empty
// book (day 1) and again after 20 earlier days of the same size, each with its bills and ledger
// rows (day 21). Prints day-21 time / day-1 time of each. Both days import the same file but for
// its date, so each step must leave day 21 as it left day 1 (its dates aside). Needs PG* pointing
// at a running server (scripts/local-db start); works in a company schema of its own.
// VELMORA_BENCH_TRADES (250,000 a day) and VELMORA_BENCH_DAYS (20 earlier days) scale it down.
// It works in a database of its own, as the earlier book is kept between the runs scripts/bench
// makes (VELMORA_BENCH_RUN of VELMORA_BENCH_RUNS): the first run builds it through the program and
// keeps a copy of it (CREATE DATABASE ... TEMPLATE); every run measures day 21 on a fresh copy,
// the same pages each time, and the last run drops it. Day 1 is measured on an empty book in
// every run. Each timed step starts from a checkpoint.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "slb_book_day.h"
#include "slb_trade_file.h"
#include "platform/db/db.h"

namespace {

using bench::median;
using bench::runs;
using slbday::copyDb;
using slbday::dropDb;
using slbday::envOr;
using slbday::onServer;
using slbday::reopen;

const int kTrades = envOr("VELMORA_BENCH_TRADES", 250000);
const int kEarlierDays = envOr("VELMORA_BENCH_DAYS", 20);
constexpr int kClients = 10000;
const QString kOwner = QStringLiteral("BENCH_GROWTH");
const QDate kFirstDay(2026, 10, 5);  // a Monday

const char* const kSteps[] = {"import", "recalculation", "bill posting", "net position"};

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

// The database the benchmark works in and the copy of its earlier book.
const QString kWorkDb = QStringLiteral("velmora_growth");
const QString kBookDb = QStringLiteral("velmora_growth_book");
const int kRun = envOr("VELMORA_BENCH_RUN", 1);
const int kRuns = std::max(kRun, envOr("VELMORA_BENCH_RUNS", 1));

bool bookKept() { return slbday::databaseExists(kBookDb); }

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

tradefile::SlbFile fileOf(const QDate& day) {
    tradefile::SlbFile spec;
    spec.day = day;
    spec.trades = kTrades;
    spec.clients = kClients;
    return spec;
}

// The trading days: weekdays from kFirstDay.
QDate dayNo(int n) {
    QDate d = kFirstDay;
    for (int i = 0; i < n;) {
        d = d.addDays(1);
        if (d.dayOfWeek() <= 5) ++i;
    }
    return d;
}

// The import company with one SLB settlement for each of its days.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QList<QDate> days;
    for (int n = 0; n <= kEarlierDays; ++n) days << dayNo(n);
    QSqlDatabase d = slbday::bookCompany(kOwner, fileOf(kFirstDay), days);
    ready = true;
    return d;
}

double importDay(const QDate& day) { return slbday::importDay(fileOf(day), scratch().path()); }
void priceDay(const QDate& day) { slbday::priceDay(conn(), kOwner, day); }
using slbday::netPosition;
using slbday::post;
using slbday::recalculate;
std::map<QString, QString> dayRows(const QDate& day) { return slbday::dayRows(conn(), kOwner, day); }
std::map<QString, QString> firstDay, lastDay;

// A checkpoint before each timed step: no step pays for writing out the pages an earlier one, or
// the set-up (a new database, the book's copy), left dirty, which had moved a day's import by a
// third from run to run.
void checkpoint() {
    onServer([](const QSqlDatabase& d) { db::execute(d, QStringLiteral("CHECKPOINT")); });
}

// One operator's day, each step timed under `label` ("day 1", "day 21") when given; false when a
// step failed.
bool runDay(const QDate& day, const QString& label) {
    const bool timed = !label.isEmpty();
    if (timed) checkpoint();
    const double import = importDay(day);
    if (import < 0) return false;
    priceDay(day);
    if (timed) checkpoint();
    const double recalc = recalculate(day);
    if (timed) checkpoint();
    const double posting = post(day);
    if (posting < 0) return false;
    if (timed) checkpoint();
    const double position = netPosition(day);
    if (label == QLatin1String("day 1")) firstDay = dayRows(day);
    else if (!label.isEmpty()) lastDay = dayRows(day);
    if (!label.isEmpty()) {
        const double ms[] = {import, recalc, posting, position};
        for (int i = 0; i < 4; ++i) runs()[label + QLatin1Char(' ') + QLatin1String(kSteps[i])].push_back(ms[i]);
    }
    for (const char* table : {"SLBTRNMAST", "SLBCTRNMAST", "FOBILL", "PARTYTRN", "SLBTRNMAST_SUMM", "DEMATLGR"})
        db::execute(conn(), QStringLiteral("VACUUM ANALYZE ") + t(table));
    return true;
}

void BM_DayOnGrowingBook(benchmark::State& state) {
    // The first run builds the book afresh, whatever an earlier, broken-off run left.
    if (kRun == 1) onServer(dropDb(kBookDb));
    onServer(dropDb(kWorkDb));
    onServer(QStringLiteral("CREATE DATABASE %1").arg(kWorkDb));
    conn();
    for (auto _ : state) {
        if (!runDay(dayNo(0), QStringLiteral("day 1"))) {
            state.SkipWithError("day 1 did not run through");
            break;
        }
        const bool kept = kRun > 1 && bookKept();
        if (!kept) {
            for (int n = 1; n < kEarlierDays; ++n)
                if (!runDay(dayNo(n), QString())) {
                    state.SkipWithError("an earlier day did not run through");
                    return;
                }
        }
        if (kept || kRun < kRuns) {
            if (!kept) onServer(copyDb(kBookDb, kWorkDb));
            onServer(dropDb(kWorkDb));
            onServer(copyDb(kWorkDb, kBookDb));
            reopen();
        }
        std::fprintf(stderr, "book: %s trade rows\n",
                     qPrintable(db::scalar(conn(), "SELECT count(*) FROM " + t("SLBTRNMAST")).toString()));
        if (!runDay(dayNo(kEarlierDays), QStringLiteral("day %1").arg(kEarlierDays + 1))) state.SkipWithError("the last day did not run through");
    }
}

BENCHMARK(BM_DayOnGrowingBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Every session of the run, the program's own included, opens the work database.
    qputenv("PGDATABASE", kWorkDb.toLatin1());
    const bench::GuiRun run(argc, argv);
    slbday::printDayGoals(kSteps, QStringLiteral("day %1").arg(kEarlierDays + 1), [](const QString& step) {
        return QStringLiteral("%1 of a day of %L2 trades, book of %3 days").arg(step).arg(kTrades).arg(kEarlierDays + 1);
    });
    bench::printPeak("a day on a growing book", bench::peakRss());
    slbday::checkAgainstDayOne(firstDay, lastDay, QStringLiteral("day %1").arg(kEarlierDays + 1));
    if (kRun == kRuns) onServer(dropDb(kBookDb));
    if (!qEnvironmentVariableIsSet("VELMORA_BENCH_KEEP")) onServer(dropDb(kWorkDb));
    return bench::exitCode();
}
