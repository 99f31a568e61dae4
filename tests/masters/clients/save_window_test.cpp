// The client window's Save and Delete: the messages, the brokerage structure after the commit,
// the entries kept after a refusal, the reset after a save or deletion.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QToolButton>

#include "clients_fixture.h"
#include "common/db_helpers.h"
#include "common/text/date_text.h"
#include "common/window/keys.h"
#include "common/window/openers.h"
#include "masters/clients/CLNTMST.h"
#include "platform/ui/messages.h"

namespace clientstest {
namespace {

class ClientSaveWindow : public ClientsSuite {
protected:
    void SetUp() override {
        ClientsSuite::SetUp();
        kit::installKeyboard();
        for (const char* table : {"PARTYMST_LOG", "PARTYMANDATORY", "CLIENT_LIST", "SUBCLIENT", "BANKDETAILS"}) sql("DELETE FROM " + t(table));
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE, NAME, BRACOPENCHARGEYN) VALUES ('HO', 'HEAD OFFICE', 'N')");
        station("N");
        rights("FOMNUFILENEW", "ADMIN", "Client Master", "01111");
    }
    static void set(CLNTMST& w, const char* name, const QString& value) {
        if (auto* e = w.findChild<QLineEdit*>(name)) e->setText(value);
        else if (auto* c = w.findChild<QComboBox*>(name)) c->setCurrentText(value);
    }
    static void enter(CLNTMST& w, const QString& code) {
        set(w, "clntcode", code);
        w.clntcode_LostFocus();
    }
    static void clickTabs(QTabWidget* tabs) {
        for (int tab : {2, 1, 2, 3, 0}) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
            QApplication::processEvents();
        }
    }
    static void fill(CLNTMST& w) {
        set(w, "CLNTNAME", "ASHA RAO");
        set(w, "itaxno", "ABCDE1234F");
        set(w, "phnos", "022-2345");
        set(w, "dpcode", "IN300001");
        set(w, "dpaccountno", "10000001");
        set(w, "branchIND", "HO");
    }
};

TEST_F(ClientSaveWindow, SaveOpensTheBrokerageAfterTheCommitAndDeleteRemoves) {
    // The brokerage structure sees the client committed (from another connection).
    static QString opened;
    static int seen = -1;
    kit::registerOpener("brokslab", [](QWidget*, const QVariantMap& in) {
        opened = in.value("Text1").toString();
        QSqlDatabase other = secondConnection("brokslab-check");
        seen = db::scalar(other, "SELECT count(*) FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {opened}).toInt();
        db::closeConnection("brokslab-check");
        return QVariant();
    });
    ui::Recorder rec;
    CLNTMST w;
    // A refusal keeps the entries and writes nothing.
    enter(w, "NEW1");
    fill(w);
    set(w, "CLNTNAME", "");
    w.Command9_Click();
    EXPECT_EQ(rec.texts().join("|"), "Client Name is Mandatory!");
    EXPECT_EQ(w.findChild<QLineEdit*>("clntcode")->text(), "NEW1");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYMST")).toInt(), 0);

    rec.clear();
    set(w, "CLNTNAME", "ASHA RAO");
    w.Command9_Click();
    EXPECT_EQ(rec.texts().join("|"), "Client A/C Successfully Added/Updated");
    EXPECT_EQ(opened, "NEW1");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(w.findChild<QLineEdit*>("clntcode")->text(), "");

    // Delete stands on the client shown.
    EXPECT_FALSE(w.findChild<QToolButton*>("Command11")->isEnabled());
    enter(w, "NEW1");
    ASSERT_TRUE(w.findChild<QToolButton*>("Command11")->isEnabled());
    rec.clear();
    rec.answer(QMessageBox::Yes);
    w.findChild<QToolButton*>("Command11")->click();
    EXPECT_EQ(rec.texts().join("|"), "Are You Sure To Delete Client A/c|Client A/c Successfully Deleted");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYMST")).toInt(), 0);
    EXPECT_EQ(w.findChild<QLineEdit*>("clntcode")->text(), "");
}

TEST_F(ClientSaveWindow, AfterASaveTheWindowStandsOnAnEmptyNewClient) {
    static int opened = 0;
    opened = 0;
    kit::registerOpener("brokslab", [](QWidget*, const QVariantMap&) {
        ++opened;
        return QVariant();
    });
    ui::Recorder rec;
    CLNTMST w;
    ASSERT_TRUE(shownActive(w));
    auto* tabs = w.findChild<QTabWidget*>("SSTab1");
    auto* newTick = w.findChild<QCheckBox*>("Check4");
    auto* code = w.findChild<QLineEdit*>("clntcode");
    // Saved from the code box, from a field of the first tab, and from another tab.
    const struct {
        const char* code;
        const char* focus;
        int tab;
    } cases[] = {{"NEW1", "clntcode", 0}, {"NEW2", "FIRSTNAME", 0}, {"NEW3", "BROKSLABID", 2}};
    int saves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        code->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(code, c.code);
        QTest::keyClick(code, Qt::Key_Return);
        // What the box prepared: a new client with the opening date of today.
        EXPECT_TRUE(newTick->isChecked());
        EXPECT_EQ(w.findChild<QLineEdit*>("IntroDate")->text(), common::dateText(common::GetServerDate()));
        fill(w);
        set(w, "dpaccountno", QStringLiteral("2000000%1").arg(saves));
        clickTabs(tabs);
        EXPECT_EQ(opened, saves);
        tabs->setCurrentIndex(c.tab);
        w.findChild<QWidget*>(c.focus)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QApplication::processEvents();
        ++saves;
        EXPECT_EQ(opened, saves);
        EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {c.code}).toInt(), 1);
        // An empty new client, as after a Refresh.
        EXPECT_EQ(code->text(), "");
        EXPECT_FALSE(newTick->isChecked());
        EXPECT_EQ(tabs->currentIndex(), 0);
        // Going through the tabs opens nothing.
        clickTabs(tabs);
        EXPECT_EQ(opened, saves);
        EXPECT_FALSE(newTick->isChecked());
    }
    EXPECT_EQ(rec.texts().filter("Successfully").size(), 3) << rec.texts().join("|").toStdString();
}

