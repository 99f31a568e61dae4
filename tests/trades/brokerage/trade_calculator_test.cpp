// The trade brokerage calculator on the worked values: the slab levels, decimals, minimums, the
// option cap, the brokerage flags and the rounded-up mode.
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "trades/brokerage/trade_brokerage.h"

namespace {

using namespace brokertest;
using brokerage::CalcTradeBrokerage;

class TradeCalculator : public BrokerageSuite {
protected:
    void SetUp() override {
        BrokerageSuite::SetUp();
        contract(QStringLiteral("FUTSTKINFY30DEC2026"), 50);
    }
    static void calc(const QString& strike = QStringLiteral("N"), const QString& type = QString()) {
        CalcTradeBrokerage(QStringLiteral("SLBTRNMAST"), QStringLiteral("C1"), kDayText, strike, type, QStringLiteral("NFO"));
    }
};

// Each slab charges its level in per cent of 100, so the rate per unit names the slab taken.
TEST_F(TradeCalculator, TakesTheFirstLevelThatHasASlabAndWithinItTheSlabStoredLast) {
    struct Level {
        const char* client;
        const char* contract;
        const char* symbol;
    };
    const Level levels[] = {{"C1", "FUTSTK", "INFY"}, {"C1", "All Type", "INFY"}, {"C1", "FUTSTK", ""},
                            {"C1", "All Type", "TCS"}, {"ZZZZZZ", "FUTSTK", ""},   {"ZZZZZZ", "All Type", "TCS"}};
    client(QStringLiteral("C1"));
    const qint64 row = trade({.price = QStringLiteral("100")});
    for (int first = 0; first < 6; ++first) {
        sql("DELETE FROM " + t("FOBROKSLAB"));
        for (int l = 5; l >= first; --l)
            slab({.client = levels[l].client, .contract = levels[l].contract, .symbol = levels[l].symbol,
                  .fixedBrok = QString::number(l + 1)});
        calc();
        EXPECT_EQ(priced(row).brokRound, QString::number(first + 1)) << "levels from " << first + 1;
    }
    // Two slabs of one level: the one stored last.
    slab({.client = "ZZZZZZ", .contract = "All Type", .fixedBrok = "9"});
    calc();
    EXPECT_EQ(priced(row).brokRound, QStringLiteral("9"));
}

TEST_F(TradeCalculator, RoundsTheRateToTheClientsDecimalsOrNineWhenAMinimumApplied) {
    struct Case {
        QVariant places;
        const char* price;
        const char* fixedBrok;
        const char* fixMin;
        const char* kind;
        const char* brokRound;
        const char* brok;
        const char* netPrice;
    } cases[] = {
        {0, "100", "0.123456", "0", "Value", "0.12", "12", "100.12"},
        {1, "100", "0.125", "0", "Value", "0.13", "13", "100.13"},  // the database's rounding: half away
        {4, "100", "0.123456", "0", "Value", "0.1235", "12.35", "100.1235"},
        {2, "10", "0.05", "0.01", "Value", "0.01", "1", "10.01"},      // unit minimum: 0.005 < 0.01
        {2, "100", "0", "0.3", "Value", "0.3", "30", "100.3"},          // no rate: the minimum all the same
        {2, "100", "0.2", "20", "Lot", "0.4", "40", "100"},             // lot minimum: 0.2 < 20 / 50, price unmoved
        {2, "100", "0.2", "30", "Lot", "0.6", "60", "100"},
    };
    for (const Case& c : cases) {
        sql("DELETE FROM " + t("PARTYMST_FIXES"));
        sql("DELETE FROM " + t("FOBROKSLAB"));
        sql("DELETE FROM " + t("SLBTRNMAST"));
        client(QStringLiteral("C1"), QStringLiteral("C"), c.places);
        slab({.fixedBrok = c.fixedBrok, .fixMin = c.fixMin, .kind = c.kind});
        const qint64 row = trade({.price = c.price});
        calc();
        const Priced p = priced(row);
        EXPECT_EQ(p.brokRound, c.brokRound) << c.fixedBrok << " " << c.kind;
        EXPECT_EQ(p.brok, c.brok) << c.fixedBrok << " " << c.kind;
        EXPECT_EQ(p.netPrice, c.netPrice) << c.fixedBrok << " " << c.kind;
        EXPECT_EQ(p.recal, QStringLiteral("Y"));
    }
}

TEST_F(TradeCalculator, LotMinimumOf150UnitsChargesSixtyAndLeavesThePrice) {
    client(QStringLiteral("C1"));
    slab({.fixedBrok = "0.2", .fixMin = "20", .kind = "Lot"});
    const qint64 row = trade({.qty = 150, .price = "100"});
    calc();
    EXPECT_EQ(priced(row).brok, QStringLiteral("60"));
    EXPECT_EQ(priced(row).netPrice, QStringLiteral("100"));
}

TEST_F(TradeCalculator, BrokerageFlagsSignTheAmountAndMoveTheNetPrice) {
    struct Case {
        const char* flag;
        qint64 qty;
        const char* brok;
        const char* netPrice;
    } cases[] = {
        {"C", 100, "50", "50.5"}, {"C", -100, "50", "49.5"}, {"P", -100, "-50", "50.5"}, {"P", 100, "-50", "49.5"},
        {"N", 100, "0", "50"},    {"", 100, "50", "50.5"},   {"C", 0, "0", "50.5"},  // no flag charges; zero quantity is a buy
    };
    for (const Case& c : cases) {
        sql("DELETE FROM " + t("PARTYMST_FIXES"));
        sql("DELETE FROM " + t("FOBROKSLAB"));
        client(QStringLiteral("C1"), QString::fromLatin1(c.flag));
        slab({.fixedBrok = "1"});
        const qint64 row = trade({.qty = c.qty});
        calc();
        EXPECT_EQ(priced(row).brok, c.brok) << c.flag << c.qty;
        EXPECT_EQ(priced(row).netPrice, c.netPrice) << c.flag << c.qty;
    }
}

TEST_F(TradeCalculator, WithoutSlabOrClientRowTheRowsSayWhatIsMissing) {
    const qint64 noSettings = trade({});
    calc();
    EXPECT_EQ(priced(noSettings).recal, QString());  // no slab: not marked
    EXPECT_EQ(priced(noSettings).brokRound, QStringLiteral("0"));
    slab({.fixedBrok = "1"});
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_BROK = 7, NETPRICE = 1");
    calc();
    // A slab but no client row: the rate and mark, the amount and net price kept.
    EXPECT_EQ(priced(noSettings).brokRound, QStringLiteral("0.5"));
    EXPECT_EQ(priced(noSettings).recal, QStringLiteral("Y"));
    EXPECT_EQ(priced(noSettings).brok, QStringLiteral("7"));
    EXPECT_EQ(priced(noSettings).netPrice, QStringLiteral("1"));
    // Rows of other statuses, clients and types are left alone.
    client(QStringLiteral("C1"));
    const qint64 carried = trade({.status = "CF"});
    const qint64 other = trade({.client = "C2"});
    const qint64 option = trade({.type = "OPTSTK"});
    CalcTradeBrokerage("SLBTRNMAST", "C1", kDayText, "N", "FUTSTK", "NFO");
    for (qint64 row : {carried, other, option}) EXPECT_EQ(priced(row).brok, QStringLiteral("0")) << row;
    EXPECT_EQ(priced(noSettings).brok, QStringLiteral("50"));
}

TEST_F(TradeCalculator, OptionCapAfterThePremiumStrikeDateWithTheMemberFlag) {
    const QString option = QStringLiteral("OPTSTKINFY30DEC20265000CE");
    contract(option, 50);
    client(QStringLiteral("C1"));
    slab({.fixedBrok = "5"});
    const qint64 row = trade({.qty = 500, .price = "2", .contract = option, .type = "OPTSTK", .optionType = "CE", .strike = "5000"});
    struct Case {
        const char* member;
        QDate from;
        const char* brok;
        const char* brokRound;
        const char* old;
    } cases[] = {
        {"Y", QDate(2007, 6, 1), "1000", "2", "125050"},
        {"Y", QDate(2026, 12, 17), "125050", "250.1", ""},
        {"N", QDate(2007, 6, 1), "125050", "250.1", ""},
    };
    for (const Case& c : cases) {
        sql("UPDATE " + t("PARA") + " SET MEMBER = ?, PREM_STRIKE_APPDATE = ?", {c.member, c.from});
        sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_BROKOLD = NULL");
        calc(QStringLiteral("Y"));
        const Priced p = priced(row);
        EXPECT_EQ(p.brok, c.brok) << c.member << c.from.toString().toStdString();
        EXPECT_EQ(p.brokRound, c.brokRound) << c.member << c.from.toString().toStdString();
        EXPECT_EQ(p.brokOld, c.old) << c.member << c.from.toString().toStdString();
        EXPECT_EQ(p.netPrice, QStringLiteral("252.1"));  // the uncapped rate
    }
}

TEST_F(TradeCalculator, RoundedUpModeChargesWholePaiseAndIsCappedToo) {
    sql("UPDATE " + t("PARAMETERS") + " SET FO_NETRATERND = 'Y'");
    client(QStringLiteral("C1"), QStringLiteral("C"), 4);
    slab({.fixedBrok = "0.123"});
    const qint64 row = trade({.qty = 10, .price = "100"});
    calc();
    EXPECT_EQ(priced(row).brok, QStringLiteral("1.3"));
    EXPECT_EQ(priced(row).netPrice, QStringLiteral("100.13"));
    EXPECT_EQ(priced(row).brokRound, QStringLiteral("0.123"));

    const QString option = QStringLiteral("OPTSTKINFY30DEC20265000CE");
    contract(option, 50);
    sql("DELETE FROM " + t("FOBROKSLAB"));
    slab({.fixedBrok = "5"});
    const qint64 capped = trade({.qty = 500, .price = "2", .contract = option, .type = "OPTSTK", .optionType = "CE", .strike = "5000"});
    calc(QStringLiteral("Y"));
    EXPECT_EQ(priced(capped).brok, QStringLiteral("1000"));
    EXPECT_EQ(priced(capped).brokOld, QStringLiteral("125050"));
}

TEST_F(TradeCalculator, AContractMissingFromTheMasterStopsBeforeAnyRowIsWritten) {
    client(QStringLiteral("C1"));
    slab({.fixedBrok = "1"});
    const qint64 known = trade({});
    trade({.contract = "FUTSTKTCS30DEC2026", .symbol = "TCS"});
    EXPECT_THROW(calc(), db::DbError);
    EXPECT_EQ(priced(known).brok, QStringLiteral("0"));
}

// The day statement of the normal run prices each client as its own call does.
TEST_F(TradeCalculator, TheWholeDayStatementEqualsOneCallPerClient) {
    contract(QStringLiteral("OPTSTKINFY30DEC20265000CE"), 50);
    client(QStringLiteral("C1"), "C", 4);
    client(QStringLiteral("C2"), "P", 2, "Y");
    client(QStringLiteral("C3"), "N");
    slab({.client = "C1", .contract = "FUTSTK", .fixedBrok = "0.0375", .fixMin = "0.01"});
    slab({.client = "C2", .fixedBrok = "0.2", .fixMin = "20", .kind = "Lot"});
    slab({.client = "ZZZZZZ", .fixedBrok = "2"});
    for (const char* c : {"C1", "C2", "C3"}) {
        trade({.client = c, .qty = 75, .price = "101.35"});
        trade({.client = c, .qty = -40, .price = "99.9"});
        trade({.client = c, .qty = 100, .price = "3.2", .contract = "OPTSTKINFY30DEC20265000CE", .type = "OPTSTK",
               .optionType = "CE", .strike = "5000"});
    }
    const QString columns = QStringLiteral("string_agg(concat_ws('|', TRN_SLNO, BROKROUND, TRN_BROK, NETPRICE, BROKRECAL, TRN_BROKOLD), ';' ORDER BY TRN_SLNO)");
    for (const char* c : {"C1", "C2", "C3"}) {
        const QString strike = value("SELECT coalesce(BROK_STRIKEPREM, 'N') FROM " + t("PARTYMST_FIXES") + " WHERE PAR_CODE = ?", {c}).toString();
        CalcTradeBrokerage("SLBTRNMAST", c, kDayText, strike, QString(), "NFO");
    }
    const QString perClient = value("SELECT " + columns + " FROM " + t("SLBTRNMAST")).toString();
    sql("UPDATE " + t("SLBTRNMAST") + " SET BROKROUND = 0, TRN_BROK = 0, NETPRICE = TRADEPRICE, BROKRECAL = NULL, TRN_BROKOLD = NULL");
    brokerage::NormalSelection s;
    s.day = kDay;
    s.exchange = QStringLiteral("NFO");
    brokerage::priceNormalDay(QStringLiteral("SLBTRNMAST"), s);
    EXPECT_EQ(value("SELECT " + columns + " FROM " + t("SLBTRNMAST")).toString(), perClient);
    EXPECT_FALSE(perClient.isEmpty());
}

// Brokerage at import prices the untransferred rows' clients as one call per client with the
// client's own strike flag (PARTYMST, else PARA); a client without untransferred rows is left.
TEST_F(TradeCalculator, ImportStatementEqualsOneCallPerClientOfTheWaitingRows) {
    contract(QStringLiteral("OPTSTKINFY30DEC20265000CE"), 50);
    client(QStringLiteral("C1"), "C", 4);
    client(QStringLiteral("C2"), "P", 2);
    client(QStringLiteral("C3"), "C");
    sql("UPDATE " + t("PARTYMST") + " SET BROK_STRIKEPREM = CASE PAR_CODE WHEN 'C2' THEN 'Y' ELSE NULL END");
    slab({.client = "ZZZZZZ", .fixedBrok = "2"});
    for (const char* c : {"C1", "C2", "C3"}) {
        trade({.client = c, .qty = 75, .price = "101.35"});
        trade({.client = c, .qty = 100, .price = "3.2", .contract = "OPTSTKINFY30DEC20265000CE", .type = "OPTSTK", .optionType = "CE",
               .strike = "5000"});
    }
    sql("UPDATE " + t("SLBTRNMAST") + " SET IMP_FLAG = CASE WHEN CLIENTCODE = 'C3' THEN 'Y' END");
    const QString columns = QStringLiteral("string_agg(concat_ws('|', TRN_SLNO, BROKROUND, TRN_BROK, NETPRICE, BROKRECAL, TRN_BROKOLD), ';' ORDER BY TRN_SLNO)");
    const QString pstrike = value("SELECT coalesce(nullif(trim(BROK_STRIKEPREM), ''), 'N') FROM " + t("PARA") + " LIMIT 1").toString();
    for (const char* c : {"C1", "C2"}) CalcTradeBrokerage("SLBTRNMAST", c, kDayText, QString::fromLatin1(c) == "C2" ? "Y" : pstrike, QString(), "NFO");
    const QString perClient = value("SELECT " + columns + " FROM " + t("SLBTRNMAST")).toString();
    sql("UPDATE " + t("SLBTRNMAST") + " SET BROKROUND = 0, TRN_BROK = 0, NETPRICE = TRADEPRICE, BROKRECAL = NULL, TRN_BROKOLD = NULL");
    EXPECT_EQ(brokerage::CalcImportBrokerage(QStringLiteral("SLBTRNMAST"), kDay, QStringLiteral("NFO")), 2);
    EXPECT_EQ(value("SELECT " + columns + " FROM " + t("SLBTRNMAST")).toString(), perClient);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE CLIENTCODE = 'C3' AND BROKRECAL IS NULL").toInt(), 2);
}

}  // namespace
