#include "notes/html/html_numbers.h"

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
    unsigned __int128 u = negative ? -static_cast<unsigned __int128>(x) : static_cast<unsigned __int128>(x);
    if (places <= 2) {
        for (int i = places; i < 2; ++i) {
            if (u > static_cast<unsigned __int128>(LLONG_MAX)) return std::nullopt;
            u *= 10;
        }
    } else {
        if (places - 2 > 38) return std::nullopt;
        unsigned __int128 unit = 1;
        for (int i = 2; i < places; ++i) unit *= 10;
        const unsigned __int128 rest = u % unit;
        u /= unit;
        if (rest * 2 > unit || (rest * 2 == unit && (u & 1))) ++u;
    }
    if (u > static_cast<unsigned __int128>(LLONG_MAX)) return std::nullopt;
    const long long r = static_cast<long long>(u);
    return negative ? -r : r;
}

}  // namespace notes
