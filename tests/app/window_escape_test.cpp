// Esc closes every window the menus open, and every window one window opens by name, wherever the
// focus stands in it; but the four that have no cancel button: the Symbol Master, the option bill
// windows (their "Exit(Esc)" answers to its click and its menu item only) and the scrip list, which
// stays until a pick or Exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Main.h"
#include "app/menu_actions.h"
#include "app_fixture.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"

namespace {

class WindowEscape : public apptest::SessionSuite {};

// The windows open now: the work area's and the visible top-level ones but the main window and
// message boxes.
QList<QPointer<QWidget>> openWindows(const Main& main) {
    QList<QPointer<QWidget>> out;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (sub->widget()) out << sub->widget();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &main && !qobject_cast<QMessageBox*>(w) && !w->inherits("QMenu")) out << w;
    return out;
}

bool stillOpen(const QPointer<QWidget>& w) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w && w->isVisible() && w->window()->isVisible();
}

// Esc to the widget that has the focus in the window, as an operator's key reaches it: the window
// active, the focus in it (on its first box when it gave it none).
void escape(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->mdiArea()->setActiveSubWindow(sub);
    window->window()->activateWindow();
    QApplication::setActiveWindow(window->window());
    if (!window->focusWidget()) window->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_Escape);
    QApplication::processEvents();
}

}  // namespace

TEST_F(WindowEscape, EscClosesEveryWindow) {
    connectSession();
    ui::Recorder rec;
    Main main;
    main.show();
    app::registerOpeners();
    QSet<QString> failed;
    // A window shown modally gets its Esc while it shows; one that stays is closed and named.
    QTimer modal;
    modal.setInterval(0);
    const QSet<QString> noCancelButton{QStringLiteral("SymbolMst"), QStringLiteral("opbill"), QStringLiteral("OptExp"),
                                       QStringLiteral("frmscriphelp")};
    QObject::connect(&modal, &QTimer::timeout, [&failed, &noCancelButton] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || qobject_cast<QMessageBox*>(w)) return;
        if (noCancelButton.contains(QString::fromLatin1(w->metaObject()->className()))) {
            w->close();
            return;
        }
        const QPointer<QWidget> p(w);
        escape(w);
        if (stillOpen(p)) {
            failed << QString::fromLatin1(p->metaObject()->className()) + " (modal)";
            p->close();
        }
    });
    modal.start();
    const auto tryEsc = [&](const QString& what, const std::function<void()>& open) {
        try {
            open();
        } catch (const std::exception&) {
            // Refused on this company's data: nothing opened to close.
        }
        for (const QPointer<QWidget>& w : openWindows(main)) {
            if (!w) continue;
            const QString name = QString::fromLatin1(w->metaObject()->className());
            if (noCancelButton.contains(name)) continue;
            escape(w);
            if (stillOpen(w)) failed << name + " (from " + what + ")";
        }
        kit::closeSessionWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QSet<QString> skipped{QStringLiteral("Exit"), QStringLiteral("m_stupd")};
    for (auto it = app::menuActions().cbegin(); it != app::menuActions().cend(); ++it)
        if (!skipped.contains(it.key())) tryEsc(it.key(), [&] { it.value()(main); });
    for (const QString& name : kit::openerNames()) tryEsc(name, [&] { kit::openByName(name, &main); });
    modal.stop();
    EXPECT_TRUE(failed.isEmpty()) << QStringList(failed.values()).join(QStringLiteral("\n")).toStdString();
}
