#include "common/text/number_forms.h"

namespace common {

QString plainNumber(const db::Decimal& v) {
    if (v == 0) return QStringLiteral("0");
    // Most values have no more than fifteen significant digits: their text is already the answer.
    const QString exact = db::decimalToText(v);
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
        places = 15 - static_cast<int>(whole.size());
    } else {
        int zeros = 0;
        for (qsizetype i = point + 1; i < digits.size() && digits.at(i) == QLatin1Char('0'); ++i) ++zeros;
        places = 15 + zeros;
    }
    return db::decimalToText(db::roundHalfAway(v, places));
}

QString fixedTwo(const db::Decimal& v) { return db::decimalToText(v, 2); }

}  // namespace common
