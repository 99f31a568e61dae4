#pragma once
// The name of the staging table of a day and exchange, shared by the import that fills it, the
// transfer that reads it and the trade edit before transfer.

#include <QDate>
#include <QString>

namespace common {

// The prefix by exchange ("FO" for NFO, "BSEFO" for BFO, "SLBFO" for SLB, the code itself for any
// other) and the date as ddmmyyyy. The exchange must be a plain code of letters (empty is NFO);
// throws std::invalid_argument otherwise or for an invalid date.
QString stagingTableName(const QString& exchange, const QDate& tradeDate);

}  // namespace common
