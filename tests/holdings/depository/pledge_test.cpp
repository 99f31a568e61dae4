// Pledging the beneficiary account's holdings: the allocation grid of a bank, the automatic
// allocation against the balances, the quantity check, the saves that replace the day's rows,
// the editing's spread of a required fund and its trim, and the release question.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "holdings/collateral/collateral_fixture.h"
#include "holdings/depository/FrmPledgeManagement.h"
#include "holdings/depository/pledge.h"
#include "platform/ui/messages.h"

namespace {

using depository::AllocationChoice;
using depository::AllocationRow;
using depository::EditingRow;

// Holdings count up to this day, while prices come from the day before. Keeping the two dates
// apart reveals a query that uses the wrong one: scrip 100 closes at 300 on the rate date and at
// 999 on the holding date.
const QDate kHolding(2027, 1, 15);
const QDate kRates(2027, 1, 14);

// Gives each test the same small market: one bank accepting three scrips, and three clients with a
// debit, a credit and no ledger balance. The helpers insert holdings or pledges directly and read
// the results back as text, so the expected lists can be worked out by hand from the rows of
// SetUp.
class Pledge : public collateraltest::CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        // Has to come before the deletes, because DEMATLGR_PLG is among the tables emptied and a
        // DELETE on a missing table fails.
        depository::ensurePledgeTable();
        for (const char* table : {"DEMATLGR", "DEMATLGR_PLG", "PLEDGEBANKDETAIL", "PARTYTRN", "RATEFILE", "CLGRATE"}) sql("DELETE FROM " + t(table));
        // BANK2 is a pledge bank too but gets no scrips, which serves the case of an empty grid.
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1) VALUES "
            "('BANK1', 'First Pledge Bank', 'Current Assets', 'Pledge Bank Accounts'), ('BANK2', 'Other Bank', 'Current Assets', 'Pledge Bank Accounts')");
        // The account number contains the client code, for example 1000C1, so a saved pledge row
        // shows whose depository account was copied into it.
        for (const char* c : {"C1", "C2", "C3"}) party(c, "IN300001", QString("1000") + c);
        scrip("050", "AA0", "AA0", "EQ", "INE050");
        scrip("100", "AAA", "AAA", "EQ", "INE100");
        scrip("200", "BBB", "BBB", "EQ", "INE200");
        for (const char* s : {"050", "100", "200"}) sql("INSERT INTO " + t("PLEDGEBANKDETAIL") + " VALUES ('BANK1', ?)", {s});
        // The closing rate of one scrip, the clearing rate of the other; AA0 has none.
        sql("INSERT INTO " + t("RATEFILE") + " (RATE_CODE, RDATE, CLOS) VALUES ('100', ?, 300), ('100', ?, 999)", {kRates, kHolding});
        sql("INSERT INTO " + t("CLGRATE") + " (CLG_SCRIPCD, CDATE, CLG_RATE) VALUES ('200', ?, 500)", {kRates});
        held("C1", "050", 4);
        held("C1", "100", 2);
        held("C1", "200", 10);
        held("C2", "100", 5);
        held("C3", "200", 3);
        // Were this row counted, C1 would show 60 of scrip 200 instead of 10.
        held("C1", "200", 50, kHolding.addDays(1));  // after the holding date
        // C1 nets to a debit of 1,200 - 200 = 1,000, shown as -1000; C2 has a credit of 500 and C3
        // no rows. The NULL halves must count as zero, since DEBIT - CREDIT on such a row would
        // itself be NULL.
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, DEBIT, CREDIT) VALUES ('C1', 1200, NULL), ('C1', NULL, 200), ('C2', NULL, 500)");
    }
    // The default day lies three days before the holding date, so a holding counts unless a test
    // passes a later day.
    static void held(const QString& client, const QString& scrip, int qty, const QDate& day = kHolding.addDays(-3)) {
        sql("INSERT INTO " + t("DEMATLGR") + " (CLIENTCD, TRXTYPE, CLIENTTO, SCRIPCD, DDATE, DEBIT) VALUES ('BEN', 'B', ?, ?, ?, ?)",
            {client, scrip, day, qty});
    }
    // The filter is a value handed to the query, not a caption, so its spelling matters. The
    // multiplier stays text because checking it is part of what is tested.
    static AllocationChoice choice(const QString& filter = "Debetors", const QString& multiplier = "1") {
        return AllocationChoice{"BANK1", kHolding, kRates, {}, {}, filter, multiplier};
    }
    // "client scrip quantity rate balance -> trf" of each row after Auto Allocate.
    static QStringList allocated(const AllocationChoice& c) {
        QList<AllocationRow> rows = depository::showAllocation(c);
        // Fills trfQty in the rows it is given, so it has to run between loading the rows and
        // printing them.
        depository::autoAllocate(rows);
        QStringList out;
        // A missing balance prints as "-", which keeps a client without ledger rows apart from one
        // whose balance is 0.00.
        for (const AllocationRow& r : rows)
            out << QString("%1 %2 %3 %4 %5 -> %6")
                       .arg(r.client, r.scrip, db::decimalToText(r.quantity), db::decimalToText(r.rate, 2),
                            r.balance ? db::decimalToText(*r.balance, 2) : QString("-"), db::decimalToText(r.trfQty));
        return out;
    }
    // Sorted by client, scrip and quantity, not by account, so rows of different accounts can
    // alternate in the expected lists.
    static QStringList pledged() {
        return rows("SELECT CLIENTCD, ACNO, CLIENTTO, SCRIPCD, DEBIT FROM " + t("DEMATLGR_PLG") + " ORDER BY CLIENTTO, SCRIPCD, DEBIT");
    }
    static void pledge(const QString& bene, const QString& acNo, const QString& client, const QString& scrip, int qty) {
        sql("INSERT INTO " + t("DEMATLGR_PLG") + " (DDATE, CLIENTCD, ACNO, CLIENTTO, SCRIPCD, DEBIT) VALUES (?, ?, ?, ?, ?, ?)",
            {kHolding, bene, acNo, client, scrip, qty});
    }
};

