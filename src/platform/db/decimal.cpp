#include "platform/db/decimal.h"

#include <QRegularExpression>
#include <stdexcept>

namespace db {

namespace {
Decimal pow10(int places) {
    Decimal r = 1;
    const Decimal ten = 10;
    for (int i = 0; i < (places < 0 ? -places : places); ++i) r *= ten;
    return places < 0 ? Decimal(1) / r : r;
}
}  // namespace

Decimal decimalFromText(const QString& text) {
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
    QString s = QString::fromStdString(r.str(places, std::ios_base::fixed));
    if (s.startsWith(QLatin1Char('-')) && r == 0) s.remove(0, 1);
    return s;
}

double decimalToDouble(const Decimal& d) { return decimalToText(d).toDouble(); }

Decimal roundHalfAway(const Decimal& d, int places) {
    const Decimal scale = pow10(places);
    const Decimal s = d * scale;
    const Decimal half = Decimal(1) / 2;
    const Decimal r = s >= 0 ? boost::multiprecision::floor(s + half) : boost::multiprecision::ceil(s - half);
    return r / scale;
}

Decimal roundHalfEven(const Decimal& d, int places) {
    const Decimal scale = pow10(places);
    const Decimal s = d * scale;
    const Decimal whole = boost::multiprecision::trunc(s);
    const Decimal rest = boost::multiprecision::abs(s - whole);
    if (rest != Decimal(1) / 2) return roundHalfAway(d, places);
    // An exact half: the whole part when it is even, else one step away from zero.
    const bool even = boost::multiprecision::fmod(whole, Decimal(2)) == 0;
    return (even ? whole : whole + (s < 0 ? -1 : 1)) / scale;
}

Decimal truncTo(const Decimal& d, int places) {
    const Decimal scale = pow10(places);
    return boost::multiprecision::trunc(d * scale) / scale;
}

Decimal ceilDec(const Decimal& d) { return boost::multiprecision::ceil(d); }
Decimal floorDec(const Decimal& d) { return boost::multiprecision::floor(d); }

}  // namespace db
