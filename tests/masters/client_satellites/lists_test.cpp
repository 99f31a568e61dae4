/*
 * Tests the pick lists at two levels: the query functions, compared mostly by their code column,
 * and the dialogs over them, worked with clicks and keys. Each test starts from the same few rows,
 * with nulls, small letters and different branches among them, so the filters have something to
 * leave out. Tests of a returned pick arm whenModal() and then call the static pick(), which comes
 * back once the handler has closed the window. ClientHelpNew returns only true or false and leaves
 * the chosen codes in the session's SelectedParties.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "common/window/grid.h"
#include "masters/client_satellites/BankMasterHelp.h"
#include "masters/client_satellites/ClientHelpNew.h"
#include "masters/client_satellites/StateHelp.h"
#include "masters/client_satellites/client_lists.h"
#include "masters/client_satellites/clienthelp.h"
#include "masters/client_satellites/copyadd.h"
#include "masters/client_satellites/dpclienthelp.h"
#include "masters/client_satellites/groupclntmsthelp.h"
#include "masters/client_satellites/subclienthelp.h"
#include "platform/ui/messages.h"
#include "satellites_fixture.h"

namespace satellitestest {
namespace {

// Padding rows are included and read as empty strings, which is how the tests see the blank row at
// the end of a list.
QStringList column(const QTableWidget* g, int c) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << kit::cell(g, r, c);
    return out;
}

// Relies on the code being the first column, and on no row being empty, as at(0) needs an element.
QStringList codes(const kit::PickList& l) {
    QStringList out;
    for (const QStringList& r : l.rows) out << r.at(0);
    return out;
}

// The cell must be in view, because the click lands at the centre of its rectangle in the
// viewport.
void clickCell(QTableWidget* g, int row, int column) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, column)).center());
}

// Column 1 is made current, not the code column, so this shows that Enter takes the whole row. In
// StateHelp a click on that column picks nothing, while Enter there does.
void enterOnRow(QTableWidget* g, int row) {
    g->setFocus();
    g->setCurrentCell(row, 1);
    QTest::keyClick(g, Qt::Key_Return);
}

class Lists : public SatellitesSuite {
protected:
    void SetUp() override {
        SatellitesSuite::SetUp();
        account("C001", "FIRST CLIENT", {{"BRANCHIND", "HO"}, {"DPCODE", "IN300"}, {"DPACCOUNTNO", "1234"}, {"SHORTNM", "FIRST"}});
        account("C002", "second client", {{"BRANCHIND", "MUM"}, {"MEMBER", "N"}, {"ITAXNO", "ABCDE1234F"}});
        // As a member, C003 stays out of the client list even when its code matches the search.
        account("C003", "MEMBER CLIENT", {{"MEMBER", "Y"}});
        // Listed when nothing is searched, but not found by a code search.
        account("c004", "LOWER CODE");
        account("K001", "CONTROL ACCOUNT", {{"GROUPCODE", "Capital Account"}});
        // An empty QVariant stores NULL, so N001 belongs neither to the clients nor to the other
        // accounts.
        account("N001", "NO GROUP", {{"GROUPCODE", QVariant()}});
        // The NULL must not become an entry: the branch box is expected to hold two items, not
        // three.
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE) VALUES ('HO'), ('MUM'), (NULL)");
        sql("INSERT INTO " + t("GROUPCLNTMST") + " (GROUPCODE, GROUPNM) VALUES ('G1', 'GROUP ONE'), ('G2', 'other group')");
        sql("INSERT INTO " + t("STATEMST") + " (CODE, NAME) VALUES ('MH', 'MAHARASHTRA'), ('GJ', 'GUJARAT'), (NULL, 'NOWHERE')");
        sql("INSERT INTO " + t("BANKMASTER") + " (BANKCODE, BANKNAME, MICR) VALUES ('B1', 'Bank One', '400002'), "
            "('B2', 'Bank Two', NULL)");
        sql("INSERT INTO " + t("DPMASTER") + " (DPCODE, DPNAME) VALUES ('IN300', 'DP ONE'), ('IN301', 'lower dp'), ('IN302', NULL)");
        sql("INSERT INTO " + t("SUBCLIENTFO") + " (CLIENTCD, DPCODE, DPACNO, SUBNAME) VALUES ('C001', 'IN300', '1234', 'FIRST'), "
            "('C002', 'IN301', '9', 'SECOND')");
    }
};

TEST_F(Lists, AccountListFiltersAsTheClientPickListDoes) {
    using satellites::AccountFilter;
    struct Case {
        const char* what;
        AccountFilter filter;
        QStringList expected;
    };
    // With clients set to false the filter asks for the other accounts, such as K001.
    const auto f = [](const char* on, const char* search, const char* branch = "", bool clients = true) {
        AccountFilter a;
        a.searchOn = on;
        a.search = search;
        a.branch = branch;
        a.clients = clients;
        return a;
    };
    // For a code search on "C00", C001 and C002 match, C003 drops out as a member and c004 because
    // of its small letter. In "C_02" the underscore matches any one character, which finds C002.
    // The branch, unlike the searches, has to match in full.
    const Case cases[] = {
        {"no search: clients that are not members, in code order", f("Name", ""), {"C001", "C002", "c004"}},
        {"the other accounts; no group is neither", f("Name", "", "", false), {"K001"}},
        {"name matched whatever its case", f("Name", "SECOND"), {"C002"}},
        {"a code stored in small letters is never found", f("Code", "C00"), {"C001", "C002"}},
        {"a typed wildcard", f("Code", "C_02"), {"C002"}},
        {"branch exactly", f("Name", "", "MUM"), {"C002"}},
        {"a partly typed branch lists nothing", f("Name", "", "MU"), {}},
        {"PAN", f("PanNo", "ABCDE"), {"C002"}},
        {"depository account number", f("DPID", "12"), {"C001"}},
        {"short name", f("ShortName", "FIR"), {"C001"}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(satellites::accountList(c.filter)), c.expected) << c.what;
    const kit::PickList all = satellites::accountList(f("Name", ""));
    // The sixth column joins DPCODE and DPACCOUNTNO with a dash, so an account with neither is
    // left with the bare dash.
    EXPECT_EQ(all.rows.at(0), QStringList({"C001", "FIRST CLIENT", "", "HO", "", "IN300-1234", "FIRST"}));
    EXPECT_EQ(all.rows.at(1).at(5), "-");  // no depository data
}

TEST_F(Lists, AccountListStopsAtFifty) {
    // Pads the number to three digits, giving Z000 to Z054: 55 matches against a limit of 50.
    for (int i = 0; i < 55; ++i) account(QString("Z%1").arg(i, 3, 10, QChar('0')), "ZED");
    clienthelp p;
    p.show();
    QTest::keyClicks(p.findChild<QLineEdit*>("Text1"), "zed");
    EXPECT_EQ(p.findChild<QTableWidget*>("grid")->rowCount(), 50);
    // The label counts the rows shown, not the 55 accounts that match.
    EXPECT_EQ(p.findChild<QLabel*>("Label4")->text(), "50");
}

TEST_F(Lists, ClientPickListRefreshesOnSearchBranchAndKindButNotOnSearchOn) {
    clienthelp p;
    p.show();
    auto* grid = p.findChild<QTableWidget*>("grid");
    EXPECT_EQ(column(grid, 0), QStringList({"C001", "C002", "c004"}));
    // The trailing space is part of the header text.
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Client A/c Description ");
    auto* branch = p.findChild<QComboBox*>("Combo2");
    EXPECT_EQ(branch->count(), 2);
    // Each edit refreshes the list at once, so a half-typed branch empties it until the name is
    // complete.
    branch->setEditText("MU");
    EXPECT_EQ(column(grid, 0), QStringList());
    branch->setEditText("MUM");
    EXPECT_EQ(column(grid, 0), QStringList({"C002"}));
    branch->setEditText("");
    p.findChild<QComboBox*>("Combo1")->setCurrentText("Code");  // applies from the next change
    EXPECT_EQ(column(grid, 0), QStringList({"C001", "C002", "c004"}));
    QTest::keyClicks(p.findChild<QLineEdit*>("Text1"), "c00");
    EXPECT_EQ(column(grid, 0), QStringList({"C001", "C002"}));
    // The typed "c00" still applies to codes after the switch, so K001, the only account of the
    // other kind, is not listed.
    QTest::mouseClick(p.findChild<QRadioButton*>("Option2"), Qt::LeftButton);
    EXPECT_EQ(column(grid, 0), QStringList());
}

// Every pick list hands back its public fields, or nothing when left without a pick; a second
// showing never hands back the first one's pick.
TEST_F(Lists, EveryPickListHandsBackItsFieldsOrNothing) {
    struct Picker {
        const char* name;
        std::function<QVariant()> open;
        const char* grid;
        QVariantMap picked;  // by a click on the first cell of the first row, and by Enter on it
        const char* emptyTable;
    };
    // The first row follows the list's order, not the insertion order: GJ comes before MH although
    // it was inserted second. Only subclienthelp is given a client to list for.
    const Picker pickers[] = {
        {"clienthelp", [] { return clienthelp::pick(nullptr); }, "grid", {{"Client", "C001"}, {"v_name", "FIRST CLIENT"}}, "PARTYMST"},
        {"groupclntmsthelp", [] { return groupclntmsthelp::pick(nullptr); }, "Grid", {{"v_groupcd", "G1"}, {"v_groupnm", "GROUP ONE"}},
         "GROUPCLNTMST"},
        {"StateHelp", [] { return StateHelp::pick(nullptr); }, "Grid1", {{"V_StateCode", "GJ"}, {"V_StateName", "GUJARAT"}}, "STATEMST"},
        {"BankMasterHelp", [] { return BankMasterHelp::pick(nullptr); }, "Grid1",
         {{"V_BANKCODE", "B1"}, {"V_BANKNAME", "Bank One"}, {"V_MICR", "400002"}}, "BANKMASTER"},
        {"dpclienthelp", [] { return dpclienthelp::pick(nullptr); }, "grid", {{"V_Code", "IN300"}, {"v_name", "DP ONE"}}, "DPMASTER"},
        {"subclienthelp", [] { return subclienthelp::pick(nullptr, {{"Client", "C001"}}); }, "grid",
         {{"v_ISIN", "IN300"}, {"V_Code", "1234"}}, "SUBCLIENTFO"},
    };
    // Each picker is opened four times: click, Escape, Enter, and Enter on an emptied table.
    // Escape follows a successful pick so that a value kept from the first showing would be
    // noticed.
    for (const Picker& p : pickers) {
        SCOPED_TRACE(p.name);
        const QString grid = QLatin1String(p.grid);
        whenModal([grid](QDialog* d) { clickCell(d->findChild<QTableWidget*>(grid), 0, 0); });
        // Whole maps are compared, so an extra or missing field fails as well as a wrong value.
        EXPECT_EQ(p.open(), QVariant(p.picked)) << "click";
        whenModal([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        EXPECT_FALSE(p.open().isValid()) << "Esc after a pick";
        whenModal([grid](QDialog* d) { enterOnRow(d->findChild<QTableWidget*>(grid), 0); });
        EXPECT_EQ(p.open(), QVariant(p.picked)) << "Enter";
        // Each picker has a table of its own, so emptying one leaves the later pickers their rows.
        sql("DELETE FROM " + t(p.emptyTable));
        whenModal([grid](QDialog* d) {
            enterOnRow(d->findChild<QTableWidget*>(grid), 0);
            // Enter on an empty list may or may not close the window; Escape is sent only if it is
            // still open, so pick() returns either way.
            if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
        });
        EXPECT_FALSE(p.open().isValid()) << "empty list";
    }
}

TEST_F(Lists, SmallListsKeepTheirOwnRules) {
    // Group names are found as typed in capitals only.
    EXPECT_EQ(codes(satellites::groupClientList(nullptr)), QStringList({"G1", "G2"}));
    // The search is passed by pointer: nullptr means nothing was typed yet, which differs from a
    // text that was typed and emptied again. "OT" does not find "other group", which is stored in
    // small letters.
    const QString gr = "GR", ot = "OT";
    EXPECT_EQ(codes(satellites::groupClientList(&gr)), QStringList({"G1"}));
    EXPECT_EQ(codes(satellites::groupClientList(&ot)), QStringList());
    // States without a code are never listed; the name box filters as typed.
    EXPECT_EQ(codes(satellites::stateList("")), QStringList({"GJ", "MH"}));
    EXPECT_EQ(codes(satellites::stateList("mah")), QStringList({"MH"}));
    // Banks: the MICR search keeps its case and, once typed, leaves out banks without a MICR.
    const QString empty, micr = "4000", name = "bank";
    EXPECT_EQ(codes(satellites::bankList(nullptr, true)), QStringList({"B1", "B2"}));
    EXPECT_EQ(codes(satellites::bankList(&micr, true)), QStringList({"B1"}));
    // An emptied MICR search still leaves out B2, whose MICR is NULL.
    EXPECT_EQ(codes(satellites::bankList(&empty, true)), QStringList({"B1"}));
    // "bank" does not match "Bank One" or "Bank Two", as this search respects case.
    EXPECT_EQ(codes(satellites::bankList(&name, false)), QStringList());
    // Participants: all at first; a search (even emptied) leaves out those without a name.
    EXPECT_EQ(codes(satellites::participantList(nullptr)), QStringList({"IN300", "IN301", "IN302"}));
    EXPECT_EQ(codes(satellites::participantList(&empty)), QStringList({"IN300", "IN301"}));
    EXPECT_EQ(codes(satellites::subClientList("C002")), QStringList({"IN301"}));
    EXPECT_EQ(codes(satellites::subClientList("")), QStringList());

    // The state list shows at least ten rows and a click on a name picks nothing.
    StateHelp states;
    states.show();
    auto* grid = states.findChild<QTableWidget*>("Grid1");
    // Two states have a code, so eight of the ten rows are blank.
    EXPECT_EQ(grid->rowCount(), 10);
    clickCell(grid, 0, 1);
    EXPECT_TRUE(states.isVisible());
    QTest::keyClicks(states.findChild<QLineEdit*>("Text1"), "guj");
    EXPECT_EQ(kit::cell(grid, 0, 0), "GJ");
    EXPECT_EQ(kit::cell(grid, 1, 0), "");
    // The bank list ends with one empty row; its search keeps small letters.
    BankMasterHelp banks;
    banks.show();
    EXPECT_EQ(banks.findChild<QTableWidget*>("Grid1")->rowCount(), 3);
    banks.findChild<QRadioButton*>("Option1")->setChecked(true);
    QTest::keyClicks(banks.findChild<QLineEdit*>("Text1"), "Bank O");
    EXPECT_EQ(column(banks.findChild<QTableWidget*>("Grid1"), 0), QStringList({"B1", ""}));
    // The participant list opens with the focus on "&Exit".
    dpclienthelp participants;
    participants.show();
    // Showing a window does not activate it on every platform, so it is made active before the
    // focus is read.
    QApplication::setActiveWindow(&participants);
    EXPECT_EQ(participants.focusWidget(), participants.findChild<QPushButton*>("Command1"));
}

TEST_F(Lists, ChosenClientsFillTheSlotsOnlyAtFinish) {
    auto& parties = common::session().SelectedParties;
    // Every slot gets a marker, so one that Finish fails to clear would still read OLD.
    parties.fill("OLD");
    // Three "Add"s and "Finish".
    whenModal([](QDialog* d) {
        auto* p = static_cast<ClientHelpNew*>(d);
        auto* grid = p->findChild<QTableWidget*>("Grid");
        EXPECT_EQ(grid->rowCount(), 20);
        // Rows 0 and 2 are clicked, then row 1 is added with Space; the result keeps the order of
        // adding, C001, c004, C002, not that of the list.
        clickCell(grid, 0, 0);
        clickCell(grid, 2, 0);
        grid->setFocus();
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(p->clientList(), QStringList({"C001", "c004", "C002"}));
        p->findChild<QPushButton*>("Command3")->click();
    });
    EXPECT_EQ(ClientHelpNew::pick(nullptr), QVariant(true));
    EXPECT_EQ(QStringList(parties.begin(), parties.begin() + 4), QStringList({"C001", "c004", "C002", ""}));
    for (int i = 3; i < 15; ++i) EXPECT_EQ(parties[i], "") << i;
    // Exit after adding hands nothing back.
    whenModal([](QDialog* d) {
        clickCell(d->findChild<QTableWidget*>("Grid"), 1, 0);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(ClientHelpNew::pick(nullptr), QVariant(false));
    // C002 was added before Escape, yet slot 0 keeps the earlier C001: nothing is written without
    // Finish.
    EXPECT_EQ(parties[0], "C001");
    // Sixteen entries are refused and the window stays open; fifteen fill every slot read.
    ui::Recorder boxes;
    whenModal([](QDialog* d) {
        auto* p = static_cast<ClientHelpNew*>(d);
        // Adds the same row sixteen times, so duplicates are accepted and count towards the limit.
        for (int i = 0; i < 16; ++i) p->addRow(0);
        p->findChild<QPushButton*>("Command3")->click();
        EXPECT_TRUE(p->isVisible());
        // Combo3 holds the chosen entries; dropping one leaves fifteen, and the second Finish goes
        // through without another message.
        p->findChild<QComboBox*>("Combo3")->removeItem(0);
        p->findChild<QPushButton*>("Command3")->click();
    });
    EXPECT_EQ(ClientHelpNew::pick(nullptr), QVariant(true));
    EXPECT_EQ(boxes.texts(), QStringList({"At most 15 clients can be chosen."}));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(parties[i], "C001") << i;
    EXPECT_EQ(parties[15], "");
    // Many accounts: one empty row after the last.
    for (int i = 0; i < 25; ++i) account(QString("Z%1").arg(i, 3, 10, QChar('0')), "ZED");
    ClientHelpNew p;
    p.show();
    QTest::keyClicks(p.findChild<QLineEdit*>("Text1"), "ZED");
    // 25 matches exceed the 20 rows a short list is padded to, so the count is 25 plus the blank
    // one.
    EXPECT_EQ(p.findChild<QTableWidget*>("Grid")->rowCount(), 26);
}

TEST_F(Lists, AddressCopyHandsBackItsCodeBoxHoweverItCloses) {
    whenModal([](QDialog* d) {
        // Typed in small letters, but handed back as C001.
        QTest::keyClicks(d->findChild<QLineEdit*>("Text1"), "c001");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(copyadd::pick(nullptr), QVariant(QVariantMap{{"v_clientcd", "C001"}}));
    whenModal([](QDialog* d) {
        d->findChild<QPushButton*>("Command2")->click();  // "&Copy" with an empty box does nothing
        EXPECT_TRUE(d->isVisible());
        // The pick list left without a choice empties both boxes.
        d->findChild<QLineEdit*>("Text1")->setText("C002");
        // Armed from inside the outer handler, because Command1 opens a second modal dialog on top
        // of this one.
        whenModal([](QDialog* list) { QTest::keyClick(list, Qt::Key_Escape); });
        d->findChild<QToolButton*>("Command1")->click();
        EXPECT_EQ(d->findChild<QLineEdit*>("Text1")->text(), "");
        // Row 1 is C002, whose name must then appear in Text2.
        whenModal([](QDialog* list) { clickCell(list->findChild<QTableWidget*>("grid"), 1, 0); });
        d->findChild<QToolButton*>("Command1")->click();
        EXPECT_EQ(d->findChild<QLineEdit*>("Text2")->text(), "second client");
        d->findChild<QPushButton*>("Command2")->click();
    });
    EXPECT_EQ(copyadd::pick(nullptr), QVariant(QVariantMap{{"v_clientcd", "C002"}}));
}

}  // namespace
}  // namespace satellitestest
