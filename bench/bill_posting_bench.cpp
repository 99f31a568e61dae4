// The bill posting of one day of 1,000,000 SLB trades of 10,000 clients (bills, ledger, summary,
// legs): the day's first posting (lot counts and posting flags not yet written) and its re-posting,
// each beside the SQL aggregation of the same bills (one grouped insert per client) in the same
// run; the bills of each posting must be the grouped insert's, and the lot counts and posting
// flags of the first the floor's UPDATE's. Needs PG* pointing at a running server (scripts/local-db start); works in a company schema
// of its own.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "bench_company.h"
#include "bench_support.h"
#include "slb_import_company.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "posting/bills/bill_posting.h"
#include "schema/base/company.h"
#include "schema/installer/installer.h"

namespace {

using bench::clients;
using bench::median;
using bench::runs;

constexpr int kTradesPerClient = 100;
const QString kOwner = QStringLiteral("BENCH_BILLS");
const QDate kDay(2026, 12, 16);

QString t(const char* table) { return db::qualified(kOwner, QLatin1String(table)); }

// The day's trades as an import leaves them, without lot counts or posting flags: pairs of trades
// n and n + 1 of one contract and price, lent and borrowed, so the day balances.
void insertTrades(const QSqlDatabase& d) {
    db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO, CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, "
                   "SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, BROKROUND, BROKRECAL, "
                   "SLBSETTNO, USERID, BOOKTYPE) "
                   "SELECT n, 'C' || (n % ?) + 1, ?, 'SLB', '11', 'FUTSTK', 'S' || (n / 2 % 50 + 1), 'FUTSTKS' || (n / 2 % 50 + 1) || '30DEC2026', "
                   "DATE '2026-12-30', 'FX', 0, CASE WHEN n % 2 = 0 THEN -100 ELSE 100 END * (1 + n / 2 % 4), 100 + (n / 2 % 97) * 0.35, "
                   "100 + (n / 2 % 97) * 0.35, 1.25, 0.01, 'Y', 'S00001', 'U' || n % 20, '01' FROM generate_series(0, ? - 1) n",
                {clients(), kDay, clients() * kTradesPerClient});
}

// A company with the day's trades, priced and balanced (every lending matched by a borrowing), 50
// symbols with their closing rates, a clearing member and the exchange's accounts.
QSqlDatabase conn() {
    static bool ready = false;
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = bench::openCompany(kOwner);
    common::session().CompanyName = QStringLiteral("Bench Broker");
    for (const char* table : {"SLBTRNMAST", "SLBTRNMAST_SUMM", "FOBILL", "FOBILL_LOG", "PARTYTRN", "DEMATLGR", "PARTYMST",
                              "PARTYMST_FIXES", "CONTRACTS", "FODAILYPRICE", "SHAREMST", "SETTFILE"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL, FOCMID = 'C1', FOCLGBANK = 'BANK', STAXCD = 'STAX', "
                   "NSETAXCD = 'NSETAX', STAMPDUTYCONTROL = 'STAMP', FOSTTCONTROLACCOUNT = 'STT', STAXFORCEDATE = DATE '2026-01-01', "
                   "STAXPER = 18 WHERE EXCHANGE = 'SLB'");
    db::execute(d, "INSERT INTO " + t("CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) "
                   "SELECT 'FUTSTKS' || s || '30DEC2026', 'FUTSTK', 'S' || s, DATE '2026-12-30', 100, 'SLB' FROM generate_series(1, 50) s");
    db::execute(d, "INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXCHANGE) "
                   "SELECT ?, 'FUTSTKS' || s || '30DEC2026', 0, 'FX', 100, 'SLB' FROM generate_series(1, 50) s",
                {kDay});
    db::execute(d, "INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_SYMBOL, SH_SERIES, ISINCODE) "
                   "SELECT 'SC' || s, 'S' || s, 'EQ', 'INE' || lpad(s::text, 9, '0') FROM generate_series(1, 50) s");
    db::execute(d, "INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES ('SR0001', DATE '2026-12-30')");
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) SELECT 'C' || c, 'Client ' || c FROM generate_series(1, ?) c",
                {clients()});
    db::execute(d, "INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, FOBROKFLAG, FOSTAX, FONSETAX, FOSTT, STAMPDUTYAPPLIED, EXCHANGE) "
                   "SELECT 'C' || c, 'C', 'Y', 'Y', 'Y', 'Y', 'SLB' FROM generate_series(1, ?) c",
                {clients()});
    insertTrades(d);
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "PARTYMST_FIXES", "CONTRACTS"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

void vacuum() {
    for (const char* table : {"SLBTRNMAST", "FOBILL", "PARTYTRN", "SLBTRNMAST_SUMM", "DEMATLGR"})
        db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("VACUUM ANALYZE ") + t(table));
}

