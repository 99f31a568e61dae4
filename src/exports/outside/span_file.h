#pragma once
// The SPAN position file: one portfolio per client, inside it one group per symbol, inside that
// one net position per contract, one XML element a line.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace outside {

// NSETRDID of PARA; empty when it has none.
QString memberTradingId(const QSqlDatabase& db, const QString& owner);
// <NSETRDID>_<ddmmyyyy>.pos in the program folder.
QString spanFilePath(const QString& tradingId, const QDate& date);

// Writes the open positions of every client as on the date; `shortCode` takes the account id
// from the exchange client id. Returns the positions written.
qint64 writeSpanFile(const QSqlDatabase& db, const QString& owner, const QDate& asOn, bool shortCode, const QString& path,
                     const std::function<void(qint64)>& progress = {});

}  // namespace outside
