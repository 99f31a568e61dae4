// The registry of segment databases and its window: a code's row shown and written, one row per
// code, empty boxes stored as null, and the refusals.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <future>
#include <thread>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/window/keys.h"
#include "exports/transfer/DBMASTER.h"
#include "exports/transfer/registry.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "support/db_fixture.h"
#include "support/second_company.h"
#include "transfer_fixture.h"

namespace transfertest {
namespace {

// Writes DBMAST rows with saveRegistryRow(), reads them back with loadRegistryRow() or plain SQL,
// and drives the DBMASTER window over the same table by keys and clicks. This suite empties the
// table before each test, so its queries can read all of it without a filter. The functions take
// the connection, the owner and the login from the shared session, so a test that changes one of
// these has to put it back. The second suite relies on that: it switches connection and user to
// act as one company after the other.
class Registry : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginRecordId = QStringLiteral("00");
        makeRightsTables();
        kit::installKeyboard();
    }
    void SetUp() override { db::execute(db(), "DELETE FROM " + owner() + ".DBMAST"); }
};

TEST_F(Registry, CodeWithoutRowShowsEmptyNamesAndNo) {
    const transfer::RegistryRow none = transfer::loadRegistryRow("COM");
    EXPECT_EQ(none.dbName, "");
    EXPECT_EQ(none.linkName, "");
    EXPECT_EQ(none.linkWeb, "");
    EXPECT_EQ(none.sepDb, "N");
    // A missing row and a null column read differently: without a row SEP_DB comes back as N, but
    // a row whose SEP_DB is null gives an empty text.
    db::execute(db(), "INSERT INTO " + owner() + ".DBMAST (EXCHANGE, DBNAME, LINKNAME, SEP_DB, DBLINKW) VALUES ('COM', 'COMDB', 'COMLINK', NULL, 'W')");
    const transfer::RegistryRow row = transfer::loadRegistryRow("COM");
    EXPECT_EQ(row.dbName, "COMDB");
    EXPECT_EQ(row.linkName, "COMLINK");
    EXPECT_EQ(row.sepDb, "");
    EXPECT_EQ(row.linkWeb, "W");
}

TEST_F(Registry, ProceedTwiceKeepsOneRowWithEmptiesAsNull) {
    // The values stand for DBNAME, LINKNAME, SEP_DB and DBLINKW, in that order. The second save
    // replaces all four, so the empty link becomes FOLINK. A row with all four empty is accepted
    // and keeps just its code.
    transfer::saveRegistryRow("FO", {"FODB", "", "Y", ""});
    transfer::saveRegistryRow("FO", {"FODB2", "FOLINK", "N", "WEB"});
    transfer::saveRegistryRow("BSE", {"", "", "", ""});
    EXPECT_EQ(rows("SELECT EXCHANGE, DBNAME, LINKNAME, SEP_DB, DBLINKW FROM " + owner() + ".DBMAST ORDER BY EXCHANGE"),
              (QStringList{"BSE|<null>|<null>|<null>|<null>", "FO|FODB2|FOLINK|N|WEB"}));
}

TEST_F(Registry, OnlyTheAdministratorWritesIt) {
    common::session().LoginRecordId = "01";
    try {
        transfer::saveRegistryRow("FO", {"FODB", "", "Y", ""});
        ADD_FAILURE() << "written";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), "Only the Administrator may change this setting");
    }
    common::session().LoginRecordId = "00";
    EXPECT_EQ(rows("SELECT count(*) FROM " + owner() + ".DBMAST"), QStringList{"0"});
}

