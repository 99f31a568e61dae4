#pragma once
// The day-wise voucher and bill numbers, opening balances, the account-opening charge of a new
// client, an account's ledger balance and the party-balance list statement.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "platform/db/decimal.h"

namespace common {

// The next number of the kind for the day, drawn atomically (safe across workstations).
QString GetNextBillNo(const QString& kind, const QDate& day);
// The same on another connection to the session's company (a worker of its own).
QString GetNextBillNo(const QString& kind, const QDate& day, const QSqlDatabase& con);

// Writes or replaces the party's opening-balance ledger row (negative amount = debit balance),
// the amount as given: the ledger column's own two places round a half paisa away from zero.
// False when the party's "Op.Balance" row is not an opening-balance entry: it is left alone.
bool SaveOpeningBalance(const QString& partyCode, const db::Decimal& amount);
// Money never travels as a double: an amount in hand is made a db::Decimal first.
bool SaveOpeningBalance(const QString& partyCode, double amount) = delete;

// Posts the branch's account-opening charge for a new client on the server's date (the date
// text is not used). Runs inside the caller's transaction.
void PostAccountOpeningCharges(const QString& clientCode, const QString& branchCode,
                               const QString& dateText = {});

// Credit less debit of the party's ledger ("dd-mm-yyyy" dates), exact.
db::Decimal GetLedgerBalance(const QString& partyCode, const QString& fromDate, const QString& toDate);

// A statement with its bound values, for the caller to run.
struct SqlStatement {
    QString sql;
    QVariantList args;
};

// The party balances as on a date (columns ASON, PARTY_CD, PAR_NAME, BRANCHIND, GROUPCLIENT,
// Debit, Credit).
SqlStatement BuildLedgerBalanceSql(const QString& asOnDate, const QString& groupLevel1,
                                   const QString& groupClient, const QString& branch,
                                   const QString& subBranch, const QString& balanceKind,
                                   double minimumBalance, int includeSubAccounts,
                                   const QString& rmCode, const QString& exchange);

}  // namespace common
