#include <gtest/gtest.h>

#include "params/param_save.h"

namespace {

TEST(ParamTexts, LeadingNumberReadsTheNumberATextBeginsWith) {
    const struct {
        const char* text;
        const char* number;
    } cases[] = {
        {"12.5", "12.5"}, {"  12.5  ", "12.5"}, {"12.5abc", "12.5"}, {"", "0"},     {"   ", "0"},
        {"abc", "0"},     {"-3", "-3"},         {".5", ".5"},         {"7.", "7."}, {"10%", "10"},
    };
    for (const auto& c : cases) EXPECT_EQ(params::leadingNumber(c.text), c.number) << c.text;
}

TEST(ParamTexts, NumbersShowInPlainDecimalForm) {
    EXPECT_EQ(params::plainNumber("12.500000000"), "12.5");
    EXPECT_EQ(params::plainNumber("3.000000"), "3");
    EXPECT_EQ(params::plainNumber("0.000000"), "0");
    EXPECT_EQ(params::plainNumber("-0.250"), "-0.25");
    EXPECT_EQ(params::plainNumber("35"), "35");
    EXPECT_EQ(params::plainNumber("120"), "120");
}

TEST(ParamTexts, MarginPercentMustBeANumber) {
    for (const char* ok : {"12.5", "12", " 12 ", ".5"}) EXPECT_TRUE(params::isNumberText(ok)) << ok;
    for (const char* bad : {"12a", "a", "1.2.3", "", "12 5"}) EXPECT_FALSE(params::isNumberText(bad)) << bad;
}

}  // namespace
