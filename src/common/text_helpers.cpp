#include "common/text_helpers.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextEdit>

#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/decimal.h"
#include "platform/ui/messages.h"

namespace common {

bool CheckDateBox(QLineEdit* box) {
    const QString rewritten = rewriteDateText(box->text());
    if (rewritten != box->text()) box->setText(rewritten);
    if (rewritten.isEmpty() || readDateText(rewritten)) return true;
    ui::message(box, QString(), QStringLiteral("Invalid Date"), ui::Icon::None, QMessageBox::Ok);
    // Setting the text has put the caret at its end: select from the start, so that typing
    // replaces the bad date.
    box->setSelection(0, box->text().size());
    box->setFocus();
    return false;
}

bool NormalizeDateText(QString& text) {
    text = rewriteDateText(text);
    if (!text.isEmpty() && !readDateText(text)) return false;
    session().NormalizedDate = text;
    return true;
}

void SelectAllText(QLineEdit* box) { box->setSelection(0, box->text().size()); }

namespace {

// A text box of the window: a line editor of its own, not the editor inside a combo or spin box.
bool isTextBox(const QLineEdit* e) {
    const QObject* p = e->parent();
    return !(qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p));
}

// Multi-line text boxes; a read-only browser is a display, not an entry field.
void clearMultiLine(QWidget* w) {
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->clear();
    else if (qobject_cast<QTextEdit*>(w) && !qobject_cast<QTextBrowser*>(w)) static_cast<QTextEdit*>(w)->clear();
}

}  // namespace

void ClearFormControls(QWidget* window) {
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!isTextBox(e)) continue;
            // A new entry belongs to the head office until a branch is chosen.
            e->setText(e->objectName() == QLatin1String("branchIND") ? QStringLiteral("HO") : QString());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setChecked(false);
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            r->setChecked(true);
        } else {
            clearMultiLine(w);
        }
    }
}

void ClearTextBoxes(QWidget* window) {
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Masked edit boxes are not text boxes here.
            if (isTextBox(e) && e->inputMask().isEmpty()) e->clear();
        } else {
            clearMultiLine(w);
        }
    }
}

namespace {

QString padLeft(const QString& s, int width) {
    return s.size() <= width ? QString(width - s.size() + 1, QLatin1Char(' ')) + s : s;
}

}  // namespace

QString PadLeftLong(qint32 number, int width) { return padLeft(QString::number(number), width); }

QString PadLeftDouble(double number, int width) {
    QString s = db::doubleText15(number);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return padLeft(s, width);
}

QString PadRight(QString& text, int width) {
    if (text.size() <= width) text += QString(width - text.size() + 1, QLatin1Char(' '));
    return text;
}

QString JoinNameParts(const QString& first, const QString& middle, const QString& last) {
    return first + QLatin1Char(' ') + middle + QLatin1Char(' ') + last;
}

bool IsValidPinCode(const QVariant& value) {
    if (value.isNull()) return false;
    static const QRegularExpression pin(QStringLiteral("^[1-9][0-9]{5}$"));
    return pin.match(value.toString()).hasMatch();
}

bool IsValidPanNo(const QVariant& value) {
    if (value.isNull()) return false;
    const QString s = value.toString();
    if (s.size() != 10) return false;
    for (int i = 0; i < 5; ++i)
        if (s.at(i).isDigit()) return false;
    if (s.at(9).isDigit()) return false;
    for (int i = 5; i < 9; ++i)
        if (s.at(i) < QLatin1Char('0') || s.at(i) > QLatin1Char('9')) return false;
    return true;
}

}  // namespace common
