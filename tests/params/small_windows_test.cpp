/*
 * Drives the small parameter windows against a real database: it fills columns, builds a window,
 * acts on its controls by object name, calls its save slot and reads the columns back. The session
 * is shared state, and its exchange must be set before a window is built, since the window starts
 * on that exchange. A ui::Recorder is created ahead of each window so that the messages can be
 * read as texts. SmallWindows holds the helpers, and its roundTrip runs the whole load, change and
 * save cycle for a table of controls and columns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/admin_password.h"
#include "common/session.h"
#include "params/ContPARA.h"
#include "params/Margin_Para.h"
#include "params/Posting_Para.h"
#include "params/TradeImp_Settings.h"
#include "params/brexpparam.h"
#include "params/clntmst_man.h"
#include "params/exchange_rows.h"
#include "params/params_fixture.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"

namespace {

using paramstest::ParamsSuite;

// The lookup goes by object name and type and gives null when nothing matches, so the names here
// must stay equal to those set in the windows.
template <class W>
QComboBox* combo(W& w, const char* name) { return w.template findChild<QComboBox*>(name); }
template <class W>
QLineEdit* box(W& w, const char* name) { return w.template findChild<QLineEdit*>(name); }
template <class W>
QPushButton* button(W& w, const char* name) { return w.template findChild<QPushButton*>(name); }

// Setting the index from code does not make Qt emit activated, which it keeps for a user's choice,
// so the signal is sent by hand to run the window's handlers. An item that is not in the list
// gives index -1, which leaves the combo without a selection.
void pick(QComboBox* c, const QString& item) {
    c->setCurrentIndex(c->findText(item));
    emit c->activated(c->currentIndex());
}

class SmallWindows : public ParamsSuite {
protected:
    // A control of a window and the column it shows: in the exchange's PARAMETERS row (true) or
    // PARA row.
    struct ControlColumn {
        const char* control;
        const char* column;
        bool parameters;
    };

    static QString stored(const ControlColumn& c, const QString& exchange) {
        return c.parameters ? parametersValue(exchange, c.column) : paraValue(exchange, c.column);
    }
    // An UPDATE adds no row: if the exchange had none, the later reads would give "<no row>" and
    // the comparison would fail.
    static void store(const ControlColumn& c, const QString& exchange, const QString& v) {
        const QString table = t(params::tableFor(c.parameters ? params::RowSet::Parameters : params::RowSet::Para, exchange));
        sql(QString("UPDATE %1 SET %2 = ? WHERE coalesce(EXCHANGE,'NFO') = ?").arg(table, c.column), {v, exchange});
    }
    // The control is looked up as a plain QWidget and then cast, so one table of fields can mix
    // line edits, combos and multi-line boxes. A missing or other kind of control fails the test
    // here, before enter is reached in a round trip.
    static QString shown(QWidget& w, const char* control) {
        QWidget* c = w.findChild<QWidget*>(control);
        if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
        if (auto* b = qobject_cast<QComboBox*>(c)) return b->currentText();
        if (auto* p = qobject_cast<QPlainTextEdit*>(c)) return p->toPlainText();
        ADD_FAILURE() << "no control " << control;
        return {};
    }
    // Combos go through pick so that their handlers run as they would for a user's choice.
    static void enter(QWidget& w, const char* control, const QString& v) {
        QWidget* c = w.findChild<QWidget*>(control);
        if (auto* e = qobject_cast<QLineEdit*>(c)) e->setText(v);
        if (auto* b = qobject_cast<QComboBox*>(c)) pick(b, v);
        if (auto* p = qobject_cast<QPlainTextEdit*>(c)) p->setPlainText(v);
    }

    // Loads values `before` into the columns, checks the window shows them, enters `after`,
    // saves and checks the columns hold them.
    template <class W>
    void roundTrip(const std::vector<ControlColumn>& fields, const QString& exchange, const std::function<QString(int, int)>& valueOf,
                   const std::function<void(W&)>& save = [](W& w) { w.Command1_Click(); }) {
        // Variant 1 of valueOf is the value before and variant 2 the value after. The two must
        // differ for each field, or a save that wrote nothing would go unnoticed.
        for (size_t i = 0; i < fields.size(); ++i) store(fields[i], exchange, valueOf(int(i), 1));
        common::session().exchange = exchange;
        ui::Recorder boxes;
        W w;
        for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(shown(w, fields[i].control), valueOf(int(i), 1)) << fields[i].control;
        // Text1 is a password box in some windows and an ordinary field in others, so its echo
        // mode decides. The password goes in before the fields are changed.
        if (auto* password = w.template findChild<QLineEdit*>("Text1"); password && password->echoMode() == QLineEdit::Password)
            testsupport::enterPassword(password, "ADMIN");
        for (size_t i = 0; i < fields.size(); ++i) enter(w, fields[i].control, valueOf(int(i), 2));
        save(w);
        // The save has to report something; which message it is gets checked in the tests of the
        // single windows.
        EXPECT_FALSE(boxes.texts().isEmpty());
        // Reads the database and not the window, so a value that merely stayed on the screen does
        // not count as saved.
        for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(stored(fields[i], exchange), valueOf(int(i), 2)) << fields[i].column;
    }
};

// A database of its own: the round trips leave every column changed.
class WindowRoundTrips : public SmallWindows {};

// Each switch flips between the variants and neighbours differ: field 0 goes from Y to N while
// field 1 goes from N to Y. Two neighbouring controls tied to each other's columns would therefore
// show up.
const auto yesNo = [](int i, int variant) { return (i + variant) % 2 ? QString("Y") : QString("N"); };

// NFO and SLB are both run because their rows lie in different tables, SLB's in the ones ending in
// _FIXES. The plain texts look like V1X13 before and V2X13 after, already in capitals, so the
// corporate office box, which saves in capitals, reads back unchanged.
TEST_F(WindowRoundTrips, EachWindowLoadsAndSavesEveryFieldOfItsExchangesRows) {
    for (const QString exchange : {"NFO", "SLB"}) {
        SCOPED_TRACE(exchange.toStdString());
        roundTrip<Posting_Para>({{"Combo1", "BROKONINTEXAS", true}, {"Combo2", "NSETAXONINTEXAS", true},
                                 {"Combo3", "STAMPONINTEXAS", true}, {"Combo4", "FOSTAMPINTAXMST", true}},
                                exchange, yesNo);
        roundTrip<Margin_Para>({{"Combo1", "ILQ_SCRIP", true}, {"Combo2", "EXCL_ELM", true}}, exchange, yesNo);
        // The three code fields get P03 to P05 before and P06 to P08 after, within the P01 to P09
        // that the fixture inserts, since the window refuses an invalid code. Field 3 is the combo
        // and takes Y or N instead.
        roundTrip<TradeImp_Settings>({{"Text1", "FOCMID", false}, {"Text3", "NSETRDID", false}, {"Text2", "FOPROCODE", true},
                                      {"Combo1", "FOBROKONIMP", true}},
                                     exchange, [](int i, int variant) {
                                         if (i == 3) return variant == 1 ? QString("Y") : QString("N");
                                         return QString("P0%1").arg(i + 3 * variant);  // client codes
                                     });
    }
    // Common to all exchanges: the company rows.
    roundTrip<ContPARA>({{"Text1", "AUTHSIGN1", false}, {"Text2", "AUTHSIGN2", false}, {"Text3", "AUTHSIGN3", false},
                         {"Text4", "AUTHSIGN4", false}, {"Text5", "PLACE", false}, {"Text6", "CONTADD1", false},
                         {"Text7", "CONTADD2", false}, {"Text8", "CONTADD3", false}, {"Text9", "EMAIL", false},
                         {"Text10", "PANNO", false}, {"Text13", "COMP_OFF_NAME", true}, {"Text12", "COMP_OFF_CONT_NO", true},
                         {"Text11", "COMP_OFF_EMAIL", true}, {"Text14", "CORPORATE_OFFICE", true}},
                        "NFO", [](int i, int variant) { return QString("V%1X%2").arg(variant).arg(i); });
    roundTrip<brexpparam>({{"Text1", "BRANCHDBS", false}, {"Text2", "BGLOBALFOLDER", false}, {"Text3", "BDATAFOLDER", false}}, "NFO",
                          [](int i, int variant) { return QString("V%1X%2").arg(variant).arg(i); });
}

TEST_F(SmallWindows, PostingSwitchesNeedTheAdministratorsPasswordAndChangeOnlyTheirExchange) {
    // With null in the columns, the combos must fall back to their defaults: Y for the first three
    // and N for the fourth.
    sql("UPDATE " + t("PARAMETERS") + " SET BROKONINTEXAS = NULL, NSETAXONINTEXAS = NULL, STAMPONINTEXAS = NULL, FOSTAMPINTAXMST = NULL");
    ui::Recorder boxes;
    Posting_Para w;
    EXPECT_EQ(combo(w, "Combo1")->currentText() + combo(w, "Combo2")->currentText() + combo(w, "Combo3")->currentText() +
                  combo(w, "Combo4")->currentText(),
              "YYYN");
    EXPECT_FALSE(button(w, "Command1")->isEnabled());
    testsupport::PasswordClock clock;
    testsupport::enterPassword(box(w, "Text1"), "wrong");
    EXPECT_FALSE(button(w, "Command1")->isEnabled());
    clock.pass(1000);
    // Setting the text sends no key press, so the right password alone must not unlock the button;
    // the Return key below does.
    box(w, "Text1")->setText("ADMIN");
    EXPECT_FALSE(button(w, "Command1")->isEnabled()) << "checked on Enter";
    QTest::keyClick(box(w, "Text1"), Qt::Key_Return);
    EXPECT_TRUE(button(w, "Command1")->isEnabled());
    box(w, "Text1")->clear();
    EXPECT_TRUE(button(w, "Command1")->isEnabled());  // stays unlocked

    // The exchange is picked first, because choosing it loads that exchange's switches into the
    // combos.
    pick(combo(w, "Combo5"), "SLB");
    pick(combo(w, "Combo1"), "N");
    pick(combo(w, "Combo4"), "Y");
    w.Command1_Click();
    EXPECT_EQ(boxes.texts().last(), "Parameters Updated Successfully");
    EXPECT_EQ(parametersValue("SLB", "BROKONINTEXAS"), "N");
    EXPECT_EQ(parametersValue("SLB", "FOSTAMPINTAXMST"), "Y");
    EXPECT_EQ(parametersValue("SLB", "NSETAXONINTEXAS"), parametersValue("BSLB", "NSETAXONINTEXAS"));  // untouched column
    // NFO's column is still null although its combo showed Y: a default on the screen is not
    // written to the row of another exchange.
    EXPECT_EQ(parametersValue("NFO", "BROKONINTEXAS"), "");
    // Neither of these exchanges was chosen, so their values must still agree; a save that spilled
    // into one of them would break the match.
    EXPECT_EQ(parametersValue("BSLB", "BROKONINTEXAS"), parametersValue("DEBT", "BROKONINTEXAS"));

    // Switching back to NFO shows NFO's switches, and a save without change says so.
    pick(combo(w, "Combo5"), "NFO");
    // NFO's null shows as Y again. The save that follows finds no difference, so a displayed
    // default does not count as a change.
    EXPECT_EQ(combo(w, "Combo1")->currentText(), "Y");
    w.Command1_Click();
    EXPECT_EQ(boxes.texts().last(), "Nothing was changed, so nothing was saved.");
}

TEST_F(SmallWindows, MarginSwitchesAddTheirColumnsAndSaveTheChosenExchange) {
    // The columns are dropped from both tables so that the window meets a database that lacks
    // them. Building the window must add them, before any save.
    for (const char* table : {"PARAMETERS", "PARAMETERS_FIXES"})
        for (const char* column : {"ILQ_SCRIP", "EXCL_ELM"}) sql(QString("ALTER TABLE %1 DROP COLUMN %2").arg(t(table), column));
    ui::Recorder boxes;
    Margin_Para w;
    for (const char* table : {"PARAMETERS", "PARAMETERS_FIXES"})
        for (const char* column : {"ILQ_SCRIP", "EXCL_ELM"}) EXPECT_TRUE(db::columnExists(db(), owner(), table, column));
    EXPECT_EQ(combo(w, "Combo1")->currentText(), "N");
    EXPECT_EQ(combo(w, "Combo2")->currentText(), "N");
    pick(combo(w, "Combo5"), "SLB");
    pick(combo(w, "Combo2"), "Y");
    w.Command1_Click();
    EXPECT_EQ(parametersValue("SLB", "EXCL_ELM"), "Y");
    // An N here, where a null would read as "", shows that the added columns hold a real value
    // also in rows that were not saved.
    EXPECT_EQ(parametersValue("NFO", "EXCL_ELM"), "N");
    EXPECT_EQ(parametersValue("DEBT", "EXCL_ELM"), "N");
}

TEST_F(SmallWindows, ContractNoteDetailsRoundTripAndTheCorporateOfficeIsInCapitals) {
    // The two tables lose different columns. The window must bring back CORPORATE_OFFICE in both,
    // but COMP_OFF_NAME in PARAMETERS alone, which the checks after its construction confirm.
    sql("ALTER TABLE " + t("PARAMETERS") + " DROP COLUMN CORPORATE_OFFICE, DROP COLUMN COMP_OFF_NAME, DROP COLUMN COMP_OFF_CONT_NO, "
        "DROP COLUMN COMP_OFF_EMAIL");
    sql("ALTER TABLE " + t("PARAMETERS_FIXES") + " DROP COLUMN CORPORATE_OFFICE, DROP COLUMN COMP_OFF_NAME");
    sql("UPDATE " + t("PARA") + " SET PLACE = 'Mumbai', AUTHSIGN2 = 'Old'");
    ui::Recorder boxes;
    {
        ContPARA w;
        EXPECT_TRUE(db::columnExists(db(), owner(), "PARAMETERS", "COMP_OFF_EMAIL"));
        EXPECT_TRUE(db::columnExists(db(), owner(), "PARAMETERS_FIXES", "CORPORATE_OFFICE"));
        EXPECT_FALSE(db::columnExists(db(), owner(), "PARAMETERS_FIXES", "COMP_OFF_NAME"));
        EXPECT_EQ(box(w, "Text5")->text(), "Mumbai");
        // The apostrophe would end a quoted SQL literal early, so this name comes back whole only
        // if the save passes it on properly.
        box(w, "Text6")->setText("D'Souza Chambers");
        box(w, "Text2")->clear();
        box(w, "Text13")->setText("Asha Rao");
        auto* office = w.findChild<QPlainTextEdit*>("Text14");
        office->setFocus();
        // Typed as lower-case key presses into the focused box, the text must still reach the
        // column in capitals.
        QTest::keyClicks(office, "nariman point");
        w.Command1_Click();
        EXPECT_EQ(boxes.texts().last(), "Parameters Updated Successfully");
    }
    EXPECT_EQ(value("SELECT CONTADD1 FROM " + t("PARA")), "D'Souza Chambers");
    EXPECT_EQ(value("SELECT AUTHSIGN2 FROM " + t("PARA")), "");
    // Since value gives "" for both null and empty text, a query of its own is needed to show that
    // a cleared box is stored as null.
    EXPECT_EQ(value("SELECT AUTHSIGN2 IS NULL FROM " + t("PARA")), "true");
    EXPECT_EQ(value("SELECT CORPORATE_OFFICE FROM " + t("PARAMETERS")), "NARIMAN POINT");
    EXPECT_EQ(value("SELECT COMP_OFF_NAME FROM " + t("PARAMETERS")), "Asha Rao");
    // A second window, built after the first is gone, can get these texts only from the database.
    ContPARA again;
    EXPECT_EQ(box(again, "Text6")->text(), "D'Souza Chambers");
    EXPECT_EQ(box(again, "Text2")->text(), "");
}

TEST_F(SmallWindows, TradeImportSettingsRefuseUnknownCodesAndSaveTheirExchange) {
    sql("UPDATE " + t("PARA_FIXES") + " SET FOCMID = 'P01', NSETRDID = '777' WHERE EXCHANGE = 'SLB'");
    sql("UPDATE " + t("PARAMETERS_FIXES") + " SET FOPROCODE = 'P02', FOBROKONIMP = NULL WHERE EXCHANGE = 'SLB'");
    // Set before the window is built, so it opens on SLB's rows and not on the fixture's NFO.
    common::session().exchange = "SLB";
    ui::Recorder boxes;
    TradeImp_Settings w;
    EXPECT_EQ(box(w, "Text1")->text(), "P01");
    EXPECT_EQ(box(w, "Text3")->text(), "777");
    EXPECT_EQ(box(w, "Text2")->text(), "P02");
    EXPECT_EQ(combo(w, "Combo1")->currentText(), "N");

    // An empty code is refused like an invalid one, and the stored P02 stays. The trade id in
    // Text3 is different: it may be empty, as the next save shows.
    box(w, "Text2")->clear();
    w.Command1_Click();
    EXPECT_EQ(boxes.texts().last(), "Invalid Code");
    EXPECT_EQ(parametersValue("SLB", "FOPROCODE"), "P02");

    box(w, "Text2")->setText("P03");
    box(w, "Text3")->clear();
    pick(combo(w, "Combo1"), "Y");
    w.Command1_Click();
    EXPECT_EQ(boxes.texts().last(), "Settings Saved Successfully");
    EXPECT_EQ(parametersValue("SLB", "FOPROCODE"), "P03");
    EXPECT_EQ(parametersValue("SLB", "FOBROKONIMP"), "Y");
    EXPECT_EQ(paraValue("SLB", "NSETRDID"), "");
    // NFO lies in the other table and BSLB is another exchange, so together they show that the
    // save kept to SLB's row.
    EXPECT_EQ(parametersValue("NFO", "FOPROCODE"), "");
    EXPECT_EQ(paraValue("BSLB", "NSETRDID"), "");

    // In this window the exchange is chosen in Combo2, not in Combo5 as in the posting and margin
    // windows.
    pick(combo(w, "Combo2"), "NFO");
    EXPECT_EQ(box(w, "Text2")->text(), "");
}

TEST_F(SmallWindows, MandatoryFieldsShowTheFreshRowAndSaveEveryBox) {
    ui::Recorder boxes;
    {
        clntmst_man w;
        // On the fresh row each box but the fifth starts checked. Clearing them all then makes the
        // save change the boxes that were on.
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(w.findChild<QCheckBox*>(QString("Check%1").arg(i))->isChecked(), i != 5) << i;
        for (int i = 1; i <= 10; ++i) w.findChild<QCheckBox*>(QString("Check%1").arg(i))->setChecked(false);
        w.Command1_Click();
        EXPECT_EQ(boxes.texts().last(), "Mandatory Fields are Defined Successfully");
    }
    // Joining the columns checks them in one comparison: ten letters for the ten boxes, then EMAIL
    // behind the slash. A null among them would make the text differ.
    EXPECT_EQ(value("SELECT concat(NAME, PANNO, PHNOS, OPENDATE, DOB, DPDETAIL, CITY, STATE, PINCODE, PAN_DUP, '/', EMAIL) FROM " +
                    t("PARTYMANDATORY")),
              "NNNNNNNNNN/N");
    // After the save the row holds N throughout, so a checked box can now come only from a null.
    // Null reads as checked for DOB in Check5 but as unchecked for PAN_DUP in Check10.
    sql("UPDATE " + t("PARTYMANDATORY") + " SET DOB = NULL, PAN_DUP = NULL");
    clntmst_man w;
    EXPECT_TRUE(w.findChild<QCheckBox*>("Check5")->isChecked());
    EXPECT_FALSE(w.findChild<QCheckBox*>("Check10")->isChecked());
}

TEST_F(SmallWindows, OnlyTheAdministratorSwitchesMandatoryFields) {
    sql("UPDATE " + t("PARTYMANDATORY") + " SET NAME = 'Y'");
    // The right is taken away before the window is built; SetUp gives it back for the next test.
    // The box can still be changed, and it is the save that refuses and leaves the Y in place.
    common::session().IsAdminUser = false;
    ui::Recorder boxes;
    clntmst_man w;
    w.findChild<QCheckBox*>("Check1")->setChecked(false);
    w.Command1_Click();
    EXPECT_EQ(boxes.texts().last(), "Only the Administrator may change this setting");
    EXPECT_EQ(value("SELECT NAME FROM " + t("PARTYMANDATORY")), "Y");
}

TEST_F(SmallWindows, TheirOpenersShowThemModallyAndEscClosesThem) {
    ui::Recorder boxes;
    QWidget caller;
    caller.show();
    const std::pair<const char*, std::function<void()>> windows[] = {
        {"Posting_Para", [&] { Posting_Para::open(&caller); }},
        {"ContPARA", [&] { ContPARA::open(&caller); }},
        {"clntmst_man", [&] { clntmst_man::open(&caller); }},
    };
    for (const auto& [name, open] : windows) {
        QString shown;
        // The opener blocks until its window closes, so the check has to be queued beforehand. The
        // timer fires inside the modal window's own event loop, notes the name and presses Esc,
        // which lets the opener return. Without a modal window the name stays empty and the
        // comparison below fails.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            shown = w->objectName();
            EXPECT_EQ(w->parentWidget(), &caller) << name;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        open();  // returns once the window is closed
        EXPECT_EQ(shown, name);
    }
}

TEST_F(SmallWindows, BranchExportRefusesTheFirstEmptyBoxAndStoresTrimmedTexts) {
    sql("UPDATE " + t("PARA") + " SET BRANCHDBS = NULL, BGLOBALFOLDER = NULL, BDATAFOLDER = 'EXPDB'");
    ui::Recorder boxes;
    brexpparam w;
    EXPECT_EQ(box(w, "Text3")->text(), "EXPDB");
    EXPECT_EQ(box(w, "Text2")->text(), "");
    w.Command1_Click();
    // Comparing the whole list proves that one message was shown, although Text2 is empty as well:
    // the check stops at the first empty box.
    EXPECT_EQ(boxes.texts(), QStringList{"Please Specify the Global DataBase Path"});
    box(w, "Text1")->setText(" //hq/db ");
    box(w, "Text3")->clear();
    w.Command1_Click();
    EXPECT_EQ(boxes.texts().last(), "Please Specify the Data Export Folder");
    // Spaces get past the check for an empty box, so the next complaint is about Text3. They are
    // trimmed on saving, which is why BGLOBALFOLDER ends up null.
    box(w, "Text2")->setText("   ");
    w.Command1_Click();
    EXPECT_EQ(boxes.texts().last(), "Please Specify the Export DataBase Name");
    // Text1 was already filled for the last two attempts, yet its column is still empty: a refused
    // save writes none of the boxes.
    EXPECT_EQ(value("SELECT BRANCHDBS FROM " + t("PARA")), "");
    box(w, "Text3")->setText("BR1");
    w.Command1_Click();
    EXPECT_EQ(boxes.texts().last(), "Data Successfully Saved");
    EXPECT_EQ(value("SELECT BRANCHDBS FROM " + t("PARA")), "//hq/db");
    EXPECT_EQ(value("SELECT BGLOBALFOLDER IS NULL FROM " + t("PARA")), "true");
    EXPECT_EQ(value("SELECT BDATAFOLDER FROM " + t("PARA")), "BR1");
}

}  // namespace
