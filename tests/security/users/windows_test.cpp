#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "security/editors/FrmSecurity.h"
#include "security/editors/FrmSecurityNew.h"
#include "security/lock/FrmSecurityPara.h"
#include "security/users/FrmCreateUser.h"
#include "security/users/FrmPasswordChange.h"
#include "security/users/user_rules.h"
#include "users_fixture.h"

namespace {

class Windows : public userstest::UsersSuite {
protected:
    void SetUp() override {
        UsersSuite::SetUp();
        createUser("CLERK", "abc12");
    }
    template <class T>
    T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void typeInto(QWidget* w, const char* name, const QString& text) {
        auto* e = child<QLineEdit>(w, name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    QString storedPassword(const QString& user) {
        return text("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = ?", {user});
    }
    QString rights(const QString& user, const QString& caption) {
        return text("SELECT SECTYPE FROM " + t("FOMNUFILENEW") + " WHERE USERID = ? AND MNUNAME = ?", {user, caption});
    }
    static bool ticked(QTableWidget* g, int row, int column) { return g->item(row, column)->checkState() == Qt::Checked; }
};

TEST_F(Windows, UserWindowNeverShowsAPasswordAndKeepsItWhenNoneIsTyped) {
    ui::Recorder rec;
    FrmCreateUser w;
    w.show();
    const QString before = storedPassword("CLERK");
    typeInto(&w, "TxtLogonName", "clerk");
    emit child<QLineEdit>(&w, "TxtLogonName")->editingFinished();
    EXPECT_EQ(child<QLineEdit>(&w, "TxtUserName")->text(), "CLERK name");
    EXPECT_EQ(child<QLineEdit>(&w, "TxtPassword")->text(), "");
    EXPECT_EQ(child<QComboBox>(&w, "CmbMultiLogin")->currentText(), "N");

    typeInto(&w, "TxtUserName", "Ravi");
    w.CmdSave_Click();
    EXPECT_EQ(rec.texts(), QStringList({"User Detail Updated Successfully"}));
    EXPECT_EQ(storedPassword("CLERK"), before);
    EXPECT_EQ(text("SELECT USERNAME FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'"), "Ravi");
    EXPECT_EQ(child<QLineEdit>(&w, "TxtUserName")->text(), "");     // user fields reset
    EXPECT_EQ(child<QLineEdit>(&w, "TxtLogonName")->text(), "clerk");  // the login name stays
}

TEST_F(Windows, UserWindowShowsTheUsersLockDateAndDeletesOnlyWhenConfirmed) {
    db::execute(db(), "UPDATE " + t("PARA") + " SET FODATELOCKNEW = DATE '2024-01-20'");
    db::execute(db(), "UPDATE " + t("USERFILE") + " SET FOUNLOCKDAYS = 5 WHERE USERID = 'CLERK'");
    ui::Recorder rec;
    FrmCreateUser w;
    w.show();
    EXPECT_EQ(child<QLineEdit>(&w, "TxtLockDate")->text(), "20-01-2024");
    typeInto(&w, "TxtLogonName", "CLERK");
    emit child<QLineEdit>(&w, "TxtLogonName")->editingFinished();
    EXPECT_EQ(child<QLineEdit>(&w, "TxtUserLockDate")->text(), "15-01-2024");

    // An emptied lock date box removes the company's lock only when confirmed.
    typeInto(&w, "TxtLockDate", "");
    rec.answer(QMessageBox::No);
    w.CmdChange_Click();
    EXPECT_EQ(text("SELECT to_char(FODATELOCKNEW, 'dd-mm-yyyy') FROM " + t("PARA")), "20-01-2024");
    rec.answer(QMessageBox::Yes);
    w.CmdChange_Click();
    EXPECT_EQ(text("SELECT FODATELOCKNEW FROM " + t("PARA")), "");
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

TEST_F(Windows, PasswordWindowRefusesAWrongCurrentPassword) {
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

    typeInto(&w, "OldPass", "abc12");
    w.Command1_Click();
    EXPECT_EQ(rec.texts().last(), "Password Change Successfully.");
    EXPECT_EQ(child<QLineEdit>(&w, "NewPass")->text(), "");
    w.Command1_Click();
    EXPECT_EQ(rec.texts().last(), "Password Cannot be Blank");
}

TEST_F(Windows, RightsGridStaysWithItsUserAndReloadsAfterAnAllUsersAction) {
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
    ASSERT_EQ(grid->rowCount(), 15);
    EXPECT_EQ(grid->item(0, 1)->text(), "Masters");

    // A box of the first row sets its whole column.
    grid->item(0, 3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(ticked(grid, 14, 3));
    grid->item(0, 2)->setCheckState(Qt::Unchecked);
    w.Command2_Click();
    EXPECT_EQ(rights("CLERK", "Reverse Sett. Type"), "01000");
    EXPECT_EQ(rights("ADMIN", "Reverse Sett. Type"), "01111");

    // Another user in the box: the grid is no longer the shown user's, so nothing is written.
    user->setEditText("ADMIN");
    EXPECT_EQ(grid->rowCount(), 1);
    rec.clear();
    w.Command2_Click();
    EXPECT_EQ(rec.texts(), QStringList({security::kNoRightsRow}));
    EXPECT_EQ(rights("ADMIN", "Contract Specification"), "01111");

    // Lock one item for everybody: the grid shows the lock, and a save does not undo it.
    user->setEditText("CLERK");
    w.Combo2_Click();
    grid->setCurrentCell(1, 1);
    rec.answer(QMessageBox::Yes);
    w.LockForAllUsers_Click();
    EXPECT_TRUE(ticked(grid, 1, 2));
    w.Command2_Click();
    EXPECT_EQ(rights("CLERK", "Contract Specification"), "11000");
    EXPECT_EQ(rights("ADMIN", "Contract Specification"), "11111");
}

TEST_F(Windows, ThreeFlagBoxesFollowTheFullLockAndTheShownUser) {
    setScheme("N");
    loginAs("clerk", "abc12");
    loginAs("admin", "admin");
    ui::Recorder rec;
    FrmSecurity w;
    w.show();
    w.Command1_Click();
    auto* user = child<QComboBox>(&w, "CmbUserID");
    auto* tree = child<QTreeWidget>(&w, "TrVw");
    user->setEditText("CLERK");
    QTreeWidgetItem* masters = tree->topLevelItem(0)->child(0);
    ASSERT_EQ(masters->text(0), "&Masters");
    QTreeWidgetItem* client = masters->child(3);
    ASSERT_EQ(client->text(0), "Client Master");
    emit tree->itemClicked(client, 0);
    auto* view = child<QCheckBox>(&w, "ChkViewPrint");
    auto* lock = child<QCheckBox>(&w, "ChkFullLock");
    EXPECT_TRUE(lock->isChecked());

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, view->height() / 2));  // no right beside a full lock
    EXPECT_EQ(text("SELECT SECTYPE FROM " + t("FOMNUFILE") + " WHERE USERID = 'CLERK' AND MNUNAME = 'Client Master'"), "001");
    QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(5, lock->height() / 2));
    EXPECT_EQ(text("SELECT SECTYPE FROM " + t("FOMNUFILE") + " WHERE USERID = 'CLERK' AND MNUNAME = 'Client Master'"), "000");

    // Another user chosen: the boxes no longer stand for any row.
    user->setEditText("ADMIN");
    EXPECT_FALSE(lock->isChecked());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, view->height() / 2));
    EXPECT_EQ(rec.texts().last(), security::kNoRightsRow);
    EXPECT_EQ(text("SELECT SECTYPE FROM " + t("FOMNUFILE") + " WHERE USERID = 'ADMIN' AND MNUNAME = 'Client Master'"), "000");
}

