// Lot brokerage on a client's closing rows: the amount per lot of the client's row, else the common
// row, by the exchange's brokerage type.

#include "acpost_fixture.h"
#include "common/trn_brok.h"
#include "posting/bills/lot_brokerage.h"

using namespace acposttest;

namespace {

// Sets up lot amounts, a contract and trades, runs brokcal for client C1 on kDay, and reads the
// brokerage and its mark back from the trades. The tests cover which amount is chosen, which rows
// are left untouched, and how long the trigger setting lasts.
class LotBrokerageTest : public AcPostSuite {
protected:
    // ZZZZZZ as the client makes the common row. The amount is passed as text and cast, so it
    // reaches the numeric column exactly.
    static void lotRow(const QString& client, const QString& type, const QString& amount, const QDate& from, const QDate& to) {
        sql("INSERT INTO " + t("FIXBROKMAST") + " (CLIENTCD, BROKTYPE, FIXAMT, DATEFR, DATETO) VALUES (?, ?, ?::numeric, ?, ?)",
            {client, type, amount, from, to});
    }
    static void charge(const QString& exchange) {
        db::Transaction tx(db());
        posting::brokcal(db(), "C1", kDay, exchange);
        tx.commit();
    }
    // TRN_BROK|BROKRECAL of the trades in entry order.
    static QStringList charged() {
        return rows("SELECT coalesce(TRN_BROK::text, ''), coalesce(BROKRECAL, '') FROM " + t("SLBTRNMAST") + " ORDER BY TRN_SLNO");
    }
};

// The trade of -250 in lots of 50 is 5 lots, charged without the sign: 5 x 20 = 100, 5 x 30 = 150
// from the common row, 5 x 4 = 20 by BFOLOT. With no amount found the row is still marked Y, with
// brokerage 0.
TEST_F(LotBrokerageTest, ChargesClosingRowsByTheClientsOrTheCommonLotAmount) {
    const QDate from = kDay.addDays(-10), to = kDay.addDays(10);
    struct Case {
        const char* name;
        std::function<void()> rows;
        const char* exchange;
        const char* expected;
    };
    const std::initializer_list<Case> cases{
        {"own row", [&] { lotRow("C1", "LOT", "20", from, to); lotRow("ZZZZZZ", "LOT", "30", from, to); }, "NFO", "100.0000|Y"},
        {"own row elsewhere in time: common row", [&] { lotRow("C1", "LOT", "20", from, kDay.addDays(-1)); lotRow("ZZZZZZ", "LOT", "30", from, to); }, "NFO", "150.0000|Y"},
        {"no row at all", [] {}, "NFO", "0.0000|Y"},
        {"other exchanges take BFOLOT", [&] { lotRow("C1", "LOT", "20", from, to); lotRow("C1", "BFOLOT", "4", from, to); }, "SLB", "20.0000|Y"},
    };
    // The cases reuse the same client, contract and dates, so all three tables start empty each
    // time.
    for (const Case& c : cases) {
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("FIXBROKMAST"));
        sql("DELETE FROM " + t("CONTRACTS"));
        c.rows();
        contract("FUTSTKINFY16DEC2026", 50, c.exchange);
        Trade x;
        x.exchange = c.exchange;
        x.status = "CL";
        x.qty = "-250";
        trade(x);
        charge(c.exchange);
        EXPECT_EQ(charged(), QStringList{c.expected}) << c.name;
    }
}

// One Trade is changed step by step, and each call stores it with one reason to be passed over. A
// row passed over keeps both columns empty, unlike a row without a lot amount, which gets 0 and Y.
TEST_F(LotBrokerageTest, LeavesRowsPricedZeroOtherStatusesClientsAndUnlistedContracts) {
    lotRow("C1", "LOT", "20", kDay, kDay);
    contract("FUTSTKINFY16DEC2026", 50);
    Trade x;
    x.status = "CL";
    x.price = "0";
    trade(x);  // priced 0
    x.price = "50";
    x.status = "11";
    trade(x);  // not a closing row
    x.status = "CL";
    x.client = "C2";
    trade(x);  // another client
    x.client = "C1";
    x.contract = "FUTSTKTCS16DEC2026";
    trade(x);  // contract not listed
    charge("NFO");
    EXPECT_EQ(charged(), (QStringList{"|", "|", "|", "|"}));
}

TEST_F(LotBrokerageTest, TheTriggerIsOffForTheTransactionOnly) {
    {
        db::Transaction tx(db());
        posting::brokcal(db(), "C1", kDay, "NFO");
        // The second argument makes current_setting return null instead of failing when the
        // setting was never made.
        EXPECT_EQ(value("SELECT current_setting(?, true)", {common::kTrnBrokOffSetting}).toString(), "Y");
        tx.commit();
    }
    // Read after the commit on the same connection: a setting made for the session would still be
    // Y here and would keep the trigger off for later work.
    EXPECT_NE(value("SELECT current_setting(?, true)", {common::kTrnBrokOffSetting}).toString(), "Y");
}

}  // namespace
