#include "notes/html/html_numbers.h"

namespace notes {

QString pointTwo(const db::Decimal& v) {
    QString s = fixedTwo(v);
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    return s;
}

db::Decimal Round(const db::Decimal& v, int places) { return db::roundHalfEven(v, places); }

db::Decimal numberOf(const QVariant& v) {
    if (v.isNull()) return db::Decimal(0);
    return db::decimalFromText(v.toString());
}

}  // namespace notes
