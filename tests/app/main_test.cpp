/*
 * Checks the main window: its toolbar and menu items, the exchange box, the splash, the status
 * panel refreshed by a timer, and the place and size of the windows opened from it. The first
 * tests build the window alone, while the MainSession tests run on the suite's database and
 * connect to it where they need one. Items are started by their object name through trigger(), and
 * the windows they open are then looked up by name. Much of the behaviour depends on the
 * program-wide session, so the tests set its log, SoftType and Con1 fields to choose what the
 * window does next.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>

#include "app/DbList.h"
#include "app/FrmAboutNew.h"
#include "app/Main.h"
#include "app/menu_actions.h"
#include "app/session_schema.h"
#include "app_fixture.h"
#include "common/session.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "notes/html/FrmFoContractNoteHtml.h"
#include "params/PARAM1.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "reports/ledgers/ClFinLed_New.h"
#include "security/rights/menu_rights.h"

namespace {

TEST(MainWindow, ToolbarButtonsAndPanelsAsTheUsersKnowThem) {
    Main main;
    EXPECT_EQ(main.windowTitle(), "Velmora_SLB");
    QStringList captions;
    // Buttons are numbered from 1 to 10. Any code that names a button by number, such as the
    // rights tests, depends on this order, and a number past the end gives a null pointer.
    for (int n = 1; n <= 10; ++n) captions << security::toolbarButton(&main, n)->text();
    EXPECT_EQ(captions, QStringList({"Client Master", "Contract Spec", "Financial Ledger", "Voucher Entry", "DR/CR List",
                                     "Portfolio", "Net Position", "Confirmation", "Daily MTM Bill", "Query"}));
    EXPECT_EQ(security::toolbarButton(&main, 11), nullptr);
    EXPECT_EQ(main.findChild<QLabel*>("Label1")->text(), "Exchange");
    EXPECT_EQ(main.panel(1), QString(17, ' '));
    // The timer is set to one tick per second but does not run before there is a connection to
    // ask.
    EXPECT_FALSE(main.TradeTimer()->isActive());
    EXPECT_EQ(main.TradeTimer()->interval(), 1000);
    // The search covers the whole tree below the window, so a new action that starts disabled or
    // brings a shortcut fails here.
    for (QAction* a : main.findChildren<QAction*>()) {
        EXPECT_TRUE(a->isEnabled());
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
}

TEST(MainWindow, ItemsWithoutAWindowDoNothing) {
    Main main;
    ui::Recorder rec;
    // Buttons 4 and 5 are Voucher Entry and DR/CR List. Triggering them must pass without a
    // message.
    for (const char* name : {"debt_trd", "Toolbar1_4", "Toolbar1_5"})
        main.trigger(name);
    EXPECT_TRUE(rec.shown().empty());
}

TEST(MainWindow, TheExchangeBoxStaysInViewOnAScreen1024PixelsWide) {
    ui::Recorder rec;
    common::session().log = true;  // the activation starts no session here
    {
        Main main;
        main.resize(1024, 720);
        main.show();
        QApplication::processEvents();
        auto* bar = main.findChild<QToolBar*>("Toolbar1");
        QComboBox* box = main.Combo1();
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(main.findChild<QLabel*>("Label1")->isVisible());
        // This is the right edge of the box in the toolbar's own coordinates. Being visible is not
        // enough, since a box that is partly cut off still counts as visible.
        EXPECT_LE(box->mapTo(bar, QPoint(box->width(), 0)).x(), bar->width());
    }
    // This test runs without the suite and the session belongs to the whole program, so the flag
    // set above has to be taken back by hand. The block has already destroyed the main window by
    // then.
    common::session() = common::Session();
}

class MainSession : public apptest::SessionSuite {};

TEST_F(MainSession, LogoutClosesTheSessionsWindowsAndKeepsTheSplash) {
    // The line has the form company, data source, owner. With a list present, showing it again
    // after the logout brings no message about a missing file, which the last check of this test
    // needs.
    writeDbList({"A|vt|" + owner()});
    connectSession();
    app::runConnectSchemaSteps();
    ui::Recorder rec;
    Main main;
    main.Form_Activate();
    // QPointer becomes null when its widget is deleted, so the checks after the logout tell a
    // deleted window from one that is only hidden.
    QPointer<QWidget> child = kit::open<QLineEdit>(&main);
    // A modeless window stands on its own and not in the work area, which is why the area counts
    // one sub-window and not two. The logout must close both kinds.
    QPointer<QWidget> own = kit::open<QLabel>(&main, kit::modeless);
    ASSERT_TRUE(child && own);
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    main.logout();
    // Widgets given to deleteLater are destroyed only when this event is delivered. Outside a
    // running event loop it has to be sent by name, or both pointers would still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(child);
    EXPECT_FALSE(own);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    ASSERT_NE(main.splash(), nullptr);
    EXPECT_FALSE(main.splash()->isHidden());
    EXPECT_NE(window("DbList"), nullptr);
    EXPECT_EQ(rec.shown().size(), 0u);
}

// The toolbar's exchange box is a pick list: a letter typed on it, or on its open list, picks the
// first exchange of the list that the letters typed begin, and nothing typed becomes an exchange
// of its own that the windows opened next would be handed.
TEST_F(MainSession, TheExchangeBoxTakesOnlyTheExchangesOfItsList) {
    connectSession();
    common::session().log = true;  // the activation starts no session here
    ui::Recorder rec;
    Main main;
    main.resize(1024, 720);
    main.show();
    QApplication::processEvents();
    QComboBox* box = main.Combo1();
    const auto items = [box] {
        QStringList l;
        for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
        return l;
    };
    const QStringList company{"SLB", "BSLB", "DEBT"};
    struct Case {
        // With the switch on, the list holds three exchanges, and "d" finds DEBT whatever the case
        // of the letter. "X" begins none of them, so SLB stays picked. With the switch off SLB is
        // the only entry, and typing "BSLB" neither adds nor picks another.
        bool companyExchanges;  // the company's BSE switch is on
        const char* typed;
        QStringList list;
        const char* picked;
    } cases[] = {
        {true, "BSLB", company, "BSLB"},
        {true, "d", company, "DEBT"},
        {true, "X", company, "SLB"},
        {false, "BSLB", {"SLB"}, "SLB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Filling the list also puts the choice back to SLB, so no case starts from what the one
        // before it picked.
        main.fillExchanges(c.companyExchanges);
        EXPECT_EQ(box->currentText(), "SLB");
        box->setFocus();
        QTest::keyClicks(box, c.typed);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(items(), c.list);
        EXPECT_EQ(box->currentText(), c.picked);
        EXPECT_EQ(common::session().exchange, c.picked);
        QTest::qWait(QApplication::keyboardInputInterval() + 50);  // the next letters start a search of their own
    }
    // Clicked open and typed, as the operator did.
    main.fillExchanges(true);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->view()->isVisible());
    // While the list is open the keys go to its view and not to the box, so this is a second way
    // in, and it has to obey the same rule.
    QTest::keyClicks(box->view(), "BSLB");
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(items(), company);
    EXPECT_EQ(common::session().exchange, "BSLB");
    EXPECT_EQ(rec.texts(), QStringList());
}

TEST_F(MainSession, WindowsOfTheirOwnOpenBelowTheMenuBar) {
    writeDbList({"A|vt|" + owner()});
    connectSession();
    ui::Recorder rec;
    Main main;
    main.resize(1024, 720);
    main.show();
    main.Form_Activate();
    QApplication::processEvents();
    main.trigger("menu_about");
    const int workAreaTop = main.mdiArea()->mapToGlobal(QPoint(0, 0)).y();
    // A check of the measure itself: if the work area did not begin below the menu bar, the
    // comparisons in the loop would prove nothing.
    ASSERT_GT(workAreaTop, main.menuBar()->mapToGlobal(QPoint(0, 0)).y());
    for (const char* name : {"DbList", "frmAbout"}) {
        QWidget* w = window(name);
        ASSERT_NE(w, nullptr) << name;
        // frameGeometry includes the window's title bar, so the title bar too must stay clear of
        // the menu bar.
        EXPECT_GE(w->frameGeometry().top(), workAreaTop) << name;
    }
}

TEST_F(MainSession, TheSplashStaysUnderTheWindowsOfTheWorkArea) {
    writeDbList({"A|vt|" + owner()});
    ui::Recorder rec;
    Main main;
    main.resize(1024, 720);
    main.show();
    main.Form_Activate();
    QWidget* viewport = main.mdiArea()->viewport();
    // The child of the work area that holds the widget.
    const auto inArea = [viewport](QWidget* w) {
        while (w && w->parentWidget() != viewport) w = w->parentWidget();
        return w;
    };
    QPointer<QWidget> first = kit::open<QLineEdit>(&main);
    QPointer<QWidget> second = kit::open<QLabel>(&main);
    ASSERT_TRUE(first && second);
    // Every window of the area takes its turn at the front, and the splash is clicked.
    for (int i = 0; i < 3; ++i) main.mdiArea()->activateNextSubWindow();
    QTest::mouseClick(main.splash(), Qt::LeftButton);
    QApplication::processEvents();
    const QObjectList order = viewport->children();  // back to front
    for (QWidget* w : {first.data(), second.data()})
        EXPECT_LT(order.indexOf(inArea(main.splash())), order.indexOf(inArea(w)));
    kit::closeSessionWindows();
}

TEST_F(MainSession, TheNetPositionButtonOpensTheHeadOfficeWindowInEveryInstallation) {
    connectSession();
    ui::Recorder rec;
    Main main;
    // The toolbar button ignores the kind of installation, unlike the menu item "com_sm2", which
    // opens "fonetpos" in a branch.
    for (const char* softType : {"BR", "MAIN"}) {
        common::session().SoftType = softType;
        main.trigger("Toolbar1_7");
        QWidget* w = window("conetpos");
        ASSERT_NE(w, nullptr) << softType;
        EXPECT_EQ(w->windowTitle(), "Net Position");
        kit::closeWindow(w);
        // The closed window must be gone before the next pass, so that the lookup by name finds
        // the newly opened one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(rec.shown().size(), 0u);
}

// The window opens on its own: on a 1024x768 screen, below its title bar, its controls show at
// their smallest size without scrolling.
TEST_F(MainSession, TheNetPositionWindowFitsA1024x768Screen) {
    connectSession();
    ui::Recorder rec;
    Main main;
    main.trigger("Toolbar1_7");
    QWidget* w = window("conetpos");
    ASSERT_NE(w, nullptr);
    // A window that does not fit its screen gets its controls put into a scroll area.
    QWidget* controls = w->findChild<QWidget*>("scrolledContents");
    const QSize least = (controls ? controls : w)->minimumSizeHint();
    EXPECT_LE(least.width(), 1024) << least.width() << "x" << least.height();
    // 30 pixels are kept for the title bar, so the controls may need at most 768 - 30 = 738 pixels
    // of height.
    EXPECT_LE(least.height(), 768 - 30) << least.width() << "x" << least.height();
    kit::closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// At 1024x768 the main window's work area is 1024x643. A window of its own is centred over it and
// the window manager adds a title bar of about 25 pixels above it, so it stays inside the area
// when it opens at 1000x590 or less. It opens at the size its form gives it (or its preferred
// size), never below its controls' smallest size.
TEST_F(MainSession, WindowsOfTheirOwnOpenInsideTheWorkAreaOfA1024x768Screen) {
    connectSession();
    ui::Recorder rec;
    // The windows are held as functions, so each one is built inside the loop, after the session
    // is connected, and is deleted before the next.
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"Parameters", [] { return new PARAM1; }},
        {"Confirmation Memo", [] { return new FrmFoContractNoteHtml; }},
        {"Client Financial Ledger", [] { return new ClFinLed_New; }},
    };
    for (const auto& [title, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        EXPECT_TRUE(w->windowTitle().startsWith(title)) << w->windowTitle().toStdString();
        // Qt sets WA_Resized once a size has been given explicitly. Without it a window opens at
        // its sizeHint. The smallest size then wins in each direction: a preferred 900x500 with a
        // minimum of 950x400 opens at 950x500.
        const QSize opening = (w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint()).expandedTo(w->minimumSizeHint());
        EXPECT_LE(opening.width(), 1000) << title << " " << opening.width() << "x" << opening.height();
        EXPECT_LE(opening.height(), 590) << title << " " << opening.width() << "x" << opening.height();
    }
}

TEST_F(MainSession, TheRegisterReportsOpenFromTheirItemsAndOpeners) {
    connectSession();
    ui::Recorder rec;
    Main main;
    // openByName finds a window only after its opener has been registered, so this comes before
    // the loop below.
    app::registerOpeners();
    // Opened in the work area or on their own.
    auto opened = [&main](const char* name) -> QWidget* {
        if (QWidget* w = window(name)) return w;
        return main.findChild<QWidget*>(name);
    };
    common::session().SoftType = "BR";
    main.trigger("com_sm2");
    ASSERT_NE(opened("fonetpos"), nullptr) << "a branch installation's net position";
    EXPECT_EQ(opened("fonetpos")->windowTitle(), "Net Position(netposfo.rpt)");
    main.trigger("m_trxnreg");
    EXPECT_NE(opened("TrxnRegFoFrm"), nullptr);
    for (const char* name : {"turnbrokco", "Trade_Detail_FO", "intercommfo", "Cust_ChrgFO", "TrxnRegFoFrm"}) {
        kit::openByName(name, &main);
        EXPECT_NE(opened(name), nullptr) << name;
    }
    kit::closeSessionWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The menu item shows the turnover window modally.
    QString shown;
    // A modal window holds trigger() until it is closed, so the timer has to be set before it. It
    // fires inside the modal window's event loop, notes the title and closes the window. If no
    // modal window is up, the title stays empty and the check fails.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = w->windowTitle();
            w->close();
        }
    });
    main.trigger("m_turnbrok");
    EXPECT_EQ(shown, "Turnover Brokerage Report");
    EXPECT_EQ(rec.shown().size(), 0u);
    common::session().SoftType = "MAIN";
}

TEST_F(MainSession, FirstActivationShowsSplashAndListOnce) {
    writeDbList({"A|vt|" + owner()});
    Main main;
    main.Form_Activate();
    // The first call sets the session's log flag, and a second activation must then add neither
    // another list nor another splash.
    main.Form_Activate();
    EXPECT_TRUE(common::session().log);
    ASSERT_NE(main.splash(), nullptr);
    EXPECT_EQ(main.splash()->parentWidget(), main.mdiArea()->viewport());
    int lists = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) lists += w->objectName() == "DbList" && w->isVisible();
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(main.countdown(), 10);
}

TEST_F(MainSession, StatusPanelShowsTheLatestBillDeletionEveryTenthTick) {
    connectSession();
    app::runConnectSchemaSteps();
    Main main;
    const QString table = t("CURRENT_STATUS");
    db::execute(db(), "DELETE FROM " + table);
    DbList::status();
    EXPECT_EQ(main.panel(4), "");
    // Only the row for 45 may win. 44 is earlier on the same day, 43 is from the day before, and
    // 99 is newer but belongs to another exchange. 98 has no date; PostgreSQL puts NULL first in a
    // descending sort, so a query that did not allow for it would pick that row.
    db::execute(db(), "INSERT INTO " + table + " (REMARK, SETTNO, USERID, CHNGDATE, CHNGTIME, EXCHANGE) VALUES "
                      "('MTMBILL', '45', 'ADMIN', DATE '2019-11-05', '14:22:05', 'FO'), "
                      "('MTMBILL', '44', 'ADMIN', DATE '2019-11-05', '09:10:00', 'FO'), "
                      "('EXPBILL', '43', 'ADMIN', DATE '2019-11-04', '18:00:00', 'FO'), "
                      "('MTMBILL', '99', 'ADMIN', DATE '2019-12-01', '10:00:00', 'SLB'), "
                      "('MTMBILL', '98', 'ADMIN', NULL, NULL, 'FO')");
    // The countdown starts at 10 and loses one with each tick, so nine ticks leave the panel as it
    // was. The tenth reads the table and sets the countdown back to 10.
    for (int i = 0; i < 9; ++i) main.tick();
    EXPECT_EQ(main.panel(4), "");
    main.tick();
    EXPECT_EQ(main.panel(4), "MTM Bill Deleted of: 45 by ADMIN on 05-11-2019(14:22:05)");
    EXPECT_EQ(main.findChild<QLabel*>("Panel4")->alignment(), Qt::AlignCenter);
    EXPECT_EQ(main.countdown(), 10);
}

TEST_F(MainSession, AFailedRefreshIsShownOnceAndTheTimerWaitsForTheNextConnection) {
    Main main;
    // An empty connection makes the next refresh fail. The timer is started by hand, since no
    // login has done it.
    common::session().Con1 = QSqlDatabase();
    main.TradeTimer()->start();
    ui::Recorder rec;
    // 30 ticks are three full countdowns and serve only as a limit. The loop normally ends at the
    // first refresh, where the failure stops the timer; if it kept running, the message would come
    // again every tenth tick.
    for (int i = 0; i < 30 && main.TradeTimer()->isActive(); ++i) main.tick();
    EXPECT_EQ(rec.shown().size(), 1u);
    EXPECT_FALSE(main.TradeTimer()->isActive());
}

TEST_F(MainSession, AboutShowsTheCompanyOfTheSession) {
    connectSession();
    Main main;
    ui::Recorder rec;
    main.trigger("menu_about");
    QWidget* about = window("frmAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About Velmora");
    EXPECT_EQ(about->findChild<QLabel*>("lblVersion")->text(), "Version 2.6.122");
    EXPECT_EQ(about->findChild<QLabel*>("Label2")->text(),
              db::scalar(db(), "SELECT COMPANY FROM " + t("PARA") + " LIMIT 1").toString());
    about->close();
    // With no session the company cannot be read: the error shows and the box stays closed.
    common::session().Con1 = QSqlDatabase();
    QApplication::processEvents();
    // The closed box is deleted here, so the lookup after the second trigger cannot find the first
    // one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main.trigger("menu_about");
    EXPECT_EQ(window("frmAbout"), nullptr);
    EXPECT_EQ(rec.shown().size(), 1u);
}

}  // namespace

