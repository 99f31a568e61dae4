#pragma once
// The backup of the company schema: the server's dump tool writes it, in its custom format, into
// a folder the operator chooses, under a name made of the schema owner and the time.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace trades::utilities {

// "<OWNER>_<yyyymmdd-hhmm>.backup".
QString backupFileName(const QString& owner, const QDateTime& at);

// The server's clock in the installation's time zone, which the program's date is read from (the
// session's current_date): a backup's name carries the day and time the program shows, whatever
// the workstation's clock and zone. The wall-clock time, held without a zone.
QDateTime serverClock(const QSqlDatabase& db);

// Dumps the owner's schema through the connection's own server, service and user into the folder.
// Refuses (common::Refusal) a missing folder or a file of that name already there, and a failed
// dump with the tool's own error text (no partial file is left). The temporary files that killed
// backups left in the folder are removed first, unless a live writer still holds them. Returns the
// file written.
QString backupCompany(const QSqlDatabase& db, const QString& owner, const QString& folder, const QDateTime& at,
                      const QString& program = QStringLiteral("pg_dump"));

}  // namespace trades::utilities
