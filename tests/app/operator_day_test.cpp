// One SLB day as an operator runs it from a fresh company: everything from the main window's menu
// and the windows it opens (boxes, keys, message answers); the database is only read to check.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <functional>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "app/Main.h"
#include "app/login.h"
#include "app/menu_actions.h"
#include "app/session_schema.h"
#include "app_fixture.h"
#include "common/session.h"
#include "common/window/keys.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "trades/import/trade_import.h"
#include "slb_trade_file.h"

namespace {

const QDate kDay(2026, 12, 16);

class OperatorDay : public apptest::SessionSuite {
protected:
    void SetUp() override {
        SessionSuite::SetUp();
        kit::installKeyboard();
        app::registerOpeners();  // as the program does at start: windows open others by name
        writeDbList({"Velmora Test Broker|vt|" + owner()});
        connectSession();
        app::runConnectSchemaSteps();
    }

    // The window of that class the last menu item opened.
    template <class W = QWidget>
    W* opened(const char* objectName) {
        QApplication::processEvents();
        for (QWidget* w : main.findChildren<QWidget*>(QString::fromLatin1(objectName)))
            if (w->isVisible()) return qobject_cast<W*>(w);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(objectName) && w->isVisible()) return qobject_cast<W*>(w);
        return nullptr;
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A closed modal window leaves none active here (the desktop would give it back): focus
    // changes, which the windows act on, only reach an active window.
    static void activate(QWidget* w) {
        if (QApplication::activeWindow() == w->window()) return;
        w->window()->activateWindow();
        QApplication::processEvents();
    }
    static void type(QWidget* w, const char* box, const QString& text) {
        auto* e = child<QLineEdit>(w, box);
        if (!e) return;
        activate(w);
        e->setFocus();
        QApplication::processEvents();  // what leaving the last box set off runs before typing, as by hand
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    static void choose(QWidget* w, const char* box, const QString& text) {
        auto* c = child<QComboBox>(w, box);
        if (!c) return;
        c->setFocus();
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << box << " has no " << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static void press(QWidget* w, const char* button) {
        if (auto* b = child<QAbstractButton>(w, button)) b->click();
        QApplication::processEvents();
    }
    // Runs `answer` on the modal window of that name once it shows (a modal window runs its own loop).
    static void onModal(const char* objectName, std::function<void(QWidget*)> answer) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, name = QString::fromLatin1(objectName), answer] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m->objectName() != name) return;
            poll->deleteLater();
            poll->stop();
            answer(m);
        });
        poll->start(20);
    }
    qint64 rowsOf(const char* table, const QString& where = "TRUE") {
        return count("SELECT count(*) FROM " + t(table) + " WHERE " + where);
    }

    Main main;
};

