// The register windows as an operator drives them: keys, the grids' rows and totals, the files
// they write and the refusals before any query.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/session.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "reports/registers/Cust_ChrgFO.h"
#include "reports/registers/Cust_Chrg_FO1.h"
#include "reports/registers/Trade_Detail_FO.h"
#include "reports/registers/TrxnRegFoFrm.h"
#include "reports/registers/intercommfo.h"
#include "reports/registers/registers_fixture.h"
#include "reports/registers/turnbrokco.h"

namespace {

using regtest::Deal;

// Drives the register windows through keys, buttons and text boxes and checks what an operator
// gets: grid cells, message texts and files on disk. A test usually stores trades, opens one
// window, types the dates and starts a report or an export. The fixture gives each test its own
// temporary folder, named by VELMORA_HOME, where the written files are looked for, and fills the
// shared session before a window is built. ui::Recorder gathers the message texts, so comparing
// the whole list also shows that no other box came up.
class Windows : public regtest::RegisterSuite {
protected:
    QTemporaryDir home;
    void SetUp() override {
        RegisterSuite::SetUp();
        qputenv("VELMORA_HOME", home.path().toLocal8Bit());
        // The session must be filled before a window is constructed: the turnover window, for one,
        // opens with this financial year in its date boxes.
        common::session().exchange = "NFO";
        common::session().FinYearFrom = QDate(2026, 4, 1);
        common::session().FinYearTo = QDate(2027, 3, 31);
    }
    // The variable belongs to the process and not to the test. Left set, it would name a folder
    // that QTemporaryDir deletes together with the fixture.
    void TearDown() override { qunsetenv("VELMORA_HOME"); }
    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }
    template <class W>
    static void showActive(W& w) {
        // Focus changes need an active window, so the helper waits for it. A failed ASSERT returns
        // only from this helper: the test is marked as failed, but its next lines still run.
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static QString text(QWidget& w, const char* box) { return w.findChild<QLineEdit*>(box)->text(); }
    // setText does not move the focus, so nothing that happens on leaving a box runs; dates typed
    // this way must be complete. The box must be the object name of an existing QLineEdit, as
    // findChild gives null for any other.
    static void type(QWidget& w, const char* box, const QString& t) { w.findChild<QLineEdit*>(box)->setText(t); }
};

TEST_F(Windows, TurnoverShowsTheGridInItsUnitWithTotalsAndExportsThreeFiles) {
    common::session().CompanyName = "ZAVRO Broking";
    client("A");
    Deal big;
    big.qty = "12345678";
    big.price = "1";
    big.brok = "10";
    big.exchange = "NFO";
    deal(big);
    ui::Recorder boxes;
    turnbrokco w;
    showActive(w);
    EXPECT_EQ(text(w, "Text1") + "|" + text(w, "Text2"), "01-04-2026|31-03-2027");
    // Leaving "Date From" with six digits sets both dates.
    QLineEdit* from = w.findChild<QLineEdit*>("Text1");
    // The box needs the focus before Tab can take it away, and processEvents lets pending events
    // run before the dates are read.
    from->setFocus();
    from->setText("171226");
    QTest::keyClick(from, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(text(w, "Text1") + "|" + text(w, "Text2"), "17-12-2026|17-12-2026");
    // "Exchange Basis" clears the two inclusion boxes when clicked.
    w.findChild<QRadioButton*>("Option6")->click();
    EXPECT_FALSE(w.findChild<QCheckBox*>("Check1")->isChecked());
    EXPECT_FALSE(w.findChild<QCheckBox*>("Check8")->isChecked());
    // setChecked emits no clicked signal, unlike the click() above, so only the choice of the unit
    // itself changes here.
    w.findChild<QRadioButton*>("Option15")->setChecked(true);
    QTest::keyClick(&w, Qt::Key_F8);
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    auto* fp = w.findChild<QTableWidget*>("fp");
    ASSERT_EQ(fp->rowCount(), 1);
    // 12345678 / 10,000,000 is 1.23. The brokerage is not divided by the unit; in crore its 10
    // would show as 0.00.
    EXPECT_EQ(fp->item(0, 5)->text(), "1.23") << "futures turnover in crore";
    EXPECT_EQ(fp->item(0, 10)->text(), "10.00") << "brokerage in rupees";
    auto* totals = w.findChild<QTableWidget*>("Grid2");
    EXPECT_EQ(totals->item(0, 5)->text(), "1.23");
    EXPECT_EQ(totals->item(0, 0)->text(), "");
    EXPECT_EQ(w.findChild<QTableWidget*>("Grid4")->rowCount(), 2) << "the one installation's grid and its total row";

    w.findChild<QPushButton*>("Command8")->click();
    // One message comes for each file. Two of the names carry the day from the date boxes, as
    // 17122026.
    ASSERT_EQ(boxes.texts().size(), 3) << boxes.texts().join("|").toStdString();
    for (const char* name : {"TurnOverReport.xls", "TurnOverReport17122026.xls", "TurnOverReport_New17122026.xls"}) {
        EXPECT_TRUE(QFile::exists(file(name))) << name;
        EXPECT_TRUE(boxes.texts().join("|").contains(name)) << name;
    }
    boxes.clear();
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_TRUE(files::readAnsiText(file("report.txt")).contains("Client A"));

    // A date box that holds no date is refused before any query.
    type(w, "Text2", "32-13-2026");
    boxes.clear();
    w.Show();
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid Date"});
    // The session outlives the test and SetUp does not set the company name, so the test puts a
    // name back itself.
    common::session().CompanyName = "Velmora Test Broker";
}

// Scrolled sideways, the totals row stays under the grid's columns: with one-digit and with
// two-digit row numbers, at either end and in between.
TEST_F(Windows, TurnoverTotalsRowScrollsWithTheGrid) {
    turnbrokco w;
    // The window is made too narrow for the columns. Without a range to scroll, nothing would move
    // and the comparison below would prove nothing, hence the ASSERT on the maximum.
    w.resize(560, 600);
    showActive(w);
    auto* fp = w.findChild<QTableWidget*>("fp");
    auto* totals = w.findChild<QTableWidget*>("Grid2");
    // Global positions include the width of each table's row header. Positions within the
    // viewports would agree even if the two headers differed in width.
    const auto columnX = [](QTableWidget* g, int c) {
        return g->viewport()->mapToGlobal(QPoint(g->columnViewportPosition(c), 0)).x();
    };
    // Two-digit row numbers need a wider row header, which shifts the grid's columns without any
    // scrolling; the totals row has to follow that as well.
    for (int rows : {2, 40}) {
        fp->setRowCount(rows);
        QApplication::processEvents();
        ASSERT_GT(fp->horizontalScrollBar()->maximum(), 0) << "the grid scrolls sideways";
        // Going to the maximum first makes the first step a real change, since a scroll bar set to
        // the value it already has emits no valueChanged.
        for (int value : {fp->horizontalScrollBar()->maximum(), fp->horizontalScrollBar()->maximum() / 2, 0}) {
            fp->horizontalScrollBar()->setValue(value);
            QApplication::processEvents();
            for (int c : {4, 12}) EXPECT_EQ(columnX(totals, c), columnX(fp, c)) << rows << " rows, at " << value << ", column " << c;
        }
    }
}

TEST_F(Windows, TradeDetailsKeepAnEmptyRowAfterTheTradesAndWriteTheirFile) {
    client("A");
    for (int i = 0; i < 9; ++i) deal({});
    ui::Recorder boxes;
    Trade_Detail_FO w;
    showActive(w);
    type(w, "Text1", "17-12-2026");
    type(w, "Text2", "17-12-2026");
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    // One grid column for each of the 17 fields that the trade detail statement returns.
    EXPECT_EQ(grid->columnCount(), 17);
    QTest::keyClick(&w, Qt::Key_F8);
    EXPECT_EQ(grid->rowCount(), 10);
    deal({});
    w.Show();
    // Ten trades and the empty row. Show fills the grid anew; adding to the ten rows already there
    // would give more than 11.
    EXPECT_EQ(grid->rowCount(), 11);
    // item() is null for a cell that was never filled, so a missing item and an empty text both
    // pass as empty.
    EXPECT_EQ(grid->item(10, 0) ? grid->item(10, 0)->text() : QString(), "");
    w.findChild<QPushButton*>("Command4")->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("File ") && boxes.texts()[0].endsWith("TradeDetailReport.csv Exported"));
    EXPECT_EQ(files::readAnsiLines(file("TradeDetailReport.csv")).size(), 11);
    w.findChild<QPushButton*>("Command3")->click();
    EXPECT_TRUE(QFile::exists(file("TradeDetailReport.xls")));
}

TEST_F(Windows, ClientCustodianGridHasItsClientRowTradesAndBlueTotals) {
    client("A");
    Deal sale;
    sale.table = "FOCTRNMAST";
    sale.qty = "-10";
    sale.price = "1500";
    sale.brok = "20";
    deal(sale);
    ui::Recorder boxes;
    Cust_Chrg_FO1 w;
    showActive(w);
    // The client box is still empty at this point, and the exact list below shows that its message
    // is the only one.
    w.Show();
    EXPECT_EQ(boxes.texts(), QStringList{"Client Code is Missing"});
    boxes.clear();
    type(w, "Text3", "A");
    type(w, "Text1", "17-12-2026");
    type(w, "Text2", "17-12-2026");
    w.Show();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    // Row 0 is the client, row 1 the trade and row 22 the totals, so a single trade still gives a
    // grid of 23 rows.
    ASSERT_EQ(grid->rowCount(), 23);
    EXPECT_EQ(grid->item(0, 0)->text() + "|" + grid->item(0, 1)->text(), "A|Client A");
    // 10 * 1500 = 15000, and 0.017% of that is 2.55, shown with four decimals in the trade row.
    EXPECT_EQ(grid->item(1, 8)->text() + "|" + grid->item(1, 11)->text(), "15000.00|2.5500");
    // The last column adds up brokerage, service tax and STT: 20.00 + 2.00 + 2.55 = 24.55.
    EXPECT_EQ(grid->item(22, 9)->text() + "|" + grid->item(22, 10)->text() + "|" + grid->item(22, 12)->text(), "20.00|2.00|24.55");
    EXPECT_EQ(grid->item(22, 9)->foreground().color(), QColor(Qt::blue));
    EXPECT_TRUE(grid->item(22, 9)->font().bold());
}

TEST_F(Windows, CustodianChargesAskForTheDateAndExport) {
    client("A");
    ui::Recorder boxes;
    Cust_ChrgFO w;
    showActive(w);
    type(w, "Text2", "");
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList{"Trade Date is Missing!"});
    boxes.clear();
    type(w, "Text2", "17-12-2026");
    QTest::keyClick(&w, Qt::Key_F7);
    // The test stores no charge rows, so the message and the file do not depend on finding any.
    EXPECT_EQ(boxes.texts(), QStringList{"Custodian Charges Report Exported Successfully"});
    EXPECT_TRUE(QFile::exists(file("report.txt")));
}

