#pragma once
// The expiry posting of a date D and exchange: closing rows ("CL") of the futures-type positions
// expiring on D, per client, contract and side, tied to the "SR" settlement that starts on D and to
// the equity scrip of the symbol, with their securities-ledger legs. The run marks what it writes
// (ROWSOURCE "EXPBILL") and replaces only that; the bill posting's closing rows and legs stay.
// Beside it, the options side of an expiry date: exercise and assignment rows at the intrinsic
// value, lot brokerage on them, and the ledger entries of the exercise and assignment bills.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace posting {

inline const QString kExpiryRowSource = QStringLiteral("EXPBILL");
inline const QString kExasRowSource = QStringLiteral("EXASPCF");
inline const QString kExpiryDeleted = QStringLiteral("DELETED SUCESSFULLY");
inline const QString kExpiryPosted = QStringLiteral(" POSTED");

// Removes the run's closing rows and legs of D and the exchange and, unless deleteOnly, writes them
// anew. One transaction under the day lock; a locked date is refused before any change, and a
// posting that closes nothing is refused saying what it found, with nothing changed.
// Throws common::Refusal, db::DbError.
void postExpiry(const QDate& day, const QString& exchange, bool deleteOnly);

namespace exas {

// Closes every open option position of the exchange expiring on D with an exercise ("EX", net
// sold) or assignment ("AS", net bought) row at the intrinsic value on the symbol's closing price;
// for the bill type "OPEXP" then prices those rows. Positions without a closing price or strike
// get no row: they come back as "client symbol strike option-type" texts. One transaction.
QStringList PCF(const QDate& day, const QString& exchange, const QString& billType = QStringLiteral("OPTEXAS"));

// Lot brokerage (type "LOT") on the client's exercise and assignment rows of the day and exchange.
// One transaction.
void brokcal(const QString& client, const QDate& day, const QString& exchange);

// The ledger entries of the day's exercise and assignment bills of the exchange: the client's
// entry and the counter entry on "OPTIDX"; replaces the day's earlier ones. One transaction.
void posting(const QDate& day, const QString& exchange);

}  // namespace exas

}  // namespace posting
