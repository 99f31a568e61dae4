#pragma once
// The workstation's side of a company: its line in dblist.dbl and its libpq service entry. Both
// files are written as the runs write theirs: whole, under a temporary name in the same folder,
// flushed and renamed into place, never through a link.

#include <QList>
#include <QPair>
#include <QString>

namespace schema {

// The company's name as dblist.dbl and the owner roles' marks show it: each control character (a
// line break among them) and each "|", the list's separator, a blank, the ends trimmed. The name
// is the company row's, which the program lets its users change.
QString listedName(const QString& companyName);

// Appends "company name|data source|OWNER" (Windows-1252, CR LF) to the company list unless a line
// with the same data source and owner is there already, the name as listedName gives it. Returns
// true when a line was added. Refuses (std::invalid_argument) a data source that checkServiceName
// refuses, an owner holding "|" or a control character, and a list that is a link or anything but
// a plain file (its mode kept); throws files::FileError when the file cannot be read or written.
bool addToCompanyList(const QString& path, const QString& companyName, const QString& service, const QString& owner);

// Writes the [service] section of a libpq service file with the given keys, replacing the
// section's old keys and keeping every other section; the file is kept readable by its owner only,
// and its folder is made when missing. Leaves the file untouched when the section already holds
// exactly these keys. Refuses (std::invalid_argument) what checkServiceEntry refuses, and a file
// that is a link or anything but a plain file; throws std::runtime_error (files::FileError) when
// the file cannot be read or written.
void writeServiceEntry(const QString& path, const QString& service, const QList<QPair<QString, QString>>& keys);

// Refuses (std::invalid_argument) a service name that cannot stand as a field of dblist.dbl and as
// the header of a service file's section: an empty one, or one holding a control character, "|",
// "[" or "]".
void checkServiceName(const QString& service);
// That, and a key or value holding a control character (a line break would start another line of
// the file: another key, another section), naming the key.
void checkServiceEntry(const QString& service, const QList<QPair<QString, QString>>& keys);

// Refuses (std::invalid_argument), changing nothing, a file that the writers above could not
// write: one that is a link or anything but a plain file, or that cannot be read, in a folder that
// is missing (unless `folderMayBeMade`: then the nearest folder above it that is there) or that
// cannot be written. `from` says where the path came from, for the message.
void checkFileToWrite(const QString& path, const QString& from, bool folderMayBeMade = false);

}  // namespace schema