TEST_F(Windows, IntroducerCommissionRefusesALotSizeOfZeroAndExports) {
    client("A");
    client("I1");
    sql("UPDATE " + t("PARTYMST") + " SET INTROBY = 'I1' WHERE PAR_CODE = 'A'");
    Deal opt;
    opt.type = "OPTIDX";
    opt.strike = "100";
    deal(opt);
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE) VALUES ('OPTIDXINFY', 0)");
    ui::Recorder boxes;
    intercommfo w;
    showActive(w);
    w.findChild<QPushButton*>("Command3")->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Lot Size not Defined for Some Contracts!")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains("OPTIDXINFY"));
    // The refusal must come before anything is written, so no report file may exist yet.
    EXPECT_FALSE(QFile::exists(file("report.txt")));
    sql("UPDATE " + t("CONTRACTS") + " SET LOTSIZE = 25");
    boxes.clear();
    w.findChild<QPushButton*>("Command3")->click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(files::readAnsiText(file("report.txt")).contains("Client A"));
    // An empty date does nothing; a date that is no date is refused.
    QFile::remove(file("report.txt"));
    // The earlier report was removed first; otherwise its file would still be there and the check
    // could not tell whether an empty date writes one.
    type(w, "Text2", "");
    w.findChild<QPushButton*>("Command3")->click();
    EXPECT_FALSE(QFile::exists(file("report.txt")));
    type(w, "Text2", "31-02-2027");
    w.findChild<QPushButton*>("Command3")->click();
    // The list was last cleared before the successful export, so a single text also shows that
    // neither that export nor the empty date raised a box.
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid Date"});
}

TEST_F(Windows, TransactionRegisterExportsAndRefusesABadDate) {
    client("A");
    deal({});
    ui::Recorder boxes;
    TrxnRegFoFrm w;
    showActive(w);
    type(w, "Text2", "17-12-2026");
    type(w, "Text3", "17-12-2026");
    w.findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Report Exported Successfully"});
    EXPECT_TRUE(files::readAnsiText(file("report.txt")).contains("Client A"));
    boxes.clear();
    type(w, "Text3", "17-13-2026");
    w.findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid Date"});
    // F12 is Dos Print: the register written again, without the export's message.
    boxes.clear();
    // The first export's file already contains Client A, so without removing it the check would
    // pass even if F12 wrote nothing.
    QFile::remove(file("report.txt"));
    // The refused date is still in the box and has to be replaced before the register can be
    // written again.
    type(w, "Text3", "17-12-2026");
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_TRUE(files::readAnsiText(file("report.txt")).contains("Client A"));
    EXPECT_FALSE(boxes.texts().contains("Report Exported Successfully"));
}

}  // namespace
