// The contract adjustment: positions closed on the effective date and reopened on the ex date,
// restated; its rows replaced by a second run and removed by a cancel, and nothing else touched.

#include <gtest/gtest.h>

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "platform/db/db.h"
#include "trades/entry/entry_fixture.h"
#include "trades/utilities/adjustment.h"

using namespace trades::utilities;
using entrytest::kDay;

namespace {

// Runs the contract adjustment against a real trade table and compares the rows it leaves there
// with literal expected rows. A test books positions with position() and, where a close matters,
// price(), takes a ready-made request from multiply(), alters what its case is about and passes it
// to runAdjustment(). The outcome is read back through written(), which selects on ROWSOURCE =
// 'ADJUST', so the trades booked by the test stay out of the comparison. The tests share the
// suite's tables, and SetUp() has to come before a fresh case.
const QString kOption = QStringLiteral("OPTSTKABC29DEC2026");
const QString kFuture = QStringLiteral("FUTSTKABC29DEC2026");

class Adjust : public entrytest::EntrySuite {
protected:
    // The closing prices are cleared on top of what the base fixture resets, because a price left
    // from an earlier case would be a second close of the same contract, and the adjustment
    // refuses that.
    void SetUp() override {
        EntrySuite::SetUp();
        sql("DELETE FROM " + t("FODAILYPRICE"));
    }
    // A trade of the position, five days before the effective date.
    static void position(const QString& client, const QString& contract, const QString& strike, int qty,
                         const QString& exchange = QStringLiteral("NFO")) {
        // Type, symbol and expiry are cut from the contract name by position: six characters of
        // type, nine of expiry at the end, the symbol between. OPTSTKABC29DEC2026 has 18
        // characters, so substr takes 18 - 15 = 3 from the seventh, ABC. A name of another layout
        // would store a wrong symbol or fail in to_date. The name is bound six times, with the
        // strike before its last use, so the order of the list matters.
        sql("INSERT INTO " + t("SLBTRNMAST") +
                " (TRADE_DATE, CLIENTCODE, SECURITYNAME, INSTRUMENT_TYPE, SYMBOL, OPTIONTYPE, STRIKEPRICE, EXPIRYDATE, TRN_QTY, TRADESTATUS, EXCHANGE) "
                "VALUES (?, ?, ?, left(?, 6), substr(?, 7, length(?) - 15), CASE WHEN ? LIKE 'OPT%' THEN 'CE' ELSE 'FX' END, CAST(? AS numeric), "
                "to_date(right(?, 9), 'DDMONYYYY'), ?, '11', ?)",
            {kDay.addDays(-5), client, contract, contract, contract, contract, contract, strike, contract, qty, exchange});
    }
    // The close is dated on the effective date, the day whose prices the adjustment looks at, and
    // is stored under the same strike and option type that position() gives the contract.
    static void price(const QString& contract, const QString& strike, const QString& value, const QString& exchange = QStringLiteral("NFO")) {
        sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXCHANGE) "
                "VALUES (?, ?, CAST(? AS numeric), CASE WHEN ? LIKE 'OPT%' THEN 'CE' ELSE 'FX' END, CAST(? AS numeric), ?)",
            {kDay, contract, strike, contract, value, exchange});
    }
    // The argument is the price factor alone. The quantity factor stays unset although the
    // quantity operation is Multiply, since that operation restates through the lot sizes: 100 /
    // 50 x 75 = 150.
    static Adjustment multiply(const QString& x) {
        Adjustment a;
        a.effective = kDay;
        a.exDate = kDay.addDays(1);
        a.symbol = QStringLiteral("ABC");
        a.exchange = QStringLiteral("NFO");
        a.priceFactor = x;
        a.priceOp = Operation::Multiply;
        a.qtyOp = Operation::Multiply;
        a.oldLot = QStringLiteral("50");
        a.newLot = QStringLiteral("75");
        a.userId = QStringLiteral("ADMIN");
        return a;
    }
    // The run's rows: date, client, strike, quantity, side, price.
    static QStringList written() {
        // The casts to float8 drop the trailing zeros of the numeric columns, so a strike of
        // 102.40 reads as 102.4 and compares equal to the literals. The sort puts the closing
        // rows, dated a day earlier, before the reopening ones.
        return rows("SELECT TRADE_DATE::text, CLIENTCODE, STRIKEPRICE::float8, TRN_QTY, BUYSELLIND, TRADEPRICE::float8, NETPRICE::float8, "
                    "TRADESTATUS, BOOKTYPE, BOOKTYPENAME, MKT_TYPE FROM " + t("SLBTRNMAST") +
                    " WHERE ROWSOURCE = 'ADJUST' ORDER BY TRADE_DATE, CLIENTCODE, STRIKEPRICE");
    }
    // An adjustment that goes through yields an empty string, which matches none of the expected
    // texts, so a missing refusal fails the comparison. An exception of another type is not caught
    // here and fails the test itself.
    static QString refusal(const Adjustment& a) {
        try {
            runAdjustment(db(), owner(), a);
        } catch (const common::Refusal& e) {
            return e.text();
        }
        return {};
    }
};

}  // namespace

