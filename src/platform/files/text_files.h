#pragma once
// Text files in the system's ANSI code page (Windows-1252), and the program folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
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

// A text file written line by line, each line ended with CR LF, in Windows-1252 or as UTF-16
// little-endian with a byte-order mark. The lines go to a temporary file beside the target, which
// replaces the target only at commit(): a run that stops before it leaves no new file and an
// existing one untouched. Throws FileError when the file cannot be made or written.
class LineFile {
public:
    enum class Encoding { Ansi, Utf16 };
    LineFile(const QString& path, Encoding encoding);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    void line(const QString& text);
    qint64 lines() const { return lines_; }
    // Writes what is left and puts the file in place.
    void commit();

private:
    void flush();
    QString path_;
    Encoding encoding_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    QByteArray buffer_;
    qint64 lines_ = 0;
};

// The folder of dblist.dbl, db.ini, control files, logs and REPORT.TXT: the executable's folder
// unless VELMORA_HOME names another.
QString programFolder();
QString programFile(const QString& name);

}  // namespace files
