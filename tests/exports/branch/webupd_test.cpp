// The export window driven as an operator does: its defaults, the date boxes, the branch list and
// picker, the runs with a stand-in dump tool, and the refusals.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "branch_fixture.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "exports/branch/SelectBranches.h"
#include "exports/branch/webupd.h"
#include "platform/ui/messages.h"

namespace {

using namespace branchtest;

// Looks a widget up by its object name anywhere below w. The check is EXPECT because an ASSERT
// cannot stand in a function that returns a value, so a null still goes back to the caller; the
// name printed with the failure tells which widget was not found.
template <class T>
T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

class ExportWindow : public BranchSuite {
protected:
    void SetUp() override {
        BranchSuite::SetUp();
        kit::installKeyboard();
        // A stand-in tool: answers --version, appends its --table arguments and the file its
        // output goes to (a temporary name beside the dump, shown without its temporary ending)
        // to a list, and waits while a marker file is there.
        tool_ = QDir(folder()).filePath("fake_dump");
        QFile f(tool_);
        f.open(QIODevice::WriteOnly);
        // The script builds its list and marker names from its own path, so they match tool_ +
        // ".calls" and tool_ + ".slow" in the tests. --version exits before anything is listed and
        // so leaves no line. The output file is read from /proc, and the sed strips the temporary
        // ending: NORTH.DAT.1a2b3c4d.tmp is listed as NORTH.DAT. Listing comes before the wait, so
        // a held dump is already in the list.
        f.write("#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'pg_dump (PostgreSQL) 15.4'; exit 0; fi\n"
                "for a in \"$@\"; do case \"$a\" in --table=*) echo \"$a\" >> \"$0.calls\";; esac; done\n"
                "echo \"into=$(readlink /proc/$$/fd/1 | sed 's/[.][0-9a-f]\\{8\\}[.]tmp$//')\" >> \"$0.calls\"\n"
                "while [ -f \"$0.slow\" ]; do sleep 0.1; done\n");
        // Without the execute bit the script could not be started as a program. f closes at the
        // end of SetUp, before a test body runs; Linux refuses to start a file that is still open
        // for writing.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // One string for each line, in the order the tool wrote them; an empty list when the tool has
    // not dumped since the list was last removed.
    QStringList calls() const {
        QFile f(tool_ + ".calls");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // A missing or empty file gives an empty string, so a comparison fails with a readable message
    // instead of an index out of range.
    static QString lastLine(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QStringList l = QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }
    // Types into a box as a user would: selecting all first makes the keys replace the old text,
    // and moving the focus to next is what sets off the box's check on leaving. The window must be
    // active, or the focus does not move.
    static void leave(QLineEdit* box, const QString& text, QWidget* next) {
        box->setFocus();
        QCoreApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, text);
        next->setFocus();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The text of the date box of each section, in the order of sections(); the tests expect
    // sixteen.
    static QStringList dates(webupd& w) {
        QStringList out;
        for (const Section& s : sections()) out << child<QLineEdit>(&w, s.dateBox)->text();
        return out;
    }
    QString tool_;
};

TEST_F(ExportWindow, OpensWithEverySectionTickedAndTodayInTheDateBoxes) {
    ui::Recorder boxes;
    webupd w;
    EXPECT_EQ(w.windowTitle(), "Incremental Data Export");
    // The list holds one entry but none is chosen yet, so its text is empty and the path box names
    // the folder alone.
    auto* list = child<QComboBox>(&w, "Combo1");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentText(), "");
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), folder());
    int boxesTicked = 0;
    // Check5 is left out of the count because it is the one that starts cleared.
    for (QCheckBox* c : w.findChildren<QCheckBox*>())
        if (c->objectName() != "Check5") boxesTicked += c->isChecked() ? 1 : 0;
    EXPECT_EQ(boxesTicked, 24);
    EXPECT_FALSE(child<QCheckBox>(&w, "Check5")->isChecked());
    // A doubled ampersand is how Qt shows a plain one; a single one would mark the next letter as
    // a shortcut.
    EXPECT_EQ(child<QCheckBox>(&w, "Check4")->text(), "Trades(F&&O)");
    EXPECT_EQ(dates(w), QStringList(16, QDate::currentDate().toString("dd-MM-yyyy")));
    for (const char* off : {"Command4", "Command5", "Command6"}) EXPECT_FALSE(child<QAbstractButton>(&w, off)->isEnabled()) << off;
    // This window is never shown, so isVisible() would be false for every widget; isVisibleTo()
    // tells whether the widget would appear along with the window.
    for (const char* hidden : {"Command3", "Command6"}) EXPECT_FALSE(child<QWidget>(&w, hidden)->isVisibleTo(&w)) << hidden;
    EXPECT_NE(child<QAction>(&w, "mnuPathSetting"), nullptr);
    // Choosing a group names its file in the export folder.
    list->setCurrentIndex(0);
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), QDir(folder()).filePath("All.DAT"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A folder stored in PARA takes the place of folder(): '/srv/branch/' with NORTH chosen gives
    // /srv/branch/NORTH.DAT, without a doubled slash.
    sql("UPDATE " + t("PARA") + " SET BGLOBALFOLDER = '/srv/branch/'");
    webupd stored;
    stored.setBranches({"NORTH"});
    child<QComboBox>(&stored, "Combo1")->setCurrentIndex(0);
    sql("UPDATE " + t("PARA") + " SET BGLOBALFOLDER = NULL");
    EXPECT_EQ(child<QLineEdit>(&stored, "Text2")->text(), "/srv/branch/NORTH.DAT");
}

