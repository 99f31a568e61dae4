// The frame's rules without a database: dates of the files, the numeric rules, the splitting of a
// line and the FT strike.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "posting/files/file_frame.h"
#include "posting/files/position_files.h"

using namespace posting;

// Calls the parsing functions directly with tables of texts and wanted results, so a new rule is
// usually one more row. The dates here mark a refusal by an invalid QDate, and the numbers below
// by a null pointer. Later tests move from single texts to whole lines: splitting them, then
// reading numbered fields that throw a refusal naming line, field and reason. The last two check
// plain functions from text to text and from exchange code to layout.
TEST(FileDates, EachFormReadsItsTextsInAnyCaseAndNothingElse) {
    struct Case {
        const char* text;
        DateForm form;
        QDate want;  // invalid: refused
    };
    // The two forms of eight digits are never guessed from one another: 20261216 read day first
    // would have month 26, and 16122026 read year first would have month 20, so both are refused.
    // 31-FEB-2026 has the right shape and fails on the calendar.
    const Case cases[] = {
        {"28-DEC-2026", DateForm::DayMonYear, {2026, 12, 28}},
        {"28-Dec-2026", DateForm::DayMonYear, {2026, 12, 28}},
        {" 05mar2019 ", DateForm::DayMonYear, {2019, 3, 5}},
        {"05MAR2019", DateForm::DayMonYear, {2019, 3, 5}},
        {"31-FEB-2026", DateForm::DayMonYear, {}},
        {"28-12-2026", DateForm::DayMonYear, {}},
        {"28-DEC-26", DateForm::DayMonYear, {}},
        {"16122026", DateForm::DayMonthYear, {2026, 12, 16}},
        {"20261216", DateForm::DayMonthYear, {}},
        {"1612202", DateForm::DayMonthYear, {}},
        {"20261216", DateForm::YearMonthDay, {2026, 12, 16}},
        {"16122026", DateForm::YearMonthDay, {}},
        {"28-12-2026", DateForm::DayFirst, {2026, 12, 28}},
        {"28/12/2026", DateForm::DayFirst, {2026, 12, 28}},
        {"28-dec-2026", DateForm::DayFirst, {2026, 12, 28}},
        {"28DEC2026", DateForm::DayFirst, {2026, 12, 28}},
        {"", DateForm::DayFirst, {}},
        {"x", DateForm::DayFirst, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fileDate(QString::fromLatin1(c.text), c.form), c.want) << c.text;
}

TEST(FileNumbers, TheThreeRulesDecideAlikeForEveryText) {
    struct Case {
        const char* text;
        const char* leading;  // "read as a number"
        const char* plain;    // "passed unchanged"; nullptr: refused
        const char* orEmpty;  // empty allowed; nullptr: refused
    };
    // Leading takes the number at the start and falls back to 0, so 1e3 gives 1 and x12 gives 0.
    // The other two want the whole text to be a number and part ways only on empty or blank text.
    // Accepted numbers come out in one form: +007. becomes 7 and -0 becomes 0.
    const Case cases[] = {
        {"12", "12", "12", "12"},
        {" -3.50 ", "-3.5", "-3.5", "-3.5"},
        {"+007.", "7", "7", "7"},
        {".5", "0.5", "0.5", "0.5"},
        {"", "0", nullptr, ""},
        {"  ", "0", nullptr, ""},
        {"12x", "12", nullptr, nullptr},
        {"x12", "0", nullptr, nullptr},
        {"1e3", "1", nullptr, nullptr},
        {"1 2", "1", nullptr, nullptr},
        {"-0", "0", "0", "0"},
        {"-", "0", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        QString out;
        ASSERT_TRUE(numberText(t, Num::Leading, &out)) << c.text;
        EXPECT_EQ(out, QLatin1String(c.leading)) << c.text;
        // out is shared by the three calls, so its text is compared only after a call that
        // accepted; what a refusal leaves in it is not part of the rule.
        EXPECT_EQ(numberText(t, Num::Plain, &out), c.plain != nullptr) << c.text;
        if (c.plain) {
            EXPECT_EQ(out, QLatin1String(c.plain)) << c.text;
        }
        EXPECT_EQ(numberText(t, Num::PlainOrEmpty, &out), c.orEmpty != nullptr) << c.text;
        if (c.orEmpty) {
            EXPECT_EQ(out, QLatin1String(c.orEmpty)) << c.text;
        }
    }
}

TEST(FileLines, SplitAtEveryCommaKeepingQuotesAndBlanksAndSkipBlankLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four lines in one write: one with a quoted comma and a trailing comma, an empty one, one of
    // blanks, and one with a byte outside ASCII. The comma after \xe9 also ends the escape; a
    // letter from a to f there would be read as part of it.
    f.write("a,\"b,c\", d ,\r\n\r\n   \n\xe9,x\n");
    f.close();
    LineFile file(path);
    ASSERT_TRUE(file.next());
    EXPECT_EQ(file.line().number, 1);
    // Quotes do not protect a comma, so "b,c" counts as two fields, and the comma at the end opens
    // an empty fifth.
    ASSERT_EQ(file.line().size(), 5);
    EXPECT_EQ(file.line().field(2), QLatin1String("\"b"));
    EXPECT_EQ(file.line().field(4), QLatin1String(" d "));
    EXPECT_EQ(file.line().field(5), QLatin1String(""));
    // Fields count from 1, and one past the end reads as empty instead of failing. A missing field
    // thus looks like an empty one, which is why a layout has to check its field count separately.
    EXPECT_TRUE(file.line().field(9).isEmpty());
    ASSERT_TRUE(file.next());
    EXPECT_EQ(file.line().number, 4);  // the blank lines were passed over, their numbers kept
    // The byte becomes the character of the same code, as in Latin-1; read as UTF-8 it would be
    // invalid.
    EXPECT_EQ(file.line().field(1), QString(QChar(0xe9)));
    EXPECT_FALSE(file.next());
}

TEST(FileRefusals, NameTheLineTheFieldAndTheReason) {
    FileLine l;
    l.number = 7;
    l.text = "a,12x,ABCDEFG";
    // Fields are cut from text only when split() runs, so a line filled by hand needs it after
    // each change of text, as again below.
    l.split();
    auto refusal = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const common::Refusal& r) {
            return r.text();
        }
        return QString();
    };
    EXPECT_TRUE(refusal([&] { number(l, 2, Num::Plain, 0, "quantity"); }).startsWith("Line 7, field 2 (quantity): \"12x\" is not a number"));
    EXPECT_TRUE(refusal([&] { rawText(l, 3, 6, "instrument type"); }).startsWith("Line 7, field 3 (instrument type): longer than 6"));
    EXPECT_TRUE(refusal([&] { requireFields(l, 37); }).startsWith("Line 7: 3 fields where the layout needs 37"));
    // The same 12x that Plain refused goes through as 12 here, and the 0 sets no limit on its
    // digits.
    EXPECT_TRUE(refusal([&] { number(l, 2, Num::Leading, 0, "qty"); }).isEmpty());
    l.text = "a,123.5,x";
    l.split();
    // With the limit at 2 the text 123.5 is refused although it has a single decimal, so the limit
    // is not one on decimals.
    EXPECT_TRUE(refusal([&] { number(l, 2, Num::Plain, 2, "qty"); }).contains("more than 2 digits"));
}