TEST_F(Registry, RefusalsWriteNothing) {
    // A name is refused for a space, for an equals sign and for a ninth character, eight also
    // being the limit of the window's box. SEG_01 below shows that an underscore and digits pass.
    const struct {
        const char* code;
        const char* dbName;
        const char* text;
    } cases[] = {{"", "FODB", "Exchange is Missing!"},
                 {"FO", "FO DB", "Database Name is the name of a connection service"},
                 {"FO", "host=x", "Database Name is the name of a connection service"},
                 {"FO", "ABCDEFGHI", "Database Name is the name of a connection service"}};
    for (const auto& c : cases) {
        try {
            transfer::saveRegistryRow(c.code, {c.dbName, "", "Y", ""});
            ADD_FAILURE() << c.code << " " << c.dbName;
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.text().startsWith(c.text)) << r.text().toStdString();
            EXPECT_EQ(r.title(), "Validate");
        }
    }
    EXPECT_EQ(rows("SELECT count(*) FROM " + owner() + ".DBMAST"), QStringList{"0"});
    EXPECT_TRUE(transfer::isServiceName("SEG_01"));
}

TEST_F(Registry, TwoWorkstationsProceedingGiveOneRow) {
    // Another workstation adds the code's row under the code's lock and commits a moment later;
    // this Proceed waits for it and changes that row instead of adding a second one.
    std::promise<void> locked;
    std::thread other([&locked] {
        {
            QSqlDatabase c = secondConnection("registry-other");
            db::execute(c, "BEGIN");
            // The key is the table's name, a bar and the code. It has to match the key that
            // saveRegistryRow() locks, or the two sides would not wait for each other.
            common::lockRun(c, owner(), "DBMAST|COM");
            db::execute(c, "INSERT INTO " + owner() + ".DBMAST (EXCHANGE, DBNAME, SEP_DB) VALUES ('COM', 'FIRST', 'Y')");
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db::execute(c, "COMMIT");
        }
        db::closeConnection("registry-other");
    });
    locked.get_future().wait();
    // Blocks until the other side commits, so the row with FIRST is visible and is changed to
    // SECOND. Without the wait it would find no row and add one of its own.
    transfer::saveRegistryRow("COM", {"SECOND", "", "Y", ""});
    other.join();
    EXPECT_EQ(rows("SELECT EXCHANGE, DBNAME FROM " + owner() + ".DBMAST"), QStringList{"COM|SECOND"});
}

TEST_F(Registry, WindowShowsAndWritesTheChosenCode) {
    db::execute(db(), "INSERT INTO " + owner() + ".DBMAST (EXCHANGE, DBNAME, SEP_DB) VALUES ('BSE', 'BSEDB', 'Y')");
    ui::Recorder rec;
    DBMASTER w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* code = child<QComboBox>(&w, "Combo1");
    EXPECT_EQ(code->count(), 8);
    // No code is chosen at the start, so the first Down key moves from -1 to NSE and the second to
    // BSE.
    EXPECT_EQ(code->currentIndex(), -1);
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->maxLength(), 8);
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->maxLength(), 50);
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Down);  // NSE: no row
    EXPECT_EQ(code->currentText(), "NSE");
    EXPECT_EQ(child<QComboBox>(&w, "Combo2")->currentText(), "N");
    QTest::keyClick(code, Qt::Key_Down);
    EXPECT_EQ(code->currentText(), "BSE");
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), "BSEDB");
    EXPECT_EQ(child<QComboBox>(&w, "Combo2")->currentText(), "Y");
    child<QLineEdit>(&w, "Text2")->setText("BSELINK");
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(rec.texts(), QStringList{"Database Master Updated Successfully"});
    // Only the link was edited; the name and the Y loaded from the row are written back unchanged
    // with it.
    EXPECT_EQ(rows("SELECT EXCHANGE, DBNAME, LINKNAME, SEP_DB FROM " + owner() + ".DBMAST"), QStringList{"BSE|BSEDB|BSELINK|Y"});
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Registry, WindowRefusesProceedWithoutExchange) {
    ui::Recorder rec;
    DBMASTER w;
    w.show();
    child<QLineEdit>(&w, "Text1")->setText("X");
    child<QPushButton>(&w, "Command1")->click();
    // Through the window the refusal arrives as a recorded message, with the same text and title
    // that saveRegistryRow() throws.
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, "Exchange is Missing!");
    EXPECT_EQ(rec.shown()[0].title, "Validate");
    EXPECT_EQ(rows("SELECT count(*) FROM " + owner() + ".DBMAST"), QStringList{"0"});
}


