// The recalculation run over a range of days: each day priced, summarised and checked in a
// transaction of its own; a failing day rolled back; the lock of the From date and a busy day.
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/window/action.h"
#include "platform/ui/messages.h"
#include "support/server_end.h"
#include "trades/brokerage/recalculation.h"

namespace {

using namespace brokertest;
using brokerage::RecalcRequest;
using brokerage::RecalcResult;

// Three consecutive days. run() covers all three unless told otherwise, so a test that puts trades
// on one day still has the others in its range.
const QDate kFirst(2026, 12, 14);
const QDate kSecond(2026, 12, 15);
const QDate kThird(2026, 12, 16);

// Each test starts with one contract of lot size 10, the client C1 and a slab of 1 per cent. run()
// starts the recalculation with that setup, and brokerage() and summary() read a whole day back as
// one line of text, so a single comparison covers each row and its order. steps gathers the
// progress texts of all runs within a test; an empty list shows that a run was refused before it
// reported any work.
class Recalculation : public BrokerageSuite {
protected:
    void SetUp() override {
        BrokerageSuite::SetUp();
        // The lot size shows up as FO_UNIT, the quantity divided by it: 10 gives 1.00 and 30 gives
        // 3.00.
        contract(QStringLiteral("FUTSTKINFY30DEC2026"), 10);
        client(QStringLiteral("C1"));
        // The rate is a percentage of the trade's value: 10 at 100 is 1000, which gives a
        // brokerage of 10.
        slab({.fixedBrok = "1"});
    }
    RecalcResult run(const QString& type = brokerage::kNormal, const QDate& from = kFirst, const QDate& to = kThird,
                     const QString& client = QString()) {
        RecalcRequest r;
        r.from = from;
        r.to = to;
        r.type = type;
        r.client = client;
        r.exchange = QStringLiteral("NFO");
        brokerage::RecalcHooks hooks;
        hooks.progress = [this](const QString& text) { steps << text; };
        // Answers yes without entering anything, so a contract set up with a lot size of 0 still
        // has it when the days are priced.
        hooks.enterLotSizes = [] { return true; };
        return brokerage::recalculateBrokerage(r, hooks);
    }
    // One entry for each summary row, as client:quantity:price:brokerage. The cast fixes the price
    // at four decimals, so the text does not depend on the scale of the stored average. A day
    // without summary rows gives NULL from string_agg, which reads as an empty string here.
    static QString summary(const QDate& day) {
        return value("SELECT string_agg(concat_ws(':', CLIENTCODE, TRN_QTY, TRADEPRICE::numeric(20,4), TRN_BROK), ' ' ORDER BY CLIENTCODE, TRN_QTY) FROM " +
                     t("SLBTRNMAST_SUMM") + " WHERE TRADE_DATE = ?",
                     {day})
            .toString();
    }
    // One entry for each trade in serial order, as quantity:brokerage:recalculated:lots. concat_ws
    // leaves NULLs out together with their separator, so a trade that was never priced reads
    // "10:0.0000" and not "10:0.0000::".
    static QString brokerage(const QDate& day) {
        return value("SELECT string_agg(concat_ws(':', TRN_QTY, TRN_BROK, BROKRECAL, FO_UNIT), ' ' ORDER BY TRN_SLNO) FROM " +
                     t("SLBTRNMAST") + " WHERE TRADE_DATE = ?",
                     {day})
            .toString();
    }
    QStringList steps;
};

TEST_F(Recalculation, EveryDayOfTheRangeIsPricedSummarisedAndChecked) {
    for (const QDate& day : {kFirst, kSecond, kThird}) {
        trade({.qty = 10, .price = "100", .day = day});
        trade({.qty = 30, .price = "104", .day = day});
    }
    // C2 has no client row, so its trade stays at zero brokerage. It still enters the summary and
    // is the one entry of the check list.
    trade({.client = "C2", .qty = 5, .price = "90", .day = kSecond});
    trade({.client = "C3", .qty = 5, .price = "0", .day = kThird});
    const RecalcResult r = run();
    EXPECT_TRUE(r.completed);
    for (const QDate& day : {kFirst, kSecond, kThird}) {
        // Only the first two entries are compared, because the second and third day hold one more
        // trade, from C2 or C3. The second trade is 30 * 104 = 3120, and 1 per cent of it is
        // 31.20.
        EXPECT_EQ(brokerage(day).section(' ', 0, 1), QStringLiteral("10:10.0000:Y:1.00 30:31.2000:Y:3.00")) << day.toString().toStdString();
        // C1's two trades merge into one row at the weighted average price: (10 * 100 + 30 * 104)
        // / 40 = 103, with the brokerage 10 + 31.20 = 41.20.
        EXPECT_TRUE(summary(day).startsWith(QStringLiteral("C1:40:103.0000:41.2000"))) << summary(day).toStdString();
    }
    EXPECT_EQ(summary(kSecond), QStringLiteral("C1:40:103.0000:41.2000 C2:5:90.0000:0.0000"));
    ASSERT_EQ(r.checkRows.size(), 1);  // C3 trades at no price
    EXPECT_EQ(r.checkRows[0], (QStringList{"C2", "Brokerage Not Defined"}));
    EXPECT_TRUE(steps.contains(QStringLiteral("16-12-2026 : Insert Fo Summ.")));
}

TEST_F(Recalculation, TheClearingMembersOwnLegsArePricedOnlyWhenItIsPaid) {
    // The exchange legs of a transfer go to the broker code, by default the clearing member's own.
    const struct {
        // With flag C the member's leg keeps zero brokerage and no recalculation mark. With flag P
        // it gets 1 per cent of 10 * 100 as a negative amount, -10, and the mark.
        const char* clearingMember;  // FOCMID of the exchange
        const char* memberFlag;      // its brokerage flag
        const char* memberLeg;       // TRN_BROK:BROKRECAL of its leg
    } cases[] = {{"CM1", "C", "0:"}, {"CM1", "P", "-10:Y"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clearingMember) + "/" + c.memberFlag);
        // Both cases use the same member and slab, so the rows written by the case before are
        // removed first; otherwise its trades, slab and client row would still be there.
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("FOBROKSLAB") + " WHERE SLB_CLIENTCD = 'ZZZZZZ'");
        sql("DELETE FROM " + t("PARTYMST_FIXES") + " WHERE PAR_CODE = 'CM1'");
        sql("UPDATE " + t("PARA") + " SET FOCMID = ?", {QString::fromLatin1(c.clearingMember)});
        client(QStringLiteral("CM1"), QString::fromLatin1(c.memberFlag));
        slab({.client = QStringLiteral("ZZZZZZ"), .fixedBrok = "1"});
        trade({.qty = 10, .price = "100"});
        const qint64 leg = trade({.client = QStringLiteral("CM1"), .qty = -10, .price = "100"});
        const RecalcResult r = run(brokerage::kNormal, kThird, kThird);
        EXPECT_EQ(priced(leg).brok + ":" + priced(leg).recal, QLatin1String(c.memberLeg));
        // The unpriced leg of the first case must not be reported as a client without brokerage.
        EXPECT_TRUE(r.checkRows.isEmpty());
    }
}

