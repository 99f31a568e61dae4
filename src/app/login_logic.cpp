#include "app/login_logic.h"

#include <QAction>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>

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
        if (!security::VerifyPassword(password, q.text(1))) continue;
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
    if (lines.size() < 2) return a;
    a.userId = lines.at(0);
    QString password;
    try {
        if (crypto::openSecret(lines.at(1), password)) a.password = password;
    } catch (const std::exception&) {
        // No usable key: nobody is logged in automatically.
    }
    return a;
}

bool multipleLoginRefused(const UserRow& row, const Workstation& ws) {
    return !row.multiLogin.isEmpty() && !row.machineIp.isEmpty() && row.machineIp != ws.machine();
}

void setUserSessionValues(const UserRow& row) {
    common::Session& s = ses();
    s.IsAdminUser = row.recordId1 == QLatin1String("00");
    s.LoginUserId = row.userId;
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

void clearWorkstation() {
    db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET MACHINEIP = NULL WHERE upper(USERID) = ?").arg(tbl("USERFILE")),
                {ses().LoginUserId.toUpper()});
}

void ToolBar_Setting(QWidget* mainWindow) {
    const common::Session& s = ses();
    if (s.LoginRecordId == QLatin1String("00")) return;
    const bool fiveFlags = s.FoNewSecurity != QLatin1String("N");
    // Button 3 opens the client financial ledger, so that item's right governs it in both schemes.
    static const QStringList names = {
        QStringLiteral("Client Master"),          QStringLiteral("Contract Specification"),
        QStringLiteral("Client Financial Ledger"), QStringLiteral("Voucher Entry"),
        QStringLiteral("Debtor-Creditor List"),   QStringLiteral("Portfolio Report"),
        QStringLiteral("Clientwise Net Position"), QStringLiteral("Trade Confirmation"),
        QStringLiteral("Daily MTM Bills"),        QStringLiteral("Query Builder"),
    };
    db::Query q(s.Con1,
                QStringLiteral("SELECT MNUNAME, SECTYPE FROM %1 WHERE upper(USERID) = ? AND "
                               "(MNUNAME IN (?, ?, ?, ?, ?, ?, ?, ?, ?) OR MNUNAME LIKE '%Portfolio Report')")
                    .arg(tbl(fiveFlags ? "FOMNUFILENEW" : "FOMNUFILE")),
                {security::rightsUser(), names[0], names[1], names[2], names[3], names[4], names[6], names[7], names[8],
                 names[9]});
    while (q.next()) {
        const QString name = q.text(0);
        int button = names.indexOf(name) + 1;
        if (name.endsWith(QLatin1String("Portfolio Report"))) button = 6;
        QAction* b = security::toolbarButton(mainWindow, button);
        if (!b) continue;
        const QString flags = q.text(1);
        const int at = fiveFlags ? 0 : 2;
        b->setEnabled(flags.size() > at && flags.at(at) == QLatin1Char('0'));
    }
}

}  // namespace app