TEST_F(Windows, LockSettingsOpenWithDefaultsAndRefuseAnImpossibleDateOnSave) {
    db::execute(db(), "UPDATE " + t("PARAMETERS") + " SET AUTOLOCKDATA = NULL, AUTOLOCKDAYS = NULL");
    ui::Recorder rec;
    FrmSecurityPara w;
    w.show();
    EXPECT_EQ(child<QComboBox>(&w, "CmbAutoLock")->currentText(), "N");
    EXPECT_EQ(child<QComboBox>(&w, "CmbLockDays")->currentText(), "5");
    typeInto(&w, "TxtLockDate", "31022024");
    w.CmdSave_Click();
    EXPECT_EQ(rec.texts(), QStringList({"Invalid Date"}));
    EXPECT_TRUE(text("SELECT FODATELOCKNEW FROM " + t("PARA")).isEmpty());

    typeInto(&w, "TxtLockDate", "150124");
    w.CmdSave_Click();
    EXPECT_EQ(child<QLineEdit>(&w, "TxtLockDate")->text(), "15-01-2024");
    EXPECT_EQ(rec.texts().last(), "Security Parameters Updated Successfully");
    EXPECT_EQ(text("SELECT to_char(FODATELOCKNEW, 'dd-mm-yyyy') FROM " + t("PARA")), "15-01-2024");
    EXPECT_EQ(text("SELECT AUTOLOCKDATA || AUTOLOCKDAYS FROM " + t("PARAMETERS")), "N5");
}

TEST_F(Windows, MenuItemsOpenTheWindowsAndRefuseNonAdministrators) {
    ui::Recorder rec;
    loginAs("clerk", "abc12");
    main.trigger("MnuSecuriy");
    FrmCreateUser::open(&main);
    EXPECT_EQ(rec.texts(), QStringList({security::kAdministratorOnly, security::kAdministratorOnly}));

    main.trigger("util_sm1");
    const auto open = main.mdiArea()->subWindowList();
    ASSERT_EQ(open.size(), 1);
    EXPECT_NE(qobject_cast<FrmPasswordChange*>(open.front()->widget()), nullptr);
    EXPECT_EQ(open.front()->widget()->windowTitle(), "Password Change ");
    child<QPushButton>(open.front()->widget(), "Command3")->click();
    QApplication::processEvents();
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
}

}  // namespace
