#pragma once
// The administrator's password boxes that unlock a guarded command of a window: the box's text is
// checked when the operator presses Enter in it, never at each keystroke, and every wrong
// password makes every workstation of the company wait longer before it checks the next one, in
// all such boxes alike, so the administrator's password cannot be found by trying texts at typing
// speed, nor by starting the program again or trying from several workstations at once.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace security {

enum class AdminOutcome { Unlocked, Wrong, Wait };
struct AdminCheck {
    AdminOutcome outcome = AdminOutcome::Wrong;
    int waitSeconds = 0;  // with Wait, rounded up
};

// The wait after wrong passwords in a row: a second after the first, doubling after each next one,
// at most a minute. A right password ends the row. The row lives in the company's table
// ADMIN_PWD_TRIES, one row a wrong password (the session's user and workstation and the time,
// never the text typed), so that every program of every workstation counts the same row.
class PasswordThrottle {
public:
    // Milliseconds since the epoch on the clock the tries are stamped and measured with; empty:
    // the database server's, the one clock of every workstation.
    using Clock = std::function<qint64()>;
    // The connection of the tries; empty: the session's.
    using Connection = std::function<QSqlDatabase()>;
    explicit PasswordThrottle(Clock now = {}, Connection con = {});
    // Milliseconds before the next check may run; 0 when it may run now.
    qint64 waitLeftMs() const;
    // Records a wrong password of the session's user on the session's workstation.
    void failed();
    // Ends the row of wrong passwords: they stay listed, marked with the time it ended.
    void succeeded();
    // The wait, or else `verify` with its outcome recorded, one workstation at a time: two checks
    // that meet wait for each other, so no two of them pass the same wait.
    AdminCheck check(const std::function<bool()>& verify);

private:
    QSqlDatabase con() const;
    QVariant nowArg() const;

    Clock now_;
    Connection con_;
};

// The one throttle of the workstation's password boxes.
PasswordThrottle& adminPasswordThrottle();

// The latest wrong passwords of the company, newest first, at most `limit`: user id, machine name,
// IP address, the time (dd-mm-yyyy hh:mm:ss) and the time a right password ended their row (empty
// while it lasts).
QList<QStringList> wrongAdminPasswords(int limit = 100);

// VerifyAdminPassword of the text, unless the throttle asks to wait (then nothing is read).
AdminCheck checkAdminPassword(const QString& typed, bool dataAccessFirst = false,
                              PasswordThrottle& throttle = adminPasswordThrottle());

struct AdminBox {
    bool upperCase = false;        // the box's letters count as capitals
    bool dataAccessFirst = false;  // the administrator's data-access password where it is stored
    // False once there is nothing left to unlock (a window that stays unlocked): Enter checks
    // nothing then. Empty: every Enter checks.
    std::function<bool()> locked;
};

// Enter in the box checks its text and hands the answer to `checked`; a wrong password, or one
// entered while the throttle waits, is said in a message (the wait without an answer). Call it
// after the window's own key set-up, so that the check runs before Enter moves the focus on.
void onAdminPassword(QLineEdit* box, const AdminBox& how, std::function<void(bool unlocked)> checked);

}  // namespace security
