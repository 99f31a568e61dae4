/*
 * Checks the contract rules on small inputs: building and splitting contract names, reading
 * exchange codes, dates and numbers, and finding closing prices. The plain TEST cases need no
 * database, while the PriceLookup tests insert their own price rows through ContractsDb. The rule
 * that matches a price to a position exists both as a function, closingPrice, and as SQL text,
 * priceJoinCondition. One test runs both over the same rows, so a change to one has to be made to
 * the other.
 */
#include <gtest/gtest.h>

#include "common/text/number_text.h"
#include "contracts_fixture.h"
#include "masters/contracts/rules/contract_rules.h"
#include "platform/db/db.h"

using namespace contracts;

// The parts are found by position, not by separators: six characters of type in front, nine of
// expiry at the end, and the symbol is what remains. OPTSTKM&M26MAR2009 has 18 characters, which
// leaves three for M&M.
TEST(ContractName, BuildsAndTakesApartByPosition) {
    EXPECT_EQ(contractName("FUTIDX", "NIFTY", QDate(2010, 1, 28)), "FUTIDXNIFTY28JAN2010");
    const QString name = contractName("OPTSTK", "M&M", QDate(2009, 3, 26));
    EXPECT_EQ(name, "OPTSTKM&M26MAR2009");
    const ContractParts p = splitContractName(name);
    EXPECT_EQ(p.instrumentType, "OPTSTK");
    EXPECT_EQ(p.symbol, "M&M");
    EXPECT_EQ(p.expiry, "26MAR2009");
    // The day is padded to two digits; a one-digit day would shorten the expiry to eight
    // characters and shift the split.
    EXPECT_EQ(expiryText(QDate(2021, 12, 5)), "05DEC2021");
}

// BFO and BSLB share the letter B, so a letter cannot be turned back into one exchange code.
TEST(ExchangeCodes, EmptyCountsAsNfoAndLettersAreFirstCharacters) {
    const struct {
        const char* code;
        const char* exchange;
        const char* letter;
    } cases[] = {{"", "NFO", "N"}, {"NFO", "NFO", "N"}, {"BFO", "BFO", "B"}, {"BSLB", "BSLB", "B"},
                 {"MFO", "MFO", "M"}, {"SLB", "SLB", "S"}, {"DEBT", "DEBT", "D"}};
    for (const auto& c : cases) {
        EXPECT_EQ(exchangeCode(c.code), c.exchange) << c.code;
        EXPECT_EQ(exchangeLetter(c.code), c.letter) << c.code;
    }
}

TEST(FileDates, ReadEveryFormOfTheExchangeFiles) {
    const struct {
        const char* text;
        // An empty QDate is null and marks text that must be refused: an impossible day, an
        // unknown month, no text, or the year in front. Two null dates compare equal, so the same
        // check serves both outcomes.
        QDate date;
    } cases[] = {{"25-Mar-2021", {2021, 3, 25}}, {"25-MAR-2021", {2021, 3, 25}}, {"5-mar-2021", {2021, 3, 5}},
                 {"25MAR2021", {2021, 3, 25}},   {"25 Mar 2021", {2021, 3, 25}}, {"25-Mar-21", {2021, 3, 25}},
                 {"25-03-2021", {2021, 3, 25}},  {"25/03/2021", {2021, 3, 25}},  {"31-Feb-2021", {}},
                 {"25-Mxr-2021", {}},            {"", {}},                        {"2021-03-25", {}}};
    for (const auto& c : cases) EXPECT_EQ(readFileDate(c.text), c.date) << c.text;
}

// The number a field of an exchange file begins with, blanks inside it ignored; a whole field is
// a number by the one number rule.
TEST(FileNumbers, LeadingNumberAndStrictNumber) {
    // The line holds only a view of the field, which stays valid because the caller's string
    // outlives the call. Without a leading number the result is "0", so "x1" and an empty field
    // are not errors here, whereas readNumber refuses an empty field and "12a".
    const auto leading = [](const QString& field) { return leadingField(TextLine(1, {QStringView(field)}), 0, "price", 10); };
    EXPECT_EQ(leading("12.5abc"), "12.5");
    EXPECT_EQ(leading(" 1 0"), "10");
    EXPECT_EQ(leading(""), "0");
    EXPECT_EQ(leading("x1"), "0");
    QString n;
    EXPECT_TRUE(common::readNumber(" 121.35 ", &n));
    EXPECT_EQ(n, "121.35");
    // The target may be null here, as the text is refused and there is no number to hand back.
    EXPECT_FALSE(common::readNumber("", nullptr));
    EXPECT_FALSE(common::readNumber("12a", nullptr));
}

