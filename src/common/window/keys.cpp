#include "common/window/keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "platform/ui/widgets.h"

namespace kit {

namespace {

bool isEnter(const QKeyEvent* ke) {
    return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & ~Qt::KeypadModifier);
}

const char* const kEnterMovesDown = "kitEnterMovesDown";

// The grid marked by enterMovesDown that the widget is, or whose cell editor it is.
QAbstractItemView* entryGridOf(QObject* obj) {
    for (QObject* o = obj; o && o->isWidgetType(); o = o->parent()) {
        if (auto* grid = qobject_cast<QAbstractItemView*>(o))
            return grid->property(kEnterMovesDown).toBool() && grid->editTriggers() != QAbstractItemView::NoEditTriggers
                       ? grid
                       : nullptr;
        if (static_cast<QWidget*>(o)->isWindow()) break;
    }
    return nullptr;
}

// The window of the main window's work area that holds the widget; none for a window of its own.
QWidget* workAreaWindowOf(QObject* obj) {
    if (!obj || !obj->isWidgetType()) return nullptr;
    for (auto* w = static_cast<QWidget*>(obj); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) return frame->widget();
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

// What Alt and a letter does in a window of the work area when the window has a control of that
// mnemonic: Qt takes the window's mnemonics and those of the main window's menu bar for shortcuts
// of one window (the work area is part of the main window), and gave the key to the main window's
// menu ("&Bills" over the window's "&Backup"). As Qt does for its own mnemonics: the button is
// pressed, the label's partner takes the focus, the tab comes to the front, the window's own menu
// opens; with several controls of one mnemonic the focus moves to the next of them.
std::function<void()> ownMnemonic(QObject* obj, const QKeyEvent* ke) {
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::AltModifier || ke->key() < Qt::Key_Space || ke->key() > Qt::Key_AsciiTilde) return {};
    QWidget* window = workAreaWindowOf(obj);
    if (!window) return {};
    const QKeySequence key(QKeyCombination(mods, Qt::Key(ke->key())));
    const auto is = [&key](const QString& text) { return QKeySequence::mnemonic(text) == key; };
    if (auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly); bar && bar->isVisible())
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->isEnabled() && is(a->text()))
                return a->menu() ? std::function<void()>([bar, a] { bar->setActiveAction(a); }) : [a] { a->trigger(); };
    QList<QWidget*> controls;  // each takes the focus when its mnemonic is shared
    std::function<void()> act;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && is(b->text())) {
            controls << b;
            act = [b] { b->animateClick(); };
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && l->buddy()->isEnabled() && is(l->text())) {
            QWidget* buddy = l->buddy();
            controls << buddy;
            act = [buddy] {
                buddy->setFocus(Qt::ShortcutFocusReason);
                if (auto* b = qobject_cast<QAbstractButton*>(buddy)) b->animateClick();
            };
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && is(tabs->tabText(i))) {
                    controls << tabs;
                    act = [tabs, i] { tabs->setCurrentIndex(i); };
                }
        }
    }
    if (controls.size() <= 1) return act;
    const qsizetype at = controls.indexOf(QApplication::focusWidget());
    QWidget* next = controls.at((at + 1) % controls.size());
    return [next] { next->setFocus(Qt::ShortcutFocusReason); };
}

// Keys every window shares:
// - Enter on a focused button presses it (Qt leaves that to Space outside dialogs, and inside a
//   dialog presses the default button instead when the focused one is not auto-default);
// - Enter in an entry grid moves to the next row, taking the cell being edited;
// - Esc while a drop-down list (or any popup) is open closes only the popup: the window's own
//   Esc (its exit button) does not see it;
// - a window's own mnemonics win over the main window's while the window has the focus.
class ProgramKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::ShortcutOverride) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            if ((ke->key() == Qt::Key_Escape && QApplication::activePopupWidget()) || ownMnemonic(obj, ke)) {
                ke->accept();  // the key goes to the popup or the window as a key press, no shortcut takes it
                return true;
            }
            return false;
        }
        if (ev->type() == QEvent::KeyPress)
            if (const std::function<void()> act = ownMnemonic(obj, static_cast<QKeyEvent*>(ev))) {
                if (!static_cast<QKeyEvent*>(ev)->isAutoRepeat()) act();
                return true;
            }
        if (ev->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(ev))) return false;
        if (QAbstractItemView* grid = entryGridOf(obj)) return nextRow(grid);
        auto* b = qobject_cast<QAbstractButton*>(obj);
        if (!b || !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))) return false;
        if (!b->isEnabled() || !b->hasFocus()) return false;
        if (static_cast<QKeyEvent*>(ev)->isAutoRepeat()) return true;
        b->click();
        return true;
    }

private:
    // Moving the current cell commits an open editor. On the last row the editor keeps its Enter.
    static bool nextRow(QAbstractItemView* grid) {
        const QModelIndex at = grid->currentIndex();
        if (!at.isValid() || at.row() + 1 >= grid->model()->rowCount(at.parent())) return false;
        grid->setCurrentIndex(grid->model()->index(at.row() + 1, at.column(), at.parent()));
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
    static ProgramKeys* filter = nullptr;
    if (filter || !qApp) return;
    filter = new ProgramKeys(qApp);
    qApp->installEventFilter(filter);
}

void enterMovesNext(QWidget* window) { ui::enableEnterMovesNext(window); }

void enterMovesDown(QAbstractItemView* grid) { grid->setProperty(kEnterMovesDown, true); }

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
