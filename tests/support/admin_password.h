#pragma once
// The administrator's password boxes as the operator uses them: the text typed, then Enter; and
// the workstation's wait after wrong passwords on a clock the test moves.

#include <QLineEdit>
#include <QTest>
#include <exception>

#include "security/lock/admin_unlock.h"

namespace testsupport {

inline void enterPassword(QLineEdit* box, const QString& text) {
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// While it lives, the password boxes wait on this clock, starting with no wrong password: the row
// of wrong ones that earlier tests left in the session's company is ended, and so is its own.
class PasswordClock {
public:
    PasswordClock() {
        security::adminPasswordThrottle() = security::PasswordThrottle([this] { return now_; });
        security::adminPasswordThrottle().succeeded();
    }
    ~PasswordClock() {
        try {
            security::adminPasswordThrottle().succeeded();
        } catch (const std::exception&) {
            // The session's connection has gone: so has the suite's database.
        }
        security::adminPasswordThrottle() = security::PasswordThrottle();
    }
    PasswordClock(const PasswordClock&) = delete;
    PasswordClock& operator=(const PasswordClock&) = delete;
    void pass(qint64 ms) { now_ += ms; }

private:
    qint64 now_ = 0;
};

}  // namespace testsupport
