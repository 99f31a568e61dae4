#include <gtest/gtest.h>

#include "platform/db/decimal.h"

namespace {

using db::Decimal;

TEST(Decimal, RoundsTheFifteenDigitTextHalfAwayFromZero) {
    struct Case {
        double value;
        int places;
        const char* expected;
    } cases[] = {
        {2.675, 2, "2.68"},   {-2.5, 0, "-3"},     {2.5, 0, "3"},        {1234.5, -2, "1200"},
        {1250, -2, "1300"},   {-1.005, 2, "-1.01"}, {0.125, 2, "0.13"},  {1.0000000000000002, 2, "1"},
        {-0.004, 2, "0"},     {99999999.995, 2, "100000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::decimalToText(db::roundHalfAway(db::decimalFromDouble(c.value), c.places)), c.expected)
            << c.value << " to " << c.places;
}

TEST(Decimal, TextRoundTripAndFixedPlaces) {
    EXPECT_EQ(db::decimalToText(db::decimalFromText("000123.4500")), "123.45");
    EXPECT_EQ(db::decimalToText(db::decimalFromText("-0.0")), "0");
    EXPECT_EQ(db::decimalToText(db::decimalFromText("12.5"), 2), "12.50");
    EXPECT_EQ(db::decimalToText(db::decimalFromText("-0.001"), 2), "0.00");
    EXPECT_EQ(db::decimalToText(db::decimalFromText("2.5"), 0), "3");
    EXPECT_EQ(db::decimalToText(db::decimalFromText("-1234.5"), 0), "-1235");
    EXPECT_EQ(db::decimalFromText(""), Decimal(0));
    EXPECT_THROW(db::decimalFromText("12a"), std::invalid_argument);
    // Sums stay exact where doubles drift.
    Decimal sum = 0;
    for (int i = 0; i < 10; ++i) sum += db::decimalFromText("0.1");
    EXPECT_EQ(sum, Decimal(1));
}

TEST(Decimal, TruncAndCeil) {
    EXPECT_EQ(db::decimalToText(db::truncTo(db::decimalFromText("-1.239"), 2)), "-1.23");
    EXPECT_EQ(db::decimalToText(db::ceilDec(db::decimalFromText("-1.5"))), "-1");
    EXPECT_EQ(db::decimalToText(db::ceilDec(db::decimalFromText("1.01"))), "2");
}

}  // namespace
