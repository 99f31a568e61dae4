// The day lock: one run of a day at a time across workstations, other days and kinds free.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/socket.h>

#include <QSqlDriver>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common_fixture.h"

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

TEST_F(DayLock, EmptyExchangeIsNfo) {
    QSqlDatabase other = secondConnection(QStringLiteral("daylock_nfo"));
    const QDate day(2026, 12, 18);
    db::Transaction first(db());
    common::lockDay(db(), owner(), QString(), day);
    db::Transaction second(other);
    EXPECT_FALSE(common::tryLockDay(other, owner(), QStringLiteral("nfo"), day));
}

}  // namespace
