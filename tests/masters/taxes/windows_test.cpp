// The tax windows, driven by their control names.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "masters/taxes/DETAIL.h"
#include "masters/taxes/ServiceTaxMaster.h"
#include "masters/taxes/SttCalculation.h"
#include "masters/taxes/TaxDetail.h"
#include "masters/taxes/TaxMaster.h"
#include "platform/ui/messages.h"
#include "taxes_fixture.h"

namespace taxestest {
namespace {

// Shared ground for the window tests. Each test drives a real window through its control names,
// then checks two things: the message caught by ui::Recorder and the rows the window left in the
// database. A control's object name and its widget class are therefore part of what these tests
// fix; changing either one makes the lookup in child() fail.
class TaxWindows : public TaxesSuite {
protected:
    void SetUp() override {
        TaxesSuite::SetUp();
        // Set after the base set-up and before a test builds its window, so that every window here
        // opens with ADMIN as the session's user.
        common::session().LoginUserId = "ADMIN";
        kit::installKeyboard();
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        // The search goes through all levels below the window and gives null when the name exists
        // under another widget class. The expectation prints the name, so the log tells which
        // control was not found.
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void choose(QWidget* w, const char* combo, const QString& text) {
        auto* box = child<QComboBox>(w, combo);
        // A text the box does not offer gives index -1, which clears the selection instead of
        // keeping the old one.
        box->setCurrentIndex(box->findText(text));
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex. Without
        // this line the box would show the new text while slots connected to activated never ran.
        emit box->activated(box->currentIndex());
    }
    // A recorder that has caught nothing gives an empty text, because back() must not be called on
    // an empty list.
    static QString lastText(const ui::Recorder& rec) { return rec.shown().empty() ? QString() : rec.shown().back().text; }
    static QString rates() {
        // The whole table becomes one string, one row per period in order of its first day.
        // concat_ws leaves out null columns, so a row without a narration shows nine fields
        // instead of ten. With no rows string_agg yields null, which reads as "", and comparing
        // with "" thus proves that nothing was stored.
        return value("SELECT string_agg(concat_ws('|', TAXTYPE, CLIENTCD, to_char(DATEFROM, 'DD-MM-YYYY'), "
                     "to_char(DATETO, 'DD-MM-YYYY'), TAXPER, NARRATION, ROUNDOFF, SPFLAG, SEP_TAX3, CODETYPE), ';' "
                     "ORDER BY DATEFROM) FROM " + t("TAXMASTER"))
            .toString();
    }
};

// Walks one rate through refusal, insert and update. The three messages tell the paths apart, and
// the table is read after the refusal as well as after both successful saves.
TEST_F(TaxWindows, TaxMasterSavesPeriodsOnlyWithItsTaxDetail) {
    ui::Recorder rec;
    TaxMaster w;
    child<QRadioButton>(&w, "optCommon")->click();
    EXPECT_EQ(child<QComboBox>(&w, "cboDateRange")->currentText(), "01-04-2000-31-12-2050");
    EXPECT_FALSE(child<QToolButton>(&w, "cmdF3")->isEnabled());
    child<QLineEdit>(&w, "txtTaxPer")->setText("0.004");
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(lastText(rec), "First Enter Tax Detail for : TAX1(FO)");
    EXPECT_EQ(rates(), "");

    // The "Y" comes back in the ROUNDOFF column of the saved rate; tests that leave this argument
    // out get "N" there. The window stays open and keeps its entries, so the next click repeats
    // the refused save unchanged.
    taxDetail("TAX1", "Y");
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(lastText(rec), "Tax Details Successfully Added");
    // "Common" is stored under the client code ZZZZZZ, and the typed 0.004 reads back with nine
    // decimals.
    EXPECT_EQ(rates(), "TAX1|ZZZZZZ|01-04-2000|31-12-2050|0.004000000|TAX1|Y|SP|000|CLIENT");
    // The save refreshed the window and went back to "Client": a save now lacks the code.
    child<QLineEdit>(&w, "txtTaxPer")->setText("0.005");
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(lastText(rec), "Date Range is Missing!");
    child<QRadioButton>(&w, "optCommon")->click();
    child<QLineEdit>(&w, "txtTaxPer")->setText("0.005");
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(lastText(rec), "Service Tax Successfully Updated");
    // Still a single row: without a new period begun, saving changes the rate of the shown period
    // in place, from 0.004 to 0.005.
    EXPECT_EQ(rates(), "TAX1|ZZZZZZ|01-04-2000|31-12-2050|0.005000000|TAX1|Y|SP|000|CLIENT");
}

// Beginning a new period touches two rows in one save: the latest period is cut short and the new
// one is added. Refused entries must change neither of them.
TEST_F(TaxWindows, TaxMasterNewPeriodEndsTheLatestInOneSave) {
    ui::Recorder rec;
    taxDetail("TAX1");
    // Stored directly, without a narration, so the row can be told from one saved by the window.
    rate({"TAX1", "ZZZZZZ", 0.004});
    TaxMaster w;
    child<QRadioButton>(&w, "optCommon")->click();
    EXPECT_EQ(child<QLineEdit>(&w, "txtTaxPer")->text(), "0.004");
    child<QToolButton>(&w, "cmdNew")->click();
    auto* from = child<QLineEdit>(&w, "txtNewFrom");
    // The proposed first day is the day after the shown period began: 01-04-2000 gives 02-04-2000.
    // That is the earliest start that still leaves the older period one day.
    EXPECT_EQ(from->text(), "02-04-2000");
    EXPECT_EQ(child<QLineEdit>(&w, "txtNewTo")->text(), "31-12-2050");
    const struct {
        const char* name;
        const char* from;
        const char* rate;
        const char* message;
    } refused[] = {
        {"first day not after the shown one", "01-04-2000", "0.006", "Invalid Date Entered!"},
        {"first day emptied", "", "0.006", "Invalid Date Entered!"},
        {"rate not a number", "01-07-2010", "abc", "Tax % is no number: abc"},
        {"rate beyond its column", "01-07-2010", "100000", "Tax % holds at most 5 digits before the point"},
    };
    // "New" was clicked once, before this loop. Each refusal must therefore leave the begun period
    // open, or the next case and the good save after the loop would not be adding a period.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        from->setText(c.from);
        child<QLineEdit>(&w, "txtTaxPer")->setText(c.rate);
        child<QPushButton>(&w, "cmdSave")->click();
        EXPECT_EQ(lastText(rec), c.message);
        // Read after each refusal, so a save that shortened the old period before checking the new
        // entry would be caught here.
        EXPECT_EQ(rates(), "TAX1|ZZZZZZ|01-04-2000|31-12-2050|0.004000000|N|SP|000|CLIENT");
    }
    from->setText("01-07-2010");
    child<QLineEdit>(&w, "txtTaxPer")->setText("0.006");
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(lastText(rec), "Tax Details Successfully Added");
    // The old period now ends on 30-06-2010, the day before the new one starts, so the two neither
    // overlap nor leave a gap. Its rate and its null narration are as before; just the end date
    // moved.
    EXPECT_EQ(rates(), "TAX1|ZZZZZZ|01-04-2000|30-06-2010|0.004000000|N|SP|000|CLIENT;"
                       "TAX1|ZZZZZZ|01-07-2010|31-12-2050|0.006000000|TAX1|N|SP|000|CLIENT");
    // The older period is no longer the latest: a new period from it is refused.
    child<QRadioButton>(&w, "optCommon")->click();
    auto* range = child<QComboBox>(&w, "cboDateRange");
    // Entry 0 is the period from 01-04-2000 to 30-06-2010. The signal is sent by hand for the same
    // reason as in choose().
    range->setCurrentIndex(0);
    emit range->activated(0);
    child<QToolButton>(&w, "cmdNew")->click();
    EXPECT_EQ(lastText(rec), "Latest Date Range Must Be Selected");
}

// Compares the window with its own state at opening, once after Refresh and once after a save, so
// the test need not spell out what each control starts with.
TEST_F(TaxWindows, TaxMasterRefreshLeavesTheWindowAsItOpens) {
    ui::Recorder rec;
    taxDetail("TAX1");
    rate({"TAX1", "ZZZZZZ", 0.004});
    TaxMaster w;
    // Reads the controls anew at each call and joins them into one text. A mismatch then shows all
    // eight readings side by side.
    const auto state = [&] {
        return QStringList{child<QRadioButton>(&w, "optClient")->isChecked() ? "Client" : "other",
                           child<QLabel>(&w, "lblCode")->text(),
                           child<QLineEdit>(&w, "txtCode")->isEnabled() ? "code open" : "code shut",
                           child<QLineEdit>(&w, "txtCode")->text(),
                           child<QToolButton>(&w, "cmdF3")->isEnabled() ? "F3 on" : "F3 off",
                           child<QLineEdit>(&w, "txtNewFrom")->isEnabled() ? "new open" : "new shut",
                           child<QLineEdit>(&w, "txtNewFrom")->text() + "|" + child<QLineEdit>(&w, "txtNewTo")->text(),
                           child<QComboBox>(&w, "cboDateRange")->currentText()}
            .join(", ");
    };
    const QString opened = state();
    // "Common" with a new period begun, then Refresh(F2).
    child<QRadioButton>(&w, "optCommon")->click();
    child<QToolButton>(&w, "cmdNew")->click();
    // Proves that the window really differs from its opening state at this point; otherwise the
    // comparison after Refresh could pass without Refresh doing anything.
    ASSERT_TRUE(child<QLineEdit>(&w, "txtNewFrom")->isEnabled());
    child<QPushButton>(&w, "cmdRefresh")->click();
    EXPECT_EQ(state(), opened);
    // focusWidget() of a window gives the child that last took the focus inside it, so this works
    // although the window is never shown.
    EXPECT_EQ(w.focusWidget(), child<QLineEdit>(&w, "txtCode"));
    // A rate for the common code is then kept as from a freshly opened window.
    child<QRadioButton>(&w, "optCommon")->click();
    child<QLineEdit>(&w, "txtTaxPer")->setText("0.005");
    child<QPushButton>(&w, "cmdSave")->click();
    // "Updated" and not "Added" shows that Refresh dropped the new period begun above. Had it
    // survived, this save would have added a second row.
    EXPECT_EQ(lastText(rec), "Service Tax Successfully Updated");
    // The seeded row had no narration; the update fills it with TAX1.
    EXPECT_EQ(rates(), "TAX1|ZZZZZZ|01-04-2000|31-12-2050|0.005000000|TAX1|N|SP|000|CLIENT");
    EXPECT_EQ(state(), opened);
}

TEST_F(TaxWindows, TaxMasterDeletesOnlyWhenAskedAndSaysWhenNothingMatched) {
    taxDetail("TAX1");
    rate({"TAX1", "ZZZZZZ", 0.004});
    // Same client code and rate under another tax type. It must outlive the deletion, which shows
    // that the tax type is part of what selects the row.
    rate({"TAX2", "ZZZZZZ", 0.004});
    ui::Recorder rec;
    TaxMaster w;
    child<QRadioButton>(&w, "optCommon")->click();
    // The answer is given before the click because the question is asked while the click is still
    // being handled.
    rec.answer(QMessageBox::No);
    child<QPushButton>(&w, "cmdDelete")->click();
    EXPECT_EQ(value("SELECT count(*) FROM " + t("TAXMASTER")).toInt(), 2);
    child<QRadioButton>(&w, "optCommon")->click();
    rec.answer(QMessageBox::Yes);
    child<QPushButton>(&w, "cmdDelete")->click();
    EXPECT_EQ(lastText(rec), "Details Successfully Deleted");
    // The row of TAX1, the type the window starts with, is gone, and TAX2 is the one left.
    EXPECT_EQ(value("SELECT string_agg(TAXTYPE, ',') FROM " + t("TAXMASTER")).toString(), "TAX2");
    child<QRadioButton>(&w, "optCommon")->click();
    rec.answer(QMessageBox::Yes);
    child<QPushButton>(&w, "cmdDelete")->click();
    // The same request a second time finds no row. It must say so and not repeat the success
    // message, even though the table still holds the rate of TAX2.
    EXPECT_EQ(lastText(rec), "No Rate of this Period, Nothing Deleted!");
}

TEST_F(TaxWindows, TaxMasterKeepsBranchAndStateForStampDuty) {
    ui::Recorder rec;
    TaxMaster w;
    child<QRadioButton>(&w, "optBranch")->click();
    EXPECT_EQ(lastText(rec), "Branch & State are in use only for Stampduty");
    // The refused choice does not stay: the window puts the selection back on "Client", so the
    // buttons never show a kind that the tax type does not allow.
    EXPECT_TRUE(child<QRadioButton>(&w, "optClient")->isChecked());
    choose(&w, "cboTaxType", "STAMPDUTY");
    // The window is not shown, so isVisible() would be false for every control. isVisibleTo() asks
    // whether the control would appear once the window does.
    EXPECT_TRUE(child<QLineEdit>(&w, "txtMin")->isVisibleTo(&w));
    EXPECT_FALSE(child<QWidget>(&w, "fraSeparate")->isVisibleTo(&w));
    child<QRadioButton>(&w, "optState")->click();
    // Under STAMPDUTY the same option is accepted and the label of the code field follows it.
    EXPECT_EQ(child<QLabel>(&w, "lblCode")->text(), "STATE Code");
    choose(&w, "cboTaxType", "TAX3");
    EXPECT_TRUE(child<QWidget>(&w, "fraSeparate")->isVisibleTo(&w));
}

// Saves the same exchange and tax type twice and expects the second save to replace the first,
// then tries a control account that does not exist.
TEST_F(TaxWindows, TaxDetailKeepsOneRowPerExchangeAndType) {
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES ('TAXAC', 'Levy account')");
    ui::Recorder rec;
    TaxDetail w;
    EXPECT_GE(child<QComboBox>(&w, "cboTaxType")->findText("STT"), 0);
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(lastText(rec), "Narration is Missing");
    // Both passes differ in the narration alone. A window that added a row each time would leave
    // LEVY ONE beside LEVY TWO.
    for (const char* narration : {"LEVY ONE", "LEVY TWO"}) {
        choose(&w, "cboTaxType", "STAMPDUTY");
        child<QLineEdit>(&w, "txtNarration")->setText(narration);
        child<QLineEdit>(&w, "txtControlAc")->setText("TAXAC");
        child<QComboBox>(&w, "cboGst")->setCurrentText("Y");
        child<QPushButton>(&w, "cmdSave")->click();
        EXPECT_EQ(lastText(rec), "Tax Detail Saved Successfully");
    }
    // coalesce turns a null account into "-", since concat_ws would otherwise drop the field and
    // shift the ones after it.
    EXPECT_EQ(value("SELECT string_agg(concat_ws('|', EXCHANGE, TAXTYPE, NARRATION, CONTROLAC, "
                    "coalesce(STAX_CONTROLAC_TAX3, '-'), GST), ';') FROM " + t("TAX_DETAIL")).toString(),
              "FO|STAMPDUTY|LEVY TWO|TAXAC|-|Y");
    choose(&w, "cboTaxType", "STAMPDUTY");
    // PARTYMST holds TAXAC but no NOSUCH, so the save is turned down for its account.
    child<QLineEdit>(&w, "txtControlAc")->setText("NOSUCH");
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(lastText(rec), "Invalid Code");
}

// A BSE SLB day's bills read their levies under BSLB: both windows offer it beside SLB, the detail
// saved for it lets the master keep its rates, and the rows stay under their own exchange.
TEST_F(TaxWindows, BothWindowsKeepBslbRowsAsTheyKeepSlbOnes) {
    // The control account has to exist in PARTYMST before a tax detail naming it can be saved.
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES ('TAXAC', 'Levy account')");
    const QStringList offered{"NSE", "BSE", "FO", "BFO", "MFO", "SLB", "BSLB"};
    for (const char* exchange : {"SLB", "BSLB"}) {
        SCOPED_TRACE(exchange);
        ui::Recorder rec;
        TaxMaster master;
        // Both windows are open together, and the master is built before the detail exists. Its
        // second save can succeed only if it does not rely on what it knew at opening.
        TaxDetail detail;
        for (QWidget* w : {static_cast<QWidget*>(&master), static_cast<QWidget*>(&detail)}) {
            auto* box = child<QComboBox>(w, "cboExchange");
            QStringList items;
            for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
            EXPECT_EQ(items, offered) << w->objectName().toStdString();
        }
        // Runs once before the detail is saved and once after. It makes every choice again,
        // because it must not depend on what an earlier save left in the window.
        const auto saveRate = [&] {
            choose(&master, "cboExchange", exchange);
            choose(&master, "cboTaxType", "STAMPDUTY");
            child<QRadioButton>(&master, "optCommon")->click();
            child<QLineEdit>(&master, "txtTaxPer")->setText("0.003");
            child<QPushButton>(&master, "cmdSave")->click();
        };
        saveRate();
        EXPECT_EQ(lastText(rec), QStringLiteral("First Enter Tax Detail for : STAMPDUTY(%1)").arg(exchange));

        choose(&detail, "cboExchange", exchange);
        choose(&detail, "cboTaxType", "STAMPDUTY");
        child<QLineEdit>(&detail, "txtNarration")->setText("STAMP DUTY");
        child<QLineEdit>(&detail, "txtControlAc")->setText("TAXAC");
        child<QPushButton>(&detail, "cmdSave")->click();
        EXPECT_EQ(lastText(rec), "Tax Detail Saved Successfully");
        saveRate();
        EXPECT_EQ(lastText(rec), "Tax Details Successfully Added");
        for (const char* table : {"TAX_DETAIL", "TAXMASTER"})
            EXPECT_EQ(value("SELECT string_agg(concat_ws('|', TAXTYPE, NARRATION), ';') FROM " + t(table) + " WHERE EXCHANGE = ?",
                            {QString::fromLatin1(exchange)})
                          .toString(),
                      "STAMPDUTY|STAMP DUTY")
                << table;
    }
    // The second pass must neither overwrite nor double the row of the first: SLB and BSLB hold
    // one each.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("TAXMASTER")).toInt(), 2) << "one rate of each exchange";
}

// Follows the grid as rows are added, where each new row ends the one before it. The dates are
// worked out from today, so the expectations hold on whatever day the test runs.
TEST_F(TaxWindows, ServiceTaxMasterAddsRowsWithoutReversingAPeriod) {
    ui::Recorder rec;
    ServiceTaxMaster w;
    auto* grid = child<QTableWidget>(&w, "Grid1");
    EXPECT_EQ(grid->rowCount(), 4);
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(lastText(rec), "Tax Code is Missing!");
    choose(&w, "cboTaxCode", "CGST-Central GST");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(kit::cell(grid, 0, 0) + "|" + kit::cell(grid, 0, 1) + "|" + kit::cell(grid, 0, 2) + "|" + kit::cell(grid, 0, 3),
              "01-01-2000|31-12-2050|N|0");
    // Read once, so all the expected dates rest on the same day.
    const QDate today = kit::today();
    child<QPushButton>(&w, "cmdAddRow")->click();
    ASSERT_EQ(grid->rowCount(), 2);
    // The open period is closed yesterday and the new row starts today.
    EXPECT_EQ(kit::cell(grid, 0, 1), today.addDays(-1).toString("dd-MM-yyyy"));
    EXPECT_EQ(kit::cell(grid, 1, 0), today.toString("dd-MM-yyyy"));
    child<QPushButton>(&w, "cmdSave")->click();
    // The row just added has no rate yet, which is enough to stop the save.
    EXPECT_EQ(lastText(rec), "All Fields are Mandatory!");
    // A second row added today starts tomorrow: the period before it keeps a day.
    child<QPushButton>(&w, "cmdAddRow")->click();
    // If the second row had also started today, the row before it would run from today to
    // yesterday. Starting it tomorrow leaves that row today as its one day.
    EXPECT_EQ(kit::cell(grid, 1, 1), today.toString("dd-MM-yyyy"));
    EXPECT_EQ(kit::cell(grid, 2, 0), today.addDays(1).toString("dd-MM-yyyy"));
    // Column 3 is filled for the two added rows only; the first row already shows 0, and the save
    // accepts that as filled in. The grid takes ownership of the items.
    for (int r : {1, 2}) grid->setItem(r, 3, new QTableWidgetItem("9"));
    child<QPushButton>(&w, "cmdSave")->click();
    EXPECT_EQ(lastText(rec), "Service Tax Master Saved Successfully");
    // Three rows in order here and three rows in all below mean that no period was stored
    // reversed. The stored code is CGST, the part before the dash of the chosen entry.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("STAXMASTER") + " WHERE TAXCODE = 'CGST' AND DATEFROM <= DATETO").toInt(), 3);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("STAXMASTER")).toInt(), 3);
}

TEST_F(TaxWindows, ClientTaxesDetailListsClientsWithChargesOff) {
    // All three clients start with TAX1 switched on, so the three settings that follow are what
    // sets them apart.
    for (const char* c : {"A001", "B002", "C003"}) setting(c, "FO_TAX1", "Y");
    setting("A001", "FOSTAX", QVariant());          // null service tax switch means it applies
    setting("B002", "FOSTT", QVariant());           // null STT switch means it is off
    setting("C003", "FO_TAX1", "N");                // only TAX1 off
    const struct {
        const char* name;
        bool tax1;
        const char* client;
        const char* codes;
    } cases[] = {
        {"charges off", false, "", "B002"},
        {"TAX1 included", true, "", "B002,C003"},
        {"selective client", true, "C003", "C003"},
    };
    // B002 is listed through its null STT switch, with or without TAX1. C003 joins once TAX1
    // counts, and A001 stays out because its null switch means the charge applies. The third case
    // narrows the list to the one client named.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DETAIL w("16-12-2026", "", c.client);
        // The click alone has to refill the grid; no other button is pressed before it is read.
        if (c.tax1) child<QCheckBox>(&w, "chkTax1")->click();
        auto* grid = child<QTableWidget>(&w, "Grid1");
        QStringList codes;
        for (int r = 0; r < grid->rowCount(); ++r) codes << kit::cell(grid, r, 0);
        EXPECT_EQ(codes.join(","), c.codes);
        EXPECT_EQ(grid->isColumnHidden(5), !c.tax1);
    }
    DETAIL w("16-12-2026", "NFO", "");
    // The caller learns the decision from cont. It starts false, Continue sets it, and leaving by
    // Escape keeps it false, so closing the window never counts as consent.
    EXPECT_FALSE(w.cont);
    child<QPushButton>(&w, "cmdContinue")->click();
    EXPECT_TRUE(w.cont);
    DETAIL esc("16-12-2026", "NFO", "");
    esc.show();
    QTest::keyClick(&esc, Qt::Key_Escape);
    EXPECT_FALSE(esc.cont);
}

// Runs the calculation in its normal form, then in its custodian form, and finally on a day
// already posted.
TEST_F(TaxWindows, SttCalculationBuildsTheChosenStatement) {
    ui::Recorder rec;
    SttCalculation w;
    child<QLineEdit>(&w, "txtTradeDate")->setText("16-12-2026");
    choose(&w, "cboExchange", "NFO");
    child<QPushButton>(&w, "cmdProceed")->click();
    EXPECT_EQ(lastText(rec), "STT Calculated Successfully for :16-Dec-2026");
    EXPECT_GT(value("SELECT count(*) FROM " + t("STTFILEFO")).toInt(), 0);
    // Kept for comparison: the custodian run below writes to STTFILEFOC and must leave this count
    // as it is.
    const int normalRows = value("SELECT count(*) FROM " + t("STTFILEFO")).toInt();

    trade({"A001", -745, 100.00, "11", kLater, "FUTSTK", 0, {}, "FX", "0", "RL", "SL0001", "FOCTRNMAST"});
    child<QCheckBox>(&w, "chkCustodian")->setChecked(true);
    child<QPushButton>(&w, "cmdProceed")->click();
    EXPECT_EQ(value("SELECT TOTALSTT::text FROM " + t("STTFILEFOC") + " WHERE RECORDTYPE = '20'").toString(), "7.00");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("STTFILEFO")).toInt(), normalRows);

    // A PARTYTRN row with bill number FSTT on the trade date is what marks the STT of that day as
    // posted. From then on Proceed refuses to calculate it again.
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, TR_DATE, BILLNO, SETTNO) VALUES ('A001', ?, 'FSTT', 'F')", {kDay});
    child<QPushButton>(&w, "cmdProceed")->click();
    EXPECT_EQ(lastText(rec), "STT Posted for this Date!,Changes Not Allowed");
}

}  // namespace
}  // namespace taxestest
