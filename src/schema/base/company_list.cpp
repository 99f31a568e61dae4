/*
 * Adds a line to a "|"-separated company list and rewrites one section of an INI-style service
 * file. Both writers check their input, read the whole file with readPlainFile, build the new
 * contents in memory and hand them to replaceFile, so a refusal or a failed read leaves the file
 * as it was. checkFileToWrite only looks, so that a caller can learn of a bad path before anything
 * changes.
 */
#include "schema/base/company_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/text_files.h"

namespace schema {

namespace {

bool isControl(QChar c) {
    // U+2028 and U+2029 are not in the control category, yet they break lines too, so they are
    // tested by their own categories.
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

bool holdsControl(const QString& text) { return std::any_of(text.cbegin(), text.cend(), isControl); }

std::string linkRefusal(const QString& path) {
    return path.toStdString() + " is a link: the set-up writes its files itself, never through a link; name the file, not the link";
}

// The file's bytes and permission bits, read without following a link; false when there is none.
bool readPlainFile(const QString& path, QByteArray& bytes, mode_t& mode) {
    // O_NOFOLLOW covers only the last part of the path; links among its folders are still
    // followed. O_NONBLOCK keeps the open from waiting on a FIFO without a writer, so that the
    // fstat below gets to refuse it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing folder gives ENOENT as well. bytes and mode stay untouched, so the mode preset
        // by the caller becomes the new file's.
        if (errno == ENOENT) return false;
        if (errno == ELOOP) throw std::invalid_argument(linkRefusal(path));
        throw files::FileError("cannot read " + path.toStdString() + ": " + std::strerror(errno));
    }
    struct stat st {};
    // Asked of the open descriptor, not of the path, so the file tested is the very one read
    // below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::invalid_argument(path.toStdString() + " is not a plain file");
    }
    mode = st.st_mode & 07777;
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close may overwrite errno, so it is kept for the message.
            const int error = errno;
            ::close(fd);
            throw files::FileError("cannot read " + path.toStdString() + ": " + std::strerror(error));
        }
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return true;
}

// The file replaced whole: written under a temporary name beside it, flushed, renamed over it.
void replaceFile(const QString& path, const QByteArray& bytes, mode_t mode) {
    files::AtomicFile::sweepLeftovers(path);
    files::AtomicFile f(path, files::Access::Private);
    // The rename brings a new file into place, so the wanted bits have to be put on it here;
    // fchmod is not cut down by the umask.
    if (::fchmod(f.descriptor(), mode) != 0) throw files::FileError("cannot write " + path.toStdString() + ": " + std::strerror(errno));
    f.write(bytes);
    f.commit();
}

}  // namespace

// Characters are swapped one for one: "A|B" with a line break at its end becomes "A B". A name of
// nothing but such characters comes out empty.
QString listedName(const QString& companyName) {
    QString name = companyName;
    for (QChar& c : name)
        if (isControl(c) || c == QLatin1Char('|')) c = QLatin1Char(' ');
    return name.trimmed();
}

void checkServiceName(const QString& service) {
    if (service.trimmed().isEmpty()) throw std::invalid_argument("the service name is empty");
    if (holdsControl(service) || service.contains(QLatin1Char('|')) || service.contains(QLatin1Char('[')) || service.contains(QLatin1Char(']')))
        throw std::invalid_argument("the service name " + service.toStdString() +
                                    " holds a control character, \"|\", \"[\" or \"]\": it stands in dblist.dbl and in a service file's "
                                    "section header, where those end the field or the line");
}

void checkServiceEntry(const QString& service, const QList<QPair<QString, QString>>& keys) {
    checkServiceName(service);
    for (const auto& [key, value] : keys)
        if (holdsControl(key) || holdsControl(value))
            throw std::invalid_argument("the " + key.toStdString() + " of the service " + service.toStdString() +
                                        " holds a control character, which would start another line of the service file");
}

