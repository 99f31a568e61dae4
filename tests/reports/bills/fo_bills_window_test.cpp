/*
 * The bills window is driven through its own widgets, found by object name, and checked by what it
 * puts into other boxes, the shared session, its filters and the exported file. Most tests never
 * show the window, so leave() delivers the focus change that makes a box check its text. A
 * recorder collects the messages and must exist before the step that raises one. Picked clients
 * and the print tag live in the session, outside the window, so their clearing is tested too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "bills_fixture.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "reports/bills/FO_BILLS_FRM.h"

namespace {

using billstest::BillSuite;

// The check is EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
// function that returns one.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The event is sent straight to the box, so the test needs no visible window and no real focus.
// Without the processEvents() call the deferred date check would not have run when the test reads
// the text.
void leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
    QApplication::processEvents();  // the date box checks its text once the focus has moved
}

TEST_F(BillSuite, BillsWindowOpensOnAllBillsAndCopiesTheDate) {
    FO_BILLS_FRM w;
    EXPECT_EQ(w.windowTitle(), "F&O Bills Printing");
    // Option8 and Option1 are both checked, so they belong to separate groups of buttons. The bill
    // types tested below are the group of Option8.
    EXPECT_TRUE(child<QRadioButton>(&w, "Option8")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&w, "Option1")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&w, "Text5")->text(), files::programFolder());
    EXPECT_TRUE(child<QLineEdit>(&w, "Text4")->text().isEmpty());
    auto* from = child<QLineEdit>(&w, "Text1");
    // Six digits are read as ddmmyy and written back in full. The result also fills the second
    // date box, which was empty until then.
    from->setText("010421");
    leave(from);
    EXPECT_EQ(from->text(), "01-04-2021");
    EXPECT_EQ(child<QLineEdit>(&w, "Text4")->text(), "01-04-2021");

    const struct {
        const char* option;
        const char* code;
    } types[] = {{"Option3", "FDLY"},  {"Option4", "OPTDLY"},  {"Option5", "FEXP"},
                 {"Option6", "OPEXP"}, {"Option7", "OPTEXAS"}, {"Option8", "ALL"}};
    for (const auto& t : types) {
        child<QRadioButton>(&w, t.option)->setChecked(true);
        EXPECT_EQ(w.billType(), QLatin1String(t.code)) << t.option;
    }
    child<QCheckBox>(&w, "Check1")->setChecked(true);
    EXPECT_EQ(w.filters().tradeBook, "foctrnmast");
}

// Leaving the first client box turns a valid code into upper case and copies it to the second box.
// An unknown code raises one message and leaves the second box at A001.
TEST_F(BillSuite, BillsWindowChecksClientsAndPrintTag) {
    client("A001");
    FO_BILLS_FRM w;
    auto* first = child<QLineEdit>(&w, "Text2");
    first->setText("a001");
    leave(first);
    EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), "A001");
    ui::Recorder rec;
    first->setText("ZZ9");
    leave(first);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, "Invalid Client Code!");
    EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), "A001");

    child<QCheckBox>(&w, "Check2")->click();
    EXPECT_TRUE(common::session().ConsiderPrintTag);
    // The second click clears the flag again; the session outlives this window, and a tag left on
    // would stay set in it.
    child<QCheckBox>(&w, "Check2")->click();
    EXPECT_FALSE(common::session().ConsiderPrintTag);
}

// Each of the three ways out gets its own slot, so that one clearing cannot hide the failure of
// another. close() does not destroy a window on the stack, so slot 3 is filled after it and is
// left for the destructor at the end of the block.
TEST_F(BillSuite, PickedClientsGoWithRefreshAndWithTheWindow) {
    {
        FO_BILLS_FRM w;
        common::session().SelectedParties[0] = "A";
        child<QPushButton>(&w, "Command8")->click();
        EXPECT_TRUE(common::session().SelectedParties[0].isEmpty()) << "Refresh";
        common::session().SelectedParties[15] = "B";
        w.close();
        EXPECT_TRUE(common::session().SelectedParties[15].isEmpty()) << "closed by its frame";
        common::session().SelectedParties[3] = "C";
    }
    EXPECT_TRUE(common::session().SelectedParties[3].isEmpty()) << "destroyed";
}

// Both date boxes are filled by hand because setText() alone does not trigger the copy made on
// leaving the box.
TEST_F(BillSuite, BillsWindowExportsTheChosenBill) {
    twoClientDay();
    FO_BILLS_FRM w;
    child<QLineEdit>(&w, "Text1")->setText(billstest::kDay);
    child<QLineEdit>(&w, "Text4")->setText(billstest::kDay);
    child<QRadioButton>(&w, "Option3")->setChecked(true);
    ui::Recorder rec;
    child<QPushButton>(&w, "Command3")->click();
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, "Mtm Bills Successfully Exported");
    QFile f(home("report.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("FDLY/A-1712"));
    EXPECT_TRUE(text.contains("FDLY/B-1712"));
}

// The keys are sent to a text box, not to the window or a button, to show that they work while the
// user is typing.
TEST_F(BillSuite, FunctionKeysPressTheButtonsThatNameThem) {
    FO_BILLS_FRM w;
    w.show();
    ui::Recorder rec;
    const struct {
        Qt::Key key;
        const char* button;
    } keys[] = {{Qt::Key_F11, "Command1"}, {Qt::Key_F12, "Command2"}, {Qt::Key_F7, "Command3"}};
    for (const auto& k : keys) {
        QApplication::setActiveWindow(&w);  // a viewer shown before took the activation
        // The spy and the timer are both set up before the key press. A modal viewer would hold
        // keyClick() in its own event loop, where the zero timer still fires and closes it; code
        // placed after keyClick() would come too late.
        QSignalSpy pressed(child<QPushButton>(&w, k.button), &QPushButton::clicked);
        // A viewer that opens is closed again at once.
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        QTest::keyClick(child<QLineEdit>(&w, "Text2"), k.key);
        EXPECT_EQ(pressed.count(), 1) << k.button;
    }
}

}  // namespace
