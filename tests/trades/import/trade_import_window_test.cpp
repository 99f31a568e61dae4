// The "Trade Import" window: its defaults, leaving the trade date, a run from F9 to the problem
// clients, a refusal that puts the focus back, and Esc.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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

class TradeImportWindow : public TradeFileSuite {
protected:
    void SetUp() override {
        TradeFileSuite::SetUp();
        kit::installKeyboard();
        common::session().exchange = QStringLiteral("SLB");
        sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = 'BRK' WHERE EXCHANGE = 'SLB'");
        sql("UPDATE " + t("PARA") + " SET NSETRDID = '12345'");
        sql("UPDATE " + t("PARAMETERS_FIXES") + " SET FOPROCODE = 'PRO1' WHERE EXCHANGE = 'SLB'");
    }
    // Shows the window and leaves the trade date with the given text.
    static void leaveDate(FrmFAndOTradeImport& w, const QString& date) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto* box = child<QLineEdit>(&w, "txtTradeDate");
        box->setFocus();
        box->setText(date);
        child<QLineEdit>(&w, "txtNormalSett")->setFocus();
    }
};

TEST_F(TradeImportWindow, OpensWithItsDefaultsAndLeavingTheDateFillsTheSettlements) {
    ui::Recorder boxes;
    FrmFAndOTradeImport w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Trade Import"));
    EXPECT_EQ(child<QComboBox>(&w, "cboExchange")->currentText(), QStringLiteral("SLB"));
    EXPECT_EQ(child<QComboBox>(&w, "cboImportBasis")->currentText(), QStringLiteral("Short Name"));
    EXPECT_TRUE(child<QRadioButton>(&w, "optFtp")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&w, "chkSpeedy")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&w, "txtBrokerCode")->text(), QStringLiteral("BRK"));
    EXPECT_EQ(child<QLabel>(&w, "lblStatus")->text(), QStringLiteral("BRK Name"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtMemberId")->text(), QStringLiteral("12345"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtProCode")->text(), QStringLiteral("PRO1"));
    EXPECT_TRUE(child<QLineEdit>(&w, "txtNormalSett")->text().isEmpty());

    leaveDate(w, QStringLiteral("16122026"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtNormalSett")->text(), QStringLiteral("SL001"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtAuctionSett")->text(), QStringLiteral("SQ001"));
    EXPECT_TRUE(child<QLineEdit>(&w, "txtFile")->text().endsWith(QStringLiteral("16122026_12345.txt")));
    auto* reverse = child<QTableWidget>(&w, "grdReverseSett");
    ASSERT_EQ(reverse->rowCount(), 2);
    EXPECT_EQ(kit::cell(reverse, 0, 0) + " " + kit::cell(reverse, 0, 1), QStringLiteral("SR2001 30-12-2026"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(TradeImportWindow, F9ImportsAndListsTheProblemClientsEscCloses) {
    sql("UPDATE " + t("PARTYMST") + " SET ACSTATUS = 'Disabled' WHERE PAR_CODE = 'CL1'");
    ui::Recorder boxes;
    FrmFAndOTradeImport w;
    leaveDate(w, QStringLiteral("16-12-2026"));
    child<QLineEdit>(&w, "txtFile")->setText(file("slb_trades.txt"));
    boxes.answer(QMessageBox::Ok);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(boxes.texts(), QStringList({"Trade Imported Successfully"}));
    EXPECT_EQ(child<QLineEdit>(&w, "txtImported")->text(), QStringLiteral("6"));
    auto* problems = child<QTableWidget>(&w, "grdProblems");
    ASSERT_GE(problems->rowCount(), 1);
    EXPECT_EQ(kit::cell(problems, 0, 0) + " " + kit::cell(problems, 0, 3), QStringLiteral("CL1 Disabled"));
    EXPECT_EQ(rows("SLBFO16122026"), 6);

    QTest::qWait(10);  // the window takes its focus back once the run has ended
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TradeImportWindow, AnUnknownBrokerCodeIsRefusedAndTakesTheFocus) {
    ui::Recorder boxes;
    FrmFAndOTradeImport w;
    leaveDate(w, QStringLiteral("16-12-2026"));
    auto* broker = child<QLineEdit>(&w, "txtBrokerCode");
    broker->setFocus();
    QTest::keyClicks(broker, QStringLiteral("zz"));
    EXPECT_TRUE(broker->text().endsWith(QStringLiteral("ZZ")));
    child<QLineEdit>(&w, "txtMemberId")->setFocus();
    EXPECT_EQ(boxes.texts(), QStringList({"Invalid Client Code!"}));
    EXPECT_TRUE(broker->hasFocus());
    EXPECT_EQ(rows("SLBFO16122026"), 0);
}

}  // namespace
