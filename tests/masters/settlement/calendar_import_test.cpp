/*
 * Runs calendar files through the check and the import, then compares the settlement table with
 * the expected rows. CheckCalendarFile turns lines into records or an error and writes nothing;
 * ApplyCalendar takes the records and writes them to SETTFILE. schedule() reads that table back as
 * text, so a test can compare it as a whole before and after a step. The tables start empty in
 * each test, so those about a second import or a refused one import the NSE file first.
 */
#include <gtest/gtest.h>

#include "masters/settlement/calendar_import.h"
#include "masters/settlement/settlement_schedule.h"
#include "platform/files/text_files.h"
#include "settlement_fixture.h"

using namespace settlement;
using settlementtest::CalendarSuite;
using settlementtest::fixture;

class CalendarImport : public CalendarSuite {
protected:
    static CalendarCheck check(const char* file, CalendarExchange ex, const QDate& start) {
        return CheckCalendarFile(files::readAnsiLines(fixture(file)), ex, start);
    }
    // Gives one string per row, its seven columns joined by blanks, in the order of SETTNO. A
    // missing delivery-in date shows as "-", which keeps the number of pieces the same.
    static QStringList schedule() {
        db::Query q(db(), "SELECT SETTNO, NSESETTNO, to_char(PERIODFROM, 'dd-mm-yyyy'), to_char(PERIODTO, 'dd-mm-yyyy'), "
                          "to_char(PAYINDATE, 'dd-mm-yyyy'), to_char(PAYOUTDATE, 'dd-mm-yyyy'), "
                          "coalesce(to_char(DELVINDATE, 'dd-mm-yyyy'), '-') FROM " + t("SETTFILE") + " ORDER BY SETTNO");
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 7; ++i) row << q.text(i);
            out << row.join(' ');
        }
        return out;
    }
};

TEST_F(CalendarImport, NseFileWritesItsSettlementsFromTheStartDate) {
    const CalendarCheck c = check("nse_calendar.csv", CalendarExchange::Nse, QDate(2019, 12, 1));
    ASSERT_EQ(c.error, "");
    ASSERT_EQ(c.records.size(), 3);  // the line before the start date and the BSE code are passed over
    EXPECT_EQ(c.records[2].lineNo, 7);
    const CalendarImportResult r = ApplyCalendar(c.records);
    EXPECT_EQ(r.inserted, 3);
    // The start date itself is included: SL9125 begins on 01-12-2019 and is kept. It stands second
    // because the rows are sorted by number, not by date.
    EXPECT_EQ(schedule(), QStringList({"SL9123 2019123 02-12-2019 02-12-2019 04-12-2019 04-12-2019 -",
                                       "SL9125 2019125 01-12-2019 01-12-2019 03-12-2019 03-12-2019 -",
                                       "SQ9124 2019124 03-12-2019 03-12-2019 05-12-2019 05-12-2019 -"}));
}

TEST_F(CalendarImport, BseFileUsesTheSecondAndThirdLettersOfItsCodes) {
    const CalendarCheck c = check("bse_calendar.csv", CalendarExchange::Bse, QDate(2020, 1, 6));
    ASSERT_EQ(c.error, "");
    ApplyCalendar(c.records);
    EXPECT_EQ(schedule(), QStringList({"LA0451 2020451 06-01-2020 06-01-2020 08-01-2020 08-01-2020 -",
                                       "LB0452 2020452 07-01-2020 07-01-2020 09-01-2020 09-01-2020 -",
                                       "LR0456 2020456 31-01-2020 31-01-2020 04-02-2020 04-02-2020 -"}));
}