// The multiplier is already in the balance shown. At 1.5 the debit becomes 1,500: scrip 100 covers
// 2 x 300 = 600, and the remaining 900 / 500 = 1.8 is rounded up to 2 shares. For C2, 500 / 300 is
// likewise rounded up to 2, within the 5 held.
TEST_F(Pledge, AutoAllocateCoversEachClientsBalanceScripByScrip) {
    struct Case {
        const char* name;
        AllocationChoice c;
        QStringList rows;
    } cases[] = {
        // Debit 1,000: the scrip without a rate gets 0 and passes the requirement on; 2 x 300
        // leaves 400, then one share of 500.
        {"debtors at multiplier 1", choice(), {"C1 050 4 0.00 -1000.00 -> 0", "C1 100 2 300.00 -1000.00 -> 2", "C1 200 10 500.00 -1000.00 -> 1"}},
        {"a debit multiplied by 1.5", choice("Debetors", "1.5"),
         {"C1 050 4 0.00 -1500.00 -> 0", "C1 100 2 300.00 -1500.00 -> 2", "C1 200 10 500.00 -1500.00 -> 2"}},
        // A credit balance is allocated by its size, never multiplied; no ledger rows, nothing.
        {"all clients", choice("All", "1.5"),
         {"C1 050 4 0.00 -1500.00 -> 0", "C1 100 2 300.00 -1500.00 -> 2", "C1 200 10 500.00 -1500.00 -> 2",
          "C2 100 5 300.00 500.00 -> 2", "C3 200 3 500.00 - -> 0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(allocated(k.c), k.rows);
    }
    AllocationChoice one = choice("All");
    one.client = "C2";
    EXPECT_EQ(allocated(one), QStringList({"C2 100 5 300.00 500.00 -> 2"}));
    AllocationChoice other = choice();
    other.bankCode = "BANK2";
    EXPECT_TRUE(allocated(other).isEmpty()) << "a bank without scrips";
    // A decimal comma is refused instead of being read as 1.5 or cut to 1.
    EXPECT_EQ(refusal([] { depository::allocationQuery(choice("All", "1,5")); }), "Message|Dr. Multiplier must be a number");
}

// Both limits are allowed: 0 and the full quantity return an empty text, which means accepted.
TEST_F(Pledge, TrfQtyMustLieBetweenZeroAndTheQuantity) {
    struct Case {
        int quantity, trf;
        const char* refusal;
    } cases[] = {{10, 0, ""}, {10, 10, ""}, {10, -5, "Invalid Quantity."}, {10, 11, "Invalid Quantity."}};
    for (const Case& k : cases) EXPECT_EQ(depository::trfQtyRefusal(k.quantity, k.trf), k.refusal) << k.quantity << " " << k.trf;
}

TEST_F(Pledge, SavingTwiceKeepsOneSetOfTheAccountsRows) {
    pledge("BENCL", "OTHERAC", "C1", "100", 9);  // another account of the beneficiary client stays
    QList<AllocationRow> rows = depository::showAllocation(choice());
    depository::autoAllocate(rows);
    // The account number comes first and the client code second. Both are strings, so swapping
    // them would still compile and would save under the wrong account.
    const depository::Beneficiary bene{"12345678", "BENCL"};
    // Three rows are shown but two are saved, because scrip 050 was allocated 0.
    EXPECT_EQ(depository::saveAllocation(rows, kHolding, bene), 2);
    EXPECT_EQ(depository::saveAllocation(rows, kHolding, bene), 2);
    EXPECT_EQ(pledged(), QStringList({"BENCL|12345678|C1|100|2", "BENCL|OTHERAC|C1|100|9", "BENCL|12345678|C1|200|1"}));
    // Each saved row has a control number of its own, so two rows must give two distinct numbers.
    EXPECT_EQ(value("SELECT count(DISTINCT CONTROLNO) FROM " + t("DEMATLGR_PLG") + " WHERE ACNO = '12345678'").toInt(), 2);
    // The qualification is needed because the local list named rows hides the inherited function.
    EXPECT_EQ(DbSuite::rows("SELECT SCROLLNO, SETTNO, CREDIT, DPCODE, CLIENTDP, ISINCODE FROM " + t("DEMATLGR_PLG") + " WHERE SCRIPCD = '200'"),
              QStringList({"PLG|NNPLG|0|IN300001|1000C1|INE200"}));
}

TEST_F(Pledge, EditingSpreadsTheFundAndTrimsOnlyTheRowsScrip) {
    struct Case {
        const char* fund;
        const char* required;
    } cases[] = {{"2500", "2000 500 0"}, {"0", "0 0 0"}, {"9999999999", "2000 1000 400"}};
    for (const Case& k : cases) {
        // Built anew for each case, since the spread writes into the rows. A fund of 2,500 gives A
        // its full 2,000, B the remaining 500 and C nothing; a fund beyond the total of 3,400
        // stops at what each row has available.
        QList<EditingRow> rows{{"A", {}, {}, 2000, 0}, {"B", {}, {}, 1000, 0}, {"C", {}, {}, 400, 0}};
        depository::autoAllocateEditing(rows, db::decimalFromText(k.fund));
        QStringList got;
        for (const EditingRow& r : rows) got << db::decimalToText(r.required);
        EXPECT_EQ(got.join(' '), k.required) << k.fund;
    }

    // Scrip 100 at 300: the account's rows worth 3,000, 1,500 and 600 under a Required Value of
    // 3,600: the first whole, the second cut to ceil(600 / 300) = 2, the third released; the
    // other account's row of the scrip and the other scrip, kept whole, stay.
    pledge("BENCL", "12345678", "C1", "100", 10);
    pledge("BENCL", "12345678", "C2", "100", 5);
    pledge("BENCL", "12345678", "C3", "100", 2);
    pledge("BENX", "999", "C1", "100", 4);
    pledge("BENCL", "12345678", "C1", "200", 7);
    // One row per scrip across the accounts: scrip 100 has 10 + 5 + 2 + 4 = 21 shares at 300, or
    // 6,300, including the four of BENX.
    const QList<EditingRow> shown = depository::showEditing(kHolding, kRates);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].scrip + " " + db::decimalToText(shown[0].available, 2), "100 6300.00");
    EXPECT_EQ(shown[1].scrip + " " + db::decimalToText(shown[1].available, 2), "200 3500.00");
    QList<EditingRow> edit = shown;
    edit[0].required = 3600;
    // Scrip 200 is given its full value because a required value of 0 counts as a release, and
    // this step expects none.
    edit[1].required = edit[1].available;
    EXPECT_EQ(depository::releasesOf(edit), 0);
    depository::saveEditing(edit, kHolding, kRates, {"12345678", "BENCL"});
    EXPECT_EQ(pledged(), QStringList({"BENX|999|C1|100|4", "BENCL|12345678|C1|100|10", "BENCL|12345678|C1|200|7",
                                      "BENCL|12345678|C2|100|2"}));
    // The list is reused without loading it again, so its available value is still 6,300 although
    // 16 shares worth 4,800 remain.
    edit[0].required = 0;
    EXPECT_EQ(depository::releasesOf(edit), 1);
    depository::saveEditing(edit, kHolding, kRates, {"12345678", "BENCL"});
    EXPECT_EQ(pledged(), QStringList({"BENCL|12345678|C1|200|7"})) << "a release takes the scrip's rows of every account";
}

