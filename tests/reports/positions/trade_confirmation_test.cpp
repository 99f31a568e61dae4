// The trade confirmation: the table the transfer boxes give, the staging table of the day, the
// window's filters and sort keys reaching the statement, the tied transfer boxes, the exported
// report and the per-client mails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "common/refusal.h"
#include "golden.h"
#include "mail_suite.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "reports/positions/COCONF.h"
#include "reports/positions/trade_confirmation.h"
#include "reports/queries/queries_fixture.h"

namespace {

using namespace querytest;
using positions::ConfirmationFilter;

class TradeConfirmation : public positiontest::MailSuite {
protected:
    void SetUp() override {
        MailSuite::SetUp();
        sql("DROP TABLE IF EXISTS " + t("FO17122026"));
        sql("UPDATE " + t("PARA") + " SET NSETRDID = 'OWNTM'");
    }
    void TearDown() override { sql("DROP TABLE IF EXISTS " + t("FO17122026")); }
    static ConfirmationFilter filter() {
        ConfirmationFilter f;
        f.dateFrom = f.dateTo = kDay;
        return f;
    }
    // "field field ..." of each row, in the order of the given columns.
    static QStringList lines(const ConfirmationFilter& f, const QStringList& fields, const QString& orderBy) {
        const common::ReportRequest r = positions::confirmationRequest(f);
        const report::Data d = run(SqlStatement{r.sql, r.args}, orderBy);
        QStringList out;
        for (int i = 0; i < d.rows.size(); ++i) {
            QStringList row;
            for (const QString& field : fields) row << cell(d, i, field.toLatin1().constData());
            out << row.join(' ');
        }
        return out;
    }
};

TEST_F(TradeConfirmation, TableFollowsTheTransferBoxesAndTheFromDate) {
    struct Case {
        bool after, custodian;
        const char* from;
        const char* table;  // null: refused
    } cases[] = {
        {true, false, "05-04-2021", "SLBTRNMAST"},
        {true, true, "05-04-2021", "FOCTRNMAST"},
        {false, false, "05-04-2021", "FO05042021"},
        {false, true, "05-04-2021", "FO05042021"},
        {true, false, "", "SLBTRNMAST"},
        {false, false, "31-02-2021", nullptr},
        {false, false, "", nullptr},
    };
    for (const Case& c : cases) {
        if (c.table) {
            EXPECT_EQ(positions::confirmationTable(c.after, c.custodian, c.from), c.table) << c.from;
            continue;
        }
        try {
            positions::confirmationTable(c.after, c.custodian, c.from);
            ADD_FAILURE() << "not refused: " << c.from;
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), "Invalid Date") << c.from;
        }
    }
}

TEST_F(TradeConfirmation, StagingTableOfTheDayIsReadWhenThereAndRefusedWhenMissing) {
    client("A");
    ConfirmationFilter f = filter();
    f.afterTransfer = false;
    f.beforeTransferAll = true;
    try {
        positions::confirmationRequest(f);
        ADD_FAILURE() << "a missing staging table was not refused";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.title(), "Message");
        EXPECT_EQ(r.text(), "No Trades Found for this Date!");
    }
    trade({.qty = "10"});
    trade({.qty = "20"});
    trade({.qty = "30"});
    sql("CREATE TABLE " + t("FO17122026") + " (LIKE " + t("SLBTRNMAST") + ")");
    sql("INSERT INTO " + t("FO17122026") + " SELECT * FROM " + t("SLBTRNMAST"));
    sql("DELETE FROM " + t("SLBTRNMAST"));
    // The firm's own member's trades are left out before the transfer; pending: only untransferred rows.
    sql("UPDATE " + t("FO17122026") + " SET TMID = CASE TRN_QTY WHEN 10 THEN 'OWNTM' ELSE 'OTHER' END, "
        "IMP_FLAG = CASE TRN_QTY WHEN 30 THEN 'Y' END");
    EXPECT_EQ(lines(f, {"clnt", "trn_qty"}, "trn_qty"), QStringList({"A 20", "A 30"}));
    f.beforeTransferAll = false;
    f.beforeTransferPending = true;
    EXPECT_EQ(lines(f, {"clnt", "trn_qty"}, "trn_qty"), QStringList({"A 20"}));
}

TEST_F(TradeConfirmation, OptionTypeStrikeAndSortingReachTheStatement) {
    client("A");
    trade({.type = "OPTSTK", .option = "CE", .strike = "90", .qty = "1", .contract = "C90"});
    trade({.type = "OPTSTK", .option = "CE", .strike = "100", .qty = "2", .contract = "C100"});
    trade({.type = "OPTSTK", .option = "PE", .strike = "100", .qty = "3", .contract = "P100"});
    struct Case {
        const char* option;
        const char* strike;
        int sorting;
        QStringList rows;  // RepOrder RepOrder1 trn_qty
    } cases[] = {
        {"", "", 2, {"Client A Client A 1", "Client A Client A 2", "Client A Client A 3"}},
        {"CE", "", 0, {"B1 Client A 1", "B1 Client A 2"}},
        {"", "100", 1, {"B1 A 2", "B1 A 3"}},
        {"CE", "100", 3, {"A A 2"}},
    };
    for (const Case& c : cases) {
        ConfirmationFilter f = filter();
        f.optionType = c.option;
        f.strikePrice = c.strike;
        f.sorting = c.sorting;
        EXPECT_EQ(lines(f, {"RepOrder", "RepOrder1", "trn_qty"}, "trn_qty"), c.rows) << c.option << c.strike;
    }
}

