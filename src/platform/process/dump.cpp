#include "platform/process/dump.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>

namespace dump {

namespace {

// A conninfo value in single quotes, with quotes and backslashes escaped.
QString connValue(const QString& v) {
    QString out = v;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// A password-file field: ':' and '\' escaped with a backslash.
QString passField(const QString& v) {
    QString out = v;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return out;
}

QString serviceOf(const QString& connectOptions) {
    for (const QString& o : connectOptions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = o.trimmed();
        if (t.startsWith(QLatin1String("service="))) {
            QString v = t.mid(8);
            if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) v = v.mid(1, v.size() - 2);
            return v.replace(QStringLiteral("\\'"), QStringLiteral("'")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
    }
    return QString();
}

}  // namespace

Target targetOf(const QSqlDatabase& db) {
    return {serviceOf(db.connectOptions()), db.hostName(), db.port() > 0 ? db.port() : 0, db.databaseName(), db.userName()};
}

QStringList schemaDumpArguments(const Target& t, const QString& schema, const QString& file) {
    QStringList conn;
    if (!t.service.isEmpty()) conn << QStringLiteral("service=") + connValue(t.service);
    if (!t.host.isEmpty()) conn << QStringLiteral("host=") + connValue(t.host);
    if (t.port > 0) conn << QStringLiteral("port=%1").arg(t.port);
    if (!t.database.isEmpty()) conn << QStringLiteral("dbname=") + connValue(t.database);
    if (!t.user.isEmpty()) conn << QStringLiteral("user=") + connValue(t.user);
    // Double quotes make the schema a literal name: no pattern characters, case kept.
    QString quoted = schema;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--schema=\"%1\"").arg(quoted),
            QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + conn.join(QLatin1Char(' '))};
}

Outcome dumpSchema(const Target& t, const QString& schema, const QString& file, const QString& password, const QString& program) {
    Outcome out;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    QTemporaryFile passFile;  // created with owner-only rights
    if (!password.isEmpty()) {
        if (!passFile.open()) {
            out.errorText = QStringLiteral("The password file cannot be written: %1").arg(passFile.errorString());
            return out;
        }
        passFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        passFile.write(QStringLiteral("*:*:*:%1:%2\n").arg(passField(t.user), passField(password)).toUtf8());
        passFile.flush();
        env.insert(QStringLiteral("PGPASSFILE"), passFile.fileName());
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, schemaDumpArguments(t, schema, file));
    if (!p.waitForStarted()) {
        out.errorText = QStringLiteral("%1 could not be started: %2").arg(program, p.errorString());
        return out;
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    out.errorText = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit) {
        if (out.errorText.isEmpty()) out.errorText = QStringLiteral("%1 stopped: %2").arg(program, p.errorString());
        return out;
    }
    out.exitCode = p.exitCode();
    out.ok = out.exitCode == 0;
    // A failed dump leaves no partial file behind to be taken for a backup.
    if (!out.ok) QFile::remove(file);
    return out;
}

}  // namespace dump
