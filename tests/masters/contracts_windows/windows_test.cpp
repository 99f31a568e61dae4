// How the menu windows of the contract masters are hosted and left by keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>

#include "common/window/open.h"
#include "masters/contracts/windows/FrmInstrumentMaster.h"
#include "masters/contracts/windows/RateEntry_New.h"
#include "masters/contracts/windows/SymbolMst.h"
#include "masters/contracts/windows/contspec.h"
#include "masters/contracts/windows/rateentry.h"
#include "masters/contracts/windows/rateentryEXP.h"
#include "platform/ui/messages.h"
#include "windows_fixture.h"

class ContractMenuWindows : public ContractWindowsDb {};

TEST_F(ContractMenuWindows, OpenOnceAsModelessWindowsOfTheirOwnAndEscClosesThoseWithAnExit) {
    ui::Recorder rec;
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        bool escCloses;
    } cases[] = {
        {"contspec", [] { return contspec::open(nullptr); }, true},
        {"FrmInstrumentMaster", [] { return FrmInstrumentMaster::open(nullptr); }, true},
        {"SymbolMst", [] { return SymbolMst::open(nullptr); }, false},  // no cancel button
        {"rateentry", [] { return rateentry::open(nullptr); }, true},
        {"rateentryEXP", [] { return rateentryEXP::open(nullptr); }, true},
        {"RateEntry_New", [] { return RateEntry_New::open(nullptr); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The QPointer turns null by itself when the widget is destroyed, so the last check of the
        // loop can ask whether the window is gone without touching freed memory.
        QPointer<QWidget> w = c.open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), c.name);
        EXPECT_TRUE(w->isWindow());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowModality(), Qt::NonModal);
        EXPECT_EQ(c.open(), w.data());  // brought to the front, not opened twice

        QApplication::setActiveWindow(w);
        auto* box = w->findChild<QLineEdit*>();
        ASSERT_NE(box, nullptr);
        box->setFocus();
        // The key goes to the edit box, not to the window: a line edit leaves Esc unhandled, so
        // the event travels up through the parents to the window, as it does when a user types.
        QTest::keyClick(box, Qt::Key_Escape);
        // No event loop runs in the test, so a deletion put off with deleteLater would stay
        // pending; it is delivered here by hand before the pointer is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!w, c.escCloses);
    }
    // SymbolMst has to survive Esc, so it is still open after the loop.
    kit::closeSessionWindows();
    EXPECT_TRUE(rec.texts().isEmpty());
}
