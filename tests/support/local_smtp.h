#pragma once
// A local SMTP server for mail tests (Debian's python3-aiosmtpd): it keeps each message it accepts
// as <n>.eml in its inbox and refuses any recipient whose address holds "refuse".

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include "platform/files/text_files.h"

namespace testsupport {

class LocalSmtp {
public:
    ~LocalSmtp() { stop(); }

    // Starts the server with its script and inbox in the folder; false with the reason on failure.
    bool start(const QString& folder, QString* error) {
        folder_ = folder;
        files::writeAnsiText(QDir(folder).filePath("smtp.py"), QString::fromLatin1(kScript));
        QDir(folder).mkpath("inbox");
        QTcpServer probe;  // a free port on the loopback
        if (!probe.listen(QHostAddress::LocalHost, 0)) return fail(error, "no free port");
        port_ = probe.serverPort();
        probe.close();
        const QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        process_.start(python, {QDir(folder).filePath("smtp.py"), QString::number(port_), QDir(folder).filePath("inbox")});
        if (!process_.waitForStarted(10000)) return fail(error, "python did not start");
        while (!process_.canReadLine() && process_.waitForReadyRead(15000)) {
        }
        if (process_.readLine().trimmed() != "ready") return fail(error, QString::fromLocal8Bit(process_.readAllStandardError()));
        return true;
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(5000);
    }
    quint16 port() const { return port_; }
    // The server as the company row names it.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // The messages taken so far, in order.
    QStringList received() const {
        const QDir inbox(QDir(folder_).filePath("inbox"));
        QStringList out;
        for (const QString& f : inbox.entryList({"*.eml"}, QDir::Files, QDir::Name)) out << files::readAnsiText(inbox.filePath(f));
        return out;
    }

private:
    static bool fail(QString* error, const QString& why) {
        if (error) *error = why;
        return false;
    }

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

    QString folder_;
    QProcess process_;
    quint16 port_ = 0;
};

}  // namespace testsupport
