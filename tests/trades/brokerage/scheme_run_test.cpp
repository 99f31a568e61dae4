// The scheme clients' brokerage run: lot amounts with the same-day matching, order charges, the
// split between slab and scheme pricing, the checks, a failing day and a busy day.
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "common/day_lock.h"
#include "common/refusal.h"
#include "trades/brokerage/recalculation.h"
#include "trades/brokerage/scheme_brokerage.h"

namespace {

using namespace brokertest;

const QDate kBefore(2026, 12, 15);
const QString kFuture = QStringLiteral("FUTSTKINFY30DEC2026");

struct Rate {
    QString client = QStringLiteral("C1");
    QString type = QStringLiteral("LOT");
    QVariant amount = QStringLiteral("40");
    QVariant sameDay{};
    QVariant percent{};
    QVariant category{};
};

class SchemeRun : public BrokerageSuite {
protected:
    void SetUp() override {
        BrokerageSuite::SetUp();
        sql("DELETE FROM " + t("FIXBROKMAST"));
    }
    // A client on a scheme from the start of the year, with its derivatives dates.
    static void onScheme(const QString& code, const QString& scheme, const QVariant& foDate = QDate(2026, 1, 1),
                         const QVariant& bseDate = QVariant()) {
        if (!value("SELECT 1 FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {code}).isValid())
            sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES (?, ?)", {code, code});
        sql("UPDATE " + t("PARTYMST") + " SET INTERNET_INTRODATE_FO = CAST(? AS date), INTERNET_INTRODATE_BSEFO = CAST(? AS date) WHERE PAR_CODE = ?",
            {foDate, bseDate, code});
        sql("INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) VALUES (?, ?, DATE '2026-01-01', DATE '2050-12-31')",
            {code, scheme});
    }
    static void rate(const Rate& r) {
        sql("INSERT INTO " + t("FIXBROKMAST") +
                " (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT, FIXAMTSD, FIXPER, CATG) VALUES (?, ?, DATE '2026-01-01', DATE '2050-12-31', "
                "CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), ?)",
            {r.client, r.type, r.amount, r.sameDay, r.percent, r.category});
    }
    qint64 order(Trade tr, const QString& orderNo) {
        const qint64 id = trade(tr);
        sql("UPDATE " + t("SLBTRNMAST") + " SET ORDERNO = CAST(? AS numeric) WHERE ROWID = ?", {orderNo, id});
        return id;
    }
    static brokerage::SchemeRunResult run(const QString& exchange = QStringLiteral("NFO"), const QDate& from = kDay,
                                          const QDate& to = kDay) {
        return brokerage::runSchemeBrokerage({from, to, QString(), exchange});
    }
    // serial:qty:flag:brokerage:recal of the day's rows, new rows' serials as NEW.
    static QString book(const QDate& day = kDay) {
        return value("SELECT string_agg(concat_ws(':', CASE WHEN TRN_SLNO > 900 THEN 'NEW' ELSE TRN_SLNO::text END, TRN_QTY, "
                     "coalesce(BROKFLAG, ''), "
                     "trim_scale(TRN_BROK), BROKRECAL), ' ' ORDER BY TRN_SLNO) FROM " +
                         t("SLBTRNMAST") + " WHERE TRADE_DATE = ?",
                     {day})
            .toString();
    }
};

TEST_F(SchemeRun, LotClientsPayTheSameDayAmountOnMatchedLotsAndTheAmountOnTheRest) {
    sql("SELECT setval(?::regclass, 1000)", {t("SYSDBSEQUENCE")});
    contract(kFuture, 50);
    onScheme(QStringLiteral("C1"), QStringLiteral("LOT"));
    rate({.sameDay = QStringLiteral("10")});
    trade({.qty = 100});
    trade({.qty = -50});
    trade({.qty = 75, .posting = "Y"});  // posted: counted by the matching, never repriced
    // The common row has a same-day amount too, which only its own row could give.
    onScheme(QStringLiteral("C2"), QStringLiteral("LOT"));
    rate({.client = "ZZZZZZ", .sameDay = QStringLiteral("1")});
    trade({.client = "C2", .qty = 75});
    trade({.client = "C2", .qty = -75});
    EXPECT_TRUE(run().refused.isEmpty());
    // 125 bought against 50 sold: the first buy is cut to the 50 it matches, its rest of 50 pays 40.
    const QString once = book();
    EXPECT_EQ(once, QStringLiteral("1:50:SD:10:Y 2:-50:SD:10:Y 3:75:NN:0 4:75::60:Y 5:-75::60:Y NEW:50:NN:40:Y"));
    EXPECT_EQ(value("SELECT sum(TRN_QTY) FROM " + t("SLBTRNMAST") + " WHERE CLIENTCODE = 'C1'").toLongLong(), 125);
    run();
    EXPECT_EQ(book(), once);
}

TEST_F(SchemeRun, AnOrderPaysItsChargeOnItsFirstTrade) {
    struct Case {
        const char* amount;
        const char* percent;
        const char* category;
        const char* strike;
        bool zeroPriced;  // a fourth trade at price 0 (strike 2500) adds 500,000 to the value
        const char* charged;
    } cases[] = {
        {"100", "0.05", "Lower", "0", false, "100"},
        {"100", "0.05", "Higher", "0", false, "500"},
        {"100", "0.05", nullptr, "0", false, "100"},  // an empty category reads "Lower"
        {"100", "0.05", "Other", "0", false, "0"},
        {"100", nullptr, "Higher", "0", false, "100"},
        {"100", "0", "Higher", "0", false, "100"},
        {nullptr, "0.05", "Higher", "0", false, "500"},
        {nullptr, "0.05", "Lower", "0", false, "500"},
        {"100", "0.05", "Higher", "2500", false, "500"},  // the strike adds to the price
        {"1000", "0.05", "Higher", "0", true, "1000"},
        {"100", "0.05", "Higher", "0", true, "750"},
    };
    contract(kFuture, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount ? c.amount : "-") + "/" + (c.percent ? c.percent : "-") + "/" + (c.category ? c.category : "-"));
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("FIXBROKMAST"));
        sql("DELETE FROM " + t("SCHEMEMST"));
        onScheme(QStringLiteral("C1"), QStringLiteral("NFOOB"));
        rate({.type = "NFOOB", .amount = c.amount ? QVariant(c.amount) : QVariant(), .percent = c.percent ? QVariant(c.percent) : QVariant(),
              .category = c.category ? QVariant(c.category) : QVariant()});
        const QString price = QString::number(5000 - QString::fromLatin1(c.strike).toInt());
        order({.qty = -50, .price = price, .strike = c.strike, .serial = 7}, QStringLiteral("1100000012345"));
        order({.qty = 100, .price = price, .strike = c.strike, .serial = 3}, QStringLiteral("1100000012345"));
        order({.qty = 50, .price = price, .strike = c.strike, .serial = 5}, QStringLiteral("1100000012345"));
        if (c.zeroPriced) order({.qty = 200, .price = "0", .strike = "2500", .serial = 9}, QStringLiteral("1100000012345"));
        run();
        EXPECT_EQ(book(), QStringLiteral("3:100::%1:Y 5:50::0:Y 7:-50::0:Y").arg(QLatin1String(c.charged)) +
                              QLatin1String(c.zeroPriced ? " 9:200::0" : ""));
    }
}