TEST_F(OperatorDay, ClientsSlabTradesBrokeragePostingBillsPositionAndMemoFromTheWindows) {
    ui::Recorder boxes;
    main.resize(1024, 768);
    main.show();
    // Log in as the administrator.
    auto* in = new login(&main);
    in->show();
    QApplication::processEvents();
    QTest::keyClicks(child<QLineEdit>(in, "Text1"), "ADMIN");
    QTest::keyClicks(child<QLineEdit>(in, "Text2"), "admin");
    press(in, "Command2");
    ASSERT_EQ(common::session().LoginUserId, "ADMIN") << boxes.texts().join('|').toStdString();
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    // Choosing the company leaves the toolbar's exchange on SLB; the walk connects without that window.
    main.fillExchanges(true);

    const tradefile::SlbFile spec{kDay, 36, 2, 1, 6, "12345"};
    const QString revSettNo = "2026101";  // the exchange's reverse settlement of series 1

    // Settlements: the day's normal and auction ones, and the reverse settlement of series 1.
    main.trigger("m_settle");
    QWidget* sched = opened("settqq");
    ASSERT_NE(sched, nullptr);
    struct Sett { const char* type; QString from, to, no, exch; };
    const QDate exp = tradefile::expiryOf(spec, 1);
    for (const Sett& s : {Sett{"NORMAL", "14-12-2026", "18-12-2026", "0001", "2026001"},
                          Sett{"AUCTION", "14-12-2026", "18-12-2026", "0001", "2026901"},
                          Sett{"REVERSE", exp.toString("dd-MM-yyyy"), exp.toString("dd-MM-yyyy"), revSettNo.right(4), revSettNo}}) {
        // In the form's order: choosing the type proposes the dates, leaving "Period From" the end.
        choose(sched, "cboStation", "SLBM");
        choose(sched, "cboSettType", s.type);
        type(sched, "txtSettNo", s.no);
        type(sched, "txtExchSettNo", s.exch);
        type(sched, "txtPeriodFrom", s.from);
        type(sched, "txtPeriodTo", s.to);
        for (const char* box : {"txtPayinDate", "txtPayoutDate", "txtDelvInDate", "txtDelvOutDate"}) type(sched, box, s.to);
        boxes.clear();
        press(sched, "cmdSave");
        EXPECT_EQ(boxes.texts(), QStringList({"Settlement No Inserted "})) << s.type;
    }
    EXPECT_EQ(rowsOf("SETTFILE", "SETTNO IN ('SL0001', 'SQ0001', 'SR6101')"), 3);
    QTest::keyClick(sched, Qt::Key_Escape);

    // The reverse settlement type of series 1.
    main.trigger("m_revsett");
    QWidget* rev = opened("rev_sett");
    ASSERT_NE(rev, nullptr);
    type(rev, "txtType", "1");
    type(rev, "txtExpiryDate", exp.toString("dd-MM-yyyy"));
    type(rev, "txtSettno", revSettNo);
    boxes.clear();
    press(rev, "cmdSave");
    EXPECT_EQ(boxes.texts(), QStringList({"Settlement Type Added Successfully!"}));
    QTest::keyClick(rev, Qt::Key_Escape);

    // The two clients (their short names are the file's client ids), the pro account, the broker
    // account, the stamp-duty, brokerage and clearing-bank accounts, each saved from the client master.
    main.trigger("masters_sm4");
    QWidget* clients = opened("CLNTMST");
    ASSERT_NE(clients, nullptr);
    // The master's "Mandatory Fields" window (modal): "DP Details" unticked and saved.
    onModal("clntmst_man", [](QWidget* m) {
        auto* dp = m->findChild<QAbstractButton*>("Check6");
        ASSERT_TRUE(dp && dp->text() == "DP Details");
        dp->setChecked(false);
        // Buttons, not keys: with no active window here a key could reach the master's shortcuts.
        for (const char* button : {"Command1", "Command2"})
            if (auto* b = m->findChild<QAbstractButton*>(button)) b->click();
    });
    boxes.clear();
    clients->findChild<QAction*>("m_clntmst_man")->trigger();
    EXPECT_EQ(boxes.texts(), QStringList({"Mandatory Fields are Defined Successfully"}));

    struct Client { const char* code; const char* name; const char* shortName; };
    int pan = 0;
    for (const Client& c : {Client{"CL001", "ASHA RAO", "CID0000"}, Client{"CL002", "RAVI DAS", "CID0001"},
                            Client{"PRO1", "OWN ACCOUNT", "PRO1"}, Client{"BRK", "CLEARING MEMBER", "BRK"},
                            Client{"STAMP", "STAMP DUTY PAYABLE", "STAMP"}, Client{"BRKINC", "BROKERAGE INCOME", "BRKINC"},
                            Client{"CLGBNK", "CLEARING BANK", "CLGBNK"}}) {
        const QString panNo = QString("ABCDE%1F").arg(1230 + pan++);  // a PAN belongs to one client
        type(clients, "clntcode", c.code);
        child<QLineEdit>(clients, "CLNTNAME")->setFocus(Qt::TabFocusReason);
        type(clients, "CLNTNAME", c.name);
        type(clients, "Shortnm", c.shortName);
        for (const auto& [box, value] : {std::pair<const char*, QString>{"CITY", "MUMBAI"}, {"pincode", "400001"}, {"itaxno", panNo},
                                         {"phnos", "022-2345"}, {"DOB", "01-01-1980"}}) {
            if (clients->findChild<QLineEdit*>(box)) type(clients, box, value);
            else if (auto* c = clients->findChild<QComboBox*>(box)) c->setCurrentText(value);
        }
        if (auto* st = clients->findChild<QComboBox*>("STATE")) st->setCurrentIndex(st->count() > 1 ? 1 : 0);
        else if (clients->findChild<QLineEdit*>("STATE")) type(clients, "STATE", "MAHARASHTRA");
        // A new client's save opens its brokerage slab window, modally: left, the slab comes later.
        onModal("brokslab", [](QWidget* m) { m->close(); });
        boxes.clear();
        press(clients, "Command9");
        EXPECT_EQ(boxes.texts(), QStringList({"Client A/C Successfully Added/Updated"})) << c.code;
    }
    EXPECT_EQ(rowsOf("PARTYMST", "PAR_CODE IN ('CL001', 'CL002', 'PRO1', 'BRK', 'STAMP', 'BRKINC', 'CLGBNK')"), 7);
    QTest::keyClick(clients, Qt::Key_Escape);

    // Four accounts of the exchange SLB in "Parameters": the clearing member (the trade import
    // proposes it as the broker; the bill posting leaves its legs out of the brokerage check) and its
    // clearing bank (which its bills post to), the stamp-duty control and the brokerage accounts
    // (the bill posting refuses without them).
    main.trigger("m_para");
    QWidget* para = opened("PARAM1");
    ASSERT_NE(para, nullptr);
    choose(para, "CmbExchange", "SLB");
    type(para, "TxtFOCMID", "BRK");
    type(para, "TxtFOCLGBANK", "CLGBNK");
    type(para, "TxtSTAMPDUTYCONTROL", "STAMP");
    type(para, "TxtFOBROKACCOUNT", "BRKINC");
    boxes.clear();
    QTest::keyClick(para, Qt::Key_F9);
    EXPECT_EQ(boxes.texts(), QStringList({"Parameters Updated Successfully"}));
    QTest::keyClick(para, Qt::Key_Escape);

    // A brokerage slab for each client: 0.05 % of the value.
    main.trigger("brkquery");
    QWidget* slab = opened("brokslab");
    ASSERT_NE(slab, nullptr);
    for (const char* code : {"CL001", "CL002"}) {
        if (auto* ex = child<QComboBox>(slab, "Combo7"); ex && ex->findText("SLB") >= 0) choose(slab, "Combo7", "SLB");
        type(slab, "Text1", code);
        child<QLineEdit>(slab, "Text4")->setFocus(Qt::TabFocusReason);
        type(slab, "Text4", "0.05");
        boxes.clear();
        press(slab, "Command6");
        EXPECT_EQ(boxes.texts(), QStringList({"Brokerage Successfully Added"})) << code;
    }
    EXPECT_EQ(rowsOf("FOBROKSLAB", "SLB_CLIENTCD IN ('CL001', 'CL002')"), 2);
    QTest::keyClick(slab, Qt::Key_Escape);

    // The exchange's trade file of the day, imported with F9.
    const QString tradeFile = home() + "/16122026_12345.txt";
    ASSERT_TRUE(tradefile::writeSlbFile(spec, tradeFile));
    main.trigger("import_sm1");
    QWidget* imp = opened("FrmFAndOTradeImport");
    ASSERT_NE(imp, nullptr);
    type(imp, "Text1", kDay.toString("dd-MM-yyyy"));
    child<QLineEdit>(imp, "txtNormalSett")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(child<QLineEdit>(imp, "txtNormalSett")->text(), "SL0001");
    type(imp, "TxtFileName", tradeFile);
    type(imp, "Text2", "PRO1");
    type(imp, "Text3", "BRK");
    type(imp, "Text6", "12345");
    boxes.clear();
    boxes.answer(QMessageBox::Ok);
    QTest::keyClick(imp, Qt::Key_F9);
    EXPECT_EQ(boxes.texts(), QStringList({trades::kImportedQuestion}));
    EXPECT_EQ(child<QLineEdit>(imp, "Text4")->text(), QString::number(spec.trades));
    EXPECT_EQ(rowsOf("SLBTRNMAST"), 2 * spec.trades);
    QTest::qWait(10);
    QTest::keyClick(imp, Qt::Key_Escape);

    // Brokerage recalculation of the day.
    main.trigger("bcal");
    QWidget* cal = opened("brokcal");
    ASSERT_NE(cal, nullptr);
    type(cal, "Text1", kDay.toString("dd-MM-yyyy"));
    type(cal, "Text2", kDay.toString("dd-MM-yyyy"));
    if (auto* ex = child<QComboBox>(cal, "Combo3"); ex && ex->findText("SLB") >= 0) choose(cal, "Combo3", "SLB");
    // The run ends by showing its check list, modally: looked at and left.
    onModal("brokcheck", [](QWidget* m) { m->close(); });
    boxes.clear();
    boxes.answer(QMessageBox::Ok);
    QTest::keyClick(cal, Qt::Key_F9);
    EXPECT_EQ(boxes.texts(), QStringList({"Brokerage Calculated Successfully"}));
    EXPECT_GT(count("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE CLIENTCODE IN ('CL001', 'CL002') AND TRN_BROK > 0"), 0);
    QTest::keyClick(cal, Qt::Key_Escape);

    // The bill posting of the day: it asks for the day's closing rates first, and its checks window
    // opens last, modally (closed once it shows).
    main.trigger("poscar");
    QWidget* post = opened("posting");
    ASSERT_NE(post, nullptr);
    type(post, "Text1", kDay.toString("dd-MM-yyyy"));
    child<QLineEdit>(post, "Text5")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) return;
        // The day's contracts have no closing rate yet: one typed for each, saved with F9.
        if (m->objectName() == "ContRateUpd") {
            auto* grid = m->findChild<QTableWidget*>("Grid1");
            for (int r = 0; grid && r < grid->rowCount(); ++r) grid->item(r, 5)->setText("100");
            if (auto* save = m->findChild<QAbstractButton*>("cmdSave")) save->click();
            return;
        }
        m->close();
    });
    closer.start(20);
    boxes.clear();
    boxes.answer(QMessageBox::Ok);
    QTest::keyClick(post, Qt::Key_F9);
    closer.stop();
    // The day was set up without any service-tax rate: the posting says so after its message.
    ASSERT_EQ(boxes.texts().size(), 3);
    EXPECT_EQ(boxes.texts().mid(0, 2), QStringList({"Closing Price Successfully Saved", "Bills Posted Successfully"}));
    EXPECT_TRUE(boxes.texts().value(2).startsWith("Service tax: CL001, CL002 got none on their brokerage")) << boxes.texts().value(2).toStdString();
    EXPECT_GT(rowsOf("FOBILL", "CLIENTID IN ('CL001', 'CL002')"), 0);
    QTest::keyClick(post, Qt::Key_Escape);

    // The day's bills, exported to the program folder.
    QFile::remove(home() + "/report.txt");
    main.trigger("m_fo_bills_frm");
    QWidget* bills = opened("FO_BILLS_FRM");
    ASSERT_NE(bills, nullptr);
    type(bills, "Text1", kDay.toString("dd-MM-yyyy"));
    type(bills, "Text4", kDay.toString("dd-MM-yyyy"));
    child<QAbstractButton>(bills, "Option3")->click();
    boxes.clear();
    press(bills, "Command3");
    EXPECT_EQ(boxes.texts(), QStringList({"Mtm Bills Successfully Exported"}));
    EXPECT_TRUE(QFile::exists(home() + "/report.txt"));
    QTest::keyClick(bills, Qt::Key_Escape);

    // The net position as on the day (toolbar button 7), exported.
    QFile::remove(home() + "/report.txt");
    main.trigger("Toolbar1_7");
    QWidget* net = opened("conetpos");
    ASSERT_NE(net, nullptr);
    child<QAbstractButton>(net, "Option6")->click();
    for (const char* box : {"Text1", "Text2", "Text3"}) type(net, box, kDay.toString("dd-MM-yyyy"));
    boxes.clear();
    press(net, "Command3");
    QFile report(home() + "/report.txt");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << boxes.texts().join('|').toStdString();
    const QByteArray netText = report.readAll();
    EXPECT_TRUE(netText.contains("CL001")) << netText.left(2000).toStdString();
    EXPECT_TRUE(netText.contains("CL002"));
    QTest::keyClick(net, Qt::Key_Escape);

    // The SLB confirmation memo of the day, one file per client.
    // The memo window is modal: driven while it is up, then closed.
    QString memoBoxes;
    onModal("FrmFoContractNoteHtml", [&](QWidget* memo) {
        child<QAbstractButton>(memo, "Option2")->click();
        choose(memo, "Combo2", "SLB");
        type(memo, "DTPDate", kDay.toString("dd-MM-yyyy"));
        type(memo, "DTPto", kDay.toString("dd-MM-yyyy"));
        type(memo, "Text4", home());
        boxes.clear();
        press(memo, "Command1");
        memoBoxes = boxes.texts().join('|');
        memo->close();
    });
    main.trigger("m_html_conf_memo");
    EXPECT_EQ(memoBoxes, "Contract Note Generated.");
    for (const char* code : {"CL001", "CL002"})
        EXPECT_TRUE(QFile::exists(home() + "/16122026/FOCN_" + code + "_16122026.html")) << code;
}

}  // namespace
