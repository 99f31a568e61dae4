#pragma once
// The removal of duplicated contract and price rows: in each group of rows that agree on the
// option's key, the row with the smallest row key stays. A row with an empty key value is no
// duplicate of any row and stays.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace trades::utilities {

enum class DuplicateKind {
    Contracts,      // CONTRACTS of the exchange expiring on or after the date
    ClosingPrices,  // FODAILYPRICE of the date, every exchange
    ExpiryPrices,   // FOSYMBOLCLOSPRICE of the date, every exchange
};

// The caption of the option ("Contract", "Clos Price", "Expiry Price") and its closing message
// (" Contracts Deleted", ...).
QString duplicateCaption(DuplicateKind kind);
QString duplicateMessage(DuplicateKind kind);

// Deletes the duplicates; returns the rows deleted.
int deleteDuplicates(const QSqlDatabase& db, const QString& owner, DuplicateKind kind, const QString& exchange, const QDate& day);

}  // namespace trades::utilities
