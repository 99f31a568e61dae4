// The four utility windows by their controls: what they preset, what Proceed, Save and the
// removal write, and what they say; and how the maintenance windows close inside the main window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/date_box.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "trades/entry/entry_fixture.h"
#include "trades/utilities/FOAdjustment.h"
#include "trades/utilities/FOClose.h"
#include "trades/utilities/FOSymbolChng.h"
#include "trades/utilities/backup.h"
#include "trades/utilities/contdlt.h"
#include "trades/utilities/cruser.h"
#include "trades/utilities/dup.h"
#include "trades/utilities/expupdate.h"
#include "trades/utilities/querybld.h"
#include "trades/utilities/reverse_code.h"
#include "trades/utilities/tmid.h"
#include "trades/utilities/trxndlt.h"

using entrytest::kDay;

namespace {

// Finds a control by its object name and its type, at any depth below the window. A control that
// is missing or of another type fails the test with its name. The check is an EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// setText replaces the whole content at once and sends no key events, so what a window does on
// single keys is not exercised here.
void typeInto(QWidget* w, const char* name, const QString& text) { child<QLineEdit>(w, name)->setText(text); }
// click() runs the button's slots before it returns, so messages and rows can be checked on the
// next line. On a disabled button it does nothing.
void click(QWidget* w, const char* name) { child<QPushButton>(w, name)->click(); }

// Each test starts with NFO as the session's exchange, which the adjustment window shows in
// Combo4.
class UtilityWindows : public entrytest::EntrySuite {
protected:
    void SetUp() override {
        EntrySuite::SetUp();
        common::session().exchange = QStringLiteral("NFO");
        common::session().LoginUserId = QStringLiteral("ADMIN");
        // The tests compare the full content of these two tables, and the reverse code list must
        // start with its blank row alone.
        for (const char* table : {"FOREVERSE_CODE", "TMID"}) sql("DELETE FROM " + t(table));
    }
};

}  // namespace

TEST_F(UtilityWindows, AdjustmentPresetsRefusesAndRuns) {
    ui::Recorder boxes;
    // ABC comes twice and after XYZ, so a count of 2 with ABC first shows that the list drops
    // repeats and is sorted.
    for (const char* symbol : {"XYZ", "ABC", "ABC"})
        sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, SYMBOL, EXPIRYDATE) VALUES ('C', ?, ?)", {QString::fromLatin1(symbol), kDay});
    // One open future of 10, traded the day before kDay (14-12-2026 for a kDay of 15-12-2026) and
    // expiring on 29-12-2026: the position the adjustment works on. It names no ROWSOURCE, so the
    // ADJUST counts below leave it out.
    sql("INSERT INTO " + t("SLBTRNMAST") + " (TRADE_DATE, CLIENTCODE, SECURITYNAME, INSTRUMENT_TYPE, SYMBOL, OPTIONTYPE, EXPIRYDATE, TRN_QTY, EXCHANGE) "
        "VALUES (?, 'A', 'FUTSTKABC29DEC2026', 'FUTSTK', 'ABC', 'FX', '2026-12-29', 10, 'NFO')",
        {kDay.addDays(-1)});
    FOAdjustment w;
    EXPECT_EQ(w.windowTitle(), "Adjustment on F&O COntracts");
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), common::dateText(kit::today()));
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), common::dateText(kit::today().addDays(1)));
    QComboBox* symbol = child<QComboBox>(&w, "Combo3");
    EXPECT_EQ(symbol->count(), 2);
    EXPECT_EQ(symbol->itemText(0), "ABC");
    EXPECT_EQ(child<QComboBox>(&w, "Combo4")->currentText(), "NFO");
    // No symbol is chosen yet, so the run stops at the message.
    click(&w, "Command1");
    EXPECT_EQ(boxes.texts(), QStringList{"Select the Instrument Name!"});
    typeInto(&w, "Text1", common::dateText(kDay));
    typeInto(&w, "Text2", common::dateText(kDay.addDays(1)));
    symbol->setCurrentText("ABC");
    child<QComboBox>(&w, "Combo1")->setCurrentText("Add");
    child<QComboBox>(&w, "Combo2")->setCurrentText("Add");
    // The recorder keeps adding to its list, so it is emptied before each run whose messages are
    // compared as a whole.
    boxes.clear();
    click(&w, "Command1");
    EXPECT_EQ(boxes.texts(), QStringList{"Contract Adjustment Completed Successfully"});
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE ROWSOURCE = 'ADJUST'").toInt(), 2);
    // With Check1 ticked the same button takes the adjustment back: both ADJUST rows go.
    child<QCheckBox>(&w, "Check1")->setChecked(true);
    boxes.clear();
    click(&w, "Command1");
    EXPECT_EQ(boxes.texts(), QStringList{"Contract Adjustment Successfully Cancelled!"});
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE ROWSOURCE = 'ADJUST'").toInt(), 0);
}

