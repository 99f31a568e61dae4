#pragma once
// The client master printing list: every ledger account with its address and phones, one line per
// brokerage slab of the account (one line with "Not Def" when it has none), laid out as the report
// ClientList.

#include "common/output/report_output.h"

namespace accounts {

// The statement (columns PAR_CODE, PAR_NAME, Address, PHNOS, Btype1, Fixbrok, fmin) and the layout
// on paper 2400 by 3000 tenths of a millimetre.
common::ReportRequest clientListRequest();

// Writes the report as paginated text, 60 lines a page at 12 characters per inch, to report.txt in
// the program folder; returns the path.
QString exportClientList(const common::PreparedReport& report);

}  // namespace accounts
