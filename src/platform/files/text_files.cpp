#include "platform/files/text_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace files {

namespace {
// 0x80-0x9F of Windows-1252; the undefined five map to themselves as C1 controls.
const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString fromWindows1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* p = out.data();
    for (unsigned char c : bytes) *p++ = (c >= 0x80 && c < 0xA0) ? QChar(kHigh[c - 0x80]) : QChar(c);
    return out;
}

QByteArray toWindows1252(const QString& text) {
    static const QHash<char16_t, char> reverse = [] {
        QHash<char16_t, char> h;
        for (int i = 0; i < 32; ++i) h.insert(kHigh[i], static_cast<char>(0x80 + i));
        return h;
    }();
    QByteArray out(text.size(), Qt::Uninitialized);  // one byte a character
    char* p = out.data();
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        *p++ = u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? static_cast<char>(u) : reverse.value(u, '?');
    }
    return out;
}

QString readAnsiText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw FileError("cannot read " + path.toStdString() + ": " + f.errorString().toStdString());
    return fromWindows1252(f.readAll());
}

QStringList readAnsiLines(const QString& path) {
    QString text = readAnsiText(path);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void writeAnsiText(const QString& path, const QString& text, bool append) {
    const QByteArray bytes = toWindows1252(text);
    if (append) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size())
            throw FileError("cannot write " + path.toStdString() + ": " + f.errorString().toStdString());
        return;
    }
    // A new file appears whole or not at all.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw FileError("cannot write " + path.toStdString() + ": " + f.errorString().toStdString());
}

void writeAnsiLines(const QString& path, const QStringList& lines, bool append) {
    QString text;
    for (const QString& l : lines) text += l + QLatin1String("\r\n");
    writeAnsiText(path, text, append);
}

struct LineFile::Impl {
    explicit Impl(const QString& path) : file(path) {}
    QSaveFile file;
};

LineFile::LineFile(const QString& path, Encoding encoding) : path_(path), encoding_(encoding), impl_(std::make_unique<Impl>(path)) {
    if (!impl_->file.open(QIODevice::WriteOnly))
        throw FileError("cannot write " + path.toStdString() + ": " + impl_->file.errorString().toStdString());
    if (encoding_ == Encoding::Utf16) buffer_.append("\xFF\xFE", 2);
}

LineFile::~LineFile() {
    // Not committed: the temporary file goes, the target stays as it was.
    impl_->file.cancelWriting();
}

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
    if (impl_->file.write(buffer_) != buffer_.size())
        throw FileError("cannot write " + path_.toStdString() + ": " + impl_->file.errorString().toStdString());
    buffer_.clear();
}

void LineFile::commit() {
    flush();
    if (!impl_->file.commit())
        throw FileError("cannot write " + path_.toStdString() + ": " + impl_->file.errorString().toStdString());
}

QString programFolder() {
    const QByteArray env = qgetenv("VELMORA_HOME");
    if (!env.isEmpty()) return QDir(QString::fromLocal8Bit(env)).absolutePath();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programFile(const QString& name) { return QDir(programFolder()).filePath(name); }

}  // namespace files
