/*
 * Reads the mail server settings from PARA and sends messages through mail::send. A MailRun reads
 * the settings once in its constructor and keeps either them or the reason they could not be read;
 * each send then reports that reason or the server's answer. The free functions build a MailRun
 * per call, so a loop over clients should hold one of its own.
 */
#include "common/output/mail_output.h"

#include <stdexcept>

#include "common/session.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"

namespace common {

mail::Settings MailSettings() {
    Session& s = session();
    // A row whose EXCHANGE is NFO or null is preferred; another row serves only when there is
    // none. An empty table gives default settings, not an exception.
    db::Query q(s.Con1, QStringLiteral("SELECT SMTPSERVER, SMTPUSERID, SMTPASSWORD, EMAIL FROM %1 "
                                       "ORDER BY CASE WHEN coalesce(EXCHANGE, 'NFO') = 'NFO' THEN 0 ELSE 1 END LIMIT 1")
                           .arg(s.table("PARA")));
    mail::Settings m;
    if (!q.next()) return m;
    m.server = q.text(0).trimmed();
    m.user = q.text(1).trimmed();
    const QString sealed = q.text(2);
    // An empty stored password is accepted and leaves m.password as it was.
    if (!sealed.isEmpty() && !crypto::openSecret(sealed, m.password))
        throw std::runtime_error("The mail password is not stored in its protected form: enter it again in the SMTP settings");
    m.from = q.text(3).trimmed().isEmpty() ? m.user : q.text(3).trimmed();
    return m;
}

MailRun::MailRun() {
    try {
        settings_ = MailSettings();
    } catch (const std::exception& e) {
        settingsError_ = QString::fromUtf8(e.what());
    }
}

bool MailRun::send(const QString& address, const QString& subject, const QString& body, const QStringList& attachments,
                   QString* error) const {
    mail::SendResult r;
    if (!settingsError_.isEmpty()) {
        r.error = settingsError_;
    } else {
        mail::Message m;
        m.to = address;
        m.subject = subject;
        m.body = body;
        m.attachments = attachments;
        try {
            r = mail::send(settings_, m);
        } catch (const std::exception& e) {
            r.error = QString::fromUtf8(e.what());
        }
    }
    // Written after success too, so the caller's earlier text is replaced.
    if (error) *error = r.error;
    return r.sent;
}

bool MailRun::sendFile(const QString& address, const QString& attachment, const QString& subject, QString* error) const {
    return send(address, subject, QString(), {attachment}, error);
}

bool SendFileByOutlook(const QString& address, const QString& attachment, const QString& subject, QString* error) {
    return MailRun().sendFile(address, attachment, subject, error);
}

bool SendMapiMail(const QString& address, const QString& subject, const QString& body, const QString& attachment1,
                  const QString& attachment2, const QString& attachment3, QString* error) {
    // The list has three entries whatever was given; empty paths are not dropped here.
    return MailRun().send(address, subject, body, {attachment1, attachment2, attachment3}, error);
}

}  // namespace common
