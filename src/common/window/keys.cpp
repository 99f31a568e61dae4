#include "common/window/keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "platform/ui/widgets.h"

namespace kit {

namespace {

bool isEnter(const QKeyEvent* ke) {
    return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & ~Qt::KeypadModifier);
}

// Enter on a focused button presses it (Qt leaves that to Space outside dialogs, and inside a
// dialog presses the default button instead when the focused one is not auto-default).
class ButtonEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(ev))) return false;
        auto* b = qobject_cast<QAbstractButton*>(obj);
        if (!b || !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))) return false;
        if (!b->isEnabled() || !b->hasFocus()) return false;
        if (static_cast<QKeyEvent*>(ev)->isAutoRepeat()) return true;
        b->click();
        return true;
    }
};

class FocusHook : public QObject {
public:
    FocusHook(QWidget* w, QEvent::Type type, std::function<void()> f) : QObject(w), type_(type), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == type_) f_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> f_;
};

}  // namespace

void installKeyboard() {
    static ButtonEnter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new ButtonEnter(qApp);
    qApp->installEventFilter(filter);
}

void enterMovesNext(QWidget* window) { ui::enableEnterMovesNext(window); }

QMenuBar* menuBarOf(QWidget* window) {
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

void onKey(QWidget* window, const QKeySequence& key, std::function<void()> act) {
    auto* s = new QShortcut(key, window);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, window, [act = std::move(act)] { act(); });
}

void keyClicks(QWidget* window, const QKeySequence& key, QAbstractButton* button) {
    auto* s = new QShortcut(key, window);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, button, [button] {
        if (button->isEnabled()) button->click();
    });
}

void escapeClicks(QWidget* window, QAbstractButton* button) { keyClicks(window, QKeySequence(Qt::Key_Escape), button); }

void onFocusOut(QWidget* w, std::function<void()> f) { new FocusHook(w, QEvent::FocusOut, std::move(f)); }
void onFocusIn(QWidget* w, std::function<void()> f) { new FocusHook(w, QEvent::FocusIn, std::move(f)); }

void selectAllOnFocus(QWidget* lineEdit) {
    onFocusIn(lineEdit, [lineEdit] {
        if (auto* edit = qobject_cast<QLineEdit*>(lineEdit)) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    });
}

void focusControl(QWidget* window, const QString& objectName) {
    auto* w = window->findChild<QWidget*>(objectName);
    if (!w) return;
    // Bring every enclosing tab page to the front first.
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(p);
    w->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

void pictureButton(QAbstractButton* b, int standardPixmap) {
    b->setIcon(QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)));
}

}  // namespace kit
