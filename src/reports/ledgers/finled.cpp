/*
 * Defines the built-in ledger layout: page heading, six columns, and one group per PARTY_CD with
 * its totals. The names in braces and in the columns are fields the ledger rows must supply,
 * PERIOD among them.
 */
#include "reports/ledgers/finled.h"

#include "common/session.h"

namespace ledgers {

using report::Align;
using report::Column;

report::Definition finled(bool pageBreak) {
    report::Definition d;
    if (!common::session().CompanyName.isEmpty()) d.titleLines << common::session().CompanyName;
    // The 16 characters of the title and 69 blanks start the page number at position 86, inside
    // the 92 characters the column widths add up to.
    d.pageHeader = {QStringLiteral("FINANCIAL LEDGER") + QString(69, QLatin1Char(' ')) + QStringLiteral("Page {page}")};
    d.columns = {
        Column{"WDATE", "Date", 10, Align::Left, "dd-MM-yyyy"},
        Column{"NARR", "Particulars", 30, Align::Left, {}},
        Column{"BILLNO", "Bill/Chq No", 12, Align::Left, {}},
        Column{"DEBIT", "Debit", 13, Align::Right, "0.00"},
        Column{"CREDIT", "Credit", 13, Align::Right, "0.00"},
        Column{"TOTAL", "Balance", 14, Align::Right, "0.00", true},
    };
    report::Group account;
    account.field = QStringLiteral("PARTY_CD");
    account.header = QStringLiteral(
        "Account : {PARTY_CD}  {PAR_NAME}\n"
        "          {ADD1}\n"
        "          {ADD2}\n"
        "Phone   : {PHNOS}    PAN : {ITAXNO}\n"
        "{PERIOD}");
    account.footer = QStringLiteral("Total {value}");
    // The balance column's total is the account's closing balance.
    account.subtotals = {QStringLiteral("DEBIT"), QStringLiteral("CREDIT"), QStringLiteral("TOTAL")};
    account.trailer = {QStringLiteral("{REPORTMSG}"), QString()};
    d.groups = {account};
    d.linesPerPage = 60;
    d.charsPerInch = 12;
    // Has to follow the assignment of d.groups, since it changes the first group in place.
    setPageBreak(d, pageBreak);
    return d;
}

// A layout without groups is left as it is, because first() needs an element.
void setPageBreak(report::Definition& def, bool pageBreak) {
    if (!def.groups.isEmpty()) def.groups.first().pageBreakAfter = pageBreak;
}

}  // namespace ledgers