// "Brokerage Master(Capital)" opens on a new client once it is saved, for a user whose
// "Brokerage Master" row restricts nothing; never after a change.
TEST_F(ClientSaveWindow, ANewClientOpensTheCapitalBrokerageMasterForAnOpenUser) {
    static QList<QVariantMap> opened;
    opened.clear();
    kit::registerOpener("BrokmstNew", [](QWidget*, const QVariantMap& in) {
        opened << in;
        return QVariant();
    });
    kit::registerOpener("brokslab", [](QWidget*, const QVariantMap&) { return QVariant(); });
    ui::Recorder rec;
    CLNTMST w;
    const struct {
        const char* code;
        const char* sectype;  // nullptr: no row
        bool opens;
    } cases[] = {{"NEW1", nullptr, false}, {"NEW2", "001", false}, {"NEW3", "100", false}, {"NEW4", "000", true}};
    int saves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        sql("DELETE FROM " + t("CAPMNUFILE"));
        if (c.sectype) rights("CAPMNUFILE", "admin", "Brokerage Master", c.sectype);
        opened.clear();
        rec.clear();
        enter(w, c.code);
        fill(w);
        set(w, "dpaccountno", QStringLiteral("3000000%1").arg(saves++));
        w.Command9_Click();
        ASSERT_EQ(rec.texts().join("|"), "Client A/C Successfully Added/Updated");
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.at(0), (QVariantMap{{"Text1", c.code}, {"Text2", "ASHA RAO"}}));
        } else {
            EXPECT_TRUE(opened.isEmpty());
        }
    }
    // A change of a client, with the same rights, opens nothing.
    opened.clear();
    rec.clear();
    enter(w, "NEW4");
    set(w, "phnos", "022-9999");
    w.Command9_Click();
    EXPECT_EQ(rec.texts().join("|"), "Client A/C Successfully Added/Updated");
    EXPECT_EQ(value("SELECT STATUS FROM " + t("PARTYMST_STATUS") + " WHERE CODE = 'NEW4'").toString(), "CHANGE");
    EXPECT_TRUE(opened.isEmpty());
    sql("DELETE FROM " + t("CAPMNUFILE"));
}

TEST_F(ClientSaveWindow, AfterEscFromTheBrokerageMasterTheNextCodeIsTypedAtOnce) {
    // The brokerage structure as the operator meets it: a modal window, left with Esc (reject).
    kit::registerOpener("brokslab", [](QWidget* parent, const QVariantMap&) {
        QDialog brokerage(parent);
        new QLineEdit(&brokerage);
        QTimer::singleShot(0, &brokerage, &QDialog::reject);
        brokerage.exec();
        return QVariant();
    });
    ui::Recorder rec;
    CLNTMST w;
    ASSERT_TRUE(shownActive(w));
    auto* code = w.findChild<QLineEdit*>("clntcode");
    code->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(code, "NEW1");
    QTest::keyClick(code, Qt::Key_Return);
    fill(w);
    // Saved from a field of the first tab.
    set(w, "STATE", "MAHARASHTRA");
    auto* state = w.findChild<QLineEdit*>("STATE");
    state->setFocus(Qt::TabFocusReason);
    QTest::keyClick(state, Qt::Key_F9);
    ASSERT_EQ(value("SELECT count(*) FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'NEW1'").toInt(), 1);
    // The window manager gives the window back its activation when the modal one closes.
    ASSERT_TRUE(shownActive(w));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), code);
    QTest::keyClicks(QApplication::focusWidget(), "NEW2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(code->text(), "NEW2");
    EXPECT_TRUE(w.findChild<QCheckBox*>("Check4")->isChecked());
    EXPECT_EQ(state->text(), "");
}

}  // namespace
}  // namespace clientstest
