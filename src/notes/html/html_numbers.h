#pragma once
// The number forms of generated HTML, on the project's decimal type.

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>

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

// A number as a whole count of its last decimal place (12.34 as 1234 at 2 places), where eighteen
// digits hold it: the quick path of the per-trade taxes.
struct Whole {
    long long n = 0;
    int places = 0;
};
std::optional<Whole> wholeOf(const QVariant& v);  // NULL as 0
std::optional<Whole> wholeOf(const db::Decimal& d);
// Round(product of the factors / 10^shift, 2) in hundredths, an exact half to the even, where
// whole numbers hold the product: the value Round gives on the decimal type.
std::optional<long long> roundedHundredths(std::initializer_list<Whole> factors, int shift);
// a - b exactly, where a long long holds it.
std::optional<Whole> difference(const Whole& a, const Whole& b);
// The pointTwo form of a whole.
QString pointTwoOf(const Whole& w);

}  // namespace notes