// A posted trade keeps its brokerage but its value counts: the charge goes on the order's first
// unposted trade, each order of the client on its own.
TEST_F(SchemeRun, AnOrderWithAPostedFirstTradeChargesItsFirstUnpostedOne) {
    contract(kFuture, 50);
    onScheme(QStringLiteral("C1"), QStringLiteral("NFOOB"));
    rate({.type = "NFOOB", .amount = "100", .percent = "0.05", .category = "Higher"});
    order({.qty = 100, .price = "5000", .serial = 3, .posting = QStringLiteral("Y")}, QStringLiteral("1100000012345"));
    order({.qty = -50, .price = "5000", .serial = 4}, QStringLiteral("1100000099999"));
    order({.qty = 50, .price = "5000", .serial = 5}, QStringLiteral("1100000012345"));
    order({.qty = 50, .price = "5000", .serial = 6}, QStringLiteral("1100000099999"));
    run();
    // 0.05% of 750,000 (the posted 500,000 with it) and of 500,000.
    EXPECT_EQ(book(), QStringLiteral("3:100::0 4:-50::250:Y 5:50::375:Y 6:50::0:Y"));
}

// Serial order decides the charged trade; a trade without a serial comes after the numbered ones
// and equal serials go by the order the trades were entered.
TEST_F(SchemeRun, AnOrderWithoutDistinctSerialsChargesItsFirstNumberedTradeEntered) {
    contract(kFuture, 50);
    onScheme(QStringLiteral("C1"), QStringLiteral("NFOOB"));
    rate({.type = "NFOOB", .amount = "100"});
    const qint64 unnumbered = order({.qty = 10, .serial = 8}, QStringLiteral("1100000012345"));
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_SLNO = NULL WHERE ROWID = ?", {unnumbered});
    order({.qty = 20, .serial = 9}, QStringLiteral("1100000012345"));
    order({.qty = 30, .serial = 4}, QStringLiteral("1100000099999"));
    order({.qty = 40, .serial = 4}, QStringLiteral("1100000099999"));
    run();
    EXPECT_EQ(value("SELECT string_agg(concat_ws(':', TRN_QTY, trim_scale(TRN_BROK)), ' ' ORDER BY ROWID) FROM " + t("SLBTRNMAST")).toString(),
              QStringLiteral("10:0 20:100 30:100 40:0"));
}

