// The combined "Client Financial Ledger" window: its boxes as it opens, Show's checks and what
// it fills, the Credit/Debit word, the grid's row rule, the drill-down by click and Enter, "Last
// Modified By", Refresh, the Excel file read back and the way in from the client ledger.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "../../output/xlsx_reader.h"
#include "common/exchange_params.h"
#include <QFile>
#include <QMenu>
#include "common/window/openers.h"
#include "ledger_fixture.h"
#include "platform/ui/messages.h"
#include "reports/ledgers/ClFinLed_New.h"
#include "reports/ledgers/ClFinLed_New_Cap.h"

namespace {

using namespace ledgertest;

// Common ground for the window tests: a test first writes its rows and settings, then calls
// open(), then works through the widgets. The window is not made in SetUp() because several tests
// check what it reads or says while opening.
class CombinedLedgerWindow : public LedgerSuite {
protected:
    // The financial year is set twice, in the session and in PARA, and the two have to agree.
    // DBMAST is emptied so that a test starts with no other segment registered, whatever an
    // earlier one inserted.
    void SetUp() override {
        LedgerSuite::SetUp();
        common::session().FinYearFrom = kFrom;
        common::session().FinYearTo = kTo;
        sql("UPDATE " + t("PARA") + " SET FINYRFROM = ?, FINYRTO = ?", {kFrom, kTo});
        sql("UPDATE " + t("PARAMETERS") + " SET VALDATEINFIN = NULL");
        sql("DELETE FROM " + owner() + ".DBMAST");
    }
    // The window goes first, while the database and session it was opened on are still there.
    void TearDown() override {
        window_.reset();
        LedgerSuite::TearDown();
    }
    void open() { window_ = std::make_unique<ClFinLed_New_Cap>(); }
    template <class W>
    W* w(const char* name) {
        // A wrong name is reported here, but the null pointer is still returned, and a caller that
        // uses it directly will crash after the message.
        W* c = window_->findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString boxText(const char* box) { return w<QLineEdit>(box)->text(); }
    // A table widget has no item for a cell that was never filled. Such a cell reads as empty text
    // here, so an expected "" covers both cases.
    QString cellAt(int row, int column) {
        const QTableWidgetItem* i = w<QTableWidget>("Grid1")->item(row, column);
        return i ? i->text() : QString();
    }
    // The texts are set without leaving the boxes, so any checking or rewriting of client and
    // dates that a test sees comes from the Show button itself.
    void show(const QString& client, const QString& from = "01-12-2026", const QString& to = "31-12-2026") {
        w<QLineEdit>("Text11")->setText(from);
        w<QLineEdit>("Text12")->setText(to);
        w<QLineEdit>("Text1")->setText(client);
        w<QPushButton>("Command2")->click();
    }

    // Created with the fixture object, before any window, so it also catches the messages raised
    // while the window opens.
    ui::Recorder boxes_;
    std::unique_ptr<ClFinLed_New_Cap> window_;
};

// The upgrade from an edition with one registry for every company of the database could not tell
// which rows were this company's: the window says, as it opens, why it reaches no other segment,
// until the company's registry has a row.
TEST_F(CombinedLedgerWindow, ARegistryTheUpgradeLeftEmptyIsSaidAsItOpens) {
    // One row in the shared registry and none in the company's own is the state that brings the
    // message, and its count of 1 comes from this row.
    sql("INSERT INTO " + owner() + ".DBMAST_SHARED (EXCHANGE, LINKNAME, SEP_DB) VALUES ('NCUR', 'CUR_LINK', 'Y')");
    open();
    const QStringList said = boxes_.texts();
    sql("INSERT INTO " + owner() + ".DBMAST (EXCHANGE, LINKNAME, SEP_DB) VALUES ('COM', NULL, 'Y')");
    window_.reset();
    open();
    const QStringList later = boxes_.texts();
    // Removed before the first ASSERT, since a failing one returns at once and would leave the row
    // behind for later tests.
    sql("DELETE FROM " + owner() + ".DBMAST_SHARED");
    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
    EXPECT_TRUE(said[0].contains("\"Database Master\" is empty: the upgrade found 1 row(s)")) << said[0].toStdString();
    EXPECT_TRUE(said[0].endsWith("the ledger shows no other segment database's entries.")) << said[0].toStdString();
    // The recorder is not cleared between the two openings, so an equal list means the second one
    // added nothing.
    EXPECT_EQ(later, said) << "said no more once the registry has a row";
}

TEST_F(CombinedLedgerWindow, OpensWithElevenColumnsAndTheSummariesDisabled) {
    // The settlements are stored before the window opens, as its lists are checked straight after
    // opening.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO) VALUES ('N1'), ('B1')");
    open();
    EXPECT_EQ(window_->windowTitle(), "Client Financial Ledger(Velmora Test Broker)");
    EXPECT_EQ(boxText("Text11"), "01-12-2026");
    EXPECT_EQ(boxText("Text14"), "0");
    EXPECT_EQ(w<QComboBox>("Combo2")->count(), 27);
    EXPECT_EQ(w<QComboBox>("Combo4")->count(), 2);
    EXPECT_TRUE(w<QCheckBox>("Check3")->isChecked());
    EXPECT_FALSE(w<QCheckBox>("Check4")->isChecked());
    QTableWidget* g = w<QTableWidget>("Grid1");
    EXPECT_EQ(g->columnCount(), 11);
    EXPECT_EQ(g->rowCount(), 15);
    // Column 10 holds the row key. The deletion test reads it from there, and the Excel file must
    // leave it out.
    EXPECT_TRUE(g->isColumnHidden(10));
    EXPECT_EQ(g->horizontalHeaderItem(4)->text(), "SettNo");
    for (const char* item : {"m_outstanding", "m_pendingchq", "m_groupsummary", "m_jobbdelv", "m_missingchq", "m_finsummary",
                             "m_datewise"}) {
        const QAction* a = w<QAction>(item);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->isEnabled()) << item;
    }
    EXPECT_TRUE(window_->CurrencyLink.isEmpty());
}

// The refusals run first, on a window that has not yet shown a ledger, so an empty opening balance
// in Text6 proves that nothing was built. Each case breaks one rule and expects exactly one
// message.
TEST_F(CombinedLedgerWindow, ShowRefusesBeforeAnyStatementAndWarnsOfADisabledAccount) {
    combinedFixture();
    open();
    struct Case {
        const char* name;
        QString client, from, to;
        QStringList messages;
    } cases[] = {
        {"no client", "", "01-12-2026", "31-12-2026", {"Client Code is Missing!"}},
        {"unknown client", "ZZ", "01-12-2026", "31-12-2026", {"Invalid Client!"}},
        {"impossible date", "CC", "31-02-2026", "31-12-2026", {"Invalid Date!"}},
        {"empty date", "CC", "01-12-2026", "", {"Invalid Date!"}},
        {"reversed period", "CC", "02-12-2026", "01-12-2026", {"Invalid Date Range!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        show(c.client, c.from, c.to);
        EXPECT_EQ(boxes_.texts(), c.messages);
        EXPECT_EQ(boxText("Text6"), "") << "no ledger built";
    }
    sql("UPDATE " + t("PARTYMST") + " SET ACSTATUS = 'Disabled' WHERE PAR_CODE = 'CC'");
    boxes_.clear();
    // The disabled client gets the same kind of message box, but here the ledger is built all the
    // same and the opening balance appears.
    show("CC", "01-12-2026", "01-12-2026");
    EXPECT_EQ(boxes_.texts(), QStringList{"This Client Code is Disabled"});
    EXPECT_EQ(boxText("Text6"), "910.00") << "a warning only";
}

TEST_F(CombinedLedgerWindow, ShowFillsGridWordAndBalancesThenRefreshEmptiesThem) {
    combinedFixture();
    sql("UPDATE " + t("PARTYTRN") + " SET QTY = 25, RATE = 101.5 WHERE NARR = 'b'");
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, MARGIN, MTMVALUE) VALUES (?, 'CC', 10, 2.5)", {kTo});
    open();
    // A value other than zero is typed in on purpose, to show further down that Show sets it back.
    w<QLineEdit>("Text14")->setText("12.00");
    w<QComboBox>("Combo2")->setCurrentText("F&O Entries (All)");
    // Lower case code and six-digit dates are accepted: Show finds CC and rewrites the date in
    // full.
    show("cc", "011226", "311226");
    EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join('|').toStdString();
    EXPECT_EQ(boxText("Text11"), "01-12-2026");
    // The opening follows the chosen selection. From -250.00 the first entry, a debit of 100.25,
    // takes the running net in column 9 to -350.25.
    EXPECT_EQ(boxText("Text6"), "-250.00");
    EXPECT_EQ(QStringList({cellAt(0, 0), cellAt(0, 1), cellAt(0, 2), cellAt(0, 4), cellAt(0, 5), cellAt(0, 6), cellAt(0, 7),
                           cellAt(0, 8), cellAt(0, 9)}),
              QStringList({"02-12-2026", "b", "FDLY/CC-0212", "F", "25", "101.5", "100.25", "0.00", "-350.25"}));
    EXPECT_TRUE(w<QTableWidget>("Grid1")->item(0, 2)->font().bold());
    EXPECT_EQ(boxText("Text10"), "-344.75");
    EXPECT_EQ(boxText("Text7"), "-344.75");
    // The word follows the sign of the closing balance: -344.75 reads Debit, and the positive
    // balance of the narration search below reads Credit. The label text starts with a space.
    EXPECT_EQ(w<QLabel>("Label20")->text(), " Debit");
    EXPECT_EQ(boxText("Text3"), "100.25");
    EXPECT_EQ(boxText("Text5"), "40.00");
    // Margin and MTM of the FOMARGIN row inserted above are added: 10 + 2.5 = 12.50.
    EXPECT_EQ(boxText("Text15"), "12.50");
    EXPECT_EQ(boxText("Text14"), "0.00") << "Show resets the depository balance";
    EXPECT_TRUE(window_->SelectionFlag.isEmpty());

    // The narration search narrows the company's rows.
    w<QComboBox>("Combo2")->setCurrentText("All Entries");
    // The capital K finds the entry "k", so the search does not depend on case. The empty second
    // row shows that no other entry passed.
    w<QLineEdit>("Text13")->setText("K");
    show("CC");
    EXPECT_EQ(cellAt(0, 1), "k");
    EXPECT_EQ(cellAt(1, 1), "");
    EXPECT_EQ(w<QLabel>("Label20")->text(), " Credit");

    // Refresh clears the client, the opening balance and the grid but leaves the closing total
    // standing. The grid must keep its 11 columns, or the next Show would have nowhere to put its
    // cells.
    w<QPushButton>("Command3")->click();
    EXPECT_EQ(boxText("Text1"), "");
    EXPECT_EQ(boxText("Text6"), "");
    EXPECT_EQ(boxText("Text10"), "913.00") << "totals kept";
    EXPECT_EQ(w<QComboBox>("Combo2")->currentText(), "All Entries");
    EXPECT_EQ(w<QTableWidget>("Grid1")->columnCount(), 11);
    EXPECT_EQ(cellAt(0, 1), "");
}

// The grid opens with 15 rows, so 20 entries force it to grow, to 20 + 1 = 21. Each entry credits
// 1, so the running net of the last one, at index 19, is 20.00.
TEST_F(CombinedLedgerWindow, GridKeepsOneEmptyRowBelowTheEntries) {
    client("R");
    for (int i = 1; i <= 20; ++i) entry({.party = "R", .date = QDate(2026, 12, i), .credit = "1", .billNo = "JV"}, "V");
    open();
    show("R");
    EXPECT_EQ(w<QTableWidget>("Grid1")->rowCount(), 21);
    EXPECT_EQ(cellAt(19, 9), "20.00");
    EXPECT_EQ(cellAt(20, 1), "");
}

// The bill windows as test openers: each call is recorded as "opener key=value ...".
QStringList& opened() {
    // A static list outlives the single test, so the openers can write to it at any time. The
    // tests that read it clear it first.
    static QStringList calls;
    return calls;
}

TEST_F(CombinedLedgerWindow, DrillDownByClickAndEnterWithTheEntrysExchange) {
    for (const char* name : {"clfinled_MTMEXP", "clfinled_combills"})
        kit::registerOpener(QLatin1String(name), [name](QWidget*, const QVariantMap& in) {
            opened() << QLatin1String(name) + " " + in.value("v_BillNo").toString() + " " + in.value("exchange").toString();
            return QVariant();
        });
    opened().clear();
    combinedFixture();
    sql("UPDATE " + t("PARTYTRN") + " SET USERID = 'OPR1' WHERE NARR = 'b'");
    open();
    show("CC");
    QTableWidget* g = w<QTableWidget>("Grid1");
    // Rows: a voucher, b FDLY of NFO, c margin, d SLB margin, e FEXP of BFO, g DLV.
    emit g->cellClicked(4, 2);
    // A click leads somewhere only on the bill number column of an entry that has a bill. The
    // voucher, the margin entry and the click on the narration column open nothing, which leaves
    // two calls out of five attempts.
    emit g->cellClicked(0, 2);
    emit g->cellClicked(2, 2);
    emit g->cellClicked(4, 1);
    g->setFocus();
    g->setCurrentCell(5, 2);
    // Enter works on the current cell, so the cell is set before the key is sent. The delivery
    // entry goes to the other bill window, and both receive the exchange of the entry itself.
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(opened(), QStringList({"clfinled_MTMEXP FEXP/CC-0512 BFO", "clfinled_combills DLV1/CC-0712 NFO"}));

    // Moving over an entry shows who last modified it and underlines the bill number. The next two
    // moves, to an entry without a user and to an empty row, must clear the name rather than leave
    // the old one standing.
    emit g->cellEntered(1, 2);
    EXPECT_EQ(boxText("Text16"), "OPR1");
    EXPECT_TRUE(g->item(1, 2)->font().underline());
    emit g->cellEntered(2, 2);
    EXPECT_EQ(boxText("Text16"), "");
    emit g->cellEntered(14, 2);
    EXPECT_EQ(boxText("Text16"), "") << "an empty row";
}

// The messages are cleared after Show, so the one compared below belongs to the export alone.
TEST_F(CombinedLedgerWindow, ExcelWritesTheGridAsShown) {
    combinedFixture();
    open();
    show("CC");
    boxes_.clear();
    window_->exportToExcel();
    const QString path = home("CC_FinLedger.xls");
    EXPECT_EQ(boxes_.texts(), QStringList{"File Export to " + path});
    const QMap<QString, QString> cells = readXlsxCells(path);
    EXPECT_EQ(cells.value("E1"), "SettNo");
    EXPECT_EQ(cells.value("J1"), "Net");
    // The headings take sheet row 1, so grid row 1 is sheet row 3, and grid column 2 is column C.
    // In the same way grid column 10, the hidden key, would be K.
    EXPECT_EQ(cells.value("C3"), "FDLY/CC-0212");
    EXPECT_FALSE(cells.contains("K1")) << "the hidden key stays out";
}

// The test opener registered under the window's name records the call and opens nothing. The
// action is not visible in the menu, so it is fired with trigger() instead of a click.
TEST_F(CombinedLedgerWindow, TheClientLedgersHiddenCapOpensIt) {
    kit::registerOpener("ClFinLed_New_Cap", [](QWidget*, const QVariantMap&) {
        opened() << "ClFinLed_New_Cap";
        return QVariant();
    });
    ClFinLed_New ledger;
    QAction* cap = ledger.findChild<QAction*>("m_cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_FALSE(cap->isVisible());
    opened().clear();
    cap->trigger();
    EXPECT_EQ(opened(), QStringList{"ClFinLed_New_Cap"});
}

// A penalty pair (the client's PEN entry and its counter-entry, one control number) removed by
// the administrator after the question; every other case deletes nothing.
TEST_F(CombinedLedgerWindow, DeleteThisPostingRemovesThePenaltyPairOnlyWhenAllowed) {
    combinedFixture();
    client("PENACC");
    // The pair shares control number 77 across two accounts. Entry k gets 78 and serves as the
    // control that must survive the deletion.
    sql("UPDATE " + t("PARTYTRN") + " SET CONTROLNO = 77 WHERE NARR = 'j'");
    sql("UPDATE " + t("PARTYTRN") + " SET CONTROLNO = 78 WHERE NARR = 'k'");
    entry({.party = "PENACC", .date = QDate(2026, 12, 10), .credit = "7", .billNo = "PEN/CC-1012", .settNo = "B"});
    sql("UPDATE " + t("PARTYTRN") + " SET CONTROLNO = 77 WHERE PARTY_CD = 'PENACC'");
    sql("INSERT INTO " + t("USERFILE") + " (USERID) VALUES ('ADM')");
    common::session().LoginUserId = "ADM";
    open();
    show("CC");
    // The deletion relies on this grid position, so the bill number is asserted before anything is
    // clicked.
    const int penRow = 8;
    ASSERT_EQ(cellAt(penRow, 2), "PEN/CC-1012");
    QTableWidget* g = w<QTableWidget>("Grid1");
    QMenu* pop = w<QMenu>("menu_pop");

    // The right button on a PEN bill number pops the menu up for the administrator only.
    struct Click {
        const char* login;
        Qt::MouseButton button;
        int column;
        bool pops;
    } clicks[] = {{"00", Qt::RightButton, 2, true}, {"05", Qt::RightButton, 2, false}, {"00", Qt::LeftButton, 2, false},
                  {"00", Qt::RightButton, 1, false}};
    // The first case meets all three conditions for the menu, and each of the others breaks one:
    // the login, the button or the column.
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::string(c.login) + " " + std::to_string(c.column));
        common::session().LoginRecordId = c.login;
        window_->IntPostRowId.clear();
        // The release is sent to the viewport, the part of a table that receives mouse events, at
        // the centre of the cell. The key is emptied before each click, so a key left by the
        // previous case cannot pass the check.
        QTest::mouseRelease(g->viewport(), c.button, {}, g->visualRect(g->model()->index(penRow, c.column)).center());
        EXPECT_EQ(pop->isVisible(), c.pops);
        pop->hide();
        EXPECT_EQ(window_->IntPostRowId, cellAt(penRow, 10)) << "the row key kept whatever the button";
    }

    // Counts in the table itself, over both accounts, where the grid shows just the client's half
    // of the pair.
    auto count = [&](const char* where) { return db::scalar(db(), "SELECT count(*) FROM " + t("PARTYTRN") + " WHERE " + where).toInt(); };
    const QString question = "Cancel the Interest Posting of this Client?";
    struct Case {
        const char* name;
        const char* login;
        int row;
        ui::Button answer;
        bool locked;
        QStringList messages;
        int left;
    } cases[] = {
        {"not the administrator", "05", penRow, ui::Button::Yes, false, {}, 2},
        {"not a PEN entry", "00", 0, ui::Button::Yes, false, {}, 2},
        {"the question declined", "00", penRow, ui::Button::No, false, {question}, 2},
        {"a locked date", "00", penRow, ui::Button::Yes, true, {question, common::kDateLockedText}, 2},
        {"removed", "00", penRow, ui::Button::Yes, false, {question, "Interest Posting for this Client Cancelled Successfully"}, 0},
    };
    // The case that deletes stands last, because the others expect both entries to be there. The
    // locked case still asks first: the date is checked after the answer, and a Yes then ends in
    // the lock message with 2 entries left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::session().LoginRecordId = c.login;
        // Without a lock the value is a null of date type, so the column is set to NULL and the
        // lock of an earlier case is lifted.
        sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = ?", {c.locked ? QVariant(kTo) : QVariant(QMetaType(QMetaType::QDate))});
        show("CC");
        boxes_.clear();
        if (!c.messages.isEmpty()) boxes_.answer(c.answer);  // only where the question comes
        // The key is set by hand in place of a right click. Show has just rebuilt the grid, so it
        // is read fresh for each case, and afterwards it must be empty whatever the outcome, so
        // that a second call cannot act on an old choice.
        window_->IntPostRowId = cellAt(c.row, 10);
        window_->Del_IntPost();
        EXPECT_EQ(boxes_.texts(), c.messages);
        EXPECT_EQ(count("CONTROLNO = 77"), c.left);
        EXPECT_TRUE(window_->IntPostRowId.isEmpty());
    }
    EXPECT_EQ(count("CONTROLNO = 78"), 1) << "another posting stays";
    // The test does not press Show again, so the move of k from row 9 up to row 8 shows that
    // Del_IntPost() reloads the grid after the deletion.
    EXPECT_EQ(cellAt(penRow, 1), "k") << "the ledger shown again without the pair";
}

