#pragma once
// The mail server settings without their windows: the one MSGSETUP row (FrmMailSetting) and the
// SMTP columns and certificate mail id of the company row (smtpserver). Passwords are stored
// sealed with the workstation's key. A stored password never goes back into a box: an empty
// password box keeps the stored one, as long as the server and the user it belongs to stay.

#include <QString>
#include <QStringList>
#include <optional>

namespace mailing {

// A stored password opened for its box.
struct StoredPassword {
    enum State { Empty, Sealed, ClearText, OtherKey } state = Empty;
    QString plain;   // the password (ClearText: the stored text itself; OtherKey: empty)
    QString reason;  // OtherKey: why it cannot be opened
    QString stored;  // the column's text as stored
};
StoredPassword openStoredPassword(const QString& stored);
// The hint an empty password box shows while a password is stored ("" when none is).
QString storedPasswordHint(const StoredPassword& p);
// The note shown for a password that is not in its sealed form; empty for Empty and Sealed.
QString passwordNote(const QString& boxLabel, const StoredPassword& p);

// The eight boxes of FrmMailSetting, in column order.
struct MsgSetup {
    QString smtpHost, smtpUser, smtpPassword, smtpPort;
    QString pop3Host, pop3User, pop3Password, pop3Port;
};

struct MsgSetupRead {
    bool found = false;   // MSGSETUP has a row
    MsgSetup values;      // the two passwords empty: they stay out of the boxes
    QStringList notes;    // a password read in clear or sealed with another key
    StoredPassword smtpPassword, pop3Password;  // the stored ones, opened
};
// The first row of MSGSETUP (null as empty text), passwords opened.
MsgSetupRead readMsgSetup();

// The first refusal of Save (title "Validate") against the row stored, or none. An empty
// password box keeps the stored password: it counts as filled when there is one, and is refused
// when the host or the user of its account differs from the stored one.
std::optional<QString> checkMsgSetup(const MsgSetup& values, const MsgSetupRead& stored);
// Replaces the row in one transaction (delete all, insert one), passwords sealed (a kept one
// stays as stored, sealed when it was clear text); the checks run again inside it against the
// row then stored (common::Refusal). A database error rolls back and keeps the earlier row.
// Throws db::DbError.
void saveMsgSetup(const MsgSetup& values);

// The four boxes of smtpserver.
struct SmtpServer {
    QString server, userId, password, certMailId;
};
struct SmtpServerRead {
    bool found = false;
    SmtpServer values;  // the password empty: it stays out of its box
    QStringList notes;
    StoredPassword password;  // the stored one, opened
};
SmtpServerRead readSmtpServer();
// Sets the four columns on PARA, the password sealed. An empty password box keeps the stored
// password while the host and the login id stay as stored; with either changed it is refused
// (common::Refusal naming the password box); with no login id, an empty box stores no password.
// False when PARA has no row (nothing stored).
bool saveSmtpServer(const SmtpServer& values);

}  // namespace mailing