TEST_F(CalendarImport, ReimportKeepsTheTypedDeliveryDates) {
    ApplyCalendar(check("nse_calendar.csv", CalendarExchange::Nse, QDate(2019, 12, 1)).records);
    // The two delivery dates are not filled by the import, while the pay-in date is. Changing both
    // kinds shows which values a second import overwrites: pay-in goes back from 31-12-2019 to
    // 04-12-2019 and the delivery dates stay.
    sql("UPDATE " + t("SETTFILE") + " SET DELVINDATE = '2019-12-05', DELVOUTDATE = '2019-12-06', PAYINDATE = '2019-12-31' "
        "WHERE SETTNO = 'SL9123'");

    const CalendarImportResult r = ApplyCalendar(check("nse_calendar.csv", CalendarExchange::Nse, QDate(2019, 12, 1)).records);
    EXPECT_EQ(r.updated, 3);
    EXPECT_EQ(r.inserted, 0);
    const auto sl = FindSettlement("SL9123");
    ASSERT_TRUE(sl);
    EXPECT_EQ(sl->payinDate, QDate(2019, 12, 4));  // the file's columns are imported again
    EXPECT_EQ(sl->delvInDate, QDate(2019, 12, 5));
    EXPECT_EQ(sl->delvOutDate, QDate(2019, 12, 6));
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SETTFILE")).toInt(), 3);
}

TEST_F(CalendarImport, AMalformedFileChangesNothing) {
    ApplyCalendar(check("nse_calendar.csv", CalendarExchange::Nse, QDate(2019, 12, 1)).records);
    const QStringList before = schedule();

    // Its first record is good, its second has an impossible pay-in date.
    const CalendarCheck c = check("nse_calendar_bad.csv", CalendarExchange::Nse, QDate(2019, 12, 1));
    // One bad line empties the whole result, including the good record read before it, so a caller
    // has no half file to write.
    EXPECT_TRUE(c.records.isEmpty());
    EXPECT_TRUE(c.error.startsWith("Line 3:")) << c.error.toStdString();
    EXPECT_TRUE(c.error.contains("31-02-2019")) << c.error.toStdString();
    EXPECT_EQ(schedule(), before);

    // A coded line with too few fields, and a start date that is not a date.
    EXPECT_TRUE(CheckCalendarFile({"h", "N,2019123,02-12-2019"}, CalendarExchange::Nse, QDate(2019, 1, 1)).error.startsWith("Line 2:"));
    // This line has its six fields and valid dates, so the null start date alone must cause the
    // error.
    EXPECT_FALSE(CheckCalendarFile({"h", "N,2019123,02-12-2019,02-12-2019,04-12-2019,04-12-2019"}, CalendarExchange::Nse, QDate())
                     .error.isEmpty());
    // Lines of another exchange are not read at all.
    EXPECT_EQ(CheckCalendarFile({"h", "SLA,x,y"}, CalendarExchange::Nse, QDate()).error, "");
}

TEST_F(CalendarImport, AFailedWriteLeavesTheScheduleAsItWas) {
    ApplyCalendar(check("nse_calendar.csv", CalendarExchange::Nse, QDate(2019, 12, 1)).records);
    const QStringList before = schedule();
    // The BSE numbers differ from the NSE ones already stored, so a first record left behind by
    // the failed import would show up as an extra row in schedule().
    QList<CalendarRecord> records = check("bse_calendar.csv", CalendarExchange::Bse, QDate(2020, 1, 1)).records;
    records[1].nseSettNo = QString(40, '9');  // wider than the column: the server refuses the second row
    EXPECT_THROW(ApplyCalendar(records), db::DbError);
    EXPECT_EQ(schedule(), before);
}

TEST_F(CalendarImport, TheLaterLineOfANumberWins) {
    // Both lines lead to SL9123: the codes N and L both give the letter L, and the last four
    // digits of 2019123 and of 1119123 are 9123. One row remains, with the number and the dates of
    // the second line.
    const CalendarCheck c = CheckCalendarFile({"h", "N,2019123,02-12-2019,02-12-2019,04-12-2019,04-12-2019",
                                               "L,1119123,09-12-2019,09-12-2019,11-12-2019,11-12-2019"},
                                              CalendarExchange::Nse, QDate(2019, 12, 1));
    ApplyCalendar(c.records);
    EXPECT_EQ(schedule(), QStringList({"SL9123 1119123 09-12-2019 09-12-2019 11-12-2019 11-12-2019 -"}));
}
