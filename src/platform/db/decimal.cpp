#include "platform/db/decimal.h"

#include "platform/db/decimal_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace db {

namespace {

constexpr int kMaxPow = 40;

// Powers of ten are exact in the type; the common ones are kept so rounding never builds them again.
Decimal pow10(int places) {
    static const std::array<Decimal, 2 * kMaxPow + 1> table = [] {
        std::array<Decimal, 2 * kMaxPow + 1> t;
        t[kMaxPow] = 1;
        for (int i = 1; i <= kMaxPow; ++i) {
            t[kMaxPow + i] = t[kMaxPow + i - 1] * 10;
            t[kMaxPow - i] = Decimal(1) / t[kMaxPow + i];
        }
        return t;
    }();
    if (places >= -kMaxPow && places <= kMaxPow) return table[kMaxPow + places];
    Decimal r = 1;
    for (int i = 0; i < (places < 0 ? -places : places); ++i) r *= 10;
    return places < 0 ? Decimal(1) / r : r;
}

const Decimal kHalf = Decimal(1) / 2;
const Decimal kWholeLimit = Decimal(1'000'000'000'000'000'000LL);  // 1e18, inside a long long

// d * 10^places as a whole number when that is exact and fits a long long; most amounts do, and
// integers are far quicker to print than the type's own text.
bool scaledWhole(const Decimal& d, int places, long long& out) {
    const Decimal s = d * pow10(places);
    if (boost::multiprecision::abs(s) >= kWholeLimit || boost::multiprecision::trunc(s) != s) return false;
    out = s.convert_to<long long>();
    return true;
}

}  // namespace

namespace {
// n / 10^places written backwards from `end`; returns where the text begins.
char* fixedDigits(long long n, int places, char* end) {
    const bool neg = n < 0;
    unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    char* p = end;
    for (int i = 0; i < places; ++i) {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    }
    if (places > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg && n != 0) *--p = '-';
    return p;
}
}  // namespace

QString fixedText(long long n, int places) {
    char buf[48];
    const char* p = fixedDigits(n, places, buf + sizeof buf);
    return QString::fromLatin1(p, static_cast<qsizetype>(buf + sizeof buf - p));
}

// Most texts the server sends are plain, and reading them needs no pattern and no string copy.
namespace {
char16_t unit(QChar c) { return c.unicode(); }
char16_t unit(char c) { return static_cast<unsigned char>(c); }

template <typename Text>
bool plainWholeOf(Text t, long long& n, int& places) {
    qsizetype i = 0;
    const char16_t first = t.isEmpty() ? u'\0' : unit(t.front());
    const bool neg = first == u'-' || first == u'+';
    if (neg) ++i;
    const bool minus = first == u'-';
    int digits = 0;
    bool point = false;
    n = 0;
    places = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = unit(t[i]);
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9' || ++digits > 18) return false;
        n = n * 10 + (c - u'0');
        if (point) ++places;
    }
    if (digits == 0) return false;
    if (minus) n = -n;
    return true;
}
}  // namespace

bool plainWhole(QStringView t, long long& n, int& places) { return plainWholeOf(t, n, places); }
bool plainWhole(QByteArrayView t, long long& n, int& places) { return plainWholeOf(t, n, places); }

Decimal decimalFromText(const QString& text) {
    long long n = 0;
    int places = 0;
    if (plainWhole(QStringView(text).trimmed(), n, places)) return places ? Decimal(n) * pow10(-places) : Decimal(n);
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return Decimal(0);
    if (!re.match(t).hasMatch()) throw std::invalid_argument("not a number: " + t.toStdString());
    return Decimal(t.toStdString());
}

