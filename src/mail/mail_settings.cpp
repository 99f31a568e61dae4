/*
 * Reads, checks and saves the mail server settings kept in MSGSETUP and in the company table PARA.
 * Each read passes its stored passwords through openStoredPassword, and the resulting state
 * decides the notes, the hints, the checks and what a save writes. Both saves read the stored
 * values again themselves, so whether a password may be kept is judged against the row as it
 * stands then, not as it was when the window loaded.
 */
#include "mail/mail_settings.h"

#include "common/refusal.h"
#include "common/session.h"
#include "mail/mail_tables.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"

namespace mailing {

// Sorts the column's text into one of four states, testing for empty first, then for text that
// does not look sealed, and only then trying to open it. The raw text goes into stored before any
// test, so every state carries it and passwordToStore can write it back.
StoredPassword openStoredPassword(const QString& stored) {
    StoredPassword p;
    p.stored = stored;
    if (stored.isEmpty()) return p;
    if (!crypto::looksSealed(stored)) {
        p.state = StoredPassword::ClearText;
        p.plain = stored;
        return p;
    }
    // A false result and an exception both end as OtherKey; they differ only in the reason, which
    // passwordNote puts into its text.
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
    // openSecret is handed plain by reference, so it is emptied in case a failed attempt left
    // something there.
    p.plain.clear();
    return p;
}

// OtherKey gets the hint as well, because a password that cannot be read here is still kept by an
// empty box.
QString storedPasswordHint(const StoredPassword& p) {
    return p.state == StoredPassword::Empty ? QString() : QStringLiteral("(kept if empty)");
}

QString passwordNote(const QString& boxLabel, const StoredPassword& p) {
    if (p.state == StoredPassword::ClearText)
        return boxLabel + QStringLiteral(" is stored as clear text: save it again to store it sealed.");
    if (p.state == StoredPassword::OtherKey)
        return boxLabel + QStringLiteral(" cannot be read (") + p.reason + QStringLiteral("): enter it again and save.");
    return {};
}

namespace {
// An empty password becomes a database null instead of a sealed empty text, so the next read
// reports it as Empty.
QVariant sealed(const QString& password) {
    return password.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(crypto::sealSecret(password));
}

// The password a save writes: the typed one sealed, or, for an empty box, the stored one (sealed
// now when it was clear text; one sealed with another key stays as it is).
QVariant passwordToStore(const QString& typed, const StoredPassword& stored) {
    if (!typed.isEmpty()) return sealed(typed);
    if (stored.state == StoredPassword::ClearText) return sealed(stored.plain);
    // Sealed and OtherKey texts are written back unchanged. A save on a workstation that cannot
    // open the password therefore leaves it usable where the right key is.
    return stored.stored.isEmpty() ? sealed(QString()) : QVariant(stored.stored);
}

// The refusal of an empty password box whose account is no longer the stored one.
std::optional<QString> keptForAnother(const QString& typed, const StoredPassword& stored, bool sameAccount, const QString& account,
                                      const QString& box) {
    // Passes when a password was typed, when there is none to keep, or when the account is the
    // same. Otherwise the old password would be paired with a server or user it was not entered
    // for.
    if (!typed.isEmpty() || stored.state == StoredPassword::Empty || sameAccount) return std::nullopt;
    return account + QStringLiteral(" has changed: type the ") + box + QStringLiteral(" again.");
}
}  // namespace

MsgSetupRead readMsgSetup() {
    const auto& s = common::session();
    db::Query q(s.Con1, QStringLiteral("SELECT SMTPHOST, SMTPUSER, SMTPPWD, SMTPPORT, POP3HOST, POP3USER, POP3PWD, POP3PORT FROM %1 LIMIT 1")
                            .arg(s.table("MSGSETUP")));
    MsgSetupRead r;
    if (!q.next()) return r;
    r.found = true;
    // The indexes follow the select list: 2 and 6 are the password columns. They are left empty in
    // values, and the opened passwords travel only in smtpPassword and pop3Password.
    r.smtpPassword = openStoredPassword(q.text(2));
    r.pop3Password = openStoredPassword(q.text(6));
    r.values = {q.text(0), q.text(1), QString(), q.text(3), q.text(4), q.text(5), QString(), q.text(7)};
    for (const QString& note : {passwordNote(QStringLiteral("The SMTP password"), r.smtpPassword),
                                passwordNote(QStringLiteral("The POP3 password"), r.pop3Password)})
        if (!note.isEmpty()) r.notes << note;
    return r;
}

// The order fixes which message is shown when several things are wrong: missing SMTP boxes,
// missing POP3 boxes, the two ports, then a changed account with an empty password box.
std::optional<QString> checkMsgSetup(const MsgSetup& v, const MsgSetupRead& stored) {
    const bool smtpKept = stored.found && stored.smtpPassword.state != StoredPassword::Empty;
    const bool pop3Kept = stored.found && stored.pop3Password.state != StoredPassword::Empty;
    if (v.smtpHost.isEmpty() || v.smtpUser.isEmpty() || (v.smtpPassword.isEmpty() && !smtpKept) || v.smtpPort.isEmpty())
        return QStringLiteral("All Field Are Manditory For SMTP Setting");
    if (v.pop3Host.isEmpty() || v.pop3User.isEmpty() || (v.pop3Password.isEmpty() && !pop3Kept) || v.pop3Port.isEmpty())
        return QStringLiteral("All Field Are Manditory For POP3 Setting");
    bool ok = false;
    // A port only has to parse as a number here. Its size is left to the column: 100000 passes
    // this test, but does not fit numeric(5), so the insert fails and the save is rolled back.
    v.smtpPort.trimmed().toDouble(&ok);
    if (!ok) return QStringLiteral("Please Specify Valid SMTP Port Number");
    v.pop3Port.trimmed().toDouble(&ok);
    if (!ok) return QStringLiteral("Please Specify Valid POP3 Port Number");
    const MsgSetup& was = stored.values;
    // Host and user are compared exactly, so a change of letter case alone counts as another
    // account. The port is not part of the account and may change while the password is kept.
    if (auto r = keptForAnother(v.smtpPassword, stored.smtpPassword, v.smtpHost == was.smtpHost && v.smtpUser == was.smtpUser,
                                QStringLiteral("The SMTP Host or SMTP User"), QStringLiteral("SMTP Password")))
        return r;
    return keptForAnother(v.pop3Password, stored.pop3Password, v.pop3Host == was.pop3Host && v.pop3User == was.pop3User,
                          QStringLiteral("The POP3 Host or POP3 User"), QStringLiteral("POP3 Password"));
}

void saveMsgSetup(const MsgSetup& v) {
    const auto& s = common::session();
    db::Transaction tx(s.Con1);
    // The row must be read before the DELETE below, since a kept password exists nowhere else. A
    // refusal thrown here leaves before anything has been changed.
    const MsgSetupRead stored = readMsgSetup();
    if (const auto refusal = checkMsgSetup(v, stored)) throw common::Refusal(QStringLiteral("Validate"), *refusal, ui::Icon::Warning);
    const QVariant smtpPassword = passwordToStore(v.smtpPassword, stored.smtpPassword);
    const QVariant pop3Password = passwordToStore(v.pop3Password, stored.pop3Password);
    // Clearing the table before the insert leaves the new row as the one readMsgSetup picks up
    // with its LIMIT 1.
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
    r.password = openStoredPassword(q.text(2));
    r.values = {q.text(0), q.text(1), QString(), q.text(3)};
    const QString note = passwordNote(QStringLiteral("The SMTP login password"), r.password);
    if (!note.isEmpty()) r.notes << note;
    return r;
}

bool saveSmtpServer(const SmtpServer& v) {
    const auto& s = common::session();
    const SmtpServerRead stored = readSmtpServer();
    QVariant password = QString();  // no login: an empty box stores an empty value
    // With both the login id and the password box empty this block is skipped, and the empty text
    // set above replaces any stored password. A typed password without a login id is still sealed
    // and stored.
    if (!v.password.isEmpty() || !v.userId.isEmpty()) {
        if (const auto refusal = keptForAnother(v.password, stored.password,
                                                v.server == stored.values.server && v.userId == stored.values.userId,
                                                QStringLiteral("The SMTP Host Name or SMTP Login ID"), QStringLiteral("SMTP Login Password")))
            throw common::Refusal(QStringLiteral("Validate"), *refusal, ui::Icon::Warning);
        password = passwordToStore(v.password, stored.password);
        // passwordToStore gives null when nothing was typed and nothing is stored; this column
        // then gets an empty text, as it does without a login.
        if (password.isNull()) password = QString();
    }
    // The update has no WHERE, so all rows of PARA get the same values and it does not matter
    // which one companyRowSql picks on the next read.
    const int changed = db::executeSecret(
        s.Con1, QStringLiteral("UPDATE %1 SET SMTPSERVER = ?, SMTPUSERID = ?, SMTPASSWORD = ?, CERTMAILID = ?").arg(s.table("PARA")),
        {v.server, v.userId, password, v.certMailId});
    return changed > 0;
}

}  // namespace mailing
