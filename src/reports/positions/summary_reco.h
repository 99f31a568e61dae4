#pragma once
// The trade keys of the trade book SLBTRNMAST that the trade summary table SLBTRNMAST_SUMM lacks.

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace positions {

// Each missing key as its eight grid texts: trade date and expiry as dd-mm-yyyy, client, status,
// symbol, strike, option type and exchange ("NFO" for an empty one). Keys only: a key in both
// tables is not listed whatever its quantities and prices.
QList<QStringList> missingSummaryKeys(const QSqlDatabase& db, const QString& owner);

}  // namespace positions
