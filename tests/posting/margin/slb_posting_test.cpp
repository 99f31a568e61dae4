/*
 * Posts SLB margins from rows of the NSE and BSE margin tables and compares the ledger, the
 * outcome and the questions asked with exact expectations. A posting debits the client's account
 * and credits the control account, and it also takes back what was posted for the reverse date, so
 * most tests seed two dates and follow one client's balance across them. Runs of a table-driven
 * test share one database: they either reset it with SetUp or rely on the ledger staying as it
 * was. The answer callback stands for the operator, and a No must leave the ledger untouched.
 */
#include <gtest/gtest.h>

#include "common/day_lock.h"
#include "margin_fixture.h"
#include "posting/margin/slb_posting.h"

using namespace posting::margin;

namespace {

// Two days before the margin date and never posted, so as a reverse date it gives a run nothing to
// take back.
const QDate kEarlier(2026, 12, 14);

class SlbPosting : public margintest::MarginSuite {
protected:
    // The base SetUp has to come first because it empties the client table. A and D share the
    // daily-margin account DA, B and E have none and are posted on their own code, and C has
    // margin posting switched off.
    void SetUp() override {
        MarginSuite::SetUp();
        party("DA", {}, "Daily A");
        party("A", "DA");
        party("B");
        party("C", {}, {}, "N");
        party("D", "DA");
        party("E");
    }
    // A client total row of the NSE (or BSE) file.
    static void total(const QDate& day, const QVariant& client, const char* amount, const char* fileTotal = "1", bool bse = false) {
        // The BSE table gets no file total, so fileTotal has no effect when bse is set.
        if (bse)
            sql("INSERT INTO " + t("SLB_BSE02") + " (MARGIN_DATE, RECORD_TYPE, CLIENTCD, TOTALMARGINAMT) VALUES (?, '20', ?, ?::numeric)",
                {day, client, amount});
        else
            sql("INSERT INTO " + t("SLB_MG02") + " (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_AMT, MARGIN_TOTAL) VALUES (?, '20', ?, ?::numeric, ?::numeric)",
                {day, client, amount, fileTotal});
    }
    // The posting date follows the margin date, so both fall on one day unless a test changes
    // postingDate afterwards.
    static SlbRequest request(const QDate& margin = margintest::kDay, const QDate& rev = margintest::kPrev, const QString& control = "CTL") {
        SlbRequest r;
        r.marginDate = margin;
        r.revDate = rev;
        r.postingDate = margin;
        r.control = control;
        return r;
    }
};

// The narration of a client's debit for the 16th; the control account's row names the client
// instead.
const QString kMarg = QStringLiteral("SLB Daily Margin(16-12-2026)");

// Each case seeds the tables, may alter the request, answers the question and then states the
// complete ledger, so an extra row fails as surely as a missing one.
TEST_F(SlbPosting, PostingsGiveTheirExactLedgerRows) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void(SlbRequest&)> change;
        bool yes;
        RunEnd end;
        QStringList rows;
    };
    // Only A and B are left to post. E has a file total of 5 but an amount of 0, so it is the sum
    // of the amounts that decides.
    const auto firstDay = [] {
        total(margintest::kDay, "A", "100", "100");
        total(margintest::kDay, "B", "50", "50");
        total(margintest::kDay, "C", "70", "70");   // margin not applied
        total(margintest::kDay, "E", "0", "5");     // sums to 0
        total(margintest::kDay, "B", "9", "0");     // a row of another record type is not posted
        // The helper can only write type 20, so the row of 9 is retyped here, found by its amount.
        // Were it still counted, B would be posted with 59 instead of 50.
        sql("UPDATE " + t("SLB_MG02") + " SET RECORD_TYPE = '10' WHERE MARGIN_AMT = 9");
    };
    // A's 100 is debited to DA, while the control row keeps A's name in its narration and DA as
    // its client code. The last field is the TR_DATE as day and month.
    const QStringList posted{"B 50.00 0.00 " + kMarg + " - 1612", "CTL 0.00 100.00 CLNT:Name A DA 1612", "CTL 0.00 50.00 CLNT:Name B B 1612",
                             "DA 100.00 0.00 " + kMarg + " - 1612"};
    // Where the reverse date equals the margin date, the run takes back the rows it has just
    // posted. Those reversals start from the ledger account, so the control row reads "Daily A",
    // the name of DA, and not "Name A".
    const QList<Case> cases{
        {"first posting", firstDay, {}, true, RunEnd::Posted, posted},
        {"a second run replaces the first",
         [&] {
             firstDay();
             // Without replacement the run under test would leave eight rows instead of four.
             postSlbMargin(run(), request(), [](const QString&) { return true; });
         },
         {}, true, RunEnd::Posted, posted},
        {"Delete Only removes the posting",
         [&] {
             firstDay();
             postSlbMargin(run(), request(), [](const QString&) { return true; });
         },
         [](SlbRequest& r) { r.deleteOnly = true; }, true, RunEnd::Deleted, {}},
        {"No keeps the earlier posting",
         [&] {
             firstDay();
             postSlbMargin(run(), request(), [](const QString&) { return true; });
             // With the amounts doubled, a run that was kept in spite of the No would show 200 and
             // 100 in place of 100 and 50.
             sql("UPDATE " + t("SLB_MG02") + " SET MARGIN_AMT = MARGIN_AMT * 2");
         },
         {}, false, RunEnd::Declined, posted},
        {"a reverse date equal to the margin date nets every client account",
         firstDay, [](SlbRequest& r) { r.revDate = margintest::kDay; }, true, RunEnd::Posted,
         posted + QStringList{"B 0.00 50.00 SLB RevDlyMarg of 16-12-2026 - 1612", "CTL 50.00 0.00 CLNT:Name B B 1612",
                              "DA 0.00 100.00 SLB RevDlyMarg of 16-12-2026 - 1612", "CTL 100.00 0.00 CLNT:Daily A DA 1612"}},
        {"blank codes: Yes posts the mapped clients",
         [] {
             total(margintest::kDay, "B", "50", "50");
             // A typed null variant binds as SQL NULL, which gives a file row without a client
             // code. Such a row makes the run ask before it posts the rest.
             total(margintest::kDay, QVariant(QMetaType(QMetaType::QString)), "80", "80");
         },
         {}, true, RunEnd::Posted, {"B 50.00 0.00 " + kMarg + " - 1612", "CTL 0.00 50.00 CLNT:Name B B 1612"}},
        {"blank codes: No writes nothing",
         [] { total(margintest::kDay, QVariant(QMetaType(QMetaType::QString)), "80", "80"); }, {}, false, RunEnd::Declined, {}},
        {"two clients on one daily-margin code post apart",
         [] {
             // Grouping is by client and not by account: DA receives 10 and 20 in two pairs, never
             // one row of 30.
             total(margintest::kDay, "A", "10", "10");
             total(margintest::kDay, "D", "20", "20");
         },
         {}, true, RunEnd::Posted,
         {"CTL 0.00 10.00 CLNT:Name A DA 1612", "CTL 0.00 20.00 CLNT:Name D DA 1612", "DA 10.00 0.00 " + kMarg + " - 1612",
          "DA 20.00 0.00 " + kMarg + " - 1612"}},
        {"a negative sum keeps its sign",
         [] { total(margintest::kDay, "B", "-30", "-30"); }, {}, true, RunEnd::Posted,
         {"B -30.00 0.00 " + kMarg + " - 1612", "CTL 0.00 -30.00 CLNT:Name B B 1612"}},
        {"the previous date's client entries are reversed, an old control account's are not",
         [] {
             total(margintest::kDay, "C", "70", "70");  // the day's file, with no client to post
             total(margintest::kPrev, "B", "40", "40");
             // The earlier date was posted against OLDCTL and the run under test uses CTL. B comes
             // back to zero, but the reversal is booked against CTL, so OLDCTL keeps its credit of
             // 40 and CTL gets a debit of 40. The reversal rows keep the 15th as their TR_DATE.
             postSlbMargin(run(), request(margintest::kPrev, kEarlier, "OLDCTL"), [](const QString&) { return true; });
         },
         {}, true, RunEnd::Posted,
         {"B 0.00 40.00 SLB RevDlyMarg of 15-12-2026 - 1512", "B 40.00 0.00 SLB Daily Margin(15-12-2026) - 1512",
          "CTL 40.00 0.00 CLNT:Name B B 1512", "OLDCTL 0.00 40.00 CLNT:Name B B 1512"}},
        {"one client only",
         firstDay, [](SlbRequest& r) { r.client = "B"; }, true, RunEnd::Posted,
         {"B 50.00 0.00 " + kMarg + " - 1612", "CTL 0.00 50.00 CLNT:Name B B 1612"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not per case, so without this call the rows of
        // one case would run into the next.
        SetUp();
        c.prepare();
        SlbRequest r = request();
        // A case without a change holds an empty function, and calling that would throw.
        if (c.change) c.change(r);
        EXPECT_EQ(postSlbMargin(run(), r, answer(c.yes)), c.end);
        // The ledger comes back sorted, while the expected rows are written, and in one case
        // appended, in reading order.
        QStringList want = c.rows;
        want.sort();
        EXPECT_EQ(ledger(), want);
        // Debits and credits must cancel in each case, the declined and the negative ones
        // included.
        EXPECT_EQ(imbalance(), "0.00");
        EXPECT_TRUE(pairedControls());
    }
}

// A run that would write nothing says so and why, and asks nothing: a date without rows of its
// file, or whose file has no client to post, while the reverse date has nothing to take back.
// Delete Only needs no file.
TEST_F(SlbPosting, ARunThatPostsNothingSaysWhy) {
    total(margintest::kPrev, "B", "40", "40");
    postSlbMargin(run(), request(margintest::kPrev, kEarlier), answer(true));
    const QStringList before = ledger();
    // The posting above asked its own closing question, which must not be taken for one asked by
    // the cases.
    asked.clear();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void(SlbRequest&)> change;
        QString text;
    };
    // The reverse date is the 14th throughout, for which nothing was posted. The BSE case has an
    // NSE row of the day, which does not count as a row of the BSE file.
    const QList<Case> cases{
        {"no NSE file of the date", [] {}, {},
         "Nothing was posted: no SLB margin rows for 16-12-2026 (\"Margin File Import(MG02)\", exchange SLB), and 14-12-2026 has no "
         "margin to take back."},
        {"no BSE file of the date", [] { total(margintest::kDay, "B", "50", "50"); }, [](SlbRequest& r) { r.bse = true; },
         "Nothing was posted: no SLB_BSE margin rows for 16-12-2026 (\"Margin File Import(MG02)\", exchange SLB_BSE), and 14-12-2026 "
         "has no margin to take back."},
        {"a file without a client to post, nothing to take back", [] { total(margintest::kDay, "C", "70", "70"); }, {},
         "Nothing was posted: no client of the SLB margin file of 16-12-2026 has \"Margin Posting\" Y in the client master and a "
         "margin other than 0, and 14-12-2026 has no margin to take back."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // B's row from the second case would otherwise still be there in the third and give that
        // run a client to post.
        sql("DELETE FROM " + t("SLB_MG02") + " WHERE MARGIN_DATE = ?", {margintest::kDay});
        c.prepare();
        SlbRequest r = request(margintest::kDay, kEarlier);
        if (c.change) c.change(r);
        EXPECT_EQ(refusal([&] { postSlbMargin(run(), r, answer(true)); }), c.text);
        // The refusal has to come before any question, as the operator has nothing to decide.
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(ledger(), before);
    }
    SlbRequest cancel = request(margintest::kPrev, kEarlier);
    cancel.deleteOnly = true;
    // With the whole margin table empty, the deletion can only work from the ledger rows.
    sql("DELETE FROM " + t("SLB_MG02"));
    EXPECT_EQ(postSlbMargin(run(), cancel, answer(true)), RunEnd::Deleted);
    EXPECT_TRUE(ledger().isEmpty());
}

// A date without rows of its file may be a date on which nobody owes margin: its posting takes
// back the previous date, and the last question says what it did.
TEST_F(SlbPosting, ADateWithoutRowsTakesBackThePreviousDate) {
    for (const bool bse : {false, true}) {
        SCOPED_TRACE(bse ? "BSE" : "NSE");
        // The BSE pass starts from empty tables, so the NSE pass cannot supply the entries it
        // takes back.
        SetUp();
        total(margintest::kPrev, "B", "40", "40", bse);
        SlbRequest first = request(margintest::kPrev, kEarlier);
        first.bse = bse;
        postSlbMargin(run(), first, answer(true));
        // Margin date the 16th, which has no rows, and reverse date the 15th, which was posted
        // just above.
        SlbRequest next = request();
        next.bse = bse;
        asked.clear();
        EXPECT_EQ(postSlbMargin(run(), next, answer(true)), RunEnd::Posted);
        EXPECT_EQ(asked, QStringList{kCompletedQuestion + ": no margin rows for 16-12-2026; the margin entries of 15-12-2026 were reversed."});
        // VALUE_DATE is the day of the reversal, while TR_DATE stays at the 15th, the margin day
        // being taken back.
        EXPECT_EQ(ledger("VALUE_DATE = '2026-12-16'"),
                  (QStringList{"B 0.00 40.00 SLB RevDlyMarg of 15-12-2026 - 1512", "CTL 40.00 0.00 CLNT:Name B B 1512"}));
        EXPECT_EQ(imbalance("PARTY_CD = 'B'"), "0.00");

        // The next date with rows finds the earlier file's date proposed again: what was taken
        // back stays taken back.
        const QDate after = margintest::kDay.addDays(1);
        total(after, "B", "30", "30", bse);
        if (!bse) {
            EXPECT_EQ(previousSlbMarginDate(run(), after), margintest::kPrev);
        }
        // The reverse date is the 15th again, although the 16th has already reversed it. A second
        // reversal would leave B at 40 - 40 - 40 + 30 = -10; the expected balance is 30.
        SlbRequest third = request(after, margintest::kPrev);
        third.bse = bse;
        EXPECT_EQ(postSlbMargin(run(), third, answer(true)), RunEnd::Posted);
        EXPECT_EQ(ledger("VALUE_DATE = '2026-12-17'"),
                  (QStringList{"B 30.00 0.00 SLB Daily Margin(17-12-2026) - 1712", "CTL 0.00 30.00 CLNT:Name B B 1712"}));
        EXPECT_EQ(imbalance("PARTY_CD = 'B'"), "30.00");
    }
}

TEST_F(SlbPosting, RowsCarryTheirStampAndFileMark) {
    total(margintest::kDay, "B", "50", "50");
    postSlbMargin(run(), request(), answer(true));
    // DISTINCT over all rows gives a single line, so client and control rows carry the same stamp.
    // The closing t says that CHNGDATE is the database's current date.
    EXPECT_EQ(rows("SELECT DISTINCT concat_ws('|', BILLNO, SCRIPCD, TRN_TYPE, SETTNO, SEGMENT, CHQNO, USERID, MACHINEIP, WDATE, VALUE_DATE, "
                   "CHNGDATE = current_date) FROM " + t("PARTYTRN")),
              QStringList{"SLBMarg|SLBMAR|M|T|SLB|SLBMARGIN|ADMIN|10.0.0.9|2026-12-16|2026-12-16|t"});
    // Exactly one question, without the addition about reversed entries, since this date had rows.
    EXPECT_EQ(asked, QStringList{kCompletedQuestion});
}

// SLB and BSLB share the letter "T": the NSE file's entries carry SLB and the BSE file's BSLB, so
// each run replaces and takes back its own exchange's entries alone, and whoever reads one
// exchange's entries (by letter and exchange) finds that exchange's margin.
TEST_F(SlbPosting, NseAndBseEntriesCarryTheirOwnExchange) {
    const auto post = [this](const QDate& day, const QDate& rev, bool bse, bool deleteOnly = false) {
        SlbRequest r = request(day, rev);
        r.bse = bse;
        r.deleteOnly = deleteOnly;
        return postSlbMargin(run(), r, answer(true));
    };
    // Four different amounts, so each ledger row can be traced to its file and date: NSE 50 then
    // 10, BSE 70 then 20.
    total(margintest::kPrev, "B", "50", "50");
    total(margintest::kPrev, "B", "70", "0", true);
    total(margintest::kDay, "B", "10", "10");
    total(margintest::kDay, "B", "20", "0", true);
    post(margintest::kPrev, kEarlier, false);
    post(margintest::kPrev, kEarlier, true);
    // The second pass repeats both runs. Each must replace its own posting and its own reversal
    // without doubling them or touching those of the other exchange.
    for (int pass = 0; pass < 2; ++pass) {
        post(margintest::kDay, margintest::kPrev, false);
        post(margintest::kDay, margintest::kPrev, true);
    }
    QStringList day = rows("SELECT concat_ws(' ', coalesce(SEGMENT, '-'), coalesce(CHQNO, '-'), PARTY_CD, DEBIT, CREDIT, NARR) FROM " +
                               t("PARTYTRN") + " WHERE VALUE_DATE = ?",
                           {margintest::kDay});
    day.sort();
    EXPECT_EQ(day,
              (QStringList{"BSLB - B 0.00 70.00 SLB RevDlyMarg of 15-12-2026", "BSLB - B 20.00 0.00 " + kMarg,
                           "BSLB - CTL 0.00 20.00 CLNT:Name B", "BSLB - CTL 70.00 0.00 CLNT:Name B",
                           "SLB SLBMARGIN B 0.00 50.00 SLB RevDlyMarg of 15-12-2026", "SLB SLBMARGIN B 10.00 0.00 " + kMarg,
                           "SLB SLBMARGIN CTL 0.00 10.00 CLNT:Name B", "SLB SLBMARGIN CTL 50.00 0.00 CLNT:Name B"}));
    // Nets B over all dates with the condition ExchangeRows builds. SLB gives 50 - 50 + 10 = 10
    // and BSLB gives 70 - 70 + 20 = 20.
    const auto owed = [](const char* exchange) {
        const ExchangeRows e(QString::fromLatin1(exchange));
        return value("SELECT sum(DEBIT - CREDIT)::text FROM " + t("PARTYTRN") + " WHERE PARTY_CD = 'B' AND " + e.sql, e.args).toString();
    };
    EXPECT_EQ(owed("SLB"), "10.00");
    EXPECT_EQ(owed("BSLB"), "20.00");
    EXPECT_EQ(imbalance(), "0.00");
    // Deleting the BSE run of the 16th removes its posting and its reversal together, so the 70 of
    // the 15th is owed again while SLB stays at 10.
    post(margintest::kDay, margintest::kPrev, true, true);
    EXPECT_EQ(owed("SLB"), "10.00");
    EXPECT_EQ(owed("BSLB"), "70.00");

    // An entry of the BSE file written before the entries carried their exchange is still the BSE
    // run's to take back, never the NSE run's.
    SetUp();
    // This entry has neither SEGMENT nor CHQNO, so the settlement letter and the narration are all
    // it has to go by.
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, VALUE_DATE, DEBIT, CREDIT, NARR, BILLNO, SCRIPCD, TRN_TYPE, SETTNO) "
        "VALUES ('B', ?, ?, 5, 0, 'SLB Daily Margin(15-12-2026)', 'SLBMarg', 'SLBMAR', 'M', 'T')",
        {margintest::kPrev, margintest::kPrev});
    // E has a margin of 1 in both files, so each run has something to post and is not refused for
    // having nothing to do.
    total(margintest::kDay, "E", "1", "1");
    total(margintest::kDay, "E", "1", "1", true);
    post(margintest::kDay, margintest::kPrev, false);
    post(margintest::kDay, margintest::kPrev, true);
    EXPECT_EQ(rows("SELECT concat_ws(' ', SEGMENT, DEBIT, CREDIT) FROM " + t("PARTYTRN") + " WHERE PARTY_CD = 'B' AND VALUE_DATE = ?",
                   {margintest::kDay}),
              QStringList{"BSLB 0.00 5.00"});
}

