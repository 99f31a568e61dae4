#include "mail/bounce_check.h"

#include "common/output/mail_output.h"
#include "common/refusal.h"
#include "common/session.h"
#include "mail/mail_tables.h"
#include "platform/db/db.h"
#include "platform/mail/bounce.h"
#include "platform/mail/pop3.h"

namespace mailing {

QString bounceTypeText(int type) {
    static const char* const texts[] = {
        "",
        " 1. Hard Bounce. The email could not be delivered and BounceAddress contains the failed email address.",
        " 2. Soft Bounce. A temporary condition exists causing the email delivery to fail. The BounceAddress property contains the failed email address.",
        " 3. General Bounced Mail, cannot determine if it is hard or soft, and the email address is not available.",
        " 4. General Bounced Mail, cannot determine if it is hard or soft, but an email address is available.",
        " 5. Mail Block. A bounce occured because the sender was blocked.",
        " 6. Auto-Reply/Out-of-Office email.",
        " 7. Transient message, such as Delivery Status / No Action Required",
        " 8. Subscribe request.",
        " 9. Unsubscribe request.",
        " 10. Virus email notification.",
        " 11. Suspected Bounce, but no other information is available",
        " 12. Challenge/Response - Auto-reply message sent by SPAM software where only verified email addresses are accepted.",
        " 13. Address Change Notification Messages.",
    };
    if (type >= 0 && type <= 13) return QString::fromLatin1(texts[type]);
    return QStringLiteral("Unknown Error");
}

QString bounceSegment(const QString& exchange, const QString& current) {
    if (exchange == QLatin1String("NFO")) return QStringLiteral("FO");
    if (exchange == QLatin1String("BFO")) return QStringLiteral("BSEFO");
    return current;
}

namespace {

// The stored POP3 password for an empty password box, refused for another account than the
// stored one, and when it is stored in clear or cannot be read here.
QString storedPop3Password(const BounceInput& in) {
    const auto refuse = [](const QString& text) { return common::Refusal(QStringLiteral("Validate"), text, ui::Icon::Warning); };
    const MsgSetupRead stored = readMsgSetup();
    if (!stored.found || in.host != stored.values.pop3Host || in.user != stored.values.pop3User)
        throw refuse(QStringLiteral("The POP3 Mail Host or POP3 User is not the stored one: type the POP3 Password"));
    switch (stored.pop3Password.state) {
    case StoredPassword::ClearText:
        throw refuse(QStringLiteral("The POP3 password is stored as clear text: save it again in the Mail Server Setting"));
    case StoredPassword::OtherKey:
        throw refuse(passwordNote(QStringLiteral("The POP3 password"), stored.pop3Password));
    case StoredPassword::Empty:
    case StoredPassword::Sealed:
        break;
    }
    return stored.pop3Password.plain;
}

}  // namespace

BounceRun checkBounces(const BounceInput& in) {
    const auto& s = common::session();
    bool portOk = false;
    const int port = in.port.trimmed().toInt(&portOk);
    if (!portOk || port < 0 || port > 65535)
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("The POP3 port is not a whole number"), ui::Icon::Warning);
    const QString password = in.password.isEmpty() ? storedPop3Password(in) : in.password;

    mail::Pop3Settings settings{in.host, port, in.user, password, in.ssl, in.caFile};
    const mail::Pop3Result fetched = mail::fetchAll(settings);
    BounceRun run;
    if (!fetched.ok) {
        run.fetchError = fetched.error;
        return run;
    }
    for (const QByteArray& raw : fetched.messages) {
        const mail::ExaminedMessage m = mail::examineMessage(raw);
        if (m.bounceType == 0) continue;
        // The notice's time as the installation counts it (the server's zone).
        db::Query q(s.Con1,
                    QStringLiteral("SELECT to_char(t, 'DD-MM-YYYY HH12:MI:SS AM'), t::date FROM (SELECT coalesce(to_timestamp(?), "
                                   "now()) AS t) x"),
                    {m.date.isValid() ? QVariant(static_cast<double>(m.date.toSecsSinceEpoch())) : QVariant(QMetaType(QMetaType::Double))});
        q.next();
        run.rows.append({q.text(0), m.bounceAddress, m.from, m.subject, bounceTypeText(m.bounceType), q.date(1)});
    }

    db::Transaction tx(s.Con1);
    for (const BounceRow& row : run.rows) {
        if (row.bounceAddress.isEmpty()) continue;
        QStringList clients;
        {
            db::Query q(s.Con1,
                        QStringLiteral("SELECT PAR_CODE FROM %1 WHERE upper(trim(EMAILNO)) = upper(?)").arg(s.table("PARTYMST")),
                        {row.bounceAddress.trimmed()});
            while (q.next()) clients << q.text(0);
        }
        for (const QString& code : clients) {
            const bool noted = db::exists(
                s.Con1, QStringLiteral("SELECT 1 FROM %1 WHERE PARTY_CD = ? AND PDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?").arg(s.table("FOPARTYCONT")),
                {code, row.day, in.exchange});
            if (!noted) continue;
            db::execute(s.Con1,
                        QStringLiteral("DELETE FROM %1 WHERE CODE = ? AND SENDDATE = ? AND SEGMENT IS NOT DISTINCT FROM ?").arg(s.table("BOUNCE_MAIL")),
                        {code, row.day, db::bindValue(in.segment)});
            db::execute(s.Con1,
                        QStringLiteral("INSERT INTO %1 (CODE, SENDDATE, EMAILNO, BOUNCE_MAIL, BOUNCE_SUBJECT, BOUNCE_TYPE, SEGMENT) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)")
                            .arg(s.table("BOUNCE_MAIL")),
                        {code, row.day, row.bounceAddress.left(150), db::bindValue(row.mailAddress.left(150)),
                         db::bindValue(row.subject.left(200)), row.typeText, db::bindValue(in.segment)});
            ++run.recorded;
        }
    }
    tx.commit();
    return run;
}

bool sendTestMail(const QString& subject, const QString& body, QString* error) {
    const auto& s = common::session();
    db::Query q(s.Con1, companyRowSql(QStringLiteral("TESTMAIL_RECIPIENT")));
    const QString to = q.next() ? q.text(0).trimmed() : QString();
    if (to.isEmpty()) {
        if (error) *error = QStringLiteral("No test mail recipient is set (PARA.TESTMAIL_RECIPIENT)");
        return false;
    }
    return common::MailRun().send(to, subject, body, {}, error);
}

}  // namespace mailing
