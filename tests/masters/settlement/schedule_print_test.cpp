/*
 * Prepares the printed settlement schedule of station S for December 2019 and checks its text.
 * SetUp stores five settlements, two inside the request and three that miss it by date or station.
 * text() sends a type entry through the print request, the report preparation and the text
 * renderer, and joins the pages into one list of lines.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "masters/settlement/schedule_print.h"
#include "masters/settlement/settlement_schedule.h"
#include "settlement_fixture.h"

using namespace settlement;
using settlementtest::CalendarSuite;
using settlementtest::fixture;

class SchedulePrinting : public CalendarSuite {
protected:
    void SetUp() override {
        // The base empties the tables, so it has to run before the rows are added.
        CalendarSuite::SetUp();
        auto add = [](const char* no, const QDate& from, const QDate& to, const char* exch) {
            // Pay-in and payout fall two calendar days after the start and delivery-in three, with
            // no delivery-out: SL9123 from 02-12-2019 gets 04-12, 04-12 and 05-12.
            SaveSettlement({no, from, to, from.addDays(2), from.addDays(2), from.addDays(3), QDate(), exch});
        };
        add("SL9123", QDate(2019, 12, 2), QDate(2019, 12, 2), "2019123");
        add("SQ9124", QDate(2019, 12, 3), QDate(2019, 12, 3), "2019124");
        add("SL9125", QDate(2019, 11, 29), QDate(2019, 11, 29), "2019125");  // before the range
        add("SL9126", QDate(2019, 12, 31), QDate(2020, 1, 1), "2019126");    // ends after the range
        add("LA0451", QDate(2019, 12, 4), QDate(2019, 12, 4), "2019451");    // another station
    }
    static QStringList text(const QString& typeEntry) {
        const common::PreparedReport p =
            common::PrepareReport(SchedulePrintRequest({"SLBM", "S", typeEntry, "01-12-2019", "31-12-2019"}));
        QStringList lines;
        for (const QStringList& page : report::renderText(p.def, p.data)) lines += page;
        return lines;
    }
};

TEST_F(SchedulePrinting, TypeEntriesEndWithAll) {
    EXPECT_EQ(PrintTypeEntries("S"), QStringList({"NORMAL-L", "AUCTION-Q", "REVERSE-R", "CLOSE OUT-C", "ALL"}));
    EXPECT_EQ(PrintTypeLetter("NORMAL-L"), "L");
    // Without a dash there is no second piece, and the empty letter stands for no restriction by
    // type.
    EXPECT_EQ(PrintTypeLetter("ALL"), "");
    EXPECT_EQ(PrintTypeLetter("A-B-L"), "B");  // the second piece, as the pieces fall
}

TEST_F(SchedulePrinting, PrintedScheduleMatchesTheGoldenText) {
    const QStringList lines = text("ALL");
    QFile golden(fixture("schedule_print.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList expected = QString::fromUtf8(golden.readAll()).split('\n');
    // Trimming drops blank space at the two ends of the text; spacing and empty lines in between
    // must match exactly.
    EXPECT_EQ(lines.join('\n').trimmed().toStdString(), QStringList(expected).join('\n').trimmed().toStdString());
}

TEST_F(SchedulePrinting, ATypeEntryListsOnlyItsLetter) {
    const QString all = text("ALL").join('\n');
    EXPECT_TRUE(all.contains("SQ9124"));
    // A period has to lie wholly inside the range: SL9125 starts too early, and SL9126 starts in
    // time but ends on 01-01-2020.
    EXPECT_FALSE(all.contains("SL9125"));
    EXPECT_FALSE(all.contains("SL9126"));
    EXPECT_FALSE(all.contains("LA0451"));
    const QString normal = text("NORMAL-L").join('\n');
    EXPECT_TRUE(normal.contains("SL9123"));
    EXPECT_FALSE(normal.contains("SQ9124"));
    EXPECT_TRUE(normal.contains("Settlement Type : NORMAL-L"));
}