QString doubleText15(double v) {
    if (v == 0) return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

Decimal decimalFromDouble(double v) { return decimalFromText(doubleText15(v)); }

QString decimalToText(const Decimal& d) {
    constexpr int kPlaces = 12;
    if (long long n; scaledWhole(d, kPlaces, n)) {
        int places = kPlaces;
        while (places > 0 && n % 10 == 0) {
            n /= 10;
            --places;
        }
        return fixedText(n, places);
    }
    QString s = QString::fromStdString(d.str(30, std::ios_base::fixed));
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString decimalToText(const Decimal& d, int places) {
    const Decimal r = roundHalfAway(d, places);
    // Boost reads a fixed precision of 0 as "all digits": a whole number needs no places anyway.
    if (places <= 0) return decimalToText(r);
    if (long long n; places <= 17 && scaledWhole(r, places, n)) return fixedText(n, places);
    QString s = QString::fromStdString(r.str(places, std::ios_base::fixed));
    if (s.startsWith(QLatin1Char('-')) && r == 0) s.remove(0, 1);
    return s;
}

double decimalToDouble(const Decimal& d) { return decimalToText(d).toDouble(); }

Decimal roundHalfAway(const Decimal& d, int places) {
    const Decimal s = d * pow10(places);
    const Decimal r = s >= 0 ? boost::multiprecision::floor(s + kHalf) : boost::multiprecision::ceil(s - kHalf);
    return r * pow10(-places);  // exact: a power of ten
}

Decimal roundHalfEven(const Decimal& d, int places) {
    const Decimal s = d * pow10(places);
    const Decimal whole = boost::multiprecision::trunc(s);
    const Decimal rest = boost::multiprecision::abs(s - whole);
    if (rest != kHalf) return roundHalfAway(d, places);
    // An exact half: the whole part when it is even, else one step away from zero.
    const bool even = boost::multiprecision::fmod(whole, Decimal(2)) == 0;
    return (even ? whole : whole + (s < 0 ? -1 : 1)) * pow10(-places);
}

Decimal truncTo(const Decimal& d, int places) {
    return boost::multiprecision::trunc(d * pow10(places)) * pow10(-places);
}

Decimal ceilDec(const Decimal& d) { return boost::multiprecision::ceil(d); }
Decimal floorDec(const Decimal& d) { return boost::multiprecision::floor(d); }

namespace {
// Infinity: 1, -Infinity: -1, NaN: 2, a number: 0.
int specialOf(QByteArrayView t) {
    if (t == "NaN") return 2;
    if (t == "Infinity") return 1;
    if (t == "-Infinity") return -1;
    return 0;
}

int placesOf(QByteArrayView t) {
    const qsizetype dot = t.indexOf('.');
    return dot < 0 ? 0 : static_cast<int>(t.size() - dot - 1);
}

// n * 10^k while it stays below 10^17, so that a difference of two fits a long long.
bool scaledUp(long long n, int k, long long& out) {
    constexpr long long kLimit = 100'000'000'000'000'000LL;
    for (; k > 0; --k) {
        if (n >= kLimit / 10 || n <= -kLimit / 10) return false;
        n *= 10;
    }
    out = n;
    return n < kLimit && n > -kLimit;
}
}  // namespace

void numericDifferenceText(QByteArrayView a, QByteArrayView b, QByteArray& out) {
    const int sa = specialOf(a), sb = specialOf(b);
    if (sa || sb) {
        // Infinity minus infinity of the same sign has no value, as on the server.
        const int r = sa == 2 || sb == 2 || (sa && sa == sb) ? 2 : sa ? sa : -sb;
        out = r == 2 ? "NaN" : r > 0 ? "Infinity" : "-Infinity";
        return;
    }
    const int places = std::max(placesOf(a), placesOf(b));
    long long x = 0, y = 0, ax = 0, by = 0;
    int px = 0, py = 0;
    if (plainWhole(a, x, px) && plainWhole(b, y, py) && scaledUp(x, places - px, ax) && scaledUp(y, places - py, by)) {
        char buf[48];
        const char* p = fixedDigits(ax - by, places, buf + sizeof buf);
        out.resize(0);  // keeps its room for the next row's text
        out.append(p, static_cast<qsizetype>(buf + sizeof buf - p));
        return;
    }
    if (a.isEmpty() || b.isEmpty()) throw std::invalid_argument("not a number: an empty text");
    const Decimal d = decimalFromText(QString::fromLatin1(a)) - decimalFromText(QString::fromLatin1(b));
    out = decimalToText(d, places).toLatin1();
}

}  // namespace db
