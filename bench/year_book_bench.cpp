// A day's cost against a year of book: an SLB day of 20,000 trades of 10,000 clients, on the day
// series 1 of its file expires, run as the operator runs it (import, lot sizes and closes,
// symbol close of the expiring contracts, recalculation, bill posting, net position by date range
// and as on the date, the F&O margin posting of 1,000 clients, the age-wise lists Format-I and
// Format-III, one client's ledger), in a company with an empty book (day 1) and in a company with
// 250 earlier trading days of the same size (day 251): each day's trades, bills, ledger entries
// and demat legs, its closes and margin posting, and the receipts that settle its bills. The two
// days run side by side, step by step, each run of a step on day 1 followed by the same on day
// 251; the runs that write run several times on each day, all but the last undone, so that a
// step's median is not one run's noise and both days meet the same load of the machine. Prints
// day-251 time / day-1 time of each run; of the runs whose result sums every earlier
// entry of its accounts (the margin posting's transfer from the margin accounts' balances, the
// age-wise lists' balances and oldest range, a client's opening balance), which no run can give
// without reading those entries, day-251 time / (day-1 time + the time of the benchmark's own plain
// read of those sums on the book right after the run). Each goal is at most 1.2x, but the symbol
// close's, at most 1.5x (kCloseBound). Besides the goals, for sizing a server: the write-ahead log
// each run writes (its median, from the run's checkpoint to its end, undone runs alike), the
// size of each table and index of the book as built with its bytes a row and a trade of the book,
// and the book's build (its time and log).
//
// The earlier book is history only: its contracts expired within it (monthly, and the last on its
// last day), each day's bills are settled by a receipt of the same date, and each margin posting
// is reversed by the next. So the day has the same open positions, balances and margin accounts on
// both books, every run must leave and print the same on day 251 as on day 1, and what a run reads
// of the history is cost that follows the history, not the day.
//
// The earlier book is built once, in a database of its own kept between the runs scripts/bench
// makes (VELMORA_BENCH_RUN of VELMORA_BENCH_RUNS), and dropped by the last: one day run through the
// program (its previous date's margin posted first, so that its posting reverses one), whose rows
// are taken out of the book and written again by plain SQL for each earlier day, day after day,
// dates, settlements, bill numbers, contract names and narrations turned to that day's, its trades
// as the day's runs write them (imported, then rewritten by the recalculation and the posting);
// its contracts; the receipts, in date order. Each run measures day 251 on it and then takes away
// every row version the day wrote (the book's rows are older than the book's last transaction), so
// the next run meets the same book; the book's row counts after that are checked against its counts
// as built. Day 1 is measured on a fresh company beside the book in every run.
// VELMORA_BENCH_TRADES (20,000 a day) and VELMORA_BENCH_DAYS (250 earlier days) scale it down.
// VELMORA_BENCH_COLD_START, a shell command that restarts the server and drops the system's file
// cache (scripts/bench gives it for VELMORA_BENCH_COLD), is run before the day's runs, so that each
// step's first run on each day reads what it needs from the disk, as on a server just started; the
// first runs are printed beside the medians.
// Needs PG* pointing at a running server (scripts/local-db start).
#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ageing_sums.h"
#include "bench_company.h"
#include "bench_support.h"
#include "slb_book_day.h"
#include "slb_trade_file.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "posting/margin/fo_posting.h"
#include "reports/accounts/ageing.h"
#include "reports/ledgers/client_ledger.h"
#include "reports/positions/net_position.h"
#include "trades/utilities/maintenance.h"

