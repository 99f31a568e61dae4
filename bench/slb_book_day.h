#pragma once
// An operator's SLB day as the book benchmarks run it, on a company of their own in a database of
// their own: the company (the import company priced from the common slabs with its taxes on, the
// posting accounts, the symbols' shares, one SLB settlement a day), the day's file imported, its
// lot sizes and closes entered, recalculated, posted and its net position exported; what each step
// left of the day; and the statements on the server's maintenance database that make, copy and
// drop the benchmark's database.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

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

namespace slbday {

inline int envOr(const char* name, int fallback) {
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

// `use` on a session of the server's maintenance database, outside every transaction (CREATE and
// DROP DATABASE need that).
template <typename F>
auto onServer(F use) {
    struct Session {
        QSqlDatabase d;
        Session() {
            db::ConnectParams p;
            p.database = QStringLiteral("postgres");
            d = db::openConnection(QStringLiteral("bench admin"), p);
            db::execute(d, QStringLiteral("SET client_min_messages = warning"));
        }
        ~Session() {
            d = QSqlDatabase();
            db::closeConnection(QStringLiteral("bench admin"));
        }
    } server;
    return use(server.d);
}
// A statement there, with no session of the benchmark left on the work database.
inline void onServer(const QString& sql) {
    {
        QSqlDatabase bench = QSqlDatabase::database(QStringLiteral("bench"), false);
        if (bench.isOpen()) bench.close();
    }
    onServer([&](const QSqlDatabase& d) { db::execute(d, sql); });
}
// The benchmark's session again, on the work database as it now stands.
inline void reopen() {
    QSqlDatabase bench = QSqlDatabase::database(QStringLiteral("bench"), false);
    if (!bench.open()) throw db::DbError(db::kConnectionFailure, bench.lastError().text(), QString());
    db::execute(bench, QStringLiteral("SELECT set_config('TimeZone', ?, false)"), {db::ConnectParams{}.timeZone});
}
inline bool databaseExists(const QString& name) {
    return onServer([&](const QSqlDatabase& d) { return db::exists(d, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}); });
}
inline QString dropDb(const QString& name) { return QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name); }
inline QString copyDb(const QString& to, const QString& from) {
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(to, from);
}

inline QDate nextWeekday(const QDate& day) {
    QDate d = day.addDays(1);
    while (d.dayOfWeek() > 5) d = d.addDays(1);
    return d;
}
inline QDate previousWeekday(const QDate& day) {
    QDate d = day.addDays(-1);
    while (d.dayOfWeek() > 5) d = d.addDays(-1);
    return d;
}

inline QString settlementOf(const QDate& day) { return QStringLiteral("SL") + day.toString(QStringLiteral("MMdd")); }

