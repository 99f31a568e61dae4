#pragma once
// The one rule by which a typed text is a number: blanks around it, an optional sign, digits with
// an optional decimal part ("12", "-3.5", ".5", "7."). No exponent, no blanks inside, no grouping.

#include <QString>

#include "platform/db/decimal.h"

class QWidget;

namespace common {

// The number the text begins with, as plain decimal text ("7." gives "7", ".5" gives "0.5");
// "0" when it begins with none (so the empty text gives "0"). "1 2" gives "1"; "1e3" gives "1".
QString leadingNumber(const QString& text);

// True when the whole text, blanks around it aside, is a number by the rule above; `out` then
// holds it as plain decimal text.
bool readNumber(const QString& text, QString* out = nullptr);

// The leading number as a whole number: its whole part, 0 when it has none; clamped to the int range.
int leadingWholeNumber(const QString& text);

// The text of a box bound for a numeric(precision, scale) column, as plain decimal text; empty
// when it is empty after trimming (the caller decides what empty means). Refuses (title
// "Validate") before anything is written: "<label> is no number: <text>", or "<label> holds at
// most N digits before the point" when the whole part, rounded to the scale as the server rounds
// it, has more than precision - scale digits. The refusal puts the focus into `focus`.
QString checkedNumber(const QString& text, const QString& label, int precision, int scale, QWidget* focus = nullptr);

// A stored number as the operator types it: the trailing zeros of the column's scale dropped
// ("0.4000000000" gives "0.4", "12.0000" gives "12"); an empty (null) value stays empty.
QString shownNumber(const QString& stored);

// The database's default text of a number, as files and reports built by its conversion carry
// it: no thousands separator, no trailing zeros, a point only with a fraction, a leading "-", and
// no zero before the point of a value between -1 and 1 (0.5 gives ".5", -0.25 gives "-.25").
QString defaultNumberText(const db::Decimal& v);
// The same of a numeric text as a query returns it; an empty (null) value stays empty.
QString defaultNumberText(const QString& numericText);
// A number's text without the zero before its point ("0.50" gives ".50", "-0.5" gives "-.5").
QString withoutLeadingZero(const QString& numberText);

}  // namespace common
