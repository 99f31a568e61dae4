// The SLB brokerage update statement and the set-based slab search of a client's day.
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "trades/brokerage/set_based_brokerage.h"

namespace {

using namespace brokertest;
using db::decimalFromText;

class SetBased : public BrokerageSuite {
protected:
    static void update(const QString& kind, const char* pct, const char* minimum, const char* floor, int lot, const QString& flag,
                       const QString& type = QStringLiteral("FUTSTK")) {
        brokerage::UpdateSlbBrokerage(kDayText, QStringLiteral("C1"), QString(), kind, decimalFromText(pct), decimalFromText(minimum),
                                      QStringLiteral("0"), 2, lot, type, decimalFromText(floor), QStringLiteral("NFO"), flag);
    }
};

TEST_F(SetBased, TheStatementPricesByMinimumKindAndSignFlag) {
    struct Case {
        const char* kind;
        const char* pct;
        const char* minimum;
        const char* floor;
        const char* flag;
        const char* brokRound;
        const char* brok;
        const char* netPrice;
    } cases[] = {
        {"Value", "0.5", "0", "0", "C", "0.25", "25", "49.75"},      // a sale of 100 at 50
        {"Value", "0.5", "0", "0", "P", "0.25", "-25", "50.25"},
        {"Value", "0.5", "0", "0", "N", "0.25", "0", "50"},          // "N" charges nothing
        {"Value", "0.5", "0.25", "0", "C", "0.25", "25", "49.75"},   // P equal to the minimum: the minimum
        {"Value", "0.1", "0.3", "0", "C", "0.3", "30", "49.7"},
        {"Lot", "0.5", "12.5", "0.1", "C", "0.25", "25", "49.75"},   // P = M: the greater of M and the floor
        {"Lot", "0.5", "12.5", "0.3", "C", "0.3", "30", "49.7"},
        {"value", "0.5", "25", "0", "C", "0.5", "50", "49.5"},       // not exactly "Value": per lot
        {"Lot", "0.5", "5", "0.3", "C", "0.3", "30", "49.7"},        // above M, below the floor
    };
    for (const Case& c : cases) {
        sql("DELETE FROM " + t("SLBTRNMAST"));
        const qint64 row = trade({.qty = -100});
        update(QString::fromLatin1(c.kind), c.pct, c.minimum, c.floor, 50, QString::fromLatin1(c.flag));
        const Priced p = priced(row);
        EXPECT_EQ(p.brokRound, c.brokRound) << c.kind << c.pct << c.minimum << c.floor << c.flag;
        EXPECT_EQ(p.brok, c.brok) << c.kind << c.pct << c.minimum << c.floor << c.flag;
        EXPECT_EQ(p.netPrice, c.netPrice) << c.kind << c.pct << c.minimum << c.floor << c.flag;
        EXPECT_EQ(p.recal, QStringLiteral("Y"));
    }
}

TEST_F(SetBased, TheOptionCapTouchesUnpostedOptionRowsAboveTheGreaterBase) {
    const QString option = QStringLiteral("OPTSTKINFY30DEC20265000CE");
    const qint64 row = trade({.qty = 50, .price = "10", .contract = option, .type = "OPTSTK"});
    const qint64 posted = trade({.qty = 50, .price = "10", .contract = option, .type = "OPTSTK", .posting = "Y", .recal = "Y"});
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_BROK = 400, TRN_BROK_LOT = 100, TRN_BROK_25 = 12.5 WHERE ROWID = ?", {posted});
    update(QStringLiteral("Value"), "30", "0", "0", 50, QStringLiteral("C"), QStringLiteral("OPTSTK"));
    EXPECT_EQ(priced(row).brok, QStringLiteral("100"));    // 150 capped at 100 a lot
    EXPECT_EQ(priced(row).brokRound, QStringLiteral("3"));  // the rate stays
    EXPECT_EQ(priced(posted).brok, QStringLiteral("400"));
    sql("UPDATE " + t("PARA") + " SET MEMBER = 'N'");
    sql("UPDATE " + t("SLBTRNMAST") + " SET BROKRECAL = NULL WHERE ROWID = ?", {row});
    update(QStringLiteral("Value"), "30", "0", "0", 50, QStringLiteral("C"), QStringLiteral("OPTSTK"));
    EXPECT_EQ(priced(row).brok, QStringLiteral("150"));
}

TEST_F(SetBased, SymbolsWithASlabOfTheirOwnFirstThenTheRestByInstrumentType) {
    contract(QStringLiteral("FUTSTKINFY30DEC2026"), 50);
    contract(QStringLiteral("FUTSTKTCS30DEC2026"), 25);
    client(QStringLiteral("C1"));
    slab({.contract = "FUTSTK", .symbol = "INFY", .fixedBrok = "1"});
    slab({.contract = "FUTSTK", .fixedBrok = "2"});
    slab({.contract = "All Type", .fixedBrok = "3"});
    const qint64 infy = trade({.price = "100"});
    const qint64 tcs = trade({.price = "100", .contract = "FUTSTKTCS30DEC2026", .symbol = "TCS"});
    const qint64 carried = trade({.price = "100", .status = "BF"});
    QString exchange;
    brokerage::CalcSetBasedBrokerage(QStringLiteral("C1"), kDayText, QStringLiteral("N"), QString(), exchange);
    EXPECT_EQ(exchange, QStringLiteral("NFO"));
    EXPECT_EQ(priced(infy).brokRound, QStringLiteral("1"));
    EXPECT_EQ(priced(tcs).brokRound, QStringLiteral("2"));
    EXPECT_EQ(priced(carried).recal, QString());
}

TEST_F(SetBased, AClientWithoutSlabsUsesItsSlabIdThenTheCommonSlabs) {
    contract(QStringLiteral("FUTSTKINFY30DEC2026"), 50);
    client(QStringLiteral("C1"));
    sql("UPDATE " + t("PARTYMST") + " SET FOSLABID = 'GRP1' WHERE PAR_CODE = 'C1'");
    slab({.client = "ZZZZZZ", .contract = "All Type", .symbol = "TCS", .fixedBrok = "6"});
    const qint64 row = trade({.price = "100"});
    QString exchange = QStringLiteral("NFO");
    brokerage::CalcSetBasedBrokerage(QStringLiteral("C1"), kDayText, QStringLiteral("N"), QString(), exchange);
    EXPECT_EQ(priced(row).brokRound, QStringLiteral("6"));  // any common "All Type" slab at last
    slab({.client = "GRP1", .contract = "FUTSTK", .fixedBrok = "4"});
    sql("UPDATE " + t("SLBTRNMAST") + " SET BROKRECAL = NULL");
    brokerage::CalcSetBasedBrokerage(QStringLiteral("C1"), kDayText, QStringLiteral("N"), QString(), exchange);
    EXPECT_EQ(priced(row).brokRound, QStringLiteral("4"));
}

}  // namespace
