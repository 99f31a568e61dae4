/*
 * Drives the login window against the test database, from the keys typed to the rows and session
 * fields that a login leaves behind. The Login fixture connects the session, runs the schema steps
 * and sets the installation's kind and rights scheme. The tests then open the window over the
 * fixture's main window, log in, and check the recorded messages, USERFILE, SESSION_INFO and the
 * menu rights tables. A logout drops the session's connection, so a test that logs in again after
 * it must connect first. The last tests run the conversion of an old user table without any
 * window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/Main.h"
#include "app/login.h"
#include "app/login_logic.h"
#include "app/session_schema.h"
#include "app_fixture.h"
#include "common/session.h"
#include "common/window/keys.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "security/passwords/password.h"
#include "security/rights/menu_rights.h"
#include "support/statement_watch.h"

namespace {

// Main is a member, so it exists before SetUp connects the session, and one main window serves all
// logins of a test. Menu and toolbar states therefore carry over from one login to the next unless
// the login sets them.
class Login : public apptest::SessionSuite {
protected:
    void SetUp() override {
        SessionSuite::SetUp();
        connectSession();
        app::runConnectSchemaSteps();
        setPara("MAIN", "Y");
    }
    // The updates have no WHERE, so all rows of PARA and PARAMETERS take the values. A softType
    // other than "MAIN" makes the installation a branch; newSecurity "N" selects the three-flag
    // rights in FOMNUFILE and "Y" the five-flag rights in FOMNUFILENEW. Call it before open(), so
    // that the login finds the new values.
    void setPara(const QString& softType, const QString& newSecurity) {
        db::execute(db(), "UPDATE " + t("PARA") + " SET SOFT_TYPE = ?", {softType});
        db::execute(db(), "UPDATE " + t("PARAMETERS") + " SET FONEWSECURITY = ?", {newSecurity});
    }
    // Opens the login window as the connection does and types into it.
    login* open() {
        // The window acts on db.ini while it opens, so with two good lines there the login is
        // already done when open() returns. After a successful login window("login") finds
        // nothing, so ask that rather than use the returned pointer.
        auto* w = new login(&main);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Text1 takes the user id, Text2 the password, and Command2 is the login button. The keys are
    // sent straight to each box, so this works without the window being active. The last call lets
    // events queued by the click run before the caller checks anything.
    void type(login* w, const QString& id, const QString& password) {
        QTest::keyClicks(w->findChild<QLineEdit*>("Text1"), id);
        QTest::keyClicks(w->findChild<QLineEdit*>("Text2"), password);
        QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The id is compared exactly, so callers pass it in capitals, as the login stores it.
    qint64 sessionRows(const QString& user, const QString& action) {
        return count("SELECT count(*) FROM " + t("SESSION_INFO") + " WHERE USERID = ? AND ACTION = ?", {user, action});
    }
    QString machineOf(const QString& user) {
        return scalarText("SELECT MACHINEIP FROM " + t("USERFILE") + " WHERE USERID = ?", {user});
    }
    Main main;
};

TEST_F(Login, AdministratorTypedInSmallLettersLogsInWithEveryMenuOpen) {
    // With MULTILOGIN "N" the login records this workstation in MACHINEIP, which the logout part
    // below needs in order to see it released. With "Y" an empty record would stay empty, as ML5
    // shows in MultipleLoginMatrix.
    db::execute(db(), "UPDATE " + t("USERFILE") + " SET MULTILOGIN = 'N' WHERE USERID = 'ADMIN'");
    ui::Recorder rec;
    login* w = open();
    EXPECT_EQ(w->windowTitle(), "Velmora_SLB Ver 2.6.122");
    EXPECT_EQ(main.windowTitle(), "Velmora_SLB Ver(2.6.122)");
    type(w, "admin", "admin");
    EXPECT_EQ(rec.texts(), QStringList());
    const common::Session& s = common::session();
    EXPECT_EQ(s.LoginUserId, "ADMIN");
    // The id box turns letters into capitals as they are typed, so even the typed id reads "ADMIN"
    // after "admin".
    EXPECT_EQ(s.LoginTypedId, "ADMIN");
    EXPECT_EQ(s.LoginRecordId, "00");
    EXPECT_TRUE(s.IsAdminUser);
    EXPECT_EQ(s.SoftType, "MAIN");
    EXPECT_EQ(s.FoNewSecurity, "Y");
    EXPECT_EQ(s.MachineName, app::thisWorkstation().hostName);
    EXPECT_EQ(main.panel(3), "User ID : ADMIN");
    EXPECT_EQ(window("login"), nullptr);
    for (const security::MenuEntry& e : security::walkMenus(&main)) EXPECT_TRUE(e.action->isEnabled());
    // The login itself writes these rows. The same 69 is expected for a first login in the
    // three-flag table, so a change to the number of rows made must be carried to those tests as
    // well.
    EXPECT_EQ(count("SELECT count(*) FROM " + t("FOMNUFILENEW") + " WHERE USERID = 'ADMIN'"), 69);
    EXPECT_EQ(sessionRows("ADMIN", "LOGIN"), 1);
    db::Query q(db(), "SELECT MACHINEIP, SOFTWARE, MACHINENAME, ACTION_TIME FROM " + t("SESSION_INFO") +
                          " WHERE ACTION = 'LOGIN'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), app::thisWorkstation().ip);
    EXPECT_EQ(q.text(1), "VELMORA");
    EXPECT_EQ(q.text(2), app::thisWorkstation().hostName);
    // secsTo is negative when the stored time lies ahead of this clock, so only an old time fails:
    // a row stamped 130 seconds ago gives 130 and is refused, one stamped 5 seconds ahead gives -5
    // and passes.
    EXPECT_LT(q.value(3).toDateTime().secsTo(QDateTime::currentDateTime()), 120);

    // The logout releases the workstation, logs the session out and shows the list again.
    ASSERT_EQ(machineOf("ADMIN"), app::thisWorkstation().machine());
    QSqlDatabase keep = db();
    main.logout();
    EXPECT_EQ(machineOf("ADMIN"), "");
    EXPECT_EQ(sessionRows("ADMIN", "LOGOUT"), 1);
    EXPECT_FALSE(common::session().Con1.isValid());
    EXPECT_FALSE(main.TradeTimer()->isActive());
    EXPECT_NE(window("DbList"), nullptr);
    // A second logout with no session shows the error and changes nothing.
    main.logout();
    EXPECT_EQ(rec.shown().size(), 2u);  // the missing dblist.dbl, then the failed logout
    EXPECT_EQ(sessionRows("ADMIN", "LOGOUT"), 1);
}

TEST_F(Login, AWrongPasswordWritesNothing) {
    addUser("WRONGPW", "RIGHT");
    ui::Recorder rec;
    login* w = open();
    // All actions are switched on first, so the check on "m_para" below proves that a refused
    // login leaves the menus alone. After a login that locks them the item would be disabled.
    for (QAction* a : main.findChildren<QAction*>()) a->setEnabled(true);
    type(w, "wrongpw", "wrong");
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, "Invalid User Id or Password!");
    EXPECT_EQ(rec.shown()[0].title, "Validate");
    EXPECT_EQ(common::session().LoginUserId, "");
    EXPECT_EQ(sessionRows("WRONGPW", "LOGIN"), 0);
    EXPECT_EQ(machineOf("WRONGPW"), "");
    EXPECT_EQ(count("SELECT count(*) FROM " + t("FOMNUFILENEW") + " WHERE USERID = 'WRONGPW'"), 0);
    EXPECT_TRUE(main.item("m_para")->isEnabled());
    EXPECT_NE(window("login"), nullptr);
}

TEST_F(Login, AfterARefusalTheUserIdIsSelectedSoTypingReplacesIt) {
    ui::Recorder rec;
    login* w = open();
    auto* id = w->findChild<QLineEdit*>("Text1");
    // The refusal itself selects the id: the keys typed next replace it even when no focus
    // event comes first (no window manager gives the activation back after the box).
    QApplication::setActiveWindow(nullptr);
    // Only small letters are typed, yet the selected text below is "ADMIN", since the box changes
    // them as they arrive.
    QTest::keyClicks(id, "admin");
    QTest::keyClicks(w->findChild<QLineEdit*>("Text2"), "wrong");
    QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    ASSERT_EQ(rec.texts(), QStringList({"Invalid User Id or Password!"}));
    EXPECT_EQ(w->focusWidget(), id);
    EXPECT_EQ(id->selectedText(), "ADMIN");
    // With the id selected, the new letters take its place. Without the selection they would be
    // added to it and the box would hold "ADMINADMIN".
    QTest::keyClicks(id, "admin");
    EXPECT_EQ(id->text(), "ADMIN");
}

TEST_F(Login, EnterMovesThroughTheBoxesAndTheThirdPressesLogin) {
    // A QLineEdit does not move the focus on Return by itself, so the program's own key handling
    // has to be installed before the keys are sent.
    kit::installKeyboard();
    ui::Recorder rec;
    login* w = open();
    // In Qt setFocus gives a widget the keyboard focus only while its window is active. Without
    // this line the hasFocus checks below could fail although Return works.
    QApplication::setActiveWindow(w);
    auto* id = w->findChild<QLineEdit*>("Text1");
    auto* password = w->findChild<QLineEdit*>("Text2");
    auto* button = w->findChild<QPushButton*>("Command2");
    id->setFocus();
    QTest::keyClicks(id, "admin");
    QTest::keyClick(id, Qt::Key_Return);
    ASSERT_TRUE(password->hasFocus());
    QTest::keyClicks(password, "admin");
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(common::session().LoginUserId, "ADMIN");
    EXPECT_EQ(window("login"), nullptr);
}

TEST_F(Login, MultipleLoginMatrix) {
    const QString here = app::thisWorkstation().machine();
    const QString there = "otherpc(10.9.8.7)";
    // "recorded" is the machine in MACHINEIP before the login, "recordedAfter" the one after it.
    // Another machine's record refuses both "N" and "Y" and stays as it was (ML1, ML4). An empty
    // MULTILOGIN lets the user in and writes this machine over the other one (ML6). "Y" with no
    // record logs in and records nothing (ML5), while "N" records this machine (ML3).
    struct Case {
        const char* user;
        const char* multiLogin;
        QString recorded;
        bool refused;
        QString recordedAfter;
    } cases[] = {
        {"ML1", "N", there, true, there},  {"ML2", "N", here, false, here},  {"ML3", "N", "", false, here},
        {"ML4", "Y", there, true, there},  {"ML5", "Y", "", false, ""},      {"ML6", "", there, false, here},
        {"ML7", "", "", false, here},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        addUser(c.user, "PW", "01", c.multiLogin, c.recorded);
        // The session outlives the cases. Without this the refused ML4 would still find "ML3" from
        // the case before it, and the check for an empty id would fail.
        common::session().LoginUserId.clear();
        ends = 0;
        ui::Recorder rec;
        type(open(), c.user, "pw");
        // A refused multiple login ends the program, while a wrong password leaves the window open
        // for another try. The counter is set to zero for each case, so 1 means this login ended
        // it.
        EXPECT_EQ(ends, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(rec.texts(), QStringList({"Multiple Login Not Allowed for this user!"}));
            EXPECT_EQ(rec.shown()[0].title, "Message");
            EXPECT_EQ(common::session().LoginUserId, "");
        }
        EXPECT_EQ(sessionRows(c.user, "LOGIN"), c.refused ? 0 : 1);
        EXPECT_EQ(machineOf(c.user), c.recordedAfter);
        closeWindows();
    }
}

TEST_F(Login, ToolbarFollowsTheGroupUsersRights) {
    setPara("MAIN", "Y");
    addUser("BOSS", "PW");
    // The group is given in small letters while the rights rows below belong to "BOSS", so finding
    // them must not depend on the case of the letters. The session still keeps "boss" as written.
    // The record id passed here is empty, and the session shows "01" after the login.
    addUser("CLERK", "PW", "", "Y", "", "boss");
    // In a five-flag text a leading 0 opens the button and a leading 1 locks it. So "01111" leaves
    // button 6 enabled although its other flags are set, and "10000" locks button 10. The double
    // "&&" is part of the name by which the row is matched to its item.
    db::execute(db(), "INSERT INTO " + t("FOMNUFILENEW") +
                          " (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE) VALUES "
                          "('A04', 'Client Master', 'BOSS', '00000', '0'), ('J09', 'Query Builder', 'BOSS', '10000', '0'), "
                          "('I03', 'Exposure && Portfolio Report', 'BOSS', '01111', '0'), "
                          "('C01', 'Client Financial Ledger', 'BOSS', '10000', '0')");
    security::toolbarButton(&main, 4)->setEnabled(false);
    // Button 10 starts enabled so that the check below sees the login lock it, and not a state
    // left from before.
    security::toolbarButton(&main, 10)->setEnabled(true);
    ui::Recorder rec;
    type(open(), "clerk", "pw");
    EXPECT_EQ(common::session().GroupSecurity, "boss");
    EXPECT_EQ(common::session().LoginRecordId, "01");
    EXPECT_TRUE(security::toolbarButton(&main, 1)->isEnabled());
    EXPECT_FALSE(security::toolbarButton(&main, 10)->isEnabled());
    EXPECT_TRUE(security::toolbarButton(&main, 6)->isEnabled());
    EXPECT_FALSE(security::toolbarButton(&main, 3)->isEnabled());  // the client ledger's own right
    EXPECT_FALSE(security::toolbarButton(&main, 4)->isEnabled());  // no row: locked
    EXPECT_TRUE(main.item("masters_sm4")->isEnabled());
    EXPECT_FALSE(main.item("m_query")->isEnabled());
    EXPECT_TRUE(main.item("Exit")->isEnabled());
}

TEST_F(Login, EveryLoginSetsEachButtonAsItsMenuItemWhateverTheUserBefore) {
    // The group has a row for "Client Master" only; the user's own rows are made locked at login.
    addUser("GRPCLERK", "PW", "", "Y", "", "grp");
    addUser("OWNCLERK", "PW");
    db::execute(db(), "INSERT INTO " + t("FOMNUFILENEW") +
                          " (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE) VALUES ('A04', 'Client Master', 'GRP', '00000', '0')");
    // The administrator logs in between the clerks on purpose. Each clerk after him finds all ten
    // buttons enabled and must get them locked, and he finds them locked and must get them back.
    // For "grpclerk" only button 1, Client Master, has a row in the group, so the other nine stay
    // locked: "1000000000".
    struct Case {
        const char* user;
        const char* password;
        const char* buttons;  // buttons 1 to 10, "1" enabled
    } cases[] = {
        {"grpclerk", "pw", "1000000000"},
        {"admin", "admin", "1111111111"},
        {"ownclerk", "pw", "0000000000"},
        {"admin", "admin", "1111111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // The logout that ends each case closes the session's connection, so the next login needs
        // a new one.
        connectSession();
        ui::Recorder rec;
        type(open(), c.user, c.password);
        // A failed login would leave the buttons of the user before, and the comparison below
        // would then say nothing about this user, so the test stops here.
        ASSERT_EQ(common::session().LoginUserId, QString(c.user).toUpper());
        QString buttons;
        for (int n = 1; n <= 10; ++n) buttons += security::toolbarButton(&main, n)->isEnabled() ? '1' : '0';
        EXPECT_EQ(buttons, c.buttons);
        // Button 2 and its menu item must agree for each user, whichever way the right was
        // decided.
        EXPECT_EQ(security::toolbarButton(&main, 2)->isEnabled(), main.item("m_contspec")->isEnabled());
        main.logout();
        closeWindows();
    }
}

TEST_F(Login, ThreeFlagSchemeDrivesMenusAndButtonsFromItsOwnTable) {
    // "N" moves the rights to FOMNUFILE, where a text has three flags. The user has no rows yet,
    // so the first login makes them, all with the locking text "111".
    setPara("MAIN", "N");
    addUser("OLDUSER", "PW");
    ui::Recorder rec;
    type(open(), "olduser", "pw");
    EXPECT_EQ(common::session().FoNewSecurity, "N");
    EXPECT_EQ(count("SELECT count(*) FROM " + t("FOMNUFILE") + " WHERE USERID = 'OLDUSER' AND SECTYPE = '111'"), 69);
    EXPECT_FALSE(main.item("m_para")->isEnabled());
    EXPECT_TRUE(main.item("Exit")->isEnabled());  // locked by its row, enabled by the login
    EXPECT_FALSE(security::toolbarButton(&main, 1)->isEnabled());
}

TEST_F(Login, RightsApplyInBothSchemesAndBothInstallationKinds) {
    // A branch (any type but "MAIN", empty included) applies the user's rights as the head office
    // does and hides its head-office items besides. Head-office cases first: nothing shows an
    // item again once a branch login has hidden it.
    struct Case {
        const char* softType;
        const char* scheme;
        // Each of these has the wrong length or holds something other than 0 and 1: "N" is one
        // character where five are due, "112" has a 2, and " 0000" begins with a blank.
        const char* odd;  // a damaged rights text: locks
    } cases[] = {
        {"MAIN", "Y", "X0000"}, {"MAIN", "N", "11 "}, {"", "Y", "N"}, {"", "N", "112"}, {"XX", "Y", " 0000"}, {"XX", "N", "XYZ"},
    };
    ui::Recorder rec;  // the list that each logout shows again finds no dblist.dbl
    int n = 0;
    for (const Case& c : cases) {
        const bool five = QString(c.scheme) != "N";
        const bool branch = QString(c.softType) != "MAIN";
        SCOPED_TRACE(QString("'%1' %2").arg(c.softType, c.scheme).toStdString());
        setPara(c.softType, c.scheme);
        // A new user for each case makes sure that the first login finds no rows and has to make
        // them. A name used again could meet rows that an earlier case had already granted.
        const QString user = QString("RIGHTS%1").arg(++n);
        addUser(user, "PW");
        const QString table = t(five ? "FOMNUFILENEW" : "FOMNUFILE");
        const QString granted = five ? "00000" : "000";
        // The messages are cleared after connecting because the logout before it has recorded the
        // missing dblist.dbl. An ASSERT inside a lambda leaves only the lambda, so after a failed
        // login the test still runs on, and the later failures follow from the first one.
        const auto logIn = [&] {
            connectSession();
            rec.clear();
            type(open(), user, "pw");
            ASSERT_EQ(rec.texts(), QStringList());
            ASSERT_EQ(common::session().LoginUserId, user);
        };
        // The captions come in the order in which walkMenus visits the menus, so the lists they
        // are compared with must be written in that order.
        const auto enabledItems = [&] {
            QStringList out;
            for (const security::MenuEntry& e : security::walkMenus(&main))
                if (e.action->isEnabled()) out << e.caption;
            return out;
        };
        const auto buttons = [&] {
            QString out;
            for (int b = 1; b <= 10; ++b) out += security::toolbarButton(&main, b)->isEnabled() ? '1' : '0';
            return out;
        };

        // First login: the rows it makes lock everything but the logout (and "&About" with five flags).
        logIn();
        EXPECT_EQ(count("SELECT count(*) FROM " + table + " WHERE upper(USERID) = ?", {user}), 69);
        EXPECT_EQ(enabledItems(), five ? QStringList({"E&xit", "&About"}) : QStringList({"E&xit"}));
        EXPECT_EQ(buttons(), "0000000000");
        EXPECT_EQ(main.item("m_acheadmst")->isVisible(), !branch);
        EXPECT_EQ(main.item("MnuSecuriy")->isVisible(), !branch);
        EXPECT_EQ(security::toolbarButton(&main, 8)->isVisible(), !branch);
        main.logout();
        closeWindows();

        // Granted rights open their items; a damaged rights text locks, in both kinds.
        for (const char* caption : {"&Masters", "Contract Specification", "Account Head Detail", "Parameters"})
            db::execute(db(), "UPDATE " + table + " SET SECTYPE = ? WHERE upper(USERID) = ? AND MNUNAME = ?",
                        {granted, user, QString(caption)});
        db::execute(db(), "UPDATE " + table + " SET SECTYPE = ? WHERE upper(USERID) = ? AND MNUNAME = 'Client Master'",
                    {QString(c.odd), user});
        // Voucher Entry and Debtor-Creditor List get rows of their own here, one with the damaged
        // text and one granted, so that buttons 4 and 5 have a right to follow.
        db::execute(db(), "INSERT INTO " + table + " (MNUID, MNUNAME, USERID, SECTYPE) VALUES "
                          "('X1', 'Voucher Entry', ?, ?), ('X2', 'Debtor-Creditor List', ?, ?)",
                    {user, QString(c.odd), user, granted});
        logIn();
        // A head-office item stays hidden in a branch, granted or not (a hidden item is no usable one).
        QStringList expected = {"&Masters", "Contract Specification", "Account Head Detail", "Parameters", "E&xit"};
        if (branch) expected.removeOne("Account Head Detail");
        if (five) expected << "&About";
        EXPECT_EQ(enabledItems(), expected);
        // Button 2 opens through Contract Specification and button 5 through the Debtor-Creditor
        // List row. Buttons 1 and 4 stay locked by the damaged text, and the others because
        // nothing granted them.
        EXPECT_EQ(buttons(), "0100100000");
        EXPECT_EQ(main.item("m_acheadmst")->isVisible(), !branch);
        // The title and the hidden items follow different rules: only an empty SOFT_TYPE gives the
        // "Branch Module" title, while "XX" hides the head-office items too but keeps the usual
        // title.
        EXPECT_EQ(main.windowTitle(), QString(c.softType).isEmpty() ? "Velmora(Branch Module) Ver(2.6.122)"
                                                                     : "Velmora_SLB Ver(2.6.122)");
        main.logout();
        closeWindows();
    }
}

TEST_F(Login, ALostConnectionStillLetsTheOperatorLogOut) {
    ui::Recorder rec;
    // The session gets a connection of its own because its server process is ended below. The
    // suite's connection must survive that.
    common::session().Con1 = secondConnection("login_session");  // the suite's own goes on
    type(open(), "admin", "admin");
    ASSERT_EQ(common::session().LoginUserId, "ADMIN");
    // The number is asked for over the session's own connection, since pg_backend_pid() gives the
    // process that serves the caller. Over another connection it would name the wrong one.
    const int pid = db::scalar(common::session().Con1, "SELECT pg_backend_pid()").toInt();
    {
        // The handle lives only in this block. Qt wants no QSqlDatabase copy left when a
        // connection is removed by name, and closeConnection follows right after.
        QSqlDatabase other = secondConnection("login_ender");
        ASSERT_TRUE(db::scalar(other, "SELECT pg_terminate_backend(?)", {pid}).toBool());
    }
    db::closeConnection("login_ender");
    rec.clear();
    main.logout();
    EXPECT_FALSE(common::session().Con1.isValid());
    EXPECT_NE(window("DbList"), nullptr);  // the list is back: a new session can start
    EXPECT_EQ(rec.shown().size(), 1u);     // the missing dblist.dbl only
    db::closeConnection("login_session");
}

TEST_F(Login, DbIniLogsInAutomaticallyOnlyWithTwoGoodLines) {
    addUser("AUTO", "SECRET");
    const QString ini = home() + "/db.ini";
    {
        ui::Recorder rec;
        login* w = open();  // no file: made empty, nobody logged in
        EXPECT_TRUE(QFile::exists(ini));
        EXPECT_EQ(common::session().LoginUserId, "");
        w->close();
    }
    // One line is not enough for an automatic login. The file is passed over without a message and
    // even the id is not filled in.
    files::writeAnsiLines(ini, {"AUTO"});
    {
        ui::Recorder rec;
        login* w = open();
        EXPECT_EQ(w->findChild<QLineEdit*>("Text1")->text(), "");
        EXPECT_EQ(rec.shown().size(), 0u);
        w->close();
    }
    // Two lines, but the second cannot be opened as a sealed password. This too ends without a
    // message and without a login.
    files::writeAnsiLines(ini, {"AUTO", "not sealed"});
    {
        ui::Recorder rec;
        open();
        EXPECT_EQ(common::session().LoginUserId, "");
        EXPECT_EQ(rec.shown().size(), 0u);
        closeWindows();
    }
    // The password is right here, so the refusal comes from the small letters of the id alone.
    // Typed into the window the same letters would have become capitals.
    files::writeAnsiLines(ini, {"auto", crypto::sealSecret("SECRET")});
    {
        ui::Recorder rec;  // the id is compared as the file holds it
        open();
        EXPECT_EQ(rec.texts(), QStringList({"Invalid User Id or Password!"}));
        closeWindows();
    }
    files::writeAnsiLines(ini, {"AUTO", crypto::sealSecret("SECRET")});
    ui::Recorder rec;
    open();
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(common::session().LoginUserId, "AUTO");
    EXPECT_EQ(window("login"), nullptr);
}

TEST_F(Login, DbIniWhoseKeyIsGoneOrDamagedSaysWhyAndLeavesTheLoginToTheOperator) {
    addUser("AUTOKEY", "SECRET");
    const QString keyFile = crypto::defaultKeyFile();
    struct Case {
        const char* why;
        QByteArray damagedKey;  // empty: no key file at all
        const char* reason;
    } cases[] = {
        {"key gone", {}, "is missing"},
        {"key cut short", QByteArray(8, 'k'), "holds 8 bytes"},
    };
    for (const Case& c : cases) {
        // Sealing comes before the key file is removed, so db.ini holds a password whose key is
        // lost or damaged afterwards. This is what sets the case apart from a second line that was
        // never sealed.
        files::writeAnsiLines(home() + "/db.ini", {"AUTOKEY", crypto::sealSecret("SECRET")});
        QFile::remove(keyFile);
        // An empty damagedKey leaves no file at all. Otherwise 8 bytes are written, and the
        // message has to name that length.
        if (!c.damagedKey.isEmpty()) {
            QFile f(keyFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.damagedKey);
            f.close();
            QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner);
        }
        ui::Recorder rec;
        login* w = open();
        ASSERT_EQ(rec.shown().size(), 1u) << c.why;
        const QString shown = rec.shown()[0].text;
        EXPECT_TRUE(shown.contains(c.reason)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(keyFile)) << shown.toStdString();
        EXPECT_EQ(common::session().LoginUserId, "") << c.why;
        // The id from db.ini stays in the box, so the operator has only the password to type.
        EXPECT_EQ(w->findChild<QLineEdit*>("Text1")->text(), "AUTOKEY");
        // No new key was made in place of the lost one.
        EXPECT_EQ(QFile::exists(keyFile), !c.damagedKey.isEmpty()) << c.why;
        closeWindows();
        // The damaged key must not stay for the next case or for a later test that seals a
        // password.
        QFile::remove(keyFile);
    }
}

TEST_F(Login, ExitEndsTheProgram) {
    ui::Recorder rec;
    login* w = open();
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // The suite counts the request to end instead of letting it stop the test program.
    EXPECT_EQ(ends, 1);
}

// A schema from before the stored password column: every old clear-text password is converted once.
class OldUserTable : public apptest::SessionSuite {};

TEST_F(OldUserTable, ClearTextPasswordsAreHashedOnceAndEmptied) {
    connectSession();
    // These statements take the table back to its older form: no stored password column, no
    // RECORDID1, and a MACHINEIP of 20 characters that the steps below must widen to 100.
    db::execute(db(), "ALTER TABLE " + t("USERFILE") + " DROP COLUMN PASSWRD1");
    db::execute(db(), "ALTER TABLE " + t("USERFILE") + " DROP COLUMN RECORDID1");
    db::execute(db(), "ALTER TABLE " + t("USERFILE") + " ALTER COLUMN MACHINEIP TYPE varchar(20)");
    // OLD1 has a password to convert. OLD2 has NULL, which must end as an empty stored password
    // and not as the hash of an empty text.
    db::execute(db(), "INSERT INTO " + t("USERFILE") + " (USERID, PASSWRD, RECORDID) VALUES ('OLD1', 'Mixed Pw', '00'), "
                      "('OLD2', NULL, '01')");
    app::runLoginSchemaSteps();
    app::widenMachineIpColumn();
    db::Query q(db(), "SELECT USERID, PASSWRD1, PASSWRD, RECORDID1 FROM " + t("USERFILE") +
                          " WHERE USERID LIKE 'OLD%' ORDER BY USERID");
    ASSERT_TRUE(q.next());
    // The conversion puts the password in capitals before hashing it, so "Mixed Pw" is verified as
    // "MIXED PW". The login tests rely on the same rule when "pw" is typed for a user whose
    // password is "PW".
    EXPECT_TRUE(security::VerifyPassword("MIXED PW", q.text(1)));
    EXPECT_EQ(q.text(2), "");
    EXPECT_EQ(q.text(3), "00");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(1), "");
    EXPECT_EQ(q.text(3), "01");
    EXPECT_EQ(db::columnType(db(), owner(), "USERFILE", "MACHINEIP"), "character varying(100)");
    EXPECT_EQ(db::columnType(db(), owner(), "USERFILE", "PASSWRD1"), "character varying(255)");

    // A second load converts nothing and leaves wider columns as they are.
    const QString stored = scalarText("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = 'OLD1'");
    db::execute(db(), "ALTER TABLE " + t("USERFILE") + " ALTER COLUMN MACHINEIP TYPE varchar(200)");
    app::runLoginSchemaSteps();
    app::widenMachineIpColumn();
    // An argon2id text contains a random salt, so hashing the same password again would give a
    // different text. Equal texts therefore prove that the second run did not touch the row.
    EXPECT_EQ(scalarText("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = 'OLD1'"), stored);
    EXPECT_EQ(db::columnType(db(), owner(), "USERFILE", "MACHINEIP"), "character varying(200)");
}

TEST_F(OldUserTable, TheConversionKeepsPasswordsOutOfTheStatementTextOtherSessionsSee) {
    connectSession();
    db::execute(db(), "ALTER TABLE " + t("USERFILE") + " DROP COLUMN IF EXISTS PASSWRD1");
    db::execute(db(), "INSERT INTO " + t("USERFILE") + " (USERID, PASSWRD, RECORDID) VALUES ('OLD3', 'Plain Pw', '01')");
    // The helper runs the conversion and returns the text of the statement that another session
    // could see during the write to USERFILE.
    const QString seen = testsupport::statementSeenWhileWriting(db(), t("USERFILE"), [] { app::runLoginSchemaSteps(); });
    // This check shows that the right statement was caught. Without it the two checks below would
    // also pass on an empty text.
    EXPECT_TRUE(seen.contains("PASSWRD1")) << seen.toStdString();
    // Neither the clear text nor the start of a hash may appear, so both values have to travel as
    // bound parameters and not as part of the SQL.
    for (const char* secret : {"Plain Pw", "$argon2id$"}) EXPECT_FALSE(seen.contains(secret)) << seen.toStdString();
    EXPECT_TRUE(security::VerifyPassword("PLAIN PW", scalarText("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = 'OLD3'")));
}

}  // namespace