void checkFileToWrite(const QString& path, const QString& from, bool folderMayBeMade) {
    const QFileInfo file(path);
    const std::string named = path.toStdString() + " (" + from.toStdString() + ")";
    // Links go first: exists() looks at the link's target, so a dangling link would otherwise pass
    // for a missing file.
    if (file.isSymLink()) throw std::invalid_argument(linkRefusal(path) + " (" + from.toStdString() + ")");
    if (file.exists() && !file.isFile()) throw std::invalid_argument(named + " is not a plain file");
    if (file.exists() && !file.isReadable()) throw std::invalid_argument("cannot read " + named);
    // With only /a present, /a/b/c/list climbs from /a/b/c over /a/b to /a, whose rights decide
    // whether the rest can be made. The climb ends at the root at the latest, which is its own
    // parent.
    QString folder = file.absolutePath();
    while (folderMayBeMade && !QFileInfo::exists(folder) && QFileInfo(folder).absolutePath() != folder) folder = QFileInfo(folder).absolutePath();
    const QFileInfo there(folder);
    if (!there.exists()) throw std::invalid_argument("cannot write " + named + ": the folder " + folder.toStdString() + " does not exist");
    if (!there.isDir()) throw std::invalid_argument("cannot write " + named + ": " + folder.toStdString() + " is not a folder");
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        throw std::invalid_argument("cannot write " + named + ": the folder " + folder.toStdString() + " is not writable");
}

bool addToCompanyList(const QString& path, const QString& companyName, const QString& service, const QString& owner) {
    checkServiceName(service);
    if (holdsControl(owner) || owner.contains(QLatin1Char('|')))
        throw std::invalid_argument("the owner " + owner.toStdString() + " holds a control character or \"|\"");
    QByteArray bytes;
    mode_t mode = 0600;
    if (readPlainFile(path, bytes, mode)) {
        for (QString line : files::fromWindows1252(bytes).split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            const QStringList f = line.split(QLatin1Char('|'));
            // The company name is not compared, so a renamed company gets no second line. "Old
            // name|sales|ACME" matches the service "Sales" and the owner "acme"; a line of fewer
            // than three fields matches nothing.
            if (f.size() >= 3 && f[1].trimmed().compare(service, Qt::CaseInsensitive) == 0 &&
                f[2].trimmed().compare(owner, Qt::CaseInsensitive) == 0)
                return false;
        }
        // A last line without its end keeps it.
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += "\r\n";
    }
    // Added to the bytes as read, not to the decoded text, so the older lines keep their exact
    // encoding and line ends.
    bytes += files::ansiLines({listedName(companyName) + QLatin1Char('|') + service + QLatin1Char('|') + owner.toUpper()});
    replaceFile(path, bytes, mode);
    return true;
}

void writeServiceEntry(const QString& path, const QString& service, const QList<QPair<QString, QString>>& keys) {
    checkServiceEntry(service, keys);
    QStringList before, after, old;
    QByteArray bytes;
    mode_t mode = 0600;
    const bool existed = readPlainFile(path, bytes, mode);
    if (existed) {
        // before: lines ahead of the section, old: its body, after: everything from the next section.
        enum { Before, Inside, After } where = Before;
        const QString header = QLatin1Char('[') + service + QLatin1Char(']');
        for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
            const QString t = raw.trimmed();
            // The header itself goes into none of the lists, as it is written anew below. The
            // match is exact and case-sensitive, blanks at the line's ends aside.
            if (where == Before && t == header) { where = Inside; continue; }
            if (where == Inside && t.startsWith(QLatin1Char('['))) where = After;
            (where == Before ? before : where == Inside ? old : after) << raw;
        }
        while (!before.isEmpty() && before.last().trimmed().isEmpty()) before.removeLast();
        while (!old.isEmpty() && old.last().trimmed().isEmpty()) old.removeLast();
        while (!after.isEmpty() && after.last().isEmpty()) after.removeLast();
    }
    QStringList body;
    for (const auto& [k, v] : keys) body << k + QLatin1Char('=') + v;
    // The comparison is by text and order: the same keys in another order count as a change.
    if (existed && old == body) return;

    // Replacing x=1 by x=3 in [a], with [b] after it, gives an empty before, then [a], x=3, a
    // blank line and [b] with its lines. A section not found before goes to the end, as all lines
    // are then in before.
    QStringList out = before;
    if (!out.isEmpty()) out << QString();
    out << QLatin1Char('[') + service + QLatin1Char(']');
    out << body;
    if (!after.isEmpty()) out << QString() << after;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // It names the company's login and server: its owner's alone, whatever it was.
    replaceFile(path, (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), 0600);
}

}  // namespace schema