TEST_F(CombinedLedgerWindow, EmailSendsTheLedgerAsShownAndSaysWhatHappened) {
    testsupport::LocalSmtp smtp;
    QTemporaryDir mailDir;
    // A fatal failure inside a helper ends only the helper. This wrapper stops the test too,
    // instead of letting it go on without a server.
    ASSERT_NO_FATAL_FAILURE(startMail(smtp, mailDir.path()));
    combinedFixture();
    open();
    w<QLineEdit>("Text11")->setText("01-12-2026");
    struct Case {
        const char* name;
        const char* client;
        QVariant address;
        bool sent;
        QString message;
    } cases[] = {
        {"unknown client", "ZZ", QVariant(), false, "Invalid Client Code"},
        {"no address", "CC", QVariant(), false, "Email ID Not defined for this client"},
        {"refused by the server", "CC", "refuse@example.com", false, "The mail was not sent"},
        {"sent", "CC", "cc@example.com", true, "Mail Sended Successfully"},
    };
    // The server's list grows over the whole loop, so the one case that sends has to be the last
    // for the expected counts of 0 and 1 to hold.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = ? WHERE PAR_CODE = 'CC'", {c.address});
        boxes_.clear();
        w<QLineEdit>("Text1")->setText(c.client);
        // Show is never pressed in this test: the mail button builds the ledger itself from the
        // boxes.
        w<QPushButton>("Command6")->click();
        ASSERT_EQ(boxes_.texts().size(), 1);
        // Only the start of the message is compared, so a case may carry further detail after it,
        // such as the reason for a refusal.
        EXPECT_TRUE(boxes_.texts().first().startsWith(c.message)) << boxes_.texts().first().toStdString();
        EXPECT_EQ(smtp.received().size(), c.sent ? 1 : 0);
    }
    const QString mail = smtp.received().value(0);
    EXPECT_TRUE(mail.contains("Financial Ledger(From : 01-12-2026 To 31-12-2026)-CC"));
    QFile file(home("FinLgr.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains("***Opening Balance"));
    EXPECT_TRUE(text.contains("FDLY/CC-0212"));
    EXPECT_TRUE(text.contains("1277.75")) << "the screen's closing balance";
    EXPECT_TRUE(window_->SelectionFlag.isEmpty());
}

// The printed text is read back from report.txt. With "BSE Only" chosen it must follow the
// selection throughout: opening balance, entries and closing balance.
TEST_F(CombinedLedgerWindow, PrintWritesTheLedgerAsShown) {
    combinedFixture();
    open();
    w<QComboBox>("Combo2")->setCurrentText("BSE Only");
    show("CC");
    QFile script(home("print.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The shell command "true" succeeds and does nothing, so the print step can run without a
    // printer. The script must be in the program folder before the button is pressed.
    script.write("true\n");
    script.close();
    boxes_.clear();
    w<QPushButton>("Command4")->click();
    EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join('|').toStdString();
    QFile report(home("report.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString printed = QString::fromLatin1(report.readAll());
    EXPECT_TRUE(printed.contains("225.00")) << "the BSE opening";
    EXPECT_TRUE(printed.contains("PEN/CC-1012"));
    EXPECT_FALSE(printed.contains("FDLY/CC-0212")) << "only what the selection shows";
    EXPECT_TRUE(printed.contains("215.50"));
}

}  // namespace
