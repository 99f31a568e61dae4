#pragma once
// New contracts from imported trades: every contract traded in the staging table gets its row in
// CONTRACTS (lot size 1, or the caller's) and every traded symbol its row in FOINSTRUMENTS. Runs inside the
// import's transaction.

#include <QDate>
#include <QString>

#include "trades/import/import_context.h"

namespace trades {

// Contracts of the staged rows that have a trade date (that date when one is given) whose name is
// not yet a contract of the row's own exchange (empty is NFO), written under that exchange; then
// the symbols of those rows' contracts missing from FOINSTRUMENTS. Two workstations never add one
// contract twice: another run adding contracts of the exchange refuses this one at once.
// `lotSize` is what the new contracts get (0: to be entered before brokerage).
void OpenCont(const ImportContext& ctx, const QString& stagingTable, const QDate& tradeDate = {}, int lotSize = 1);

}  // namespace trades