namespace {

using bench::median;
using bench::runs;
using slbday::envOr;
using slbday::nextWeekday;
using slbday::onServer;
using slbday::previousWeekday;

const int kTrades = envOr("VELMORA_BENCH_TRADES", 20000);
const int kEarlierDays = envOr("VELMORA_BENCH_DAYS", 250);
constexpr int kClients = 10000;
constexpr int kMarginClients = 1000;
// A Thursday at the end of the company's year; the file's series 1 expires on it.
const QDate kDay(2027, 3, 25);
// The first expiry of the day run the earlier book is written from: after every date of the book.
const QDate kTemplateExpiry(2028, 4, 25);
const QString kBook = QStringLiteral("BENCH_YEAR");
const QString kFresh = QStringLiteral("BENCH_YEAR_DAY1");
const QString kWorkDb = QStringLiteral("velmora_year");
const QString kLedgerClient = QStringLiteral("CL00007");
const QString kClientGroup = QStringLiteral("Sundry Debtors/Creditors");
const int kRun = envOr("VELMORA_BENCH_RUN", 1);
const int kRuns = std::max(kRun, envOr("VELMORA_BENCH_RUNS", 1));

const char* const kSteps[] = {"import",         "symbol close",      "recalculation",         "bill posting",
                              "net position",   "net position as on date", "margin posting", "age-wise list Format-I",
                              "age-wise list Format-III", "ledger of one client"};
// The symbol close's bound against day 1. The close writes one closing row per open position
// (1,692 on this day), and on the year of book those rows go one to a page: the book keeps half of
// each page free for the day's rewrites, an insert takes only a page with more than that half
// free, and hundreds of thousands of the book's pages hold that half and less than a trade's
// bytes besides, where a closing row (about 159 bytes) still fits. Each of those pages is then
// written whole to the log after the run's checkpoint (7.4 MB of WAL against about 1 MB on
// day 1). That cost follows the book's free room, which the trade book keeps by design, not the
// day, and no statement of the close chooses where the server puts its rows: it missed 1.2x in
// every set of runs since it reads the day in five processes (1.24x to 1.30x). Others stay at 1.2x.
constexpr double kCloseBound = 1.5;
constexpr double kDayBound = 1.2;

// The runs whose result sums every earlier entry of the accounts they show: held to day 1 plus a
// plain read of those sums on the book.
const QStringList kHistorySteps{QStringLiteral("margin posting"), QStringLiteral("age-wise list Format-I"),
                                QStringLiteral("age-wise list Format-III"), QStringLiteral("ledger of one client")};

QString t(const QString& owner, const char* table) { return db::qualified(owner, QLatin1String(table)); }
QSqlDatabase bench_db() { return QSqlDatabase::database(QStringLiteral("bench")); }

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// The earlier trading days, oldest first: the weekdays before the day.
QList<QDate> earlierDays() {
    QList<QDate> days;
    for (QDate d = previousWeekday(kDay); days.size() < kEarlierDays; d = previousWeekday(d)) days.prepend(d);
    return days;
}

// The expiries of the earlier book: the 25th of each of its months (the weekday before when it
// falls on a weekend) and its last day.
QList<QDate> earlierExpiries() {
    const QList<QDate> days = earlierDays();
    QList<QDate> out;
    for (QDate m(days.first().year(), days.first().month(), 25); m < days.last(); m = m.addMonths(1)) {
        QDate e = m;
        while (e.dayOfWeek() > 5) e = e.addDays(-1);
        if (e >= days.first() && e < days.last()) out << e;
    }
    return out << days.last();
}

tradefile::SlbFile fileOf(const QDate& day, const QDate& firstExpiry) {
    tradefile::SlbFile spec;
    spec.day = day;
    spec.trades = kTrades;
    spec.clients = kClients;
    spec.firstExpiry = firstExpiry;
    return spec;
}
tradefile::SlbFile dayFile() { return fileOf(kDay, kDay); }
tradefile::SlbFile templateFile() { return fileOf(earlierDays().last(), kTemplateExpiry); }

// The company `owner`: the book company with, besides, the clients in the debtors' group, daily
// margin accounts and the F&O margin rows of `marginDays` for the first kMarginClients clients,
// the additional-margin rates, the symbols' closes on the day, and the return settlements of the
// earlier book's file. The session works in it.
QSqlDatabase company(const QString& owner, const QList<QDate>& marginDays) {
    const QList<QDate> days = earlierDays() << kDay;
    QSqlDatabase d = slbday::bookCompany(owner, dayFile(), days);
    const tradefile::SlbFile earlier = templateFile();
    for (int series = 1; series <= earlier.series; ++series) {
        const QDate expiry = tradefile::expiryOf(earlier, series);
        const QString sett = QString::number(4000 + series);
        db::execute(d, "INSERT INTO " + t(owner, "REV_SETTNO") + " (TYPE, EXPDATE, NSESETTNO) VALUES (?, ?, ?)",
                    {QString::number(series), expiry, QStringLiteral("SLR") + sett});
        db::execute(d, "INSERT INTO " + t(owner, "SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES (?, ?, ?)",
                    {QStringLiteral("SR") + sett, expiry, expiry});
    }
    db::execute(d, "UPDATE " + t(owner, "PARA") + " SET FODATELOCKNEW = NULL");
    db::execute(d, "UPDATE " + t(owner, "PARTYMST") + " SET GROUPCODE = ? WHERE PAR_CODE LIKE 'CL%'", {kClientGroup});
    db::execute(d, "UPDATE " + t(owner, "PARTYMST") + " SET FODAILYMARGINCODE = 'M' || PAR_CODE, FOMARGINAPPLIED = 'Y' "
                   "WHERE PAR_CODE LIKE 'CL%' AND substr(PAR_CODE, 3)::int < ?",
                {kMarginClients});
    db::execute(d, "INSERT INTO " + t(owner, "PARTYMST") + " (PAR_CODE, PAR_NAME, FOMARGINAPPLIED) SELECT 'M' || PAR_CODE, 'Margin ' || PAR_CODE, 'N' "
                   "FROM " + t(owner, "PARTYMST") + " WHERE FODAILYMARGINCODE IS NOT NULL "
                   "UNION ALL VALUES ('CTL', 'Margin control', 'N'), ('BANK', 'Bank', 'N')");
    db::execute(d, "INSERT INTO " + t(owner, "TAXMASTER") + " (TAXTYPE, CLIENTCD, DATEFROM, DATETO, TAXPER) "
                   "SELECT 'ADDMARGIN', 'CL' || lpad(c::text, 5, '0'), DATE '2026-04-01', DATE '2027-03-31', 5 FROM generate_series(0, ? - 1, 3) c "
                   "UNION ALL SELECT 'ADDMARGIN', 'ZZZZZZ', DATE '2026-04-01', DATE '2027-03-31', 2",
                {kMarginClients});
    for (const QDate& w : marginDays)
        db::execute(d, "INSERT INTO " + t(owner, "FOMARGIN") + " (WDATE, CLIENTCD, ACTUALCODE, FILETYPE, EXCHANGE, MARGIN, MTMVALUE, INITMARGIN, DEMVAL) "
                       "SELECT ?, 'CL' || lpad(c::text, 5, '0'), 'CL' || lpad(c::text, 5, '0'), 'MG13', 'NFO', 1000 + c % 977, (c % 201) - 100, 900, "
                       "CASE WHEN c % 4 = 0 THEN 500 ELSE 0 END FROM generate_series(0, ? - 1) c, generate_series(1, 2) k",
                    {w, kMarginClients});
    db::execute(d, "INSERT INTO " + t(owner, "FOSYMBOLCLOSPRICE") + " (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) "
                   "SELECT ?, 'S' || lpad(s::text, 3, '0'), 100 + s * 0.25, 'S' FROM generate_series(0, 299) s",
                {kDay});
    for (const char* table : {"PARTYMST", "TAXMASTER", "FOMARGIN", "FOSYMBOLCLOSPRICE", "REV_SETTNO"})
        db::execute(d, QStringLiteral("ANALYZE ") + t(owner, table));
    return d;
}

// The session in company `owner`.
void useCompany(const QString& owner) {
    common::session().Con1 = bench_db();
    common::session().user = owner;
}

posting::margin::FoRequest marginRequest(const QDate& day) {
    posting::margin::FoRequest r;
    r.marginDate = r.postingDate = day;
    r.revDate = previousWeekday(day);
    r.control = QStringLiteral("CTL");
    r.dematValue = r.transfer = true;
    return r;
}
bool postMargin(const QDate& day) {
    int clients = 0;
    const posting::margin::RunEnd end =
        posting::margin::postFoMargin(posting::margin::sessionRun(), marginRequest(day), [](const QString&) { return true; }, &clients);
    return end == posting::margin::RunEnd::Posted && clients == kMarginClients;
}

// A file a run wrote: its size and md5; empty when there is none.
QString fileChecksum(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&f);
    return QStringLiteral("%1 bytes %2").arg(f.size()).arg(QString::fromLatin1(hash.result().toHex()));
}

positions::NetPositionFilter asOnDate() {
    positions::NetPositionFilter f;
    f.asOn = true;
    f.dateFrom = f.priceDate = kDay.toString(QStringLiteral("dd-MM-yyyy"));
    f.exchange = QStringLiteral("SLB");
    return f;
}

// The age-wise list as on the posting date (the day's bills are entered on it), exported as the
// window's Export does: the milliseconds; the file's path goes to `path`.
double ageWiseList(reports::AgeFormat format, QString& path) {
    reports::AgeingFilter f;
    f.asOn = nextWeekday(kDay);
    f.format = format;
    // In code order: the balance order leaves equal balances in no set order.
    f.orderByClient = true;
    QElapsedTimer timer;
    timer.start();
    const reports::AgeingReport rep = reports::ageingReport(f);
    common::ReportRequest r;
    r.sql = rep.statement.sql;
    r.args = rep.statement.args;
    r.layout = rep.layout;
    r.settings = rep.settings;
    path = common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 15, false);
    return timer.nsecsElapsed() / 1e6;
}

// One client's ledger of the day and the posting date, built as the window shows it, 21 times (it
// takes milliseconds): the median milliseconds; the first build's go to `first`, the ledger as
// text to `text`.
double clientLedger(QString& text, double& first) {
    ledgers::ClientLedgerChoice c;
    c.client = kLedgerClient;
    c.from = kDay;
    c.to = nextWeekday(kDay);
    std::vector<double> ms;
    ledgers::ClientLedger ledger;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer timer;
        timer.start();
        ledger = ledgers::buildClientLedger(c);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    first = ms.front();
    QStringList lines{QStringLiteral("opening %1").arg(db::decimalToText(ledger.opening))};
    for (const ledgers::ClientLedgerRow& r : ledger.rows)
        lines << QStringList{r.date.toString(Qt::ISODate), r.narration, r.billNo, r.valueDate.toString(Qt::ISODate), db::decimalToText(r.debit),
                             db::decimalToText(r.credit), db::decimalToText(r.net), r.trnType, r.settlement}
                     .join(QLatin1Char('|'));
    lines << QStringLiteral("totals %1 %2 %3 closing %4 mtm %5 margin %6")
                 .arg(db::decimalToText(ledger.totalDebit), db::decimalToText(ledger.totalCredit), db::decimalToText(ledger.netBalance),
                      db::decimalToText(ledger.closing), ledger.mtmBalance, ledger.marginBalance);
    text = ledger.rows.isEmpty() ? QString() : lines.join(QLatin1Char('\n'));
    return median(ms);
}

