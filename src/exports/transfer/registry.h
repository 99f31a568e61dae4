#pragma once
// The company's registry of segment databases (its DBMAST: each company of a database has its
// own, so that no company decides where another's rows go): one row per segment code, read and
// written as the "Database Master" window shows it. DBNAME names the segment database's connection
// service.

#include <QString>
#include <QStringList>

namespace transfer {

// The eight segment codes in the window's order.
const QStringList& registryCodes();

// A code's row as text; a column that is null is "".
struct RegistryRow {
    QString dbName;    // DBNAME, the segment database's connection service
    QString linkName;  // LINKNAME
    QString sepDb;     // SEP_DB: "Y", "N" or "" (none chosen)
    QString linkWeb;   // DBLINKW
};

// The code's row; without one, empty names and "N".
RegistryRow loadRegistryRow(const QString& code);

// A plain connection service name: letters, digits and "_", at most 8.
bool isServiceName(const QString& name);

// Writes the code's row (empty texts as null), adding it when the code has none, in one
// transaction under a lock on the code: two workstations never add two rows for one code and the
// last write wins. Refusals throw common::Refusal with nothing written.
void saveRegistryRow(const QString& code, const RegistryRow& row);

}  // namespace transfer
