// The valuation windows driven as the operator does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "holdings/collateral/Secvalue.h"
#include "holdings/collateral/secvalrep.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "windows_fixture.h"

namespace {

using ValuationWindows = collateraltest::WindowSuite;

// The expected figures rest on the fixture's deposit of 10 A1 dated 05-12-2026 and the price of
// 100 set here. The order matters: the script must exist before Command5 runs it, and Command10
// needs a posting to delete.
TEST_F(ValuationWindows, StockValuationExportDosPrintAndPosting) {
    sql("INSERT INTO " + t("SECURITYVALUEPRICE") + " (SCRIPCD, CLOSPRICE) VALUES ('A1', 100)");
    QFile script(QDir(folder()).filePath("print.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // printf '%s' adds no newline, so printed.arg holds exactly the argument that Command5 passes
    // to the script.
    script.write("printf '%s' \"$1\" > printed.arg\n");
    script.close();
    ui::Recorder rec;
    Secvalue w;
    EXPECT_EQ(child<QLineEdit>(&w, "Text9")->text(), "CTRL");
    EXPECT_FALSE(child<QPushButton>(&w, "Command9")->isEnabled());
    child<QCheckBox>(&w, "Check1")->setChecked(false);
    child<QLineEdit>(&w, "Text3")->setText("31-12-2026");
    click(&w, "Command6");
    const QString report = QDir(folder()).filePath("report.txt");
    EXPECT_TRUE(files::readAnsiText(report).contains("C001 Name C001")) << files::readAnsiText(report).toStdString();
    click(&w, "Command5");
    const QString arg = QDir(folder()).filePath("printed.arg");
    QElapsedTimer waited;
    // The script may finish after the click has returned, hence the polling. The 5 second cap
    // turns a print that never happens into a failed test instead of a hang.
    waited.start();
    while (!QFile::exists(arg) && waited.elapsed() < 5000) QTest::qWait(20);
    // The shell creates the redirected file before printf fills it, so a file that exists can
    // still be empty for a moment.
    QTest::qWait(50);
    EXPECT_EQ(files::readAnsiText(arg), "Secvalue.TXT");

    // Range mode enables the posting.
    child<QRadioButton>(&w, "Option2")->click();
    EXPECT_TRUE(child<QPushButton>(&w, "Command9")->isEnabled());
    child<QLineEdit>(&w, "Text1")->setText("05-12-2026");
    child<QLineEdit>(&w, "Text2")->setText("05-12-2026");
    click(&w, "Command9");  // "%" empty
    child<QLineEdit>(&w, "Text11")->setText("1");
    click(&w, "Command9");
    // 10 units at 100 are worth 1000, and 1% of that is 10.00, debited to the client and credited
    // to the control account. Exactly two rows also show that the click with the blank percentage
    // posted nothing.
    EXPECT_EQ(rows("SELECT PARTY_CD, DEBIT, CREDIT FROM " + t("PARTYTRN") + " ORDER BY ROWID"), QStringList({"C001|10.00|0.00", "CTRL|0.00|10.00"}));
    click(&w, "Command10");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYTRN")).toInt(), 0);
    EXPECT_EQ(rec.texts(), QStringList({"Stock Valuation Report Exported", " % Should not be Blank ", "SuccessFully Posted",
                                        "Successfully Deleted Posting"}));
}

TEST_F(ValuationWindows, SecurityValuationExport) {
    sql("INSERT INTO " + t("SECURITYVALUEPRICE") + " (SCRIPCD, CLOSPRICE) VALUES ('A1', 100)");
    // Text1 shows the first day of the session's year as soon as the window is built, so these
    // dates must be set before that.
    common::session().FinYearFrom = QDate(2026, 4, 1);
    common::session().FinYearTo = QDate(2027, 3, 31);
    ui::Recorder rec;
    secvalrep w;
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), "01-04-2026");
    EXPECT_EQ(child<QComboBox>(&w, "Combo3")->currentText(), "All");
    child<QLineEdit>(&w, "Text7")->setText("25");
    click(&w, "CmdExport");
    const QString text = files::readAnsiText(QDir(folder()).filePath("report.txt"));
    EXPECT_TRUE(text.contains("SECURITY VALUATION REPORT (CLIENT WISE)"));
    EXPECT_TRUE(text.contains("Alpha")) << text.toStdString();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
}

}  // namespace
