// The "Net Position" window: its date and client boxes, the tied boxes, the closing-price check
// before every output, the exported reports and the per-client mails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/refusal.h"
#include "golden.h"
#include "mail_suite.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "reports/positions/conetpos.h"
#include "reports/queries/queries_fixture.h"

namespace {

using namespace querytest;

// Gives each test a new window with its three dates at kDay and NFO as the exchange. The mail
// server of the base class starts only when a test calls startMail.
class NetPositionWindow : public positiontest::MailSuite {
protected:
    void SetUp() override {
        MailSuite::SetUp();
        window_ = std::make_unique<conetpos>();
        set("Text1", kDay);
        set("Text2", kDay);
        set("Text3", kDay);
        // The entry is added before it is chosen, since setCurrentText on a combo box that is not
        // editable selects only an existing entry.
        w<QComboBox>("Combo4")->addItem("NFO");
        w<QComboBox>("Combo4")->setCurrentText("NFO");
    }
    // The window goes while the recorder and the mail server of the fixture still stand.
    void TearDown() override { window_.reset(); }
    template <class W>
    W* w(const char* name) {
        // The search goes by type and name together. A missing widget is recorded with EXPECT_NE,
        // because ASSERT macros cannot be used in a function that returns a value; the null
        // pointer is still handed back.
        W* c = window_->findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void set(const char* box, const QString& text) { w<QLineEdit>(box)->setText(text); }
    QString text(const char* box) { return w<QLineEdit>(box)->text(); }
    // Types the text into the box and leaves it.
    void typeAndLeave(const char* box, const QString& typed) {
        // Moving the focus to Text15 is what makes the box count as left, so the box typed into
        // must be another one. Focus moves only in an active window, hence showActive has to come
        // first in the test.
        QLineEdit* b = w<QLineEdit>(box);
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, typed);
        w<QLineEdit>("Text15")->setFocus();
        QCoreApplication::processEvents();
    }
    // click toggles the box and emits clicked, as the user's mouse would; setChecked would change
    // the state without that signal.
    void tick(const char* box) { w<QCheckBox>(box)->click(); }
    void showActive() {
        window_->show();
        window_->activateWindow();
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    ui::Recorder boxes_;  // outlives the window, whose boxes may still react while it closes
    std::unique_ptr<conetpos> window_;
};

// As on a date, leaving the from date fills both other dates. For a range it fills the to date
// alone.
TEST_F(NetPositionWindow, DateFromFillsTheOtherDatesByTheSelection) {
    showActive();
    struct Case {
        bool range;
        QString dateTo, priceDate;
    } cases[] = {{false, "01-04-2021", "01-04-2021"}, {true, "01-04-2021", "01-04-2021"}};
    for (const Case& c : cases) {
        w<QRadioButton>(c.range ? "Option7" : "Option6")->click();
        set("Text3", kDay);
        // Text3 was put back to kDay just before, so a date filled in by the previous case cannot
        // pass for a new one.
        typeAndLeave("Text1", "010421");
        EXPECT_EQ(text("Text1"), "01-04-2021");
        EXPECT_EQ(text("Text2"), c.dateTo);
        // Under the range the price date waits for the to date, then follows it.
        if (c.range) {
            EXPECT_EQ(text("Text3"), kDay);
            typeAndLeave("Text2", "010421");
        }
        EXPECT_EQ(text("Text3"), c.priceDate) << c.range;
    }
}

TEST_F(NetPositionWindow, InvalidDatesNameTheirBox) {
    showActive();
    w<QRadioButton>("Option7")->click();
    // Drops any message shown while the window opened or the selection changed.
    boxes_.clear();
    // There is no 32 April. The two boxes word their message differently, and the exclamation mark
    // tells that the second one came from the to date.
    typeAndLeave("Text1", "320421");
    set("Text1", kDay);
    typeAndLeave("Text2", "320421");
    EXPECT_EQ(boxes_.texts(), QStringList({"Invalid Date", "Invalid Date!"}));
}

// The box ticked last wins and unticks the other. Unticking Check25 does not bring Check7 back, so
// the third case ends with neither ticked and with the plain trade table.
TEST_F(NetPositionWindow, CustodianAndSummaryTableExcludeEachOther) {
    struct Case {
        std::vector<const char*> clicks;
        const char* table;
        bool custodian, summary;
    } cases[] = {
        {{"Check7"}, "FOCTRNMAST", true, false},
        {{"Check7", "Check25"}, "SLBTRNMAST_SUMM", false, true},
        {{"Check7", "Check25", "Check25"}, "SLBTRNMAST", false, false},
        {{"Check25", "Check7"}, "FOCTRNMAST", true, false},
    };
    for (const Case& c : cases) {
        // Both boxes start each case unticked, so the clicks alone decide the outcome.
        w<QCheckBox>("Check7")->setChecked(false);
        w<QCheckBox>("Check25")->setChecked(false);
        for (const char* box : c.clicks) tick(box);
        EXPECT_EQ(window_->tradeTable(), c.table);
        EXPECT_EQ(w<QCheckBox>("Check7")->isChecked(), c.custodian);
        EXPECT_EQ(w<QCheckBox>("Check25")->isChecked(), c.summary);
    }
}

// The picked clients live in the session, which outlasts the window; without this a later window
// would start with the old choice.
TEST_F(NetPositionWindow, ClosingTheWindowEmptiesThePickedClients) {
    common::session().SelectedParties[0] = "A";
    window_->close();
    EXPECT_EQ(common::session().SelectedParties[0], "");
}

// Both trades fall into one row of 10 bought for 1000 with brokerage of 20. Without the box ticked
// the value is 1020, the average 102 and the mark to market 10 * 110 - 1020 = 80; with it ticked
// they are 1000, 100 and 100.
TEST_F(NetPositionWindow, AsOnReportValuesFollowTheMarketRateBox) {
    client("A");
    trade({.qty = "4", .brok = "8"});
    trade({.qty = "6", .brok = "12"});
    price("FUTSTKINFY", "110");
    struct Case {
        bool marketRate;
        QStringList values;  // net_qty pur_value net_value avgrate mtm
    } cases[] = {{false, {"10", "1020", "-1020", "102", "80"}}, {true, {"10", "1000", "-1000", "100", "100"}}};
    for (const Case& c : cases) {
        w<QRadioButton>("Option6")->click();
        set("Text1", kDay);
        set("Text3", kDay);
        w<QCheckBox>("Check10")->setChecked(c.marketRate);
        // Goes from the window's boxes through its filter to the rows, without writing a report.
        const common::ReportRequest r = positions::netPositionRequest(window_->filter());
        const report::Data d = report::query(db(), r.sql, r.args);
        ASSERT_EQ(d.rows.size(), 1) << c.marketRate;
        QStringList values;
        for (const char* field : {"net_qty", "pur_value", "net_value", "avgrate", "mtm"}) values << cell(d, 0, field);
        EXPECT_EQ(values, c.values) << c.marketRate;
    }
}

TEST_F(NetPositionWindow, DoubledClosingRateStopsEveryOutput) {
    client("A");
    trade({});
    price("FUTSTKINFY", "110");
    price("FUTSTKINFY", "111");
    // The outputs are called as methods, not through their buttons, so that the Refusal reaches
    // the catch below.
    const std::function<void()> outputs[] = {[this] { window_->View(); }, [this] { window_->CONETPOS_EXPORT(); },
                                             [this] { window_->EMail(); }};
    for (const auto& output : outputs) {
        try {
            output();
            // Reached only if the output came back without throwing; the loop still goes on to the
            // next output.
            ADD_FAILURE() << "no refusal";
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), "Double Closing Rates Exists for : " + kDay);
        }
    }
}

