/*
 * Drives the closing-rate entry windows against a test database and checks both what their grids
 * list and what ends up in the price tables. Fixtures seed contracts, trades and prices; a test
 * then fills the input boxes, lists with Show or ShowList, types rates into grid cells and writes
 * them with Update or Save. Writing depends on the listing before it: a window refuses when its
 * filter no longer matches the rows it listed. ui::Recorder collects the message texts and
 * supplies the answers to questions. Grids and table rows are compared as cells joined by '|',
 * with a database null written as <null>.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/contracts/windows/ContRateUpd.h"
#include "masters/contracts/windows/RateEntry_New.h"
#include "masters/contracts/windows/closing_rates.h"
#include "masters/contracts/windows/rateentry.h"
#include "masters/contracts/windows/rateentryEXP.h"
#include "platform/ui/messages.h"
#include "windows_fixture.h"

using namespace contracts;

namespace {

// Writes straight into the item, so no editor opens and no key handling runs. QTableWidget returns
// null for a cell that was never filled, hence the item is created first.
void setCell(QTableWidget* g, int row, int col, const QString& text) {
    if (!g->item(row, col)) g->setItem(row, col, new QTableWidgetItem);
    g->item(row, col)->setText(text);
}

// A cell without an item reads as empty text, the same as an item holding an empty string. In
// "ABC|27-Jan-2021||FX|0" the empty third cell is the rate, column 2.
QStringList gridRows(QTableWidget* g) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c) cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
        out << cells.join('|');
    }
    return out;
}

}  // namespace

// Seeds five futures of which three can be listed for SLB on the trade date 21-01-2021 that
// filter() sets: OLD expired a day earlier and NFX belongs to NFO.
class RateEntryWindow : public ContractWindowsDb {
protected:
    void SetUp() override {
        ContractWindowsDb::SetUp();
        contract("FUTSTK", "ABC", "2021-01-27", "SLB");
        contract("FUTSTK", "ABD", "2021-01-27", "SLB");
        contract("FUTSTK", "XYZ", "2021-01-27", "SLB");
        contract("FUTSTK", "OLD", "2021-01-20", "SLB");  // expired before the trade date
        contract("FUTSTK", "NFX", "2021-01-27", "NFO");
    }
    // The symbol goes in last because a change of it lists at once, and that listing must already
    // see the date and the index. Setting the text the box already holds is no change, so with
    // both empty nothing is listed here.
    void filter(rateentry& w, const QString& index, const QString& symbol = {}) {
        child<QLineEdit>(&w, "txtDate")->setText("21-01-2021");
        child<QComboBox>(&w, "cboIndex")->setCurrentText(index);
        child<QLineEdit>(&w, "txtSymbol")->setText(symbol);
    }
    // Does not select or restrict the trade date, so a rate stored under any day would show up in
    // the comparison. Sorting by contract name keeps the result independent of the order of
    // insertion.
    QStringList stored() {
        return rows("SELECT CONTNAME, CLOSPRICE, OPTIONTYPE, STRIKEPRICE, EXPIRYDATE, EXCHANGE FROM " + t("FODAILYPRICE") +
                    " ORDER BY CONTNAME");
    }
};

TEST_F(RateEntryWindow, StoresOnlyTypedRatesUnderTheContractName) {
    ui::Recorder rec;
    rateentry w;
    auto* grid = child<QTableWidget>(&w, "Grid1");
    EXPECT_EQ(grid->rowCount(), 13);
    EXPECT_EQ(child<QComboBox>(&w, "cboExchange")->currentText(), "SLB");
    QTest::keyClicks(child<QLineEdit>(&w, "txtSymbol"), "ab");  // every change shows again
    // Two keystrokes make two listings, and each stops at the missing index, hence the same
    // message twice.
    EXPECT_EQ(rec.texts(), QStringList({"Index is Missing!", "Index is Missing!"}));
    EXPECT_EQ(child<QLineEdit>(&w, "txtSymbol")->text(), "AB");
    filter(w, "FUTSTK");
    w.Show();
    // With no rates stored, the rows come from the contracts: the rate is empty and the strike is
    // a plain 0. Once stored, the same columns come back with the database's decimals, 101.2500
    // and 0.00.
    EXPECT_EQ(gridRows(grid), QStringList({"ABC|27-Jan-2021||FX|0", "ABD|27-Jan-2021||FX|0", "XYZ|27-Jan-2021||FX|0"}));
    // Rows 0 and 2 get a rate, while row 1 (ABD) stays empty and must be absent from the table
    // afterwards.
    setCell(grid, 0, 2, "101.25");
    setCell(grid, 2, 2, "99");
    rec.clear();
    w.Update();
    EXPECT_EQ(rec.texts(), QStringList({"Closing Rates Successfully Updated!"}));
    EXPECT_EQ(stored(), QStringList({"FUTSTKABC27JAN2021|101.2500|FX|0.00|2021-01-27|SLB",
                                     "FUTSTKXYZ27JAN2021|99.0000|FX|0.00|2021-01-27|SLB"}));

    // With stored rates only those are listed; an Update with a symbol prefix replaces only its rows.
    w.Show();
    EXPECT_EQ(gridRows(grid), QStringList({"ABC|27-Jan-2021|101.2500|FX|0.00", "XYZ|27-Jan-2021|99.0000|FX|0.00"}));
    child<QLineEdit>(&w, "txtSymbol")->setText("AB");  // a new symbol lists again
    EXPECT_EQ(gridRows(grid), QStringList({"ABC|27-Jan-2021|101.2500|FX|0.00"}));
    setCell(grid, 0, 2, "");  // emptied: the rate is removed, not stored as 0
    // The prefix AB covers ABC alone. Its old row is deleted and the emptied cell writes nothing
    // back, while XYZ lies outside the prefix and keeps its 99.0000.
    w.Update();
    EXPECT_EQ(stored(), QStringList({"FUTSTKXYZ27JAN2021|99.0000|FX|0.00|2021-01-27|SLB"}));
}

// With the BSE segments on, the shared list of the company's exchanges holds SLB already.
TEST_F(RateEntryWindow, ListsEachExchangeOnceWithSlbChosen) {
    const struct {
        const char* bseFo;
        QStringList listed;
    } cases[] = {{"N", {"SLB"}}, {"Y", {"SLB", "BSLB", "DEBT"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bseFo);
        db::Transaction tx(db());  // the setting undone after the case
        exec("UPDATE " + t("PARA") + " SET BSEFO = ?", {QString::fromLatin1(c.bseFo)});
        // Built after the setting is changed, because the exchange list is already filled when the
        // constructor returns. It is also destroyed before the transaction, as locals go in
        // reverse order.
        rateentry w;
        auto* box = child<QComboBox>(&w, "cboExchange");
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        EXPECT_EQ(items, c.listed);
        EXPECT_EQ(box->currentText(), "SLB");
    }
}

TEST_F(RateEntryWindow, UpdateRefusesAnotherFilterThanTheLastShowAndAsksBeforeAZeroRate) {
    ui::Recorder rec;
    rateentry w;
    filter(w, "FUTSTK");
    // The symbol box was empty before filter() and still is, so no listing was triggered and the
    // window has nothing to compare its filter with.
    w.Update();  // before any Show
    w.Show();
    child<QLineEdit>(&w, "txtDate")->setText("22-01-2021");
    w.Update();  // date changed
    ASSERT_EQ(rec.texts().size(), 2);
    for (const QString& text : rec.texts()) EXPECT_TRUE(text.contains("Show the rates again")) << text.toStdString();
    EXPECT_TRUE(stored().isEmpty());

    // Going back to the date of the last Show is enough for Update to proceed; the rows need not
    // be listed again.
    child<QLineEdit>(&w, "txtDate")->setText("21-01-2021");
    auto* grid = child<QTableWidget>(&w, "Grid1");
    // A typed 0 is a rate, unlike an empty cell, which is skipped. It is stored only after a
    // question naming the contract has been answered with Yes.
    setCell(grid, 1, 2, "0");
    rec.clear();
    rec.answer(QMessageBox::No);
    w.Update();
    // The question is the single box shown: after No there is no success message and the table
    // stays empty.
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_TRUE(rec.texts().at(0).contains("FUTSTK ABD 27-Jan-2021"));
    EXPECT_TRUE(stored().isEmpty());
    rec.answer(QMessageBox::Yes);
    w.Update();
    EXPECT_EQ(stored(), QStringList({"FUTSTKABD27JAN2021|0.0000|FX|0.00|2021-01-27|SLB"}));
}

TEST_F(RateEntryWindow, RemoveClosingPriceDeletesTheFiltersRatesAndListsAfresh) {
    ui::Recorder rec;
    exec("INSERT INTO " + t("FODAILYPRICE") +
         " (WDATE, CONTNAME, CLOSPRICE, EXPIRYDATE, EXCHANGE, STRIKEPRICE, OPTIONTYPE) VALUES "
         "('2021-01-21', 'FUTSTKABC27JAN2021', 5, '2021-01-27', 'SLB', 0, 'FX'), "
         "('2021-01-21', 'FUTSTKNFX27JAN2021', 6, '2021-01-27', NULL, 0, 'FX')");
    rateentry w;
    filter(w, "FUTSTK");
    child<QCheckBox>(&w, "chkRemove")->setChecked(true);
    // Show deletes before it lists. With ABC's stored rate gone, the grid falls back to the three
    // SLB contracts ABC, ABD and XYZ, instead of listing the one stored rate.
    w.Show();
    // The tick clears itself, so a following Show lists without deleting again.
    EXPECT_FALSE(child<QCheckBox>(&w, "chkRemove")->isChecked());
    EXPECT_EQ(child<QTableWidget>(&w, "Grid1")->rowCount(), 3);
    // Only the exchange's rows went; the row without exchange counts as NFO.
    EXPECT_EQ(rows("SELECT CONTNAME FROM " + t("FODAILYPRICE")), QStringList({"FUTSTKNFX27JAN2021"}));
}

// The variant without an exchange list lists and replaces the rates of every exchange; each rate
// goes back under the exchange, option type and strike it was listed with.
class RateEntryEveryExchange : public RateEntryWindow {
protected:
    // Leaves out other days, so that the row of 22 January can be checked on its own. Exchange and
    // option type join the sort because several rows share a contract name; the row with a null
    // exchange is expected after the SLB one.
    QStringList storedOfTheDay() {
        return rows("SELECT CONTNAME, CLOSPRICE, OPTIONTYPE, STRIKEPRICE, EXCHANGE FROM " + t("FODAILYPRICE") +
                    " WHERE WDATE = '2021-01-21' ORDER BY CONTNAME, EXCHANGE, OPTIONTYPE");
    }
};

TEST_F(RateEntryEveryExchange, StoredRatesGoBackUnderTheirOwnExchangeTypeAndStrike) {
    exec("INSERT INTO " + t("FODAILYPRICE") +
         " (WDATE, CONTNAME, CLOSPRICE, EXPIRYDATE, EXCHANGE, STRIKEPRICE, OPTIONTYPE) VALUES "
         "('2021-01-21', 'FUTSTKABC27JAN2021', 5, '2021-01-27', 'SLB', 0, 'FX'), "
         "('2021-01-21', 'FUTSTKABC27JAN2021', 6, '2021-01-27', NULL, 0, 'FX'), "
         "('2021-01-21', 'OPTSTKABC27JAN2021', 1, '2021-01-27', 'NFO', 100, 'CE'), "
         "('2021-01-21', 'OPTSTKABC27JAN2021', 2, '2021-01-27', 'NFO', 100, 'PE'), "
         "('2021-01-22', 'FUTSTKABC27JAN2021', 9, '2021-01-27', 'SLB', 0, 'FX')");
    ui::Recorder rec;
    RateEntry_New w;
    // findChild returns null for a widget that does not exist, which is the expected outcome for
    // this window.
    EXPECT_EQ(w.findChild<QComboBox*>("cboExchange"), nullptr);
    auto* grid = child<QTableWidget>(&w, "Grid1");
    filter(w, "FUTSTK");
    w.Update();  // before any Show
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts().at(0).startsWith("The Trade Date, Index or Symbol changed")) << rec.texts().at(0).toStdString();

    w.Show();
    EXPECT_EQ(gridRows(grid), QStringList({"ABC|27-Jan-2021|5.0000|FX|0.00", "ABC|27-Jan-2021|6.0000|FX|0.00"}));
    // Both rows show the same contract, type and strike and differ in the exchange, which the grid
    // does not display. The 15 must still land on the SLB row, and the 6.0000 must go back with
    // its null exchange.
    setCell(grid, 0, 2, "15");
    w.Update();
    filter(w, "OPTSTK");
    w.Show();
    EXPECT_EQ(gridRows(grid), QStringList({"ABC|27-Jan-2021|1.0000|CE|100.00", "ABC|27-Jan-2021|2.0000|PE|100.00"}));
    // The call and the put share one contract name and strike, so the option type alone tells them
    // apart: 1 becomes 3 for CE while PE keeps 2.
    setCell(grid, 0, 2, "3");
    rec.clear();
    w.Update();
    EXPECT_EQ(rec.texts(), QStringList({"Closing Rates Successfully Updated!"}));
    EXPECT_EQ(storedOfTheDay(), QStringList({"FUTSTKABC27JAN2021|15.0000|FX|0.00|SLB", "FUTSTKABC27JAN2021|6.0000|FX|0.00|<null>",
                                             "OPTSTKABC27JAN2021|3.0000|CE|100.00|NFO",
                                             "OPTSTKABC27JAN2021|2.0000|PE|100.00|NFO"}));
    // Same contract and exchange as the edited row but another trade date, so replacing the rates
    // of 21 January must not touch it.
    EXPECT_EQ(rows("SELECT CLOSPRICE FROM " + t("FODAILYPRICE") + " WHERE WDATE = '2021-01-22'"), QStringList({"9.0000"}));
}

TEST_F(RateEntryEveryExchange, WithoutStoredRatesListsTheContractsOfEveryExchangeWithoutType) {
    ui::Recorder rec;
    RateEntry_New w;
    auto* grid = child<QTableWidget>(&w, "Grid1");
    filter(w, "FUTSTK");
    w.Show();
    // The type column is empty here, where the window with an exchange list shows FX, and NFO's
    // NFX is sorted in among the SLB contracts.
    EXPECT_EQ(gridRows(grid), QStringList({"ABC|27-Jan-2021|||0", "ABD|27-Jan-2021|||0", "NFX|27-Jan-2021|||0",
                                           "XYZ|27-Jan-2021|||0"}));
    setCell(grid, 0, 2, "11");
    setCell(grid, 2, 2, "10");
    w.Update();
    // Each new rate takes the exchange of its own contract, SLB for ABC and NFO for NFX, and the
    // empty type is stored as null rather than as empty text.
    EXPECT_EQ(storedOfTheDay(), QStringList({"FUTSTKABC27JAN2021|11.0000|<null>|0.00|SLB",
                                             "FUTSTKNFX27JAN2021|10.0000|<null>|0.00|NFO"}));
}

class ExpiryRateWindow : public ContractWindowsDb {};

// The chosen exchange reaches the table as one letter: rates typed under BSLB are stored with B,
// and choosing NFO lists those stored with N.
TEST_F(ExpiryRateWindow, ListsAndStoresTypedClosesUnderTheExchangeLetter) {
    contract("FUTSTK", "ABC", "2021-01-27", "SLB");
    contract("FUTIDX", "NIFTY", "2021-02-25", "NFO");
    exec("INSERT INTO " + t("FOSYMBOLCLOSPRICE") + " (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) VALUES ('2021-01-27', 'OTHER', 1, 'N')");
    ui::Recorder rec;
    rateentryEXP w;
    child<QLineEdit>(&w, "txtDate")->setText("");
    w.Show();
    EXPECT_EQ(rec.texts(), QStringList({"Enter Trade Date!"}));
    child<QLineEdit>(&w, "txtDate")->setText("27-01-2021");
    auto* exchange = child<QComboBox>(&w, "cboExchange");
    exchange->setCurrentText("BSLB");
    w.Show();
    auto* grid = child<QTableWidget>(&w, "Grid1");
    // The contracts of SLB and NFO are both listed although BSLB is chosen, and ABC, which expires
    // on the trade date itself, still counts. OTHER has a rate stored under N, which does not
    // matter for BSLB.
    EXPECT_EQ(gridRows(grid), QStringList({"ABC|", "NIFTY|"}));
    setCell(grid, 0, 1, "512.5");
    rec.clear();
    w.Update();
    EXPECT_EQ(rec.texts(), QStringList({"Closing Rates Successfully Updated!"}));
    EXPECT_EQ(rows("SELECT SYMBOL, CLOSPRICE, EXCHANGE FROM " + t("FOSYMBOLCLOSPRICE") + " ORDER BY EXCHANGE"),
              QStringList({"ABC|512.5000|B", "OTHER|1.0000|N"}));

    exchange->setCurrentText("NFO");
    rec.clear();
    w.Update();  // not shown for NFO: refused
    ASSERT_EQ(rec.texts().size(), 1);
    // The two rows are ABC, stored above under B, and the seeded OTHER, so the refused Update
    // added and removed nothing.
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("FOSYMBOLCLOSPRICE")), QStringList({"2"}));
    w.Show();
    // For NFO a rate is already stored on this date, so the stored rate is listed and the
    // contracts without one are not.
    EXPECT_EQ(gridRows(grid), QStringList({"OTHER|1.0000"}));
}

// Sets traded contracts against daily prices: trade() adds the one, price() the other, and a
// contract is missing a rate when no price of that day agrees with it.
class MissingRates : public ContractWindowsDb {
protected:
    // The expiry and the date inside the name are both fixed at 28 January 2021 and must change
    // together. Type FUTSTK and symbol BBB give FUTSTKBBB28JAN2021, the name a price row needs in
    // order to match.
    void trade(const QString& date, const QString& exchange, const QString& type, const QString& symbol,
               const QString& option, const QString& strike) {
        const QDate expiry(2021, 1, 28);
        const QString name = type + symbol + "28JAN2021";
        exec("INSERT INTO " + t("SLBTRNMAST") +
                 " (TRADE_DATE, EXCHANGE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, SECURITYNAME) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {QDate::fromString(date, "yyyy-MM-dd"), exchange, type, symbol, expiry, option, strike, name});
    }
    // Takes the full contract name, not the symbol. The date is fixed at 21 January and the rate
    // at 1, since these tests care about whether a price exists and not about its value.
    void price(const QString& name, const QString& option, const QString& strike, const QString& exchange) {
        exec("INSERT INTO " + t("FODAILYPRICE") +
                 " (WDATE, CONTNAME, OPTIONTYPE, STRIKEPRICE, CLOSPRICE, EXCHANGE) VALUES ('2021-01-21', ?, ?, ?, 1, ?)",
             {name, option, strike, exchange});
    }
    static QStringList listed(const QList<MissingRate>& rows) {
        QStringList out;
        for (const MissingRate& m : rows) out << QStringList{m.index, m.symbol, m.expiry, m.optionType, m.strike}.join('|');
        return out;
    }
};

TEST_F(MissingRates, ListsExactlyTheDaysTradedContractsWithoutARate) {
    trade("2021-01-21", "NFO", "FUTSTK", "AAA", "FX", "0");   // priced
    trade("2021-01-21", "NFO", "FUTSTK", "BBB", "FX", "0");   // no price
    trade("2021-01-21", "NFO", "FUTSTK", "BBB", "FX", "0");   // the same contract again: listed once
    trade("2021-01-21", "", "OPTSTK", "CCC", "CE", "100");    // no exchange counts as NFO; priced at another strike
    trade("2021-01-21", "NFO", "SLBSTK", "DDD", "FX", "0");   // SLB price row counts as FX
    trade("2021-01-21", "NFO", "OPTSTK", "EEE", "PE", "50");  // price row without option type agrees
    trade("2021-01-21", "BFO", "FUTSTK", "FFF", "FX", "0");   // other exchange
    trade("2021-01-22", "NFO", "FUTSTK", "GGG", "FX", "0");   // other day
    // An empty exchange counts as NFO on the price side too, so this row covers AAA's trade.
    price("FUTSTKAAA28JAN2021", "FX", "0", "");
    price("OPTSTKCCC28JAN2021", "CE", "200", "NFO");
    price("SLBSTKDDD28JAN2021", "XX", "0", "NFO");
    price("OPTSTKEEE28JAN2021", "", "50", "NFO");
    // Of the NFO trades of 21 January, AAA, DDD and EEE have an agreeing price and the two BBB
    // trades collapse into one. CCC remains because its price is for strike 200 and the trade was
    // at 100.
    EXPECT_EQ(listed(contractsWithoutRates(QDate(2021, 1, 21), "NFO")),
              QStringList({"FUTSTK|BBB|28-01-2021|FX|0.00", "OPTSTK|CCC|28-01-2021|CE|100.00"}));
    EXPECT_EQ(listed(contractsWithoutRates(QDate(2021, 1, 21), "BFO")), QStringList({"FUTSTK|FFF|28-01-2021|FX|0.00"}));
}

TEST_F(MissingRates, WindowSavesTypedRatesAndTellsTheCallerWhetherToGoOn) {
    trade("2021-01-21", "NFO", "FUTSTK", "BBB", "FX", "0");
    trade("2021-01-21", "NFO", "OPTSTK", "CCC", "CE", "100");
    trade("2021-01-21", "SLB", "SLBSTK", "SSS", "FX", "0");
    common::session().exchange = "SLB";  // the toolbar's exchange lists first; the caller's own list follows
    ui::Recorder rec;
    ContRateUpd& w = ContRateUpd::instance();
    w.tdate = "21-01-2021";
    w.setExchange("NFO");
    EXPECT_EQ(w.Combo1()->currentText(), "NFO");
    w.ShowList();
    // A future without a rate holds the caller back, so the flag is false as soon as the list
    // contains one.
    EXPECT_FALSE(w.V_Continue);
    auto* grid = child<QTableWidget>(&w, "Grid1");
    EXPECT_EQ(gridRows(grid), QStringList({"FUTSTK|BBB|28-01-2021|FX|0.00|", "OPTSTK|CCC|28-01-2021|CE|100.00|"}));

    // The future's rate left empty: nothing stored for it, and the window stays open.
    whenShown(&w, [&] {
        w.Save();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.V_Continue);
        // Column 5, the last cell of the joined rows, takes the rate.
        setCell(grid, 0, 5, "250.5");
        w.Save();  // only the option is left without a rate: the caller may go on
    });
    w.exec();
    EXPECT_TRUE(w.V_Continue);
    // The message appears for both Saves, including the first, where no rate had been typed.
    EXPECT_EQ(rec.texts(), QStringList({"Closing Price Successfully Saved", "Closing Price Successfully Saved"}));
    EXPECT_EQ(rows("SELECT WDATE, CONTNAME, STRIKEPRICE, CLOSPRICE, EXPIRYDATE, OPTIONTYPE, EXCHANGE FROM " + t("FODAILYPRICE")),
              QStringList({"2021-01-21|FUTSTKBBB28JAN2021|0.00|250.5000|2021-01-28|FX|NFO"}));

    // Another use: a zero rate for a future asks first; Exit stops the caller and empties the date.
    w.tdate = "21-01-2021";
    w.setExchange("SLB");
    w.ShowList();
    EXPECT_EQ(grid->rowCount(), 1);
    rec.clear();
    whenShown(&w, [&] {
        setCell(grid, 0, 5, "0");
        rec.answer(QMessageBox::No);
        w.Save();
        // The refused zero leaves the future without a rate, so the window has to be closed from
        // the keyboard for exec() to return.
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    w.exec();
    EXPECT_EQ(rec.shown().size(), 1u);
    EXPECT_FALSE(w.V_Continue);
    EXPECT_EQ(w.tdate, "");
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("FODAILYPRICE") + " WHERE EXCHANGE = 'SLB'"), QStringList({"0"}));
}

TEST_F(MissingRates, TheWindowOpensAsTheSessionsWindowsAndOutlivesItsCaller) {
    trade("2021-01-21", "NFO", "FUTSTK", "BBB", "FX", "0");
    ContRateUpd& w = ContRateUpd::instance();
    w.tdate = "21-01-2021";
    w.setExchange("NFO");
    w.ShowList();
    // Created on the heap so that it can be deleted while the window lives on. A window still
    // parented to it would be destroyed along with it.
    auto* caller = new QWidget;
    bool tracked = false;
    whenShown(&w, [&] {
        // Taken while the window is showing, because the lookup is about open windows; the result
        // is checked after the call returns.
        tracked = kit::findOpen(ContRateUpd::staticMetaObject) == &w;
        kit::closeSessionWindows();  // the logout closes it
    });
    kit::showKeptModal(&w, caller);
    delete caller;
    EXPECT_TRUE(tracked);
    EXPECT_EQ(w.parentWidget(), nullptr);
    // Being closed from outside leaves the date alone, whereas leaving through Escape empties it.
    EXPECT_EQ(w.tdate, "21-01-2021") << "its members outlive the showing";
    EXPECT_FALSE(w.V_Continue);
}

TEST_F(MissingRates, EnterTakesTheRateAndMovesToTheNextContract) {
    kit::installKeyboard();
    trade("2021-01-21", "NFO", "FUTSTK", "BBB", "FX", "0");
    trade("2021-01-21", "NFO", "OPTSTK", "CCC", "CE", "100");
    // A window of its own instead of the shared instance, so no date, exchange or rows of another
    // test carry over.
    ContRateUpd w;
    w.tdate = "21-01-2021";
    w.setExchange("NFO");
    w.ShowList();
    w.show();
    QApplication::setActiveWindow(&w);
    auto* grid = child<QTableWidget>(&w, "Grid1");
    grid->setFocus();
    grid->setCurrentCell(0, 5);
    // Opening the editor moves the focus into it, so the keys sent to the focus widget below reach
    // the editor and not the grid.
    grid->edit(grid->currentIndex());
    QTest::keyClicks(QApplication::focusWidget(), "250.5");
    // Return does two things that are checked separately: it commits the text to row 0 and moves
    // the current cell down to row 1 in the same rate column.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid->item(0, 5)->text(), "250.5");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 5);
}

TEST_F(MissingRates, SaveRefusesRowsListedForAnotherDate) {
    trade("2021-01-21", "NFO", "FUTSTK", "BBB", "FX", "0");
    ui::Recorder rec;
    ContRateUpd w;
    w.tdate = "21-01-2021";
    w.setExchange("NFO");
    w.ShowList();
    auto* grid = child<QTableWidget>(&w, "Grid1");
    setCell(grid, 0, 5, "10");
    child<QLineEdit>(&w, "txtDate")->setText("22-01-2021");
    // The 10 was typed for a contract listed for 21 January; refusing keeps it from being stored
    // under the 22nd.
    w.Save();
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts().at(0).startsWith("The Date or Exchange changed"));
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("FODAILYPRICE")), QStringList({"0"}));
    EXPECT_TRUE(w.V_Continue);  // nothing traded on the new date
}
