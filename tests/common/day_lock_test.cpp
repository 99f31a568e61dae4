// The day lock: one run of a day at a time across workstations, other days and kinds free.
#include <gtest/gtest.h>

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

TEST_F(DayLock, EmptyExchangeIsNfo) {
    QSqlDatabase other = secondConnection(QStringLiteral("daylock_nfo"));
    const QDate day(2026, 12, 18);
    db::Transaction first(db());
    common::lockDay(db(), owner(), QString(), day);
    db::Transaction second(other);
    EXPECT_FALSE(common::tryLockDay(other, owner(), QStringLiteral("nfo"), day));
}

}  // namespace
