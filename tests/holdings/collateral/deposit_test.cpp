// The security deposit entry: the checks of a save in their order, the rows of a receipt and of
// an issue, and the issue check against the balance as it stands at the save.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "collateral_fixture.h"
#include "holdings/collateral/Secdeposentry.h"
#include "holdings/collateral/deposit_ledger.h"
#include "platform/ui/messages.h"

namespace {

using collateral::DepositEntry;

// Saves deposit entries both by calling saveDeposit directly and by filling in the window, then
// compares the SECURITYDEPOSIT rows that result. The direct tests start from one valid entry,
// receipt(), and change it. The window test also records the messages shown, and it changes the
// ledger between showing the stock and saving.
class Deposit : public collateraltest::CollateralSuite {
protected:
    // C1 carries the same depository id and account that receipt() names. P1 and P2 exist as
    // parties so they can serve as pledge codes, while "NOPE" is never seeded and so gives
    // "Invalid Code".
    void SetUp() override {
        CollateralSuite::SetUp();
        party("C1", "IN300001", "10000001");
        party("P1");
        party("P2");
        scrip("S1", "Scrip One", "ONE", "EQ", "INE000000001");
    }
    // A valid entry with one pledge code: qty1 equals qty, and pledge2 and qty2 stay unset. The
    // date is typed day first and is stored as 2026-12-16.
    static DepositEntry receipt() {
        DepositEntry e;
        e.marketType = "F&O";
        e.date = "16-12-2026";
        e.client = "C1";
        e.dpId = "IN300001";
        e.dpAccount = "10000001";
        e.scrip = "S1";
        e.delivery = "Demat";
        e.qty = "100";
        e.refNo = "R1";
        e.purpose = "MARGIN";
        e.pledge1 = "P1";
        e.qty1 = "100";
        return e;
    }
    static QStringList ledger() {
        return rows("SELECT CLIENTCD, SCRIPCD, TRXDATE, PQTYDEBIT, PQTYCREDIT, DQTYDEBIT, DQTYCREDIT, REFNO, MKTTYPE, SEC_DPID, "
                    "SEC_DPCLIENTID, PURPOSE, CONTROLNO FROM " + t("SECURITYDEPOSIT") + " ORDER BY CLIENTCD");
    }
};

TEST_F(Deposit, RefusalsComeInTheirOrderAndWriteNothing) {
    // Most cases break more than one thing, so the expected message shows which check runs first.
    // With pledge1 empty and qty2 at "5", for example, the first pledge code is reported before
    // the second. The issue case meets an empty ledger, so 100 exceeds a stock of nothing before
    // its empty pledge code is looked at. The last case splits 100 into 30 + 69 = 99.
    const struct {
        std::function<void(DepositEntry&)> change;
        const char* message;
        collateral::EntryField focus;
    } cases[] = {
        {[](DepositEntry& e) { e.qty = ""; e.client = ""; }, "No Security Deposited in the Stock to Issue", collateral::EntryField::Stays},
        {[](DepositEntry& e) { e.date = "31-02-2026"; e.client = ""; }, "Invalid Date", collateral::EntryField::Date},
        {[](DepositEntry& e) { e.client = ""; e.scrip = ""; }, "Please Specify Client Code", collateral::EntryField::Stays},
        {[](DepositEntry& e) { e.scrip = ""; e.pledge1 = ""; }, "Please Specify Scrip Code", collateral::EntryField::Stays},
        {[](DepositEntry& e) { e.issued = true; e.pledge1 = ""; }, "Qty Can't Be Greater then Stock Qty", collateral::EntryField::Stays},
        {[](DepositEntry& e) { e.pledge1 = ""; e.qty2 = "5"; }, "Pledge Code is missing", collateral::EntryField::Pledge1},
        {[](DepositEntry& e) { e.pledge1 = "NOPE"; }, "Invalid Code", collateral::EntryField::Pledge1},
        {[](DepositEntry& e) { e.qty2 = "5"; }, "Pledge Code2 is missing", collateral::EntryField::Pledge2},
        {[](DepositEntry& e) { e.pledge2 = "P2"; e.qty1 = "1"; }, "Qty for Pledge Code2 is missing", collateral::EntryField::Qty2},
        {[](DepositEntry& e) { e.pledge2 = "NOPE"; e.qty2 = "1"; }, "Invalid Code", collateral::EntryField::Pledge2},
        {[](DepositEntry& e) { e.pledge2 = "P2"; e.qty1 = "30"; e.qty2 = "69"; }, "Qty Mismatch ", collateral::EntryField::Qty1},
    };
    for (const auto& c : cases) {
        DepositEntry e = receipt();
        c.change(e);
        const auto refused = collateral::saveDeposit(e);
        // saveDeposit returns an empty optional when the entry was saved. The assert stops here
        // because the next lines dereference the result.
        ASSERT_TRUE(refused.has_value()) << c.message;
        EXPECT_EQ(refused->text, c.message);
        EXPECT_EQ(refused->focus, c.focus) << c.message;
    }
    // Checked once after the loop, so a row written by any one of the refused saves would show.
    EXPECT_TRUE(ledger().isEmpty());
}

TEST_F(Deposit, ReceiptAndSplitIssueWriteTheirRowsWithEveryColumn) {
    ASSERT_FALSE(collateral::saveDeposit(receipt()));
    // A demat receipt fills the DQTY columns: the client is credited with 100 and the pledge
    // account debited with the same 100, both rows carrying the same reference details.
    EXPECT_EQ(ledger(), QStringList({
                            "C1|S1|2026-12-16|0|0|0|100|R1|F&O|IN300001|10000001|MARGIN|<null>",
                            "P1|S1|2026-12-16|0|0|100|0|R1|F&O|IN300001|10000001|MARGIN|<null>",
                        }));
    sql("DELETE FROM " + t("SECURITYDEPOSIT"));
    // The opening stock is 60 physical under Capital. It has no TRXDATE, which is how the query
    // below separates it from the rows of the save.
    sql("INSERT INTO " + t("SECURITYDEPOSIT") + " (CLIENTCD, SCRIPCD, MKTTYPE, PQTYCREDIT) VALUES ('C1', 'S1', 'Capital', 60)");
    DepositEntry issue = receipt();
    issue.marketType = "Capital";
    issue.issued = true;
    issue.delivery = "Physical";
    // Exactly the whole stock, which is still allowed, and split 40 + 20 to match the two pledge
    // quantities.
    issue.qty = "60";
    issue.qty1 = "40";
    issue.pledge2 = "P2";
    issue.qty2 = "20";
    ASSERT_FALSE(collateral::saveDeposit(issue));
    // An issue reverses the sides of a receipt, and physical delivery moves the figures to the
    // PQTY columns: the client is debited with 60, P1 credited with 40 and P2 with 20.
    EXPECT_EQ(rows("SELECT CLIENTCD, PQTYDEBIT, PQTYCREDIT, DQTYDEBIT, DQTYCREDIT, MKTTYPE FROM " + t("SECURITYDEPOSIT") +
                   " WHERE TRXDATE IS NOT NULL ORDER BY CLIENTCD"),
              QStringList({"C1|60|0|0|0|Capital", "P1|0|40|0|0|Capital", "P2|0|20|0|0|Capital"}));
    // The client's holding is spent; the counter accounts' rows never count towards it.
    EXPECT_EQ(db::decimalToText(collateral::stockOf("C1", "S1", "Capital")->physical), "0");
}

TEST_F(Deposit, IssueIsCheckedAgainstTheBalanceAtTheSave) {
    sql("INSERT INTO " + t("SECURITYDEPOSIT") + " (CLIENTCD, SCRIPCD, MKTTYPE, DQTYCREDIT) VALUES ('C1', 'S1', 'F&O', 100)");
    ui::Recorder rec;
    Secdeposentry w;
    w.findChild<QLineEdit*>("Text2")->setText("C1");
    w.findChild<QLineEdit*>("Text6")->setText("S1");
    w.findChild<QRadioButton*>("Option4")->setChecked(true);
    // Text8 now holds the stock as of this moment; the row inserted below does not change the box.
    w.showStock();
    EXPECT_EQ(w.findChild<QLineEdit*>("Text8")->text(), "100");
    // Another workstation issues 60 of the 100 meanwhile.
    sql("INSERT INTO " + t("SECURITYDEPOSIT") + " (CLIENTCD, SCRIPCD, MKTTYPE, DQTYDEBIT) VALUES ('C1', 'S1', 'F&O', 60)");
    // 50 fits the 100 on display but not the 100 - 60 = 40 left in the table, so the refusal
    // proves that the save reads the balance again.
    w.findChild<QLineEdit*>("Text9")->setText("50");
    w.findChild<QLineEdit*>("Text12")->setText("P1");
    w.findChild<QLineEdit*>("Text13")->setText("50");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Qty Can't Be Greater then Stock Qty"}));
    // The two rows are the ones inserted by this test; the refused save added none.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SECURITYDEPOSIT")).toInt(), 2);
    // A quantity its columns cannot hold is refused by its box's name before anything is read or written.
    rec.clear();
    // Fifteen digits, one more than the column takes before the point.
    w.findChild<QLineEdit*>("Text15")->setText("100000000000000");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Qty (Pledge Code2) holds at most 14 digits before the point"}));
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SECURITYDEPOSIT")).toInt(), 2);
    w.findChild<QLineEdit*>("Text15")->clear();
    // 40 is what is left: that goes, with the market type the options show.
    w.findChild<QLineEdit*>("Text9")->setText("40");
    // The pledge quantity has to follow the new quantity, or the save would stop at the mismatch
    // check.
    w.findChild<QLineEdit*>("Text13")->setText("40");
    w.Save();
    EXPECT_EQ(rec.texts().last(), "Scrip Successfully Created");
    // The inserted rows have no TRXDATE, so the filter leaves just the saved pair. The reference
    // box was not filled in and is stored as null.
    EXPECT_EQ(rows("SELECT CLIENTCD, DQTYDEBIT, DQTYCREDIT, MKTTYPE FROM " + t("SECURITYDEPOSIT") + " WHERE REFNO IS NULL AND TRXDATE IS NOT NULL ORDER BY CLIENTCD"),
              QStringList({"C1|40|0|F&O", "P1|0|40|F&O"}));
    // A successful save empties the client box.
    EXPECT_EQ(w.findChild<QLineEdit*>("Text2")->text(), "");
}

}  // namespace
