// The margin windows driven as the operator does: their defaults, the runs behind their buttons
// and keys, and the boxes they show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "margin_fixture.h"
#include "masters/settlement/working_days.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "posting/margin/Expo_Post.h"
#include "posting/margin/MG13Post.h"
#include "posting/margin/MG13Post_New.h"
#include "posting/margin/MarginCheck.h"
#include "posting/margin/ShortPenal.h"
#include "posting/margin/marpos.h"

namespace {

// The tests work on the real windows, find their widgets by object name and check the ledger
// behind them, so renaming a widget breaks them.
class MarginWindows : public margintest::MarginSuite {
protected:
    // The type must fit as well as the name. The check is an EXPECT because ASSERT macros cannot
    // be used in a function that returns a value; the printed name tells which widget was not
    // found.
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Looks for the common base class, so push buttons, tool buttons and option buttons can all be
    // clicked through it.
    static void click(QWidget* w, const char* name) { child<QAbstractButton>(w, name)->click(); }
    // Replaces the whole text at once and sends no key events, so a field's default never mixes
    // with the new value.
    static void type(QWidget* w, const char* name, const QString& text) { child<QLineEdit>(w, name)->setText(text); }
    static QString today() { return kit::today().toString("dd-MM-yyyy"); }
    static int ledgerRows() { return value("SELECT count(*) FROM " + t("PARTYTRN")).toInt(); }
};

TEST_F(MarginWindows, MarginPostingPostsTheNseOrBseFileAndAsksLast) {
    party("B");
    sql("INSERT INTO " + t("SLB_MG02") + " (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_AMT, MARGIN_TOTAL) VALUES (?, '20', 'B', 50, 50)",
        {margintest::kDay});
    sql("INSERT INTO " + t("SLB_BSE02") + " (MARGIN_DATE, RECORD_TYPE, CLIENTCD, TOTALMARGINAMT) VALUES (?, '20', 'B', 70)", {margintest::kDay});
    // Takes the place of the operator at the message boxes: it keeps the texts shown and gives the
    // answers queued beforehand.
    ui::Recorder rec;
    MG13Post w;
    // The defaults are read before anything is typed, because the later steps overwrite them.
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), today());
    EXPECT_EQ(child<QComboBox>(&w, "Combo2")->currentText(), "SLB");
    EXPECT_TRUE(child<QLineEdit>(&w, "Text6")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(&w, "Check2")->isHidden());
    EXPECT_FALSE(w.findChild<QAction*>("marposnew")->isVisible());
    type(&w, "Text1", "16-12-2026");
    type(&w, "Text2", "15-12-2026");
    type(&w, "Text3", "16-12-2026");
    // Blanked on purpose, so the first click has to stop at the missing control account before it
    // posts anything.
    type(&w, "Text4", "");
    click(&w, "Command1");
    EXPECT_EQ(rec.texts(), QStringList{"Control A/c is Missing!"});
    type(&w, "Text4", "CTL");
    rec.clear();
    rec.answer(QMessageBox::No);
    w.findChild<QAction*>("m_proceed")->trigger();  // F9
    // The completion text is itself the Yes/No question. It appears although the answer is No, and
    // the ledger then has to be empty.
    EXPECT_EQ(rec.texts(), QStringList{"Margin Posting Completed Successfully"});
    EXPECT_EQ(ledgerRows(), 0);
    rec.answer(QMessageBox::Yes);
    click(&w, "Command1");
    child<QCheckBox>(&w, "Check2")->setChecked(true);  // BSE SLB
    rec.answer(QMessageBox::Yes);
    click(&w, "Command1");
    // 50 from the NSE file and 70 from the BSE file stand side by side, so the second run did not
    // replace the first.
    EXPECT_EQ(value("SELECT string_agg(DEBIT::text, ' ' ORDER BY DEBIT) FROM " + t("PARTYTRN") + " WHERE PARTY_CD = 'B'").toString(),
              "50.00 70.00");
    // Check1 turns the run into a deletion. Check2 is still ticked from the step before, which is
    // why the BSE pair is the one that goes.
    child<QCheckBox>(&w, "Check1")->setChecked(true);
    rec.clear();
    click(&w, "Command1");
    EXPECT_EQ(rec.texts(), QStringList{"MG13 Posting Cancelled Successfully!"});
    EXPECT_EQ(ledgerRows(), 2);  // the BSE rows went, the NSE rows stay

    // The manual block only checks; the copy frame copies to a holiday.
    rec.clear();
    type(&w, "Text10", "");
    click(&w, "Command3");
    EXPECT_EQ(rec.texts(), QStringList{"Control A/c is Missing!"});
    // The copy target has to be in the holiday table for SLB, otherwise the copy is refused.
    sql("INSERT INTO " + t("HOLIDAY") + " (HDATE, EXCHANGE) VALUES ('2026-12-17', 'SLB')");
    type(&w, "TxtMgnDt", "16-12-2026");
    type(&w, "TxtMgnCopyDt", "17-12-2026");
    rec.clear();
    click(&w, "Command4");
    EXPECT_EQ(rec.texts(), QStringList{"Margin Entry Copy From 16-12-2026 To 17-12-2026 !"});
}

