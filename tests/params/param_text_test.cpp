/*
 * Checks two text rules without opening a window or a database: how a stored decimal is written
 * for display, and which margin percentages CheckParam1 turns down.
 */
#include <gtest/gtest.h>

#include "params/param_save.h"

namespace {

TEST(ParamTexts, NumbersShowInPlainDecimalForm) {
    EXPECT_EQ(params::plainNumber("12.500000000"), "12.5");
    EXPECT_EQ(params::plainNumber("3.000000"), "3");
    EXPECT_EQ(params::plainNumber("0.000000"), "0");
    EXPECT_EQ(params::plainNumber("-0.250"), "-0.25");
    EXPECT_EQ(params::plainNumber("35"), "35");
    EXPECT_EQ(params::plainNumber("120"), "120");
}

// A text counts as refused when the problem names this box and carries this exact message, so a
// complaint about another field would not pass for it. Spaces around the number are accepted, as
// in " 12 ", but a space inside it is not, as in "12 5".
TEST(ParamTexts, MarginPercentMustBeANumber) {
    // Every other field empty: no account code is looked up.
    const auto refused = [](const char* margin) {
        params::FieldTexts texts;
        texts.insert("TxtGEMARGINPER", margin);
        const auto problem = params::CheckParam1(texts);
        return problem && problem->object == "TxtGEMARGINPER" && problem->text == "Invalid G.E. Margin % ";
    };
    for (const char* ok : {"12.5", "12", " 12 ", ".5", ""}) EXPECT_FALSE(refused(ok)) << ok;  // an empty box is not checked
    for (const char* bad : {"12a", "a", "1.2.3", "12 5"}) EXPECT_TRUE(refused(bad)) << bad;
}

}  // namespace
