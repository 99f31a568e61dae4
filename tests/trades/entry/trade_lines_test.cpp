// The grid's lines without a database: totals, new-line defaults, contract parts, line checks,
// staging table names.

#include <gtest/gtest.h>

#include "common/refusal.h"
#include "common/staging_name.h"
#include "trades/entry/trade_lines.h"

using namespace trades::entry;

namespace {

// Checks the rules for grid lines that work without a database, mainly through tables of inputs
// and expected results. lineOf builds a line from cell texts and puts the first text in column 1,
// as the column constants count the client code from 1. refusalOf runs the line checks and gives
// the refusal's text, or empty text when the lines pass, so accepted and refused cases fit in one
// table.
TradeLine lineOf(const QStringList& cells) {
    TradeLine l;
    for (int i = 0; i < cells.size(); ++i) l.at(i + 1) = cells[i];
    return l;
}

TradeLine qtyLine(const QString& qty) {
    TradeLine l;
    l.at(QtyCol) = qty;
    return l;
}

QString refusalOf(const QVector<TradeLine>& lines, const QSet<QString>& known) {
    try {
        checkLines(lines, known);
    } catch (const common::Refusal& r) {
        return r.text();
    }
    return {};
}

}  // namespace

// Bought and sold quantities are never set off against each other: 100, -50 and -25 give 100 and
// -75, not 25. The sold total keeps its minus sign. Blank and unreadable cells such as "abc" add
// nothing, and a fraction such as 10.5 is kept.
TEST(TradeLines, TotalsAddBoughtAndSoldApart) {
    struct Case {
        QStringList qtys;
        const char* buy;
        const char* sale;
    } cases[] = {
        {{}, "0", "0"},
        {{"100", "-50", "-25", ""}, "100", "-75"},
        {{"0", "abc", "10.5"}, "10.5", "0"},
    };
    for (const Case& c : cases) {
        QVector<TradeLine> lines;
        for (const QString& q : c.qtys) lines << qtyLine(q);
        const Totals t = quantityTotals(lines);
        EXPECT_EQ(t.buy, QString::fromLatin1(c.buy)) << c.qtys.join(',').toStdString();
        EXPECT_EQ(t.sale, QString::fromLatin1(c.sale)) << c.qtys.join(',').toStdString();
    }
}

TEST(TradeLines, NewLineOptionCellFollowsTheInstrumentType) {
    // The order of the choices matters, as the first one is also the preset value: CE for OPTIDX,
    // CA for OPTSTK. FUTIDX has one choice and is locked on it.
    struct Case {
        const char* type;
        QStringList choices;
        bool locked;
        const char* value;
    } cases[] = {
        {"FUTIDX", {"FX"}, true, "FX"},
        {"OPTIDX", {"CE", "PE", "CA", "PA"}, false, "CE"},
        {"OPTSTK", {"CA", "PA", "CE", "PE"}, false, "CA"},
    };
    for (const Case& c : cases) {
        const OptionCell o = optionCell(QString::fromLatin1(c.type));
        EXPECT_EQ(o.choices, c.choices) << c.type;
        EXPECT_EQ(o.locked, c.locked) << c.type;
        EXPECT_EQ(o.value, QString::fromLatin1(c.value)) << c.type;
    }
    // For a listed line the lock follows the option type it holds, not an instrument type.
    EXPECT_TRUE(listedOptionCell("FX").locked);
    EXPECT_FALSE(listedOptionCell("CE").locked);
}

TEST(TradeLines, ExerciseFlagFromTheSignOfTheQuantity) {
    // Zero falls on the AS side; it takes a negative quantity to give EX.
    EXPECT_EQ(exerciseFlag("0"), "AS");
    EXPECT_EQ(exerciseFlag("5"), "AS");
    EXPECT_EQ(exerciseFlag("-1"), "EX");
}

TEST(TradeLines, ContractNameSplitsIntoTypeSymbolAndExpiry) {
    // The name reads as six letters of type, then the symbol, then nine characters of date:
    // FUTIDX, NIFTY, 29JUN2023. Small letters are accepted and come back as capitals.
    const ContractParts p = contractParts("futidxnifty29jun2023", 1);
    EXPECT_EQ(p.instrumentType, "FUTIDX");
    EXPECT_EQ(p.symbol, "NIFTY");
    EXPECT_EQ(p.expiry, QDate(2023, 6, 29));
    // The first name has a two-digit year and no symbol; the second has letters where the date
    // belongs.
    for (const char* bad : {"FUTIDX29JUN23", "FUTIDXNIFTYXXXXXXXXX"})
        EXPECT_THROW(contractParts(QString::fromLatin1(bad), 3), common::Refusal) << bad;
}

TEST(TradeLines, LineChecksLookAtEveryLineInOrder) {
    const QSet<QString> known{"C1"};
    // Eleven cells, from the client code in column 1 to the net price in column 11, that pass the
    // checks as they stand.
    const QStringList good{"C1", "", "FUTIDXNIFTY29DEC2026", "FX", "", "10", "OPEN", "11", "50", "0", "50"};
    // Copies the good line and swaps one cell, so a refusal can only come from that cell. Columns
    // count from 1 and the list from 0, hence col - 1.
    auto with = [&](int col, const QString& text) {
        QStringList cells = good;
        cells[col - 1] = text;
        return lineOf(cells);
    };
    struct Case {
        QVector<TradeLine> lines;
        const char* refusal;
    } cases[] = {
        {{lineOf(good), lineOf(good)}, ""},
        {{with(ClientCol, ""), with(ClientCol, "")}, ""},  // lines without a client are skipped
        {{lineOf(good), lineOf(good), lineOf(good), with(QtyCol, "")}, "Blank Qty in Line:4"},
        {{with(ClientCol, "ZZ")}, "Invalid Client Entered in Line:1"},
        {{with(ContractCol, "")}, "Blank Contract in Line:1"},
        {{with(PriceCol, "")}, "Trade Price is blank in Line:1"},
        {{with(BrokCol, "")}, "Brokerage is Missing in Line:1"},
        {{with(PriceCol, "-1")}, "Negative Price in Line:1"},
        {{with(NetPriceCol, "-1")}, "Negative Price in Line:1"},
        {{with(ContractCol, ""), with(QtyCol, "")}, "Blank Contract in Line:1"},
        {{with(ClientCol, "c1")}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(refusalOf(c.lines, known), QString::fromLatin1(c.refusal)) << c.refusal;
}

TEST(TradeLines, StagingTableNamesByExchange) {
    const QDate day(2026, 12, 15);
    // The day is written as ddMMyyyy after a prefix that depends on the exchange: 15 December 2026
    // under NFO gives FO15122026.
    struct Case {
        const char* exchange;
        const char* name;
    } cases[] = {{"NFO", "FO15122026"}, {"BFO", "BSEFO15122026"}, {"SLB", "SLBFO15122026"}, {"BSLB", "BSLB15122026"}, {"DEBT", "DEBT15122026"}};
    for (const Case& c : cases) EXPECT_EQ(common::stagingTableName(QString::fromLatin1(c.exchange), day), QString::fromLatin1(c.name));
    // A table name becomes part of the SQL text and cannot be bound as a value, so an exchange
    // outside the known ones must throw instead of yielding a name.
    EXPECT_THROW(common::stagingTableName("FO;DROP", day), std::invalid_argument);
}
