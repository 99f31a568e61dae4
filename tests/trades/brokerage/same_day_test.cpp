// Same-day matching and splitting, and the same-day calculator on the worked values.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "brokerage_fixture.h"
#include "trades/brokerage/same_day.h"

namespace {

using namespace brokertest;

const QString kFuture = QStringLiteral("FUTSTKINFY30DEC2026");

class SameDay : public BrokerageSuite {
protected:
    static void flag() {
        brokerage::setBFlag(kDayText, QStringLiteral("C1"), kFuture, QStringLiteral("XX"), QStringLiteral("0"), QStringLiteral("NFO"));
    }
    static QString book() {
        return value("SELECT string_agg(concat_ws(':', TRN_SLNO, TRN_QTY, BROKFLAG, BROKRECAL), ' ' ORDER BY TRN_SLNO) FROM " +
                     t("SLBTRNMAST"))
            .toString();
    }
    static qint64 total() { return value("SELECT sum(TRN_QTY) FROM " + t("SLBTRNMAST")).toLongLong(); }
};

TEST_F(SameDay, MatchesBuysAgainstSellsInSerialOrderAndSplitsTheStraddlingTrade) {
    struct Case {
        std::vector<qint64> legs;  // serials 1, 2, ... in order
        const char* after;         // serial:qty:flag[:recal], the split row with a serial of its own
    } cases[] = {
        {{100, -120, 50}, "1:100:SD 2:-120:SD 3:20:SD NEW:30:NN:Y"},
        {{100, -100, -30}, "1:100:SD 2:-100:SD 3:-30:NN"},
        {{100, -60, -40}, "1:100:SD 2:-60:SD 3:-40:SD"},
        {{100, 50}, "1:100 2:50"},
        {{-100, 100, -50, 30}, "1:-100:SD 2:100:SD 3:-30:SD 4:30:SD NEW:-20:NN:Y"},
    };
    // Serials of split rows come after the fixture's own.
    sql("SELECT setval(?::regclass, 1000)", {t("SYSDBSEQUENCE")});
    for (const Case& c : cases) {
        sql("DELETE FROM " + t("SLBTRNMAST"));
        qint64 serial = 0, sum = 0;
        for (qint64 q : c.legs) {
            trade({.qty = q, .serial = ++serial});
            sum += q;
        }
        flag();
        QString after = book();
        // The split row's serial comes from the sequence: named NEW here.
        after.replace(QRegularExpression(QStringLiteral("(^| )\\d{3,}:")), QStringLiteral("\\1NEW:"));
        EXPECT_EQ(after, QString::fromLatin1(c.after));
        EXPECT_EQ(total(), sum);
        // A second matching of the same group gives the same flags.
        const QString once = book();
        flag();
        EXPECT_EQ(book(), once);
    }
}

// A trade that another user writes after the matching read the group (the matching waits for that
// user and finds the row changed) fails the matching, and the group is left as it was: the sale,
// which is flagged, and the straddling buy, which is cut.
TEST_F(SameDay, ARowAnotherUserWritesMeanwhileFailsTheMatching) {
    for (const qint64 held : {2, 3}) {
        sql("DELETE FROM " + t("SLBTRNMAST"));
        qint64 row = 0;
        for (const auto& [serial, qty] : {std::pair{1, 100}, std::pair{2, -120}, std::pair{3, 50}}) {
            const qint64 id = trade({.qty = qty, .serial = serial});
            if (serial == held) row = id;
        }
        whileAnotherWrites(row, [] { EXPECT_THROW(flag(), db::DbError); });
        EXPECT_EQ(book(), QStringLiteral("1:100 2:-120 3:50")) << held;
    }
}

TEST_F(SameDay, EarlierFlagsOfUnpostedRowsAreClearedBeforeMatching) {
    trade({.qty = 100, .serial = 1, .flag = "SD"});
    trade({.qty = -100, .serial = 2, .posting = "Y", .flag = "NN"});
    trade({.qty = -30, .serial = 3, .flag = "SD"});
    trade({.qty = 40, .status = "BF", .serial = 4, .flag = "SD"});
    flag();
    EXPECT_EQ(book(), QStringLiteral("1:100:SD 2:-100:SD 3:-30:NN 4:40:SD"));
}

class SameDayCalculator : public SameDay {
protected:
    static void calc(bool strike = false) {
        QString exchange;
        brokerage::CalcSameDayBrokerage(QStringLiteral("SLBTRNMAST"), QStringLiteral("C1"), kOption, kDayText, strike, exchange);
    }
    inline static const QString kOption = QStringLiteral("OPTSTKINFY30DEC20265000CE");
    void SetUp() override {
        SameDay::SetUp();
        contract(kOption, 50);
    }
    qint64 leg(qint64 qty, const QString& price) {
        return trade({.qty = qty, .price = price, .contract = kOption, .type = "OPTSTK", .optionType = "CE", .strike = "5000",
                      .flag = "SD"});
    }
};

TEST_F(SameDayCalculator, PricesTheSameDayLegsFromTheSideRates) {
    struct Case {
        Slab slab;
        QVariant places;
        const char* flag;
        qint64 qty;
        const char* price;
        const char* brokRound;
        const char* brok;
        const char* netPrice;
        const char* old;
    } cases[] = {
        // A per-unit sale without a sale rate: the minimum needs a rate.
        {{.fixMin = "5", .kind = "Value", .brokType = "SD"}, 2, "C", -100, "10", "0", "0", "10", ""},
        // A per-lot purchase: 20 a lot of 50, 9 places.
        {{.fixMin = "20", .kind = "Lot", .brokType = "SD"}, 2, "C", 100, "10", "0.4", "40", "10.4", ""},
        // One lot at 10, 30 per cent: 150 capped at 100 a lot; the net price from the uncapped rate.
        {{.fixedBrok = "30", .brokType = "SD"}, 2, "C", 50, "10", "2", "100", "13", "150"},
        {{.fixedBrok = "30", .brokType = "SD"}, 2, "P", 50, "10", "2", "-100", "7", "150"},
        {{.brokType = "SD", .fixedBrokSale = "30"}, 2, "P", -50, "10", "2", "-100", "13", "150"},
        // 0.125: BROKROUND to even, the amount from the database's half away.
        {{.fixedBrok = "1", .brokType = "SD"}, 2, "C", 10, "12.5", "0.12", "1.3", "12.63", ""},
        {{.fixedBrok = "1", .brokType = "SD"}, 4, "C", 10, "12.34567", "0.1235", "1.24", "12.4692", ""},
        {{.fixedBrok = "1", .brokType = "SD"}, 0, "N", 10, "12.5", "0.12", "0", "12.5", ""},
        // No same-day slab.
        {{.fixedBrok = "1", .brokType = "NN"}, 2, "C", 10, "12.5", "0", "0", "12.5", ""},
    };
    for (const Case& c : cases) {
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("FOBROKSLAB"));
        sql("DELETE FROM " + t("PARTYMST_FIXES"));
        client(QStringLiteral("C1"), QString::fromLatin1(c.flag), c.places);
        Slab s = c.slab;
        s.contract = QStringLiteral("All Type");
        slab(s);
        const qint64 row = leg(c.qty, QString::fromLatin1(c.price));
        calc();
        const Priced p = priced(row);
        EXPECT_EQ(p.brokRound, c.brokRound) << c.flag << c.qty << " " << c.price;
        EXPECT_EQ(p.brok, c.brok) << c.flag << c.qty << " " << c.price;
        EXPECT_EQ(p.netPrice, c.netPrice) << c.flag << c.qty << " " << c.price;
        EXPECT_EQ(p.brokOld, c.old) << c.flag << c.qty << " " << c.price;
    }
}

