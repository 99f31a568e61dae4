/*
 * Checks bill numbering, opening balances, account opening charges and ledger balances by calling
 * the common functions against a real company database and reading the tables back. CompanySuite
 * points the session at that database first, which the calls that pass no connection depend on.
 * The posting suites empty the tables they write before each test, while rows seeded in
 * SetUpTestSuite are shared by a whole suite, so a test that alters those must put them back. Rows
 * are mostly flattened to text, so that one comparison covers many columns.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <set>
#include <thread>

#include "common/accounting.h"
#include "common/db_helpers.h"
#include "platform/db/db.h"
#include "common_fixture.h"

namespace {

using common::session;

// With no counter rows left over, a test's first draw for a day and kind gives that kind's first
// number, 1 for JV and 900001 for CUST.
class BillNumbers : public commontest::CompanySuite {
protected:
    void SetUp() override { sql("DELETE FROM " + t("BILLNOFILE")); }
};

// The draws are interleaved on purpose: JV of 5 April stands at 2 while another day and another
// kind draw, and must still go on to 3.
TEST_F(BillNumbers, CountPerDayAndKindFromTheKindsFirstNumber) {
    const QDate d1(2024, 4, 5), d2(2024, 4, 6);
    EXPECT_EQ(common::GetNextBillNo("JV", d1), "1");
    EXPECT_EQ(common::GetNextBillNo("JV", d1), "2");
    EXPECT_EQ(common::GetNextBillNo("JV", d2), "1");
    EXPECT_EQ(common::GetNextBillNo("CUST", d1), "900001");
    EXPECT_EQ(common::GetNextBillNo("CUST", d1), "900002");
    EXPECT_EQ(common::GetNextBillNo("JV", d1), "3");
    // LASTNO holds the last number handed out, not the next one to give.
    EXPECT_EQ(value("SELECT LASTNO FROM " + t("BILLNOFILE") + " WHERE BILLDATE = ? AND BILLTYPE = 'JV'", {d1}).toInt(), 3);
}

TEST_F(BillNumbers, ARowWithoutALastNumberStartsAtTheFirstAndStoresIt) {
    const QDate d(2024, 4, 5);
    sql("INSERT INTO " + t("BILLNOFILE") + " (BILLDATE, BILLTYPE, LASTNO) VALUES (?, 'JV', NULL), (?, 'CUST', NULL)", {d, d});
    EXPECT_EQ(common::GetNextBillNo("JV", d), "1");
    EXPECT_EQ(common::GetNextBillNo("CUST", d), "900001");
    // Still two rows: the draws filled in the existing counters instead of adding new ones beside
    // them.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("BILLNOFILE")).toInt(), 2);
    EXPECT_EQ(common::GetNextBillNo("JV", d), "2");
}

TEST_F(BillNumbers, TwoWorkstationsDrawingAtOnceNeverShareANumber) {
    // Two workstations with 5 draws on each of 40 days make 400 numbers, 10 a day. Each new day
    // also repeats the race for a counter that does not exist yet.
    constexpr int kDays = 40, kPerDay = 5;
    std::atomic<int> ready{0};
    std::vector<std::pair<QDate, int>> drawn[2];
    std::string failure[2];
    const auto workstation = [&](int w) {
        const QString name = QString("bills-%1").arg(w);
        try {
            // Qt allows a connection to be used only in the thread that created it, so each
            // workstation opens its own here.
            QSqlDatabase con = secondConnection(name);
            ++ready;
            while (ready < 2) std::this_thread::yield();
            for (int day = 0; day < kDays; ++day)
                for (int i = 0; i < kPerDay; ++i) {
                    // Both threads walk the same days in the same order, which keeps them on the
                    // same counter.
                    const QDate d = QDate(2024, 1, 1).addDays(day);
                    drawn[w].push_back({d, common::GetNextBillNo("JV", d, con).toInt()});
                }
            // Qt wants no live handle to a connection when it is removed by name, so the handle is
            // emptied before closeConnection below. After an exception it has already gone out of
            // scope.
            con = QSqlDatabase();
        } catch (const std::exception& e) {
            // An exception that left the thread function would end the whole program, so its text
            // is kept for the main thread to assert on.
            failure[w] = e.what();
        }
        db::closeConnection(name);
    };
    // Each thread writes only its own slot of drawn and failure, and the main thread reads them
    // after both joins, so no lock is needed.
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    ASSERT_EQ(failure[0], "");
    ASSERT_EQ(failure[1], "");
    // Each day handed out exactly 1 .. 2 * kPerDay between the two.
    std::set<std::pair<QDate, int>> all;
    for (const auto& list : drawn)
        for (const auto& n : list) EXPECT_TRUE(all.insert(n).second) << n.first.toString().toStdString() << " #" << n.second;
    // 400 different pairs over 40 days, each number within 1 to 10, leave no room for a gap: every
    // day must have used all ten.
    ASSERT_EQ(all.size(), size_t(2 * kDays * kPerDay));
    for (const auto& [day, n] : all) EXPECT_TRUE(n >= 1 && n <= 2 * kPerDay);
}

class OpeningBalance : public commontest::CompanySuite {
protected:
    void SetUp() override { sql("DELETE FROM " + t("PARTYTRN")); }
    // Gives the party's first row, or an empty list if it has none; rows() is what reveals a
    // duplicate. The amounts are cast to text on the server so that their two decimals are
    // compared as stored.
    static QVariantList row(const QString& party) {
        db::Query q(db(), "SELECT DEBIT::text, CREDIT::text, WDATE, VALUE_DATE, TRN_TYPE, CONTROLNO FROM " + t("PARTYTRN") +
                              " WHERE PARTY_CD = ?",
                    {party});
        if (!q.next()) return {};
        return {q.text(0), q.text(1), q.date(2), q.date(3), q.text(4), q.integer(5)};
    }
    static int rows(const QString& party) {
        return value("SELECT count(*) FROM " + t("PARTYTRN") + " WHERE PARTY_CD = ?", {party}).toInt();
    }
};

// A negative balance is a debit and a positive one a credit, stored without its sign: -2500
// becomes DEBIT 2500.00 and CREDIT 0.00.
TEST_F(OpeningBalance, TheSignChoosesTheColumnAndASecondSaveReplacesTheRow) {
    EXPECT_TRUE(common::SaveOpeningBalance("C001", db::Decimal(-2500)));
    QVariantList r = row("C001");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[0], "2500.00");
    EXPECT_EQ(r[1], "0.00");
    EXPECT_EQ(r[2], QDate(2026, 3, 31));  // the day before the financial year
    EXPECT_EQ(r[3], QDate(2026, 3, 31));
    EXPECT_EQ(r[4], "O");
    const qint64 control = r[5].toLongLong();
    EXPECT_GT(control, 0);

    EXPECT_TRUE(common::SaveOpeningBalance("C001", db::decimalFromText("1000.5")));
    r = row("C001");
    EXPECT_EQ(r[0], "0.00");
    EXPECT_EQ(r[1], "1000.50");
    // The second save keeps the control number of the first, and the party still has a single row.
    EXPECT_EQ(r[5].toLongLong(), control);
    EXPECT_EQ(rows("C001"), 1);

    // A zero balance does not remove the row; it stays with both columns at zero.
    EXPECT_TRUE(common::SaveOpeningBalance("C001", db::Decimal(0)));
    r = row("C001");
    EXPECT_EQ(r[0], "0.00");
    EXPECT_EQ(r[1], "0.00");

    // Half a paisa goes away from zero on either side, as the ledger's numeric columns round.
    for (const auto& [amount, debit, credit] : {std::tuple{"-1000.005", "1000.01", "0.00"}, std::tuple{"0.125", "0.00", "0.13"}}) {
        SCOPED_TRACE(amount);
        // Rounding half to even would give 1000.00 and 0.12 for these two amounts, so they tell
        // the two ways of rounding apart.
        EXPECT_TRUE(common::SaveOpeningBalance("C001", db::decimalFromText(amount)));
        EXPECT_EQ(row("C001")[0], debit);
        EXPECT_EQ(row("C001")[1], credit);
    }
}

// The narration is that of an opening balance but the type is V, not O. The save must return
// false, leave the 10.00 as it is and add no second row.
TEST_F(OpeningBalance, AnOpBalanceRowOfAnotherKindIsLeftAloneAndReported) {
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, NARR, DEBIT, CREDIT, TRN_TYPE) VALUES ('C002', 'Op.Balance', 10, 0, 'V')");
    EXPECT_FALSE(common::SaveOpeningBalance("C002", db::Decimal(500)));
    EXPECT_EQ(rows("C002"), 1);
    EXPECT_EQ(row("C002")[0], "10.00");
}

class OpeningCharges : public commontest::CompanySuite {
protected:
    static void SetUpTestSuite() {
        CompanySuite::SetUpTestSuite();
        // B1 charges and names its own credit account, B2 and B3 do not charge (N and NULL), B4
        // charges without naming an account, and B5 charges but has no amount.
        sql("INSERT INTO " + t("BRANCHMST") +
            " (CODE, BRACOPENCHARGEYN, BRACOPENCHARGE, STAMPPAPERCODE) VALUES "
            "('B1', 'Y', 500, 'STAMP1'), ('B2', 'N', 500, 'STAMP1'), ('B3', NULL, 500, NULL), ('B4', 'Y', 250.5, NULL), "
            "('B5', 'Y', NULL, 'STAMP1')");
        sql("UPDATE " + t("PARAMETERS") + " SET ACOPENCHARGECODE = 'ACOPEN', ACOPEN_NARR = NULL");
    }
    // Emptying BILLNOFILE restarts the JV counter, which the exact voucher numbers in the tests
    // rely on.
    void SetUp() override {
        sql("DELETE FROM " + t("PARTYTRN"));
        sql("DELETE FROM " + t("VOUFILE"));
        sql("DELETE FROM " + t("BILLNOFILE"));
    }
    // concat_ws skips NULLs, so an unset column leaves no empty field and the expected rows show
    // one value fewer than the columns listed. Ordering by CREDIT within a voucher puts the debit
    // side first.
    static QStringList vouchers() {
        QStringList out;
        db::Query q(db(), "SELECT concat_ws('|', VOUTYPE, VOUDATE, VOUNO, CLIENTCODE, NARR, DEBIT, CREDIT, SETTNO, USERID, "
                          "CONTROLNO IS NOT NULL, ENTRYDATE IS NOT NULL) FROM " +
                              t("VOUFILE") + " ORDER BY VOUNO, CREDIT");
        while (q.next()) out << q.text(0);
        return out;
    }
    static QStringList ledger() {
        QStringList out;
        db::Query q(db(), "SELECT concat_ws('|', PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, SBILLNO, TRN_TYPE, "
                          "TRN_FLAG, SETTNO, POSTED, USERID) FROM " +
                              t("PARTYTRN") + " ORDER BY ROWID");
        while (q.next()) out << q.text(0);
        return out;
    }
};

TEST_F(OpeningCharges, ABranchThatChargesPostsAJournalVoucherAndItsLedgerPair) {
    const QDate today = common::GetServerDate();
    const QString day = today.toString("yyyy-MM-dd");
    // A voucher number is the kind, the day's counter and the day and month, so the first one on 5
    // April is JV1-0504.
    const QString no = "JV1-" + today.toString("ddMM");
    // The 1999 date passed here appears in none of the rows: voucher, ledger and number all carry
    // the server's day.
    common::PostAccountOpeningCharges("C100", "B1", "01-01-1999");
    EXPECT_EQ(vouchers(), QStringList({"JV|" + day + "|" + no + "|C100|A/C OPENING CHARGES|500.00|0.00|ADMIN|t|t",
                                       "JV|" + day + "|" + no + "|STAMP1|A/C OPENING CHARGES|0.00|500.00|ADMIN|t|t"}));
    EXPECT_EQ(ledger(), QStringList({"C100|" + day + "|" + day + "|A/C OPENING CHARGES|500.00|0.00|" + no + "|" + no + "|V|V|Y|ADMIN",
                                     "STAMP1|" + day + "|" + day + "|A/C OPENING CHARGES|0.00|500.00|" + no + "|" + no + "|V|V|Y|ADMIN"}));
    // The two voucher rows and the two ledger rows share one control number.
    EXPECT_EQ(value("SELECT count(DISTINCT CONTROLNO) FROM (SELECT CONTROLNO FROM " + t("VOUFILE") +
                    " UNION ALL SELECT CONTROLNO FROM " + t("PARTYTRN") + ") c")
                  .toInt(),
              1);

    common::PostAccountOpeningCharges("C101", "B1");
    EXPECT_TRUE(vouchers().last().contains("|JV2-" + today.toString("ddMM") + "|"));
}

TEST_F(OpeningCharges, WithoutAStampPaperAccountTheParameterAccountIsCreditedWithItsNarration) {
    sql("UPDATE " + t("PARAMETERS") + " SET ACOPEN_NARR = 'OPENING FEE'");
    common::PostAccountOpeningCharges("C100", "B4");
    // SetUp does not restore PARAMETERS, so the narration is reset here, ahead of the ASSERT that
    // could leave the test early. Otherwise the tests expecting the default narration would find
    // this one.
    sql("UPDATE " + t("PARAMETERS") + " SET ACOPEN_NARR = NULL");
    const QStringList l = ledger();
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[1].startsWith("ACOPEN|")) << l[1].toStdString();
    EXPECT_TRUE(l[1].contains("|OPENING FEE|0.00|250.50|"));
}

// A NULL charge flag counts as no, and the empty BILLNOFILE shows that the branch is checked
// before a number is drawn.
TEST_F(OpeningCharges, BranchesThatDoNotChargeWriteNothingAndDrawNoNumber) {
    common::PostAccountOpeningCharges("C100", "B2");
    common::PostAccountOpeningCharges("C100", "B3");
    EXPECT_TRUE(vouchers().isEmpty());
    EXPECT_TRUE(ledger().isEmpty());
    EXPECT_EQ(value("SELECT count(*) FROM " + t("BILLNOFILE")).toInt(), 0);
}

TEST_F(OpeningCharges, AMissingBranchOrAmountFailsBeforeAnythingIsWritten) {
    EXPECT_THROW(common::PostAccountOpeningCharges("C100", "NOPE"), db::DbError);
    EXPECT_THROW(common::PostAccountOpeningCharges("C100", "B5"), db::DbError);
    // B4 has no account of its own, so clearing the parameter leaves nothing to credit. The
    // rollback gives the other tests their ACOPEN back.
    db::Transaction tx(db());
    sql("UPDATE " + t("PARAMETERS") + " SET ACOPENCHARGECODE = NULL");
    EXPECT_THROW(common::PostAccountOpeningCharges("C100", "B4"), db::DbError);
    tx.rollback();
    EXPECT_TRUE(vouchers().isEmpty());
    EXPECT_EQ(value("SELECT count(*) FROM " + t("BILLNOFILE")).toInt(), 0);
}

class Ledger : public commontest::CompanySuite {
protected:
    static void SetUpTestSuite() {
        CompanySuite::SetUpTestSuite();
        // P3 nets to zero and so is never listed. SM-P1 and the F&OMAR and F&OMT rows count only
        // when sub-accounts are asked for.
        sql("INSERT INTO " + t("PARTYMST") +
            " (PAR_CODE, PAR_NAME, BRANCHIND, SUBBRANCHIND, GROUPCLIENT, GROUPLEVEL1, RMCODE) VALUES "
            "('P1', 'Debtor', 'HO', 'S1', 'G1', 'Sundry Debtors/Creditors', 'RM1'), "
            "('P2', 'Creditor', 'HO', 'S2', 'G1', 'Sundry Debtors/Creditors', 'RM2'), "
            "('P3', 'Settled', 'MUM', NULL, 'G2', 'Sundry Debtors/Creditors', NULL), "
            "('SM-P1', 'SM-Debtor', 'HO', NULL, NULL, 'Sundry Debtors/Creditors', NULL), "
            "('BANK', 'Bank', 'HO', NULL, NULL, 'Bank Accounts', NULL)");
        // (party, day, debit, credit, scrip code, settlement letter)
        sql("INSERT INTO " + t("PARTYTRN") +
            " (PARTY_CD, WDATE, DEBIT, CREDIT, SCRIPCD, SETTNO) VALUES "
            "('P1', DATE '2024-04-01', 500, 0, NULL, 'F'), ('P1', DATE '2024-04-05', 0, 200, NULL, 'F'), "
            "('P1', DATE '2024-04-06', 1000, 0, NULL, 'F'), ('P1', DATE '2024-04-05', 0, 50, 'F&OMAR', 'F'), "
            "('P2', DATE '2024-04-02', NULL, 200, NULL, 'T'), ('P2', DATE '2024-04-03', 0, 100, 'F&OMT', 'T'), "
            "('P3', DATE '2024-04-02', 100, 0, NULL, 'F'), ('P3', DATE '2024-04-03', 0, 100, NULL, 'F'), "
            "('SM-P1', DATE '2024-04-02', 70, 0, NULL, 'F'), ('BANK', DATE '2024-04-02', 0, 900, NULL, 'F')");
    }
    // The chosen parties live in the session and would otherwise narrow the lists of the next
    // test.
    void SetUp() override { session().SelectedParties = {}; }
    // "PARTY:Debit:Credit" per listed row.
    static QStringList run(const common::SqlStatement& s) {
        QStringList out;
        db::Query q(db(), s.sql, s.args);
        while (q.next())
            out << q.text("PARTY_CD") + ":" + db::decimalToText(q.dec("DEBIT")) + ":" + db::decimalToText(q.dec("CREDIT"));
        return out;
    }
    // The to date is fixed at 5 April, so P1's debit of 1000 on the 6th never counts: 500 less 200
    // gives P1:300:0.
    static QStringList balances(const QString& kind, double minimum = 0, int subAccounts = 0, const QString& exchange = "ALL",
                                const QString& branch = "", const QString& group = "") {
        return run(common::BuildLedgerBalanceSql("05-04-2024", group, "", branch, "", kind, minimum, subAccounts, "", exchange));
    }
};

TEST_F(Ledger, BalanceIsCreditLessDebitUpToTheToDate) {
    const auto balance = [](const char* party, const char* from, const char* to) {
        return db::decimalToText(common::GetLedgerBalance(party, from, to));
    };
    EXPECT_EQ(balance("NOBODY", "01-04-2024", "30-04-2024"), "0");
    EXPECT_EQ(balance("P1", "01-04-2024", "05-04-2024"), "-250");
    // The from date does not cut off earlier rows: the debit of 1 April still counts, and 250
    // credit less 500 debit gives -250.
    EXPECT_EQ(balance("P1", "03-04-2024", "05-04-2024"), "-250");
    EXPECT_EQ(balance("P1", "01-04-2024", "30-04-2024"), "-1250");
    EXPECT_EQ(balance("P1", "05-04-2024", "01-04-2024"), "-500");  // before the from date
    // P2 has a NULL debit, which must count as zero and not turn the whole sum into NULL.
    EXPECT_EQ(balance("P2", "01-04-2024", "30-04-2024"), "300");
    // Sixteen significant digits, more than a double keeps.
    db::Transaction tx(db());
    // 13 times 949667607787.27 is 12345678901234.51. The transaction is never committed, so P9
    // stays out of the other tests' lists.
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, DEBIT, CREDIT, TRN_TYPE) "
        "SELECT 'P9', DATE '2024-04-02', 0, 949667607787.27, 'F' FROM generate_series(1, 13)");
    EXPECT_EQ(balance("P9", "01-04-2024", "30-04-2024"), "12345678901234.51");
}

TEST_F(Ledger, BalanceListByKindMinimumAndSubAccounts) {
    EXPECT_EQ(balances("DEBIT"), QStringList({"P1:300:0"}));
    EXPECT_EQ(balances("CREDIT"), QStringList({"BANK:0:900", "P2:0:200"}));
    EXPECT_EQ(balances("BOTH"), QStringList({"BANK:0:900", "P1:300:0", "P2:0:200"}));
    // The minimum applies to the net balance on either side, so P2 drops out with 200.
    EXPECT_EQ(balances("BOTH", 250), QStringList({"BANK:0:900", "P1:300:0"}));
    // With sub-accounts P1 falls to 250 through its F&OMAR credit of 50, P2 rises to 300 through
    // F&OMT, and SM-P1 appears.
    EXPECT_EQ(balances("BOTH", 0, 1), QStringList({"BANK:0:900", "P1:250:0", "P2:0:300", "SM-P1:70:0"}));
    // The exchange selects by settlement letter: NFO keeps the F rows and SLB the T rows.
    EXPECT_EQ(balances("BOTH", 0, 0, "NFO"), QStringList({"BANK:0:900", "P1:300:0"}));
    EXPECT_EQ(balances("BOTH", 0, 0, "SLB"), QStringList({"P2:0:200"}));
    EXPECT_EQ(balances("BOTH", 0, 0, "ALL", "HO", "Sundry Debtors/Creditors"), QStringList({"P1:300:0", "P2:0:200"}));
}

TEST_F(Ledger, BalanceListKeepsToTheChosenPartiesAndBindsEveryValue) {
    session().SelectedParties[0] = "P2";
    session().SelectedParties[1] = "BANK";
    EXPECT_EQ(balances("BOTH"), QStringList({"BANK:0:900", "P2:0:200"}));
    session().SelectedParties = {};
    // Bound as a value, this text is merely a branch code that nobody has, so the list is empty.
    // Spliced into the statement, it would turn the condition true for other rows.
    EXPECT_TRUE(balances("BOTH", 0, 0, "ALL", "HO' OR '1'='1").isEmpty());
    const common::SqlStatement s =
        common::BuildLedgerBalanceSql("05-04-2024", "", "G1", "", "S1", "DEBIT", 0, 0, "RM1", "ALL");
    EXPECT_FALSE(s.sql.contains("G1"));
    EXPECT_EQ(run(s), QStringList({"P1:300:0"}));
}

}  // namespace
