#include "platform/files/text_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QSet>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/files/file_lines.h"

namespace files {

namespace {
// 0x80-0x9F of Windows-1252; the undefined five map to themselves as C1 controls.
const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString fromWindows1252(const QByteArray& bytes) {
    // Latin-1 (converted in bulk) agrees with it everywhere but 0x80-0x9F.
    QString out = QString::fromLatin1(bytes);
    QChar* p = out.data();
    const qsizetype n = bytes.size();
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i)
        if (b[i] >= 0x80 && b[i] < 0xA0) p[i] = QChar(kHigh[b[i] - 0x80]);
    return out;
}

namespace {
// Writes text as Windows-1252 at p, one byte a character; returns the end.
char* encodeWindows1252(QStringView text, char* p) {
    static const QHash<char16_t, char> reverse = [] {
        QHash<char16_t, char> h;
        for (int i = 0; i < 32; ++i) h.insert(kHigh[i], static_cast<char>(0x80 + i));
        return h;
    }();
    const auto one = [&](char16_t u) { *p++ = u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? static_cast<char>(u) : reverse.value(u, '?'); };
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Plain ASCII, the bulk of every file, four characters at a time.
    for (; i + 4 <= n; i += 4) {
        std::uint64_t four;
        std::memcpy(&four, s + i, sizeof four);
        if (four & 0xFF80FF80FF80FF80ULL) {
            for (int k = 0; k < 4; ++k) one(s[i + k]);
            continue;
        }
        p[0] = static_cast<char>(s[i]);
        p[1] = static_cast<char>(s[i + 1]);
        p[2] = static_cast<char>(s[i + 2]);
        p[3] = static_cast<char>(s[i + 3]);
        p += 4;
    }
    for (; i < n; ++i) one(s[i]);
    return p;
}

// Every byte to the descriptor; false (errno set) when a write fails.
bool writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The mode a file is created with.
mode_t modeOf(Access access) {
    switch (access) {
        case Access::Shared: return 0666;
        case Access::Group: return 0640;
        case Access::Private: break;
    }
    return 0600;
}

void writeAnsiBytes(const QString& path, const QByteArray& bytes, bool append, Access access) {
    if (append) {
        DeferredFlush::release(path);
        // Made with the access's mode when missing, as an AtomicFile is, and never written
        // through a link.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, modeOf(access));
        bool ok = fd >= 0 && writeAll(fd, bytes);
        int error = errno;
        if (fd >= 0 && ::close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (!ok) throw FileError("cannot write " + path.toStdString() + ": " + std::strerror(error));
        return;
    }
    // A new file appears whole or not at all.
    AtomicFile f(path, access);
    f.write(bytes);
    f.commit();
}
}  // namespace

QByteArray toWindows1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    encodeWindows1252(text, out.data());
    return out;
}

QByteArray readBytes(const QString& path) {
    DeferredFlush::release(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw FileError("cannot read " + path.toStdString() + ": " + f.errorString().toStdString());
    return f.readAll();
}

QString readAnsiText(const QString& path) { return fromWindows1252(readBytes(path)); }

std::vector<std::pair<qsizetype, qsizetype>> cutLines(QByteArrayView text) {
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    for (qsizetype from = 0;;) {
        const qsizetype nl = text.indexOf('\n', from);
        if (nl < 0) {
            if (from < text.size()) lines.emplace_back(from, text.size() - from);
            return lines;
        }
        const qsizetype end = nl > from && text.at(nl - 1) == '\r' ? nl - 1 : nl;
        lines.emplace_back(from, end - from);
        from = nl + 1;
    }
}

QStringList readAnsiLines(const QString& path) {
    const QByteArray bytes = readBytes(path);
    QStringList lines;
    for (const auto& [from, size] : cutLines(bytes)) lines.append(fromWindows1252(QByteArray::fromRawData(bytes.constData() + from, size)));
    return lines;
}

void writeAnsiText(const QString& path, const QString& text, bool append) {
    writeAnsiBytes(path, toWindows1252(text), append, Access::Private);
}

namespace {
QString tempPattern() { return QStringLiteral(".%1.tmp"); }
}  // namespace

AtomicFile::AtomicFile(const QString& path, Access access, Place place) : path_(path), place_(place) {
    const mode_t mode = modeOf(access);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = path + tempPattern().arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd_ = ::open(QFile::encodeName(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ < 0 && (errno != EEXIST || attempt > 8)) {
            temp_.clear();
            fail();
        }
    }
    // A umask that takes the group's read away would leave the group's program without its file.
    if (access == Access::Group && ::fchmod(fd_, mode) != 0) {
        const int error = errno;
        ::close(fd_);
        ::unlink(QFile::encodeName(temp_).constData());
        fd_ = -1;
        temp_.clear();
        errno = error;
        fail();
    }
    // A writer holds its temporary file locked while it lives (a child writing through the
    // descriptor too), so a sweep never takes a file that is still being written.
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.isEmpty()) ::unlink(QFile::encodeName(temp_).constData());
}

void AtomicFile::write(const QByteArray& bytes) {
    if (!writeAll(fd_, bytes)) fail();
}

void AtomicFile::finish() {
    if (finished_) return;
    // Under a DeferredFlush the scope puts the file on disk before it renames it.
    if (!DeferredFlush::active() && ::fdatasync(fd_) != 0) fail();
    finished_ = true;
}

void AtomicFile::commit() {
    finish();
    if (DeferredFlush::active() && place_ == Place::Replace) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fail();
        // What would refuse the rename is met now, not after the run has gone on.
        if (QFileInfo(path_).isDir()) {
            errno = EISDIR;
            fail();
        }
        const QString temp = temp_;
        temp_.clear();  // the scope's now
        DeferredFlush::hold(temp, path_);
        return;
    }
    if (DeferredFlush::active() && ::fdatasync(fd_) != 0) fail();  // a file put in place at once
    const QByteArray temp = QFile::encodeName(temp_), target = QFile::encodeName(path_);
    if (place_ == Place::Replace) {
        if (std::rename(temp.constData(), target.constData()) != 0) fail();
    } else if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        // A file system without the no-replace rename: a hard link is made only where no file is.
        if (errno != EINVAL && errno != ENOSYS) fail();
        if (::link(temp.constData(), target.constData()) != 0) fail();
        ::unlink(temp.constData());
    }
    temp_.clear();  // it is the target now
    if (DeferredFlush::active()) DeferredFlush::placed(path_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail();
}

