#pragma once
// A user's change of their own password: the current one first, then the new one twice.

#include <QString>

namespace security {

enum class PasswordChange {
    Changed,
    Blank,         // a box is empty
    Length,        // the new password has fewer than 5 or more than 8 characters
    NotSame,       // the two new ones differ (case counts)
    WrongCurrent,  // the current password is not the logged-in user's
    NoUser,        // the logged-in user has no row any more
};

// Checks in this order and, when all pass, stores the hash of the new password in capitals in
// the logged-in user's row (one transaction).
PasswordChange ChangeOwnPassword(const QString& current, const QString& newPassword, const QString& confirm);

}  // namespace security
