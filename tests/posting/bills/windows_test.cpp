// The account-posting windows driven by their controls: messages, the checks window's grids and its
// bill log, the STT question.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "acpost_fixture.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "masters/settlement/working_days.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "posting/bills/BrokAcPost.h"
#include "posting/bills/FOSTTPOST_BANK.h"
#include "posting/bills/FRMBILLLOG.h"
#include "posting/bills/Posting_EXAS.h"
#include "posting/bills/frmbillpostcheck.h"
#include "posting/bills/posting.h"

using namespace acposttest;

namespace {

// Works the account-posting windows through their controls and checks their messages, grids and
// stored rows. child() finds a control by object name, and onNextModal() schedules the checks for
// a window that blocks its caller, so it has to be called before the step that opens that window.
// A ui::Recorder in a narrow block collects the messages of just that step. Several tests set the
// session's exchange before building a window, as the window starts on it, and clear it at the
// end.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Runs `whileShown` once the next modal window is up, then closes it.
void onNextModal(std::function<void(QWidget*)> whileShown) {
    // The timer fires only when an event loop runs, which here is the modal window's own loop. The
    // callable is moved into the lambda because onNextModal() has already returned by then.
    QTimer::singleShot(0, [whileShown = std::move(whileShown)] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failed ASSERT leaves only this lambda, not the test, so callers also keep a flag that
        // shows whether their checks ran.
        ASSERT_NE(modal, nullptr);
        whileShown(modal);
        // Closing the window lets the blocked call that opened it return.
        modal->close();
    });
}

// Adds bills for clients C01, C02 and so on to the account-posting suite. Each bill has a
// brokerage of 10 and a net amount of 100, and the first one carries no tax, so a test always has
// one failing row to look for.
class AcPostWindowsTest : public AcPostSuite {
protected:
    static void bills(int n, const QString& staxBrok = QStringLiteral("1.25")) {
        for (int i = 1; i <= n; ++i) {
            // Padded to two digits, so the codes sort in number order: C02 comes before C10.
            const QString c = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            party(c);
            // The tax is bound as text and cast in the statement. The default of 1.25 on a
            // brokerage of 10 is the 12.5 per cent that the checks window shows.
            sql("INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, BROK, STAX_BROK, NETAMT) "
                                              "VALUES (?, ?, ?, 'NFO', 10, ?::numeric, 100)",
                {kDay, c, "FDLY/" + c + "-1612", i == 1 ? QStringLiteral("0") : staxBrok});
        }
    }
};

TEST_F(AcPostWindowsTest, ChecksWindowSizesItsGridsAndMarksFailedTestsRedAndBold) {
    struct Case {
        int bills;
        int rows;
    };
    // 16 bills need 17 rows, one more than the bills, while 3 bills still get 15, so the grid does
    // not shrink to a short list.
    for (const Case& c : std::initializer_list<Case>{{16, 17}, {3, 15}}) {
        // Each round starts with the same codes from C01, so the bills and parties of the round
        // before have to go first.
        sql("DELETE FROM " + t("FOBILL"));
        sql("DELETE FROM " + t("PARTYMST"));
        bills(c.bills);
        bool shown = false;
        onNextModal([&](QWidget* w) {
            shown = true;
            auto* grid = child<QTableWidget>(w, "Grid1");
            EXPECT_TRUE(grid->isVisibleTo(w));
            EXPECT_EQ(grid->rowCount(), c.rows);
            EXPECT_EQ(kit::cell(grid, 0, 1), "C01");
            EXPECT_EQ(kit::cell(grid, 0, 6), "X");  // no tax on 10.00 at 12.5 per cent
            EXPECT_TRUE(grid->item(0, 6)->font().bold());
            EXPECT_EQ(grid->item(0, 6)->foreground().color(), QColor(Qt::red));
            EXPECT_EQ(kit::cell(grid, 1, 6), "12.5");
            EXPECT_FALSE(grid->item(1, 6)->font().bold());
        });
        // Blocks until the lambda above has closed the window.
        frmbillpostcheck::open(nullptr, "NFO", kDay);
        EXPECT_TRUE(shown);
    }
}

