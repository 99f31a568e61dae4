// The "Brokerage Recalculation" window (defaults, leaving the dates and the client, F9 and Esc),
// the "Lot Size Entry" window (list, save, refusal) and the two scheme runs (F9 and Esc).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "brokerage_fixture.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "platform/ui/messages.h"
#include "trades/brokerage/BrokADhoc.h"
#include "trades/brokerage/LotSizeEntry.h"
#include "trades/brokerage/Lotbrokcal.h"
#include "trades/brokerage/brokcal.h"

namespace {

using namespace brokertest;

// findChild matches on the object name and the widget class together, so renaming a widget or
// changing its type fails here, with the name in the message. The search covers nested children
// too, which lets a test ignore the layout.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class Windows : public BrokerageSuite {
protected:
    // The exchange is set before a test builds its window, because Combo3 is expected to show NFO
    // as soon as the window is open. The base SetUp runs first so that this value is the one that
    // stands.
    void SetUp() override {
        BrokerageSuite::SetUp();
        kit::installKeyboard();
        common::session().exchange = QStringLiteral("NFO");
    }
    // Moves the focus into the box and out again, so the handling under test runs on a real loss
    // of focus and not on setText. processEvents lets queued work finish, such as a focus change
    // that sends the user back. Focus only moves like this in an active window, which is why the
    // callers wait for activation first.
    static void leave(QWidget& w, QLineEdit* box, const QString& text, QWidget* next) {
        box->setFocus();
        box->setText(text);
        next->setFocus();
        QCoreApplication::processEvents();
        Q_UNUSED(w);
    }
};

TEST_F(Windows, RecalculationOpensWithTheDefaultsAndChecksWhatIsLeft) {
    // Collects the message texts of the whole test; the last check compares them as one ordered
    // list, so an extra or repeated message fails it.
    ui::Recorder boxes;
    brokcal w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brokerage Recalculation"));
    const QString today = kit::today().toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), today);
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), today);
    EXPECT_EQ(child<QComboBox>(&w, "Combo2")->currentText(), QStringLiteral("NORMAL"));
    EXPECT_EQ(child<QComboBox>(&w, "Combo1")->currentText(), QString());
    EXPECT_EQ(child<QComboBox>(&w, "Combo3")->currentText(), QStringLiteral("NFO"));
    EXPECT_FALSE(child<QAction>(&w, "ahbrok")->isEnabled());  // no opener in this program

    auto* from = child<QLineEdit>(&w, "Text1");
    auto* client = child<QLineEdit>(&w, "Text3");
    // Typed without separators, 14122026 becomes 14-12-2026 on leaving, and the second date box,
    // which still held today, takes the same date.
    leave(w, from, QStringLiteral("14122026"), client);
    EXPECT_EQ(from->text(), QStringLiteral("14-12-2026"));
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), QStringLiteral("14-12-2026"));
    leave(w, from, QStringLiteral("31-02-2026"), client);
    EXPECT_TRUE(from->hasFocus());  // back to the box
    // The valid date has to be back before the next step: moving on to the client box leaves this
    // one again, and the bad date would add a second "Invalid Date!" to the list checked below.
    from->setText(QStringLiteral("14-12-2026"));
    // The code is put in upper case even though it is then refused, so the box shows NOBODY and
    // keeps the focus.
    leave(w, client, QStringLiteral("nobody"), child<QLineEdit>(&w, "Text4"));
    EXPECT_TRUE(client->hasFocus());
    EXPECT_EQ(client->text(), QStringLiteral("NOBODY"));
    EXPECT_EQ(boxes.texts(), (QStringList{"Invalid Date!", "Invalid Client Code!"}));
}

