#pragma once
// Brokerage per lot on one client's rows of a day: the fixed amount per lot of the client's lot row
// in FIXBROKMAST whose period covers the day, or of the common row "ZZZZZZ" when the client has
// none (0 when neither has one), times the lots traded (|quantity| / lot size of the contract).

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "platform/db/decimal.h"

namespace posting {

// The amount per lot of the client on the day for the brokerage type ("LOT", "BFOLOT"): the
// client's own row before the common one; among overlapping rows the one that starts last.
db::Decimal lotAmount(const QSqlDatabase& db, const QString& client, const QDate& day, const QString& brokType);

// Lot brokerage on the client's closing rows ("CL", trade price not 0) of the day and exchange
// whose contract the exchange lists: TRN_BROK = lots x the amount of type "LOT" for NFO and
// "BFOLOT" for every other exchange, BROKRECAL "Y". Runs inside the caller's transaction (TRN_BROK
// switched off for it, the day lock taken).
void brokcal(const QSqlDatabase& db, const QString& client, const QDate& day, const QString& exchange);

// The update both lot brokerages share, for the statuses given (a closing run or the exercise and
// assignment rows); withPriceOnly leaves rows priced 0 alone.
void chargeLots(const QSqlDatabase& db, const QString& client, const QDate& day, const QString& exchange,
                const db::Decimal& amount, const QStringList& statuses, bool withPriceOnly);

}  // namespace posting
