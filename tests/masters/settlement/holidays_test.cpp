/*
 * Exercises holidays, series and reverse settlement numbers by saving them to the company database
 * and reading them back. Typed and imported holidays share the HOLIDAY table and are told apart by
 * EXCHANGE, which is SLB for a typed row and null for an imported one. A holiday file goes through
 * CheckHolidayFile first, and ApplyHolidays then writes the rows it returned. SaveSeries and
 * SaveRevSett return true for a new row and false when they replaced one; SaveRevSett throws a
 * Refusal for a number it does not accept.
 */
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "masters/settlement/holidays.h"
#include "platform/files/text_files.h"
#include "settlement_fixture.h"

using namespace settlement;
using settlementtest::CalendarSuite;
using settlementtest::fixture;

class Holidays : public CalendarSuite {
protected:
    // The condition is pasted into the statement as SQL, so the default TRUE counts the whole
    // table.
    static int rows(const QString& where = "TRUE") {
        return value("SELECT count(*) FROM " + t("HOLIDAY") + " WHERE " + where).toInt();
    }
};

TEST_F(Holidays, OneTypedHolidayPerDateBesideAnImportedOne) {
    const QDate d(2019, 12, 25);
    // The null exchange marks this row as imported, so it does not stop the first typed save on
    // the same date. The second save meets the typed row and is turned down although its reason
    // differs.
    holiday(d, QString());
    EXPECT_EQ(SaveHoliday(d, "Christmas"), HolidaySave::Added);
    EXPECT_EQ(SaveHoliday(d, "Other reason"), HolidaySave::AlreadyExists);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(ListHolidays().size(), 2);
    EXPECT_TRUE(HolidayReason(d));
    EXPECT_FALSE(HolidayReason(d.addDays(1)));
}

TEST_F(Holidays, DeleteMatchesTheReasonExactlyAndAnEmptyOne) {
    const QDate d(2019, 12, 25);
    SaveHoliday(d, "Christmas");
    EXPECT_EQ(DeleteHoliday(d, "christmas"), 0);
    EXPECT_EQ(DeleteHoliday(d, "Christmas"), 1);

    SaveHoliday(d, "");
    // An empty reason is stored as NULL, which an SQL equality does not match, so the delete has
    // to treat the empty string as a case of its own.
    EXPECT_EQ(rows("REASON IS NULL"), 1);
    EXPECT_EQ(DeleteHoliday(d, ""), 1);

    // An imported holiday is not the window's to delete.
    holiday(d, QString());
    // The fixture writes the reason H, so date and reason both match; the null exchange is what
    // protects the row.
    EXPECT_EQ(DeleteHoliday(d, "H"), 0);
    EXPECT_EQ(rows(), 1);
}

TEST_F(Holidays, FileReplacesEveryRowOfItsDatesInOneGo) {
    SaveHoliday(QDate(2019, 12, 25), "Typed");
    SaveHoliday(QDate(2019, 12, 26), "Kept");
    const HolidayFileCheck c = CheckHolidayFile(files::readAnsiLines(fixture("holidays.csv")));
    ASSERT_TRUE(c.validHeader);
    ASSERT_EQ(c.error, "");
    ASSERT_EQ(c.rows.size(), 2);
    ApplyHolidays(c.rows);
    ApplyHolidays(c.rows);  // twice: still one row per date
    // The three rows are the file's 25-12-2019 and 21-02-2020 and the typed 26-12-2019, a date the
    // file does not name. The typed row of 25-12-2019 has given way to the file's.
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(rows("HDATE = '2019-12-25' AND REASON = 'Christmas' AND EXCHANGE IS NULL"), 1);
    EXPECT_EQ(rows("HDATE = '2020-02-21' AND REASON = 'Mahashivratri'"), 1);
    EXPECT_EQ(rows("HDATE = '2019-12-26' AND EXCHANGE = 'SLB'"), 1);
}

