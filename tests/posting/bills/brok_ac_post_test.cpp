// The brokerage transfer: groups, statuses, the posting date, replacement per exchange, the
// missing account and the data lock.

#include "acpost_fixture.h"
#include "common/exchange_params.h"
#include "posting/bills/brok_ac_post.h"

using namespace acposttest;

namespace {

// Drives the brokerage transfer end to end: a test inserts trades, runs the posting for a day or a
// range, and reads the resulting ledger rows back as one text per row. The control-number order in
// transfer() keeps a debit next to its own credit, so expected lists can be written pair by pair.
// The single-day call runs inside a transaction the caller opens and commits, while the range call
// is made without one and reports a refusal as text.
class BrokAcPostTest : public AcPostSuite {
protected:
    // The transfer rows of the exchange: account|narration|debit|credit|posting date|trade date.
    static QStringList transfer(const QString& exchange = QStringLiteral("NFO")) {
        // Sorting by CONTROLNO and then by DEBIT descending puts the debit of a pair ahead of its
        // credit, so element 0 is the debit of the pair with the lowest control number.
        return rows("SELECT PARTY_CD, NARR, DEBIT, CREDIT, to_char(WDATE, 'DD-MM-YYYY'), to_char(VALUE_DATE, 'DD-MM-YYYY') FROM " +
                        t("PARTYTRN") + " WHERE BILLNO = 'Brok.Trf' AND SEGMENT = ? ORDER BY CONTROLNO, DEBIT DESC, PARTY_CD",
                    {exchange});
    }
    // A false result from the posting ends this helper before the commit, but the calling test
    // runs on, as ASSERT_TRUE returns only from the function it stands in.
    static void postDay(const QString& exchange, const QDate& day, bool deleteOnly = false) {
        db::Transaction tx(db());
        ASSERT_TRUE(posting::postBrokerageDay(db(), exchange, day, deleteOnly));
        tx.commit();
    }
};

// Stock and index contracts fall into one group: futures under FUTIDX, options under OPTIDX, and a
// blank type under IDX.
TEST_F(BrokAcPostTest, GroupsByTypeCountingClosingExerciseAssignmentButNotBroughtOrCarriedForward) {
    struct Row {
        const char* type;
        const char* status;
        const char* brok;
    };
    // Futures give 10 + 5 + 1 = 16 and options 2 + 3 - 1.5 = 3.50, so a negative brokerage lowers
    // its group. The two rows of 100 are large enough to show at once if BF or CF were counted.
    for (const Row& r : std::initializer_list<Row>{{"FUTSTK", "11", "10"}, {"FUTIDX", "12", "5"},  {"FUTSTK", "CL", "1"},
                                                   {"OPTSTK", "EX", "2"},  {"OPTIDX", "AS", "3"},  {"FUTSTK", "BF", "100"},
                                                   {"FUTSTK", "CF", "100"}, {"", "11", "4"},       {"OPTSTK", "11", "-1.5"}}) {
        Trade x;
        x.type = r.type;
        x.status = r.status;
        x.brok = r.brok;
        trade(x);
    }
    Trade other;  // another exchange's trades stay out
    other.exchange = "BFO";
    other.brok = "50";
    trade(other);
    postDay("NFO", kDay);
    EXPECT_EQ(transfer(), (QStringList{
                              "FUTIDX|Trf. To Brokerage A/C|16.00|0.00|16-12-2026|16-12-2026",
                              "BROKNFO|Brokerage For The Day=FUTIDX|0.00|16.00|16-12-2026|16-12-2026",
                              "IDX|Trf. To Brokerage A/C|4.00|0.00|16-12-2026|16-12-2026",
                              "BROKNFO|Brokerage For The Day=IDX|0.00|4.00|16-12-2026|16-12-2026",
                              "OPTIDX|Trf. To Brokerage A/C|3.50|0.00|16-12-2026|16-12-2026",
                              "BROKNFO|Brokerage For The Day=OPTIDX|0.00|3.50|16-12-2026|16-12-2026",
                          }));
    // Each pair shares one control number; the rows carry the exchange, its letter and the operator.
    EXPECT_EQ(value("SELECT count(DISTINCT CONTROLNO) FROM " + t("PARTYTRN")).toInt(), 3);
    EXPECT_EQ(rows("SELECT DISTINCT SCRIPCD, TRN_TYPE, DELVPOST, SETTNO, USERID, MACHINEIP FROM " + t("PARTYTRN")),
              QStringList{"F&O|V|B|F|ADMIN|10.0.0.7"});
}

// The options cancel out at 5 - 5 = 0 and the futures row has no brokerage value, so neither group
// may leave a pair of zero entries.
TEST_F(BrokAcPostTest, AGroupTotallingZeroOrOnlyEmptyBrokeragePostsNothing) {
    Trade x;
    x.type = "OPTSTK";
    x.brok = "5";
    trade(x);
    x.brok = "-5";
    trade(x);
    x.type = "FUTSTK";
    x.brok = "";
    trade(x);
    postDay("NFO", kDay);
    EXPECT_TRUE(transfer().isEmpty());
}

// Starting from a Friday makes the weekend count: two working days lead to Tuesday the 22nd, one
// leads to Monday the 21st. The third case sets a delay of 2 in PARA and 0 in the SLB row; SLB
// must stay on the 18th, which proves that it doesn't read the PARA value.
TEST_F(BrokAcPostTest, PostingDateIsTheDayPlusTheExchangesDelayInWorkingDays) {
    // The delay of the exchange's own row: NFO's in PARA, the others' in PARA_FIXES.
    const struct {
        const char* exchange;
        int nfoDays, slbDays;
        QDate posted;
    } cases[] = {
        {"NFO", 2, 0, QDate(2026, 12, 22)},
        {"SLB", 0, 1, QDate(2026, 12, 21)},
        {"SLB", 2, 0, QDate(2026, 12, 18)},
    };
    const QDate friday(2026, 12, 18);
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(c.exchange).arg(c.nfoDays).arg(c.slbDays).toStdString());
        // The cases share one Friday, so the trades and transfers of the previous case have to go
        // before the next one is measured.
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("PARTYTRN"));
        sql("UPDATE " + t("PARA") + " SET MTMDAYS = ?", {c.nfoDays});
        sql("UPDATE " + t("PARA_FIXES") + " SET MTMDAYS = ? WHERE EXCHANGE = 'SLB'", {c.slbDays});
        Trade x;
        x.day = friday;
        x.brok = "7";
        x.exchange = c.exchange;
        trade(x);
        postDay(c.exchange, friday);
        EXPECT_EQ(value("SELECT DISTINCT WDATE FROM " + t("PARTYTRN")).toDate(), c.posted);
    }
}

