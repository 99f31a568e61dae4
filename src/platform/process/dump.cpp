#include "platform/process/dump.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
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

QString conninfo(const Target& t) {
    QStringList conn;
    if (!t.service.isEmpty()) conn << QStringLiteral("service=") + connValue(t.service);
    if (!t.host.isEmpty()) conn << QStringLiteral("host=") + connValue(t.host);
    if (t.port > 0) conn << QStringLiteral("port=%1").arg(t.port);
    if (!t.database.isEmpty()) conn << QStringLiteral("dbname=") + connValue(t.database);
    if (!t.user.isEmpty()) conn << QStringLiteral("user=") + connValue(t.user);
    return conn.join(QLatin1Char(' '));
}

QString exactName(const QString& name) {
    // Double quotes make the name literal: no pattern characters, case kept.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool toolEnvironment(const QString& user, const QString& password, QTemporaryFile& passFile, QProcessEnvironment& env,
                     QString* error) {
    env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    if (password.isEmpty()) return true;
    if (!passFile.open()) {  // created with owner-only rights
        if (error) *error = QStringLiteral("The password file cannot be written: %1").arg(passFile.errorString());
        return false;
    }
    passFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    passFile.write(QStringLiteral("*:*:*:%1:%2\n").arg(passField(user), passField(password)).toUtf8());
    passFile.flush();
    env.insert(QStringLiteral("PGPASSFILE"), passFile.fileName());
    return true;
}

int toolMajorVersion(const QString& program) {
    QProcess p;
    p.start(program, {QStringLiteral("--version")});
    if (!p.waitForStarted() || !p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return 0;
    static const QRegularExpression re(QStringLiteral("\\(PostgreSQL\\)\\s+(\\d+)"));
    const QRegularExpressionMatch m = re.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QStringList schemaDumpArguments(const Target& t, const QString& schema, const QString& file) {
    return {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--schema=") + exactName(schema),
            QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + conninfo(t)};
}

Outcome dumpSchema(const Target& t, const QString& schema, const QString& file, const QString& password, const QString& program) {
    Outcome out;
    QProcess p;
    QProcessEnvironment env;
    QTemporaryFile passFile;
    if (!toolEnvironment(t.user, password, passFile, env, &out.errorText)) return out;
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