TEST(AdjustmentBoxes, LotSizesRoundHalfToEvenAndOperationsByCaption) {
    const struct {
        // A tie goes to the even neighbour, 2.5 to 2 and 3.5 to 4. Reading stops at the first
        // character that is no part of a number, so "7.6x" counts as 7.6 and gives 8, and an empty
        // box gives 0.
        const char* text;
        qint64 lot;
    } lots[] = {{"2.5", 2}, {"3.5", 4}, {"50", 50}, {"", 0}, {"7.6x", 8}};
    for (const auto& l : lots) EXPECT_EQ(lotSize(QString::fromLatin1(l.text)), l.lot) << l.text;
    EXPECT_EQ(operationOf("Divide"), Operation::Divide);
    EXPECT_EQ(operationOf(""), Operation::None);
}

TEST_F(Adjust, StrikeAndLotsRestatedOnTheExDate) {
    // Strike x X, rounded to paise, then to the nearest 0.05; the position in old lots of 50
    // restated in new lots of 75 (a part lot of a bought position counts whole).
    const struct {
        const char* x;
        const char* strike;
        const char* restated;
    } cases[] = {{"1.2345678", "1000", "1234.55"}, {"1.02375", "100", "102.4"}};
    // The first strike goes 1234.5678, 1234.57, 1234.55; the second 102.375, 102.38, 102.4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // The framework has called SetUp() once for the whole test; the call here empties the
        // tables again, or the second factor would also adjust the positions of the first.
        SetUp();
        const QString strike = QString::fromLatin1(c.strike), restated = QString::fromLatin1(c.restated);
        position("A", kOption, strike, 100);
        position("B", kOption, strike, 120);
        position("C", kOption, strike, -120);
        position("D", kOption, strike, 40);
        position("D", kOption, strike, -40);  // nets to nothing
        price(kOption, strike, "12.5");       // not an SLB type: price 0
        const AdjustmentResult r = runAdjustment(db(), owner(), multiply(QString::fromLatin1(c.x)));
        EXPECT_EQ(r.closed, 3);
        EXPECT_EQ(r.reopened, 3);
        // Closing rows carry the opposite quantity at the old strike, reopening rows the restated
        // quantity at the new one; side 1 is a buy and 2 a sale. B's 120 is 2.4 old lots, taken as
        // 3, giving 225. C's -120 is -2.4 lots, taken as -2, giving -150.
        EXPECT_EQ(written(), (QStringList{"2026-12-15|A|" + strike + "|-100|2|0|0|CL|RL|RL|01",
                                          "2026-12-15|B|" + strike + "|-120|2|0|0|CL|RL|RL|01",
                                          "2026-12-15|C|" + strike + "|120|1|0|0|CL|RL|RL|01",
                                          "2026-12-16|A|" + restated + "|150|1|0|0|CL|RL|RL|01",
                                          "2026-12-16|B|" + restated + "|225|1|0|0|CL|RL|RL|01",
                                          "2026-12-16|C|" + restated + "|-150|2|0|0|CL|RL|RL|01"}));
    }
}

TEST_F(Adjust, SlbPositionsKeepTheirPriceAndAddZeroesAFuturesStrike) {
    // SLB trades are booked as FUTSTK on the SLB exchange.
    position("A", kFuture, "10", 100, "SLB");
    price(kFuture, "10", "12.5", "SLB");
    Adjustment a = multiply("0.5");
    a.exchange = QStringLiteral("SLB");
    // With Add the factors are added as they stand: 12.5 + 0.5 = 13 for the price and 100 + 10 =
    // 110 for the quantity. The lot sizes still set by multiply() play no part.
    a.priceOp = Operation::Add;
    a.qtyOp = Operation::Add;
    a.qtyFactor = QStringLiteral("10");
    runAdjustment(db(), owner(), a);
    EXPECT_EQ(written(), (QStringList{"2026-12-15|A|10|-100|2|12.5|12.5|CL|RL|RL|01", "2026-12-16|A|0|110|1|13|13|CL|RL|RL|01"}));
}