QString AtomicFile::keep() {
    const QString kept = temp_;
    temp_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return kept;
}

void AtomicFile::fail() {
    throw FileError("cannot write " + path_.toStdString() + ": " + std::strerror(errno));
}

namespace {
const QRegularExpression& temporaryPattern() {
    static const QRegularExpression re(QStringLiteral("^(.+)\\.[0-9a-f]{8}\\.tmp$"));
    return re;
}
}  // namespace

bool isTemporaryName(const QString& fileName, const QString& target) {
    const QRegularExpressionMatch m = temporaryPattern().match(fileName);
    return m.hasMatch() && (target.isEmpty() || m.captured(1) == target);
}

int AtomicFile::sweepLeftovers(const QString& path) {
    const QFileInfo target(path);
    const QString stem = target.fileName();
    int removed = 0;
    const QStringList names = QDir(target.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isTemporaryName(name, stem)) continue;
        const QByteArray file = QFile::encodeName(target.absoluteDir().filePath(name));
        const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(file.constData()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

int sweepTemporaries(const QString& folder, const std::function<bool(const QString& target)>& owns, int idleSeconds) {
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-idleSeconds);
    int removed = 0;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = temporaryPattern().match(f.fileName());
        if (!m.hasMatch() || !owns(m.captured(1)) || f.lastModified().toUTC() > before) continue;
        if (QFile::remove(f.filePath())) ++removed;
    }
    return removed;
}

