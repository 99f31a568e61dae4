#pragma once
// The dump of the export schema by the server's own dump tool, in its custom format, which the
// branch installation restores with pg_restore. The tool runs as the session's role through libpq's
// service and password files; a password from the installation's credential store goes through a
// password file held in memory only. The dump is written 0600 under a temporary name beside the
// file and renamed over it when the tool has succeeded: a failed run keeps the last good dump. The
// program writes the log: the command line, the tool's messages and a last line "Export terminated
// successfully" or "Export terminated unsuccessfully: <reason>". A log that cannot be written to
// its end (a write or its flush fails, or another file takes its name meanwhile) is reported with
// the run's outcome.

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

#include "exports/branch/branch_export.h"
#include "platform/files/text_files.h"
#include "platform/process/dump.h"

namespace exports::branch {

// What one dump writes.
struct DumpSpec {
    QString file;          // the dump
    QString log;           // the log, written by the program
    QStringList only;      // these tables of the export schema alone; empty: the whole schema
    QStringList leftOut;   // tables of the export schema left out
};

// The tool's arguments (never a password): custom format, no owners or rights, the export schema
// (or its named tables), and the session's connection as service and user. The dump goes to the
// tool's standard output.
QStringList dumpArguments(const QSqlDatabase& con, const DumpSpec& spec);

// The dump tool of the server's major version: the Debian server's own binary folder first, else
// the one on the path. `program`, when given, is taken instead of the search. Refuses
// (common::Refusal) a tool that is missing or older than the server, naming both versions.
QString dumpTool(const QSqlDatabase& con, const QString& program = {});

// The last line of a log.
QString successLine();
QString failureLine(const QString& reason);
// The run's outcome as the window shows it: the log's last line, with what befell the log when a
// good dump's log could not be written to its end (`reason` not empty).
QString outcomeLine(bool ok, const QString& reason);

// One run of the tool, waited for by its process, not by its log. It holds the export lock (when
// given one) until the tool has ended.
class DumpJob : public QObject {
    Q_OBJECT
public:
    DumpJob(const QSqlDatabase& con, DumpSpec spec, QString program, std::unique_ptr<ExportLock> lock, QObject* parent = nullptr);
    ~DumpJob() override;

    // Writes the log's first line and starts the tool; false (the log ended with the reason) when
    // it could not start.
    bool start();
    // Ends the tool's process.
    void cancel();
    bool running() const;
    // The dump is in place.
    bool ok() const { return ok_; }
    // Why the run failed; for a good dump, empty unless its log could not be written to its end.
    const QString& reason() const { return reason_; }
    const DumpSpec& spec() const { return spec_; }

signals:
    void finished(bool ok, const QString& reason);

private:
    void end(bool ok, const QString& reason);
    void appendLog(const QString& text);
    // Puts the log on disk and checks that its name still leads to it; what went wrong, or empty.
    QString closeLog();

    DumpSpec spec_;
    QString program_;
    QStringList arguments_;
    QString user_;
    std::unique_ptr<ExportLock> lock_;
    std::unique_ptr<dump::PasswordFile> passFile_;
    std::unique_ptr<files::AtomicFile> dumpFile_;
    int log_ = -1;       // the log this run made, held open from its first line to its last
    QString logFault_;   // the first write to it that failed
    QProcess process_;
    bool cancelled_ = false;
    bool ended_ = false;
    bool ok_ = false;
    QString reason_;
};

}  // namespace exports::branch
