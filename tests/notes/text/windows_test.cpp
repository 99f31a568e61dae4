// The contract-note windows headless: their refusals, function keys, the print script started
// once, and the boxes left as the operator typed them.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "notes/text/Contfo_Cust.h"
#include "notes/text/contfo.h"
#include "notes_fixture.h"
#include "platform/ui/messages.h"

namespace {

using namespace notestest;

// Drives the windows with key presses and reads back their boxes, their messages and the report
// they write. The print script is a single command that adds a line to printed.log, so the lines
// in that log tell how often a window started it.
class Windows : public NotesSuite {
protected:
    // The base SetUp comes first, so that the session values set here are the ones the test sees.
    // The log is removed to start the count from zero, and the exchange XYZ is one that the
    // window's list lacks.
    void SetUp() override {
        NotesSuite::SetUp();
        common::session().exchange = QStringLiteral("XYZ");
        common::session().CompanyName = QStringLiteral("BZQ Securities");
        common::session().CompanyPrefix = QStringLiteral("BZQ");
        QFile::remove(printedLog());
        QFile script(QDir(files::programFolder()).filePath("printcont.sh"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The log's name is relative, so it lands where printedLog looks only if the script is
        // started in the program folder.
        script.write("echo printed >> printed.log\n");
    }
    // Looks up a box by type and name, and fails with that name if there is no such box.
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString printedLog() { return QDir(files::programFolder()).filePath("printed.log"); }
    // The times the print script ran, once it has had time to run.
    static int printed(int expected) {
        // Waits up to two seconds, 100 turns of 20 ms, for the expected lines, then another 100
        // ms, so that one print too many is counted as well.
        for (int i = 0; i < 100 && readFile(printedLog()).count('\n') < expected; ++i) QTest::qWait(20);
        QTest::qWait(100);
        return static_cast<int>(readFile(printedLog()).count('\n'));
    }
    // The tests check and move the keyboard focus, which needs an active window.
    static void show(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST_F(Windows, ContractNoteWindowRefusesAndKeepsWhatWasTyped) {
    client("C1", "Alpha Traders");
    client("C2", "Beta & Co");
    trade({.client = "C1"});
    // Records the message boxes and gives the answers queued with answer, so no box waits for an
    // operator.
    ui::Recorder boxes;
    contfo w;
    show(w);
    EXPECT_EQ(w.windowTitle(), "Contract Note(F&O)");
    auto* exchange = child<QComboBox>(&w, "Combo6");
    EXPECT_EQ(exchange->currentIndex(), 0) << "a toolbar exchange the list lacks leaves its first entry";
    EXPECT_EQ(exchange->itemText(exchange->count() - 1), "NFO");
    EXPECT_EQ(child<QComboBox>(&w, "Combo3")->currentText(), "E");
    EXPECT_EQ(child<QComboBox>(&w, "Combo4")->currentText(), "All");

    auto* from = child<QLineEdit>(&w, "Text1");
    auto* to = child<QLineEdit>(&w, "Text4");
    auto* client1 = child<QLineEdit>(&w, "Text2");
    auto* client2 = child<QLineEdit>(&w, "Text3");
    from->clear();
    QTest::keyClick(&w, Qt::Key_F11);
    EXPECT_EQ(boxes.texts(), QStringList{"Enter Trade Date"});
    EXPECT_EQ(boxes.shown().back().title, "Contract Note(F&O)");
    EXPECT_TRUE(from->hasFocus());

    QTest::keyClicks(from, "030613");
    // Leaving the box triggers the work: as the focus moves on, From gets its dashes and To takes
    // over the date.
    client1->setFocus();
    EXPECT_EQ(from->text(), "03-06-2013");
    EXPECT_EQ(to->text(), "03-06-2013");
    // Five digits get their dashes but make no date: "To" keeps its own.
    from->clear();
    from->setFocus();
    QTest::keyClicks(from, "01042");
    client1->setFocus();
    EXPECT_EQ(from->text(), "01-04-2");
    EXPECT_EQ(to->text(), "03-06-2013");
    // A full date again, as the steps below use it.
    from->setText("03-06-2013");
    QTest::keyClicks(client1, "nobody");
    client2->setFocus();
    EXPECT_EQ(client1->text(), "NOBODY");
    EXPECT_EQ(boxes.texts().last(), "Invalid Client Code!");
    EXPECT_TRUE(client1->hasFocus());
    client1->setText("C1");
    client2->setFocus();
    EXPECT_EQ(client2->text(), "C1");
    client2->setText("C2");

    // View with numbering: the answer Yes runs the reference layout, which prints once.
    boxes.clear();
    child<QCheckBox>(&w, "Check1")->setChecked(true);
    child<QComboBox>(&w, "Combo1")->setEditText("HO");
    exchange->setCurrentText("NFO");
    // Queued before the key press, because the question comes up while the key is being handled.
    boxes.answer(QMessageBox::Yes);
    QTest::keyClick(&w, Qt::Key_F11);
    EXPECT_EQ(boxes.texts(), (QStringList{"Contract Note Generated Successfully. Want to View? ", "Contract Notes  Genrated"}));
    // The range is C1 to C2 but only C1 has a trade, so one number is given.
    EXPECT_EQ(rows("SELECT PARTY_CD, CONTNO FROM " + t("FOPARTYCONT")), QStringList{"C1|NSE/FO1"});
    EXPECT_TRUE(fileLines(reportPath()).join('\n').contains("Alpha Traders"));
    EXPECT_EQ(printed(1), 1);
    EXPECT_EQ(from->text(), "03-06-2013");
    EXPECT_EQ(client1->text(), "C1");
    EXPECT_EQ(client2->text(), "C2");
    EXPECT_EQ(child<QComboBox>(&w, "Combo1")->currentText(), "HO") << "the boxes hold what was typed";

    // Dos Print for this company writes the generic note and prints it; Export only writes it.
    boxes.clear();
    child<QCheckBox>(&w, "Check1")->setChecked(false);
    auto* dosPrint = w.findChild<QAction*>("mnuDosPrint");
    ASSERT_NE(dosPrint, nullptr);
    EXPECT_EQ(dosPrint->shortcut(), QKeySequence(Qt::Key_F12));
    dosPrint->trigger();
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The log is not cleared between steps, so this counts the first print too; after the export
    // below it must still be 2.
    EXPECT_EQ(printed(2), 2);
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList{"F&O Contract Note Exported"});
    EXPECT_EQ(printed(2), 2);

    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Windows, TheSignatoryLayoutNumbersWritesAndPrintsItself) {
    // Only the prefix changes and the name stays BZQ Securities, so the prefix alone brings up the
    // other layout.
    common::session().CompanyPrefix = QStringLiteral("MRD");
    client("C1", "Alpha Traders");
    trade({.client = "C1"});
    ui::Recorder boxes;
    contfo w;
    show(w);
    child<QLineEdit>(&w, "Text1")->setText("03-06-2013");
    child<QComboBox>(&w, "Combo6")->setCurrentText("NFO");
    child<QCheckBox>(&w, "Check1")->setChecked(true);
    boxes.answer(QMessageBox::Yes);
    QTest::keyClick(&w, Qt::Key_F11);
    EXPECT_EQ(boxes.texts(), (QStringList{"Contract Note Generated Successfully. Want to View? ", "Contract Notes  Genrated"}));
    EXPECT_EQ(rows("SELECT CONTNO FROM " + t("FOPARTYCONT")), QStringList{"NSE/FO1"});
    EXPECT_TRUE(fileLines(reportPath()).join('\n').contains("Auth Signatory"));
    EXPECT_EQ(printed(1), 1);
}

// The date is checked first, then the client, and each refusal puts the focus in the box that
// lacks its value. The date is filled in before the second key press, as otherwise the client
// check would not be reached.
TEST_F(Windows, CustodianWindowAsksForDateAndClient) {
    ui::Recorder boxes;
    Contfo_Cust w;
    show(w);
    EXPECT_EQ(w.windowTitle(), "Custodian Contract Note Printing");
    auto* date = child<QLineEdit>(&w, "Text2");
    auto* code = child<QLineEdit>(&w, "Text1");
    date->clear();
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(boxes.texts(), QStringList{"Trade Date is Missing!"});
    EXPECT_TRUE(date->hasFocus());
    date->setText("03-06-2013");
    QTest::keyClick(&w, Qt::Key_F11);
    EXPECT_EQ(boxes.texts().last(), "Client Code is missing");
    EXPECT_TRUE(code->hasFocus());
    // F8 fills the grid: at least ten rows, empty for a day without numbers.
    QTest::keyClick(&w, Qt::Key_F8);
    EXPECT_EQ(w.findChild<QTableWidget*>("Grid1")->rowCount(), 10);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
