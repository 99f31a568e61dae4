#pragma once
// The server's own dump tool (pg_dump), run on one schema of the session's database into a file.
// The program gets its arguments as a list, never through a shell; the password never appears on
// its command line or in a message: it goes through a private password file (PGPASSFILE) that
// lives only while the tool runs, or libpq finds it itself (service file, ~/.pgpass).

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QTemporaryFile;

namespace dump {

// Where the tool connects: the values of an open connection.
struct Target {
    QString service;
    QString host;
    int port = 0;
    QString database;
    QString user;
};
Target targetOf(const QSqlDatabase& db);

// The connection as a conninfo string (values quoted), without a password.
QString conninfo(const Target& t);
// A name as a pattern of the tool that matches exactly that name (case kept, no wildcards).
QString exactName(const QString& name);

// The child's environment for a tool of the server: the caller's, without PGPASSWORD; with a
// password, a private password file (owner-only, removed with the file object) named by
// PGPASSFILE. False (and why in error) when the file cannot be written.
bool toolEnvironment(const QString& user, const QString& password, QTemporaryFile& passFile,
                     QProcessEnvironment& env, QString* error);

// The major version a server tool reports for --version (15 for "pg_dump (PostgreSQL) 15.4"), or 0.
int toolMajorVersion(const QString& program);

// The tool's arguments: custom format, the one schema (matched exactly, case kept), the file,
// never a password prompt; the connection as a conninfo string.
QStringList schemaDumpArguments(const Target& t, const QString& schema, const QString& file);

struct Outcome {
    bool ok = false;
    int exitCode = -1;
    QString errorText;  // the tool's error output, or why it could not run
};

// Runs the tool and waits for it. password empty: libpq's own sources only.
Outcome dumpSchema(const Target& t, const QString& schema, const QString& file, const QString& password = QString(),
                   const QString& program = QStringLiteral("pg_dump"));

}  // namespace dump
