// The bill posting of one day of 1,000,000 SLB trades of 10,000 clients (bills, ledger, summary,
// legs), beside the SQL aggregation of the same bills (one grouped insert per client) in the same
// run. Needs PG* pointing at a running server (scripts/local-db start); works in a company schema
// of its own.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <vector>

#include "bench_company.h"
#include "bench_support.h"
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
    // Pairs of trades n and n + 1 of one contract and price, lent and borrowed: the day balances.
    db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO, CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, "
                   "SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, BROKROUND, BROKRECAL, "
                   "SLBSETTNO, USERID, BOOKTYPE) "
                   "SELECT n, 'C' || (n % ?) + 1, ?, 'SLB', '11', 'FUTSTK', 'S' || (n / 2 % 50 + 1), 'FUTSTKS' || (n / 2 % 50 + 1) || '30DEC2026', "
                   "DATE '2026-12-30', 'FX', 0, CASE WHEN n % 2 = 0 THEN -100 ELSE 100 END * (1 + n / 2 % 4), 100 + (n / 2 % 97) * 0.35, "
                   "100 + (n / 2 % 97) * 0.35, 1.25, 0.01, 'Y', 'S00001', 'U' || n % 20, '01' FROM generate_series(0, ? - 1) n",
                {clients(), kDay, clients() * kTradesPerClient});
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "PARTYMST_FIXES", "CONTRACTS"}) db::execute(d, "ANALYZE " + t(table));
    ready = true;
    return d;
}

void vacuum() {
    for (const char* table : {"SLBTRNMAST", "FOBILL", "PARTYTRN", "SLBTRNMAST_SUMM", "DEMATLGR"})
        db::execute(QSqlDatabase::database(QStringLiteral("bench")), QStringLiteral("VACUUM ANALYZE ") + t(table));
}

void BM_BillPosting(benchmark::State& state) {
    conn();
    bills::PostingRequest r;
    r.exchange = QStringLiteral("SLB");
    r.day = kDay;
    r.postingDate = r.carryForward = kDay.addDays(1);
    r.ignoreBrokerageCheck = true;
    bills::PostingQuestions q;
    q.repost = [] { return true; };
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bills::DayResult result = bills::postDay(r, q);
        runs()["posting"].push_back(timer.elapsed());
        if (result.kind != bills::DayResult::Posted) state.SkipWithError(result.refusal ? qPrintable(result.refusal->text()) : "not posted");
        state.PauseTiming();
        vacuum();
        state.ResumeTiming();
    }
}

// The floor: the day's bills as one grouped insert per client of the same trades.
void BM_GroupedBills(benchmark::State& state) {
    QSqlDatabase d = conn();
    for (auto _ : state) {
        db::execute(d, "DELETE FROM " + t("FOBILL") + " WHERE BILLNO LIKE 'AGG/%'");
        QElapsedTimer timer;
        timer.start();
        db::execute(d, "INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, BILLDATE, EXCHANGE, GROSSAMT, BROK, STAX_BROK, TURNOVER, NETAMT) "
                       "SELECT TRADE_DATE, CLIENTCODE, 'AGG/' || CLIENTCODE, TRADE_DATE + 1, 'SLB', sum(-TRN_QTY * TRADEPRICE), sum(TRN_BROK), "
                       "round(sum(abs(TRN_BROK)) * 0.18, 2), sum(abs(TRN_QTY) * TRADEPRICE), "
                       "sum(-TRN_QTY * TRADEPRICE) - sum(TRN_BROK) - round(sum(abs(TRN_BROK)) * 0.18, 2) FROM " + t("SLBTRNMAST") +
                       " WHERE TRADE_DATE = ? AND EXCHANGE = 'SLB' AND INSTRUMENT_TYPE LIKE 'FUT%' GROUP BY TRADE_DATE, CLIENTCODE",
                    {kDay});
        runs()["grouped"].push_back(timer.elapsed());
        state.PauseTiming();
        vacuum();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BillPosting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GroupedBills)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    const double grouped = median(runs()["grouped"]);
    if (grouped > 0 && !runs()["posting"].empty()) {
        const double ratio = median(runs()["posting"]) / grouped;
        const QByteArray what = QStringLiteral("bill posting of %L1 SLB trades").arg(clients() * kTradesPerClient).toLatin1();
        bench::printRatioGoal(what.constData(), ratio, 3);
    }
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return 0;
}
