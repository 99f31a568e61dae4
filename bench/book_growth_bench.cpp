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
// every run.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "bench_company.h"
#include "bench_support.h"
#include "slb_import_company.h"
#include "slb_trade_file.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "posting/bills/bill_posting.h"
#include "reports/positions/net_position.h"
#include "trades/brokerage/recalculation.h"
#include "trades/import/trade_import.h"

namespace {

using bench::median;
using bench::runs;

int envOr(const char* name, int fallback) {
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}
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

// `use` on a session of the server's maintenance database, outside every transaction (CREATE and
// DROP DATABASE need that).
template <typename F>
auto onServer(F use) {
    struct Session {
        QSqlDatabase d;
        Session() {
            db::ConnectParams p;
            p.database = QStringLiteral("postgres");
            d = db::openConnection(QStringLiteral("growth admin"), p);
            db::execute(d, QStringLiteral("SET client_min_messages = warning"));
        }
        ~Session() {
            d = QSqlDatabase();
            db::closeConnection(QStringLiteral("growth admin"));
        }
    } server;
    return use(server.d);
}
// A statement there, with no session of the benchmark left on the work database.
void onServer(const QString& sql) {
    {
        QSqlDatabase bench = QSqlDatabase::database(QStringLiteral("bench"), false);
        if (bench.isOpen()) bench.close();
    }
    onServer([&](const QSqlDatabase& d) { db::execute(d, sql); });
}
// The benchmark's session again, on the work database as it now stands.
void reopen() {
    QSqlDatabase bench = QSqlDatabase::database(QStringLiteral("bench"), false);
    if (!bench.open()) throw db::DbError(db::kConnectionFailure, bench.lastError().text(), QString());
    db::execute(bench, QStringLiteral("SELECT set_config('TimeZone', ?, false)"), {db::ConnectParams{}.timeZone});
}
bool bookKept() {
    return onServer([](const QSqlDatabase& d) { return db::exists(d, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {kBookDb}); });
}
QString dropDb(const QString& name) { return QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name); }
QString copyDb(const QString& to, const QString& from) {
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(to, from);
}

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
QDate nextWeekday(const QDate& day) {
    QDate d = day.addDays(1);
    while (d.dayOfWeek() > 5) d = d.addDays(1);
    return d;
}

QString settlementOf(const QDate& day) { return QStringLiteral("SL") + day.toString(QStringLiteral("MMdd")); }

// The import company, with what the recalculation and the posting need besides: every client
// priced from the common slabs with its taxes on, the posting accounts, the symbols' shares.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::slbImportCompany(kOwner, fileOf(kFirstDay), 25);
    // Again, as at every start of the program: the steps for the client book made after the first.
    QString errors;
    QTextStream err(&errors);
    schema::runInstallerNonInteractive(d, kOwner, err);
    common::session().CompanyName = QStringLiteral("Bench Broker");
    db::execute(d, "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL, FOCMID = 'C1', FOCLGBANK = 'BANK', STAXCD = 'STAX', "
                   "NSETAXCD = 'NSETAX', STAMPDUTYCONTROL = 'STAMP', FOSTTCONTROLACCOUNT = 'STT', STAXFORCEDATE = DATE '2026-01-01', "
                   "STAXPER = 18 WHERE EXCHANGE = 'SLB'");
    db::execute(d, "INSERT INTO " + t("PARAMETERS_FIXES") + " (EXCHANGE, FO_NETRATERND) SELECT 'SLB', 'N' WHERE NOT EXISTS "
                   "(SELECT 1 FROM " + t("PARAMETERS_FIXES") + " WHERE EXCHANGE = 'SLB')");
    db::execute(d, "INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, FOBROKFLAG, BROKUPTODEC, FOSTAX, FONSETAX, FOSTT, STAMPDUTYAPPLIED, "
                   "EXCHANGE) SELECT PAR_CODE, 'C', 2, 'Y', 'Y', 'Y', 'Y', 'SLB' FROM " + t("PARTYMST"));
    db::execute(d, "INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_CONTRACT, FIXEDBROK, FIXMIN, BROKTYPE, SLB_BROKTYPE, EXCHANGE, "
                   "SLBFROM, SLBTO) VALUES ('ZZZZZZ', 'All Type', 0.05, 0, 'Value', 'NN', 'SLB', DATE '2026-01-01', DATE '2027-12-31')");
    db::execute(d, "INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_SYMBOL, SH_SERIES, ISINCODE) "
                   "SELECT 'SC' || s, 'S' || lpad(s::text, 3, '0'), 'EQ', 'INE' || lpad(s::text, 9, '0') FROM generate_series(0, 299) s");
    // Each day its own SLB settlement.
    for (int n = 0; n <= kEarlierDays; ++n)
        db::execute(d, "INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES (?, ?, ?)", {settlementOf(dayNo(n)), dayNo(n), dayNo(n)});
    for (const char* table : {"PARTYMST", "PARTYMST_FIXES", "FOBROKSLAB", "SHAREMST"}) db::execute(d, QStringLiteral("ANALYZE ") + t(table));
    ready = true;
    return d;
}

