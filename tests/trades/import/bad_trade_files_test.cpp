// Trade files with lines that cannot be booked: each refused with its line, field and reason
// before anything is staged or any contract made; repeats inside one file; the day lock taken
// before the file is read.
#include <gtest/gtest.h>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/import/trade_file_lines.h"

namespace {

using namespace importtest;

// Feeds damaged copies of two good trade files to the import and checks both the refusal text and
// that the tables stay empty. line() and replace() build an edit of the whole file text, refusal()
// writes the edited copy, imports it and returns what happened as text, and expectNothingKept()
// counts the rows afterwards. The large tests run these steps over a table of BadLine cases. Cases
// share one database without a reset, so each relies on the one before having left nothing behind.
class BadTradeFiles : public TradeFileSuite {
protected:
    // The text of the refusal of an import of the edited file, or what went wrong instead.
    static QString refusal(const QString& fixtureName, const std::function<QString(QString)>& edit, bool slb = true) {
        ui::Recorder boxes;
        try {
            run(fields(file(fixtureName, edit), trades::TradeFileType::FtpFile, slb));
            // An accepted file and an error of another kind each return a text of their own, so a
            // failed comparison shows what happened in place of the refusal.
            return QStringLiteral("(imported)");
        } catch (const common::Refusal& r) {
            return r.text();
        } catch (const std::exception& e) {
            return QStringLiteral("(error) ") + QString::fromUtf8(e.what());
        }
    }
    // Line n of the file (from 1) changed.
    static std::function<QString(QString)> line(int n, const std::function<QString(QString)>& change) {
        // The number and the change are captured by value, because the edit is stored in a table
        // and called long after this function has returned. Splitting at the line feed leaves a
        // carriage return at the end of its line, and joining restores the text exactly. The line
        // n must exist.
        return [n, change](QString text) {
            QStringList lines = text.split('\n');
            lines[n - 1] = change(lines[n - 1]);
            return lines.join('\n');
        };
    }
    // Replaces each occurrence on that line, so the searched text includes neighbouring commas to
    // hit one field only. If it is not found the file stays good, and the case fails with
    // "(imported)".
    static std::function<QString(QString)> replace(int n, const QString& from, const QString& to) {
        return line(n, [from, to](QString l) { return l.replace(from, to); });
    }
    // Looks at the day tables of both segments, whichever was imported, as well as the trade book
    // and the contracts.
    void expectNothingKept(const char* what) {
        EXPECT_EQ(rows("SLBFO16122026"), 0) << what;
        EXPECT_EQ(rows("FO16122026"), 0) << what;
        EXPECT_EQ(rows("SLBTRNMAST"), 0) << what;
        EXPECT_EQ(rows("CONTRACTS"), 0) << what;
    }
};

// The edit receives the text of the whole file, not of one line, so a case can also append a line
// or change all of them.
struct BadLine {
    const char* what;
    std::function<QString(QString)> edit;
    QString refusal;  // the refusal begins with it
};

TEST_F(BadTradeFiles, EachBadSlbLineIsRefusedWithItsLineAndFieldAndNothingIsKept) {
    transferAtOnce();
    // Made from a QChar because a string literal converted as a C string would end at the NUL.
    const QString nul = QString(QChar(0));
    const std::vector<BadLine> cases = {
        {"a repeat with other values",
         [](QString s) { return s + "1001,11,INFY,1,30 Dec 2026,,,,1,U1,,1,100,12.60,,C1,12345,,,,16 Dec 2026 10:00:07,,5001,,16 Dec 2026 09:59:00\r\n"; },
         "Line 7, field 1 (trade number): the trade 1001 (status 11, buy) is also on line 1 with other values. Nothing was imported."},
        {"a negative quantity with side 1", replace(1, ",1,100,12.50,", ",1,-100,12.50,"),
         "Line 1, field 13 (quantity): -100 is negative: quantities are unsigned, the side gives the direction. Nothing was imported."},
        {"a quantity of 0", replace(2, ",2,50,12.50,", ",2,0,12.50,"), "Line 2, field 13 (quantity): the quantity is 0. Nothing was imported."},
        {"a quantity of ten digits", replace(2, ",2,50,12.50,", ",2,1000000000,12.50,"),
         "Line 2, field 13 (quantity): \"1000000000\" is more than the trade book takes (at most 999999999). Nothing was imported."},
        {"side 9", replace(1, ",U1,,1,100,", ",U1,,9,100,"),
         "Line 1, field 12 (side): \"9\" is no side (1 buy, 2 sell, 3 recall, 4 repay). Nothing was imported."},
        {"a line that stops before its trade date", line(3, [](QString l) { return l.section(',', 0, 19); }),
         "Line 3, field 21 (trade date): missing: the line has 20 fields. Nothing was imported."},
        {"31 February as the expiry", replace(2, "30 DEC 2026", "31 FEB 2027"),
         "Line 2, field 5 (expiry date): \"31 FEB 2027\" is not a date. Nothing was imported."},
        {"31 February as the trade date", replace(4, "16 Dec 2026 10:00:04", "31 Feb 2026 10:00:04"),
         "Line 4, field 21 (trade date): \"31 Feb 2026 10:00:04\" does not begin with a date. Nothing was imported."},
        {"a line of the next day", replace(5, "16 Dec 2026 10:00:05", "17 Dec 2026 10:00:05"),
         "Line 5, field 21 (trade date): \"17 Dec 2026 10:00:05\" is of another day than the trade date 16-12-2026. Nothing was imported."},
        {"a trade number in text", replace(3, "1003,", "10O3,"), "Line 3, field 1 (trade number): \"10O3\" is not a trade number. Nothing was imported."},
        {"an order number in text", replace(4, ",5004,", ",50-4,"), "Line 4, field 23 (order number): \"50-4\" is not an order number. Nothing was imported."},
        {"a NUL byte", replace(4, ",TCS,", ",T" + nul + "CS,"), "Line 4, field 3 (symbol): it holds a control character. Nothing was imported."},
        {"a quote in the symbol", replace(3, ",TCS,", ",TCS'1;--,"),
         "Line 3, field 3 (symbol): \"TCS'1;--\" holds a character that no exchange symbol has. Nothing was imported."},
        {"a blank inside the symbol", replace(3, ",TCS,", ",T CS,"),
         "Line 3, field 3 (symbol): \"T CS\" holds a character that no exchange symbol has. Nothing was imported."},
        {"a quantity in text (the loader's own refusal)", replace(2, ",50,12.50,", ",5x,12.50,"), "import Aborted\n\nLine 2, field 13 (quantity): "},
        {"no line with its user id", [](QString s) { return s.replace(",U1,,", ",,,"); },
         "Line 1, field 10 (user id): it is empty, as on every line of the file: a line is imported only with the user id of its dealer terminal. "
         "Nothing was imported."},
        {"a trade status of three characters", replace(3, "1003,11,", "1003,111,"),
         "Line 3, field 2 (trade status): \"111\" has 3 characters; the trade book takes at most 2. Nothing was imported."},
        {"a trade time with tenths", replace(4, "16 Dec 2026 10:00:04", "16 Dec 2026 10:00:04.5"),
         "Line 4, field 21 (trade date): its time \"10:00:04.5\" has 10 characters; the trade book takes at most 8. Nothing was imported."},
        {"an order time with tenths", line(2, [](QString l) { return l.replace("09:59:00", "09:59:00.5"); }),
         "Line 2, field 25 (order date): its time \"09:59:00.5\" has 10 characters; the trade book takes at most 8. Nothing was imported."},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = refusal("slb_trades.txt", c.edit);
        // Only the beginning is compared: the case with a quantity in text gives just the start of
        // its message, as the rest is the loader's own wording.
        EXPECT_TRUE(text.startsWith(c.refusal)) << text.toStdString();
        expectNothingKept(c.what);
    }
}

// The message must stay readable however long the field is: it names line and field, shows a
// beginning and gives the length. Both a text field and a number field are tried, as each has its
// own check.
TEST_F(BadTradeFiles, ATenMegabyteLineIsShownByItsBeginningAndLength) {
    const QString huge(10 * 1024 * 1024, QLatin1Char('A'));
    for (const auto& [what, edit, field] : std::vector<std::tuple<const char*, std::function<QString(QString)>, QString>>{
             {"in the symbol", replace(2, "\"INFY\"", "\"" + huge + "\""), "Line 2, field 3 (symbol): "},
             {"in the trade number", replace(2, "1002,", huge + "1002,"), "Line 2, field 1 (trade number): "}}) {
        SCOPED_TRACE(what);
        const QString text = refusal("slb_trades.txt", edit);
        // The failure output is cut to 400 characters, so that a message holding the whole field
        // would not flood the log.
        EXPECT_TRUE(text.contains(field)) << text.left(400).toStdString();
        EXPECT_LT(text.size(), 1000);
        // The end of the form that lineExcerpt() gives a shortened text, which proves that the
        // length is stated too.
        EXPECT_TRUE(text.contains(QStringLiteral("characters)"))) << text.left(400).toStdString();
        expectNothingKept(what);
    }
}

TEST_F(BadTradeFiles, ALineRepeatedWordForWordIsStagedOnceAndShortLinesKeepTheirFields) {
    transferAtOnce();
    ui::Recorder boxes;
    // Line 1 twice; a member on both sides of trade 1007 (a buy and a sell line); a line of 24
    // fields, which loads with an empty order time.
    const trades::TradeImportResult r = run(fields(file("slb_trades.txt", [](QString s) {
        // section() drops the line feed, so it is added again; otherwise the copy would run into
        // the next line and no longer be a word-for-word repeat.
        const QString first = s.section('\n', 0, 0) + "\n";
        // The two 1007 lines share trade number and status and differ in side, client and order
        // number. The side is part of what makes a trade the same, so neither counts as a
        // conflicting repeat. The 1008 line ends after the comma behind its order number: 24
        // fields, the last one empty, and no field 25 for the order date.
        return s + first + "1007,11,TCS,1,30 Dec 2026,,,,1,U1,,1,5,22,,C1,12345,,,,16 Dec 2026 11:00:00,,5007,,16 Dec 2026 10:59:00\r\n" +
               "1007,11,TCS,1,30 Dec 2026,,,,1,U1,,2,5,22,,C2,12345,,,,16 Dec 2026 11:00:00,,5008,,16 Dec 2026 10:59:00\r\n" +
               "1008,11,TCS,1,30 Dec 2026,,,,1,U1,,1,5,22,,C2,12345,,,,16 Dec 2026 11:00:00,,5009,\r\n";
    })));
    ASSERT_TRUE(r.committed);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBFO16122026") + " WHERE TRADENO = 1001").toInt(), 1);
    // A sell is staged with a negative quantity, so sorting by quantity puts C2's side first.
    EXPECT_EQ(column("SELECT concat_ws(' ', TRADENO, TRN_QTY, CLIENTCODE) FROM " + t("SLBFO16122026") + " WHERE TRADENO = 1007 ORDER BY TRN_QTY"),
              QStringList({"1007 -5 CL2", "1007 5 CL1"}));
    // The order number, field 23, must survive on the short line while the order time is stored as
    // null.
    EXPECT_EQ(column("SELECT concat_ws(' ', TRADENO, ORDERNO, coalesce(ORDER_TIME, 'none')) FROM " + t("SLBFO16122026") + " WHERE TRADENO = 1008"),
              QStringList({"1008 5009 none"}));
    // The trade and its counter trade cancel out to 0. A pair booked twice would also add up to 0,
    // so the count of 2 is needed to show that the repeat was not booked.
    EXPECT_EQ(value("SELECT sum(TRN_QTY) FROM " + t("SLBTRNMAST") + " WHERE TRADENO = 1001").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE TRADENO = 1001").toInt(), 2);
}

TEST_F(BadTradeFiles, EachBadDerivativesLineIsRefusedWithItsLineAndField) {
    const QString nul = QString(QChar(0));
    // Several cases put the letter O in place of a zero: 5O, 12O.25, 2OO2. Replacing ",,7004,," by
    // ",7004," removes two commas, so 24 fields become 22. The day is checked on field 24, the
    // order date, where the SLB file is checked on field 21. The user id is written both as 7 and
    // as 0007, hence the two replacements. The long name is 6 characters for OPTIDX, 20 for the
    // symbol and 9 for 30Dec2026: 35 against the 30 allowed.
    const std::vector<BadLine> cases = {
        {"a repeat with other values",
         [](QString s) { return s + "2001,11,NIFTY,FUTIDX,30 Dec 2026,0,XX,,,,7,,1,75,24000.75,,C1,12345XY,,16 Dec 2026 10:00:01,,7001,,16 Dec 2026 09:59:01\r\n"; },
         "Line 7, field 1 (trade number): the trade 2001 (status 11, buy) is also on line 1 with other values. Nothing was imported."},
        {"a negative quantity", replace(1, ",1,75,", ",1,-75,"),
         "Line 1, field 14 (quantity): -75 is negative: quantities are unsigned, the side gives the direction. Nothing was imported."},
        {"a quantity in text", replace(2, ",2,50,", ",2,5O,"), "Line 2, field 14 (quantity): \"5O\" is not a number. Nothing was imported."},
        {"a quantity of ten digits", replace(2, ",2,50,", ",2,1000000000,"),
         "Line 2, field 14 (quantity): \"1000000000\" is more than the trade book takes (at most 999999999). Nothing was imported."},
        {"a price in text", replace(2, ",120.25,", ",12O.25,"), "Line 2, field 15 (price): \"12O.25\" is not a number. Nothing was imported."},
        {"a line of 22 fields", replace(4, ",,7004,,", ",7004,"), "Line 4, field 24 (order date): missing: the line has 22 fields. Nothing was imported."},
        {"31 February", replace(3, "30 dec 2026", "31 feb 2027"), "Line 3, field 5 (expiry date): \"31 feb 2027\" is not a date. Nothing was imported."},
        {"a line staged on another day", replace(3, "16 Dec 2026 09:59:03", "15 Dec 2026 09:59:03"),
         "Line 3, field 24 (order date): \"15 Dec 2026 09:59:03\" is of another day than the trade date 16-12-2026. Nothing was imported."},
        {"a trade number in text", replace(2, "2002,", "2OO2,"), "Line 2, field 1 (trade number): \"2OO2\" is not a trade number. Nothing was imported."},
        {"a NUL byte", replace(2, ",C2,", ",C" + nul + "2,"), "Line 2, field 17 (client id): it holds a control character. Nothing was imported."},
        {"a quote in the symbol", replace(4, ",BANKNIFTY,", ",BANK\"NIFTY,"),
         "Line 4, field 3 (symbol): \"BANK\"NIFTY\" holds a character that no exchange symbol has. Nothing was imported."},
        {"no line with its user id", [](QString s) { return s.replace(",,,,7,,", ",,,,,,").replace(",,,,0007,,", ",,,,,,"); },
         "Line 1, field 11 (user id): it is empty, as on every line of the file: a line is imported only with the user id of its dealer terminal. "
         "Nothing was imported."},
        {"a line of the SLB layout, its quantity where the side is",
         [](QString s) {
             // In this line field 13 is the quantity 100, but the derivatives layout reads the
             // side there. It is refused for having three characters, before its value is judged
             // as a side.
             return s + "1001,1,INFY,1,30 Dec 2026,0,XX,INFY,1,1,1,1,100,10.50,1,CLA,12345,1,0,0,16 Dec 2026 10:00:01,0,1,16 Dec 2026 10:00:01,1\r\n";
         },
         "Line 7, field 13 (side): \"100\" has 3 characters; the trade book takes at most 2. Nothing was imported."},
        {"an option type of three characters", replace(2, ",CE,", ",CEX,"),
         "Line 2, field 7 (option type): \"CEX\" has 3 characters; the trade book takes at most 2. Nothing was imported."},
        {"a trade time with tenths", replace(3, "16 Dec 2026 10:00:03", "16 Dec 2026 10:00:03.5"),
         "Line 3, field 20 (trade date): its time \"10:00:03.5\" has 10 characters; the trade book takes at most 8. Nothing was imported."},
        {"a contract name longer than the trade book's", replace(2, ",NIFTY,OPTIDX,", ",NIFTYNIFTYNIFTYNIFTY,OPTIDX,"),
         "Line 2, field 3 (symbol): with the instrument type and expiry it makes the contract name \"OPTIDXNIFTYNIFTYNIFTYNIFTY30De...\" (35 characters); "
         "the trade book takes at most 30 characters. Nothing was imported."},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument selects the derivatives import; left out, refusal() would read this
        // file by the SLB layout.
        const QString text = refusal("fo_trades.txt", c.edit, false);
        EXPECT_TRUE(text.startsWith(c.refusal)) << text.toStdString();
        expectNothingKept(c.what);
    }
}

TEST_F(BadTradeFiles, ADayHeldByAnotherRunRefusesTheImportBeforeTheFileIsRead) {
    QSqlDatabase other = secondConnection(QStringLiteral("import_day_other"));
    // Stays open to the end of the test, so the day taken on the second connection is still held
    // while the import asks for it. A lock on the import's own connection would not show two runs
    // in conflict.
    db::Transaction posting(other);
    common::lockDay(other, owner(), QStringLiteral("SLB"), kDay);
    ui::Recorder boxes;
    // The file does not exist: reading it would fail with another error.
    try {
        // With the path missing, the kind of error tells which step came first: a Refusal naming
        // the day means the lock, any other exception means the file.
        run(fields(QStringLiteral("/nonexistent/16122026_12345.txt")));
        ADD_FAILURE() << "not refused";
    } catch (const common::Refusal& r) {
        EXPECT_TRUE(r.text().contains(QStringLiteral("16-12-2026"))) << r.text().toStdString();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the file was read first: " << e.what();
    }
    EXPECT_EQ(rows("SLBFO16122026"), 0);
}

TEST(TradeFileLines, DatesAndExcerpts) {
    // Reads a day, an English month name in any case and a year of four digits, with or without
    // blanks between them. "16 DEC 26" and the all-digit "16-12-2026" give an invalid date, as do
    // an impossible day and an empty text.
    for (const auto& [text, day] : std::vector<std::pair<QString, QDate>>{{"16 DEC 2026", QDate(2026, 12, 16)},
                                                                            {"16Dec2026", QDate(2026, 12, 16)},
                                                                            {"1 jan 2027", QDate(2027, 1, 1)},
                                                                            {"31 FEB 2027", QDate()},
                                                                            {"16 DEC 26", QDate()},
                                                                            {"16-12-2026", QDate()},
                                                                            {"", QDate()}})
        EXPECT_EQ(trades::tradeFileDate(text), day) << text.toStdString();
    // A short text comes back unchanged, without a length.
    EXPECT_EQ(trades::lineExcerpt(QStringLiteral("short line")), QStringLiteral("short line"));
    const QString excerpt = trades::lineExcerpt(QString(5000, QLatin1Char('x')));
    // A long text keeps its first 200 characters, and the number in brackets is the full length of
    // 5000, not what was cut off. This bound keeps the messages for huge fields short.
    EXPECT_EQ(excerpt, QString(200, QLatin1Char('x')) + QStringLiteral("... (5000 characters)"));
}

}  // namespace
