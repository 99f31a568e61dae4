#pragma once
// The one frame of the exchange position and margin file imports: lines in the system's ANSI code
// page read one at a time and split at every comma (the files know no quoting), the dates and
// numbers of their fields checked by one rule each, refusals that name the line and the field, the
// hold that keeps two workstations off the same file's rows, and the rows streamed into the
// database as the lines are read.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

#include "common/refusal.h"

namespace posting {

// The connection and schema an import writes to and the running count it shows.
struct FileContext {
    QSqlDatabase db;
    QString owner;
    std::function<void(qint64)> progress;
    void show(qint64 n) const {
        if (progress) progress(n);
    }
    QString table(const QString& name) const { return owner + QLatin1Char('.') + name; }
};

// The session's connection and owner.
FileContext sessionContext(std::function<void(qint64)> progress = {});

// One line of a file, split at every comma. Fields are numbered from 1, as the layouts number them.
class FileLine {
public:
    qint64 number = 0;  // in the file, from 1
    QString text;
    int size() const { return static_cast<int>(parts_.size()); }
    // The field as it stands; empty when the line is shorter.
    QStringView field(int n) const { return n >= 1 && n <= parts_.size() ? parts_[n - 1] : QStringView(); }
    QStringView trimmed(int n) const { return field(n).trimmed(); }
    bool isBlank() const { return text.trimmed().isEmpty(); }
    void split();

private:
    QList<QStringView> parts_;
};

// Reads a file line by line, holding one line at a time. Blank lines are passed over.
class LineFile {
public:
    // Refuses ("Validate") a file that cannot be opened.
    explicit LineFile(const QString& path);
    // The next line that is not blank; false at the end of the file.
    bool next();
    const FileLine& line() const { return line_; }

private:
    QFile file_;
    QByteArray bytes_;
    FileLine line_;
};

// True when the path names an existing file.
bool fileExists(const QString& path);
// The file's name without its folder.
QString fileNameOf(const QString& path);

// Refuses the line: "Line n, field f (what): reason" (title "Validate"). Nothing has been changed
// when it is thrown.
[[noreturn]] void refuseLine(const FileLine& l, int field, const QString& what, const QString& reason);
// Refuses a line with fewer fields than the layout reads.
void requireFields(const FileLine& l, int count);

// Text fields: as they stand (blanks kept) or trimmed, refused when longer than the column.
QStringView rawText(const FileLine& l, int field, int width, const QString& what);
QStringView trimmedText(const FileLine& l, int field, int width, const QString& what);

// The ways a layout takes a numeric field.
enum class Num {
    Leading,       // "read as a number": the number the field begins with, 0 when none
    Plain,         // "passed unchanged": the whole field must be a number
    PlainOrEmpty,  // the same, an empty field stays empty (NULL)
};
// The field's number as plain decimal text ("" for an empty PlainOrEmpty field). A number with
// more digits before the point than the column takes (intDigits) is refused.
QString number(const FileLine& l, int field, Num rule, int intDigits, const QString& what);
// The same rules on a text: false when the rule refuses it. Plain: blanks around an optional
// sign, digits and one point (the rule of the program's typed numbers).
bool numberText(QStringView text, Num rule, QString* out);

// The written forms of the files' dates (month names in any letter case).
enum class DateForm {
    DayMonYear,    // DD-MON-YYYY or DDMONYYYY
    DayMonthYear,  // ddmmyyyy
    YearMonthDay,  // yyyymmdd
    DayFirst,      // any day-first form the operator may type: dd-mm-yyyy, dd/mm/yyyy, dd-Mon-yyyy, DDMONYYYY
};
// The date of the text in that form; invalid when it is not one.
QDate fileDate(QStringView text, DateForm form);
// The field as a date, refused when it is not one.
QDate date(const FileLine& l, int field, DateForm form, const QString& what);
// The field as a date that must be the day of the import.
void requireDay(const FileLine& l, int field, DateForm form, const QDate& day, const QString& what);

// Expiry as the contract names write it: two-digit day, month abbreviation in capitals, year.
QString monText(const QDate& d);

// One row in COPY text form.
class CopyRow {
public:
    explicit CopyRow(QByteArray& out) : out_(out) {}
    CopyRow& add(QStringView field);
    CopyRow& add(const QString& field) { return add(QStringView(field)); }
    CopyRow& add(const char* latin1) { return add(QString::fromLatin1(latin1)); }
    CopyRow& add(const QDate& d);
    CopyRow& null() { return add(QStringView()); }
    void end();

private:
    QByteArray& out_;
    bool first_ = true;
};

// Makes the row of a line; false: the line is read but stores no row.
using RowMaker = std::function<bool(const FileLine& line, CopyRow& row)>;

// COPY of the rows that `make` builds from the file's remaining lines, as they are read. A
// refusal of `make` ends the COPY and is thrown on, so none of the rows stay. `lines` counts the
// lines read, which the running count shows. Returns the rows stored.
qint64 copyLines(const FileContext& ctx, const QString& table, const QStringList& columns, LineFile& file,
                 const RowMaker& make, qint64* lines = nullptr);

// Keeps two workstations off the rows of one file: a transaction-scoped hold on (owner, table,
// exchange, day); a held one is refused at once, saying why. Call inside the run's transaction.
void holdImport(const FileContext& ctx, const QString& table, const QString& exchange, const QDate& day);

// Refusal of a file with nothing to import.
[[noreturn]] void refuseEmpty();
// A plain refusal with the title "Validate".
[[noreturn]] void refuse(const QString& text, ui::Icon icon = ui::Icon::Information);

}  // namespace posting
