#pragma once
// Text files in the system's ANSI code page (Windows-1252), and the program folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace files {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Who may read a file the program makes. Private: its owner alone (0600), for every file that holds
// client data. Group: its owner, and the group of its folder for reading (0640 whatever the
// umask), for the files handed to a program that runs under another user in that group (the site
// guide lists them). Shared: the usual mode of a created file (0666 less the umask), for files
// without client data.
enum class Access { Shared, Private, Group };

QString fromWindows1252(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray toWindows1252(const QString& text);

// Whole file; throws FileError when it cannot be read.
QString readAnsiText(const QString& path);
// Lines without their CR LF / LF ends.
QStringList readAnsiLines(const QString& path);
// Writes (or appends) the text as it stands; throws FileError on failure. A file it makes is
// private (0600), as an AtomicFile's; appending never follows a link.
void writeAnsiText(const QString& path, const QString& text, bool append = false);
// Writes the lines, each ended with CR LF (the peers read them on Windows); a file it makes gets
// the access's mode (less the umask when it is made by appending).
void writeAnsiLines(const QString& path, const QStringList& lines, bool append = false, Access access = Access::Private);
// The bytes writeAnsiLines writes for the lines.
QByteArray ansiLines(const QStringList& lines);

// A file written beside its target and renamed over it once it is on disk, so a reader never
// meets it half written and a power loss never leaves it empty under its name: commit() flushes
// it and renames it, or, while a DeferredFlush lives, hands it to the scope. The temporary name is
// "<target>.<8 hex digits>.tmp", made exclusively (never an existing file, never through a link).
// A file is private (0600) unless made with another Access, since the files of the runs hold
// client data; the temporary file has its mode from its creation on. A file that must not replace
// one (Place::New) is put in place at once, and only when no file of the target's name exists.
// Destroyed without commit(), it leaves the target as it was. While it is open it holds a lock on
// its temporary file, by which sweepLeftovers tells the leftover of a run that was killed from a
// file still being written. Throws FileError.
class AtomicFile {
public:
    using Access = files::Access;
    enum class Place { Replace, New };
    explicit AtomicFile(const QString& path, Access access = Access::Private, Place place = Place::Replace);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    void write(const QByteArray& bytes);
    // Everything written is on disk under the temporary name (under a DeferredFlush, once the
    // scope settles); commit() then only renames.
    void finish();
    void commit();
    // Leaves the temporary file where it is, finished, and returns its name: for a file that
    // must not be lost when it cannot be put in place.
    QString keep();
    const QString& path() const { return path_; }
    // The temporary file's descriptor, for a child process that writes the file itself.
    int descriptor() const { return fd_; }

    // Removes the temporary files of the target that no live writer holds (left by a run that was
    // killed); returns how many.
    static int sweepLeftovers(const QString& path);

private:
    [[noreturn]] void fail();
    QString path_;
    QString temp_;
    int fd_ = -1;
    Place place_;
    bool finished_ = false;
};

// True for the name of an AtomicFile's temporary file of a target called `target` ("" for any).
bool isTemporaryName(const QString& fileName, const QString& target = QString());

// Removes, from `folder`, the temporary files AtomicFile left there (a run that was killed) whose
// target name passes `owns` and that nobody has written to for `idleSeconds`, so a run that is
// writing into the same folder elsewhere keeps its own. Returns how many were removed.
int sweepTemporaries(const QString& folder, const std::function<bool(const QString& target)>& owns, int idleSeconds = 600);

// While one lives, the files this thread commits are not flushed one by one as they come: they
// are put in place together, every few hundred files and when the outermost scope ends, each
// file's data flushed and then their renames, so each is on disk before it appears under its
// name, and then the names (the folders they are in and those above them). The writing of a
// batch's files is started together, so that the disk takes them at once; nothing else on the file
// system is flushed with them, so a run does not wait on other programs' writes. For runs that
// write thousands of documents, where a flush per file as it comes would cost more than the run.
// A full batch is flushed and renamed on a thread of its own while the run writes the next one;
// a failure of it stops the run at the next file the run commits, with the file that could not be
// put in place named: the run's files before it are in place, it and those after it are not.
// Reading or appending a file through this header puts it in place first. The end of the outermost
// scope throws FileError when a file cannot be put in place (unless an exception is under way: the
// files committed before it are put in place all the same, as the files written so far).
class DeferredFlush {
public:
    DeferredFlush();
    ~DeferredFlush() noexcept(false);
    DeferredFlush(const DeferredFlush&) = delete;
    DeferredFlush& operator=(const DeferredFlush&) = delete;
    // Whether one lives on this thread.
    static bool active();
    // Called by AtomicFile: a closed temporary file to rename over `target` (active() true).
    static void hold(const QString& temp, const QString& target);
    // Called by AtomicFile: a file it put in place at once (active() true), whose name the scope
    // puts on disk at its end with those of the batches.
    static void placed(const QString& target);
    // Puts a held file of this path in place now (before it is read or appended to).
    static void release(const QString& target);

private:
    struct Held {
        QString temp, target;
    };
    // What putting a batch in place left: the first file it could not put in place, with the error.
    struct Settled {
        QString failed;
        int error = 0;
    };
    static Settled settleBatch(const std::vector<Held>& held);
    void settle();
    // Waits for the batch in flight; throws its failure.
    void awaitPending();
    // On a batch's failure drops the held files and throws.
    void take(const Settled& r);
    void drop();  // removes the held files' temporaries
    DeferredFlush* outer_;
    int unwinding_;
    std::vector<Held> held_;
    std::vector<QString> placed_;  // files put in place one by one: their names go on disk at the end
    std::thread pending_;          // the batch in flight
    Settled pendingResult_;
    std::atomic<bool> pendingDone_{false};  // its result is there
};

// A text file written line by line, each line ended with CR LF, in Windows-1252 or as UTF-16
// little-endian with a byte-order mark, through an AtomicFile: a run that stops before commit()
// leaves no new file and an existing one untouched. Throws FileError when the file cannot be made
// or written.
class LineFile {
public:
    enum class Encoding { Ansi, Utf16 };
    LineFile(const QString& path, Encoding encoding, Access access = Access::Private);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    void line(const QString& text);
    qint64 lines() const { return lines_; }
    // Writes what is left to disk under the temporary name.
    void finish();
    // Writes what is left and puts the file in place.
    void commit();
    // AtomicFile::keep.
    QString keep() { return file_.keep(); }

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
