// The bill posting of one day of 1,000,000 SLB trades of 10,000 clients (bills, ledger, summary,
// legs): the day's first posting (lot counts and posting flags not yet written) and its re-posting,
// each beside the SQL aggregation of the same bills (one grouped insert per client) in the same
// run. Everything each posting writes must be what the benchmark's own statements make of the day:
// the bills with their taxes (the grouped insert's), their log, the ledger entries of each bill,
// the day's summary and its securities-ledger legs; and the lot counts and posting flags of the
// first the floor's UPDATE's. Needs PG* pointing at a running server (scripts/local-db start);
// works in a company schema of its own.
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
// The exchange's rates the day is charged at: service tax on the brokerage and on the transaction
// charges, the transaction charges on the turnover (a fraction) and the stamp duty on it (per cent).
const char* const kServiceTax = "0.18";
const char* const kTransactionRate = "0.00005";
const char* const kStampPercent = "0.003";
// The clearing member (the parameters' FOCMID), whose bill posts to the clearing bank and whose
// securities go through the pool.
const char* const kMember = "C1";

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
                              "PARTYMST_FIXES", "CONTRACTS", "FODAILYPRICE", "SHAREMST", "SETTFILE", "STAXMASTER"})
        db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL, FOCMID = 'C1', FOCLGBANK = 'BANK', STAXCD = 'STAX', "
                   "NSETAXCD = 'NSETAX', STAMPDUTYCONTROL = 'STAMP', FOSTTCONTROLACCOUNT = 'STT', STAXFORCEDATE = DATE '2026-01-01', "
                   "STAXPER = 18, FONSETAX = " + QLatin1String(kTransactionRate) + ", FOSTAMPONBILLEFFECTDATE = DATE '2026-01-01' "
                   "WHERE EXCHANGE = 'SLB'");
    db::execute(d, "UPDATE " + t("PARA") + " SET DPID_SLB = 'IN300999'");
    // Service tax on the transaction charges; none on the stamp duty.
    db::execute(d, "INSERT INTO " + t("STAXMASTER") + " (TAXCODE, DATEFROM, DATETO, FLAG, TAXPER) "
                   "VALUES ('NSETAX', DATE '2026-04-01', DATE '2027-03-31', 'Y', 18)");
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
    db::execute(d, "INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, FOBROKFLAG, FOSTAX, FONSETAX, FOSTT, STAMPDUTYAPPLIED, "
                   "FOSTAMPDUTYPER, EXCHANGE) SELECT 'C' || c, 'C', 'Y', 'Y', 'Y', 'Y', " + QLatin1String(kStampPercent) + ", 'SLB' "
                   "FROM generate_series(1, ?) c",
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

// A checkpoint before each timed step: no step pays for writing out the pages the one before it,
// or the day written afresh, left dirty.
void checkpoint() {
    db::execute(conn(), QStringLiteral("CHECKPOINT"));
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
    checkpoint();
    QElapsedTimer timer;
    timer.start();
    const bills::DayResult result = bills::postDay(request(), q);
    const double ms = timer.elapsed();
    if (result.kind != bills::DayResult::Posted) return -1;
    vacuum();
    return ms;
}

// The day's bills, the posting's or the grouped insert's (numbered "AGG/" apart from them, here
// given the posting's numbers): every column a posting writes, a charge not levied as 0.
QString bills(bool grouped) {
    QStringList amounts;
    for (const char* c : {"BROK", "STAMP", "GROSSAMT", "NETAMT", "NSETAX", "STAX", "STAX_BROK", "STAX_NSETAX", "STTAMT", "STAX_STAMP", "TAX1",
                          "STAX_TAX1", "TAX2", "STAX_TAX2", "TOTMINBROK", "STAX_TOTMINBROK", "TURNOVER", "TAX3", "CONTROL_TAX3", "CONTROL_STAMP",
                          "CONTROL_TAX1", "CONTROL_TRNX", "CONTROL_STAX_TAX3", "STAX_TAX3", "CGST", "SGST", "IGST", "UTT", "TOTAL_CHRG",
                          "SBC_STAX", "KKC_STAX"})
        amounts << QStringLiteral("trim_scale(coalesce(%1, 0))").arg(QLatin1String(c));
    const QString number = grouped ? QStringLiteral("'FDLY/' || CLIENTID || '-' || to_char(BDATE, 'DDMM')") : QStringLiteral("BILLNO");
    return bench::rowsChecksum(conn(), "SELECT BDATE, CLIENTID, " + number + ", BILLDATE, EXCHANGE, " +
                                           amounts.join(QStringLiteral(", ")) + ", BRCODE, DEALING_BRCODE, CLIENT_STATECD, DEALING_STATECD, "
                                           "UT_STATE, GSTREG_NO, TAX1_GST, TAX2_GST, TAX3_GST, TOT_GST FROM " + t("FOBILL") +
                                           " WHERE BDATE = ? AND BILLNO " + (grouped ? "" : "NOT ") + "LIKE 'AGG/%'",
                               {kDay});
}

// What else a posting writes, each table's rows whole as its own table holds them (or as the
// benchmark's rows in a table of the same definition), without the clock times and serials of the
// run: the ledger entries, the bills' log, the day's summary and its securities-ledger legs.
struct Written {
    const char* table;
    const char* leftOut;  // the jsonb keys of the columns left out
};
const Written kWritten[] = {
    {"PARTYTRN", "- 'chngdate' - 'chngtime' - 'controlno' - 'rowid'"},
    {"FOBILL_LOG", "- 'chngdate' - 'chngtime'"},
    {"SLBTRNMAST_SUMM", "- 'rowid'"},
    {"DEMATLGR", "- 'controlno'"},
};
QString writtenRows(const QString& table, const char* leftOut) {
    return bench::rowsChecksum(conn(), QStringLiteral("SELECT to_jsonb(r) %1 FROM %2 r").arg(QLatin1String(leftOut), table));
}
// The benchmark's table of `w`'s rows, beside the company's.
QString floorTableOf(const Written& w) { return db::qualified(kOwner, QStringLiteral("FLOOR_") + QLatin1String(w.table)); }
std::map<QString, QString> checked;
// The first of each thing checked, under `key`.
void keepOnce(const QString& key, const std::function<QString()>& sum) {
    if (!checked.count(key)) checked[key] = sum();
}
// A posting's bills and what else it wrote, once, under `run` ("first", "re").
void keepWritten(const char* run) {
    const QString r = QLatin1String(run);
    keepOnce(r + QStringLiteral(" bills"), [] { return bills(false); });
    for (const Written& w : kWritten)
        keepOnce(r + QLatin1Char(' ') + QLatin1String(w.table), [&w] { return writtenRows(t(w.table), w.leftOut); });
}

// The floor's tables, once: of the definitions and indexes of the posting's, written to the log
// as the book's tables are. And the summary of the day in its own: the grouped insert's one pass
// over the day stands for the one the posting groups its bills and its summary from, so the
// summary is not timed.
void makeFloorTables() {
    static bool made = false;
    if (made) return;
    made = true;
    QSqlDatabase d = conn();
    for (const Written& w : kWritten) {
        db::execute(d, QStringLiteral("DROP TABLE IF EXISTS %1").arg(floorTableOf(w)));
        db::execute(d, QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING DEFAULTS INCLUDING IDENTITY INCLUDING INDEXES)")
                           .arg(floorTableOf(w), t(w.table)));
    }
    const Written& summary = kWritten[2];
    const QString keys = QStringLiteral(
        "x.TRADE_DATE, x.CLIENTCODE, x.TRADESTATUS, x.INSTRUMENT_TYPE, x.SYMBOL, x.EXPIRYDATE, x.STRIKEPRICE, x.OPTIONTYPE, x.SECURITYNAME, "
        "x.USERID, x.ORGCLIENTID, x.BOOKTYPE, x.BOOKTYPENAME, x.TRN_CTCLID, x.SLBSETTNO, x.FILETYPE, x.EXCHANGE");
    db::execute(d, QStringLiteral("INSERT INTO %1 (%2, FO_UNIT, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, REV_SETTNO, SCRIP, ISIN) "
                                  "SELECT %3, sum(round(x.TRN_QTY / c.LOTSIZE, 2)), sum(x.TRN_QTY), "
                                  "sum(x.TRADEPRICE * x.TRN_QTY) / nullif(sum(x.TRN_QTY), 0), sum(x.NETPRICE * x.TRN_QTY) / nullif(sum(x.TRN_QTY), 0), "
                                  "sum(x.TRN_BROK), r.SETTNO, h.SH_CODE, h.ISINCODE FROM %4 x "
                                  "JOIN %5 c ON c.CONTNAME = x.SECURITYNAME AND c.EXCHANGE = x.EXCHANGE "
                                  "LEFT JOIN %6 r ON r.PERIODFROM = x.EXPIRYDATE AND r.SETTNO LIKE 'SR%' "
                                  "LEFT JOIN %7 h ON h.SH_SYMBOL = x.SYMBOL AND h.SH_SERIES = 'EQ' "
                                  "WHERE x.TRADE_DATE = ? AND x.EXCHANGE = 'SLB' AND x.INSTRUMENT_TYPE LIKE 'FUT%' "
                                  "GROUP BY %3, sign(x.TRN_QTY), r.SETTNO, h.SH_CODE, h.ISINCODE")
                       .arg(floorTableOf(summary), QString(keys).remove(QStringLiteral("x.")), keys, t("SLBTRNMAST"), t("CONTRACTS"), t("SETTFILE"),
                            t("SHAREMST")),
                {kDay});
}