// The import company `owner` for files like `spec`, with what the recalculation and the posting
// need besides: every client priced from the common slabs with its taxes on, the posting
// accounts, the symbols' shares, and an SLB settlement of its own for each of `days`.
inline QSqlDatabase bookCompany(const QString& owner, const tradefile::SlbFile& spec, const QList<QDate>& days) {
    const auto t = [&](const char* table) { return db::qualified(owner, QLatin1String(table)); };
    QSqlDatabase d = bench::slbImportCompany(owner, spec, 25);
    // Again, as at every start of the program: the steps for the client book made after the first.
    QString errors;
    QTextStream err(&errors);
    schema::runInstallerNonInteractive(d, owner, err);
    common::session().CompanyName = QStringLiteral("Bench Broker");
    db::execute(d, "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL, FOCMID = 'BRK', FOCLGBANK = 'BANK', STAXCD = 'STAX', "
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
    for (const QDate& day : days)
        db::execute(d, "INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES (?, ?, ?)", {settlementOf(day), day, day});
    for (const char* table : {"PARTYMST", "PARTYMST_FIXES", "FOBROKSLAB", "SHAREMST"}) db::execute(d, QStringLiteral("ANALYZE ") + t(table));
    return d;
}

// The file of `spec` written into `folder` and imported into the session's company: the
// milliseconds of the import, or -1 when it did not commit.
inline double importDay(const tradefile::SlbFile& spec, const QString& folder) {
    const QDate& day = spec.day;
    const QString file = folder + QLatin1Char('/') + day.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("_12345.txt");
    tradefile::writeSlbFile(spec, file);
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
inline void priceDay(const QSqlDatabase& d, const QString& owner, const QDate& day) {
    const auto t = [&](const char* table) { return db::qualified(owner, QLatin1String(table)); };
    for (const char* table : {"SLBTRNMAST", "SLBCTRNMAST", "CONTRACTS"}) db::execute(d, QStringLiteral("ANALYZE ") + t(table));
    db::execute(d, "UPDATE " + t("CONTRACTS") + " SET LOTSIZE = 1 WHERE coalesce(LOTSIZE, 0) = 0");
    db::execute(d, "INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXPIRYDATE, EXCHANGE) "
                   "SELECT DISTINCT CAST(? AS date), SECURITYNAME, 0, 'FX', 150, EXPIRYDATE, 'SLB' FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?",
                {day, day});
}

inline double recalculate(const QDate& day) {
    QElapsedTimer timer;
    timer.start();
    brokerage::RecalcRequest r;
    r.from = r.to = day;
    r.exchange = QStringLiteral("SLB");
    benchmark::DoNotOptimize(brokerage::recalculateBrokerage(r, {}).checkRows.size());
    return timer.elapsed();
}

// The day's bill posting, dated the next weekday unless `postingDate` is given: the milliseconds,
// or -1 when it did not post.
inline double post(const QDate& day, const QDate& postingDate = {}) {
    bills::PostingRequest r;
    r.exchange = QStringLiteral("SLB");
    r.day = day;
    r.postingDate = r.carryForward = postingDate.isValid() ? postingDate : nextWeekday(day);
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

// The window's filter of the net position of the day ("Date Range" of the one day).
inline positions::NetPositionFilter dayRange(const QDate& day) {
    positions::NetPositionFilter f;
    f.asOn = false;
    f.dateFrom = f.dateTo = f.priceDate = day.toString(QStringLiteral("dd-MM-yyyy"));
    f.exchange = QStringLiteral("SLB");
    return f;
}

// The net position of `f` exported as the window's Export does: the milliseconds; the file's path
// goes to `path` when given.
inline double exportNetPosition(const positions::NetPositionFilter& f, QString* path = nullptr) {
    QElapsedTimer timer;
    timer.start();
    const QString file = common::ExportReport(positions::netPositionRequest(f), common::ExportFormat::PaginatedText,
                                              positions::netPositionLinesPerPage(), 15, true);
    const double ms = timer.elapsed();
    benchmark::DoNotOptimize(file);
    if (path) *path = file;
    return ms;
}
inline double netPosition(const QDate& day) { return exportNetPosition(dayRange(day)); }

// What each step left of the day, its dates taken out (the bill numbers end in the day and month,
// the narrations hold the date): the day's trades as imported and recalculated and as the posting
// marked them, its bills, its ledger entries, and the rows of its net position.
inline std::map<QString, QString> dayRows(const QSqlDatabase& d, const QString& owner, const QDate& day) {
    const auto t = [&](const char* table) { return db::qualified(owner, QLatin1String(table)); };
    const QString billDay = day.toString(QStringLiteral("'-'ddMM'$'")), text = day.toString(QStringLiteral("dd-MM-yyyy"));
    const common::ReportRequest netPosition = positions::netPositionRequest(dayRange(day));
    return {
        {QStringLiteral("trades"), bench::rowsChecksum(d, "SELECT TRADENO, CLIENTCODE, SYMBOL, SECURITYNAME, EXPIRYDATE, TRADESTATUS, BUYSELLIND, "
                                                          "TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, ORDERNO, FO_UNIT, POSTINGFLAG FROM " + t("SLBTRNMAST") +
                                                          " WHERE TRADE_DATE = ?", {day})},
        {QStringLiteral("bills"), bench::rowsChecksum(d, "SELECT to_jsonb(b) - ARRAY['bdate', 'billdate', 'billno'], regexp_replace(BILLNO, ?, '') FROM " +
                                                         t("FOBILL") + " b WHERE BDATE = ?", {billDay, day})},
        {QStringLiteral("ledger"), bench::rowsChecksum(d, "SELECT to_jsonb(p) - ARRAY['rowid', 'controlno', 'wdate', 'value_date', 'tr_date', 'chngdate', "
                                                          "'chngtime', 'billno', 'narr'], regexp_replace(BILLNO, ?, ''), replace(NARR, ?, '') FROM " +
                                                          t("PARTYTRN") + " p WHERE VALUE_DATE = ?", {billDay, text, day})},
        {QStringLiteral("net position"), bench::rowsChecksum(d, "SELECT to_jsonb(x) - ARRAY['fdate', 'tdate', 'closdate'] FROM (" +
                                                                netPosition.sql + ") x", netPosition.args)},
    };
}

// The goal line of each step: its median time on the later day (runs under "<later> <step>") over
// its median on day 1 ("day 1 <step>"), at most 1.2x; `what` names each step's goal. A step of
// `historySteps` gives a result that sums the earlier entries, which no run can give without
// reading them: its later day is held to day 1 plus the time of a plain read of what it needs of
// the history on the later day's book ("<later> <step>'s history"), whose median is printed
// beside.
template <size_t N>
void printDayGoals(const char* const (&steps)[N], const QString& later, const std::function<QString(const QString&)>& what,
                   const QStringList& historySteps = {}) {
    for (const QString step : steps) {
        const bool ofHistory = historySteps.contains(step);
        const std::vector<double>& first = bench::runs()[QStringLiteral("day 1 ") + step];
        const std::vector<double>& last = bench::runs()[later + QLatin1Char(' ') + step];
        const std::vector<double>& history = bench::runs()[later + QLatin1Char(' ') + step + QStringLiteral("'s history")];
        const QByteArray name = what(step).toLatin1();
        const char* const floor = ofHistory ? "day 1 + its history" : "day 1";
        // A day that did not run through has no measure: its step's goal fails.
        if (first.empty() || last.empty() || (ofHistory && history.empty())) {
            bench::printGoalFailed(name.constData(), bench::ratioBound(1.2, floor).constData());
            continue;
        }
        const double base = bench::median(first) + (ofHistory ? bench::median(history) : 0);
        bench::printRatioGoal(name.constData(), bench::median(last) / base, 1.2, floor, bench::median(last), base);
        // The history's read beside day 1's run.
        if (ofHistory)
            bench::printTimes(what(step + QStringLiteral("'s history")).toLatin1().constData(), bench::median(history), bench::median(first));
    }
}

// Each result of the later day held to day 1's; a day that did not run through is checked as
// missing.
inline void checkAgainstDayOne(const std::map<QString, QString>& first, const std::map<QString, QString>& later, const QString& laterLabel) {
    for (const auto& [what, rows] : first) {
        const auto it = later.find(what);
        const QByteArray name = (laterLabel + QStringLiteral("'s ") + what + QStringLiteral(" against day 1's")).toLatin1();
        bench::checkResult(name.constData(), it == later.end() ? QString() : it->second, rows);
    }
}

}  // namespace slbday
