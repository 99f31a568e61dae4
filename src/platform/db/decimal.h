#pragma once
// The project's one decimal type for amounts that are summed, compared or rounded.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <boost/multiprecision/cpp_dec_float.hpp>

namespace db {

using Decimal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<40>,
                                              boost::multiprecision::et_off>;

// Exact decimal from text ("12.345", "-0.5", "" = 0). Throws std::invalid_argument on junk.
Decimal decimalFromText(const QString& text);
// The value's shortest decimal text with at most 15 significant digits, as a double travels
// to the server as text. Then exact.
Decimal decimalFromDouble(double v);
// Plain decimal text, no exponent, trailing zeros dropped ("2.68", "-3", "1200").
QString decimalToText(const Decimal& d);
// Fixed number of places (rounded half away from zero first).
QString decimalToText(const Decimal& d, int places);
double decimalToDouble(const Decimal& d);
// The text of a - b as the server writes numeric a - b, from a and b as it writes numbers: as
// many places as the one with more, no sign for zero, NaN where either is NaN. Throws
// std::invalid_argument on other text.
void numericDifferenceText(QByteArrayView a, QByteArrayView b, QByteArray& out);

// Half away from zero; negative places round to tens, hundreds, ...
Decimal roundHalfAway(const Decimal& d, int places);
// Halves to the even neighbour (banker's rounding), as the database function round_half_even.
Decimal roundHalfEven(const Decimal& d, int places);
Decimal truncTo(const Decimal& d, int places);
Decimal ceilDec(const Decimal& d);
Decimal floorDec(const Decimal& d);

// The text a double goes to the server as: at most 15 significant digits, no exponent for
// ordinary values.
QString doubleText15(double v);

}  // namespace db