// Without the exchange's clearing-member code the exchange legs would be charged as a client's
// trades: the run is refused, naming the parameter's row and box, before a row changes.
TEST_F(Recalculation, AnExchangeWithoutItsClearingMemberCodeIsNotPriced) {
    // A code of blanks counts as missing, just like NULL.
    for (const QVariant& code : {QVariant(), QVariant(QStringLiteral(" "))}) {
        sql("UPDATE " + t("PARA") + " SET FOCMID = ?", {code});
        sql("DELETE FROM " + t("SLBTRNMAST"));
        const qint64 own = trade({.qty = 10, .price = "100"});
        const qint64 leg = trade({.client = QStringLiteral("BRK"), .qty = -10, .price = "100"});
        try {
            run(brokerage::kNormal, kThird, kThird);
            // Reached only when run() returns normally. Without it a run that is not refused would
            // skip the checks in the handler and pass them unnoticed.
            ADD_FAILURE() << "not refused";
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.title(), QStringLiteral("Validate"));
            EXPECT_TRUE(r.text().startsWith("Clearing Member Code is Missing!\nFill in \"Clg. Member Code(NSE)\" (tab \"Parameter Group2\") "
                                            "of the exchange NFO in \"Masters › Parameters\""))
                << r.text().toStdString();
            EXPECT_TRUE(r.text().endsWith("Nothing was recalculated.")) << r.text().toStdString();
        }
        for (const qint64 row : {own, leg}) EXPECT_EQ(priced(row).brok + ":" + priced(row).recal, QStringLiteral("0:"));
        EXPECT_TRUE(steps.isEmpty()) << steps.join('|').toStdString();
    }
}

