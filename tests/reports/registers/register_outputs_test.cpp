// What the register windows make of their rows: grid rows in the chosen unit, the totals row, the
// trade details' text file, the fixed-width net position and each report.txt layout.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/text/number_forms.h"
#include "reports/registers/register_outputs.h"
#include "reports/registers/register_queries.h"
#include "reports/registers/registers_fixture.h"

namespace {

using regtest::Deal;
using reports::TurnoverFilter;

// Gives each test a temporary directory of its own, which QTemporaryDir deletes with the fixture,
// so files written by one test cannot satisfy another.
class Outputs : public regtest::RegisterSuite {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }
    // One day on the premium basis, so an option's turnover is its price times quantity and the
    // strike stays out. Tests change the returned copy.
    static TurnoverFilter filter() {
        TurnoverFilter f;
        f.dateFrom = f.dateTo = regtest::kDate;
        f.basis = TurnoverFilter::Basis::Premium;
        return f;
    }
};

TEST_F(Outputs, GridRowsInTheUnitAndTheTotalsRow) {
    client("A");
    // The large quantity at price 1 makes the futures turnover 12345678, enough digits to show
    // whether dividing by a crore rounds the amount.
    Deal big;
    big.qty = "12345678";
    big.price = "1";
    big.brok = "250.5";
    big.unit = "3";
    deal(big);
    // Adds a turnover of 1 x 0.5, so the total before division is 12345678.5. A strike of 100 must
    // have no influence on it.
    Deal opt;
    opt.type = "OPTIDX";
    opt.qty = "1";
    opt.price = "0.5";
    opt.strike = "100";
    deal(opt);
    TurnoverFilter f = filter();
    f.unit = TurnoverFilter::Unit::Crore;
    const report::Data d = run(reports::foturnbrokQuery(f));
    ASSERT_EQ(d.rows.size(), 1);
    // The divisor comes from the unit in the filter, and the last argument says that the rows are
    // not split by date.
    const reports::GridRow row = reports::turnoverGridRow(d, 0, reports::unitDivisor(f.unit), false);
    ASSERT_EQ(row.size(), 13);
    EXPECT_EQ(row.mid(0, 3), (QStringList{"A", "Client A", "B1"}));
    // The cell itself holds more digits, and fixedTwo brings it to two decimals for this check.
    // The next one reads the unrounded total, 12345678.5 / 10000000 = 1.23456785.
    EXPECT_EQ(common::fixedTwo(db::decimalFromText(row[5])), "1.23") << "futures turnover in crore";
    EXPECT_EQ(row[9], "1.23456785") << "total turn at full precision";
    EXPECT_EQ(row[10] + "|" + row[11] + "|" + row[12], "250.5|3|0") << "brokerage and lots undivided";
    // Adding the same row twice doubles the numeric columns, 250.5 to 501 and 3 to 6, while the
    // three text columns are left blank.
    const QStringList totals = reports::gridTotals({row, row});
    EXPECT_EQ(totals.mid(0, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(totals[10] + "|" + totals[11], "501|6");
    EXPECT_EQ(reports::gridTotals({}).mid(3), QStringList(10, "0")) << "no rows: zeros in columns 4 to 13";

    // The lambda sets dateWise on a copy, so f keeps its settings. With the last argument true the
    // first column shows the date, and client name and branch are blank.
    const reports::GridRow dated = reports::turnoverGridRow(run([&] {
        TurnoverFilter g = f;
        g.dateWise = true;
        return reports::foturnbrokQuery(g);
    }()), 0, 1, true);
    EXPECT_EQ(dated.mid(0, 3), (QStringList{"17-12-2026", "", ""}));
}

// Needs no database, since the rows are put together by hand. The expected cells are computed with
// db::Decimal, so the grid has to match exact decimal arithmetic digit for digit, whatever form
// the text has.
TEST(GridAmounts, ShownAsTheDecimalTypeWritesThemInEveryUnit) {
    // Server texts of every form an amount can take, in fields spelt as the readers give them and
    // in lower case.
    const char* const texts[] = {"1000.0000", "-0.5000", "0.0000", "0", "", "123456789012345.6789", "999999999999999999",
                                 "12345678901234567890.1234", "0.000000000000000001", "-42", "7.10"};
    // The second pass spells the field names in lower case and expects the same cells, so columns
    // must be found regardless of case.
    for (const bool lower : {false, true}) {
        report::Data d;
        for (const char* f : {"CLIENT", "NAME", "BRANCH", "FUT_BUYTURN", "FUT_SALETURN", "FUT_TURN", "OPT_BUYTURN", "OPT_SALETURN",
                              "OPT_TURN", "BROK", "FUT_LOT", "OPT_LOT"})
            d.fields << (lower ? QString::fromLatin1(f).toLower() : QString::fromLatin1(f));
        for (const char* t : texts) {
            QVariantList row{"A", "Client A", "HO"};
            // Index 4 is a null value, while one of the texts above is empty. The grid must show 0
            // for either kind of missing amount.
            for (int i = 0; i < 9; ++i) row << (i == 4 ? QVariant() : QVariant(QString::fromLatin1(t)));  // OPT_SALETURN missing
            d.rows << row;
        }
        // Divisor 1 leaves the amounts whole and 100000 scales them down. Brokerage and the two
        // lot columns are expected undivided in both rounds.
        for (const qint64 divisor : {1LL, 100000LL}) {
            for (int r = 0; r < d.rows.size(); ++r) {
                const db::Decimal v = QByteArray(texts[r]).isEmpty() ? db::Decimal(0) : db::decimalFromText(texts[r]);
                const QString unit = db::decimalToText(v / divisor), plain = db::decimalToText(v);
                SCOPED_TRACE(std::string(texts[r]) + " / " + std::to_string(divisor) + (lower ? " lower" : ""));
                // The total adds the two turnovers before dividing, (v + v) / divisor. Adding two
                // quotients already cut to a limited precision could differ in the last digits.
                EXPECT_EQ(reports::turnoverGridRow(d, r, divisor, false).mid(3),
                          (QStringList{unit, unit, unit, unit, "0", unit, db::decimalToText((v + v) / divisor), plain, plain, plain}));
            }
        }
    }
}

// Tests the sum alone, with futures and options amounts that differ, which the case above cannot
// do because it puts one text into both.
TEST(GridAmounts, TotalTurnAddsTheTwoTurnoversAtEveryScale) {
    // Futures and options turnover as the server writes them, of different scales and signs, one
    // beyond 18 digits and sums that need more than 18.
    const char* const pairs[][2] = {{"1000.0000", "0.25"}, {"-0.5000", "0.5"}, {"0.000000000000000001", "1"},
                                    {"999999999999999999", "0.5"}, {"999999999999999999", "999999999999999999"},
                                    {"-999999999999999999", "-0.000000000000000001"}, {"12345678901234567890.1234", "1"},
                                    {"7.10", ""}, {"0", "0.0000"}};
    // A sum can need more digits than its parts: 999999999999999999 has 18, added to itself it
    // needs 19, and adding 0.5 to it also gives 19.
    report::Data d;
    d.fields = QStringList{"CLIENT", "NAME", "BRANCH", "FUT_BUYTURN", "FUT_SALETURN", "FUT_TURN", "OPT_BUYTURN", "OPT_SALETURN",
                           "OPT_TURN", "BROK", "FUT_LOT", "OPT_LOT"};
    // The pair fills FUT_TURN and OPT_TURN, and the other amounts are zero. Buy and sale columns
    // are zero too, so a total built from those would fail.
    for (const auto& p : pairs) d.rows << QVariantList{"A", "Client A", "HO", "0", "0", p[0], "0", "0", p[1], "0", "0", "0"};
    for (int r = 0; r < d.rows.size(); ++r) {
        // An empty text counts as zero, so the pair 7.10 and "" expects the first amount alone.
        auto value = [](const char* t) { return QByteArray(t).isEmpty() ? db::Decimal(0) : db::decimalFromText(t); };
        SCOPED_TRACE(std::string(pairs[r][0]) + " + " + pairs[r][1]);
        EXPECT_EQ(reports::turnoverGridRow(d, r, 1, false)[9], db::decimalToText(value(pairs[r][0]) + value(pairs[r][1])));
    }
}

TEST_F(Outputs, TradeDetailTextFileAndGridRow) {
    client("A");
    // A comma and quotation marks in the name put the text file's separators to the test. Plain
    // names would not show whether a field is split.
    sql("UPDATE " + t("PARTYMST") + " SET PAR_NAME = 'Shah, \"Raj\" & Co' WHERE PAR_CODE = 'A'");
    Deal sale;
    sale.qty = "-50";
    sale.price = "20";
    sale.brok = "1.25";
    deal(sale);
    Deal opt;
    opt.type = "OPTIDX";
    opt.strike = "0.5";
    opt.option = "PE";
    opt.price = "12.3";
    deal(opt);
    // The net price is set one hundredth above the trade price so that the two can be told apart
    // in the output.
    sql("UPDATE " + t("SLBTRNMAST") + " SET ORDERNO = 1001, TRADENO = 2002, NETPRICE = TRADEPRICE + 0.01");
    const report::Data d = run(reports::TradeDetailQuery({"NFO", regtest::kDate, regtest::kDate}));
    const reports::GridRow row = reports::tradeDetailRow(d, 0);
    // The value of -1000 is -50 x 20, the trade price. With the net price it would be -1000.5, and
    // the brokerage of 1.25 is not in it either.
    const QStringList picked = row.mid(9, 3) + QStringList{row[15], row[16], row[2]};
    EXPECT_EQ(picked, (QStringList{"0", "-50", "-50", "-1000", "0/", "17-12-2026"}));
    reports::writeTradeDetailText(path("TradeDetailReport.csv"), d);
    regtest::expectGolden(path("TradeDetailReport.csv"), "TradeDetailReport.csv");
    // The fields are kept and the rows left empty, and the result has a stored file of its own to
    // match.
    reports::writeTradeDetailText(path("empty.csv"), report::Data{d.fields, {}});
    regtest::expectGolden(path("empty.csv"), "TradeDetailReport_empty.csv");
}

// Looks at the layout alone, so no trades are inserted and no statement is run.
TEST_F(Outputs, TurnoverReportNamesTheFuturesColumnsFromTheExchange) {
    const struct {
        const char* exchange;
        QStringList headings;
    } cases[] = {
        {"NFO", {"Fut Buy\nTurnover", "Fut Sale\nTurnover", "Fut\nTurnover"}},
        {"SLB", {"SLB Buy\nTurnover", "SLB Sale\nTurnover", "SLB\nTurnover"}},
        {"BSLB", {"SLB Buy\nTurnover", "SLB Sale\nTurnover", "SLB\nTurnover"}},
    };
    for (const auto& c : cases) {
        TurnoverFilter f = filter();
        f.exchange = QString::fromLatin1(c.exchange);
        QStringList seen;
        // Columns are picked by field name, which stays FUT_ for the SLB exchanges as well. Just
        // the headings follow the exchange.
        for (const report::Column& col : reports::TRBrokFO(f).columns)
            if (col.field.startsWith(QLatin1String("FUT_"))) seen << col.heading;
        EXPECT_EQ(seen, c.headings) << c.exchange;
    }
}

// Compares finished text files with stored ones, so a change of spacing, heading or order in a
// layout shows up as a difference. The later reports reuse the trades inserted at the start.
TEST_F(Outputs, ReportLayoutsAsText) {
    client("A");
    client("I1");
    // The introducer is itself a client, inserted above, and gives the introducer commission
    // layouts a person to report under.
    sql("UPDATE " + t("PARTYMST") + " SET INTROBY = 'I1', GROUPCLIENT = 'G1' WHERE PAR_CODE = 'A'");
    Deal fut;
    fut.brok = "12.5";
    deal(fut);
    Deal opt;
    opt.type = "OPTIDX";
    opt.qty = "-2";
    opt.price = "5";
    opt.strike = "100";
    opt.option = "CE";
    opt.brok = "3";
    deal(opt);
    TurnoverFilter f = filter();
    f.reportType = TurnoverFilter::ReportType::BranchwiseDetail;
    f.tradeTypeBreakUp = true;
    // The order comes from TRBrokFOOrder for the same filter as the layout and the statement. All
    // three must agree, since the statement itself does not fix the order the layout reads.
    report::renderTextFile(reports::TRBrokFO(f), run(reports::showfoturnbrokQuery(f), reports::TRBrokFOOrder(f)), path("trbrok.txt"));
    regtest::expectGolden(path("trbrok.txt"), "TRBrokFO.txt");

    reports::IntroducerFilter i;
    i.dateFrom = i.dateTo = regtest::kDate;
    // The statement and its order are the same for the three kinds, so differences between their
    // files come from the layout. One name serves for the written file and the stored one.
    for (int kind : {0, 1, 2}) {
        const QString name = QStringLiteral("intcomm%1.txt").arg(kind);
        report::renderTextFile(reports::intcommLayout(kind, regtest::kDate, regtest::kDate),
                               run(reports::IntroducerCommissionQuery(i), "INTRO, CODE"), path(name.toLatin1().constData()));
        regtest::expectGolden(path(name.toLatin1().constData()), name.toLatin1().constData());
    }

    reports::TrxnRegFilter r;
    // The period is given twice, as text for the heading and as dates, and both have to name the
    // same day.
    r.fromText = r.toText = "17-12-2026";
    r.dateFrom = r.dateTo = regtest::kDate;
    report::renderTextFile(reports::TRXNREG_FORP(r.fromText, r.toText), run(reports::ShowDayBookQuery(r)), path("trxnreg.txt"));
    regtest::expectGolden(path("trxnreg.txt"), "TRXNREG_FORP.txt");

    // The charges report gets its row straight from this insert, as the deals above do not fill
    // the table. The client code must be A.
    sql("INSERT INTO " + t("CUST_FOCHARGES") + " (TRADE_DATE, CLIENTCD, CONTNAME, OPTIONTYPE, STRIKEPRICE, DEBIT) "
                                               "VALUES (?, 'A', 'OPTSTKABC29JAN2009', 'CE', 100, 55.5)",
        {regtest::kDate});
    report::renderTextFile(reports::CustChrgFORP(regtest::kDate), run(reports::ShowSTTRepQuery({regtest::kDate, {}, {}})),
                           path("custchrg.txt"));
    regtest::expectGolden(path("custchrg.txt"), "CustChrgFORP.txt");

    // The result is read once and written in two forms, the report layout and the fixed-width
    // file, so both show the same positions.
    const report::Data np = run(reports::ActualNetPositionQuery({"NFO", regtest::kDate, {}, {}}));
    report::renderTextFile(reports::netposfo("NFO", regtest::kDate), np, path("netposfo.txt"));
    regtest::expectGolden(path("netposfo.txt"), "netposfo.txt");
    reports::writeNetPositionFixed(path("fixed.txt"), np);
    regtest::expectGolden(path("fixed.txt"), "NetPosition_fixed.txt");
}

}  // namespace
