/*
 * Writes numbers as shortest plain text or with exactly two decimals, each from a text or from a
 * Decimal. The text versions work on a whole number n that stands for n / 10^places and fall back
 * to the Decimal versions when that form does not suit, so both paths must keep giving the same
 * result.
 */
#include "common/text/number_forms.h"

#include "platform/db/decimal_text.h"

namespace common {

namespace {

long long tenTo(int n) {
    long long p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

QString plainNumberText(QStringView number) {
    long long n;
    int places;
    if (!db::plainWhole(number.trimmed(), n, places)) return plainNumber(db::decimalFromText(number.toString()));
    if (n == 0) return QStringLiteral("0");
    // "1234.50" arrives as 123450 with 2 places and leaves as 12345 with 1. Stopping at 0 places
    // keeps the zeros of 1500.
    while (places > 0 && n % 10 == 0) {
        n /= 10;
        --places;
    }
    int significant = 0;
    for (long long m = n; m != 0; m /= 10) ++significant;
    if (significant > 15) return plainNumber(db::decimalFromText(number.toString()));
    return db::fixedText(n, places);
}

QString fixedTwoText(QStringView number) {
    long long n;
    int places;
    // Widening to two places multiplies by up to 100; below 10^16 the product still fits a long
    // long.
    if (!db::plainWhole(number.trimmed(), n, places) || (places < 2 && (n >= tenTo(16) || n <= -tenTo(16))))
        return fixedTwo(db::decimalFromText(number.toString()));
    const bool neg = n < 0;
    long long u = neg ? -n : n;
    if (places <= 2) {
        u *= tenTo(2 - places);
    } else {
        // A half away from zero.
        const long long unit = tenTo(places - 2);
        // -1.005 is 1005 with unit 10: rest 5 doubled reaches the unit, so 100 becomes 101 and the
        // result is -1.01. Working on the magnitude is what sends halves away from zero.
        const long long rest = u % unit;
        u = u / unit + (rest * 2 >= unit ? 1 : 0);
    }
    return db::fixedText(neg ? -u : u, 2);
}

QString plainNumber(const db::Decimal& v) {
    if (v == 0) return QStringLiteral("0");
    // Most values have no more than fifteen significant digits: their text is already the answer.
    const QString exact = db::decimalToText(v);
    // Zeros before the first other digit do not count, so 0.0000001 has one significant digit.
    int significant = 0;
    bool leading = true;
    for (QChar c : exact) {
        if (!c.isDigit() || (leading && c == QLatin1Char('0'))) continue;
        leading = false;
        ++significant;
    }
    if (significant <= 15) return exact;
    // Where the first significant digit stands decides how many places keep fifteen of them.
    const QString digits = db::decimalToText(boost::multiprecision::abs(v));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    int places;
    if (whole != QLatin1String("0")) {
        // Twelve whole digits leave 3 places; sixteen give -1, a position left of the point.
        places = 15 - static_cast<int>(whole.size());
    } else {
        int zeros = 0;
        for (qsizetype i = point + 1; i < digits.size() && digits.at(i) == QLatin1Char('0'); ++i) ++zeros;
        // Zeros right after the point cost no significant digit: 0.00123... keeps 17 places.
        places = 15 + zeros;
    }
    return db::decimalToText(db::roundHalfAway(v, places));
}

QString fixedTwo(const db::Decimal& v) { return db::decimalToText(v, 2); }

}  // namespace common
