#pragma once
// The Excel export of a ledger grid, as both ledger windows write it.

#include <QString>

class QTableWidget;

namespace ledgers {

// "<code>_FinLedger.xls" of the program folder ("_FinLedger.xls" for an empty code); throws
// std::invalid_argument when the code is no file name.
QString ledgerSheetPath(const QString& code);

// Writes the grid as shown (its headers and every row, hidden columns left out) to the code's
// sheet file, one worksheet "Fin". Returns the path written; throws report::ReportError.
QString writeGridSheet(const QTableWidget* grid, const QString& code);

}  // namespace ledgers
