// The "Reverse Trade Generate" window: defaults from the exchange, the keyboard, the refusals it
// shows and a run from F9 to the final question.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/window/keys.h"
#include "common/window/openers.h"
#include "import_fixture.h"
#include "platform/ui/messages.h"
#include "trades/import/ReverseTradeGenerate.h"

namespace {

using namespace importtest;

// The set-up gives each exchange its own broker code and member id, so that a test can tell which
// table the window read: PARA_FIXES for SLB, PARA for NFO.
class ReverseTradeWindow : public ImportSuite {
protected:
    void SetUp() override {
        // The base set-up runs first, since the updates below change existing rows only.
        ImportSuite::SetUp();
        kit::installKeyboard();
        common::session().exchange = QStringLiteral("SLB");
        sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = 'CMSLB', NSETRDID = '12345' WHERE EXCHANGE = 'SLB'");
        sql("UPDATE " + t("PARA") + " SET FOCMID = 'CMNFO', NSETRDID = '55555', BSEFO = 'Y'");
        // CMSLB and BRK become clients so that the broker code check accepts them. CMNFO gets no
        // such row; picking NFO still fills it in without a box.
        party(QStringLiteral("CMSLB"));
        party(QStringLiteral("BRK"));
    }
};

TEST_F(ReverseTradeWindow, OpensOnTheSessionsExchangeAndAPickSetsTheMemberIds) {
    ui::Recorder boxes;
    ReverseTradeGenerate w;
    auto* exchange = child<QComboBox>(&w, "cboExchange");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reverse Trade Generate"));
    EXPECT_EQ(exchange->currentText(), QStringLiteral("SLB"));
    EXPECT_GE(exchange->findText(QStringLiteral("NFO")), 0);
    EXPECT_EQ(child<QLineEdit>(&w, "txtBrokerCode")->text(), QStringLiteral("CMSLB"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtMemberId")->text(), QStringLiteral("12345"));
    EXPECT_FALSE(child<QCheckBox>(&w, "chkUseridWise")->isChecked());
    exchange->setCurrentIndex(exchange->findText(QStringLiteral("NFO")));
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test
    // emits it to make the window reload the member ids.
    emit exchange->activated(exchange->currentIndex());
    EXPECT_EQ(child<QLineEdit>(&w, "txtBrokerCode")->text(), QStringLiteral("CMNFO"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtMemberId")->text(), QStringLiteral("55555"));
    // The client list is not built yet: its button waits for it.
    EXPECT_FALSE(child<QPushButton>(&w, "cmdBrokerHelp")->isEnabled());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(ReverseTradeWindow, F9TransfersAfterTheQuestionAndEscCloses) {
    const QString s = staging();
    Trade r;
    r.clientCode = QStringLiteral("A1");
    stage(s, r);
    // The same struct is staged again with only the trade number and TMID changed, so the TMID 999
    // is what holds the second trade back.
    r.tradeNo = 2;
    r.tmId = QStringLiteral("999");
    stage(s, r);  // another member's trade: stays and is reported
    ui::Recorder boxes;
    ReverseTradeGenerate w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    child<QLineEdit>(&w, "txtTradeDate")->setText(QStringLiteral("16-12-2026"));
    child<QLineEdit>(&w, "txtBrokerCode")->setText(QStringLiteral("CMSLB"));
    // The answer must be ready before F9, because the key press returns only after the boxes have
    // been dealt with.
    boxes.answer(QMessageBox::Ok);
    QTest::keyClick(&w, Qt::Key_F9);
    // The success box comes first, then the note on the trade left behind. The count is asserted
    // so that both indexes below exist.
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("Trade Transferred Successfully"));
    EXPECT_TRUE(boxes.texts()[1].contains(QStringLiteral("not transferred")));
    // One transferred trade gives two rows, the client leg and the exchange leg.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(), 2);
    // This window leaves the caption of the last transfer step standing once the run is over.
    EXPECT_EQ(child<QLabel>(&w, "lblStatus")->text(), QStringLiteral("Importing custodian Exchange Trades"));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ReverseTradeWindow, RefusalsShowTheirBoxAndTheFocusReturnsToBrokerCode) {
    staging();
    ui::Recorder boxes;
    ReverseTradeGenerate w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* broker = child<QLineEdit>(&w, "txtBrokerCode");
    broker->setText(QString());
    // Proceed is called directly, so the refusals are tested without the keyboard.
    w.Proceed();
    EXPECT_EQ(boxes.texts(), QStringList({"Broker Code is Missing!"}));
    EXPECT_EQ(boxes.shown().back().title, QStringLiteral("Validate"));
    boxes.clear();
    // The staged table belongs to 16-12-2026, so the 17th has no trades. The broker code is made
    // valid again so that the run gets as far as this check.
    child<QLineEdit>(&w, "txtTradeDate")->setText(QStringLiteral("17-12-2026"));
    broker->setText(QStringLiteral("BRK"));
    w.Proceed();
    EXPECT_EQ(boxes.texts(), QStringList({"No Trade Imported for this date"}));
    // A code that is not a client is refused on leaving the box.
    boxes.clear();
    // The box is emptied first, so the typed text can be compared in full: zz9 arrives as ZZ9.
    broker->clear();
    broker->setFocus();
    QTest::keyClicks(broker, "zz9");
    EXPECT_EQ(broker->text(), QStringLiteral("ZZ9"));
    // Moving the focus away sets off the client check; typing alone shows no box.
    child<QLineEdit>(&w, "txtMemberId")->setFocus();
    EXPECT_EQ(boxes.texts(), QStringList({"Client Does not Exist!"}));
}

TEST_F(ReverseTradeWindow, TheClientListOnceBuiltFillsBrokerCode) {
    // The opener is registered before the window is built, because the window has its button
    // enabled only when the client list can be opened.
    kit::registerOpener(QStringLiteral("clienthelp"), [](QWidget*, const QVariantMap&) {
        // The list answers with a map, and the window takes the code from its "Client" entry.
        return QVariant(QVariantMap{{QStringLiteral("Client"), QStringLiteral("BRK")}});
    });
    ReverseTradeGenerate w;
    auto* help = child<QPushButton>(&w, "cmdBrokerHelp");
    // A disabled button ignores click(), so this check tells a missing opener apart from an answer
    // that was not taken over.
    EXPECT_TRUE(help->isEnabled());
    help->click();
    EXPECT_EQ(child<QLineEdit>(&w, "txtBrokerCode")->text(), QStringLiteral("BRK"));
}

}  // namespace
