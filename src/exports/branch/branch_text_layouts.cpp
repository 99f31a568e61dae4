/*
 * Builds the column layouts for the branch text bills and the debtor/creditor list, and brings
 * bill lines into the shape those layouts need. The two bill layouts share one path: each gives
 * its own rate columns to billLayout, which adds the value columns, has the shared bill code build
 * the definition and puts the titles on. The list sets up its definition by itself and takes only
 * the titles from the same helper. Nothing is kept between calls, but the titles depend on the
 * session's company name at the time of the call.
 */
#include "exports/branch/branch_text_layouts.h"

#include "common/session.h"
#include "reports/bills/bill_layouts.h"

namespace exports::branch {

using report::Align;
using report::Column;

namespace {

// Every field the bill layouts and the bill order read. The SLB bill has no serial, strike or
// minimum brokerage; the option expiry bill has no company, bill date, status or charges but the
// transaction and stamp charges.
const char* const kBillFields[] = {"COMPANY",  "PAR_CODE", "PAR_NAME", "PAR_ADD1",   "PAR_ADD2",  "PAR_ADD3",
                                   "PAR_ADD4", "BILLNO",   "BDATE",    "BILLDATE",   "SLNO",      "CONTRACT",
                                   "TRADE_DATE", "OPTIONTYPE", "STRIKEPRICE", "TRN_QTY", "TRADEPRICE", "NETPRICE",
                                   "TRADESTATUS", "DIFF",  "PVALUE",   "SVALUE",     "BROK",      "NSETAX",
                                   "STAMP",    "STTAMT",   "STAX",     "TOTMINBROK"};

// With no company name in the session there is a single title line, not a blank line above the
// title.
report::Definition titled(report::Definition d, const QString& title) {
    const QString company = common::session().CompanyName;
    d.titleLines = company.isEmpty() ? QStringList{title} : QStringList{company, title};
    return d;
}

// A bill of the F&O segment: the rate columns given, then the values, summed per bill.
report::Definition billLayout(const QString& title, const QList<Column>& rates) {
    const QList<Column> values{Column{"PVALUE", "Buy Value", 14, Align::Right, "0.00"},
                               Column{"SVALUE", "Sale Value", 14, Align::Right, "0.00"}};
    // The value columns come last, after the rates. Their names are given a second time as the sum
    // fields, so a renamed value column has to be renamed in both places.
    return titled(bills::billDefinition(QStringLiteral("NFO"), rates + values, {"PVALUE", "SVALUE"}, false), title);
}

}  // namespace

report::Definition comtmbills() {
    return billLayout(QStringLiteral("MTM Bill"), {Column{"TRADESTATUS", "St", 2, Align::Left, {}},
                                                   Column{"TRN_QTY", "Quantity", 9, Align::Right, "0"},
                                                   Column{"TRADEPRICE", "Rate", 11, Align::Right, "0.0000"},
                                                   Column{"NETPRICE", "Net Rate", 11, Align::Right, "0.0000"}});
}

report::Definition OpBills() {
    return billLayout(QStringLiteral("Option Bill"), {Column{"TRN_QTY", "Quantity", 9, Align::Right, "0"},
                                                      Column{"TRADEPRICE", "Premium", 11, Align::Right, "0.0000"},
                                                      Column{"NETPRICE", "Net Rate", 11, Align::Right, "0.0000"}});
}

report::Definition drcrList() {
    report::Definition d = titled({}, QStringLiteral("Debtor/Creditor List"));
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {Column{"ASON", "As On", 10, Align::Left, "dd-MM-yyyy"},
                 Column{"PARTY_CD", "Code", 10, Align::Left, {}},
                 Column{"PAR_NAME", "Name", 30, Align::Left, {}},
                 Column{"BRANCHIND", "Branch", 6, Align::Left, {}},
                 Column{"GROUPCLIENT", "Group", 10, Align::Left, {}},
                 Column{"DEBIT", "Debit", 14, Align::Right, "0.00"},
                 Column{"CREDIT", "Credit", 14, Align::Right, "0.00"}};
    d.totals = {QStringLiteral("DEBIT"), QStringLiteral("CREDIT")};
    d.totalLabel = QStringLiteral("Total");
    d.linesPerPage = 60;
    d.charsPerInch = 12;
    return d;
}

report::Data billLines(const report::Data& lines) {
    report::Data full;
    full.fields = lines.fields;
    // Absent fields are added behind the statement's own, so the values already in the rows keep
    // their positions.
    for (const char* f : kBillFields)
        if (lines.indexOf(QLatin1String(f)) < 0) full.fields << QLatin1String(f);
    const qsizetype extra = full.fields.size() - lines.fields.size();
    full.rows.reserve(lines.rows.size());
    for (const QVariantList& r : lines.rows) {
        QVariantList row = r;
        // With 25 fields given and 3 absent, a row of 25 values gets 3 null ones at its end. This
        // lines up only when the row came with one value per field.
        row.resize(row.size() + extra);
        full.rows << row;
    }
    return bills::billRows(full);
}

}  // namespace exports::branch
