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
// second run waits, then finds them flagged). The file is written beside its target and put in
// place once the flags have committed; a failure before that flags nothing and leaves the target
// as it was, and a connection lost at the commit (whose outcome is unknown) puts the file in place
// all the same. A run that finds no entry leaves an existing file alone (an empty file is made
// only where none was). Returns the entries written.
qint64 writeJournalFile(const QSqlDatabase& db, const QString& owner, const QDate& from, const QDate& to, const QString& path,
                        const std::function<void(qint64)>& progress = {});

// C:\Fin_Exp<ddmmyyyy> of the program folder, without ".txt".
QString balanceDefaultPath(const QDate& asOn);
// Writes "<path>.txt": the "As On Date  " line, then every account whose balance as on the date is
// not 0, by account code, the entries without an account as one account last. Returns the
// accounts written.
qint64 writeBalanceFile(const QSqlDatabase& db, const QString& owner, const QDate& asOn, const QString& path);

}  // namespace outside