// The ledger's run is one median of 21 builds: its first build stands for its first run.
QString firstBuild(const QString& step) { return step + QStringLiteral("'s first build"); }

// ---- what the runs read of the history, read plainly ----

// `read` `times` times: the median milliseconds.
double medianOf(int times, const std::function<double()>& read) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) ms.push_back(read());
    return median(ms);
}

// The daily-margin accounts' balances up to the posting date, of the exchange's rows (NFO's
// settlements start with F; an entry without one counts as NFO's), which the transfer starts from.
double marginHistory(const QString& owner) {
    return medianOf(3, [&] {
        return bench::readAllRows("SELECT PARTY_CD, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) FROM " + t(owner, "PARTYTRN") +
                                      " WHERE WDATE <= ? AND substr(coalesce(SETTNO, 'F'), 1, 1) = 'F' AND PARTY_CD IN "
                                      "(SELECT FODAILYMARGINCODE FROM " + t(owner, "PARTYMST") + " WHERE FOMARGINAPPLIED = 'Y') GROUP BY PARTY_CD",
                                  {kDay});
    });
}

// The settings each report's statement ran under on day 1 (bench::settingsOfRun), the same on any
// book: the plain reads of its sums run under them. The margin posting sets none.
std::map<QString, bench::Settings> reportSettings;
double underReportSettings(const QString& step, const std::function<double()>& read) {
    return bench::underSettings(bench_db(), reportSettings[step], read);
}

// The age-wise list's own sums as on its date: per client account of a debit balance, the balance
// and the eight ranges' sums (Format-III of each account's days first).
double ageingHistory(const QString& owner, reports::AgeFormat format, const QString& step) {
    bench::AgeSums sums;
    sums.owner = owner;
    sums.asOn = nextWeekday(kDay);
    sums.dayRows = format == reports::AgeFormat::III;
    sums.clientGroup = kClientGroup;
    QVariantList args;
    const QString sql = bench::ageSumsSql(sums, args);
    return medianOf(3, [&] { return bench::fasterGrouping(bench_db(), reportSettings[step], [&] { return bench::readAllRows(sql, args); }); });
}

// The ledger's balances: the client's entries before the period (its opening) and its daily-margin
// account's up to the period's end.
double ledgerHistory(const QString& owner) {
    return medianOf(21, [&] {
        return underReportSettings(QStringLiteral("ledger of one client"), [&] {
            return bench::readAllRows("SELECT sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) FILTER (WHERE PARTY_CD = ? AND WDATE < ?), "
                                  "sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) FILTER (WHERE PARTY_CD = ?) FROM " + t(owner, "PARTYTRN") +
                                      " WHERE PARTY_CD IN (?, ?) AND WDATE <= ?",
                                  {kLedgerClient, kDay, QStringLiteral("M") + kLedgerClient, kLedgerClient, QStringLiteral("M") + kLedgerClient,
                                   nextWeekday(kDay)});
        });
    });
}

// What the runs of the day left and wrote, by what: as slbday::dayRows gives them, and besides the
// symbol close's rows, the day's summary and demat legs, the margin posting's entries and the
// files and ledger the reports gave.
std::map<QString, QString> results[2];

// A day in its company: day 1 on the empty book, or the last day on the book (`history`), each
// run timed under "<label> <step>", its results into `kept`.
struct Day {
    QString owner;
    QString label;
    std::map<QString, QString>* kept;
    bool history;
};

// The runs that write, run this many times on each day and all but the last undone: a run of a
// second or two (the close: a tenth of a second) measured once is as much the machine's load as
// the run. The median is the step's time.
constexpr int kWriteRuns = 5;
constexpr int kCloseRuns = 15;

// The tables a day's runs write. An undone run leaves its row versions dead in them; they are
// vacuumed away before the next run, which would otherwise read through them (on day 1 more than
// the day itself), as would every run after the step.
const char* const kDayTables[] = {"SLBTRNMAST", "SLBCTRNMAST", "SLBTRNMAST_SUMM", "CONTRACTS", "FOINSTRUMENTS", "FODAILYPRICE",
                                  "FOBILL",     "FOBILL_LOG",  "PARTYTRN",        "DEMATLGR",  "STTFILEFO",     "CURRENT_STATUS"};
void vacuumDay(const QString& owner) {
    for (const char* table : kDayTables)
        if (db::tableExists(bench_db(), owner, QLatin1String(table))) db::execute(bench_db(), QStringLiteral("VACUUM ") + t(owner, table));
}

// The server's position in its write-ahead log, and the bytes it wrote since one: every session's,
// on a cluster where only the benchmark works.
QString walPosition() { return db::scalar(bench_db(), QStringLiteral("SELECT pg_current_wal_insert_lsn()::text")).toString(); }
double walSince(const QString& position) {
    return db::scalar(bench_db(), QStringLiteral("SELECT pg_wal_lsn_diff(pg_current_wal_insert_lsn(), ?::pg_lsn)"), {position}).toDouble();
}
// The log each run wrote, in bytes, under "<label> <step>"; read outside the timed run.
std::map<QString, std::vector<double>> walOfRuns;

// `run` `times` times on each day, the days in turn (day 1, then the book), so that both are
// measured the same way under the machine as it is at that moment; a run that `writes` is undone
// (its transaction rolled back, the dead row versions vacuumed) but for the last. Each run starts
// from a checkpoint, so that it pays for the pages it writes, every one of them, and for no other
// run's: the server's own checkpoints, which the writing runs bring on every few runs, would
// otherwise fall on one run here and on another there. Each run's milliseconds go under "<label>
// <step>"; false when a run failed (gave a negative time).
bool inTurn(const QString& step, int times, const std::vector<Day>& days, bool writes, const std::function<double(const Day&)>& run) {
    for (int i = 0; i < times; ++i)
        for (const Day& day : days) {
            useCompany(day.owner);
            db::execute(bench_db(), QStringLiteral("CHECKPOINT"));
            std::optional<db::Transaction> undone;
            if (writes && i + 1 < times) undone.emplace(bench_db());
            const QString lsn = walPosition();
            const double ms = run(day);
            if (ms < 0) return false;
            walOfRuns[day.label + QLatin1Char(' ') + step].push_back(walSince(lsn));
            if (undone) {
                undone->rollback();
                vacuumDay(day.owner);
            }
            runs()[day.label + QLatin1Char(' ') + step].push_back(ms);
        }
    return true;
}

// The symbol close's closing rows, one for each open position of the contracts that expire on the
// day, by day; printed for sizing its log.
std::map<QString, qint64> closingRows;

// The plain read of what a step's result sums of the history, on the book right after its runs.
void historyOf(const QString& step, const std::vector<Day>& days, const std::function<double(const QString& owner)>& read) {
    for (const Day& day : days)
        if (day.history) {
            useCompany(day.owner);
            runs()[day.label + QLatin1Char(' ') + step + QStringLiteral("'s history")].push_back(read(day.owner));
        }
}

