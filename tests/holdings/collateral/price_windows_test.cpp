// The price windows driven as the operator does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "holdings/collateral/SecPriceEdit.h"
#include "holdings/collateral/SecPriceImp.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "windows_fixture.h"

namespace {

using PriceWindows = collateraltest::WindowSuite;

// Drives the rate grid and the import window through their named controls, then checks the price
// table and the messages in the order they appeared. The recorder is created before each window
// and collects across all clicks, so one list at the end covers the whole session.
TEST_F(PriceWindows, SecurityRatesSaveOnlyAShownAndCheckedGrid) {
    sql("INSERT INTO " + t("SECURITYVALUEPRICE") + " (SCRIPCD, CLOSPRICE) VALUES ('A1', 7)");
    ui::Recorder rec;
    SecPriceEdit w;
    click(&w, "Command2");  // Save before Show
    EXPECT_EQ(prices(), QStringList({"A1|7.0000"}));
    // "Remove Closing Price": the table emptied, every scrip listed at 0, 12 rows.
    child<QCheckBox>(&w, "Check1")->setChecked(true);
    click(&w, "Command1");
    auto* grid = child<QTableWidget>(&w, "Grid1");
    EXPECT_EQ(grid->rowCount(), 12);
    EXPECT_EQ(grid->item(1, 0)->text(), "B1");
    // Show clears the tick itself, so the removal has to be asked for again each time.
    EXPECT_FALSE(child<QCheckBox>(&w, "Check1")->isChecked());
    grid->item(0, 2)->setText("12.5");
    grid->item(1, 2)->setText("abc");
    click(&w, "Command2");
    // Row 1 held a valid 12.5, yet nothing was written: one bad rate holds back the whole grid.
    EXPECT_EQ(prices(), QStringList());
    grid->item(1, 2)->setText("3");
    click(&w, "Command2");
    EXPECT_EQ(prices(), QStringList({"A1|12.5000", "B1|3.0000"}));
    EXPECT_EQ(rec.texts(), QStringList({"Press Show(F8) first", "Row 2: the closing rate of B1 is not a number",
                                        "Closing Rates Successfully Updated!"}));
}

TEST_F(PriceWindows, ClosingRateImportCountsAndClosingMessages) {
    sql("INSERT INTO " + t("NODFILE") + " (SCRIPCD, SYMBOL) VALUES ('A1', 'ALPHA')");
    // The name has to agree with the date set below, 05-12-26.
    const QString cp = QDir(folder()).filePath("CP051226");
    files::writeAnsiLines(cp, {"ALPHA|15"});
    ui::Recorder rec;
    SecPriceImp w;
    child<QComboBox>(&w, "Combo1")->setCurrentText("CP File");
    child<QDateEdit>(&w, "DTP1")->setDate(QDate(2026, 12, 5));
    child<QLineEdit>(&w, "Text2")->setText(cp);
    child<QCheckBox>(&w, "Check1")->click();  // not consulted by the CP kind
    EXPECT_EQ(child<QLabel>(&w, "Label4")->text(), "Rec. Deleted");
    click(&w, "Command2");
    // One price was imported although the deletion box is ticked.
    EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), "1");
    // The tick and the file name are not entered again, so the same click now runs a deletion for
    // another kind of file.
    child<QComboBox>(&w, "Combo1")->setCurrentText("PD File(NSE)");
    click(&w, "Command2");  // ticked: the table emptied
    EXPECT_EQ(prices(), QStringList());
    EXPECT_EQ(rec.texts(), QStringList({"Closing Price Successfully Imported", "Closing Price for Given Date are Removed"}));
}

}  // namespace