TEST_F(BrokAcPostTest, ASecondRunReplacesTheFirstDeleteOnlyOrADayWithoutTradesRemovesIt) {
    Trade x;
    x.brok = "7";
    trade(x);
    postDay("NFO", kDay);
    const QStringList first = transfer();
    const qint64 firstControl = value("SELECT max(CONTROLNO) FROM " + t("PARTYTRN")).toLongLong();
    postDay("NFO", kDay);
    EXPECT_EQ(transfer(), first);
    // Equal texts alone could also mean that the second run did nothing; higher control numbers
    // prove that the rows were written anew.
    EXPECT_GT(value("SELECT min(CONTROLNO) FROM " + t("PARTYTRN")).toLongLong(), firstControl);
    postDay("NFO", kDay, true);
    EXPECT_TRUE(transfer().isEmpty());
    // A day left without trades loses its earlier transfer and gets none.
    postDay("NFO", kDay);
    sql("DELETE FROM " + t("SLBTRNMAST"));
    postDay("NFO", kDay);
    EXPECT_TRUE(transfer().isEmpty());
}

TEST_F(BrokAcPostTest, ExchangesSharingALetterOrHavingNoneKeepTheirOwnTransfers) {
    for (const char* ex : {"SLB", "BSLB", "DEBT"}) {
        Trade x;
        x.exchange = ex;
        x.brok = "9";
        trade(x);
        postDay(ex, kDay);
    }
    // SLB and DEBT run again after all three exchanges are posted. A delete that matched on the
    // letter, or on its absence, would take BSLB's pair along or miss DEBT's own, leaving DEBT
    // with four rows instead of two.
    postDay("SLB", kDay);   // SLB and BSLB share "T"
    postDay("DEBT", kDay);  // DEBT has no letter
    for (const char* ex : {"SLB", "BSLB", "DEBT"})
        EXPECT_EQ(transfer(ex), (QStringList{"FUTIDX|Trf. To Brokerage A/C|9.00|0.00|16-12-2026|16-12-2026",
                                              QStringLiteral("BRK%1|Brokerage For The Day=FUTIDX|0.00|9.00|16-12-2026|16-12-2026").arg(ex)}))
            << ex;
    EXPECT_EQ(count("PARTYTRN", "SEGMENT = 'DEBT' AND SETTNO IS NULL"), 2);
}

