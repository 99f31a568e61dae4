#pragma once
// The users of USERFILE as the user maintenance window keeps them: finding a user by login name,
// creating or changing one, deleting one with every row that belongs to the user, and the rule
// that only the administrator (RECORDID1 "00") administers users, rights and the data lock.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// Refusals are kit::Refusal: the box to show when an action is refused before anything is written.
#include "common/window/action.h"

namespace security {

inline const QString kAdministratorOnly = QStringLiteral("Only the Administrator is Allowed to do this!");

// True while the logged-in user is the administrator.
bool isAdministrator();
// Throws kit::Refusal (title "Validate", kAdministratorOnly) for anyone else.
void requireAdministrator();

// A user as the window shows it. The stored password is never read.
struct UserRecord {
    QString userId;
    QString userName;
    QString multiLogin = QStringLiteral("N");  // "Y" or "N"; a null reads "N"
    QString machineIp;
    QString unlockDays;         // FOUNLOCKDAYS as text, empty for null
    QString voucherUnlockDays;  // UNLOCKVOU as text, empty for null
    QString group;              // GRPCODE unless it is "ALL"
    bool allGroups = false;     // GRPCODE "ALL"
};

// The USERID of every user, in the order the table returns them.
QStringList UserIds();

// The row whose upper-cased USERID equals the upper-cased login name.
std::optional<UserRecord> FindUser(const QString& loginName);

// What the window saves. An empty password keeps the stored one of an existing user.
struct UserEdit {
    QString loginName;
    QString userName;
    QString password;  // as typed; stored as the hash of its capitals
    QString multiLogin = QStringLiteral("N");
    QString machineIp;
    QString unlockDays;
    QString voucherUnlockDays;
    QString group;
    bool allGroups = false;
};

enum class SaveOutcome { Created, Updated };

// Creates the user when the login name is new, else changes it; one transaction. Refuses a
// non-administrator, and an empty login name or (for a new user) an empty password with
// "Incomplete Detail.". The unlock days are stored as the number their text begins with (0 when
// it begins with none), which the whole-day columns round.
SaveOutcome SaveUser(const UserEdit& user);

// The user's own lock date: the company's lock date less the typed unlock days as they are
// stored (rounded to whole days); invalid when there is no lock date.
QDate UserLockDate(const QDate& companyLock, const QString& unlockDays);

// Deletes the user and every row kept per user (rights of both schemes and of the other
// editions, voucher and opening-balance groups, client-field security), case-insensitively, in one
// transaction. Refuses a non-administrator, the administrator's row, the logged-in user's own
// row and a login name that names no user.
void DeleteUser(const QString& loginName);

// The description of the main group of the sub-group with this description, or empty.
QString MainGroupOf(const QString& subGroupDescription);

}  // namespace security
