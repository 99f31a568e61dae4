/*
 * Runs the rules for saving, deleting, locking and re-passwording users against a real database
 * and reads the tables back with SQL, so what was stored is checked as well as what was returned.
 * Apart from the first test, which only computes dates, each test starts with the administrator
 * logged in and the tables restored by the fixture. Tests that need another user create one first
 * and then log in as that user, because creation is reserved for the administrator. Refusals are
 * compared by their exact text, and most are followed by a query showing that the rows did not
 * change.
 */
#include <gtest/gtest.h>

#include "app/login_logic.h"
#include "common/exchange_params.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "security/lock/data_lock.h"
#include "security/users/password_change.h"
#include "security/users/user_rules.h"
#include "support/statement_watch.h"
#include "users_fixture.h"

namespace {

using security::PasswordChange;

// The typed text gives its leading number, rounded to whole days and taken off the lock date:
// "4.9" counts as 5 and gives the 15th, "4.4 days" as 4 and gives the 16th. Text without a number
// counts as 0, and "-3" moves the date forward to the 23rd.
TEST(UserLock, LiesTheUnlockDaysAsStoredBeforeTheLockDate) {
    const std::pair<const char*, int> cases[] = {{"", 20}, {"abc", 20}, {"5", 15}, {"4.9", 15}, {"4.4 days", 16}, {"-3", 23}};
    for (const auto& [typed, day] : cases) EXPECT_EQ(security::UserLockDate(QDate(2024, 1, 20), typed), QDate(2024, 1, day)) << typed;
    // Without a lock date there is nothing to count back from, so the result is an invalid date
    // and not some early day.
    EXPECT_FALSE(security::UserLockDate(QDate(), "5").isValid());
}

// Adds to the suite fixture a login check that asks only whether a name and password match a user.
class Users : public userstest::UsersSuite {
protected:
    // Both texts are put in capitals before the lookup, so "abc12" and "ABC12" make the same
    // check. A false result covers an unknown user as well as a wrong password.
    bool canLogIn(const QString& id, const QString& password) {
        return app::findUser(id.toUpper(), password.toUpper()).has_value();
    }
};

TEST_F(Users, NewUserIsStoredInCapitalsWithTheRowsDefaultsAndCanLogIn) {
    security::UserEdit u;
    u.loginName = "clerk";
    u.userName = "Ravi";
    u.password = "abc12";
    u.machineIp = "pc-7(10.0.0.7)";
    u.unlockDays = "3 days";
    u.allGroups = true;  // without voucher unlock days the group stays empty
    EXPECT_EQ(security::SaveUser(u), security::SaveOutcome::Created);

    // The select order fixes the indexes used below: BRANCHID is 1 and PASSWRD1 is 9. USERID at 0
    // needs no check because the WHERE clause already demands the capitals.
    db::Query q(db(), "SELECT USERID, BRANCHID, RECORDID1, SECURITYFO, SECURITY, FOUNLOCKDAYS, MACHINEIP, UNLOCKVOU, GRPCODE, "
                      "PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(1), "HO");
    EXPECT_EQ(q.text(2), "01");
    // The flag texts have a fixed length and end in a blank: 999 N and a blank make 1000
    // characters here, and 1799 N and a blank make 1800 in the next column.
    EXPECT_EQ(q.text(3), QString(999, 'N') + " ");
    EXPECT_EQ(q.text(4), QString(1799, 'N') + " ");
    EXPECT_EQ(q.integer(5), 3);
    EXPECT_EQ(q.text(6), "PC-7(10.0.0.7)");
    // The voucher days were never set on this new user, so both columns stay null. The change of
    // an existing user in the next test stores 0 and ALL instead.
    EXPECT_TRUE(q.isNull(7));
    EXPECT_TRUE(q.isNull(8));
    EXPECT_FALSE(q.text(9).contains("ABC12"));  // a hash, never the password
    EXPECT_TRUE(canLogIn("clerk", "ABC12"));
    EXPECT_TRUE(canLogIn("CLERK", "abc12"));
}

TEST_F(Users, ChangingAUserKeepsThePasswordUnlessOneIsTyped) {
    createUser("CLERK", "abc12");
    // The stored text is kept to compare after the save; if it is equal, the password column was
    // left alone.
    const QString stored = text("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'");

    security::UserEdit u;
    u.loginName = "Clerk";  // found whatever the case
    u.userName = "Ravi K";
    u.machineIp = "pc-7";   // kept as typed on a change
    u.voucherUnlockDays = "";
    u.group = "Sundry Debtors/Creditors";
    u.allGroups = true;
    EXPECT_EQ(security::SaveUser(u), security::SaveOutcome::Updated);
    // The save was made as "Clerk", so a case-sensitive lookup would have added a second row
    // beside CLERK.
    EXPECT_EQ(count("SELECT count(*) FROM " + t("USERFILE") + " WHERE upper(USERID) = 'CLERK'"), 1);
    EXPECT_EQ(text("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'"), stored);
    EXPECT_EQ(text("SELECT USERNAME || '|' || MACHINEIP || '|' || UNLOCKVOU || '|' || GRPCODE FROM " + t("USERFILE") +
                   " WHERE USERID = 'CLERK'"),
              "Ravi K|pc-7|0|ALL");

    const auto shown = security::FindUser("clerk");
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->allGroups);
    // The edit never set this field, yet the user reads back with N.
    EXPECT_EQ(shown->multiLogin, "N");

    // The same edit now carries a password, which is the only difference from the save above. The
    // old password must stop working at once, not merely be joined by the new one.
    u.password = "new99";
    security::SaveUser(u);
    EXPECT_FALSE(canLogIn("CLERK", "abc12"));
    EXPECT_TRUE(canLogIn("CLERK", "NEW99"));
}

// The menu row is stored under 'clerk' while the user is saved as CLERK, so the update has to
// match the user id in any case. Its flags go from 000 to 111 once voucher unlock days are given.
TEST_F(Users, VoucherUnlockLocksTheGroupTransferItemOfTheOtherEdition) {
    db::execute(db(), "INSERT INTO " + t("CAPMNUFILE") + " (USERID, MNUNAME, SECTYPE) VALUES ('clerk', 'Account Group Transfer', '000')");
    security::UserEdit u;
    u.loginName = "clerk";
    u.password = "abc12";
    u.voucherUnlockDays = "7";
    u.group = "Sundry Debtors/Creditors";
    security::SaveUser(u);
    // With voucher days typed and allGroups left off, the group is stored under its own name and
    // not as ALL.
    EXPECT_EQ(text("SELECT UNLOCKVOU || '|' || GRPCODE FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'"),
              "7|Sundry Debtors/Creditors");
    EXPECT_EQ(text("SELECT SECTYPE FROM " + t("CAPMNUFILE")), "111");
}

// Walks through the refusals first as administrator and then as an ordinary user, and counts the
// rows once at the end, so a write by any of the refused actions that added or removed a user
// would show.
TEST_F(Users, RefusedActionsWriteNothing) {
    createUser("CLERK", "abc12");
    security::UserEdit noName;
    noName.userName = "x";
    noName.password = "abc12";
    security::UserEdit noPassword;
    noPassword.loginName = "NEWBIE";

    EXPECT_EQ(refusalOf([&] { security::SaveUser(noName); }), "Incomplete Detail.");
    // A password is required here because NEWBIE does not exist yet; a change to an existing user
    // may leave it empty.
    EXPECT_EQ(refusalOf([&] { security::SaveUser(noPassword); }), "Incomplete Detail.");
    EXPECT_EQ(refusalOf([] { security::DeleteUser("admin"); }), "Administrator can't be Deleted!");
    EXPECT_EQ(refusalOf([] { security::DeleteUser("nobody"); }), "User does not Exist!");

    loginAs("clerk", "abc12");
    security::UserEdit grab;
    grab.loginName = "ADMIN";
    grab.password = "mine1";
    EXPECT_EQ(refusalOf([&] { security::SaveUser(grab); }), security::kAdministratorOnly);
    // The same edit was refused as incomplete for the administrator. Now the answer is about
    // rights, so the rights check comes before the check of the fields.
    EXPECT_EQ(refusalOf([&] { security::SaveUser(noPassword); }), security::kAdministratorOnly);
    EXPECT_EQ(refusalOf([] { security::DeleteUser("clerk"); }), security::kAdministratorOnly);

    // A session whose user is the administrator cannot delete its own row either.
    common::session().IsAdminUser = true;
    // Only the flag was raised and the session still belongs to clerk, so the rights check passes
    // and the rule about one's own id is what refuses.
    EXPECT_EQ(refusalOf([] { security::DeleteUser("clerk"); }), "You can't Delete your own User Id!");

    // Two rows are ADMIN and CLERK: NEWBIE was not added and nobody was removed. The login below
    // shows that the attempt to overwrite ADMIN did not replace the password.
    EXPECT_EQ(count("SELECT count(*) FROM " + t("USERFILE")), 2);
    EXPECT_TRUE(canLogIn("admin", "admin"));
}

TEST_F(Users, DeletingAUserRemovesEveryRowKeptForThatUserInAnyCase) {
    createUser("CLERK", "abc12");
    loginAs("clerk", "abc12");  // rights rows of the five-flag scheme
    // Back to the administrator, since a clerk session would be refused the deletion.
    loginAs("admin", "admin");
    // The rows from here on are written by hand in differing case ('clerk', 'Clerk', 'cLeRk'), so
    // a deletion that compares ids exactly would leave some behind.
    db::execute(db(), "INSERT INTO " + t("FOMNUFILE") + " (MNUID, MNUNAME, USERID, SECTYPE) VALUES ('A01', 'Client Master', 'clerk', '111')");
    for (const char* table : {"VOUUSERFILE", "OPBALUSERFILE"})
        db::execute(db(), "INSERT INTO " + t(table) + " (USERID, GROUPCODE, GROUPDES) VALUES ('Clerk', '1', 'Sundry'), ('ADMIN', '1', 'Sundry')");
    db::execute(db(), "INSERT INTO " + t("CLNTSEC") + " (USERID) VALUES ('CLERK'), ('ADMIN')");
    db::execute(db(), "INSERT INTO " + t("CAPMNUFILE") + " (USERID, MNUNAME, SECTYPE) VALUES ('clerk', 'X', '000')");
    db::execute(db(), "INSERT INTO " + t("MNUFILE") + " (USERID) VALUES ('cLeRk')");

    security::DeleteUser("clerk");
    for (const char* table : {"USERFILE", "FOMNUFILE", "FOMNUFILENEW", "VOUUSERFILE", "OPBALUSERFILE", "CLNTSEC", "CAPMNUFILE", "MNUFILE"})
        EXPECT_EQ(count("SELECT count(*) FROM " + t(table) + " WHERE upper(USERID) = 'CLERK'"), 0) << table;
    // Other users' rows must survive: ADMIN's voucher row, seeded beside Clerk's, and all 69
    // rights rows that ADMIN's login made.
    EXPECT_EQ(count("SELECT count(*) FROM " + t("VOUUSERFILE") + " WHERE USERID = 'ADMIN'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM " + t("FOMNUFILENEW") + " WHERE USERID = 'ADMIN'"), 69);
}

// The deletion spans several tables, and a trigger makes one of them fail. The user row and the 69
// rights rows must both still be there, so the deletes have to share one transaction.
TEST_F(Users, AFailedDeletionLeavesTheUserAndAllRowsInPlace) {
    createUser("CLERK", "abc12");
    loginAs("clerk", "abc12");
    loginAs("admin", "admin");
    // The trigger fires for each deleted row, so without a CLNTSEC row for this user it would
    // never run and the deletion would succeed.
    db::execute(db(), "INSERT INTO " + t("CLNTSEC") + " (USERID) VALUES ('CLERK')");
    db::execute(db(), "CREATE FUNCTION " + t("REFUSE_DELETE") + "() RETURNS trigger LANGUAGE plpgsql AS "
                      "$$BEGIN RAISE EXCEPTION 'no deletes here'; END$$");
    db::execute(db(), "CREATE TRIGGER REFUSE_DELETE BEFORE DELETE ON " + t("CLNTSEC") + " FOR EACH ROW EXECUTE FUNCTION " +
                          t("REFUSE_DELETE") + "()");
    EXPECT_THROW(security::DeleteUser("CLERK"), db::DbError);
    // Left in place, the trigger would refuse every later delete of a CLNTSEC row.
    db::execute(db(), "DROP TRIGGER REFUSE_DELETE ON " + t("CLNTSEC"));
    EXPECT_EQ(count("SELECT count(*) FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM " + t("FOMNUFILENEW") + " WHERE USERID = 'CLERK'"), 69);
}

TEST_F(Users, UnlockDaysStoreTheNumberTheirTextBeginsWith) {
    createUser("CLERK", "abc12");
    // The whole-day columns round the leading number, as the window's user lock date does.
    const std::pair<const char*, int> cases[] = {{"", 0},   {"abc", 0}, {"12", 12},   {"12ab", 12},
                                                 {"  7", 7}, {"-3", -3}, {"4.9", 5}, {"4.4 days", 4}};
    // Each pass changes the same existing user, so no password is needed, and both columns must
    // take the new value over the one from the pass before: after "12ab" stored 12, "  7" must
    // store 7.
    for (const auto& [typed, expected] : cases) {
        security::UserEdit u;
        u.loginName = "clerk";
        u.unlockDays = typed;
        u.voucherUnlockDays = typed;
        security::SaveUser(u);
        db::Query q(db(), "SELECT FOUNLOCKDAYS, UNLOCKVOU FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer(0), expected) << typed;
        EXPECT_EQ(q.integer(1), expected) << typed;
    }
}

// The refused cases each break one rule, and the hash is compared once after all of them. The
// accepted changes then use the shortest and longest lengths allowed, 5 for "new12" and 8 for
// "eight888".
TEST_F(Users, PasswordChangeNeedsTheCurrentPasswordAndFiveToEightCharacters) {
    createUser("CLERK", "abc12");
    loginAs("clerk", "abc12");
    struct Case {
        const char *current, *fresh, *confirm;
        PasswordChange expected;
    };
    // The lengths sit just outside the limits: "new1" has 4 characters and "new123456" has 9. The
    // wrong current password comes with a valid new pair, so nothing else can be the cause.
    const Case refused[] = {
        {"", "new12", "new12", PasswordChange::Blank},      {"abc12", "", "new12", PasswordChange::Blank},
        {"abc12", "new12", "", PasswordChange::Blank},      {"abc12", "new1", "new1", PasswordChange::Length},
        {"abc12", "new123456", "new123456", PasswordChange::Length},
        {"abc12", "new12", "NEW12", PasswordChange::NotSame},  // case counts in the comparison
        {"wrong", "new12", "new12", PasswordChange::WrongCurrent},
    };
    const QString stored = text("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'");
    for (const Case& c : refused) EXPECT_EQ(security::ChangeOwnPassword(c.current, c.fresh, c.confirm), c.expected) << c.fresh;
    EXPECT_EQ(text("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE USERID = 'CLERK'"), stored);

    EXPECT_EQ(security::ChangeOwnPassword("ABC12", "new12", "new12"), PasswordChange::Changed);  // typed in either case
    EXPECT_TRUE(canLogIn("clerk", "NEW12"));
    EXPECT_FALSE(canLogIn("clerk", "abc12"));
    // The current password is now the one set two steps above, so this also shows that the
    // session's user can change it again without a new login.
    EXPECT_EQ(security::ChangeOwnPassword("new12", "eight888", "eight888"), PasswordChange::Changed);
    EXPECT_TRUE(canLogIn("clerk", "eight888"));
}

// The check compares exactly what it is given with a hash made from the capitals: "admin" and
// "ADMIN " both fail, and after a change to "secret9" only "SECRET9" of the two tried passes.
TEST_F(Users, AdministratorPasswordIsVerifiedAgainstItsHash) {
    const QString original = text("SELECT PASSWRD1 FROM " + t("USERFILE") + " WHERE RECORDID1 = '00'");
    EXPECT_FALSE(security::VerifyAdminPassword("admin"));  // small letters do not unlock
    EXPECT_TRUE(security::VerifyAdminPassword("ADMIN"));
    EXPECT_FALSE(security::VerifyAdminPassword("ADMIN "));
    EXPECT_FALSE(security::VerifyAdminPassword(""));
    createUser("CLERK", "abc12");
    EXPECT_FALSE(security::VerifyAdminPassword("abc12"));  // another user's password unlocks nothing

    EXPECT_EQ(security::ChangeOwnPassword("admin", "secret9", "secret9"), PasswordChange::Changed);
    EXPECT_TRUE(security::VerifyAdminPassword("SECRET9"));
    EXPECT_FALSE(security::VerifyAdminPassword("ADMIN"));
    // Puts back the hash saved at the start, so the administrator's password is "admin" again.
    db::execute(db(), "UPDATE " + t("USERFILE") + " SET PASSWRD1 = ? WHERE RECORDID1 = '00'", {original});
}

// Each write is run under a watch that returns the statement text seen meanwhile. The hash has to
// travel as a bound value, because one written into the SQL would show up in that text.
TEST_F(Users, StoredPasswordsStayOutOfTheStatementTextOtherSessionsSee) {
    security::UserEdit u;
    u.loginName = "TYPIST";
    u.password = "pw123";
    // The cases depend on their order: the first creates TYPIST, the second changes the password
    // to pw456 through the shared edit, and the third logs in with pw456. The preparation runs
    // outside the watch.
    struct Case {
        const char* what;
        std::function<void()> before, action;
    } cases[] = {
        {"new user", [] {}, [&] { security::SaveUser(u); }},
        {"changed user", [&] { u.password = "pw456"; }, [&] { security::SaveUser(u); }},
        {"own password", [&] { loginAs("typist", "pw456"); },
         [] { EXPECT_EQ(security::ChangeOwnPassword("pw456", "pw789", "pw789"), PasswordChange::Changed); }},
    };
    for (const Case& c : cases) {
        c.before();
        const QString seen = testsupport::statementSeenWhileWriting(db(), t("USERFILE"), c.action);
        // Shows that the statement caught is the one writing the password; without this an empty
        // text would pass the next check.
        EXPECT_TRUE(seen.contains("PASSWRD1")) << c.what << ": " << seen.toStdString();
        EXPECT_FALSE(seen.contains("$argon2id$")) << c.what << ": " << seen.toStdString();
    }
    // The last password works, so the watched writes really took effect.
    EXPECT_TRUE(canLogIn("typist", "pw789"));
}

// The settings live in two tables, the lock date in PARA and the automatic lock in PARAMETERS.
// Nulls in the second read as N and 5, while the row still counts as found.
TEST_F(Users, SecurityParametersReadNullsAsNoAndFiveAndSaveTogether) {
    db::execute(db(), "UPDATE " + t("PARAMETERS") + " SET AUTOLOCKDATA = NULL, AUTOLOCKDAYS = NULL");
    security::SecurityParameters p = security::ReadSecurityParameters();
    EXPECT_TRUE(p.found);
    EXPECT_FALSE(p.lockDate.isValid());
    EXPECT_EQ(p.autoLock, "N");
    EXPECT_EQ(p.autoLockDays, 5);

    p.lockDate = QDate(2024, 1, 20);
    p.autoLock = "Y";
    p.autoLockDays = 15;
    security::SaveSecurityParameters(p);
    p = security::ReadSecurityParameters();
    EXPECT_EQ(p.lockDate, QDate(2024, 1, 20));
    EXPECT_EQ(p.autoLock, "Y");
    EXPECT_EQ(p.autoLockDays, 15);

    p.lockDate = QDate();  // an empty box removes the lock
    security::SaveSecurityParameters(p);
    EXPECT_FALSE(security::CompanyLockDate().isValid());

    createUser("CLERK", "abc12");
    loginAs("clerk", "abc12");
    // A user without administrator rights is refused both ways of setting the date. The read
    // afterwards shows that 2030 was not stored.
    EXPECT_THROW(security::SetCompanyLockDate(QDate(2030, 1, 1)), kit::Refusal);
    EXPECT_THROW(security::SaveSecurityParameters(p), kit::Refusal);
    EXPECT_FALSE(security::CompanyLockDate().isValid());
}

TEST_F(Users, AMissingParameterRowIsReportedNotTakenAsSaved) {
    db::execute(db(), "DELETE FROM " + t("PARAMETERS"));
    security::SecurityParameters p = security::ReadSecurityParameters();
    EXPECT_FALSE(p.found);
    // A valid date is set on purpose: if the two tables were saved separately, it would stay in
    // PARA after the failure.
    p.lockDate = QDate(2024, 1, 20);
    p.autoLock = "Y";
    EXPECT_THROW(security::SaveSecurityParameters(p), kit::Refusal);
    EXPECT_FALSE(security::CompanyLockDate().isValid());  // the PARA half rolled back too
}

// A day is locked when it is on or before the lock date less the user's unlock days: 20 less 5
// gives the 15th for CLERK, and that day itself is locked. Without a lock date even the year 2000
// is open.
TEST_F(Users, UserLockLiesTheUnlockDaysBeforeTheLockDate) {
    security::UserEdit u;
    u.loginName = "CLERK";
    u.password = "abc12";
    u.unlockDays = "5";
    security::SaveUser(u);
    security::SetCompanyLockDate(QDate(2024, 1, 20));
    EXPECT_TRUE(common::IsDateLocked(QDate(2024, 1, 15), "clerk"));   // five days before: locked
    EXPECT_FALSE(common::IsDateLocked(QDate(2024, 1, 16), "clerk"));  // four days before: open
    EXPECT_TRUE(common::IsDateLocked(QDate(2024, 1, 20), "admin"));   // no unlock days: the lock date itself
    EXPECT_FALSE(common::IsDateLocked(QDate(2024, 1, 21), "admin"));
    security::SetCompanyLockDate(QDate());
    EXPECT_FALSE(common::IsDateLocked(QDate(2000, 1, 1), "admin"));
}

// The user's unlock days apply to each exchange's own date: SLB's 10 February gives the 5th, while
// NFO follows the company date and gives 15 January. BSLB has no date and does not fall back on
// the company's.
TEST_F(Users, EachExchangeIsLockedByItsOwnLockDate) {
    security::UserEdit u;
    u.loginName = "CLERK";
    u.password = "abc12";
    u.unlockDays = "5";
    security::SaveUser(u);
    security::SetCompanyLockDate(QDate(2024, 1, 20));
    // Bill posting moves the SLB lock date in the exchange's own parameter row.
    db::execute(db(), "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = DATE '2024-02-10' WHERE EXCHANGE = 'SLB'");
    struct Case {
        const char* exchange;
        QDate day;
        bool locked;
    } cases[] = {
        {"SLB", QDate(2024, 2, 5), true},  {"SLB", QDate(2024, 2, 6), false},  // 10-02 less 5 days
        {"NFO", QDate(2024, 1, 15), true}, {"NFO", QDate(2024, 1, 16), false}, {"", QDate(2024, 1, 16), false},
        {"BSLB", QDate(2000, 1, 1), false},  // no lock date of its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::IsDateLocked(c.day, "clerk", c.exchange), c.locked) << c.exchange << " " << c.day.toString().toStdString();
    // Has no WHERE clause, so it clears the lock date of every exchange and not just SLB's.
    db::execute(db(), "UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = NULL");
}

}  // namespace
