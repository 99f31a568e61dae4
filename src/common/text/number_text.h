#pragma once
// The one rule by which a typed text is a number: blanks around it, an optional sign, digits with
// an optional decimal part ("12", "-3.5", ".5", "7."). No exponent, no blanks inside, no grouping.

#include <QString>

namespace common {

// The number the text begins with, as plain decimal text ("7." gives "7", ".5" gives "0.5");
// "0" when it begins with none (so the empty text gives "0"). "1 2" gives "1"; "1e3" gives "1".
QString leadingNumber(const QString& text);

// True when the whole text, blanks around it aside, is a number by the rule above; `out` then
// holds it as plain decimal text.
bool readNumber(const QString& text, QString* out = nullptr);

// The leading number as a whole number: its whole part, 0 when it has none; clamped to the int range.
int leadingWholeNumber(const QString& text);

}  // namespace common
