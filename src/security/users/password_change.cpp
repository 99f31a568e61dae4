/*
 * Replaces the logged-in user's stored password hash once the typed boxes and the current password
 * pass. The box checks come first and need no database; the row is then read, verified and
 * rewritten in one transaction, which the early returns leave uncommitted.
 */
#include "security/users/password_change.h"

#include "common/session.h"
#include "platform/db/db.h"
#include "security/passwords/password.h"

namespace security {

PasswordChange ChangeOwnPassword(const QString& current, const QString& newPassword, const QString& confirm) {
    if (current.isEmpty() || newPassword.isEmpty() || confirm.isEmpty()) return PasswordChange::Blank;
    if (newPassword.size() < 5 || newPassword.size() > 8) return PasswordChange::Length;
    if (newPassword != confirm) return PasswordChange::NotSame;

    const common::Session& s = common::session();
    const QString userFile = s.table(QStringLiteral("USERFILE"));
    const QString user = s.LoginUserId.toUpper();
    db::Transaction t(s.Con1);
    // FOR UPDATE keeps the row locked until the transaction ends, so no other session can replace
    // the hash between its check here and the update below.
    db::Query q(s.Con1, QStringLiteral("SELECT PASSWRD1 FROM %1 WHERE upper(USERID) = ? FOR UPDATE").arg(userFile), {user});
    bool found = false, verified = false;
    while (q.next()) {
        found = true;
        verified = verified || VerifyPassword(current.toUpper(), q.text(0));
    }
    if (!found || user.isEmpty()) return PasswordChange::NoUser;
    if (!verified) return PasswordChange::WrongCurrent;
    db::executeSecret(s.Con1, QStringLiteral("UPDATE %1 SET PASSWRD1 = ? WHERE upper(USERID) = ?").arg(userFile),
                      {EncodePassword(newPassword.toUpper()), user});
    t.commit();
    return PasswordChange::Changed;
}

}  // namespace security
