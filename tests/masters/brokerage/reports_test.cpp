/*
 * Drives the two brokerage report windows against a test database and checks what they list, print
 * and export. The fixture seeds four slabs, then each test works a window through its child
 * widgets and reads back the grid, the recorded messages or report.txt. Expected row counts follow
 * from the seeds: three slabs belong to clients, and the ZZZZZZ one stays out of the lists. An
 * environment variable set before each test points the reports at a temporary folder, so the file
 * checks look there.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "brokerage_fixture.h"
#include "common/window/grid.h"
#include "masters/brokerage/BrokHelp.h"
#include "masters/brokerage/FrmFoBrok.h"
#include "masters/brokerage/slab_reports.h"
#include "platform/ui/messages.h"

using namespace brokerage;

class SlabReports : public BrokerageDb {
protected:
    void SetUp() override {
        BrokerageDb::SetUp();
        ASSERT_TRUE(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toUtf8());
        FrmFoBrok::showViewer = false;
        exec(QStringLiteral("UPDATE %1 SET BRANCHIND = 'BR1' WHERE PAR_CODE = 'B1'").arg(t("PARTYMST")));
        // The seeds differ in client, kind, exchange, symbol and end date, so that one filter at a
        // time singles out a row: prefix B, kind SD and branch BR1 each match exactly one.
        slab("B1", "NN", "01-04-2024", "31-12-2050", "NFO", "INFY", "0.05");
        slab("A1", "SD", "01-01-2000", "31-03-2024", "SLB");
        slab("A1", "NN", "01-01-2000", "31-12-2050", "");
        slab("ZZZZZZ", "NN", "01-01-2000", "31-12-2050");
    }
    void TearDown() override {
        // The variable and the static viewer flag belong to the whole process, so they are put
        // back for the tests that run afterwards.
        qunsetenv("VELMORA_HOME");
        FrmFoBrok::showViewer = true;
    }
    static QTableWidget* grid(QWidget* w, const char* name) { return w->findChild<QTableWidget*>(QLatin1String(name)); }
    QTemporaryDir home_;
};

TEST_F(SlabReports, ExportWritesTheGoldenReportText) {
    FrmFoBrok w;
    ui::Recorder rec;
    w.findChild<QRadioButton*>("optReport")->setChecked(true);
    ASSERT_TRUE(w.Export());
    EXPECT_EQ(rec.texts(), QStringList{"Report Exported Successfully!"});
    QFile written(home_.filePath("report.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(BROKERAGE_GOLDEN "/report.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Both files are opened without text translation, so line ends and padding must match byte for
    // byte.
    EXPECT_EQ(written.readAll().toStdString(), golden.readAll().toStdString());
}

TEST_F(SlabReports, GridFollowsPrefixKindAndBranch) {
    FrmFoBrok w;
    ui::Recorder rec;
    auto* client = w.findChild<QLineEdit*>("txtClient");
    auto* slabs = grid(&w, "grdSlabs");
    ASSERT_TRUE(w.View());
    EXPECT_EQ(slabs->rowCount(), 4);  // three client slabs and one empty row
    EXPECT_EQ(kit::cell(slabs, 0, 0), "A1");
    EXPECT_TRUE(kit::cell(slabs, 3, 0).isEmpty());
    // Typing the prefix refreshes the grid by itself, with no View call: one slab of B1 plus the
    // empty row gives 2.
    QTest::keyClicks(client, "B");
    EXPECT_EQ(slabs->rowCount(), 2);
    EXPECT_EQ(kit::cell(slabs, 0, 5), "INFY");
    EXPECT_EQ(kit::cell(slabs, 0, 1), "01-04-2024");
    client->clear();
    auto* kind = w.findChild<QComboBox*>("cboKind");
    kind->setCurrentText("Same Day");
    // Setting the text from code does not emit activated, which Qt sends on a user's choice, so
    // the test emits it.
    emit kind->activated(kind->currentIndex());
    EXPECT_EQ(w.findChild<QLabel*>("lblKind")->text(), "SD");
    ASSERT_TRUE(w.View());
    EXPECT_EQ(slabs->rowCount(), 2);
    kind->setCurrentText("Nothing");
    emit kind->activated(kind->currentIndex());
    EXPECT_TRUE(w.findChild<QLabel*>("lblKind")->text().isEmpty());
    // A branch of blanks filters nothing: all three client slabs come back.
    w.findChild<QLineEdit*>("txtBranch")->setText("  ");
    ASSERT_TRUE(w.View());
    EXPECT_EQ(slabs->rowCount(), 4);
    w.findChild<QLineEdit*>("txtBranch")->setText("BR1");
    ASSERT_TRUE(w.View());
    EXPECT_EQ(slabs->rowCount(), 2);
    // Export and Dos Print do nothing in the grid view.
    EXPECT_FALSE(w.Export());
    EXPECT_FALSE(w.DosPrint());
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_FALSE(QFile::exists(home_.filePath("report.txt")));
}

TEST_F(SlabReports, BrokerageListPicksByTheBlankColumnOrEnter) {
    BrokHelp w;
    ui::Recorder rec;
    auto* list = grid(&w, "grdList");
    EXPECT_EQ(list->rowCount(), 3);  // never ZZZZZZ
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), "DATEFROM");
    w.findChild<QLineEdit*>("txtClient")->setText("A");
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(kit::cell(list, 0, 2), "01-01-2000");
    // A click outside column 0 picks nothing. Column 0 is the blank one to click, and the client
    // code is read from column 1 of the same row.
    emit list->cellClicked(1, 1);
    EXPECT_TRUE(w.v_client.isEmpty());
    w.findChild<QLineEdit*>("txtClient")->clear();
    list->setCurrentCell(2, 1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(w.v_client, kit::cell(list, 2, 1));
    emit list->cellClicked(0, 0);
    EXPECT_EQ(w.v_client, kit::cell(list, 0, 1));
    // The report lists every client slab whatever the prefix, and prints from report.txt.
    w.findChild<QLineEdit*>("txtClient")->setText("B");
    w.findChild<QRadioButton*>("optReport")->setChecked(true);
    w.Show();
    EXPECT_TRUE(w.findChild<QPushButton*>("cmdDosPrint")->isEnabled());
    const common::PreparedReport p = common::PrepareReport(brokListReport());
    EXPECT_EQ(p.data.rows.size(), 3);
    w.DosPrint();  // no print script at this site: the error is shown, report.txt was written
    EXPECT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(QFile::exists(home_.filePath("report.txt")));
}
