/*
 * Tests the two windows that work on PARTYMST_PENDING. FrmAcStatusUpdate lists pending clients up
 * to a day and rewrites the status and remark of the loaded one; CLNTMST_PENDING copies ticked
 * clients to PARTYMST, flags them with TRF_FLAG and writes a log row for each. Tests seed rows
 * with pending(), drive a window, and read its messages from a ui::Recorder created before it. The
 * refusal tests check that the master gained nothing and that no pending row was flagged.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/session.h"
#include "common/window/grid.h"
#include "common/window/openers.h"
#include "masters/client_satellites/CLNTMST_PENDING.h"
#include "masters/client_satellites/FrmAcStatusUpdate.h"
#include "masters/client_satellites/pending_clients.h"
#include "platform/ui/messages.h"
#include "utilities_fixture.h"

namespace satellitestest {
namespace {

using satellites::listPendingStatus;

class PendingClients : public UtilitiesSuite {
protected:
    // Adds one pending client from three default columns. Values in more come second and replace a
    // default of the same name.
    static void pending(const QString& code, const QVariantMap& more = {}) {
        QVariantMap v{{"PAR_CODE", code}, {"PAR_NAME", "Name " + code}, {"GROUPCODE", "Sundry Debtors/Creditors"}};
        for (auto it = more.cbegin(); it != more.cend(); ++it) v.insert(it.key(), it.value());
        insert("PARTYMST_PENDING", v);
    }
    // Ticks every listed client and releases them.
    static void releaseAll(CLNTMST_PENDING& w) {
        auto* grid = w.findChild<QTableWidget*>("Grid1");
        for (int r = 0; r < grid->rowCount(); ++r) w.setVerified(r, true);
        w.release();
    }
};

TEST_F(PendingClients, StatusListTakesPendingRowsUpToTheDayWithNaForEmpty) {
    // P1 falls late on the day asked for and must be listed, so the limit covers the whole day;
    // P4, one second past the next midnight, must not be. P3 drops out for its status Open.
    pending("P1", {{"DATETIME", "2024-03-05 17:45:10"}, {"RECORD_FILENO", "F-1"}, {"ITAXNO", "ABCDE1234F"}});
    pending("P2", {{"DATETIME", "2024-03-04 09:00:00"}, {"STATUS", "Pending"}});
    pending("P3", {{"DATETIME", "2024-03-05 10:00:00"}, {"STATUS", "Open"}});
    pending("P4", {{"DATETIME", "2024-03-06 00:00:01"}});
    // Sets a true NULL, whatever the insert left in STATUS, to show that a row without a status
    // counts as pending.
    sql("UPDATE " + t("PARTYMST_PENDING") + " SET STATUS = NULL WHERE PAR_CODE = 'P1'");
    auto rows = listPendingStatus(QDate(2024, 3, 5));
    // Sorted by code, so the test does not depend on the order of the list.
    std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) { return a.at(1) < b.at(1); });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), QStringList({"F-1", "P1", "Name P1", "ABCDE1234F", "05-03-2024 17:45:10"}));
    // P2 has no file number and no tax number, and each empty column shows as NA.
    EXPECT_EQ(rows.at(1), QStringList({"NA", "P2", "Name P2", "NA", "04-03-2024 09:00:00"}));
    const auto p = satellites::loadPendingStatus("P1");
    EXPECT_TRUE(p.found);
    // The NULL status reads as Pending, in line with the list that includes the row.
    EXPECT_EQ(p.status, "Pending");
    EXPECT_EQ(p.remark, "NA");
}

TEST_F(PendingClients, ArrowKeysLoadTheRowReachedAndUpdateWritesIt) {
    pending("P1", {{"DATETIME", "2024-03-01 10:00:00"}, {"REMARK", "first"}});
    pending("P2", {{"DATETIME", "2024-03-02 10:00:00"}, {"REMARK", "second"}, {"STATUS", "Pending"}});
    ui::Recorder rec;
    FrmAcStatusUpdate w;
    w.show();
    w.findChild<QLineEdit*>("Text1")->setText("10-03-2024");
    w.show_();
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    ASSERT_EQ(grid->rowCount(), 2);
    auto* code = w.findChild<QLineEdit*>("Text2");
    auto* remark = w.findChild<QLineEdit*>("Text3");
    auto* status = w.findChild<QComboBox*>("Combo1");
    // Update with nothing loaded does nothing.
    remark->setText("stray");
    // The typed remark has no client to belong to, so neither a write nor a message may follow.
    w.update_();
    EXPECT_TRUE(rec.shown().empty());
    grid->setCurrentCell(0, 0);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);  // on the first row Up stays there
    // The code is read from the grid instead of being assumed, because the test does not fix which
    // client comes first.
    const QString first = kit::cell(grid, 0, 1);
    EXPECT_EQ(code->text(), first);
    QTest::keyClick(grid, Qt::Key_Down);
    const QString second = kit::cell(grid, 1, 1);
    EXPECT_EQ(code->text(), second);
    QTest::keyClick(grid, Qt::Key_Down);  // on the last row Down stays there
    EXPECT_EQ(code->text(), second);
    // Holds for either client: P2 was given this status and P1 none.
    EXPECT_EQ(status->currentText(), "Pending");
    EXPECT_EQ(remark->text(), second == "P1" ? "first" : "second");
    // Typed as free text, so the status need not be picked from the list.
    status->setEditText("Rejected");
    remark->setText("no papers");
    w.update_();
    EXPECT_EQ(rec.texts(), QStringList({"Record Updated Successfully."}));
    EXPECT_EQ(text("SELECT STATUS || '/' || REMARK FROM " + t("PARTYMST_PENDING") + " WHERE PAR_CODE = ?", {second}),
              "Rejected/no papers");
    // After the write the boxes are back to nothing loaded, the state in which a further update
    // does nothing.
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_EQ(status->currentText(), "NA");
}

TEST_F(PendingClients, ReleaseCopiesTheTickedClientsWithTheirLogRows) {
    // Both STT flags are N here and must arrive in the master as Y, while ITAXNO is copied as it
    // stands.
    pending("P1", {{"STTCALCULATIONYN", "N"}, {"FOSTT", "N"}, {"ITAXNO", "AAAAA1111A"}, {"BRANCHIND", "HO"}});
    pending("P2", {{"INTRODATE", "2024-01-02"}});
    pending("P3");
    // Already released, so the grid below has three rows and not four.
    pending("P9", {{"TRF_FLAG", "Y"}});
    ui::Recorder rec;
    CLNTMST_PENDING w;
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    ASSERT_EQ(grid->rowCount(), 3);  // the released one is not listed
    for (int r = 0; r < grid->rowCount(); ++r)
        if (kit::cell(grid, r, 1) != "P3") w.setVerified(r, true);
    // Esc leaves the window; it releases nothing.
    w.show();
    // The window closes but the object lives on, with its ticks, so release() can still be called
    // on it afterwards.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(count(t("PARTYMST")), 0);
    w.release();
    EXPECT_EQ(rec.texts(), QStringList({"Pending Client Transferred Successfully!"}));
    // Code, the two flags and the tax number run together: P1, Y, Y, AAAAA1111A. P3 was not ticked
    // and is missing.
    EXPECT_EQ(text("SELECT string_agg(PAR_CODE || STTCALCULATIONYN || FOSTT || coalesce(ITAXNO, '-'), ',' ORDER BY PAR_CODE) FROM " +
                   t("PARTYMST")),
              "P1YYAAAAA1111A,P2YY-");
    // P1 and P2 gain the flag, P3 stays without one, and P9 keeps the one it had.
    EXPECT_EQ(text("SELECT string_agg(PAR_CODE || ':' || coalesce(TRF_FLAG, '-'), ',' ORDER BY PAR_CODE) FROM " + t("PARTYMST_PENDING")),
              "P1:Y,P2:Y,P3:-,P9:Y");
    // The log row carries the action ADD, the session's user, the machine address and the
    // INTRODATE of the client, 2024-01-02 shown as 02012024.
    EXPECT_EQ(text("SELECT string_agg(PAR_CODE || STATUS || LOGIN_USERID || MACHINEIP || to_char(INTRODATE, 'ddmmyyyy'), ',' "
                   "ORDER BY PAR_CODE) FROM " + t("PARTYMST_LOG") + " WHERE PAR_CODE = 'P2'"),
              "P2ADDADMIN10.0.0.702012024");
    EXPECT_EQ(count(t("PARTYMST_LOG")), 2);
    // Only P3 is left to release.
    EXPECT_EQ(grid->rowCount(), 1);  // filled again
}

TEST_F(PendingClients, ACodeAlreadyInTheMasterRefusesTheWholeRelease) {
    pending("P1");
    pending("P2");
    // P2 is now in both tables, while P1 could be released by itself.
    account("P2", "Existing");
    ui::Recorder rec;
    CLNTMST_PENDING w;
    releaseAll(w);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_TRUE(rec.texts().at(0).contains("P2"));
    // The one row is the existing P2: P1 was held back too, as a release goes through whole or not
    // at all.
    EXPECT_EQ(count(t("PARTYMST")), 1);
    EXPECT_EQ(count(t("PARTYMST_PENDING") + " WHERE TRF_FLAG = 'Y'"), 0);
    EXPECT_EQ(count(t("PARTYMST_LOG")), 0);
}

// A release adds clients to the master: a user who may not add clients there is refused first.
TEST_F(PendingClients, AUserWhoMayNotAddClientsIsRefusedBeforeAnythingIsWritten) {
    pending("P1");
    common::Session& s = common::session();
    // Kept to be put back at the end, since the cases overwrite it in the shared session.
    const QString scheme = s.FoNewSecurity;
    s.LoginUserId = "CLERK";
    s.LoginRecordId = "01";
    s.IsAdminUser = false;
    s.GroupSecurity.clear();
    // The refused 01000 and the released 01100 differ in the third digit alone, the right to add.
    // A missing row refuses as well. The released case must stay last, because it uses up the one
    // pending client.
    const struct {
        const char* scheme;   // FoNewSecurity
        const char* sectype;  // of "Client Master"; nullptr: no row
        bool released;
    } cases[] = {{"Y", "01000", false}, {"Y", nullptr, false}, {"N", "010", false}, {"Y", "01100", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.scheme, c.sectype ? c.sectype : "none").toStdString());
        s.FoNewSecurity = c.scheme;
        // Both tables are emptied, so a row of an earlier case cannot grant or refuse the right.
        for (const char* table : {"FOMNUFILE", "FOMNUFILENEW"}) sql("DELETE FROM " + t(table));
        // Scheme N reads the rights from FOMNUFILE, Y from FOMNUFILENEW; the row has to go where
        // the scheme looks.
        if (c.sectype)
            insert(QString(c.scheme) == "N" ? "FOMNUFILE" : "FOMNUFILENEW",
                   {{"MNUNAME", "Client Master"}, {"USERID", "CLERK"}, {"SECTYPE", c.sectype}});
        ui::Recorder rec;
        CLNTMST_PENDING w;
        releaseAll(w);
        EXPECT_EQ(rec.texts(), QStringList{c.released ? "Pending Client Transferred Successfully!" : "You are Not Allowed to Open New Clients"});
        EXPECT_EQ(count(t("PARTYMST")), c.released ? 1 : 0);
        EXPECT_EQ(count(t("PARTYMST_PENDING") + " WHERE TRF_FLAG = 'Y'"), c.released ? 1 : 0);
        EXPECT_EQ(count(t("PARTYMST_LOG")), c.released ? 1 : 0);
    }
    for (const char* table : {"FOMNUFILE", "FOMNUFILENEW"}) sql("DELETE FROM " + t(table));
    s.FoNewSecurity = scheme;
}

TEST_F(PendingClients, AnAddressThatWouldReachTheMailServerAsCommandsRefusesTheRelease) {
    pending("P1", {{"EMAILNO", "p1@client.test"}});
    // Mail servers end a command at a line break, so the text after it would be taken as a command
    // of its own.
    pending("P2", {{"EMAILNO", "p2@client.test\r\nRCPT TO:<evil@attacker.test>"}});
    ui::Recorder rec;
    CLNTMST_PENDING w;
    releaseAll(w);
    ASSERT_EQ(rec.shown().size(), 1u);
    // The message names the column and the client, so the user can find the entry to correct; P1
    // is held back with it.
    EXPECT_TRUE(rec.texts().at(0).contains("E-Mail (EMAILNO) of client P2")) << rec.texts().at(0).toStdString();
    EXPECT_EQ(count(t("PARTYMST")), 0);
    EXPECT_EQ(count(t("PARTYMST_PENDING") + " WHERE TRF_FLAG = 'Y'"), 0);
}

TEST_F(PendingClients, ACodeCellOpensTheClientMasterOnThatCode) {
    pending("P1");
    QString opened;
    // Takes the place of the client master window and notes the code it was asked to open.
    kit::registerOpener("CLNTMST", [&](QWidget*, const QVariantMap& in) {
        opened = in.value("code").toString();
        return QVariant();
    });
    CLNTMST_PENDING w;
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    // The signal is emitted directly with row and column, which needs no shown window or mouse
    // position. Column 1 holds the code, column 2 the name.
    emit grid->cellClicked(0, 2);  // the name: nothing
    EXPECT_TRUE(opened.isEmpty());
    emit grid->cellClicked(0, 1);
    EXPECT_EQ(opened, "P1");
}

}  // namespace
}  // namespace satellitestest