// Margin Posting of a date without margin rows, with nothing of the reverse date to take back,
// tells the operator so in a plain box, asks no Yes/No and writes nothing, in each of the margin
// windows.
TEST_F(MarginWindows, APostingOfADateWithoutItsFileSaysNothingWasPosted) {
    party("B");
    // The 15th has margin rows here and below, but they are never posted. What can be taken back
    // is decided by the ledger and not by the margin tables.
    sql("INSERT INTO " + t("SLB_MG02") + " (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_AMT, MARGIN_TOTAL) VALUES (?, '20', 'B', 50, 50)",
        {margintest::kPrev});
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, FILETYPE, EXCHANGE, MARGIN, MTMVALUE, INITMARGIN) VALUES (?, 'B', 'MG13', 'NFO', 100, 5, 70)",
        {margintest::kPrev});
    ui::Recorder rec;
    // Run once with Yes and once with No waiting, to show that neither answer changes the outcome
    // when no question is asked.
    for (bool yes : {true, false}) {
        rec.answer(yes ? QMessageBox::Yes : QMessageBox::No);
        MG13Post w;
        type(&w, "Text1", "16-12-2026");
        type(&w, "Text2", "15-12-2026");
        type(&w, "Text3", "16-12-2026");
        type(&w, "Text4", "CTL");
        click(&w, "Command1");
    }
    {
        MG13Post_New w;
        type(&w, "Text1", "16-12-2026");
        type(&w, "Text2", "15-12-2026");
        type(&w, "Text3", "16-12-2026");
        type(&w, "Text4", "CTL");
        child<QComboBox>(&w, "Combo2")->setCurrentText("NFO");
        click(&w, "Command1");
    }
    {
        // This window has no posting date among the fields filled here; its Text3 is the control
        // account, where the other two windows have it in Text4.
        marpos w;
        type(&w, "Text1", "16-12-2026");
        type(&w, "Text2", "15-12-2026");
        type(&w, "Text3", "CTL");
        click(&w, "Command1");
    }
    const QString slb = "Nothing was posted: no SLB margin rows for 16-12-2026 (\"Margin File Import(MG02)\", exchange SLB), and "
                        "15-12-2026 has no margin to take back.";
    // The SLB text comes twice, once for each pass of the loop above, followed by one text from
    // each of the other two windows.
    EXPECT_EQ(rec.texts(), (QStringList{slb, slb,
                                        "Nothing was posted: no MG13 margin rows of NFO for 16-12-2026, and 15-12-2026 has no margin to take back.",
                                        "Nothing was posted: no margin rows for 16-12-2026, and 15-12-2026 has no margin to take back."}));
    for (const ui::Shown& box : rec.shown()) {
        EXPECT_EQ(box.title, "Message");
        EXPECT_EQ(box.icon, ui::Icon::Information);
        // A box with a Yes button would let the operator believe there is a posting to confirm.
        EXPECT_FALSE(box.buttons.testFlag(QMessageBox::Yes));
    }
    EXPECT_EQ(ledgerRows(), 0);
    // The day must not be marked as done either, or it would look posted although nothing was
    // written.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("DAYTASK")).toInt(), 0);
}

