#pragma once
// The users of USERFILE as the user maintenance window keeps them: finding a user by login name,
// creating or changing one, deleting one with every row that belongs to the user, and the rule
// that only the administrator (RECORDID1 "00") administers users, rights and the data lock.

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "platform/ui/messages.h"

namespace security {

// An action refused before anything was written: the box to show.
class Refusal : public std::runtime_error {
public:
    Refusal(QString title, QString text, ui::Icon icon = ui::Icon::Information)
        : std::runtime_error(text.toStdString()), title_(std::move(title)), text_(std::move(text)), icon_(icon) {}
    const QString& title() const { return title_; }
    const QString& text() const { return text_; }
    ui::Icon icon() const { return icon_; }
    void show(QWidget* parent) const { ui::message(parent, title_, text_, icon_); }

private:
    QString title_, text_;
    ui::Icon icon_;
};

inline const QString kAdministratorOnly = QStringLiteral("Only the Administrator is Allowed to do this!");

// True while the logged-in user is the administrator.
bool isAdministrator();
// Throws Refusal (title "Validate", kAdministratorOnly) for anyone else.
void requireAdministrator();

// The number a text begins with (blanks and a sign allowed in front), 0 when it begins with none.
int leadingNumber(const QString& text);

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
// "Incomplete Detail.".
SaveOutcome SaveUser(const UserEdit& user);

// Deletes the user and every row kept per user (rights of both schemes and of the other
// editions, voucher and opening-balance groups, client-field security), case-insensitively, in one
// transaction. Refuses a non-administrator, the administrator's row, the logged-in user's own
// row and a login name that names no user.
void DeleteUser(const QString& loginName);

// The description of the main group of the sub-group with this description, or empty.
QString MainGroupOf(const QString& subGroupDescription);

}  // namespace security