// An order number of fewer than 9 characters, or none, gives no order key: such a trade is not
// charged (nor marked), beside an order of the same client that is.
TEST_F(SchemeRun, ATradeWithoutAnOrderKeyIsNotCharged) {
    contract(kFuture, 50);
    onScheme(QStringLiteral("C1"), QStringLiteral("NFOOB"));
    rate({.type = "NFOOB", .amount = "100"});
    order({.qty = 100, .price = "5000", .serial = 3}, QStringLiteral("12345678"));
    order({.qty = 50, .price = "5000", .serial = 4}, QStringLiteral("1100000012345"));
    trade({.qty = 20, .price = "5000", .serial = 5});
    run();
    EXPECT_EQ(book(), QStringLiteral("3:100::0 4:50::100:Y 5:20::0"));
}

// The order key is the order number from its 9th character: numbers that differ before it are one
// order, charged once on its first trade for their value together.
TEST_F(SchemeRun, OrderNumbersWithOneKeyAreOneOrder) {
    contract(kFuture, 50);
    onScheme(QStringLiteral("C1"), QStringLiteral("NFOOB"));
    rate({.type = "NFOOB", .amount = "100", .percent = "0.05", .category = "Higher"});
    order({.qty = 100, .price = "5000", .serial = 4}, QStringLiteral("1100000012345"));
    order({.qty = 50, .price = "5000", .serial = 3}, QStringLiteral("2200000012345"));
    order({.qty = 50, .price = "5000", .serial = 5}, QStringLiteral("1100000099999"));
    run();
    // 0.05% of 750,000 on serial 3; 0.05% of 250,000 on serial 5.
    EXPECT_EQ(book(), QStringLiteral("3:50::375:Y 4:100::0:Y 5:50::125:Y"));
}

// The order step of one order charges that order of that client alone.
TEST_F(SchemeRun, TheOrderStepChargesTheNamedOrderOfTheNamedClientAlone) {
    contract(kFuture, 50);
    for (const QString& client : {QStringLiteral("C1"), QStringLiteral("C2")}) {
        onScheme(client, QStringLiteral("NFOOB"));
        rate({.client = client, .type = "NFOOB", .amount = "100"});
    }
    order({.qty = 50, .serial = 2}, QStringLiteral("1100000012345"));
    order({.qty = 50, .serial = 1}, QStringLiteral("1100000012345"));
    order({.qty = 50, .serial = 3}, QStringLiteral("1100000067890"));
    order({.client = QStringLiteral("C2"), .qty = 50, .serial = 4}, QStringLiteral("1100000012345"));
    brokerage::BROKCAL_OB(QStringLiteral("C1"), QStringLiteral("16-12-2026"), QStringLiteral("12345"), QStringLiteral("NFO"));
    EXPECT_EQ(book(), QStringLiteral("1:50::100:Y 2:50::0:Y 3:50::0 4:50::0"));
}

