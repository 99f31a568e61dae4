// The net position statements read back from small fixtures, the closing-price check and the
// choice of table, layout and page settings.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/output/report_output.h"
#include "reports/positions/net_position.h"
#include "reports/positions/position_layouts.h"
#include "reports/queries/queries_fixture.h"

namespace {

using namespace querytest;
using positions::NetPositionFilter;

// Base of the statement tests: rows go in through the query fixture, a filter is built here and
// adjusted by the test, and the rows come back as texts to compare.
class NetPosition : public QuerySuite {
protected:
    // Everything happens on kDay: from, to and price date are the same. Fields not set here keep
    // the defaults of NetPositionFilter.
    static NetPositionFilter filter(bool asOn) {
        NetPositionFilter f;
        f.asOn = asOn;
        f.exchange = QStringLiteral("NFO");
        f.dateFrom = f.dateTo = f.priceDate = kDay;
        return f;
    }
    // Values are compared as the text that cell gives; a database null reads as <null>.
    static QStringList row(const report::Data& d, int i, const QStringList& fields) {
        QStringList out;
        for (const QString& f : fields) out << cell(d, i, f.toLatin1().constData());
        return out;
    }
    // "value value ..." of each row.
    static QStringList lines(const report::Data& d, const QStringList& fields) {
        QStringList out;
        for (int i = 0; i < d.rows.size(); ++i) out << row(d, i, fields).join(' ');
        return out;
    }
};

// With brokerage, 100 bought at 10 cost 1005, or 10.05 each. The market rate leaves it out of
// value and average, yet mtm stays -1005. No closing price is stored, so the open quantity counts
// as worth nothing.
TEST_F(NetPosition, AsOnValuesWithAndWithoutBrokerage) {
    client("A");
    trade({.type = "SLBSTK", .qty = "100", .price = "10", .brok = "5"});
    const QStringList fields = {"purqty", "pur_value", "saleqty", "sale_value", "net_qty", "avgrate", "net_value", "mtm"};
    struct Case {
        bool sold;
        bool marketRate;
        QStringList values;
    } cases[] = {
        {false, false, {"100", "1005", "0", "0", "100", "10.05", "-1005", "-1005"}},
        {false, true, {"100", "1000", "0", "0", "100", "10", "-1000", "-1005"}},
        {true, false, {"100", "1005", "100", "1195", "0", "0", "190", "190"}},
    };
    for (const Case& c : cases) {
        // The sale stays in the table for whatever follows, so the sold case has to be the last.
        // It adds 1200 - 5 = 1195, and 1195 - 1005 = 190.
        if (c.sold) trade({.type = "SLBSTK", .qty = "-100", .price = "12", .brok = "5"});
        NetPositionFilter f = filter(true);
        f.marketRate = c.marketRate;
        const report::Data d = run(positions::Get_Query_ASON(f));
        ASSERT_EQ(d.rows.size(), 1);
        EXPECT_EQ(row(d, 0, fields), c.values) << c.sold << c.marketRate;
        EXPECT_EQ(cell(d, 0, "FO"), "FUTURE");
    }
}

TEST_F(NetPosition, AsOnFiltersAndClosingRate) {
    client("A");
    client("B");
    // Only B gets these settings, and in the cases below only B shows a negative brok and a
    // turnper other than 0.
    sql("UPDATE " + t("PARTYMST") + " SET FONSETAX = 'Y', TURNTAXPERFO = 0.1, FOBROKFLAG = 'P' WHERE PAR_CODE = 'B'");
    trade({.client = "A", .type = "FUTSTK", .qty = "10", .price = "100", .brok = "1"});
    trade({.client = "A", .type = "OPTSTK", .option = "CA", .strike = "90", .qty = "5", .price = "4", .contract = "OPTC"});
    trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "90", .qty = "5", .price = "4", .contract = "OPTE"});
    trade({.client = "B", .type = "FUTSTK", .qty = "-10", .price = "100", .brok = "2", .status = "CL"});
    trade({.client = "B", .type = "FUTSTK", .qty = "10", .price = "100", .brok = "2"});
    // Only the future has a closing price; the options therefore show a rate of 0 and an mtm of
    // minus their cost, 5 * 4 = 20.
    price("FUTSTKINFY", "110");
    struct Case {
        const char* name;
        std::function<void(NetPositionFilter&)> set;
        // A's future: 10 * 110 - 1001 = 99, or -1001 when no price date is given. B's two trades
        // cancel out and leave the brokerage, 998 - 1002 = -4; without the closing trade it is
        // 1100 - 1002 = 98.
        QStringList rows;  // CODE INS optiontype close_rate mtm brok turnper
    } cases[] = {
        {"all", [](NetPositionFilter&) {},
         {"A FUTSTK <null> 110 99 1 0", "A OPTSTK CA 0 -20 0 0", "A OPTSTK CE 0 -20 0 0", "B FUTSTK <null> 110 -4 -4 -100"}},
        {"calls are CA only", [](NetPositionFilter& f) { f.optionSide = "C"; }, {"A OPTSTK CA 0 -20 0 0"}},
        {"no closing trades", [](NetPositionFilter& f) { f.includeClosing = false; f.clientFrom = f.clientTo = "B"; },
         {"B FUTSTK <null> 110 98 -2 -100"}},
        {"futures of A", [](NetPositionFilter& f) { f.family = "SLB"; f.clientFrom = f.clientTo = "A"; },
         {"A FUTSTK <null> 110 99 1 0"}},
        {"no price date", [](NetPositionFilter& f) { f.priceDate.clear(); f.clientFrom = f.clientTo = "A"; f.family = "SLB"; },
         {"A FUTSTK <null> 0 -1001 1 0"}},
    };
    for (const Case& c : cases) {
        NetPositionFilter f = filter(true);
        c.set(f);
        // The second argument fixes the order of the rows, which SQL does not promise by itself.
        const report::Data d = run(positions::Get_Query_ASON(f), "CODE, INS, optiontype");
        EXPECT_EQ(lines(d, {"CODE", "INS", "optiontype", "close_rate", "mtm", "brok", "turnper"}), c.rows) << c.name;
    }
}

