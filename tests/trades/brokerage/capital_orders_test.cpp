// The order charge of the capital-market trade book: the amount per order row from the client's
// own or the common row, written on one row of the order, never twice on a repeated run.
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "trades/brokerage/capital_orders.h"

namespace {

using namespace brokertest;

class CapitalOrders : public BrokerageSuite {
protected:
    void SetUp() override {
        BrokerageSuite::SetUp();
        for (const char* table : {"TRNMAST", "FIXBROKMAST"}) sql("DELETE FROM " + t(table));
    }
    static void row(const QString& client, const QString& order, const QVariant& brok = {}, const QDate& day = kDay) {
        sql("INSERT INTO " + t("TRNMAST") + " (TRN_DATE, TRN_CLIENTCD, TRN_ORDNO, TRN_BROK, TRN_QTY) VALUES (?, ?, ?, CAST(? AS numeric), 10)",
            {day, client, order, brok});
    }
    static void rate(const QString& client, const QVariant& amount) {
        sql("INSERT INTO " + t("FIXBROKMAST") +
                " (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT) VALUES (?, 'OB', DATE '2026-01-01', DATE '2050-12-31', CAST(? AS numeric))",
            {client, amount});
    }
    // The client's rows as brokerage:mark, in the order of their amounts.
    static QString order(const QString& client) {
        return value("SELECT string_agg(concat_ws(':', coalesce(trim_scale(TRN_BROK)::text, '-'), BROKRECAL), ' ' ORDER BY TRN_BROK NULLS FIRST, BROKRECAL) FROM " +
                         t("TRNMAST") + " WHERE TRN_CLIENTCD = ?",
                     {client})
            .toString();
    }
};

TEST_F(CapitalOrders, AnOrderPaysItsAmountPerRowOnOneRowAndARepeatedRunChargesItOnce) {
    struct Case {
        const char* own;     // nullptr: no own row; "": an own row without an amount
        const char* common;  // nullptr: no common row
        int pricedElsewhere; // rows of the order already carrying 5
        bool onScheme;
        const char* after;
    } cases[] = {
        {"25", nullptr, 0, true, "0:Y 0:Y 0:Y 100:Y"},
        {"25", nullptr, 2, true, "0:Y 5 5 100:Y"},
        {nullptr, "10", 0, true, "0:Y 0:Y 0:Y 40:Y"},
        {nullptr, nullptr, 0, true, "0:Y 0:Y 0:Y 0:Y"},
        {"", "10", 0, true, "0:Y 0:Y 0:Y 0:Y"},
        {"25", nullptr, 0, false, "- - - -"},
        {"25", nullptr, 4, true, "5 5 5 100:Y"},  // no row of its own to carry it: the first row does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        SetUp();
        sql("INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) VALUES ('C1', 'OB', ?, DATE '2050-12-31')",
            {c.onScheme ? QDate(2026, 1, 1) : kDay.addDays(1)});
        if (c.own) rate(QStringLiteral("C1"), *c.own ? QVariant(c.own) : QVariant());
        if (c.common) rate(QStringLiteral("ZZZZZZ"), c.common);
        for (int i = 0; i < 4; ++i) row(QStringLiteral("C1"), QStringLiteral("ORD1"), i < c.pricedElsewhere ? QVariant(5) : QVariant());
        brokerage::chargeCapitalOrders({kDay, kDay, QString()});
        EXPECT_EQ(order(QStringLiteral("C1")), QLatin1String(c.after));
        brokerage::chargeCapitalOrders({kDay, kDay, QString()});
        EXPECT_EQ(order(QStringLiteral("C1")), QLatin1String(c.after));
    }
}

TEST_F(CapitalOrders, OnlyTheSelectedClientsOrdersOfTheRangeAreCharged) {
    sql("INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) VALUES ('C1', 'OB', DATE '2026-01-01', DATE '2050-12-31'), "
                                          "('C2', 'OB', DATE '2026-01-01', DATE '2050-12-31')");
    rate(QStringLiteral("ZZZZZZ"), 10);
    row(QStringLiteral("C1"), QStringLiteral("A"));
    row(QStringLiteral("C1"), QStringLiteral("B"));
    row(QStringLiteral("C1"), QStringLiteral("B"));
    row(QStringLiteral("C1"), QStringLiteral("A"), {}, kDay.addDays(1));  // outside the range
    row(QStringLiteral("C2"), QStringLiteral("A"));
    brokerage::chargeCapitalOrders({kDay, kDay, QStringLiteral("C1")});
    EXPECT_EQ(order(QStringLiteral("C1")), QStringLiteral("- 0:Y 10:Y 20:Y"));
    EXPECT_EQ(order(QStringLiteral("C2")), QStringLiteral("-"));
}

// The clients are grouped apart (by a hash of their codes); each is charged at its own rate.
TEST_F(CapitalOrders, EveryClientsOrdersAreChargedAtItsOwnRate) {
    QStringList expected;
    for (int c = 1; c <= 12; ++c) {
        const QString client = QStringLiteral("K%1").arg(c);
        sql("INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) VALUES (?, 'OB', DATE '2026-01-01', DATE '2050-12-31')",
            {client});
        rate(client, c);
        for (int i = 0; i < 3; ++i) row(client, i < 2 ? QStringLiteral("A") : QStringLiteral("B"));
        expected << QStringLiteral("%1:%2").arg(client).arg(3 * c);
    }
    brokerage::chargeCapitalOrders({kDay, kDay, QString()});
    EXPECT_EQ(value("SELECT string_agg(TRN_CLIENTCD || ':' || trim_scale(s)::text, ' ' ORDER BY length(TRN_CLIENTCD), TRN_CLIENTCD) "
                    "FROM (SELECT TRN_CLIENTCD, sum(TRN_BROK) AS s FROM " + t("TRNMAST") + " GROUP BY TRN_CLIENTCD) g")
                  .toString(),
              expected.join(QLatin1Char(' ')));
}

// Over a range, an order number is an order per day, charged at that day's rate.
TEST_F(CapitalOrders, ARangeChargesEachDaysOrdersAtThatDaysRate) {
    sql("INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) VALUES ('C1', 'OB', DATE '2026-01-01', DATE '2050-12-31')");
    sql("INSERT INTO " + t("FIXBROKMAST") + " (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT) VALUES "
                                            "('C1', 'OB', DATE '2026-01-01', ?, 10), ('C1', 'OB', ?, DATE '2050-12-31', 30)",
        {kDay, kDay.addDays(1)});
    row(QStringLiteral("C1"), QStringLiteral("A"));
    row(QStringLiteral("C1"), QStringLiteral("A"));
    row(QStringLiteral("C1"), QStringLiteral("A"), {}, kDay.addDays(1));
    brokerage::chargeCapitalOrders({kDay, kDay.addDays(1), QString()});
    EXPECT_EQ(order(QStringLiteral("C1")), QStringLiteral("0:Y 20:Y 30:Y"));
}

TEST_F(CapitalOrders, ARunWaitsForAnotherWritersRowsAndChargesTheOrderOnce) {
    sql("INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) VALUES ('C1', 'OB', DATE '2026-01-01', DATE '2050-12-31')");
    rate(QStringLiteral("C1"), 12);
    for (int i = 0; i < 3; ++i) row(QStringLiteral("C1"), QStringLiteral("ORD1"));
    // Another workstation has charged the order and commits only once this run waits for it.
    whileAnotherWrites("UPDATE " + t("TRNMAST") + " SET TRN_BROK = CASE WHEN ctid = (SELECT min(ctid) FROM " + t("TRNMAST") +
                           ") THEN 36 ELSE 0 END, BROKRECAL = 'Y'",
                       {}, [] { brokerage::chargeCapitalOrders({kDay, kDay, QString()}); });
    EXPECT_EQ(order(QStringLiteral("C1")), QStringLiteral("0:Y 0:Y 36:Y"));
}

}  // namespace
