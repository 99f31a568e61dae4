/*
 * Pins down the decimal arithmetic by comparing printed text, so a wrong digit, sign or trailing
 * zero shows up directly. Values enter from a double or from text, pass through rounding,
 * truncation or ceiling, and leave as text, either plain or with a fixed number of places. The
 * cases sit on the edges: exact halves, negative zero, very long numbers and malformed input.
 */
#include <gtest/gtest.h>

#include "platform/db/decimal.h"

namespace {

using db::Decimal;

// The double nearest 2.675 lies slightly below it, so rounding the binary value would give 2.67.
// Going through fifteen digits first restores 2.675, which then rounds to 2.68. Negative places
// round left of the point: 1250 at -2 becomes 1300.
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
    // A negative value that rounds to nothing loses its sign, so no "-0.00" is printed.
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

// Values inside and outside the range that prints through whole numbers read and print alike.
TEST(Decimal, LongAndShortValuesReadAndPrintExactly) {
    struct Case {
        const char* text;
        const char* plain;
        const char* two;
    } cases[] = {
        {"999999999999999999", "999999999999999999", "999999999999999999.00"},      // 18 digits
        {"1000000000000000000", "1000000000000000000", "1000000000000000000.00"},   // past a long long's reach
        {"-123456789012345678901234.5", "-123456789012345678901234.5", "-123456789012345678901234.50"},
        {"0.000000000001", "0.000000000001", "0.00"},                                // twelve places
        {"0.0000000000001", "0.0000000000001", "0.00"},                              // thirteen
        {"1.23456789012345678", "1.23456789012345678", "1.23"},
        {"-0.005", "-0.005", "-0.01"},
        {"+7.", "7", "7.00"},
        {".5", "0.5", "0.50"},
        {"-.25", "-0.25", "-0.25"},
    };
    for (const Case& c : cases) {
        const Decimal d = db::decimalFromText(c.text);
        EXPECT_EQ(db::decimalToText(d), c.plain) << c.text;
        EXPECT_EQ(db::decimalToText(d, 2), c.two) << c.text;
        // The type's own string constructor serves as an independent check on the parser; the
        // leading plus is skipped before the text is handed to it.
        EXPECT_EQ(d, Decimal(std::string(c.text[0] == '+' ? c.text + 1 : c.text))) << c.text;
    }
    // An exponent needs digits after it: "1e" is refused, while "1e3" below reads as 1000.
    for (const char* junk : {"+", "-", ".", "1.2.3", "1e", "--1"}) EXPECT_THROW(db::decimalFromText(junk), std::invalid_argument) << junk;
    EXPECT_EQ(db::decimalToText(db::decimalFromText("1e3")), "1000");
    // Places past the kept powers of ten.
    const QString zeros(42, QLatin1Char('0'));
    // After 42 zeros the 1 stands at place 43 and the 5 at place 44, so rounding to 43 places
    // turns 15 into 2.
    EXPECT_EQ(db::roundHalfAway(db::decimalFromText("0." + zeros + "15"), 43), db::decimalFromText("0." + zeros + "2"));
}

TEST(Decimal, TruncAndCeil) {
    // Truncation drops digits towards zero and the ceiling moves towards positive infinity, so
    // both raise a negative value: -1.239 gives -1.23 and -1.5 gives -1.
    EXPECT_EQ(db::decimalToText(db::truncTo(db::decimalFromText("-1.239"), 2)), "-1.23");
    EXPECT_EQ(db::decimalToText(db::ceilDec(db::decimalFromText("-1.5"))), "-1");
    EXPECT_EQ(db::decimalToText(db::ceilDec(db::decimalFromText("1.01"))), "2");
}

}  // namespace
