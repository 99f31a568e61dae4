#pragma once
// What other sessions read of a statement while it runs: the query text pg_stat_activity shows
// for the session, caught while the statement waits, row by row, on a lock another session holds.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/db/db.h"

namespace testsupport {

// Runs `action` on this thread while each row that `db`'s session inserts or updates in `table`
// (owner.TABLE) waits on an advisory lock held by a second session, and returns the query text a
// third session read for `db`'s session as it waited. The wait comes from a trigger, so it falls
// on the statement's execution, not on its preparation. The lock is given up as soon as the text
// is read (or after half a minute); empty when the action wrote no row there. Host, port and
// user come from libpq's environment, as for the suite's own connection.
inline QString statementSeenWhileWriting(const QSqlDatabase& db, const QString& table, const std::function<void()>& action) {
    const QByteArray pid = db::scalar(db, QStringLiteral("SELECT pg_backend_pid()")).toString().toLatin1();
    const QByteArray conninfo = "dbname=" + db::scalar(db, QStringLiteral("SELECT current_database()")).toString().toUtf8();
    db::execute(db, QStringLiteral("CREATE FUNCTION public.vt_watched_write() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$BEGIN PERFORM pg_advisory_xact_lock(7411); RETURN NEW; END$$"));
    db::execute(db, QStringLiteral("CREATE TRIGGER vt_watched_write BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW "
                                   "EXECUTE FUNCTION public.vt_watched_write()")
                        .arg(table));
    PGconn* holder = PQconnectdb(conninfo.constData());
    PGconn* watcher = PQconnectdb(conninfo.constData());
    auto run = [](PGconn* c, const char* sql) {
        PGresult* r = PQexec(c, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        return ok;
    };
    auto cleanUp = [&] {
        PQfinish(holder);
        PQfinish(watcher);
        db::execute(db, QStringLiteral("DROP TRIGGER vt_watched_write ON %1").arg(table));
        db::execute(db, QStringLiteral("DROP FUNCTION public.vt_watched_write()"));
    };
    if (PQstatus(holder) != CONNECTION_OK || PQstatus(watcher) != CONNECTION_OK || !run(holder, "BEGIN") ||
        !run(holder, "SELECT pg_advisory_xact_lock(7411)")) {
        ADD_FAILURE() << "the watching sessions could not start: " << PQerrorMessage(holder) << PQerrorMessage(watcher);
        cleanUp();
        return QString();
    }
    std::atomic<bool> actionDone {false};
    QString seen;
    std::thread watch([&] {
        // The trigger's wait alone: on a busy server a statement of the action can also wait, on a
        // table lock held by autovacuum, and its text is not the one asked for.
        const QByteArray sql =
            "SELECT query FROM pg_stat_activity WHERE pid = " + pid + " AND wait_event_type = 'Lock' AND wait_event = 'advisory'";
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!actionDone && seen.isEmpty() && std::chrono::steady_clock::now() < giveUp) {
            PGresult* r = PQexec(watcher, sql.constData());
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) seen = QString::fromUtf8(PQgetvalue(r, 0, 0));
            PQclear(r);
            if (seen.isEmpty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        run(holder, "ROLLBACK");
    });
    auto finish = [&] {
        actionDone = true;
        watch.join();
        cleanUp();
    };
    try {
        action();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return seen;
}

}  // namespace testsupport
