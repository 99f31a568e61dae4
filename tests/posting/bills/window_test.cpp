// The "Bill Posting ( MTM+Expiry )" window: its start, the dates a typed trade date gives, F9
// posting the day and a range, F8 listing what is not posted, and Esc.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "bill_posting_fixture.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "masters/settlement/working_days.h"
#include "platform/ui/messages.h"
#include "posting/bills/posting.h"

namespace billtest {
namespace {

// Drives the bill posting window through its named controls and function keys, then checks the
// messages, the stored bills and the grid. child() looks a control up by object name, and type()
// enters a text and moves the focus away, which is what makes the window work out its dependent
// dates. A ui::Recorder collects the messages and hands out answers that were queued beforehand.
// Keys and focus need an active window, so those tests wait for activation first, and again after
// another window has been on top.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class PostingWindow : public BillPostingSuite {
protected:
    void SetUp() override {
        BillPostingSuite::SetUp();
        kit::installKeyboard();
        // Set before a window is built, because the window takes its starting exchange from the
        // session.
        common::session().exchange = kSlb;
    }
    static void type(QWidget& w, const char* box, const QString& text) {
        auto* b = child<QLineEdit>(&w, box);
        b->setFocus();
        b->setText(text);
        // setText() does not leave the box; moving the focus to Text5 does, and that triggers the
        // window's handling of the new date. The window must be active for the focus to move.
        child<QLineEdit>(&w, "Text5")->setFocus();
        QCoreApplication::processEvents();
    }
    static QString text(QWidget& w, const char* box) { return child<QLineEdit>(&w, box)->text(); }
};

TEST_F(PostingWindow, StartsWithTodayAndWorksOutTheDatesOfATypedTradeDate) {
    ui::Recorder boxes;
    bills::posting w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), "Bill Posting ( MTM+Expiry )");
    EXPECT_EQ(text(w, "Text1"), kit::today().toString("dd-MM-yyyy"));
    // The SLB row's "Posting Interval(0/1)" of 1 (the NFO row holds 0).
    EXPECT_EQ(text(w, "Text3"), settlement::AddWorkingDays(kit::today(), 1).toString("dd-MM-yyyy"));
    EXPECT_EQ(text(w, "Text8"), "01-06-2013");
    EXPECT_FALSE(child<QLineEdit>(&w, "Text8")->isEnabled());
    EXPECT_EQ(child<QComboBox>(&w, "Combo1")->currentText(), kSlb);
    EXPECT_TRUE(child<QCheckBox>(&w, "Check6")->isChecked());
    EXPECT_FALSE(child<QPushButton>(&w, "Command1")->isVisible());
    // With an interval of one working day, Friday 18-12-2026 gives Monday 21-12-2026 for both
    // dates. For Friday 25-10-2019 they part: the carry-forward date takes the Sunday session of
    // 27-10-2019, while the posting date skips it and the Monday and lands on 29-10-2019.
    const struct {
        const char* typed;
        const char* day;
        const char* postingDate;
        const char* carryForward;
    } cases[] = {
        {"16122026", "16-12-2026", "17-12-2026", "17-12-2026"},
        {"18-12-2026", "18-12-2026", "21-12-2026", "21-12-2026"},
        {"25-10-2019", "25-10-2019", "29-10-2019", "27-10-2019"},  // Sunday 27-10-2019 was a trading day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(w, "Text1", c.typed);
        EXPECT_EQ(text(w, "Text1"), c.day);
        // The end of the range follows the typed trade date, so a single typed date means a single
        // day.
        EXPECT_EQ(text(w, "Text2"), c.day);
        EXPECT_EQ(text(w, "Text3"), c.postingDate);
        EXPECT_EQ(text(w, "Text4"), c.carryForward);
    }
    type(w, "Text6", "01122026");
    EXPECT_EQ(text(w, "Text6"), "01-12-2026");
    // The effect date is inclusive: the box stays clear for 16-12-2026 and is ticked from
    // 17-12-2026 on.
    sql("UPDATE " + t("PARA_FIXES") + " SET FOSTTONBILLEFFECTDATE = DATE '2026-12-17' WHERE EXCHANGE = 'SLB'");
    type(w, "Text1", "16-12-2026");
    EXPECT_FALSE(child<QCheckBox>(&w, "Check4")->isChecked());
    type(w, "Text1", "17-12-2026");
    EXPECT_TRUE(child<QCheckBox>(&w, "Check4")->isChecked());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(PostingWindow, F9PostsTheDayAndARangeAndF8ListsWhatIsLeft) {
    trade({"C1", -10, "10.00", "1", QDate(2026, 12, 14)});
    trade({"M1", 10, "10.00", "0", QDate(2026, 12, 14)});
    price(QDate(2026, 12, 14), "10.50");
    ui::Recorder boxes;
    bills::posting w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    type(w, "Text1", "16-12-2026");
    // The posting checks window opens last, modally: closed as soon as it shows.
    QString checks;
    // keyClick() does not return while a modal window is open, so the closing has to come from a
    // timer that the modal window's own event loop serves. It repeats because the moment the
    // window appears is not known.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&checks] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            checks = m->windowTitle();
            m->close();
        }
    });
    closer.start(20);
    // Queued before the key press, since the message comes up inside keyClick().
    boxes.answer(QMessageBox::Ok);
    QTest::keyClick(&w, Qt::Key_F9);
    closer.stop();
    // The day's clients are marked for transaction charges and stamp duty that the exchange's
    // parameters do not give: the posting says so after its message.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().value(0), "Bills Posted Successfully");
    EXPECT_EQ(boxes.shown().at(1).title, "Taxes Not Charged");
    EXPECT_TRUE(boxes.texts().value(1).startsWith("Transaction charges: C1, C2, M1 are marked for them but got none")) << boxes.texts().value(1).toStdString();
    EXPECT_TRUE(boxes.texts().value(1).contains("\"StampDuty on Bill App. Date\""));
    EXPECT_EQ(checks, "Bill Posting Checks");
    // The checks window took the activation; without getting it back, the later focus changes and
    // keys would not reach this window.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Both dates are the 16th, so this run does not count as a range.
    EXPECT_FALSE(w.Post_Range);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOBILL")).toInt(), 3);
    EXPECT_TRUE(child<QLabel>(&w, "Label3")->text().isEmpty());

    child<QLineEdit>(&w, "Text6")->setText("01-12-2026");
    child<QLineEdit>(&w, "Text7")->setText("31-12-2026");
    child<QPushButton>(&w, "Command5")->click();
    auto* grid = child<QTableWidget>(&w, "Grid1");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), "14-12-2026");
    EXPECT_EQ(grid->item(1, 1)->text(), "M1");

    boxes.clear();
    type(w, "Text1", "14-12-2026");
    // Set after Text1, because leaving Text1 copies its date into Text2 and would undo the range.
    child<QLineEdit>(&w, "Text2")->setText("16-12-2026");
    // Answers are used in the order queued: Yes to the repost question, which comes up because the
    // 16th is already billed, then Ok to the final message.
    boxes.answer(QMessageBox::Yes);
    boxes.answer(QMessageBox::Ok);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(boxes.texts().mid(0, 2), (QStringList{"Bill already Posted,Do You want to RePost", "Bills Posted Successfully"}));
    // In a range the tax message starts with the day it concerns; the single-day run above had no
    // such prefix.
    EXPECT_TRUE(boxes.texts().value(2).startsWith("14-12-2026: Transaction charges: C1, M1")) << boxes.texts().value(2).toStdString();
    EXPECT_TRUE(w.Post_Range);
    EXPECT_EQ(text(w, "Text1"), "16-12-2026");
    QTest::keyClick(&w, Qt::Key_F8);
    // The same grid, filled again by the key instead of the button: of the three entries listed
    // before, the range run leaves one.
    EXPECT_EQ(grid->rowCount(), 1);

    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PostingWindow, LotBrokerageOnTheClosingRowsOfAClient) {
    // 250 units in lots of 50 make 5 lots, and 5 lots at the fixed amount of 20 give the expected
    // 100.0000. The quantity is negative but the brokerage is positive.
    trade({"C1", -250, "10.00", "0", kDay, {}, kExpiry, "CL"});
    sql("UPDATE " + t("CONTRACTS") + " SET LOTSIZE = 50");
    // The rate is entered under ZZZZZZ, not under C1, and still applies to C1; its date range
    // covers the day that is recalculated.
    sql("INSERT INTO " + t("FIXBROKMAST") + " (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT) "
        "VALUES ('ZZZZZZ', 'BFOLOT', DATE '2026-01-01', DATE '2026-12-31', 20)");
    bills::posting w;
    w.brokcal("C1", "16-12-2026");
    EXPECT_EQ(rows("SELECT TRN_BROK::text, BROKRECAL FROM " + t("SLBTRNMAST") + " WHERE TRADESTATUS = 'CL'"),
              QStringList{"100.0000|Y"});
    // The label keeps the code of the client last worked on.
    EXPECT_EQ(child<QLabel>(&w, "Label3")->text(), "C1");
}

}  // namespace
}  // namespace billtest
