// The one number reader and the one date reader every window and logic file uses.
#include <gtest/gtest.h>

#include "common/text/date_text.h"
#include "common/text/number_text.h"

namespace {

struct NumberCase {
    const char* text;
    const char* leading;  // leadingNumber
    const char* whole;    // readNumber's value, nullptr when the text is not a number
};

const NumberCase kNumbers[] = {
    {"", "0", nullptr},
    {"   ", "0", nullptr},
    {"abc", "0", nullptr},
    {"12", "12", "12"},
    {"  12  ", "12", "12"},
    {"+7", "7", "7"},
    {"-3.50", "-3.5", "-3.5"},
    {".5", "0.5", "0.5"},
    {"7.", "7", "7"},
    {"007", "7", "7"},
    {"-0", "0", "0"},
    {"1 2", "1", nullptr},
    {"1e3", "1", nullptr},
    {"12abc", "12", nullptr},
    {"1,000", "1", nullptr},
    {"-", "0", nullptr},
    {".", "0", nullptr},
    {"+-1", "0", nullptr},
    {"99999999999999999999.25", "99999999999999999999.25", "99999999999999999999.25"},
};

TEST(NumberText, OneRuleForLeadingAndWholeNumbers) {
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(c.text);
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(common::leadingNumber(t), QString::fromLatin1(c.leading));
        QString out;
        EXPECT_EQ(common::readNumber(t, &out), c.whole != nullptr);
        if (c.whole) {
            EXPECT_EQ(out, QString::fromLatin1(c.whole));
        }
    }
}

TEST(NumberText, WholeNumberIsTheWholePartClamped) {
    EXPECT_EQ(common::leadingWholeNumber(QStringLiteral("15 days")), 15);
    EXPECT_EQ(common::leadingWholeNumber(QStringLiteral("-2.9")), -2);
    EXPECT_EQ(common::leadingWholeNumber(QStringLiteral("x")), 0);
    EXPECT_EQ(common::leadingWholeNumber(QStringLiteral("99999999999")), 2147483647);
    EXPECT_EQ(common::leadingWholeNumber(QStringLiteral("-99999999999999999999")), -2147483647 - 1);
}

TEST(NumberText, TheDatabasesDefaultText) {
    // Numeric texts as queries return them: no trailing zeros, no zero before the point.
    const std::pair<const char*, const char*> texts[] = {
        {"12.5000", "12.5"}, {"0.5000", ".5"}, {"1250.00", "1250"}, {"-0.25", "-.25"}, {"0.0000", "0"},
        {"-0.00", "0"},      {"100", "100"},   {"-3", "-3"},        {"", ""},          {" 7.10 ", "7.1"}};
    for (const auto& [in, want] : texts) EXPECT_EQ(common::defaultNumberText(QString::fromLatin1(in)), want) << in;
    EXPECT_EQ(common::defaultNumberText(db::decimalFromText("-0.125") * 2), "-.25");
    EXPECT_EQ(common::defaultNumberText(db::decimalFromText("123456789012345.678")), "123456789012345.678");
    // A fixed form keeps its places and loses only the zero before the point.
    EXPECT_EQ(common::withoutLeadingZero("0.50"), ".50");
    EXPECT_EQ(common::withoutLeadingZero("-0.5"), "-.5");
    EXPECT_EQ(common::withoutLeadingZero("10.05"), "10.05");
}

struct DateCase {
    const char* text;
    int y, m, d;  // 0: not a date
};

const DateCase kDates[] = {
    {"17-12-2026", 2026, 12, 17},
    {"1/2/2026", 2026, 2, 1},
    {"01.02.26", 2026, 2, 1},
    {"01 - 02 -- 1999", 1999, 2, 1},
    {"5-Mar-2025", 2025, 3, 5},
    {"05-march-2025", 2025, 3, 5},
    {"29-02-2024", 2024, 2, 29},
    {"29-02-2025", 0, 0, 0},
    {"31-04-2026", 0, 0, 0},
    {"17-12-026", 0, 0, 0},
    {"01-04-2", 0, 0, 0},  // a one-digit year is no year
    {"17-12", 0, 0, 0},
    {"", 0, 0, 0},
    {"ab-cd-efgh", 0, 0, 0},
    {"1-Ma-2025", 0, 0, 0},
    {"15-06-99", 1999, 6, 15},
    {"15-06-29", 2029, 6, 15},
};

TEST(DateText, DayFirstReading) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(c.text);
        QDate d;
        const bool ok = common::readDateText(QString::fromLatin1(c.text), &d);
        EXPECT_EQ(ok, c.y != 0);
        if (c.y) {
            EXPECT_EQ(d, QDate(c.y, c.m, c.d));
        }
        EXPECT_EQ(common::dateOf(QString::fromLatin1(c.text)), c.y ? QDate(c.y, c.m, c.d) : QDate());
    }
}

TEST(DateText, TypedDigitsGetTheirDashes) {
    const std::pair<const char*, const char*> cases[] = {
        {"171226", "17-12-2026"}, {"17122026", "17-12-2026"}, {"17-12-2026", "17-12-2026"}, {"", ""}, {"1712", "17-12-"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(common::rewriteDateText(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(DateText, TheDatabasesDefaultDateText) {
    EXPECT_EQ(common::defaultDateText(QDate(2026, 12, 17)), "17-DEC-26");
    EXPECT_EQ(common::defaultDateText(QDate(2005, 1, 5)), "05-JAN-05");
    EXPECT_EQ(common::dayMonYearText(QDate(2027, 3, 1)), "01-MAR-2027");
    EXPECT_EQ(common::defaultDateText(QDate()), "");
}

}  // namespace
