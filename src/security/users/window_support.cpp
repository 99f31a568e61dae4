/*
 * Builds menus, shortcuts and Esc handling for plain widgets and runs their actions behind one
 * error boundary. Menus and bar items go through menuBarOf, so they share one bar per window.
 * Connections use the window or the button as context object and end with it.
 */
#include "security/users/window_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "common/db_helpers.h"
#include "security/users/user_rules.h"

namespace security {

QMenuBar* menuBarOf(QWidget* window) {
    // Only direct children count, so a menu bar inside a nested widget is not taken for the
    // window's own.
    if (auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) return bar;
    auto* bar = new QMenuBar(window);
    if (window->layout()) window->layout()->setMenuBar(bar);
    return bar;
}

QMenu* addMenu(QWidget* window, const QString& objectName, const QString& caption) {
    QMenu* m = menuBarOf(window)->addMenu(caption);
    m->setObjectName(objectName);
    m->menuAction()->setObjectName(objectName + QStringLiteral("_bar"));
    return m;
}

QAction* addItem(QWidget* window, QMenu* menu, const QString& objectName, const QString& caption,
                 const QKeySequence& shortcut, std::function<void()> act) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The window, not only the menu, carries the shortcut so it acts from any field.
        window->addAction(a);
    }
    QObject::connect(a, &QAction::triggered, window, [act = std::move(act)] { act(); });
    return a;
}

QAction* addBarItem(QWidget* window, const QString& objectName, const QString& caption, std::function<void()> act) {
    QAction* a = menuBarOf(window)->addAction(caption);
    a->setObjectName(objectName);
    QObject::connect(a, &QAction::triggered, window, [act = std::move(act)] { act(); });
    return a;
}

void escapeClicks(QWidget* window, QAbstractButton* button) {
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    // click() does nothing on a disabled button, so Esc is ignored while the button is disabled.
    QObject::connect(esc, &QShortcut::activated, button, &QAbstractButton::click);
}

void closeWindow(QWidget* window) {
    // QMdiSubWindow passes the close on to the widget inside it, whose closeEvent can still
    // refuse.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

// The false result lets callers skip what should follow a success, such as a message. The error
// has already been shown by then, so they need not report it again.
bool runAction(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Refusal& r) {
        r.show(parent);
    } catch (const std::exception& e) {
        common::ShowDbError(e, parent);
    }
    return false;
}

}  // namespace security