// What the posting must write besides the bills, made by the benchmark's own statements from the
// grouped insert's bills and the day's trades, each into a table of the table's definition;
// checksummed under "floor <table>". A bill's ledger entries: the client's net amount
// (the clearing member's on the clearing bank), the gross less the brokerage against FUTIDX, and
// each charge levied to its account, every one but the client's own naming the client. The log:
// each bill as posted ("NEW"), and for the re-posting also deleted and posted again. The summary:
// the day's trades by contract, client, status, side and the booking columns, quantities, lots
// and brokerage added up, prices weighted by quantity, with the return settlement of the expiry and
// the symbol's scrip and ISIN. Its legs: the first on the posting date under the SLB settlement, the
// return on the expiry date under the return settlement, the clearing member's through the pool.
// Returns the milliseconds of the writes a first posting makes besides the bills and the summary
// (the log as posted once), part of its floor; the checksums and the re-posting's log are taken
// once, untimed.
double floorWritten() {
    QSqlDatabase d = conn();
    const QString number = QStringLiteral("'FDLY/' || b.CLIENTID || '-' || to_char(b.BDATE, 'DDMM')");
    const QString ofFloor = QStringLiteral("b.BILLNO LIKE 'AGG/%'");
    const Written &ledger = kWritten[0], &log = kWritten[1], &summary = kWritten[2], &legs = kWritten[3];
    makeFloorTables();
    for (const Written* w : {&ledger, &log, &legs}) db::execute(d, "TRUNCATE " + floorTableOf(*w));
    QElapsedTimer timer;
    timer.start();
    db::execute(d, QStringLiteral(
                       "INSERT INTO %1 (SEGMENT, PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, SCRIPCD, TRN_TYPE, TR_DATE, VALUE_DATE, TRN_FLAG, "
                       "BROK, STAX, WNSETAX, ETAX_CLIENT, SETTNO, USERID) "
                       "SELECT 'SLB', e.account, b.BILLDATE, e.narration, greatest(-e.amount, 0), greatest(e.amount, 0), %2, e.scrip, 'F', "
                       "b.BDATE, b.BDATE, e.flag, e.brok, e.stax, e.wnsetax, e.client, 'T', 'ADMIN' FROM %3 b JOIN %4 p ON p.PAR_CODE = b.CLIENTID "
                       "CROSS JOIN LATERAL (VALUES "
                       "(CASE WHEN b.CLIENTID = '%6' THEN 'BANK' ELSE b.CLIENTID END, "
                       "'Daily SLB Prem/Disc Bill (SLB) ' || to_char(b.BDATE, 'DD-MM-YYYY'), b.NETAMT, 'SLB', 'S', b.BROK, b.STAX_BROK, b.NSETAX, "
                       "NULL, true), "
                       "('FUTIDX', p.PAR_NAME, b.BROK - b.GROSSAMT, 'SLB', NULL, 0, 0, 0, b.CLIENTID, false), "
                       "('STAX', p.PAR_NAME, b.STAX, 'F&ODIF', NULL, b.BROK + b.NSETAX + b.STAMP, b.STAX_BROK + b.STAX_NSETAX, 0, b.CLIENTID, false), "
                       "('NSETAX', b.CLIENTID || '-' || p.PAR_NAME, b.NSETAX, 'F&ODIF', NULL, b.NSETAX, b.STAX_NSETAX, 0, b.CLIENTID, false), "
                       "('STAMP', p.PAR_NAME, b.STAMP, 'F&ODIF', NULL, b.STAMP, 0, 0, b.CLIENTID, false)) "
                       "e(account, narration, amount, scrip, flag, brok, stax, wnsetax, client, own) WHERE %5 AND (e.own OR e.amount <> 0)")
                       .arg(floorTableOf(ledger), number, t("FOBILL"), t("PARTYMST"), ofFloor, QLatin1String(kMember)));
    const QString logged = QStringLiteral(
                               "INSERT INTO %1 (BDATE, CLIENTID, BILLNO, BROK, STAMP, GROSSAMT, NETAMT, NSETAX, STAX, BILLDATE, STAX_BROK, "
                               "STAX_NSETAX, STTAMT, STAX_STAMP, STATUS, LOGIN_USERID, EXCHANGE) "
                               "SELECT b.BDATE, b.CLIENTID, %2, b.BROK, b.STAMP, b.GROSSAMT, b.NETAMT, b.NSETAX, b.STAX, b.BILLDATE, b.STAX_BROK, "
                               "b.STAX_NSETAX, 0, 0, s.status, 'ADMIN', 'SLB' FROM %3 b CROSS JOIN (VALUES %5) s(status) WHERE %4")
                               .arg(floorTableOf(log), number, t("FOBILL"), ofFloor);
    db::execute(d, logged.arg(QStringLiteral("('NEW')")));
    db::execute(d, QStringLiteral("INSERT INTO %1 (DDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, DPCODE, TRXTYPE, SETTNO, TRDATE, ISINCODE, ROWSOURCE) "
                                  "SELECT CASE WHEN l.first THEN CAST(? AS date) ELSE s.EXPIRYDATE END, "
                                  "CASE WHEN s.CLIENTCODE = '%3' THEN 'MKT' ELSE s.CLIENTCODE END, s.SCRIP, "
                                  "CASE WHEN l.first = (s.TRN_QTY < 0) THEN abs(s.TRN_QTY) ELSE 0 END, "
                                  "CASE WHEN l.first = (s.TRN_QTY > 0) THEN abs(s.TRN_QTY) ELSE 0 END, 'IN300999', "
                                  "CASE WHEN s.CLIENTCODE = '%3' THEN 'P' ELSE 'C' END, CASE WHEN l.first THEN s.SLBSETTNO ELSE s.REV_SETTNO END, "
                                  "CASE WHEN l.first THEN NULL ELSE s.TRADE_DATE END, s.ISIN, 'POSTING' "
                                  "FROM %2 s CROSS JOIN (VALUES (true), (false)) l(first)")
                       .arg(floorTableOf(legs), floorTableOf(summary), QLatin1String(kMember)),
                {kDay.addDays(1)});
    const double ms = timer.elapsed();
    if (!checked.count(QStringLiteral("floor re FOBILL_LOG"))) {
        for (const Written* w : {&ledger, &summary, &legs})
            checked[QStringLiteral("floor ") + QLatin1String(w->table)] = writtenRows(floorTableOf(*w), w->leftOut);
        checked[QStringLiteral("floor first FOBILL_LOG")] = writtenRows(floorTableOf(log), log.leftOut);
        db::execute(d, logged.arg(QStringLiteral("('DELETE'), ('NEW')")));
        checked[QStringLiteral("floor re FOBILL_LOG")] = writtenRows(floorTableOf(log), log.leftOut);
    }
    return ms;
}

