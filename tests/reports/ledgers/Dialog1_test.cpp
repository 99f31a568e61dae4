// The "Financial Ledger": its boxes as it opens, the client and group boxes, the code beside the
// client that takes no typing, the accounts the boxes choose, the export path checks, a new viewer
// per View, the mail with its margin entries, and the multi-client list emptied when the window closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "common/output/FrmMG13.h"
#include "ledger_fixture.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "reports/ledgers/Dialog1.h"

namespace {

using namespace ledgertest;

// As each test calls open() itself, it can change the session or the accounts first. The session
// is shared state that the window both reads and, on closing, changes.
class Dialog1Window : public LedgerSuite {
protected:
    void SetUp() override {
        LedgerSuite::SetUp();
        common::session().FinYearFrom = kFrom;
        common::session().FinYearTo = kTo;
        common::session().ContraEnable = "Y";
        // The two rows without a SUBGROUP are main groups and fill Combo3; the row (1, 11) is a
        // sub-group, offered in Combo4 only after its main group is chosen.
        sql("INSERT INTO " + t("GROUPMAST") + " (GROUPCD, SUBGROUP, GROUPDES) VALUES (1, NULL, 'Sundry Debtors/Creditors'), "
                                              "(1, 11, 'Retail Clients'), (2, NULL, 'Bank Accounts')");
        // FOLDERS supplies the export folder shown in Text3, so exports go to the test's own
        // directory.
        sql("UPDATE " + t("PARA") + " SET FOLDERS = ?", {home()});
    }
    void TearDown() override {
        window_.reset();
        LedgerSuite::TearDown();
    }
    void open() { window_ = std::make_unique<Dialog1>(); }
    template <class W>
    W* w(const char* name) {
        W* c = window_->findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Types into the box and leaves it for the next one.
    void typeAndLeave(const char* box, const QString& typed) {
        // The checks run when a box loses focus, and Qt delivers focus changes only in an active
        // window, so the window has to be shown and activated first. A failed ASSERT here leaves
        // only this helper, not the calling test.
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QLineEdit* b = w<QLineEdit>(box);
        b->setFocus();
        // Typed keys are added to the text already there, so without this "a" after a refused "zz"
        // would become "zza".
        b->clear();
        QTest::keyClicks(b, typed);
        // Moving to Text5 is what makes the box lose focus; the events are then processed so that
        // any queued reaction is finished before the caller checks.
        w<QLineEdit>("Text5")->setFocus();
        QCoreApplication::processEvents();
    }

    ui::Recorder boxes_;
    std::unique_ptr<Dialog1> window_;
};

TEST_F(Dialog1Window, OpensOnTheYearWithTheGroupsAndTheExportFolder) {
    open();
    EXPECT_EQ(w<QDateEdit>("DTP1")->date(), kFrom);
    EXPECT_EQ(w<QDateEdit>("DTP2")->date(), kTo);
    EXPECT_EQ(w<QLineEdit>("Text3")->text(), home());
    QComboBox* groups = w<QComboBox>("Combo3");
    EXPECT_EQ(groups->count(), 2) << "main groups only";
    EXPECT_TRUE(groups->isEnabled());
    EXPECT_EQ(w<QComboBox>("Combo2")->count(), 26);
    EXPECT_EQ(w<QComboBox>("Combo2")->currentText(), "");
    for (const char* on : {"Check1", "Check2", "Check3", "Check4"}) EXPECT_TRUE(w<QCheckBox>(on)->isChecked()) << on;
    for (const char* off : {"Check5", "Check6"}) EXPECT_FALSE(w<QCheckBox>(off)->isChecked()) << off;
    window_.reset();

    // A user kept to client accounts.
    common::session().ContraEnable = "N";
    open();
    EXPECT_EQ(w<QComboBox>("Combo3")->currentText(), "Sundry Debtors/Creditors");
    EXPECT_FALSE(w<QComboBox>("Combo3")->isEnabled());
    // The fixed group must also reach the selection, as a disabled box showing the right text
    // would not by itself restrict the report.
    EXPECT_EQ(window_->selection().group, "Sundry Debtors/Creditors");
}

TEST_F(Dialog1Window, ClientGroupAndBranchBoxes) {
    fiveAccounts();
    open();
    typeAndLeave("Text1", "zz");
    EXPECT_EQ(boxes_.texts(), QStringList{"Invalid Client!"});
    // A refused code keeps the user in the box, although the helper had moved the focus on to
    // Text5.
    EXPECT_TRUE(w<QLineEdit>("Text1")->hasFocus());
    boxes_.clear();
    typeAndLeave("Text1", "a");
    EXPECT_TRUE(boxes_.texts().isEmpty());
    EXPECT_EQ(w<QLineEdit>("Text2")->text(), "A");

    // Leaving the group fills its sub-groups.
    QComboBox* group = w<QComboBox>("Combo3");
    // The combo needs the focus before it can lose it; setting its text alone would not count as
    // leaving it. The window is still active from typeAndLeave.
    group->setFocus();
    group->setCurrentText("Sundry Debtors/Creditors");
    w<QLineEdit>("Text5")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w<QComboBox>("Combo4")->count(), 1);
    EXPECT_EQ(w<QComboBox>("Combo4")->itemText(0), "Retail Clients");

