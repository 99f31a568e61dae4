// The day's SLB stock position: the headings of the day, every column of a scrip row from its
// sources, the rows a scrip name makes, and the workbook read back.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "holdings/collateral/collateral_fixture.h"
#include "holdings/depository/Sp_detail.h"
#include "holdings/depository/stock_position.h"
#include "output/xlsx_reader.h"
#include "platform/ui/messages.h"

namespace {

using depository::SpHeadings;

const QDate kDay(2027, 1, 15);

// The base SetUp runs first, then the tables are created, emptied and filled again, so every test
// starts from the same rows and can compare whole report lines.
class StockPosition : public collateraltest::CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        depository::ensureStockPositionTables();
        for (const char* table : {"HOLDINGMST_CDSL", "MF_PAYOUT_TEMP", "POSITION", "SETTFILE", "MSTBSE", "NSDLTRX", "REPCAT$_PARAM_FILE"})
            sql("DELETE FROM " + t(table));
        scrip("100", "ACC", "ACC", "EQ", "INE000A01011");
        scrip("200", "BETA", "BETA", "EQ", "INE000B01011");
        scrip("300", "GAMMA LTD", "GAMMA", "EQ", "INE000C01011");
        const QString holding = "INSERT INTO " + t("HOLDINGMST_CDSL") + " (CLIENTID, ISINCODE, HOLDING, HOLDINGDATE) VALUES (?, ?, ?, ?)";
        // On kDay the two clients hold 300 + 200 = 500 shares of ACC, the free quantity the report
        // must show. The 999 dated one day earlier must stay out of that sum.
        sql(holding, {"1201", "INE000A01011", 300, kDay});
        sql(holding, {"1202", "INE000A01011", 200, kDay});
        sql(holding, {"1201", "INE000A01011", 999, kDay.addDays(-1)});
        // This holding is found by its ISIN and shown under the scrip name GAMMA LTD, while the
        // position further down is stored under GAMMA. The report does not join the two, so one
        // scrip makes two rows.
        sql(holding, {"1201", "INE000C01011", 10, kDay});
        const QString sheet = "INSERT INTO " + t("MF_PAYOUT_TEMP") + " (SCRIP, QTY, TYPE) VALUES (?, ?, ?)";
        sql(sheet, {"ACC", 50, "MF"});
        sql(sheet, {"ACC", -20, "PAYOUT"});
        // No scrip carries this name, yet it gets a row of its own: being in the sheet is enough.
        sql(sheet, {"ONLYSHEET", 7, "MF"});
        const QString sett = "INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES (?, ?)";
        sql(sett, {"NN0101", QDate(2027, 1, 8)});
        sql(sett, {"NN0102", QDate(2027, 1, 13)});
        // Starts after kDay, so NN0102 stays the newest settlement and the 1000 shares booked to
        // NN0103 below are not counted.
        sql(sett, {"NN0103", QDate(2027, 1, 20)});
        sql(sett, {"NW0102", QDate(2027, 1, 13)});
        const QString cm = "INSERT INTO " + t("MSTBSE") + " (SETTNO, SCRIPCD, NETQTY) VALUES (?, ?, ?)";
        sql(cm, {"NN0101", "100", 30});
        sql(cm, {"NN0102", "100", -40});
        sql(cm, {"NW0102", "100", 5});
        sql(cm, {"NN0103", "100", 1000});
        // The credit of 12 must be added to NN0101, the settlement with the same last four digits,
        // which makes 30 + 12 = 42.
        sql("INSERT INTO " + t("NSDLTRX") + " (ISIN, CREDIT, SETTNO) VALUES ('INE000A01011', 12, 'X0000101')");
        // Two SLB expiries (one stored as FUT) and an earlier option expiry, which takes no column.
        position("ACC", "FUTSTK", QDate(2027, 1, 28), 100, 300);
        position("ACC", "SLBS", QDate(2027, 2, 25), 50, 0);
        // Enters the delta column instead of an expiry column: 1000 long at a delta of 0.4005
        // gives 400.50. The delta comes from the OPT parameter row with the same expiry and
        // strike, where the flag is C against CE here.
        position("ACC", "OPTSTK", QDate(2027, 1, 21), 1000, 0, 1000, "CE");
        position("BETA", "FUTSTK", QDate(2027, 1, 28), 0, 10);
        position("GAMMA", "FUTSTK", QDate(2027, 1, 28), 3, 0);
        // Dated the day before. If the selection ignored the day, 25-03-2027 would turn up as a
        // third expiry heading.
        position("ACC", "FUTSTK", QDate(2027, 3, 25), 9, 0, 0, {}, kDay.addDays(-1));
        const QString param = "INSERT INTO " + t("REPCAT$_PARAM_FILE") +
                              " (SYMBOL, INDEXTYPE, EXPDATE, STRIKEPRICE, CALLPUTFLAG, DELTA, PRICE) VALUES (?, ?, ?, ?, ?, ?, ?)";
        sql(param, {"ACC", "OPT", QDate(2027, 1, 21), 1000, "C", "0.4005", QVariant()});
        // A parameter row without type, expiry and strike supplies the symbol's price. The date is
        // bound as a typed null, because a bare QVariant carries no type for the column.
        sql(param, {"ACC", QVariant(), QVariant(QMetaType(QMetaType::QDate)), QVariant(), QVariant(), QVariant(), "1000.5"});
        sql(param, {"BETA", QVariant(), QVariant(QMetaType(QMetaType::QDate)), QVariant(), QVariant(), QVariant(), "20"});
    }
    static void position(const QString& symbol, const QString& type, const QDate& expiry, int longQty, int shortQty,
                         int strike = 0, const QString& option = {}, const QDate& day = kDay) {
        sql("INSERT INTO " + t("POSITION") + " (PDATE, SYMBOL, INSTRUMENT_TYPE, EXPIRY_DATE, STRIKE_PRICE, OPTIONTYPE, "
            "POSTEXAS_LONGQTY, POSTEXAS_SHORTQTY) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {day, symbol, type, expiry, strike, db::bindValue(option), longQty, shortQty});
    }
    // Runs the report for the day and makes one text line per row. The first cell is dropped, so a
    // line begins with the scrip name. A blank inside a name such as GAMMA LTD looks like a column
    // break when a failure is read.
    static QStringList shown(const QDate& day) {
        QStringList out;
        for (const auto& r : depository::spDetail(day, depository::spSetting(day))) out << depository::spCells(r).mid(1).join(' ');
        return out;
    }
};

