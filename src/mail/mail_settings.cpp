#include "mail/mail_settings.h"

#include "common/session.h"
#include "mail/mail_tables.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"

namespace mailing {

StoredPassword openStoredPassword(const QString& stored) {
    StoredPassword p;
    if (stored.isEmpty()) return p;
    if (!crypto::looksSealed(stored)) {
        p.state = StoredPassword::ClearText;
        p.plain = stored;
        return p;
    }
    try {
        if (crypto::openSecret(stored, p.plain)) {
            p.state = StoredPassword::Sealed;
            return p;
        }
        p.reason = QStringLiteral("it was sealed with another workstation's key");
    } catch (const std::exception& e) {
        p.reason = QString::fromUtf8(e.what());
    }
    p.state = StoredPassword::OtherKey;
    p.plain.clear();
    return p;
}

QString passwordNote(const QString& boxLabel, const StoredPassword& p) {
    if (p.state == StoredPassword::ClearText)
        return boxLabel + QStringLiteral(" is stored as clear text: save it again to store it sealed.");
    if (p.state == StoredPassword::OtherKey)
        return boxLabel + QStringLiteral(" cannot be read (") + p.reason + QStringLiteral("): enter it again and save.");
    return {};
}

namespace {
QVariant sealed(const QString& password) {
    return password.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(crypto::sealSecret(password));
}
}  // namespace

MsgSetupRead readMsgSetup() {
    const auto& s = common::session();
    db::Query q(s.Con1, QStringLiteral("SELECT SMTPHOST, SMTPUSER, SMTPPWD, SMTPPORT, POP3HOST, POP3USER, POP3PWD, POP3PORT FROM %1 LIMIT 1")
                            .arg(s.table("MSGSETUP")));
    MsgSetupRead r;
    if (!q.next()) return r;
    r.found = true;
    r.smtpPassword = openStoredPassword(q.text(2));
    r.pop3Password = openStoredPassword(q.text(6));
    r.values = {q.text(0), q.text(1), r.smtpPassword.plain, q.text(3), q.text(4), q.text(5), r.pop3Password.plain, q.text(7)};
    for (const QString& note : {passwordNote(QStringLiteral("The SMTP password"), r.smtpPassword),
                                passwordNote(QStringLiteral("The POP3 password"), r.pop3Password)})
        if (!note.isEmpty()) r.notes << note;
    return r;
}

std::optional<QString> checkMsgSetup(const MsgSetup& v) {
    if (v.smtpHost.isEmpty() || v.smtpUser.isEmpty() || v.smtpPassword.isEmpty() || v.smtpPort.isEmpty())
        return QStringLiteral("All Field Are Manditory For SMTP Setting");
    if (v.pop3Host.isEmpty() || v.pop3User.isEmpty() || v.pop3Password.isEmpty() || v.pop3Port.isEmpty())
        return QStringLiteral("All Field Are Manditory For POP3 Setting");
    bool ok = false;
    v.smtpPort.trimmed().toDouble(&ok);
    if (!ok) return QStringLiteral("Please Specify Valid SMTP Port Number");
    v.pop3Port.trimmed().toDouble(&ok);
    if (!ok) return QStringLiteral("Please Specify Valid POP3 Port Number");
    return std::nullopt;
}

void saveMsgSetup(const MsgSetup& v) {
    const auto& s = common::session();
    const QVariant smtpPassword = sealed(v.smtpPassword), pop3Password = sealed(v.pop3Password);
    db::Transaction tx(s.Con1);
    db::execute(s.Con1, QStringLiteral("DELETE FROM %1").arg(s.table("MSGSETUP")));
    db::executeSecret(s.Con1,
                      QStringLiteral("INSERT INTO %1 (SMTPHOST, SMTPUSER, SMTPPWD, SMTPPORT, POP3HOST, POP3USER, POP3PWD, POP3PORT) "
                                     "VALUES (?, ?, ?, CAST(? AS numeric), ?, ?, ?, CAST(? AS numeric))")
                          .arg(s.table("MSGSETUP")),
                      {v.smtpHost, v.smtpUser, smtpPassword, v.smtpPort.trimmed(), v.pop3Host, v.pop3User, pop3Password,
                       v.pop3Port.trimmed()});
    tx.commit();
}

SmtpServerRead readSmtpServer() {
    const auto& s = common::session();
    db::Query q(s.Con1, companyRowSql(QStringLiteral("SMTPSERVER, SMTPUSERID, SMTPASSWORD, CERTMAILID")));
    SmtpServerRead r;
    if (!q.next()) return r;
    r.found = true;
    const StoredPassword p = openStoredPassword(q.text(2));
    r.values = {q.text(0), q.text(1), p.plain, q.text(3)};
    const QString note = passwordNote(QStringLiteral("The SMTP login password"), p);
    if (!note.isEmpty()) r.notes << note;
    return r;
}

bool saveSmtpServer(const SmtpServer& v) {
    const auto& s = common::session();
    // An empty box stores an empty value, as the window shows it.
    const QVariant password = v.password.isEmpty() ? QVariant(QString()) : sealed(v.password);
    const int changed = db::executeSecret(
        s.Con1, QStringLiteral("UPDATE %1 SET SMTPSERVER = ?, SMTPUSERID = ?, SMTPASSWORD = ?, CERTMAILID = ?").arg(s.table("PARA")),
        {v.server, v.userId, password, v.certMailId});
    return changed > 0;
}

}  // namespace mailing
