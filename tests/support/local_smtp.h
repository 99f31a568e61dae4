#pragma once
// A local SMTP server for mail tests (Debian's python3-aiosmtpd): it keeps each message it accepts
// as <n>.eml in its inbox, refuses any recipient whose address holds "refuse", and writes every
// command it receives (MAIL, RCPT, DATA, RSET, NOOP, VRFY) to commands.log with the address and
// whether the session runs over TLS. By default it offers STARTTLS and takes nothing before it,
// with a certificate of its own that the mail layer is told to trust; "plain" offers no TLS.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/crypto/test_certificates.h"
#include "platform/files/text_files.h"
#include "platform/mail/mail.h"
#include "support/local_python_server.h"

namespace testsupport {

class LocalSmtp {
public:
    enum Mode { StartTls, Plain };

    // Starts the server with its script, certificate and inbox in the folder; false with the
    // reason on failure.
    bool start(const QString& folder, QString* error, Mode mode = StartTls) {
        QDir(folder).mkpath("inbox");
        const QString cert = certificate(error);
        if (cert.isEmpty()) return false;
        if (mode == StartTls) mail::setCertificateAuthorities(cert + ".pem");
        return server_.start(folder, "smtp.py", kScript,
                             {QDir(folder).filePath("inbox"), mode == StartTls ? "starttls" : "plain", cert + ".pem", cert + ".key",
                              QDir(folder).filePath("commands.log")},
                             error);
    }
    void stop() { server_.stop(); }
    quint16 port() const { return server_.port(); }
    // The server as the company row names it.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server_.port()); }
    // The messages taken so far, in order.
    QStringList received() const {
        const QDir inbox(QDir(server_.folder()).filePath("inbox"));
        QStringList out;
        for (const QString& f : inbox.entryList({"*.eml"}, QDir::Files, QDir::Name)) out << files::readAnsiText(inbox.filePath(f));
        return out;
    }
    // The commands received so far, one a line: "RCPT a@b.test tls".
    QStringList commands() const {
        const QString log = QDir(server_.folder()).filePath("commands.log");
        return QFile::exists(log) ? files::readAnsiLines(log) : QStringList();
    }

private:
    // One certificate for every server of the process (stem of .pem and .key), so the servers of
    // one test binary are all trusted at once; empty with the reason on failure.
    static QString certificate(QString* error) {
        static QTemporaryDir dir;
        static QString stem;
        if (stem.isEmpty()) {
            const QString s = dir.filePath("smtp-server");
            if (!crypttest::openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", s + ".key", "-out", s + ".pem", "-days",
                                     "30", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                                    error))
                return {};
            stem = s;
        }
        return stem;
    }

    static constexpr const char* kScript = R"(
import os, ssl, sys
from aiosmtpd.controller import Controller

port, inbox, mode, cert, key, log = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6]

def note(session, verb, arg=''):
    with open(log, 'a') as f:
        f.write('%s %s %s\n' % (verb, arg, 'tls' if session.ssl else 'clear'))

class Keep:
    def __init__(self):
        self.count = 0
    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        note(session, 'MAIL', address)
        envelope.mail_from = address
        return '250 OK'
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        note(session, 'RCPT', address)
        if 'refuse' in address:
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_RSET(self, server, session, envelope):
        note(session, 'RSET')
        return '250 OK'
    async def handle_NOOP(self, server, session, envelope, arg):
        note(session, 'NOOP', arg)
        return '250 OK'
    async def handle_VRFY(self, server, session, envelope, address):
        note(session, 'VRFY', address)
        return '252 Not verified'
    async def handle_DATA(self, server, session, envelope):
        note(session, 'DATA', ','.join(envelope.rcpt_tos))
        self.count += 1
        path = os.path.join(inbox, '%d.eml' % self.count)
        with open(path + '.part', 'wb') as f:
            f.write(envelope.original_content or envelope.content)
        os.rename(path + '.part', path)
        return '250 Message accepted'

options = {}
if mode == 'starttls':
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    options = {'tls_context': context, 'require_starttls': True}
controller = Controller(Keep(), hostname='127.0.0.1', port=port, **options)
controller.start()
print('ready', flush=True)
sys.stdin.read()
controller.stop()
)";

    LocalPythonServer server_;
};

}  // namespace testsupport
