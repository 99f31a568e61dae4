#include "masters/contracts/imports/text_lines.h"

#include <QFile>
#include <stdexcept>

#include "platform/files/text_files.h"
#include "platform/loader/loader.h"

namespace contracts {

QList<TextLine> readTextLines(const QString& path, Quoting quoting) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Unable to read %1: %2").arg(path, in.errorString()).toStdString());
    QList<TextLine> out;
    int number = 0;
    while (!in.atEnd()) {
        QByteArray bytes = in.readLine();
        ++number;
        while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
        const QString text = files::fromWindows1252(bytes);
        if (text.trimmed().isEmpty()) continue;
        TextLine l;
        l.number = number;
        l.text = text;
        l.fields = quoting == Quoting::Optional ? loader::splitLine(text) : text.split(QLatin1Char(','));
        out << l;
    }
    if (in.error() != QFile::NoError)
        throw std::runtime_error(QStringLiteral("Unable to read %1: %2").arg(path, in.errorString()).toStdString());
    return out;
}

QString LineError::text() const {
    QString where = QStringLiteral("Line %1").arg(line);
    if (!field.isEmpty()) where += QStringLiteral(", %1").arg(field);
    return QStringLiteral("%1: %2. Nothing was imported.").arg(where, reason);
}

void requireFields(const TextLine& line, int count) {
    if (line.fields.size() < count)
        throw LineError{line.number, QString(),
                        QStringLiteral("%1 fields where at least %2 are needed").arg(line.fields.size()).arg(count)};
}

}  // namespace contracts
