/*
 * Runs pg_dump as a child process and turns its output into a dump file and a log. A DumpJob fixes
 * its arguments and user when it is built; start() opens the log, then the password file, then the
 * dump file, and last starts the tool. Once the log is open, the outcome is settled in end(),
 * which acts once: it commits or discards the dump, writes the log's last line, frees the export
 * lock and then emits finished.
 */
#include "exports/branch/branch_dump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "common/output/export_schema.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/credentials/credentials.h"
#include "platform/db/db.h"
#include "platform/process/dump.h"

namespace exports::branch {

namespace {

// The session's connection as the tool makes it: the session's service and user where it has them.
dump::Target targetOf(const QSqlDatabase& con) {
    dump::Target t = dump::targetOf(con);
    const common::Session& s = common::session();
    if (!s.COMDB.isEmpty()) t.service = s.COMDB;
    if (!s.dbuser.isEmpty()) t.user = s.dbuser;
    return t;
}

// The export schema's name on the server: unquoted names fold to lower case.
QString schemaName() { return common::exportSchema().toLower(); }

QString tablePattern(const QString& table) { return dump::exactName(schemaName()) + QLatin1Char('.') + dump::exactName(table.toLower()); }

common::Refusal toolRefusal(const QString& text) { return common::Refusal(QStringLiteral("Error"), text, ui::Icon::Critical); }

}  // namespace

QStringList dumpArguments(const QSqlDatabase& con, const DumpSpec& spec) {
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                     QStringLiteral("--no-password")};
    // pg_dump ignores --schema once a --table is given, so the schema is named for a whole dump
    // only. With only = {"FULLFIN"} the tool gets one --table pattern and no --schema.
    if (spec.only.isEmpty()) args << QStringLiteral("--schema=") + dump::exactName(schemaName());
    for (const QString& t : spec.only) args << QStringLiteral("--table=") + tablePattern(t);
    for (const QString& t : spec.leftOut) args << QStringLiteral("--exclude-table=") + tablePattern(t);
    args << QStringLiteral("--dbname=") + dump::conninfo(targetOf(con));
    return args;
}

QString dumpTool(const QSqlDatabase& con, const QString& program) {
    // From version 10 on, server_version_num is the major version times 10000 plus the minor:
    // 150004 / 10000 gives 15.
    const int server = db::scalar(con, QStringLiteral("SELECT current_setting('server_version_num')::int / 10000")).toInt();
    QString tool = program;
    if (tool.isEmpty()) {
        const QString debian = QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(server);
        tool = QFileInfo(debian).isExecutable() ? debian : QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    }
    if (tool.isEmpty()) throw toolRefusal(QStringLiteral("The dump tool pg_dump was not found (database server version %1).").arg(server));
    // A program named by the caller skips the search but not this test. A newer tool passes, since
    // pg_dump reads older servers but refuses newer ones.
    const int version = dump::toolMajorVersion(tool);
    if (version == 0) throw toolRefusal(QStringLiteral("The dump tool %1 does not tell its version.").arg(tool));
    if (version < server)
        throw toolRefusal(QStringLiteral("The dump tool %1 is of version %2, older than the database server (version %3).")
                              .arg(tool)
                              .arg(version)
                              .arg(server));
    return tool;
}

QString successLine() { return QStringLiteral("Export terminated successfully"); }
QString failureLine(const QString& reason) { return QStringLiteral("Export terminated unsuccessfully: ") + reason; }
QString outcomeLine(bool ok, const QString& reason) {
    if (!ok) return failureLine(reason);
    return reason.isEmpty() ? successLine() : successLine() + QStringLiteral(", but ") + reason;
}

// Members are initialised in the order the class declares them, and dumpArguments reads spec_, so
// spec_ must stay declared before arguments_. The connection is used only here; the run works from
// the stored arguments and user.
DumpJob::DumpJob(const QSqlDatabase& con, DumpSpec spec, QString program, std::unique_ptr<ExportLock> lock, QObject* parent)
    : QObject(parent),
      spec_(std::move(spec)),
      program_(std::move(program)),
      arguments_(dumpArguments(con, spec_)),
      user_(targetOf(con).user),
      lock_(std::move(lock)) {
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        const QString out = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
        if (!out.isEmpty()) appendLog(out + QLatin1Char('\n'));
        // Tested first, because kill() also makes QProcess report a crash, which would otherwise
        // be logged as the tool having stopped.
        if (cancelled_) end(false, QStringLiteral("cancelled by the operator"));
        else if (status != QProcess::NormalExit) end(false, QStringLiteral("%1 stopped").arg(QFileInfo(program_).fileName()));
        else if (code != 0) end(false, QStringLiteral("%1 ended with exit status %2").arg(QFileInfo(program_).fileName()).arg(code));
        else end(true, QString());
    });
}

DumpJob::~DumpJob() {
    if (running()) {
        cancel();
        // The wait lets the finished handler run end() while the members still exist; the close
        // below is for a log that end() did not reach.
        process_.waitForFinished(5000);
    }
    if (log_ >= 0) ::close(log_);
}

bool DumpJob::running() const { return process_.state() != QProcess::NotRunning; }

