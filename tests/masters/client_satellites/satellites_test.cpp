/*
 * Drives the account-fixes, client-tax, custodial and print-tag windows against a company database
 * and reads the tables back with SQL. Fixtures put known rows in place, a test opens a window,
 * finds its controls by object name, edits them through simulated keys or setters, and compares
 * the shown values, the recorded message boxes and the stored columns. The tests share tables, so
 * the rows a test relies on are written before its window is built. Modal dialogs need their edits
 * registered before openFor, since that call does not return while the dialog is open.
 */
#include <gtest/gtest.h>

#include <QClipboard>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "support/admin_password.h"
#include "common/window/grid.h"
#include "masters/client_satellites/CLNTMST_CUST.h"
#include "masters/client_satellites/CLNTMST_Taxes.h"
#include "masters/client_satellites/account_fixes.h"
#include "masters/client_satellites/acfixes.h"
#include "masters/client_satellites/client_flags.h"
#include "masters/client_satellites/client_taxes.h"
#include "masters/client_satellites/clntmst_printtag.h"
#include "platform/ui/messages.h"
#include "satellites_fixture.h"

namespace satellitestest {
namespace {

// The name must belong to a combo box inside w: findChild gives null for an unknown name, and the
// result is used directly.
QString combo(QWidget* w, const char* name) { return w->findChild<QComboBox*>(name)->currentText(); }

// Starts each test from the same ACCOUNTFIX content, because the tests of this suite drop columns,
// change flags and save.
class AccountFixes : public SatellitesSuite {
protected:
    void SetUp() override {
        SatellitesSuite::SetUp();
        // The installed row, whatever an earlier test of the suite did to it.
        satellites::ensureAccountFixColumns();
        // The statement names columns that LoadAddsTheMissingColumnsWithTheirValues drops, so it
        // can only run once the call above has made sure they exist. It has no WHERE and changes
        // no row count: the table must already hold its row.
        sql("UPDATE " + t("ACCOUNTFIX") +
            " SET CAPBROK = 'C', CAPBROKUPTODEC = 2, CAPSTAX = 'Y', CAPSTT = 'N', CAPCONT = 'N', CAPSTAMP = 'N', CAPDEMAT = 'N', "
            "CAPTURNTAX = 'N', FOBROK = 'C', FOBROKUPTODEC = 2, FOSTAX = 'Y', FOSTT = 'N', FOCONT = 'N', FOSTAMP = 'N', "
            "FOTURNTAX = 'N', MARGINAPPLIED = 'Y', POAFLAG = 'N', CAP_TAX1 = 'N', FO_TAX1 = 'N', FO_TAX2 = 'N', CAP_TAX2 = 'N', "
            "RSTAX_FONSETAX = 'Y', STAX_FOSTAMP = 'Y', MINDELVBROK = 'N', CAPTOTMINBROK = 'N', FOTOTMINBROK = 'N', "
            "RSTAX_CAPNSETAX = 'Y', STAX_CAPSTAMP = 'Y', FO_STAX_TAX1 = 'N', FO_STAX_TAX2 = 'N', ACTIVEFLAG = '111'");
    }
    // Condenses the stored row into one string: the flags in the order of fixFlags(), a slash,
    // then ACTIVEFLAG. concat_ws skips nulls, so a flag stored as null shortens the text and fails
    // the comparison too.
    QString row() {
        QStringList columns;
        for (const auto& f : satellites::fixFlags()) columns << f.column;
        return text("SELECT concat_ws('', " + columns.join(", ") + ", '/', ACTIVEFLAG) FROM " + t("ACCOUNTFIX"));
    }
};

TEST_F(AccountFixes, FreshCompanyShowsTheInstalledRow) {
    acfixes w;
    // Capital column top to bottom, then F&O.
    QStringList capital, fo;
    // Control numbers do not follow the screen (Combo14 stands above Combo13), so the names are
    // spelled out and the values compared as a whole column.
    for (const char* c : {"Combo1", "Combo3", "Combo6", "Combo8", "Combo10", "Combo12", "Combo14", "Combo13"}) capital << combo(&w, c);
    for (const char* c : {"Combo2", "Combo4", "Combo5", "Combo7", "Combo9", "Combo11", "Combo15"}) fo << combo(&w, c);
    EXPECT_EQ(capital, QStringList({"C", "2", "Y", "N", "N", "N", "N", "N"}));
    EXPECT_EQ(fo, QStringList({"C", "2", "Y", "N", "N", "N", "N"}));
    EXPECT_EQ(combo(&w, "Combo16"), "Y");  // margin applied
    EXPECT_EQ(combo(&w, "Combo17"), "N");  // POA flag
    // Pins the length of the choice lists. The eight entries of Combo3 leave out 0, which the save
    // test relies on for its value outside the list.
    EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->count(), 3);
    EXPECT_EQ(w.findChild<QComboBox*>("Combo3")->count(), 8);
    for (const char* c : {"Check1", "Check2", "Check3"}) EXPECT_TRUE(w.findChild<QCheckBox*>(c)->isChecked()) << c;
    EXPECT_TRUE(satellites::ensureAccountFixColumns().isEmpty());  // the installer already added them
}

TEST_F(AccountFixes, LoadAddsTheMissingColumnsWithTheirValues) {
    // Takes eight columns away so that building the window below has to add them again; nothing
    // else in this test does so before the combos are read.
    for (const char* c : {"MINDELVBROK", "CAPTOTMINBROK", "FOTOTMINBROK", "STAX_FOSTAMP", "STAX_CAPSTAMP", "ACTIVEFLAG", "FO_STAX_TAX1",
                          "FO_STAX_TAX2"})
        sql("ALTER TABLE " + t("ACCOUNTFIX") + " DROP COLUMN " + c);
    // The two flags get different values on purpose: with equal ones, a copy taken from the wrong
    // column would go unnoticed.
    sql("UPDATE " + t("ACCOUNTFIX") + " SET FOSTAX = 'N', CAPSTAX = 'Y'");
    acfixes w;
    EXPECT_EQ(combo(&w, "Combo28"), "N");  // STAX ON STAMP (F&O) copies FOSTAX
    EXPECT_EQ(combo(&w, "Combo29"), "Y");  // ... (Capital) copies CAPSTAX
    // The five other flag columns dropped above come back as N, and ACTIVEFLAG comes back with its
    // three boxes ticked.
    for (const char* c : {"Combo25", "Combo26", "Combo27", "Combo24", "Combo30"}) EXPECT_EQ(combo(&w, c), "N") << c;
    for (const char* c : {"Check1", "Check2", "Check3"}) EXPECT_TRUE(w.findChild<QCheckBox*>(c)->isChecked()) << c;
    EXPECT_TRUE(satellites::ensureAccountFixColumns().isEmpty());
}

TEST_F(AccountFixes, SaveOnlyAfterTheAdministratorPassword) {
    ui::Recorder boxes;
    // Lets the test move the time of the password waits by hand, so it needs no real delay.
    testsupport::PasswordClock clock;
    sql("UPDATE " + t("ACCOUNTFIX") + " SET CAPBROKUPTODEC = 0");  // outside its list: written back as it is
    acfixes w;
    auto* password = w.findChild<QLineEdit*>("Text1");
    auto* save = w.findChild<QPushButton*>("Command1");
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(password, "admin");
    EXPECT_EQ(password->text(), "ADMIN") << "typed in capitals";
    EXPECT_FALSE(save->isEnabled()) << "no keystroke is checked";
    // Leaves ADMI in the box, which Return then submits as the first wrong password.
    QTest::keyClick(password, Qt::Key_Backspace);
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid ADMIN Password!"});
    EXPECT_FALSE(save->isEnabled());
    // Pasted text stays as it is, so the small letters are no password.
    password->clear();
    QApplication::clipboard()->setText("admin");
    password->paste();
    EXPECT_EQ(password->text(), "admin");
    // Gets past the wait that follows the first wrong password. Without it the next Return would
    // be answered with the waiting message instead of being compared.
    clock.pass(1000);
    QTest::keyClick(password, Qt::Key_Return);
    // The next wrong one waits twice as long, even for the right password.
    testsupport::enterPassword(password, "ADMIN");
    // Two compared passwords give two "Invalid" boxes. The third try holds the right text but
    // falls into the wait, so it is turned away without unlocking.
    EXPECT_EQ(boxes.texts(), (QStringList{"Invalid ADMIN Password!", "Invalid ADMIN Password!",
                                          "Too many wrong passwords. Try again in 2 seconds."}));
    EXPECT_FALSE(save->isEnabled());
    clock.pass(2000);
    // ADMIN is still in the box from the try that was turned away, so Return alone is enough once
    // the two seconds are over.
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(save->isEnabled());
    // The text becomes wrong again after the unlock, to show that a later wrong entry does not
    // lock the button.
    QTest::keyClick(password, Qt::Key_Backspace);
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(save->isEnabled());  // stays unlocked for this opening
    boxes.clear();
    w.findChild<QComboBox*>("Combo1")->setCurrentText("P");
    w.findChild<QCheckBox*>("Check2")->setChecked(false);
    save->click();
    EXPECT_EQ(boxes.texts(), QStringList({"Account Fixes Modified Successfully!"}));
    // Reads as CAPBROK P (edited), FOBROK C, CAPBROKUPTODEC 0 (kept although the list lacks it),
    // FOBROKUPTODEC 2, then the remaining flags. Unticking Check2 turns the second character of
    // ACTIVEFLAG from 111 to 101.
    EXPECT_EQ(row(), "PC02YYNNNNNNNNNYYYYNNNNYNNNNNN/101");
    // A second window on the same row shows what was saved and starts locked: the unlock belongs
    // to one window, not to the session.
    acfixes again;
    EXPECT_FALSE(again.findChild<QCheckBox*>("Check2")->isChecked());
    EXPECT_TRUE(again.findChild<QCheckBox*>("Check3")->isChecked());
    EXPECT_FALSE(again.findChild<QPushButton*>("Command1")->isEnabled());
    // No administrator row: no text unlocks.
    sql("UPDATE " + t("USERFILE") + " SET RECORDID1 = '01' WHERE RECORDID1 = '00'");
    // Drops the success message of the save, so that the list below holds just the answer to this
    // try.
    boxes.clear();
    testsupport::enterPassword(again.findChild<QLineEdit*>("Text1"), "ADMIN");
    EXPECT_FALSE(again.findChild<QPushButton*>("Command1")->isEnabled());
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid ADMIN Password!"});
    // Puts the administrator row back for the tests that follow. The checks above are EXPECTs,
    // which continue after a failure; an ASSERT there could leave the row renamed. The way back
    // also relies on no other row holding '01'.
    sql("UPDATE " + t("USERFILE") + " SET RECORDID1 = '00' WHERE RECORDID1 = '01'");
}

// Sets up three clients that differ in what they store: C001 has rows for stations N and B, C002
// for N alone, C003 for neither but has its own stamp and F&O flags, a branch and a later opening
// date. SM1, NSEAC and CM01 are accounts the listing has to leave out: one by its SM- name, one as
// the station's ACCODE, one as FOCMID.
class ClientTaxes : public SatellitesSuite {
protected:
    void SetUp() override {
        SatellitesSuite::SetUp();
        sql("UPDATE " + t("ACCOUNTFIX") + " SET FOTURNTAX = 'Y'");
        sql("INSERT INTO " + t("STNMAST") + " (STN_CODE, ACCODE) VALUES ('N', 'NSEAC')");
        sql("UPDATE " + t("PARA") + " SET FOCMID = 'CM01'");
        for (const char* code : {"C001", "C002"}) {
            account(code, QString("CLIENT ") + code, {{"INTRODATE", QDate(2024, 4, 1)}});
            sql("INSERT INTO " + t("STAXFILE") + " (CLIENTCD, STATION, NSETAX) VALUES (?, 'N', 'Y')", {code});
        }
        sql("INSERT INTO " + t("STAXFILE") + " (CLIENTCD, STATION, NSETAX) VALUES ('C001', 'B', 'N')");
        account("C003", "CLIENT C003", {{"INTRODATE", QDate(2024, 5, 1)}, {"BRANCHIND", "MUM"}, {"STAMPAPPLY", "Y"}, {"FONSETAX", "N"}});
        account("SM1", "SM-MARGIN");
        account("NSEAC", "STATION ACCOUNT");
        account("CM01", "CLEARING MEMBER");
    }
    // Turns each listed client into code:flags, five characters in grid order. An underscore
    // stands for an empty flag, so the later ones keep their position.
    static QStringList listed(const satellites::TaxFilter& f) {
        QStringList out;
        for (const auto& r : satellites::listTaxClients(f)) {
            QString flags;
            for (int i = 0; i < 5; ++i) flags += r.flags[i].isEmpty() ? QString("_") : r.flags[i];
            out << r.code + ":" + flags;
        }
        return out;
    }
};

TEST_F(ClientTaxes, ListingFiltersAndDefaults) {
    satellites::TaxFilter all;
    // C001 reads NSE Y, capital stamp N, BSE N, F&O tax Y, F&O stamp N. Just the first and third
    // are stored, in STAXFILE; the others are defaults. C003 has no station rows, hence its
    // underscores in first and third place.
    EXPECT_EQ(listed(all), QStringList({"C001:YNNYN", "C002:YN_YN", "C003:_Y_NN"}));
    satellites::TaxFilter f;
    f.dateFrom = "01-04-2024";
    f.dateTo = "30-04-2024";
    // Both ends are dd-MM-yyyy text. C001 and C002 opened on the first day of the range, so the
    // start counts as inside; C003 opened in May and drops out.
    EXPECT_EQ(listed(f), QStringList({"C001:YNNYN", "C002:YN_YN"}));
    f = {};
    f.branch = "HO";  // no branch counts as HO
    EXPECT_EQ(listed(f).size(), 2);
    f.excludeBranch = true;
    EXPECT_EQ(listed(f), QStringList({"C003:_Y_NN"}));
    f = {};
    // Small letters find the codes C001 to C003, so the search by code ignores case.
    f.search = "c00";
    f.searchByCode = true;
    f.orderByName = true;
    EXPECT_EQ(listed(f).size(), 3);
}

TEST_F(ClientTaxes, WindowChecksEveryFlagAndSavesChangesTogether) {
    ui::Recorder boxes;
    CLNTMST_Taxes w;
    w.findChild<QLineEdit*>("Text1")->clear();
    w.show_();
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    // Three clients still give ten rows: the grid is filled up with empty ones.
    EXPECT_EQ(grid->rowCount(), 10);
    // The station cell without a row is empty and locked.
    EXPECT_FALSE(grid->item(1, 4)->flags() & Qt::ItemIsEditable);
    auto* save = w.findChild<QPushButton*>("Command1");
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(w.findChild<QLineEdit*>("Text4"), "admin");
    EXPECT_FALSE(save->isEnabled()) << "checked on Enter";
    QTest::keyClick(w.findChild<QLineEdit*>("Text4"), Qt::Key_Return);
    // Has to be an ASSERT: click() on a disabled button does nothing, so the cases below would
    // report misleading failures.
    ASSERT_TRUE(save->isEnabled());

    struct Case {
        int row, column;
        const char* value;
        const char* message;
    };
    // Rows 0 to 2 are C001 to C003, columns 2 to 6 the five flags, and each column is spoiled
    // once. Small letters and a doubled YY are refused, as the check wants exactly Y or N.
    const Case refused[] = {
        {0, 2, "y", "Invalid Value for NSE Trxn Tax Flag"}, {0, 3, "", "Invalid Value for Capital Stampduty Flag"},
        {0, 4, "X", "Invalid Value for BSE Trxn Tax"},      {1, 5, "n", "Invalid Value for FO Trxn Tax Flag"},
        {2, 6, "YY", "Invalid Value for FO stampduty Flag"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.message);
        // Reloads the grid from the tables. Otherwise the bad cell of the previous case would
        // remain and could be the one reported.
        w.show_();
        grid->item(0, 5)->setText("N");  // a good change before the bad cell is not written either
        grid->item(c.row, c.column)->setText(c.value);
        boxes.clear();
        save->click();
        EXPECT_EQ(boxes.texts(), QStringList({c.message}));
        EXPECT_EQ(grid->currentRow(), c.row);
        EXPECT_EQ(grid->currentColumn(), c.column);
        EXPECT_EQ(text("SELECT FONSETAX FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'C001'"), "");
    }
    w.show_();
    grid->item(0, 4)->setText("Y");  // BSE of C001
    grid->item(2, 3)->setText("N");  // capital stamp duty of C003
    boxes.clear();
    save->click();
    EXPECT_EQ(boxes.texts(), QStringList({"Data Updated Successfully"}));
    // The edit of C001 went to its B row in STAXFILE, while C003's went to PARTYMST. C003 had no
    // STAMPDUTYAPPLIED, yet ends with N there: a changed client also gets the defaults it was
    // shown stored.
    EXPECT_EQ(rows("SELECT CLIENTCD || STATION || NSETAX FROM " + t("STAXFILE") + " ORDER BY 1"),
              QStringList({"C001BY", "C001NY", "C002NY"}));
    // Only the changed client is written: C001's defaulted F&O flag stays null.
    EXPECT_EQ(rows("SELECT PAR_CODE || ':' || coalesce(STAMPAPPLY, '-') || coalesce(FONSETAX, '-') || coalesce(STAMPDUTYAPPLIED, '-') FROM " +
                   t("PARTYMST") + " WHERE PAR_CODE LIKE 'C00%' ORDER BY 1"),
              QStringList({"C001:---", "C002:---", "C003:NNN"}));

    // Ten clients are followed by one empty row.
    for (int i = 4; i <= 10; ++i) account(QString("C%1").arg(i, 3, 10, QChar('0')), "MORE");
    // The loop adds C004 to C010, padded to three digits, which makes ten clients with the three
    // of the fixture.
    w.show_();
    EXPECT_EQ(grid->rowCount(), 11);
}

TEST_F(ClientTaxes, CursorPassesOverCodeAndName) {
    CLNTMST_Taxes w;
    w.findChild<QLineEdit*>("Text1")->clear();
    w.show_();
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    grid->setCurrentCell(1, 4);
    grid->setCurrentCell(1, 0);
    EXPECT_EQ(grid->currentColumn(), 2);
    // The cursor stands on column 2 of row 1, so a step to the left lands on the name and is sent
    // on to the last column of the row above. Entering column 0 from column 4 went forward to
    // column 2 instead.
    grid->setCurrentCell(1, 1);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 6);
    grid->setCurrentCell(0, 1);  // leaving row 1: stays
    EXPECT_EQ(grid->currentColumn(), 1);
}

