/*
 * Checks the menu rights against a database and a main window. Each user has one rights row per
 * menu caption: three flags in FOMNUFILE when FoNewSecurity is N, five in FOMNUFILENEW when it is
 * Y. A 1 in the last of three flags, or in the first of five, locks the item. The usual order is
 * loginAs to fill the session, a build call to write the missing rows, setRights to edit them, and
 * ApplyMenuRights to turn them into enabled flags.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "app/Main.h"
#include "app/session_schema.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "security/rights/menu_rights.h"
#include "support/db_fixture.h"

namespace {

// The rights rows' ids and captions in walking order, as the stored rows of every installation hold them.
const QStringList kWalk = {
    "A|&Masters", "A01|Contract Specification", "A02|Symbol Master", "A03|UserId Maintenance",
    "A04|Client Master", "A05|Account Head Detail", "A06|Brokerage Structure", "A07|Account Fixes",
    "A08|Group Master", "A09|Parameters", "A10|Tax Master", "A11|Service Tax Master",
    "A12|Holiday / Series  Master", "A13|Settlement Schedule Creation", "A14|Reverse Sett. Type",
    "B|&Process", "B01|Trade Import (SLB)", "B02|Trade Import (BSE-SLB)", "B03|Trade Entry/Edit(After Transfer)",
    "B04|Trade Edit (Before Transfer)", "B05|Reverse Sauda Generate", "B06|Contract Master Import",
    "B07|Closing Price Import", "B08|Closing Rate Entry", "B09|Closing Rate Entry(On Expiry)",
    "B10|Brokerage Recalculation", "B11|Position File Import", "B12|Bill Posting(MTM+Expiry)",
    "B13|Expiry Bill Posting", "B14|Brokerage A/c Posting", "B15|HTML Confirmation Memo", "B16|Process (Debt)",
    "B17|Trade Imort (Debt)", "B18|Position Import",
    "C|Financial", "C01|Client Financial Ledger", "C02|Financial Ledger",
    "D|&Bills", "D01|F&O Bills", "D02|Daily MTM Bills", "D03|Future Expiry Bills", "D04|Option Premium Bills",
    "D05|Option Expiry Bills", "D06|Combined Bills", "D07|Bill Summary",
    "H|&Margins", "H01|Margin File Import(MG02)", "H02|Margin Posting",
    "I|&Reports", "I01|Trade Confirmation", "I02|Clientwise Net Position", "I03|Exposure && Portfolio Report",
    "I04|Transaction Tax Register", "I05|Turnover/Brokerage Report",
    "J|&Utilities", "J01|Transaction Deletion", "J02|Contract Deletion", "J03|Adjustment of Contracts",
    "J04|Symbol Change", "J05|Expiry Date Change", "J06|F&O Symbol Close", "J07|Change Password",
    "J08|Backup Database", "J09|Query Builder", "J10|Start Updation", "J11|&Security", "J12|Instrument Master",
    "K|E&xit", "L|&About",
};

// The window is a member, so googletest builds a new one for each test. The rows live on in the
// suite's database, which is why SetUp empties both rights tables.
class MenuRights : public testsupport::DbSuite {
protected:
    // The session holds the suite's database connection, so it is emptied before the base class
    // ends the suite.
    static void TearDownTestSuite() {
        common::session() = common::Session();
        DbSuite::TearDownTestSuite();
    }
    void SetUp() override {
        common::Session& s = common::session();
        s.Con1 = db();
        s.user = owner();
        s.GroupSecurity.clear();
        app::runLoginSchemaSteps();
        db::execute(db(), "DELETE FROM " + s.table("FOMNUFILE"));
        db::execute(db(), "DELETE FROM " + s.table("FOMNUFILENEW"));
    }
    // Sets session values without looking the user up or writing rows. Record id 00 makes the
    // administrator, whatever the user's name, and GroupSecurity stays as it was.
    void loginAs(const QString& user, const QString& recordId, const QString& scheme) {
        common::Session& s = common::session();
        s.LoginUserId = user;
        s.LoginRecordId = recordId;
        s.IsAdminUser = recordId == "00";
        s.FoNewSecurity = scheme;
    }
    // Maps each caption to the chosen column. USERID is compared exactly, so a lookup also proves
    // the case it was stored in. The columns text goes into the SQL as it is and may be an
    // expression such as MNUTYPE || MNUID.
    QHash<QString, QString> rows(const QString& table, const QString& user, const QString& columns = "SECTYPE") {
        QHash<QString, QString> out;
        db::Query q(db(), QString("SELECT MNUNAME, %1 FROM %2 WHERE USERID = ?").arg(columns, common::session().table(table)),
                    {user});
        while (q.next()) out.insert(q.text(0), q.text(1));
        return out;
    }
    // Changes a row that exists and reports nothing when none matches, so the build call for that
    // user and scheme has to come first.
    void setRights(const QString& table, const QString& user, const QString& caption, const QString& rights) {
        db::execute(db(), QString("UPDATE %1 SET SECTYPE = ? WHERE upper(USERID) = upper(?) AND MNUNAME = ?")
                              .arg(common::session().table(table)),
                    {rights, user, caption});
    }
    Main main;
};

TEST_F(MenuRights, WalkGivesEveryItemOfTheMainWindowItsIdInMenuBarOrder) {
    QStringList walked;
    // An id is the top menu's letter and the item's place in that menu, B16 being the sixteenth
    // under Process, so an item added, dropped or moved shows as a difference.
    for (const security::MenuEntry& e : security::walkMenus(&main)) walked << e.id + "|" + e.caption;
    EXPECT_EQ(walked, kWalk);
}

TEST_F(MenuRights, FiveFlagWalkWritesDefaultsOnceAndOnlyTheMissingRows) {
    loginAs("admin", "00", "Y");
    security::BuildMenuFileNew(&main);
    const auto admin = rows("FOMNUFILENEW", "ADMIN");  // written upper-cased
    ASSERT_EQ(admin.size(), 69);
    for (const QString& r : admin) EXPECT_EQ(r, "01111");

    loginAs("clerk", "01", "Y");
    // Z9 is an id the walk never gives. The build still takes this row as the one for Parameters,
    // so rows are matched by user and caption, not by id.
    db::execute(db(), "INSERT INTO " + common::session().table("FOMNUFILENEW") +
                          " (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE) VALUES ('Z9', 'Parameters', 'CLERK', '01100', '0')");
    security::BuildMenuFileNew(&main);
    security::BuildMenuFileNew(&main);
    const auto clerk = rows("FOMNUFILENEW", "CLERK");
    ASSERT_EQ(clerk.size(), 69);
    EXPECT_EQ(clerk["Parameters"], "01100");  // an existing row is never changed
    EXPECT_EQ(clerk["E&xit"], "01111");
    EXPECT_EQ(clerk["&About"], "01111");
    EXPECT_EQ(clerk["&Reports"], "10000");
    EXPECT_EQ(clerk["Query Builder"], "10000");
    // Type and id are joined to check both at once: 1A is type 1 with id A, a top menu; 0B16 is
    // type 0 with id B16, an item inside one.
    const auto types = rows("FOMNUFILENEW", "CLERK", "MNUTYPE || MNUID");
    EXPECT_EQ(types["&Masters"], "1A");
    EXPECT_EQ(types["Process (Debt)"], "0B16");
    EXPECT_EQ(types["Instrument Master"], "0J12");
}

TEST_F(MenuRights, OneRowPerUserAndCaptionWhateverTheCase) {
    loginAs("CLERK", "01", "Y");
    security::BuildMenuFileNew(&main);
    loginAs("clerk", "01", "Y");
    security::BuildMenuFileNew(&main);  // finds the rows of CLERK: writes nothing
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM " + common::session().table("FOMNUFILENEW")).toInt(), 69);
    try {
        // The id A and the spelling Clerk both differ from the stored row, yet the insert must
        // fail: the key is the caption and the user without regard to case.
        db::execute(db(), "INSERT INTO " + common::session().table("FOMNUFILENEW") +
                              " (MNUID, MNUNAME, USERID, SECTYPE) VALUES ('A', 'Parameters', 'Clerk', '00000')");
        ADD_FAILURE() << "a second row for one user and caption was taken";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "23505");
    }
}

TEST_F(MenuRights, ThreeFlagWalkKeepsTheUserIdAsStored) {
    loginAs("Mixed", "01", "N");
    security::BuildMenuFile(&main);
    // The exact comparison in rows() finds these under Mixed, so this build does not upper-case
    // the id as the five-flag one does.
    const auto user = rows("FOMNUFILE", "Mixed");
    ASSERT_EQ(user.size(), 69);
    // 111 ends in 1: a plain user starts with all 69 entries locked, Exit and About too.
    for (const QString& r : user) EXPECT_EQ(r, "111");
    loginAs("ADMIN", "00", "N");
    security::BuildMenuFile(&main);
    const auto admin = rows("FOMNUFILE", "ADMIN");
    ASSERT_EQ(admin.size(), 69);
    EXPECT_EQ(admin["&Security"], "000");
}

TEST_F(MenuRights, ApplyEnablesByTheDecidingFlagOfTheSchemeInForce) {
    loginAs("CLERK", "01", "Y");
    security::BuildMenuFileNew(&main);
    // Parameters and its menu are opened by separate rows. Opening Masters does not open what is
    // in it, so Contract Specification keeps its 10000 and stays locked.
    setRights("FOMNUFILENEW", "CLERK", "Parameters", "00000");
    setRights("FOMNUFILENEW", "CLERK", "&Masters", "00000");
    db::execute(db(), "UPDATE " + common::session().table("FOMNUFILENEW") +
                          " SET SECTYPE = NULL WHERE USERID = 'CLERK' AND MNUNAME = 'Query Builder'");
    security::ApplyMenuRights(&main);
    EXPECT_TRUE(main.item("m_para")->isEnabled());
    EXPECT_FALSE(main.item("m_query")->isEnabled());  // an empty rights text grants nothing
    EXPECT_TRUE(main.findChild<QMenu*>("menu_masters")->menuAction()->isEnabled());
    EXPECT_FALSE(main.item("m_contspec")->isEnabled());
    EXPECT_FALSE(main.findChild<QMenu*>("menu_util")->menuAction()->isEnabled());
    EXPECT_TRUE(main.item("Exit")->isEnabled());
    EXPECT_TRUE(main.item("menu_about")->isEnabled());

    // Three flags: the last one decides; a later login re-enables what it allows.
    loginAs("CLERK", "01", "N");
    // The same window now takes its state from FOMNUFILE: 110 ends in 0 and opens Contract
    // Specification, while Parameters, open a moment ago, is locked by its default 111.
    security::BuildMenuFile(&main);
    setRights("FOMNUFILE", "CLERK", "Contract Specification", "110");
    setRights("FOMNUFILE", "CLERK", "&Masters", "000");
    security::ApplyMenuRights(&main);
    EXPECT_TRUE(main.item("m_contspec")->isEnabled());
    EXPECT_FALSE(main.item("m_para")->isEnabled());
    EXPECT_FALSE(main.item("Exit")->isEnabled());  // the login enables it again afterwards
}

// An item opens when its rights text is made of 0 and 1 alone and the deciding flag is 0. So 110
// opens under N and 01111 under Y, but 1X0 and 0111Y stay locked although their deciding flags are
// 0.
TEST_F(MenuRights, OnlyAFullLockFlagOfZeroOpensAnItem) {
    struct Case {
        const char* scheme;  // FoNewSecurity
        const char* rights;
        bool open;
    } cases[] = {
        {"N", "000", true},   {"N", "110", true},   {"N", "001", false}, {"N", "XYZ", false},
        {"N", "N", false},    {"N", "112", false},  {"N", "11 ", false}, {"N", " ", false},
        {"N", "1X0", false},  {"Y", "01111", true}, {"Y", "00000", true}, {"Y", "10000", false},
        {"Y", "N", false},    {"Y", "X0000", false}, {"Y", " 0000", false}, {"Y", "0111Y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " '" + c.rights + "'");
        loginAs("CLERK", "01", c.scheme);
        const QString table = QString(c.scheme) == "N" ? "FOMNUFILE" : "FOMNUFILENEW";
        QString(c.scheme) == "N" ? security::BuildMenuFile(&main) : security::BuildMenuFileNew(&main);
        setRights(table, "CLERK", "Parameters", c.rights);
        // Starts from the opposite of the expected state, so an apply that skips the item fails
        // the case.
        main.item("m_para")->setEnabled(!c.open);
        security::ApplyMenuRights(&main);
        EXPECT_EQ(main.item("m_para")->isEnabled(), c.open);
    }
}

TEST_F(MenuRights, GroupUserRowsDecideAndAMissingGroupRowLocks) {
    loginAs("BOSS", "01", "Y");
    security::BuildMenuFileNew(&main);
    // The clerk's own default rows lock Contract Specification and open Exit. The group user's
    // rows are set the other way round, so the results show whose rows were read.
    setRights("FOMNUFILENEW", "BOSS", "Contract Specification", "00000");
    db::execute(db(), "DELETE FROM " + common::session().table("FOMNUFILENEW") +
                          " WHERE USERID = 'BOSS' AND MNUNAME = 'E&xit'");

    loginAs("clerk", "01", "Y");
    common::session().GroupSecurity = "boss";
    security::BuildMenuFileNew(&main);
    EXPECT_EQ(rows("FOMNUFILENEW", "CLERK").size(), 69);  // the login user's own rows
    EXPECT_EQ(rows("FOMNUFILENEW", "BOSS").size(), 68);   // the group user's rows untouched
    security::ApplyMenuRights(&main);
    EXPECT_TRUE(main.item("m_contspec")->isEnabled());
    EXPECT_FALSE(main.item("m_para")->isEnabled());
    EXPECT_FALSE(main.item("Exit")->isEnabled());

    // The administrator is never locked out by a missing or empty row.
    loginAs("ADMIN", "00", "Y");
    common::session().GroupSecurity = "boss";
    db::execute(db(), "UPDATE " + common::session().table("FOMNUFILENEW") +
                          " SET SECTYPE = NULL WHERE USERID = 'BOSS' AND MNUNAME = 'Parameters'");
    // Both items were disabled by the clerk's apply, so they must be enabled anew here, one with
    // its row missing and one with an empty text.
    security::ApplyMenuRights(&main);
    EXPECT_TRUE(main.item("Exit")->isEnabled());
    EXPECT_TRUE(main.item("m_para")->isEnabled());
    common::session().GroupSecurity.clear();
}

TEST_F(MenuRights, BranchHidesTheHeadOfficeItemsAndButtonEight) {
    for (QAction* a : main.findChildren<QAction*>()) a->setEnabled(false);
    security::HideMenusForBranch(&main, "BR");
    const QStringList hidden = {"m_acheadmst", "m_staxmaster", "m_holiday", "m_ps03imp", "poscar",
                                "m_posting_exas", "m_combillsFO", "m_fosumm", "m_margpost", "m_margimp",
                                "m_contdlt", "m_foadjustment", "util_sm1", "MnuSecuriy"};
    int visible = 0;
    for (const security::MenuEntry& e : security::walkMenus(&main)) {
        const bool shouldHide = hidden.contains(e.action->objectName());
        EXPECT_EQ(e.action->isVisible(), !shouldHide) << e.caption.toStdString();
        EXPECT_FALSE(e.action->isEnabled());  // enabled flags untouched
        visible += e.action->isVisible();
    }
    // The total also proves that each of the 14 names belongs to an item of the walk: with one
    // name matching nothing and 13 items hidden, 56 would be visible.
    EXPECT_EQ(visible, 69 - 14);
    EXPECT_TRUE(main.findChild<QMenu*>("m_margin")->menuAction()->isVisible());
    EXPECT_FALSE(security::toolbarButton(&main, 8)->isVisible());
    EXPECT_TRUE(security::toolbarButton(&main, 7)->isVisible());
}

}  // namespace