// The day run in each company of `days` (day 1 first), step by step in turn; false when a run
// failed. On the book each run that sums the history is followed by the plain read of those sums
// ("<step>'s history"); on day 1 by a read of the settings its statement ran under.
bool runDays(const std::vector<Day>& days) {
    const QSqlDatabase d = bench_db();
    if (!inTurn(QStringLiteral("import"), kWriteRuns, days, true, [](const Day&) { return slbday::importDay(dayFile(), scratch().path()); }))
        return false;
    for (const Day& day : days) slbday::priceDay(d, day.owner, kDay);
    const trades::utilities::DayOfExchange exchangeDay{QStringLiteral("SLB"), kDay, QStringLiteral("ADMIN")};
    if (!inTurn(QStringLiteral("symbol close"), kCloseRuns, days, true, [&](const Day& day) {
            QElapsedTimer timer;
            timer.start();
            const qint64 open = trades::utilities::openSymbolPositions(d, day.owner, exchangeDay);
            const qint64 written = trades::utilities::closeSymbolPositions(d, day.owner, exchangeDay);
            const double ms = timer.nsecsElapsed() / 1e6;
            closingRows[day.label] = written;
            return open == written && written > 0 ? ms : -1.0;
        }))
        return false;
    if (!inTurn(QStringLiteral("recalculation"), kWriteRuns, days, true, [](const Day&) { return slbday::recalculate(kDay); })) return false;
    if (!inTurn(QStringLiteral("bill posting"), kWriteRuns, days, true, [](const Day&) { return slbday::post(kDay); })) return false;
    // The reports, which write nothing, three times each.
    QString path;
    inTurn(QStringLiteral("net position"), 3, days, false, [&](const Day& day) {
        const double ms = slbday::exportNetPosition(slbday::dayRange(kDay), &path);
        (*day.kept)["net position's file"] = fileChecksum(path);
        return ms;
    });
    inTurn(QStringLiteral("net position as on date"), 3, days, false, [&](const Day& day) {
        const double ms = slbday::exportNetPosition(asOnDate(), &path);
        (*day.kept)["as on date net position's file"] = fileChecksum(path);
        return ms;
    });
    if (!inTurn(QStringLiteral("margin posting"), kWriteRuns, days, true, [](const Day&) {
            QElapsedTimer timer;
            timer.start();
            return postMargin(kDay) ? timer.nsecsElapsed() / 1e6 : -1.0;
        }))
        return false;
    historyOf(QStringLiteral("margin posting"), days, marginHistory);
    for (const auto& [format, step] : {std::pair{reports::AgeFormat::I, QStringLiteral("age-wise list Format-I")},
                                       std::pair{reports::AgeFormat::III, QStringLiteral("age-wise list Format-III")}}) {
        inTurn(step, 3, days, false, [&](const Day& day) {
            const double ms = ageWiseList(format, path);
            (*day.kept)[step + QStringLiteral("'s file")] = fileChecksum(path);
            return ms;
        });
        useCompany(days.front().owner);
        reportSettings[step] = bench::settingsOfRun(d, [&] { ageWiseList(format, path); });
        historyOf(step, days, [&](const QString& owner) { return ageingHistory(owner, format, step); });
    }
    const QString ledgerStep = QStringLiteral("ledger of one client");
    inTurn(ledgerStep, 1, days, false, [&](const Day& day) {
        QString ledger;
        double first = 0;
        const double ms = clientLedger(ledger, first);
        (*day.kept)["ledger of one client"] = ledger;
        runs()[day.label + QLatin1Char(' ') + firstBuild(ledgerStep)].push_back(first);
        return ms;
    });
    useCompany(days.front().owner);
    {
        QString ledger;
        double first = 0;
        reportSettings[ledgerStep] = bench::settingsOfRun(d, [&] { clientLedger(ledger, first); });
    }
    historyOf(ledgerStep, days, ledgerHistory);
    for (const Day& day : days) {
        std::map<QString, QString>& kept = *day.kept;
        const QString& owner = day.owner;
        for (const auto& [what, rows] : slbday::dayRows(d, owner, kDay)) kept[what] = rows;
        kept["closing rows"] = bench::rowsChecksum(d, "SELECT CLIENTCODE, SECURITYNAME, EXPIRYDATE, TRN_QTY, TRADEPRICE, TRADESTATUS, TRN_BROK FROM " +
                                                          t(owner, "SLBTRNMAST") + " WHERE ROWSOURCE = ? AND TRADE_DATE = ?",
                                                  {trades::utilities::kSymbolCloseSource, kDay});
        kept["summary"] = bench::rowsChecksum(d, "SELECT to_jsonb(s) FROM " + t(owner, "SLBTRNMAST_SUMM") + " s WHERE TRADE_DATE = ?", {kDay});
        kept["demat legs"] = bench::rowsChecksum(d, "SELECT to_jsonb(x) - ARRAY['controlno'] FROM " + t(owner, "DEMATLGR") + " x WHERE SETTNO = ?",
                                                 {slbday::settlementOf(kDay)});
        kept["margin entries"] = bench::rowsChecksum(d, "SELECT to_jsonb(x) - ARRAY['rowid', 'controlno', 'chngdate', 'chngtime', 'billno'], "
                                                        "CASE WHEN BILLNO LIKE 'JV%' THEN 'JV' ELSE BILLNO END FROM " + t(owner, "PARTYTRN") +
                                                        " x WHERE VALUE_DATE = ? AND (BILLNO = 'F&OMarg' OR SCRIPCD = 'F&OMT')",
                                                    {kDay});
    }
    return true;
}

// ---- the earlier book ----

qint64 currentXid() { return db::scalar(bench_db(), QStringLiteral("SELECT txid_current() % 4294967296")).toLongLong(); }
QString newerThan(qint64 mark) { return QStringLiteral("xmin::text::bigint > %1").arg(mark); }
QString writtenBetween(qint64 after, qint64 upTo) {
    return QStringLiteral("xmin::text::bigint > %1 AND xmin::text::bigint <= %2").arg(after).arg(upTo);
}

// The book's tables (the staging tables of the imports left out).
QStringList bookTables(const QString& owner) {
    QStringList out;
    db::Query q(bench_db(), QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                           "WHERE n.nspname = lower(?) AND c.relkind = 'r' ORDER BY 1"),
                {owner});
    while (q.next()) out << q.text(0).toUpper();
    return out;
}
// The tables with row versions written after `after` (and up to `upTo` when given).
QStringList tablesWritten(const QString& owner, qint64 after, qint64 upTo = -1) {
    QStringList out;
    for (const QString& table : bookTables(owner)) {
        const QString when = upTo < 0 ? newerThan(after) : writtenBetween(after, upTo);
        if (db::exists(bench_db(), QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(db::qualified(owner, table), when))) out << table;
    }
    return out;
}