double importDay(const QDate& day) {
    const QString file = scratch().filePath(day.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("_12345.txt"));
    tradefile::writeSlbFile(fileOf(day), file);
    ui::Recorder answers;
    trades::TradeImportFields f;
    f.tradeDate = day.toString(QStringLiteral("dd-MM-yyyy"));
    f.exchange = QStringLiteral("SLB");
    f.normalSettNo = settlementOf(day);
    f.fileName = file;
    f.proAccount = QStringLiteral("PRO1");
    f.brokerCode = QStringLiteral("BRK");
    f.memberId = QStringLiteral("12345");
    QElapsedTimer timer;
    timer.start();
    trades::ImportContext ctx = trades::ImportContext::fromSession();
    const trades::TradeImportResult r = trades::runTradeImport(ctx, f);
    const double ms = timer.elapsed();
    QFile::remove(file);
    return r.committed ? ms : -1;
}

// What an operator does between the import and the recalculation: the new contracts' lot sizes
// and the day's closing rates; and what the server's autovacuum does within a minute of a day's
// import: the statistics of the tables it filled.
void priceDay(const QDate& day) {
    QSqlDatabase d = conn();
    for (const char* table : {"SLBTRNMAST", "SLBCTRNMAST", "CONTRACTS"}) db::execute(d, QStringLiteral("ANALYZE ") + t(table));
    db::execute(d, "UPDATE " + t("CONTRACTS") + " SET LOTSIZE = 1 WHERE coalesce(LOTSIZE, 0) = 0");
    db::execute(d, "INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXPIRYDATE, EXCHANGE) "
                   "SELECT DISTINCT CAST(? AS date), SECURITYNAME, 0, 'FX', 150, EXPIRYDATE, 'SLB' FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?",
                {day, day});
}

double recalculate(const QDate& day) {
    QElapsedTimer timer;
    timer.start();
    brokerage::RecalcRequest r;
    r.from = r.to = day;
    r.exchange = QStringLiteral("SLB");
    benchmark::DoNotOptimize(brokerage::recalculateBrokerage(r, {}).checkRows.size());
    return timer.elapsed();
}

double post(const QDate& day) {
    bills::PostingRequest r;
    r.exchange = QStringLiteral("SLB");
    r.day = day;
    r.postingDate = r.carryForward = nextWeekday(day);
    r.ignoreBrokerageCheck = true;
    bills::PostingQuestions q;
    q.repost = [] { return true; };
    QElapsedTimer timer;
    timer.start();
    const bills::DayResult result = bills::postDay(r, q);
    if (result.kind != bills::DayResult::Posted && result.refusal)
        std::fprintf(stderr, "posting of %s: %s\n", qPrintable(day.toString()), qPrintable(result.refusal->text()));
    return result.kind == bills::DayResult::Posted ? timer.elapsed() : -1;
}

// The net position of the day ("Date Range" of the one day), exported as the window's Export does.
double netPosition(const QDate& day) {
    positions::NetPositionFilter f;
    f.asOn = false;
    f.dateFrom = f.dateTo = f.priceDate = day.toString(QStringLiteral("dd-MM-yyyy"));
    f.exchange = QStringLiteral("SLB");
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(common::ExportReport(positions::netPositionRequest(f), common::ExportFormat::PaginatedText,
                                                  positions::netPositionLinesPerPage(), 15, true));
    return timer.elapsed();
}

