#pragma once
// Text files in the system's ANSI code page (Windows-1252), and the program folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace files {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString fromWindows1252(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray toWindows1252(const QString& text);

// Whole file; throws FileError when it cannot be read.
QString readAnsiText(const QString& path);
// Lines without their CR LF / LF ends.
QStringList readAnsiLines(const QString& path);
// Writes (or appends) the text as it stands; throws FileError on failure.
void writeAnsiText(const QString& path, const QString& text, bool append = false);
// Writes the lines, each ended with CR LF (the peers read them on Windows).
void writeAnsiLines(const QString& path, const QStringList& lines, bool append = false);

// The folder of dblist.dbl, db.ini, control files, logs and REPORT.TXT: the executable's folder
// unless VELMORA_HOME names another.
QString programFolder();
QString programFile(const QString& name);

}  // namespace files
