#pragma once
// The valuation prices as the price editing window shows and saves them. Widget-free.

#include <QList>
#include <QStringList>

namespace collateral {

// Empties the table first when asked, then lists code, name and rate: every scrip of the scrip
// master at 0 when the table is empty, else each price row of a known scrip.
QList<QStringList> showSecurityRates(bool removeClosingPrice);

// One grid row as typed: code and rate.
struct RateRow {
    QString code;
    QString rate;
};

// Checks every row (a code with an empty or non-numeric rate refuses, naming its row, counted
// from 1) and then replaces the table with the rows that have a code, in one transaction.
// Returns the rows stored.
int saveSecurityRates(const QList<RateRow>& rows);

}  // namespace collateral
