/*
 * Drives the company list from the choice of a row to an open session, against a real PostgreSQL
 * server. The suite makes a login role and a service file whose entries succeed or fail in
 * different ways; a test then writes its company list and credentials, chooses a row and checks
 * the messages, the session and the windows left open. A Recorder is set up before the choice so
 * that the messages can be read afterwards. Refused passwords, failed connections and refused
 * input are kept apart, since each leaves the program in a different state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/DbList.h"
#include "app/Main.h"
#include "app/connection.h"
#include "app_fixture.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "schema/base/company.h"

namespace {

const QString kGood = "good-pw";

class CompanyList : public apptest::SessionSuite {
protected:
    static void SetUpTestSuite() {
        SessionSuite::SetUpTestSuite();
        // Roles belong to the whole server, not to one database, so the process id keeps runs at
        // the same time from sharing one.
        role_ = QString("vt_conn_%1").arg(QCoreApplication::applicationPid());
        db::execute(db(), QString("DROP ROLE IF EXISTS %1").arg(role_));
        // A workstation's login role, as a site makes it: no superuser, a member of the owner role.
        schema::ensureLoginRole(db(), owner(), role_);
        db::execute(db(), QString("ALTER ROLE %1 PASSWORD '%2'").arg(role_, kGood));
        // The local service reaches the server on its socket (trusted), the network one on
        // 127.0.0.1 where passwords are checked; the third names a port where nothing listens,
        // the fourth a database the server does not have.
        const QString path = config() + "/pg_service.conf";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const QString port = qEnvironmentVariable("PGPORT");
        // %1 is the host, %2 the port and %3 the database. Each failing entry is wrong in a single
        // point, so the cause shown can be told from the others.
        f.write(QString("[vt_local]\nhost=%1\nport=%2\ndbname=%3\n\n[vt_tcp]\nhost=127.0.0.1\nport=%2\ndbname=%3\n\n"
                        "[vt_down]\nhost=127.0.0.1\nport=1\ndbname=%3\n\n[vt_nodb]\nhost=%1\nport=%2\ndbname=vt_no_such_db\n")
                    .arg(qEnvironmentVariable("PGHOST"), port, databaseName())
                    .toUtf8());
        f.close();
        // libpq reads the services from this file, which makes the second field of a company line,
        // such as vt_tcp, a service name.
        qputenv("PGSERVICEFILE", path.toLocal8Bit());
    }
    static void TearDownTestSuite() {
        app::closeSessionConnection();
        // The schema steps it ran made it the owner of the tables they created.
        db::execute(db(), QString("REASSIGN OWNED BY %1 TO CURRENT_USER").arg(role_));
        // PostgreSQL refuses to drop a role that still owns objects, so this has to follow the
        // reassignment.
        db::execute(db(), QString("DROP ROLE IF EXISTS %1").arg(role_));
        SessionSuite::TearDownTestSuite();
    }
    void TearDown() override {
        SessionSuite::TearDown();
        // The windows are closed first, then the connection they worked on.
        app::closeSessionConnection();
    }

    // Shows the list as the main window does and chooses the row with a click on column 1.
    DbList* chooseRow(int row) {
        auto* list = new DbList(&main);
        list->show();
        auto* grid = list->findChild<QTableWidget*>("Grid1");
        grid->setCurrentCell(row, 1);
        // keyClick() delivers the key before it returns, so the attempt has been made when the
        // caller gets the list.
        QTest::keyClick(grid, Qt::Key_Return);
        return list;
    }
    // Three passwords for one role: PUSER1 goes with USER1, PUSER2 and PUSER21 with USER2. As both
    // users are the same role, only the passwords decide which set gets in.
    QMap<QString, QString> sets(const QString& p1, const QString& p2, const QString& p21) {
        return {{"USER1", role_}, {"PUSER1", p1}, {"USER2", role_}, {"PUSER2", p2}, {"PUSER21", p21}};
    }

    static QString role_;
    // Built with the fixture object, so before SetUp() resets the session, and destroyed after
    // TearDown() has closed the connection.
    Main main;
};
QString CompanyList::role_;

TEST_F(CompanyList, ARefusedPasswordMovesOnToTheNextSetAndTheSessionStarts) {
    writeDbList({"Velmora Test 2025-26|vt_tcp|" + owner().toLower()});
    writeCredentials(sets("wrong", kGood, "wrong too"));
    ui::Recorder rec;
    DbList* list = chooseRow(0);
    EXPECT_EQ(rec.texts(), QStringList());
    const common::Session& s = common::session();
    // Set one is refused and set two accepted, so the counter stands at 2 and the third password
    // is never needed.
    EXPECT_EQ(list->attemptCounter(), 2);
    EXPECT_EQ(s.dbuser, role_);
    EXPECT_EQ(s.Con1.password(), "");  // the open session keeps no copy of the password
    // The list names the owner in small letters; the session holds it as owner() spells it.
    EXPECT_EQ(s.user, owner());
    EXPECT_EQ(s.COMDB, "vt_tcp");
    // The queries further down need an open connection, so the test stops here without one.
    ASSERT_TRUE(s.Con1.isOpen());
    EXPECT_TRUE(s.log);
    for (const char* table : {"SESSION_INFO", "CURRENT_STATUS", "SLBCTRNMAST"})
        EXPECT_TRUE(db::tableExists(db(), owner(), table)) << table;
    for (const char* column : {"SOFT_TYPE", "BSEFO", "INCL_SERV_TAX3", "DEFAULTEXCHANGE", "EXCHANGE"})
        EXPECT_TRUE(db::columnExists(db(), owner(), "PARA", column)) << column;
    EXPECT_TRUE(db::columnExists(db(), owner(), "FOCTRNMAST", "LOT"));
    EXPECT_TRUE(main.TradeTimer()->isActive());
    EXPECT_TRUE(main.panel(1).startsWith("F Year : "));
    EXPECT_EQ(main.panel(2), "DB Name : vt_tcp");
    EXPECT_EQ(main.Combo1()->currentText(), "SLB");
    EXPECT_FALSE(s.CompanyName.isEmpty());
    EXPECT_EQ(s.CompanyPrefix, s.CompanyName.left(3));
    // Lets the closing of the list finish before the windows are looked up.
    QApplication::processEvents();
    EXPECT_EQ(window("DbList"), nullptr);
    EXPECT_NE(window("login"), nullptr);
    EXPECT_EQ(ends, 0);

    // The session has no superuser's rights: it works as the company's owner role, so what its
    // schema steps made belongs to the company, and the server's files are out of its reach.
    EXPECT_FALSE(db::scalar(s.Con1, "SELECT rolsuper FROM pg_roles WHERE rolname = session_user").toBool());
    // session_user above is the role that logged in, current_user the one whose rights apply; they
    // differ once the session has taken on the owner role.
    EXPECT_EQ(db::scalar(s.Con1, "SELECT current_user").toString(), owner().toLower());
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM pg_tables WHERE schemaname = lower(?) AND tableowner <> lower(?)", {owner(), owner()}).toInt(), 0);
    try {
        db::scalar(s.Con1, "SELECT pg_read_file('PG_VERSION')");
        ADD_FAILURE() << "a server file was read";
    } catch (const db::DbError& e) {
        // The read has to fail for want of privilege. A missing file would carry another SQLSTATE
        // and fail the test.
        EXPECT_EQ(e.sqlState(), "42501");
    }
}

// Three refusals give one message and one program end, not one for each set.
TEST_F(CompanyList, AllSetsRefusedEndsTheProgram) {
    writeDbList({"Velmora Test|vt_tcp|" + owner()});
    writeCredentials(sets("bad1", "bad2", "bad3"));
    ui::Recorder rec;
    chooseRow(0);
    // Stops the test before shown()[0] is read from an empty list.
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, "Unable to Connect!");
    EXPECT_EQ(rec.shown()[0].title, "Validate");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(common::session().Con1.isOpen());
}

// A failure that isn't a refused password doesn't use up a set: the counter stays at 1, the list
// stays open and the program goes on. All three passwords are right, so only the service can be
// the cause.
TEST_F(CompanyList, AFailedConnectionShowsItsCauseAndTheSameSetIsTriedAgain) {
    struct Case {
        const char* service;
        const char* cause;
    } cases[] = {
        {"vt_down", "port 1"},         // nothing listens there
        {"vt_nosuch", "vt_nosuch"},    // the service file does not define it
        {"vt_nodb", "vt_no_such_db"},  // the server has no such database
    };
    writeCredentials(sets(kGood, kGood, kGood));
    for (const Case& c : cases) {
        writeDbList({QString("Down|%1|").arg(c.service) + owner()});
        ui::Recorder rec;
        DbList* list = chooseRow(0);
        ASSERT_EQ(rec.shown().size(), 1u) << c.service;
        EXPECT_EQ(rec.shown()[0].title, "Validate");
        const QString shown = rec.shown()[0].text;
        EXPECT_TRUE(shown.startsWith("Database Service Not Started!\n")) << shown.toStdString();
        // section() from 1 leaves out the fixed first line, so the cause has to stand in the text
        // below it.
        EXPECT_TRUE(shown.section('\n', 1).contains(c.cause)) << shown.toStdString();
        EXPECT_EQ(list->attemptCounter(), 1);
        EXPECT_NE(window("DbList"), nullptr);
        EXPECT_EQ(window("login"), nullptr);
        EXPECT_EQ(ends, 0);
        // Without this, the list of one case would still be found by the window checks of the
        // next.
        closeWindows();
    }
}

// Needs no database, as the errors are made by hand. A state that settles the matter outranks the
// words: the second 3D000 row quotes a password failure in a database name and is still no
// refusal. Under 08001 the words decide, so the same state gives both answers.
TEST(RefusedLogin, KnownByTheServersSqlStateInAnyLanguageElseByItsWords) {
    struct Case {
        const char* state;
        const char* text;
        bool refused;
    } cases[] = {
        {"28P01", "Passwort-Authentifizierung für Benutzer »x« fehlgeschlagen", true},
        {"28000", "keine pg_hba.conf-Zeile für Host »127.0.0.1«", true},
        {"3D000", "Datenbank »x« existiert nicht", false},
        {"3D000", "database \"password authentication failed\" does not exist", false},
        // No SQLSTATE from the server: only its words tell.
        {"08001", "connection to server failed: FATAL:  password authentication failed for user \"x\"", true},
        {"08001", "fe_sendauth: no password supplied", true},
        {"08001", "connection to server at \"127.0.0.1\", port 1 failed: Connection refused", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::isRejectedLogin(db::DbError(c.state, QString::fromUtf8(c.text), QString())), c.refused) << c.text;
}

TEST_F(CompanyList, CredentialsReadableByOthersAreRefused) {
    writeDbList({"Velmora Test|vt_tcp|" + owner()});
    // The passwords are right, so mode 0644 alone stops the connection. The message has to name
    // the remedy without showing a password.
    writeCredentials(sets(kGood, kGood, kGood), 0644);
    ui::Recorder rec;
    chooseRow(0);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_TRUE(rec.shown()[0].text.contains("chmod 600"));
    EXPECT_FALSE(rec.shown()[0].text.contains(kGood));
    EXPECT_FALSE(common::session().Con1.isOpen());
    EXPECT_NE(window("DbList"), nullptr);
}

TEST_F(CompanyList, WithoutCredentialSetsLibpqDefaultsConnect) {
    // An earlier test's credentials file would still be in the shared folder.
    removeCredentials();
    writeDbList({"Local|vt_local|" + owner()});
    ui::Recorder rec;
    chooseRow(0);
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_TRUE(common::session().Con1.isOpen());
    EXPECT_EQ(common::session().dbuser, "");
}

TEST_F(CompanyList, AnOwnerThatIsNoPlainNameIsRefusedBeforeConnecting) {
    removeCredentials();
    // vt_local would accept the connection, so it is the owner's name that stops it.
    writeDbList({"Bad|vt_local|x;drop schema veltest"});
    ui::Recorder rec;
    chooseRow(0);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].title, "Validate");
    EXPECT_FALSE(common::session().Con1.isOpen());
}

TEST_F(CompanyList, OnlyAChoiceOnColumnOneConnects) {
    removeCredentials();
    writeDbList({"Local|vt_local|" + owner()});
    ui::Recorder rec;
    auto* list = new DbList(&main);
    list->show();
    auto* grid = list->findChild<QTableWidget*>("Grid1");
    // Columns 2 to 4 show the three fields of the line in order: name, service, owner.
    EXPECT_EQ(grid->item(0, 2)->text(), "Local");
    EXPECT_EQ(grid->item(0, 3)->text(), "vt_local");
    EXPECT_EQ(grid->item(0, 4)->text(), owner());
    grid->setCurrentCell(0, 2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(common::session().Con1.isOpen());
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(common::session().Con1.isOpen());
}

TEST_F(CompanyList, TheChoiceColumnIsMarkedAndTheGridNeedsNoSideScrolling) {
    removeCredentials();
    // The lines "|" and "" count as rows too, which makes four, and each still gets the icon in
    // column 1.
    writeDbList({"Velmora Test 2025-26|vt_local|" + owner(), "Second Company 2025-26|vt_local|SECOND", "|", ""});
    ui::Recorder rec;
    auto* list = new DbList(&main);
    list->show();
    // Lets the layout settle, so that the column width and the scroll bar are those of the shown
    // window.
    QApplication::processEvents();
    auto* grid = list->findChild<QTableWidget*>("Grid1");
    EXPECT_EQ(grid->columnWidth(1), 26);
    EXPECT_FALSE(grid->horizontalHeaderItem(1)->text().isEmpty());
    ASSERT_EQ(grid->rowCount(), 4);
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(grid->item(r, 1)->icon().isNull()) << r;
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    // Only the marked column chooses.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
    EXPECT_FALSE(common::session().Con1.isOpen());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_TRUE(common::session().Con1.isOpen());
}

TEST_F(CompanyList, AMissingFileIsShownAndOnlyExitRemains) {
    // The list written by an earlier test would otherwise still be there, as SetUp() doesn't
    // remove it.
    QFile::remove(home() + "/dblist.dbl");
    ui::Recorder rec;
    auto* list = new DbList(&main);
    list->show();
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(list->findChild<QTableWidget*>("Grid1")->rowCount(), 1);
    QTest::mouseClick(list->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // The hook counts this end, so the test process itself goes on.
    EXPECT_EQ(ends, 1);
}

}  // namespace
