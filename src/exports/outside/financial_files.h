#pragma once
// The ledger for the outside accounting system: the journal of the entries not exported before,
// and the balance of every account as on a date.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace outside {

// Writes the range's unexported PARTYTRN entries in date order, one line each, and flags exactly
// those entries as exported, in one transaction: the entries are locked as they are flagged (a
// second run waits, then finds them flagged), the file is put in place before the commit, and a
// failure before it flags nothing and leaves no file. Returns the entries written.
qint64 writeJournalFile(const QSqlDatabase& db, const QString& owner, const QDate& from, const QDate& to, const QString& path,
                        const std::function<void(qint64)>& progress = {});

// C:\Fin_Exp<ddmmyyyy> of the program folder, without ".txt".
QString balanceDefaultPath(const QDate& asOn);
// Writes "<path>.txt": the "As On Date  " line, then every account whose balance as on the date is
// not 0, by account code, the entries without an account as one account last. Returns the
// accounts written.
qint64 writeBalanceFile(const QSqlDatabase& db, const QString& owner, const QDate& asOn, const QString& path);

}  // namespace outside
