/*
 * Checks the building of settlement numbers as plain strings, without a database. A calendar code
 * gives two letters, which are followed by the end of the exchange's number; the same form is then
 * split into its parts and built for reverse settlements.
 */
#include <gtest/gtest.h>

#include "masters/settlement/settlement_number.h"

using namespace settlement;

TEST(SettlementNumber, CalendarCodesGiveStationTypeAndLastFourDigits) {
    struct Case {
        CalendarExchange exchange;
        const char* code;
        const char* number;
        const char* settNo;
    };
    // Q gives SQ and both N and L give SL, while a BSE code drops its first letter, so SLA gives
    // LA. A number shorter than four digits is taken whole: 123 becomes SL123.
    const Case cases[] = {
        {CalendarExchange::Nse, "Q", "2019123", "SQ9123"},   {CalendarExchange::Nse, "N", "2019123", "SL9123"},
        {CalendarExchange::Nse, "L", "2019123", "SL9123"},   {CalendarExchange::Bse, "SLA", "2019123", "LA9123"},
        {CalendarExchange::Bse, "SLB", "2019123", "LB9123"}, {CalendarExchange::Bse, "SLR", "2019123", "LR9123"},
        {CalendarExchange::Bse, "SLR", "2020456", "LR0456"}, {CalendarExchange::Nse, "N", "123", "SL123"},
        // Another exchange's code, or a code that differs in case or by blanks, is not one of them.
        {CalendarExchange::Nse, "SLA", "2019123", ""},       {CalendarExchange::Bse, "Q", "2019123", ""},
        {CalendarExchange::Nse, "n", "2019123", ""},         {CalendarExchange::Bse, "SLA ", "2019123", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalendarSettNo(c.exchange, c.code, c.number), c.settNo) << c.code << " " << c.number;
}

TEST(SettlementNumber, SplitsBackIntoItsParts) {
    const QString no = ComposeSettNo("S", "L", "1234");
    EXPECT_EQ(no, "SL1234");
    const SettNoParts p = SplitSettNo(no);
    EXPECT_EQ(p.station, "S");
    EXPECT_EQ(p.type, "L");
    EXPECT_EQ(p.number, "1234");
}

TEST(SettlementNumber, ReverseSettlementTakesTheLastFourCharacters) {
    // The length of the number does not matter: seven digits end in 9123 and eight in 0123, whose
    // leading zero is kept.
    EXPECT_EQ(ReverseSettNo("2019123"), "SR9123");
    EXPECT_EQ(ReverseSettNo("20190123"), "SR0123");
}
