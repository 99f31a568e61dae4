// The expiry-day calculator on the worked values: the option-expiry rate by level, the per-lot
// rate, half-to-even BROKROUND beside the database-rounded amount, and a failing row.
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "trades/brokerage/trade_brokerage.h"

namespace {

using namespace brokertest;

// An option expiring on kDay itself, the day each calculation here runs for.
const QString kCall = QStringLiteral("OPTSTKINFY16DEC20261000CE");

// Each test inserts rows through the fixture, runs calc() for one client on kDay and reads the
// columns back with priced(). The contract row added in SetUp gives kCall its lot of 50, which a
// per-lot rate is divided by.
class ExpiryCalculator : public BrokerageSuite {
protected:
    void SetUp() override {
        BrokerageSuite::SetUp();
        contract(kCall, 50, QStringLiteral("NFO"), kDay);
    }
    // The default quantity is three lots of 50. The row starts with TRN_BROK and BROKROUND at 0
    // and NETPRICE equal to the price, so a changed value can only come from the calculator.
    qint64 exercise(const QString& price, qint64 qty = 150, const QString& client = QStringLiteral("C1")) {
        return trade({.client = client, .qty = qty, .price = price, .contract = kCall, .type = "OPTSTK", .optionType = "CE",
                      .strike = "1000", .status = "EX", .expiry = kDay});
    }
    static void calc(const QString& client = QStringLiteral("C1")) {
        brokerage::CalcExpiryBrokerage(QStringLiteral("SLBTRNMAST"), client, kDayText, true, QStringLiteral("N"), QStringLiteral("NFO"));
    }
};

TEST_F(ExpiryCalculator, PricesByTheOptionExpiryRateOfTheLevelFound) {
    struct Case {
        Slab slab;
        const char* price;
        const char* brokRound;
        const char* brok;
        const char* netPrice;
        const char* recal;
    } cases[] = {
        // Level 3: 1020 x 0.1 / 100 = 1.02 a unit.
        {{.optionExpiry = "0.1"}, "20", "1.02", "153", "21.02", ""},
        // Level 2, per lot: 25 a lot of 50 is 0.5 a unit, 9 places, marked.
        {{.contract = "OPTSTK", .kind = "Lot", .optionExpiry = "25"}, "20", "0.5", "75", "20.5", "Y"},
    };
    // SetUp runs once for the whole test, so each case clears the rows of the one before.
    // PARTYMST_FIXES is among them because client() inserts there on each call, while it adds the
    // PARTYMST row only when it is missing; CONTRACTS stays, as both cases need the lot.
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        sql("DELETE FROM " + t("FOBROKSLAB"));
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("PARTYMST_FIXES"));
        client(QStringLiteral("C1"));
        slab(c.slab);
        const qint64 row = exercise(QString::fromLatin1(c.price));
        calc();
        const Priced p = priced(row);
        EXPECT_EQ(p.brokRound, c.brokRound) << i;
        EXPECT_EQ(p.brok, c.brok) << i;
        EXPECT_EQ(p.netPrice, c.netPrice) << i;
        EXPECT_EQ(p.recal, c.recal) << i;
    }
}

TEST_F(ExpiryCalculator, AHalfAtTheLastPlaceGoesToEvenInTheRateAndAwayInTheAmount) {
    client(QStringLiteral("C1"));
    slab({.optionExpiry = "0.5"});
    // Price 25 without the strike: 0.125 a unit.
    const qint64 row = trade({.qty = 10, .price = "25", .contract = kCall, .type = "OPTSTK", .optionType = "CE", .strike = "0",
                              .status = "AS", .expiry = kDay});
    calc();
    // The same 0.125 is rounded twice. BROKROUND goes to the even 0.12, while the amount and the
    // net price follow 0.13: 10 x 0.13 = 1.3 and 25 + 0.13 = 25.13. Using BROKROUND for them would
    // give 1.2 and 25.12.
    EXPECT_EQ(priced(row).brokRound, QStringLiteral("0.12"));
    EXPECT_EQ(priced(row).brok, QStringLiteral("1.3"));
    EXPECT_EQ(priced(row).netPrice, QStringLiteral("25.13"));
}

TEST_F(ExpiryCalculator, AFailingRowIsNamedAndNothingOfTheClientDayIsWritten) {
    client(QStringLiteral("C1"));
    slab({.optionExpiry = "0.1"});
    const qint64 first = exercise("20");
    const qint64 second = exercise("21");
    // The third row names a contract that is not in CONTRACTS. Its serial is set to 77, apart from
    // the fixture's own count, so the number expected in the message can belong to this row alone.
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_SLNO = 77 WHERE ROWID = ?",
        {trade({.qty = 50, .price = "22", .contract = "OPTSTKTCS16DEC20261000CE", .type = "OPTSTK", .optionType = "CE",
                .strike = "1000", .status = "EX", .expiry = kDay})});
    try {
        calc();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("No contract OPTSTKTCS16DEC20261000CE in the contract master at Client:C1:77"));
    }
    // Both rows could be priced by themselves, so the 0 from their insertion shows that the
    // failure of a later row kept their amounts from being written too.
    EXPECT_EQ(priced(first).brok, QStringLiteral("0"));
    EXPECT_EQ(priced(second).brok, QStringLiteral("0"));
}

TEST_F(ExpiryCalculator, OnlyExpiryRowsWithAPriceAndAnEmptyFlagWritesTheRateAlone) {
    client(QStringLiteral("C1"), QString());
    slab({.contract = "OPTSTK", .kind = "Lot", .optionExpiry = "25"});
    const qint64 row = exercise("20");
    const qint64 normal = trade({.qty = 150, .price = "20", .contract = kCall, .type = "OPTSTK", .optionType = "CE",
                                 .strike = "1000", .expiry = kDay});
    const qint64 unpriced = exercise("0");
    // An amount of 7 matches nothing the calculator would work out here (0.5 x 150 = 75), so
    // finding it afterwards proves that TRN_BROK was left alone.
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_BROK = 7");
    calc();
    EXPECT_EQ(priced(row).brokRound, QStringLiteral("0.5"));
    EXPECT_EQ(priced(row).recal, QStringLiteral("Y"));
    EXPECT_EQ(priced(row).brok, QStringLiteral("7"));
    // One row has the ordinary status 11 and the other a price of 0; both keep the BROKROUND they
    // were inserted with.
    for (qint64 r : {normal, unpriced}) EXPECT_EQ(priced(r).brokRound, QStringLiteral("0")) << r;
}

// An expiry row that another user writes while the calculator reads it is priced all the same.
TEST_F(ExpiryCalculator, ARowAnotherUserWritesMeanwhileIsPriced) {
    client(QStringLiteral("C1"));
    slab({.optionExpiry = "0.1"});
    const qint64 row = exercise("20");
    // The other session's uncommitted update holds the row until calc() waits on a lock. The
    // helper also checks that the other session's REMARKPRO survives the pricing.
    whileAnotherWrites(row, [] { calc(); });
    EXPECT_EQ(priced(row).brok, QStringLiteral("153"));
    EXPECT_EQ(priced(row).netPrice, QStringLiteral("21.02"));
}

}  // namespace
