#pragma once
// One day lock for the runs that change a day's trades, bills or postings (STT build, trade
// transfer, trade edits, brokerage recalculation, bill and expiry posting, account and margin
// postings): a transaction-scoped try-advisory lock on (owner, exchange, trade date) and the kind
// of run. A busy day is refused at once with a Refusal that says which day and why. While the lock
// is held the server checks every few seconds that the workstation is still there, so a run whose
// workstation died gives the day up within seconds, not when its statement would have ended.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace common {

// The kind of run: runs of one kind exclude each other; runs that may go side by side take kinds
// of their own. Every run that changes a day's trades, bills or postings takes kDayRun.
inline const QString kDayRun = QStringLiteral("DAY");

// Takes the lock for the rest of the caller's transaction (must be inside one). An empty exchange
// counts as NFO. Throws Refusal (title "Validate") when another session holds it.
void lockDay(const QSqlDatabase& db, const QString& owner, const QString& exchange, const QDate& day,
             const QString& kind = kDayRun);

// True when the lock could be taken now (for tests and questions before a run); taken for the
// caller's transaction when true.
bool tryLockDay(const QSqlDatabase& db, const QString& owner, const QString& exchange, const QDate& day,
                const QString& kind = kDayRun);

// For the rest of the caller's transaction the server looks for the workstation every two seconds
// while a statement runs, and ends the run (its locks with it) once the workstation is gone. The
// day lock does this itself; runs that hold a lock of their own call it.
void checkClientDuringRun(const QSqlDatabase& db);

// Numbers drawn by a run (contract numbers, codes): a transaction-scoped try-lock on (owner,
// numbering table), taken inside the run's transaction before it reads its highest serial, so two
// workstations never hand out one number twice. Throws Refusal when another session numbers.
void lockNumbering(const QSqlDatabase& db, const QString& owner, const QString& table);

}  // namespace common