// What each step left of the day, its dates taken out (the bill numbers end in the day and month,
// the narrations hold the date): the day's trades as imported and recalculated and as the posting
// marked them, its bills, its ledger entries, and the rows of its net position.
std::map<QString, QString> dayRows(const QDate& day) {
    const QSqlDatabase d = conn();
    const QString billDay = day.toString(QStringLiteral("'-'ddMM'$'")), text = day.toString(QStringLiteral("dd-MM-yyyy"));
    positions::NetPositionFilter f;
    f.asOn = false;
    f.dateFrom = f.dateTo = f.priceDate = text;
    f.exchange = QStringLiteral("SLB");
    const common::ReportRequest netPosition = positions::netPositionRequest(f);
    return {
        {QStringLiteral("trades"), bench::rowsChecksum(d, "SELECT TRADENO, CLIENTCODE, SYMBOL, SECURITYNAME, EXPIRYDATE, TRADESTATUS, BUYSELLIND, "
                                                          "TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, ORDERNO, FO_UNIT, POSTINGFLAG FROM " + t("SLBTRNMAST") +
                                                          " WHERE TRADE_DATE = ?", {day})},
        {QStringLiteral("bills"), bench::rowsChecksum(d, "SELECT to_jsonb(b) - ARRAY['bdate', 'billdate', 'billno'], regexp_replace(BILLNO, ?, '') FROM " +
                                                         t("FOBILL") + " b WHERE BDATE = ?", {billDay, day})},
        {QStringLiteral("ledger"), bench::rowsChecksum(d, "SELECT to_jsonb(p) - ARRAY['rowid', 'wdate', 'value_date', 'tr_date', 'chngdate', "
                                                          "'chngtime', 'billno', 'narr'], regexp_replace(BILLNO, ?, ''), replace(NARR, ?, '') FROM " +
                                                          t("PARTYTRN") + " p WHERE VALUE_DATE = ?", {billDay, text, day})},
        {QStringLiteral("net position"), bench::rowsChecksum(d, "SELECT to_jsonb(x) - ARRAY['fdate', 'tdate', 'closdate'] FROM (" +
                                                                netPosition.sql + ") x", netPosition.args)},
    };
}
std::map<QString, QString> firstDay, lastDay;

// One operator's day, each step timed under `label` ("day 1", "day 21") when given; false when a
// step failed.
bool runDay(const QDate& day, const QString& label) {
    const double import = importDay(day);
    if (import < 0) return false;
    priceDay(day);
    const double recalc = recalculate(day);
    const double posting = post(day);
    if (posting < 0) return false;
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
    const QString last = QStringLiteral("day %1 ").arg(kEarlierDays + 1);
    // A day that did not run through has no measure: its steps' goals fail, and its rows are
    // checked as missing.
    for (const char* step : kSteps) {
        const std::vector<double>& first = runs()[QStringLiteral("day 1 ") + QLatin1String(step)];
        const std::vector<double>& later = runs()[last + QLatin1String(step)];
        const QByteArray what = QStringLiteral("%1 of a day of %L2 trades, book of %3 days").arg(QLatin1String(step)).arg(kTrades).arg(kEarlierDays + 1).toLatin1();
        if (first.empty() || later.empty())
            bench::printGoalFailed(what.constData(), bench::ratioBound(1.2, "day 1").constData());
        else
            bench::printRatioGoal(what.constData(), median(later) / median(first), 1.2, "day 1", median(later), median(first));
    }
    bench::printPeak("a day on a growing book", bench::peakRss());
    for (const char* what : {"trades", "bills", "ledger", "net position"})
        bench::checkResult(("day " + QByteArray::number(kEarlierDays + 1) + "'s " + what + " against day 1's").constData(),
                           lastDay[QLatin1String(what)], firstDay[QLatin1String(what)]);
    if (kRun == kRuns) onServer(dropDb(kBookDb));
    if (!qEnvironmentVariableIsSet("VELMORA_BENCH_KEEP")) onServer(dropDb(kWorkDb));
    return bench::exitCode();
}
