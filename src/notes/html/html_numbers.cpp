#include "notes/html/html_numbers.h"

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

}  // namespace notes