TEST_F(Pledge, WindowAllocatesChecksAndAsksBeforeReleasing) {
    sql("INSERT INTO " + t("SUBCLIENT") + " (DPCODE, DPACNO, CLIENTCD, ACCOUNT_TYPE) VALUES ('IN300999', '12345678', 'BENCLIENT1', 'BEN'), "
        "('IN300998', '1', 'NOTBEN', 'POOL')");
    // Declared before the window, so that it is in place for anything shown from the constructor
    // on.
    ui::Recorder rec;
    FrmPledgeManagement w;
    EXPECT_EQ(w.PledgeBankCode, "BANK1");
    EXPECT_EQ(w.findChild<QComboBox*>("CmbBenCode")->currentText(), "IN300999  12345678  BENCLIENT1");
    EXPECT_EQ(w.BeneAcNo + "|" + w.BeneClientCode, "12345678|BENCLIENT1");
    w.findChild<QLineEdit*>("TxtRateDate")->setText("14-01-2027");
    w.findChild<QLineEdit*>("txtHoldingDate")->setText("15-01-2027");
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    w.findChild<QPushButton*>("Command1")->click();
    ASSERT_EQ(grid->rowCount(), 3);
    w.findChild<QPushButton*>("Command5")->click();
    // Column 6 holds the quantity to transfer, and row 2 is scrip 200 of C1.
    EXPECT_EQ(grid->item(2, 6)->text(), "1");
    // Setting the text raises the grid's change signal at once, so the check has already run when
    // the next line reads the cell. A refused entry becomes 0, not the earlier 1.
    grid->item(2, 6)->setText("-5");
    EXPECT_EQ(grid->item(2, 6)->text(), "0");
    // Row 1 holds 2 shares, so 3 is over the limit.
    grid->item(1, 6)->setText("3");
    EXPECT_EQ(grid->item(1, 6)->text(), "0");
    grid->item(2, 6)->setText("4");
    w.findChild<QPushButton*>("Command6")->click();
    EXPECT_EQ(pledged(), QStringList({"BENCLIENT1|12345678|C1|200|4"}));

    w.findChild<QPushButton*>("Command9")->click();
    auto* editing = w.findChild<QTableWidget*>("Grid2");
    ASSERT_EQ(editing->rowCount(), 1);
    // Four shares at 500. No required value is entered afterwards, so saving treats the scrip as a
    // release and asks.
    EXPECT_EQ(editing->item(0, 4)->text(), "2000.00");
    // The answer has to be set before the click, because the question is asked while the click is
    // being handled.
    rec.answer(QMessageBox::No);
    w.findChild<QPushButton*>("Command7")->click();
    EXPECT_EQ(pledged().size(), 1) << "No changes nothing";
    rec.answer(QMessageBox::Yes);
    w.findChild<QPushButton*>("Command7")->click();
    EXPECT_TRUE(pledged().isEmpty());
    EXPECT_EQ(rec.texts(), QStringList({"Invalid Quantity.", "Invalid Quantity.", "1Record Save Successfully",
                                        "Release 1 pledged scrip(s) of 15-01-2027?", "Release 1 pledged scrip(s) of 15-01-2027?"}));
    EXPECT_EQ(rec.shown().at(3).title, "Confirm");
}

}  // namespace
