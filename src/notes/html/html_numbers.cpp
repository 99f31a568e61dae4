/*
 * Turns decimals and database values into the number text of the HTML, and does tax arithmetic on
 * plain integers. A value enters through numberOf as a decimal, or through wholeOf as a count with
 * its scale; counts then go through roundedHundredths or difference, and pointTwoOf prints one.
 * The integer steps give nullopt when a number does not fit, so a caller needs the decimal route
 * as well.
 */
#include "notes/html/html_numbers.h"

#include <algorithm>
#include <climits>

#include "platform/db/decimal_text.h"

namespace notes {

namespace {
QString withoutLeadingZero(QString s) {
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    return s;
}
}  // namespace

QString pointTwo(const db::Decimal& v) { return withoutLeadingZero(fixedTwo(v)); }

QString pointTwoOf(const QVariant& v) { return withoutLeadingZero(common::fixedTwoText(v.isNull() ? QString() : v.toString())); }

db::Decimal Round(const db::Decimal& v, int places) { return db::roundHalfEven(v, places); }

db::Decimal numberOf(const QVariant& v) {
    if (v.isNull()) return db::Decimal(0);
    return db::decimalFromText(v.toString());
}

std::optional<Whole> wholeOf(const QVariant& v) {
    if (v.isNull()) return Whole{};
    const QString text = v.toString();
    Whole w;
    if (!db::plainWhole(QStringView(text).trimmed(), w.n, w.places)) return std::nullopt;
    return w;
}

std::optional<Whole> wholeOf(const db::Decimal& d) {
    const QString text = db::decimalToText(d);
    Whole w;
    if (!db::plainWhole(text, w.n, w.places)) return std::nullopt;
    return w;
}

std::optional<long long> roundedHundredths(std::initializer_list<Whole> factors, int shift) {
    __int128 x = 1;
    int places = shift;
    for (const Whole& f : factors) {
        if (__builtin_mul_overflow(x, static_cast<__int128>(f.n), &x)) return std::nullopt;
        places += f.places;
    }
    const bool negative = x < 0;
    // Negated as unsigned, because the lowest signed 128-bit value has no positive counterpart.
    unsigned __int128 u = negative ? -static_cast<unsigned __int128>(x) : static_cast<unsigned __int128>(x);
    if (places <= 2) {
        // Too few places are filled up: 5 at 0 places becomes 500. Testing before each step keeps
        // the product far inside 128 bits.
        for (int i = places; i < 2; ++i) {
            if (u > static_cast<unsigned __int128>(LLONG_MAX)) return std::nullopt;
            u *= 10;
        }
    } else {
        // 10^38 is the largest power of ten that 128 unsigned bits hold.
        if (places - 2 > 38) return std::nullopt;
        unsigned __int128 unit = 1;
        for (int i = 2; i < places; ++i) unit *= 10;
        const unsigned __int128 rest = u % unit;
        u /= unit;
        // 12.345 leaves rest 5 of unit 10, a tie, and 1234 is even, so it stays; 12.355 goes up to
        // 1236.
        if (rest * 2 > unit || (rest * 2 == unit && (u & 1))) ++u;
    }
    if (u > static_cast<unsigned __int128>(LLONG_MAX)) return std::nullopt;
    const long long r = static_cast<long long>(u);
    return negative ? -r : r;
}

std::optional<Whole> difference(const Whole& a, const Whole& b) {
    const int places = std::max(a.places, b.places);
    long long x = a.n, y = b.n, d = 0;
    // Both counts go to the finer scale first: 1.5 - 0.25 becomes 150 - 25, giving 125 at 2
    // places.
    for (int i = a.places; i < places; ++i)
        if (__builtin_mul_overflow(x, 10LL, &x)) return std::nullopt;
    for (int i = b.places; i < places; ++i)
        if (__builtin_mul_overflow(y, 10LL, &y)) return std::nullopt;
    if (__builtin_sub_overflow(x, y, &d)) return std::nullopt;
    return Whole{d, places};
}

QString pointTwoOf(const Whole& w) { return withoutLeadingZero(common::fixedTwoText(db::fixedText(w.n, w.places))); }

}  // namespace notes