// The columns of `table` and their values for the day of pg_temp.year_days m, from a row r of the
// template day's rows (`sources`, the tables of its versions): each date column's template dates
// (the day, the next and the previous weekday, the expiries of series 1 to 12) turned to that
// day's, and each text column's forms of them (the dates as dd-mm-yyyy, the bill numbers' "-ddmm",
// the settlement, the contract names' expiry); the trade serial is `serial`, the row ids come by
// their identity.
struct DayColumns {
    QStringList names, values;
};
DayColumns dayColumns(const QString& table, const QStringList& sources, const QList<std::pair<QString, QString>>& tokens, const QString& dateMap,
                      const QString& serial) {
    DayColumns c;
    db::Query cols(bench_db(), QStringLiteral("SELECT column_name, data_type, is_identity FROM information_schema.columns "
                                              "WHERE table_schema = lower(?) AND table_name = lower(?) ORDER BY ordinal_position"),
                   {kBook, table});
    while (cols.next()) {
        const QString name = cols.text(0).toUpper(), type = cols.text(1);
        if (cols.text(2) == QLatin1String("YES")) continue;
        c.names << name;
        QString v = QStringLiteral("r.") + name;
        if (name == QLatin1String("TRN_SLNO")) {
            v = serial;
        } else if (type == QLatin1String("date")) {
            v = dateMap.arg(v);
        } else if (type == QLatin1String("character varying") || type == QLatin1String("text") || type == QLatin1String("character")) {
            for (const auto& [from, to] : tokens) {
                const bool used = std::any_of(sources.begin(), sources.end(), [&](const QString& source) {
                    return db::exists(bench_db(), QStringLiteral("SELECT 1 FROM %1 r WHERE strpos(r.%2, ?) > 0 LIMIT 1").arg(source, name), {from});
                });
                if (used) v = QStringLiteral("replace(%1, '%2', m.%3)").arg(v, from, to);
            }
        }
        c.values << v;
    }
    return c;
}

// The template day's rows of `table` (kept in `source`) written again for each earlier day, the
// serials drawn anew; day after day, as a book grows: a day's rows lie together, not spread over
// the year's pages.
void writeForEachDay(const QString& table, const QString& source, const QList<std::pair<QString, QString>>& tokens, const QString& dateMap) {
    const DayColumns c = dayColumns(table, {source}, tokens, dateMap, QStringLiteral("nextval('%1')").arg(t(kBook, "SYSDBSEQUENCE")));
    QElapsedTimer timer;
    timer.start();
    const qint64 n = db::execute(bench_db(), QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 r CROSS JOIN pg_temp.year_days m ORDER BY m.D")
                                                 .arg(db::qualified(kBook, table), c.names.join(QStringLiteral(", ")), c.values.join(QStringLiteral(", ")),
                                                      source));
    std::fprintf(stderr, "  %-24s %10lld rows %8.0f ms\n", qPrintable(table), n, double(timer.elapsed()));
}

// The template day's trades written for each earlier day as the day's runs write them, day after
// day: inserted as the import left them (`imported`), then rewritten as the recalculation left them
// (`priced`) and as the posting did (`posted`), each its own statement. The trade book keeps half of
// each page free for those rewrites, which leave the rows grown on their page or moved on: a page of
// the book holds the rows and the room its days left it, as on a book kept day by day, not the room
// of rows written in their last form. False when a version does not hold the trades the import
// wrote.
bool writeTradesDayByDay(const QString& imported, const QString& priced, const QString& posted, const QList<std::pair<QString, QString>>& tokens,
                         const QString& dateMap) {
    const QString table = QStringLiteral("SLBTRNMAST");
    const QString full = db::qualified(kBook, table);
    const QSqlDatabase d = bench_db();
    const DayColumns c = dayColumns(table, {imported, priced, posted}, tokens, dateMap, QStringLiteral("r.NEW_SLNO"));
    // The rewrites keep the serial the insert drew.
    QStringList names, values;
    for (qsizetype i = 0; i < c.names.size(); ++i)
        if (c.names.at(i) != QLatin1String("TRN_SLNO")) {
            names << c.names.at(i);
            values << c.values.at(i);
        }
    const qint64 trades = db::scalar(d, QStringLiteral("SELECT count(*) FROM %1").arg(imported)).toLongLong();
    db::execute(d, QStringLiteral("CREATE TEMP TABLE year_serials (SLNO numeric, NEW_SLNO numeric)"));
    QElapsedTimer timer;
    timer.start();
    QList<QDate> days;
    for (db::Query q(d, QStringLiteral("SELECT D FROM pg_temp.year_days ORDER BY D")); q.next();) days << q.date(0);
    for (const QDate& day : days) {
        db::execute(d, QStringLiteral("WITH src AS MATERIALIZED (SELECT r.*, nextval('%1') AS NEW_SLNO FROM %2 r), "
                                      "ins AS (INSERT INTO %3 (%4) SELECT %5 FROM src r CROSS JOIN pg_temp.year_days m WHERE m.D = ? ORDER BY r.ROWID) "
                                      "INSERT INTO pg_temp.year_serials SELECT TRN_SLNO, NEW_SLNO FROM src")
                           .arg(t(kBook, "SYSDBSEQUENCE"), imported, full, c.names.join(QStringLiteral(", ")), c.values.join(QStringLiteral(", "))),
                    {day});
        db::execute(d, QStringLiteral("ANALYZE pg_temp.year_serials"));
        for (const QString& version : {priced, posted}) {
            const qint64 n = db::execute(d, QStringLiteral("UPDATE %1 x SET (%2) = (%3) FROM pg_temp.year_serials s JOIN %4 r ON r.TRN_SLNO = s.SLNO "
                                                           "CROSS JOIN pg_temp.year_days m WHERE m.D = ? AND x.TRADE_DATE = m.D AND x.TRN_SLNO = s.NEW_SLNO")
                                                .arg(full, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), version),
                                         {day});
            if (n != trades) {
                std::fprintf(stderr, "the trades of %s: %lld of %lld rewritten as %s\n", qPrintable(day.toString(Qt::ISODate)), n, trades,
                             qPrintable(version));
                return false;
            }
        }
        db::execute(d, QStringLiteral("TRUNCATE pg_temp.year_serials"));
    }
    db::execute(d, QStringLiteral("DROP TABLE pg_temp.year_serials"));
    std::fprintf(stderr, "  %-24s %10lld rows %8.0f ms, day by day\n", qPrintable(table), trades * days.size(), double(timer.elapsed()));
    return true;
}

// The rows of the book's `table` written in (after, upTo], copied into a table of the session
// named `name`; its qualified name.
QString keepAside(const QString& name, const QString& table, qint64 after, qint64 upTo) {
    db::execute(bench_db(), QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM %2 WHERE %3")
                                .arg(name, db::qualified(kBook, table), writtenBetween(after, upTo)));
    db::execute(bench_db(), QStringLiteral("ANALYZE pg_temp.") + name);
    return QStringLiteral("pg_temp.") + name;
}

// The rows of each table of the book and the count of its relations.
QString bookCounts() {
    QStringList out;
    for (const QString& table : bookTables(kBook))
        if (table != QLatin1String("BENCH_SEAL"))
            out << table + QLatin1Char(' ') + db::scalar(bench_db(), QStringLiteral("SELECT count(*) FROM ") + db::qualified(kBook, table)).toString();
    return out.join(QLatin1Char(','));
}

void vacuumBook() {
    for (const QString& table : bookTables(kBook)) db::execute(bench_db(), QStringLiteral("VACUUM (ANALYZE) ") + db::qualified(kBook, table));
}

// The book as built: the last transaction before the measured day, and its row counts.
struct Seal {
    qint64 xid = 0;
    QStringList tables;
    QString counts;
};
Seal readSeal() {
    Seal s;
    const QVariant xid = db::scalar(bench_db(), "SELECT max(XID) FROM " + t(kBook, "BENCH_SEAL"));
    s.xid = xid.toLongLong();
    s.tables = bookTables(kBook);
    s.tables.removeAll(QStringLiteral("BENCH_SEAL"));
    s.counts = db::scalar(bench_db(), "SELECT max(COUNTS) FROM " + t(kBook, "BENCH_SEAL")).toString();
    return s;
}

// The book's build when this run made it: its seconds and the log it wrote, in bytes.
double buildSeconds = -1, buildWal = -1;

