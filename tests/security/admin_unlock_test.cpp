// The workstation's wait after wrong administrator's passwords: it grows with each one in a row,
// ends with a right one, and while it lasts no password is read at all.
#include <gtest/gtest.h>

#include "security/lock/admin_unlock.h"

namespace {

TEST(AdminPasswordThrottle, EachWrongPasswordDoublesTheWaitUpToAMinute) {
    qint64 now = 0;
    security::PasswordThrottle t([&now] { return now; });
    EXPECT_EQ(t.waitLeftMs(), 0);
    for (const qint64 wait : {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000}) {
        t.failed();
        EXPECT_EQ(t.waitLeftMs(), wait);
        now += wait - 1;
        EXPECT_EQ(t.waitLeftMs(), 1);
        now += 1;
        EXPECT_EQ(t.waitLeftMs(), 0);
    }
    t.succeeded();
    t.failed();
    EXPECT_EQ(t.waitLeftMs(), 1000) << "a right password ends the row";

    // While it waits nothing is read: the session has no connection here, so a read would fail.
    now += 1;
    const security::AdminCheck c = security::checkAdminPassword(QStringLiteral("ADMIN"), false, t);
    EXPECT_EQ(c.outcome, security::AdminOutcome::Wait);
    EXPECT_EQ(c.waitSeconds, 1) << "999 ms left, said in whole seconds";
}

}  // namespace
