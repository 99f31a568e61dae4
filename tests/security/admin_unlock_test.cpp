// The wait after wrong administrator's passwords: it grows with each one in a row, ends with a
// right one, and while it lasts no password is read at all. The row is the company's, kept in the
// database: every program and every workstation of the company counts it, after a restart too.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "common/session.h"
#include "platform/db/db.h"
#include "security/lock/admin_unlock.h"
#include "support/db_fixture.h"

namespace {

class AdminPasswordThrottle : public testsupport::DbSuite {
protected:
    static void TearDownTestSuite() {
        common::session() = common::Session();
        DbSuite::TearDownTestSuite();
    }
    void SetUp() override {
        common::Session& s = common::session();
        s.Con1 = db();
        s.user = owner();
        s.LoginUserId = QStringLiteral("clerk");
        s.MachineName = QStringLiteral("DESK-7");
        s.MachineIp = QStringLiteral("10.0.0.7");
        db::execute(db(), "DELETE FROM " + s.table("ADMIN_PWD_TRIES"));
    }
    // A clock the test moves, from the morning of 1 April 2026 in the installation's time zone.
    security::PasswordThrottle::Clock clock() {
        return [this] { return start_ + moved_; };
    }
    const qint64 start_ = QDateTime(QDate(2026, 4, 1), QTime(10, 0), QTimeZone("Asia/Kolkata")).toMSecsSinceEpoch();
    qint64 moved_ = 0;
};

TEST_F(AdminPasswordThrottle, EachWrongPasswordDoublesTheWaitUpToAMinute) {
    security::PasswordThrottle t(clock());
    EXPECT_EQ(t.waitLeftMs(), 0);
    for (const qint64 wait : {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000}) {
        t.failed();
        EXPECT_EQ(t.waitLeftMs(), wait);
        moved_ += wait - 1;
        EXPECT_EQ(t.waitLeftMs(), 1);
        moved_ += 1;
        EXPECT_EQ(t.waitLeftMs(), 0);
    }
    t.succeeded();
    t.failed();
    EXPECT_EQ(t.waitLeftMs(), 1000) << "a right password ends the row";

    // While it waits nothing is read, not even the right password.
    moved_ += 1;
    int verified = 0;
    const security::AdminCheck c = t.check([&] { return ++verified > 0; });
    EXPECT_EQ(c.outcome, security::AdminOutcome::Wait);
    EXPECT_EQ(c.waitSeconds, 1) << "999 ms left, said in whole seconds";
    EXPECT_EQ(verified, 0);
    EXPECT_EQ(security::checkAdminPassword(QStringLiteral("ADMIN"), false, t).outcome, security::AdminOutcome::Wait);
    moved_ += 999;
    EXPECT_EQ(security::checkAdminPassword(QStringLiteral("ADMIN"), false, t).outcome, security::AdminOutcome::Unlocked);
    EXPECT_EQ(t.waitLeftMs(), 0);
}

TEST_F(AdminPasswordThrottle, ProgramsOnOtherConnectionsAndARestartCountTheSameRow) {
    QSqlDatabase second = secondConnection(QStringLiteral("throttle-second"));
    security::PasswordThrottle here(clock());
    security::PasswordThrottle there(clock(), [&] { return second; });
    here.failed();
    EXPECT_EQ(there.waitLeftMs(), 1000);
    moved_ += 1000;
    EXPECT_EQ(there.check([] { return false; }).outcome, security::AdminOutcome::Wrong);
    EXPECT_EQ(here.waitLeftMs(), 2000) << "the second program's wrong password counts here";
    {
        // The program started again: nothing of the row is in its memory.
        QSqlDatabase third = secondConnection(QStringLiteral("throttle-restart"));
        security::PasswordThrottle restarted(clock(), [&] { return third; });
        EXPECT_EQ(restarted.waitLeftMs(), 2000);
        EXPECT_EQ(restarted.check([] { return true; }).outcome, security::AdminOutcome::Wait);
        moved_ += 2000;
        EXPECT_EQ(restarted.check([] { return true; }).outcome, security::AdminOutcome::Unlocked);
    }
    db::closeConnection(QStringLiteral("throttle-restart"));
    EXPECT_EQ(there.waitLeftMs(), 0);
    here.failed();
    EXPECT_EQ(there.waitLeftMs(), 1000) << "the right password ended the row for every program";
    db::closeConnection(QStringLiteral("throttle-second"));
}

TEST_F(AdminPasswordThrottle, TheServersClockStampsTheTriesOfEveryWorkstation) {
    security::PasswordThrottle t;
    t.failed();
    const qint64 left = t.waitLeftMs();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 1000);
    t.succeeded();
    EXPECT_EQ(t.waitLeftMs(), 0);
}

TEST_F(AdminPasswordThrottle, EachWrongPasswordIsListedWithItsUserWorkstationAndTimeNeverItsText) {
    security::PasswordThrottle t(clock());
    EXPECT_EQ(security::checkAdminPassword(QStringLiteral("GUESS-ONE"), false, t).outcome, security::AdminOutcome::Wrong);
    moved_ += 61000;
    common::session().MachineName = QStringLiteral("DESK-9");
    common::session().MachineIp = QStringLiteral("10.0.0.9");
    EXPECT_EQ(security::checkAdminPassword(QStringLiteral("GUESS-TWO"), false, t).outcome, security::AdminOutcome::Wrong);
    EXPECT_EQ(security::wrongAdminPasswords(), (QList<QStringList>{{"CLERK", "DESK-9", "10.0.0.9", "01-04-2026 10:01:01", ""},
                                                                   {"CLERK", "DESK-7", "10.0.0.7", "01-04-2026 10:00:00", ""}}));
    moved_ += 2000;
    EXPECT_EQ(security::checkAdminPassword(QStringLiteral("ADMIN"), false, t).outcome, security::AdminOutcome::Unlocked);
    // The right one is no wrong try; the row it ended stays listed, with the time it ended.
    EXPECT_EQ(security::wrongAdminPasswords(1), (QList<QStringList>{{"CLERK", "DESK-9", "10.0.0.9", "01-04-2026 10:01:01", "01-04-2026 10:01:03"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM " + common::session().table("ADMIN_PWD_TRIES") + " t WHERE row_to_json(t)::text ~* 'GUESS|ADMIN'"),
              QStringList{"0"});
}

}  // namespace
