// The position and margin file windows driven as the operator does: their defaults, the actions
// behind their buttons and keys, and the boxes they show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "files_fixture.h"
#include "platform/files/text_files.h"
#include "platform/report/viewer.h"
#include "platform/ui/messages.h"
#include "posting/files/AddMgnImp.h"
#include "posting/files/MG02Imp.h"
#include "posting/files/PS03Imp.h"
#include "posting/files/delvimp.h"
#include "posting/files/exasps03imp.h"
#include "posting/files/margimp.h"
#include "posting/files/sotd.h"
#include "posting/files/stkpos.h"

using filestest::kDay;

namespace {

// Drives the import windows without an operator: the tests find widgets by object name, fill them
// in, click the buttons and then look at the boxes, the fields and the tables. A ui::Recorder
// takes the place of the message boxes, keeping their texts and giving the answers, so it is made
// before the window that will use it. The object names of the widgets are therefore part of what
// the tests rely on, and renaming one breaks the lookups.
class FileWindows : public filestest::FilesSuite {
protected:
    // A widget that is missing, or is not of type T, is reported with its name. EXPECT is used
    // because gtest's ASSERT macros cannot stand in a function that returns a value.
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Looks for QAbstractButton, which covers push, radio and tool buttons alike. As with a real
    // click, nothing happens if the button is disabled.
    static void click(QWidget* w, const char* name) { child<QAbstractButton>(w, name)->click(); }
    static QString today() { return kit::today().toString("dd-MM-yyyy"); }
};

TEST_F(FileWindows, PositionImportOffersItsExchangesAndImportsAsksAndWritesItsFiles) {
    ui::Recorder rec;
    PS03Imp w;
    auto* date = child<QLineEdit>(&w, "Text3");
    auto* file = child<QLineEdit>(&w, "Text1");
    auto* exchange = child<QComboBox>(&w, "Combo1");
    EXPECT_EQ(date->text(), today());
    EXPECT_TRUE(child<QRadioButton>(&w, "Option1")->isChecked());
    QStringList offered;
    for (int i = 0; i < exchange->count(); ++i) offered << exchange->itemText(i);
    EXPECT_EQ(offered, (QStringList{"DEBT", "NFO", "BFO", "MFO", "BCOM", "NCOM"}));
    // The exchange is chosen before the date is left, because the proposed name contains BBFO for
    // it.
    exchange->setCurrentText("BFO");
    date->setText("16122026");
    // The window is never shown here, so no real focus change takes place and the event is sent by
    // hand. Setting the text alone would leave 16122026 as typed.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(date, &out);  // leaving the date rewrites it and names the default file
    // Gives the event loop one turn, so anything posted while leaving the field is done before the
    // checks.
    QTest::qWait(0);
    EXPECT_EQ(date->text(), "16-12-2026");
    EXPECT_EQ(file->text(), "F_PS03_BBFO_16122026.Csv");

    exchange->setCurrentText("DEBT");
    // The local variable file hides the fixture's method of that name, hence this->.
    file->setText(this->file("F_PS03_12345_16122026.csv"));
    click(&w, "Command2");
    EXPECT_EQ(rec.texts(), QStringList{"Position File Imported"});
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), "2");
    rec.clear();
    // The answer has to be lined up before the action runs, since the question is put while
    // trigger is still executing.
    rec.answer(QMessageBox::No);
    w.findChild<QAction*>("mnuImport")->trigger();  // F9
    EXPECT_EQ(rec.texts(), QStringList{"Position File Already Imported for this Date!"});
    // The file has two lines too, so this count shows that nothing was added or lost, while the
    // single recorded text shows that no import was announced.
    EXPECT_EQ(count("POSITION"), 2);

    party("CL001");
    party("CL002");
    rec.clear();
    click(&w, "Command5");
    EXPECT_EQ(rec.texts(), QStringList{"File " + QDir(folder()).filePath("FT_PS03_16-12-2026.CSV") + " Created."});
    rec.clear();
    // The test stores no trades, yet the file is made and announced. The expected text ends in a
    // blank.
    click(&w, "Command4");
    EXPECT_EQ(rec.texts(), QStringList{"PS03 File " + QDir(folder()).filePath("PS03_16-12-2026.csv") + " Created. "});
    rec.clear();
    // A date that does not exist leads to the same message as a blank one.
    date->setText("31-02-2026");
    click(&w, "Command4");
    EXPECT_EQ(rec.texts(), QStringList{"Invalid or Blank Date."});
}