namespace {
thread_local DeferredFlush* current = nullptr;
// Held files are put in place in batches of this many: a killed run leaves no more than two of
// them (the one in flight and the one being written) behind under their temporary names.
constexpr size_t kHeldBatch = 256;
// The threads that flush a batch: the disk takes the flushes of several files at once.
constexpr size_t kFlushThreads = 8;

[[noreturn]] void failOn(const QString& path, int error) {
    throw FileError("cannot write " + path.toStdString() + ": " + std::strerror(error));
}

// work(i) for every i below n, on up to kFlushThreads threads at once, this one among them.
void onFewThreads(size_t n, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    const auto take = [&] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) work(i);
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(kFlushThreads, n); ++t) {
        try {
            threads.emplace_back(take);
        } catch (const std::system_error&) {
            break;  // the threads there are do it all
        }
    }
    take();
    for (std::thread& t : threads) t.join();
}

// Puts on disk the names in the folders of the files and in every folder above them, so that a
// file on disk is found under its name after a power loss. A folder that cannot be flushed is
// passed over, as a file system flush that fails is.
void syncFolders(const std::vector<QString>& files) {
    QSet<QString> seen;
    std::vector<QByteArray> folders;
    for (const QString& f : files)
        for (QString folder = QFileInfo(f).absolutePath(); !seen.contains(folder);) {
            seen.insert(folder);
            folders.push_back(QFile::encodeName(folder));
            const QString up = QFileInfo(folder).absolutePath();
            if (up == folder) break;
            folder = up;
        }
    onFewThreads(folders.size(), [&](size_t i) {
        const int fd = ::open(folders[i].constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    });
}
}  // namespace

DeferredFlush::DeferredFlush() : outer_(current), unwinding_(std::uncaught_exceptions()) { current = this; }

DeferredFlush::~DeferredFlush() noexcept(false) {
    current = outer_;
    if (outer_) return;  // the outermost scope holds the files
    const bool unwinding = std::uncaught_exceptions() > unwinding_;
    std::exception_ptr failure;
    try {
        awaitPending();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        settle();
        syncFolders(placed_);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure && !unwinding) std::rethrow_exception(failure);
}

bool DeferredFlush::active() { return current != nullptr; }

void DeferredFlush::hold(const QString& temp, const QString& target) {
    DeferredFlush* root = current;
    while (root->outer_) root = root->outer_;
    root->held_.push_back({temp, target});
    // A batch that failed stops the run here, not when the next batch is full.
    if (root->pendingDone_.load(std::memory_order_acquire)) root->awaitPending();
    if (root->held_.size() < kHeldBatch) return;
    root->awaitPending();
    std::vector<Held> batch;
    batch.swap(root->held_);
    root->pending_ = std::thread([root, batch = std::move(batch)] {
        root->pendingResult_ = settleBatch(batch);
        root->pendingDone_.store(true, std::memory_order_release);
    });
}

void DeferredFlush::release(const QString& target) {
    DeferredFlush* root = current;
    while (root && root->outer_) root = root->outer_;
    if (!root) return;
    root->awaitPending();  // the file may be in the batch in flight
    const auto it = std::find_if(root->held_.begin(), root->held_.end(), [&](const Held& h) { return h.target == target; });
    if (it == root->held_.end()) return;
    const Held h = *it;
    root->held_.erase(it);
    const QByteArray temp = QFile::encodeName(h.temp);
    const int fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC);
    const bool onDisk = fd >= 0 && ::fdatasync(fd) == 0;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!onDisk || std::rename(temp.constData(), QFile::encodeName(h.target).constData()) != 0) {
        ::unlink(temp.constData());
        failOn(h.target, onDisk ? errno : error);
    }
    root->placed_.push_back(h.target);
}

void DeferredFlush::placed(const QString& target) {
    DeferredFlush* root = current;
    while (root->outer_) root = root->outer_;
    root->placed_.push_back(target);
}

void DeferredFlush::awaitPending() {
    if (!pending_.joinable()) return;
    pending_.join();
    pendingDone_.store(false, std::memory_order_relaxed);
    take(std::exchange(pendingResult_, Settled{}));
}