// A range whose trades all wait in the staging tables is not "calculated": the run says that no
// trade of the range is in the trade book and where the imported trades wait for their transfer.
TEST_F(Recalculation, ARangeWithNoTradeInTheBookSaysWhereItsTradesWait) {
    // The staging table of a day is named FO followed by the day as ddMMyyyy.
    const QString stage = QStringLiteral("FO16122026");
    sql("DROP TABLE IF EXISTS " + t(stage));
    // Copies the columns of the trade book but none of its rows.
    sql("CREATE TABLE " + t(stage) + " AS SELECT * FROM " + t("SLBTRNMAST") + " WITH NO DATA");
    // Two rows have no IMP_FLAG and one has Y. Only the two without it count as waiting, hence "2
    // trade(s)" in the message.
    for (const QVariant& flag : {QVariant(), QVariant(), QVariant(QStringLiteral("Y"))})
        sql("INSERT INTO " + t(stage) + " (TRADENO, CLIENTCODE, TRN_QTY, TRADE_DATE, IMP_FLAG) VALUES (1, 'C1', 10, ?, ?)", {kThird, flag});
    trade({.qty = 10, .price = "100", .day = kThird, .exchange = QStringLiteral("SLB")});  // another exchange's day
    const QString waits = QStringLiteral("\n2 trade(s) of 16-12-2026 wait in the staging table FO16122026 for their transfer into the trade book "
                                         "(\"Reverse Sauda Generate\").");
    // The waiting sentence depends on the range and the client. The second case reaches 16-12-2026
    // and has it, the third stops a day earlier and does not. The fourth asks for C2, while the
    // staged rows belong to C1.
    const struct {
        QDate from, to;
        QString client;
        QString said;
    } cases[] = {
        {kThird, kThird, {}, "No trade of 16-12-2026 on NFO is in the trade book: nothing was recalculated." + waits},
        {kFirst, kThird, {}, "No trade of 14-12-2026 to 16-12-2026 on NFO is in the trade book: nothing was recalculated." + waits},
        {kFirst, kSecond, {}, "No trade of 14-12-2026 to 15-12-2026 on NFO is in the trade book: nothing was recalculated."},
        {kThird, kThird, QStringLiteral("C2"), "No trade of the client C2 of 16-12-2026 on NFO is in the trade book: nothing was recalculated."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        steps.clear();
        try {
            run(brokerage::kNormal, c.from, c.to, c.client);
            ADD_FAILURE() << "said nothing";
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.title(), QStringLiteral("Information"));
            EXPECT_EQ(r.text(), c.said);
        }
        EXPECT_TRUE(steps.isEmpty()) << steps.join('|').toStdString();
    }
    sql("DROP TABLE " + t(stage));
}

