/*
 * Empties the report tables before a test, stores the trades it describes as Deal values, and
 * reads back a statement's field names. A Deal keeps its figures as text, which the INSERT casts
 * to numeric on the server, so a test sets the exact digits and a null pointer stands for a
 * missing value. The golden-file comparison needs no database and works on two files alone.
 */
#pragma once
// The register reports' suite: the report queries' company fixture, the further tables these
// reports read emptied, and a trade written with the columns they need.

#include <QFile>
#include <gtest/gtest.h>

#include "reports/queries/queries_fixture.h"

namespace regtest {

using querytest::kDate;
using querytest::kLater;

// The defaults make a purchase of 10 at 100, a turnover of 1000 that many expected figures rest
// on. A negative qty makes a sale.
struct Deal {
    const char* client = "A";
    const char* type = "FUTSTK";
    const char* symbol = "INFY";
    QDate expiry = kLater;
    const char* option = nullptr;
    const char* strike = nullptr;
    const char* qty = "10";
    const char* price = "100";
    const char* brok = "0";
    const char* status = "11";
    const char* exchange = nullptr;
    QDate date = kDate;
    const char* unit = nullptr;  // FO_UNIT
    const char* table = "SLBTRNMAST";
    const char* time = "10:00:00";
    const char* contract = nullptr;
    const char* org = nullptr;
};

class RegisterSuite : public querytest::QuerySuite {
protected:
    void SetUp() override {
        QuerySuite::SetUp();
        for (const char* table : {"FOCTRNMAST", "ACGROUP", "FOPARTYCONT", "FOBROKSLAB", "CONTRACTS", "CUST_FOCHARGES",
                                  "PARTYMST_FIXES", "CONT_CTT", "GROUPCLNTMST"})
            sql("DELETE FROM " + t(table));
    }
    static void deal(const Deal& x) {
        // Without a contract the name is type plus symbol, such as FUTSTKINFY, so deals differing
        // only in expiry or strike share it.
        const QString contract = x.contract ? QString::fromLatin1(x.contract) : QString::fromLatin1(x.type) + QString::fromLatin1(x.symbol);
        // The table name is joined in because a placeholder cannot stand for an identifier. The 18
        // values must keep the column order; price and time each fill two columns.
        sql("INSERT INTO " + owner() + "." + x.table +
                " (CLIENTCODE, ORGCLIENTID, TRADE_DATE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, SECURITYNAME, "
                "TRN_QTY, TRADEPRICE, NETPRICE, TRADESTATUS, TRN_BROK, EXCHANGE, TRADE_TIME, ORDER_TIME, FO_UNIT, USERID) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?::numeric, ?, ?::numeric, ?::numeric, ?::numeric, ?, ?::numeric, ?, ?, ?, ?::numeric, 'U1')",
            {text(x.client), text(x.org), x.date, text(x.type), text(x.symbol), x.expiry, text(x.option), text(x.strike), contract,
             text(x.qty), text(x.price), text(x.price), text(x.status), text(x.brok), text(x.exchange), text(x.time), text(x.time),
             text(x.unit)});
    }
    // The field names of a statement's result, upper-cased, comma-joined.
    static QString columns(const querytest::SqlStatement& s) {
        return run(s).fields.join(",").toUpper();
    }
};

// A written file compared byte for byte with its golden file; VELMORA_UPDATE_GOLDEN=1 rewrites it.
inline void expectGolden(const QString& written, const char* goldenName) {
    QFile out(written);
    // A failed ASSERT leaves only this function, and the calling test goes on.
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << written.toStdString();
    const QByteArray actual = out.readAll();
    const QString path = QStringLiteral(REGISTERS_GOLDEN "/") + QLatin1String(goldenName);
    QFile g(path);
    // Rewriting compares nothing, so such a run passes whatever was written. The output was read
    // first, so a missing one cannot empty the golden file.
    if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(actual);
        return;
    }
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(actual, g.readAll()) << goldenName;
}

}  // namespace regtest
