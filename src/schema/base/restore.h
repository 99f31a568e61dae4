#pragma once
// The restore of a company's backup ("Utilities › Backup Database", a dump of pg_dump's custom
// format of the company's schema) over the company, run by velmora-setup --restore.
//
// A backup is a file from outside, however it was made: no statement of it runs. The restore reads
// the file's table of contents, its tables' rows, its sequences' values and, for a table the set-up
// does not make, the names and plain types of its columns, and makes everything else itself: the
// schema's objects are the set-up's (schema_model.h), rebuilt in the restore's one transaction.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <stdexcept>

namespace schema {

// A file or a run refused: the reason as the command prints it, after "restore-company: ".
class RestoreRefused : public std::runtime_error {
public:
    explicit RestoreRefused(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// What the restore takes from a backup's table of contents (`pg_restore --list`).
struct BackupContents {
    QStringList tables;       // the TABLE entries' names, in the file's order
    QStringList tableLines;   // their lines, for pg_restore --use-list
    QSet<QString> rows;       // tables with a TABLE DATA entry
    QSet<QString> sequences;  // sequences with a SEQUENCE SET entry
    QStringList dataLines;    // the TABLE DATA and SEQUENCE SET lines, for pg_restore --use-list
};

// Reads the table of contents. Refuses (RestoreRefused, naming the line) an entry of a kind that no
// company's backup holds or of another schema than schemaName, a table or sequence whose name is
// not a plain one, and a file that is not a backup of the whole schema or holds no table of it.
BackupContents readBackupList(const QByteArray& list, const QString& schemaName, const QString& file);

// A column of a table the set-up does not make, as its definition in the file names it.
struct PlainColumn {
    QString name;
    QString type;
};
// The columns of the tables of `wanted` from their definitions as pg_restore --schema-only writes
// them (restricted by `key`): names and plain types only; anything else that the definitions hold
// is refused (RestoreRefused, naming the entry).
QHash<QString, QList<PlainColumn>> readPlainTables(const QByteArray& definitions, const QString& schemaName, const QStringList& wanted,
                                                   const QString& file, const QString& key);

// Restores `file` over the company `owner` on `login`, a connection of a login of the company
// (never a superuser: refused, as is a login of another company), in one transaction working as
// the company's owner role; the rights of the schema's objects end as they were before (those the
// set-up gives). The installer's failures go to err. Returns the number of tables the schema then
// holds and the rows taken from the file, and whether the company's registry of segment databases
// is left for the set-up to copy from the one an earlier edition shared. Throws RestoreRefused,
// db::DbError or std::runtime_error, the company as it was.
struct Restored {
    int tables = 0;
    qint64 rows = 0;
    bool registryToCopy = false;
};
Restored restoreCompany(const QSqlDatabase& login, const QString& owner, const QString& file, QTextStream& err);

// The command: the owner and the file checked, the connection of the libpq environment opened
// (with the program's keepalive bounds), the restore run. Prints "Restored the schema s from FILE:
// N tables, M rows." on out and returns 0, or the reason and "nothing was changed: the schema s is as it
// was" on err, each after "restore-company: ", and returns 1.
int restoreCommand(const QString& owner, const QString& file, QTextStream& out, QTextStream& err);

}  // namespace schema
