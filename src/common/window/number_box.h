#pragma once
// A box whose value goes into a numeric column. It is declared once with the column's precision
// and scale, and its value is read through the check, so a text that is no number ("1.2.3") or
// that the column cannot hold is refused by the box's label before anything is written, instead
// of reaching the server. A box's key filter may let such a text through; the check stops it.

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace kit {

// How the save takes the box's text: as typed, so it must be a number; or the number it begins
// with (0 when none), so only that number's size can fail.
enum class NumberRead { Typed, Leading };

// Declares the box a number box of a numeric(precision, scale) column, named by `label` in its
// refusals.
void numberBox(QLineEdit* box, const QString& label, int precision, int scale, NumberRead read = NumberRead::Typed);

// The box's text read through its declaration (common::checkedNumber); a refusal puts the focus
// into the box. A Typed box gives plain decimal text, empty when the box is empty after trimming;
// a Leading box gives its text unchanged once the number it begins with fits, for the save's rule.
QString numberValue(const QLineEdit* box);

// The box filled with a stored number as the operator types it (common::shownNumber).
void showNumber(QLineEdit* box, const QString& stored);

// What a box was declared with; an empty label for a box that is no number box.
struct NumberColumn {
    QString label;
    int precision = 0, scale = 0;
    NumberRead read = NumberRead::Typed;
};
NumberColumn numberColumn(const QLineEdit* box);
// The number boxes declared in the window, in the order of its children.
QList<QLineEdit*> numberBoxes(const QWidget* window);

}  // namespace kit
