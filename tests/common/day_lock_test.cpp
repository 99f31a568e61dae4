// The day lock: one run of a day at a time across workstations, other days and kinds free.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QSqlDriver>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common_fixture.h"
#include "support/tcp_relay.h"

namespace {

class DayLock : public commontest::CompanySuite {};

TEST_F(DayLock, ASecondWorkstationIsRefusedUntilTheFirstRunEnds) {
    QSqlDatabase other = secondConnection(QStringLiteral("daylock_other"));
    const QDate day(2026, 12, 17);
    {
        db::Transaction first(db());
        common::lockDay(db(), owner(), QStringLiteral("SLB"), day);
        db::Transaction second(other);
        try {
            common::lockDay(other, owner(), QStringLiteral("SLB"), day);
            FAIL() << "the busy day was not refused";
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.title(), QStringLiteral("Validate"));
            EXPECT_TRUE(r.text().contains(QStringLiteral("SLB")));
            EXPECT_TRUE(r.text().contains(QStringLiteral("17-12-2026")));
        }
        // Another day, exchange, company or kind is free; an empty exchange is NFO.
        EXPECT_TRUE(common::tryLockDay(other, owner(), QStringLiteral("SLB"), day.addDays(1)));
        EXPECT_TRUE(common::tryLockDay(other, owner(), QStringLiteral("NFO"), day));
        EXPECT_TRUE(common::tryLockDay(other, QStringLiteral("OTHERCO"), QStringLiteral("SLB"), day));
        EXPECT_TRUE(common::tryLockDay(other, owner(), QStringLiteral("SLB"), day, QStringLiteral("REPORT")));
        first.commit();
    }
    // The first run's transaction ended: the day is free again.
    db::Transaction again(other);
    EXPECT_TRUE(common::tryLockDay(other, owner(), QStringLiteral("SLB"), day));
}

TEST_F(DayLock, AWorkstationThatDiesMidStatementGivesTheDayUpWithinSeconds) {
    const QDate day(2026, 12, 19);
    std::atomic<int> socket {-1}, pid {0};
    std::thread workstation([&] {
        {
            QSqlDatabase run = secondConnection(QStringLiteral("daylock_dying"));
            try {
                db::Transaction tx(run);
                common::lockDay(run, owner(), QStringLiteral("SLB"), day);
                pid = db::scalar(run, QStringLiteral("SELECT pg_backend_pid()")).toInt();
                socket = PQsocket(*static_cast<PGconn* const*>(run.driver()->handle().constData()));
                db::execute(run, QStringLiteral("SELECT pg_sleep(120)"));  // a run's long statement
            } catch (const std::exception&) {
                // The workstation is gone: nothing reaches anybody.
            }
        }
        db::closeConnection(QStringLiteral("daylock_dying"));
    });
    const auto waitFor = [](const std::function<bool()>& done, int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return done();
    };
    ASSERT_TRUE(waitFor(
        [&] {
            return pid > 0 && db::exists(db(), QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND state = 'active' "
                                                              "AND query LIKE '%pg_sleep%'"),
                                         {int(pid)});
        },
        30));
    // The workstation dies: its end of the connection closes while the server works on.
    ::shutdown(socket, SHUT_RDWR);
    EXPECT_TRUE(waitFor(
        [&] {
            db::Transaction probe(db());
            return common::tryLockDay(db(), owner(), QStringLiteral("SLB"), day);
        },
        20))
        << "the day stayed held by the dead workstation's statement";
    workstation.join();
}

