#pragma once
// Outgoing mail: a message with attachments composed as MIME and sent to an SMTP server.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace mail {

// Starts the MIME and transfer libraries, once for the process.
void initLibraries();

struct Settings {
    QString server;    // "host", "host:port", or an smtp:// or smtps:// address
    QString user;      // empty: no login
    QString password;  // never logged
    QString from;      // sender address
};

struct Message {
    QString to;  // one address, or several separated by ";"
    QString subject;
    QString body;
    QStringList attachments;  // file paths; empty ones are skipped
};

// Why an address may not reach the server, or empty when it may. An address holds no control
// character (a line end would start a further SMTP command on the session) and none of <>,;
// (each ends an address or starts another one).
QString addressProblem(const QString& address);
// The addresses of a field that holds one or several separated by ";", blanks around each
// removed, empty pieces dropped.
QStringList splitAddresses(const QString& field);
// The first problem of such a field (the address named), or empty when every address may go.
QString addressFieldProblem(const QString& field);

// The certificate authorities (a PEM file) that vouch for mail servers in place of the system's;
// empty for the system's. Process-wide; the tests' local servers carry certificates of their own.
void setCertificateAuthorities(const QString& pemFile);

// The message as MIME text (multipart when it has attachments), to every address of `to`.
// Throws MailError when an attachment cannot be read, or when a recipient, the sender or the
// subject may not reach the server.
QByteArray compose(const Settings& settings, const Message& message);

struct SendResult {
    bool sent = false;
    QString error;  // why not
};

// Sends one message to every address of `to`. A recipient, sender or subject that may not reach
// the server, a server that refuses the sender, a recipient or the message, or cannot be reached,
// gives sent = false with the reason. Every mail goes over TLS (STARTTLS, or an smtps address):
// a server that offers no TLS gets nothing, neither a login nor a message.
SendResult send(const Settings& settings, const Message& message);

struct MailError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace mail
