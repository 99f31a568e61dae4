// The narration classifier: every rule, and the first-word traps between them.
#include <gtest/gtest.h>

#include "holdings/depository/narration.h"
#include "narration_text.h"

namespace {

using depositorytest::place;

// Flattens one classification into a single string, so that a table row can state the whole result
// and an unwanted extra value shows up as well as a missing one. Seven fields joined by '|' give
// six bars whatever is empty: "044||||||" is a code with six empty fields behind it. A null and an
// empty QString join alike, so the two cannot be told apart here.
QString outcome(const QString& narration, const char* indicator) {
    // The indicator goes in unchecked, so the table can also pass "X", which is neither credit nor
    // debit, to show which rules need the indicator and which decide from the text alone.
    const auto r = depository::ClassifyNarration(narration, QLatin1String(indicator));
    // The order here is the contract with the expected strings below. Moving or adding a field
    // shifts the columns of the whole table.
    return QStringList{r.code, r.settlementNo, r.marketType, r.dpId, r.clientId, r.reference, r.corporateAction}.join('|');
}

// Each row builds a narration, classifies it and compares all seven fields. In the first row
// "OF-CR TD:" fills positions 1 to 9, so REF123 follows at 10; the 13 characters at 48 yield the
// settlement 7890123, their last seven. place() cuts the text at each new position, so parts must
// be listed in ascending order, and an overlap overwrites: "CA-Commodities Revalidation" is 27
// characters long and loses its last letter to the blank placed at 27.
TEST(ClassifyNarration, EveryRuleCutsItsValues) {
    // Exactly 19 characters, the length the pledge rule reads from the end: "ID " takes three,
    // IN300007 eight and 12345678 eight. Lengthening or shortening this text would move both ids.
    const QString pledgeTail = QStringLiteral("ID IN30000712345678");
    // The rows are independent, so their order carries no meaning. Several come in pairs that
    // differ in one thing, such as the indicator, a hyphen or a longer first word, and prove a
    // rule only together; keep both halves when changing one.
    const struct {
        QString narration;
        // "C", "D" or the unknown "X". With "X", OF-DR gets no code while ON-DR still gets 042, so
        // a fallback in one rule must not be carried over to the other.
        const char* indicator;
        // An empty client id and 00000000 are different results: an unrecognised text leaves the
        // id empty, while many rules set the zeros. The market type starts as 00, which is why it
        // appears even where nothing matched.
        const char* expected;  // code|settlement|market|dp id|client id|reference|word
    } cases[] = {
        // Off-market: the settlement at 48, the ids only with "TX:", the reference only with "TD:".
        {place({{1, "OF-CR TD:"}, {10, "REF123"}, {23, "TX:"}, {27, "IN300001"}, {35, "12345678"}, {48, "1234567890123"}}), "C",
         "044|7890123|00|IN300001|12345678|REF123|"},
        {place({{1, "OF-DR"}, {48, "1234567890123"}}), "D", "042|7890123|00||||"},
        {place({{1, "OF-DR"}, {48, "1234567890123"}}), "X", "|7890123|00||||"},
        {place({{1, "AC Transfer"}, {17, "R00001"}, {27, "IN300002"}, {35, "87654321"}}), "D", "042||00|IN300002|87654321|R00001|"},
        // "A Transfer": the text decides, not the indicator.
        {place({{1, "A Transfer - CR"}, {17, "RF000001"}, {26, "IN300003"}, {34, "11112222"}}), "D",
         "044||00|IN300003|11112222|RF000001|"},
        {place({{1, "A Transfer - DR"}, {17, "RF000001"}}), "C", "042||00|||RF000001|"},
        // On-market: a 13-character settlement id at 48; 40 characters leave the market type empty.
        {place({{1, "ON-CR"}, {48, "IN12NR2026001"}}), "C", "044|2026001|NR||||"},
        {place({{1, "ON-CR"}, {40, "X"}}), "C", "044||||||"},
        {place({{1, "ON-DR"}, {48, "IN12NR2026001"}}), "X", "042|2026001|NR||||"},
        // NSCCL alone reads at 17, 38, 46, 54; a longer first word at 41, 10, 22; never rule "NSC".
        {place({{1, "NSCCL"}, {17, "2026123"}, {38, "IN001002"}, {46, "12345678"}, {54, "REF00001"}}), "C",
         "044|2026123|00|IN001002|12345678|REF00001|"},
        {place({{1, "NSCCL-CR"}, {10, "IN001002"}, {22, "REF00002"}, {41, "2026124"}}), "D",
         "042|2026124|00|IN001002|00000000|REF00002|"},
        {place({{1, "NSPCL-CR"}, {10, "IN001003"}, {22, "REF00003"}, {41, "2026124"}}), "X", "042|2026124|00|IN001003|00000000|REF00003|"},
        {QStringLiteral("NSC-CR SETT N2026125 IN300004"), "D", "062|2026125|00|IN300004|00000000|999999|"},
        {QStringLiteral("BSE-DR XX"), "C", "052||00||00000000|999999|"},
        {QStringLiteral("SETTLEMENT-DR SETT N2026126 IN300005"), "C", "071|2026126|00|IN300005|00000000|999999|"},
        {QStringLiteral("SETTLEMENT-CR SETT 1234567890123"), "C", "076|7890123|00||00000000|999999|"},
        {place({{1, "INI-CR"}, {27, "REF00003"}}), "C", "082||00||00000000|REF00003|"},
        {place({{1, "INI-DR"}, {27, "REF00003"}}), "D", "071||00||00000000|REF00003|"},
        // Inter-depository: NR, RM and TT give market types; anything else keeps the counter client.
        {place({{1, "INTDEP-CR"}, {11, "1234567890123456"}, {34, "IN300006"}, {43, "NR00002026127"}}), "C",
         "204|2026127|13|IN300006|00000000|1234567890123456|IN300006"},
        {place({{1, "INTDEP-DR"}, {11, "12345678"}, {34, "IN300006"}, {43, "RM2026128"}}), "D",
         "201|2026128|05|IN300006|00000000|12345678|IN300006"},
        {place({{1, "INTDEP-DR"}, {34, "IN300006"}, {43, "TT2026129"}}), "D", "201|2026129|16|IN300006|00000000||IN300006"},
        {place({{1, "INTDEP-CR"}, {34, "IN300006"}, {43, "12345678"}}), "C", "204||00|IN300006|12345678||IN300006"},
        {place({{1, "INTDEP-CR"}, {34, "IN300006"}}), "C", "204||00|IN300006|00000000||IN300006"},
        // Pledges: the ids from the last 19 characters, the reference after ":".
        {place({{1, "Pledge Setup :REF00004"}, {40, "ID IN30000712345678"}}), "C", "||00|IN300007|12345678|REF00004|"},
        {QStringLiteral("Pledge Accept :REF00004 ") + pledgeTail, "D", "093||00|IN300007|12345678|REF00004|"},
        {QStringLiteral("Unpledge Accept REF00004XXXXXXXXXXXXXXXXXXX"), "C", "091||00|||Unpledge|"},
        {QStringLiteral("Confiscate Accept :R1"), "C", "093||00|||R1|"},
        // Corporate actions: the word and the reference whatever the indicator.
        {place({{1, "Bonus"}, {27, "REF00005"}}), "X", "||00||00000000|REF00005|Bonus"},
        {place({{1, "CA-Call"}, {27, "REF00005"}}), "C", "082||00||00000000|REF00005|Bonus"},
        {place({{1, "CA-Capital Reduction"}, {27, "REF00005"}}), "D", "090||00||00000000|REF00005|redem"},
        {place({{1, "Conversion"}, {27, "REF00005"}}), "C", "082||00||00000000|REF00005|CONVER"},
        {place({{1, "CA-Merge"}, {27, "REF00005"}}), "D", "090||00||00000000|REF00005|Merger"},
        {place({{1, "Split"}, {27, "REF00006"}, {40, "Pledge Balance"}}), "C", "093||00|||REF00006|"},
        {place({{1, "Split"}, {27, "REF00006"}, {40, "Pledge Balance"}}), "D", "083||00||00000000|REF00006|Merger"},
        {place({{1, "CA-Split"}, {27, "REF00006"}}), "C", "082||00||00000000|REF00006|Merger"},
        {place({{1, "Split"}, {27, "REF00006"}}), "X", "||00||||"},
        {place({{1, "CA-Consolidation"}, {27, "REF00007"}}), "C", "082||00||00000000|REF00007|Rearr"},
        {place({{1, "OVERDUE"}, {27, "REF00007"}}), "D", "083||00||00000000||Rearr"},
        {QStringLiteral("NCDEX PAYIN"), "C", "099||00||00000000||"},
        {QStringLiteral("NCDEX PAYIN"), "X", "||00||00000000||"},
        {place({{1, "Call Money"}, {27, "REF00008"}}), "X", "082||00||00000000|REF00008|Call"},
        // Remat in small letters; joined by a blank it gets no code.
        {QStringLiteral("remat-confirm REF00009"), "C", "022||00||00000000|REF00009|"},
        {QStringLiteral("REMAT-SETUP   REF00009"), "C", "021||00||00000000|REF00009|"},
        {QStringLiteral("remat confirm REF00009"), "C", "||00||00000000|REF00009|"},
        {QStringLiteral("DEMAT REF00010Setup - Cr Pending Verification"), "C", "011||00||00000000|REF00010|Demat"},
        {QStringLiteral("demat REF00010 close - cr confirmed balance "), "C", "012||00||00000000|REF00010|Demat"},
        {QStringLiteral("DEMAT REF00010 Something else"), "C", "||00||00000000|REF00010|Demat"},
        {place({{1, "EP-DR"}, {11, "REF011"}, {23, "IN300008"}, {31, "87654321"}, {41, "2026130"}}), "D",
         "175|2026130|00|IN300008|87654321|REF011|"},
        {place({{1, "CA-Commodities Revalidation"}, {27, " REF0012"}}), "C", "300||00||00000000|REF0012|"},
        // Nothing recognised: every starting value.
        {QStringLiteral("Something else"), "C", "||00||||"},
        {QString(), "D", "||00||||"},
        {QStringLiteral(" OF-CR leading blank"), "C", "||00||||"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all failing rows. Some
    // narrations occur twice with different indicators, such as NCDEX PAYIN with C and X; the
    // printed expected string then tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.narration, c.indicator), QLatin1String(c.expected)) << c.narration.toStdString();
}

}  // namespace
