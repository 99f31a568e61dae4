#include "security/lock/admin_unlock.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "common/window/action.h"
#include "platform/ui/messages.h"
#include "security/lock/data_lock.h"

namespace security {

namespace {

constexpr qint64 kFirstWaitMs = 1000;
constexpr qint64 kLongestWaitMs = 60 * 1000;

qint64 steadyNow() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}

class EnterCheck : public QObject {
public:
    EnterCheck(QLineEdit* box, const AdminBox& how, std::function<void(bool)> checked)
        : QObject(box), box_(box), how_(how), checked_(std::move(checked)) {}

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (obj != box_ || ev->type() != QEvent::KeyPress) return false;
        const auto* ke = static_cast<QKeyEvent*>(ev);
        if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) return false;
        check();
        return false;  // Enter goes on as the window handles it
    }

private:
    void check() {
        if (box_->text().isEmpty() || (how_.locked && !how_.locked())) return;
        AdminCheck c;
        if (!kit::guarded(box_->window(), [&] {
                c = checkAdminPassword(how_.upperCase ? box_->text().toUpper() : box_->text(), how_.dataAccessFirst);
            }))
            return;
        switch (c.outcome) {
            case AdminOutcome::Wait:
                ui::message(box_->window(), QStringLiteral("Validate"),
                            QStringLiteral("Too many wrong passwords. Try again in %1.")
                                .arg(c.waitSeconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(c.waitSeconds)),
                            ui::Icon::Information);
                return;
            case AdminOutcome::Wrong:
                ui::message(box_->window(), QStringLiteral("Validate"), QStringLiteral("Invalid ADMIN Password!"),
                            ui::Icon::Information);
                box_->selectAll();
                checked_(false);
                return;
            case AdminOutcome::Unlocked: checked_(true); return;
        }
    }

    QLineEdit* box_;
    AdminBox how_;
    std::function<void(bool)> checked_;
};

}  // namespace

PasswordThrottle::PasswordThrottle(Clock now) : now_(now ? std::move(now) : Clock(steadyNow)) {}

qint64 PasswordThrottle::waitLeftMs() const { return std::max<qint64>(0, notBefore_ - now_()); }

void PasswordThrottle::failed() {
    ++failures_;
    const qint64 wait = std::min(kLongestWaitMs, kFirstWaitMs << std::min(failures_ - 1, 16));
    notBefore_ = now_() + wait;
}

void PasswordThrottle::succeeded() {
    failures_ = 0;
    notBefore_ = 0;
}

PasswordThrottle& adminPasswordThrottle() {
    static PasswordThrottle throttle;
    return throttle;
}

AdminCheck checkAdminPassword(const QString& typed, bool dataAccessFirst, PasswordThrottle& throttle) {
    if (const qint64 left = throttle.waitLeftMs(); left > 0)
        return {AdminOutcome::Wait, static_cast<int>((left + 999) / 1000)};
    if (VerifyAdminPassword(typed, dataAccessFirst)) {
        throttle.succeeded();
        return {AdminOutcome::Unlocked};
    }
    throttle.failed();
    return {AdminOutcome::Wrong};
}

void onAdminPassword(QLineEdit* box, const AdminBox& how, std::function<void(bool unlocked)> checked) {
    box->installEventFilter(new EnterCheck(box, how, std::move(checked)));
}

}  // namespace security
