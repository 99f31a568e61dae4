/*
 * Keeps the rows of USERFILE: looks users up, creates, changes and deletes them, and works out a
 * user's own lock date. Login names are trimmed and compared in capitals throughout, and a new one
 * is stored in capitals. Saving and deleting first demand the administrator, then write in one
 * transaction, so a Refusal or database error on the way leaves nothing half done. Refusals are
 * thrown, and the calling window has to catch and show them.
 */
#include "security/users/user_rules.h"

#include <QtGlobal>
#include <cmath>

#include "common/day_lock.h"
#include "common/db_helpers.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "security/passwords/password.h"

namespace security {

// Typed days are stored as the number their text begins with; the whole-day columns round it.
using common::leadingNumber;
using kit::Refusal;

namespace {

common::Session& ses() { return common::session(); }
QString tbl(const char* t) { return ses().table(QLatin1String(t)); }

const QString kValidate = QStringLiteral("Validate");

Refusal incomplete() { return Refusal(QString(), QStringLiteral("Incomplete Detail."), ui::Icon::None); }

// The tables that keep rows per user, besides USERFILE itself.
const char* const kPerUserTables[] = {"MNUFILE",      "FOMNUFILE",     "FOMNUFILENEW", "CAPMNUFILE",
                                      "CAPMNUFILENEW", "VOUUSERFILE",   "OPBALUSERFILE", "CLNTSEC"};

}  // namespace

bool isAdministrator() { return ses().IsAdminUser; }

void requireAdministrator() {
    if (!isAdministrator()) throw Refusal(kValidate, kAdministratorOnly);
}

QStringList UserIds() {
    QStringList ids;
    db::Query q(ses().Con1, QStringLiteral("SELECT USERID FROM %1 WHERE USERID IS NOT NULL").arg(tbl("USERFILE")));
    while (q.next()) ids << q.text(0);
    return ids;
}

// Matches without regard to case and takes one row. A name that matches nothing gives nullopt,
// which is different from a database error.
std::optional<UserRecord> FindUser(const QString& loginName) {
    db::Query q(ses().Con1,
                QStringLiteral("SELECT USERID, USERNAME, MULTILOGIN, MACHINEIP, FOUNLOCKDAYS, UNLOCKVOU, GRPCODE "
                               "FROM %1 WHERE upper(USERID) = upper(?) LIMIT 1")
                    .arg(tbl("USERFILE")),
                {loginName.trimmed()});
    if (!q.next()) return std::nullopt;
    UserRecord r;
    r.userId = q.text(0);
    r.userName = q.text(1);
    r.multiLogin = q.text(2).isEmpty() ? QStringLiteral("N") : q.text(2);
    r.machineIp = q.text(3);
    r.unlockDays = q.text(4);
    r.voucherUnlockDays = q.text(5);
    // GRPCODE holds either a group or the word ALL. ALL sets the flag and leaves group empty;
    // SaveUser turns the flag back into the word.
    const QString group = q.text(6);
    r.allGroups = group == QLatin1String("ALL");
    if (!r.allGroups) r.group = group;
    return r;
}

SaveOutcome SaveUser(const UserEdit& u) {
    requireAdministrator();
    const QString name = u.loginName.trimmed().toUpper();
    if (name.isEmpty()) throw incomplete();
    const QSqlDatabase& con = ses().Con1;

    db::Transaction t(con);
    // Two workstations saving the same new login name at once wait for each other here, so the
    // second finds the first one's row instead of adding a twin.
    common::lockRun(con, ses().user, QStringLiteral("USERFILE|") + name);
    // This must be read after the lock above: read earlier, it could miss a row that another
    // workstation is just committing, and the insert would then add a second one.
    const bool exists =
        db::exists(con, QStringLiteral("SELECT 1 FROM %1 WHERE upper(USERID) = ?").arg(tbl("USERFILE")), {name});
    const QString group = u.allGroups ? QStringLiteral("ALL") : u.group;
    // An empty password is kept empty instead of being hashed, because the branches below use
    // emptiness to tell that none was typed.
    const QString storedPassword = u.password.isEmpty() ? QString() : EncodePassword(u.password.toUpper());

    SaveOutcome outcome;
    if (!exists) {
        // A new user needs a password. Throwing here leaves the transaction uncommitted and also
        // ends the wait of another save of the same name.
        if (storedPassword.isEmpty()) throw incomplete();
        const bool voucher = !u.voucherUnlockDays.isEmpty();
        // SECURITYFO starts as 999 times N and a blank, 1000 characters, and SECURITY as 1799
        // times N and a blank, 1800 characters. Without voucher unlock days both UNLOCKVOU and
        // GRPCODE stay null, whatever group was chosen.
        db::executeSecret(con,
                          QStringLiteral("INSERT INTO %1 (BRANCHID, RECORDID1, SECURITYFO, SECURITY, FOUNLOCKDAYS, USERID, "
                                         "PASSWRD1, USERNAME, MULTILOGIN, MACHINEIP, UNLOCKVOU, GRPCODE) "
                                         "VALUES ('HO', '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                              .arg(tbl("USERFILE")),
                          {QString(999, QLatin1Char('N')) + QLatin1Char(' '), QString(1799, QLatin1Char('N')) + QLatin1Char(' '),
                           leadingNumber(u.unlockDays), name, storedPassword, u.userName, u.multiLogin, u.machineIp.toUpper(),
                           voucher ? QVariant(leadingNumber(u.voucherUnlockDays)) : QVariant(),
                           voucher ? QVariant(group) : QVariant()});
        outcome = SaveOutcome::Created;
    } else {
        QString sql = QStringLiteral("UPDATE %1 SET USERNAME = ?, MULTILOGIN = ?, MACHINEIP = ?, FOUNLOCKDAYS = ?, "
                                     "UNLOCKVOU = ?, GRPCODE = ?")
                          .arg(tbl("USERFILE"));
        QVariantList args = {u.userName,
                             u.multiLogin,
                             u.machineIp,
                             leadingNumber(u.unlockDays),
                             leadingNumber(u.voucherUnlockDays),
                             group};
        // The password changes only when one was typed.
        if (!storedPassword.isEmpty()) {
            // The placeholders are filled by position, so this column and its value have to be
            // added before the WHERE clause and the login name.
            sql += QStringLiteral(", PASSWRD1 = ?");
            args << storedPassword;
        }
        sql += QStringLiteral(" WHERE upper(USERID) = ?");
        args << name;
        db::executeSecret(con, sql, args);
        outcome = SaveOutcome::Updated;
    }
    // Runs for created and updated users alike, inside the same transaction. It is skipped where
    // the CAPMNUFILE table does not exist, since a failing statement would undo the whole save.
    if (!u.voucherUnlockDays.isEmpty() && common::TableExists(QStringLiteral("CAPMNUFILE")))
        db::execute(con,
                    QStringLiteral("UPDATE %1 SET SECTYPE = '111' WHERE upper(USERID) = ? AND MNUNAME = 'Account Group Transfer'")
                        .arg(tbl("CAPMNUFILE")),
                    {name});
    t.commit();
    return outcome;
}

void DeleteUser(const QString& loginName) {
    requireAdministrator();
    const QString name = loginName.trimmed().toUpper();
    const QSqlDatabase& con = ses().Con1;
    // A null RECORDID1 is read as an empty text. All rows matching the name are looked at, so a
    // single "00" among them refuses the deletion.
    db::Query q(con, QStringLiteral("SELECT coalesce(RECORDID1, '') FROM %1 WHERE upper(USERID) = ?").arg(tbl("USERFILE")),
                {name});
    bool found = false;
    while (q.next()) {
        found = true;
        if (q.text(0) == QLatin1String("00"))
            throw Refusal(kValidate, QStringLiteral("Administrator can't be Deleted!"));
    }
    if (name.isEmpty() || !found) throw Refusal(kValidate, QStringLiteral("User does not Exist!"));
    if (name == ses().LoginUserId.trimmed().toUpper())
        throw Refusal(kValidate, QStringLiteral("You can't Delete your own User Id!"));

    // The transaction opens only after the refusals above. The user's row and the per-user rows go
    // together; a table that does not exist is passed over.
    db::Transaction t(con);
    db::execute(con, QStringLiteral("DELETE FROM %1 WHERE upper(USERID) = ?").arg(tbl("USERFILE")), {name});
    for (const char* table : kPerUserTables)
        if (common::TableExists(QLatin1String(table)))
            db::execute(con, QStringLiteral("DELETE FROM %1 WHERE upper(USERID) = ?").arg(tbl(table)), {name});
    t.commit();
}

// Moves the company's lock date back by the user's unlock days. With a lock date of 10 March,
// "2.5" rounds to 3 and gives 7 March, while "-2.5" rounds to -3 and gives 13 March. The bounds of
// ten million keep the number within what the cast to qint64 can hold.
QDate UserLockDate(const QDate& companyLock, const QString& unlockDays) {
    if (!companyLock.isValid()) return QDate();
    // Half away from zero, as the column rounds.
    const double whole = std::round(qBound(-1e7, leadingNumber(unlockDays).toDouble(), 1e7));
    return companyLock.addDays(-static_cast<qint64>(whole));
}

// The inner query finds the group code of the row with this description, the outer one the row of
// that code without a SUBGROUP. The description of a main group therefore leads to a main group
// row of its own code.
QString MainGroupOf(const QString& subGroupDescription) {
    if (subGroupDescription.isEmpty()) return QString();
    return db::scalar(ses().Con1,
                      QStringLiteral("SELECT GROUPDES FROM %1 WHERE SUBGROUP IS NULL AND GROUPCD IN "
                                     "(SELECT GROUPCD FROM %1 WHERE GROUPDES = ?) LIMIT 1")
                          .arg(tbl("GROUPMAST")),
                      {subGroupDescription})
        .toString();
}

}  // namespace security
