#pragma once
// The report statements: each builder takes the filters of one kind of report and returns one
// SELECT with its bound values, which the caller runs (report::query, PrepareReport). Builders
// change no table; their look-ups (narrations, footer, parameters) run once per call. Besides
// their arguments they read the session's owner, SelectedParties and ConsiderPrintTag. A table or
// sort-column name that is not allowed is refused with std::invalid_argument before any SQL.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "common/accounting.h"
#include "platform/report/report.h"

namespace reports {

using common::SqlStatement;

// Bill lines of one bill type ("FDLY", "FEXP", "OPTDLY", "OPTEXAS", "OPEXP"); 57 columns.
// The trade book argument keeps its place for the callers; the lines come from SLBTRNMAST.
SqlStatement GetBillQuery(const QString& billType, const QString& dateFrom, const QString& dateTo,
                          const QString& branch, const QString& clientFrom, const QString& clientTo,
                          const QString& tradeBook, const QString& exchange, const QString& subBranch);
// Bill lines of all five bill types (FLAG 1 to 5); 56 columns.
SqlStatement GetCombinedBillQuery(const QString& billType, const QString& dateFrom, const QString& dateTo,
                                  const QString& branch, const QString& clientFrom, const QString& clientTo,
                                  const QString& tradeBook, const QString& exchange, const QString& subBranch);
// Bill lines rebuilt from the client's "NFO" ledger entries of the day; 58 columns.
SqlStatement GetLedgerBillQuery(const QString& billType, const QString& dateFrom, const QString& dateTo,
                                const QString& branch, const QString& clientFrom, const QString& clientTo,
                                const QString& tradeBook, const QString& exchange, const QString& subBranch);
// SLB daily ("DAILY") or expiry ("EXPIRY") bill lines of a day; 32 columns, ordered by the
// installation kind (SoftType "MAIN": posted bills; else ledger entries).
SqlStatement GetSlbBillQuery(const QString& billMode, const QString& tradeDate, const QString& branch,
                             const QString& clientFrom, const QString& clientTo, const QString& tradeBook);
// Option exercise and assignment lines of an expiry day; 21 columns.
SqlStatement GetOptionExpiryBillQuery(const QString& expiryDay, const QString& branch, const QString& clientFrom,
                                      const QString& clientTo);
// Capital-market bill of a settlement (or of the settlements of a period); 30 columns.
SqlStatement GetCashCombinedBillQuery(const QString& settlement, const QString& branch, const QString& subBranch,
                                      const QString& scrip, const QString& clientFrom, const QString& clientTo,
                                      const QString& billNo, const QString& tradeKind, bool summed,
                                      const QString& periodFrom, const QString& periodTo);
// Bill summary per client (per client and bill for one day); 29 columns.
SqlStatement GetBillSummaryQuery(const QString& dateFrom, const QString& dateTo, const QString& branch,
                                 const QString& client, const QString& billType, const QString& groupClient,
                                 const QString& exchange, const QString& separateStt, const QString& turnover);
// Bill summary per client and day ("Y") or per branch ("N"); 29 columns.
SqlStatement GetBillSummaryQueryDateWise(const QString& dateFrom, const QString& dateTo, const QString& branch,
                                         const QString& client, const QString& billType, const QString& groupClient,
                                         const QString& exchange, const QString& dateWise,
                                         const QString& separateStt);
// Financial ledger of a period with opening rows; 14 columns. printOrder adds a 15th, ORD (0 for
// an opening row, 1 for an entry), and sorts each part of the statement, for a caller that orders
// the rows by kLedgerPrintOrder: the server then merges the sorted parts.
SqlStatement GetLedgerQuery(const QString& fromDate, const QString& toDate, const QString& settlement,
                            const QString& branch, const QString& subBranch, const QString& party,
                            const QString& entryClass, const QString& group, const QString& subGroup,
                            const QString& groupClient, bool activeOnly, bool showMargin,
                            const QString& openingBalance, bool includeOptionMtm, bool printOrder = false);
// GetLedgerQuery in print order in two parts, for a reader that joins them by party_cd: `rows`
// without ReportMsg, ADD1, ADD2, PHNOS, par_name and itaxno, the columns of kLedgerPrintOrder
// first and in its order (the entries of accounts the filters leave out left out; without
// filters, those of codes PARTYMST lacks are in it, for the join to leave out), and `accounts`
// those columns of every account; the entries' Total is NULL, or not sent at all where every
// row's Total is CREDIT - debit, for the reader to fill in as `total` says, and TRN_FLAG is sent
// only `withFlag` (for a layout that prints it). None when an account code is listed twice: the
// full statement then gives the account's entries once per listing and may sum its opening rows
// together, which only it does.
struct LedgerInParts {
    SqlStatement rows, accounts;
    report::FilledDifference total{QStringLiteral("Total"), QStringLiteral("CREDIT"), QStringLiteral("debit")};
};
std::optional<LedgerInParts> GetLedgerQueryInParts(const QString& fromDate, const QString& toDate, const QString& settlement,
                                                   const QString& branch, const QString& subBranch, const QString& party,
                                                   const QString& entryClass, const QString& group, const QString& subGroup,
                                                   const QString& groupClient, bool activeOnly, bool showMargin,
                                                   const QString& openingBalance, bool includeOptionMtm, bool withFlag);
// The ledger's print order over the columns of GetLedgerQuery in print order: by account, its
// opening row first, then date, bill and amounts.
inline constexpr const char* kLedgerPrintOrder = "party_cd, WDATE, ORD, BILLNO, debit, CREDIT";
// Trade register and trade confirmation; 36 columns. The option type and strike are the trade
// confirmation window's boxes, empty from every other caller.
SqlStatement GetTradeRegisterQuery(const QString& tradeTable, const QString& fromDate, const QString& toDate,
                                   const QString& instrumentType, const QString& symbol, const QString& branch,
                                   const QString& client, bool includeBfCf, bool includeClosing,
                                   const QString& contract, const QString& groupClient, bool beforeTransferAll,
                                   bool beforeTransferPending, const QString& memberId, const QString& userId,
                                   const QString& expiryDate, bool showStt, bool exAsOnly,
                                   bool strikeForOptionTurnover, bool includeOwnMember, const QString& sortColumn1,
                                   const QString& sortColumn2, const QString& showUserIds,
                                   const QString& marketRateBasis, const QString& ignoreExAs,
                                   const QString& showBrokerage, const QString& exchange,
                                   const QString& ignoreTradeTime, const QString& ctclId, const QString& mergeSameRate,
                                   const QString& optionType = {}, const QString& strikePrice = {});
// The net position's rows per client in slices of whole clients, each slice's statement ordered
// as the whole statement, to be read at once and merged (common::ReportRequest::slices): its
// rows' field `code` in the order of `codes`, the clients' codes in the statement's order.
struct NetPositionSlices {
    QList<SqlStatement> slices;
    SqlStatement codes;
};
// Net position per client (or branch, group) and contract as on a date; 38 columns and more. Per
// client, `slices` (when given) receives the statement in slices.
SqlStatement GetNetPositionQuery(const QString& tradeTable, const QString& asOnDate, const QString& priceDate,
                                 const QString& branch, const QString& groupClient, const QString& family,
                                 const QString& optionType, const QString& contract, const QString& userIds,
                                 const QString& expiryDate, bool includeBfCf, bool excludeClosingExAs,
                                 const QString& clientFrom, const QString& clientTo, bool openOnly, bool zeroOnly,
                                 bool marketRateBasis, const QString& orgClientId, const QString& symbol,
                                 const QString& subBranch, const QString& summaryType, const QString& turnoverBasis,
                                 bool includeOwnMember, bool showFinancialBalance, const QString& accountGroup,
                                 const QString& clientBreak, const QString& showMargin, const QString& marginDate,
                                 const QString& ctclId, const QString& branchColumns, const QString& exchange,
                                 const QString& optionNetValue, const QString& balanceWithMargin,
                                 const QString& summarize, NetPositionSlices* slices = nullptr);
// The planner settings the net position's statement is written for (its parallel plan).
QList<std::pair<QString, QString>> netPositionSettings();
// Open positions as on a date valued for exposure; 14 columns.
SqlStatement GetExposureQuery(const QString& asOnDate, const QString& priceDate, const QString& branch,
                              const QString& clientFrom, const QString& clientTo, const QString& family,
                              const QString& groupClient, bool includeOwnMember, bool excludeBranch,
                              const QString& contract, double strike, const QString& optionType,
                              const QString& rateBasis, const QString& exchange);

}  // namespace reports