// Two companies of one database each keep their own registry: a company's "Database Master"
// writes and reads its own rows, and its client transfer opens the databases its own rows name.
class RegistryOfEachCompany : public testsupport::WithSecondCompany<> {
protected:
    static void SetUpTestSuite() {
        WithSecondCompany::SetUpTestSuite();
        common::session().LoginRecordId = QStringLiteral("00");
        makeRightsTables();
        // LIKE copies the columns of a table but not its rows, so the second company gets empty
        // tables of the same shape.
        for (const char* table : {"FOMNUFILE", "FOMNUFILENEW"})
            db::execute(db(), QStringLiteral("CREATE TABLE %1.%3 (LIKE %2.%3)").arg(other(), owner(), QLatin1String(table)));
        // The set-up again, handing the tables to their companies.
        for (const QString& company : {owner(), other()}) schema::ensureOwnerRole(db(), company);
    }
    static void TearDownTestSuite() {
        // The session holds its own copy of the connection, which is released before the base
        // class tears down.
        common::session().Con1 = QSqlDatabase();
        WithSecondCompany::TearDownTestSuite();
    }
    // Runs `f` as the company's workstation.
    template <class F>
    static void as(const QString& company, F f) {
        {
            // This object ends with the inner block, and the session's copy is replaced right
            // after it, so neither still refers to the workstation's connection when
            // closeConnection() is called.
            const QSqlDatabase c = workstationOf(company, "registry-" + company);
            common::session().Con1 = c;
            common::session().user = company;
            f();
        }
        common::session().Con1 = db();
        common::session().user = owner();
        db::closeConnection("registry-" + company);
    }
};

TEST_F(RegistryOfEachCompany, EachCompanyReadsAndWritesItsOwnRows) {
    // Both companies register FO, the first with Y and the second with N, and only the second
    // registers BSE. Rows mixed between the companies would show up as a wrong name or a wrongly
    // ticked box.
    as(owner(), [] { transfer::saveRegistryRow("FO", {"AFO", "ALINK", "Y", ""}); });
    as(other(), [] {
        transfer::saveRegistryRow("FO", {"BFO", "", "N", ""});
        transfer::saveRegistryRow("BSE", {"BBSE", "", "Y", ""});
    });
    as(owner(), [] {
        EXPECT_EQ(transfer::loadRegistryRow("FO").dbName, "AFO");
        EXPECT_EQ(transfer::loadRegistryRow("BSE").dbName, "");
        // The client transfer opens the segments its own registry names (a service that is not
        // there still ticks its box).
        std::array<bool, transfer::kSegments> ticked{};
        transfer::loadSegments(ticked, [](const transfer::Message&) {});
        EXPECT_TRUE(ticked[transfer::FO]);
        EXPECT_FALSE(ticked[transfer::BSE]);
    });
    as(other(), [] {
        EXPECT_EQ(transfer::loadRegistryRow("FO").dbName, "BFO");
        std::array<bool, transfer::kSegments> ticked{};
        transfer::loadSegments(ticked, [](const transfer::Message&) {});
        // The row is there and names BFO, but its N keeps the box unticked.
        EXPECT_FALSE(ticked[transfer::FO]);
        EXPECT_TRUE(ticked[transfer::BSE]);
    });
    // The base connection reads both schemas directly, and each holds just what its own company
    // wrote.
    EXPECT_EQ(rows("SELECT EXCHANGE, DBNAME FROM " + owner() + ".DBMAST"), QStringList{"FO|AFO"});
    EXPECT_EQ(rows("SELECT EXCHANGE, DBNAME FROM " + other() + ".DBMAST ORDER BY 1"), QStringList({"BSE|BBSE", "FO|BFO"}));
}

}  // namespace
}  // namespace transfertest
