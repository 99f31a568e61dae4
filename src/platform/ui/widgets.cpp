#include "platform/ui/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

#include "platform/ui/messages.h"

namespace ui {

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
        if (ke->modifiers() & ~Qt::KeypadModifier) return false;
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || qobject_cast<QAbstractButton*>(w)) return false;
        // Multi-line editors and popups keep their own Enter.
        if (w->inherits("QPlainTextEdit") || w->inherits("QTextEdit") || w->inherits("QAbstractItemView")) return false;
        // Same path as Tab, so the window's tab order holds.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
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
}  // namespace

void typeCapitals(QLineEdit* box) { box->setValidator(new Capitals(box)); }

void enableEnterMovesNext(QWidget* window) {
    auto* filter = new EnterFilter(window);
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* c : children)
        if (c->focusPolicy() & Qt::TabFocus) c->installEventFilter(filter);
}

QString rewriteDateText(const QString& text) {
    if (text.isEmpty()) return text;
    if (text.size() >= 3 && text.at(2) == QLatin1Char('-')) return text;
    QString out = text.mid(0, 2) + QLatin1Char('-') + text.mid(2, 2) + QLatin1Char('-');
    if (text.size() == 6) out += QLatin1String("20");
    out += text.mid(4);
    return out;
}

bool readDateText(const QString& text, QDate* out) {
    static const QRegularExpression sep(QStringLiteral("[-/. ]+"));
    static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QStringList parts = text.trimmed().split(sep, Qt::SkipEmptyParts);
    if (parts.size() != 3) return false;
    bool okD = false, okM = false, okY = false;
    const int d = parts[0].toInt(&okD);
    int m = parts[1].toInt(&okM);
    if (!okM) {
        const QString mm = parts[1].left(3).toUpper();
        for (int i = 0; i < 12; ++i)
            if (parts[1].size() >= 3 && mm == QLatin1String(months[i])) {
                m = i + 1;
                okM = true;
            }
    }
    int y = parts[2].toInt(&okY);
    if (!okD || !okM || !okY || parts[2].size() > 4 || parts[2].size() == 3) return false;
    if (parts[2].size() <= 2) y += y < 30 ? 2000 : 1900;
    const QDate date(y, m, d);
    if (!date.isValid() || y < 100) return false;
    if (out) *out = date;
    return true;
}

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) { setMaxLength(10); }

QDate DateBox::date() const {
    QDate d;
    readDateText(text(), &d);
    return d;
}

bool DateBox::check() {
    const QString rewritten = rewriteDateText(text());
    if (rewritten != text()) setText(rewritten);
    if (rewritten.isEmpty() || readDateText(rewritten)) return true;
    message(this, QString(), QStringLiteral("Invalid Date"), Icon::None);
    setSelection(cursorPosition(), text().size());
    setFocus();
    return false;
}

void DateBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // The message box itself takes the focus away: that is no leaving of the box.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason || checking_) return;
    // Checked after the focus has moved, so the box can take it back.
    QTimer::singleShot(0, this, [this] {
        checking_ = true;
        check();
        checking_ = false;
    });
}

}  // namespace ui
