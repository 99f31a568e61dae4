// Lists replaced as a whole: a user's groups, an account's remarks, the narrations.

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

#include "accounts_fixture.h"
#include "common/lookups.h"
#include "common/refusal.h"
#include "masters/accounts/GroupHelp_Opbal.h"
#include "masters/accounts/NarrMst.h"
#include "masters/accounts/RmksAdd.h"
#include "masters/accounts/remarks_narrations.h"
#include "masters/accounts/user_groups.h"
#include "platform/ui/messages.h"

using namespace accounts;

namespace accountstest {
namespace {

using Lists = AccountsDb;

// Drives the save and load functions for three stored lists and then reads the tables back with
// plain SQL, so what is checked is what reached the database. Where a window is tested, it opens
// over the same rows, its controls are found by object name, and a Recorder made before it
// collects the messages it shows. Saving replaces the earlier list of that owner, so the tests
// save twice or save an empty list to show that rows neither pile up nor linger.
TEST_F(Lists, AUsersGroupsAreReplacedWholeUnderTheUpperCasedName) {
    group(1, QVariant(), "Current Assets");
    group(1, 1, "Bank Accounts");
    group(2, QVariant(), "Current Liabilities");
    // A row of another user, there to show that replacing CLERK's list leaves it alone.
    sql("INSERT INTO " + t("OPBALUSERFILE") + " VALUES ('OTHER', '1', 'Current Assets')");
    QList<UserGroup> g = userGroups(HeadsTable::OpeningBalance, "clerk");
    ASSERT_EQ(g.size(), 2);  // main groups only
    EXPECT_FALSE(g.at(0).ticked || g.at(1).ticked);
    for (UserGroup& u : g) u.ticked = u.code == "1";
    saveUserGroups(HeadsTable::OpeningBalance, "clerk", g);
    // What was just loaded is saved again under other casings. Had case mattered, CLERK would load
    // no ticks or end with two rows.
    saveUserGroups(HeadsTable::OpeningBalance, "Clerk", userGroups(HeadsTable::OpeningBalance, "CLERK"));
    EXPECT_EQ(rows("SELECT USERID, GROUPCODE, GROUPDES FROM " + t("OPBALUSERFILE") + " ORDER BY USERID"),
              QStringList({"CLERK|1|Current Assets", "OTHER|1|Current Assets"}));
    EXPECT_TRUE(common::HasOpBalGroupRight("Current Assets", "CLERK"));
    EXPECT_EQ(count("VOUUSERFILE"), 0);

    // Refusals come before anything is deleted.
    EXPECT_EQ(refusal([&] { saveUserGroups(HeadsTable::OpeningBalance, "", {}); }), "Please Specify the Logon Name");
    // Eleven characters, one over the limit.
    EXPECT_EQ(refusal([&] { saveUserGroups(HeadsTable::OpeningBalance, "clerkclerk1", {}); }),
              "Logon Name can have at most 10 characters");
    EXPECT_EQ(count("OPBALUSERFILE"), 2);
    // An empty list is valid and clears the user: two rows become one, that of OTHER.
    saveUserGroups(HeadsTable::OpeningBalance, "clerk", {});
    EXPECT_EQ(count("OPBALUSERFILE"), 1);
}

TEST_F(Lists, UserGroupWindowGrowsPastFourteenGroupsAndSelectAllTicksOnlyGroups) {
    // Numbers are padded to two digits so that names sort in the same order as codes.
    for (int i = 1; i <= 16; ++i) group(i, QVariant(), QString("Group %1").arg(i, 2, 10, QChar('0')));
    ui::Recorder rec;
    GroupHelp_Opbal w(nullptr, "clerk");
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    EXPECT_EQ(grid->rowCount(), 16);
    w.findChild<QCheckBox*>("Check1")->setChecked(true);
    w.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(count("OPBALUSERFILE", "USERID = 'CLERK'"), 16);

    sql("DELETE FROM " + t("GROUPMAST") + " WHERE GROUPCD > 3");
    GroupHelp_Opbal few(nullptr, "CLERK");
    auto* g2 = few.findChild<QTableWidget*>("Grid1");
    // With three groups the grid still has 14 rows, so 11 of them are blank.
    EXPECT_EQ(g2->rowCount(), 14);
    EXPECT_EQ(g2->item(0, 1)->checkState(), Qt::Checked);
    // Ticking and unticking must pass over the blank rows: rows() still gives three groups, now
    // all unticked.
    few.findChild<QCheckBox*>("Check1")->setChecked(true);
    few.findChild<QCheckBox*>("Check1")->setChecked(false);
    EXPECT_EQ(few.rows().size(), 3);
    for (const UserGroup& u : few.rows()) EXPECT_FALSE(u.ticked);
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(Lists, RemarksRoundTripAndAnOverLongLineLeavesTheStoredListWhole) {
    sql("DROP TABLE " + t("RMKDETAIL"));
    ensureRemarksTable();  // made again by the window when missing
    saveRemarks("BANK1", {"FIRST LINE", "", "O'BRIEN SIGNS"});
    EXPECT_EQ(loadRemarks("BANK1"), QStringList({"FIRST LINE", "O'BRIEN SIGNS"}));
    // Saving the loaded list again must not append: the count stays 2.
    saveRemarks("BANK1", loadRemarks("BANK1"));
    EXPECT_EQ(count("RMKDETAIL"), 2);

    // The valid line comes first, so a save that wrote line by line would have lost the old list
    // before meeting the 21 characters.
    EXPECT_THAT(refusal([] { saveRemarks("BANK1", {"SHORT", QString(21, 'X')}); }).toStdString(),
                ::testing::HasSubstr("longer than 20"));
    EXPECT_EQ(refusal([] { saveRemarks("", {"A"}); }), "A/c Code is Missing");
    EXPECT_EQ(loadRemarks("BANK1"), QStringList({"FIRST LINE", "O'BRIEN SIGNS"}));
    // A list of nothing but blanks stores no row and so clears the account.
    saveRemarks("BANK1", {"", ""});
    EXPECT_EQ(count("RMKDETAIL"), 0);

    // The window: stored rows, one added, saved.
    saveRemarks("BANK1", {"KEPT"});
    ui::Recorder rec;
    RmksAdd w(nullptr, "BANK1");
    auto* fp = w.findChild<QTableWidget*>("fp");
    ASSERT_EQ(fp->rowCount(), 1);
    w.AddRows();
    fp->item(1, 0)->setText("ADDED");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList{"Successfully Saved"});
    EXPECT_EQ(loadRemarks("BANK1"), QStringList({"KEPT", "ADDED"}));
}

TEST_F(Lists, NarrationsAreSavedWholeAndTheGridKeepsAnEmptyRow) {
    EXPECT_EQ(narrationGridRows(0), 7);
    // Eight narrations need nine rows, one being free for typing; below that the minimum of seven
    // holds.
    EXPECT_EQ(narrationGridRows(8), 9);
    // The blank is dropped but the repeated text is kept, so four entries give three rows.
    saveNarrations({"BEING CASH PAID", "", "O'NEIL FEES", "BEING CASH PAID"});
    EXPECT_EQ(count("NARRATION"), 3);
    EXPECT_THAT(refusal([] { saveNarrations({"OK", QString(101, 'N')}); }).toStdString(), ::testing::HasSubstr("longer than 100"));
    EXPECT_EQ(count("NARRATION"), 3);

    ui::Recorder rec;
    NarrMst w;
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    EXPECT_EQ(grid->rowCount(), 7);
    // Stored narrations fill rows 0 to 2, so the cursor waits on the first free row.
    EXPECT_EQ(grid->currentRow(), 3);
    // The row is found by its text, so the test does not depend on the grid's order.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == "BEING CASH PAID") grid->setCurrentCell(r, 0);
    w.DeleteRow();
    EXPECT_EQ(count("NARRATION"), 3);  // the table changes at Save
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList{"Narration Saved Successfully"});
    // One of the two equal narrations is left: deleting takes the current row, not all rows with
    // its text.
    EXPECT_EQ(rows("SELECT NARRATION FROM " + t("NARRATION") + " ORDER BY 1"), QStringList({"BEING CASH PAID", "O'NEIL FEES"}));
}

}  // namespace
}  // namespace accountstest
