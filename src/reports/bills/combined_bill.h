#pragma once
// The combined bill: every derivatives bill of a range of trade dates on one exchange, one line
// per trade with its client, its bill and the bill's charges, ordered by client and bill date.

#include <QString>

#include "common/accounting.h"
#include "platform/report/report.h"

namespace bills {

struct CombinedFilters {
    QString dateFrom;  // dd-mm-yyyy
    QString dateTo;
    QString exchange;
    QString client;    // empty: all
    QString branch;    // empty: all (a client without a branch counts as "HO")
};

// 33 columns (PAR_CODE ... STAX_TAX2). Exercise and assignment trades without their bill stay,
// with empty bill columns, on every exchange.
common::SqlStatement combinedBillStatement(const CombinedFilters& f);

// The captions of the two levies: the exchange's "TAX1" and "TAX2" narrations ("FO" for "NFO");
// empty when the exchange has none.
struct LevyCaptions {
    QString tax1;
    QString tax2;
};
LevyCaptions levyCaptions(const QString& exchange);

// The layout: per client and bill, the bill's charges under the levy captions, a page per bill
// when asked for.
report::Definition CombinedBillFO(bool pageBreakAfterBill);
// The rows with the header fields the layout groups on (BILL_CLIENT, BILL_HEAD).
report::Data combinedRows(const report::Data& lines, const LevyCaptions& captions);

}  // namespace bills
