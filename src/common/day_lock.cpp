#include "common/day_lock.h"

#include "common/refusal.h"
#include "platform/db/db.h"

namespace common {

namespace {
QString exchangeOf(const QString& e) { return e.trimmed().isEmpty() ? QStringLiteral("NFO") : e.trimmed().toUpper(); }
}  // namespace

QString lockSchemaOf(const QString& owner) { return owner.trimmed().toLower() + QStringLiteral("_lock"); }

namespace {

// The lock functions and the server's functions they call.
struct LockCall {
    const char* function;
    const char* server;
};
constexpr LockCall kTryTransaction{"try_xact_lock", "pg_try_advisory_xact_lock"};
constexpr LockCall kTransaction{"xact_lock", "pg_advisory_xact_lock"};
constexpr LockCall kTrySession{"try_session_lock", "pg_try_advisory_lock"};
constexpr LockCall kSession{"session_lock", "pg_advisory_lock"};
constexpr LockCall kUnlock{"session_unlock", "pg_advisory_unlock"};

// One call of a lock function of the company. Without the functions (a set-up of an earlier
// version, a database restored from a backup and not set up since, or a schema that is no
// company's) a superuser's session (the set-up, tools) takes the lock directly, numbered apart
// from every company's; any other refuses: where the set-up has not run, the server's
// advisory-lock functions are still every login's, so such a lock would hold nobody off.
QVariant callLock(const QSqlDatabase& db, const QString& owner, const LockCall& call, const QString& key) {
    const QString schema = lockSchemaOf(owner);
    const QString function = db::quoteIdent(schema) + QLatin1Char('.') + QLatin1String(call.function);
    db::Query q(db, QStringLiteral("SELECT pg_catalog.to_regprocedure(?) IS NOT NULL, "
                                   "EXISTS (SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = ?), "
                                   "(SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user)"),
                {function + QStringLiteral("(text)"), schema});
    q.next();
    if (q.value(0).toBool()) return db::scalar(db, QStringLiteral("SELECT %1(?)").arg(function), {key});
    if (q.value(2).toBool())
        return db::scalar(db, QStringLiteral("SELECT pg_catalog.%1(pg_catalog.hashtext(?)::int8 & 4294967295)").arg(QLatin1String(call.server)),
                          {key});
    const QString company = owner.trimmed().toUpper();
    const QString missing = q.value(1).toBool() ? QStringLiteral("the lock function %1.%2(text) is missing").arg(schema, QLatin1String(call.function))
                                                : QStringLiteral("the schema %1 is missing").arg(schema);
    throw Refusal(QStringLiteral("Validate"),
                  QStringLiteral("The run locks of %1 are not set up in this database: %2. Run scripts/new-company %1 as the "
                                 "PostgreSQL administrator.")
                      .arg(company, missing),
                  ui::Icon::Warning);
}

}  // namespace

bool tryLockRun(const QSqlDatabase& db, const QString& owner, const QString& key, LockHold hold) {
    return callLock(db, owner, hold == LockHold::Transaction ? kTryTransaction : kTrySession, key).toBool();
}

void lockRun(const QSqlDatabase& db, const QString& owner, const QString& key, LockHold hold) {
    callLock(db, owner, hold == LockHold::Transaction ? kTransaction : kSession, key);
}

void unlockRun(const QSqlDatabase& db, const QString& owner, const QString& key) { callLock(db, owner, kUnlock, key); }

QString lockNumberSql(const QString& owner, const QString& keySql) {
    return QStringLiteral("%1.lock_number(%2)").arg(db::quoteIdent(lockSchemaOf(owner)), keySql);
}

bool tryLockDay(const QSqlDatabase& db, const QString& owner, const QString& exchange, const QDate& day,
                const QString& kind) {
    const QString key = kind + QLatin1Char('|') + exchangeOf(exchange) + QLatin1Char('|') + day.toString(Qt::ISODate);
    if (!tryLockRun(db, owner, key)) return false;
    checkClientDuringRun(db);
    return true;
}

void checkClientDuringRun(const QSqlDatabase& db) {
    // Else the server finishes a long statement of a workstation that has died before it notices,
    // holding the run's locks meanwhile. A server on a platform that cannot watch its clients
    // refuses the setting (22023): the run goes on without it.
    db::execute(db, QStringLiteral("SAVEPOINT client_check"));
    try {
        db::LocalSettings::untilTransactionEnds(db, {{QStringLiteral("client_connection_check_interval"), QStringLiteral("2s")}});
    } catch (const db::DbError& e) {
        if (e.sqlState() != QLatin1String("22023")) throw;
        db::execute(db, QStringLiteral("ROLLBACK TO SAVEPOINT client_check"));
    }
    db::execute(db, QStringLiteral("RELEASE SAVEPOINT client_check"));
}

void lockDay(const QSqlDatabase& db, const QString& owner, const QString& exchange, const QDate& day,
             const QString& kind) {
    if (tryLockDay(db, owner, exchange, day, kind)) return;
    throw Refusal(QStringLiteral("Validate"),
                  QStringLiteral("Another workstation is working on the %1 trades of %2. Try later.")
                      .arg(exchangeOf(exchange), day.toString(QStringLiteral("dd-MM-yyyy"))),
                  ui::Icon::Warning);
}

void lockNumbering(const QSqlDatabase& db, const QString& owner, const QString& table) {
    if (tryLockRun(db, owner, QStringLiteral("NUMBERING|") + table.toUpper())) return;
    throw Refusal(QStringLiteral("Validate"),
                  QStringLiteral("Another workstation is numbering the contract notes (%1). Try later.").arg(table.toUpper()),
                  ui::Icon::Warning);
}

}  // namespace common
