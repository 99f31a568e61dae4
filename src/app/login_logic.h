#pragma once
// What the login does on the session connection: the user check, the one-workstation rule, the
// session values of the user, the login and logout rows, and the toolbar by the user's rights.

#include <QString>
#include <optional>

class QWidget;

namespace app {

// This workstation as the audit columns record it.
struct Workstation {
    QString hostName;
    QString ip;
    // host name, "(", address, ")": the form USERFILE.MACHINEIP holds.
    QString machine() const { return hostName + QLatin1Char('(') + ip + QLatin1Char(')'); }
};
// Host name and first IPv4 address that is not a loopback one.
Workstation thisWorkstation();

struct UserRow {
    QString userId, recordId1, multiLogin, machineIp, contraEnable, groupSec;
};

// The first USERFILE row whose upper-cased USERID equals the typed id (as typed) and whose stored
// password the typed password verifies against.
std::optional<UserRow> findUser(const QString& typedId, const QString& password);

// What db.ini in the program folder gives the automatic login: the user id of line 1 (empty when
// the file holds fewer than two lines) and the password unsealed from line 2 (none when it cannot
// be unsealed: nobody is then logged in). A missing file is created empty; nothing is thrown.
struct AutoLogin {
    QString userId;
    std::optional<QString> password;
    QString failure;  // why a sealed password could not be opened (its key missing or damaged)
};
AutoLogin readAutoLogin(const QString& path);

// A user who may log in once is refused while another workstation is recorded for him.
bool multipleLoginRefused(const UserRow& row, const Workstation& ws);

// IsAdminUser, LoginUserId, LoginRecordId, ContraEnable, GroupSecurity.
void setUserSessionValues(const UserRow& row);

// SOFT_TYPE of the first PARA row, "BR" when empty.
QString readSoftType();
// FONEWSECURITY of the first PARAMETERS row, "N" when empty.
QString readFoNewSecurity();
// The main window's caption for the installation type.
QString mainCaption(const QString& softType);

// One SESSION_INFO row for the login user, at the server's time.
void writeSessionRow(const QString& action, const QString& machineIp, const QString& machineName);

// Records the workstation against a user who may log in once ("N" or empty MULTILOGIN).
void recordWorkstation(const Workstation& ws);
// The logout's release: MACHINEIP emptied whatever the user's flag.
void clearWorkstation();

// Sets every toolbar button at login, after the menu rights: a button takes the state of the menu
// item whose window it opens; buttons 4 and 5 (no menu item) follow their own rights rows, and
// without a row only the administrator may use them. No button keeps an earlier user's state.
void ToolBar_Setting(QWidget* mainWindow);

}  // namespace app
