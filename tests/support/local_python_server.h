#pragma once
// A test server written in Python, run on a free port of the loopback: the script is written into
// the folder and started with the port and its own arguments; it prints "ready" once it listens
// and stops when its standard input closes.

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include "platform/files/text_files.h"

namespace testsupport {

class LocalPythonServer {
public:
    ~LocalPythonServer() { stop(); }

    // False with the reason on failure.
    bool start(const QString& folder, const QString& scriptName, const char* script, const QStringList& args, QString* error) {
        folder_ = folder;
        const QString path = QDir(folder).filePath(scriptName);
        files::writeAnsiText(path, QString::fromLatin1(script));
        QTcpServer probe;  // a free port on the loopback
        if (!probe.listen(QHostAddress::LocalHost, 0)) return fail(error, "no free port");
        port_ = probe.serverPort();
        probe.close();
        const QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        process_.start(python, QStringList{path, QString::number(port_)} + args);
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
    const QString& folder() const { return folder_; }

private:
    static bool fail(QString* error, const QString& why) {
        if (error) *error = why;
        return false;
    }

    QString folder_;
    QProcess process_;
    quint16 port_ = 0;
};

}  // namespace testsupport