TEST_F(AcPostWindowsTest, ChecksWindowSegmentsAndTheBillLogOfAClickedCode) {
    bills(2);
    // A cancelled copy of C02's bill at 60, beside the current bill of 100; C01 gets none.
    sql("INSERT INTO " + t("FOBILL_LOG") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, NETAMT, STATUS, CHNGDATE, CHNGTIME) "
                                          "VALUES (?, 'C02', 'FDLY/C02-1612', 'NFO', 60, 'DELETE', ?, '10:00:00')",
        {kDay, kDay});
    // This window is never shown, so visibility is asked with isVisibleTo(), which does not depend
    // on the window itself being on screen.
    frmbillpostcheck w;
    w.showBills("NFO", kDay);
    auto* grid = child<QTableWidget>(&w, "Grid1");
    EXPECT_FALSE(grid->isColumnHidden(6));
    EXPECT_EQ(grid->columnCount(), 25);
    EXPECT_EQ(grid->horizontalHeaderItem(19)->text(), "TAX1");
    EXPECT_FALSE(grid->isColumnHidden(24));
    // Option1 switches the grid to the capital-market columns; the settlement number is then
    // required, and Command1 refuses without it.
    child<QRadioButton>(&w, "Option1")->setChecked(true);
    EXPECT_TRUE(grid->isColumnHidden(6));
    EXPECT_TRUE(grid->isColumnHidden(24));  // GST: no capital-market column
    EXPECT_FALSE(child<QLineEdit>(&w, "Text1")->isEnabled());
    {
        ui::Recorder rec;
        w.Command1_Click();
        EXPECT_EQ(rec.texts(), QStringList{"Settlement No. Is Missing"});
    }
    child<QRadioButton>(&w, "Option2")->setChecked(true);
    // With Check1 ticked, Command1 fills Grid2 with the differences and hides Grid1.
    child<QCheckBox>(&w, "Check1")->setChecked(true);
    w.Command1_Click();
    auto* diff = child<QTableWidget>(&w, "Grid2");
    EXPECT_FALSE(grid->isVisibleTo(&w));
    // C01 has only a new bill, C02 a cancelled copy too.
    ASSERT_EQ(kit::cell(diff, 1, 1), "C02");
    // The difference is the current bill less the cancelled copy: C01 gives 100 - 0 = 100.00, C02
    // gives 100 - 60 = 40.00.
    EXPECT_EQ(kit::cell(diff, 0, 5), "100.00");
    EXPECT_EQ(kit::cell(diff, 1, 5), "40.00");
    EXPECT_TRUE(diff->item(1, 1)->font().underline());
    // No closing is scheduled for this click, so a modal window opened by mistake would hold the
    // test up here.
    emit diff->cellClicked(1, 2);  // the name opens nothing
    bool opened = false;
    onNextModal([&](QWidget* log) {
        opened = true;
        EXPECT_EQ(log->windowTitle(), "Bill Log Details");
        EXPECT_EQ(child<QLabel>(log, "Label6")->text(), "Future Daily MTM Bill");
        auto* rows = child<QTableWidget>(log, "Grid1");
        EXPECT_EQ(rows->rowCount(), 2);
        // The OLD row comes from the cancelled copy in FOBILL_LOG, the NEW row from the current
        // bill.
        EXPECT_EQ(kit::cell(rows, 0, 0) + " " + kit::cell(rows, 0, 10), "OLD 60.00");
        EXPECT_EQ(kit::cell(rows, 1, 0) + " " + kit::cell(rows, 1, 10), "NEW 100.00");
    });
    emit diff->cellClicked(1, 1);
    EXPECT_TRUE(opened);
}

