// Account heads: rights, saving with audit row and opening balance in one transaction, deleting,
// the capital-market fields, and the two windows driven by their control names.

#include <gmock/gmock.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "accounts_fixture.h"
#include "common/refusal.h"
#include "masters/accounts/account_heads.h"
#include "masters/accounts/acheadmst.h"
#include "masters/accounts/acheadmst_cap.h"
#include "platform/ui/messages.h"

using namespace accounts;

namespace accountstest {
namespace {

// Each test starts from the same small group tree on top of the emptied tables and administrator
// login of the base fixture. The tests call the account functions directly, then read the account,
// audit and ledger tables back as text rows to see what was written.
class AccountHeads : public AccountsDb {
protected:
    // The base set-up has to run first, because it empties GROUPMAST and would wipe out groups
    // inserted before it. A null second argument makes a main group, and a number makes a sub
    // group under the same code: (2, 2, "Duties And Taxes") belongs to "Current Liabilities".
    void SetUp() override {
        AccountsDb::SetUp();
        group(1, QVariant(), "Current Assets");
        group(1, 1, "Bank Accounts");
        group(2, QVariant(), "Current Liabilities");
        group(2, 1, "Introducers");
        group(2, 2, "Duties And Taxes");
        group(3, QVariant(), "Sundry Debtors/Creditors");
        group(3, 1, "Clients");
    }
    // Fills the fields whose absence is refused (name, group code and account type), so a test
    // varies only what it is about. The opening balance is signed: below zero is a debit, above
    // zero a credit.
    static AccountHead head(const QString& code, const Decimal& opening = 0) {
        AccountHead a;
        a.code = code;
        a.name = "HDFC BANK";
        a.groupCode = "Current Assets";
        a.groupLevel1 = "Bank Accounts";
        a.accountType = "Other";
        a.openingBalance = opening;
        return a;
    }
    static AccountRights all() { return {}; }
    // The date and time are tested inside the SQL, so a row reads "true|true" instead of carrying
    // a clock value that changes with each run. STATUS settles the order of rows written within
    // the same second.
    static QStringList logRows(const QString& code) {
        return rows("SELECT STATUS, PAR_NAME, OP_BAL, LOGIN_USERID, MACHINEIP, CHNGDATE = current_date, CHNGTIME ~ '^\\d\\d:\\d\\d:\\d\\d$' "
                    "FROM " + t("PARTYMST_LOG") + " WHERE PAR_CODE = ? ORDER BY CHNGTIME, STATUS",
                    {code});
    }
    // There is no ORDER BY, so compare the result as a whole list only where one posting is
    // expected.
    static QStringList ledger(const QString& code) {
        return rows("SELECT NARR, DEBIT, CREDIT, TRN_TYPE, WDATE, VALUE_DATE FROM " + t("PARTYTRN") + " WHERE PARTY_CD = ?", {code});
    }
};

// Covers the old scheme, the new scheme with and without a row, and malformed flag texts. Under
// the new scheme a stored row binds the administrator too: "10111" takes viewing away from him.
TEST_F(AccountHeads, RightsFollowTheRowUnderTheNewSchemeAndFailClosedWithoutOne) {
    struct Case {
        const char* scheme;
        QVariant sectype;  // invalid: no row; null: a row without flags
        bool admin;
        const char* expected;  // view, add, change, delete
    };
    // The second to fifth flags stand for view, add, change and delete, and only the character 1
    // grants. "11011" therefore gives "1011", since its third flag refuses adding. A short text
    // such as "1" leaves the absent flags refused, and "1N1'1" grants just add and delete.
    const Case cases[] = {
        {"N", QVariant(), false, "1111"},       {"", QVariant(), false, "1111"},
        {"Y", QVariant(), false, "0000"},       {"Y", QVariant(), true, "1111"},
        {"Y", QVariant(QMetaType::fromType<QString>()), false, "0000"},
        {"Y", "11011", false, "1011"},          {"Y", "10111", true, "0111"},
        {"Y", "11100", false, "1100"},          {"Y", "1", false, "0000"},
        {"Y", "1N1'1", false, "0101"},          {"Y", "1X2 Y", true, "0000"},
    };
    for (const Case& c : cases) {
        // The row of the previous case must go, or a case that expects no row would still find
        // one.
        sql("DELETE FROM " + t("CAPMNUFILENEW"));
        // An invalid QVariant inserts nothing, while a null one of type QString still counts as
        // valid and inserts a row with a null SECTYPE. The row is stored for 'clerk' and found for
        // both "Clerk" and "CLERK", so the case of the user id does not matter.
        if (c.sectype.isValid())
            sql("INSERT INTO " + t("CAPMNUFILENEW") + " (USERID, MNUNAME, SECTYPE) VALUES ('clerk', 'Account Head Detail', ?)", {c.sectype});
        common::session().FoNewSecurity = c.scheme;
        // IsAdminUser is still false here from the loginAs of an earlier case. What sets this
        // login apart is the record id "00", so the full rights expected without a row do not rest
        // on that flag.
        if (c.admin) {
            common::session().LoginUserId = "CLERK";
            common::session().LoginRecordId = "00";
        } else {
            loginAs("Clerk");
        }
        const AccountRights r = loadAccountRights();
        const QString got = QString::number(r.mayView()) + QString::number(r.mayAdd()) + QString::number(r.mayChange()) +
                            QString::number(r.mayDelete());
        EXPECT_EQ(got, QLatin1String(c.expected)) << c.scheme << " " << c.sectype.toString().toStdString() << " admin " << c.admin;
    }
}

// BANK1 exists and BANK2 does not, so the same save call needs the change right for one and the
// add right for the other.
TEST_F(AccountHeads, EachActionChecksItsOwnRightAndChangesNothingWhenRefused) {
    account("BANK1", "OLD NAME", "Current Assets", "Bank Accounts");
    // Each value clears one flag: the third for adding, the fourth for changing, the fifth for
    // deleting.
    AccountRights noAdd{true, false, true, "11011"}, noChange{true, false, true, "11101"}, noDelete{true, false, true, "11110"};
    EXPECT_EQ(refusal([&] { saveAccount(head("BANK2"), Variant::Plain, noAdd); }), kNoNewAccounts);
    EXPECT_EQ(refusal([&] { saveAccount(head("BANK1"), Variant::Plain, noChange); }), "You are not Allowed to Change A/c Details");
    // The confirmation answers yes, so only the missing right can stop the delete.
    EXPECT_EQ(refusal([&] { deleteAccount(head("BANK1"), Variant::Plain, noDelete, [] { return true; }); }),
              "You are not Allowed to Delete A/c");
    // head() carries another name, so "OLD NAME" shows that the refused change did not reach the
    // row.
    EXPECT_EQ(rows("SELECT PAR_CODE, PAR_NAME FROM " + t("PARTYMST")), QStringList{"BANK1|OLD NAME"});
    EXPECT_EQ(count("PARTYMST_LOG") + count("PARTYTRN"), 0);
    // The rights that are there let the action through.
    EXPECT_EQ(saveAccount(head("BANK2"), Variant::Plain, noChange), Saved::Inserted);
    EXPECT_EQ(saveAccount(head("BANK1"), Variant::Plain, noAdd), Saved::Updated);
}

// Follows one account through insert, display and update, checking the account row, the ledger and
// the audit log after both saves.
TEST_F(AccountHeads, NewAccountThenChangeWriteTheRowAuditAndOneOpeningBalancePosting) {
    EXPECT_EQ(lookupCode("BANK1"), CodeKind::New);
    ASSERT_EQ(saveAccount(head("BANK1"), Variant::Plain, all()), Saved::Inserted);
    // The branch is stored as null on insert although the account is later shown with "HO".
    EXPECT_EQ(rows("SELECT PAR_NAME, GROUPCODE, GROUPLEVEL1, ACCOUNT_TYPE, HIDEACCOUNT, WEBEXPORTCLIENT, COMMONBANK, OP_BAL, "
                   "BANKRECO_OPBAL, BRANCHIND, PAR_ADD1, SUBBRANCHIND FROM " + t("PARTYMST")),
              QStringList{"HDFC BANK|Current Assets|Bank Accounts|Other|Y|N|N|0.00|0.00|<null>|<null>|<null>"});
    // Even a zero opening balance gets a posting. It is dated the day before the financial year
    // starts: 2024-04-01 gives 2024-03-31.
    EXPECT_EQ(ledger("BANK1"), QStringList{"Op.Balance|0.00|0.00|O|2024-03-31|2024-03-31"});
    EXPECT_EQ(logRows("BANK1"), QStringList{"ADD|HDFC BANK|0.00|ADMIN|10.0.0.5|true|true"});
    const auto shown = SHOWDATA("BANK1", Variant::Plain);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->branch, "HO");
    EXPECT_TRUE(shown->hide);

