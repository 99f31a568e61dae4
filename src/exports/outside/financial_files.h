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
// second run waits, then finds them flagged). A journal the accounting system has not taken yet
// (still under its name, not empty) is never replaced: a run with entries for it is refused
// (common::Refusal, naming the file and its entries) and flags nothing; a run that finds no entry
// leaves it alone (an empty file is made only where none was). The file is on disk beside its
// target before the flags commit and takes its name after: a run stopped in between, or whose
// connection was lost at the commit, leaves it waiting there, and the next run over that file
// puts it in place once the database shows the flags committed (or drops it). `committed` runs
// between the commit and the rename. A failure before the commit flags nothing and leaves the
// target as it was. Returns the entries written.
qint64 writeJournalFile(const QSqlDatabase& db, const QString& owner, const QDate& from, const QDate& to, const QString& path,
                        const std::function<void(qint64)>& progress = {}, const std::function<void()>& committed = {});

// C:\Fin_Exp<ddmmyyyy> of the program folder, without ".txt".
QString balanceDefaultPath(const QDate& asOn);
// Writes "<path>.txt": the "As On Date  " line, then every account whose balance as on the date is
// not 0, by account code, the entries without an account as one account last. Returns the
// accounts written.
qint64 writeBalanceFile(const QSqlDatabase& db, const QString& owner, const QDate& asOn, const QString& path);

}  // namespace outside
