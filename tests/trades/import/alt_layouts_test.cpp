// The trade-file layouts read line by line without a database: dates in their forms, quoting, and
// each layout's own conversions.
#include <gtest/gtest.h>

#include "trades/import/trade_file_lines.h"
#include "trades/import/trade_layouts.h"

namespace {

using namespace trades;

// Builds trade-file lines in memory and reads them through the layouts, comparing dates, split
// fields and converted values with fixed answers. Field lists come from line(), or from
// validLine() for the test that walks many layouts, and go to readTradeLine() with a line number
// and a set of switches. The result is a StagedLine, a false guard for a line that is to be left
// out, or a TradeLineError. The last test needs no layout: it feeds keys to two PossibleRepeats
// and asks the merged one about their order. Positions count from 0 and must lie below the size
// given.
QStringList line(int size, std::initializer_list<std::pair<int, const char*>> values) {
    QStringList f;
    for (int i = 0; i < size; ++i) f << QString();
    for (const auto& [at, v] : values) f[at] = QString::fromLatin1(v);
    return f;
}

// An invalid QDate() as the wanted value means the text is refused, since two invalid dates
// compare equal. DayMonYear takes blanks and hyphens in runs or not at all, so " 6 - jun --2026 "
// and "06JUN2026" are both 6 June. It wants an English month of exactly three letters, a day of
// one or two digits and a year of four, with nothing after it. A slash is refused there and in
// DigitsDayFirst, but is what ShortDate reads by default.
TEST(TradeLayouts, DatesReadInTheirFormsWithEnglishMonths) {
    struct Case {
        const char* text;
        DateForm form;
        QDate want;
    } cases[] = {
        {"16 DEC 2026", DateForm::DayMonYear, QDate(2026, 12, 16)},
        {"16Dec2026", DateForm::DayMonYear, QDate(2026, 12, 16)},
        {"30-dec-2026", DateForm::DayMonYear, QDate(2026, 12, 30)},
        {"16 DEZ 2026", DateForm::DayMonYear, QDate()},
        {"31 FEB 2026", DateForm::DayMonYear, QDate()},
        {" 6 - jun --2026 ", DateForm::DayMonYear, QDate(2026, 6, 6)},
        {"06JUN2026", DateForm::DayMonYear, QDate(2026, 6, 6)},
        {"116 JUN 2026", DateForm::DayMonYear, QDate()},
        {"16 JUNE 2026", DateForm::DayMonYear, QDate()},
        {"16 JU 2026", DateForm::DayMonYear, QDate()},
        {"16 JUN 20261", DateForm::DayMonYear, QDate()},
        {"16 JUN 226", DateForm::DayMonYear, QDate()},
        {"16 JUN 2026 10:00", DateForm::DayMonYear, QDate()},
        {"16/JUN/2026", DateForm::DayMonYear, QDate()},
        {"JUN 2026", DateForm::DayMonYear, QDate()},
        {"00 JUN 2026", DateForm::DayMonYear, QDate()},
        {"27-MAR-14", DateForm::DayMonYY, QDate(2014, 3, 27)},
        {"16-12-2026", DateForm::DigitsDayFirst, QDate(2026, 12, 16)},
        {"16/12/2026", DateForm::DigitsDayFirst, QDate()},
        {"16/12/2026", DateForm::ShortDate, QDate(2026, 12, 16)},
    };
    for (const Case& c : cases) EXPECT_EQ(readLayoutDate(QString::fromLatin1(c.text), c.form), c.want) << c.text;
    // The third argument is the pattern for ShortDate. Without it the text is read day first, and
    // "12/16/2026" fails because there is no month 16.
    EXPECT_EQ(readLayoutDate(QStringLiteral("12/16/2026"), DateForm::ShortDate, QStringLiteral("MM/dd/yyyy")), QDate(2026, 12, 16));
    EXPECT_FALSE(readLayoutDate(QStringLiteral("12/16/2026"), DateForm::ShortDate).isValid());
}

TEST(TradeLayouts, QuotedValuesAreOneFieldInTheQuotedLayout) {
    const TradeLayout& asian = *tradeLayout(QStringLiteral("FOimport_AsianCRC"));
    // A comma inside quotes does not split, a doubled quote stands for one quote, and the comma at
    // the end yields a fourth, empty field.
    EXPECT_EQ(splitTradeLine(asian, QStringLiteral("1,\"AB,C\",\"x\"\"y\",")), QStringList({"1", "AB,C", "x\"y", ""}));
    EXPECT_EQ(splitTradeLine(asian, QStringLiteral("1,\"2\",3")), splitTradeLine(asian, QStringLiteral("1,2,3")));
    // A line of blanks and tabs yields no fields at all, not one blank field.
    EXPECT_TRUE(splitTradeLine(*tradeLayout(QStringLiteral("FOimportTXT")), QStringLiteral("  \t")).isEmpty());
}

// The symbol stands before the tilde and the kind letter after it; expiry, option type and strike
// follow, parted by colons. A future gets option type FX and strike 0. Both the index names and
// the letter F are matched by case: "Nifty" becomes FUTSTK where "NIFTY" is FUTIDX, and "~f" is
// read as an option. The contract name joins instrument, symbol and expiry without option type or
// strike, so "ABC~O:24-APR-14:CE:120" gives OPTSTKABC24APR2014.
TEST(TradeLayouts, ContractDescriptors) {
    const TradeLayout& asian = *tradeLayout(QStringLiteral("FOimport_AsianCRC"));
    struct Case {
        const char* descriptor;
        const char* want;  // instrument symbol expiry option strike name
    } cases[] = {
        {"NIFTY~F:27-MAR-14", "FUTIDX NIFTY 2014-03-27 FX 0 FUTIDXNIFTY27MAR2014"},
        {"BANKNIFTY~F:27-MAR-14", "FUTIDX BANKNIFTY 2014-03-27 FX 0 FUTIDXBANKNIFTY27MAR2014"},
        {"Nifty~F:27-MAR-14", "FUTSTK Nifty 2014-03-27 FX 0 FUTSTKNifty27MAR2014"},
        {"ABC~O:24-APR-14:CE:120", "OPTSTK ABC 2014-04-24 CE 120 OPTSTKABC24APR2014"},
        {"ABC~f:24-APR-14:NA:120.5", "OPTSTK ABC 2014-04-24 NA 120.5 OPTSTKABC24APR2014"},
    };
    for (const Case& c : cases) {
        const StagedLine r = readTradeLine(
            asian, line(13, {{0, "1"}, {1, "2"}, {4, "B"}, {5, c.descriptor}, {6, "10"}, {7, "5"}, {9, "16-12-2026"}, {10, "10:00:00"}, {11, "U"}}), 2, {});
        // The parts are joined into one text so that a single comparison covers all six and a
        // failure shows them side by side.
        EXPECT_EQ(QStringList({r.instrument, r.symbol, r.expiry.toString(Qt::ISODate), r.optionType, r.strike, r.securityName}).join(' '),
                  QString::fromLatin1(c.want))
            << c.descriptor;
    }
    // A future without its expiry, an option without its strike: refused naming the field.
    EXPECT_THROW(readTradeLine(asian, line(13, {{0, "1"}, {1, "2"}, {5, "NIFTY~F"}, {7, "5"}, {9, "16-12-2026"}}), 2, {}), TradeLineError);
    EXPECT_THROW(readTradeLine(asian, line(13, {{0, "1"}, {1, "2"}, {5, "ABC~O:24-APR-14:CE"}, {7, "5"}, {9, "16-12-2026"}}), 2, {}),
                 TradeLineError);
}

// A line of the layout that every check passes, with the option type given.
QStringList validLine(const TradeLayout& l, const char* option) {
    // The line has just the fewest fields the layout accepts, so every position the layout names
    // must lie below minFields.
    QStringList f = line(l.minFields, {});
    const bool shortDates = l.tradeDateForm == DateForm::ShortDate;
    // A negative position means that the layout has no such column; the value is then dropped
    // instead of indexing outside the list.
    auto put = [&f](int at, const QString& v) {
        if (at >= 0) f[at] = v;
    };
    // Written before the other values so that, in a layout whose guard is also one of the columns
    // below, the real value replaces the X. An X left in the trade number would be refused as no
    // number.
    put(l.guardField, QStringLiteral("X"));
    put(l.tradeNo, QStringLiteral("1"));
    put(l.status, QStringLiteral("11"));
    put(l.instrument, QStringLiteral("FUTIDX"));
    put(l.symbol, QStringLiteral("NIFTY"));
    // Expiry and trade date each follow their own form, because a layout may write the two
    // differently.
    put(l.expiry, l.expiryForm == DateForm::ShortDate ? QStringLiteral("30/12/2026") : QStringLiteral("30-DEC-2026"));
    put(l.strike, QStringLiteral("0"));
    put(l.userId, QStringLiteral("U1"));
    put(l.side, QStringLiteral("1"));
    put(l.qty, QStringLiteral("10"));
    put(l.price, QStringLiteral("100"));
    put(l.client, QStringLiteral("C1"));
    put(l.member, QStringLiteral("12345"));
    put(l.orderNo, QStringLiteral("9"));
    put(l.orderTime, QStringLiteral("16 DEC 2026 09:59:00"));
    put(l.ctclId, QStringLiteral("123"));
    put(l.tradeDate, shortDates ? QStringLiteral("16/12/2026 10:00:00") : QStringLiteral("16 DEC 2026 10:00:00"));
    put(l.optionType, QString::fromLatin1(option));
    return f;
}

TEST(TradeLayouts, EachLayoutMapsItsOwnOptionTypesToFutures) {
    // The values each layout reads as a future ("FX"); any other stays as the file writes it.
    const QStringList values = {"", " XX ", "NA", "FF", "CE"};
    // Each text lists the results for the five values in order. With tr01, "" becomes FX, " XX "
    // is only trimmed to XX, NA stays, FF becomes FX and CE stays. The other two differ from each
    // other in NA alone.
    const QString blankXxNa = "FX FX FX FF CE", blankXx = "FX FX NA FF CE", tr01 = "FX XX NA FX CE";
    // The layouts are held by value because customLayout() returns a new one, while the named ones
    // are reached through a pointer.
    const std::vector<std::pair<TradeLayout, QString>> cases = {
        {*tradeLayout("FOimportTXT"), blankXxNa},     {*tradeLayout("FOImportVPN"), blankXx},     {*tradeLayout("FOimportFocus"), blankXxNa},
        {*tradeLayout("FOimportEXP"), blankXx},       {*tradeLayout("FOimportTXT_Now"), blankXxNa}, {*tradeLayout("OMNI_IMPORT"), blankXx},
        {*tradeLayout("NEWTRFILE_US"), blankXxNa},    {*tradeLayout("FOimport_TR01"), tr01},      {*tradeLayout("ConnectTONse_File"), blankXx},
        {customLayout({{"TRADENO", 0}, {"TRSTATUS", 1}, {"SYMBOL", 2}, {"INSTRUMENT_TYPE", 4}, {"EXPDATE", 5}, {"OPTTYPE", 6}, {"STKPRICE", 7},
                       {"USERID", 8}, {"BUYSELLIND", 10}, {"QTY", 11}, {"MKTRATE", 12}, {"CLIENTCD", 14}, {"MEMBERID", 15},
                       {"TRADEDATE", 19}, {"ORDER_TIME", 20}, {"ORDERNO", 21}}),
         blankXxNa},
    };
    for (const auto& [layout, want] : cases) {
        QStringList got;
        // The Latin-1 bytes live until the end of this statement and validLine() copies them into
        // a QString, so the pointer is not used after they are gone.
        for (const QString& v : values) got << readTradeLine(layout, validLine(layout, v.toLatin1().constData()), 1, {}).optionType;
        EXPECT_EQ(got.join(' '), want) << layout.reader.toStdString();
    }
}

// By default this layout divides price and strike by 100, so 995 becomes 9.95 and 700 becomes 7,
// and it cuts the user id at its hyphen. wholePrice leaves both numbers as written; undividedPrice
// leaves only the price.
TEST(TradeLayouts, NowPricesUserIdsAndTheUndividedCompany) {
    const TradeLayout& now = *tradeLayout(QStringLiteral("FOimportTXT_Now"));
    const QStringList f = line(26, {{0, "1"}, {1, "11"}, {4, "30DEC2026"}, {5, "700"}, {11, "12345-XY"}, {13, "1"}, {14, "10"}, {15, "995"},
                                    {21, "16 DEC 2026 10:00:00"}, {23, "9"}});
    LayoutSwitches s;
    StagedLine r = readTradeLine(now, f, 1, s);
    EXPECT_EQ(r.price + ' ' + r.strike + ' ' + r.userId, QStringLiteral("9.95 7 12345"));
    s.wholePrice = true;
    r = readTradeLine(now, f, 1, s);
    EXPECT_EQ(r.price + ' ' + r.strike, QStringLiteral("995 700"));
    // Reset first, since wholePrice would also keep the strike at 700 and hide that undividedPrice
    // still divides it.
    s.wholePrice = false;
    s.undividedPrice = true;
    r = readTradeLine(now, f, 1, s);
    EXPECT_EQ(r.price + ' ' + r.strike, QStringLiteral("995 7"));
    // A blank trade number is the guard: the line counts nowhere, its other fields unread.
    QStringList blank = f;
    blank[0] = QStringLiteral("  ");
    // A price that would be refused on a counted line. No exception here shows that the guard is
    // tested before the other fields are converted.
    blank[15] = QStringLiteral("junk");
    EXPECT_FALSE(readTradeLine(now, blank, 1, s).guard);
}

TEST(TradeLayouts, SidesQuantitiesAndRefusals) {
    const TradeLayout& txt = *tradeLayout(QStringLiteral("FOimportTXT"));
    // Fills only the columns these cases depend on; the rest stay blank, among them the last of
    // the 26.
    auto txtLine = [](const char* side, const char* qty, const char* price, const char* tradeNo = "1") {
        return line(26, {{0, tradeNo}, {1, "11"}, {4, "30DEC2026"}, {11, "7"}, {13, side}, {14, qty}, {15, price}, {22, "16 DEC 2026 10:00:00"}, {23, "9"}});
    };
    // A half rounds to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Only a side of exactly
    // "1" is a buy; " 1" with its blank and an empty side both turn the quantity negative. A
    // quantity that is no number counts as 0 and is not refused.
    struct Case {
        const char* side;
        const char* qty;
        const char* want;
    } cases[] = {{"1", "12.5", "12"}, {"1", "13.5", "14"}, {"2", "12.5", "-12"}, {" 1", "10", "-10"}, {"", "10", "-10"}, {"1", "x", "0"}};
    for (const Case& c : cases) EXPECT_EQ(readTradeLine(txt, txtLine(c.side, c.qty, "5"), 1, {}).qty, QString::fromLatin1(c.want)) << c.side << c.qty;
    // A price is stricter than a quantity: text in it refuses the line.
    EXPECT_THROW(readTradeLine(txt, txtLine("1", "10", "5x"), 1, {}), TradeLineError);
    EXPECT_THROW(readTradeLine(txt, txtLine("1", "10", "5", "T1"), 1, {}), TradeLineError);
    // Dropping one field is enough to be refused, although the dropped one is blank.
    EXPECT_THROW(readTradeLine(txt, txtLine("1", "10", "5").mid(0, 25), 1, {}), TradeLineError);
    // Status 17 and an empty user id are staged nowhere.
    QStringList f = txtLine("1", "10", "5");
    // The blank in front shows that the status is trimmed before it is compared with 17.
    f[1] = QStringLiteral(" 17");
    EXPECT_FALSE(readTradeLine(txt, f, 1, {}).guard);

    const TradeLayout& custom = *tradeLayout(QStringLiteral("FOimportTXT"));
    (void)custom;
    TradeLayout c = customLayout({{"TRADENO", 0}, {"TRSTATUS", 1}, {"SYMBOL", 2}, {"INSTRUMENT_TYPE", 4}, {"EXPDATE", 5}, {"OPTTYPE", 6},
                                  {"STKPRICE", 7}, {"USERID", 8}, {"BUYSELLIND", 10}, {"QTY", 11}, {"MKTRATE", 12}, {"CLIENTCD", 14},
                                  {"MEMBERID", 15}, {"TRADEDATE", 19}, {"ORDER_TIME", 20}, {"ORDERNO", 21}});
    // Here the side " 1 " is trimmed and counts as a buy, unlike in FOimportTXT. The price is
    // divided by 100 but the strike is not, user id and client are both cut at the hyphen, and the
    // trade date's text is split into a date and a time.
    const QStringList cf = line(22, {{0, "1"}, {5, "30DEC2026"}, {7, "700"}, {8, "1234-ABC"}, {10, " 1 "}, {11, "10"}, {12, "995"},
                                     {14, "C1-X"}, {19, "05 Jan 2009 10:15:30"}, {21, "9"}});
    LayoutSwitches s;
    StagedLine r = readTradeLine(c, cf, 1, s);
    EXPECT_EQ(QStringList({r.price, r.strike, r.userId, r.client, r.qty, r.tradeDate.toString(Qt::ISODate), r.tradeTime}).join(' '),
              QStringLiteral("9.95 700 1234 C1 10 2009-01-05 10:15:30"));
    // rateDec says that the rate already has its decimals, so 995 stays 995.
    s.rateDec = true;
    EXPECT_EQ(readTradeLine(c, cf, 1, s).price, QStringLiteral("995"));
}

// Lines are known to be in their key's order only when the server would sort them so: numbers by
// value with nulls last, texts by their bytes, the reading's order breaking ties; anything it
// cannot compare here says no. The lines are fed in two halves, as the reading threads hand them.
TEST(TradeLayouts, LinesInTheOrderOfTheirKey) {
    // Some rows are not plain sorting. An empty status sorts after "11", as nulls do. " 11"
    // precedes "11" because a blank is a lower byte than a digit. "2.50" before "2.5" gets a no,
    // since the two are equal in value but written differently, and so does anything with an
    // exponent or letters.
    struct Case {
        std::vector<std::pair<const char*, const char*>> lines;  // (trade number, status)
        bool ordered;
    } cases[] = {
        {{{"9", "11"}, {"10", "11"}, {"10", "12"}, {"10", "12"}}, true},
        {{{"10", "11"}, {"9", "11"}}, false},
        {{{"007", "11"}, {"8", "11"}, {"", "11"}, {"", "11"}}, true},
        {{{"", "11"}, {"8", "11"}}, false},
        {{{"5", "12"}, {"5", "11"}}, false},
        {{{"5", "11"}, {"5", ""}, {"6", "11"}}, true},
        {{{"5", " 11"}, {"5", "11"}}, true},
        {{{"5", "11"}, {"5", " 11"}}, false},
        {{{"1.5", "11"}, {"2", "11"}, {"2.5", "11"}}, true},
        {{{"2.50", "11"}, {"2.5", "12"}}, false},
        {{{"1e2", "11"}, {"100", "11"}}, false},
        {{{"x", "11"}, {"y", "11"}}, false},
        {{{"-3", "11"}, {"2", "11"}}, true},
        {{{"4", "11"}, {"3", "12"}, {"5", "11"}}, false},
    };
    for (const Case& c : cases) {
        PossibleRepeats whole, half;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            // The first half goes to one reader and the rest to the other, so a case of two lines
            // is decided wholly at the seam. Number, text and endLine() must come in this order
            // for each line, as the key is built from them in turn.
            PossibleRepeats& into = i < c.lines.size() / 2 ? whole : half;
            into.addNumber(QString::fromLatin1(c.lines[i].first));
            into.addText(QString::fromLatin1(c.lines[i].second));
            into.endLine();
        }
        // The second half must be taken after the first. For 4, 3, 5 the halves are 4 and 3, 5,
        // each in order by itself; only comparing 4 with 3 across the seam gives the no.
        whole.take(half);
        QStringList shown;
        for (const auto& [no, status] : c.lines) shown << QStringLiteral("%1/%2").arg(QLatin1String(no), QLatin1String(status));
        EXPECT_EQ(whole.inKeyOrder(), c.ordered) << qPrintable(shown.join(' '));
    }
}

}  // namespace