TEST_F(SatellitesSuite, CustodialParametersShowDefaultsAndStoreNull) {
    account("C001", "FIRST", {{"SEBI_REGNO", "SEBI1"}, {"CPCODE", "CP1"}, {"UCC_CODE", "U1"}, {"STPEXPORTREQ", " "},
                              {"STPDECIMAL_BSE", QVariant()}, {"STP_BROKROUND", QVariant()}, {"MRATEDEC_FO", "2"}});
    ui::Recorder boxes;
    // A code without a client: the message, and the window does not open.
    CLNTMST_CUST::openFor(nullptr, "ZZZ");
    EXPECT_EQ(boxes.texts(), QStringList({"Client Code does not exist"}));
    boxes.clear();
    // Registered before openFor, which opens the dialog and runs these steps while it is up.
    whenModal([](QDialog* d) {
        EXPECT_EQ(combo(d, "STPDECIMAL_BSE"), "4");
        EXPECT_EQ(combo(d, "STP_BROKROUND"), "Y");
        EXPECT_EQ(combo(d, "STPEXPORTREQ"), "Y");  // blank
        EXPECT_EQ(combo(d, "CUST_STTYN"), "Y");
        EXPECT_EQ(combo(d, "MRATEDEC_FO"), "2");
        EXPECT_EQ(d->findChild<QLineEdit*>("CPCODE")->text(), "CP1");
        d->findChild<QLineEdit*>("SEBI_REGNO")->clear();
        d->findChild<QLineEdit*>("UCC_CODE")->clear();
        // The key is added behind CP1 and turned into a capital, giving the CP1X expected below.
        QTest::keyClicks(d->findChild<QLineEdit*>("CPCODE"), "x");
        d->findChild<QComboBox*>("STP_BROKROUND")->setCurrentText("N");
        QTest::keyClick(d, Qt::Key_F9);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    CLNTMST_CUST::openFor(nullptr, "C001");
    EXPECT_EQ(boxes.texts(), QStringList({"Custodial Detail Saved Successfully"}));
    // The two coalesce calls make a null visible; concat_ws would skip it and shift the later
    // values. STPDECIMAL_BSE, STPEXPORTREQ and CUST_STTYN were not touched in the dialog, so their
    // shown defaults are what gets stored.
    EXPECT_EQ(rows("SELECT concat_ws('|', coalesce(SEBI_REGNO, '<null>'), CPCODE, coalesce(UCC_CODE, '<null>'), STPDECIMAL_BSE, "
                   "STP_BROKROUND, STPEXPORTREQ, CUST_STTYN, MRATEDEC_FO) FROM " +
                   t("PARTYMST")),
              QStringList({"<null>|CP1X|<null>|4|N|Y|Y|2"}));
}

TEST_F(SatellitesSuite, PrintTagsReadAndWritePositions) {
    account("C001", "FIRST");  // nothing set
    account("C002", "SECOND", {{"PRINTTAGS", "YYYYNNYYYY"}, {"RS_FLAGS", "YN"}, {"CONTRACT", "N"}, {"CREATETRDFORBONUS", "Y"}});
    const auto saved = [this](const char* code) {
        return text("SELECT concat_ws('|', CONTRACT, CONFIRMATION, DELVBILLPRINT, NETPOS, FINLGR, DIFFBILL, PRINTTAGS, RS_FLAGS, "
                    "CREATETRDFORBONUS) FROM " +
                        t("PARTYMST") + " WHERE PAR_CODE = ?",
                    {code});
    };
    // One dialog session: the client, the checks and edits made while it is open, and the row
    // expected after F9.
    struct Case {
        const char* code;
        std::function<void(QDialog*)> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"C001",
         [](QDialog* d) {
             for (const char* b : {"Check1", "Check4", "Check8", "Check16"}) EXPECT_TRUE(d->findChild<QCheckBox*>(b)->isChecked()) << b;
             EXPECT_FALSE(d->findChild<QCheckBox*>("Check7")->isChecked());
             d->findChild<QCheckBox*>("Check14")->setChecked(false);  // F&O net position: position 8
         },
         "Y|Y|Y|Y|Y|Y|YYYYYYYNYY|N|N"},
        {"C002",
         [](QDialog* d) {
             EXPECT_FALSE(d->findChild<QCheckBox*>("Check12")->isChecked());  // position 5
             EXPECT_TRUE(d->findChild<QCheckBox*>("Check13")->isChecked());   // position 7 (6 has no box)
             EXPECT_TRUE(d->findChild<QCheckBox*>("Check7")->isChecked());
             EXPECT_FALSE(d->findChild<QCheckBox*>("Check1")->isChecked());
         },
         "N|Y|Y|Y|Y|Y|YYYYNYYYYY|Y|Y"},
    };
    for (const Case& c : cases) {
        // The case is captured by reference, which holds because the callback runs inside openFor,
        // before this iteration ends.
        whenModal([&c](QDialog* d) {
            c.edit(d);
            QTest::keyClick(d, Qt::Key_F9);
            EXPECT_TRUE(static_cast<clntmst_printtag*>(d)->v_clientcode.isEmpty());
        });
        clntmst_printtag::openFor(nullptr, c.code);
        // C002 started with YYYYNNYYYY and ends with YYYYNYYYYY: position 5 keeps its N through
        // its box, while position 6, having none, is written as Y. Its RS_FLAGS went in as YN and
        // come back as Y.
        EXPECT_EQ(saved(c.code), c.expected) << c.code;
    }
    // Esc saves nothing.
    whenModal([](QDialog* d) {
        d->findChild<QCheckBox*>("Check1")->setChecked(true);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // The row must still be the one the loop saved; CONTRACT stays N although Check1 was ticked
    // before Esc.
    clntmst_printtag::openFor(nullptr, "C002");
    EXPECT_EQ(saved("C002"), "N|Y|Y|Y|Y|Y|YYYYNYYYYY|Y|Y");
}

}  // namespace
}  // namespace satellitestest
