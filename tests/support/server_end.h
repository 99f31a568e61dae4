#pragma once
// The end of a run's server process in the middle of the run, as a crash of the server process or
// an administrator's pg_terminate_backend gives it, caught at a point where the run holds its
// advisory (day) lock and waits to write.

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

// Runs `action` on this thread while a second session holds `table` (owner.TABLE) against writes.
// Once `db`'s session waits on that table holding an advisory lock, a third session ends its
// server process. The hold goes with the end (or after half a minute without one). True when the
// process was ended. Host, port and user come from libpq's environment.
inline bool serverProcessEndedMidRun(const QSqlDatabase& db, const QString& table, const std::function<void()>& action) {
    const QByteArray pid = db::scalar(db, QStringLiteral("SELECT pg_backend_pid()")).toString().toLatin1();
    const QByteArray conninfo = "dbname=" + db::scalar(db, QStringLiteral("SELECT current_database()")).toString().toUtf8();
    PGconn* holder = PQconnectdb(conninfo.constData());
    PGconn* ender = PQconnectdb(conninfo.constData());
    auto run = [](PGconn* c, const QByteArray& sql) {
        PGresult* r = PQexec(c, sql.constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK ||
                        (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && *PQgetvalue(r, 0, 0) == 't');
        PQclear(r);
        return ok;
    };
    if (PQstatus(holder) != CONNECTION_OK || PQstatus(ender) != CONNECTION_OK || !run(holder, "BEGIN") ||
        !run(holder, "LOCK TABLE " + table.toUtf8() + " IN EXCLUSIVE MODE")) {
        ADD_FAILURE() << "the sessions that end the run could not start: " << PQerrorMessage(holder) << PQerrorMessage(ender);
        PQfinish(holder);
        PQfinish(ender);
        return false;
    }
    std::atomic<bool> ended {false}, actionDone {false};
    std::thread end([&] {
        const QByteArray sql = "SELECT pg_terminate_backend(a.pid) FROM pg_stat_activity a WHERE a.pid = " + pid +
                               " AND a.wait_event_type = 'Lock' AND EXISTS (SELECT 1 FROM pg_locks l WHERE l.pid = a.pid "
                               "AND l.locktype = 'advisory' AND l.granted)";
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!ended && !actionDone && std::chrono::steady_clock::now() < giveUp) {
            if (run(ender, sql))
                ended = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run(holder, "ROLLBACK");
    });
    action();
    actionDone = true;
    end.join();
    PQfinish(holder);
    PQfinish(ender);
    return ended;
}

}  // namespace testsupport
