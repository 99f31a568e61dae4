#pragma once
// Reading a POP3 mailbox (libcurl): the list of messages, then each one in full. Messages stay
// on the server: nothing is ever deleted. The login is only ever sent over TLS.

#include <QByteArray>
#include <QList>
#include <QString>

namespace mail {

struct Pop3Settings {
    QString host;
    int port = 0;        // 0: the protocol's own (995 with ssl, else 110)
    QString user;
    QString password;    // never logged
    bool ssl = false;    // true: TLS from the start; false: the server must offer STLS
    QString caFile;      // certificates to trust instead of the system's; empty: the system's
};

struct Pop3Result {
    bool ok = false;
    QString error;              // why not
    QList<QByteArray> messages;  // each message as the server sent it, in mailbox order
};

// Fetches every message of the mailbox. A server that offers no TLS is refused before the
// password is sent.
Pop3Result fetchAll(const Pop3Settings& settings);

}  // namespace mail
