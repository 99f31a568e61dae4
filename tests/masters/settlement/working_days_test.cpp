/*
 * Checks the date steps that settlement dates are counted with, adding a few holidays and
 * comparing the results around weekends.
 */
#include <gtest/gtest.h>

#include "masters/settlement/working_days.h"
#include "settlement_fixture.h"

using namespace settlement;
using settlementtest::CalendarSuite;

class WorkingDays : public CalendarSuite {};

// Friday plus one is Monday the 4th. With Monday and Tuesday as holidays it becomes Wednesday the
// 6th. Zero and negative counts return the start unchanged.
TEST_F(WorkingDays, StepsOverWeekendsAndHolidaysOfAnyExchange) {
    const QDate fri(2019, 11, 1);
    EXPECT_EQ(AddWorkingDays(fri, 1), QDate(2019, 11, 4));
    EXPECT_EQ(AddWorkingDays(fri, 2), QDate(2019, 11, 5));
    EXPECT_EQ(AddWorkingDays(fri, 0), fri);
    EXPECT_EQ(AddWorkingDays(fri, -3), fri);

    holiday(QDate(2019, 11, 4));              // typed SLB holiday
    holiday(QDate(2019, 11, 5), QString());   // imported, without exchange
    EXPECT_EQ(AddWorkingDays(fri, 1), QDate(2019, 11, 6));
    EXPECT_EQ(AddWorkingDays(fri, 2), QDate(2019, 11, 7));
    // A holiday on the start day itself does not matter.
    EXPECT_EQ(AddWorkingDays(QDate(2019, 11, 4), 1), QDate(2019, 11, 6));
}

TEST_F(WorkingDays, TheTradingSundayCountsUnlessItIsAHoliday) {
    const QDate fri(2019, 10, 25);
    // Saturday is skipped but Sunday the 27th counts, so the second step is Monday.
    EXPECT_EQ(AddWorkingDays(fri, 1), QDate(2019, 10, 27));
    EXPECT_EQ(AddWorkingDays(fri, 2), QDate(2019, 10, 28));
    holiday(QDate(2019, 10, 27));
    EXPECT_EQ(AddWorkingDays(fri, 1), QDate(2019, 10, 28));
}

TEST_F(WorkingDays, WeekDaysIgnoreHolidays) {
    holiday(QDate(2019, 11, 4));
    EXPECT_EQ(AddWeekDays(QDate(2019, 11, 1), 1), QDate(2019, 11, 4));
    // Passes over the trading Sunday that AddWorkingDays stops on.
    EXPECT_EQ(AddWeekDays(QDate(2019, 10, 25), 1), QDate(2019, 10, 28));
    EXPECT_EQ(AddWeekDays(QDate(2019, 11, 1), 0), QDate(2019, 11, 1));
}

TEST_F(WorkingDays, PreviousWorkingDayAcceptsSaturdays) {
    const QDate mon(2019, 11, 11);
    // Sunday the 10th is skipped and Saturday the 9th accepted; the result is text.
    EXPECT_EQ(PrevWorkingDay(mon), "09-11-2019");
    holiday(QDate(2019, 11, 9));
    EXPECT_EQ(PrevWorkingDay(mon), "08-11-2019");
}
