/*
 * Holds the queries and rules of a login, with the queries run on the session's Con1. findUser
 * yields a UserRow, multipleLoginRefused tests it against the Workstation, and
 * setUserSessionValues puts it into the session. writeSessionRow, recordWorkstation and
 * clearWorkstation identify the user by LoginUserId, so the session values have to be set before
 * them. ToolBar_Setting needs the menu rights applied already, since it copies the state of menu
 * items.
 */
#include "app/login_logic.h"

#include <QAction>
#include <QFile>
#include <QHash>
#include <QHostInfo>
#include <QNetworkInterface>

#include "app/menu_actions.h"
#include "app/version.h"
#include "common/session.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "security/passwords/password.h"
#include "security/rights/menu_rights.h"

namespace app {

namespace {
common::Session& ses() { return common::session(); }
QString tbl(const char* t) { return ses().table(QLatin1String(t)); }

QString firstOrDefault(const QString& sql, const QString& whenEmpty) {
    const QString v = db::scalar(ses().Con1, sql).toString();
    // A null QVariant converts to an empty string, so a NULL column takes the default just as an
    // empty one does.
    return v.isEmpty() ? whenEmpty : v;
}
}  // namespace

Workstation thisWorkstation() {
    Workstation ws;
    ws.hostName = QHostInfo::localHostName();
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            ws.ip = a.toString();
            break;
        }
    }
    // Without a usable IPv4 address the loopback one stands in, so machine() always has something
    // between its brackets.
    if (ws.ip.isEmpty()) ws.ip = QStringLiteral("127.0.0.1");
    return ws;
}

std::optional<UserRow> findUser(const QString& typedId, const QString& password) {
    db::Query q(ses().Con1,
                QStringLiteral("SELECT USERID, PASSWRD1, RECORDID1, MULTILOGIN, MACHINEIP, CONTRA_ENABLE, GROUPSEC "
                               "FROM %1 WHERE upper(USERID) = ?")
                    .arg(tbl("USERFILE")),
                {typedId});
    while (q.next()) {
        // Ids that differ only in case, such as Ravi and RAVI, both match the query, so a failed
        // password moves on to the next row instead of ending the search.
        if (!security::VerifyPassword(password, q.text(1))) continue;
        // Filled by position: the SELECT order, with PASSWRD1 left out, has to follow the order of
        // UserRow's fields.
        return UserRow{q.text(0), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6)};
    }
    return std::nullopt;
}

AutoLogin readAutoLogin(const QString& path) {
    AutoLogin a;
    if (!QFile::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return a;
    }
    QStringList lines;
    try {
        lines = files::readAnsiLines(path);
    } catch (const std::exception&) {
        return a;
    }
    // A single line is not enough: the id stays empty, which Form_Activate takes as no automatic
    // login.
    if (lines.size() < 2) return a;
    a.userId = lines.at(0);
    QString password;
    try {
        // There are two ways to end without a password: a false result leaves failure empty and
        // passes silently, while an exception fills failure with the text the operator sees.
        if (crypto::openSecret(lines.at(1), password)) a.password = password;
    } catch (const std::exception& e) {
        // No usable key: nobody is logged in automatically, and the operator is told why.
        a.failure = QString::fromStdString(e.what());
    }
    return a;
}

bool multipleLoginRefused(const UserRow& row, const Workstation& ws) {
    // An empty MACHINEIP means no workstation is recorded. The recorded one may log in again, as
    // its text equals machine(); because that text holds host name and address, a change of either
    // counts as another workstation.
    return !row.multiLogin.isEmpty() && !row.machineIp.isEmpty() && row.machineIp != ws.machine();
}

void setUserSessionValues(const UserRow& row) {
    common::Session& s = ses();
    s.IsAdminUser = row.recordId1 == QLatin1String("00");
    s.LoginUserId = row.userId;
    // An empty RECORDID1 becomes "01", which agrees with the test above: only "00" makes an
    // administrator.
    s.LoginRecordId = row.recordId1.isEmpty() ? QStringLiteral("01") : row.recordId1;
    s.ContraEnable = row.contraEnable.isEmpty() ? QStringLiteral("Y") : row.contraEnable;
    s.GroupSecurity = row.groupSec;
}

