/*
 * Adjusts how windows react to the keyboard and shows the hourglass. The capitals helpers work in
 * two ways: validators see each change of the text, pasted text included, while the key filter
 * sees only key presses. Filters and validators are children of the widget or window they serve,
 * so Qt deletes them with it and callers keep no pointer.
 */
#include "platform/ui/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>


namespace ui {

// Each object pushes one cursor and pops one, so nested hourglasses end only with the outermost.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

namespace {

class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(ev);
        if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) return false;
        // Keypad Enter carries the keypad modifier and is let through; Enter with Shift, Ctrl or
        // Alt keeps its usual meaning.
        if (ke->modifiers() & ~Qt::KeypadModifier) return false;
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || qobject_cast<QAbstractButton*>(w)) return false;
        // Multi-line editors and popups keep their own Enter.
        if (w->inherits("QPlainTextEdit") || w->inherits("QTextEdit") || w->inherits("QAbstractItemView")) return false;
        // Same path as Tab, so the window's tab order holds.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The Tab goes to the window, not to the control, so a control that uses Tab itself cannot
        // take it. Returning true then stops the Enter, which could otherwise press a default
        // button as well.
        QApplication::sendEvent(w->window(), &tab);
        return true;
    }
};

}  // namespace

namespace {
class Capitals : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// The same for the text of an editable list: an item picked from the list (or completed to one)
// stays as the list writes it.
class ListCapitals : public QValidator {
public:
    explicit ListCapitals(QComboBox* list) : QValidator(list), list_(list) {}
    State validate(QString& input, int&) const override {
        // With "Nse" in the list, a picked "Nse" stays, but "nse" becomes "NSE".
        if (list_->findText(input, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) input = input.toUpper();
        return Acceptable;
    }

private:
    QComboBox* list_;
};
}  // namespace

void typeCapitals(QLineEdit* box) { box->setValidator(new Capitals(box)); }

void typeCapitals(QComboBox* list) {
    // A list that is not editable has no line edit and is left alone.
    if (QLineEdit* box = list->lineEdit()) box->setValidator(new ListCapitals(list));
}

namespace {
class KeyCapitals : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        const auto* ke = static_cast<QKeyEvent*>(ev);
        auto* box = qobject_cast<QLineEdit*>(obj);
        if (!box || box->isReadOnly() || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
        const QString text = ke->text();
        // Digits, capitals and control keys go on to the box's normal handling; only a printable
        // key that changes in upper case is inserted here.
        if (text.isEmpty() || text == text.toUpper() || !text.at(0).isPrint()) return false;
        box->insert(text.toUpper());
        return true;
    }
};
}  // namespace

void keyCapitals(QLineEdit* box) { box->installEventFilter(new KeyCapitals(box)); }

void enableEnterMovesNext(QWidget* window) {
    auto* filter = new EnterFilter(window);
    // Takes the controls that exist now, at any depth. Those added later need another call, which
    // would put a second filter on the old ones.
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* c : children)
        if (c->focusPolicy() & Qt::TabFocus) c->installEventFilter(filter);
}

}  // namespace ui
