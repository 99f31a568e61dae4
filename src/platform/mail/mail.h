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
    QString to;
    QString subject;
    QString body;
    QStringList attachments;  // file paths; empty ones are skipped
};

// The certificate authorities (a PEM file) that vouch for mail servers in place of the system's;
// empty for the system's. Process-wide; the tests' local servers carry certificates of their own.
void setCertificateAuthorities(const QString& pemFile);

// The message as MIME text (multipart when it has attachments). Throws MailError when an
// attachment cannot be read.
QByteArray compose(const Settings& settings, const Message& message);

struct SendResult {
    bool sent = false;
    QString error;  // why not
};

// Sends one message. A server that refuses the sender, the recipient or the message, or cannot
// be reached, gives sent = false with the reason. Every mail goes over TLS (STARTTLS, or an smtps
// address): a server that offers no TLS gets nothing, neither a login nor a message.
SendResult send(const Settings& settings, const Message& message);

struct MailError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace mail
