/*
 * Drives the settlement dialogs the way a user does and checks what they say, show and store. A
 * test fills boxes found by object name, calls a window method or sends its key, then compares the
 * whole list of messages held by ui::Recorder and reads rows back through calls such as
 * FindSettlement. The recorder is created before the windows, so it outlives those on the stack,
 * and it is cleared between steps so that a comparison covers only the latest actions. Tests that
 * check hasFocus first show the window and make it active. Object names and message texts in the
 * windows are therefore fixed by these tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/db_helpers.h"
#include "masters/settlement/FrmSETP.h"
#include "masters/settlement/FrmSettleMentPrint.h"
#include "masters/settlement/Holiday.h"
#include "masters/settlement/HolidayHelp.h"
#include "masters/settlement/holidays.h"
#include "masters/settlement/settlement_schedule.h"
#include "masters/settlement/settlement_types.h"
#include "masters/settlement/rev_sett.h"
#include "masters/settlement/setthelp.h"
#include "masters/settlement/settq.h"
#include "masters/settlement/settqq.h"
#include "masters/settlement/settype.h"
#include "platform/ui/messages.h"
#include "settlement_fixture.h"

using namespace settlement;
using settlementtest::CalendarSuite;
using settlementtest::fixture;

// Shared helpers for the window tests. They are static and keep no state, so what a test sees
// comes from the base fixture, its own windows and the rows it writes.
class SettlementWindows : public CalendarSuite {
protected:
    // Searches the whole widget tree below w for an object of type T with that object name. A miss
    // is reported with the name through EXPECT, because ASSERT cannot be used in a function that
    // returns a value. Renaming a box in a window therefore means renaming it here too.
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Selects an entry as a user would. setCurrentIndex alone does not emit activated, which Qt
    // reserves for user action, so the signal is sent by hand. A text that is not in the list
    // gives index -1 and clears the selection.
    static void choose(QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    }
    // The schedule shown, with the SLBM station and its NORMAL type chosen.
    static void showNormalSchedule(settqq& w) {
        // Qt gives a box the focus only when its window is shown and active, so both steps come
        // before any setFocus or Return key in the tests using this helper.
        w.show();
        QApplication::setActiveWindow(&w);
        // The station goes first because settlement types belong to a station, as the two keys of
        // FindSettType show.
        choose(child<QComboBox>(&w, "cboStation"), "SLBM");
        choose(child<QComboBox>(&w, "cboSettType"), "NORMAL");
    }
};

// Walks one number through proposal, save, refused delete and accepted delete on a single window,
// so later steps rely on what earlier ones leave in the boxes.
TEST_F(SettlementWindows, ScheduleProposesSavesAndGuardsItsDeletes) {
    ui::Recorder rec;
    settqq w;
    auto* station = child<QComboBox>(&w, "cboStation");
    auto* type = child<QComboBox>(&w, "cboSettType");
    ASSERT_EQ(station->currentIndex(), -1);
    // The start has to be in its box before the type is chosen, since that choice proposes the
    // other dates. Friday the 1st gives the same day as period end; two working days on, past the
    // weekend, come Monday the 4th and Tuesday the 5th, the pay-in and delivery-out day.
    child<QLineEdit>(&w, "txtPeriodFrom")->setText("01-11-2019");  // a Friday
    choose(station, "SLBM");
    choose(type, "NORMAL");
    EXPECT_EQ(child<QLineEdit>(&w, "txtPeriodTo")->text(), "01-11-2019");
    EXPECT_EQ(child<QLineEdit>(&w, "txtPayinDate")->text(), "05-11-2019");
    EXPECT_EQ(child<QLineEdit>(&w, "txtDelvOutDate")->text(), "05-11-2019");

    // Only the digits are typed. The row is stored under station letter, type letter and number,
    // so SLBM, NORMAL and 1234 become SL1234.
    child<QLineEdit>(&w, "txtSettNo")->setText("1234");
    child<QLineEdit>(&w, "txtExchSettNo")->setText("2019234");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Settlement No Inserted "}));
    // A save empties the number box, which is why the number is typed again before the delete.
    EXPECT_EQ(child<QLineEdit>(&w, "txtSettNo")->text(), "");
    // Fatal on purpose: the next line dereferences the result.
    ASSERT_TRUE(FindSettlement("SL1234"));
    EXPECT_EQ(FindSettlement("SL1234")->payinDate, QDate(2019, 11, 5));

    // A trade of the SLB book holds the number: the delete is refused after the question.
    sql("INSERT INTO " + t("SLBTRNMAST") + " (SLBSETTNO) VALUES ('SL1234')");
    rec.clear();
    child<QLineEdit>(&w, "txtSettNo")->setText("1234");
    w.Delete();
    // The question is recorded first and does not stop the delete; the check for trades comes only
    // after it.
    EXPECT_EQ(rec.texts(), QStringList({"Are you sure settno deleted",
                                        "Transaction Against The Settelment No. Exist, So It Can't Be Deleted"}));
    EXPECT_TRUE(FindSettlement("SL1234"));

    // With the trade gone the same delete goes through. The number is not typed again, so this
    // also shows that a refused delete leaves the boxes filled.
    sql("DELETE FROM " + t("SLBTRNMAST"));
    rec.clear();
    w.Delete();
    EXPECT_EQ(rec.texts(), QStringList({"Are you sure settno deleted", "One Settelment No. Deleted"}));
    EXPECT_FALSE(FindSettlement("SL1234"));

    // Missing number: nothing is written, and the message names the box.
    rec.clear();
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Mandatory Fields is/are Missing!\n\"Sett No.\" is empty."}));
}

// The proposed dates must follow the period end, not its start, once the two differ, and a save
// must take them unchanged.
TEST_F(SettlementWindows, AWeeksPeriodTypedByKeyGetsDatesTheSaveAccepts) {
    ui::Recorder rec;
    settqq w;
    showNormalSchedule(w);
    auto* from = child<QLineEdit>(&w, "txtPeriodFrom");
    from->setFocus();
    QApplication::processEvents();  // the box selects its text, so typing replaces it
    QTest::keyClicks(from, "01-11-2019");  // a Friday
    QTest::keyClick(from, Qt::Key_Return);
    // Lets the focus change and the selection in the next box finish. The end box already holds a
    // proposal, and without the selection the typed date would be added to it instead of replacing
    // it.
    QApplication::processEvents();
    auto* to = child<QLineEdit>(&w, "txtPeriodTo");
    ASSERT_TRUE(to->hasFocus());
    QTest::keyClicks(to, "08-11-2019");
    QTest::keyClick(to, Qt::Key_Return);
    QApplication::processEvents();
    // All four dates count from the end of the period: Friday the 8th plus two working days is
    // Tuesday the 12th. Counting from the start would have given the 5th.
    for (const char* box : {"txtPayinDate", "txtPayoutDate", "txtDelvInDate", "txtDelvOutDate"})
        EXPECT_EQ(child<QLineEdit>(&w, box)->text(), "12-11-2019") << box;
    child<QLineEdit>(&w, "txtSettNo")->setText("1234");
    // Sent to whichever box has the focus, because F9 has to save from wherever the user is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(rec.texts(), QStringList({"Settlement No Inserted "}));
    ASSERT_TRUE(FindSettlement("SL1234"));
    EXPECT_EQ(FindSettlement("SL1234")->payinDate, QDate(2019, 11, 12));
}

// Leaving the number box looks the number up. The window must tell an exchange number the user
// typed from one it filled in itself: the first survives a lookup that finds nothing, the second
// does not.
TEST_F(SettlementWindows, LeavingANewNumberKeepsTheExchangeNumberTypedForIt) {
    ui::Recorder rec;
    settqq w;
    showNormalSchedule(w);
    auto* number = child<QLineEdit>(&w, "txtSettNo");
    auto* exch = child<QLineEdit>(&w, "txtExchSettNo");
    number->setFocus();
    number->setText("1234");
    // Moving the focus here is what makes the number box lose it and triggers the lookup; setText
    // alone does not.
    exch->setFocus();
    exch->setText("2019234");
    // Back to the number and out again: the number is still new, the typed exchange number stays.
    number->setFocus();
    exch->setFocus();
    EXPECT_EQ(exch->text(), "2019234");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Settlement No Inserted "}));
    EXPECT_EQ(FindSettlement("SL1234")->nseSettNo, "2019234");

    // A saved number shows its exchange number; moving on to a new number drops that one.
    number->setFocus();
    // The same number is now a stored one, so leaving the box fills in its exchange number.
    number->setText("1234");
    exch->setFocus();
    EXPECT_EQ(exch->text(), "2019234");
    number->setFocus();
    // 1235 is not stored. The exchange number on show belongs to 1234, and keeping it would save
    // it with the wrong settlement.
    number->setText("1235");
    exch->setFocus();
    EXPECT_EQ(exch->text(), "");
}

// Keys are sent one by one, so each is taken or dropped on its own: S, L and a are dropped, 1, 2,
// 3 and 4 stay, and 5 comes too late.
TEST_F(SettlementWindows, ScheduleNumberRefusesLettersAsTheyAreTyped) {
    ui::Recorder rec;
    settqq w;
    showNormalSchedule(w);
    auto* number = child<QLineEdit>(&w, "txtSettNo");
    auto* exch = child<QLineEdit>(&w, "txtExchSettNo");
    number->setFocus();
    // The prefix typed out of habit, and a fifth digit: only the four digits stay.
    QTest::keyClicks(number, "SL12a345");
    EXPECT_EQ(number->text(), "1234");
    // So Enter leaves the box and the next keys land in the next one.
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_TRUE(exch->hasFocus());
    QTest::keyClicks(exch, "2019234");
    EXPECT_EQ(exch->text(), "2019234");
    EXPECT_EQ(number->text(), "1234");
    // Dropped keys raise no message. The joined texts are printed if one appears after all.
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
}

// Imports a good file first, so that the malformed one has stored rows it could damage.
TEST_F(SettlementWindows, CalendarImportRefusesAMalformedFileWithoutChangingTheSchedule) {
    ui::Recorder rec;
    FrmSETP w;
    child<QLineEdit>(&w, "txtStartDate")->setText("01-12-2019");
    child<QLineEdit>(&w, "txtFileName")->setText(fixture("nse_calendar.csv"));
    w.Import();
    EXPECT_EQ(rec.texts(), QStringList({"Settlement File Imported Successfully"}));
    EXPECT_EQ(child<QLabel>(&w, "lblRecords")->text(), "3");

    rec.clear();
    child<QLineEdit>(&w, "txtFileName")->setText(fixture("nse_calendar_bad.csv"));
    w.Import();
    // Fatal, because the next line indexes the list. Only the start of the message is compared:
    // the line number matters here, not the wording of the reason.
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("Line 3:"));
    // Read again after the failed import: the row must still have the period start it got from the
    // good file.
    EXPECT_EQ(FindSettlement("SL9123")->periodFrom, QDate(2019, 12, 2));

    rec.clear();
    child<QLineEdit>(&w, "txtFileName")->setText(fixture("no_such_file.csv"));
    w.Import();
    EXPECT_EQ(rec.texts(), QStringList({"File Doesn't Exist"}));
}

TEST_F(SettlementWindows, HolidaySaveAndDeleteSayWhatHappened) {
    ui::Recorder rec;
    Holiday w;
    auto* date = child<QLineEdit>(&w, "txtDate");
    auto* reason = child<QPlainTextEdit>(&w, "txtReason");
    // A new window shows the server's date, so the box has to be emptied to test a missing one.
    date->clear();
    w.SaveHoliday();
    EXPECT_EQ(rec.texts(), QStringList({"Invalid Date!"}));

    rec.clear();
    date->setText("25-12-2019");
    w.SaveHoliday();
    // The date is set before each call, so the test does not depend on what a save leaves in the
    // box. A second save of one date is refused and not treated as an update.
    date->setText("25-12-2019");
    w.SaveHoliday();
    EXPECT_EQ(rec.texts(), QStringList({"Holiday Added Successfully!", "Update not allowed ! Delete First to change!"}));

    rec.clear();
    date->setText("25-12-2019");
    // Delete compares the reason as well as the date. With another reason it finds no row and says
    // so; with the box emptied it removes the holiday.
    reason->setPlainText("Something else");
    w.DeleteHoliday();
    date->setText("25-12-2019");
    reason->clear();
    w.DeleteHoliday();
    EXPECT_EQ(rec.texts(), QStringList({"No SLB Holiday of 25-12-2019 With This Reason, Nothing Deleted!",
                                        "Holiday Deleted Successfully!"}));
    EXPECT_EQ(value("SELECT count(*) FROM " + t("HOLIDAY")).toInt(), 0);

    rec.clear();
    child<QLineEdit>(&w, "txtFileName")->setText(fixture("holidays_bad_header.csv"));
    w.ImportHolidays();
    // The same window takes a valid file straight after refusing one with a wrong header.
    child<QLineEdit>(&w, "txtFileName")->setText(fixture("holidays.csv"));
    w.ImportHolidays();
    EXPECT_EQ(rec.texts(), QStringList({"This is not a Valid Holiday File", "Holiday File Imported Successfully"}));

    rec.clear();
    // Series and near month are filled, which leaves the far month as the box to be asked for.
    child<QLineEdit>(&w, "txtSeries")->setText("xa");
    child<QLineEdit>(&w, "txtNearMonth")->setText("NV");
    w.SaveSeries();
    EXPECT_EQ(rec.texts(), QStringList({" Please Enter Far Month "}));
}

TEST_F(SettlementWindows, PrintingRefusesWithoutATypeAndExportsTheReport) {
    QTemporaryDir home;
    // Points the report directory at a temporary one, so report.txt is written there and goes away
    // with it at the end of the test.
    qputenv("VELMORA_HOME", home.path().toUtf8());
    // A static switch, set before the export so that no viewer opens. It stays off for later tests
    // in the same process.
    FrmSettleMentPrint::showViewer = false;
    SaveSettlement({"SL9123", QDate(2019, 12, 2), QDate(2019, 12, 2), QDate(2019, 12, 4), QDate(2019, 12, 4), {}, {}, "2019123"});
    ui::Recorder rec;
    FrmSettleMentPrint w;
    EXPECT_EQ(child<QComboBox>(&w, "cboExchange")->currentText(), "SLBM");
    EXPECT_EQ(child<QComboBox>(&w, "cboSettType")->currentText(), "ALL");
    child<QLineEdit>(&w, "txtDateFrom")->setText("01-12-2019");
    child<QLineEdit>(&w, "txtDateTo")->setText("31-12-2019");
    // Takes away the default "ALL" to get an empty type. Export must then return false and leave
    // no file behind.
    child<QComboBox>(&w, "cboSettType")->setCurrentIndex(-1);
    EXPECT_FALSE(w.Export());
    EXPECT_EQ(rec.texts(), QStringList({"Please Specify The Settlement Type"}));
    const QString report = QDir(home.path()).filePath("report.txt");
    EXPECT_FALSE(QFile::exists(report));

    rec.clear();
    child<QComboBox>(&w, "cboSettType")->setCurrentText("ALL");
    EXPECT_TRUE(w.Export());
    EXPECT_EQ(rec.texts(), QStringList({"Report Exported Successfully!"}));
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("SL9123"));
    qunsetenv("VELMORA_HOME");
}

// Covers the way from the list to the schedule: the chosen number is split into station, type and
// digits and put into the schedule's boxes.
TEST_F(SettlementWindows, QueryHandsTheChosenSettlementBackToTheSchedule) {
    SaveSettlement({"SL1234", QDate(2019, 11, 1), QDate(2019, 11, 1), QDate(2019, 11, 5), QDate(2019, 11, 5), {}, {}, "2019234"});
    SaveSettlement({"SQ1235", QDate(2019, 11, 8), QDate(2019, 11, 8), QDate(2019, 11, 12), QDate(2019, 11, 12), {}, {}, {}});
    SaveSettlement({"LA0001", QDate(2019, 11, 15), QDate(2019, 11, 15), {}, {}, {}, {}, {}});
    ui::Recorder rec;
    settqq schedule;
    // Declared after the schedule it points to, so it is destroyed first.
    settq query(&schedule);
    query.show();
    auto* grid = child<QTableWidget>(&query, "Grid1");
    ASSERT_EQ(grid->rowCount(), 2);  // "S" numbers only, newest first
    // SQ1235 of the 8th stands above SL1234 of the 1st. LA0001 is of the 15th but does not begin
    // with S.
    EXPECT_EQ(grid->item(0, 0)->text(), "SQ1235");
    // The filter matches the start of the number: SL1234 has an L too, yet only LA0001 is listed.
    child<QLineEdit>(&query, "txtSettNo")->setText("L");
    ASSERT_EQ(grid->rowCount(), 1);
    child<QLineEdit>(&query, "txtSettNo")->setText("");
    EXPECT_EQ(grid->rowCount(), 1);  // emptying the filter keeps the rows

    child<QLineEdit>(&query, "txtSettNo")->setText("SL");
    // Row 0 is SL1234 under the filter "SL". S selects SLBM, L selects NORMAL, and 1234 goes into
    // the number box.
    query.choose(0);
    EXPECT_EQ(child<QComboBox>(&schedule, "cboStation")->currentText(), "SLBM");
    EXPECT_EQ(child<QComboBox>(&schedule, "cboSettType")->currentText(), "NORMAL");
    EXPECT_EQ(child<QLineEdit>(&schedule, "txtSettNo")->text(), "1234");
    // Reads the stored row for the number handed over and fills in its dates and exchange number.
    schedule.ShowSettlement();
    EXPECT_EQ(child<QLineEdit>(&schedule, "txtPayinDate")->text(), "05-11-2019");
    EXPECT_EQ(child<QLineEdit>(&schedule, "txtExchSettNo")->text(), "2019234");
    EXPECT_TRUE(rec.texts().isEmpty());

    // Shown again: the "S" numbers; Refresh lists every station's, and Enter on a row chooses it.
    query.show();
    // Two rows and not one: showing the list again drops the filter "SL" that was left in it.
    EXPECT_EQ(grid->rowCount(), 2);
    query.Refresh();
    ASSERT_EQ(grid->rowCount(), 3);
    // Finds the row by its number, so the test makes no assumption about the order Refresh lists
    // in.
    int row = 0;
    while (row < grid->rowCount() && grid->item(row, 0)->text() != "LA0001") ++row;
    grid->setFocus();
    // Column 2 is current, not the number column: Enter chooses by row.
    grid->setCurrentCell(row, 2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(query.chosen());
    EXPECT_EQ(child<QComboBox>(&schedule, "cboStation")->currentText(), "BSLB");
    // The number is handled as text, so its leading zeros survive.
    EXPECT_EQ(child<QLineEdit>(&schedule, "txtSettNo")->text(), "0001");
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(SettlementWindows, TypesAreSavedForTheChosenStationAndPickedFromItsList) {
    ui::Recorder rec;
    sql("UPDATE " + t("PARA") + " SET STATIONCODE = NULL");
    settype w;
    auto* station = child<QComboBox>(&w, "cboExchange");
    EXPECT_EQ(station->currentIndex(), -1);  // the default station N is not offered
    choose(station, "BSLB");
    EXPECT_EQ(w.stationCode(), "L");
    child<QLineEdit>(&w, "txtSettType")->setText("Z");
    child<QLineEdit>(&w, "txtSettDes")->setText("ZED");
    child<QLineEdit>(&w, "txtPayinGap")->setText("3");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Update Completed"}));
    // Gaps are kept as text, so the comparison is with "3" and not with a number.
    EXPECT_EQ(FindSettType("L", "Z")->payinGap, "3");
    EXPECT_EQ(station->currentIndex(), -1);
    // The list shows no station after a save, but the code is remembered. The saves in the loop
    // below rely on this and still go to station L.
    EXPECT_EQ(w.stationCode(), "L");  // kept after the refresh
    // A gap that is no number is refused by its name before the server sees it; the row stays.
    const std::pair<const char*, QString> gaps[] = {{"txtToGap", "Settlement Period Gap is no number: x"},
                                                    {"txtPayinGap", "Payin Gap is no number: x"},
                                                    {"txtPayoutGap", "Payout Gap is no number: x"}};
    for (const auto& [box, refusal] : gaps) {
        rec.clear();
        child<QLineEdit>(&w, "txtSettType")->setText("Z");
        // A description that differs from the stored one, so a write that slipped through would
        // show as "CHANGED".
        child<QLineEdit>(&w, "txtSettDes")->setText("CHANGED");
        child<QLineEdit>(&w, box)->setText("x");
        w.Save();
        EXPECT_EQ(rec.texts(), QStringList{refusal});
        EXPECT_EQ(FindSettType("L", "Z")->description, "ZED") << box;
        // Emptied again so that the next pass has just one wrong gap and its message can name only
        // that box.
        child<QLineEdit>(&w, box)->clear();
    }
    rec.clear();

    setthelp help;
    // The station has to be set before show, which lists that station's types.
    help.v_exchange = "L";
    help.show();
    auto* grid = child<QTableWidget>(&help, "Grid1");
    ASSERT_EQ(grid->rowCount(), 4);  // the three seeded BSE SLB types and Z
    int last = 0;
    while (last < grid->rowCount() && grid->item(last, 1)->text() != "Z") ++last;
    help.cellClicked(last, 2);
    EXPECT_TRUE(help.v_sett.isEmpty());  // only the type column chooses
    help.cellClicked(last, 1);
    EXPECT_EQ(help.v_sett, "Z");
    // Takes Z out again, leaving station L with its three seeded types.
    DeleteSettType("L", "Z");
}

// The number is the key here, not the type. X2 with the number already stored for X1 overwrites
// that row, and so is answered with an update message.
TEST_F(SettlementWindows, ReverseNumbersAskForEachBoxAndSayWhatTheySaved) {
    ui::Recorder rec;
    rev_sett w;
    EXPECT_EQ(child<QTableWidget>(&w, "Grid1")->rowCount(), 15);
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({" Please Enter Sett Type "}));

    rec.clear();
    child<QLineEdit>(&w, "txtType")->setText("X1");
    child<QLineEdit>(&w, "txtExpiryDate")->setText("26-12-2019");
    child<QLineEdit>(&w, "txtSettno")->setText("2019123");
    w.Save();
    child<QLineEdit>(&w, "txtType")->setText("X2");
    child<QLineEdit>(&w, "txtExpiryDate")->setText("27-12-2019");
    child<QLineEdit>(&w, "txtSettno")->setText("2019123");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList({"Settlement Type Added Successfully!", " Updated Successfully "}));
    EXPECT_EQ(child<QTableWidget>(&w, "Grid1")->item(0, 0)->text(), "X1");  // refilled after an insert only
    EXPECT_EQ(FindRevSettByType("X2")->expiry, QDate(2019, 12, 27));
}

TEST_F(SettlementWindows, ReverseNumbersSaveByF9OrAltSAndEscCloses) {
    ui::Recorder rec;
    rev_sett w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* type = child<QLineEdit>(&w, "txtType");
    auto* expiry = child<QLineEdit>(&w, "txtExpiryDate");
    auto* number = child<QLineEdit>(&w, "txtSettno");
    // Gives an empty row when the type is not stored, so a failed save shows as a wrong value and
    // not as access to an empty optional.
    const auto row = [](const char* t) { return FindRevSettByType(t).value_or(RevSettRow{}); };
    // F9 in the number box, and F9 in the date box before it is left (its digits still unformatted).
    type->setFocus();
    QTest::keyClicks(type, "X1");
    QTest::keyClick(type, Qt::Key_Return);
    QTest::keyClicks(expiry, "26122019");
    QTest::keyClick(expiry, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(number->hasFocus());
    QTest::keyClicks(number, "2019123");
    QTest::keyClick(number, Qt::Key_F9);
    // The next row starts in "Type".
    EXPECT_TRUE(type->hasFocus());
    // Sent to the focused box, which the save has emptied; otherwise the type would become X1X2
    // and the lookup of X2 below would fail.
    QTest::keyClicks(QApplication::focusWidget(), "X2");
    QTest::keyClick(type, Qt::Key_Return);
    EXPECT_TRUE(expiry->hasFocus());
    QTest::keyClicks(expiry, "27122019");
    // Filled without moving the focus, so F9 can be pressed while the date is still being typed.
    // The save has to understand the bare digits 27122019 itself.
    number->setText("2019124");
    QTest::keyClick(expiry, Qt::Key_F9);
    EXPECT_EQ(rec.texts(), QStringList({"Settlement Type Added Successfully!", "Settlement Type Added Successfully!"}));
    EXPECT_EQ(row("X1").expiry, QDate(2019, 12, 26));
    EXPECT_EQ(row("X2").expiry, QDate(2019, 12, 27));

    // Alt+S is the button's key: it saves and types nothing into the box.
    rec.clear();
    type->setFocus();
    QTest::keyClicks(type, "X3");
    QTest::keyClick(type, Qt::Key_Return);
    QTest::keyClicks(expiry, "28-12-2019");
    QTest::keyClick(expiry, Qt::Key_Return);
    QTest::keyClicks(number, "2019125");
    // The save happens a little later than the key, so the loop below polls for the message, at
    // most 100 times 10 ms, or about one second.
    QTest::keyClick(number, Qt::Key_S, Qt::AltModifier);
    // The button shows itself pressed for a moment before it saves.
    for (int i = 0; i < 100 && rec.texts().isEmpty(); ++i) QTest::qWait(10);
    EXPECT_EQ(rec.texts(), QStringList({"Settlement Type Added Successfully!"}));
    EXPECT_EQ(row("X3").nseSettNo, "2019125");

    QTest::keyClick(type, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Opening twice must give the same window with its contents kept, and opening after a close must
// give a new one instead of a stale pointer.
TEST_F(SettlementWindows, AMenuItemBringsTheOpenWindowToTheFront) {
    ui::Recorder rec;
    QWidget main;
    Holiday* first = Holiday::open(&main);
    first->findChild<QLineEdit*>("txtSeries")->setText("XA");
    EXPECT_EQ(Holiday::open(&main), first);
    EXPECT_EQ(first->findChild<QLineEdit*>("txtSeries")->text(), "XA");
    // Becomes null when the window is destroyed, so the test can check this without touching freed
    // memory.
    QPointer<Holiday> watch(first);
    first->reject();  // Exit / Esc
    // No event loop runs here, so the pending deletion is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_NE(Holiday::open(&main), nullptr);
}

TEST_F(SettlementWindows, HolidayPickerHandsBackTheRowOfItsFirstColumn) {
    holiday(QDate(2019, 12, 25));
    ui::Recorder rec;
    Holiday w;
    auto* date = child<QLineEdit>(&w, "txtDate");
    auto* reason = child<QPlainTextEdit>(&w, "txtReason");
    EXPECT_EQ(date->text(), common::GetServerDate().toString("dd-MM-yyyy"));

    HolidayHelp help;
    help.show();
    ASSERT_EQ(child<QTableWidget>(&help, "Grid1")->rowCount(), 1);
    // Unlike Enter in the settlement list, a click here depends on the column.
    help.cellClicked(0, 2);
    EXPECT_TRUE(help.v_hdate.isEmpty());  // only the blank first column picks
    help.cellClicked(0, 0);
    EXPECT_EQ(help.v_hdate, "25-12-2019");
    EXPECT_EQ(help.v_reason, "H");

    // From the window: a pick fills "Date" and "Holiday For"; Esc on the list keeps both.
    for (const bool pick : {false, true}) {
        // A date other than the listed holiday, so a kept value and a picked one can be told
        // apart.
        date->setText("01-01-2020");
        reason->clear();
        // PickHoliday blocks in a modal list. The timer is therefore set beforehand and fires
        // inside that list's event loop, where it either clicks the row or presses Esc.
        QTimer::singleShot(0, [pick] {
            auto* list = qobject_cast<HolidayHelp*>(QApplication::activeModalWidget());
            ASSERT_NE(list, nullptr);
            if (pick)
                list->cellClicked(0, 0);
            else
                QTest::keyClick(list, Qt::Key_Escape);
        });
        w.PickHoliday();
        EXPECT_EQ(date->text(), pick ? "25-12-2019" : "01-01-2020") << pick;
        EXPECT_EQ(reason->toPlainText(), pick ? "H" : "") << pick;
    }
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(SettlementWindows, FunctionKeysAndEscActInTheScheduleWindow) {
    ui::Recorder rec;
    QPointer<settqq> w = new settqq;
    // Makes Esc destroy the window as well as hide it, which the QPointer then shows.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QApplication::setActiveWindow(w);
    auto* number = child<QLineEdit>(w, "txtSettNo");
    number->setText("1234");
    number->setFocus();
    QTest::keyClick(number, Qt::Key_F2);  // Refresh
    EXPECT_EQ(number->text(), "");
    QTest::keyClick(number, Qt::Key_F9);  // Save: nothing chosen yet
    // Several boxes are empty after the refresh, but the message names just the station.
    EXPECT_EQ(rec.texts(), QStringList({"Mandatory Fields is/are Missing!\n\"Station Name\" is empty."}));
    QTest::keyClick(number, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Does nothing once the window is gone; it frees the window if the check above failed.
    delete w.data();
}