TEST_F(Adjust, SecondRunReplacesTheFirstAndCancelRemovesOnlyItsRows) {
    position("A", kOption, "100", 100);
    position("B", kFuture, "0", -50);
    position("C", kOption, "100", 10);
    position("C", "OPTSTKABC15DEC2026", "100", 10);  // expires on the effective date: not adjusted
    // The expiry closing row of the bill posting on the effective date.
    sql("INSERT INTO " + t("SLBTRNMAST") + " (TRADE_DATE, CLIENTCODE, SECURITYNAME, SYMBOL, EXPIRYDATE, TRN_QTY, TRADESTATUS, BOOKTYPE, EXCHANGE) "
        "VALUES (?, 'C', 'OPTSTKABC15DEC2026', 'ABC', ?, -10, 'CL', 'RL', 'NFO')",
        {kDay, kDay});
    runAdjustment(db(), owner(), multiply("1"));
    const QStringList once = written();
    // Three contracts are adjusted, each with one closing and one reopening row. A second run that
    // added instead of replacing would leave twelve.
    EXPECT_EQ(once.size(), 6);
    runAdjustment(db(), owner(), multiply("1"));
    EXPECT_EQ(written(), once);
    // Both counts are needed: count(DISTINCT) skips nulls, so comparing the plain count with
    // count(*) is what proves that no row lacks its number.
    EXPECT_EQ(value("SELECT count(DISTINCT TRN_SLNO) = count(*) AND count(TRN_SLNO) = count(*) FROM " + t("SLBTRNMAST") +
                    " WHERE ROWSOURCE = 'ADJUST'")
                  .toBool(),
              true);
    // A cancel is given the two dates, the symbol and the user; factors, operations, lot sizes and
    // exchange are left as constructed.
    Adjustment cancel;
    cancel.effective = kDay;
    cancel.exDate = kDay.addDays(1);
    cancel.symbol = QStringLiteral("ABC");
    cancel.cancel = true;
    cancel.userId = QStringLiteral("ADMIN");
    EXPECT_EQ(runAdjustment(db(), owner(), cancel).removed, 6);
    EXPECT_TRUE(written().isEmpty());
    // The expiry row has the same status and book type as the adjustment's rows but no ROWSOURCE
    // of 'ADJUST', and that keeps it out of the removal.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE TRADESTATUS = 'CL'").toInt(), 1);
}

TEST_F(Adjust, EachRefusalChangesNothing) {
    position("A", kOption, "100", 100);
    price(kOption, "100", "5");
    // A first run puts rows on the books, so a refusal that came after the old rows were deleted
    // would show up as a difference.
    runAdjustment(db(), owner(), multiply("1"));
    const QStringList before = written();
    struct Case {
        std::function<void(Adjustment&)> change;
        QString refusal;
    };
    // The cases share one database with no reset between them, so the two that alter tables stand
    // last. The lock case runs with the duplicate price still there and expects the lock's text,
    // which fixes the order of those two checks. A lot of "0.4" is refused because it rounds to 0.
    const Case cases[] = {
        {[](Adjustment& a) { a.effective = QDate(); }, "Invalid Adjustment Effective Date!"},
        {[](Adjustment& a) { a.exDate = a.effective; }, "Adjustment EX Date must be after the Adjustment Effective Date!"},
        {[](Adjustment& a) { a.symbol.clear(); }, "Select the Instrument Name!"},
        {[](Adjustment& a) { a.priceOp = Operation::None; }, "Select the operation on Strike/Clos Price!"},
        {[](Adjustment& a) { a.qtyOp = Operation::None; }, "Select the operation on Qty!"},
        {[](Adjustment& a) { a.priceFactor = "1,5"; }, "Adjustment Factor of Strike/Clos Price is not a number!"},
        {[](Adjustment& a) { a.oldLot = "0.4"; }, "Old Lot Size must be above 0 for Multiply and Divide!"},
        {[](Adjustment& a) { a.priceOp = Operation::Divide, a.priceFactor = "0"; }, "Adjustment Factor of Strike/Clos Price cannot be 0 for Divide!"},
        {[](Adjustment&) { price(kOption, "100", "6"); },
         "Contract OPTSTKABC29DEC2026 has more than one closing price on 15-12-2026! Remove them with \"Delete Duplicate Data\"."},
        {[](Adjustment&) { sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = ?", {kDay}); }, common::kDateLockedText},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh request with factor 2, not the 1 of the first run: had it
        // gone through, the strike would be 200 and the rows would differ.
        Adjustment a = multiply("2");
        c.change(a);
        EXPECT_EQ(refusal(a), c.refusal);
        EXPECT_EQ(written(), before) << c.refusal.toStdString();
    }
}
