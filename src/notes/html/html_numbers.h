#pragma once
// The number forms of generated HTML, on the project's decimal type.

#include <QString>
#include <QVariant>

#include "platform/db/decimal.h"

namespace notes {

// The number's own decimal text: no thousands separator, no fixed decimals, no trailing zeros,
// at most fifteen significant digits and never an exponent (1500, -1250.5, 0.25, 0.0000001).
QString plainNumber(const db::Decimal& v);
// Two decimals, a half away from zero, no digit before the point when the whole part is 0
// (0 as ".00", 0.5 as ".50", -0.25 as "-.25").
QString pointTwo(const db::Decimal& v);
// Two decimals, a half away from zero, with the leading 0 (0 as "0.00").
QString fixedTwo(const db::Decimal& v);
// Rounding inside a calculation: an exact half goes to the even last digit.
db::Decimal Round(const db::Decimal& v, int places);

// A database value as a number: NULL and empty text count as 0.
db::Decimal numberOf(const QVariant& v);

}  // namespace notes
