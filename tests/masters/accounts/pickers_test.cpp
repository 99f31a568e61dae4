// The pickers as their callers open them: through the opener table, by name, with the inputs the
// callers pass; each hands back its fields, or nothing when left without a choice.

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "accounts_fixture.h"
#include "app/menu_actions.h"
#include "common/window/openers.h"
#include "masters/clients/CLNTMST.h"
#include "platform/ui/messages.h"

namespace accountstest {
namespace {

// Opens the picker dialogs by name and plays the user inside them. A callback given to whenShown
// is registered first, because openByName comes back after the dialog has closed; the callback
// checks the rows, types a search, and picks or rejects. What openByName returns is then compared
// with the map of fields the caller expects, or must be invalid after a reject. The last test goes
// through the buttons of CLNTMST instead and looks at the boxes they fill. All tests share the
// branches and sub-branches set up here.
class Pickers : public AccountsDb {
protected:
    // The opener table is filled once for the suite, before any test asks for a picker by name.
    static void SetUpTestSuite() {
        AccountsDb::SetUpTestSuite();
        app::registerOpeners();
    }
    void SetUp() override {
        AccountsDb::SetUp();
        branch("HO", "HEAD OFFICE");
        branch("MUM", "ANDHERI WEST");
        branch("DEL", "CONNAUGHT PLACE", "N");
        branch("A_B", "ZED");
        for (const auto& s : {QStringList{"MUM", "AND01", "ANDHERI"}, {"MUM", "BOR01", "BORIVALI"}, {"DEL", "CP01", "CP MAIN"}})
            sql("INSERT INTO " + t("BRANCHMST_SUB") + " (MAINCODE, SUBCODE, SUBNAME) VALUES (?, ?, ?)", {s[0], s[1], s[2]});
    }
    static QTableWidget* grid(QDialog* d) { return d->findChild<QTableWidget*>(); }
    // Cells without an item are skipped, so the list can be shorter than the grid, and its
    // positions match row numbers only when no cell above is missing.
    static QStringList column(QDialog* d, int c) {
        QStringList out;
        QTableWidget* g = grid(d);
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, c)) out << g->item(r, c)->text();
        return out;
    }
    // Sends real key presses after clearing the box, so the handlers run for every letter as they
    // would for a user.
    static void type(QDialog* d, const char* box, const QString& text) {
        auto* e = d->findChild<QLineEdit*>(box);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Emits the grid's signal directly; the mouse is not involved and the current cell does not
    // move.
    static void clickCell(QDialog* d, int row, int column) { emit grid(d)->cellClicked(row, column); }
};

TEST_F(Pickers, BranchPickersListSearchAndHandBackTheCode) {
    // branchhelp: by name at opening, by the start of the code (as typed) when searching.
    whenShown([](QDialog* d) {
        // The order follows the names: ANDHERI WEST, CONNAUGHT PLACE, HEAD OFFICE, ZED.
        EXPECT_EQ(column(d, 0), QStringList({"MUM", "DEL", "HO", "A_B"}));
        type(d, "Text1", "ho");
        EXPECT_TRUE(column(d, 0).isEmpty());
        type(d, "Text1", "A_");
        EXPECT_EQ(column(d, 0), QStringList{"A_B"});
        // A percent sign is searched for as itself. Taken as a wildcard it would list all four
        // branches.
        type(d, "Text1", "%");
        EXPECT_TRUE(column(d, 0).isEmpty());
        type(d, "Text1", "M");
        // One row is left after the search, and a click on its name column still hands back the
        // code.
        clickCell(d, 0, 1);
    });
    EXPECT_EQ(kit::openByName("branchhelp", nullptr), QVariant(QVariantMap{{"branch", "MUM"}}));
    whenShown([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(kit::openByName("branchhelp", nullptr).isValid());

    // subbranchhelp: the input branch's sub-branches; all when none is given.
    whenShown([](QDialog* d) {
        EXPECT_EQ(column(d, 0), QStringList({"AND01", "BOR01"}));
        type(d, "Text1", "BOR");
        QTest::keyClick(grid(d), Qt::Key_Return);  // Enter picks the current row
    });
    EXPECT_EQ(kit::openByName("subbranchhelp", nullptr, {{"branch", "MUM"}}), QVariant(QVariantMap{{"SUBbranch", "BOR01"}}));
    whenShown([](QDialog* d) {
        EXPECT_EQ(column(d, 0).size(), 3);
        d->reject();
    });
    // An empty branch counts as none given, so all three sub-branches were listed; the reject
    // gives an invalid value.
    EXPECT_FALSE(kit::openByName("subbranchhelp", nullptr, {{"branch", ""}}).isValid());

    // BRHELP: only the narrow first column picks; the search is on the start of the name.
    whenShown([](QDialog* d) {
        // Small letters find CONNAUGHT PLACE here, unlike the code search of branchhelp above.
        type(d, "Text1", "con");
        EXPECT_EQ(column(d, 1), QStringList{"DEL"});
        clickCell(d, 0, 1);
        // The click on the second column must leave the dialog open, or the next click would have
        // nothing to act on.
        EXPECT_TRUE(d->isVisible());
        clickCell(d, 0, 0);
    });
    EXPECT_EQ(kit::openByName("BRHELP", nullptr), QVariant(QVariantMap{{"v_brcode", "DEL"}}));
}

TEST_F(Pickers, BranchUserIdListShowsOneRecordTypeInAGridOfTenRowsAtLeast) {
    // Twelve rows, T00 to T11: the first two have type A, the other ten have a null type.
    for (int i = 0; i < 12; ++i)
        sql("INSERT INTO " + t("FOBRANCHFILE") + " (BRANCHCODE, CLIENTID, RECORDTYPE) VALUES (?, 'C1', CAST(? AS varchar))",
            {QString("T%1").arg(i, 2, 10, QChar('0')), i < 2 ? QVariant("A") : QVariant()});
    whenShown([](QDialog* d) {
        // An empty v_type selects the ten rows of null type, and the grid adds a free row: 11.
        EXPECT_EQ(grid(d)->rowCount(), 11);
        EXPECT_EQ(column(d, 0).first(), "T02");
        type(d, "Text1", "T1");
        EXPECT_EQ(grid(d)->rowCount(), 10);
        // Just the first two texts are compared, as the filler rows may add empty ones.
        EXPECT_EQ(column(d, 0).mid(0, 2), QStringList({"T10", "T11"}));
        d->reject();
    });
    EXPECT_FALSE(kit::openByName("useridhelp", nullptr, {{"v_type", ""}}).isValid());
    whenShown([](QDialog* d) {
        EXPECT_EQ(grid(d)->rowCount(), 10);
        EXPECT_EQ(column(d, 0).mid(0, 2), QStringList({"T00", "T01"}));
        d->reject();
    });
    kit::openByName("useridhelp", nullptr, {{"v_type", "A"}});
}

TEST_F(Pickers, AccountPickListsSearchFilterAndHandBackTheAccount) {
    group(1, QVariant(), "Current Assets");
    group(1, 1, "Bank Accounts");
    account("BANK2", "AXIS BANK", "Current Assets", "Bank Accounts");
    account("BANK1", "ABN BANK", "Current Assets", "Bank Accounts");
    account("EXP1", "AUDIT FEES", "Expenses", "Audit");
    account("C001", "ABHAY CLIENT", "Sundry Debtors/Creditors", "Clients", "");  // a client: no account type
    sql("UPDATE " + t("PARTYMST") + " SET GROUPCLIENT = 'G1', SHORTNM = 'ZZ', DPCODE = 'IN300', DPACCOUNTNO = '123' WHERE PAR_CODE = 'C001'");

    whenShown([](QDialog* d) {
        // The client C001 is left out, although its name would sort first.
        EXPECT_EQ(column(d, 0), QStringList({"BANK1", "EXP1", "BANK2"}));  // by name
        type(d, "Text1", "ab");  // typed in capitals
        EXPECT_EQ(column(d, 1), QStringList{"ABN BANK"});
        auto* groups = d->findChild<QComboBox*>("Combo1");
        groups->setCurrentText("Bank Accounts");
        // Qt emits activated for a user's choice, not for a change made in code, so the test emits
        // it itself.
        emit groups->activated(groups->currentIndex());
        EXPECT_EQ(column(d, 0), QStringList({"BANK1", "BANK2"}));  // the group, by code, whatever the search
        clickCell(d, 1, 0);
    });
    EXPECT_EQ(kit::openByName("Otherachelp", nullptr), QVariant(QVariantMap{{"ACCODE", "BANK2"}, {"ACDES", "AXIS BANK"}}));

    whenShown([](QDialog* d) {
        EXPECT_EQ(column(d, 1), QStringList({"BANK1", "BANK2", "C001", "EXP1"}));  // clients too, code wise
        // The depository code and account number are joined by a hyphen; C001 is third in code
        // order.
        EXPECT_EQ(column(d, 5).at(2), "IN300-123");
        auto* sort = d->findChild<QComboBox*>("CmbShortOn");
        sort->setCurrentText("Name Wise");
        emit sort->activated(sort->currentIndex());
        // By name: ABHAY CLIENT, ABN BANK, AUDIT FEES, AXIS BANK.
        EXPECT_EQ(column(d, 1), QStringList({"C001", "BANK1", "EXP1", "BANK2"}));
        type(d, "TxtSearch", "AB");
        EXPECT_EQ(column(d, 1), QStringList({"C001", "BANK1"}));
        type(d, "TxtSearch", "ab");  // case-sensitive
        EXPECT_TRUE(column(d, 1).isEmpty());
        type(d, "TxtSearch", "AB");
        clickCell(d, 0, 3);
    });
    EXPECT_EQ(kit::openByName("FrmAccountCodeHelp", nullptr), QVariant(QVariantMap{{"clientid", "C001"}, {"clientname", "ABHAY CLIENT"}}));

    account("C002", "BINA CLIENT", "Sundry Debtors/Creditors");
    // C002 also has an account starting with 5, so the search below shows that the limit to one
    // client holds while typing.
    sql("INSERT INTO " + t("BANKDETAILS") + " (CLIENTCODE, BANKACNO, BANKNAME) VALUES ('C001', '5001', 'HDFC'), ('C001', '6001', 'SBI'), "
        "('C002', '5002', 'ICICI')");
    whenShown([](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("Text2")->text(), "C001");
        EXPECT_EQ(column(d, 0), QStringList({"5001", "6001"}));
        type(d, "Text1", "5");
        EXPECT_EQ(column(d, 0), QStringList{"5001"});
        clickCell(d, 0, 1);
    });
    EXPECT_EQ(kit::openByName("BankAcHelp", nullptr, {{"Client", "C001"}}), QVariant(QVariantMap{{"v_BkAcno", "5001"}, {"V_BkClient", "C001"}}));
}

TEST_F(Pickers, ClientMasterBranchSubBranchAndGroupButtonsWork) {
    // Made before CLNTMST is constructed, and left as they are if they already exist.
    for (const char* table : {"FOMNUFILE", "FOMNUFILENEW"})
        sql("CREATE TABLE IF NOT EXISTS " + t(table) + " (MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), SECTYPE varchar(5))");
    group(1, QVariant(), "Sundry Debtors/Creditors");
    group(1, 1, "Retail Clients");
    ui::Recorder rec;
    CLNTMST w;
    // Checked first because click() does nothing on a disabled button.
    for (const char* name : {"Command2", "Command4", "Command5"}) EXPECT_TRUE(w.findChild<QWidget*>(name)->isEnabled()) << name;

    whenShown([](QDialog* d) {
        type(d, "Text1", "MUM");
        clickCell(d, 0, 0);
    });
    // The branch has to be picked before the sub-branch: the next picker lists just the two
    // sub-branches of MUM.
    qobject_cast<QAbstractButton*>(w.findChild<QWidget*>("Command4"))->click();
    EXPECT_EQ(w.findChild<QLineEdit*>("branchIND")->text(), "MUM");

    whenShown([](QDialog* d) {
        EXPECT_EQ(column(d, 0), QStringList({"AND01", "BOR01"}));
        clickCell(d, 1, 0);
    });
    qobject_cast<QAbstractButton*>(w.findChild<QWidget*>("Command5"))->click();
    EXPECT_EQ(w.findChild<QLineEdit*>("subbranchIND")->text(), "BOR01");

    whenShown([](QDialog* d) {
        auto* tree = d->findChild<QTreeWidget*>("TreeView1");
        // The first child of the first main group, which is Retail Clients.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        d->findChild<QAbstractButton*>("Command1")->click();
    });
    qobject_cast<QAbstractButton*>(w.findChild<QWidget*>("Command2"))->click();
    EXPECT_EQ(w.findChild<QLineEdit*>("grouplevel1")->text(), "Retail Clients");
    // The chosen subgroup goes to grouplevel1, while groupcode receives the name of its main
    // group, not the number 1.
    EXPECT_EQ(w.findChild<QLineEdit*>("groupcode")->text(), "Sundry Debtors/Creditors");
}

}  // namespace
}  // namespace accountstest
