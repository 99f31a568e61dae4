/*
 * Drives pick lists through the windows that open them, and checks what the pick leaves in the
 * opener's boxes. The fixture adds one client, state, group, bank and participant, so taking the
 * first row has a known result. One table of cases feeds one loop: build the window, prepare it,
 * arm a handler for the dialog about to open, fire the control, read the boxes. The handler comes
 * first because the click returns only after the modal dialog has closed. The other tests walk the
 * client master's further windows and open the brokerage master by name.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "app/menu_actions.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/brokerage/BrokCopy.h"
#include "masters/brokerage/BrokHelp.h"
#include "masters/brokerage/BrokmstNew.h"
#include "masters/brokerage/FOBrokQuery.h"
#include "masters/brokerage/FrmFoBrok.h"
#include "masters/brokerage/brokslab.h"
#include "masters/clients/CLNTMST.h"
#include "masters/taxes/TaxDetail.h"
#include "masters/taxes/TaxMaster.h"
#include "platform/ui/messages.h"
#include "posting/bills/posting.h"
#include "posting/files/stkpos.h"
#include "posting/margin/Expo_Post.h"
#include "reports/bills/Combills_FO.h"
#include "reports/bills/DaySummFrm.h"
#include "reports/bills/FO_BILLS_FRM.h"
#include "reports/bills/cmtmbills.h"
#include "reports/bills/cmtmexp.h"
#include "reports/bills/fosumm.h"
#include "reports/margin/frmportfolio.h"
#include "reports/positions/COCONF.h"
#include "reports/positions/Summ_TableCr.h"
#include "reports/positions/conetpos.h"
#include "satellites_fixture.h"
#include "trades/entry/CloseOutTrade.h"
#include "trades/entry/TradeEditBFNew.h"
#include "trades/entry/TradeEditNew.h"
#include "trades/import/DailyTradeCheckList.h"
#include "trades/import/FrmFAndOTradeImport.h"
#include "trades/import/ReverseTradeGenerate.h"
#include "trades/utilities/reverse_code.h"

namespace satellitestest {
namespace {

// Reads a box by object name, whether it is a line edit or a combo box. A name that matches
// neither gives a marker text, so the comparison fails readably instead of dereferencing null.
QString boxText(QWidget* w, const QString& name) {
    // An editable combo box has a line edit of its own inside it; that one is skipped so the combo
    // box branch answers instead. Matches are descendants of w, so parentWidget() is never null
    // here.
    for (QLineEdit* e : w->findChildren<QLineEdit*>(name))
        if (!e->parentWidget()->inherits("QComboBox")) return e->text();
    if (auto* c = w->findChild<QComboBox*>(name)) return c->currentText();
    return QStringLiteral("<no box %1>").arg(name);
}

// Picks the first row of whatever pick list the caller opened.
void pickFirstRow(QDialog* d) {
    auto* grid = d->findChild<QTableWidget*>();
    // A fatal assertion needs a function returning void, and it ends only this handler, not the
    // test that armed it.
    ASSERT_NE(grid, nullptr) << d->objectName().toStdString();
    ASSERT_GT(grid->rowCount(), 0) << d->objectName().toStdString();
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // table. Column 0 matters: the state list picks nothing on a click in its name column.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
}

class WaitingCallers : public SatellitesSuite {
protected:
    static void SetUpTestSuite() {
        // This static function hides the base one, and gtest calls only the one it finds here, so
        // the base set-up has to be called by hand.
        SatellitesSuite::SetUpTestSuite();
        app::registerOpeners();
        // The tables may be left from an earlier run, hence IF NOT EXISTS.
        for (const char* table : {"FOMNUFILE", "FOMNUFILENEW"})
            sql("CREATE TABLE IF NOT EXISTS " + t(table) + " (MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), SECTYPE varchar(5))");
    }
    void SetUp() override {
        SatellitesSuite::SetUp();
        // The session is shared by the whole process, so the value is set again before each test
        // builds its windows.
        common::session().FoNewSecurity = "Y";
        // The table outlives a single test; without the delete, each test would add another copy
        // of the row below.
        sql("DELETE FROM " + t("FOMNUFILENEW"));
        sql("INSERT INTO " + t("FOMNUFILENEW") + " (MNUNAME, USERID, SECTYPE) VALUES ('Client Master', 'ADMIN', '01111')");
        // The address copy test expects these two values back in par_add1 and pincode.
        account("C001", "FIRST CLIENT", {{"PAR_ADD1", "LINE ONE"}, {"PINCODE", "400001"}});
        sql("INSERT INTO " + t("STATEMST") + " (CODE, NAME) VALUES ('MH', 'MAHARASHTRA')");
        sql("INSERT INTO " + t("GROUPCLNTMST") + " (GROUPCODE, GROUPNM) VALUES ('G1', 'GROUP ONE')");
        sql("INSERT INTO " + t("BANKMASTER") + " (BANKCODE, BANKNAME, MICR) VALUES ('B1', 'BANK ONE', '400002')");
        sql("INSERT INTO " + t("DPMASTER") + " (DPCODE, DPNAME) VALUES ('IN300', 'DP ONE')");
    }
};

// One case of the loop below. The window comes as a factory, not as an object, so it is built only
// when its case runs.
struct Caller {
    const char* name;
    std::function<QWidget*()> make;
    const char* button;  // a button, or a menu item of the window
    QMap<QString, QString> boxes;  // what the pick puts into the caller's boxes
    // Prepares the new window before its control is fired. When left out it stays an empty
    // function, which tests false, and the loop skips it.
    std::function<void(QWidget*)> before = {};
};

template <class W>
std::function<QWidget*()> make() {
    // The window has no parent, so whoever calls the factory owns it.
    return [] { return new W; };
}

// Traced for "CLNTMST client": Command1 opens the client list, the handler clicks row 0, and
// clntcode must then read C001 and CLNTNAME must read FIRST CLIENT. Boxes a case does not list are
// not checked.
TEST_F(WaitingCallers, ButtonsWorkOnceTheirPickerIsRegistered) {
    const QString code = "C001", name = "FIRST CLIENT";
    const Caller callers[] = {
        {"CLNTMST client", make<CLNTMST>(), "Command1", {{"clntcode", code}, {"CLNTNAME", name}}},
        {"CLNTMST F3", make<CLNTMST>(), "m_chelp", {{"clntcode", code}}},
        {"CLNTMST introducer", make<CLNTMST>(), "Command13", {{"intrOBY", code}, {"GURANTOR", name}}},
        {"CLNTMST state", make<CLNTMST>(), "Command14", {{"StateCode", "MH"}, {"STATE", "MAHARASHTRA"}}},
        {"CLNTMST group client", make<CLNTMST>(), "Command15", {{"groupclient", "G1"}}},
        {"CLNTMST bank", make<CLNTMST>(), "Command17", {{"Bankname1", "BANK ONE"}}},
        {"CLNTMST participant", make<CLNTMST>(), "Command6", {{"dpcode", "IN300"}}},
        {"TradeEditNew", make<TradeEditNew>(), "Command2", {{"Text3", code}, {"Text4", name}}},
        {"TradeEditNew replace", make<TradeEditNew>(), "Command10", {{"Text1", code}, {"Text11", name}}},
        {"TradeEditBFNew", make<TradeEditBFNew>(), "Command2", {{"Text3", code}, {"Text4", name}}},
        {"CloseOutTrade", make<CloseOutTrade>(), "Command2", {{"Text3", code}, {"Text4", name}}},
        {"reverse_code", make<reverse_code>(), "Command3", {{"Text1", code}, {"Text3", name}}},
        {"reverse_code reverse", make<reverse_code>(), "Command4", {{"Text2", code}, {"Text4", name}}},
        {"FrmFAndOTradeImport", make<FrmFAndOTradeImport>(), "cmdBrokerHelp", {{"Text3", code}}},
        {"ReverseTradeGenerate", make<ReverseTradeGenerate>(), "cmdBrokerHelp", {{"txtBrokerCode", code}}},
        {"DailyTradeCheckList", make<DailyTradeCheckList>(), "cmdF3", {{"txtClient", code}, {"txtClientName", name}}},
        {"posting", make<bills::posting>(), "Command3", {{"Text5", code}}},
        {"posting F3", make<bills::posting>(), "mnuClientHelp", {{"Text5", code}}},
        {"Expo_Post", make<Expo_Post>(), "Command1", {{"Text2", code}}},
        {"stkpos", make<stkpos>(), "Command1", {{"Text2", code}, {"Text3", name}}},
        {"TaxDetail", make<TaxDetail>(), "cmdF3", {{"txtControlAc", code}}},
        {"TaxMaster client", make<TaxMaster>(), "cmdF3", {{"txtCode", code}},
         [](QWidget* w) { w->findChild<QRadioButton*>("optClient")->click(); }},
        {"TaxMaster state", make<TaxMaster>(), "cmdF3", {{"txtCode", "MH"}},
         [](QWidget* w) {
             // The same cmdF3 gives C001 in the case above and MH here, so the tax type and the
             // option must both be set before the button is clicked.
             w->findChild<QComboBox*>("cboTaxType")->setCurrentText("STAMPDUTY");
             w->findChild<QRadioButton*>("optState")->click();
         }},
        {"BrokCopy from", make<BrokCopy>(), "cmdFromHelp", {{"txtFrom", code}}},
        {"BrokCopy to", make<BrokCopy>(), "cmdToHelp", {{"txtTo", code}}},
        {"BrokHelp", make<BrokHelp>(), "cmdClientHelp", {{"txtClient", code}}},
        {"BrokmstNew", make<BrokmstNew>(), "cmdClientHelp", {{"txtClient", code}, {"txtName", name}}},
        {"FOBrokQuery", make<FOBrokQuery>(), "cmdClientHelp", {{"txtClient", code}}},
        {"FrmFoBrok", make<FrmFoBrok>(), "cmdClientHelp", {{"txtClient", code}}},
        {"brokslab", make<brokslab>(), "Command1", {{"Text1", code}, {"Text2", name}}},
        {"frmportfolio", make<frmportfolio>(), "cmdClientHelp", {{"Text6", code}, {"Text4", code}}},
        {"FO_BILLS_FRM", make<FO_BILLS_FRM>(), "Command6", {{"Text2", code}, {"Text3", code}}},
        {"Combills_FO", make<Combills_FO>(), "Command6", {{"Text2", code}}},
        {"fosumm", make<fosumm>(), "Command6", {{"Text2", code}}},
        {"cmtmbills", make<cmtmbills>(), "Command6", {{"Text2", code}, {"Text3", code}}},
        {"cmtmexp", make<cmtmexp>(), "Command6", {{"Text2", code}, {"Text3", code}}},
        {"DaySummFrm", make<DaySummFrm>(), "Command5", {{"Text2", code}}},
        {"conetpos", make<conetpos>(), "Command5", {{"Text6", code}, {"Text4", code}}},
        {"COCONF", make<COCONF>(), "Command7", {{"Text2", code}}},
        {"Summ_TableCr", make<Summ_TableCr>(), "Command5", {{"Text3", code}}},
    };
    for (const Caller& c : callers) {
        // The cases share the same assertion lines, so the trace is what tells which one failed.
        SCOPED_TRACE(c.name);
        // Declared before the window, so it is destroyed after it and still there while the window
        // is torn down.
        ui::Recorder boxes;
        std::unique_ptr<QWidget> w(c.make());
        if (c.before) c.before(w.get());
        // findChild() also filters by type, so a name belonging to a menu item leaves button null,
        // and the other way round.
        auto* button = w->findChild<QAbstractButton*>(c.button);
        auto* item = w->findChild<QAction*>(c.button);
        ASSERT_TRUE(button || item) << "no " << c.button;
        // click() does nothing on a disabled button; this check tells that apart from a picker
        // that handed nothing back.
        EXPECT_TRUE(button ? button->isEnabled() : item->isEnabled());
        whenModal(pickFirstRow);
        if (button)
            button->click();
        else
            item->trigger();
        for (auto it = c.boxes.cbegin(); it != c.boxes.cend(); ++it) EXPECT_EQ(boxText(w.get(), it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(WaitingCallers, ClientMasterSatellitesOpenFromTheirButtons) {
    ui::Recorder boxes;
    CLNTMST w;
    w.findChild<QLineEdit*>("clntcode")->setText("C001");
    // setText() moves no focus, so the handler for leaving the code box is called directly, before
    // the buttons are looked at.
    w.clntcode_LostFocus();
    for (const char* b : {"Command3", "Command7", "Command16", "Command21"})
        EXPECT_TRUE(w.findChild<QAbstractButton*>(b)->isEnabled()) << b;
    for (const char* item : {"m_acfixes", "m_clntmst_taxes"}) EXPECT_TRUE(w.findChild<QAction*>(item)->isEnabled()) << item;
    // The address of the account named in the copy window.
    whenModal([](QDialog* d) {
        // Escape is enough here: the copy window hands back its code box however it closes.
        d->findChild<QLineEdit*>("Text1")->setText("C001");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w.findChild<QAbstractButton*>("Command3")->click();
    EXPECT_EQ(w.findChild<QLineEdit*>("par_add1")->text(), "LINE ONE");
    EXPECT_EQ(w.findChild<QLineEdit*>("pincode")->text(), "400001");
    // The client's depository accounts; nothing picked leaves the boxes alone.
    sql("INSERT INTO " + t("SUBCLIENTFO") + " (CLIENTCD, DPCODE, DPACNO, SUBNAME) VALUES ('C001', 'IN300', '1234', 'FIRST')");
    // The same button is used twice. Escape comes first, while dpaccountno is still empty, so
    // anything written without a pick would show.
    whenModal([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    w.findChild<QAbstractButton*>("Command7")->click();
    EXPECT_EQ(w.findChild<QLineEdit*>("dpaccountno")->text(), "");
    whenModal(pickFirstRow);
    w.findChild<QAbstractButton*>("Command7")->click();
    EXPECT_EQ(w.findChild<QLineEdit*>("dpcode")->text(), "IN300");
    EXPECT_EQ(w.findChild<QLineEdit*>("dpaccountno")->text(), "1234");
    // The print flags and custodial parameters of the client shown.
    whenModal([](QDialog* d) {
        // The object name proves which window the button opened; F9 then has to store the flags.
        EXPECT_EQ(d->objectName(), "clntmst_printtag");
        QTest::keyClick(d, Qt::Key_F9);
    });
    w.findChild<QAbstractButton*>("Command16")->click();
    // Read from PARTYMST itself, so flags that were only shown in the window would not pass.
    EXPECT_EQ(text("SELECT PRINTTAGS FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'C001'"), "YYYYYYYYYY");
    whenModal([](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("PAR_CODE")->text(), "C001");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w.findChild<QAbstractButton*>("Command21")->click();
    // The account fixes, modally.
    QTimer::singleShot(0, [] {
        // The zero timer fires inside the event loop of the modal window, since trigger() below
        // does not return until that window closes. The window is taken as a plain QWidget,
        // whereas whenModal() handlers receive a QDialog.
        QWidget* fixes = QApplication::activeModalWidget();
        ASSERT_NE(fixes, nullptr);
        EXPECT_EQ(fixes->objectName(), "acfixes");
        fixes->close();
    });
    w.findChild<QAction*>("m_acfixes")->trigger();
}

// The capital-market brokerage master as the client master opens it after a new client's save:
// on that client, its slabs taken up; from the menu, on no client.
TEST_F(WaitingCallers, CapitalBrokerageMasterOpensOnTheClientItIsGiven) {
    ui::Recorder boxes;
    // The values go in under the keys Text1 and Text2 and must arrive in txtClient and txtName.
    kit::openByName("BrokmstNew", nullptr, {{"Text1", "C001"}, {"Text2", "FIRST CLIENT"}});
    auto* w = qobject_cast<BrokmstNew*>(kit::findOpen(BrokmstNew::staticMetaObject));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(boxText(w, "txtClient"), "C001");
    EXPECT_EQ(boxText(w, "txtName"), "FIRST CLIENT");
    // With the first window gone, findOpen() below can only return the one opened without values.
    delete w;
    kit::openByName("BrokmstNew", nullptr);
    w = qobject_cast<BrokmstNew*>(kit::findOpen(BrokmstNew::staticMetaObject));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxText(w, "txtClient"), "");
    delete w;
    // Neither opening may raise a message box.
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace satellitestest