    // The shown record is saved back, not a fresh one, so the displayed "HO" now goes into
    // BRANCHIND where null stood before.
    AccountHead changed = *shown;
    changed.name = "HDFC BANK MAIN";
    changed.openingBalance = Decimal(-250);
    ASSERT_EQ(saveAccount(changed, Variant::Plain, all()), Saved::Updated);
    EXPECT_EQ(value("SELECT BRANCHIND || '/' || PAR_NAME FROM " + t("PARTYMST")).toString(), "HO/HDFC BANK MAIN");
    // The update leaves one opening posting instead of adding a second: the zero row is gone and
    // -250 appears as a debit of 250.00.
    EXPECT_EQ(ledger("BANK1"), QStringList{"Op.Balance|250.00|0.00|O|2024-03-31|2024-03-31"});
    // The log keeps the signed amount, unlike the ledger, which splits it into debit and credit.
    EXPECT_EQ(count("PARTYMST_LOG", "STATUS = 'CHANGE' AND OP_BAL = -250"), 1);
    EXPECT_EQ(count("PARTYMST_LOG"), 2);
}

// A negative balance is posted as a debit and a positive one as a credit, without its sign. The
// -0.05 case shows that the sign survives when the whole part of the amount is zero.
TEST_F(AccountHeads, OpeningBalanceSignGoesToDebitOrCredit) {
    const struct {
        Decimal amount;
        const char* stored;
        const char* posted;
    } cases[] = {{Decimal(-1500), "-1500.00", "1500.00|0.00"}, {Decimal(1500), "1500.00", "0.00|1500.00"},
                 {db::decimalFromText("-0.05"), "-0.05", "0.05|0.00"}};
    for (const auto& c : cases) {
        // Both tables are emptied so that each amount goes through an insert and leaves a single
        // posting to read.
        sql("DELETE FROM " + t("PARTYMST"));
        sql("DELETE FROM " + t("PARTYTRN"));
        saveAccount(head("BANK1", c.amount), Variant::Plain, all());
        EXPECT_EQ(value("SELECT OP_BAL FROM " + t("PARTYMST")).toString(), c.stored);
        EXPECT_EQ(rows("SELECT DEBIT, CREDIT FROM " + t("PARTYTRN")), QStringList{c.posted});
    }
}

// The grant is per main group: the row for "Current Assets" opens that group and leaves "Current
// Liabilities" closed. It is stored for 'CLERK' and applies to the login "clerk".
TEST_F(AccountHeads, OpeningBalanceIsOpenToTheAdministratorAndTheUsersOfTheMainGroup) {
    EXPECT_TRUE(openingBalanceOpen("Current Assets"));
    loginAs("clerk");
    EXPECT_FALSE(openingBalanceOpen("Current Assets"));
    sql("INSERT INTO " + t("OPBALUSERFILE") + " (USERID, GROUPCODE, GROUPDES) VALUES ('CLERK', '1', 'Current Assets')");
    EXPECT_TRUE(openingBalanceOpen("Current Assets"));
    EXPECT_FALSE(openingBalanceOpen("Current Liabilities"));
}

// A client's account can be neither overwritten nor deleted here, even with full rights. The
// second half checks that each required field has its own message.
TEST_F(AccountHeads, ClientAccountsAndIncompleteFieldsAreRefused) {
    account("C001", "A CLIENT", "Sundry Debtors/Creditors", "Clients", "Client");
    EXPECT_EQ(lookupCode("C001"), CodeKind::Client);
    EXPECT_EQ(refusal([&] { saveAccount(head("C001"), Variant::Plain, all()); }), kClientRefused);
    EXPECT_EQ(refusal([&] { deleteAccount(head("C001"), Variant::Plain, all(), [] { return true; }); }), kClientRefused);
    EXPECT_EQ(rows("SELECT PAR_NAME FROM " + t("PARTYMST")), QStringList{"A CLIENT"});

    // Each copy lacks exactly one field, so the message can be tied to that field.
    AccountHead noName = head("X1"), noGroup = head("X1"), noType = head("X1");
    noName.name.clear();
    noGroup.groupCode.clear();
    noType.accountType.clear();
    EXPECT_EQ(refusal([&] { saveAccount(noName, Variant::Plain, all()); }), "Please  Specify A/c Description");
    EXPECT_EQ(refusal([&] { saveAccount(noGroup, Variant::Plain, all()); }), "Please  Specify Group Code");
    EXPECT_EQ(refusal([&] { saveAccount(noType, Variant::Plain, all()); }), "Please  Specify A/c Type");
    // An empty code is not a refusal with a text: the call returns normally with a result that
    // tests false.
    EXPECT_FALSE(saveAccount(head(""), Variant::Plain, all()));
    // The single row is the client account inserted at the start, so none of the refused saves
    // wrote to the three tables.
    EXPECT_EQ(count("PARTYMST") + count("PARTYMST_LOG") + count("PARTYTRN"), 1);
}

// Two failures at different depths, one reported as a refusal and one as a database error, must
// both undo the account row written before them.
TEST_F(AccountHeads, AFailureAfterTheAccountRowLeavesNothing) {
    // An 'Op.Balance' row that is not an opening balance; a workstation address too long for the log.
    posting("BANK1", "Op.Balance", "10", "0", "J");
    EXPECT_THAT(refusal([&] { saveAccount(head("BANK1", Decimal(-100)), Variant::Plain, all()); }).toStdString(),
                ::testing::HasSubstr("Nothing was saved"));
    EXPECT_EQ(count("PARTYMST") + count("PARTYMST_LOG"), 0);
    // The foreign posting stays as it was. Its value date is null because posting() does not fill
    // that column.
    EXPECT_EQ(ledger("BANK1"), QStringList{"Op.Balance|10.00|0.00|J|2024-03-31|<null>"});

    common::session().MachineIp = "fe80:0000:0000:0000:0204:61ff:fe9d:f156";
    // refusal() catches only common::Refusal, so a database error has to be expected by its own
    // type.
    EXPECT_THROW(saveAccount(head("BANK2"), Variant::Plain, all()), db::DbError);
    // The counts are limited to BANK2, because the ledger still holds the BANK1 posting from the
    // first half.
    EXPECT_EQ(count("PARTYMST", "PAR_CODE = 'BANK2'") + count("PARTYTRN", "PARTY_CD = 'BANK2'"), 0);
}

// Deleting depends on what the ledger holds: a zero opening balance goes silently, a non-zero one
// needs a yes, and any other posting refuses.
TEST_F(AccountHeads, DeleteAsksForAnOpeningBalanceAndRefusesPostingsAndUnknownCodes) {
    int asked = 0;
    bool answer = false;
    // Captures by reference, so setting answer later changes the reply, and asked counts the
    // questions over the whole test.
    const auto confirm = [&] {
        ++asked;
        return answer;
    };
    // Only a zero opening balance: deleted without a question, ledger and all.
    saveAccount(head("ZERO"), Variant::Plain, all());
    EXPECT_TRUE(deleteAccount(head("ZERO"), Variant::Plain, all(), confirm));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(count("PARTYMST") + count("PARTYTRN"), 0);
    // The log outlives the account, so both the adding and the deletion can still be read under
    // the code.
    EXPECT_EQ(rows("SELECT STATUS, PAR_NAME FROM " + t("PARTYMST_LOG") + " WHERE PAR_CODE = 'ZERO' ORDER BY STATUS"),
              QStringList({"ADD|HDFC BANK", "DELETED|HDFC BANK"}));

    // A non-zero opening balance asks; No keeps everything.
    saveAccount(head("OPEN", Decimal(500)), Variant::Plain, all());
    EXPECT_FALSE(deleteAccount(head("OPEN"), Variant::Plain, all(), confirm));
    EXPECT_EQ(asked, 1);
    // One account row and one opening posting, both kept after the No.
    EXPECT_EQ(count("PARTYMST") + count("PARTYTRN"), 2);
    answer = true;
    EXPECT_TRUE(deleteAccount(head("OPEN"), Variant::Plain, all(), confirm));
    EXPECT_EQ(count("PARTYMST") + count("PARTYTRN"), 0);

    // Any other entry refuses, one without narration too.
    for (const QVariant& narr : {QVariant("BY CHEQUE"), QVariant()}) {
        // On the second round the account from the first still exists, so the save is an update,
        // and it writes the opening posting anew after this delete.
        sql("DELETE FROM " + t("PARTYTRN"));
        saveAccount(head("POSTED"), Variant::Plain, all());
        posting("POSTED", narr, "10", "0", "J");
        // The null narration matters because in SQL a comparison with null is neither true nor
        // false, so a plain NARR <> 'Op.Balance' would not pick that posting up.
        EXPECT_EQ(refusal([&] { deleteAccount(head("POSTED"), Variant::Plain, all(), confirm); }), "Financial Exist for this A/c Code");
        EXPECT_EQ(count("PARTYMST", "PAR_CODE = 'POSTED'"), 1);
        // The zero opening posting and the journal entry, neither of them touched by the refused
        // delete.
        EXPECT_EQ(count("PARTYTRN", "PARTY_CD = 'POSTED'"), 2);
    }
    // Only ZERO and OPEN were really deleted; the refused attempts on POSTED left no audit row.
    EXPECT_EQ(count("PARTYMST_LOG", "STATUS = 'DELETED'"), 2);

    EXPECT_THAT(refusal([&] { deleteAccount(head("NOSUCH"), Variant::Plain, all(), confirm); }).toStdString(),
                ::testing::HasSubstr("Nothing Deleted"));
    EXPECT_EQ(refusal([&] { deleteAccount(head(""), Variant::Plain, all(), confirm); }), "A/c Code is Missing");
    EXPECT_EQ(count("PARTYMST_LOG", "PAR_CODE IN ('NOSUCH', '')"), 0);
}

// The flag is handled differently by insert, display, update and log, so the test goes through all
// of them on one account.
TEST_F(AccountHeads, CapitalMarketFieldsStoreTheServiceTaxFlagAndTheSecurityAccount) {
    AccountHead a = head("INTRO1");
    a.marginAccount = "sec01";
    a.commonBank = true;
    ASSERT_EQ(saveAccount(a, Variant::CapitalMarket, all()), Saved::Inserted);
    // An empty flag stores no value, shows "N", and is stored as 'N' by an update.
    EXPECT_EQ(rows("SELECT STAXCOMP, MARGINACCOUNT, COMMONBANK, SUBBRANCHIND FROM " + t("PARTYMST")), QStringList{"<null>|sec01|Y|<null>"});
    const auto shown = SHOWDATA("INTRO1", Variant::CapitalMarket);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->staxComp, "N");
    EXPECT_EQ(shown->marginAccount, "sec01");
    // This is the original record, not the shown one, so the flag goes into the update empty and
    // the "N" in the table comes from the save itself.
    a.staxComp.clear();
    a.commonBank = false;
    saveAccount(a, Variant::CapitalMarket, all());
    EXPECT_EQ(rows("SELECT STAXCOMP, COMMONBANK FROM " + t("PARTYMST")), QStringList{"N|N"});
    a.staxComp = "Y";
    saveAccount(a, Variant::CapitalMarket, all());
    // The log takes the flag as it was given: the first change is logged with null although the
    // account row then holds 'N'.
    EXPECT_EQ(rows("SELECT STATUS, STAXCOMP FROM " + t("PARTYMST_LOG") + " ORDER BY CHNGTIME, STAXCOMP NULLS FIRST"),
              QStringList({"ADD|<null>", "CHANGE|<null>", "CHANGE|Y"}));
}

