#pragma once
// One day lock for the runs that change a day's trades, bills or postings (STT build, trade
// transfer, trade edits, brokerage recalculation, bill and expiry posting, account and margin
// postings): a transaction-scoped try-advisory lock on (owner, exchange, trade date) and the kind
// of run. A busy day is refused at once with a Refusal that says which day and why. While the lock
// is held the server checks every few seconds that the workstation is still there, so a run whose
// workstation died gives the day up within seconds, not when its statement would have ended; one
// whose machine vanished without a word gives it up within about a minute (the connection's
// keepalives, db::ConnectParams::vanishedWithin).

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

// The run locks of a company. Every lock a run takes is one of the server's advisory locks, taken
// through the company's own lock functions: the set-up makes them in the schema lockSchemaOf(owner),
// owned by a role of that name that no login belongs to, callable by the company's owner role
// only, and takes the server's advisory-lock functions away from every other role. Each function
// keys its lock on its own company (the role's number, then the key's hash), so a login of
// another company can neither take nor hold this company's locks, with any key it may choose.
// A key is a text, the kind of lock first ("DAY|SLB|2026-04-01"). Without the functions (a set-up
// of an earlier version, a database restored and not set up since) a lock refuses (Refusal),
// naming what is missing and saying to run the set-up; only a superuser's session (the set-up,
// tools) takes it directly.
QString lockSchemaOf(const QString& owner);
enum class LockHold {
    Transaction,  // until the caller's transaction ends (it must be inside one)
    Session,      // until unlockRun, or the session's end
};
// True when the lock was free and is now held.
bool tryLockRun(const QSqlDatabase& db, const QString& owner, const QString& key, LockHold hold = LockHold::Transaction);
// Waits for the lock, then holds it.
void lockRun(const QSqlDatabase& db, const QString& owner, const QString& key, LockHold hold = LockHold::Transaction);
// Gives a session lock up.
void unlockRun(const QSqlDatabase& db, const QString& owner, const QString& key);
// The server's number (bigint) of the lock whose key the SQL text expression gives, for a look-up
// in pg_locks: there an advisory lock's classid and objid are its high and low 32 bits.
QString lockNumberSql(const QString& owner, const QString& keySql);

}  // namespace common