// The day after a posted margin date, a date without margin rows: each margin window takes the
// earlier date's entries back and says what it did; Yes keeps it, No leaves the ledger as it was.
TEST_F(MarginWindows, APostingOfADateWithoutRowsTakesBackThePreviousDateAndSaysSo) {
    party("B");
    sql("INSERT INTO " + t("SLB_MG02") + " (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_AMT, MARGIN_TOTAL) VALUES (?, '20', 'B', 50, 50)",
        {margintest::kPrev});
    sql("INSERT INTO " + t("SLB_BSE02") + " (MARGIN_DATE, RECORD_TYPE, CLIENTCD, TOTALMARGINAMT) VALUES (?, '20', 'B', 70)", {margintest::kPrev});
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, FILETYPE, EXCHANGE, MARGIN, MTMVALUE, INITMARGIN) VALUES (?, 'B', 'MG13', 'NFO', 100, 5, 70)",
        {margintest::kPrev});
    // Each run opens a window of its own, so nothing typed or ticked for one run can carry over
    // into the next.
    const auto slb = [this](const QString& day, const QString& rev, bool bse) {
        MG13Post w;
        type(&w, "Text1", day);
        type(&w, "Text2", rev);
        type(&w, "Text3", day);
        type(&w, "Text4", "CTL");
        // Set in both directions rather than only ticked, so the run does not depend on the
        // default of the box.
        child<QCheckBox>(&w, "Check2")->setChecked(bse);
        click(&w, "Command1");
    };
    const auto fo = [this](const QString& day, const QString& rev) {
        MG13Post_New w;
        type(&w, "Text1", day);
        type(&w, "Text2", rev);
        type(&w, "Text3", day);
        type(&w, "Text4", "CTL");
        child<QComboBox>(&w, "Combo2")->setCurrentText("NFO");
        click(&w, "Command1");
    };
    // Takes no posting date, and its runs below queue no answer because this window ends with a
    // plain message.
    const auto mg13 = [this](const QString& day, const QString& rev) {
        marpos w;
        type(&w, "Text1", day);
        type(&w, "Text2", rev);
        type(&w, "Text3", "CTL");
        click(&w, "Command1");
    };
    const QString done = ": no margin rows for 16-12-2026; the margin entries of 15-12-2026 were reversed.";
    // What B owes on each exchange's SLB posting and on the F&O posting.
    const auto owed = [] {
        // Grouped by bill mark and exchange, so a reversal booked on the wrong exchange would show
        // as two wrong sums instead of cancelling out in one total.
        return rows("SELECT concat_ws(' ', BILLNO, coalesce(SEGMENT, '-'), sum(DEBIT - CREDIT)) FROM " + t("PARTYTRN") +
                    " WHERE PARTY_CD = 'B' GROUP BY BILLNO, SEGMENT ORDER BY 1");
    };
    ui::Recorder rec;
    const auto answer = [&rec](QMessageBox::StandardButton b) {
        // Three answers, one for each of the two SLB runs and the F&O run that follow each call.
        for (int i = 0; i < 3; ++i) rec.answer(b);
    };
    answer(QMessageBox::Yes);
    slb("15-12-2026", "14-12-2026", false);
    slb("15-12-2026", "14-12-2026", true);
    fo("15-12-2026", "14-12-2026");
    const QStringList before = owed();
    // The F&O sum is the margin of 100 plus the MTM value of 5. The initial margin of 70 in the
    // same row has no part in it.
    EXPECT_EQ(before, (QStringList{"F&OMarg NFO 105.00", "SLBMarg BSLB 70.00", "SLBMarg SLB 50.00"}));
    rec.clear();
    answer(QMessageBox::No);
    slb("16-12-2026", "15-12-2026", false);
    slb("16-12-2026", "15-12-2026", true);
    fo("16-12-2026", "15-12-2026");
    // The question already reports the reversal when No is given, so the work is done first and
    // the answer decides whether it stays.
    EXPECT_EQ(rec.texts(), QStringList(3, "Margin Posting Completed Successfully" + done));
    EXPECT_EQ(owed(), before);
    rec.clear();
    answer(QMessageBox::Yes);
    slb("16-12-2026", "15-12-2026", false);
    slb("16-12-2026", "15-12-2026", true);
    fo("16-12-2026", "15-12-2026");
    EXPECT_EQ(rec.texts(), QStringList(3, "Margin Posting Completed Successfully" + done));
    // The groups are still listed with a sum of 0.00: the entries of the 15th remain, and the
    // reversals stand against them.
    EXPECT_EQ(owed(), (QStringList{"F&OMarg NFO 0.00", "SLBMarg BSLB 0.00", "SLBMarg SLB 0.00"}));

    // The MG13 posting of the day after its own posted date.
    sql("DELETE FROM " + t("PARTYTRN"));
    rec.clear();
    // The ledger was emptied just before, so the second run can only take back what this first one
    // posts.
    mg13("15-12-2026", "14-12-2026");
    mg13("16-12-2026", "15-12-2026");
    EXPECT_EQ(rec.texts(), (QStringList{"Posting successfully completed", "Posting successfully completed" + done}));
    EXPECT_EQ(value("SELECT sum(DEBIT - CREDIT)::text FROM " + t("PARTYTRN") + " WHERE PARTY_CD = 'B'").toString(), "0.00");
    // The 16th is marked as posted although it had no margin rows, since taking back the earlier
    // date counts as its posting.
    EXPECT_EQ(value("SELECT MARGPOST FROM " + t("DAYTASK") + " WHERE DDATE = ?", {margintest::kDay}).toString(), "OK");
    for (const ui::Shown& box : rec.shown()) EXPECT_FALSE(box.buttons.testFlag(QMessageBox::Yes));
}