TEST_F(UtilityWindows, ReverseCodeSavesAndListsTheExchange) {
    ui::Recorder boxes;
    reverse_code w;
    EXPECT_EQ(w.windowTitle(), "Reverse Code Utility");
    QTableWidget* grid = child<QTableWidget>(&w, "va1");
    EXPECT_EQ(grid->rowCount(), 1);
    // The same code is saved twice. The first pass inserts A1 with R1, the second updates it to
    // R2, so the list holds one stored row and the blank one. Both boxes are filled on each pass
    // because a save empties them.
    for (const char* reverse : {"R1", "R2"}) {
        typeInto(&w, "Text1", "A1");
        typeInto(&w, "Text2", QString::fromLatin1(reverse));
        click(&w, "Command1");
    }
    EXPECT_EQ(boxes.texts(), (QStringList{"Successfully Save", "Successfully Updated "}));
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 1)->text(), "R2");
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), "");
    // Typing into the list checks a code against every exchange, once a cell has been clicked,
    // and saves nothing.
    boxes.clear();
    // The check runs when the current cell is left, so the cursor has to stand on the cell before
    // it moves away. setCurrentCell does not emit cellClicked, so this first move finds the check
    // still off.
    grid->setCurrentCell(1, 0);
    grid->setItem(1, 0, new QTableWidgetItem("a1"));
    grid->setCurrentCell(1, 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
    emit grid->cellClicked(1, 0);
    grid->setCurrentCell(1, 0);
    grid->setCurrentCell(1, 1);
    // The typed a1 counts as the stored A1 whatever the case. The cell is emptied and the cursor
    // is put back on it.
    EXPECT_EQ(boxes.texts(), QStringList{"Code Alrady Exist!"});
    EXPECT_EQ(grid->item(1, 0)->text(), "");
    EXPECT_EQ(grid->currentColumn(), 0);
    grid->setItem(1, 0, new QTableWidgetItem("b1"));
    grid->setCurrentCell(1, 2);
    // A code not yet stored is accepted, and the cursor goes to column 1 even though column 2 was
    // asked for.
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(rows("SELECT CODE FROM " + t("FOREVERSE_CODE")), QStringList{"A1"});
    // A1 was saved under the exchange chosen before, so under SLB only the blank row is left.
    child<QComboBox>(&w, "Combo1")->setCurrentText("SLB");
    EXPECT_EQ(grid->rowCount(), 1);
}

TEST_F(UtilityWindows, MemberIdSavesUnderTheTypedExchange) {
    ui::Recorder boxes;
    tmid w;
    EXPECT_EQ(w.windowTitle(), "TM ");
    EXPECT_EQ(child<QComboBox>(&w, "Combo1")->currentText(), "MFO");
    // Eight digits is the longest id accepted. The nine digits typed next are refused, and no row
    // is written for C2.
    typeInto(&w, "Text1", "12345678");
    typeInto(&w, "Text2", "C1");
    click(&w, "Command1");
    typeInto(&w, "Text1", "123456789");
    typeInto(&w, "Text2", "C2");
    click(&w, "Command1");
    EXPECT_EQ(boxes.texts(), (QStringList{"Successfully Save", "TM ID must be a number of up to eight digits!"}));
    EXPECT_EQ(rows("SELECT TMID, CODE, EXCHANGE FROM " + t("TMID")), QStringList{"12345678|C1|MFO"});
}

TEST_F(UtilityWindows, DuplicateRemovalAsksFirst) {
    // Two equal rows expiring on 20-12-2026, inside the range that starts at 15-12-2026. The
    // removal must leave one of them.
    for (int i = 0; i < 2; ++i)
        sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, EXPIRYDATE, EXCHANGE) VALUES ('C1', ?, 'NFO')", {kDay.addDays(5)});
    ui::Recorder boxes;
    class dup w;  // the class, not the POSIX function of the same name
    EXPECT_EQ(w.windowTitle(), "Delete Duplicate Data");
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), common::dateText(kit::today()));
    typeInto(&w, "Text1", common::dateText(kDay));
    click(&w, "Command2");  // no option chosen
    EXPECT_TRUE(boxes.texts().isEmpty());
    child<QRadioButton>(&w, "Option1")->setChecked(true);
    // The No serves one question only: the first click keeps both rows, and the second asks again
    // and deletes. The boxes are therefore question, question, result, which is why the result is
    // read at index 2.
    boxes.answer(QMessageBox::No);
    click(&w, "Command2");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("CONTRACTS")).toInt(), 2);
    click(&w, "Command2");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("CONTRACTS")).toInt(), 1);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].title, "Confirm");
    EXPECT_EQ(boxes.shown()[0].text, "Delete the duplicate rows of Contract of NFO expiring on or after 15-12-2026?");
    EXPECT_EQ(boxes.shown()[2].text, " Contracts Deleted");
}