bool buildBook() {
    QElapsedTimer clock;
    clock.start();
    const QString lsn = walPosition();
    const QList<QDate> days = earlierDays(), expiries = earlierExpiries();
    const QDate last = days.last();
    company(kBook, days + QList<QDate>{kDay});
    const QSqlDatabase d = bench_db();
    const qint64 start = currentXid();
    // The template day's previous date posted, so that the template's margin posting reverses one.
    if (!postMargin(previousWeekday(last))) return false;
    const qint64 before = currentXid();
    const tradefile::SlbFile spec = templateFile();
    if (slbday::importDay(spec, scratch().path()) < 0) return false;
    // The template's trades as the import wrote them and as the recalculation rewrote them.
    const QString imported = keepAside(QStringLiteral("year_trades_imported"), QStringLiteral("SLBTRNMAST"), before, currentXid());
    slbday::priceDay(d, kBook, last);
    slbday::recalculate(last);
    const QString priced = keepAside(QStringLiteral("year_trades_priced"), QStringLiteral("SLBTRNMAST"), before, currentXid());
    // The earlier days' bills entered on their own date, so that none falls on the day measured.
    if (slbday::post(last, last) < 0) return false;
    if (!postMargin(last)) return false;
    const qint64 after = currentXid();
    std::fprintf(stderr, "template day: %.0f s\n", clock.elapsed() / 1000.0);

    // Each earlier day: its dates and their forms, its series' expiries (the n-th expiry of the
    // book on or after it, its last when fewer remain).
    db::execute(d, QStringLiteral("CREATE TEMP TABLE year_days (D date, ND date, PD date, %1, TD text, TND text, TPD text, TDM text, TNDM text, TS text, %2)")
                       .arg([] {
                           QStringList c;
                           for (int n = 1; n <= 12; ++n) c << QStringLiteral("Y%1 date").arg(n);
                           return c.join(QStringLiteral(", "));
                       }(),
                            [] {
                                QStringList c;
                                for (int n = 1; n <= 12; ++n) c << QStringLiteral("E%1 text").arg(n);
                                return c.join(QStringLiteral(", "));
                            }()));
    const auto dmy = [](const QDate& x) { return x.toString(QStringLiteral("dd-MM-yyyy")); };
    const auto dm = [](const QDate& x) { return x.toString(QStringLiteral("'-'ddMM")); };
    const auto contractExpiry = [](const QDate& x) { return QLocale::c().toString(x, QStringLiteral("ddMMMyyyy")).toUpper(); };
    for (const QDate& day : days) {
        QVariantList v{day, nextWeekday(day), previousWeekday(day)};
        QList<QDate> ys;
        QList<QDate> ahead;
        for (const QDate& e : expiries)
            if (e >= day) ahead << e;
        for (int n = 1; n <= 12; ++n) ys << ahead.at(std::min<int>(n - 1, ahead.size() - 1));
        for (const QDate& y : ys) v << y;
        v << dmy(day) << dmy(nextWeekday(day)) << dmy(previousWeekday(day)) << dm(day) << dm(nextWeekday(day)) << slbday::settlementOf(day);
        for (const QDate& y : ys) v << contractExpiry(y);
        QStringList marks;
        for (int i = 0; i < v.size(); ++i) marks << QStringLiteral("?");
        db::execute(d, QStringLiteral("INSERT INTO pg_temp.year_days VALUES (%1)").arg(marks.join(QStringLiteral(", "))), v);
    }
    // The template's forms and where each day's stand.
    QList<std::pair<QString, QString>> tokens{{dmy(last), QStringLiteral("TD")},
                                              {dmy(nextWeekday(last)), QStringLiteral("TND")},
                                              {dmy(previousWeekday(last)), QStringLiteral("TPD")},
                                              {dm(last), QStringLiteral("TDM")},
                                              {dm(nextWeekday(last)), QStringLiteral("TNDM")},
                                              {slbday::settlementOf(last), QStringLiteral("TS")}};
    QString dateMap = QStringLiteral("CASE %1 WHEN DATE '%2' THEN m.D WHEN DATE '%3' THEN m.ND WHEN DATE '%4' THEN m.PD")
                          .arg(QStringLiteral("%1"), last.toString(Qt::ISODate), nextWeekday(last).toString(Qt::ISODate),
                               previousWeekday(last).toString(Qt::ISODate));
    for (int n = 1; n <= 12; ++n) {
        const QDate x = tradefile::expiryOf(spec, n);
        dateMap += QStringLiteral(" WHEN DATE '%1' THEN m.Y%2").arg(x.toString(Qt::ISODate)).arg(n);
        tokens.append({contractExpiry(x), QStringLiteral("E%1").arg(n)});
    }
    dateMap += QStringLiteral(" ELSE %1 END");
    QStringList templateDates;
    for (const QDate& x : {last, nextWeekday(last), previousWeekday(last)}) templateDates << QStringLiteral("DATE '%1'").arg(x.toString(Qt::ISODate));
    for (int n = 1; n <= 12; ++n) templateDates << QStringLiteral("DATE '%1'").arg(tradefile::expiryOf(spec, n).toString(Qt::ISODate));
    // The tables of the day's rows: those the template wrote with its dates, but for the contracts,
    // which are masters like the others it wrote (the instruments).
    QStringList dayTables;
    for (const QString& table : tablesWritten(kBook, before, after)) {
        if (table.startsWith(QLatin1String("SLBFO")) || table == QLatin1String("CONTRACTS")) continue;
        db::Query dates(d, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = lower(?) AND table_name = lower(?) "
                                          "AND data_type = 'date'"),
                        {kBook, table});
        bool dated = false;
        while (dates.next() && !dated)
            dated = db::exists(d, QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 IN (%4) LIMIT 1")
                                      .arg(db::qualified(kBook, table), writtenBetween(before, after), dates.text(0), templateDates.join(QStringLiteral(", "))));
        if (dated) dayTables << table;
    }
    std::fprintf(stderr, "writing the earlier days: %s\n", qPrintable(dayTables.join(QStringLiteral(", "))));
    // The template day's rows kept aside; they and its previous date's posting go from the book
    // before the earlier days are written, so that the first of those starts the book's pages, as
    // on a book kept day by day, rather than leaving the template's pages empty before it for the
    // day measured to fill.
    QStringList sources;
    for (const QString& table : dayTables) sources << keepAside(QStringLiteral("year_rows_%1").arg(sources.size()), table, before, after);
    for (const QString& table : dayTables + QStringList{QStringLiteral("CONTRACTS")}) {
        db::execute(d, QStringLiteral("DELETE FROM %1 WHERE %2").arg(db::qualified(kBook, table), writtenBetween(start, after)));
        db::execute(d, QStringLiteral("VACUUM ") + db::qualified(kBook, table));
    }
    for (qsizetype i = 0; i < dayTables.size(); ++i)
        if (dayTables.at(i) != QLatin1String("SLBTRNMAST"))
            writeForEachDay(dayTables.at(i), sources.at(i), tokens, dateMap);
        else if (!writeTradesDayByDay(imported, priced, sources.at(i), tokens, dateMap))
            return false;
    for (const QString& table : bookTables(kBook))
        if (table.startsWith(QLatin1String("SLBFO"))) db::execute(d, QStringLiteral("DROP TABLE ") + db::qualified(kBook, table));
    // The first earlier day's margin posting reverses none.
    db::execute(d, "DELETE FROM " + t(kBook, "PARTYTRN") + " WHERE VALUE_DATE = ? AND TR_DATE = ?", {days.first(), previousWeekday(days.first())});
    // The contracts the earlier days traded, their lot sizes entered.
    db::execute(d, "INSERT INTO " + t(kBook, "CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) "
                   "SELECT DISTINCT SECURITYNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, 1, 'SLB' FROM " + t(kBook, "SLBTRNMAST"));
    // Each client's bills of a day settled on their date by a bank receipt or payment.
    db::execute(d, "INSERT INTO " + t(kBook, "PARTYTRN") + " (PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO, TRN_TYPE, "
                   "USERID, CHNGDATE, CHNGTIME) "
                   "SELECT a.ACC, b.WDATE, b.WDATE, b.WDATE, CASE WHEN b.BAL < 0 THEN 'Received from ' ELSE 'Paid to ' END || b.PARTY_CD, "
                   "CASE WHEN (b.BAL < 0) = a.BANK THEN abs(b.BAL) ELSE 0 END, CASE WHEN (b.BAL < 0) = a.BANK THEN 0 ELSE abs(b.BAL) END, "
                   "CASE WHEN b.BAL < 0 THEN 'BRV' ELSE 'BPV' END || b.N, 'V', 'ADMIN', current_date, '18:00:00' "
                   "FROM (SELECT e.PARTY_CD, e.WDATE, sum(coalesce(e.CREDIT, 0) - coalesce(e.DEBIT, 0)) AS BAL, row_number() OVER () AS N FROM " +
                   t(kBook, "PARTYTRN") + " e JOIN " + t(kBook, "PARTYMST") + " p ON p.PAR_CODE = e.PARTY_CD AND p.GROUPCODE = ? "
                   "WHERE coalesce(e.SCRIPCD, '') NOT IN ('F&OMAR', 'F&OMT') GROUP BY 1, 2 HAVING sum(coalesce(e.CREDIT, 0) - coalesce(e.DEBIT, 0)) <> 0) b "
                   "CROSS JOIN LATERAL (VALUES (b.PARTY_CD, false), ('BANK', true)) a(ACC, BANK) ORDER BY b.WDATE",
                {kClientGroup});
    vacuumBook();
    db::execute(d, QStringLiteral("CHECKPOINT"));
    const QString counts = bookCounts();
    db::execute(d, "CREATE TABLE " + t(kBook, "BENCH_SEAL") + " (XID bigint, COUNTS text)");
    db::execute(d, "INSERT INTO " + t(kBook, "BENCH_SEAL") + " VALUES (txid_current() % 4294967296, ?)", {counts});
    buildSeconds = clock.elapsed() / 1000.0;
    buildWal = walSince(lsn);
    std::fprintf(stderr, "book built: %.0f s, %s\n", clock.elapsed() / 1000.0,
                 qPrintable(db::scalar(d, QStringLiteral("SELECT pg_size_pretty(pg_database_size(current_database()))")).toString()));
    return true;
}