bills::PostingRequest request(bool deleteOnly = false) {
    bills::PostingRequest r;
    r.exchange = QStringLiteral("SLB");
    r.day = kDay;
    r.postingDate = r.carryForward = kDay.addDays(1);
    r.ignoreBrokerageCheck = true;
    r.deleteOnly = deleteOnly;
    return r;
}

// One posting of the day: the milliseconds, or -1 when it did not post.
double post() {
    bills::PostingQuestions q;
    q.repost = [] { return true; };
    QElapsedTimer timer;
    timer.start();
    const bills::DayResult result = bills::postDay(request(), q);
    const double ms = timer.elapsed();
    if (result.kind != bills::DayResult::Posted) return -1;
    vacuum();
    return ms;
}

// What a posting's bills and the grouped insert's agree on: per client and day, the bill date,
// the gross and net amounts, the brokerage with its service tax, the turnover.
QString bills(const QString& which) {
    return bench::rowsChecksum(conn(), "SELECT CLIENTID, BDATE, BILLDATE, EXCHANGE, GROSSAMT, BROK, STAX_BROK, TURNOVER, NETAMT FROM " +
                                           t("FOBILL") + " WHERE BDATE = ? AND BILLNO " + which + " 'AGG/%'",
                               {kDay});
}
std::map<QString, QString> checked;
// The first of each thing checked, under `key`.
void keepOnce(const char* key, const std::function<QString()>& sum) {
    if (!checked.count(QLatin1String(key))) checked[QLatin1String(key)] = sum();
}

// The floor: the day's bills as one grouped insert per client of the same trades.
double groupedBills() {
    QSqlDatabase d = conn();
    db::execute(d, "DELETE FROM " + t("FOBILL") + " WHERE BILLNO LIKE 'AGG/%'");
    QElapsedTimer timer;
    timer.start();
    db::execute(d, "INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, BILLDATE, EXCHANGE, GROSSAMT, BROK, STAX_BROK, TURNOVER, NETAMT) "
                   "SELECT TRADE_DATE, CLIENTCODE, 'AGG/' || CLIENTCODE, TRADE_DATE + 1, 'SLB', sum(-TRN_QTY * TRADEPRICE), sum(TRN_BROK), "
                   "round(sum(abs(TRN_BROK)) * 0.18, 2), sum(abs(TRN_QTY) * TRADEPRICE), "
                   "sum(-TRN_QTY * TRADEPRICE) - sum(TRN_BROK) - round(sum(abs(TRN_BROK)) * 0.18, 2) FROM " + t("SLBTRNMAST") +
                   " WHERE TRADE_DATE = ? AND EXCHANGE = 'SLB' AND INSTRUMENT_TYPE LIKE 'FUT%' GROUP BY TRADE_DATE, CLIENTCODE",
                {kDay});
    const double ms = timer.elapsed();
    keepOnce("floor bills", [] { return bills(QStringLiteral("LIKE")); });
    db::execute(d, "DELETE FROM " + t("FOBILL") + " WHERE BILLNO LIKE 'AGG/%'");
    vacuum();
    return ms;
}

// The day as an import leaves it: the earlier posting cancelled and the trades written afresh,
// packed, without lot counts or posting flags.
void freshDay() {
    QSqlDatabase d = conn();
    bills::postDay(request(true), bills::PostingQuestions{});
    db::execute(d, "TRUNCATE " + t("SLBTRNMAST"));
    insertTrades(d);
    db::execute(d, "ANALYZE " + t("SLBTRNMAST"));
}

// The lot counts and posting flags of the day's trades.
QString marks() { return bench::rowsChecksum(conn(), "SELECT TRN_SLNO, FO_UNIT, POSTINGFLAG FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ?", {kDay}); }

// One UPDATE writing the lot counts and posting flags of the day's trades on the day written
// afresh (left marked: each iteration starts afresh), in milliseconds: the part of a first posting
// no statement of it can save. With `lotSizes`, the first posting's floor beside the grouped
// insert: each trade's lot count by its contract's lot size joined from the contract master, the
// least that writes the posting's values (checked against them once). Without, the bare
// UPDATE dividing by the benchmark's one lot size, which no posting can do (not a goal).
double marking(bool lotSizes) {
    QSqlDatabase d = conn();
    freshDay();
    const QString sql = lotSizes ? "UPDATE " + t("SLBTRNMAST") + " x SET FO_UNIT = x.TRN_QTY / c.LOTSIZE, POSTINGFLAG = 'Y' FROM " +
                                       t("CONTRACTS") + " c WHERE x.TRADE_DATE = ? AND c.CONTNAME = x.SECURITYNAME AND c.EXCHANGE = x.EXCHANGE"
                                 : "UPDATE " + t("SLBTRNMAST") + " SET FO_UNIT = TRN_QTY / 100, POSTINGFLAG = 'Y' WHERE TRADE_DATE = ?";
    QElapsedTimer timer;
    timer.start();
    db::execute(d, sql, {kDay});
    const double ms = timer.elapsed();
    if (lotSizes) keepOnce("floor marks", marks);
    return ms;
}

