#pragma once
// What every contract and price import shares: where it writes, how it reports, the checks of
// the file box, the trade date and the fields of a line, the rows it streams into the database
// as the lines are read, and the bulk loader's run into a staging table.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "common/output/sql_loader.h"
#include "common/refusal.h"
#include "masters/contracts/imports/text_lines.h"
#include "platform/db/decimal.h"
#include "platform/loader/loader.h"
#include "platform/ui/messages.h"

class QWidget;

namespace contracts {

// The connection and schema an import writes to, the window that owns its messages, and the
// running count it shows (the window's record box).
struct ImportContext {
    QSqlDatabase db;
    QString owner;
    QWidget* parent = nullptr;
    std::function<void(qint64)> progress;
    // Set by a window: a refusal is thrown to the window's action boundary, which shows it once the
    // window takes input again, so that the focus can go to its control (the file box for a
    // refused file name). Otherwise the import shows it and returns -1.
    bool windowShowsRefusals = false;
    QWidget* fileBox = nullptr;
    void show(qint64 n) const {
        if (progress) progress(n);
    }
    QString table(const QString& name) const { return owner + QLatin1Char('.') + name; }
};

// The session's connection and owner.
ImportContext sessionContext(QWidget* parent = nullptr);

// The file dialog's filter of the import windows.
inline const QString kExchangeFileFilter = QStringLiteral("Comma Files (*.csv);;Text files (*.txt);;All files (*.*)");

// True when the box names an existing file.
bool fileExists(const QString& path);
// The box's "dd-mm-yyyy" text as a date; invalid when it is not one.
QDate boxDate(const QString& text);

// Shows the refusal and returns -1, the "nothing imported" result (or throws it to the window).
qint64 refuse(const ImportContext& ctx, const common::Refusal& r);
// A refused line (title "Validate", warning).
qint64 refuse(const ImportContext& ctx, const LineError& e);
// The file held nothing to import (nothing changed).
qint64 refuseEmpty(const ImportContext& ctx);
// A plain refusal with the system's own text; focus: the control that takes the focus afterwards.
qint64 refuseWith(const ImportContext& ctx, const QString& title, const QString& text, ui::Icon icon, QWidget* focus = nullptr);

// Field checks of a line (pos counts from 0): each returns the field, trimmed, or throws a
// LineError that names the line and the field. Numbers are checked as text and passed on as
// the text the database reads (a view into the line).
QString requireText(const TextLine& l, int pos, const QString& what);
// maxIntegerDigits: the digits before the point that the column takes (0: no limit).
QStringView requireNumber(const TextLine& l, int pos, const QString& what, bool emptyAllowed = false, int maxIntegerDigits = 0);
// A whole number of at most maxDigits significant digits.
QStringView requireWhole(const TextLine& l, int pos, const QString& what, int maxDigits);
// Any form of date the exchange files use.
QDate requireDate(const TextLine& l, int pos, const QString& what);
// One written form only, so that the database reads the staged text the same way.
enum class DateForm {
    DayMonYear,  // dd-Mon-yyyy
    DayMonYY,    // dd-Mon-yy
    Compact,     // DDMONYYYY once blanks and dashes are taken out
};
QDate requireDate(const TextLine& l, int pos, const QString& what, DateForm form);
// A part of a contract name (instrument type, symbol): trimmed, or with every blank removed;
// refused when it holds a quote or a backslash, or when it is empty and required.
enum class Blanks { Trimmed, Removed };
QString namePart(const TextLine& l, int pos, const QString& what, Blanks blanks = Blanks::Trimmed, bool required = false);
// The same, trimmed, as a view into the line.
QStringView namePartView(const TextLine& l, int pos, const QString& what, bool required = false);
// An instrument type of a contract: a name part of six characters, in capitals (the names are
// taken apart by position).
QString instrumentType(const TextLine& l, int pos, Blanks blanks = Blanks::Trimmed);
// The same, trimmed, as a view into the line, as the file writes it.
QStringView instrumentTypeView(const TextLine& l, int pos);
// An option type: a name part of at most two characters.
QString optionType(const TextLine& l, int pos, Blanks blanks);
// A contract name fits its column.
void requireNameFits(const TextLine& l, const QString& name);
// The number a field begins with, as text ("0" when none), refused when it has more digits before
// the point than the column takes.
QString leadingField(const TextLine& l, int pos, const QString& what, int maxIntegerDigits);

// Runs an import's body; a refused line or file ends it with its message, nothing changed,
// result -1.
template <typename F>
qint64 refusing(const ImportContext& ctx, F&& body) {
    try {
        return body();
    } catch (const LineError& e) {
        return refuse(ctx, e);
    } catch (const common::Refusal& e) {
        return refuse(ctx, e);
    }
}

// COPY of the rows that next gives, as they come (next returns false at the end). A LineError
// or Refusal that next throws ends the COPY, so none of its rows stay, and is thrown on.
// Returns the number of rows.
using NextRow = std::function<bool(QStringList& row)>;
qint64 streamRows(const ImportContext& ctx, const QString& table, const QStringList& columns, const NextRow& next);

// A temporary table of this session for the rows of one import, dropped when it goes out of
// scope (also when the import ends on an error).
class WorkTable {
public:
    WorkTable(const ImportContext& ctx, const QString& name, const QString& columns);
    ~WorkTable();
    WorkTable(const WorkTable&) = delete;
    WorkTable& operator=(const WorkTable&) = delete;

private:
    QSqlDatabase db_;
    QString name_;
};

// The text the database takes for a decimal.
inline QString decimalText(const db::Decimal& d) { return db::decimalToText(d); }
// A date as COPY takes it; empty for none.
QString isoDate(const QDate& d);

// Number of FODAILYPRICE rows of the day and exchange (none = NFO).
qint64 dailyPriceCount(const ImportContext& ctx, const QDate& day, const QString& exchange);
// Deletes them; returns how many.
int deleteDailyPrices(const ImportContext& ctx, const QDate& day, const QString& exchange);
// Number / deletion of the FOSYMBOLCLOSPRICE rows of the day under a letter (none = N).
qint64 symbolCloseCount(const ImportContext& ctx, const QDate& day, const QString& letter);
int deleteSymbolCloses(const ImportContext& ctx, const QDate& day, const QString& letter);

// One bulk load of a file into its staging table: the control file and log of the program
// folder keep the names the operator knows; only the columns that the statements after the
// load read are staged, the other fields of the file are fillers that only the line check sees.
struct StagingSpec {
    QString table{};        // "CON_LOADER"
    QString controlFile{};  // "CON_Loader.sql"
    QString logFile{};      // "CON_Loader.log"
    QList<loader::Field> fields{};  // every field of the file, in file order
    QStringList read{};             // the columns read after the load, or whose type must accept the value
    int rowsPerCommit = 100;
    loader::When when{};
};

using LineCheck = std::function<void(const TextLine&)>;
// The loader's hook that gives each record to the check and stages it as it stands.
loader::RecordHook checking(LineCheck check);

// Fields of a control file by column name, each trimmed.
QList<loader::Field> trimmedFields(std::initializer_list<const char*> columns);
// The 21 fields of the NSE contract file F_CN01, as its control files name them.
QList<loader::Field> fCn01Fields();

// Holds the staging table for the length of an import and loads it. The run's outcome is the
// loader's own result, never a file that another run may have written.
class StagingLoad {
public:
    StagingLoad(const ImportContext& ctx, StagingSpec spec);
    // Loads the file, check accepting each record as the loader reads it (a LineError or Refusal
    // that check throws ends the load with nothing staged and is thrown on). The first record
    // that does not fit its columns ends the load too. Returns the number of records loaded, or
    // -1 when the table is busy or the loader rejected a record (the reason shown).
    qint64 load(const QString& dataFile, const LineCheck& check);
    // The same with a hook of the loader's own kind, which may also rewrite the staged fields.
    qint64 load(const QString& dataFile, const loader::RecordHook& hook);

private:
    const ImportContext& ctx_;
    StagingSpec spec_;
    // Held for the length of the import: nobody else's load can empty the table between the
    // load and the statements that read it.
    common::StagingLock hold_;
};

}  // namespace contracts