TEST_F(Holidays, RefusedFilesChangeNothing) {
    EXPECT_FALSE(CheckHolidayFile(files::readAnsiLines(fixture("holidays_bad_header.csv"))).validHeader);
    // The header needs its second field, while a third one does no harm.
    EXPECT_FALSE(CheckHolidayFile({"ORLEND"}).validHeader);
    EXPECT_TRUE(CheckHolidayFile({"ORLEND,NSE HOLIDAY FILE,extra"}).validHeader);

    const HolidayFileCheck bad = CheckHolidayFile(files::readAnsiLines(fixture("holidays_bad_line.csv")));
    EXPECT_TRUE(bad.validHeader);
    EXPECT_TRUE(bad.rows.isEmpty());
    EXPECT_TRUE(bad.error.startsWith("Line 3")) << bad.error.toStdString();
    EXPECT_FALSE(CheckHolidayFile({"ORLEND,NSE HOLIDAY FILE", "25-12-2019"}).error.isEmpty());
}

TEST_F(Holidays, SeriesAreSavedByCodeAndListedByNearMonth) {
    EXPECT_TRUE(SaveSeries({"XB", "NV", "DC", QDate(2019, 11, 28)}));
    EXPECT_TRUE(SaveSeries({"XA", "JA", "FE", QDate()}));
    // XB exists already, so this save replaces its months and its expiry and returns false.
    EXPECT_FALSE(SaveSeries({"XB", "OC", "NV", QDate(2019, 10, 31)}));
    const auto found = FindSeries("XB");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->nearMonth, "OC");
    EXPECT_EQ(found->expiry, QDate(2019, 10, 31));
    // A series saved without an expiry comes back with an invalid date, not with a default one.
    EXPECT_FALSE(FindSeries("XA")->expiry.isValid());
    const auto list = ListSeries();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].series, "XA");
}

TEST_F(Holidays, ReverseNumbersAreSavedByTheirNumber) {
    EXPECT_TRUE(SaveRevSett({"X1", QDate(2019, 12, 26), "2019123"}));
    EXPECT_TRUE(SaveRevSett({"X1", QDate(2020, 1, 30), "2019140"}));
    // The number 2019123 is already stored under X1, so its row is taken over by X2 with the new
    // expiry. X1 keeps its other row, 2019140, and the count stays at two.
    EXPECT_FALSE(SaveRevSett({"X2", QDate(2019, 12, 27), "2019123"}));
    EXPECT_EQ(ListRevSett().size(), 2);
    const auto x2 = FindRevSettByType("X2");
    ASSERT_TRUE(x2);
    EXPECT_EQ(x2->expiry, QDate(2019, 12, 27));
    EXPECT_FALSE(FindRevSettByType("X9"));
}

TEST_F(Holidays, ReverseNumbersKeepOneRowPerTypeAndExpiryAndNameTheirSettlement) {
    EXPECT_TRUE(SaveRevSett({"X1", QDate(2019, 12, 26), "2019123"}));
    EXPECT_TRUE(SaveRevSett({"X3", QDate(2019, 12, 26), "2019124"}));
    // A corrected number for the same type and expiry replaces the first.
    EXPECT_FALSE(SaveRevSett({"X1", QDate(2019, 12, 26), "2019125"}));
    const auto x1 = FindRevSettByType("X1");
    ASSERT_TRUE(x1);
    EXPECT_EQ(x1->nseSettNo, "2019125");
    EXPECT_EQ(ListRevSett().size(), 2);

    // The first case would touch two rows at once: X1 with this expiry holds 2019125, while
    // 2019124 belongs to X3. The other numbers have the wrong form: six digits, letters among the
    // digits, and nine digits.
    const struct {
        RevSettRow row;
        QString refusal;
    } refused[] = {
        {{"X1", QDate(2019, 12, 26), "2019124"}, "The type X1 with the expiry 26-12-2019 already has the reverse settlement number 2019125"},
        {{"X4", QDate(2019, 12, 26), "201912"}, "The reverse settlement number 201912 has no settlement in it"},
        {{"X4", QDate(2019, 12, 26), "SLRAB01"}, "The reverse settlement number SLRAB01 has no settlement in it"},
        {{"X4", QDate(2019, 12, 26), "201912345"}, "The reverse settlement number 201912345 has no settlement in it"},
    };
    for (const auto& c : refused) {
        try {
            SaveRevSett(c.row);
            // Reached when SaveRevSett returns instead of throwing, so an accepted number fails
            // the test.
            ADD_FAILURE() << c.row.nseSettNo.toStdString();
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.text().startsWith(c.refusal)) << r.text().toStdString();
        }
    }
    EXPECT_EQ(ListRevSett().size(), 2);
    EXPECT_EQ(FindRevSettByType("X3")->nseSettNo, "2019124");
}
