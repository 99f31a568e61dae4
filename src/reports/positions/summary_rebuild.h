#pragma once
// The whole rebuild of the trade summary table SLBTRNMAST_SUMM from the trade book SLBTRNMAST:
// one group per day, exchange, client, status, contract, user, book, terminal and side.

#include <QSqlDatabase>
#include <QString>

namespace positions {

// The four indexes the rebuild creates, in order (columns of each).
inline const QStringList kSummaryIndexColumns = {
    QStringLiteral("CLIENTCODE, EXPIRYDATE"),
    QStringLiteral("CLIENTCODE, EXPIRYDATE, TRADE_DATE, SECURITYNAME"),
    QStringLiteral("CLIENTCODE, SECURITYNAME, OPTIONTYPE"),
    QStringLiteral("TRADE_DATE"),
};

// Drops the table's indexes, empties it, widens its price and brokerage columns where narrower,
// fills it from every trade as the per-day rebuild groups a day and creates its indexes, all in
// one transaction under an exclusive lock of the table, so a failure leaves the table as it was
// and readers never see it half-built; analyses it after the commit. Refuses at once when another
// workstation is rebuilding the owner's table or holds the day lock of any day of the trade book.
void rebuildTradeSummary(const QSqlDatabase& db, const QString& owner);

}  // namespace positions