// Each iteration: the day's first posting and a re-posting of it, each paired with the grouped
// insert right after it, so that both meet the same load of a shared machine.
void BM_BillPosting(benchmark::State& state) {
    conn();
    for (auto _ : state) {
        state.PauseTiming();
        freshDay();
        state.ResumeTiming();
        const double first = post();
        state.PauseTiming();
        const bool once = runs()["first"].empty();
        if (once) {
            keepOnce("first bills", [] { return bills(QStringLiteral("NOT LIKE")); });
            keepOnce("first marks", marks);
            bench::dumpRows(conn(), kOwner, QStringLiteral("posting"),
                            {QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBTRNMAST_SUMM"), QStringLiteral("FOBILL"), QStringLiteral("FOBILL_LOG"),
                             QStringLiteral("PARTYTRN"), QStringLiteral("DEMATLGR"), QStringLiteral("CURRENT_STATUS"), QStringLiteral("PARA_FIXES")});
        }
        state.ResumeTiming();
        const double re = post();
        state.PauseTiming();
        keepOnce("re bills", [] { return bills(QStringLiteral("NOT LIKE")); });
        if (first < 0 || re < 0) {
            state.SkipWithError("not posted");
            break;
        }
        for (const auto& [key, ms] : {std::pair{"first", first}, std::pair{"re", re}}) {
            const double floorMs = groupedBills();
            const QString k = QLatin1String(key);
            runs()[k].push_back(ms);
            runs()[k + QLatin1String(" floor")].push_back(floorMs);
            runs()[k + QLatin1String(" ratio")].push_back(ms / floorMs);
        }
        const double joined = marking(true);
        const double bare = marking(false);
        runs()["marking"].push_back(joined);
        runs()["bare marking"].push_back(bare);
        runs()["marking ratio"].push_back(joined / runs()["first floor"].back());
        runs()["first over both"].push_back(first / (runs()["first floor"].back() + joined));
        runs()["first over bare"].push_back(first / (runs()["first floor"].back() + bare));
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BillPosting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    if (!runs()["first"].empty()) {
        const QString trades = QStringLiteral("%L1 SLB trades").arg(clients() * kTradesPerClient);
        // A first posting writes the bills and marks the trades: it cannot beat the grouped insert
        // and the UPDATE of the lot counts together, and the UPDATE alone takes several times the
        // insert, so its goal is set against the two; a re-posting only writes the bills again.
        const QByteArray first = (QStringLiteral("first bill posting of ") + trades).toLatin1();
        bench::printRatioGoal(first.constData(), median(runs()["first over both"]), 1.3, "grouped insert + lot-size UPDATE", median(runs()["first"]),
                              median(runs()["first floor"]) + median(runs()["marking"]));
        const QByteArray re = (QStringLiteral("bill re-posting of ") + trades).toLatin1();
        bench::printRatioGoal(re.constData(), median(runs()["re ratio"]), 3, "grouped insert", median(runs()["re"]), median(runs()["re floor"]));
        std::printf("      %-44s %.2f s (median), %.2fx the grouped insert\n", "UPDATE of the lot counts by the lot sizes",
                    median(runs()["marking"]) / 1000, median(runs()["marking ratio"]));
        std::printf("      %-44s %.2f s (median); first posting %.2fx it + the insert\n", "bare UPDATE by one constant lot size",
                    median(runs()["bare marking"]) / 1000, median(runs()["first over bare"]));
        std::printf("      %-44s %.2fx (median)\n", "first posting / grouped insert alone", median(runs()["first ratio"]));
    }
    if (checked.count(QStringLiteral("first bills"))) {
        bench::checkResult("first posting's bills against the grouped insert's", checked["first bills"], checked["floor bills"]);
        bench::checkResult("re-posting's bills against the grouped insert's", checked["re bills"], checked["floor bills"]);
        bench::checkResult("first posting's lot counts and flags against the UPDATE's", checked["first marks"], checked["floor marks"]);
    }
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
