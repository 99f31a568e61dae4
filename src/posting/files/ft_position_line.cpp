/*
 * Puts the struct's values and the fixed fields into file order and joins them into one upload
 * line.
 */
#include "posting/files/ft_position_line.h"

#include <QStringList>

namespace posting {

QString FtPositionLine::text() const {
    const QString option = optionType == QLatin1String("FF") ? QString() : optionType;
    // Field 9, between symbol and expiry, stays empty.
    return QStringList{lead,   QStringLiteral("2"), QStringLiteral("A"), client,   branch,    dealer,     instrument, symbol, QString(),
                       expiry, strike,             option,             longQty, longValue, shortQty, shortValue, QString(), QString()}
        .join(QLatin1Char(','));
}

}  // namespace posting
