#pragma once
// The bill layouts: "Default" and "Format-I" of the bill windows. Both print the bill lines of
// the bill statements; the statements leave the order to the layout, so the rows are put in
// client, bill and contract order here, with the header texts of each client and bill added as
// fields of their own.

#include "platform/report/report.h"

namespace bills {

// Site layout files that replace the built-in layouts when present in the program folder.
inline constexpr const char* kDefaultLayoutFile = "OPTEXAS_RP.json";
inline constexpr const char* kFormatOneLayoutFile = "OPTEXAS_RP_NEW.json";

// A bill layout: the contract columns, then the layout's own, over the rows of billRows; the
// bill's subtotals; 60 lines a page at 15 characters per inch.
report::Definition billDefinition(const QString& exchange, const QList<report::Column>& own,
                                  const QStringList& billSubtotals, bool pagePerClient);

// "Default": one section per client and bill, a line per trade leg with buy and sale values,
// the bill's charges and net at its end.
// Each names on its pages the segment of the exchange whose bills it prints.
report::Definition OPTEXAS_RP(const QString& exchange = QStringLiteral("NFO"));
// "Format-I": the same bills with turnover instead of values and a page per client.
report::Definition OPTEXAS_RP_NEW(const QString& exchange = QStringLiteral("NFO"));

// The bill lines in print order (client, bill, BF before trades before CF, contract, trade date,
// purchases before sales)
// with the fields BILL_CLIENT, BILL_HEAD and BILL_CHARGES the layouts group on. Throws
// report::ReportError when a bill column is missing.
report::Data billRows(const report::Data& lines);

}  // namespace bills