TEST_F(FileWindows, MarginImportProposesTheAcceptedNameListsMissingCodesAndCapitalisesTheProCode) {
    party("P1", "SHORT1");
    ui::Recorder rec;
    MG02Imp w;
    auto* date = child<QLineEdit>(&w, "Text1");
    auto* file = child<QLineEdit>(&w, "Text3");
    EXPECT_EQ(child<QComboBox>(&w, "Combo1")->currentText(), "Short");
    EXPECT_EQ(child<QLineEdit>(&w, "Text4")->text(), "PSLBM");
    date->setText("16-12-2026");
    // Called directly because setText sends no focus event that would renew the name.
    w.SetImpPath();
    EXPECT_EQ(file->text(), "S_MG02_MEMB1_16122026.csv");
    // Switching the option renews both name and help text without a further call. The two layouts
    // order the date differently: 16122026 for the first and 20261216 for the second.
    child<QRadioButton>(&w, "Option2")->setChecked(true);
    EXPECT_EQ(file->text(), "SLBS_MARGIN_BBFO_20261216.csv");
    EXPECT_EQ(child<QLabel>(&w, "lblFileHelp")->text(), "File Name : SLBS_MARGIN_MemberID_YYYYMMDD.csv");
    child<QRadioButton>(&w, "Option1")->setChecked(true);

    auto* pro = child<QLineEdit>(&w, "Text4");
    pro->clear();
    // Sends the characters one by one as key presses, so the capitals have to come from the
    // field's handling of typed input.
    QTest::keyClicks(pro, "own1");
    EXPECT_EQ(pro->text(), "OWN1");

    file->setText(this->file("S_MG02_MEMB1_16122026.csv"));
    click(&w, "Command1");
    EXPECT_EQ(rec.texts(), QStringList{"File imported Successfully"});
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), "10");
    auto* grid = child<QTableWidget>(&w, "grid1");
    QStringList listed;
    for (int r = 0; r < grid->rowCount(); ++r) listed << kit::cell(grid, r, 0);
    // P1 with SHORT1 is the one client set up in this test, so the file's other codes cannot be
    // matched and must be listed.
    EXPECT_EQ(listed, (QStringList{"ABCDE1234F", "NOBODY", "TWINS"}));
    // Proves that the code typed above, and not the default PSLBM, is the one stored.
    EXPECT_EQ(count("SLB_MG02", "CLIENTCD = 'OWN1'"), 1);
    // Each code and reason shows whole in the window as it opens (well inside 1024x768).
    w.show();
    // Lets the layout settle; widths and viewport have their final sizes after that.
    QApplication::processEvents();
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        // The cast is needed because QTableView makes sizeHintForColumn protected while the base
        // class has it public. The call is virtual, so the table's own version still runs.
        EXPECT_GE(grid->columnWidth(c), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c)) << "its widest value";
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << "its heading";
        // The right edge of the column must lie inside the viewport, so no sideways scrolling is
        // needed to read it.
        EXPECT_LE(grid->columnViewportPosition(c) + grid->columnWidth(c), grid->viewport()->width());
    }

    rec.clear();
    // The same content under a name dated the 17th, while the window still says the 16th, so the
    // name alone causes the refusal.
    file->setText(this->file("S_MG02_MEMB1_16122026.csv", {}, "S_MG02_MEMB1_17122026.csv"));
    click(&w, "Command1");
    EXPECT_EQ(rec.texts(), QStringList{"File Does not Belong to Given Date!"});
}

TEST_F(FileWindows, SotdImportsShowsTheTallyAndExportsItByTheShownDate) {
    party("P1", "SHORT1", {}, "Client One");
    QString opened;
    // Stands in for the program's file opener and just notes the path, so no spreadsheet is
    // started. It writes to the local variable opened through a reference.
    kit::registerOpener("OpenAndExporeFile", [&](QWidget*, const QVariantMap& in) {
        opened = in.value("path").toString();
        return QVariant(true);
    });
    ui::Recorder rec;
    sotd w;
    child<QLineEdit>(&w, "Text1")->setText("16-12-2026");
    child<QLineEdit>(&w, "Text2")->setText(file("SOTD_16122026.csv"));
    click(&w, "Command1");
    EXPECT_EQ(rec.texts(), QStringList{"SOTD File Imported Successfully"});
    EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), "6");
    click(&w, "Command4");
    auto* grid = child<QTableWidget>(&w, "Grid2");
    // Stops the test if the tally is empty, before its cells are read.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(kit::cell(grid, 0, 0) + "|" + kit::cell(grid, 0, 7), "P1|50");
    EXPECT_EQ(grid->horizontalHeaderItem(9)->text(), "QTYFROMMG02");

    rec.clear();
    // The date box is changed after the tally was shown. The export must still carry the 16th, the
    // date its rows belong to.
    child<QLineEdit>(&w, "Text1")->setText("17-12-2026");
    click(&w, "Picture1");
    const QString path = QDir(folder()).filePath("16-12-2026_SLBM_OBL_TALLY_Report.xlsx");
    EXPECT_EQ(rec.texts(), QStringList{"File Export to " + path});
    EXPECT_EQ(opened, path);

    w.findChild<QAction*>("M_MG02")->trigger();
    EXPECT_NE(kit::findOpen(MG02Imp::staticMetaObject), nullptr);
    // The menu action opened a second window, which is closed again so that it does not stay open
    // after the test.
    kit::closeWindow(kit::findOpen(MG02Imp::staticMetaObject));
}

