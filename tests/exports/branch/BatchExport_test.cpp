// The "Branch Text File" window as an operator drives it: its controls and defaults, the keys,
// the date boxes and the refusals at Export, and a run from F7 to its closing message.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/db_helpers.h"
#include "common/window/keys.h"
#include "exports/branch/BatchExport.h"
#include "platform/ui/messages.h"
#include "reports/queries/queries_fixture.h"

namespace {

using namespace querytest;

// Each test builds a BatchExport over a seeded database and reaches its widgets by object name
// through child, so renaming a control breaks the tests. A ui::Recorder made ahead of the window
// collects the message boxes, whose texts and titles are then compared. SetUp fixes the financial
// year and seeds two branches, from which the expected combo entries and year-bound date defaults
// follow. Tests that press keys or check focus call show first, since both need an active window.
template <class T>
T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    // A fatal ASSERT_ cannot stand in a function that returns a value, so a missing control is
    // reported by name and null still reaches the caller.
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

class BatchExportWindow : public QuerySuite {
protected:
    void SetUp() override {
        QuerySuite::SetUp();
        kit::installKeyboard();
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(out_.isValid());
        qputenv("VELMORA_HOME", home_.path().toLocal8Bit());
        common::session().FinYearFrom = QDate(2026, 4, 1);
        common::session().FinYearTo = QDate(2027, 3, 31);
        // HO goes in before B1, so the expected list B1, HO, All also proves that the combo sorts
        // the codes and puts All last.
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE) VALUES ('HO'), ('B1')");
        client("A");
        trade({.client = "A"});
    }
    static void show(QWidget& w) {
        w.show();
        w.activateWindow();
        // On failure this leaves only the helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QTemporaryDir home_, out_;
};

TEST_F(BatchExportWindow, OpensWithItsControlsAndDefaults) {
    ui::Recorder boxes;
    BatchExport w;
    EXPECT_EQ(w.windowTitle(), "Branch Text File");
    auto* branches = child<QComboBox>(&w, "Combo1");
    QStringList list;
    for (int i = 0; i < branches->count(); ++i) list << branches->itemText(i);
    EXPECT_EQ(list, QStringList({"B1", "HO", "All"}));
    EXPECT_EQ(branches->currentText(), "");
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), "");
    EXPECT_TRUE(child<QRadioButton>(&w, "Option1")->isChecked());
    EXPECT_EQ(child<QRadioButton>(&w, "Option3")->text(), "ClientWise");
    // Check1 to Check11 start ticked and Check12 clear, so "Ignore BF/CF" and "Include BF/CF" open
    // as opposites.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(child<QCheckBox>(&w, QStringLiteral("Check%1").arg(i))->isChecked(), i != 12) << i;
    EXPECT_EQ(child<QCheckBox>(&w, "Check2")->text(), "Ignore BF/CF");
    EXPECT_EQ(child<QCheckBox>(&w, "Check12")->text(), "Include BF/CF");
    const QString today = common::GetServerDateText();
    const struct {
        const char* box;
        QString text;
    } dates[] = {{"Text5", "01-04-2026"}, {"Text13", "31-03-2027"}, {"Text6", "31-03-2027"}, {"Text2", today},
                 {"Text3", today},        {"Text4", today},        {"Text10", today},       {"Text11", today},
                 {"Text12", today},       {"Text14", today},       {"Text7", ""}};
    for (const auto& d : dates) EXPECT_EQ(child<QLineEdit>(&w, d.box)->text(), d.text) << d.box;
    EXPECT_EQ(child<QLabel>(&w, "Label17")->text(), "");
    EXPECT_EQ(child<QPushButton>(&w, "Command1")->text(), "Export(F7)");
    EXPECT_EQ(child<QPushButton>(&w, "Command2")->text(), "Exit(Esc)");
    EXPECT_EQ(child<QAction>(&w, "mnuExport")->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_NE(child<QAction>(&w, "mnuExit"), nullptr);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(BatchExportWindow, ExportRefusesAnImpossibleDateInAnyBoxAndAMissingFolder) {
    ui::Recorder boxes;
    BatchExport w;
    show(w);
    // The daily MTM box is checked at Export like the others.
    for (const char* name : {"Text3", "Text5", "Text7"}) {
        boxes.clear();
        auto* box = child<QLineEdit>(&w, name);
        // Put back at the end of the pass, so that one box at a time is wrong and the focus check
        // points at it.
        const QString before = box->text();
        // Well formed but impossible: February 2026 ends on the 28th.
        box->setText("31-02-2026");
        child<QLineEdit>(&w, "Text1")->setText(out_.path());
        QTest::keyClick(&w, Qt::Key_F7);
        EXPECT_EQ(boxes.texts(), QStringList{"Invalid Date"}) << name;
        EXPECT_TRUE(box->hasFocus()) << name;
        box->setText(before);
    }
    // A refused export must not leave even an empty dated folder behind.
    EXPECT_TRUE(QDir(out_.path()).isEmpty());

    boxes.clear();
    child<QLineEdit>(&w, "Text1")->setText(QDir(out_.path()).filePath("nowhere"));
    child<QPushButton>(&w, "Command1")->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Specified Path Does not Exist!"});
    EXPECT_EQ(boxes.shown().front().title, "Validate");
    EXPECT_TRUE(child<QLineEdit>(&w, "Text1")->hasFocus());
}

TEST_F(BatchExportWindow, F7RunsTheChosenLayoutAndEscCloses) {
    ui::Recorder boxes;
    // Made on the heap because WA_DeleteOnClose deletes it; the QPointer turns null when that
    // happens.
    auto* w = new BatchExport;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<BatchExport> alive(w);
    show(*w);
    for (QLineEdit* b : w->findChildren<QLineEdit*>())
        if (b->objectName() != "Text1" && b->objectName() != "Text5" && b->objectName() != "Text13") b->setText(kDay);
    child<QLineEdit>(w, "Text5")->setText("01-12-2026");
    child<QLineEdit>(w, "Text13")->setText("31-12-2026");
    child<QLineEdit>(w, "Text1")->setText(out_.path());
    // Must follow the loop above: findChildren is recursive and also finds the editable combo's
    // inner line edit, which the loop fills with kDay.
    child<QComboBox>(w, "Combo1")->setEditText("B1");
    child<QRadioButton>(w, "Option2")->setChecked(true);
    QTest::keyClick(w, Qt::Key_F7);
    // Read straight after the key press, so the export has to finish within the F7 handler.
    EXPECT_EQ(boxes.texts(), QStringList{"Batch Export Completed Successfully"});
    EXPECT_EQ(boxes.shown().front().title, "Message");
    const QDir folder(QDir(out_.path()).filePath(common::GetServerDateText() + "/B1"));
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 10);
    EXPECT_EQ(child<QLabel>(w, "Label17")->text(), "");

    QTest::keyClick(w, Qt::Key_Escape);
    // Closing only queues the deletion, and no event loop runs here to carry it out; without this
    // call the window would still be alive at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

}  // namespace
