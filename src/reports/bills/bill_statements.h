#pragma once
// The statements of the bill windows: the windows ask for the statement of their filters here,
// which picks the report builder of the bill.

#include <QString>
#include <array>
#include <functional>

#include "common/accounting.h"
#include "common/output/report_output.h"
#include "common/unnarrowed_reports.h"

namespace bills {

// The filters every bill builder takes, in the builders' argument order.
struct BillFilters {
    QString billType;  // "FDLY", "FEXP", "OPTDLY", "OPTEXAS", "OPEXP"; "ALL" for the combined bill
    QString dateFrom;  // dd-mm-yyyy
    QString dateTo;
    QString branch;
    QString clientFrom;
    QString clientTo;
    QString tradeBook = QStringLiteral("SLBTRNMAST");
    QString exchange;
    QString subBranch;
};

// The bill lines of the filters: the combined bill for "ALL", the ledger-based bill when asked
// for, otherwise the bill of the type.
common::SqlStatement billStatement(const BillFilters& filters, bool ledgerBill);

// The report request of a bill: the statement with the "Default" or "Format-I" layout, the
// preferred printers and the user paper size.
common::ReportRequest billRequest(const BillFilters& filters, bool ledgerBill, bool formatOne);

}  // namespace bills

namespace bills {

// While it lives, the bill statements are built for one client's own bill: neither the print flags
// nor the clients picked in another window narrow them.
using OneClientBill = common::UnnarrowedReports;

// Runs the request's statement once, arranges its rows for the layout and binds the request's
// layout (or the site's layout file). Query failures arrive as db::DbError, layout faults as
// common::ReportError.
common::PreparedReport prepareArranged(const common::ReportRequest& request,
                                       const std::function<report::Data(const report::Data&)>& arrange);
// The same with the rows in bill order (billRows).
common::PreparedReport prepareBill(const common::ReportRequest& request);

// The bills the client ledger opens, as their layouts print them. One client's derivative bill of
// a type and day in the "Default" layout (the bill window's export):
common::PreparedReport oneClientBill(const QString& billType, const QString& day, const QString& client,
                                     const QString& exchange);
// The bill of an "NFO" entry, rebuilt from the client's ledger entries of the value date:
common::PreparedReport ledgerNfoBill(const QString& billNo, const QString& valueDate, const QString& client);

}  // namespace bills