TEST_F(SameDayCalculator, BeforeThePremiumStrikeDateNoCapAndOtherRowsAreLeftAlone) {
    sql("UPDATE " + t("PARA") + " SET PREM_STRIKE_APPDATE = DATE '2026-12-17', MEMBER = 'N'");
    client(QStringLiteral("C1"));
    slab({.fixedBrok = "30", .brokType = "SD"});
    const qint64 row = leg(50, QStringLiteral("10"));
    const qint64 normal = trade({.qty = 50, .price = "10", .contract = kOption, .type = "OPTSTK", .optionType = "CE",
                                 .strike = "5000", .flag = "NN"});
    calc();
    EXPECT_EQ(priced(row).brok, QStringLiteral("150"));
    EXPECT_EQ(priced(normal).brokRound, QStringLiteral("0"));
    // Without a client row only the rate is written.
    sql("DELETE FROM " + t("PARTYMST_FIXES"));
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_BROK = 7, BROKROUND = 0");
    calc();
    EXPECT_EQ(priced(row).brok, QStringLiteral("7"));
    EXPECT_EQ(priced(row).brokRound, QStringLiteral("3"));
}

// A same-day leg that another user writes while the calculator reads it is priced all the same.
TEST_F(SameDayCalculator, ALegAnotherUserWritesMeanwhileIsPriced) {
    client(QStringLiteral("C1"));
    slab({.fixedBrok = "1", .brokType = "SD"});
    const qint64 row = leg(10, QStringLiteral("12.5"));
    whileAnotherWrites(row, [] { calc(); });
    EXPECT_EQ(priced(row).brok, QStringLiteral("1.3"));
    EXPECT_EQ(priced(row).netPrice, QStringLiteral("12.63"));
}

}  // namespace
