#pragma once
// The common error display, the data-dictionary tests, the row-serial sequence, server-exact
// rounding and the server's dates. Each works on the session connection and owner.

#include <QDate>
#include <QString>
#include <exception>
#include <stdexcept>

class QWidget;

namespace common {

// What the report preparation throws when it cannot collect a report's data; the error display
// shows it as a report error whatever its text.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shows the error in hand: a connection lost during an action (saying what became of its work),
// a connection failure, more rows from a subquery than one, a report
// error, or the error's own text. Puts the mouse pointer back to the arrow first.
void ShowDbError(const std::exception& e, QWidget* parent = nullptr);
// The same for an error known only by its text.
void ShowDbError(const QString& errorText, QWidget* parent = nullptr);

// Dictionary tests on the session owner; names are compared exactly (callers pass upper case).
bool TableExists(const QString& table);
bool DbTableExists(const QString& table);
bool ColumnExists(const QString& table, const QString& column);
bool TriggerExists(const QString& trigger);
// The owner is the one passed, not the session's.
bool IndexExists(const QString& index, const QString& owner);
// "Y" or "N", or "C" when the column does not exist.
QString GetColumnNullable(const QString& table, const QString& column);

// The next value of the schema's SYSDBSEQUENCE; every call uses one value up.
qint64 NextSequenceNo();

// Rounding exactly as the server rounds numeric: decimal, halves away from zero, on the value's
// 15-significant-digit text.
double DbRound(double value, int places);
// Throws db::DbError (22003) when the result is outside the 32-bit range.
qint32 DbCeil(double value);
// The value when it has no digit beyond the paise, else cut at the paise plus one paisa
// (away from zero by the sign of the cut-off part).
double RoundUpPaise(double value);

// The server's date (the installation's time zone), and as "dd-MM-yyyy".
QDate GetServerDate();
QString GetServerDateText();
// "dd-mm-yyyy" text read by the server's to_date; throws db::DbError when it is not a date.
QDate ToDbDate(const QString& text);

}  // namespace common