// Per client the report's slices of clients, read at once in sessions of their own and merged,
// write the file that its one statement writes, codes that sort apart from their slices included.
TEST_F(NetPosition, AsOnExportInSlicesIsTheFileOfTheWholeStatement) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("VELMORA_HOME", home.path().toUtf8());
    // Upper and lower case, digits, a space and numbers of unequal length, so that different sort
    // rules would order these codes differently.
    const QStringList codes = {"A", "B10", "B2", "C", "a1", "Z9", "M 1", "K", "D7", "E", "F", "G"};
    for (const QString& code : codes) {
        client(code);
        // The trades take plain pointers into this array, so it has to live until both calls are
        // done.
        const QByteArray c = code.toLatin1();
        trade({.client = c.constData(), .type = "FUTSTK", .qty = "10", .price = "100", .brok = "1"});
        trade({.client = c.constData(), .type = "OPTSTK", .option = "CA", .strike = "90", .qty = "-5", .price = "4", .contract = "OPTC"});
    }
    price("FUTSTKINFY", "110");
    const NetPositionFilter f = filter(true);
    common::ReportRequest r = positions::netPositionRequest(f);
    // Without slices both exports would run the same single statement and the comparison would
    // prove nothing.
    ASSERT_EQ(r.slices.size(), 4u);
    // Reads the file back at once, since the second export may write to the same path. A file that
    // cannot be opened gives an empty array.
    const auto exported = [&](const common::ReportRequest& request) {
        QFile file(common::ExportReport(request, common::ExportFormat::PaginatedText, 60, 15, true));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray sliced = exported(r);
    // With the slices gone, the same request runs as its one statement.
    r.slices.clear();
    const QByteArray whole = exported(r);
    // The temporary folder disappears at the end of this test, so later tests must not be sent
    // there.
    qunsetenv("VELMORA_HOME");
    // Guards against two empty results, which would be equal to each other.
    for (const QString& code : codes) EXPECT_TRUE(whole.contains(code.toLatin1())) << code.toStdString();
    EXPECT_EQ(sliced, whole);
}

