// The three depository file windows driven as an operator does: their checks, messages and counts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "common/window/date_box.h"
#include "holdings/collateral/collateral_fixture.h"
#include "holdings/depository/FrmTransactionFile.h"
#include "holdings/depository/FrmTransactionFile_CDSL.h"
#include "holdings/depository/MFFileImp.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"

namespace {

// Drives the windows through their child widgets, found by object name, and writes the import
// files into the suite's folder. Renaming a control in a window therefore breaks these tests at
// run time, not at compile time.
class DepositoryWindows : public collateraltest::CollateralSuite {
protected:
    // A wrong name or widget type records a failure that names the control. The null pointer is
    // still returned, so a caller that uses it at once will crash right after that message.
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QWidget* w, const char* name) { child<QAbstractButton>(w, name)->click(); }
    QString write(const char* name, const QStringList& lines) {
        const QString path = QDir(folder()).filePath(QLatin1String(name));
        files::writeAnsiLines(path, lines);
        return path;
    }
};

TEST_F(DepositoryWindows, CdslImportChecksTheHoldingDateAndCountsWhatItStored) {
    ui::Recorder rec;
    FrmTransactionFile_CDSL w;
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), kit::today().toString("dd-MM-yyyy"));
    // The window is not shown in this test, so isVisible would be false for every control.
    // isVisibleTo tells whether the control would appear once its window does.
    for (const char* hidden : {"Opt1", "Opt2", "Check1", "CmdTrxDelete", "TxtDate"}) EXPECT_FALSE(child<QWidget>(&w, hidden)->isVisibleTo(&w)) << hidden;
    // With the date box empty the import must stop at its message. The first of the two texts
    // checked at the end comes from this click.
    child<QLineEdit>(&w, "Text1")->clear();
    click(&w, "CmdImport");
    child<QLineEdit>(&w, "Text1")->setText("05012027");  // typed digits, F9 without leaving the box
    child<QLineEdit>(&w, "TxtFileName")->setText(write("a_dpc9.txt", {"01~x~1201090000012345~01-01-2027~05-01-2027", "02~INE000A01011",
                                                                      "04~02-01-2027~OF-CR~C~10", "07~INE000A01011~x~9~x~0~9~0~0~x~x~x~x~ID"}));
    click(&w, "CmdImport");
    // The file has one 04 line and one 07 line, and both counters must end at 1.
    EXPECT_EQ(child<QLineEdit>(&w, "LBLNOR")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(&w, "LblHoldingRecord")->text(), "1");
    EXPECT_EQ(rec.texts(), QStringList({"Invalid or blank date.", "DPC9 File Imported Successfully."}));
}

TEST_F(DepositoryWindows, BeneficiaryImportRefusesAnotherAccountAndCountsItsRows) {
    ui::Recorder rec;
    FrmTransactionFile w;
    EXPECT_TRUE(child<QRadioButton>(&w, "Option2")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), "CDSL");
    const QString path = write("a.txt", {"01~02-01-2027~1201090000012345~x", "02~INE000A01011~x~x", "04~02-01-2027~OF-DR    TD0001~x~7"});
    child<QLineEdit>(&w, "TxtFileName")->setText(path);
    // No SUBCLIENTFO row has been added for the file's account yet, so this click gives the Wrong
    // FLT message.
    click(&w, "CmdImport");
    // Code and number joined, 12010900 and 00012345, make the 1201090000012345 of the file's first
    // line. With this row in place the same file is accepted.
    sql("INSERT INTO " + t("SUBCLIENTFO") + " (DPCODE, DPACNO, ACCOUNT_TYPE) VALUES ('12010900', '00012345', 'Ben')");
    click(&w, "CmdImport");
    // Importing the same file again is accepted as well. The two boxes are read after this run,
    // and Text3 stays at 1 instead of adding up to 2.
    click(&w, "CmdImport");
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), "0");
    EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), "1");
    EXPECT_EQ(rec.texts(), QStringList({"Wrong FLT", "File Successfully Imported", "File Successfully Imported"}));
}

TEST_F(DepositoryWindows, SheetImportAsksForAnExistingFile) {
    ui::Recorder rec;
    MFFileImp w;
    EXPECT_TRUE(child<QRadioButton>(&w, "Option2")->isChecked());
    // The path box is still empty here. The next click names a file that does not exist, and the
    // two cases have different messages.
    click(&w, "Command2");
    child<QLineEdit>(&w, "Text1")->setText(QDir(folder()).filePath("none.xls"));
    click(&w, "Command2");
    // The fixture folder comes from a macro that must expand to a string literal, because it is
    // joined to the file name at compile time.
    child<QLineEdit>(&w, "Text1")->setText(QStringLiteral(DEPOSITORY_FIXTURES "/mf_payout.xls"));
    click(&w, "Command2");
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), "4");
    EXPECT_EQ(rec.texts(), QStringList({"File is Missing", "File Does not Exist", "File Successfully Imported"}));
    // The count covers the whole table, so it also requires that no other MF rows are left beside
    // the four of the sheet.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("MF_PAYOUT_TEMP") + " WHERE TYPE = 'MF'").toInt(), 4);
}

}  // namespace