TEST_F(SchemeRun, EveryUnpostedTradeIsPricedOnceBySlabsOrByTheScheme) {
    struct Exchange {
        const char* code;
        const char* lotScheme;
        const char* orderScheme;
        const char* lotRate;
        const char* orderRate;
    } exchanges[] = {{"NFO", "LOT", "NFOOB", "LOT", "NFOOB"},
                     {"BFO", "BFOLOT", "BFOOB", "BFOLOT", "BFOOB"},
                     {"SLB", "BFOLOT", "BFOOB", "LOT", "NFOOB"}};
    const QVariant earlier = QDate(2026, 1, 1), later = QDate(2026, 12, 31);
    for (const Exchange& x : exchanges) {
        SCOPED_TRACE(x.code);
        SetUp();
        const QString ex = QString::fromLatin1(x.code);
        contract(kFuture, 50, ex);
        client(QStringLiteral("S0"), QStringLiteral("C"), 2, QString(), ex);
        slab({.client = "ZZZZZZ", .fixedBrok = "1", .exchange = ex});
        trade({.client = "S0", .exchange = ex});
        int n = 0;
        for (const char* scheme : {x.lotScheme, x.orderScheme}) {
            const bool bse = QLatin1String(scheme) == QLatin1String("BFOLOT");
            for (const QVariant& date : {QVariant(), later, earlier}) {
                const QString code = QStringLiteral("K%1").arg(++n);
                // The scheme's own date column decides; the other one says the opposite.
                const QVariant other = date == earlier ? QVariant() : earlier;
                onScheme(code, QString::fromLatin1(scheme), bse ? other : date, bse ? date : other);
                client(code, QStringLiteral("C"), 2, QString(), ex);
                rate({.client = code, .type = x.lotRate});
                rate({.client = code, .type = x.orderRate, .amount = "20"});
                order({.client = code, .exchange = ex}, QStringLiteral("1100000000000%1").arg(n));
                order({.client = code, .qty = -40, .exchange = ex}, QStringLiteral("1100000000000%1").arg(n));
                order({.client = code, .qty = 10, .posting = "Y", .exchange = ex}, QStringLiteral("1100000000000%1").arg(n));
            }
        }
        brokerage::RecalcRequest r;
        r.from = r.to = kDay;
        r.exchange = ex;
        brokerage::recalculateBrokerage(r, {});
        const QStringList bySlabs =
            rows("SELECT ROWID FROM " + t("SLBTRNMAST") + " WHERE BROKRECAL = 'Y' AND POSTINGFLAG IS NULL ORDER BY 1");
        sql("UPDATE " + t("SLBTRNMAST") + " SET BROKRECAL = NULL");
        run(ex);
        const QStringList byScheme = rows("SELECT ROWID FROM " + t("SLBTRNMAST") + " WHERE BROKRECAL = 'Y' ORDER BY 1");
        for (const QString& id : byScheme) EXPECT_FALSE(bySlabs.contains(id)) << "row " << id.toStdString() << " priced twice";
        EXPECT_EQ(bySlabs.size() + byScheme.size(),
                  value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE POSTINGFLAG IS NULL").toInt());
        // Clients on a scheme since an earlier date are the scheme's: 2 lot and 2 order trades.
        EXPECT_EQ(byScheme.size(), 4);
    }
}

TEST_F(SchemeRun, AFailedCheckKeepsTheLotPassFromWritingAndIsShownOnce) {
    sql("UPDATE " + t("PARA") + " SET FOCMID = 'CM'");
    contract(kFuture, 50);
    contract(QStringLiteral("FUTSTKTCS30DEC2026"), 0);  // expires after From without a lot size
    onScheme(QStringLiteral("C1"), QStringLiteral("LOT"));
    rate({});
    onScheme(QStringLiteral("C2"), QStringLiteral("NFOOB"));
    rate({.client = "C2", .type = "NFOOB", .amount = "20"});
    onScheme(QStringLiteral("C3"), QStringLiteral("NFOOB"));  // no rate row of its own nor a common one
    for (const QDate& day : {kBefore, kDay}) {
        trade({.qty = 50, .day = day});
        order({.client = "C2", .day = day}, QStringLiteral("110000001"));
        order({.client = "C3", .day = day}, QStringLiteral("110000002"));
        trade({.client = "CM", .day = day});
    }
    const auto result = run(QStringLiteral("NFO"), kBefore, kDay);
    ASSERT_EQ(result.refused.size(), 1);
    EXPECT_EQ(result.refused[0].text, QStringLiteral("Lot Size not Defined for Some Contracts!"));
    EXPECT_EQ(book(), QStringLiteral("5:50::0 6:100::20:Y 7:100::0 8:100::0"));
    EXPECT_EQ(result.checkRows, (QList<QStringList>{{"C1", "Brokerage Not Defined"}, {"C3", "Brokerage Not Defined"}}));

    sql("DELETE FROM " + t("CONTRACTS") + " WHERE LOTSIZE = 0");
    sql("UPDATE " + t("CONTRACTS") + " SET EXPIRYDATE = ?", {kBefore});  // expired by the second day
    const auto missing = run(QStringLiteral("NFO"), kBefore, kDay);
    ASSERT_EQ(missing.refused.size(), 1);
    EXPECT_EQ(missing.refused[0].title, QStringLiteral("Validate"));
    EXPECT_EQ(missing.refused[0].text, QStringLiteral("Contracts Missing in Contracts Master! Import Contract Master"));
    EXPECT_EQ(book(kBefore), QStringLiteral("1:50::0 2:100::20:Y 3:100::0 4:100::0"));
    EXPECT_EQ(missing.checkRows, result.checkRows);
    sql("UPDATE " + t("PARA") + " SET FOCMID = NULL");  // no clearing member: nobody is listed
    EXPECT_TRUE(run(QStringLiteral("NFO"), kBefore, kDay).checkRows.isEmpty());
}

TEST_F(SchemeRun, AFailingDayIsLeftAsItWasAndABusyDayIsRefused) {
    contract(kFuture, 1);
    onScheme(QStringLiteral("C1"), QStringLiteral("LOT"));
    rate({.amount = "99999999"});
    trade({.qty = 10, .day = kBefore});
    trade({.qty = 10, .day = kDay});
    trade({.qty = 5000, .day = kDay});  // its brokerage overflows the column
    try {
        run(QStringLiteral("NFO"), kBefore, kDay);
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.serverText().startsWith(QStringLiteral("16-12-2026: "))) << e.serverText().toStdString();
    }
    EXPECT_EQ(book(kBefore), QStringLiteral("1:10::999999990:Y"));
    EXPECT_EQ(book(kDay), QStringLiteral("2:10::0 3:5000::0"));

    sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE TRN_QTY = 5000");
    QSqlDatabase other = secondConnection(QStringLiteral("scheme_other"));
    {
        db::Transaction busy(other);
        common::lockDay(other, owner(), QStringLiteral("NFO"), kDay);
        EXPECT_THROW(run(), common::Refusal);
    }
    db::closeConnection(QStringLiteral("scheme_other"));
    EXPECT_EQ(book(kDay), QStringLiteral("2:10::0"));
}

