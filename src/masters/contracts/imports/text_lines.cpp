/*
 * Turns a comma-separated file into numbered lines of field views: bytes are gathered up to a line
 * end, decoded from Windows-1252 and split, and the first field with a control character is noted
 * on the way. Records already split by the bulk loader enter through the TextLine constructor and
 * get the same control check. Failures to open or read the file surface as std::runtime_error,
 * while the require functions throw LineError for what a line holds.
 */
#include "masters/contracts/imports/text_lines.h"

#include <stdexcept>
#include <utility>

#include "platform/files/text_files.h"
#include "platform/loader/loader.h"

namespace contracts {

// Without branches, so that a line is looked at in wide steps.
bool hasControl(QStringView s) {
    bool any = false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // The subtraction wraps in 16 bits: 0x7F to 0x9F become 0 to 0x20, while 'A' (0x41)
        // becomes 0xFFC2 and fails the test.
        any |= (u < 0x20) | (char16_t(u - 0x7F) <= 0x20);
    }
    return any;
}

TextLine::TextLine(int n, const QList<QStringView>& fields) : number(n), parts_(fields) { findControl(); }

void TextLine::split() {
    parts_.clear();
    unquoted_.clear();
    if (text.contains(QLatin1Char('"'))) {
        // The loader's own rule, so that both ways of reading a file see the same fields.
        unquoted_ = loader::splitLine(text);
        // These views point into unquoted_, so it must stay unchanged until the next split.
        for (const QString& f : unquoted_) parts_ << QStringView(f);
    } else {
        const QStringView t(text);
        qsizetype from = 0;
        // Empty fields are kept: "A,,B" gives three, and a trailing comma gives an empty last one.
        for (qsizetype comma; (comma = t.indexOf(QLatin1Char(','), from)) >= 0; from = comma + 1) parts_ << t.mid(from, comma - from);
        parts_ << t.mid(from);
    }
    findControl();
}

void TextLine::findControl() {
    control_ = -1;
    // One look at the whole line first, where there is one: most lines hold none.
    if (!text.isEmpty() && !hasControl(text)) return;
    for (int i = 0; i < parts_.size(); ++i) {
        if (hasControl(std::as_const(parts_)[i])) {  // a shared list stays shared
            control_ = i;
            return;
        }
    }
}

LineReader::LineReader(const QString& path) : file_(path), path_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Unable to read %1: %2").arg(path, file_.errorString()).toStdString());
}

bool LineReader::next() {
    if (again_) {
        again_ = false;
        return line_.number > 0;
    }
    while (readBytes()) {
        // Counted before the blank test, so line numbers still match the file.
        ++number_;
        while (bytes_.endsWith('\n') || bytes_.endsWith('\r')) bytes_.chop(1);
        line_.text = files::fromWindows1252(bytes_);
        if (QStringView(line_.text).trimmed().isEmpty()) continue;
        line_.number = number_;
        line_.split();
        return true;
    }
    // readBytes ends the loop on a read failure too; without this test a cut-off file would pass
    // as complete.
    if (file_.error() != QFile::NoError)
        throw std::runtime_error(QStringLiteral("Unable to read %1: %2").arg(path_, file_.errorString()).toStdString());
    return false;
}

bool LineReader::readBytes() {
    if (file_.atEnd()) return false;
    constexpr qsizetype chunk = 4096;
    qsizetype used = 0;
    while (true) {
        bytes_.resize(used + chunk);
        // readLine stores at most chunk - 1 bytes plus a closing NUL, so 4095 bytes without a line
        // end mean the line goes on. A 5000-byte line takes 4095, then 905 written over that NUL.
        const qint64 n = file_.readLine(bytes_.data() + used, chunk);
        if (n < 0) {
            bytes_.resize(used);
            return used > 0;
        }
        used += n;
        if (n < chunk - 1 || bytes_[used - 1] == '\n' || file_.atEnd()) break;
    }
    bytes_.resize(used);
    return true;
}

QString LineError::text() const {
    QString where = QStringLiteral("Line %1").arg(line);
    if (!field.isEmpty()) where += QStringLiteral(", %1").arg(field);
    return QStringLiteral("%1: %2. Nothing was imported.").arg(where, reason);
}

void requireFields(const TextLine& line, int count) {
    // field() gives an empty view beyond the last field, so a short line would otherwise read as
    // one with empty values.
    if (line.size() < count)
        throw LineError{line.number, QString(),
                        QStringLiteral("%1 fields where at least %2 are needed").arg(line.size()).arg(count)};
}

void requireNoControl(const TextLine& line) {
    if (line.controlField() >= 0)
        throw LineError{line.number, QStringLiteral("field %1").arg(line.controlField() + 1),
                        QStringLiteral("it holds a control character")};
}

}  // namespace contracts
