#pragma once
// What every contract and price import shares: where it writes, how it reports, the checks of
// the file box, the trade date and the fields of a line, the rows it streams into the database
// as the lines are read, and the bulk loader's run into a staging table.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>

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
    void show(qint64 n) const {
        if (progress) progress(n);
    }
    QString table(const QString& name) const { return owner + QLatin1Char('.') + name; }
};

// The session's connection and owner.
ImportContext sessionContext(QWidget* parent = nullptr);

// True when the box names an existing file.
bool fileExists(const QString& path);
// The box's "dd-mm-yyyy" text as a date; invalid when it is not one.
QDate boxDate(const QString& text);

// Shows a refused line (title "Validate", warning) and returns -1, the "nothing imported" result.
qint64 refuse(const ImportContext& ctx, const LineError& e);
// Shows that the file held nothing to import (nothing changed) and returns -1.
qint64 refuseEmpty(const ImportContext& ctx);
// Shows a plain refusal with the system's own text and returns -1.
qint64 refuseWith(const ImportContext& ctx, const QString& title, const QString& text, ui::Icon icon);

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
// An instrument type of a contract: a name part of six characters, in capitals (the names are
// taken apart by position).
QString instrumentType(const TextLine& l, int pos, Blanks blanks = Blanks::Trimmed);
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
qint64 guarded(const ImportContext& ctx, F&& body) {
    try {
        return body();
    } catch (const LineError& e) {
        return refuse(ctx, e);
    } catch (const Refusal& e) {
        return refuseWith(ctx, e.title, e.text, e.icon);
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

// The loader's staging tables are shared by every workstation of a schema: while an import holds
// this, nobody else's load can empty the table between the load and the copy out of it.
class StagingHold {
public:
    StagingHold(const ImportContext& ctx, const QString& table);
    ~StagingHold();
    StagingHold(const StagingHold&) = delete;
    StagingHold& operator=(const StagingHold&) = delete;
    bool held() const { return held_; }

private:
    QSqlDatabase db_;
    QVariantList key_;
    bool held_ = false;
};

// One bulk load of a file into its staging table: the control file and log of the program
// folder keep the names the operator knows; only the columns that the statements after the
// load read are staged.
struct StagingSpec {
    QString table{};        // "CON_LOADER"
    QString controlFile{};  // "CON_Loader.sql"
    QString logFile{};      // "CON_Loader.log"
    QList<loader::Field> fields{};  // every field of the file, in file order
    QStringList read{};             // the columns read after the load
    int rowsPerCommit = 100;
    loader::When when{};
};

using LineCheck = std::function<void(const TextLine&)>;

// Fields of a control file by column name, each trimmed.
QList<loader::Field> trimmedFields(std::initializer_list<const char*> columns);
// The 21 fields of the NSE contract file F_CN01, as its control files name them.
QList<loader::Field> fCn01Fields();

// Holds the staging table for the length of an import and loads it. The run's outcome is the
// loader's own result, never a file that another run may have written.
class StagingLoad {
public:
    StagingLoad(const ImportContext& ctx, StagingSpec spec);
    // Loads the file after check has accepted each of its lines (a LineError or Refusal that
    // check throws ends the import with nothing loaded). Returns the number of records loaded,
    // or -1 when the table is busy or the loader rejected records (the reason shown).
    qint64 load(const QString& dataFile, const LineCheck& check);

private:
    const ImportContext& ctx_;
    StagingSpec spec_;
    StagingHold hold_;
};

}  // namespace contracts
