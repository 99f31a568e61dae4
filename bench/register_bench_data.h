/*
 * Fills a company schema with masters and trades, and gives a plain grouped query over those
 * trades to measure against. registerCompany must run before bareClientGroupBy, which reads the
 * SLBTRNMAST rows it leaves. Each value comes from a row number by modulo, nothing is random, so
 * runs with the same client count meet the same data.
 */
#pragma once
// The trades the register benchmarks read: 1,000,000 trades (100 a client) of 10,000 clients over
// five days, futures and options, normal, modified, closing and exercised, with brokerage and lots.

#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include "bench_company.h"

namespace bench {

inline constexpr int kRegisterTradesPerClient = 100;
// Both days are inclusive and match the insert below, which dates trade n 14 December plus n % 5;
// move them together.
inline const QDate kRegisterFrom(2026, 12, 14);
inline const QDate kRegisterTo(2026, 12, 18);

inline QSqlDatabase registerCompany(const QString& owner) {
    static bool ready = false;
    // One flag serves the whole process, whatever the owner, so callers must keep to one owner.
    if (ready) return QSqlDatabase::database(QStringLiteral("bench"));
    QSqlDatabase d = openCompany(owner);
    auto t = [&owner](const char* table) { return db::qualified(owner, QLatin1String(table)); };
    // Emptied first, as rows left by an earlier process would otherwise be counted twice.
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "CONTRACTS", "FOBROKSLAB"}) db::execute(d, QStringLiteral("TRUNCATE ") + t(table));
    db::execute(d, "UPDATE " + t("PARA") + " SET FOCMID = 'OWN', FONSETAX = 0.00005");
    // Every tenth client is an introducer of the clients around it.
    db::execute(d, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCLIENT, INTROBY, INTROBY2, FOINTROCOMM, "
                   "BROKUPTODEC, INTROPER) SELECT 'C' || c, 'Client ' || c, 'B' || c % 20, 'G' || c % 50, 'C' || (c / 10 * 10 + 1), "
                   "CASE WHEN c % 4 = 0 THEN 'C' || (c / 10 * 10 + 2) END, 40, 2, 20 FROM generate_series(1, ?) c",
                {clients()});
    // Only codes ending in 1 or 2 get slabs, the same endings INTROBY and INTROBY2 produce: client
    // 28 has C21 and C22.
    db::execute(d, "INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_CONTRACT, SLB_BROKTYPE, SLBFROM, SLBTO, FIXEDBROK, FIXMIN) "
                   "SELECT 'C' || c, k, 'NN', DATE '2026-04-01', DATE '2027-03-31', 0.02, 0.05 FROM generate_series(1, ?) c "
                   "CROSS JOIN (VALUES ('All Type'), ('OPTIDX')) v(k) WHERE c % 10 IN (1, 2)",
                {clients()});
    db::execute(d, "INSERT INTO " + t("CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) "
                   "SELECT i || 'S' || s, i, 'S' || s, DATE '2026-12-18', 50, 'NFO' FROM generate_series(1, 50) s "
                   "CROSS JOIN (VALUES ('FUTSTK'), ('OPTSTK')) v(i)");
    // Trade 3 is client C4's on 17 December: an OPTSTK call, strike 1000 + 3 * 50 = 1150, quantity
    // 50 * 4 = 200, so 4 lots of 50 and brokerage 6.00. Even n sell, odd n buy.
    db::execute(d, "INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO, CLIENTCODE, TRADE_DATE, EXCHANGE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, "
                   "SECURITYNAME, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, TRN_QTY, TRADEPRICE, NETPRICE, TRN_BROK, FO_UNIT, USERID) "
                   "SELECT n, 'C' || (n % ? + 1), DATE '2026-12-14' + n % 5, 'NFO', "
                   "(ARRAY['11', '11', '11', '11', '11', '11', '12', 'CL', 'EX', 'BF'])[n % 10 + 1], "
                   "CASE WHEN n % 3 = 0 THEN 'OPTSTK' ELSE 'FUTSTK' END, 'S' || n % 50, "
                   "CASE WHEN n % 3 = 0 THEN 'OPTSTK' ELSE 'FUTSTK' END || 'S' || n % 50, DATE '2026-12-18', "
                   "CASE WHEN n % 3 = 0 THEN 'CE' END, CASE WHEN n % 3 = 0 THEN 1000 + n % 7 * 50 END, "
                   "CASE WHEN n % 2 = 0 THEN -50 ELSE 50 END * (1 + n % 4), 100 + (n % 997) * 0.35, 100 + (n % 997) * 0.35, "
                   "round((1 + n % 4) * 1.5, 2), (1 + n % 4), 'U' || n % 20 FROM generate_series(0, ? - 1) n",
                {clients(), clients() * kRegisterTradesPerClient});
    // Fresh statistics let the planner size its joins and groupings from the loaded rows.
    for (const char* table : {"SLBTRNMAST", "PARTYMST", "CONTRACTS", "FOBROKSLAB"}) db::execute(d, "ANALYZE " + t(table));
    // Set last, so a fill cut short by an exception starts over from the TRUNCATE.
    ready = true;
    return d;
}

// The bare floor both benchmarks compare with: the same trades grouped by client, one sum.
inline double bareClientGroupBy(const QString& owner) {
    return readAllRows("SELECT CLIENTCODE, sum(TRN_QTY * TRADEPRICE) FROM " + db::qualified(owner, QStringLiteral("SLBTRNMAST")) +
                           " WHERE TRADE_DATE BETWEEN ? AND ? GROUP BY CLIENTCODE",
                       {kRegisterFrom, kRegisterTo});
}

}  // namespace bench
