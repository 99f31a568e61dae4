/*
 * Follows rights edits from the editor functions through the database to the menus. A fixture
 * login writes the user's missing rows and applies them to the window, so a test logs its users in
 * to have rows to edit, logs in as admin to edit them, and logs in again to see the menus change.
 * Refusals are compared by their text. The administrator's way to the Security item has its own
 * rules, which the last two tests check, one for each scheme.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "common/session.h"
#include "platform/db/db.h"
#include "security/editors/rights_editing.h"
#include "security/users/user_rules.h"
#include "users_fixture.h"

namespace {

using security::RightsScheme;

// A single mark is dropped, even at the end, and a doubled one stands for a real ampersand: in
// &&&A the first two give one & and the third is dropped.
TEST(MenuCaptions, ShowAsTheMenuShowsThemWithoutAccessKeyMarks) {
    const std::pair<const char*, const char*> cases[] = {
        {"&Masters", "Masters"},         {"E&xit", "Exit"}, {"M&IS", "MIS"}, {"Client Master", "Client Master"},
        {"Exposure && Portfolio Report", "Exposure & Portfolio Report"}, {"&&&A", "&A"}, {"Last&", "Last"},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(security::shownCaption(stored), shown) << stored;
}

class Rights : public userstest::UsersSuite {
protected:
    // CLERK is created before the fixture copies its tables, so each test starts with this user
    // restored. It has no rights rows until it logs in.
    static void SetUpTestSuite() {
        setUpSuite([] { createUser("CLERK", "abc12"); });
    }
    // A menu item, or a top menu by its menu's name.
    bool enabled(const char* name) {
        QAction* a = main.item(name);
        if (!a)
            if (auto* m = main.findChild<QMenu*>(name)) a = m->menuAction();
        // EXPECT_NE lets the test go on, so the null check after it is still needed. An unknown
        // name fails the test even where false is expected.
        EXPECT_NE(a, nullptr) << name;
        return a && a->isEnabled();
    }
    QString rights(const char* table, const QString& user, const QString& caption) {
        return text(QString("SELECT SECTYPE FROM %1 WHERE upper(USERID) = upper(?) AND MNUNAME = ?").arg(t(table)), {user, caption});
    }
    // The grid rows of a main menu with one row's flags replaced.
    std::vector<security::RightsRow> withFlags(const QString& user, const QString& menu, const QString& name, const QString& flags) {
        // Grid rows carry shown captions, so the name to pass is Security, not &Security. A name
        // that matches nothing leaves the flags as loaded.
        auto rows = security::LoadRights5(user, menu);
        for (auto& r : rows)
            if (r.menuName == name) r.flags = flags;
        return rows;
    }
};

TEST_F(Rights, FiveFlagGridEditsReachTheMenusAtTheNextLogin) {
    loginAs("clerk", "abc12");
    EXPECT_FALSE(enabled("masters_sm4"));
    EXPECT_TRUE(enabled("menu_about"));

    loginAs("admin", "admin");
    EXPECT_EQ(security::MainMenus5().first(), "A-Masters");
    auto rows = security::LoadRights5("clerk", "A");
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[0].menuId, "A");
    EXPECT_EQ(rows[0].menuName, "Masters");
    EXPECT_EQ(rows[0].menuType, "1");
    EXPECT_EQ(rows[0].flags, "10000");
    // The menu and the item lock separately, so both rows are opened. Saving changes the table;
    // the window follows when the clerk logs in again.
    for (auto& r : rows)
        if (r.menuId == "A" || r.menuName == "Client Master") r.flags = "01100";
    security::SaveRights5("clerk", rows);
    EXPECT_EQ(rights("FOMNUFILENEW", "CLERK", "Client Master"), "01100");

    loginAs("clerk", "abc12");
    EXPECT_TRUE(enabled("menu_masters"));
    EXPECT_TRUE(enabled("masters_sm4"));
    EXPECT_FALSE(enabled("m_contspec"));
}

TEST_F(Rights, ThreeFlagEditsReachTheMenusAtTheNextLogin) {
    setScheme("N");
    // A login reads the scheme set above, so these two write the three-flag rows that the edits
    // need.
    loginAs("clerk", "abc12");
    loginAs("admin", "admin");
    EXPECT_EQ(security::RightsUsers3(), QStringList({"ADMIN", "CLERK"}));
    const auto tree = security::MenuTree3();
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree[0].name, "&Masters");
    EXPECT_EQ(tree[0].items.size(), 14);
    EXPECT_EQ(tree[0].items[3], "Client Master");

    EXPECT_EQ(security::ReadRights3("clerk", "Client Master"), QString("111"));
    // The three booleans become the flags in order, true as 1: true, true, false is stored as 110,
    // and its final 0 opens the menu.
    security::WriteRights3("clerk", "&Masters", true, true, false);
    security::WriteRights3("Clerk", "Client Master", true, false, false);
    EXPECT_EQ(security::ReadRights3("CLERK", "Client Master"), QString("100"));

    loginAs("clerk", "abc12");
    EXPECT_TRUE(enabled("menu_masters"));
    EXPECT_TRUE(enabled("masters_sm4"));
    EXPECT_FALSE(enabled("m_para"));
}

TEST_F(Rights, CopyingGivesTheTargetTheSourcesStringsExceptTheSecurityItem) {
    createUser("TELLER", "abc12");
    loginAs("clerk", "abc12");
    loginAs("teller", "abc12");
    loginAs("admin", "admin");
    // Security is opened for CLERK first, so that TELLER's unchanged 10000 shows the item was left
    // out of the copy.
    security::SaveRights5("CLERK", withFlags("CLERK", "J", "Security", "01111"));
    security::SaveRights5("CLERK", withFlags("CLERK", "A", "Client Master", "01010"));

    security::CopyRights(RightsScheme::FiveFlags, "clerk", "teller");
    EXPECT_EQ(rights("FOMNUFILENEW", "TELLER", "Client Master"), "01010");
    EXPECT_EQ(rights("FOMNUFILENEW", "TELLER", "&Security"), "10000");

    EXPECT_EQ(refusalOf([] { security::CopyRights(RightsScheme::FiveFlags, "", "teller"); }), "Both userid's are Mandatory!");
    // A user who never logged in has no rows: nothing to copy onto is a failure, not a success.
    createUser("NEWBIE", "abc12");
    EXPECT_EQ(refusalOf([] { security::CopyRights(RightsScheme::FiveFlags, "clerk", "newbie"); }), security::kNoRightsRow);
}

TEST_F(Rights, SavesThatChangeNoRowAreRefused) {
    loginAs("clerk", "abc12");
    loginAs("admin", "admin");
    // The administrator is logged in, so these refusals come from the target and not from who is
    // asking.
    EXPECT_EQ(refusalOf([] { security::SaveRights5("NEWBIE", {{"A01", "Contract Specification", "01111", "0"}}); }),
              security::kNoRightsRow);
    EXPECT_EQ(refusalOf([] { security::SaveRights5("", security::LoadRights5("CLERK", "A")); }), security::kNoRightsRow);
    EXPECT_EQ(refusalOf([] { security::LockForAllUsers("", ""); }), security::kNoRightsRow);
    EXPECT_EQ(refusalOf([] { security::WriteRights3("clerk", "Client Master", false, false, true); }),
              security::kNoRightsRow);  // no three-flag rows yet
    EXPECT_EQ(refusalOf([] { security::WriteRights3(" ", "Client Master", false, false, true); }), "Select User");
}

TEST_F(Rights, OnlyTheAdministratorEditsRights) {
    loginAs("clerk", "abc12");
    const auto rows = security::LoadRights5("CLERK", "A");
    EXPECT_EQ(refusalOf([&] { security::SaveRights5("CLERK", rows); }), security::kAdministratorOnly);
    EXPECT_EQ(refusalOf([] { security::LockForAllUsers("A01", "0"); }), security::kAdministratorOnly);
    EXPECT_EQ(refusalOf([] { security::SaveForAllUsers("A01", "0", "01111"); }), security::kAdministratorOnly);
    EXPECT_EQ(refusalOf([] { security::CopyRights(RightsScheme::FiveFlags, "ADMIN", "CLERK"); }), security::kAdministratorOnly);
    // SaveForAllUsers and the copy from ADMIN would each have left 01111 here, so 10000 shows that
    // neither wrote.
    EXPECT_EQ(rights("FOMNUFILENEW", "CLERK", "Contract Specification"), "10000");
}

TEST_F(Rights, AllUsersActionsSpareTheAdministratorsWayIntoSecurity) {
    loginAs("clerk", "abc12");
    loginAs("admin", "admin");
    security::LockForAllUsers("J11", "0");  // "&Security"
    EXPECT_EQ(rights("FOMNUFILENEW", "CLERK", "&Security"), "10000");
    EXPECT_EQ(rights("FOMNUFILENEW", "ADMIN", "&Security"), "01111");
    // Utilities is spared for ADMIN as well, as a locked menu would shut off the Security item
    // inside it.
    security::LockForAllUsers("J", "1");  // "&Utilities"
    EXPECT_EQ(rights("FOMNUFILENEW", "ADMIN", "&Utilities"), "01111");
    security::SaveForAllUsers("A01", "0", "10000");  // other items lock for the administrator too
    EXPECT_EQ(rights("FOMNUFILENEW", "ADMIN", "Contract Specification"), "10000");
    // 11111 asks for a lock on the administrator's own Security row; the stored text must still
    // begin with 0.
    security::SaveRights5("ADMIN", withFlags("ADMIN", "J", "Security", "11111"));
    EXPECT_EQ(rights("FOMNUFILENEW", "ADMIN", "&Security"), "01111");

    loginAs("admin", "admin");
    EXPECT_TRUE(enabled("menu_util"));
    EXPECT_TRUE(enabled("MnuSecuriy"));
    EXPECT_FALSE(enabled("m_contspec"));
}

TEST_F(Rights, ThreeFlagCopyOntoTheAdministratorLeavesSecurityOpen) {
    setScheme("N");
    loginAs("clerk", "abc12");
    loginAs("admin", "admin");
    // The clerk's 111 is copied onto ADMIN, but for Security and its menu the last flag ends as 0,
    // which gives 110. A direct write keeps the same rule: false, false, true would be 001 and is
    // stored as 000.
    security::CopyRights(RightsScheme::ThreeFlags, "CLERK", "ADMIN");
    EXPECT_EQ(rights("FOMNUFILE", "ADMIN", "Client Master"), "111");
    EXPECT_EQ(rights("FOMNUFILE", "ADMIN", "&Security"), "110");
    EXPECT_EQ(rights("FOMNUFILE", "ADMIN", "&Utilities"), "110");
    security::WriteRights3("ADMIN", "&Security", false, false, true);
    EXPECT_EQ(rights("FOMNUFILE", "ADMIN", "&Security"), "000");
}

}  // namespace
