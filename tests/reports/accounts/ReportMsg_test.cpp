// "Report Message": one footer row per report type, saved from the button or F9 anywhere, refused
// when empty or too long, and the table made when the schema lacks it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/messages.h"
#include "reports/accounts/ReportMsg.h"
#include "reports/queries/queries_fixture.h"

namespace {

class ReportMsgWindow : public querytest::QuerySuite {
protected:
    // Not part of SetUp, because each test has to prepare REPORTMSGFO before the window is built:
    // one inserts a row, the other drops the table. The key tests also need an active window, or
    // setFocus and hasFocus would not hold.
    void open() {
        window_ = std::make_unique<ReportMsg>();
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    void TearDown() override { window_.reset(); }
    QComboBox* type() { return window_->findChild<QComboBox*>("Combo1"); }
    QPlainTextEdit* footer() { return window_->findChild<QPlainTextEdit*>("Text1"); }
    // The handler is called directly, so the footer is loaded for the new type whatever signals
    // the box sends.
    void choose(const QString& t) {
        type()->setCurrentText(t);
        window_->Combo1_Click();
    }
    // F9 with the focus in the footer box.
    void saveByKey(const QString& text) {
        footer()->setPlainText(text);
        footer()->setFocus();
        QTest::keyClick(footer(), Qt::Key_F9);
    }
    // Ordered by type, so Email Body comes before Financial Ledger and Margin in the expected
    // lists.
    static QStringList stored() { return rows("SELECT REPORTTYPE, REPORTFOOTER FROM " + t("REPORTMSGFO") + " ORDER BY 1"); }

    ui::Recorder boxes_;
    std::unique_ptr<ReportMsg> window_;
};

TEST_F(ReportMsgWindow, OneRowPerTypeSavedFromAnyControl) {
    sql("INSERT INTO " + t("REPORTMSGFO") + " VALUES ('Margin', 'Margin note')");
    open();
    // The first type has no row yet, so the footer starts empty although Margin already has one.
    EXPECT_EQ(type()->currentText(), "Financial Ledger");
    EXPECT_EQ(type()->count(), 3);
    EXPECT_EQ(footer()->toPlainText(), "");
    footer()->setPlainText("E.&O.E.\nSubject to Mumbai jurisdiction.");
    window_->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(boxes_.texts(), QStringList{"Report Message Successfully Saved"});
    EXPECT_EQ(stored(), (QStringList{"Financial Ledger|E.&O.E.\nSubject to Mumbai jurisdiction.", "Margin|Margin note"}));

    saveByKey("Changed");
    EXPECT_EQ(stored(), (QStringList{"Financial Ledger|Changed", "Margin|Margin note"})) << "the row changes, none is added";

    choose("Margin");
    EXPECT_EQ(footer()->toPlainText(), "Margin note");
    // No row is stored for this type, so the box must be emptied; keeping "Margin note" would save
    // it under the wrong type.
    choose("Email Body");
    EXPECT_EQ(footer()->toPlainText(), "");

    // Refused before anything is written.
    for (const QString& bad : {QString(), QString(1001, QLatin1Char('x'))}) {
        // Cleared on each pass, so the count of one belongs to this text alone.
        boxes_.clear();
        saveByKey(bad);
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.shown()[0].title, "Validate");
        EXPECT_TRUE(footer()->hasFocus());
    }
    // Only the last pass, with 1001 characters, is still recorded here.
    EXPECT_EQ(boxes_.texts().value(0), "The Report Message may hold at most 1000 characters.");
    EXPECT_EQ(stored(), (QStringList{"Financial Ledger|Changed", "Margin|Margin note"}));
    boxes_.clear();
    saveByKey(QString());
    EXPECT_EQ(boxes_.texts(), QStringList{"Report Message is Missing"});
    // Exactly 1000 characters are accepted. Email Body is still chosen, so this adds the third
    // row.
    saveByKey(QString(1000, QLatin1Char('y')));
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(ReportMsgWindow, MakesTheTableWhenTheSchemaLacksIt) {
    sql("DROP TABLE " + t("REPORTMSGFO"));
    open();
    // Checked before any save, which shows that opening the window is enough to make the table.
    EXPECT_TRUE(db::tableExists(db(), owner(), "REPORTMSGFO"));
    saveByKey("Thanks");
    EXPECT_EQ(stored(), QStringList{"Financial Ledger|Thanks"});
}

}  // namespace
