#pragma once
// The grid view of a query (company title rows, field-name header, per-type column formats) and
// its Excel export.

#include <QString>

class QTableWidget;

namespace db {
class Query;
}

namespace common {

// Fills the grid from the query, read to its end: rows 0 to 4 the company's title (name, address,
// compliance officer's name, number and e-mail), row 5 the field names, row 6 blank, then one row
// per record. Column 0 numbers the records; fields are columns 1 to n. Dates show as dd-MM-yyyy,
// decimal and 64-bit numbers as 0.00 aligned right, everything else as it stands, aligned left.
void FillSpreadFromRecordset(db::Query& rs, QTableWidget* grid);

// The grid's data columns as an Excel sheet (title rows merged, numbers as numbers).
void ExportSpreadToExcel(const QTableWidget* grid, const QString& path);

}  // namespace common