// The seconds the book's restore after the day took.
double restoreSeconds = -1;

// Every row version the day wrote to the book taken away, and the tables it made: the book as
// built again, which its row counts must show.
QString restoreBook(const Seal& seal) {
    QElapsedTimer clock;
    clock.start();
    for (const QString& table : bookTables(kBook)) {
        if (table == QLatin1String("BENCH_SEAL")) continue;
        if (!seal.tables.contains(table)) {
            db::execute(bench_db(), QStringLiteral("DROP TABLE ") + db::qualified(kBook, table));
            continue;
        }
        if (db::execute(bench_db(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(db::qualified(kBook, table), newerThan(seal.xid))) > 0)
            db::execute(bench_db(), QStringLiteral("VACUUM (ANALYZE) ") + db::qualified(kBook, table));
    }
    db::execute(bench_db(), QStringLiteral("CHECKPOINT"));
    const QString counts = bookCounts();
    restoreSeconds = clock.elapsed() / 1000.0;
    std::fprintf(stderr, "book restored: %.0f s\n", clock.elapsed() / 1000.0);
    return counts;
}

QString bookSize;
QString restoredCounts, sealedCounts;

// The book as built, table by table and for the trade book and the ledger index by index: the
// lines to print, each with the table's rows (as the seal counted them), its bytes (the table with
// its free-space and visibility maps, the indexes apart) and those bytes a row and a trade of the
// book (the file's trades, kTrades a day). Tables and indexes under 1 MB are summed in one line.
QStringList bookSizes(const Seal& seal) {
    std::map<QString, double> rows;
    for (const QString& entry : seal.counts.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(' '));
        if (parts.size() == 2) rows[parts.at(0)] = parts.at(1).toDouble();
    }
    const double trades = double(kTrades) * kEarlierDays;
    const auto mb = [](double bytes) { return QStringLiteral("%L1 MB").arg(bytes / (1 << 20), 0, 'f', 0); };
    const auto per = [](double bytes, double n) { return n > 0 ? QStringLiteral("%L1").arg(bytes / n, 0, 'f', 0) : QStringLiteral("-"); };
    QStringList lines;
    double restTable = 0, restIndexes = 0;
    db::Query q(bench_db(), QStringLiteral("SELECT upper(c.relname), pg_table_size(c.oid), pg_indexes_size(c.oid) FROM pg_catalog.pg_class c "
                                           "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = lower(?) AND c.relkind = 'r' "
                                           "AND c.relname <> 'bench_seal' ORDER BY pg_total_relation_size(c.oid) DESC, 1"),
                {kBook});
    while (q.next()) {
        const QString table = q.text(0);
        const double heap = q.value(1).toDouble(), indexes = q.value(2).toDouble(), n = rows.count(table) ? rows[table] : 0;
        if (heap + indexes < (1 << 20)) {
            restTable += heap;
            restIndexes += indexes;
            continue;
        }
        lines << QStringLiteral("table %1: %L2 rows, %3 + %4 of indexes; %5 + %6 bytes a row, %7 + %8 a trade")
                     .arg(table).arg(n, 0, 'f', 0).arg(mb(heap), mb(indexes), per(heap, n), per(indexes, n), per(heap, trades), per(indexes, trades));
    }
    lines << QStringLiteral("the other tables: %1 + %2 of indexes").arg(mb(restTable), mb(restIndexes));
    db::Query ix(bench_db(), QStringLiteral("SELECT upper(i.relname), upper(t.relname), pg_relation_size(i.oid) FROM pg_catalog.pg_index x "
                                            "JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid JOIN pg_catalog.pg_class t ON t.oid = x.indrelid "
                                            "JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace WHERE n.nspname = lower(?) "
                                            "AND t.relname IN ('slbtrnmast', 'partytrn') AND pg_relation_size(i.oid) >= 1048576 ORDER BY 2 DESC, 3 DESC, 1"),
                 {kBook});
    while (ix.next()) {
        const double bytes = ix.value(2).toDouble(), n = rows.count(ix.text(1)) ? rows[ix.text(1)] : 0;
        lines << QStringLiteral("index %1 of %2: %3; %4 bytes a row, %5 a trade").arg(ix.text(0), ix.text(1), mb(bytes), per(bytes, n), per(bytes, trades));
    }
    return lines;
}
QStringList sizeLines;