// The file's name takes the day and time from the clock the program's date comes from (the
// server's, in the installation's zone), not the workstation's: here the session's zone is half a
// day away from the workstation's.
TEST_F(UtilityWindows, BackupWritesTheDumpAndSaysWhere) {
    ui::Recorder boxes;
    QTemporaryDir dir;
    const QString zone = value("SELECT current_setting('TimeZone')").toString();
    // The sign in Etc zone names is reversed: Etc/GMT+12 is twelve hours behind UTC and Etc/GMT-14
    // fourteen ahead. A workstation at UTC+5:30 gets the first and is 17.5 hours away; one at UTC
    // itself is 12 away, the smallest gap possible.
    const bool east = QDateTime::currentDateTime().offsetFromUtc() >= 0;
    sql(QStringLiteral("SELECT set_config('TimeZone', ?, false)"), {east ? "Etc/GMT+12" : "Etc/GMT-14"});
    const auto serverMinute = [this] { return value("SELECT to_char(localtimestamp, 'YYYYMMDD-HH24MI')").toString(); };
    // The minute may turn while the dump runs, so it is read before and after, and a file name
    // with either one passes.
    const QString before = serverMinute();
    backup w;
    EXPECT_EQ(w.windowTitle(), "Backup of Database");
    typeInto(&w, "Text1", dir.path());
    click(&w, "cmdBackup");
    const QString after = serverMinute();
    const QString today = kit::today().toString("yyyyMMdd");
    // The setting lasts for the session, not just a transaction, so the zone is put back by hand.
    // This comes before the ASSERT lines, since a failing one leaves the test at once.
    sql(QStringLiteral("SELECT set_config('TimeZone', ?, false)"), {zone});
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Backup Successfully Completed\n" + dir.path() + "/" + owner() + "_")) << boxes.texts()[0].toStdString();
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0] == owner() + "_" + before + ".backup" || files[0] == owner() + "_" + after + ".backup")
        << files[0].toStdString() << " at the server's " << before.toStdString();
    // Skips the owner and the underscore, then takes the eight digits of the day: for an owner
    // ABC, ABC_20261215-1430.backup gives 20261215.
    EXPECT_EQ(files[0].mid(owner().size() + 1, 8), today) << "the day the program shows";
}

// Esc and Exit close the window they are pressed in: never the main window (whose close ends the
// program) nor the windows open beside it.
TEST_F(UtilityWindows, EscAndExitCloseOnlyTheirOwnWindow) {
    ui::Recorder boxes;
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    // Keyboard focus, which the Esc round relies on, is only given inside the active window.
    QApplication::setActiveWindow(&main);
    kit::setWorkArea(area);
    const struct {
        const char* name;
        std::function<QWidget*(QWidget*)> open;
    } windows[] = {
        {"cruser", [](QWidget* p) { return cruser::open(p); }},      {"contdlt", [](QWidget* p) { return contdlt::open(p); }},
        {"FOClose", [](QWidget* p) { return FOClose::open(p); }},    {"expupdate", [](QWidget* p) { return expupdate::open(p); }},
        {"trxndlt", [](QWidget* p) { return trxndlt::open(p); }},    {"FOSymbolChng", [](QWidget* p) { return FOSymbolChng::open(p); }},
        {"querybld", [](QWidget* p) { return querybld::open(p); }}, {"backup", [](QWidget* p) { return backup::open(p); }},
    };
    const int count = static_cast<int>(std::size(windows));
    // All eight windows are opened first and then closed one at a time, so each close is watched
    // with the others still beside it. The second round repeats this with the Exit button.
    for (const bool byEsc : {true, false}) {
        // A QPointer turns null when its widget is deleted, which is how a closed window is told
        // from a hidden one.
        QList<QPointer<QWidget>> open;
        for (const auto& k : windows) open << k.open(&main);
        ASSERT_EQ(area->subWindowList().size(), count);
        for (int i = 0; i < count; ++i) {
            const std::string what = std::string(windows[i].name) + (byEsc ? " Esc" : " Exit");
            ASSERT_TRUE(open[i]) << what;
            // The window opened last is the active one, so each is made active before its turn.
            // Its parent is the QMdiSubWindow that the area put round it.
            area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open[i]->parentWidget()));
            auto* exit = child<QPushButton>(open[i], "cmdExit");
            if (byEsc) {
                // The key is pressed on a button inside the window, so the window has to react
                // while a child holds the focus.
                exit->setFocus();
                QTest::keyClick(exit, Qt::Key_Escape);
            } else {
                exit->click();
            }
            // No event loop runs here, so deletions put off with deleteLater are delivered by
            // hand. Without this the pointer would still be set after a correct close.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(open[i].isNull()) << what;
            EXPECT_TRUE(main.isVisible()) << what;
            // One window fewer each time: after the third close (i = 2), 8 - 1 - 2 = 5 remain.
            EXPECT_EQ(area->subWindowList().size(), count - 1 - i) << what;
            main.show();  // for the next window when this one took the main window with it
            QApplication::setActiveWindow(&main);
        }
    }
    // The main window deletes the area when the test ends, so the shared work area must let go of
    // it first.
    kit::setWorkArea(nullptr);
}
