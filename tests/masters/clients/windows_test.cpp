// The client window and the field-security form, driven by their control names.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "clients_fixture.h"
#include "common/db_helpers.h"
#include "common/text/date_text.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/openers.h"
#include "masters/clients/CLNTMST.h"
#include "masters/clients/Clntsec.h"
#include "masters/brokerage/fixed_charges.h"
#include "masters/brokerage/scheme_master.h"
#include "masters/client_satellites/client_flags.h"
#include "masters/client_satellites/pending_clients.h"
#include "common/refusal.h"
#include "platform/ui/messages.h"

namespace clientstest {
namespace {

// What the client picker hands back in these tests (invalid: closed without a choice).
QVariant g_picked;
// How often the client picker was opened.
int g_helpShown = 0;

class ClientWindow : public ClientsSuite {
protected:
    void SetUp() override {
        ClientsSuite::SetUp();
        kit::installKeyboard();
        kit::registerOpener("clienthelp", [](QWidget*, const QVariantMap&) {
            ++g_helpShown;
            return g_picked;
        });
        g_picked = QVariant();
        g_helpShown = 0;
        station("N");
        station("B");
        station("S");
        rights("FOMNUFILENEW", "ADMIN", "Client Master", "01111");
        client("C001", {{"PAR_NAME", "FIRST CLIENT"}, {"DEMAPPLIED", "Y"}, {"MARGINTYPE", "MG13"}, {"ACSTATUS", "Disabled"},
                        {"MIN_INCOME", "500000"}, {"DPTYPE", "XYZ"}, {"INTROBY", "C002"}, {"FOBROKFLAG", "P"},
                        {"CONTRACT_TYPE", "Digital"}, {"OP_BAL", "-2500"}});
        client("C002", {{"PAR_NAME", "SECOND CLIENT"}});
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString text(QWidget* w, const char* name) {
        if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
        if (auto* c = w->findChild<QComboBox*>(name)) return c->currentText();
        if (auto* c = w->findChild<QCheckBox*>(name)) return c->isChecked() ? "1" : "0";
        return "?";
    }
    static void enter(CLNTMST& w, const QString& code) {
        child<QLineEdit>(&w, "clntcode")->setText(code);
        w.clntcode_LostFocus();
    }
    static bool enabled(QWidget* w, const char* name) { return child<QWidget>(w, name)->isEnabled(); }
};

TEST_F(ClientWindow, CodeBoxShowsOrPreparesTheClient) {
    ui::Recorder rec;
    CLNTMST w;
    // The load stands on an empty new client.
    EXPECT_EQ(text(&w, "clntcode"), "");
    EXPECT_EQ(text(&w, "ACSTATUS"), "Enabled");
    EXPECT_EQ(text(&w, "IntroDate"), common::dateText(common::GetServerDate()));
    EXPECT_EQ(child<QTableWidget>(&w, "Grid1")->rowCount(), 6);

    enter(w, "C001");
    EXPECT_EQ(text(&w, "CLNTNAME"), "FIRST CLIENT");
    EXPECT_EQ(text(&w, "Check4"), "0");
    EXPECT_EQ(text(&w, "op_bal"), "2500");
    EXPECT_TRUE(enabled(&w, "Command9"));

    // An edit, then leaving the box with the same code: the edit stays.
    QTest::keyClicks(child<QLineEdit>(&w, "CLNTNAME"), "X");
    enter(w, "C001");
    EXPECT_EQ(text(&w, "CLNTNAME"), "FIRST CLIENTX");
    // Another code with an edit pending asks first; No keeps everything.
    rec.answer(QMessageBox::No);
    enter(w, "C002");
    EXPECT_EQ(rec.shown().back().text, "The changes to client C001 are not saved. Discard them?");
    EXPECT_EQ(text(&w, "clntcode"), "C001");
    EXPECT_EQ(text(&w, "CLNTNAME"), "FIRST CLIENTX");
    rec.answer(QMessageBox::Yes);
    enter(w, "C002");
    EXPECT_EQ(text(&w, "CLNTNAME"), "SECOND CLIENT");

    // A client shown after another keeps nothing of it.
    const QMap<QString, QString> clean{{"demapplied", ""},  {"MARGINTYPE", ""},  {"ACSTATUS", "Enabled"}, {"Combo1", "None"},
                                       {"dptype", "NSDL"},  {"intrOBY", ""},     {"FOBROKFLAG", "C"},     {"contract_type", ""},
                                       {"op_bal", "0.00"}};
    for (auto it = clean.cbegin(); it != clean.cend(); ++it)
        EXPECT_EQ(text(&w, it.key().toLatin1().constData()), it.value()) << it.key().toStdString();
    EXPECT_EQ(child<QComboBox>(&w, "dptype")->findText("XYZ"), -1);
    // An unchanged save writes the record of the stored row.
    EXPECT_EQ(w.record().columns.value("ACSTATUS").toString(), "Enabled");
    EXPECT_FALSE(w.record().columns.contains("OP_BAL"));

    // A new code: a new client under it.
    enter(w, "NEW1");
    EXPECT_EQ(text(&w, "Check4"), "1");
    EXPECT_EQ(text(&w, "Shortnm"), "NEW1");
    EXPECT_EQ(text(&w, "CLNTNAME"), "");
    EXPECT_EQ(child<QLabel>(&w, "Label2")->text(), "");
    EXPECT_EQ(w.loadedCode(), "NEW1");
    child<QLineEdit>(&w, "FIRSTNAME")->setText("RAM");
    enter(w, "NEW1");
    EXPECT_EQ(text(&w, "FIRSTNAME"), "RAM");
    EXPECT_TRUE(w.record().columns.value("LOGIN_USERID").isValid());
}

TEST_F(ClientWindow, FitsTheWorkAreaOfA1024By768Screen) {
    // The main window's work area at 1024x768 leaves about 1000x600 to a window inside it: the
    // tabs' fields scroll inside their tab, the top strip and the tabs stay in view.
    CLNTMST w;
    const QSize least = w.minimumSizeHint();
    EXPECT_LE(least.width(), 1000);
    EXPECT_LE(least.height(), 600);
}

TEST_F(ClientWindow, StatusLineAndErrorsOfTheDisplay) {
    ui::Recorder rec;
    sql("INSERT INTO " + t("PARTYMST_STATUS") + " (CHNGDATE, CHNGTIME, USERID, CODE, STATUS, APP) VALUES "
        "(DATE '2024-12-16', '10:15:00', 'CLERK', 'C002', 'ADD', 'VELMORA')");
    CLNTMST w;
    enter(w, "C002");
    EXPECT_EQ(child<QLabel>(&w, "Label2")->text(), "C002 Code ADD by CLERK on 16-12-2024(10:15:00) From VELMORA");
    // An error inside the display names the step reached, then the window stands on a new client.
    sql("ALTER TABLE " + t("STAXFILE") + " RENAME TO STAXFILE_AWAY");
    rec.clear();
    enter(w, "C001");
    sql("ALTER TABLE " + t("STAXFILE_AWAY") + " RENAME TO STAXFILE");
    ASSERT_FALSE(rec.shown().empty());
    EXPECT_EQ(rec.shown().front().title, "Line No : 35");
    EXPECT_EQ(text(&w, "clntcode"), "");
    EXPECT_EQ(text(&w, "CLNTNAME"), "");
}

TEST_F(ClientWindow, RightsRefuseViewingAndNewClients) {
    struct Case {
        const char* scheme;
        const char* sectype;
        const char* code;
        QString message;
    } cases[] = {
        {"Y", "00111", "C001", "You are not Allowed to View Client Details"},
        {"Y", "01011", "NEW9", "You are Not Allowed to Open New Clients"},
        {"N", "100", "NEW9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        sql("DELETE FROM " + t("FOMNUFILENEW"));
        sql("DELETE FROM " + t("FOMNUFILE"));
        rights(QString(c.scheme) == "N" ? "FOMNUFILE" : "FOMNUFILENEW", "ADMIN", "Client Master", c.sectype);
        common::session().FoNewSecurity = c.scheme;
        ui::Recorder rec;
        CLNTMST w;
        enter(w, c.code);
        EXPECT_EQ(rec.texts().join("|"), c.message);
        EXPECT_EQ(text(&w, "clntcode"), c.message.isEmpty() ? QString(c.code) : QString());
        EXPECT_EQ(text(&w, "CLNTNAME"), "");
    }
    // Adding but not changing: Save follows the client.
    sql("DELETE FROM " + t("FOMNUFILENEW"));
    rights("FOMNUFILENEW", "ADMIN", "Client Master", "01101");
    common::session().FoNewSecurity = "Y";
    CLNTMST w;
    EXPECT_TRUE(enabled(&w, "Command9"));
    enter(w, "C002");
    EXPECT_FALSE(enabled(&w, "Command9"));
    enter(w, "NEW2");
    EXPECT_TRUE(enabled(&w, "Command9"));
}

TEST_F(ClientWindow, FieldLocksAndTheirReset) {
    common::session().CompanyName = "ORLE BROKING";
    common::session().LoginRecordId = "01";
    common::session().IsAdminUser = false;
    ui::Recorder rec;
    CLNTMST w;
    enter(w, "C001");
    EXPECT_FALSE(enabled(&w, "intrOBY"));
    EXPECT_FALSE(enabled(&w, "FOSTAX"));
    EXPECT_TRUE(enabled(&w, "FOtotminbrok"));
    EXPECT_TRUE(enabled(&w, "dpcode"));  // empty: open to entry
    auto* grid = child<QTableWidget>(&w, "Grid1");
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(child<QCheckBox>(&w, "PAYOUTONDEBIT")->isVisibleTo(&w));
    // The reset opens every guarded field again.
    w.Command10_Click();
    EXPECT_TRUE(enabled(&w, "intrOBY"));
    EXPECT_TRUE(enabled(&w, "FOSTAX"));
    EXPECT_FALSE(enabled(&w, "op_bal"));
    for (int r = 0; r < grid->rowCount(); ++r)
        if (kit::cell(grid, r, 0) == "NSE") {
            EXPECT_TRUE(grid->item(r, 1)->flags() & Qt::ItemIsEditable);
        }
    // A station without an exchange is never stored: its row takes no entries.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (kit::cell(grid, r, 0).isEmpty()) {
            EXPECT_FALSE(grid->item(r, 1)->flags() & Qt::ItemIsEditable) << r;
        }
}

TEST_F(ClientWindow, ExchangeOutsideTheListLocksThePerExchangeSettings) {
    common::session().exchange = "DEBT";
    ui::Recorder rec;
    CLNTMST w;
    EXPECT_EQ(text(&w, "Combo4"), "DEBT");
    EXPECT_FALSE(enabled(&w, "FOSTAX"));
    EXPECT_FALSE(enabled(&w, "Combo3"));
    EXPECT_TRUE(enabled(&w, "CAP_TAX1"));
    auto* exchange = child<QComboBox>(&w, "Combo4");
    exchange->setCurrentText("SLB");
    w.SHOW_FIXES();
    EXPECT_TRUE(enabled(&w, "FOSTAX"));
}

// A BSLB day is billed from the client's BSLB settings: the list offers the exchange and its
// switches take entries, as under SLB.
TEST_F(ClientWindow, BslbIsListedAndItsSettingsTakeEntries) {
    common::session().exchange = "BSLB";
    ui::Recorder rec;
    CLNTMST w;
    auto* exchange = child<QComboBox>(&w, "Combo4");
    EXPECT_EQ(exchange->currentText(), "BSLB");
    EXPECT_NE(exchange->findText("BSLB"), -1);
    for (const char* control : {"FOSTAX", "FONSETAX", "STAMPDUTYAPPLIED", "Combo3"}) EXPECT_TRUE(enabled(&w, control)) << control;
}

TEST_F(ClientWindow, PickerClosedWithoutAChoiceChangesNothing) {
    ui::Recorder rec;
    CLNTMST w;
    enter(w, "NEW1");
    child<QLineEdit>(&w, "CLNTNAME")->setText("TYPED");
    w.Command1_Click();
    EXPECT_EQ(text(&w, "clntcode"), "NEW1");
    EXPECT_EQ(text(&w, "CLNTNAME"), "TYPED");
    g_picked = QVariantMap{{"Client", "C002"}, {"v_name", "SECOND CLIENT"}};
    w.Command1_Click();
    EXPECT_EQ(text(&w, "clntcode"), "C002");
    EXPECT_EQ(text(&w, "CLNTNAME"), "SECOND CLIENT");
}

// Keyboard only: the window opens in the code box; Enter after a code shows the client and goes
// on to the next entry field; the F3 button beside the code is F3's and no stop on the way, so a
// second Enter opens no picker.
TEST_F(ClientWindow, EnterAfterTheCodeGoesOnToTheNextField) {
    ui::Recorder rec;
    CLNTMST w;
    ASSERT_TRUE(shownActive(w));
    auto* code = child<QLineEdit>(&w, "clntcode");
    EXPECT_EQ(QApplication::focusWidget(), code);
    code->setFocus();
    QTest::keyClicks(code, "c001");
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(text(&w, "CLNTNAME"), "FIRST CLIENT");
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->objectName(), "groupcode");
    QTest::keyClick(next, Qt::Key_Return);
    EXPECT_EQ(g_helpShown, 0);
    EXPECT_NE(QApplication::focusWidget(), child<QWidget>(&w, "Command1"));
    // F3 still opens the picker from the code box.
    code->setFocus();
    QTest::keyClick(code, Qt::Key_F3);
    EXPECT_EQ(g_helpShown, 1);
}

TEST_F(ClientWindow, EntryRules) {
    ui::Recorder rec;
    sql("INSERT INTO " + t("DPMASTER") + " (DPCODE) VALUES ('IN300123')");
    CLNTMST w;
    enter(w, "NEW1");
    QTest::keyClicks(child<QLineEdit>(&w, "Country"), "abc");
    EXPECT_EQ(text(&w, "Country"), "INDIAABC");
    QTest::keyClicks(child<QLineEdit>(&w, "EmailNo"), "ABC@X.COM");
    EXPECT_EQ(text(&w, "EmailNo"), "abc@x.com");
    EXPECT_EQ(child<QLineEdit>(&w, "ALTNAME")->maxLength(), 50);
    EXPECT_EQ(child<QLineEdit>(&w, "Text6")->maxLength(), 25);
    EXPECT_EQ(child<QLineEdit>(&w, "CITY")->maxLength(), 20);
}

TEST_F(ClientWindow, NewClientNameFromItsParts) {
    ui::Recorder rec;
    CLNTMST w;
    ASSERT_TRUE(shownActive(w));
    enter(w, "NEW1");
    auto* name = child<QLineEdit>(&w, "CLNTNAME");
    auto* first = child<QLineEdit>(&w, "FIRSTNAME");
    // Leaving each empty part keeps a name typed in full.
    name->setText("ASHA RAO");
    for (const char* part : {"FIRSTNAME", "MIDDLENAME", "LASTNAME"}) {
        SCOPED_TRACE(part);
        child<QLineEdit>(&w, part)->setFocus(Qt::TabFocusReason);
        name->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(text(&w, "CLNTNAME"), "ASHA RAO");
    }
    // Parts that hold something build the name.
    first->setFocus(Qt::TabFocusReason);
    first->setText("RAM");
    child<QLineEdit>(&w, "LASTNAME")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(text(&w, "CLNTNAME"), "RAM  ");
    // A saved client's name is never rebuilt.
    enter(w, "C001");
    first->setFocus(Qt::TabFocusReason);
    first->setText("OTHER");
    name->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(text(&w, "CLNTNAME"), "FIRST CLIENT");
}

TEST_F(ClientWindow, OnlyRealChangesAskBeforeAnotherClient) {
    ui::Recorder rec;
    CLNTMST w;
    // "New" ticked and a code typed choose a client; they are no entries of one.
    child<QCheckBox>(&w, "Check4")->click();
    enter(w, "NEW7");
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(w.loadedCode(), "NEW7");
    // An entry typed and taken back is no change either.
    auto* name = child<QLineEdit>(&w, "CLNTNAME");
    QTest::keyClicks(name, "X");
    QTest::keyClick(name, Qt::Key_Backspace);
    enter(w, "C001");
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(text(&w, "CLNTNAME"), "FIRST CLIENT");
    // A changed station switch still asks.
    auto* grid = child<QTableWidget>(&w, "Grid1");
    grid->item(0, 1)->setText(kit::cell(grid, 0, 1) == "P" ? "N" : "P");
    rec.answer(QMessageBox::No);
    enter(w, "C002");
    EXPECT_EQ(rec.texts(), QStringList{"The changes to client C001 are not saved. Discard them?"});
    EXPECT_EQ(text(&w, "clntcode"), "C001");
}

TEST_F(ClientWindow, AnUnknownDpIdNeverTrapsExitOrRefresh) {
    ui::Recorder rec;
    CLNTMST w;
    ASSERT_TRUE(shownActive(w));
    enter(w, "NEW1");
    auto* dp = child<QLineEdit>(&w, "dpcode");
    const struct {
        const char* to;
        bool refused;
    } cases[] = {{"Command8", false}, {"Command10", false}, {"dpaccountno", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        dp->setFocus(Qt::TabFocusReason);
        dp->setText("12345678");
        QApplication::processEvents();
        rec.clear();
        child<QWidget>(&w, c.to)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();  // the check runs once the focus has moved
        EXPECT_EQ(rec.texts(), c.refused ? QStringList{"Invalid DP ID"} : QStringList());
        EXPECT_EQ(dp->hasFocus(), c.refused);
        if (c.refused) {
            EXPECT_EQ(rec.shown().back().title, "Valid");
            EXPECT_EQ(dp->selectedText(), "12345678");
            EXPECT_EQ(text(&w, "dptype"), "CDSL");
        }
    }
    // Another window (the mandatory fields, where the DP details are made optional) takes the
    // focus without a check.
    dp->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    rec.clear();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::processEvents();
    EXPECT_EQ(rec.texts(), QStringList());
    // A listed id passes and names its depository.
    sql("INSERT INTO " + t("DPMASTER") + " (DPCODE) VALUES ('IN300999')");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    dp->setFocus(Qt::TabFocusReason);
    dp->setText("IN300999");
    child<QWidget>(&w, "dpaccountno")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(text(&w, "dptype"), "NSDL");
}

TEST_F(ClientWindow, BrokerageMasterNeedsAClient) {
    static QString opened;
    kit::registerOpener("brokslab", [](QWidget*, const QVariantMap& in) {
        opened = in.value("Text1").toString();
        return QVariant();
    });
    ui::Recorder rec;
    CLNTMST w;
    w.m_brokslab_Click();
    EXPECT_EQ(rec.texts().join("|"), "Client Does not Exist or released!");
    enter(w, "C001");
    w.m_brokslab_Click();
    EXPECT_EQ(opened, "C001");
}

class FieldSecurityForm : public ClientsSuite {
protected:
    void SetUp() override {
        ClientsSuite::SetUp();
        for (const char* u : {"ADMIN", "CLERK"}) sql("INSERT INTO " + t("USERFILE") + " (USERID) VALUES (?)", {u});
    }
};

TEST_F(FieldSecurityForm, SaveAndCopy) {
    ui::Recorder rec;
    Clntsec f;
    auto* grid = f.findChild<QTableWidget*>("Grid1");
    ASSERT_EQ(grid->rowCount(), 24);
    EXPECT_EQ(f.findChild<QComboBox*>("Combo1")->currentText(), "ADMIN");
    EXPECT_EQ(grid->item(15, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(grid->item(0, 0)->checkState(), Qt::Checked);
    grid->item(0, 0)->setCheckState(Qt::Unchecked);
    f.Command1_Click();
    EXPECT_EQ(value("SELECT INTROBY || DPCODE || ALL_EXCH_OPENBAL FROM " + t("CLNTSEC") + " WHERE USERID = 'ADMIN'").toString(),
              "FTF");
    // Copy needs both users, then says how it went.
    f.findChild<QComboBox*>("Combo3")->setCurrentText("ADMIN");
    rec.answer(QMessageBox::Yes);
    f.Command3_Click();
    EXPECT_EQ(rec.shown().back().text, "Both userid's are Mandatory!");
    f.findChild<QComboBox*>("Combo4")->setCurrentIndex(f.findChild<QComboBox*>("Combo4")->findText("ALL"));
    rec.answer(QMessageBox::Yes);
    f.Command3_Click();
    EXPECT_EQ(rec.shown().back().text, "Security copied successfully.");
    EXPECT_EQ(value("SELECT INTROBY FROM " + t("CLNTSEC") + " WHERE USERID = 'CLERK'").toString(), "F");
    f.findChild<QComboBox*>("Combo3")->setCurrentIndex(f.findChild<QComboBox*>("Combo3")->findText("CLERK"));
    sql("DELETE FROM " + t("CLNTSEC") + " WHERE USERID = 'CLERK'");
    rec.answer(QMessageBox::Yes);
    f.Command3_Click();
    EXPECT_EQ(rec.shown().back().text, "User CLERK has no Client Master Security to copy. Nothing was copied.");
}

TEST_F(FieldSecurityForm, AdministratorOnly) {
    common::session().IsAdminUser = false;
    ui::Recorder rec;
    Clntsec::open(nullptr);
    EXPECT_EQ(rec.texts().join("|"), "Only the Administrator is Allowed to do this!");
}


// Every item of "Related Options" (and the tag, custodial and scheme buttons) that opens a window
// which changes data follows the client master's rights row, and the logic those windows call
// refuses the change itself, however the window was reached.
TEST_F(ClientWindow, RelatedOptionsFollowTheRightsRow) {
    const QStringList windows{"BrokmstNew", "brokslab", "FRMCLIENTTRANS", "clntmst_man", "DBMASTER", "CLNTMST_Taxes",
                              "FrmAcStatusUpdate", "Adhocmst", "clntmst_printtag", "CLNTMST_CUST", "Schememst"};
    for (const QString& w : windows) kit::registerOpener(w, [](QWidget*, const QVariantMap&) { return QVariant(); });
    const QStringList clientItems{"m_FRMCLIENTTRANS", "m_clntmst_taxes", "m_frmacstatus", "Command16", "Command21"};
    const QStringList brokerageItems{"m_brokmst", "m_brokslab", "adhchg", "Command22"};
    const QStringList adminItems{"m_clntmst_man", "m_dbmast"};
    struct Case {
        const char* scheme;     // FoNewSecurity
        const char* sectype;    // the "Client Master" row; nullptr: none
        const char* brokerage;  // the "Brokerage Structure" row; nullptr: none
        bool admin;
        bool client, brokerage_, administrator;  // the items enabled, and the changes the logic takes
    } cases[] = {
        {"Y", "01111", "01111", false, true, true, false},
        {"Y", "01111", "01111", true, true, true, true},
        {"Y", "01000", "01111", false, false, false, false},  // may only view
        {"Y", "01100", "01111", false, false, false, false},  // adds, never changes
        {"Y", "01111", "11111", false, true, false, false},   // brokerage locked
        {"Y", "01111", nullptr, false, true, false, false},
        {"Y", "11111", "01111", true, false, false, false},   // full lock closed: nothing, the administrator neither
        {"Y", "X1111", "01111", false, false, false, false},
        {"Y", nullptr, nullptr, false, false, false, false},
        {"Y", nullptr, nullptr, true, true, true, true},
        {"N", "110", nullptr, false, true, true, false},
        {"N", "001", nullptr, true, false, false, false},  // full lock of the three-flag row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(c.scheme, c.sectype ? c.sectype : "-", c.brokerage ? c.brokerage : "-").arg(c.admin).toStdString());
        clerk(c.scheme, c.admin, {{"Client Master", c.sectype}, {"Brokerage Structure", c.brokerage}});
        ui::Recorder rec;
        CLNTMST w;
        enter(w, "C002");
        const auto on = [&](const QString& name) {
            if (auto* a = w.findChild<QAction*>(name)) return a->isEnabled();
            return child<QWidget>(&w, name.toLatin1().constData())->isEnabled();
        };
        for (const QString& item : clientItems) EXPECT_EQ(on(item), c.client) << item.toStdString();
        for (const QString& item : brokerageItems) EXPECT_EQ(on(item), c.brokerage_) << item.toStdString();
        for (const QString& item : adminItems) EXPECT_EQ(on(item), c.administrator) << item.toStdString();

        // False when the rights refuse the change; whatever else the logic says comes after them.
        const auto takes = [](const std::function<void()>& change) {
            try {
                change();
            } catch (const common::Refusal& r) {
                return !r.text().contains("not Allowed to Change") && !r.text().startsWith("Only the Administrator");
            } catch (const std::exception&) {
            }
            return true;
        };
        satellites::PrintFlags flags;
        EXPECT_EQ(takes([&] { satellites::savePrintFlags("C002", flags); }), c.client);
        EXPECT_EQ(takes([&] { satellites::saveCustodial("C002", {}); }), c.client);
        EXPECT_EQ(takes([&] { satellites::updatePendingStatus("C002", "Open", "ok"); }), c.client);
        EXPECT_EQ(takes([&] { brokerage::deleteSchemePeriod("C002", "01-04-2024 - 31-03-2025"); }), c.brokerage_);
        EXPECT_EQ(takes([&] { brokerage::deleteCharge("C002", "T", "01-04-2024 - 31-03-2025"); }), c.brokerage_);
        EXPECT_EQ(takes([] { clients::requireRelatedChange(clients::RelatedChange::Administrator); }), c.administrator);
    }
}

}  // namespace
}  // namespace clientstest
