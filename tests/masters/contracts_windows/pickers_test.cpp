#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "masters/contracts/windows/conthelp.h"
#include "masters/contracts/windows/inshelp.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "platform/ui/messages.h"
#include "windows_fixture.h"

namespace {

// The first column of the picker's grid.
QStringList firstColumn(QDialog& picker, const char* grid = "Grid1") {
    QStringList out;
    auto* g = picker.findChild<QTableWidget*>(grid);
    for (int r = 0; r < g->rowCount(); ++r) out << g->item(r, 0)->text();
    out.sort();
    return out;
}

// A new showing of the picker, as a caller's starts: search box emptied, the inputs listed.
void showAgain(QDialog& picker) {
    picker.hide();
    picker.show();
}

}  // namespace

class Pickers : public ContractWindowsDb {
protected:
    void SetUp() override {
        ContractWindowsDb::SetUp();
        contract("FUTIDX", "NIFTY", "2021-03-25", "NFO");
        contract("FUTIDX", "NIFTY", "2021-01-28", "NFO");  // expired before the date
        contract("FUTIDX", "NIFTYIT", "2021-03-25", "BFO");
        contract("FUTIDX", "BANKNIFTY", "2021-03-25", "");  // no exchange counts as NFO
        contract("FUTSTK", "NIFCO", "2021-03-25", "NFO");
        contract("FUTIDX", "A_B", "2021-03-25", "NFO");
        contract("FUTIDX", "AXB", "2021-03-25", "NFO");
    }
    void TearDown() override {
        conthelp::instance().hide();
        symbolhelp::instance().hide();
        inshelp::instance().hide();
        ContractWindowsDb::TearDown();
    }
};

TEST_F(Pickers, ContractPickerListsTheTypeAndExchangeThenSearchesEveryExchange) {
    conthelp& p = conthelp::instance();
    p.v_expdate = QDate(2021, 2, 1);
    p.V_INS_TYPE = "FUTIDX";
    showAgain(p);
    EXPECT_EQ(firstColumn(p, "DataGrid1"),
              QStringList({"FUTIDXAXB25MAR2021", "FUTIDXA_B25MAR2021", "FUTIDXBANKNIFTY25MAR2021", "FUTIDXNIFTY25MAR2021"}));
    QTest::keyClicks(p.findChild<QLineEdit*>("txtSearch"), "nif");
    EXPECT_EQ(firstColumn(p, "DataGrid1"), QStringList({"FUTIDXNIFTY25MAR2021", "FUTIDXNIFTYIT25MAR2021"}));
    p.search("A_");  // a typed wildcard matches only itself
    EXPECT_EQ(firstColumn(p, "DataGrid1"), QStringList({"FUTIDXA_B25MAR2021"}));
}

TEST_F(Pickers, ContractPickerDailyPriceModeLastsOneShowingAndEscKeepsTheOutput) {
    exec("INSERT INTO " + t("FODAILYPRICE") +
         " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXCHANGE) VALUES "
         "('2021-03-01', 'OPTIDXNIFTY25MAR2021', 15000, 'CE', 10, 'NFO'), "
         "('2021-03-01', 'FUTIDXNIFTY25MAR2021', 0, 'FX', 10, 'NFO')");
    whenShown(&conthelp::instance(), [] {
        EXPECT_EQ(firstColumn(conthelp::instance(), "DataGrid1"), QStringList({"OPTIDXNIFTY25MAR2021"}));
        conthelp::instance().choose(0);
    });
    const auto choice = conthelp::pickDailyPrice(nullptr, "01-03-2021", "OPTIDX");
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->contract, "OPTIDXNIFTY25MAR2021");
    EXPECT_EQ(choice->optionType, "CE");
    EXPECT_DOUBLE_EQ(choice->strike, 15000);
    EXPECT_FALSE(conthelp::instance().v_helpfromCN);

    // The next caller sets only the date: the contract master is listed; Esc chooses nothing.
    whenShown(&conthelp::instance(), [] {
        EXPECT_EQ(firstColumn(conthelp::instance(), "DataGrid1").size(), 5);
        QTest::keyClick(&conthelp::instance(), Qt::Key_Escape);
    });
    EXPECT_FALSE(conthelp::pick(nullptr, QDate(2021, 2, 1)));
    EXPECT_EQ(conthelp::instance().v_cont, "");
}

TEST_F(Pickers, SymbolPickerKeepsTheChosenTypeAsFilterAndDropsApostrophes) {
    exec("INSERT INTO " + t("FOINSTRUMENTS") +
         " (INSTRUMENT_TYPE, INSTRUMENT) VALUES ('FUTSTK', 'ACC'), ('FUTSTK', 'ACC'), ('FUTSTK', 'ABB'), "
         "('OPTSTK', 'ACC'), ('FUTIDX', NULL)");
    symbolhelp& p = symbolhelp::instance();
    p.v_instype.clear();
    showAgain(p);
    EXPECT_EQ(firstColumn(p), QStringList({"FUTSTK", "FUTSTK", "OPTSTK"}));
    p.search("AC");
    p.choose(0);
    EXPECT_EQ(p.v_instype, "FUTSTK");
    EXPECT_EQ(p.V_symbol, "ACC");

    showAgain(p);  // the next showing is filtered by the chosen type
    EXPECT_EQ(firstColumn(p), QStringList({"FUTSTK", "FUTSTK"}));
    p.search("A'B");
    auto* grid = p.findChild<QTableWidget*>("Grid1");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), "ABB");
}

TEST_F(Pickers, InstrumentPickerListsExactlyTheTypeAndNothingWithoutOne) {
    inshelp& p = inshelp::instance();
    p.conttype = "";
    showAgain(p);
    EXPECT_EQ(p.findChild<QTableWidget*>("Grid1")->rowCount(), 0);
    p.conttype = "FUTIDX";
    p.search("NIFTY");
    EXPECT_EQ(p.findChild<QTableWidget*>("Grid1")->rowCount(), 3);
    p.conttype = "FUT%";  // a type is no pattern
    showAgain(p);
    EXPECT_EQ(p.findChild<QTableWidget*>("Grid1")->rowCount(), 0);
}
