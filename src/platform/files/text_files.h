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
// The bytes writeAnsiLines writes for the lines.
QByteArray ansiLines(const QStringList& lines);

// A file written beside its target and renamed over it at commit(), so a reader never meets it
// half written; flushed to disk before the rename unless a DeferredFlush lives. The new file gets
// the usual mode of a created file (0666 less the umask). Destroyed without commit(), it leaves the
// target as it was. Throws FileError.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    void write(const QByteArray& bytes);
    void commit();
    const QString& path() const { return path_; }

private:
    [[noreturn]] void fail();
    QString path_;
    QString temp_;
    int fd_ = -1;
};

// While one lives, whole-file writes of this thread skip their own flush to disk and are flushed
// together when the outermost one ends. For runs that write thousands of documents: each file
// still appears whole or not at all (written beside, then renamed over), and all are on disk when
// the run returns; a flush per file would cost more than the run itself.
class DeferredFlush {
public:
    DeferredFlush();
    ~DeferredFlush();
    DeferredFlush(const DeferredFlush&) = delete;
    DeferredFlush& operator=(const DeferredFlush&) = delete;
    // Called by the writers: a file was written into `folder` unflushed. False when no scope lives.
    static bool note(const QString& folder);

private:
    DeferredFlush* outer_;
    QStringList folders_;
};

// A text file written line by line, each line ended with CR LF, in Windows-1252 or as UTF-16
// little-endian with a byte-order mark, through an AtomicFile: a run that stops before commit()
// leaves no new file and an existing one untouched. Throws FileError when the file cannot be made
// or written.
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
    Encoding encoding_;
    AtomicFile file_;
    QByteArray buffer_;
    qint64 lines_ = 0;
};

// The folder of dblist.dbl, db.ini, control files, logs and REPORT.TXT: the executable's folder
// unless VELMORA_HOME names another.
QString programFolder();
QString programFile(const QString& name);

}  // namespace files
