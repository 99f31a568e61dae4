/*
 * Turns an exchange code and a trade date into a table name, throwing on bad input before any part
 * is joined.
 */
#include "common/staging_name.h"

#include <QRegularExpression>
#include <stdexcept>

namespace common {

QString stagingTableName(const QString& exchange, const QDate& tradeDate) {
    const QString code = exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper();
    static const QRegularExpression plainCode(QStringLiteral("^[A-Z]{1,8}$"));
    // Blanks and case are settled by now: " nfo " passes, while "NFO1" or nine letters throw.
    if (!plainCode.match(code).hasMatch()) throw std::invalid_argument("not an exchange code: " + code.toStdString());
    if (!tradeDate.isValid()) throw std::invalid_argument("no trade date for the staging table");
    QString prefix = code;
    if (code == QLatin1String("NFO")) prefix = QStringLiteral("FO");
    else if (code == QLatin1String("BFO")) prefix = QStringLiteral("BSEFO");
    else if (code == QLatin1String("SLB")) prefix = QStringLiteral("SLBFO");
    // BFO on 17 December 2026 gives BSEFO17122026.
    return prefix + tradeDate.toString(QStringLiteral("ddMMyyyy"));
}

}  // namespace common
