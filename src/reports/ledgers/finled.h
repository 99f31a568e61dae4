#pragma once
// The financial ledger layout: per account a heading (code, name, address, phones, PAN and the
// period), the opening row and the entries by date with a balance running within the account,
// the account's totals and the footer message. The ledger report and the client ledger's print
// both use it; a site layout file of the program folder replaces it.

#include "platform/report/report.h"

namespace ledgers {

// The site layout file that replaces the built-in layout when present in the program folder.
inline constexpr const char* kLedgerLayoutFile = "finled.json";

// The field the ledger rows carry their period text in ("From dd-mm-yyyy To dd-mm-yyyy").
inline constexpr const char* kPeriodField = "PERIOD";

// 60 lines a page at 12 characters an inch; each account on a page of its own when pageBreak.
report::Definition finled(bool pageBreak);

// Switches the break after each account on or off in a layout (built-in or a site file).
void setPageBreak(report::Definition& def, bool pageBreak);

}  // namespace ledgers