// The log is private and never written through a link, as every log of the program. Its lines go
// to the file the run made, through the descriptor held since, never to whatever has its name now.
void DumpJob::appendLog(const QString& text) {
    if (log_ < 0 || !logFault_.isEmpty()) return;
    const QByteArray bytes = files::toWindows1252(text);
    for (qsizetype done = 0; done < bytes.size();) {
        // A write may take fewer bytes than asked: if the first of 100 bytes takes 60, the next
        // starts at offset 60. An interrupted call is repeated, and a return of 0, which sets no
        // errno, counts as EIO.
        const ssize_t n = ::write(log_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The lines after one that is lost would tell a wrong story.
            logFault_ = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO));
            return;
        }
        done += n;
    }
}

QString DumpJob::closeLog() {
    if (log_ < 0) return QString();
    QString fault = logFault_;
    if (fault.isEmpty() && ::fdatasync(log_) != 0) fault = QString::fromLocal8Bit(std::strerror(errno));
    struct stat held {}, named {};
    // Device and inode together identify a file. lstat does not follow links, so a symbolic link
    // under the log's name is noticed even when it points to the file held open.
    if (fault.isEmpty() && (::fstat(log_, &held) != 0 || ::lstat(QFile::encodeName(spec_.log).constData(), &named) != 0 ||
                            held.st_dev != named.st_dev || held.st_ino != named.st_ino))
        fault = QStringLiteral("the file of that name is no longer the one the run wrote");
    // Closed whatever went before, but the earliest fault is the one reported.
    if (::close(log_) != 0 && fault.isEmpty()) fault = QString::fromLocal8Bit(std::strerror(errno));
    log_ = -1;
    if (fault.isEmpty()) return QString();
    return QStringLiteral("the log %1 could not be written to its end: %2").arg(spec_.log, fault);
}

bool DumpJob::start() {
    try {
        files::AtomicFile log(spec_.log);
        log.write(files::toWindows1252(program_ + QLatin1Char(' ') + arguments_.join(QLatin1Char(' ')) + QLatin1Char('\n')));
        // The duplicate shares the open file and its write position, so later lines follow the
        // first one even after commit() has given the file its name. CLOEXEC keeps the tool from
        // inheriting it.
        log_ = ::fcntl(log.descriptor(), F_DUPFD_CLOEXEC, 0);
        if (log_ < 0) throw files::FileError("cannot write " + spec_.log.toStdString() + ": " + std::strerror(errno));
        log.commit();
    } catch (const files::FileError& e) {
        // The state is set by hand here and finished is not emitted. Failures further down go
        // through end(), so there the caller gets both the signal and false.
        if (log_ >= 0) ::close(log_);
        log_ = -1;
        ended_ = true;
        reason_ = QStringLiteral("the log %1 cannot be written: %2").arg(spec_.log, QString::fromLocal8Bit(e.what()));
        lock_.reset();
        return false;
    }
    passFile_ = std::make_unique<dump::PasswordFile>();
    QProcessEnvironment env;
    QString error;
    if (!dump::toolEnvironment(user_, credentials::passwordOfUser(user_), *passFile_, env, &error)) {
        end(false, error);
        return false;
    }
    try {
        files::AtomicFile::sweepLeftovers(spec_.file);
        dumpFile_ = std::make_unique<files::AtomicFile>(spec_.file, files::AtomicFile::Access::Private);
    } catch (const files::FileError& e) {
        end(false, QString::fromLocal8Bit(e.what()));
        return false;
    }
    process_.setProcessEnvironment(env);
    process_.setStandardInputFile(QProcess::nullDevice());
    // Standard output stays out of QProcess's pipe because it carries the dump; standard error is
    // still collected, and the finished handler puts it in the log.
    process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    dump::wireChild(process_, dumpFile_->descriptor(), *passFile_);
    process_.start(program_, arguments_);
    // QProcess emits no finished for a program that never started, so end() is called directly.
    if (!process_.waitForStarted()) {
        end(false, QStringLiteral("%1 could not be started: %2").arg(program_, process_.errorString()));
        return false;
    }
    return true;
}

void DumpJob::cancel() {
    if (!running()) return;
    // Only marks and kills; the finished handler settles the outcome once the process is gone.
    cancelled_ = true;
    process_.kill();
}

void DumpJob::end(bool ok, const QString& why) {
    if (ended_) return;
    ended_ = true;
    QString reason = why;
    passFile_.reset();  // the password file goes as soon as the tool has ended
    // A good dump takes the file's place; a failed one leaves no partial file to be carried to a
    // branch, and the last good dump where it was.
    if (ok && dumpFile_) {
        try {
            dumpFile_->commit();
        } catch (const files::FileError& e) {
            ok = false;
            reason = QString::fromLocal8Bit(e.what());
        }
    }
    dumpFile_.reset();
    // Written after commit(), since a commit that fails turns a success into a failure.
    appendLog((ok ? successLine() : failureLine(reason)) + QLatin1Char('\n'));
    // A lost log adds to the reason but leaves ok as it is: the dump is already in place.
    if (const QString lost = closeLog(); !lost.isEmpty()) reason = reason.isEmpty() ? lost : reason + QStringLiteral("; ") + lost;
    ok_ = ok;
    reason_ = reason;
    // Freed before the signal, so a slot can start the next export at once.
    lock_.reset();
    emit finished(ok, reason);
}

}  // namespace exports::branch