TEST_F(Windows, F9RecalculatesTheRangeAndEscCloses) {
    contract(QStringLiteral("FUTSTKINFY30DEC2026"), 10);
    client(QStringLiteral("C1"));
    slab({.fixedBrok = "1"});
    const qint64 row = trade({.qty = 10, .price = "100"});
    ui::Recorder boxes;
    brokcal w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Both boxes open with today's date, so the range is set to the single day of the test data
    // before the run.
    child<QLineEdit>(&w, "Text1")->setText(kDayText);
    child<QLineEdit>(&w, "Text2")->setText(kDayText);
    // The answer is given before the key press because the run and its message box both finish
    // inside keyClick; the checks follow it without waiting.
    boxes.answer(QMessageBox::Ok);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(boxes.texts(), QStringList{"Brokerage Calculated Successfully"});
    // 10 units at 1 a unit give 10. At a price of 100, a slab of 1 comes to 1 a unit whether it is
    // taken as an amount or as a percentage.
    EXPECT_EQ(priced(row).brok, QStringLiteral("10"));
    EXPECT_EQ(child<QLineEdit>(&w, "Text6")->text(), QStringLiteral("16-12-2026 : Insert Fo Summ."));
    EXPECT_TRUE(child<QPushButton>(&w, "Command1")->isEnabled());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Windows, SchemeRunsStartWithF9AndCloseWithEsc) {
    contract(QStringLiteral("FUTSTKINFY30DEC2026"), 50);
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, INTERNET_INTRODATE_FO) VALUES ('C1', 'C1', DATE '2026-01-01')");
    sql("INSERT INTO " + t("SCHEMEMST") + " (CLIENTCD, SCHEME, DATEFR, DATETO) VALUES ('C1', 'LOT', DATE '2026-01-01', DATE '2050-12-31')");
    // Cleared so that the row added next is the one that sets the rate.
    sql("DELETE FROM " + t("FIXBROKMAST"));
    sql("INSERT INTO " + t("FIXBROKMAST") + " (CLIENTCD, BROKTYPE, DATEFR, DATETO, FIXAMT) VALUES ('C1', 'LOT', DATE '2026-01-01', DATE '2050-12-31', 40)");
    // 100 units of a contract with a lot size of 50 are 2 lots; at the fixed amount of 40 a lot
    // the run must store 80.
    const qint64 row = trade({.qty = 100});
    ui::Recorder boxes;
    boxes.answer(QMessageBox::Ok);
    {
        // The inner block destroys this window before BrokADhoc is created, so the two never
        // compete for activation or for the keys.
        Lotbrokcal w;
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Brok Calc"));
        EXPECT_EQ(child<QComboBox>(&w, "Combo3")->currentText(), QStringLiteral("NFO"));
        EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), QString());
        leave(w, child<QLineEdit>(&w, "Text1"), kDayText, child<QLineEdit>(&w, "Text3"));
        QTest::keyClick(&w, Qt::Key_F9);
        EXPECT_EQ(boxes.texts(), QStringList{"Successfully Calculated Brokerage"});
        EXPECT_EQ(priced(row).brok, QStringLiteral("80"));
        EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), kDayText);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    // Drops the first window's message, so the next comparison sees only what BrokADhoc reports.
    boxes.clear();
    BrokADhoc w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brokerage Adhoc/Scheme"));
    QTest::keyClick(&w, Qt::Key_F9);  // empty dates select nothing
    // A run that finds no trades still ends with the success message; it is not treated as an
    // error.
    EXPECT_EQ(boxes.texts(), QStringList{"Successfully Calculated"});
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Of the four contracts two are listed: a lot size of null and one of 0 both count as not entered.
// The one that expired on 15-12-2026 and the one on the SLB exchange stay out. The window is never
// shown, since ShowList and Save are called directly.
TEST_F(Windows, LotSizesAreListedSavedAndCheckedBeforeTheCallerGoesOn) {
    contract(QStringLiteral("FUTSTKINFY30DEC2026"), QVariant());
    contract(QStringLiteral("FUTSTKTCS30DEC2026"), 0);
    contract(QStringLiteral("FUTSTKOLD15DEC2026"), QVariant(), QStringLiteral("NFO"), QDate(2026, 12, 15));
    contract(QStringLiteral("FUTSTKSLB30DEC2026"), QVariant(), QStringLiteral("SLB"));
    ui::Recorder boxes;
    LotSizeEntry w;
    w.tdate = kDayText;
    w.Check1()->setChecked(true);
    w.ShowList();
    auto* grid = child<QTableWidget>(&w, "Grid1");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("FUTSTKINFY30DEC2026"));
    // Tells the caller whether it may go on. It is false with both rows open, still false with one
    // left, and true once the last lot size is stored.
    EXPECT_FALSE(w.V_Continue);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 4);  // typing starts in the first lot size

    // A save with no lot size typed says so; nothing is "Successfully Saved".
    w.Save();
    EXPECT_EQ(boxes.texts(), QStringList{"No Lot Size was typed: type each contract's lot size in the \"Lot Size\" column."});
    boxes.clear();
    // A fraction is refused with the contract's name, and the row stays in the list to be
    // corrected.
    grid->item(0, 4)->setText(QStringLiteral("2.5"));
    w.Save();
    EXPECT_EQ(boxes.texts(), QStringList{"The Lot Size of FUTSTKINFY30DEC2026 must be a whole number above 0."});
    boxes.clear();
    grid->item(0, 4)->setText(QStringLiteral("75"));
    w.Save();
    EXPECT_EQ(value("SELECT LOTSIZE FROM " + t("CONTRACTS") + " WHERE CONTNAME = 'FUTSTKINFY30DEC2026'").toInt(), 75);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_FALSE(w.V_Continue);
    // Row 0 is now the TCS contract: the saved one has left the list and the rest moved up. The
    // cell is therefore fetched again and not kept from before the save.
    grid->item(0, 4)->setText(QStringLiteral("25"));
    w.Save();
    EXPECT_TRUE(w.V_Continue);
    // Two messages, because the recorder was not cleared between the two successful saves.
    EXPECT_EQ(boxes.texts(), (QStringList{"Lot Size Successfully Saved", "Lot Size Successfully Saved"}));
}

}  // namespace
