#pragma once
// What the register windows make of their rows, without a window: the grid rows, the totals row,
// the trade details' text file, the actual-basis net position's fixed-width file and the report
// layouts.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/report/report.h"
#include "reports/registers/turnover_queries.h"

namespace reports {

// A grid row: the texts of its cells; number cells hold the exact value (plain decimal text),
// which the grid shows with the decimals the window gives the column.
using GridRow = QStringList;

// The 13 standing headers of the turnover window's main grid.
QStringList turnoverHeaders();
// A main-grid row of the turnover statement (record positions as foturnbrokQuery gives them):
// the key (the date as dd-MM-yyyy under "Date Wise Report"), name, branch, the six turnovers and
// their total divided by the unit, brokerage and lots as they are.
GridRow turnoverGridRow(const report::Data& d, int row, qint64 divisor, bool dateWise);
// The headers of a grid option's grid, and its row.
QStringList expiryHeaders(TurnoverFilter::GridOption option);
GridRow expiryGridRow(const report::Data& d, int row, qint64 divisor, bool expiryGrid);
// The custodian grid's headers and row (every amount but the trade count divided).
QStringList custodianHeaders();
GridRow custodianGridRow(const report::Data& d, int row, qint64 divisor);
// The totals row: columns 4 to 13 (by position) summed over the rows, an empty cell counting 0;
// columns 1 to 3 stay empty.
QStringList gridTotals(const QList<GridRow>& rows);
// The date/client/symbol grid: its 14 headers, one row per record and a last row holding only
// the sum of "Total Turn".
QStringList zavroHeaders();
QList<GridRow> zavroGrid(const report::Data& d);

// The client-wise custodian grid below its header: the client row, one row per trade (date,
// symbol, expiry, strike, option type, side, quantity, price, turnover, brokerage, service tax,
// STT, total, numbers with their column's decimals), empty rows up to 23 rows in all, and the
// totals row last (brokerage, service tax, STT and their sum), right after the trades when they
// fill the rows.
QList<GridRow> custClientGrid(const report::Data& d, const QString& client, const QString& name);
inline constexpr int kCustClientRows = 23;

// A value of a record as a number (empty and null count 0).
db::Decimal numberAt(const report::Data& d, int row, const QString& field);

// The trade details: the 17 headings of the grid, a grid row, and the comma-separated file.
QStringList tradeDetailHeadings();
GridRow tradeDetailRow(const report::Data& d, int row);
// The header line, then one line per trade: 17 values each followed by a comma, the date as
// DD-Mon-YYYY, numbers in the database's plain form; a value holding a comma, a double quote or
// a line break in double quotes (its quotes doubled). Windows-1252, CR LF; replaces the file.
void writeTradeDetailText(const QString& path, const report::Data& d);

// The actual-basis net position as fixed-width lines (one per client and contract).
void writeNetPositionFixed(const QString& path, const report::Data& d);

// A cell of an Excel sheet written from a grid: the text as it stands.
report::Cell sheetCell(const QVariant& value, bool bold = false);

// Layouts.
report::Definition TRBrokFO(const TurnoverFilter& f);
// The order the layout's groups need.
QString TRBrokFOOrder(const TurnoverFilter& f);
// "Detail" (0), "Summary1" (1), "Summary2" (2).
report::Definition intcommLayout(int kind, const QDate& from, const QDate& to);
report::Definition CustChrgFORP(const QDate& tradeDate);
report::Definition TRXNREG_FORP(const QString& fromText, const QString& toText);
report::Definition netposfo(const QString& exchange, const QDate& asOn);

}  // namespace reports