class TradeConfirmationWindow : public TradeConfirmation {
protected:
    void SetUp() override {
        TradeConfirmation::SetUp();
        window_ = std::make_unique<COCONF>();
        box("Text4")->setText(kDay);
        box("Text6")->setText(kDay);
    }
    void TearDown() override {
        window_.reset();
        TradeConfirmation::TearDown();
    }
    template <class W>
    W* w(const char* name) {
        W* c = window_->findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* box(const char* name) { return w<QLineEdit>(name); }
    QCheckBox* check(const char* name) { return w<QCheckBox>(name); }

    ui::Recorder boxes_;
    std::unique_ptr<COCONF> window_;
};

TEST_F(TradeConfirmationWindow, TransferBoxesTieAndGiveTheTable) {
    struct Case {
        const char* name;
        QStringList clicks;
        bool after, all;
        const char* table;
    } cases[] = {
        {"at load", {}, true, false, "SLBTRNMAST"},
        {"after unticked", {"Check5"}, false, true, "FO17122026"},
        {"custodian, then all unticked", {"Check5", "Check6", "Check4"}, true, false, "FOCTRNMAST"},
        {"pending keeps after unticked", {"Check5", "Check7", "Check4"}, false, false, "FO17122026"},
        {"all ticked", {"Check4"}, false, true, "FO17122026"},
    };
    for (const Case& c : cases) {
        window_ = std::make_unique<COCONF>();
        box("Text4")->setText(kDay);
        for (const QString& name : c.clicks) check(name.toLatin1().constData())->click();
        EXPECT_EQ(check("Check5")->isChecked(), c.after) << c.name;
        EXPECT_EQ(check("Check4")->isChecked(), c.all) << c.name;
        window_->filter();
        EXPECT_EQ(window_->tradeTable(), c.table) << c.name;
    }
    // View ticks "Before Transfer(All)" again and stops at the missing staging table.
    EXPECT_THROW(window_->View(), common::Refusal);
    EXPECT_TRUE(check("Check4")->isChecked());
    check("Check16")->click();
    EXPECT_TRUE(common::session().ConsiderPrintTag);
}

TEST_F(TradeConfirmationWindow, ExportedReportMatchesItsGoldenFile) {
    client("A");
    client("B");
    trade({.client = "A", .qty = "100", .price = "10", .brok = "5"});
    trade({.client = "A", .qty = "-40", .price = "12", .brok = "2"});
    trade({.client = "B", .type = "OPTSTK", .option = "CE", .strike = "90", .qty = "5", .price = "4", .contract = "OPTC"});
    window_->Export();
    ASSERT_EQ(boxes_.texts(), QStringList({"Trade Confirmation Successfully Exported"}));
    positiontest::expectGolden(QDir(files::programFolder()).filePath("report.txt"), "coconfirm.txt");
}

TEST_F(TradeConfirmationWindow, FunctionKeysRunTheButtonsAndEscCloses) {
    client("A");
    trade({.client = "A"});
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F7);
    EXPECT_EQ(boxes_.texts(), QStringList({"Trade Confirmation Successfully Exported"}));
    QPointer<COCONF> closing = window_.release();
    QTest::keyClick(closing.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

TEST_F(TradeConfirmationWindow, MailsGoPerClientOfTheReportAndRefusalsAreReported) {
    ASSERT_NO_FATAL_FAILURE(startMail());
    trade({.client = "A"});
    trade({.client = "B"});
    trade({.client = "C"});  // no address: no mail
    trade({.client = "D", .status = "BF"});  // no trade in the report: no mail
    window_->EMail();
    const QStringList mails = smtp_.received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].contains("FO Trade Confirmation"));
    EXPECT_TRUE(mails[0].contains("FO_Conf_A.txt"));
    const QString folder = files::programFolder();
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("FO_Conf_A.txt")));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("FO_Conf_B.txt"))) << "the refused client's file stays";
    ASSERT_EQ(boxes_.texts().size(), 1);
    EXPECT_TRUE(boxes_.texts()[0].startsWith("These mails were not sent")) << boxes_.texts()[0].toStdString();
    EXPECT_TRUE(boxes_.texts()[0].contains("B: ")) << boxes_.texts()[0].toStdString();
    QFile::remove(QDir(folder).filePath("FO_Conf_B.txt"));
}

}  // namespace