// The windows, by their control names.
class AccountHeadWindows : public AccountHeads {
protected:
    // Finds a control by its object name, so renaming a control breaks these tests. A missing name
    // is reported, but the null pointer is still returned to the caller.
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Setting the text does not move the focus, so the handler for leaving the code field is
    // called directly. It takes the base window type and so is not tied to one of the two windows.
    static void leaveCode(accounts::AccountHeadWindow& w, const QString& code) {
        child<QLineEdit>(&w, "Text1")->setText(code);
        w.codeLeft();
    }
};

TEST_F(AccountHeadWindows, ShowingSavingAndTheGatesOfThePlainWindow) {
    ui::Recorder rec;
    acheadmst w;
    // The opening balance stays closed until an account has been shown.
    EXPECT_FALSE(child<QWidget>(&w, "text5")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&w, "Option3")->isChecked());
    // A new code, then Save with the fields typed.
    leaveCode(w, "BANK1");
    child<QLineEdit>(&w, "Text2")->setText("HDFC BANK");
    child<QLineEdit>(&w, "Text3")->setText("Current Assets");
    child<QLineEdit>(&w, "Text4")->setText("Bank Accounts");
    child<QComboBox>(&w, "Combo1")->setEditText("OTHER");
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList{"Client A/c Successfully Saved"});
    // A successful save empties the code field, so the code has to be entered again before the
    // account can be changed.
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), "");
    // Shown again: the group is locked, the administrator may type the opening balance.
    leaveCode(w, "BANK1");
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), "HDFC BANK");
    EXPECT_EQ(child<QLineEdit>(&w, "Text6")->text(), "HO");
    EXPECT_FALSE(child<QToolButton>(&w, "Command1")->isEnabled());
    EXPECT_TRUE(child<QWidget>(&w, "text5")->isEnabled());
    child<QLineEdit>(&w, "text5")->setText("1500");
    // With this option the typed 1500 is stored as a positive amount, which is the credit side.
    child<QRadioButton>(&w, "Option2")->setChecked(true);
    w.Save();
    EXPECT_EQ(rec.texts().last(), "Account Successfully Updated");
    EXPECT_EQ(rows("SELECT OP_BAL, BRANCHIND FROM " + t("PARTYMST")), QStringList{"1500.00|HO"});
    // A client's code shows the message and changes nothing.
    account("C001", "A CLIENT", "Sundry Debtors/Creditors", "Clients", "Client");
    leaveCode(w, "C001");
    EXPECT_EQ(rec.texts().last(), kClientRefused);
    // The client's name must not appear in the window when the code is refused.
    EXPECT_EQ(child<QLineEdit>(&w, "Text2")->text(), "");
}

