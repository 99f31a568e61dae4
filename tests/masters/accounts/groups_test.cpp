// The group tree: codes and numbers, stored names, refusals, deletes, the lock shared by two
// workstations, and the two group windows.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "accounts_fixture.h"
#include "common/day_lock.h"
#include "common/refusal.h"
#include "masters/accounts/account_groups.h"
#include "masters/accounts/grouphelp.h"
#include "masters/accounts/groupmst.h"
#include "platform/ui/messages.h"

using namespace accounts;

namespace accountstest {
namespace {

// Starts with an empty group table, so each test builds its own tree and can state the exact codes
// it expects.
class Groups : public AccountsDb {
protected:
    // A main group has a null SUBGROUP, and NULLS FIRST lists it ahead of its own sub groups.
    static QStringList table() {
        return rows("SELECT GROUPCD, SUBGROUP, GROUPDES FROM " + t("GROUPMAST") + " ORDER BY GROUPCD, SUBGROUP NULLS FIRST");
    }
};

// A new number is one above the highest in use, so numbers can be used again after a delete.
TEST_F(Groups, CodesAndNumbersAreDrawnFromTheHighestAndNamesStoredInInitialCapitals) {
    EXPECT_FALSE(addSubGroup("Current Assets", "bank"));  // an empty table has no group to add under
    addMainGroup("current assets");
    addMainGroup("CURRENT LIABILITIES");
    EXPECT_TRUE(addSubGroup("Current Assets", "cash in hand"));
    EXPECT_TRUE(addSubGroup("Current Assets", "bank accounts"));
    EXPECT_TRUE(addSubGroup("Current Assets", "deposits"));
    // Deleting number 3 leaves 2 as the highest, so the next sub group, "Loans Given", gets 3
    // again.
    EXPECT_TRUE(delgroup("Deposits"));
    EXPECT_TRUE(addSubGroup("Current Assets", "loans given"));
    EXPECT_EQ(table(), QStringList({"1|<null>|Current Assets", "1|1|Cash In Hand", "1|2|Bank Accounts", "1|3|Loans Given",
                                    "2|<null>|Current Liabilities"}));
    EXPECT_EQ(mainGroupOf("Bank Accounts"), "Current Assets");
    EXPECT_EQ(subGroupsOf("Current Assets").size(), 3);

    const QList<MainGroup> tree = groupTree(true);
    ASSERT_EQ(tree.size(), 2);
    // The order follows the sub group numbers, not the alphabet.
    EXPECT_EQ(tree.at(0).subGroups, QStringList({"Cash In Hand", "Bank Accounts", "Loans Given"}));
    EXPECT_TRUE(tree.at(1).subGroups.isEmpty());
}

// A name may occur once in the whole tree: a main group may not repeat a sub group's name, nor the
// reverse, whatever the case of the letters.
TEST_F(Groups, RepeatedOrOverLongNamesAreRefusedAndMainGroupsAreNeverDeleted) {
    addMainGroup("Current Assets");
    EXPECT_TRUE(addSubGroup("Current Assets", "Cash In Hand"));
    EXPECT_EQ(refusal([] { addMainGroup("CASH IN HAND"); }), "Group Cash In Hand Already Exist");
    EXPECT_EQ(refusal([] { addSubGroup("Current Assets", "current assets"); }), "Group Current Assets Already Exist");
    // One character over the limit of 35.
    EXPECT_EQ(refusal([] { addMainGroup(QString(36, 'a')); }), "Group Name can have at most 35 characters");
    EXPECT_FALSE(delgroup("Current Assets"));
    // "Groups" is the label of the tree's root and has no row in the table.
    EXPECT_FALSE(delgroup("Groups"));
    EXPECT_EQ(table().size(), 2);

    // A description kept under two codes by an older version: look-ups by it fail as repeats.
    group(7, QVariant(), "Twice");
    group(8, QVariant(), "Twice");
    try {
        addSubGroup("Twice", "x");
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        // SQLSTATE 21000 is a cardinality violation: a subquery meant to give one row gave two.
        EXPECT_EQ(e.sqlState(), "21000");
    }
    ui::Recorder rec;
    groupmst w;
    w.findChild<QLineEdit*>("Text1")->setText("Twice");
    w.findChild<QLineEdit*>("Text2")->setText("x");
    w.addsub();
    // The window turns the same database error into a message instead of letting it escape.
    EXPECT_EQ(rec.texts(), QStringList{"Duplicate Entry Exist in Data!"});
    // Two groups from the start and the two "Twice" rows; "x" was not added.
    EXPECT_EQ(table().size(), 4);
}

// The code is drawn as the highest plus one, so two adds at once could read the same highest. The
// lock makes the second one refuse.
TEST_F(Groups, TwoWorkstationsAddingAtOnceNeverDrawTheSameCode) {
    addMainGroup("Current Assets");
    {
        // The lock needs a second connection to stand for the other workstation, as addMainGroup
        // works on the suite's own.
        QSqlDatabase other = secondConnection("groups_other");
        // The other workstation is in the middle of its add, holding the numbering lock.
        db::Transaction tx(other);
        ASSERT_TRUE(common::tryLockRun(other, owner(), "NUMBERS|GROUPMAST"));
        db::execute(other, "INSERT INTO " + t("GROUPMAST") + " (GROUPCD, GROUPDES) SELECT max(GROUPCD) + 1, 'Fixed Assets' FROM " + t("GROUPMAST"));
        // Refused at once instead of waiting, which matters here: the lock is released by this
        // same thread, so waiting would never end.
        EXPECT_EQ(refusal([] { addMainGroup("Investments"); }), "A group is being added on another workstation. Try again in a moment.");
        tx.commit();
    }
    // Comes after the block so that the QSqlDatabase object is gone; Qt warns when a connection is
    // removed while still in use.
    db::closeConnection("groups_other");
    addMainGroup("Investments");
    // "Investments" gets 3, as the committed "Fixed Assets" took 2. The refused attempt used up no
    // code.
    EXPECT_EQ(table(), QStringList({"1|<null>|Current Assets", "2|<null>|Fixed Assets", "3|<null>|Investments"}));
}

TEST_F(Groups, GroupMasterWindowAddsUnderTheClickedNodeAndRefusesSubGroupsOfSubGroups) {
    group(1, QVariant(), "Current Assets");
    group(1, 1, "Cash In Hand");
    ui::Recorder rec;
    groupmst w;
    auto* tree = w.findChild<QTreeWidget*>("TreeView1");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Groups");
    QTreeWidgetItem* main = root->child(0);
    QTreeWidgetItem* sub = main->child(0);
    EXPECT_EQ(sub->text(0), "Cash In Hand");

    // Selecting a node decides what an add works under, and a sub group cannot have sub groups of
    // its own.
    tree->setCurrentItem(sub);
    EXPECT_EQ(w.findChild<QLabel*>("Label2")->text(), "Sub Group");
    w.findChild<QLineEdit*>("Text2")->setText("petty cash");
    w.addsub();
    EXPECT_EQ(rec.texts(), QStringList{"Can't Add Sub Group Of a Sub Group"});
    // The typed name stays after a refusal, so it can be used for the next attempt.
    EXPECT_EQ(w.findChild<QLineEdit*>("Text2")->text(), "petty cash");
    // "Main Group" chosen: the same click adds a main group.
    w.findChild<QRadioButton*>("Option2")->setChecked(true);
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Main Group Name");
    w.addsub();
    EXPECT_EQ(table().last(), "2|<null>|Petty Cash");
    EXPECT_EQ(w.findChild<QLineEdit*>("Text2")->text(), "");

    // The node is fetched from the tree again instead of reusing the pointer taken before the add.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    w.delgroup();
    EXPECT_EQ(rec.texts().last(), "Not  Sub Group For Deletion ");
    EXPECT_EQ(table().size(), 3);
}

TEST_F(Groups, GroupPickerSelectsSubGroupsOnlyAndExitHandsBackNothing) {
    group(1, QVariant(), "Current Assets");
    // Inserted with number 2 ahead of number 1, so the picker's order cannot come from the order
    // of insertion.
    group(1, 2, "Bank Accounts");
    group(1, 1, "Cash In Hand");
    ui::Recorder rec;
    // Queued first, because pick() does not return until the window closes. A main group is
    // refused with the window left open, then a sub group is accepted and closes it.
    whenShown([](QDialog* d) {
        auto* tree = d->findChild<QTreeWidget*>("TreeView1");
        ASSERT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Cash In Hand");  // by number
        tree->setCurrentItem(tree->topLevelItem(0));
        d->findChild<QPushButton*>("Command1")->click();
        EXPECT_TRUE(d->isVisible());
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        d->findChild<QPushButton*>("Command1")->click();
    });
    const auto picked = grouphelp::pick(nullptr);
    ASSERT_TRUE(picked);
    // Despite its name, the GroupCd field holds the group's description, not a number.
    EXPECT_EQ(picked->value("GroupCd").toString(), "Bank Accounts");
    EXPECT_EQ(rec.texts(), QStringList{"Main Group Can't Be Selected"});

    whenShown([](QDialog* d) { d->findChild<QPushButton*>("Command3")->click(); });
    // Leaving by the exit button gives an empty result, which callers must tell apart from a
    // picked group.
    EXPECT_FALSE(grouphelp::pick(nullptr));
}

}  // namespace
}  // namespace accountstest
