#include "platform/process/dump.h"

#include <libpq-fe.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDriver>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/db.h"
#include "platform/files/text_files.h"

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

// The server options libpq opened the connection with, a service file's among them.
QString serverOptionsOf(const QSqlDatabase& db) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0)) return QString();
    PGconn* conn = *static_cast<PGconn* const*>(h.constData());
    PQconninfoOption* all = conn ? PQconninfo(conn) : nullptr;
    QString options;
    for (PQconninfoOption* o = all; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, "options") == 0 && o->val) options = QString::fromUtf8(o->val);
    PQconninfoFree(all);
    return options;
}

}  // namespace

Target targetOf(const QSqlDatabase& db) {
    return {serviceOf(db.connectOptions()), db.hostName(), db.port() > 0 ? db.port() : 0, db.databaseName(), db.userName(),
            serverOptionsOf(db)};
}

QString conninfo(const Target& t) {
    QStringList conn;
    if (!t.service.isEmpty()) conn << QStringLiteral("service=") + connValue(t.service);
    if (!t.host.isEmpty()) conn << QStringLiteral("host=") + connValue(t.host);
    if (t.port > 0) conn << QStringLiteral("port=%1").arg(t.port);
    if (!t.database.isEmpty()) conn << QStringLiteral("dbname=") + connValue(t.database);
    if (!t.user.isEmpty()) conn << QStringLiteral("user=") + connValue(t.user);
    // A dump runs for minutes on a workstation whose machine may vanish meanwhile: each end gives
    // the other up as the program's own connections do. Options given here take the place of a
    // service file's, so the connection's own come first and the program's after them (a later
    // -c wins). client_connection_check_interval stays out: a server that cannot watch its
    // clients would refuse the whole connection over it; the tool ends with the program anyway.
    const db::Keepalives alive = db::keepalivesWithin();
    conn << QStringLiteral("keepalives=1") << QStringLiteral("keepalives_idle=%1").arg(alive.idle)
         << QStringLiteral("keepalives_interval=%1").arg(alive.interval) << QStringLiteral("keepalives_count=%1").arg(alive.count);
    QStringList server;
    if (!t.options.trimmed().isEmpty()) server << t.options.trimmed();
    server << QStringLiteral("-c tcp_keepalives_idle=%1").arg(alive.idle)
           << QStringLiteral("-c tcp_keepalives_interval=%1").arg(alive.interval)
           << QStringLiteral("-c tcp_keepalives_count=%1").arg(alive.count)
           << QStringLiteral("-c tcp_user_timeout=%1").arg(db::kTcpUserTimeoutMs);
    conn << QStringLiteral("options=") + connValue(server.join(QLatin1Char(' ')));
    return conn.join(QLatin1Char(' '));
}

QString exactName(const QString& name) {
    // Double quotes make the name literal: no pattern characters, case kept.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

PasswordFile::~PasswordFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool PasswordFile::open(const QString& user, const QString& password, QString* error) {
    const QByteArray line = QStringLiteral("*:*:*:%1:%2\n").arg(passField(user), passField(password)).toUtf8();
    fd_ = ::memfd_create("pgpass", MFD_CLOEXEC);
    // libpq takes a password file only when it is a plain file that no one else may read.
    bool ok = fd_ >= 0 && ::fchmod(fd_, 0600) == 0;
    for (qsizetype done = 0; ok && done < line.size();) {
        const ssize_t n = ::write(fd_, line.constData() + done, static_cast<size_t>(line.size() - done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    if (!ok) {
        if (error) *error = QStringLiteral("The password file cannot be made: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    return ok;
}

QString PasswordFile::path() const { return QStringLiteral("/dev/fd/%1").arg(fd_); }

bool toolEnvironment(const QString& user, const QString& password, PasswordFile& passFile, QProcessEnvironment& env, QString* error) {
    env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    if (password.isEmpty()) return true;
    if (!passFile.open(user, password, error)) return false;
    env.insert(QStringLiteral("PGPASSFILE"), passFile.path());
    return true;
}

void wireChild(QProcess& process, int output, const PasswordFile& passFile) {
    const int pass = passFile.descriptor();
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: system calls only.
    process.setChildProcessModifier([output, pass, parent] {
        // The tool ends with the program: a killed workstation leaves no dump running on, holding
        // its file and the server's connection.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);  // the program ended before the line above
        if (output >= 0) ::dup2(output, STDOUT_FILENO);
        if (pass >= 0) ::fcntl(pass, F_SETFD, 0);
    });
}

int toolMajorVersion(const QString& program) {
    // Asked on every export: the tool is started for it once while its file stays the same.
    struct stat st {};
    const bool known = ::stat(QFile::encodeName(program).constData(), &st) == 0;
    const QString key = QStringLiteral("%1|%2.%3|%4").arg(program).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec).arg(st.st_size);
    static std::mutex guard;
    static QHash<QString, int> versions;
    if (known) {
        const std::lock_guard<std::mutex> lock(guard);
        if (versions.contains(key)) return versions.value(key);
    }
    QProcess p;
    p.start(program, {QStringLiteral("--version")});
    if (!p.waitForStarted() || !p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return 0;
    static const QRegularExpression re(QStringLiteral("\\(PostgreSQL\\)\\s+(\\d+)"));
    const QRegularExpressionMatch m = re.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    const int version = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (known && version > 0) {
        const std::lock_guard<std::mutex> lock(guard);
        versions.insert(key, version);
    }
    return version;
}

QStringList schemaDumpArguments(const Target& t, const QString& schema) {
    return {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--schema=") + exactName(schema),
            QStringLiteral("--dbname=") + conninfo(t)};
}

Outcome dumpSchema(const Target& t, const QString& schema, const QString& file, const QString& password, const QString& program) {
    Outcome out;
    QProcess p;
    QProcessEnvironment env;
    PasswordFile passFile;
    if (!toolEnvironment(t.user, password, passFile, env, &out.errorText)) return out;
    std::unique_ptr<files::AtomicFile> dumpFile;
    try {
        files::AtomicFile::sweepLeftovers(file);
        dumpFile = std::make_unique<files::AtomicFile>(file, files::AtomicFile::Access::Private, files::AtomicFile::Place::New);
    } catch (const files::FileError& e) {
        out.errorText = QString::fromLocal8Bit(e.what());
        return out;
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    p.setStandardInputFile(QProcess::nullDevice());
    wireChild(p, dumpFile->descriptor(), passFile);
    p.start(program, schemaDumpArguments(t, schema));
    if (!p.waitForStarted()) {
        out.errorText = QStringLiteral("%1 could not be started: %2").arg(program, p.errorString());
        return out;
    }
    p.waitForFinished(-1);
    out.errorText = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit) {
        if (out.errorText.isEmpty()) out.errorText = QStringLiteral("%1 stopped: %2").arg(program, p.errorString());
        return out;
    }
    out.exitCode = p.exitCode();
    if (out.exitCode != 0) return out;  // the temporary file goes with dumpFile: nothing to take for a backup
    try {
        dumpFile->commit();
    } catch (const files::FileError& e) {
        out.errorText = QString::fromLocal8Bit(e.what());
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace dump