TEST_F(MarginWindows, FoPostingRefusesAClientWithoutDailyMarginAccount) {
    // A has no daily-margin account. Whether that matters depends on Check3: ticked, the run is
    // refused; unticked, the same data is posted.
    party("A");
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, FILETYPE, EXCHANGE, MARGIN, MTMVALUE) VALUES (?, 'A', 'MG13', 'NFO', 100, 5)",
        {margintest::kDay});
    ui::Recorder rec;
    MG13Post_New w;
    EXPECT_EQ(child<QComboBox>(&w, "Combo1")->currentText(), "MG13");
    type(&w, "Text1", "16-12-2026");
    type(&w, "Text2", "15-12-2026");
    type(&w, "Text3", "16-12-2026");
    type(&w, "Text4", "CTL");
    child<QCheckBox>(&w, "Check3")->setChecked(true);
    click(&w, "Command1");
    EXPECT_EQ(rec.texts(), QStringList{"Daily Margin Code not Defined"});
    child<QCheckBox>(&w, "Check3")->setChecked(false);
    rec.clear();
    rec.answer(QMessageBox::Yes);
    w.findChild<QAction*>("m_proceed")->trigger();
    // The text appears once and the run then writes a single pair, so the refused attempt before
    // it left nothing behind.
    EXPECT_EQ(rec.texts(), QStringList{"Margin Posting Completed Successfully"});
    EXPECT_EQ(child<QLineEdit>(&w, "Text5")->text(), "1 clients");
    EXPECT_EQ(ledgerRows(), 2);
}