// Every row of a client repeats the levies of the whole client: INFY and TCS both show 3.5, 5, 9
// and 3. Adding them up over the rows would count them twice.
TEST_F(NetPosition, RangeLeviesCountOncePerClient) {
    client("A");
    trade({.type = "FUTSTK", .qty = "10", .price = "100", .brok = "1"});
    trade({.type = "FUTSTK", .symbol = "TCS", .qty = "-10", .price = "50", .brok = "1"});
    trade({.type = "FUTSTK", .qty = "4", .price = "100", .brok = "1", .status = "BF"});
    bill({.client = "A"});
    sql("UPDATE " + t("FOBILL") + " SET TAX1 = 3");
    // This entry adds its 2 to the 7 on the bill, giving the stt of 9. The entry of 9 under JV1
    // does not count, or the column would read 18.
    entry({.party = "A", .debit = "2", .billNo = "FSTT", .settNo = nullptr});
    entry({.party = "A", .debit = "9", .billNo = "JV1"});
    const QStringList fields = {"CODE", "symbol", "net_qty", "brok", "stax", "stamp", "stt", "tax1"};
    struct Case {
        bool marketRate;
        bool firstBf;
        QStringList rows;
    } cases[] = {
        {false, false, {"A INFY 10 1 3.5 5 9 3", "A TCS -10 1 3.5 5 9 3"}},
        {true, false, {"A INFY 10 0 3.5 5 9 3", "A TCS -10 0 3.5 5 9 3"}},
        // The brought-forward rows join the main rows of the contract; the levies still count once.
        {true, true, {"A INFY 14 0 3.5 5 9 3", "A TCS -10 0 3.5 5 9 3"}},
    };
    // Market rate sets brok to 0 and leaves the levies alone; firstBf adds the 4 brought forward
    // to INFY, 10 + 4 = 14.
    for (const Case& c : cases) {
        NetPositionFilter f = filter(false);
        f.marketRate = c.marketRate;
        f.firstBf = c.firstBf;
        f.includeBfCf = false;
        EXPECT_EQ(lines(run(positions::Get_Query_Range_New(f), "symbol"), fields), c.rows) << c.marketRate << c.firstBf;
    }
}

// "With Taxes(Date Range)": the client's levies of the range stand once under its rows, each
// with its caption (the configurable levies by their narration), and without taxes not at all.
TEST_F(NetPosition, RangeReportShowsEachClientsLeviesOnceUnderItsRows) {
    client("A");
    client("B");
    trade({.type = "FUTSTK", .qty = "10", .price = "100", .brok = "1"});
    trade({.type = "FUTSTK", .symbol = "TCS", .qty = "-10", .price = "50", .brok = "1"});
    // B trades but has no bill, so its line of levies still appears, with zeros.
    trade({.client = "B", .type = "FUTSTK", .qty = "5", .price = "100"});
    bill({.client = "A"});
    sql("UPDATE " + t("FOBILL") + " SET TAX1 = 3");
    // Only TAX1 gets a narration, and only TAX1 appears in the expected lines, under that caption.
    sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('FO', 'TAX1', 'Clearing Chrg')");
    for (bool taxes : {true, false}) {
        NetPositionFilter f = filter(false);
        f.withTaxes = taxes;
        const common::ReportRequest r = positions::netPositionRequest(f);
        QStringList trailers;
        // Runs the request's own statement through its own layout and keeps the lines that close a
        // group.
        for (const report::Line& l : report::layoutBody(r.layout, report::query(db(), r.sql, r.args)))
            if (l.kind == report::Line::GroupTrailer) trailers << l.text.trimmed();
        if (!taxes) {
            // Without taxes there must be no such line at all, not even one of zeros.
            EXPECT_TRUE(trailers.isEmpty()) << trailers.join(" / ").toStdString();
            continue;
        }
        // A has two rows but one line: the bill's levies are neither repeated nor doubled.
        EXPECT_EQ(trailers, QStringList({"Serv.Tax 3.50   Tran.Chrg 10.00   Stamp Duty 5.00   STT 7.00   Clearing Chrg 3.00",
                                         "Serv.Tax 0.00   Tran.Chrg 0.00   Stamp Duty 0.00   STT 0.00   Clearing Chrg 0.00"}));
    }
}