    w<QLineEdit>("Text6")->setText("B1");
    w<QLineEdit>("Text7")->setText("S1");
    // No focus moves here, so the sub-branch has to follow the change of text itself.
    w<QLineEdit>("Text6")->clear();
    EXPECT_EQ(w<QLineEdit>("Text7")->text(), "") << "emptying the branch empties the sub-branch";
}

// The box beside the client code only shows the code accepted in the client box: typing into it
// changes nothing, and it empties with the client box. The
// accounts are those of the client, branch and sub-branch, group, client-group and multi-client
// boxes (all that are filled), every account when none is.
TEST_F(Dialog1Window, TheCodeBesideTheClientTakesNoTypingAndTheBoxesChooseTheAccounts) {
    fiveAccounts();
    sql("UPDATE " + t("PARTYMST") + " SET GROUPCLIENT = 'G1' WHERE PAR_CODE IN ('B', 'C')");
    // The three updates give overlapping sets: B and C share a client group, A alone has the
    // sub-branch, and A and C are in the sub-group. Each case below can thus be told from the
    // others.
    sql("UPDATE " + t("PARTYMST") + " SET SUBBRANCHIND = 'S1' WHERE PAR_CODE = 'A'");
    // An account keeps its sub-group's description beside its main group's.
    sql("UPDATE " + t("PARTYMST") + " SET GROUPLEVEL1 = 'Retail Clients' WHERE PAR_CODE IN ('A', 'C')");
    open();
    typeAndLeave("Text1", "a");
    QLineEdit* beside = w<QLineEdit>("Text2");
    EXPECT_TRUE(beside->isReadOnly());
    beside->setFocus();
    // Keys are sent as well as checking the read-only flag: neither deleting nor typing may change
    // the code, and leaving the box must raise no message.
    QTest::keyClick(beside, Qt::Key_Backspace);
    QTest::keyClicks(beside, "C");
    w<QLineEdit>("Text5")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(beside->text(), "A");
    EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join('|').toStdString();
    typeAndLeave("Text1", "");
    EXPECT_EQ(beside->text(), "") << "no client chosen, none shown";

    const struct {
        const char* name;
        // The fill steps look their boxes up when called, so they act on the window just opened
        // for their case. Filled boxes narrow each other: client group G1 is B and C, branch B1 is
        // A and C, and together they leave C.
        std::function<void(Dialog1&)> fill;
        QStringList accounts;
    } cases[] = {
        {"no box filled: every account with a row", [](Dialog1&) {}, {"A", "B", "BANK", "C"}},
        {"client", [this](Dialog1&) { w<QLineEdit>("Text1")->setText("B"); }, {"B"}},
        {"branch", [this](Dialog1&) { w<QLineEdit>("Text6")->setText("B1"); }, {"A", "C"}},
        {"branch and sub-branch",
         [this](Dialog1&) {
             w<QLineEdit>("Text6")->setText("B1");
             w<QLineEdit>("Text7")->setText("S1");
         },
         {"A"}},
        {"group", [this](Dialog1&) { w<QComboBox>("Combo3")->setCurrentText("Bank Accounts"); }, {"BANK"}},
        {"sub-group",
         [this](Dialog1&) {
             w<QComboBox>("Combo3")->setCurrentText("Sundry Debtors/Creditors");
             w<QComboBox>("Combo4")->setCurrentText("Retail Clients");
         },
         {"A", "C"}},
        {"client group", [this](Dialog1&) { w<QLineEdit>("Text5")->setText("G1"); }, {"B", "C"}},
        {"multi-client list", [](Dialog1&) { common::session().SelectedParties[0] = "B"; }, {"B"}},
        {"client group and branch together", [this](Dialog1&) {
             w<QLineEdit>("Text5")->setText("G1");
             w<QLineEdit>("Text6")->setText("B1");
         },
         {"C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The multi-client list lives in the session and not in the window, so the B chosen in one
        // case would otherwise restrict the next.
        common::session().SelectedParties = {};
        window_.reset();
        open();
        w<QCheckBox>("Check2")->setChecked(false);  // every account, not only those with a balance row
        c.fill(*window_);
        // Only the request is built here, with no viewer; the test runs its SQL and arguments
        // itself to see which accounts come back.
        const common::ReportRequest r = window_->showfinancial();
        const report::Data d = report::query(db(), r.sql, r.args);
        QStringList accounts;
        for (int i = 0; i < d.rows.size(); ++i) accounts << cell(d, i, "PARTY_CD");
        // An account has a row for each entry. Only the first of each is kept, so the comparison
        // still covers the order in which the accounts come.
        accounts.removeDuplicates();
        EXPECT_EQ(accounts, c.accounts);
    }
}

TEST_F(Dialog1Window, ExportChecksItsPathFirst) {
    fiveAccounts();
    open();
    struct Case {
        QString path, message;
    } cases[] = {{"", "Export Path is Missing!"}, {home("none"), "Specified Path Does not Exist!"}};
    for (const Case& c : cases) {
        boxes_.clear();
        w<QLineEdit>("Text3")->setText(c.path);
        w<QPushButton>("Command1")->click();
        EXPECT_EQ(boxes_.texts(), QStringList{c.message});
        EXPECT_FALSE(QFile::exists(home("FinLgr_31122026.csv")));
    }
    boxes_.clear();
    w<QLineEdit>("Text3")->setText(home());
    w<QCheckBox>("Check2")->setChecked(false);
    w<QPushButton>("Command1")->click();
    EXPECT_EQ(boxes_.texts(), QStringList{"Files Successfully Exported"});
    // Each client gets a folder named after the code, and the end date 31-12-2026 becomes 31122026
    // in the file name.
    EXPECT_TRUE(QFile::exists(home("A/FinLgr_A_31122026.txt")));
    EXPECT_EQ(w<QLineEdit>("Text1")->text(), "") << "a run leaves the boxes as they were";
}

TEST_F(Dialog1Window, EachViewOpensAViewerOfItsOwn) {
    fiveAccounts();
    open();
    window_->show();
    w<QPushButton>("OKButton")->click();
    w<QPushButton>("OKButton")->click();
    // The viewers are found as children of the window, so Qt deletes them along with it. Being
    // non-modal, the first does not block the second click.
    const QList<common::FrmMG13*> viewers = window_->findChildren<common::FrmMG13*>();
    ASSERT_EQ(viewers.size(), 2);
    for (common::FrmMG13* v : viewers) {
        EXPECT_TRUE(v->isVisible());
        EXPECT_FALSE(v->isModal());
        EXPECT_EQ(v->caption(), "Financial Ledger Report ");
    }
    EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join('|').toStdString();
}

// The mail shows the margin entries whatever "Show Margin Entries" says.
TEST_F(Dialog1Window, EmailAlwaysCarriesTheMarginEntries) {
    QTemporaryDir mailDir;
    testsupport::LocalSmtp smtp;
    // An ASSERT that fails inside startMail returns only from that function; this wrapper makes
    // the test stop too.
    ASSERT_NO_FATAL_FAILURE(startMail(smtp, mailDir.path()));
    fiveAccounts();
    sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = 'refuse@client.test' WHERE PAR_CODE = 'A'");
    open();
    w<QCheckBox>("Check3")->setChecked(false);
    w<QPushButton>("Command3")->click();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(boxes_.texts()[0].contains("refuse@client.test")) << boxes_.texts()[0].toStdString();
    // The margin entries are looked for in the ledger file written to the export folder, not in
    // the mail itself. Check3 was cleared above, so their presence shows that the mail run ignores
    // it.
    EXPECT_TRUE(files::readAnsiText(home("FinLgr_A_31122026.txt")).contains("F&OMarg"));
}

TEST_F(Dialog1Window, ClosingEmptiesTheMultiClientList) {
    open();
    common::session().SelectedParties[0] = "A";
    // The fixture must give up ownership, or TearDown would delete the window a second time.
    Dialog1* d = window_.release();  // deleted once closed
    d->close();
    // Deferred deletes wait for an event loop that this test does not run, so they are sent
    // explicitly. After this line d points to a deleted window, and only the session may be looked
    // at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(common::session().SelectedParties[0], "");
}

}  // namespace