TEST_F(StockPosition, HeadingsTakeTheDaysSlbExpiriesAndLatestSettlements) {
    const SpHeadings h = depository::spSetting(kDay);
    EXPECT_EQ(QStringList(h.expiries.begin(), h.expiries.end()), QStringList({"28-01-2027", "25-02-2027", "", ""}))
        << "the option's earlier expiry takes no column";
    // The settlements are the newest that have begun by kDay and the ones before them. NW0101 is
    // named although SETTFILE has no row for it, so a number here does not prove that the
    // settlement exists; the shown flags tell that.
    EXPECT_EQ(h.olderNN + " " + h.newestNN + " " + h.olderNW + " " + h.newestNW, "NN0101 NN0102 NW0101 NW0102");
    EXPECT_FALSE(h.olderNWShown) << "NW0101 has no rows";
    EXPECT_TRUE(h.newestNWShown);

    sql("DELETE FROM " + t("POSITION"));
    // Five expiries compete for four heading slots. The earliest four win in date order, and
    // 25-05-2027 gets no column.
    for (int d = 1; d <= 5; ++d) position("ACC", "SLBS", QDate(2027, d, 25), 1, 0);
    const SpHeadings five = depository::spSetting(kDay);
    EXPECT_EQ(QStringList(five.expiries.begin(), five.expiries.end()),
              QStringList({"25-01-2027", "25-02-2027", "25-03-2027", "25-04-2027"}));
    const SpHeadings none = depository::spSetting(QDate());
    EXPECT_EQ(none.newestNN + none.expiries[0], "") << "an empty date finds nothing";
}

TEST_F(StockPosition, EveryColumnOfTheDayFromItsSources) {
    // Name, free, MF, holding, NN0101 (+12 from the depository), NN0102, NW0101, NW0102, pay-out,
    // adjusted, four expiries, delta, open quantity (787.5 rounded), rate, value; the position
    // and obligations of another day or settlement stay out.
    EXPECT_EQ(shown(kDay), QStringList({"ACC 500 50 550 42 -40 0 5 -20 537 -200 50 0 0 400.50 788 1000.50 788394.00",
                                        "BETA 0 0 0 0 0 0 0 0 0 -10 0 0 0 0.00 -10 20.00 200.00",
                                        "GAMMA 0 0 0 0 0 0 0 0 0 3 0 0 0 0.00 3 0.00 0.00",
                                        "GAMMA LTD 10 0 10 0 0 0 0 0 10 0 0 0 0 0.00 10 0.00 0.00",
                                        "ONLYSHEET 0 7 7 0 0 0 0 0 7 0 0 0 0 0.00 7 0.00 0.00"}));
}

TEST_F(StockPosition, WindowShowsTheDayAndWritesTheWorkbook) {
    // Collects the texts of the message boxes, which is how the path of the exported workbook is
    // found below.
    ui::Recorder rec;
    common::session().CompanyName = "Velmora Test";
    Sp_detail w;
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(w.findChild<QLineEdit*>("Text1")->text(), "15-01-2027") << "the position file's latest day";
    // Grid row 2 holds the column headings. Expiries take columns 11 to 14, and this day fills 11
    // and 12.
    EXPECT_EQ(grid->item(2, 11)->text(), "28-01-2027");
    EXPECT_EQ(grid->columnWidth(13), 0) << "an expiry column without heading is hidden";
    EXPECT_EQ(grid->columnWidth(7), 0) << "an NW settlement without rows is hidden";
    EXPECT_GT(grid->columnWidth(8), 0);
    w.Show();
    // Three heading rows and the five scrip rows of kDay.
    ASSERT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->item(3, 1)->text(), "ACC");
    EXPECT_EQ(grid->item(3, 18)->text(), "788394.00");
    w.Export();
    ASSERT_EQ(rec.texts().size(), 1);
    // The path is whatever follows this exact wording, so a changed message text breaks the
    // reading of the workbook too.
    const QString path = rec.texts().at(0).mid(QString("File Successfully Exported : ").size());
    EXPECT_TRUE(path.endsWith("SPDetail15012027.xls")) << path.toStdString();
    const QMap<QString, QString> cells = readXlsxCells(path);
    EXPECT_EQ(cells.value("A1"), " Date Of : 15-01-2027 ( Velmora Test ) ");
    // Grid column n is the nth workbook column and grid row r is workbook row r + 1: grid cell (2,
    // 11) is K3 and (3, 18) is R4.
    EXPECT_EQ(cells.value("K2"), "Future Position");
    EXPECT_EQ(cells.value("P2"), "Open Position");
    EXPECT_EQ(cells.value("K3"), "28-01-2027");
    EXPECT_EQ(cells.value("A4"), "ACC");
    // The grid shows text with two decimals, while the workbook cell reads back as the plain
    // number.
    EXPECT_EQ(cells.value("R4"), "788394");
}

}  // namespace