TEST_F(BrokAcPostTest, MissingAccountOrLockedFirstDayChangesNothing) {
    Trade x;
    x.brok = "7";
    trade(x);
    postDay("NFO", kDay);
    const QStringList before = transfer();
    // This trade stays unposted, so a refused run that posted after all would show 15.00 instead
    // of 7.00.
    x.brok = "8";
    trade(x);
    sql("UPDATE " + t("PARA") + " SET BROKACCOUNT = NULL");
    {
        db::Transaction tx(db());
        EXPECT_FALSE(posting::postBrokerageDay(db(), "NFO", kDay, false));
    }
    // The account is required even when the run would only delete.
    EXPECT_EQ(refusal([] { posting::postBrokerageRange("NFO", kDay, kDay, true); }), posting::kBrokAccountMissing);
    // The lock is set to the 15th, so a range from the 15th to the 16th starts on a locked day and
    // is refused as a whole: the open 16th isn't posted either.
    sql("UPDATE " + t("PARA") + " SET BROKACCOUNT = 'BROKNFO', FODATELOCKNEW = ?", {kDay.addDays(-1)});
    EXPECT_EQ(refusal([] { posting::postBrokerageRange("NFO", kDay.addDays(-1), kDay, false); }), common::kDateLockedText);
    EXPECT_EQ(transfer(), before);
    // An open day of the range goes through; a range ending before it starts touches nothing.
    EXPECT_EQ(refusal([] { posting::postBrokerageRange("NFO", kDay, kDay.addDays(-3), false); }), QString());
    EXPECT_EQ(transfer(), before);
    EXPECT_EQ(refusal([] { posting::postBrokerageRange("NFO", kDay, kDay, false); }), QString());
    // Now both trades count: 7 + 8 = 15.00.
    EXPECT_EQ(transfer().value(0), "FUTIDX|Trf. To Brokerage A/C|15.00|0.00|16-12-2026|16-12-2026");
}

// BROKACCOUNT takes precedence over FOBROKACCOUNT; an empty text in it counts as not set.
TEST_F(BrokAcPostTest, TheParametersWindowsAccountServesWhenBrokAccountIsEmpty) {
    Trade x;
    x.brok = "7";
    trade(x);
    db::Transaction tx(db());
    sql("UPDATE " + t("PARA") + " SET BROKACCOUNT = '', FOBROKACCOUNT = 'BRKWIN'");
    EXPECT_EQ(posting::brokerageAccountCode(db(), "NFO"), "BRKWIN");
    sql("UPDATE " + t("PARA") + " SET BROKACCOUNT = 'BROKNFO'");
    EXPECT_EQ(posting::brokerageAccountCode(db(), "NFO"), "BROKNFO");
}

}  // namespace
