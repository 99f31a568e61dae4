// Half-to-even rounding: the database function and the decimal type's twin agree, case by case.
#include <gtest/gtest.h>

#include "brokerage_fixture.h"

namespace {

using namespace brokertest;

class HalfEven : public BrokerageSuite {};

TEST_F(HalfEven, TheDatabaseAndTheProgramRoundHalvesToTheEvenNeighbour) {
    // 0.125 at 2 places lies halfway between 0.12 and 0.13 and goes to the even 0.12; 0.1251 is
    // past the half and goes up. Expected texts have no trailing zeros, so 1.00005 at 4 places
    // reads 1.
    struct Case {
        const char* value;
        int places;
        const char* expected;
    } cases[] = {
        {"0.125", 2, "0.12"}, {"0.135", 2, "0.14"},   {"0.1251", 2, "0.13"}, {"-0.125", 2, "-0.12"}, {"-0.135", 2, "-0.14"},
        {"2.5", 0, "2"},      {"3.5", 0, "4"},        {"0.124", 2, "0.12"},  {"1.00005", 4, "1"},    {"1.00015", 4, "1.0002"},
        {"7", 2, "7"},        {"0.1234567895", 9, "0.12345679"},
    };
    for (const Case& c : cases) {
        const db::Decimal v = db::decimalFromText(QString::fromLatin1(c.value));
        EXPECT_EQ(db::decimalToText(db::roundHalfEven(v, c.places)), QString::fromLatin1(c.expected)) << c.value;
        // The value is bound as text and cast to numeric in the database, so no binary floating
        // point can move an exact half.
        EXPECT_EQ(plain(value("SELECT " + db::quoteIdent(owner()) + ".round_half_even(CAST(? AS numeric), ?)::text",
                              {QString::fromLatin1(c.value), c.places})
                            .toString()),
                  QString::fromLatin1(c.expected))
            << c.value;
    }
}

}  // namespace
