#pragma once
// The workstation's side of a company: its line in dblist.dbl and its libpq service entry.

#include <QList>
#include <QPair>
#include <QString>

namespace schema {

// Appends "company name|data source|OWNER" (Windows-1252, CR LF) to the company list unless a line
// with the same data source and owner is there already. Returns true when a line was added.
// Throws files::FileError when the file cannot be read or written.
bool addToCompanyList(const QString& path, const QString& companyName, const QString& service, const QString& owner);

// Writes the [service] section of a libpq service file with the given keys, replacing the
// section's old keys and keeping every other section; the file is kept readable by its owner only.
// Leaves the file untouched when the section already holds exactly these keys. Throws
// std::runtime_error when the file cannot be written.
void writeServiceEntry(const QString& path, const QString& service, const QList<QPair<QString, QString>>& keys);

}  // namespace schema