void DeferredFlush::take(const Settled& r) {
    if (r.failed.isEmpty()) return;
    drop();  // nothing after a batch that failed goes in place
    throw FileError("cannot write " + r.failed.toStdString() + ": " + std::strerror(r.error) +
                    "; the files written before it are in place, it and those after it are not");
}

void DeferredFlush::drop() {
    for (const Held& h : held_) ::unlink(QFile::encodeName(h.temp).constData());
    held_.clear();
}

void DeferredFlush::settle() {
    awaitPending();
    if (held_.empty()) return;
    std::vector<Held> held;
    held.swap(held_);
    take(settleBatch(held));
}

DeferredFlush::Settled DeferredFlush::settleBatch(const std::vector<Held>& held) {
    // Each held file's own data on disk. The writing of every file is started first, so that the
    // flushes find the data on its way and the disk takes it together.
    const auto openHeld = [&](size_t i) { return ::open(QFile::encodeName(held[i].temp).constData(), O_RDONLY | O_CLOEXEC); };
    for (size_t i = 0; i < held.size(); ++i)
        if (const int fd = openHeld(i); fd >= 0) {
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            ::close(fd);
        }
    std::vector<int> errors(held.size(), 0);
    onFewThreads(held.size(), [&](size_t i) {
        const int fd = openHeld(i);
        if (fd < 0 || ::fdatasync(fd) != 0) errors[i] = errno;
        if (fd >= 0) ::close(fd);
    });
    Settled out;
    std::vector<QString> placed;
    for (size_t i = 0; i < held.size(); ++i) {
        const Held& h = held[i];
        const QByteArray temp = QFile::encodeName(h.temp);
        // Nothing that may not be on disk goes in place, nor anything after it.
        if (out.failed.isEmpty() && errors[i] == 0 && std::rename(temp.constData(), QFile::encodeName(h.target).constData()) == 0) {
            placed.push_back(h.target);
            continue;
        }
        if (out.failed.isEmpty()) {
            out.failed = h.target;
            out.error = errors[i] != 0 ? errors[i] : errno;
        }
        ::unlink(temp.constData());
    }
    syncFolders(placed);
    return out;
}

QByteArray ansiLines(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& l : lines) size += l.size() + 2;
    QByteArray bytes(size, Qt::Uninitialized);
    char* p = bytes.data();
    for (const QString& l : lines) {
        p = encodeWindows1252(l, p);
        *p++ = '\r';
        *p++ = '\n';
    }
    return bytes;
}

void writeAnsiLines(const QString& path, const QStringList& lines, bool append, Access access) {
    writeAnsiBytes(path, ansiLines(lines), append, access);
}

LineFile::LineFile(const QString& path, Encoding encoding, AtomicFile::Access access) : encoding_(encoding), file_(path, access) {
    if (encoding_ == Encoding::Utf16) buffer_.append("\xFF\xFE", 2);
}

LineFile::~LineFile() = default;  // not committed: the target stays as it was

void LineFile::line(const QString& text) {
    if (encoding_ == Encoding::Ansi) {
        buffer_ += toWindows1252(text);
        buffer_ += "\r\n";
    } else {
        const QString l = text + QLatin1String("\r\n");
        for (QChar ch : l) {
            const char16_t u = ch.unicode();
            buffer_ += static_cast<char>(u & 0xFF);
            buffer_ += static_cast<char>(u >> 8);
        }
    }
    ++lines_;
    if (buffer_.size() >= (1 << 20)) flush();
}

void LineFile::flush() {
    if (buffer_.isEmpty()) return;
    file_.write(buffer_);
    buffer_.clear();
}

void LineFile::finish() {
    flush();
    file_.finish();
}

void LineFile::commit() {
    flush();
    file_.commit();
}

QString programFolder() {
    const QByteArray env = qgetenv("VELMORA_HOME");
    if (!env.isEmpty()) return QDir(QString::fromLocal8Bit(env)).absolutePath();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programFile(const QString& name) { return QDir(programFolder()).filePath(name); }

}  // namespace files
