/*
 * Operates the user, password, rights and lock windows through their child widgets, found by
 * object name, and checks the outcome in three places: the widgets, the messages and the database
 * rows. The suite creates CLERK once, and each test starts with that user present and the
 * administrator logged in. A recorder made before the window collects the message texts and
 * supplies the answers to questions, so an answer has to be set before the click that asks. Rights
 * rows exist only after a user's login has made them, which is why several tests log in as clerk
 * and then as administrator again.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "common/session.h"
#include "common/window/grid.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "security/editors/FrmSecurity.h"
#include "security/editors/FrmSecurityNew.h"
#include "security/lock/admin_unlock.h"
#include "security/lock/FrmSecurityPara.h"
#include "security/users/FrmCreateUser.h"
#include "security/users/FrmPasswordChange.h"
#include "security/users/user_rules.h"
#include "users_fixture.h"

namespace {

// Adds the shared user and helpers that work the widgets as an operator would and read the stored
// rows directly.
class Windows : public userstest::UsersSuite {
protected:
    // Hides the base version, which prepares nothing. The new user is made after the
    // administrator's login, as createUser requires.
    static void SetUpTestSuite() {
        setUpSuite([] { createUser("CLERK", "abc12"); });
    }
    // Searches the whole widget tree below the window. A function returning a value cannot use
    // ASSERT, so a missing name is reported with EXPECT, which puts the name in the failure text.
    template <class T>
    T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Sends real key presses, so input masks and validators apply as they do for an operator.
    // Typing does not finish the edit, so tests that need the box's leave action emit
    // editingFinished themselves.
    void typeInto(QWidget* w, const char* name, const QString& text) {
        auto* e = child<QLineEdit>(w, name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Matches the id exactly, so it has to be given in the stored capitals.
    QString storedPassword(const QString& user) {
        return text("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = ?", {user});
    }
    // Reads the five-flag table, and the caption must be the stored one. Three-flag tests query
    // FOMNUFILE themselves.
    QString rights(const QString& user, const QString& caption) {
        return text("SELECT SECTYPE FROM " + t("FOMNUFILENEW") + " WHERE USERID = ? AND MNUNAME = ?", {user, caption});
    }
    static bool ticked(QTableWidget* g, int row, int column) { return g->item(row, column)->checkState() == Qt::Checked; }
    // The three-flag scheme in force, CLERK's rows made by his login, the administrator logged in.
    void threeFlagRows() {
        // The scheme comes first because the login makes rows for the scheme in force. The
        // administrator logs in last, as the rights editors are worked with that session.
        setScheme("N");
        loginAs("clerk", "abc12");
        loginAs("admin", "admin");
    }
    // A click on a tick box, as the operator makes it.
    static void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); }
};

TEST_F(Windows, UserWindowNeverShowsAPasswordAndKeepsItWhenNoneIsTyped) {
    ui::Recorder rec;
    FrmCreateUser w;
    w.show();
    const QString before = storedPassword("CLERK");
    typeInto(&w, "TxtLogonName", "clerk");
    // Leaving the name box is what loads the user; the key presses alone do not do it.
    emit child<QLineEdit>(&w, "TxtLogonName")->editingFinished();
    EXPECT_EQ(child<QLineEdit>(&w, "TxtUserName")->text(), "CLERK name");
    // The box stays empty although a password is stored, and an empty box on saving means that the
    // password is kept.
    EXPECT_EQ(child<QLineEdit>(&w, "TxtPassword")->text(), "");
    EXPECT_EQ(child<QComboBox>(&w, "CmbMultiLogin")->currentText(), "N");

    typeInto(&w, "TxtUserName", "Ravi");
    w.CmdSave_Click();
    EXPECT_EQ(rec.texts(), QStringList({"User Detail Updated Successfully"}));
    EXPECT_EQ(storedPassword("CLERK"), before);
    EXPECT_EQ(text("SELECT USERNAME FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'"), "Ravi");
    EXPECT_EQ(child<QLineEdit>(&w, "TxtUserName")->text(), "");     // user fields reset
    EXPECT_EQ(child<QLineEdit>(&w, "TxtLogonName")->text(), "clerk");  // the login name stays

    // Unlock days their column cannot hold are refused by name before anything is written or reset.
    for (const char* box : {"TxtUnlockDays", "TxtVouUnlockDays"}) {
        // Drops the messages of earlier steps, so the comparison below sees only those of this
        // pass.
        rec.clear();
        typeInto(&w, "TxtUserName", "Mohan");
        // The leading number 1000 has four digits, one more than the column holds.
        typeInto(&w, box, "1000 days");
        w.CmdSave_Click();
        // One side is made a std::string so that the texts are compared; two plain char pointers
        // would compare addresses.
        EXPECT_EQ(rec.texts(), QStringList{QString(box == std::string("TxtUnlockDays") ? "Unlock Days (For Data Lock)"
                                                                                       : "Unlock Days (Voucher Entry/Edit)") +
                                           " holds at most 3 digits before the point"});
        EXPECT_EQ(text("SELECT USERNAME FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'"), "Ravi");
        // The typed name is still there, so the refusal came before the reset that follows a
        // successful save.
        EXPECT_EQ(child<QLineEdit>(&w, "TxtUserName")->text(), "Mohan");
        // Emptied so that in the second pass only the other box is at fault and its caption is the
        // one named.
        typeInto(&w, box, "");
    }
}

TEST_F(Windows, UserWindowShowsTheUsersLockDateAndDeletesOnlyWhenConfirmed) {
    // Written before the window is built, because the date has to be there when the window first
    // shows it.
    db::execute(db(), "UPDATE " + t("PARA") + " SET FODATELOCKNEW = DATE '2024-01-20'");
    db::execute(db(), "UPDATE " + t("USERFILE") + " SET FOUNLOCKDAYS = 5 WHERE USERID = 'CLERK'");
    ui::Recorder rec;
    FrmCreateUser w;
    w.show();
    EXPECT_EQ(child<QLineEdit>(&w, "TxtLockDate")->text(), "20-01-2024");
    typeInto(&w, "TxtLogonName", "CLERK");
    emit child<QLineEdit>(&w, "TxtLogonName")->editingFinished();
    // The 20th less the 5 unlock days gives the 15th.
    EXPECT_EQ(child<QLineEdit>(&w, "TxtUserLockDate")->text(), "15-01-2024");

    // An emptied lock date box removes the company's lock only when confirmed.
    typeInto(&w, "TxtLockDate", "");
    rec.answer(QMessageBox::No);
    w.CmdChange_Click();
    EXPECT_EQ(text("SELECT to_char(FODATELOCKNEW, 'dd-mm-yyyy') FROM " + t("PARA")), "20-01-2024");
    rec.answer(QMessageBox::Yes);
    w.CmdChange_Click();
    // A null column reads as an empty text here, so this means that the date was removed.
    EXPECT_EQ(text("SELECT FODATELOCKNEW FROM " + t("PARA")), "");
    // The question appears twice but the success message once: after No nothing was written or
    // reported.
    EXPECT_EQ(rec.texts(), QStringList({"Are You Sure to remove Data Lock Date", "Are You Sure to remove Data Lock Date",
                                        "Data Lock Date Changed Successfully"}));
    rec.clear();

    rec.answer(QMessageBox::No);
    w.CmdDelete_Click();
    EXPECT_EQ(count("SELECT count(*) FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'"), 1);
    rec.answer(QMessageBox::Yes);
    w.CmdDelete_Click();
    EXPECT_EQ(rec.texts(), QStringList({"Are you sure to delete this user?", "Are you sure to delete this user?", "User deleted."}));
    EXPECT_EQ(count("SELECT count(*) FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'"), 0);
}

// Compares the width each widget got with the width it asks for, and gathers all that are too
// narrow, so one failure lists every squeezed widget with both numbers.
TEST_F(Windows, UserWindowShowsEveryCaptionWholeAndGivesItsBoxesRoom) {
    ui::Recorder rec;
    FrmCreateUser w;
    w.show();
    QStringList squeezed;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const bool captioned = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QGroupBox*>(c);
        // Hidden widgets are skipped, since a layout need not have given them their final size.
        if ((captioned || qobject_cast<QLineEdit*>(c)) && c->isVisible() && c->width() < c->sizeHint().width())
            squeezed << QString("%1 %2 < %3").arg(c->objectName()).arg(c->width()).arg(c->sizeHint().width());
    }
    EXPECT_TRUE(squeezed.isEmpty()) << squeezed.join(", ").toStdString();
    auto* lockDate = child<QLineEdit>(&w, "TxtLockDate");
    // Checked by name as well, because the loop would pass over this box if it were hidden.
    EXPECT_GE(lockDate->width(), lockDate->sizeHint().width());
}

TEST_F(Windows, PasswordWindowRefusesAWrongCurrentPassword) {
    // The window changes the password of the session's own user, so clerk has to be the one logged
    // in.
    loginAs("clerk", "abc12");
    ui::Recorder rec;
    FrmPasswordChange w;
    w.show();
    const QString before = storedPassword("CLERK");
    typeInto(&w, "OldPass", "guess");
    typeInto(&w, "NewPass", "hacked1");
    typeInto(&w, "ConfPass", "hacked1");
    w.Command1_Click();
    EXPECT_EQ(rec.texts(), QStringList({"Current Password is Wrong!"}));
    EXPECT_EQ(storedPassword("CLERK"), before);

    // Only the current password is typed again. The change then succeeds, so the refusal left the
    // two new password boxes filled.
    typeInto(&w, "OldPass", "abc12");
    w.Command1_Click();
    EXPECT_EQ(rec.texts().last(), "Password Change Successfully.");
    EXPECT_EQ(child<QLineEdit>(&w, "NewPass")->text(), "");
    // Success emptied the boxes, so a second click is refused as blank and cannot repeat the
    // change.
    w.Command1_Click();
    EXPECT_EQ(rec.texts().last(), "Password Cannot be Blank");
}

// Follows one grid through a save, a change of user and a lock for everybody. The rule kept
// throughout is that a save writes only for the user whose rows the grid shows.
TEST_F(Windows, RightsGridStaysWithItsUserAndReloadsAfterAnAllUsersAction) {
    // This login creates clerk's rows in FOMNUFILENEW; without it the grid would have none to
    // show.
    loginAs("clerk", "abc12");
    loginAs("admin", "admin");
    ui::Recorder rec;
    FrmSecurityNew w;
    w.show();
    auto* user = child<QComboBox>(&w, "Combo1");
    auto* menus = child<QComboBox>(&w, "Combo2");
    auto* grid = child<QTableWidget>(&w, "Grid1");
    user->setEditText("CLERK");
    menus->setCurrentIndex(menus->findText("A-Masters"));
    w.Combo2_Click();
    // Row 0 is the menu itself and rows 1 to 14 are its items, which is why row 14 is the one
    // tested for the column action.
    ASSERT_EQ(grid->rowCount(), 15);
    EXPECT_EQ(grid->item(0, 1)->text(), "Masters");

    // A box of the first row sets its whole column.
    grid->item(0, 3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(ticked(grid, 14, 3));
    grid->item(0, 2)->setCheckState(Qt::Unchecked);
    w.Command2_Click();
    // Grid columns 2 and 3 hold the first and second flags. Column 2 was cleared and column 3
    // ticked from the top row, so this item reads 01000 although its own boxes were never touched.
    EXPECT_EQ(rights("CLERK", "Reverse Sett. Type"), "01000");
    EXPECT_EQ(rights("ADMIN", "Reverse Sett. Type"), "01111");

    // Another user in the box: the grid is no longer the shown user's, so nothing is written.
    user->setEditText("ADMIN");
    // Choosing another user drops the rows at once, leaving a single row that belongs to nobody.
    // The save is then refused with a message.
    EXPECT_EQ(grid->rowCount(), 1);
    rec.clear();
    w.Command2_Click();
    EXPECT_EQ(rec.texts(), QStringList({security::kNoRightsRow}));
    EXPECT_EQ(rights("ADMIN", "Contract Specification"), "01111");

    // Lock one item for everybody: the grid shows the lock, and a save does not undo it.
    user->setEditText("CLERK");
    w.Combo2_Click();
    // The lock applies to the item of the current row, here Contract Specification in row 1.
    grid->setCurrentCell(1, 1);
    rec.answer(QMessageBox::Yes);
    w.LockForAllUsers_Click();
    // The grid was read again after the lock. With the old tick state still in it, the save below
    // would write the lock away.
    EXPECT_TRUE(ticked(grid, 1, 2));
    w.Command2_Click();
    // Only the first flag changed: CLERK goes from 01000 to 11000 and ADMIN from 01111 to 11111.
    EXPECT_EQ(rights("CLERK", "Contract Specification"), "11000");
    EXPECT_EQ(rights("ADMIN", "Contract Specification"), "11111");
}

// Shows two rules of the boxes: a full lock excludes other rights, and a box writes only while a
// node of the chosen user is selected.
TEST_F(Windows, ThreeFlagBoxesFollowTheFullLockAndTheShownUser) {
    threeFlagRows();
    ui::Recorder rec;
    FrmSecurity w;
    w.show();
    w.Command1_Click();
    auto* user = child<QComboBox>(&w, "CmbUserID");
    auto* tree = child<QTreeWidget>(&w, "TrVw");
    user->setEditText("CLERK");
    QTreeWidgetItem* masters = tree->topLevelItem(0)->child(0);
    // The nodes are reached by position, so their captions are asserted before use; a changed menu
    // order stops the test here and does not test a different item.
    ASSERT_EQ(masters->text(0), "Masters");
    QTreeWidgetItem* client = masters->child(3);
    ASSERT_EQ(client->text(0), "Client Master");
    emit tree->itemClicked(client, 0);
    auto* view = child<QCheckBox>(&w, "ChkViewPrint");
    auto* lock = child<QCheckBox>(&w, "ChkFullLock");
    EXPECT_TRUE(lock->isChecked());

    click(view);  // no right beside a full lock
    // The third flag is the full lock. The click on the view box changed nothing, and after
    // unlocking the row is 000 and not 100, so that click was not remembered either.
    EXPECT_EQ(text("SELECT SECTYPE FROM " + t("FOMNUFILE") + " WHERE USERID = 'CLERK' AND MNUNAME = 'Client Master'"), "001");
    click(lock);
    EXPECT_EQ(text("SELECT SECTYPE FROM " + t("FOMNUFILE") + " WHERE USERID = 'CLERK' AND MNUNAME = 'Client Master'"), "000");

    // Another user chosen: the boxes no longer stand for any row.
    user->setEditText("ADMIN");
    // The lock box is cleared with the change of user, and a click is then refused with a message.
    // ADMIN's row keeps its 000.
    EXPECT_FALSE(lock->isChecked());
    click(view);
    EXPECT_EQ(rec.texts().last(), security::kNoRightsRow);
    EXPECT_EQ(text("SELECT SECTYPE FROM " + t("FOMNUFILE") + " WHERE USERID = 'ADMIN' AND MNUNAME = 'Client Master'"), "000");
}

// A single & in a stored caption marks the shortcut letter and is not shown, while && shows as one
// &. The tree must show the plain text and still find the row by the stored text.
TEST_F(Windows, RightsTreeShowsCaptionsAsTheMenusShowThemAndWritesTheStoredOnes) {
    threeFlagRows();
    ui::Recorder rec;
    FrmSecurity w;
    w.show();
    w.Command1_Click();
    child<QComboBox>(&w, "CmbUserID")->setEditText("CLERK");
    auto* tree = child<QTreeWidget>(&w, "TrVw");
    QStringList shown;
    // The iterator visits nodes at every depth, so submenu captions are covered too.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) shown << (*it)->text(0);
    for (const char* caption : {"Masters", "Exit", "Utilities", "Security", "Exposure & Portfolio Report"})
        EXPECT_TRUE(shown.contains(caption)) << caption;
    for (const char* stored : {"&Masters", "E&xit", "&Security", "Exposure && Portfolio Report"})
        EXPECT_FALSE(shown.contains(stored)) << stored;

    // The rows keep their stored captions: the node of "&Masters" reads and writes that row.
    const auto stored = [&] {
        // Runs the query anew at each call, so the same name gives the state before and after the
        // clicks.
        return text("SELECT SECTYPE FROM " + t("FOMNUFILE") + " WHERE USERID = 'CLERK' AND MNUNAME = '&Masters'");
    };
    ASSERT_EQ(stored(), "111");
    emit tree->itemClicked(tree->topLevelItem(0)->child(0), 0);
    auto* edit = child<QCheckBox>(&w, "ChkEditDel");
    auto* lock = child<QCheckBox>(&w, "ChkFullLock");
    EXPECT_TRUE(edit->isChecked() && lock->isChecked());
    // The lock has to go first, as the other boxes have no effect beside it: 111 becomes 110, and
    // clearing the edit box then gives 100.
    click(lock);
    click(edit);
    EXPECT_EQ(stored(), "100");
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join("|").toStdString();
}

TEST_F(Windows, RightsEditorsOpenTheUserWindowModallyAndTheFiveFlagOneRereadsItsUsers) {
    ui::Recorder rec;
    // Closes the user window the editor opened (with Esc) after adding a user meanwhile.
    const auto whileOpen = [this](QWidget* editor) {
        // Shared with the timer's function, which runs after this lambda has returned. It stays
        // false if no user window was open, so the caller's check fails.
        auto seen = std::make_shared<bool>(false);
        // Has to be set before the window is opened: opening blocks the caller, and the timer
        // fires inside the modal window's own event loop.
        QTimer::singleShot(0, [this, editor, seen] {
            auto* w = qobject_cast<FrmCreateUser*>(QApplication::activeModalWidget());
            if (!w) return;
            *seen = w->parentWidget() == editor && w->windowTitle() == "Create New User";
            // Added while the user window is open, so TELLER can appear in the editor's list only
            // if the list is read again afterwards.
            db::execute(db(), "INSERT INTO " + t("USERFILE") + " (USERID, RECORDID1) VALUES ('TELLER', '01')");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        return seen;
    };

    FrmSecurityNew five;
    five.show();
    auto* user = child<QComboBox>(&five, "Combo1");
    user->setEditText("CLERK");
    auto opened = whileOpen(&five);
    child<QAction>(&five, "m_createuser")->trigger();  // returns once the user window is closed
    EXPECT_TRUE(*opened);
    // The reread also empties the chosen user. The two copy lists below are not read again and do
    // not know TELLER.
    EXPECT_EQ(user->currentText(), "");
    EXPECT_GE(user->findText("TELLER"), 0);
    for (const char* copyList : {"Combo3", "Combo4"}) EXPECT_LT(child<QComboBox>(&five, copyList)->findText("TELLER"), 0) << copyList;

    FrmSecurity three;
    three.show();
    opened = whileOpen(&three);
    child<QPushButton>(&three, "Command3")->click();
    EXPECT_TRUE(*opened);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join("|").toStdString();
}

TEST_F(Windows, LockSettingsOpenWithDefaultsAndRefuseAnImpossibleDateOnSave) {
    db::execute(db(), "UPDATE " + t("PARAMETERS") + " SET AUTOLOCKDATA = NULL, AUTOLOCKDAYS = NULL");
    ui::Recorder rec;
    FrmSecurityPara w;
    w.show();
    EXPECT_EQ(child<QComboBox>(&w, "CmbAutoLock")->currentText(), "N");
    EXPECT_EQ(child<QComboBox>(&w, "CmbLockDays")->currentText(), "5");
    // The digits are read as 31-02-2024, a day that does not exist. The date is refused on saving
    // and PARA keeps no date.
    typeInto(&w, "TxtLockDate", "31022024");
    w.CmdSave_Click();
    EXPECT_EQ(rec.texts(), QStringList({"Invalid Date"}));
    EXPECT_TRUE(text("SELECT FODATELOCKNEW FROM " + t("PARA")).isEmpty());

    // Six digits are a day, month and two-digit year: 150124 becomes 15-01-2024, and the box is
    // rewritten in that form.
    typeInto(&w, "TxtLockDate", "150124");
    w.CmdSave_Click();
    EXPECT_EQ(child<QLineEdit>(&w, "TxtLockDate")->text(), "15-01-2024");
    EXPECT_EQ(rec.texts().last(), "Security Parameters Updated Successfully");
    EXPECT_EQ(text("SELECT to_char(FODATELOCKNEW, 'dd-mm-yyyy') FROM " + t("PARA")), "15-01-2024");
    // The defaults shown for the nulls were saved as real values. Joining a null would give null,
    // so this text also proves that both columns are filled.
    EXPECT_EQ(text("SELECT AUTOLOCKDATA || AUTOLOCKDAYS FROM " + t("PARAMETERS")), "N5");
}

TEST_F(Windows, LockSettingsListTheWrongAdministratorsPasswordsNewestFirst) {
    common::Session& s = common::session();
    // A full copy of the session, because the test changes the machine name and address in the
    // live one.
    const common::Session before = s;
    qint64 now = QDateTime(QDate(2026, 4, 1), QTime(9, 30), QTimeZone("Asia/Kolkata")).toMSecsSinceEpoch();
    // The clock is a function reading a local variable, so the test decides the time of each
    // failed try.
    security::PasswordThrottle throttle([&now] { return now; });
    s.MachineName = "DESK-1";
    s.MachineIp = "10.0.0.1";
    throttle.failed();
    // The clock counts milliseconds, so the second try is 5 seconds later and shows as 09:30:05.
    now += 5000;
    s.MachineName = "DESK-2";
    s.MachineIp = "10.0.0.2";
    throttle.failed();
    s = before;
    FrmSecurityPara w;
    // The window is never shown in this test, so the list must already be filled when the window
    // is constructed.
    auto* grid = child<QTableWidget>(&w, "GrdWrongPasswords");
    ASSERT_EQ(grid->rowCount(), 2);
    const QStringList headers = {"User Id", "Machine Name", "IP Address", "Time", "Right Password At"};
    for (int c = 0; c < headers.size(); ++c) EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), headers[c]);
    // The later try from DESK-2 comes first. The last column is empty because no right password
    // followed.
    const QStringList expected[] = {{"ADMIN", "DESK-2", "10.0.0.2", "01-04-2026 09:30:05", ""},
                                    {"ADMIN", "DESK-1", "10.0.0.1", "01-04-2026 09:30:00", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < headers.size(); ++c) EXPECT_EQ(kit::cell(grid, r, c), expected[r][c]) << r << "," << c;
    // The list is a record to read, so its cells must not be editable.
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    // Removes the two tries recorded here, which would otherwise stay in the table.
    db::execute(db(), "DELETE FROM " + t("ADMIN_PWD_TRIES"));
}

TEST_F(Windows, MenuItemsOpenTheWindowsAndRefuseNonAdministrators) {
    ui::Recorder rec;
    loginAs("clerk", "abc12");
    main.trigger("MnuSecuriy");
    // Opened directly and not through the menu, and refused with the same text, so the window's
    // own open function checks the rights too.
    FrmCreateUser::open(&main);
    EXPECT_EQ(rec.texts(), QStringList({security::kAdministratorOnly, security::kAdministratorOnly}));

    // Changing one's own password is open to every user, so the same clerk session gets this
    // window.
    main.trigger("util_sm1");
    // Becomes null by itself if the window is destroyed on closing, so the later check never
    // touches a deleted window.
    QPointer<FrmPasswordChange> open;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<FrmPasswordChange*>(w)) open = p;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->windowTitle(), "Password Change ");
    child<QPushButton>(open, "Command3")->click();
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
    // The frame around the window has to go as well; otherwise an empty subwindow would stay in
    // the main window.
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
}

}  // namespace
