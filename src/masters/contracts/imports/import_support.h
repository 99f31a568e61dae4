#pragma once
// What every contract and price import shares: where it writes, how it reports, the checks of
// the file box and the trade date, and the rows it hands to the database in one go.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "masters/contracts/imports/text_lines.h"
#include "platform/db/decimal.h"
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

// One closing price of a contract, as it goes into FODAILYPRICE.
struct PriceRow {
    QDate wdate;
    QString contractName;
    QString strike;      // decimal text; empty = none
    QString close;       // decimal text; empty = none
    QDate expiry;
    QString optionType;  // empty = none
    QString rateOption;  // decimal text; empty = none
};
// COPY of the rows into FODAILYPRICE under the exchange, inside the caller's transaction.
void insertPrices(const ImportContext& ctx, const QString& exchange, const QList<PriceRow>& rows);

// One close of an underlying symbol, as it goes into FOSYMBOLCLOSPRICE.
struct SymbolClose {
    QDate wdate;
    QString symbol;
    QString close;   // decimal text
    QString letter;  // exchange letter; empty = none
};
void insertSymbolCloses(const ImportContext& ctx, const QList<SymbolClose>& rows);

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

// After a load that stopped on rejected lines: the first rejected line and why, read from the
// log in the program folder (empty when the log names none).
QString firstRejectFromLog(const QString& logFile);
// Shows it (title "Validate", warning) when there is one.
void showFirstReject(const ImportContext& ctx, const QString& logFile);

// Field checks of a line (pos counts from 0): each returns the field, trimmed, or throws a
// LineError that names the line and the field.
QString requireText(const TextLine& l, int pos, const QString& what);
QString requireNumber(const TextLine& l, int pos, const QString& what, bool emptyAllowed = false);
QString requireWhole(const TextLine& l, int pos, const QString& what);
// Any form of date the exchange files use.
QDate requireDate(const TextLine& l, int pos, const QString& what);
// One written form only, so that the database reads the staged text the same way.
enum class DateForm {
    DayMonYear,  // dd-Mon-yyyy
    DayMonYY,    // dd-Mon-yy
    Compact,     // DDMONYYYY once blanks and dashes are taken out
};
QDate requireDate(const TextLine& l, int pos, const QString& what, DateForm form);
// A contract name fits its column.
void requireNameFits(const TextLine& l, const QString& name);

// Runs an import's body; a refused line ends it with its message, nothing changed, result -1.
template <typename F>
qint64 guarded(const ImportContext& ctx, F&& body) {
    try {
        return body();
    } catch (const LineError& e) {
        return refuse(ctx, e);
    }
}

// The text the database takes for a decimal.
inline QString decimalText(const db::Decimal& d) { return db::decimalToText(d); }
// A date as COPY takes it; empty for none.
QString isoDate(const QDate& d);

}  // namespace contracts
