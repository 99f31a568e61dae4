#pragma once
// The one reader of the exchanges' comma-separated text files for the contract and price imports:
// lines in the system's ANSI code page, split into fields, each with its line number so that a
// refusal can say where the file is wrong.

#include <QList>
#include <QString>
#include <QStringList>

namespace contracts {

struct TextLine {
    int number = 0;  // 1-based line number in the file
    QString text;
    QStringList fields;
    // The field at a 0-based position, empty when the line is shorter.
    QString field(int i) const { return fields.value(i); }
};

enum class Quoting {
    None,      // split at every comma, as the line-by-line readers do
    Optional,  // fields may be enclosed in double quotes, as the bulk loader reads them
};

// Every line of the file that is not blank (an extra line break at the end is no line).
// Throws std::runtime_error when the file cannot be read.
QList<TextLine> readTextLines(const QString& path, Quoting quoting);

// A line of a file that an import refuses: where and why. Nothing has been changed when it is
// thrown.
struct LineError {
    int line = 0;
    QString field;   // what the field holds ("expiry date", "closing price"); may be empty
    QString reason;  // what is wrong with it
    QString text() const;
};

// Refuses a line with fewer fields than the import reads from it.
void requireFields(const TextLine& line, int count);

}  // namespace contracts