// The floor: the day's bills as one grouped insert per client of the same trades, with their
// charges: service tax on the brokerage, the transaction charges and their service tax, the
// stamp duty, and the net amount less all of them. Returns the insert's milliseconds; the
// milliseconds of the writes made from its bills (floorWritten) go to `written`.
double groupedBills(double& written) {
    QSqlDatabase d = conn();
    db::execute(d, "DELETE FROM " + t("FOBILL") + " WHERE BILLNO LIKE 'AGG/%'");
    checkpoint();
    QElapsedTimer timer;
    timer.start();
    db::execute(d, QStringLiteral("INSERT INTO %1 (BDATE, CLIENTID, BILLNO, BILLDATE, EXCHANGE, GROSSAMT, BROK, STAX_BROK, TURNOVER, NSETAX, "
                                  "STAX_NSETAX, STAMP, STAX, NETAMT) "
                                  "SELECT TRADE_DATE, CLIENTCODE, 'AGG/' || CLIENTCODE, TRADE_DATE + 1, 'SLB', gross, brok, stax_brok, turnover, "
                                  "nsetax, round(nsetax * %3, 2), stamp, stax_brok + round(nsetax * %3, 2), "
                                  "gross - brok - stax_brok - nsetax - round(nsetax * %3, 2) - stamp "
                                  "FROM (SELECT TRADE_DATE, CLIENTCODE, sum(-TRN_QTY * TRADEPRICE) AS gross, sum(TRN_BROK) AS brok, "
                                  "round(sum(abs(TRN_BROK)) * %3, 2) AS stax_brok, sum(abs(TRN_QTY) * TRADEPRICE) AS turnover, "
                                  "round(sum(abs(TRN_QTY) * TRADEPRICE) * %4, 2) AS nsetax, "
                                  "round(sum(abs(TRN_QTY) * TRADEPRICE) * %5 / 100, 2) AS stamp FROM %2 "
                                  "WHERE TRADE_DATE = ? AND EXCHANGE = 'SLB' AND INSTRUMENT_TYPE LIKE 'FUT%' GROUP BY TRADE_DATE, CLIENTCODE) s")
                       .arg(t("FOBILL"), t("SLBTRNMAST"), QLatin1String(kServiceTax), QLatin1String(kTransactionRate),
                            QLatin1String(kStampPercent)),
                {kDay});
    const double ms = timer.elapsed();
    if (!checked.count(QStringLiteral("floor bills"))) checked[QStringLiteral("floor bills")] = bills(true);
    written = floorWritten();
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
    checkpoint();
    QElapsedTimer timer;
    timer.start();
    db::execute(d, sql, {kDay});
    const double ms = timer.elapsed();
    if (lotSizes) keepOnce(QStringLiteral("floor marks"), marks);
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
            keepWritten("first");
            keepOnce(QStringLiteral("first marks"), marks);
            bench::dumpRows(conn(), kOwner, QStringLiteral("posting"),
                            {QStringLiteral("SLBTRNMAST"), QStringLiteral("SLBTRNMAST_SUMM"), QStringLiteral("FOBILL"), QStringLiteral("FOBILL_LOG"),
                             QStringLiteral("PARTYTRN"), QStringLiteral("DEMATLGR"), QStringLiteral("CURRENT_STATUS"), QStringLiteral("PARA_FIXES")});
        }
        state.ResumeTiming();
        const double re = post();
        state.PauseTiming();
        keepWritten("re");
        if (first < 0 || re < 0) {
            state.SkipWithError("not posted");
            break;
        }
        // Each posting beside the grouped insert and the writes made from its bills.
        for (const auto& [key, ms] : {std::pair{"first", first}, std::pair{"re", re}}) {
            const QString k = QLatin1String(key);
            double written = 0;
            const double insert = groupedBills(written);
            runs()[k].push_back(ms);
            runs()[k + QLatin1String(" insert")].push_back(insert);
            runs()[k + QLatin1String(" written")].push_back(written);
        }
        const double joined = marking(true);
        const double bare = marking(false);
        const double insert = runs()["first insert"].back(), written = runs()["first written"].back();
        runs()["marking"].push_back(joined);
        runs()["bare marking"].push_back(bare);
        runs()["marking ratio"].push_back(joined / insert);
        runs()["first ratio"].push_back(first / insert);
        runs()["first over all"].push_back(first / (insert + written + joined));
        runs()["first over bare"].push_back(first / (insert + written + bare));
        runs()["re ratio"].push_back(re / (runs()["re insert"].back() + runs()["re written"].back()));
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BillPosting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const bench::GuiRun run(argc, argv);
    if (!runs()["first"].empty()) {
        const QString trades = QStringLiteral("%L1 SLB trades").arg(clients() * kTradesPerClient);
        // A first posting writes the bills, their ledger entries, log, summary and legs, and marks
        // the trades: it cannot beat the grouped insert, the writes made from its bills and the
        // UPDATE of the lot counts together, and the UPDATE alone takes several times the insert,
        // so its goal is set against the three, with what stands above them: the read of the day
        // for the operator's questions (about 0.4 s at 1,000,000 trades), the taxes' statements
        // over the bills and the brokerage transfer. A re-posting writes the bills, ledger entries,
        // log and legs again (the floor's insert and writes) and first cancels what the first
        // posting wrote: its bills, five ledger entries a bill, log, summary and legs. Those
        // deletes are what its bound allows above the floor.
        const QByteArray first = (QStringLiteral("first bill posting of ") + trades).toLatin1();
        bench::printRatioGoal(first.constData(), median(runs()["first over all"]), 1.4, "its writes + lot-size UPDATE", median(runs()["first"]),
                              median(runs()["first insert"]) + median(runs()["first written"]) + median(runs()["marking"]));
        const QByteArray re = (QStringLiteral("bill re-posting of ") + trades).toLatin1();
        bench::printRatioGoal(re.constData(), median(runs()["re ratio"]), 2, "its writes", median(runs()["re"]),
                              median(runs()["re insert"]) + median(runs()["re written"]));
        std::printf("      %-44s %.2f s (median), %.2fx the grouped insert\n", "UPDATE of the lot counts by the lot sizes",
                    median(runs()["marking"]) / 1000, median(runs()["marking ratio"]));
        std::printf("      %-44s %.2f s (median)\n", "ledger, log and legs from the insert's", median(runs()["first written"]) / 1000);
        std::printf("      %-44s %.2f s (median); first posting %.2fx it + the writes\n", "bare UPDATE by one constant lot size",
                    median(runs()["bare marking"]) / 1000, median(runs()["first over bare"]));
        std::printf("      %-44s %.2fx (median)\n", "first posting / grouped insert alone", median(runs()["first ratio"]));
    }
    if (checked.count(QStringLiteral("first bills"))) {
        const char* const names[] = {"ledger entries", "bills' log", "summary", "securities-ledger legs"};
        for (const char* run : {"first", "re"}) {
            const QString r = QLatin1String(run), shown = r == QLatin1String("first") ? QStringLiteral("first posting's")
                                                                                       : QStringLiteral("re-posting's");
            bench::checkResult(qPrintable(shown + QStringLiteral(" bills and taxes against the grouped insert's")), checked[r + QStringLiteral(" bills")],
                               checked[QStringLiteral("floor bills")]);
            for (size_t i = 0; i < std::size(kWritten); ++i) {
                const QString table = QLatin1String(kWritten[i].table);
                const QString floorKey = table == QLatin1String("FOBILL_LOG") ? QStringLiteral("floor %1 FOBILL_LOG").arg(r)
                                                                              : QStringLiteral("floor ") + table;
                bench::checkResult(qPrintable(QStringLiteral("%1 %2 against the floor's").arg(shown, QLatin1String(names[i]))),
                                   checked[r + QLatin1Char(' ') + table], checked[floorKey]);
            }
        }
        bench::checkResult("first posting's lot counts and flags against the UPDATE's", checked["first marks"], checked["floor marks"]);
    }
    db::execute(conn(), QStringLiteral("SET client_min_messages = warning"));
    db::execute(conn(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kOwner));
    return bench::exitCode();
}
