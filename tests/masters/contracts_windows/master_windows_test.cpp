/*
 * Exercises the contract, instrument and symbol master windows: each test fills the input boxes,
 * calls the window's handlers directly and compares the messages and the table rows that result.
 * Where a picker takes part, its steps are registered with whenShown before the call that opens
 * it, because that call returns only after the picker has closed. Expected messages pile up in one
 * ui::Recorder, so their order also shows which check comes first. A successful save empties the
 * symbol box, while a refused one leaves the input in place for correction.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "masters/contracts/windows/FrmInstrumentMaster.h"
#include "masters/contracts/windows/SymbolMst.h"
#include "masters/contracts/windows/contspec.h"
#include "masters/contracts/windows/inshelp.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "platform/ui/messages.h"
#include "windows_fixture.h"

class ContractSpecWindow : public ContractWindowsDb {};

// The two January contracts differ only in their exchange. Save finds its rows by type, symbol and
// expiry, so both get the codes, and the February contract stays as it was.
TEST_F(ContractSpecWindow, PicksAContractShowsItsNameAndSavesCodesOnEveryExchange) {
    contract("FUTIDX", "NIFTY", "2010-01-28", "NFO", "B1");
    contract("FUTIDX", "NIFTY", "2010-01-28", "BFO");
    contract("FUTIDX", "NIFTY", "2010-02-25", "NFO");
    ui::Recorder rec;
    contspec w;
    auto* type = child<QComboBox>(&w, "cboIndexType");
    type->setCurrentText("FUTIDX");

    whenShown(&inshelp::instance(), [] {
        QTableWidget* grid = inshelp::instance().findChild<QTableWidget*>("Grid1");
        ASSERT_EQ(grid->rowCount(), 3);
        int row = 0;
        while (row < 2 && grid->item(row, 3)->text() != "28-01-2010") ++row;
        inshelp::instance().cellClicked(row, 2);  // the symbol column does not choose
        EXPECT_TRUE(inshelp::instance().isVisible());
        inshelp::instance().cellClicked(row, 0);
    });
    w.InstrumentHelp();
    EXPECT_EQ(w.conttype, "FUTIDX");
    EXPECT_EQ(child<QLineEdit>(&w, "txtSymbol")->text(), "NIFTY");
    EXPECT_EQ(child<QLineEdit>(&w, "txtExpiry")->text(), "28-01-2010");
    // The box spells the expiry in digits, 28012010, whereas the stored contract names use the
    // month's letters, as in FUTIDXNIFTY25FEB2010.
    EXPECT_EQ(child<QLineEdit>(&w, "txtContName")->text(), "FUTIDXNIFTY28012010");
    EXPECT_EQ(child<QLineEdit>(&w, "txtBCode")->text(), "B1");

    child<QLineEdit>(&w, "txtBCode")->setText("NB");
    child<QLineEdit>(&w, "txtRCode")->setText("");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Contract Details Successfully Saved"}));
    // The emptied R code is stored as null, not as empty text.
    EXPECT_EQ(rows("SELECT EXCHANGE, BCODE, RCODE FROM " + t("CONTRACTS") + " ORDER BY EXPIRYDATE, EXCHANGE"),
              QStringList({"BFO|NB|<null>", "NFO|NB|<null>", "NFO|<null>|<null>"}));
    EXPECT_EQ(child<QLineEdit>(&w, "txtSymbol")->text(), "");
}

// The symbol and expiry exist, but only as FUTIDX; with FUTSTK chosen no row matches, so the code
// X must reach neither the table nor be lost from its box.
TEST_F(ContractSpecWindow, SaveMatchingNoContractSaysSoAndKeepsTheBoxes) {
    contract("FUTIDX", "NIFTY", "2010-01-28", "NFO");
    ui::Recorder rec;
    contspec w;
    child<QComboBox>(&w, "cboIndexType")->setCurrentText("FUTSTK");
    child<QLineEdit>(&w, "txtSymbol")->setText("NIFTY");
    child<QLineEdit>(&w, "txtExpiry")->setText("28-01-2010");
    child<QLineEdit>(&w, "txtBCode")->setText("X");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"No contract found for this Index Type, Underlying Symbol and Expiry Date."}));
    EXPECT_EQ(child<QLineEdit>(&w, "txtBCode")->text(), "X");
    EXPECT_EQ(rows("SELECT BCODE FROM " + t("CONTRACTS")), QStringList({"<null>"}));
}

TEST_F(ContractSpecWindow, ExpiryLeftReadsCodesOnlyWithASymbolAndDeleteTakesEveryTypeAndExchange) {
    contract("FUTIDX", "NIFTY", "2010-01-28", "NFO");
    contract("OPTIDX", "NIFTY", "2010-01-28", "BFO");
    contract("FUTIDX", "NIFTY", "2010-02-25", "NFO");
    ui::Recorder rec;
    contspec w;
    child<QComboBox>(&w, "cboIndexType")->setCurrentText("FUTIDX");
    auto* bcode = child<QLineEdit>(&w, "txtBCode");
    // A marker that would be overwritten if the codes were read; it must survive until a symbol is
    // entered.
    bcode->setText("KEEP");
    // Typed without dashes: leaving the box turns it into 28-01-2010, even when no codes are read.
    child<QLineEdit>(&w, "txtExpiry")->setText("28012010");
    w.ExpiryLeft();  // no symbol: nothing read
    EXPECT_EQ(child<QLineEdit>(&w, "txtExpiry")->text(), "28-01-2010");
    EXPECT_EQ(bcode->text(), "KEEP");
    child<QLineEdit>(&w, "txtSymbol")->setText("NIFTY");
    w.ExpiryLeft();  // a contract without a B code shows an empty box
    EXPECT_EQ(bcode->text(), "");

    // Works by symbol and expiry alone: with FUTIDX chosen, the OPTIDX contract on BFO goes too,
    // and the February expiry stays.
    w.Delete();
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(rows("SELECT CONTNAME FROM " + t("CONTRACTS")), QStringList({"FUTIDXNIFTY25FEB2010"}));
    EXPECT_EQ(child<QLineEdit>(&w, "txtSymbol")->text(), "");
}

class InstrumentMasterWindow : public ContractWindowsDb {};

TEST_F(InstrumentMasterWindow, TypesInUpperCaseShowsTheLotAndSavesTrimmedValues) {
    // Clears both types first, so the lot shown for FUTIVX and the FUTCOM rows found at the end
    // come from this test alone.
    exec("DELETE FROM " + t("INSTRUMENTS") + " WHERE INSTRUMENT_TYPE IN ('FUTIVX', 'FUTCOM')");
    exec("INSERT INTO " + t("INSTRUMENTS") + " VALUES ('FUTIVX', 200)");
    ui::Recorder rec;
    FrmInstrumentMaster w;
    auto* type = child<QLineEdit>(&w, "txtInstrumentType");
    auto* lot = child<QLineEdit>(&w, "txtLotSize");
    QTest::keyClicks(type, "futivx");
    EXPECT_EQ(type->text(), "FUTIVX");
    w.TypeLeft();
    EXPECT_EQ(lot->text(), "200");

    lot->clear();
    // The letter, the minus and the point are dropped as they are typed, leaving 1, 0, 0 and 1.
    // The resulting 1001 is refused on leaving the box, while 1000 is still accepted.
    QTest::keyClicks(lot, "1a-0.01");
    EXPECT_EQ(lot->text(), "1001");
    EXPECT_FALSE(w.LotSizeLeft());
    lot->setText("1000");
    EXPECT_TRUE(w.LotSizeLeft());

    // Blanks alone count as a missing type, and the type is checked before the lot.
    type->setText("  ");
    w.Save();
    type->setText(" FUTCOM ");
    lot->setText("");
    w.Save();
    lot->setText(" 75 ");
    w.Save();
    // A second save of the same type changes its row: 75 becomes 80. The LIKE below would also
    // find a row stored with a trailing blank, so one result shows that the type was trimmed.
    lot->setText("80");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Instrument Type is Mandatory.", "Lot Size is Mandatory.", "Instrument Updated.",
                                        "Instrument Updated."}));
    EXPECT_EQ(rows("SELECT INSTRUMENT_TYPE, LOTSIZE FROM " + t("INSTRUMENTS") + " WHERE INSTRUMENT_TYPE LIKE 'FUTCOM%'"),
              QStringList({"FUTCOM|80"}));
    // A lot its column cannot hold is refused before the server sees it.
    lot->setText("123456789");
    w.Save();
    EXPECT_EQ(rec.texts().last(), "Lot Size holds at most 8 digits before the point");
    EXPECT_EQ(rows("SELECT INSTRUMENT_TYPE, LOTSIZE FROM " + t("INSTRUMENTS") + " WHERE INSTRUMENT_TYPE LIKE 'FUTCOM%'"),
              QStringList({"FUTCOM|80"}));
}

class SymbolMasterWindow : public ContractWindowsDb {};

// An insert and an update treat empty boxes differently, so the cases run in order on the same
// symbol: the first creates ABC and the next two change it.
TEST_F(SymbolMasterWindow, InsertKeepsEmptyValuesEmptyUpdateStoresZeroPercent) {
    ui::Recorder rec;
    SymbolMst w;
    auto* index = child<QComboBox>(&w, "cboIndex");
    auto* symbol = child<QLineEdit>(&w, "txtSymbol");
    auto* lot = child<QLineEdit>(&w, "txtRegularLot");
    auto* mtm = child<QLineEdit>(&w, "txtMtm");
    EXPECT_GE(index->findText("FUTSTK"), 0);

    index->setCurrentText("");
    w.Save();
    index->setCurrentText("FUTSTK");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Index is Missing!", "Symbol is Missing!"}));

    struct Case {
        QString lot, mtm, stored;
    } cases[] = {
        {"", "", "<null>|<null>"},       // insert: empty stays empty
        {"100", "", "100|0.00"},         // update: empty percentage is 0
        {"", "12.5abc", "<null>|12.50"},  // update: empty lot is none; the leading number
    };
    for (const Case& c : cases) {
        symbol->setText("ABC");
        lot->setText(c.lot);
        mtm->setText(c.mtm);
        w.Save();
        // Reads the whole table without a condition, so a second row would fail the comparison as
        // well.
        EXPECT_EQ(rows("SELECT LOTSIZE, MTMVALPER FROM " + t("FOINSTRUMENTS")), QStringList({c.stored})) << c.lot.toStdString() << "|" << c.mtm.toStdString();
        // Only the symbol is emptied after a save; the index stays chosen for the next entry.
        EXPECT_EQ(symbol->text(), "");
        EXPECT_EQ(index->currentText(), "FUTSTK");
    }
    // What the columns cannot hold is refused before anything is written: a new row's percentage
    // as typed, a changed row's leading number, and the lot in either.
    const struct {
        const char* symbol;
        const char* lot;
        const char* mtm;
        const char* refusal;
    } refused[] = {
        {"NEW", "", "1.2.3", "MTM % is no number: 1.2.3"},
        {"NEW", "1.2.3", "", "Regular Lot is no number: 1.2.3"},
        {"ABC", "123456789", "", "Regular Lot holds at most 8 digits before the point"},
        {"ABC", "", "1000000000000abc", "MTM % holds at most 12 digits before the point"},
    };
    for (const auto& c : refused) {
        rec.clear();
        symbol->setText(c.symbol);
        lot->setText(c.lot);
        mtm->setText(c.mtm);
        w.Save();
        EXPECT_EQ(rec.texts(), QStringList{c.refusal}) << c.symbol << " " << c.lot << " " << c.mtm;
        // ABC still holds what the last accepted case above left behind, and no row for NEW has
        // appeared.
        EXPECT_EQ(rows("SELECT INSTRUMENT, LOTSIZE, MTMVALPER FROM " + t("FOINSTRUMENTS")), QStringList({"ABC|<null>|12.50"}));
    }

    // The picker's choice fills the boxes and shows the row.
    exec("INSERT INTO " + t("FOINSTRUMENTS") + " VALUES ('FUTIDX', 'NIFTY', 25, 7)");
    // Registered before SymbolHelp(), which waits for the picker; choosing its first row closes it
    // and lets the call return.
    whenShown(&symbolhelp::instance(), [] { symbolhelp::instance().choose(0); });
    index->setCurrentText("FUTIDX");
    w.SymbolHelp();
    EXPECT_EQ(symbol->text(), "NIFTY");
    EXPECT_EQ(lot->text(), "25");
    EXPECT_EQ(mtm->text(), "7");  // as typed, without the column's zeros

    rec.clear();
    symbol->setText("XYZ");
    mtm->setText("abc");
    lot->setText("abc");
    w.Save();  // the database refuses a lot that is no number; nothing is written
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("FOINSTRUMENTS") + " WHERE INSTRUMENT = 'XYZ'"), QStringList({"0"}));
    // A refusal by the database keeps the input in the boxes just as the window's own checks do.
    EXPECT_EQ(symbol->text(), "XYZ");
}