TEST_F(FileWindows, TheCommodityAndExerciseWindowsImportThroughTheirButtons) {
    // One recorder serves all the windows, so the list at the end also checks the order of the
    // messages. Each window sits in its own block and is destroyed before the next one opens.
    ui::Recorder rec;
    {
        exasps03imp w;
        EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), today());
        child<QLineEdit>(&w, "Text1")->setText("16-12-2026");
        child<QLineEdit>(&w, "Text2")->setText(file("EXAS_PS03_16122026.csv"));
        click(&w, "Command2");
        EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), "2");
        child<QCheckBox>(&w, "Check1")->setChecked(true);
        EXPECT_EQ(child<QLabel>(&w, "Label4")->text(), "Rec. Deleted");
    }
    {
        margimp w;
        child<QLineEdit>(&w, "Text1")->setText(file("MARGIN_16122026.csv"));
        click(&w, "Command1");
        EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), "3");
    }
    {
        // Just GUARSEED gets a contract expiring on kDay, so the file's lines for anything else
        // are left out and counted, which gives the 4 in the message.
        sql("INSERT INTO " + t("COCONTRACTS") + " (EXPIRYDATE, SYMBOL, COMULTIPLIER) VALUES (?, 'GUARSEED', 10)", {kDay});
        delvimp w;
        EXPECT_EQ(child<QComboBox>(&w, "Combo1")->currentText(), "NCDEX");
        child<QLineEdit>(&w, "Text1")->setText("16-12-2026");
        child<QLineEdit>(&w, "Text2")->setText("16-12-2026");
        child<QLineEdit>(&w, "Text3")->setText(file("NCDEX_DELV_16122026.csv"));
        click(&w, "Command1");
        EXPECT_EQ(child<QLineEdit>(&w, "Text4")->text(), "2");
        // With the box ticked the same button deletes, and it must do so with the file field
        // empty.
        child<QCheckBox>(&w, "Check1")->setChecked(true);
        child<QLineEdit>(&w, "Text3")->clear();
        click(&w, "Command1");
        EXPECT_EQ(count("CODELIVERY"), 0);
        // The tick is taken off after the delete, so the next click imports and does not delete
        // again.
        EXPECT_FALSE(child<QCheckBox>(&w, "Check1")->isChecked());
    }
    {
        AddMgnImp w;
        child<QDateEdit>(&w, "DTP1")->setDate(kDay);
        child<QLineEdit>(&w, "TxtFileName")->setText(file("ADDMARGIN_16122026.csv"));
        click(&w, "CmdImport");
        EXPECT_EQ(child<QLineEdit>(&w, "Label4")->text(), "2");
    }
    EXPECT_EQ(rec.texts(), (QStringList{"Exercise/Assignment File Imported: 2 Lines", "File Imported Successfully",
                                        "Import Successfully Completed\nLines without a contract expiring on 16-12-2026 were not imported: 4",
                                        "Delivery Deleted", "Additional Margin File Imported Successfully!"}));
}

TEST_F(FileWindows, StockDetailViewsExportsAndHandsThePrintScriptTheFileItWrote) {
    sql("INSERT INTO " + t("COSTOCKTRN") + " (WDATE, EXCHANGE, SYMBOL, DELVRD, CREDIT) VALUES (?, 'NCDEX', 'CHANA', 3, 900)", {kDay});
    QFile script(QDir(folder()).filePath("print.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script stores its first argument. printf '%s' adds no newline, so the content can be
    // compared exactly, and the relative name means that the script has to be started in the
    // folder itself.
    script.write("printf '%s' \"$1\" > printed.arg\n");
    // Closing writes out the buffered text, so the script is complete before the window runs it.
    script.close();
    ui::Recorder rec;
    stkpos w;
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), today());
    EXPECT_FALSE(child<QToolButton>(&w, "Command1")->isEnabled());  // no client picker yet
    child<QLineEdit>(&w, "Text1")->setText("16-12-2026");
    click(&w, "Command2");
    EXPECT_EQ(child<report::Viewer>(&w, "crv")->pageCount(), 1);
    click(&w, "Command3");
    const QString report = QDir(folder()).filePath("report.txt");
    EXPECT_TRUE(files::readAnsiText(report).contains("CHANA"));
    QElapsedTimer waited;
    // The script runs as a separate process, so its result is awaited in steps of 20 ms, for 5
    // seconds at most.
    waited.start();
    const QString arg = QDir(folder()).filePath("printed.arg");
    while (!QFile::exists(arg) && waited.elapsed() < 5000) QTest::qWait(20);
    // The shell creates printed.arg before printf fills it, so the file can exist while still
    // empty. The short pause covers that gap.
    QTest::qWait(50);
    EXPECT_EQ(files::readAnsiText(arg), report);
    // Viewing, exporting and printing must all pass without a box; any text recorded here is shown
    // in the failure.
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
}

}  // namespace
