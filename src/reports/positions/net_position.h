#pragma once
// The client-wise net position: the values the "Net Position" window's controls give, the
// statements built from them (as on a date, over a date range), the closing-price check that
// guards every output, the report request with its layout, and the mail texts.

#include <QDate>
#include <QString>
#include <QStringList>

#include "common/accounting.h"
#include "common/output/report_output.h"

namespace positions {

using common::SqlStatement;

// What the window's controls say, read by one function of the window.
struct NetPositionFilter {
    QString tradeTable = QStringLiteral("SLBTRNMAST");
    bool asOn = true;            // "As on Date"; else "Date Range"
    QString dateFrom, dateTo, priceDate, expiry;   // dd-mm-yyyy; expiry and price date may be empty
    QString previousCloseDate;   // the option brought-forward block's price date (may be empty)
    QString marginDate;
    QString exchange = QStringLiteral("SLB");      // an exchange or "All"
    QString clientFrom, clientTo, branch, subBranch, group, accountGroup, orgClient, contract, symbol, ctclId;
    QString userIds;             // comma-separated
    QString family;              // "SLB" futures, "OPT" options, "" all
    QString optionSide;          // "C", "P" or ""
    QString summaryType = QStringLiteral("1");
    QString turnoverBasis = QStringLiteral("SP");  // "SP", "S" or "P"
    bool includeBfCf = false, includeClosing = true, openOnly = false, zeroOnly = false;
    bool firstBf = false, lastCf = false, optionBf = false, optionBfPreviousClose = false;
    bool custodian = false, showExchange = false, marketRate = false, withTaxes = true, summarize = false;
    bool optionNetValue = false, clientBreak = false, showBrokerage = true, branchReport = false;
    bool symbolWise = false, averageFormat = false, showFinancialBalance = false, showMargin = false;
    bool financialBalanceWithoutMargin = false, mailPdf = false;
};

// The trade table the two boxes give: the box clicked last decides, unticking either returns to
// the trade book; the boxes exclude each other, so the table always follows what they show.
QString tradeTableOf(bool custodian, bool summaryTable);

// User ids of the box: comma-separated, each trimmed, empty entries dropped.
QStringList userIdList(const QString& text);

// The position as on a date under the short filter set.
SqlStatement Get_Query_ASON(const NetPositionFilter& f);
// The position over a date range with the brought-forward, carried-forward and option blocks and
// the levies of the range. The levies are one total per client, joined once.
SqlStatement Get_Query_Range_New(const NetPositionFilter& f);
// The same report in its other form: the levies of bills and ledger go to the rows of the range's
// trades only, and the brought-forward, option and carried-forward rows each carry the client's
// bills of the range, so a contract shows one row per set of levies. "User ID" is one id; the
// option brought-forward rows are always the open ones.
SqlStatement Get_Query_Range(const NetPositionFilter& f);

// "contract|strike|option type" of every contract priced more than once on the date; per
// exchange, and "All" checks each exchange. Empty date: nothing.
QStringList doubledClosingRates(const QString& priceDate, const QString& exchange);

// The latest price date before the from date on the exchange ("All": none), dd-mm-yyyy or empty.
QString previousCloseDate(const QString& dateFrom, const QString& exchange);

// The report the window builds: statement, layout, its site file and page settings.
common::ReportRequest netPositionRequest(const NetPositionFilter& f);

// Lines per page of the text export: 30 for the installations of that broker, else 60.
int netPositionLinesPerPage();

// The report's heading: the segment named from the exchange chosen.
QString netPositionHeading(const NetPositionFilter& f);
// The title of the mails, which keeps its fixed wording whatever the exchange.
QString netPositionTitle(const NetPositionFilter& f);

}  // namespace positions