// Trades held back for a contract without a lot size wait in staging: the run still asks for
// the lot sizes, so that "Reverse Sauda Generate" can book them, and then says they wait.
TEST_F(Recalculation, ADayWaitingForALotSizeIsAskedForItBeforeTheRunSaysItWaits) {
    // A contract with a lot size of 0 is enough to be asked; no trade is booked or staged in this
    // test.
    contract(QStringLiteral("FUTSTKTCS30DEC2026"), 0);
    RecalcRequest r;
    r.from = r.to = kThird;
    r.type = brokerage::kNormal;
    r.exchange = QStringLiteral("NFO");
    int asked = 0;
    brokerage::RecalcHooks hooks;
    // Counts the calls and answers yes each time. The request is built here and not by run(),
    // whose own hook keeps no count.
    hooks.enterLotSizes = [&] { return ++asked > 0; };
    EXPECT_THROW(brokerage::recalculateBrokerage(r, hooks), common::Refusal);
    EXPECT_EQ(asked, 1);
}

TEST_F(Recalculation, ARunForOneClientRewritesItsRowsAndSummaryOnlyAndStillListsTheOthers) {
    trade({.qty = 10, .price = "100", .day = kThird});
    trade({.client = "C2", .qty = 5, .price = "90", .day = kThird});  // no client row: never priced
    // Writes the summary rows of both clients, so the second run has an old C2 row that it could
    // wrongly replace or drop.
    run(brokerage::kNormal, kThird, kThird);
    // Both clients' trades change; the run for C1 rewrites C1's alone.
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRADEPRICE = 200 WHERE CLIENTCODE = 'C1'");
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_QTY = 7 WHERE CLIENTCODE = 'C2'");
    const RecalcResult r = run(brokerage::kNormal, kThird, kThird, QStringLiteral("C1"));
    // C1 is priced again: 1 per cent of 10 * 200 is 20. C2's row shows the new quantity 7 beside
    // 0.50 lots, the value from the first run (5 / 10), so the second run did not write it.
    EXPECT_EQ(brokerage(kThird), QStringLiteral("10:20.0000:Y:1.00 7:0.0000:0.50"));
    // C2's summary still has the quantity 5 from before the update, because only C1's summary was
    // built again.
    EXPECT_EQ(summary(kThird), QStringLiteral("C1:10:200.0000:20.0000 C2:5:90.0000:0.0000"));
    ASSERT_EQ(r.checkRows.size(), 1);
    EXPECT_EQ(r.checkRows[0], (QStringList{"C2", "Brokerage Not Defined"}));
}

TEST_F(Recalculation, AFailingDayIsLeftAsItWasAndStopsTheRun) {
    contract(QStringLiteral("FUTSTKBAD30DEC2026"), 0);
    for (const QDate& day : {kFirst, kSecond, kThird}) trade({.qty = 10, .price = "100", .day = day});
    trade({.qty = 10, .price = "100", .contract = "FUTSTKBAD30DEC2026", .symbol = "BAD", .day = kSecond});
    // Gives the second day a brokerage that no pricing here would produce. Finding 5 afterwards
    // shows that the rows were rolled back, not priced or reset to zero.
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_BROK = 5, BROKRECAL = 'Y' WHERE TRADE_DATE = ?", {kSecond});
    // Each day commits by itself: the first stays priced, the second is undone including its good
    // trade, and the third is never reached.
    EXPECT_THROW(run(), db::DbError);  // the second day's lot size of 0
    EXPECT_EQ(brokerage(kFirst), QStringLiteral("10:10.0000:Y:1.00"));
    EXPECT_EQ(brokerage(kSecond), QStringLiteral("10:5.0000:Y 10:5.0000:Y"));
    EXPECT_EQ(brokerage(kThird), QStringLiteral("10:0.0000"));
    EXPECT_FALSE(summary(kFirst).isEmpty());
    EXPECT_TRUE(summary(kSecond).isEmpty());
    // The trigger was off for the failed transaction only.
    EXPECT_EQ(value("SELECT coalesce(current_setting('velmora.trn_brok_off', true), '')").toString(), QString());
}