TEST_F(ExportWindow, AFailedLoadShowsTheErrorAndOpensNoWindow) {
    // Renaming the column makes the load fail in the database itself; it gets its name back before
    // the second open, which must succeed.
    sql("ALTER TABLE " + t("PARA") + " RENAME COLUMN BGLOBALFOLDER TO BGLOBALFOLDER_X");
    ui::Recorder boxes;
    EXPECT_EQ(webupd::open(nullptr), nullptr);
    EXPECT_EQ(boxes.texts().size(), 1);
    sql("ALTER TABLE " + t("PARA") + " RENAME COLUMN BGLOBALFOLDER_X TO BGLOBALFOLDER");
    // No event loop runs here, so whatever was left to deleteLater is destroyed only when these
    // events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    webupd* w = webupd::open(nullptr);
    ASSERT_NE(w, nullptr);
    kit::closeWindow(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ExportWindow, TheMasterDateFillsTheOthersAndEachBoxIsChecked) {
    ui::Recorder boxes;
    webupd w;
    w.show();
    w.activateWindow();
    // Focus events reach only an active window, and the checks on leaving a box depend on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* master = child<QLineEdit>(&w, "Text1");
    auto* demat = child<QLineEdit>(&w, "Text3");
    // Six digits are read as day, month and two-digit year: 010423 becomes 01-04-2023.
    leave(master, "010423", demat);
    EXPECT_EQ(dates(w), QStringList(16, "01-04-2023"));
    // Each keystroke is copied; leaving shows "Invalid Date" and keeps the focus.
    leave(master, "31-02-2023", child<QCheckBox>(&w, "Check1"));
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid Date"});
    EXPECT_TRUE(master->hasFocus());
    // The copy was made while typing, before the check, so the other box holds the refused date
    // too.
    EXPECT_EQ(child<QLineEdit>(&w, "Text4")->text(), "31-02-2023");
    // Another box changes alone and is checked; the Difference Bills box is not.
    boxes.clear();
    // The master gets a real date again first; otherwise leaving it would show the message and
    // take the focus back.
    leave(master, "01-04-2023", demat);
    leave(demat, "020423", child<QLineEdit>(&w, "Text5"));
    EXPECT_EQ(demat->text(), "02-04-2023");
    EXPECT_EQ(master->text(), "01-04-2023");
    leave(child<QLineEdit>(&w, "Text4"), "99", child<QLineEdit>(&w, "Text5"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(ExportWindow, ThePickerFillsTheBranchList) {
    SelectBranches picker(branchGroups(db()));
    auto* grid = child<QTableWidget>(&picker, "Grid1");
    ASSERT_EQ(grid->rowCount(), 3);  // NORTH, S1 and one empty row
    EXPECT_EQ(grid->item(0, 0)->text(), "NORTH");
    EXPECT_EQ(picker.ticked(), QStringList({"NORTH", "S1"}));
    auto* all = child<QCheckBox>(&picker, "Check1");
    // Ticking before clearing makes sure that the box changes state, as setChecked() signals
    // nothing when the state stays the same.
    all->setChecked(true);
    all->setChecked(false);
    EXPECT_TRUE(picker.ticked().isEmpty());
    // The ticks are in the third column; row 1 is S1.
    grid->item(1, 2)->setCheckState(Qt::Checked);
    EXPECT_EQ(picker.ticked(), QStringList{"S1"});
    child<QAbstractButton>(&picker, "Command2")->click();
    EXPECT_EQ(picker.result(), QDialog::Rejected);

    webupd w;
    // An empty choice stands for all branches: the list falls back to the single entry "All",
    // already chosen.
    w.setBranches({});
    EXPECT_EQ(child<QComboBox>(&w, "Combo1")->count(), 1);
    EXPECT_EQ(child<QComboBox>(&w, "Combo1")->currentText(), "All");
    w.setBranches({"NORTH", "S1"});
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), QDir(folder()).filePath("All.DAT"));
}

TEST_F(ExportWindow, UpdateDumpsTheGroupAndEnablesTheOtherButtons) {
    ui::Recorder boxes;
    webupd w;
    w.dumpProgram = tool_;
    const QStringList before = master();
    // Refusals change nothing.
    w.Update();
    // With a group chosen the branch check passes, so the emptied path is what stops the second
    // run.
    child<QComboBox>(&w, "Combo1")->setCurrentIndex(0);
    child<QLineEdit>(&w, "Text2")->clear();
    w.Update();
    EXPECT_EQ(boxes.texts(), QStringList({"Branch selection is Mandatory!", "Export File Path Missing"}));
    EXPECT_EQ(master(), before);

    boxes.clear();
    w.setBranches({"NORTH", "S1"});
    w.BatchUpdate();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    // One dump for each group, in list order, each into its own file. No --table line appears, so
    // these dumps were given no table arguments.
    EXPECT_EQ(calls(), QStringList({"into=" + QDir(folder()).filePath("NORTH.DAT"), "into=" + QDir(folder()).filePath("S1.DAT")}));
    EXPECT_EQ(lastLine(QDir(folder()).filePath("NORTH.LOG")), "Export terminated successfully");
    EXPECT_EQ(child<QLabel>(&w, "Label12")->text(), "SETTFILE");
    EXPECT_TRUE(child<QAbstractButton>(&w, "Command4")->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>(&w, "Command5")->isEnabled());
    EXPECT_EQ(values("PARTYMSTEXP", "PAR_CODE"), QStringList({"BANK", "C2"}));

    // With one group shown the batch runs it alone.
    QFile::remove(tool_ + ".calls");
    child<QComboBox>(&w, "Combo1")->setCurrentIndex(0);
    w.BatchUpdate();
    EXPECT_EQ(calls(), QStringList{"into=" + QDir(folder()).filePath("NORTH.DAT")});
}

TEST_F(ExportWindow, AFailedDumpSaysWhyAndLeavesTheButtonsOff) {
    ui::Recorder boxes;
    webupd w;
    w.setBranches({"NORTH"});
    child<QComboBox>(&w, "Combo1")->setCurrentIndex(0);
    child<QLineEdit>(&w, "Text2")->setText("/nonexistent/folder/NORTH.DAT");
    EXPECT_FALSE(w.Update());
    // ASSERT, because the next lines index the first message.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("The export of NORTH failed: ")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains("NORTH.LOG"));
    EXPECT_FALSE(child<QAbstractButton>(&w, "Command4")->isEnabled());
    // The log is in folder() although the dump was aimed at a folder that does not exist, so the
    // reason can still be read.
    EXPECT_TRUE(lastLine(QDir(folder()).filePath("NORTH.LOG")).startsWith("Export terminated unsuccessfully: "));

    // An unsafe group code names no file.
    boxes.clear();
    // Joined to the export folder, this code would lead to up.DAT in the folder above it.
    w.setBranches({"../up"});
    child<QComboBox>(&w, "Combo1")->setCurrentIndex(0);
    EXPECT_FALSE(w.Update());
    EXPECT_EQ(boxes.texts(), QStringList{"The branch group \"../up\" cannot name a file."});
}

TEST_F(ExportWindow, ExportOnlyAndTheFinancialDumpRunBesideTheWindow) {
    ui::Recorder boxes;
    webupd w;
    w.dumpProgram = tool_;
    child<QLineEdit>(&w, "Text2")->clear();
    // No group has been chosen here, and the path is still the only thing refused.
    w.ExportOnly();
    EXPECT_EQ(boxes.texts(), QStringList{"Export File Path Missing"});
    boxes.clear();

    const QString file = QDir(folder()).filePath("X.DAT");
    child<QLineEdit>(&w, "Text2")->setText(file);
    // The marker must be there before the dump starts, so that the dump is surely still running
    // when the next two calls are made.
    QFile marker(tool_ + ".slow");
    marker.open(QIODevice::WriteOnly);
    marker.close();
    w.ExportOnly();
    ASSERT_NE(w.backgroundDump(), nullptr);
    EXPECT_TRUE(w.backgroundDump()->running());
    // A second dump while one runs is refused.
    w.ExportOnly();
    w.Update();
    EXPECT_EQ(boxes.texts(), QStringList(2, "A dump is still being written. Wait for it to end."));
    // The spy is in place before the marker goes, so the end of the job cannot be missed; wait()
    // then runs the event loop for up to ten seconds.
    QSignalSpy spy(w.backgroundDump(), &DumpJob::finished);
    QFile::remove(tool_ + ".slow");
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(lastLine(QDir(folder()).filePath("EXPORT.LOG")), "Export terminated successfully");

    QString viewed;
    // Stands in for the log viewer and only notes the path that ViewLog hands over.
    kit::registerOpener("OpenAndExporeFile", [&viewed](QWidget*, const QVariantMap& in) {
        viewed = in.value("path").toString();
        return QVariant(true);
    });
    w.ViewLog();
    EXPECT_EQ(viewed, QDir(folder()).filePath("EXPORT.LOG"));

    QFile::remove(tool_ + ".calls");
    child<QLineEdit>(&w, "Text2")->setText(folder());
    w.FinancialAndVoucher();
    // backgroundDump() is asked again after the start, so that the spy follows the job just begun.
    QSignalSpy fin(w.backgroundDump(), &DumpJob::finished);
    ASSERT_TRUE(fin.wait(10000));
    // pg_dump takes a quoted name literally, so the schema must be in the exact case the database
    // holds.
    const QString schema = "\"" + common::exportSchema().toLower() + "\"";
    EXPECT_EQ(calls(), QStringList({"--table=" + schema + ".\"fullfin\"", "--table=" + schema + ".\"fullvou\"",
                                    "into=" + QDir(folder()).filePath("fullfin.DAT")}));
    EXPECT_EQ(lastLine(QDir(folder()).filePath("fin.LOG")), "Export terminated successfully");
    // Still the two refusals from the first dump; the later steps added no message.
    EXPECT_TRUE(boxes.texts().size() == 2) << boxes.texts().join('|').toStdString();
}

}  // namespace
