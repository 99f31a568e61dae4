/*
 * Joins settlement numbers and cuts them apart by position alone, without any look-up: SQ9123 is
 * station S, type Q and number 9123.
 */
#include "masters/settlement/settlement_number.h"

namespace settlement {

QString ComposeSettNo(const QString& station, const QString& type, const QString& number) {
    return station + type + number;
}

SettNoParts SplitSettNo(const QString& settNo) {
    // A short text gives empty parts instead of an error, and anything after the sixth character
    // is dropped.
    return {settNo.left(1), settNo.mid(1, 1), settNo.mid(2, 4)};
}

QString CalendarPrefix(CalendarExchange exchange, const QString& code) {
    if (exchange == CalendarExchange::Nse) {
        if (code == QLatin1String("Q")) return QStringLiteral("SQ");
        if (code == QLatin1String("N") || code == QLatin1String("L")) return QStringLiteral("SL");
        return {};
    }
    // Dropping the first letter leaves station and type, so SLB becomes LB.
    if (code == QLatin1String("SLA") || code == QLatin1String("SLB") || code == QLatin1String("SLR"))
        return code.mid(1, 2);
    return {};
}

QString CalendarSettNo(CalendarExchange exchange, const QString& code, const QString& exchangeSettNo) {
    const QString prefix = CalendarPrefix(exchange, code);
    if (prefix.isEmpty()) return {};
    // For NSE code Q, 2019123 gives SQ and 9123.
    return prefix + exchangeSettNo.right(4);
}

QString ReverseSettNo(const QString& exchangeSettNo) { return QStringLiteral("SR") + exchangeSettNo.right(4); }

}  // namespace settlement
