#pragma once
// A local SMTP server for mail tests (Debian's python3-aiosmtpd): it keeps each message it accepts
// as <n>.eml in its inbox and refuses any recipient whose address holds "refuse".

#include <QDir>
#include <QString>
#include <QStringList>

#include "platform/files/text_files.h"
#include "support/local_python_server.h"

namespace testsupport {

class LocalSmtp {
public:
    // Starts the server with its script and inbox in the folder; false with the reason on failure.
    bool start(const QString& folder, QString* error) {
        QDir(folder).mkpath("inbox");
        return server_.start(folder, "smtp.py", kScript, {QDir(folder).filePath("inbox")}, error);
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

private:
    static constexpr const char* kScript = R"(
import os, sys
from aiosmtpd.controller import Controller

class Keep:
    def __init__(self, folder):
        self.folder, self.count = folder, 0
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if 'refuse' in address:
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, '%d.eml' % self.count)
        with open(path + '.part', 'wb') as f:
            f.write(envelope.original_content or envelope.content)
        os.rename(path + '.part', path)
        return '250 Message accepted'

controller = Controller(Keep(sys.argv[2]), hostname='127.0.0.1', port=int(sys.argv[1]))
controller.start()
print('ready', flush=True)
sys.stdin.read()
controller.stop()
)";

    LocalPythonServer server_;
};

}  // namespace testsupport
