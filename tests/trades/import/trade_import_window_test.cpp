// The "Trade Import" window: its defaults, leaving the trade date, a run from F9 to the problem
// clients, a refusal that puts the focus back, and Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "common/window/grid.h"
#include "common/window/keys.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/import/FrmFAndOTradeImport.h"

namespace {

using namespace importtest;

// Each test builds its window after this set-up, because the window reads the exchange, broker
// code, member id and pro account while it is constructed. A value changed later would not show in
// the defaults.
class TradeImportWindow : public TradeFileSuite {
protected:
    void SetUp() override {
        // The base set-up comes first: it creates party BRK and the settlements of the day that
        // the window looks up. The updates below only alter rows that are already there.
        TradeFileSuite::SetUp();
        kit::installKeyboard();
        common::session().exchange = QStringLiteral("SLB");
        sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = 'BRK' WHERE EXCHANGE = 'SLB'");
        // The member id has two uses: it fills Text6, and it ends the proposed file name, as in
        // 16122026_12345.txt.
        sql("UPDATE " + t("PARA") + " SET NSETRDID = '12345'");
        sql("UPDATE " + t("PARAMETERS_FIXES") + " SET FOPROCODE = 'PRO1' WHERE EXCHANGE = 'SLB'");
    }
    // Shows the window and leaves the trade date with the given text.
    static void leaveDate(FrmFAndOTradeImport& w, const QString& date) {
        w.show();
        w.activateWindow();
        // Qt gives a widget the focus only in an active window. Without this wait, the focus moves
        // below might not reach the date box, and nothing would be filled in.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto* box = child<QLineEdit>(&w, "Text1");
        // The box must hold the focus before the text is set, since setText alone does not count
        // as the user's editing. Moving on to txtNormalSett is what makes the window act on the
        // date.
        box->setFocus();
        box->setText(date);
        child<QLineEdit>(&w, "txtNormalSett")->setFocus();
    }
};

TEST_F(TradeImportWindow, OpensWithItsDefaultsAndLeavingTheDateFillsTheSettlements) {
    // The recorder stands before the window, so it also catches a box shown during construction,
    // and it outlives the window.
    ui::Recorder boxes;
    FrmFAndOTradeImport w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Trade Import"));
    EXPECT_EQ(child<QComboBox>(&w, "Combo1")->currentText(), QStringLiteral("SLB"));
    EXPECT_EQ(child<QComboBox>(&w, "Combo2")->currentText(), QStringLiteral("Short Name"));
    EXPECT_TRUE(child<QRadioButton>(&w, "optFtp")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&w, "chkSpeedy")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), QStringLiteral("BRK"));
    EXPECT_EQ(child<QLabel>(&w, "Label8")->text(), QStringLiteral("BRK Name"));
    EXPECT_EQ(child<QLineEdit>(&w, "Text6")->text(), QStringLiteral("12345"));
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), QStringLiteral("PRO1"));
    EXPECT_TRUE(child<QLineEdit>(&w, "txtNormalSett")->text().isEmpty());

    // Eight digits without dashes are a valid entry too; they lead to the same settlements as
    // 16-12-2026 in the other tests.
    leaveDate(w, QStringLiteral("16122026"));
    // The 16th lies within the period of SL001 and SQ001, 14-12-2026 to 18-12-2026.
    EXPECT_EQ(child<QLineEdit>(&w, "txtNormalSett")->text(), QStringLiteral("SL001"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtAuctionSett")->text(), QStringLiteral("SQ001"));
    EXPECT_TRUE(child<QLineEdit>(&w, "TxtFileName")->text().endsWith(QStringLiteral("16122026_12345.txt")));
    auto* reverse = child<QTableWidget>(&w, "grdReverseSett");
    // The fixture has two reverse settlements, SR2001 for 30-12-2026 and SR2002 for 27-01-2027;
    // the nearer expiry is listed first.
    ASSERT_EQ(reverse->rowCount(), 2);
    EXPECT_EQ(kit::cell(reverse, 0, 0) + " " + kit::cell(reverse, 0, 1), QStringLiteral("SR2001 30-12-2026"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(TradeImportWindow, F9ImportsAndListsTheProblemClientsEscCloses) {
    // The account must be disabled before F9, as the problem list is filled by the run.
    sql("UPDATE " + t("PARTYMST") + " SET ACSTATUS = 'Disabled' WHERE PAR_CODE = 'CL1'");
    ui::Recorder boxes;
    FrmFAndOTradeImport w;
    leaveDate(w, QStringLiteral("16-12-2026"));
    // The file is set after the date is left, because leaving a new date writes a proposed name
    // into this box.
    child<QLineEdit>(&w, "TxtFileName")->setText(file("slb_trades.txt"));
    // The answer is laid down in advance: keyClick returns only when the run is over, and the run
    // waits for the question.
    boxes.answer(QMessageBox::Ok);
    // The question comes with no modal progress box left above it.
    QStringList covering;
    QString besideBroker;
    // The hook looks at the screen at the moment the question is up. After keyClick returns, the
    // progress box and the step captions are gone and could no longer be checked.
    boxes.onShow = [&](const ui::Shown&) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(top) && top->isVisible() && top->isModal()) covering << top->windowTitle();
        besideBroker = child<QLabel>(&w, "Label8")->text();
    };
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(boxes.texts(), QStringList({trades::kImportedQuestion}));
    EXPECT_TRUE(covering.isEmpty()) << covering.size();
    EXPECT_EQ(besideBroker, QStringLiteral("BRK Name"));  // not the step the run stopped at to ask
    EXPECT_EQ(child<QLineEdit>(&w, "Text4")->text(), QStringLiteral("6"));
    // The run's step captions are gone: the broker's name is back beside "Broker Code".
    EXPECT_EQ(child<QLabel>(&w, "Label8")->text(), QStringLiteral("BRK Name"));
    auto* problems = child<QTableWidget>(&w, "grdProblems");
    // The row count is asserted before cell 0 is read. Column 0 holds the client and column 3 the
    // reason.
    ASSERT_GE(problems->rowCount(), 1);
    EXPECT_EQ(kit::cell(problems, 0, 0) + " " + kit::cell(problems, 0, 3), QStringLiteral("CL1 Disabled"));
    // The day's staging table carries the date in its name as ddMMyyyy. It holds as many rows as
    // Text4 reports, 6.
    EXPECT_EQ(rows("SLBFO16122026"), 6);

    QTest::qWait(10);  // the window takes its focus back once the run has ended
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TradeImportWindow, AfterCancelImportedShowsNothingKept) {
    ui::Recorder boxes;
    FrmFAndOTradeImport w;
    leaveDate(w, QStringLiteral("16-12-2026"));
    child<QLineEdit>(&w, "TxtFileName")->setText(file("slb_trades.txt"));
    boxes.answer(QMessageBox::Cancel);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(boxes.texts(), QStringList({trades::kImportedQuestion, "Trade Import is Cancelled!"}));
    // A cancelled run shows 0, whereas a file that is refused leaves the box empty.
    EXPECT_EQ(child<QLineEdit>(&w, "Text4")->text(), QStringLiteral("0"));
    EXPECT_EQ(rows("SLBTRNMAST"), 0);
}

TEST_F(TradeImportWindow, F9OnAFileItCannotBookShowsTheLineAndFieldAndNoSuccess) {
    struct Case {
        const char* what;
        bool speedy;
        QString text;
        QString box;  // the box begins with it
    };
    // Field 13 of these lines is the quantity 100. The line-by-line reader takes field 13 for the
    // side, which has room for 2 characters, so the 3 characters of "100" are refused.
    const QString full = "1001,1,INFY,1,30 Dec 2026,0,XX,INFY,1,1,1,1,100,10.50,1,C1,12345,1,0,0,16 Dec 2026 10:00:01,0,1,16 Dec 2026 10:00:01,1\r\n"
                         "1002,1,INFY,1,30 Dec 2026,0,XX,INFY,1,1,1,2,200,11.00,1,C2,12345,1,0,0,16 Dec 2026 10:00:02,0,1,16 Dec 2026 10:00:02,1\r\n";
    const std::vector<Case> cases = {
        {"the SLB file without user ids", true,
         "1001,11,INFY,1,30 Dec 2026,,,,1,,,1,100,10.50,,C1,12345,,,,16 Dec 2026 10:00:01,,1,,16 Dec 2026 10:00:01\r\n"
         "1002,11,INFY,1,30 Dec 2026,,,,1,,,2,200,11.00,,C2,12345,,,,16 Dec 2026 10:00:02,,1,,16 Dec 2026 10:00:02\r\n",
         "Line 1, field 10 (user id): it is empty, as on every line of the file"},
        {"the SLB file read line by line", false, full, "Line 1, field 13 (side): \"100\" has 3 characters; the trade book takes at most 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder and window for each case keep the count of boxes at one and the Text4
        // check free of the previous run.
        ui::Recorder boxes;
        FrmFAndOTradeImport w;
        leaveDate(w, QStringLiteral("16-12-2026"));
        child<QCheckBox>(&w, "chkSpeedy")->setChecked(c.speedy);
        // The change function ignores the fixture's text and returns the case's own, which
        // replaces the file of the previous case under the same name.
        child<QLineEdit>(&w, "TxtFileName")->setText(file("slb_trades.txt", [&](QString) { return c.text; }));
        QTest::keyClick(&w, Qt::Key_F9);
        ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join('|').toStdString();
        EXPECT_TRUE(boxes.texts()[0].startsWith(c.box)) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(child<QLineEdit>(&w, "Text4")->text().isEmpty());
        // rows() gives 0 for a table that does not exist, so this holds whether the staging table
        // was never made or was left empty.
        EXPECT_EQ(rows("SLBFO16122026") + rows("FO16122026"), 0);
    }
}

TEST_F(TradeImportWindow, OnlyANewTradeDateReplacesTheSettlementsAndTheFile) {
    ui::Recorder boxes;
    FrmFAndOTradeImport w;
    leaveDate(w, QStringLiteral("16-12-2026"));
    auto* date = child<QLineEdit>(&w, "Text1");
    auto* sett = child<QLineEdit>(&w, "txtNormalSett");
    auto* file = child<QLineEdit>(&w, "TxtFileName");
    // Neither value is one the window would propose for this date, so a refill that should not
    // happen would be visible.
    sett->setText(QStringLiteral("SL009"));
    file->setText(QStringLiteral("/data/chosen.txt"));
    // Leaving the date unchanged, and the window losing and regaining the focus, keep them.
    date->setFocus();
    sett->setFocus();
    date->setFocus();
    // The date box has the focus when the second window takes over, so it loses and regains the
    // focus with its text unchanged before it is left again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    sett->setFocus();
    EXPECT_EQ(sett->text(), QStringLiteral("SL009"));
    EXPECT_EQ(file->text(), QStringLiteral("/data/chosen.txt"));
    // A new date replaces both.
    date->setFocus();
    // The 17th falls in the same settlement period, so the proof of a refill is SL009 turning back
    // into SL001, along with the new date in the file name.
    date->setText(QStringLiteral("17-12-2026"));
    sett->setFocus();
    EXPECT_EQ(sett->text(), QStringLiteral("SL001"));
    EXPECT_TRUE(file->text().endsWith(QStringLiteral("17122026_12345.txt")));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(TradeImportWindow, AValueLongerThanItsBoxIsRefusedNotCut) {
    ui::Recorder boxes;
    FrmFAndOTradeImport w;
    leaveDate(w, QStringLiteral("16-12-2026"));
    auto* pro = child<QLineEdit>(&w, "Text2");
    pro->setFocus();
    // With everything selected the paste would replace PRO1, so only the 16 pasted letters count
    // against the limit of 10. The refusal keeps the old text whole.
    pro->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("ABCDEFGHIJKLMNOP"));
    QTest::keySequence(pro, QKeySequence::Paste);
    EXPECT_EQ(pro->text(), QStringLiteral("PRO1"));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("\"Pro Sauda A/c Code\" takes at most 10 characters"))) << boxes.texts()[0].toStdString();
    // A value that fits is taken; typing stops at the limit without a box.
    boxes.clear();
    QApplication::clipboard()->setText(QStringLiteral("PRO2"));
    pro->selectAll();
    QTest::keySequence(pro, QKeySequence::Paste);
    EXPECT_EQ(pro->text(), QStringLiteral("PRO2"));
    // Four characters are there and nine are typed: six fit, making ten, and the last three are
    // dropped.
    QTest::keyClicks(pro, QStringLiteral("XXXXXXXXX"));
    EXPECT_EQ(pro->text(), QStringLiteral("PRO2XXXXXX"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(TradeImportWindow, AnUnknownBrokerCodeIsRefusedAndTakesTheFocus) {
    ui::Recorder boxes;
    FrmFAndOTradeImport w;
    leaveDate(w, QStringLiteral("16-12-2026"));
    auto* broker = child<QLineEdit>(&w, "Text3");
    broker->setFocus();
    QTest::keyClicks(broker, QStringLiteral("zz"));
    // Only the ending is compared, because the box already held the default code before the
    // typing.
    EXPECT_TRUE(broker->text().endsWith(QStringLiteral("ZZ")));
    // The code is checked on leaving the box, so the focus has to move to another field; the
    // refusal then brings it back.
    child<QLineEdit>(&w, "Text6")->setFocus();
    EXPECT_EQ(boxes.texts(), QStringList({"Invalid Client Code!"}));
    EXPECT_TRUE(broker->hasFocus());
    EXPECT_EQ(rows("SLBFO16122026"), 0);
}

}  // namespace