// "Status" tells what the last run itself posted: after a date with two clients, a date without
// rows shows nothing when it posts nothing, and no clients when it takes the earlier date back.
TEST_F(MarginWindows, FoPostingStatusIsTheRunsOwnCount) {
    party("A");
    party("B");
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, FILETYPE, EXCHANGE, MARGIN, MTMVALUE) VALUES (?, 'A', 'MG13', 'NFO', 100, 5), "
        "(?, 'B', 'MG13', 'NFO', 40, 0)", {margintest::kPrev, margintest::kPrev});
    ui::Recorder rec;
    // One window serves all four runs, so a status left over from an earlier run would be seen in
    // the next.
    MG13Post_New w;
    child<QComboBox>(&w, "Combo2")->setCurrentText("NFO");
    type(&w, "Text4", "CTL");
    // The second run must clear the "2 clients" of the first. The third posts the 15th again, so
    // the last run starts from a filled status and has to replace it with "0 clients", not an
    // empty text.
    const struct {
        const char *day, *rev, *status;
    } runs[] = {
        {"15-12-2026", "14-12-2026", "2 clients"},
        {"14-12-2026", "13-12-2026", ""},  // nothing posted: no rows, nothing to take back
        {"15-12-2026", "14-12-2026", "2 clients"},
        {"16-12-2026", "15-12-2026", "0 clients"},  // the 15th taken back
    };
    // The margin, reverse and posting dates change from run to run; the exchange and the control
    // account stay as set above.
    for (const auto& run : runs) {
        SCOPED_TRACE(run.day);
        type(&w, "Text1", run.day);
        type(&w, "Text2", run.rev);
        type(&w, "Text3", run.day);
        rec.clear();
        rec.answer(QMessageBox::Yes);
        click(&w, "Command1");
        EXPECT_EQ(child<QLineEdit>(&w, "Text5")->text(), run.status) << rec.texts().join('|').toStdString();
    }
}

TEST_F(MarginWindows, Mg13ExposureAndPenaltyWindowsRunTheirPostings) {
    ui::Recorder rec;
    // One client serves all three windows: SA is the short name the penalty file uses, and 10 is
    // the margin percentage stored with the client.
    party("A", {}, {}, "Y", "SA", "10");
    // The row has no exchange and no MARGIN value, only the initial margin and the MTM value, and
    // the MG13 window posts a pair from it all the same.
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, FILETYPE, INITMARGIN, MTMVALUE) VALUES (?, 'A', 'MG13', 100, 5)", {margintest::kDay});
    {
        marpos w;
        EXPECT_TRUE(child<QCheckBox>(&w, "Check2")->isChecked());
        type(&w, "Text1", "16-12-2026");
        type(&w, "Text2", "15-12-2026");
        type(&w, "Text3", "CTL");
        w.findChild<QAction*>("m_proceed")->trigger();
        EXPECT_EQ(rec.texts(), QStringList{"Posting successfully completed"});
        EXPECT_EQ(ledgerRows(), 2);
    }
    {
        rec.clear();
        Expo_Post w;
        EXPECT_FALSE(child<QToolButton>(&w, "Command1")->isEnabled());  // no client pick list yet
        type(&w, "Text1", "");
        // The date was blanked before this click, so the window has to name the missing date and
        // post nothing.
        click(&w, "Command2");
        EXPECT_EQ(rec.texts(), QStringList{"Trade Date is Missing!"});
        type(&w, "Text1", "16-12-2026");
        rec.clear();
        click(&w, "Command2");
        EXPECT_EQ(rec.texts(), QStringList{"Exposure Margin Posted Successfully"});
    }
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("pen.csv");
        // The first line is skipped whatever it holds, so a bare "h" does as a heading.
        files::writeAnsiLines(path, {"h", "16-12-2026,SA,x,12"});
        rec.clear();
        ShortPenal w;
        EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), today());
        type(&w, "Text1", "16-12-2026");
        type(&w, "Text3", "18-12-2026");
        type(&w, "Text2", path);
        child<QAbstractButton>(&w, "Option2")->click();  // by short name
        click(&w, "cmdPost");
        EXPECT_EQ(rec.texts(), QStringList{"SuccessFully Posted Penality On ShortFall Margin"});
        // Counted by SCRIPCD because the ledger still holds the rows of the MG13 window; the
        // penalty adds one pair of its own.
        EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYTRN") + " WHERE SCRIPCD = 'PEN'").toInt(), 2);
    }
}

