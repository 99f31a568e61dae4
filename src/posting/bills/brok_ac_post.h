#pragma once
// The day's brokerage moved into the ledger: per instrument group (the first three letters of the
// instrument type) a debit on the group's account ("FUTIDX", "OPTIDX", "IDX" for an empty type) and
// a credit of the same amount on the exchange's brokerage account, under bill number "Brok.Trf".
// The rows carry the exchange in SEGMENT and its letter in SETTNO; a run replaces exactly its own
// exchange's transfer of the day (SLB and BSLB share a letter, DEBT has none).

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace posting {

inline const QString kBrokAccountMissing = QStringLiteral("Brokerage Account Code is Missing in Parameters!");
inline const QString kBrokPostingDone = QStringLiteral("Brokerage A/c Posting Completed");

// The exchange's brokerage account (BROKACCOUNT of its PARA / PARA_FIXES row; FOBROKACCOUNT for
// the installation that keeps it there). Empty when the row or the code is missing.
QString brokerageAccountCode(const QSqlDatabase& db, const QString& exchange);

// The day procedure: removes the exchange's earlier transfer of the day and, unless deleteOnly,
// posts the day's (posting date = the day plus the exchange's MTMDAYS working days, the date its
// bills take). Runs inside the caller's transaction on db with the session's owner, user and
// workstation; takes the day lock for it (a caller holding it already keeps it). The caller has
// checked the data lock. Returns the ledger rows written.
int postBrokerageDay(const QSqlDatabase& db, const QString& exchange, const QDate& day,
                     const QString& accountCode, bool deleteOnly);

// The same after reading the account: false, with nothing changed, when the account is missing
// (the caller shows kBrokAccountMissing after its commit).
bool postBrokerageDay(const QSqlDatabase& db, const QString& exchange, const QDate& day, bool deleteOnly);

// The menu's run over a range of calendar days: refuses a locked first day or a missing account
// before any change, then one transaction per day. Returns the ledger rows written. Throws
// common::Refusal, db::DbError.
int postBrokerageRange(const QString& exchange, const QDate& from, const QDate& to, bool deleteOnly);

// What a posting run that wrote no transfer found, in place of kBrokPostingDone.
QString noBrokerageText(const QString& exchange, const QDate& from, const QDate& to);

}  // namespace posting
