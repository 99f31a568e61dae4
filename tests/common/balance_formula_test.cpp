/*
 * Checks that balanceFormulaSql turns balance formulas written with Oracle's DECODE into SQL that
 * PostgreSQL can evaluate. Formulas it must not touch are compared as text; the others are run on
 * the server over one made-up row, since their value matters and not their wording.
 */
#include <gtest/gtest.h>

#include "common/balance_formula.h"
#include "common_fixture.h"

namespace {

// The cases are no DECODE at all, longer names that contain the word, a missing bracket, too few
// arguments, and a DECODE inside a quoted string.
TEST(BalanceFormula, LeavesWhatIsNotAWholeDecodeAsItStands) {
    for (const char* text : {"FOBAL1 + NSEBAL1", "MYDECODE(FOBAL1, 1, 2)", "DECODE_X + 1", "DECODE(FOBAL1, 1",
                             "DECODE(FOBAL1, 1)", "'Decode(A, B, C)' || FOBAL1"})
        EXPECT_EQ(common::balanceFormulaSql(QString::fromLatin1(text)), QString::fromLatin1(text));
}

class BalanceFormulaOnTheServer : public commontest::CompanySuite {
protected:
    // The formula's value for one client's balance columns ("" = NULL), compared with the expected
    // value on the server.
    static bool gives(const QString& formula, const QString& nsebal1, const QString& expected) {
        // IS NOT DISTINCT FROM lets an expected NULL match a NULL result, where = would give NULL.
        // The expected value is bound first because its placeholder comes first.
        const QString sql = QStringLiteral("SELECT (%1) IS NOT DISTINCT FROM CAST(? AS numeric) FROM (SELECT CAST(1000 AS numeric) AS FOBAL1, "
                                           "CAST(200 AS numeric) AS FO_MGN_POSTED, CAST(30 AS numeric) AS DEM_CR, CAST(4 AS numeric) AS FUNDNSE, "
                                           "CAST(0.5 AS numeric) AS SEC_VALUE, CAST(? AS numeric) AS NSEBAL1) b")
                                .arg(common::balanceFormulaSql(formula));
        return value(sql, {expected, nsebal1}).toBool();
    }
};

TEST_F(BalanceFormulaOnTheServer, TheStoredOracleFormAndTheSeededFormGiveTheSameBalance) {
    const QString oracle = QStringLiteral("FOBAL1 + FO_MGN_POSTED + DEM_CR + FUNDNSE + SEC_VALUE + Decode(SIGN(NSEBAL1), -1, 0, NSEBAL1)");
    // The other columns add up to 1234.5. A positive NSEBAL1 is added, a negative one counts as 0,
    // and a NULL one makes the whole sum NULL.
    const struct {
        const char* nsebal1;
        const char* balance;
    } cases[] = {{"250.5", "1485"}, {"-250.5", "1234.5"}, {"0", "1234.5"}, {"", ""}};
    // The empty formula must give the same balances as the default one.
    for (const QString& formula : {oracle, common::defaultBalanceFormula(), QString()}) {
        for (const auto& c : cases)
            EXPECT_TRUE(gives(formula, QString::fromLatin1(c.nsebal1), QString::fromLatin1(c.balance))) << formula.toStdString() << " at " << c.nsebal1;
    }
}

TEST_F(BalanceFormulaOnTheServer, DecodeMatchesAsOracleDoes) {
    // In the nested formula SIGN(FOBAL1) is 1, so the inner DECODE decides: NSEBAL1 4 gives 1 and
    // 6 gives 2, and the string's length adds 3.
    const struct {
        const char* formula;
        const char* nsebal1;
        const char* value;
    } cases[] = {
        // A null search value finds a null expression; no match and no default gives null.
        {"DECODE(NSEBAL1, NULL, -1, NSEBAL1)", "", "-1"},
        {"DECODE(NSEBAL1, NULL, -1, NSEBAL1)", "7", "7"},
        {"decode(NSEBAL1, 1, 10, 2, 20)", "2", "20"},
        {"decode(NSEBAL1, 1, 10, 2, 20)", "3", ""},
        // Nested, with brackets and a quoted comma among the arguments.
        {"DECODE(SIGN(FOBAL1), 1, DECODE ( SIGN(NSEBAL1 - 5), -1, 1, 2 ), 3) + length('a,b')", "4", "4"},
        {"DECODE(SIGN(FOBAL1), 1, DECODE ( SIGN(NSEBAL1 - 5), -1, 1, 2 ), 3) + length('a,b')", "6", "5"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(gives(QString::fromLatin1(c.formula), QString::fromLatin1(c.nsebal1), QString::fromLatin1(c.value)))
            << c.formula << " at " << c.nsebal1;
}

}  // namespace