// The account type is stored as listed when it comes from the list and in capitals when it is
// typed. The same account is saved three times with the type chosen in a different way.
TEST_F(AccountHeadWindows, AnAccountTypePickedFromTheListKeepsItsCaseTypedTextIsCapitals) {
    ui::Recorder rec;
    acheadmst w;
    auto* type = child<QComboBox>(&w, "Combo1");
    // Enters the code and the other fields again for each save and leaves only the type to the
    // caller. The first call adds BANK1, the later ones change it.
    auto save = [&](const std::function<void()>& chooseType) {
        leaveCode(w, "BANK1");
        child<QLineEdit>(&w, "Text2")->setText("HDFC BANK");
        child<QLineEdit>(&w, "Text3")->setText("Current Assets");
        child<QLineEdit>(&w, "Text4")->setText("Bank Accounts");
        chooseType();
        w.Save();
        return rows("SELECT ACCOUNT_TYPE FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'BANK1'");
    };
    EXPECT_EQ(save([&] { type->setCurrentIndex(type->findText("Other")); }), QStringList{"Other"}) << "picked from the list";
    leaveCode(w, "BANK1");
    EXPECT_EQ(type->currentText(), "Other") << "shown as stored";
    EXPECT_EQ(save([&] {
                  type->setEditText({});
                  QTest::keyClicks(type->lineEdit(), "misc");
              }),
              QStringList{"MISC"})
        << "typed";
    // From no selection, the arrow key moves to the first item. That counts as picking from the
    // list, so "Client" keeps its small letters although a key was pressed.
    EXPECT_EQ(save([&] {
                  type->setCurrentIndex(-1);
                  type->setFocus();
                  QTest::keyClick(type, Qt::Key_Down);
              }),
              QStringList{"Client"})
        << "the list's first item by the arrow key";
    // No refusal may hide between the saves: the recorder may hold nothing but the two success
    // texts.
    EXPECT_THAT(rec.texts(), ::testing::Each(::testing::AnyOf("Client A/c Successfully Saved", "Account Successfully Updated")));
}

