#pragma once
// The trade confirmation: the trade table the transfer boxes give, the trade register statement
// with the window's choices, the report with its layout and page settings, its text export and
// the per-client mails.

#include <QString>
#include <utility>

#include "common/accounting.h"
#include "common/output/report_output.h"
#include "reports/positions/client_mail.h"

namespace positions {

// What the "Trade Confirmation" window's controls say.
struct ConfirmationFilter {
    bool afterTransfer = true, custodian = false, beforeTransferAll = false, beforeTransferPending = false;
    QString dateFrom, dateTo;  // dd-mm-yyyy
    QString instrumentType, branch, client, group, symbol, expiry, contract, optionType, strikePrice, userId, ctclId;
    QString exchange = QStringLiteral("NFO");
    int sorting = 2;  // "Report Sorting", top to bottom: 0 branch/name, 1 branch/code, 2 name, 3 code
    bool pageBreak = false, includeClosing = true, ignoreBfCf = true, ignoreExAs = false, showBrokerage = false,
         showStt = false, exAsOnly = false, strikeForOptionTurnover = false, showExchangeCode = false,
         showUserId = false, marketRate = false, mergeSameRate = false, ignoreTradeTime = false,
         symbolDateWise = false;
};

// SLBTRNMAST, or FOCTRNMAST for custodian trades, after the transfer; before it the staging
// table "FO" + ddmmyyyy of the from date, which must be a date ("Invalid Date" otherwise).
QString confirmationTable(bool afterTransfer, bool custodian, const QString& dateFrom);

// The two sort-key columns of a "Report Sorting" choice.
std::pair<QString, QString> confirmationSortKeys(int sorting);

// The report of the choices. A staging table that is not there is refused with "No Trades Found
// for this Date!" before any statement runs.
common::ReportRequest confirmationRequest(const ConfirmationFilter& f);
// The report's rows without their order, for a caller that orders them its own way (sorting a
// day's rows twice costs more than reading them).
common::SqlStatement confirmationStatement(const ConfirmationFilter& f);
// The report's layout with its title lines.
report::Definition confirmationLayout(const ConfirmationFilter& f);

// Writes the report as paginated text (60 lines, 15 characters per inch) to report.txt, or to
// <baseName>.txt, in the program folder. Returns the path.
QString exportConfirmation(const ConfirmationFilter& f, const QString& baseName = {});

// Mails every client of the report its own rows as "FO_Conf_<client>.txt".
ClientMailResult mailConfirmations(const ConfirmationFilter& f);

}  // namespace positions
