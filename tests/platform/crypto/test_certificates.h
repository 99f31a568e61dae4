#pragma once
// Certificates made for a test by the openssl command: a self-signed key pair as PEM files, and
// the same as a PKCS #12 file with its password sealed beside it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/crypto/crypto.h"

namespace crypttest {

// Runs openssl; the output (stdout and stderr) in *output. True when it exited with 0.
inline bool openssl(const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished(60000);
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// NAME.pem and NAME.key (mode 0600) in the folder; the subject's common name and address as given.
inline bool makePemPair(const QString& folder, const QString& name, const QString& commonName, const QString& email) {
    QDir().mkpath(folder);
    const QString stem = QDir(folder).filePath(name);
    QString subject = QStringLiteral("/CN=") + commonName;
    if (!email.isEmpty()) subject += QStringLiteral("/emailAddress=") + email;
    const bool ok = openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", stem + ".key", "-out", stem + ".pem",
                             "-days", "30", "-subj", subject});
    QFile::setPermissions(stem + ".key", QFile::ReadOwner | QFile::WriteOwner);
    return ok;
}

// NAME.p12 (mode 0600) made from the PEM pair at pemStem, with NAME.pass holding the password
// sealed with keyFile.
inline bool makePkcs12(const QString& folder, const QString& name, const QString& pemStem, const QString& password,
                       const QString& keyFile) {
    const QString stem = QDir(folder).filePath(name);
    if (!openssl({"pkcs12", "-export", "-in", pemStem + ".pem", "-inkey", pemStem + ".key", "-out", stem + ".p12", "-passout",
                  "pass:" + password}))
        return false;
    QFile::setPermissions(stem + ".p12", QFile::ReadOwner | QFile::WriteOwner);
    QFile pass(stem + ".pass");
    if (!pass.open(QIODevice::WriteOnly)) return false;
    pass.write(crypto::sealSecret(password, keyFile).toLatin1());
    pass.close();
    return QFile::setPermissions(stem + ".pass", QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace crypttest