TEST_F(Recalculation, ALockedFromDateOrABusyDayIsRefused) {
    trade({.qty = 10, .price = "100", .day = kFirst});
    trade({.qty = 10, .price = "100", .day = kSecond});
    // The lock date equals the From date, so the locked day itself is covered by the lock.
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = ?", {kFirst});
    try {
        run();
        ADD_FAILURE() << "not refused";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), common::kDateLockedText);
    }
    EXPECT_EQ(brokerage(kFirst), QStringLiteral("10:0.0000"));
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL");

    // The day must be held by another session to count as busy, so the lock is taken on a second
    // connection.
    QSqlDatabase other = secondConnection(QStringLiteral("recalc_other"));
    {
        // The lock is held within this transaction, which stays open while run() is tried.
        db::Transaction busy(other);
        common::lockDay(other, owner(), QStringLiteral("NFO"), kSecond);
        try {
            run();
            ADD_FAILURE() << "not refused";
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), QStringLiteral("Another workstation is working on the NFO trades of 15-12-2026. Try later."));
        }
    }
    db::closeConnection(QStringLiteral("recalc_other"));
    EXPECT_EQ(brokerage(kFirst), QStringLiteral("10:10.0000:Y:1.00"));  // the day before the busy one is done
    EXPECT_EQ(brokerage(kSecond), QStringLiteral("10:0.0000"));
}

TEST_F(Recalculation, AServerProcessEndedMidRunLeavesTheDayAsItWasAndTheOperatorIsToldSo) {
    trade({.qty = 10, .price = "100", .day = kFirst});
    const QString before = brokerage(kFirst) + "/" + summary(kFirst);
    // Starts as true, so the false expected below can only come from runAction.
    bool completed = true;
    ui::Recorder rec;
    {
        // The run's own connection, as a workstation's session: the suite's goes on.
        QSqlDatabase workstation = secondConnection(QStringLiteral("recalc_lost"));
        // The run works on the session's connection. Switching it here means that the server
        // process ended is the run's own, and the suite's connection can still read what was left
        // behind. It is put back before the first check.
        common::session().Con1 = workstation;
        const bool ended = testsupport::serverProcessEndedMidRun(workstation, t("SLBTRNMAST"), [&] {
            completed = kit::runAction(nullptr, [&] { run(brokerage::kNormal, kFirst, kFirst); });
        });
        common::session().Con1 = db();
        EXPECT_TRUE(ended);
    }
    db::closeConnection(QStringLiteral("recalc_lost"));
    EXPECT_FALSE(completed);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(rec.shown()[0].text.startsWith(QStringLiteral(
        "The connection to the database was lost. Nothing of this run was kept: the database rolled it back.")))
        << rec.shown()[0].text.toStdString();
    EXPECT_EQ(brokerage(kFirst) + "/" + summary(kFirst), before);
    db::Transaction probe(db());
    EXPECT_TRUE(common::tryLockDay(db(), owner(), QStringLiteral("NFO"), kFirst));  // the day is free
}

TEST_F(Recalculation, SameDayLegsPayTheSameDayRateAndTheRestTheNormalRate) {
    // This same-day slab of 0.5 per cent for both sides stands beside the 1 per cent slab from
    // SetUp.
    slab({.fixedBrok = "0.5", .brokType = "SD", .fixedBrokSale = "0.5"});
    trade({.qty = 100, .price = "100", .day = kThird});
    trade({.qty = -60, .price = "100", .day = kThird});
    run(brokerage::kSameDay, kThird, kThird);
    // The sale of 60 splits the purchase of 100. The matched 60 on each side pay 60 * 100 * 0.5
    // per cent = 30, and the remaining 40 pay 40 * 100 * 1 per cent = 40. The remainder is a new
    // row, so it comes last.
    EXPECT_EQ(value("SELECT string_agg(concat_ws(':', TRN_QTY, BROKFLAG, TRN_BROK), ' ' ORDER BY ROWID) FROM " + t("SLBTRNMAST")).toString(),
              QStringLiteral("60:SD:30.0000 -60:SD:30.0000 40:NN:40.0000"));
    // Purchases and sales are summarised apart. The split purchase is whole again at 100, with 30
    // + 40 = 70 of brokerage.
    EXPECT_EQ(summary(kThird), QStringLiteral("C1:-60:100.0000:30.0000 C1:100:100.0000:70.0000"));
}

}  // namespace
