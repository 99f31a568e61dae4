#pragma once
// The one reader of the exchanges' comma-separated text files for the contract and price imports:
// lines in the system's ANSI code page, read one at a time and split into fields by one quoting
// rule, each with its line number so that a refusal can say where the file is wrong.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>


namespace contracts {

// One line of a file. The fields are views into the line (or into its unquoted values), valid as
// long as the line lives and is not changed.
class TextLine {
public:
    TextLine() = default;
    // A record the bulk loader has split: the fields are its views, valid while its hook runs.
    TextLine(int number, const QList<QStringView>& fields);

    int number = 0;  // 1-based line number in the file
    QString text;    // the line as read; empty for a record of the loader

    // The field at a 0-based position, empty when the line is shorter.
    QStringView field(int i) const { return i < parts_.size() ? parts_[i] : QStringView(); }
    int size() const { return static_cast<int>(parts_.size()); }
    // The first field that holds a control character, or -1.
    int controlField() const { return control_; }

    // Splits text: fields are separated by commas and may be enclosed in double quotes (a doubled
    // quote inside stands for one), as the bulk loader reads them.
    void split();

private:
    void findControl();
    QList<QStringView> parts_;
    QStringList unquoted_;
    int control_ = -1;
};

// Reads a file line by line, holding one line at a time; blank lines are passed over (an extra
// line break at the end is no line). Throws std::runtime_error when the file cannot be read.
class LineReader {
public:
    explicit LineReader(const QString& path);
    // Reads the next line that is not blank into line(); false at the end of the file.
    bool next();
    const TextLine& line() const { return line_; }
    // The next call of next() gives the current line again (after a look at the first line).
    void again() { again_ = true; }

private:
    bool readBytes();
    QFile file_;
    QString path_;
    int number_ = 0;
    QByteArray bytes_;  // the line as read, kept between lines so that its memory is used again
    TextLine line_;
    bool again_ = false;
};

// A line of a file that an import refuses: where and why. Nothing has been changed when it is
// thrown.
struct LineError {
    int line = 0;
    QString field;   // what the field holds ("field 4 (expiry date)"); may be empty
    QString reason;  // what is wrong with it
    QString text() const;
};

// True when the text holds a C0 or C1 control character or DEL (tabs and NUL bytes included).
bool hasControl(QStringView s);

// Refuses a line with fewer fields than the import reads from it.
void requireFields(const TextLine& line, int count);
// Refuses a line that holds a control character in any field (tabs and NUL bytes included).
void requireNoControl(const TextLine& line);

}  // namespace contracts