TEST_F(AccountHeadWindows, AUserWithoutTheRightsIsStoppedAtEachStep) {
    loginAs("CLERK");
    // Only the first flag is set, and that one grants none of view, add, change or delete.
    sql("INSERT INTO " + t("CAPMNUFILENEW") + " (USERID, MNUNAME, SECTYPE) VALUES ('CLERK', 'Account Head Detail', '10000')");
    account("BANK1", "HDFC BANK", "Current Assets", "Bank Accounts");
    ui::Recorder rec;
    acheadmst w;
    // An unknown code needs the add right, so the user is stopped on leaving the field, before
    // anything else can be typed.
    leaveCode(w, "BANK2");
    EXPECT_EQ(rec.texts(), QStringList{kNoNewAccounts});
    EXPECT_EQ(child<QLineEdit>(&w, "Text1")->text(), "");
    leaveCode(w, "BANK1");
    EXPECT_EQ(rec.texts().last(), kNoView);
    // Ctrl+D before any account was shown: refused by the delete's own test.
    child<QLineEdit>(&w, "Text1")->setText("BANK1");
    // codeLeft() was not called for this code, so the refusal cannot come from the view check.
    w.Delete();
    EXPECT_EQ(rec.texts().last(), "You are not Allowed to Delete A/c");
    EXPECT_EQ(count("PARTYMST"), 1);
}