// "Symbol Wise Report" lays out the rows of either date selection, one group per symbol.
TEST_F(NetPosition, SymbolWiseReportServesBothDateSelections) {
    client("A");
    trade({.type = "FUTSTK", .qty = "10", .price = "100", .brok = "1"});
    trade({.type = "FUTSTK", .symbol = "TCS", .qty = "-10", .price = "50", .brok = "1"});
    // The two selections use different statements, and the one layout has to fit the rows of both.
    for (bool asOn : {true, false}) {
        NetPositionFilter f = filter(asOn);
        f.symbolWise = true;
        const common::ReportRequest r = positions::netPositionRequest(f);
        QStringList groups;
        try {
            for (const report::Line& l : report::layoutBody(r.layout, report::query(db(), r.sql, r.args)))
                if (l.kind == report::Line::GroupHeader) groups << l.text.trimmed();
        } catch (const report::ReportError& e) {
            // Caught here so that the failure names the selection and the other one is still
            // tried.
            ADD_FAILURE() << (asOn ? "as on: " : "range: ") << e.what();
        }
        // The order of the groups is not part of this test, but a symbol that heads two groups
        // would still show up twice.
        groups.sort();
        EXPECT_EQ(groups, QStringList({"INFY", "TCS"})) << asOn;
    }
}

// Unlike the form above, brought-forward trades keep a row of their own beside the trades of the
// range, and both rows show levies.
TEST_F(NetPosition, OtherRangeFormGivesEachBlockItsOwnLevies) {
    client("A");
    trade({.qty = "10", .price = "100", .brok = "1"});
    trade({.symbol = "TCS", .qty = "-10", .price = "50", .brok = "1"});
    trade({.qty = "4", .price = "100", .brok = "1", .status = "BF"});
    trade({.qty = "3", .price = "100", .brok = "1", .status = "CF"});
    bill({.client = "A"});
    bill({.client = "A", .billNo = "FEXP"});  // two bills: the trades still count once
    sql("UPDATE " + t("FOBILL") + " SET TAX1 = 3");
    // Two bills give a stamp of 2 * 5 = 10, and this entry makes it 14 on the rows of the range.
    // The row brought forward shows the bills alone: 10, and 14 for stt instead of 16.
    entry({.debit = "4", .billNo = "NSE/FO/S1"});
    entry({.debit = "100", .billNo = "NSE/FO/X1"});  // not a stamp entry of this form
    entry({.debit = "2", .billNo = "FSTT", .settNo = nullptr});
    const QStringList fields = {"symbol", "net_qty", "brok", "stax", "stamp", "stt", "tax1"};
    struct Case {
        bool levies, marketRate, lastCf;
        QStringList rows;
    } cases[] = {
        // The brought-forward row carries the bills, the trades of the range none: two rows.
        {false, false, false, {"INFY 4 0 0 0 0 0", "INFY 10 1 0 0 0 0", "TCS -10 1 0 0 0 0"}},
        {true, false, false, {"INFY 4 0 7 10 14 6", "INFY 10 1 7 14 16 6", "TCS -10 1 7 14 16 6"}},
        {true, true, false, {"INFY 4 0 0 0 0 6", "INFY 10 0 0 0 0 6", "TCS -10 0 0 0 0 6"}},
        // Brought- and carried-forward rows share their levies: one row, the levies once.
        {true, true, true, {"INFY 7 0 0 0 0 6", "INFY 10 0 0 0 0 6", "TCS -10 0 0 0 0 6"}},
    };
    // Without levies the columns stay but read 0. At market rate brok, stax, stamp and stt drop to
    // 0, while tax1 keeps its 2 * 3 = 6.
    for (const Case& c : cases) {
        NetPositionFilter f = filter(false);
        f.firstBf = true;
        f.lastCf = c.lastCf;
        f.withTaxes = c.levies;
        f.marketRate = c.marketRate;
        // Ordering by quantity within the symbol puts the brought-forward row before the row of
        // the range, 4 or 7 before 10.
        EXPECT_EQ(lines(run(positions::Get_Query_Range(f), "symbol, net_qty"), fields), c.rows)
            << c.levies << c.marketRate << c.lastCf;
    }
}