TEST_F(AcPostWindowsTest, BrokerageAndExpiryPostingsReportAfterTheirRun) {
    Trade x;
    x.brok = "7";
    x.exchange = "SLB";
    trade(x);
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES ('SR2601', ?)", {kDay});
    sql("INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_SYMBOL, SH_SERIES) VALUES ('500209', 'INFY', 'EQ')");
    // Set before the windows are built, so that both start on SLB, the exchange of the trade
    // above.
    common::session().exchange = "SLB";
    BrokAcPost brok;
    child<QLineEdit>(&brok, "Text1")->setText("16-12-2026");
    child<QLineEdit>(&brok, "Text2")->setText("16-12-2026");
    EXPECT_EQ(child<QComboBox>(&brok, "Combo1")->currentText(), "SLB");
    {
        ui::Recorder rec;
        child<QPushButton>(&brok, "Command1")->click();
        EXPECT_EQ(rec.texts(), QStringList{"Brokerage A/c Posting Completed"});
    }
    // One transfer books two rows.
    EXPECT_EQ(count("PARTYTRN", "SEGMENT = 'SLB' AND BILLNO = 'Brok.Trf'"), 2);
    // A range that booked no transfer says what it found; Delete Only reports as ever.
    child<QLineEdit>(&brok, "Text1")->setText("17-12-2026");
    child<QLineEdit>(&brok, "Text2")->setText("18-12-2026");
    // The same empty range is run both ways: posting says that nothing was found, while deleting
    // reports completion even with nothing to delete.
    for (bool deleteOnly : {false, true}) {
        child<QCheckBox>(&brok, "Check1")->setChecked(deleteOnly);
        ui::Recorder rec;
        child<QPushButton>(&brok, "Command1")->click();
        EXPECT_EQ(rec.texts(), QStringList{deleteOnly ? "Brokerage A/c Posting Completed"
                                                      : "No trades with brokerage for SLB on 17-12-2026 to 18-12-2026: nothing was posted."});
    }

    // An interval of one working day, set before the window works out its dates: Friday 18-12-2026
    // then gives Monday 21-12-2026.
    sql("UPDATE " + t("PARA_FIXES") + " SET MTMDAYS = 1 WHERE EXCHANGE = 'SLB'");
    Posting_EXAS exas;
    auto* tradeDate = child<QLineEdit>(&exas, "Text1");
    tradeDate->setText("18122026");  // a Friday, typed without dashes
    // The window is not on screen yet, so no real focus change can happen; the event is sent by
    // hand to start the date handling.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(tradeDate, &out);
    EXPECT_EQ(child<QLineEdit>(&exas, "Text2")->text(), "21-12-2026");
    tradeDate->setText("16-12-2026");
    exas.show();
    exas.activateWindow();
    // The F9 key below needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&exas));
    {
        ui::Recorder rec;
        QTest::keyClick(&exas, Qt::Key_F9);
        // The same command now deletes what F9 has just posted.
        child<QCheckBox>(&exas, "Check1")->setChecked(true);
        child<QPushButton>(&exas, "Command1")->click();
        EXPECT_EQ(rec.texts(), (QStringList{" POSTED", "DELETED SUCESSFULLY"}));
    }
    {
        // A day with nothing to close posts nothing and says so.
        ui::Recorder rec;
        // Still ticked from the step above; left so, the command would delete instead of post.
        child<QCheckBox>(&exas, "Check1")->setChecked(false);
        tradeDate->setText("17-12-2026");
        child<QPushButton>(&exas, "Command1")->click();
        EXPECT_EQ(rec.texts(), QStringList{"No trades of SLB expire on 17-12-2026: nothing was posted."});
    }
    QTest::keyClick(&exas, Qt::Key_Escape);
    EXPECT_FALSE(exas.isVisible());
    // The session lives on after the windows, so the exchange is emptied for whatever runs next.
    common::session().exchange.clear();
}