// A workstation whose machine vanishes while its run holds the day (network lost, power cut): no
// end of the connection reaches the server, which learns of it only when its probes go unanswered.
// Whether the run waits for the workstation's next statement or works on a long one of its own,
// the server ends it by itself within the connection's bound and undoes its work.
TEST_F(DayLock, AWorkstationThatVanishesGivesTheDayUpWithinItsBound) {
    // 2 s of quiet, then 4 probes 1 s apart. The system's own count (9) would make it 11 s, its
    // own interval (75 s) 302 s; an answer at the first probe (a reset), 2 s.
    constexpr int bound = 6;
    const QString login = QStringLiteral("vt_vanish_%1").arg(QCoreApplication::applicationPid());
    sql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'vanish-pw'").arg(login));
    sql(QStringLiteral("GRANT %1 TO %2").arg(owner().toLower(), login));
    sql(QStringLiteral("CREATE TABLE %1 (N int)").arg(t("DL_WORK")));
    sql(QStringLiteral("GRANT ALL ON %1 TO %2").arg(t("DL_WORK"), owner().toLower()));
    const auto dayFree = [&](const QDate& day) {
        db::Transaction probe(db());
        return common::tryLockDay(db(), owner(), QStringLiteral("SLB"), day);
    };
    const auto running = [&](int pid) { return db::exists(db(), QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"), {pid}); };
    struct Run {
        const char* what;
        QDate day;
        QString connection;
        bool working;
        double slack;  // beyond the bound: a statement's end comes at the server's next look
        int pid = 0;
        double goneAfter = -1;
    };
    Run runs[] = {
        {"waiting for its next statement", QDate(2026, 12, 21), QStringLiteral("daylock_vanish_waiting"), false, 2},
        {"in a long statement of its own", QDate(2026, 12, 23), QStringLiteral("daylock_vanish_working"), true,
         2.0 + db::kClientCheckInterval},
    };
    {
        testsupport::TcpRelay relay(qEnvironmentVariableIntValue("PGPORT"));
        ASSERT_NE(relay.port(), 0);
        for (Run& r : runs) {
            db::ConnectParams p;
            p.host = QStringLiteral("127.0.0.1");
            p.port = relay.port();
            p.database = databaseName();
            p.user = login;
            p.password = QStringLiteral("vanish-pw");
            p.vanishedWithin = bound;
            QSqlDatabase run = db::openConnection(r.connection, p);
            db::execute(run, QStringLiteral("SET ROLE %1").arg(owner().toLower()));
            r.pid = db::scalar(run, QStringLiteral("SELECT pg_backend_pid()")).toInt();
            db::execute(run, QStringLiteral("BEGIN"));
            common::lockDay(run, owner(), QStringLiteral("SLB"), r.day);
            db::execute(run, QStringLiteral("INSERT INTO %1 VALUES (1)").arg(t("DL_WORK")));
            if (r.working) {
                PGconn* conn = *static_cast<PGconn* const*>(run.driver()->handle().constData());
                ASSERT_EQ(PQsendQuery(conn, "SELECT pg_sleep(60)"), 1);
                for (int i = 0; i < 200 && !db::exists(db(), QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND "
                                                                            "state = 'active' AND query LIKE '%pg_sleep%'"),
                                                       {r.pid});
                     ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            EXPECT_FALSE(dayFree(r.day)) << r.what;
        }
        ASSERT_EQ(relay.vanish(), "");
        const auto vanished = std::chrono::steady_clock::now();
        const auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - vanished).count(); };
        while (seconds() < 3 * bound) {
            bool all = true;
            for (Run& r : runs) {
                if (r.goneAfter < 0 && !running(r.pid)) r.goneAfter = seconds();
                all = all && r.goneAfter >= 0;
            }
            if (all) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Measured before the relay goes: its end would close the connections with a word.
    }
    for (const Run& r : runs) {
        db::closeConnection(r.connection);
        if (r.goneAfter < 0) {
            ADD_FAILURE() << r.what << ": the session was still there after " << 3 * bound << " s";
            sql(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = ?"), {r.pid});
        } else {
            EXPECT_GE(r.goneAfter, bound - 1) << r.what << ": the server did not wait for its probes";
            EXPECT_LE(r.goneAfter, bound + r.slack) << r.what << ": the session outlived its bound";
        }
        EXPECT_TRUE(dayFree(r.day)) << r.what;
    }
    // Its run was undone with the session.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM %1").arg(t("DL_WORK"))).toInt(), 0);
    sql(QStringLiteral("DROP TABLE %1").arg(t("DL_WORK")));

    // A workstation's own connection gives the server's end the minute the guide states.
    db::ConnectParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = qEnvironmentVariableIntValue("PGPORT");
    p.database = databaseName();
    p.user = login;
    p.password = QStringLiteral("vanish-pw");
    {
        QSqlDatabase ws = db::openConnection(QStringLiteral("daylock_default"), p);
        db::Query q(ws, QStringLiteral("SELECT current_setting('tcp_keepalives_idle')::int, "
                                       "current_setting('tcp_keepalives_interval')::int, current_setting('tcp_keepalives_count')::int"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer(0), db::kKeepaliveIdle);
        EXPECT_EQ(q.integer(1), db::kKeepaliveInterval);
        EXPECT_EQ(q.integer(2), db::kKeepaliveCount);
        EXPECT_EQ(q.integer(0) + q.integer(1) * q.integer(2), 60);
    }
    db::closeConnection(QStringLiteral("daylock_default"));
    sql(QStringLiteral("DROP ROLE %1").arg(login));
}

// A database restored from a company's backup has no run locks until the set-up has run on it,
// and the server's own advisory locks are still everyone's there: a workstation's run refuses
// rather than take a lock that any other login could take or hold.
TEST_F(DayLock, BeforeItsFirstSetUpADatabaseRefusesEveryRunLock) {
    const QString scratch = QStringLiteral("vt_restored_%1").arg(QCoreApplication::applicationPid());
    const QString login = QStringLiteral("vt_restored_ws_%1").arg(QCoreApplication::applicationPid());
    sql(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(scratch));
    sql(QStringLiteral("CREATE ROLE %1 LOGIN").arg(login));
    db::ConnectParams p;
    p.database = scratch;
    p.user = login;
    QStringList refused;
    {
        QSqlDatabase ws = db::openConnection(QStringLiteral("daylock_restored"), p);
        const QDate day(2026, 12, 22);
        const std::pair<const char*, std::function<void()>> calls[] = {
            {"day lock", [&] { common::lockDay(ws, QStringLiteral("VELREST"), QStringLiteral("SLB"), day); }},
            {"day try-lock", [&] { common::tryLockDay(ws, QStringLiteral("VELREST"), QStringLiteral("SLB"), day); }},
            {"numbering", [&] { common::lockNumbering(ws, QStringLiteral("VELREST"), QStringLiteral("CNTNO")); }},
            {"session lock", [&] { common::lockRun(ws, QStringLiteral("VELREST"), QStringLiteral("LOAD|X"), common::LockHold::Session); }},
            {"session try-lock",
             [&] { common::tryLockRun(ws, QStringLiteral("VELREST"), QStringLiteral("LOAD|X"), common::LockHold::Session); }},
            {"unlock", [&] { common::unlockRun(ws, QStringLiteral("VELREST"), QStringLiteral("LOAD|X")); }},
        };
        for (const auto& [what, call] : calls) {
            db::Transaction tx(ws);
            try {
                call();
                ADD_FAILURE() << what << ": the lock was taken";
            } catch (const common::Refusal& r) {
                refused << r.text();
            }
        }
        // Nothing was taken behind the refusals.
        EXPECT_FALSE(db::exists(ws, QStringLiteral("SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()")));
    }
    db::closeConnection(QStringLiteral("daylock_restored"));
    sql(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(scratch));
    sql(QStringLiteral("DROP ROLE %1").arg(login));
    // Each names what is missing and what makes it.
    EXPECT_EQ(refused, QStringList(6, QStringLiteral("The run locks of VELREST are not set up in this database: the schema velrest_lock is "
                                                      "missing. Run scripts/new-company VELREST as the PostgreSQL administrator.")));
}

TEST_F(DayLock, EmptyExchangeIsNfo) {
    QSqlDatabase other = secondConnection(QStringLiteral("daylock_nfo"));
    const QDate day(2026, 12, 18);
    db::Transaction first(db());
    common::lockDay(db(), owner(), QString(), day);
    db::Transaction second(other);
    EXPECT_FALSE(common::tryLockDay(other, owner(), QStringLiteral("nfo"), day));
}

}  // namespace
