/*
 * Turns bill filters into a finished report: billStatement picks the SQL builder, billRequest adds
 * the layout, layout file name and paper size, and prepareArranged runs the query, reorders the
 * rows and lays out the body. The two ledger entry points, oneClientBill and ledgerNfoBill, fill
 * the filters themselves and then take the same path.
 */
#include "reports/bills/bill_statements.h"

#include "common/db_helpers.h"
#include "common/session.h"
#include "platform/print/print.h"
#include "reports/bills/bill_layouts.h"
#include "reports/queries/report_queries.h"

namespace bills {

common::SqlStatement billStatement(const BillFilters& f, bool ledgerBill) {
    // ledgerBill is tested first because such a request carries a bill number in billType, which
    // must not be matched against "ALL". The builders share one parameter list, so a pointer to
    // the chosen one is enough.
    const auto build = ledgerBill                             ? &reports::GetLedgerBillQuery
                       : f.billType == QLatin1String("ALL") ? &reports::GetCombinedBillQuery
                                                            : &reports::GetBillQuery;
    return build(f.billType, f.dateFrom, f.dateTo, f.branch, f.clientFrom, f.clientTo, f.tradeBook, f.exchange,
                 f.subBranch);
}

common::ReportRequest billRequest(const BillFilters& filters, bool ledgerBill, bool formatOne) {
    const common::SqlStatement s = billStatement(filters, ledgerBill);
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    r.layout = formatOne ? OPTEXAS_RP_NEW(filters.exchange) : OPTEXAS_RP(filters.exchange);
    r.reportFile = QLatin1String(formatOne ? kFormatOneLayoutFile : kDefaultLayoutFile);
    r.pickPrinter = true;
    r.paperFirst = 2400;
    r.paperSecond = 3500;
    return r;
}

common::PreparedReport prepareBill(const common::ReportRequest& request) { return prepareArranged(request, billRows); }

common::PreparedReport prepareArranged(const common::ReportRequest& request,
                                       const std::function<report::Data(const report::Data&)>& arrange) {
    common::PreparedReport p;
    try {
        const QString file = common::FindProgramFile(request.reportFile);
        p.def = file.isEmpty() ? request.layout : report::loadLayoutFile(file);
        // Sizes are in tenths of a millimetre: 2400 by 3500 becomes 240 by 350 mm. Set after the
        // layout is chosen, they override the paper of a site layout file too; a zero in either
        // leaves the layout's own paper.
        if (request.paperFirst > 0 && request.paperSecond > 0)
            p.def.paperMm = QSizeF(request.paperFirst / 10.0, request.paperSecond / 10.0);
        if (request.pickPrinter) {
            const QString chosen = common::PickPreferredPrinter(print::installedPrinters(), request.printers);
            if (!chosen.isEmpty()) {
                p.printer = chosen;
                report::setCurrentPrinter(chosen);
            }
        }
        p.data = arrange(report::query(common::session().Con1, request.sql, request.args));
        report::layoutBody(p.def, p.data);
    } catch (const report::ReportError& e) {
        // Faults from loading the layout and missing columns found by billRows both end here;
        // other exception types pass through.
        throw common::ReportError(e.what());
    }
    return p;
}

common::PreparedReport oneClientBill(const QString& billType, const QString& day, const QString& client,
                                     const QString& exchange) {
    BillFilters f;
    f.billType = billType;
    f.dateFrom = f.dateTo = day;
    f.clientFrom = f.clientTo = client;
    f.exchange = exchange;
    // Has to exist before billRequest runs, because the SQL is built there and this object affects
    // statements built while it lives.
    OneClientBill oneClient;
    common::ReportRequest r = billRequest(f, false, false);
    // Skips the printer choice, so the current printer is not changed; the zero sizes below keep
    // the layout's own paper.
    r.pickPrinter = false;
    r.paperFirst = r.paperSecond = 0;
    return prepareBill(r);
}

common::PreparedReport ledgerNfoBill(const QString& billNo, const QString& valueDate, const QString& client) {
    // The ledger hands its builder the bill number where the bill windows give a bill type, and
    // no trade book.
    const BillFilters f{billNo, valueDate, valueDate, {}, client, client, {}, QStringLiteral("NFO"), {}};
    // The layout groups on the header fields that billRows adds to the lines.
    return prepareBill(billRequest(f, true, false));
}

}  // namespace bills
