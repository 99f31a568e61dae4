#include "common/output/mail_output.h"

#include <stdexcept>

#include "common/session.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"

namespace common {

mail::Settings MailSettings() {
    Session& s = session();
    db::Query q(s.Con1, QStringLiteral("SELECT SMTPSERVER, SMTPUSERID, SMTPASSWORD, EMAIL FROM %1 "
                                       "ORDER BY CASE WHEN coalesce(EXCHANGE, 'NFO') = 'NFO' THEN 0 ELSE 1 END LIMIT 1")
                           .arg(s.table("PARA")));
    mail::Settings m;
    if (!q.next()) return m;
    m.server = q.text(0).trimmed();
    m.user = q.text(1).trimmed();
    const QString sealed = q.text(2);
    if (!sealed.isEmpty() && !crypto::openSecret(sealed, m.password))
        throw std::runtime_error("The mail password is not stored in its protected form: enter it again in the SMTP settings");
    m.from = q.text(3).trimmed().isEmpty() ? m.user : q.text(3).trimmed();
    return m;
}

namespace {
bool sendOne(const mail::Message& message, QString* error) {
    mail::SendResult r;
    try {
        r = mail::send(MailSettings(), message);
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
    }
    if (error) *error = r.error;
    return r.sent;
}
}  // namespace

bool SendFileByOutlook(const QString& address, const QString& attachment, const QString& subject, QString* error) {
    mail::Message m;
    m.to = address;
    m.subject = subject;
    m.attachments = {attachment};
    return sendOne(m, error);
}

bool SendMapiMail(const QString& address, const QString& subject, const QString& body, const QString& attachment1,
                  const QString& attachment2, const QString& attachment3, QString* error) {
    mail::Message m;
    m.to = address;
    m.subject = subject;
    m.body = body;
    m.attachments = {attachment1, attachment2, attachment3};
    return sendOne(m, error);
}

}  // namespace common
