#pragma once
// The server's own dump tool (pg_dump), run on one schema of the session's database into a file.
// The program gets its arguments as a list, never through a shell; the password never appears on
// its command line or in a message: it goes through a password file that lives in memory only
// (PGPASSFILE names it by descriptor) and goes with the last process that holds it, or libpq finds
// it itself (service file, ~/.pgpass). The dump goes to the tool's standard output, a private
// file (0600) the program makes under a temporary name and puts in place once the tool succeeded.

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QProcess;

namespace dump {

// Where the tool connects: the values of an open connection.
struct Target {
    QString service;
    QString host;
    int port = 0;
    QString database;
    QString user;
    QString options;  // the server options the connection was opened with (a service file's `options`)
};
Target targetOf(const QSqlDatabase& db);

// The connection as a conninfo string (values quoted), without a password. The tool's session has
// the program's own bounds for a vanished machine on both ends: libpq's keepalives, and the
// server's after the connection's own options (db::kKeepaliveIdle, db::kTcpUserTimeoutMs, ...).
QString conninfo(const Target& t);
// A name as a pattern of the tool that matches exactly that name (case kept, no wildcards).
QString exactName(const QString& name);

// A password file held in memory, never on disk: the tool reads it as /dev/fd/<n>.
class PasswordFile {
public:
    PasswordFile() = default;
    ~PasswordFile();
    PasswordFile(const PasswordFile&) = delete;
    PasswordFile& operator=(const PasswordFile&) = delete;
    // One line for the user that matches any server; false (and why in error) when it cannot be made.
    bool open(const QString& user, const QString& password, QString* error);
    int descriptor() const { return fd_; }
    QString path() const;

private:
    int fd_ = -1;
};

// The child's environment for a tool of the server: the caller's, without PGPASSWORD; with a
// password, the password file (PGPASSFILE) made for it. False (and why in error) when the file
// cannot be made.
bool toolEnvironment(const QString& user, const QString& password, PasswordFile& passFile, QProcessEnvironment& env,
                     QString* error);

// Sets up the child before it starts: `output` (a descriptor, or -1) becomes its standard output,
// the password file stays open in it, and it is killed when the program (the thread that starts
// it) ends.
void wireChild(QProcess& process, int output, const PasswordFile& passFile);

// The major version a server tool reports for --version (15 for "pg_dump (PostgreSQL) 15.4"), or 0;
// remembered for the file while its path, modification time and size stay the same.
int toolMajorVersion(const QString& program);

// The tool's arguments: custom format, the one schema (matched exactly, case kept), never a
// password prompt; the connection as a conninfo string. The dump goes to standard output.
QStringList schemaDumpArguments(const Target& t, const QString& schema);

struct Outcome {
    bool ok = false;
    int exitCode = -1;
    QString errorText;  // the tool's error output, or why it could not run
};

// Runs the tool and waits for it; the file is made only when the tool succeeds, never over an
// existing file (whose name errorText then gives). Temporary files of the same name left by a run
// that was killed are removed first. password empty: libpq's own sources only.
Outcome dumpSchema(const Target& t, const QString& schema, const QString& file, const QString& password = QString(),
                   const QString& program = QStringLiteral("pg_dump"));

}  // namespace dump
