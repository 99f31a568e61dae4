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

// Drops the table's indexes, empties it, sets its price and brokerage column types, fills it from
// every trade, creates its indexes and analyses it, all in one transaction, so a failure leaves
// the table as it was. Refuses at once when another workstation is rebuilding the owner's table.
void rebuildTradeSummary(const QSqlDatabase& db, const QString& owner);

}  // namespace positions