TEST_F(AccountHeadWindows, IntroducerDetailOffersOnlyTheSubGroupsOfCurrentLiabilities) {
    ui::Recorder rec;
    acheadmst_cap w;
    // The window itself is not shown, so isVisible() would be false for any control. isVisibleTo()
    // tells whether the control would appear along with its window.
    EXPECT_FALSE(child<QComboBox>(&w, "Combo3")->isVisibleTo(&w));
    EXPECT_EQ(child<QComboBox>(&w, "Combo2")->currentText(), "N");
    // click() is used instead of setChecked() because it also sends the clicked signal, as a
    // user's click would.
    child<QRadioButton>(&w, "Option5")->click();
    EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), "Current Liabilities");
    EXPECT_FALSE(child<QToolButton>(&w, "Command1")->isEnabled());
    auto* combo = child<QComboBox>(&w, "Combo3");
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
    // Sorted because the test is about which groups are offered, not their order. "Bank Accounts"
    // and "Clients" must be absent, as they belong to other main groups.
    offered.sort();
    EXPECT_EQ(offered, QStringList({"Duties And Taxes", "Introducers"}));
    // Back to the balance sheet: the group code is emptied and the button free again.
    child<QRadioButton>(&w, "Option6")->click();
    EXPECT_EQ(child<QLineEdit>(&w, "Text3")->text(), "");
    EXPECT_TRUE(child<QToolButton>(&w, "Command1")->isEnabled());
    EXPECT_TRUE(w.CLIENTCODE.isEmpty());
    EXPECT_TRUE(rec.texts().isEmpty());
}

}  // namespace
}  // namespace accountstest