class PriceLookup : public ContractsDb {};

TEST_F(PriceLookup, FuturesMatchFxOrNoneAndEmptyExchangeIsNfo) {
    const QDate day(2021, 3, 15);
    // The rows store a future in both ways in use: option type NULL or 'FX', and strike 0 or NULL.
    // The first also has a NULL exchange, which counts as NFO.
    exec(QStringLiteral("INSERT INTO %1 (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXCHANGE) VALUES "
                        "(?, 'FUTIDXNIFTY25MAR2021', 0, NULL, 14510.25, NULL), "
                        "(?, 'OPTIDXNIFTY25MAR2021', 14500, 'CE', 121.35, 'NFO'), "
                        "(?, 'FUTSTKINFY25MAR2021', NULL, 'FX', 1380.4, 'BFO')")
             .arg(t("FODAILYPRICE")),
         {day, day, day});
    // Strike and price pass through as text and Decimal, so the comparison is exact and free of
    // floating point rounding.
    const auto price = [&](const char* name, const char* strike, const char* opt, const char* exch) {
        return decimalText(closingPrice(db(), owner(), day, name, db::decimalFromText(strike), opt, exch));
    };
    EXPECT_EQ(price("FUTIDXNIFTY25MAR2021", "0", "FX", "NFO"), "14510.25");
    EXPECT_EQ(price("FUTIDXNIFTY25MAR2021", "0", "", ""), "14510.25");
    EXPECT_EQ(price("FUTIDXNIFTY25MAR2021", "0", "FX", "BFO"), "0");
    // Strike 0 and an empty option type find the row stored with a NULL strike and 'FX'.
    EXPECT_EQ(price("FUTSTKINFY25MAR2021", "0", "", "BFO"), "1380.4");
    EXPECT_EQ(price("OPTIDXNIFTY25MAR2021", "14500", "CE", "NFO"), "121.35");
    // Options must match in type and strike: the stored 14500 CE answers neither for 14500 PE nor
    // for 14600 CE.
    EXPECT_EQ(price("OPTIDXNIFTY25MAR2021", "14500", "PE", "NFO"), "0");
    EXPECT_EQ(price("OPTIDXNIFTY25MAR2021", "14600", "CE", "NFO"), "0");

    // The same rule as a join: a position without a price is valued at 0, not left out.
    exec(QStringLiteral("INSERT INTO %1 (TRADE_DATE, SECURITYNAME, STRIKEPRICE, OPTIONTYPE, EXCHANGE) VALUES "
                        "(?, 'FUTIDXNIFTY25MAR2021', 0, 'FX', 'NFO'), (?, 'OPTIDXNIFTY25MAR2021', 14500, 'PE', NULL)")
             .arg(t("SLBTRNMAST")),
         {day, day});
    // The condition belongs in the ON part of a LEFT JOIN. The PE position has no price, so its
    // row survives with a NULL that coalesce turns into 0; in a WHERE clause the same condition
    // would drop it.
    EXPECT_EQ(rows(QStringLiteral("SELECT t.SECURITYNAME, trim_scale(coalesce(p.CLOSPRICE, 0)) FROM %1 t LEFT JOIN %2 p ON %3 "
                                  "ORDER BY 1")
                       .arg(t("SLBTRNMAST"), t("FODAILYPRICE"), priceJoinCondition("p", "t", "t.TRADE_DATE"))),
              (QStringList{"FUTIDXNIFTY25MAR2021|14510.25", "OPTIDXNIFTY25MAR2021|0"}));
}

// Prices by symbol are stored under the exchange letter, with NULL for NFO, so BSLB finds the row
// marked 'B'. Unlike closingPrice, which gives 0, symbolClose reports a missing price by returning
// false.
TEST_F(PriceLookup, SymbolClosesByLetter) {
    const QDate day(2021, 3, 25);
    exec(QStringLiteral("INSERT INTO %1 (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) VALUES (?, 'NIFTY', 14500, NULL), "
                        "(?, 'SENSEX', 50000, 'B')")
             .arg(t("FOSYMBOLCLOSPRICE")),
         {day, day});
    db::Decimal close;
    EXPECT_TRUE(symbolClose(db(), owner(), day, "NIFTY", "NFO", &close));
    EXPECT_EQ(decimalText(close), "14500");
    EXPECT_FALSE(symbolClose(db(), owner(), day, "NIFTY", "BFO", &close));
    EXPECT_TRUE(symbolClose(db(), owner(), day, "SENSEX", "BSLB", &close));
}
