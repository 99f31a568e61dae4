#pragma once
// The number forms of generated HTML, on the project's decimal type.

#include <QString>
#include <QVariant>

#include "common/text/number_forms.h"
#include "platform/db/decimal.h"

namespace notes {

// The number forms shared with the text engine.
using common::fixedTwo;
using common::plainNumber;
// Two decimals, a half away from zero, no digit before the point when the whole part is 0
// (0 as ".00", 0.5 as ".50", -0.25 as "-.25").
QString pointTwo(const db::Decimal& v);
// The same form of a database value (NULL and empty text as 0), read from its text.
QString pointTwoOf(const QVariant& v);
// Rounding inside a calculation: an exact half goes to the even last digit.
db::Decimal Round(const db::Decimal& v, int places);

// A database value as a number: NULL and empty text count as 0.
db::Decimal numberOf(const QVariant& v);

}  // namespace notes