TEST(FtStrike, TwoPlacesWithoutALeadingZero) {
    // 2500.125 is an exact half in binary and must go up to 2500.13; rounding halves to even would
    // give 2500.12. The sign stays in front when the zero is dropped, as in -.50.
    const std::pair<const char*, const char*> cases[] = {
        {"1500", "1500.00"}, {"0", ".00"}, {"0.5", ".50"}, {"-0.5", "-.50"}, {"2500.125", "2500.13"}};
    for (const auto& [in, want] : cases) EXPECT_EQ(ftStrike(QLatin1String(in)), QLatin1String(want)) << in;
}

TEST(PositionDispatch, TheExchangeCodeChoosesTheReaderExactly) {
    EXPECT_EQ(positionLayout("BFO"), PositionLayout::Bse);
    EXPECT_EQ(positionLayout("MFO"), PositionLayout::Mfo);
    EXPECT_EQ(positionLayout("BCOM"), PositionLayout::Bcom);
    EXPECT_EQ(positionLayout("NCOM"), PositionLayout::Ncom);
    // Ps03 is the fallback for any code without its own reader, including the empty one. Case
    // counts, so bfo lands here and not at Bse.
    for (const char* e : {"DEBT", "NFO", "", "bfo"}) EXPECT_EQ(positionLayout(e), PositionLayout::Ps03) << e;
}