// Pins down two differences between the range forms, so that neither is aligned with the other by
// accident: how a list of user ids is read, and whether options brought forward survive the choice
// of zero positions.
TEST_F(NetPosition, RangeFormsReadUserIdsAndOptionsBroughtForwardTheirOwnWay) {
    client("A");
    trade({.qty = "10"});
    trade({.symbol = "TCS", .qty = "5"});
    trade({.symbol = "TCS", .qty = "-5"});
    // Dated the day before the range, so it can only appear when optionBf is set.
    trade({.type = "OPTSTK", .option = "CE", .strike = "90", .qty = "5", .price = "4", .date = kDate.addDays(-1)});
    // TCS belongs to D2 and everything else to D1, the old option included.
    sql("UPDATE " + t("SLBTRNMAST") + " SET USERID = CASE WHEN SYMBOL = 'TCS' THEN 'D2' ELSE 'D1' END");
    using Builder = SqlStatement (*)(const NetPositionFilter&);
    struct Case {
        const char* name;
        Builder build;
        const char* userIds;
        bool zeroWithOptions;
        // Get_Query_Range trims the text but takes "D1,D2" as one id that no trade has, hence no
        // rows. Get_Query_Range_New splits it and finds both. TCS nets to 0 from 5 and -5.
        QStringList rows;  // INS symbol net_qty
    } cases[] = {
        {"one id", positions::Get_Query_Range, " D1 ", false, {"FUTSTK INFY 10"}},
        {"two ids are one id", positions::Get_Query_Range, "D1,D2", false, {}},
        {"two ids", positions::Get_Query_Range_New, "D1,D2", false, {"FUTSTK INFY 10", "FUTSTK TCS 0"}},
        {"open options kept", positions::Get_Query_Range, "", true, {"FUTSTK TCS 0", "OPTSTK INFY 5"}},
        {"zero positions only", positions::Get_Query_Range_New, "", true, {"FUTSTK TCS 0"}},
    };
    for (const Case& c : cases) {
        NetPositionFilter f = filter(false);
        f.userIds = c.userIds;
        // Both flags go together: the first form keeps the open option beside the zero position,
        // the second returns the zero position alone.
        f.optionBf = f.zeroOnly = c.zeroWithOptions;
        EXPECT_EQ(lines(run(c.build(f), "INS, symbol"), {"INS", "symbol", "net_qty"}), c.rows) << c.name;
    }
}

// Both forms must return these columns in this order whichever blocks are switched on, so that
// either result can be read the same way. No trades are needed, since an empty result still names
// its fields.
TEST_F(NetPosition, RangeFormsNameAndOrderTheirColumnsAlike) {
    const QStringList names = QStringLiteral(
        "client_break NOV SummType ClosDate FDate TDate CODE NAME INS FO symbol EXPIRYDATE optiontype strikeprice purqty "
        "pur_value saleqty sale_value net_qty avgrate net_value close_rate mtm brok stax turnover nsetax stamp stt COMPANY "
        "ADD1 ADD2 ADD3 ADD4 PHNOS MktRateFlag mobilenos tax1 TAX2 TAX3 tax1_narr tax2_narr tax3_narr BROKSHOW branchind "
        "groupclient brsumm").toUpper().split(' ');
    for (bool everyBlock : {false, true}) {
        NetPositionFilter f = filter(false);
        // Switches all these optional parts on or off together; a part that adds or drops a column
        // changes the list of fields.
        f.withTaxes = f.firstBf = f.lastCf = f.optionBfPreviousClose = f.marketRate = everyBlock;
        f.previousCloseDate = kDay;
        EXPECT_EQ(run(positions::Get_Query_Range(f)).fields, names) << everyBlock;
        EXPECT_EQ(run(positions::Get_Query_Range_New(f)).fields, names) << everyBlock;
    }
}

