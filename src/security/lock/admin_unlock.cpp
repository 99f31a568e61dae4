/*
 * Checks an administrator's password when Enter is pressed and delays the next check by a wait
 * worked out from the table ADMIN_PWD_TRIES. EnterCheck passes the text through checkAdminPassword
 * to PasswordThrottle::check, which reads the wait, verifies and records the outcome in one
 * transaction. Rows with a null RUN_ENDED form the current run: failed adds one, succeeded closes
 * them all. The throttle object itself holds no count, so a restart of the program does not
 * shorten the wait.
 */
#include "security/lock/admin_unlock.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "common/day_lock.h"
#include "common/session.h"
#include "common/window/action.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "security/lock/data_lock.h"

namespace security {

namespace {

constexpr qint64 kFirstWaitMs = 1000;
constexpr qint64 kLongestWaitMs = 60 * 1000;
// The seventh wrong password in a row already waits the longest: more are not counted.
constexpr int kCountedTries = 7;

QString triesTable() { return common::session().table(QStringLiteral("ADMIN_PWD_TRIES")); }

// The time of the clock: the bound milliseconds, or the server's own clock when none is bound.
const QString kNow = QStringLiteral("coalesce(to_timestamp(CAST(? AS bigint) / 1000.0)::timestamp, clock_timestamp()::timestamp)");

// A child of the box, so it is destroyed together with it and box_ stays valid for as long as
// events arrive.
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
        // Enter in an empty box is not a try: it records nothing and adds no wait.
        if (box_->text().isEmpty() || (how_.locked && !how_.locked())) return;
        AdminCheck c;
        // When the check could not be carried out, c still holds its default outcome Wrong. The
        // return keeps that from being reported as a wrong password.
        if (!kit::guarded(box_->window(), [&] {
                c = checkAdminPassword(how_.upperCase ? box_->text().toUpper() : box_->text(), how_.dataAccessFirst);
            }))
            return;
        switch (c.outcome) {
            // The password was not looked at, so checked_ gets no answer and the typed text stays
            // for another Enter.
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

PasswordThrottle::PasswordThrottle(Clock now, Connection con) : now_(std::move(now)), con_(std::move(con)) {}

QSqlDatabase PasswordThrottle::con() const { return con_ ? con_() : common::session().Con1; }

// The typed null makes the coalesce in kNow fall through to the server's clock.
QVariant PasswordThrottle::nowArg() const { return now_ ? QVariant(now_()) : QVariant(QMetaType(QMetaType::LongLong)); }

qint64 PasswordThrottle::waitLeftMs() const {
    // The aggregate gives a row even when no try is open; its count is then 0 and its time null,
    // so the count is tested before the time is used.
    db::Query q(con(), QStringLiteral("SELECT count(*), (extract(epoch FROM %1 - max(TRY_TIME)) * 1000)::bigint "
                                      "FROM (SELECT TRY_TIME FROM %2 WHERE RUN_ENDED IS NULL ORDER BY TRY_TIME DESC LIMIT %3) r")
                           .arg(kNow, triesTable())
                           .arg(kCountedTries),
                {nowArg()});
    if (!q.next() || q.integer(0) == 0) return 0;
    // The wait doubles with each counted try: one gives 1000 ms, four give 8000, seven give 64000,
    // cut to 60000. The LIMIT above keeps the shift at 6 or less, so it cannot overflow.
    const qint64 wait = std::min(kLongestWaitMs, kFirstWaitMs << (q.integer(0) - 1));
    // A clock that stands before the last try waits no longer than the wait itself.
    return std::clamp<qint64>(wait - q.integer(1), 0, wait);
}

void PasswordThrottle::failed() {
    const common::Session& s = common::session();
    db::execute(con(),
                QStringLiteral("INSERT INTO %1 (USERID, MACHINENAME, MACHINEIP, TRY_TIME) VALUES (?, ?, ?, %2)").arg(triesTable(), kNow),
                {s.LoginUserId.toUpper(), s.MachineName, s.MachineIp, nowArg()});
}

// Closes the open rows of all users and workstations, not only those of the session, since they
// form one run.
void PasswordThrottle::succeeded() {
    db::execute(con(), QStringLiteral("UPDATE %1 SET RUN_ENDED = %2 WHERE RUN_ENDED IS NULL").arg(triesTable(), kNow), {nowArg()});
}

AdminCheck PasswordThrottle::check(const std::function<bool()>& verify) {
    const QSqlDatabase c = con();
    db::Transaction tx(c);
    // The lock comes before the wait is read. Otherwise two workstations could both read 0 and
    // both go on to verify.
    common::lockRun(c, common::session().user, QStringLiteral("ADMIN_PWD_TRIES"));
    // Rounded up to whole seconds: 1 ms gives 1 and 1001 ms give 2, so a wait is never announced
    // as 0 seconds. Nothing has been written at this point, so no commit is needed.
    if (const qint64 left = waitLeftMs(); left > 0) return {AdminOutcome::Wait, static_cast<int>((left + 999) / 1000)};
    // If verify throws, neither outcome is recorded and the run stays as it was.
    const bool right = verify();
    if (right)
        succeeded();
    else
        failed();
    // A wrong password is committed as well; without that its row would be lost and the wait would
    // not grow.
    tx.commit();
    return {right ? AdminOutcome::Unlocked : AdminOutcome::Wrong};
}

PasswordThrottle& adminPasswordThrottle() {
    static PasswordThrottle throttle;
    return throttle;
}

QList<QStringList> wrongAdminPasswords(int limit) {
    QList<QStringList> out;
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT USERID, MACHINENAME, MACHINEIP, to_char(TRY_TIME, 'DD-MM-YYYY HH24:MI:SS'), "
                               "to_char(RUN_ENDED, 'DD-MM-YYYY HH24:MI:SS') FROM %1 ORDER BY TRY_TIME DESC LIMIT ?")
                    .arg(triesTable()),
                {limit});
    while (q.next()) out.append({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)});
    return out;
}

AdminCheck checkAdminPassword(const QString& typed, bool dataAccessFirst, PasswordThrottle& throttle) {
    return throttle.check([&] { return VerifyAdminPassword(typed, dataAccessFirst); });
}

// Qt calls the event filter installed last first, which is why the moment of this call decides
// whether the check precedes the window's own handling of Enter.
void onAdminPassword(QLineEdit* box, const AdminBox& how, std::function<void(bool unlocked)> checked) {
    box->installEventFilter(new EnterCheck(box, how, std::move(checked)));
}

}  // namespace security
