/*
 * Works the brokerage windows through their child widgets, as an operator would, and checks boxes,
 * messages and stored rows. Two ways of handling messages are used: a recorder collects the texts
 * and supplies queued answers, or a timer reaches into a real modal window and closes it. Typing a
 * client and leaving the box is what loads names, ranges and rates, so most tests begin with that
 * step. The capital-market master also needs its ranges loaded by an explicit call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "brokerage_fixture.h"
#include "common/window/grid.h"
#include "masters/brokerage/BrokCopy.h"
#include "masters/brokerage/BrokmstNew.h"
#include "masters/brokerage/FOBrokQuery.h"
#include "masters/brokerage/brokcheck.h"
#include "masters/brokerage/brokslab.h"
#include "masters/brokerage/brokslabold.h"
#include "platform/ui/messages.h"

namespace {

// Finds a widget by its object name. It reports with EXPECT because ASSERT returns without a value
// and does not compile in a function that has one, so a null pointer still goes back to the caller
// after the report.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Changing the index from code does not emit activated, so it is sent by hand to run what follows
// a user's choice. A text that is not in the list gives index -1 and deselects.
void choose(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
}

// Sends the focus event directly, because most windows here are not shown and have no real focus.
// sendEvent returns after the handlers have run, so results can be checked on the next line.
void leave(QLineEdit* box, const QString& text) {
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

// Runs `whileShown` once the next modal window (a message box or a modal dialog) is up, then closes it.
void onNextModal(std::function<void(QWidget*)> whileShown) {
    // The timer fires in the event loop of the modal window itself. It has to be set before the
    // call that opens the window, since that call does not return until the window closes.
    QTimer::singleShot(0, [whileShown = std::move(whileShown)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        whileShown(modal);
        // Without closing the window here, the call that opened it would wait forever. A message
        // box is accepted, as if its default path were taken, and a dialog is closed.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->accept();
        else modal->close();
    });
}

}  // namespace

using BrokerageWindows = BrokerageDb;

TEST_F(BrokerageWindows, MasterConfirmsTheClientSavesAndCommitsBeforeItSaysSo) {
    brokslab w;
    auto* code = child<QLineEdit>(&w, "Text1");
    {
        // The recorder lives in this block alone. It has to be gone before the save below, where a
        // real message box is wanted.
        ui::Recorder rec;
        leave(code, "Q9");
        EXPECT_EQ(rec.texts(), QStringList{"Invalid Client Code!"});
        leave(code, "A1");
        // Still the one message of Q9: a known client is accepted in silence.
        EXPECT_TRUE(rec.texts().size() == 1);
    }
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), "Client A1");
    EXPECT_EQ(child<QComboBox>(&w, "Combo5")->currentText(), "01-01-2000-31-12-2050");
    child<QLineEdit>(&w, "Text4")->setText("0.05");

    // A real box: while it shows, another workstation already sees the slab.
    QString shownText;
    // Starts at -1, so a callback that never ran differs from a count of 0.
    int seen = -1;
    QSqlDatabase other = secondConnection("brokerage_window_other");
    // The count is taken while the box is still open, through a connection that sees committed
    // rows only. A save that announced itself before committing would give 0.
    onNextModal([&](QWidget* box) {
        shownText = static_cast<QMessageBox*>(box)->text();
        seen = db::scalar(other, QStringLiteral("SELECT count(*) FROM %1").arg(t("FOBROKSLAB"))).toInt();
    });
    child<QPushButton>(&w, "Command6")->click();
    db::closeConnection("brokerage_window_other");
    EXPECT_EQ(shownText, "Brokerage Successfully Added");
    EXPECT_EQ(seen, 1);
    // The window is empty again in the "Client Id" mode.
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(code->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&w, "Option1")->isChecked());
}

TEST_F(BrokerageWindows, MasterKindsNewRangeAndExchange) {
    common::session().exchange = "MFO";  // not among the list's entries
    // Gives A1 an NN slab and no DL one, which the rates loaded at the end of the test depend on.
    slab("A1", "NN", "01-01-2000", "31-12-2050");
    brokslab w;
    ui::Recorder rec;
    EXPECT_EQ(child<QComboBox>(&w, "Combo7")->currentText(), "NFO");
    EXPECT_EQ(child<QComboBox>(&w, "Combo3")->currentText(), "All Type");
    EXPECT_EQ(child<QComboBox>(&w, "Combo6")->currentText(), "Value");
    // Beside the basis, what the rate and the minimum are with it.
    auto* meaning = child<QLabel>(&w, "lblBasisMeaning");
    EXPECT_EQ(meaning->text(), "Fixed Brok: % of the price; Fix Min: Rs. per unit");
    // No activated signal is sent here, so the explanation has to follow any change of the basis,
    // not just a user's choice.
    child<QComboBox>(&w, "Combo6")->setCurrentText("Unit");
    EXPECT_EQ(meaning->text(), "Fixed Brok: % of the price; Fix Min: Rs. per lot");
    child<QComboBox>(&w, "Combo6")->setCurrentText("Value");
    auto* kind = child<QComboBox>(&w, "Combo1");
    EXPECT_EQ(kind->count(), 3);  // no "C/F"
    auto* sale = child<QLineEdit>(&w, "Text7");
    auto* side = child<QComboBox>(&w, "Combo2");
    // isHidden is asked rather than isVisible, because the children of a window that is not shown
    // all report themselves invisible.
    EXPECT_TRUE(sale->isHidden());
    choose(kind, "Same Day");
    EXPECT_FALSE(sale->isHidden());
    EXPECT_TRUE(side->isEnabled());
    EXPECT_EQ(side->currentText(), "Both Side");
    choose(kind, "Normal");
    EXPECT_TRUE(sale->isHidden());
    EXPECT_FALSE(side->isEnabled());

    leave(child<QLineEdit>(&w, "Text1"), "A1");
    // The stored rate of 0.1 is loaded as soon as the client box is left.
    EXPECT_EQ(child<QLineEdit>(&w, "Text4")->text().toDouble(), 0.1);
    auto* newFrom = child<QLineEdit>(&w, "Text9");
    EXPECT_FALSE(newFrom->isEnabled());
    child<QPushButton>(&w, "Command7")->click();
    EXPECT_TRUE(newFrom->isEnabled());
    // The newer form proposes today as the start, unlike the older one. The date is read from the
    // database, whose clock may differ from the workstation's. The end is fixed at 31-12-2050 and
    // cannot be edited.
    EXPECT_EQ(newFrom->text(), db::scalar(db(), "SELECT to_char(current_date, 'DD-MM-YYYY')").toString());
    EXPECT_EQ(child<QLineEdit>(&w, "Text8")->text(), "31-12-2050");
    EXPECT_FALSE(child<QLineEdit>(&w, "Text8")->isEnabled());
    // Another kind ends the new range and shows its own ranges.
    choose(kind, "Delivery");
    EXPECT_TRUE(newFrom->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(&w, "Text8")->text().isEmpty());
    // A1 has no delivery slab, so the rate of the NN slab must not stay on screen.
    EXPECT_TRUE(child<QLineEdit>(&w, "Text4")->text().isEmpty());
    EXPECT_TRUE(rec.texts().isEmpty());
}

// Two kinds of refusal are covered: texts that do not read as a number, and numbers with too many
// digits before the point. 10000 has five where the rates take four, and 100000 has six where the
// lot minimum takes five. Each message names the box by its label.
TEST_F(BrokerageWindows, TheMastersRefuseWhatIsNoNumberBeforeWritingAnything) {
    enum Form { Master, Older, Capital };
    const struct {
        Form form;
        const char* box;
        const char* text;
        const char* shown;
    } cases[] = {
        {Master, "Text4", "1.2.3", "Fixed Brok is no number: 1.2.3"},
        {Master, "Text4", "0.4000000000.05", "Fixed Brok is no number: 0.4000000000.05"},
        {Master, "Text4", "10000", "Fixed Brok holds at most 4 digits before the point"},
        {Master, "Text5", "1.2.3", "Fix Min(In Rs.) is no number: 1.2.3"},
        {Master, "Text6", "abc", "Option Expiry is no number: abc"},
        {Master, "Text10", "1-2", "Lot Min  (Future Unit) is no number: 1-2"},
        {Master, "Text10", "100000", "Lot Min  (Future Unit) holds at most 5 digits before the point"},
        {Older, "Text4", ".", "Fixed Brok is no number: ."},
        {Older, "Text6", "10000", "Option Expiry holds at most 4 digits before the point"},
        {Capital, "txtFixed1", "1.2.3", "Normal Fixed (Jobbing) is no number: 1.2.3"},
        {Capital, "txtMin1", "abc", "Normal Min. (Jobbing) is no number: abc"},
        {Capital, "txtFixed6", "10000", "Auction Fixed (Delivery) holds at most 4 digits before the point"},
    };
    for (const auto& c : cases) {
        // Names the case in each failure, including those reported from within child().
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        std::unique_ptr<QWidget> w;
        if (c.form == Capital) {
            w = std::make_unique<BrokmstNew>();
            leave(child<QLineEdit>(w.get(), "txtClient"), "A1");
            static_cast<BrokmstNew*>(w.get())->LoadRanges();
            // The required boxes get valid values first, so the one overwritten below is the sole
            // reason for a refusal.
            child<QLineEdit>(w.get(), "txtFixed1")->setText("0.05");
            child<QLineEdit>(w.get(), "txtMin1")->setText("0.01");
        } else {
            if (c.form == Older) w = std::make_unique<brokslabold>();
            else w = std::make_unique<brokslab>();
            leave(child<QLineEdit>(w.get(), "Text1"), "A1");
            child<QLineEdit>(w.get(), "Text4")->setText("0.05");
        }
        child<QLineEdit>(w.get(), c.box)->setText(c.text);
        // Created after the client was entered, so that it holds only what the click says.
        ui::Recorder rec;
        child<QPushButton>(w.get(), c.form == Capital ? "cmdSave" : "Command6")->click();
        EXPECT_EQ(rec.texts(), QStringList{c.shown});
        // ERROR_LOG has to be empty as well. The window stops the text before it reaches the
        // database, where a failed save would have left an error row.
        for (const char* table : {"FOBROKSLAB", "FOBROKSLAB_LOG", "ERROR_LOG", "SLABMAST", "SLABMAST_LOG"})
            EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT count(*) FROM %1").arg(t(table))).toInt(), 0) << table;
        // The window keeps what the operator typed, to correct it.
        EXPECT_EQ(child<QLineEdit>(w.get(), c.box)->text(), c.text);
    }
}

TEST_F(BrokerageWindows, FixedBrokOfTwoPointsAndF9WritesNothingAndASavedRateShowsAsTyped) {
    {
        brokslab w;
        w.show();
        w.activateWindow();
        // Key presses and focus need an active window, so the test cannot go on without one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ui::Recorder rec;
        leave(child<QLineEdit>(&w, "Text1"), "A1");
        auto* fixed = child<QLineEdit>(&w, "Text4");
        fixed->setFocus();
        // Real key presses are used because setText would bypass any input restriction on the box.
        QTest::keyClicks(fixed, "1.2.3");
        // F9 is pressed while the cursor is still in the box, so the save has to read the text
        // without waiting for the box to be left.
        QTest::keyClick(&w, Qt::Key_F9);
        EXPECT_EQ(rec.texts(), QStringList{"Fixed Brok is no number: 1.2.3"});
        EXPECT_TRUE(slabs().isEmpty());
        EXPECT_TRUE(rows(QStringLiteral("SELECT ErrorString FROM %1").arg(t("ERROR_LOG"))).isEmpty());
        fixed->clear();
        QTest::keyClicks(fixed, "0.4");
        QTest::keyClick(&w, Qt::Key_F9);
        EXPECT_EQ(rec.texts().last(), "Brokerage Successfully Added");
        // Back on the client in the same window: the rate as typed, not the column's scale.
        leave(child<QLineEdit>(&w, "Text1"), "A1");
        EXPECT_EQ(fixed->text(), "0.4");
        // The minimum was left empty, is stored as 0 and comes back as 0.
        EXPECT_EQ(child<QLineEdit>(&w, "Text5")->text(), "0");
    }
    // Reopened, in either form.
    brokslab again;
    leave(child<QLineEdit>(&again, "Text1"), "A1");
    EXPECT_EQ(child<QLineEdit>(&again, "Text4")->text(), "0.4");
    brokslabold older;
    leave(child<QLineEdit>(&older, "Text1"), "A1");
    EXPECT_EQ(child<QLineEdit>(&older, "Text4")->text(), "0.4");
    // The capital-market master likewise.
    exec(QStringLiteral("INSERT INTO %1 (SLB_STN, SLB_CLIENTCD, SLB_BROKTYPE, SLB_FIXEDBRK, SLB_MINBROK, DATEFR, DATETO) "
                        "VALUES ('NN', 'A1', 'NN', 0.4, 0.05, DATE '2000-04-01', DATE '2050-12-31')")
             .arg(t("SLABMAST")));
    BrokmstNew capital;
    leave(child<QLineEdit>(&capital, "txtClient"), "A1");
    // Leaving the client box does not fill the ranges here; the rates appear after this call.
    capital.LoadRanges();
    EXPECT_EQ(child<QLineEdit>(&capital, "txtFixed1")->text(), "0.4");
    EXPECT_EQ(child<QLineEdit>(&capital, "txtMin1")->text(), "0.05");
}

// The cases share one slab and run in order. The first five must leave it in place, because the
// last one needs it to delete.
TEST_F(BrokerageWindows, DeleteAsksAndSaysWhatHappened) {
    slab("A1", "NN", "01-01-2000", "31-12-2050");
    struct Case {
        bool older;
        const char* code;
        // Answers are queued before the click. An empty client code is refused before the
        // question, so those cases need none.
        QList<ui::Button> answers;
        QStringList shown;
        int left;
    } cases[] = {
        {false, "", {}, {"Client Code is Missing"}, 1},
        {false, "A1", {QMessageBox::No}, {"Are You Sure"}, 1},
        {true, "", {}, {"Client Code is Missing"}, 1},
        {true, "A1", {QMessageBox::No}, {"Are You Sure"}, 1},
        {false, "B1", {QMessageBox::Yes}, {"Are You Sure", "No brokerage slab matches this selection. Nothing was deleted."}, 1},
        {true, "A1", {QMessageBox::Yes}, {"Are You Sure", "Brokerage Details Successfully Deleted"}, 0},
    };
    for (const Case& c : cases) {
        // Both forms share this base class, so one loop can drive either.
        std::unique_ptr<SlabMasterWindow> w;
        if (c.older) w = std::make_unique<brokslabold>();
        else w = std::make_unique<brokslab>();
        ui::Recorder rec;
        for (ui::Button b : c.answers) rec.answer(b);
        // The client is entered with the recorder already running, so the expected texts also
        // prove that a known code brings no message.
        leave(child<QLineEdit>(w.get(), "Text1"), c.code);
        child<QPushButton>(w.get(), "Command5")->click();
        EXPECT_EQ(rec.texts(), c.shown) << c.older << c.code;
        EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT count(*) FROM %1").arg(t("FOBROKSLAB"))).toInt(), c.left);
    }
}

TEST_F(BrokerageWindows, TheClientMasterOpensTheMasterOnItsClient) {
    slab("A1", "NN", "01-04-2024", "31-12-2050");
    QString name, range;
    // Set up before openForClient, which blocks until its window is closed. The texts are copied
    // out because the window no longer exists once that call returns.
    onNextModal([&](QWidget* w) {
        name = child<QLineEdit>(w, "Text2")->text();
        range = child<QComboBox>(w, "Combo5")->currentText();
    });
    brokslab::openForClient(nullptr, "A1");
    EXPECT_EQ(name, "Client A1");
    // The range of the stored slab, not the offered first range, which would start on 01-01-2000.
    EXPECT_EQ(range, "01-04-2024-31-12-2050");
}

TEST_F(BrokerageWindows, CapitalMasterFollowsTheStationAndSaves) {
    BrokmstNew w;
    ui::Recorder rec;
    auto* station = child<QComboBox>(&w, "cboExchange");
    EXPECT_EQ(child<QLineEdit>(&w, "txtStation")->text(), "N");
    leave(child<QLineEdit>(&w, "txtClient"), "A1");
    w.LoadRanges();
    // With nothing stored, this master offers a range from 01-04-2000, three months later than the
    // other master's first range.
    EXPECT_EQ(child<QComboBox>(&w, "cboRange")->currentText(), "01-04-2000-31-12-2050");
    child<QLineEdit>(&w, "txtFixed1")->setText("0.05");
    child<QLineEdit>(&w, "txtMin1")->setText("0.01");
    // Leaving the box is what copies the delivery value on; setting its text alone would not.
    leave(child<QLineEdit>(&w, "txtFixed2"), "0.5");
    leave(child<QLineEdit>(&w, "txtMin2"), "0.05");
    // Trade-to-trade takes the delivery values where it has none.
    EXPECT_EQ(child<QLineEdit>(&w, "txtFixed3")->text(), "0.5");
    EXPECT_EQ(child<QLineEdit>(&w, "txtMin4")->text(), "0.05");
    child<QLineEdit>(&w, "txtFixed3")->clear(), child<QLineEdit>(&w, "txtMin3")->clear();
    child<QLineEdit>(&w, "txtFixed4")->clear(), child<QLineEdit>(&w, "txtMin4")->clear();
    // Another station reloads the list and the boxes.
    choose(station, "BSE");
    EXPECT_EQ(child<QLineEdit>(&w, "txtStation")->text(), "B");
    EXPECT_TRUE(child<QLineEdit>(&w, "txtFixed1")->text().isEmpty());
    child<QLineEdit>(&w, "txtFixed1")->setText("0.05");
    child<QLineEdit>(&w, "txtMin1")->setText("0.01");
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(rec.texts(), QStringList{"Brokerage Saved Successfully"});
    // One row although the form has boxes for several kinds: a kind whose boxes are empty is not
    // written. The delivery values typed earlier are gone with the change of station. The row
    // holds BR where the station box shows B.
    EXPECT_EQ(rows(QStringLiteral("SELECT SLB_STN, SLB_BROKTYPE FROM %1").arg(t("SLABMAST"))), QStringList{"BR|NN"});
    EXPECT_TRUE(child<QLineEdit>(&w, "txtClient")->text().isEmpty());
    // A station without slab kinds is refused.
    choose(station, "SLBM");
    // The successful save emptied the client, so it has to be entered again before the refusal of
    // the exchange can be reached.
    leave(child<QLineEdit>(&w, "txtClient"), "A1");
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(rec.texts().last(), "No brokerage slabs are kept for this exchange.");
}

TEST_F(BrokerageWindows, CopyEmptiesTheTargetForTheNext) {
    slab("A1", "NN", "01-04-2024", "31-12-2050");
    BrokCopy w;
    ui::Recorder rec;
    EXPECT_EQ(child<QComboBox>(&w, "cboExchange")->currentText(), "NFO");
    // Clicked with both boxes empty, which must bring the message and copy nothing.
    child<QPushButton>(&w, "cmdSave")->click();
    child<QLineEdit>(&w, "txtFrom")->setText("A1");
    // Typed in lower case and stored as B1.
    child<QLineEdit>(&w, "txtTo")->setText("b1");
    child<QPushButton>(&w, "cmdSave")->click();
    // The source is not typed again: a copy empties the target box only, so several clients can
    // follow from one source.
    child<QLineEdit>(&w, "txtTo")->setText("C1");
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(rec.texts(), QStringList({"Client Code is Missing!", "Brokerage Successfully Copied", "Brokerage Successfully Copied"}));
    EXPECT_TRUE(child<QLineEdit>(&w, "txtTo")->text().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT SLB_CLIENTCD FROM %1 ORDER BY 1").arg(t("FOBROKSLAB"))), QStringList({"A1", "B1", "C1"}));
}

TEST_F(BrokerageWindows, CheckListShowsTheRowsAndDoesNotGoOn) {
    // Both start with the opposite of the expected result, so the test fails if the dialog never
    // appears.
    int listed = -1;
    bool continueEnabled = true;
    QString heading;
    onNextModal([&](QWidget* w) {
        auto* grid = child<QTableWidget>(w, "grdCheck");
        listed = grid->rowCount();
        heading = grid->horizontalHeaderItem(1)->text();
        continueEnabled = child<QPushButton>(w, "cmdContinue")->isEnabled();
        // The title ends in a blank, and the comparison is exact.
        EXPECT_EQ(w->windowTitle(), "Brokerage Check ");
    });
    const bool cont = brokcheck::show(nullptr, {{"A1", "Brokerage Not Defined"}, {"B1", "Brokerage Not Defined"},
                                                {"C1", "Brokerage Not Defined"}});
    EXPECT_FALSE(cont);
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(heading, "Reason");
    EXPECT_FALSE(continueEnabled);
}

TEST_F(BrokerageWindows, QueryGridKeepsTwentyTwoRowsAtLeast) {
    // 3 slabs are padded to the minimum of 22 rows. 30 slabs exceed it and get 31, so one empty
    // row still follows the last slab.
    for (int n : {3, 30}) {
        // Run again by hand so that the second round does not meet the slabs of the first.
        SetUp();
        // Each slab starts a day later than the one before, since the index refuses a second row
        // of the same identity. Even numbers go to B1 and odd ones to A1.
        for (int i = 0; i < n; ++i) slab(i % 2 ? "A1" : "B1", "NN", QDate(2000, 1, 1).addDays(i).toString("dd-MM-yyyy"), "31-12-2050");
        FOBrokQuery w;
        w.Command2_Click();
        auto* grid = child<QTableWidget>(&w, "grdSlabs");
        EXPECT_EQ(grid->rowCount(), n == 3 ? 22 : 31);
        // Row n - 1 has to be the slab added last: number 2 belongs to B1 and number 29 to A1. The
        // rows therefore follow the from-date and are not grouped by client.
        EXPECT_EQ(kit::cell(grid, n - 1, 1), n % 2 ? "Client B1" : "Client A1");
        EXPECT_TRUE(kit::cell(grid, n, 0).isEmpty());
        // The grid shows four decimals, where the masters show a rate as it was typed.
        EXPECT_EQ(kit::cell(grid, 0, 4), "0.1000");
        EXPECT_EQ(kit::cell(grid, 0, 9), "NFO");
    }
}