TEST_F(NetPosition, DoubledClosingRatesArePerExchange) {
    // Two prices for one contract on the same day and exchange are a doubled rate.
    price("FUTSTKINFY", "110");
    price("FUTSTKINFY", "111");
    price("FUTSTKTCS", "50");
    // The second FUTSTKTCS price belongs to another exchange, so this contract is not doubled, not
    // even when All is asked for.
    sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, CLOSPRICE, EXCHANGE) VALUES (?, 'FUTSTKTCS', 51, 'SLB')",
        {kDate});
    struct Case {
        const char* exchange;
        const char* date;
        QStringList doubled;
    } cases[] = {
        {"NFO", "17-12-2026", {"FUTSTKINFY"}},
        {"SLB", "17-12-2026", {}},
        {"All", "17-12-2026", {"FUTSTKINFY"}},
        {"NFO", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(positions::doubledClosingRates(c.date, c.exchange), c.doubled) << c.exchange << c.date;
}

// Plain choices made from values alone, so no database fixture is needed.
TEST(NetPositionChoices, TablesUserIdsLayoutsAndTitles) {
    EXPECT_EQ(positions::tradeTableOf(false, false), "SLBTRNMAST");
    EXPECT_EQ(positions::tradeTableOf(true, false), "FOCTRNMAST");
    EXPECT_EQ(positions::tradeTableOf(false, true), "SLBTRNMAST_SUMM");
    // Ids are trimmed and empty entries between commas are dropped.
    EXPECT_EQ(positions::userIdList(" D1 , ,D2"), QStringList({"D1", "D2"}));
    NetPositionFilter f;
    f.dateFrom = "01-04-2021";
    f.dateTo = "30-04-2021";
    // A new filter is as on a date, and the title then takes dateFrom; dateTo appears only for a
    // range.
    EXPECT_EQ(positions::netPositionTitle(f), "Net Position of F&O Segment(As On Date : 01-04-2021)");
    f.asOn = false;
    EXPECT_EQ(positions::netPositionTitle(f), "Net Position of F&O Segment(From : 01-04-2021 To 30-04-2021)");
    // The report's heading names the segment of the exchange chosen; the mails keep their words.
    const std::pair<const char*, const char*> headings[] = {
        {"SLB", "SLB Segment"}, {"BSLB", "SLB Segment"}, {"NFO", "F&O Segment"}, {"DEBT", "DEBT Segment"}, {"All", "All Segments"}};
    // BSLB shares its segment with SLB, while the other exchanges each have their own wording.
    for (const auto& [exchange, segment] : headings) {
        f.exchange = QString::fromLatin1(exchange);
        EXPECT_EQ(positions::netPositionHeading(f),
                  QStringLiteral("Net Position of %1(From : 01-04-2021 To 30-04-2021)").arg(QLatin1String(segment)));
        // The title keeps its F&O wording for every exchange, unlike the heading.
        EXPECT_TRUE(positions::netPositionTitle(f).startsWith("Net Position of F&O Segment")) << exchange;
    }
}

// Two contracts of one client whose turnover tax rounds up on each row: the client's and the
// report's totals add the unrounded amounts, as the bill does with the client's turnover.
TEST(NetPositionLayouts, TurnoverTaxTotalsAddUnroundedAmounts) {
    // The rows are made by hand, so the layouts are tested without a statement behind them.
    report::Data d;
    d.fields = {"CODE", "INS", "symbol", "EXPIRYDATE", "optiontype", "strikeprice", "purqty", "pur_value", "saleqty",
                "sale_value", "net_qty", "avgrate", "net_value", "close_rate", "mtm", "brok", "turnper"};
    // The values follow the order of d.fields. The two rows differ in turnper alone and belong to
    // one client, so the client's total and the report's are equal.
    for (const char* turnper : {"0.148", "0.626"})
        d.rows << QVariantList{"WA001", "FUTSTK", "INFY", QDate(2026, 12, 30), "", 0, 100, "1250", 0, "0", 100, 0, "-1250",
                               "12.6", "10", "6.25", turnper};
    // Both layouts have the turnover tax as their last column, which is why the last cell of a
    // line is read below.
    for (const report::Definition& def : {positions::COMNETPOS(), positions::COMNETPOS_AVG()}) {
        const QList<report::Line> body = report::layoutBody(def, d);
        QStringList details, totals;
        for (const report::Line& l : body) {
            if (l.kind == report::Line::Detail) details << l.cells.last().trimmed();
            if (l.kind == report::Line::Subtotal || l.kind == report::Line::Total) totals << l.cells.last().trimmed();
        }
        EXPECT_EQ(details, QStringList({"0.15", "0.63"}));
        // 0.148 + 0.626 = 0.774, shown as 0.77. Adding the printed 0.15 and 0.63 would give 0.78.
        EXPECT_EQ(totals, QStringList({"0.77", "0.77"})) << "the client's total, then the report's";
    }
}

}  // namespace