// The two passes of a day, each with the row of the day that a case names: an order client's
// second trade, a lot client's sale, a lot client's buy that the matching cuts.
struct Pass {
    const char* name;
    const char* scheme;
    qint64 row;  // serial of the named row
};
const Pass kPasses[] = {{"order", "NFOOB", 5}, {"lot sale", "LOT", 7}, {"lot cut buy", "LOT", 3}};

class SchemeRunRows : public SchemeRun {
protected:
    // The pass's client and trades, as imported; the named row's id.
    qint64 day(const Pass& p) {
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("FIXBROKMAST"));
        sql("DELETE FROM " + t("SCHEMEMST"));
        sql("SELECT setval(?::regclass, 1000)", {t("SYSDBSEQUENCE")});
        onScheme(QStringLiteral("C1"), QLatin1String(p.scheme));
        rate({.type = p.scheme, .amount = QLatin1String(p.scheme) == QLatin1String("LOT") ? "40" : "100", .sameDay = "10"});
        qint64 named = 0;
        for (const auto& [serial, qty] : {std::pair{3, 100}, std::pair{5, 50}, std::pair{7, -50}}) {
            const qint64 id = order({.qty = qty, .serial = serial}, QStringLiteral("1100000012345"));
            if (serial == p.row) named = id;
        }
        return named;
    }
};

// A write that meets fewer of the day's rows than the run read fails the day, and the day is left
// as it was: a row that another user writes after the run read it (the run waits for that user
// and finds the row changed), or a row that a trigger keeps as it is.
TEST_F(SchemeRunRows, AWriteThatMeetsFewerRowsThanWereReadFailsTheDay) {
    contract(kFuture, 50);
    sql("CREATE FUNCTION public.vt_keep_row() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN IF OLD.REMARKPRO = 'KEEP' THEN RETURN NULL; END IF; RETURN NEW; END$$");
    sql("CREATE TRIGGER vt_keep_row BEFORE UPDATE ON " + t("SLBTRNMAST") + " FOR EACH ROW EXECUTE FUNCTION public.vt_keep_row()");
    struct Dropped {
        ~Dropped() {
            sql("DROP TRIGGER vt_keep_row ON " + t("SLBTRNMAST"));
            sql("DROP FUNCTION public.vt_keep_row()");
        }
    } dropped;
    const auto failed = [] {
        try {
            run();
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("40001"));
            EXPECT_TRUE(e.serverText().startsWith(QStringLiteral("16-12-2026: Trades were changed by another user"))) << e.serverText().toStdString();
        }
    };
    for (const bool meanwhile : {true, false})
        for (const Pass& p : kPasses) {
            SCOPED_TRACE(std::string(p.name) + (meanwhile ? ", written meanwhile" : ", kept by a trigger"));
            const qint64 row = day(p);
            const QString before = book();
            if (meanwhile) {
                whileAnotherWrites(row, failed);
            } else {
                sql("UPDATE " + t("SLBTRNMAST") + " SET REMARKPRO = 'KEEP' WHERE ROWID = ?", {row});
                failed();
            }
            EXPECT_EQ(book(), before);
        }
}

}  // namespace