TEST_F(NetPositionWindow, ExportedReportsMatchTheirGoldenFiles) {
    client("A");
    client("B");
    trade({.client = "A", .qty = "100", .price = "10", .brok = "5"});
    trade({.client = "A", .qty = "-40", .price = "12", .brok = "2"});
    trade({.client = "B", .type = "OPTSTK", .option = "CA", .strike = "90", .qty = "5", .price = "4", .contract = "OPTC"});
    price("FUTSTKINFY", "11");
    struct Case {
        const char* selection;
        const char* golden;
    } cases[] = {{"Option6", "comnetpos.txt"}, {"Option7", "comnetpos_dt.txt"}};
    for (const Case& c : cases) {
        w<QRadioButton>(c.selection)->click();
        set("Text1", kDay);
        set("Text2", kDay);
        set("Text3", kDay);
        // Both selections write a file named report.txt, so each is compared before the next
        // export can replace it.
        const QString path = window_->CONETPOS_EXPORT();
        EXPECT_EQ(QFileInfo(path).fileName(), "report.txt");
        positiontest::expectGolden(path, c.golden);
    }
}

TEST_F(NetPositionWindow, ExportedPagesHoldSixtyLinesOrThirtyAtThatBroker) {
    client("A");
    // Forty symbols, S00 to S39, make forty rows: with the headings they fit on one page of sixty
    // lines but need two of thirty. The text behind qPrintable lives only until the end of this
    // statement, which covers the call.
    for (int i = 0; i < 40; ++i) trade({.symbol = qPrintable(QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')))});
    struct Case {
        const char* company;
        int linesPerPage, pages;
    } cases[] = {{"Velmora Test Broker", 60, 1}, {"FXQEMA Broking", 30, 2}};
    for (const Case& c : cases) {
        // The page length is chosen by the company name in the session, so it has to be set before
        // the export.
        common::session().CompanyName = c.company;
        QStringList pages = files::readAnsiText(window_->CONETPOS_EXPORT()).split(QLatin1Char('\f'));
        // What follows a form feed at the end of the file is a bare line break and not a page.
        pages.removeAll(QStringLiteral("\r\n"));
        EXPECT_EQ(pages.size(), c.pages) << c.company;
        for (const QString& page : pages) EXPECT_LE(page.count(QLatin1Char('\n')), c.linesPerPage) << c.company;
    }
}

TEST_F(NetPositionWindow, MailsGoPerClientOfTheReportAndRefusalsAreReported) {
    // The helper's ASSERTs leave only the helper, so the test has to stop by itself when the
    // server did not start.
    ASSERT_NO_FATAL_FAILURE(startMail());
    trade({.client = "A"});
    trade({.client = "B"});
    trade({.client = "C"});  // no address: no mail
    // D has an address but no position in the report: no mail.
    boxes_.clear();
    window_->EMail();
    const QStringList mails = smtp_.received();
    // B's mail was refused by the server, so A's is the only one received.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].contains("Net Position of F&O Segment(As On Date : 17-12-2026)-A"));
    EXPECT_TRUE(mails[0].contains("NetP_A.txt"));
    const QString folder = files::programFolder();
    // A file is deleted once its mail has gone out.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("NetP_A.txt")));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("NetP_B.txt"))) << "the refused client's file stays";
    ASSERT_EQ(boxes_.texts().size(), 1);
    // Only the start and the client's code are compared, leaving the wording of the server's reply
    // free.
    EXPECT_TRUE(boxes_.texts()[0].startsWith("These mails were not sent")) << boxes_.texts()[0].toStdString();
    EXPECT_TRUE(boxes_.texts()[0].contains("B: ")) << boxes_.texts()[0].toStdString();
    // Removed so that a file from this run cannot satisfy the check in a later one.
    QFile::remove(QDir(folder).filePath("NetP_B.txt"));
}

}  // namespace
