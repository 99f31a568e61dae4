#pragma once
// The number forms of every written document, text and HTML alike, on the project's decimal type.

#include <QString>

#include "platform/db/decimal.h"

namespace common {

// The number's own decimal text: no thousands separator, no fixed decimals, no trailing zeros,
// at most fifteen significant digits and never an exponent (1500, -1250.5, 0.25, 0.0000001).
QString plainNumber(const db::Decimal& v);
// Two decimals, a half away from zero, with the leading 0 (0 as "0.00", -0.25 as "-0.25").
QString fixedTwo(const db::Decimal& v);

// The same forms of a number's text as the database sends it ("-1234.50"; empty as 0): plain
// texts of up to 18 digits are worked as whole numbers, others through the decimal type.
QString plainNumberText(QStringView number);
QString fixedTwoText(QStringView number);

}  // namespace common
