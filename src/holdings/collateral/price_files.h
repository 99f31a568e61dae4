#pragma once
// The exchange's price files into the valuation prices (SECURITYVALUEPRICE) and the settlement
// closing rates (RATEFILE). One reader: the file's Windows-1252 lines are checked whole, loaded
// into a session table and applied by a few set-based statements in one transaction, so a refused
// file leaves the earlier prices. Widget-free.

#include <QDate>
#include <QString>

namespace collateral {

// The valuation price imports. Each replaces the table (CP adds to it) and removes duplicates
// (the greatest ROWID per scrip stays) in one transaction; returns the count the window shows:
// MD the lines read, the others the rows inserted. "Delete For The Day" empties the table instead
// (returns 0). A missing file, a CP file not named for the trade date, a file without lines or a
// line too short for its kind refuses the run (common::Refusal) and the table stays as it was.
int mdcashimport(const QString& path, bool deleteForTheDay);
int pdimport(const QString& path, bool deleteForTheDay);
int CM_Import(const QString& path, bool deleteForTheDay);
int CPIMPORT(const QString& path, const QDate& tradeDate);

// Keeps one valuation price per scrip code: the row of the greatest ROWID.
void removeDuplicatePrices();

// The closing file rate import: the PD file's lines (after the heading line) into RATEFILE under
// the settlement number, replacing the rows of the same market code, symbol, series and
// settlement; then this import's rates, one per scrip (its own series first, an empty series
// counting as "EQ", then by market code), into the valuation prices; all in one transaction.
// A line that cannot be stored is written to the log (its line number directly followed by the
// reason) and passed over. Returns the lines imported.
int closingRateImport(const QString& path, const QString& settNo, const QString& logPath);

}  // namespace collateral
