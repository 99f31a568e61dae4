#pragma once
// The bulk loader of comma-separated exchange files into staging tables: a control file says
// what to read and where it goes, the rows go in through COPY, and a log with the summary lines
// ("Total logical records rejected:" and the counts) tells the caller and the operator how it went.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <stdexcept>

namespace loader {

struct LoaderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Field {
    QString column;
    bool trimmed = true;  // blanks around the value removed
    // Read and given to the record hook, never staged (written "NAME FILLER"; its blanks are
    // always removed, and the table need not have such a column).
    bool filler = false;
};

// A heading line to skip: the record is loaded only when characters [start, end] (1-based) differ
// from the text.
struct When {
    int start = 0;
    int end = 0;
    QString text;
    bool isSet() const { return start > 0; }
};

struct Control {
    int rowsPerCommit = 100;
    QString dataFile;
    QString table;  // OWNER.TABLE
    When when;
    QList<Field> fields;
};

// The control file's lines, and back. parseControl throws LoaderError on a text it cannot read.
QStringList controlText(const Control& c);
Control parseControl(const QStringList& lines);

// The fields of one line: comma separated, optionally enclosed in double quotes (a doubled quote
// inside stands for one).
QStringList splitLine(const QString& line);

// A line that was not loaded, as the log lists it.
struct Rejected {
    qint64 record = 0;  // its number in the data file, from 1; 0: no line was rejected
    QString text;       // the line as read, without its end
    QString heading;    // "Record 2: Rejected - Error on table OWNER.TABLE, column QTY."
    QString reason;     // the log's next line: why ("invalid number \"12x\"")
    int field = -1;     // the control's field at fault, from 0; -1 when the record hook refused it
};

struct Result {
    qint64 read = 0;       // logical records read
    qint64 loaded = 0;
    qint64 rejected = 0;   // did not fit their column's type or width
    qint64 discarded = 0;  // failed the WHEN clause
    qint64 allNull = 0;    // blank lines
    bool completed = false;  // false: the load stopped (file unreadable, database error); a stop at the first reject completes
    QString error;
    Rejected firstReject;
};

// Called for every record that the WHEN clause keeps and that is not blank, with its number in the
// data file and its fields as the control names them (fewer when the line is shorter): quotes
// read, blanks removed where the field is trimmed, before any type check. Returns empty to accept
// the record, or why it is rejected. It may point a field at text of its own, which must stay
// valid until the hook is called again or the load ends; the field is then checked as text. An
// exception it throws ends the load: the COPY is cancelled, nothing is staged, the log is
// written, and the exception reaches the caller of load().
using RecordHook = std::function<QString(qint64 record, QList<QStringView>& fields)>;

struct Options {
    RecordHook onRecord;
    // The first rejected record cancels the COPY: nothing is staged, and the result counts the
    // records read up to it and the one rejected.
    bool stopAtFirstReject = false;
    // When set, each loaded record's number in the data file (as the hook and the log count it)
    // goes into this column of the table too, so that the rows keep the file's order.
    QString recordColumn;
};

// Loads the data file into the table as the control says (the table is emptied first) and writes
// the log. Lines that do not fit are rejected and listed in the log; the others load. Never
// throws for the data: every outcome is in the result and the log (only the hook's own
// exceptions and a lost connection's database error pass through, after the log is written).
Result load(const QSqlDatabase& db, const Control& c, const QString& controlPath, const QString& logPath,
            const Options& options = {});

// The rejected count of a log: the whole number after "Total logical records rejected:", or -1
// when the log has no such line (or cannot be read).
qint64 rejectedFromLog(const QString& logPath);

}  // namespace loader
