#pragma once
// The report layouts of the branch text files that no other window prints: the MTM and future
// expiry bills, the option premium and option expiry bills, and the debtor/creditor list. Each
// may be replaced by a site layout file of the program folder.

#include "platform/report/report.h"

namespace exports::branch {

inline constexpr const char* kMtmBillsLayoutFile = "comtmbills.json";
inline constexpr const char* kOptionBillsLayoutFile = "OpBills.json";
inline constexpr const char* kDebtorCreditorLayoutFile = "fodrcrlist.json";

// Daily MTM and future expiry bills: a section per client and bill, a line per trade leg with its
// status, quantity, rates and values, the bill's charges at its end.
report::Definition comtmbills();
// Option premium and option expiry (exercise and assignment) bills: the same sections with the
// strike and the premium.
report::Definition OpBills();
// The debtor/creditor list: a line per account with its debit or credit balance, and the totals.
report::Definition drcrList();

// The lines of any bill statement (the general, the SLB and the option expiry bill) in bill print
// order with the header fields the bill layouts group on; a field a statement does not give is
// empty.
report::Data billLines(const report::Data& lines);

}  // namespace exports::branch
