/*
 * Helpers for Qt windows that fill and set code boxes, report a save and steer the focus. A box is
 * filled before a code is shown in it, since filling clears the choice.
 */
#include "params/window_helpers.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include "platform/ui/messages.h"

namespace params {

void fillCodes(QComboBox* combo, const QStringList& codes) {
    combo->clear();
    combo->addItems(codes);
    // addItems on an empty box selects its first entry, so that choice is undone here.
    combo->setCurrentIndex(-1);
}

void showCode(QComboBox* combo, const QString& code) {
    if (combo->isEditable()) {
        combo->setCurrentText(code);
        return;
    }
    if (code.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    // findText respects case, so "ab" is added beside an existing "AB".
    if (combo->findText(code) < 0) combo->addItem(code);
    combo->setCurrentIndex(combo->findText(code));
}

void reportSave(QWidget* window, Saved saved, const QString& title, const QString& successText) {
    if (saved == Saved::NothingChanged)
        ui::message(window, QStringLiteral("Message"), QStringLiteral("Nothing was changed, so nothing was saved."));
    else
        ui::message(window, title, successText, title.isEmpty() ? ui::Icon::None : ui::Icon::Information);
}

// An unknown name changes nothing. A tab page's parent is the QStackedWidget inside its
// QTabWidget, so the walk tests two levels above each ancestor.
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

namespace {
class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The zero timer lets the mouse press that gave the focus finish first, as it would drop
        // the selection; destroying the edit cancels the call.
        if (e->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
};
}  // namespace

// The edit is the filter's parent and so deletes it.
void selectAllOnFocus(QWidget* lineEdit) { lineEdit->installEventFilter(new SelectAllFilter(lineEdit)); }

}  // namespace params