TEST_F(MarginWindows, PostingDatesStartFromTheIntervalOfTheExchangeShown) {
    // SLB posts one working day on, NFO (the first row) on the day itself.
    sql("UPDATE " + t("PARA") + " SET MTMDAYS = 0");
    // Each exchange row gets its own interval, while the general value in PARA is 0. A window that
    // read the general value would propose today for SLB and fail.
    sql("UPDATE " + t("PARA_FIXES") + " SET MTMDAYS = CASE EXCHANGE WHEN 'SLB' THEN 1 ELSE 0 END");
    const QString today = MarginWindows::today();
    // Worked out with the program's own working-day rule rather than by adding one day, so the
    // expectation also holds when the test runs before a weekend.
    const QString nextDay = settlement::AddWorkingDays(kit::today(), 1).toString("dd-MM-yyyy");
    {
        MG13Post w;
        EXPECT_EQ(child<QComboBox>(&w, "Combo2")->currentText(), "SLB");
        EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), nextDay);
        // The manual block proposes the same posting date as the file block.
        EXPECT_EQ(child<QLineEdit>(&w, "Text9")->text(), nextDay);
    }
    for (const char* shown : {"SLB", "NFO"}) {
        SCOPED_TRACE(shown);
        // Has to be set before the window is built, because the constructor picks the exchange and
        // the dates from it.
        common::session().exchange = shown;
        MG13Post_New w;
        EXPECT_EQ(child<QComboBox>(&w, "Combo2")->currentText(), shown);
        // Wrapped as strings because comparing the two char pointers would compare addresses and
        // not texts.
        EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), QLatin1String(shown) == QLatin1String("SLB") ? nextDay : today);
    }
    // The session is shared by all tests of the program, so an exchange left here would change the
    // defaults of windows opened later.
    common::session().exchange.clear();
}

TEST_F(MarginWindows, MarginCheckShowsTheBalancesAgain) {
    sql("UPDATE " + t("PARA") + " SET SECMARGINCONTROLFO = 'CTL'");
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, BILLNO, SETTNO, TR_DATE, DEBIT, CREDIT) VALUES ('CTL', 'F&OMarg', 'F', ?, 0, 70)",
        {margintest::kDay});
    MarginCheck w;
    type(&w, "Text1", "16-12-2026");
    click(&w, "cmdShow");
    // The second click is the point of the test: the grid has to be filled afresh, or the one
    // balance would be listed twice.
    click(&w, "cmdShow");
    auto* grid = child<QTableWidget>(&w, "Grid1");
    // An ASSERT, since reading cells makes no sense without the row.
    ASSERT_EQ(grid->rowCount(), 1);
    // A credit of 70 on the control account is shown as a positive balance.
    EXPECT_EQ(kit::cell(grid, 0, 0) + " " + kit::cell(grid, 0, 1) + " " + kit::cell(grid, 0, 2), "16-12-2026 CTL 70.00");
}

// Opened as the menu of "Margin Posting" opens it, the window gives its date box the room a line
// edit asks for, so the whole date shows (squeezed, it showed the year's last digits only).
TEST_F(MarginWindows, MarginCheckShowsTheWholeTradeDate) {
    QString date;
    int width = 0, wanted = 0, textWidth = 0;
    // Queued before the window is opened, because open does not return until the window is closed.
    // The timer fires inside the window's own event loop, takes the measures and closes it.
    QTimer::singleShot(0, [&] {
        // If no modal window is reported, the loop below searches the top-level windows for a
        // MarginCheck instead.
        QWidget* w = QApplication::activeModalWidget();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!w && qobject_cast<MarginCheck*>(top)) w = top;
        ASSERT_NE(w, nullptr);
        auto* box = child<QLineEdit>(w, "Text1");
        // The values are copied out because the box must not be touched once open has returned.
        date = box->text();
        width = box->width();
        wanted = box->sizeHint().width();
        textWidth = box->fontMetrics().horizontalAdvance(date);
        w->close();
    });
    MarginCheck::open(nullptr);
    EXPECT_EQ(date, today());
    // The size hint already includes the frame and margins of a line edit, so this asks for more
    // than the bare text width checked next.
    EXPECT_GE(width, wanted) << "the box is " << width << " wide, its text " << textWidth;
    EXPECT_GT(width, textWidth);
}

}  // namespace
