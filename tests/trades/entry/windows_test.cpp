// The trade edit windows by their controls: the listing into the grid, the grid's growth and
// refusals, the exercise flag, the totals and the rights.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/window/keys.h"
#include "entry_fixture.h"
#include "platform/ui/messages.h"
#include "trades/entry/CloseOutTrade.h"
#include "trades/entry/TradeEditBFNew.h"
#include "trades/entry/TradeEditNew.h"

using entrytest::kDay;

namespace {

// Works the trade edit windows through their named controls and reads the outcome from grid cells,
// recorded message boxes and table rows. The grid reacts when a cell is left, so the tests set a
// text and then move the current cell, and the order of those two steps matters. The session is
// shared by all windows and must be set up before a window is built, since the window takes its
// exchange and rights from it. list() has to run before typing, because it fills the grid with the
// rows the tests write into.
template <class T>
T* child(QWidget* w, const char* name) {
    // A control that was renamed or removed is reported here by its name, before the caller uses
    // the null pointer.
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class TradeEditWindows : public entrytest::EntrySuite {
protected:
    void SetUp() override {
        EntrySuite::SetUp();
        kit::installKeyboard();
        // Set again for each test, because some tests below change the exchange or the user, and
        // the session outlives them.
        common::session().exchange = QStringLiteral("NFO");
        common::session().LoginUserId = QStringLiteral("ADMIN");
        common::session().IsAdminUser = true;
        // The login makes the rights table; the test company has none yet.
        sql("CREATE TABLE IF NOT EXISTS " + t("FOMNUFILENEW") +
            " (MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), SECTYPE varchar(5), MNUTYPE varchar(1))");
        // CREATE IF NOT EXISTS keeps a table that is already there with its rows, so rights left
        // from another test are removed here.
        sql("DELETE FROM " + t("FOMNUFILENEW"));
        client("A1");
    }
    static QTableWidget* grid(QWidget* w) { return child<QTableWidget>(w, "Grid1"); }
    // Columns are counted from 1 as in the lines, the widget's from 0: column 6, the quantity, is
    // widget column 5. The cell is made current first, so that the next move leaves it with the
    // new text in it.
    static void type(QTableWidget* g, int row, int col, const QString& text) {
        g->setCurrentCell(row, col - 1);
        g->item(row, col - 1)->setText(text);
    }
    // Row 0: client A1 buys 5 NIFTY futures of 29-12-2026 at 50.
    static void enterNiftyLine(QTableWidget* g) {
        type(g, 0, 1, "A1");
        // Leaving the client cell starts the line and fills its defaults, so it comes before the
        // other cells are typed.
        g->setCurrentCell(0, 2);
        type(g, 0, 3, "futidxnifty29dec2026");
        type(g, 0, 6, "5");
        type(g, 0, 9, "50");
        type(g, 0, 10, "0");
        // Moves off the brokerage cell, so that it too has been left before the save is clicked.
        g->setCurrentCell(0, 10);
    }
    // Sets the date by program, without giving the box the focus. Whatever hangs on leaving the
    // date box therefore does not run here, and a later test relies on that.
    static void list(QWidget* w) {
        child<QLineEdit>(w, "Text10")->setText(kDay.toString("dd-MM-yyyy"));
        child<QPushButton>(w, "Command3")->click();
    }
};

}  // namespace

TEST_F(TradeEditWindows, ListingFillsTheGridWithBlankRowsAfter) {
    // Declared before the window, so that boxes raised while the window is being built are caught
    // too.
    ui::Recorder boxes;
    trade("A1", 10, 1);
    trade("A1", -20, 2);
    TradeEditNew w;
    EXPECT_EQ(w.windowTitle(), "Trade Edit After Transfer(New)");
    list(&w);
    QTableWidget* g = grid(&w);
    // Two trades do not shrink the grid to two rows; the remaining eight are blank rows for new
    // entries.
    EXPECT_EQ(g->rowCount(), 10);
    EXPECT_EQ(g->columnCount(), 21);
    EXPECT_TRUE(g->isColumnHidden(15));
    EXPECT_EQ(g->item(0, 1)->text(), "Name of A1");
    EXPECT_EQ(child<QLineEdit>(&w, "Text7")->text(), "10");
    EXPECT_EQ(child<QLineEdit>(&w, "Text8")->text(), "-20");
    EXPECT_FALSE(g->item(0, 11)->flags() & Qt::ItemIsEditable);  // trade no of a listed row
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(TradeEditWindows, AnSlbDayListsItsTradesAndTheirExchangeLegsAtOnce) {
    // The day as the transfer leaves it: the client's trade and its leg on the broker's code,
    // both on FUTSTK as SLB trades are stored.
    common::session().exchange = QStringLiteral("SLB");
    const auto slb = [](Trade& x) {
        x.contract = QStringLiteral("FUTSTKINFY30DEC2026");
        x.exchange = QStringLiteral("SLB");
    };
    // The two trades share the number 1 and differ in client and sign. Both must be listed, so the
    // trade number alone does not tell rows apart.
    trade("A1", 10, 1, slb);
    trade("BRK", -10, 1, slb);
    ui::Recorder boxes;
    TradeEditNew w;
    // Nothing is chosen in the window: exchange and instrument type must already stand at values
    // under which SLB trades show up.
    EXPECT_EQ(child<QComboBox>(&w, "Combo6")->currentText(), "SLB");
    EXPECT_EQ(child<QComboBox>(&w, "Combo3")->currentText(), "FUTSTK");
    list(&w);
    QTableWidget* g = grid(&w);
    EXPECT_EQ(g->item(0, 0)->text() + " " + g->item(1, 0)->text(), "A1 BRK");
    // Narrowed to the contract and the client.
    child<QLineEdit>(&w, "Text2")->setText("FUTSTKINFY30DEC2026");
    child<QLineEdit>(&w, "Text3")->setText("A1");
    list(&w);
    // The empty part after the bar shows that the second row is blank now, so the earlier listing
    // was replaced.
    EXPECT_EQ(g->item(0, 0)->text() + "|" + g->item(1, 0)->text(), "A1|");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(TradeEditWindows, RefusedCodeStillGrowsTheGridAndKeepsTheCursor) {
    ui::Recorder boxes;
    TradeEditNew w;
    list(&w);
    QTableWidget* g = grid(&w);
    ASSERT_EQ(g->rowCount(), 10);
    // Row 8 is the last but one of the ten rows 0 to 9. Leaving it adds a row even though the code
    // is refused.
    type(g, 8, 1, "ZZ");
    g->setCurrentCell(8, 2);
    EXPECT_EQ(g->rowCount(), 11);
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid Client Code!"});
    // The move went to column 2, but the refusal brings the cursor back to the client cell and
    // empties it.
    EXPECT_EQ(g->currentRow(), 8);
    EXPECT_EQ(g->currentColumn(), 0);
    EXPECT_EQ(g->item(8, 0)->text(), "");
    // A known code starts the line.
    type(g, 8, 1, "A1");
    g->setCurrentCell(8, 2);
    // The accepted code fills three cells that were not typed: option type, open/close flag and
    // status.
    EXPECT_EQ(g->item(8, 3)->text(), "FX");
    EXPECT_EQ(g->item(8, 6)->text(), "OPEN");
    EXPECT_EQ(g->item(8, 7)->text(), "11");
    EXPECT_EQ(g->rowCount(), 11);  // the last row but one no longer
}

TEST_F(TradeEditWindows, ExerciseFlagAndTotalsWhenQuantitiesAreLeft) {
    ui::Recorder boxes;
    TradeEditNew w;
    // Ticked before the listing, so the grid is in its EX/AS state when the quantities are
    // entered.
    child<QCheckBox>(&w, "Check4")->setChecked(true);
    list(&w);
    QTableWidget* g = grid(&w);
    const struct {
        int row;
        const char* qty;
        const char* flag;
    } cases[] = {{0, "0", "AS"}, {1, "-50", "EX"}, {2, "-25", "EX"}, {3, "100", "AS"}};
    for (const auto& c : cases) {
        type(g, c.row, 1, "A1");
        type(g, c.row, 6, QString::fromLatin1(c.qty));
        // Jumps from the quantity past the status cell. Leaving the quantity is what sets the
        // flag: 0 gives AS and -50 gives EX.
        g->setCurrentCell(c.row, 8);
        EXPECT_EQ(g->item(c.row, 7)->text(), QString::fromLatin1(c.flag)) << c.qty;
    }
    // 0 and 100 add up to 100 bought, -50 and -25 to -75 sold.
    EXPECT_EQ(child<QLineEdit>(&w, "Text7")->text(), "100");
    EXPECT_EQ(child<QLineEdit>(&w, "Text8")->text(), "-75");
}

TEST_F(TradeEditWindows, WithoutARightsRowOnlyTheAdministratorMayChange) {
    common::session().LoginUserId = QStringLiteral("CLERK");
    common::session().IsAdminUser = false;
    struct Case {
        // The cases agree with this reading: a 1 in third or fourth place opens saving, a 1 in
        // fifth place opens removing. "11001" gives removing only, "11011" both, and "111" saving
        // only, as a missing place grants nothing.
        const char* rights;  // empty: no row
        bool save, remove;
    } cases[] = {{"", false, false}, {"11001", false, true}, {"11100", true, false}, {"11011", true, true},
                 // Only "1" grants: any other character is no right.
                 {"1XYZ ", false, false}, {"11N2Y", false, false}, {"111", true, false}};
    for (const Case& c : cases) {
        sql("DELETE FROM " + t("FOMNUFILENEW"));
        // The row is stored for 'clerk' while the login is CLERK, so the user must be matched
        // without regard to case.
        if (*c.rights)
            sql("INSERT INTO " + t("FOMNUFILENEW") + " (USERID, MNUNAME, SECTYPE) VALUES ('clerk', 'Trade Edit (Before Transfer)', ?)",
                {QString::fromLatin1(c.rights)});
        // A new window for each case, built after the rights row is in place, since the buttons
        // are checked straight after construction.
        TradeEditBFNew w;
        EXPECT_EQ(child<QPushButton>(&w, "Command6")->isEnabled(), c.save) << c.rights;
        EXPECT_EQ(child<QAction>(&w, "m_save")->isEnabled(), c.save) << c.rights;
        EXPECT_EQ(child<QPushButton>(&w, "Command8")->isEnabled(), c.save) << c.rights;
        EXPECT_EQ(child<QPushButton>(&w, "Command7")->isEnabled(), c.remove) << c.rights;
    }
    common::session().IsAdminUser = true;
    TradeEditBFNew admin;
    EXPECT_TRUE(child<QPushButton>(&admin, "Command6")->isEnabled());
}

TEST_F(TradeEditWindows, BeforeTransferSavesIntoTheDaysStagingTable) {
    ui::Recorder boxes;
    sql("CREATE TABLE " + t("FO15122026") + " AS SELECT * FROM " + t("SLBTRNMAST") + " WITH NO DATA");
    // The staging table starts without a row key, and the listing and the save below must cope
    // with that.
    sql("ALTER TABLE " + t("FO15122026") + " DROP COLUMN ROWID");
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE) VALUES ('FUTIDXNIFTY29DEC2026', 50)");
    TradeEditBFNew w;
    child<QComboBox>(&w, "Combo6")->setCurrentText("NFO");
    list(&w);
    QTableWidget* g = grid(&w);
    EXPECT_EQ(g->columnCount(), 17);
    enterNiftyLine(g);
    child<QPushButton>(&w, "Command6")->click();
    // The net price 50 follows from price 50 and brokerage 0. TMID was not typed; the save adds
    // it.
    EXPECT_EQ(rows("SELECT CLIENTCODE, SECURITYNAME, OPTIONTYPE, TRN_QTY, NETPRICE::float8, TMID FROM " + t("FO15122026")),
              QStringList{"A1|FUTIDXNIFTY29DEC2026|FX|5|50|M1"});
    EXPECT_TRUE(boxes.texts().contains("Save These Entries?")) << boxes.texts().join('|').toStdString();
    sql("DROP TABLE " + t("FO15122026"));
}

TEST_F(TradeEditWindows, BeforeTransferMakesTheStagingTableOfADayWithoutImport) {
    ui::Recorder boxes;
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE) VALUES ('FUTIDXNIFTY29DEC2026', 50)");
    // Leftover tables would let the test pass without the window making anything, so both are
    // dropped first.
    for (const char* table : {"FO15122026", "FO16122026"}) sql("DROP TABLE IF EXISTS " + t(table));
    TradeEditBFNew w;
    w.show();
    w.activateWindow();
    // Qt gives the focus only to widgets of the active window. Without waiting for that, the date
    // box would never be left and no table made.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    child<QComboBox>(&w, "Combo6")->setCurrentText("NFO");
    // Leaving the trade date makes the day's table.
    auto* date = child<QLineEdit>(&w, "Text10");
    // The order matters: the box gets the focus, then the new date, and then loses the focus to
    // Text1.
    date->setFocus();
    date->setText("16-12-2026");
    child<QLineEdit>(&w, "Text1")->setFocus();
    EXPECT_TRUE(db::tableExists(db(), owner(), "FO16122026"));
    // A day whose date box was never left gets its table at the save.
    list(&w);
    QTableWidget* g = grid(&w);
    enterNiftyLine(g);
    child<QPushButton>(&w, "Command6")->click();
    EXPECT_EQ(rows("SELECT CLIENTCODE, SECURITYNAME, TRN_QTY FROM " + t("FO15122026")), QStringList{"A1|FUTIDXNIFTY29DEC2026|5"})
        << boxes.texts().join('|').toStdString();
    for (const char* table : {"FO15122026", "FO16122026"}) sql("DROP TABLE IF EXISTS " + t(table));
}

TEST_F(TradeEditWindows, F3StartsTheLineButKeepsAListedExerciseFlag) {
    ui::Recorder boxes;
    trade("A1", -10, 1, [](Trade& x) { x.status = "EX"; });
    TradeEditNew w;
    child<QCheckBox>(&w, "Check4")->setChecked(true);
    list(&w);
    QTableWidget* g = grid(&w);
    // Row 0 holds the listed EX trade, row 1 is blank. F3 sets OPEN in both, but the status 11
    // goes only into the blank one.
    for (int row : {0, 1}) {
        g->setCurrentCell(row, 0);
        QTest::keyClick(g, Qt::Key_F3);
        EXPECT_EQ(g->item(row, 6)->text(), "OPEN") << row;
    }
    EXPECT_EQ(g->item(0, 7)->text(), "EX");
    EXPECT_EQ(g->item(1, 7)->text(), "11");
}

TEST_F(TradeEditWindows, CloseOutWindowListsAndSavesCloseOutTrades) {
    ui::Recorder boxes;
    sql("DELETE FROM " + t("SETTFILE"));
    // One row is dated on the trade day, the other on the contract's expiry, 29 December. Both are
    // needed: the first leads to SLBSETTNO, the second to REVSETTNO.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, NSESETTNO) VALUES ('SC0241', ?, '2026241'), ('SR0229', ?, 'R229')",
        {kDay, QDate(2026, 12, 29)});
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE) VALUES ('FUTIDXNIFTY29DEC2026', 50)");
    trade("A1", 10, 1);
    trade("A1", 20, 2);
    // The SC number makes trade 2 a close-out trade. Trade 1 has none and must stay out of the
    // listing, so row 0 shows 20 and row 1 is blank.
    sql("UPDATE " + t("SLBTRNMAST") + " SET SLBSETTNO = 'SC0001' WHERE TRADENO = 2");
    CloseOutTrade w;
    EXPECT_EQ(w.windowTitle(), "Closeout Trade Entry/Edit");
    EXPECT_GE(child<QComboBox>(&w, "Combo6")->findText("NFO"), 0);
    EXPECT_EQ(w.findChild<QAction*>("mnu_closeout"), nullptr);
    list(&w);
    QTableWidget* g = grid(&w);
    EXPECT_EQ(g->item(0, 5)->text(), "20");
    EXPECT_EQ(g->item(1, 0)->text(), "");
    type(g, 1, 1, "A1");
    g->setCurrentCell(1, 2);
    type(g, 1, 3, "FUTIDXNIFTY29DEC2026");
    type(g, 1, 6, "-5");
    type(g, 1, 9, "40");
    type(g, 1, 10, "0");
    g->setCurrentCell(1, 10);
    child<QPushButton>(&w, "Command6")->click();
    // SC6241 matches SC plus the last four digits of 2026241, and R229 is the number of the row
    // dated on the expiry. The listed trade keeps SC0001 and its empty FILETYPE, while the new one
    // gets ROLLOVER.
    EXPECT_EQ(rows("SELECT TRN_QTY, SLBSETTNO, REVSETTNO, FILETYPE FROM " + t("SLBTRNMAST") + " WHERE SLBSETTNO LIKE 'SC%' ORDER BY TRN_QTY"),
              (QStringList{"-5|SC6241|R229|ROLLOVER", "20|SC0001|R229|<null>"}));
    EXPECT_TRUE(boxes.texts().contains("Save These Entries?")) << boxes.texts().join('|').toStdString();
}