TEST_F(SlbPosting, RefusalsChangeNothing) {
    total(margintest::kDay, "B", "50", "50");
    postSlbMargin(run(), request(), answer(true));
    const QStringList before = ledger();
    // A run that got past its refusal would replace the 50 with 99 and show up in the ledger
    // comparison.
    sql("UPDATE " + t("SLB_MG02") + " SET MARGIN_AMT = 99");
    struct Case {
        const char* name;
        std::function<void(SlbRequest&)> change;
        QString text;
    };
    const QList<Case> cases{
        {"no margin date", [](SlbRequest& r) { r.marginDate = {}; }, "Margin Date is Missing!"},
        {"no reverse date", [](SlbRequest& r) { r.revDate = {}; }, "Reverse Margin Date is Missing!"},
        {"no posting date", [](SlbRequest& r) { r.postingDate = {}; }, "Posting Date is Missing!"},
        {"no control account", [](SlbRequest& r) { r.control = ""; }, "Control A/c is Missing!"},
        {"an unknown control account", [](SlbRequest& r) { r.control = "NOSUCH"; }, "Invalid Code!"},
        {"an exchange without a letter", [](SlbRequest& r) { r.exchange = "DEBT"; },
         "The exchange DEBT has no settlement letter: its margins cannot be posted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlbRequest r = request();
        c.change(r);
        EXPECT_EQ(refusal([&] { postSlbMargin(run(), r, answer(true)); }), c.text);
        EXPECT_EQ(ledger(), before);
    }

    // A locked posting date, or locked rows to replace.
    sql("UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = ? WHERE EXCHANGE = 'SLB'", {margintest::kDay});
    // The lock date equals the posting date, so the locked day itself is closed too.
    EXPECT_EQ(refusal([&] { postSlbMargin(run(), request(), answer(true)); }), common::kDateLockedText);
    SlbRequest later = request();
    // The new posting date lies after the lock, but the rows to be replaced stand on the locked
    // 16th, and that alone refuses the run.
    later.postingDate = margintest::kDay.addDays(1);
    EXPECT_EQ(refusal([&] { postSlbMargin(run(), later, answer(true)); }), common::kDateLockedText);
    EXPECT_EQ(ledger(), before);
    sql("UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL");

    // Another workstation posting the same date.
    QSqlDatabase other = secondConnection(QStringLiteral("slb_other"));
    {
        // The lock is held by a transaction on a second connection. The inner block ends that
        // transaction before the connection is closed below.
        db::Transaction busy(other);
        // The same owner, exchange, date and kind as the NSE run uses; the date lock was lifted
        // beforehand, so this is the only obstacle left.
        common::lockDay(other, owner(), QStringLiteral("SLB"), margintest::kDay, kSlbNseKind);
        EXPECT_EQ(refusal([&] { postSlbMargin(run(), request(), answer(true)); }),
                  "Another workstation is working on the SLB trades of 16-12-2026. Try later.");
    }
    db::closeConnection(QStringLiteral("slb_other"));
    EXPECT_EQ(ledger(), before);
}

TEST_F(SlbPosting, PreviousMarginDateIsTheLatestFileDateBefore) {
    total(kEarlier, "B", "1");
    total(margintest::kPrev, "B", "1");
    EXPECT_EQ(previousSlbMarginDate(run(), margintest::kDay), margintest::kPrev);
    // The 14th has rows of its own, but the search looks strictly before the given date and so
    // returns an invalid one.
    EXPECT_FALSE(previousSlbMarginDate(run(), kEarlier).isValid());
}

}  // namespace