TEST_F(AcPostWindowsTest, PostingDatesFollowTheIntervalOfTheExchangeShown) {
    // SLB posts one working day on; BSLB and NFO (the first row) on the day itself.
    sql("UPDATE " + t("PARA_FIXES") + " SET MTMDAYS = 1 WHERE EXCHANGE = 'SLB'");
    sql("UPDATE " + t("PARA_FIXES") + " SET MTMDAYS = 0 WHERE EXCHANGE = 'BSLB'");
    common::session().exchange = "SLB";
    // Spans all the windows, so the check at the end proves that no date or exchange change raised
    // a message.
    ui::Recorder rec;
    // The same three roles sit under different control names in each window, hence the table.
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        const char *tradeBox, *postingBox, *exchangeBox;
    } windows[] = {
        {"Bill Posting", [] { return new bills::posting; }, "Text1", "Text3", "Combo1"},
        {"STT Posting(BANK)", [] { return new FOSTTPOST_BANK; }, "Text3", "Text2", "Combo4"},
        {"Expiry bill Posting", [] { return new Posting_EXAS; }, "Text1", "Text2", "Combo1"},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        // Owned here, so each window is destroyed before the next one is built.
        std::unique_ptr<QWidget> w(c.open());
        auto* posting = child<QLineEdit>(w.get(), c.postingBox);
        auto* exchange = child<QComboBox>(w.get(), c.exchangeBox);
        EXPECT_EQ(exchange->currentText(), "SLB");
        EXPECT_EQ(posting->text(), settlement::AddWorkingDays(kit::today(), 1).toString("dd-MM-yyyy"));
        auto* tradeDate = child<QLineEdit>(w.get(), c.tradeBox);
        tradeDate->setText("16-12-2026");
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(tradeDate, &out);
        // Wednesday 16-12-2026 plus one working day.
        EXPECT_EQ(posting->text(), "17-12-2026");
        // BSLB comes first because the window starts on SLB: each pick then has to change the
        // date, to the 16th and back to the 17th, without the trade date being typed again.
        for (const char* picked : {"BSLB", "SLB"}) {
            exchange->setCurrentIndex(exchange->findText(picked));
            // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(),
            // so the test emits it itself.
            emit exchange->activated(exchange->currentIndex());
            EXPECT_EQ(posting->text(), QLatin1String(picked) == QLatin1String("SLB") ? "17-12-2026" : "16-12-2026") << picked;
        }
    }
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(" / ").toStdString();
    common::session().exchange.clear();
}

TEST_F(AcPostWindowsTest, SttWindowAsksBeforePostingAndCancelKeepsTheFirstPosting) {
    QTemporaryDir dir;
    // The folder is where the suggested file name starts; it is joined with the trade date once
    // that box is left.
    sql("UPDATE " + t("PARA") + " SET FOLDERS_FO = ?", {dir.path()});
    // Both accounts must exist as parties, since the posting refuses codes that are not ledger
    // accounts.
    for (const char* c : {"BANKNFO", "STTNFO"}) party(c);
    FOSTTPOST_BANK w;
    EXPECT_EQ(child<QLineEdit>(&w, "Text4")->text(), "BANKNFO");
    EXPECT_EQ(child<QLineEdit>(&w, "Text5")->text(), "STTNFO");
    child<QLineEdit>(&w, "Text3")->setText("16-12-2026");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(child<QLineEdit>(&w, "Text3"), &out);
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), QDir(dir.path()).filePath("F_STT01_BBFO_16122026.Csv"));
    const QString path = dir.filePath("stt.csv");
    {
        ui::Recorder rec;
        // Queued as the reply to the file question that Command1 asks. The file itself is written
        // later, so picking a name does not need it to exist.
        rec.answerText(path);
        child<QPushButton>(&w, "Command1")->click();
    }
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), path);
    // Rewrites the same file with the given amount, presses the post button with the answer
    // already queued, and returns the messages shown.
    const auto postAnswering = [&](const char* amount, ui::Button answer) {
        files::writeAnsiLines(path, {QStringLiteral("M1,16-12-2026,X,%1").arg(amount)});
        ui::Recorder rec;
        rec.answer(answer);
        child<QPushButton>(&w, "Command2")->click();
        return rec.texts();
    };
    EXPECT_EQ(postAnswering("812.40", QMessageBox::Ok), QStringList{"Amount: 812.40 Posted "});
    // The question already quotes the new 900.00, but Cancel comes before anything is replaced, so
    // the rows below still hold 812.40.
    EXPECT_EQ(postAnswering("900", QMessageBox::Cancel), QStringList{"Amount: 900.00 Posted "});
    EXPECT_EQ(rows("SELECT PARTY_CD, CREDIT FROM " + t("PARTYTRN") + " ORDER BY CREDIT DESC"),
              (QStringList{"BANKNFO|812.40", "STTNFO|0.00"}));
    // Turns the post button into a delete button; the deletion removes both rows and raises only
    // its closing message.
    child<QCheckBox>(&w, "Check1")->setChecked(true);
    {
        ui::Recorder rec;
        child<QPushButton>(&w, "Command2")->click();
        EXPECT_EQ(rec.texts(), QStringList{"Posting Deleted SuccessFully"});
    }
    EXPECT_EQ(count("PARTYTRN"), 0);
}

}  // namespace
