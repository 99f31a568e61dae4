#pragma once
// The administrator's password boxes that unlock a guarded command of a window: the box's text is
// checked when the operator presses Enter in it, never at each keystroke, and every wrong
// password makes the workstation wait longer before it checks the next one, in all such boxes
// alike, so the administrator's password cannot be found by trying texts at typing speed.

#include <QString>
#include <functional>

class QLineEdit;

namespace security {

// The wait after wrong passwords in a row: a second after the first, doubling after each next one,
// at most a minute. A right password ends the row.
class PasswordThrottle {
public:
    using Clock = std::function<qint64()>;  // milliseconds of a steady clock
    explicit PasswordThrottle(Clock now = {});
    // Milliseconds before the next check may run; 0 when it may run now.
    qint64 waitLeftMs() const;
    void failed();
    void succeeded();

private:
    Clock now_;
    int failures_ = 0;
    qint64 notBefore_ = 0;
};

// The one throttle of the workstation's password boxes.
PasswordThrottle& adminPasswordThrottle();

enum class AdminOutcome { Unlocked, Wrong, Wait };
struct AdminCheck {
    AdminOutcome outcome = AdminOutcome::Wrong;
    int waitSeconds = 0;  // with Wait, rounded up
};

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
