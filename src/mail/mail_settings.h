#pragma once
// The mail server settings without their windows: the one MSGSETUP row (FrmMailSetting) and the
// SMTP columns and certificate mail id of the company row (smtpserver). Passwords are stored
// sealed with the workstation's key and opened when read.

#include <QString>
#include <QStringList>
#include <optional>

namespace mailing {

// A stored password opened for its box.
struct StoredPassword {
    enum State { Empty, Sealed, ClearText, OtherKey } state = Empty;
    QString plain;   // the password (ClearText: the stored text itself; OtherKey: empty)
    QString reason;  // OtherKey: why it cannot be opened
};
StoredPassword openStoredPassword(const QString& stored);
// The note shown for a password that is not in its sealed form; empty for Empty and Sealed.
QString passwordNote(const QString& boxLabel, const StoredPassword& p);

// The eight boxes of FrmMailSetting, in column order.
struct MsgSetup {
    QString smtpHost, smtpUser, smtpPassword, smtpPort;
    QString pop3Host, pop3User, pop3Password, pop3Port;
};

struct MsgSetupRead {
    bool found = false;   // MSGSETUP has a row
    MsgSetup values;
    QStringList notes;    // a password read in clear or sealed with another key
    StoredPassword smtpPassword, pop3Password;
};
// The first row of MSGSETUP (null as empty text), passwords opened.
MsgSetupRead readMsgSetup();

// The first refusal of Save (title "Validate"), or none.
std::optional<QString> checkMsgSetup(const MsgSetup& values);
// Replaces the row in one transaction (delete all, insert one), passwords sealed; a database
// error rolls back and keeps the earlier row. Throws db::DbError.
void saveMsgSetup(const MsgSetup& values);

// The four boxes of smtpserver.
struct SmtpServer {
    QString server, userId, password, certMailId;
};
struct SmtpServerRead {
    bool found = false;
    SmtpServer values;
    QStringList notes;
};
SmtpServerRead readSmtpServer();
// Sets the four columns on PARA, the password sealed. False when PARA has no row (nothing stored).
bool saveSmtpServer(const SmtpServer& values);

}  // namespace mailing