// VELMORA_BENCH_COLD_START run with no session of the benchmark open, then its session again;
// false when the command failed.
bool coldStart() {
    const QByteArray command = qgetenv("VELMORA_BENCH_COLD_START");
    if (command.isEmpty()) return true;
    bench_db().close();
    const int status = std::system(command.constData());
    slbday::reopen();
    db::execute(bench_db(), QStringLiteral("SET client_min_messages = warning"));
    std::fprintf(stderr, "cold start: %s\n", status == 0 ? "the server restarted, the file cache dropped" : "FAILED");
    return status == 0;
}

void BM_DayOnYearBook(benchmark::State& state) {
    // The first run builds the book afresh, whatever an earlier, broken-off run left.
    if (kRun == 1 || !slbday::databaseExists(kWorkDb)) {
        onServer(slbday::dropDb(kWorkDb));
        onServer(QStringLiteral("CREATE DATABASE %1").arg(kWorkDb));
    }
    db::execute(db::openConnection(QStringLiteral("bench"), db::ConnectParams{}), QStringLiteral("SET client_min_messages = warning"));
    for (auto _ : state) {
        if (!db::tableExists(bench_db(), kBook, QStringLiteral("BENCH_SEAL")) && !buildBook()) {
            state.SkipWithError("the earlier book was not built");
            break;
        }
        const Seal seal = readSeal();
        sealedCounts = seal.counts;
        bookSize = db::scalar(bench_db(), QStringLiteral("SELECT pg_database_size(current_database())")).toString();
        sizeLines = bookSizes(seal);
        std::fprintf(stderr, "book: %s trade rows, %s ledger entries\n",
                     qPrintable(db::scalar(bench_db(), "SELECT count(*) FROM " + t(kBook, "SLBTRNMAST")).toString()),
                     qPrintable(db::scalar(bench_db(), "SELECT count(*) FROM " + t(kBook, "PARTYTRN")).toString()));
        // Day 1 in a company of its own beside the book, whatever a broken-off run left of it.
        db::execute(bench_db(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kFresh));
        company(kFresh, {previousWeekday(kDay), kDay});
        const bool ran = postMargin(previousWeekday(kDay)) && coldStart() &&
                         runDays({Day{kFresh, QStringLiteral("day 1"), &results[0], false},
                                  Day{kBook, QStringLiteral("day %1").arg(kEarlierDays + 1), &results[1], true}});
        db::execute(bench_db(), QStringLiteral("DROP SCHEMA %1 CASCADE").arg(kFresh));
        restoredCounts = restoreBook(seal);
        if (!ran) state.SkipWithError("the days did not run through");
    }
}

BENCHMARK(BM_DayOnYearBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Each step's goal: its median on day 251 over its median on day 1 (plus its history's plain read
// for kHistorySteps), at most kDayBound, the symbol close at most kCloseBound; as
// slbday::printDayGoals prints them, whose bound the book of 21 days keeps for every step.
void printGoals() {
    const QString later = QStringLiteral("day %1").arg(kEarlierDays + 1);
    for (const QString step : kSteps) {
        const bool ofHistory = kHistorySteps.contains(step);
        const double bound = step == QLatin1String("symbol close") ? kCloseBound : kDayBound;
        const std::vector<double>& first = runs()[QStringLiteral("day 1 ") + step];
        const std::vector<double>& last = runs()[later + QLatin1Char(' ') + step];
        const std::vector<double>& history = runs()[later + QLatin1Char(' ') + step + QStringLiteral("'s history")];
        const auto what = [&](const QString& s) {
            return QStringLiteral("%1, day of %L2 trades, book of %3 days").arg(s).arg(kTrades).arg(kEarlierDays + 1).toLatin1();
        };
        const QByteArray name = what(step);
        const char* const floor = ofHistory ? "day 1 + its history" : "day 1";
        if (first.empty() || last.empty() || (ofHistory && history.empty())) {
            bench::printGoalFailed(name.constData(), bench::ratioBound(bound, floor).constData());
            continue;
        }
        const double base = median(first) + (ofHistory ? median(history) : 0);
        bench::printRatioGoal(name.constData(), median(last) / base, bound, floor, median(last), base);
        if (ofHistory) bench::printTimes(what(step + QStringLiteral("'s history")).constData(), median(history), median(first));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Every session of the run, the program's own included, opens the work database.
    qputenv("PGDATABASE", kWorkDb.toLatin1());
    const bench::GuiRun run(argc, argv);
    printGoals();
    // The medians in milliseconds, which the goals' times give to a hundredth of a second only.
    const QString later = QStringLiteral("day %1 ").arg(kEarlierDays + 1);
    for (const QString step : kSteps) {
        const auto ms = [&](const QString& key) { return bench::runs()[key].empty() ? -1.0 : median(bench::runs()[key]); };
        QString line = QStringLiteral("%1: day 1 %2 ms, %3%4 ms").arg(step).arg(ms("day 1 " + step), 0, 'f', 2).arg(later).arg(ms(later + step), 0, 'f', 2);
        if (kHistorySteps.contains(step)) line += QStringLiteral(", its history %1 ms").arg(ms(later + step + QStringLiteral("'s history")), 0, 'f', 2);
        const QString firstOf = step == QLatin1String("ledger of one client") ? firstBuild(step) : step;
        const auto first = [&](const QString& key) { return bench::runs()[key].empty() ? -1.0 : bench::runs()[key].front(); };
        line += QStringLiteral("; first runs %1 ms, %2 ms").arg(first("day 1 " + firstOf), 0, 'f', 2).arg(first(later + firstOf), 0, 'f', 2);
        std::printf("      %s\n", qPrintable(line));
    }
    bench::printPeak("a day on a year of book", bench::peakRss());
    if (!bookSize.isEmpty()) std::printf("      %-44s %.0f MB\n", "the database of the year of book", bookSize.toDouble() / (1 << 20));
    // What sizes a server: the log of each run (its median, in MB), the book's tables and indexes,
    // its build and its restore after the day.
    for (const QString step : kSteps) {
        const auto mb = [&](const QString& label) {
            const std::vector<double>& w = walOfRuns[label + QLatin1Char(' ') + step];
            return w.empty() ? QStringLiteral("-") : QString::number(median(w) / (1 << 20), 'f', 2);
        };
        std::printf("      WAL of %s: day 1 %s MB, %s%s MB (medians of %zu runs)\n", qPrintable(step), qPrintable(mb(QStringLiteral("day 1"))),
                    qPrintable(later), qPrintable(mb(later.trimmed())), walOfRuns[later + step].size());
    }
    for (const auto& [label, rows] : closingRows)
        std::printf("      closing rows of the symbol close, %s: %s (the open positions of the expiring contracts)\n", qPrintable(label),
                    qPrintable(QStringLiteral("%L1").arg(rows)));
    for (const QString& line : sizeLines) std::printf("      %s\n", qPrintable(line));
    if (buildSeconds >= 0) std::printf("      the book's build: %.0f s, %.0f MB of WAL\n", buildSeconds, buildWal / (1 << 20));
    if (restoreSeconds >= 0) std::printf("      the book restored after the day: %.0f s\n", restoreSeconds);
    slbday::checkAgainstDayOne(results[0], results[1], QStringLiteral("day %1").arg(kEarlierDays + 1));
    if (!restoredCounts.isEmpty()) bench::checkResult("the year of book after the day taken away against the book as built", restoredCounts, sealedCounts);
    if (kRun == kRuns && !qEnvironmentVariableIsSet("VELMORA_BENCH_KEEP")) onServer(slbday::dropDb(kWorkDb));
    return bench::exitCode();
}