QString readSoftType() {
    return firstOrDefault(QStringLiteral("SELECT SOFT_TYPE FROM %1 LIMIT 1").arg(tbl("PARA")), QStringLiteral("BR"));
}

QString readFoNewSecurity() {
    return firstOrDefault(QStringLiteral("SELECT FONEWSECURITY FROM %1 LIMIT 1").arg(tbl("PARAMETERS")),
                          QStringLiteral("N"));
}

QString mainCaption(const QString& softType) {
    const QString head = softType == QLatin1String("BR") ? QStringLiteral("Velmora(Branch Module) Ver(")
                                                          : QStringLiteral("Velmora_SLB Ver(");
    return head + kVersion + QLatin1Char(')');
}

void writeSessionRow(const QString& action, const QString& machineIp, const QString& machineName) {
    db::execute(ses().Con1,
                QStringLiteral("INSERT INTO %1 (USERID, ACTION, ACTION_TIME, MACHINEIP, SOFTWARE, MACHINENAME) "
                               "VALUES (?, ?, localtimestamp(0), ?, 'VELMORA', ?)")
                    .arg(tbl("SESSION_INFO")),
                {ses().LoginUserId.toUpper(), action, machineIp, machineName});
}

void recordWorkstation(const Workstation& ws) {
    db::execute(ses().Con1,
                QStringLiteral("UPDATE %1 SET MACHINEIP = ? WHERE upper(USERID) = ? AND coalesce(MULTILOGIN, '') IN ('', 'N')")
                    .arg(tbl("USERFILE")),
                {ws.machine(), ses().LoginUserId.toUpper()});
}

// With the column NULL, multipleLoginRefused lets the user in from any workstation.
void clearWorkstation() {
    db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET MACHINEIP = NULL WHERE upper(USERID) = ?").arg(tbl("USERFILE")),
                {ses().LoginUserId.toUpper()});
}

void ToolBar_Setting(QWidget* mainWindow) {
    const common::Session& s = ses();
    // Buttons 4 and 5 have no menu item: their own rows decide, the full-lock flag "0" enabling
    // them; without a row they are locked, as a menu item is, for everybody but the administrator.
    const bool fiveFlags = s.FoNewSecurity != QLatin1String("N");
    QHash<QString, QString> flags;
    db::Query q(s.Con1,
                QStringLiteral("SELECT MNUNAME, SECTYPE FROM %1 WHERE upper(USERID) = ? AND MNUNAME IN (?, ?)")
                    .arg(tbl(fiveFlags ? "FOMNUFILENEW" : "FOMNUFILE")),
                {security::rightsUser(), QStringLiteral("Voucher Entry"), QStringLiteral("Debtor-Creditor List")});
    while (q.next())
        if (!flags.contains(q.text(0))) flags.insert(q.text(0), q.text(1));
    const auto ownRight = [&](const QString& caption) {
        const auto row = flags.constFind(caption);
        return row == flags.constEnd() ? s.IsAdminUser : security::itemOpen(*row, fiveFlags);
    };
    for (int n = 1; n <= kToolbarButtons; ++n) {
        QAction* b = security::toolbarButton(mainWindow, n);
        if (!b) continue;
        // Button 7, for instance, gives com_sm2 and takes that item's state.
        const QString item = toolbarMenuItem(n);
        if (item.isEmpty()) {
            // Only buttons 4 and 5 come here, so anything but 4 is 5. Another button without a
            // menu item would need its own caption here and in the query above.
            b->setEnabled(ownRight(n == 4 ? QStringLiteral("Voucher Entry") : QStringLiteral("Debtor-Creditor List")));
        } else {
            // The button opens the item's window, so it is usable exactly when the item is.
            const QAction* a = mainWindow->findChild<QAction*>(item);
            // A menu item that cannot be found leaves its button disabled.
            b->setEnabled(a && a->isEnabled());
        }
    }
}

}  // namespace app
