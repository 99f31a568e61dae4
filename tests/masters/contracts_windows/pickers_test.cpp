/*
 * Checks the contract, symbol and instrument pickers: what they list for given inputs, how
 * searching narrows it, and how the keyboard leads from the search box to a chosen row. Each
 * picker is one shared instance whose public members carry the caller's inputs in and the choice
 * out, so values survive from one showing to the next. Tests therefore set or clear those members
 * before showing a picker. Calls to pick and pickDailyPrice block until the picker closes, so the
 * steps to run inside it are registered first through whenShown.
 */
#include <gtest/gtest.h>

#include <QApplication>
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
    // Hiding comes first because show() on a visible window does nothing, and the picker would
    // keep its old list.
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
    // The shared pickers outlive the test, so they are hidden here while the fixture's database is
    // still set up; a failed test may have left one open.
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
    // NIFTYIT is missing as a BFO contract, and the January NIFTY expired before 1 February. AXB
    // comes before A_B because the letter X sorts before the underscore.
    EXPECT_EQ(firstColumn(p, "DataGrid1"),
              QStringList({"FUTIDXAXB25MAR2021", "FUTIDXA_B25MAR2021", "FUTIDXBANKNIFTY25MAR2021", "FUTIDXNIFTY25MAR2021"}));
    QTest::keyClicks(p.findChild<QLineEdit*>("txtSearch"), "nif");
    // Searching drops the limit to the exchange, which brings in NIFTYIT, but keeps the type:
    // NIFCO also starts with the letters typed and is a FUTSTK.
    EXPECT_EQ(firstColumn(p, "DataGrid1"), QStringList({"FUTIDXNIFTY25MAR2021", "FUTIDXNIFTYIT25MAR2021"}));
    // Taken as a pattern, the underscore would stand for one arbitrary character and AXB would be
    // found too.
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
    // The daily price mode has switched itself off, otherwise the next caller would get prices
    // instead of contracts.
    EXPECT_FALSE(conthelp::instance().v_helpfromCN);

    // The next caller sets only the date: the contract master is listed; Esc chooses nothing.
    whenShown(&conthelp::instance(), [] {
        // Seven contracts are seeded. The January NIFTY has expired and NIFTYIT is on BFO, which
        // leaves five, NIFCO included because no type is given.
        EXPECT_EQ(firstColumn(conthelp::instance(), "DataGrid1").size(), 5);
        QTest::keyClick(&conthelp::instance(), Qt::Key_Escape);
    });
    EXPECT_FALSE(conthelp::pick(nullptr, QDate(2021, 2, 1)));
    EXPECT_EQ(conthelp::instance().v_cont, "");
}

// Keyboard only: each showing starts in the search box, wherever the last one was left; Enter
// there goes on to the grid (not to the exchange box), and Enter in the grid takes its current row.
TEST_F(Pickers, ContractPickerEnterGoesFromTheSearchBoxToTheGridAndTakesItsRow) {
    whenShown(&conthelp::instance(), [] {
        // Leaves the focus on the exchange box on purpose, so that the next showing has to move it
        // back to the search box.
        conthelp::instance().findChild<QComboBox*>("Combo1")->setFocus();
        QTest::keyClick(&conthelp::instance(), Qt::Key_Escape);
    });
    EXPECT_FALSE(conthelp::pick(nullptr, QDate(2021, 2, 1), "FUTIDX"));

    QString expected;
    whenShown(&conthelp::instance(), [&expected] {
        conthelp& p = conthelp::instance();
        p.activateWindow();
        // Focus is reported only for the active window, so the checks below have to wait for
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        auto* search = p.findChild<QLineEdit*>("txtSearch");
        auto* exchange = p.findChild<QComboBox*>("Combo1");
        auto* grid = p.findChild<QTableWidget*>("DataGrid1");
        ASSERT_EQ(QApplication::focusWidget(), search);
        const QString shownExchange = exchange->currentText();
        QTest::keyClicks(search, "nif");
        ASSERT_EQ(grid->rowCount(), 2);
        QTest::keyClick(search, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        // The letter and the Down key go to the grid: neither the search text nor the exchange may
        // change, and Down moves the current row from 0 to 1.
        QTest::keyClicks(QApplication::focusWidget(), "x");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(exchange->currentText(), shownExchange);
        EXPECT_EQ(search->text(), "NIF");
        ASSERT_EQ(grid->currentRow(), 1);
        // Read before Return closes the picker, and compared with the choice afterwards, so the
        // test does not depend on which contract is in row 1.
        expected = grid->item(1, 0)->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const auto choice = conthelp::pick(nullptr, QDate(2021, 2, 1), "FUTIDX");
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->contract, expected);
    EXPECT_FALSE(expected.isEmpty());
}

TEST_F(Pickers, EnterInEverySearchBoxGoesOnToTheGrid) {
    const struct {
        QDialog* picker;
        const char* search;
        const char* grid;
    } cases[] = {{&conthelp::instance(), "txtSearch", "DataGrid1"},
                 {&symbolhelp::instance(), "txtSearch", "Grid1"},
                 {&inshelp::instance(), "txtSearch", "Grid1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picker->objectName().toStdString());
        showAgain(*c.picker);
        c.picker->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.picker));
        auto* search = c.picker->findChild<QLineEdit*>(c.search);
        ASSERT_EQ(QApplication::focusWidget(), search);
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.picker->findChild<QTableWidget*>(c.grid));
        // Return in the search box moves the focus without choosing a row or closing the picker.
        EXPECT_TRUE(c.picker->isVisible());
        c.picker->hide();
    }
}

TEST_F(Pickers, SymbolPickerKeepsTheChosenTypeAsFilterAndDropsApostrophes) {
    exec("INSERT INTO " + t("FOINSTRUMENTS") +
         " (INSTRUMENT_TYPE, INSTRUMENT) VALUES ('FUTSTK', 'ACC'), ('FUTSTK', 'ACC'), ('FUTSTK', 'ABB'), "
         "('OPTSTK', 'ACC'), ('FUTIDX', NULL)");
    symbolhelp& p = symbolhelp::instance();
    p.v_instype.clear();
    showAgain(p);
    // The doubled FUTSTK row for ACC is listed once and the row without an instrument not at all,
    // leaving ACC and ABB under FUTSTK and ACC under OPTSTK.
    EXPECT_EQ(firstColumn(p), QStringList({"FUTSTK", "FUTSTK", "OPTSTK"}));
    p.search("AC");
    p.choose(0);
    EXPECT_EQ(p.v_instype, "FUTSTK");
    EXPECT_EQ(p.V_symbol, "ACC");

    showAgain(p);  // the next showing is filtered by the chosen type
    EXPECT_EQ(firstColumn(p), QStringList({"FUTSTK", "FUTSTK"}));
    // Without its apostrophe the search text is AB, which finds ABB.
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
    // These are NIFTY in January and in March plus NIFTYIT on BFO: this picker limits neither the
    // expiry nor the exchange.
    EXPECT_EQ(p.findChild<QTableWidget*>("Grid1")->rowCount(), 3);
    // As a pattern this would match all the seeded contracts; compared as plain text it matches
    // none.
    p.conttype = "FUT%";  // a type is no pattern
    showAgain(p);
    EXPECT_EQ(p.findChild<QTableWidget*>("Grid1")->rowCount(), 0);
}
