#include "common/day_lock.h"

#include "common/refusal.h"
#include "platform/db/db.h"

namespace common {

namespace {
QString exchangeOf(const QString& e) { return e.trimmed().isEmpty() ? QStringLiteral("NFO") : e.trimmed().toUpper(); }
}  // namespace

bool tryLockDay(const QSqlDatabase& db, const QString& owner, const QString& exchange, const QDate& day,
                const QString& kind) {
    const QString key = owner.toUpper() + QLatin1Char('|') + exchangeOf(exchange) + QLatin1Char('|') +
                        day.toString(Qt::ISODate);
    if (!db::scalar(db, QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?), hashtext(?))"), {key, kind}).toBool())
        return false;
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
    const QString key = owner.toUpper() + QLatin1Char('|') + table.toUpper();
    if (db::scalar(db, QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?), hashtext('NUMBERING'))"), {key}).toBool())
        return;
    throw Refusal(QStringLiteral("Validate"),
                  QStringLiteral("Another workstation is numbering the contract notes (%1). Try later.").arg(table.toUpper()),
                  ui::Icon::Warning);
}

}  // namespace common
