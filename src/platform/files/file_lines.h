#pragma once
// A file's bytes and where its lines lie, for readers that keep a large file as it is and decode
// a line only when they reach it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <utility>
#include <vector>

namespace files {

// Whole file; throws FileError when it cannot be read.
QByteArray readBytes(const QString& path);
// (start, length) of each line, without its CR LF / LF end; an empty last line is none.
std::vector<std::pair<qsizetype, qsizetype>> cutLines(QByteArrayView text);

}  // namespace files
