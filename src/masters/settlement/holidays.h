#pragma once
// Trading holidays (HOLIDAY), the holiday file, the series master (SERIES) and the reverse
// settlement numbers (REV_SETTNO). Database errors reach the caller as db::DbError.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace settlement {

// The reason of the first holiday row of the date (any exchange); none when the date has no row.
std::optional<QString> HolidayReason(const QDate& date);

enum class HolidaySave { Added, AlreadyExists };
// Adds the date as an SLB holiday unless the date already has an SLB row.
HolidaySave SaveHoliday(const QDate& date, const QString& reason);
// Deletes the SLB holidays of the date with that reason (an empty reason matches a row without
// one); returns how many.
int DeleteHoliday(const QDate& date, const QString& reason);

struct HolidayRow {
    QDate date;
    QString reason;
    QString exchange;
};
// Every holiday row, in the order the server returns them.
QList<HolidayRow> ListHolidays();

// The holiday file: a header "ORLEND,NSE HOLIDAY FILE[,...]", then date,reason[,...] per line.
struct HolidayFileCheck {
    bool validHeader = false;
    QList<HolidayRow> rows;  // exchange empty
    QString error;           // a line that cannot be read (nothing is imported then)
};
HolidayFileCheck CheckHolidayFile(const QStringList& lines);
// In one transaction: every row of each imported date is replaced by the imported one.
void ApplyHolidays(const QList<HolidayRow>& rows);

struct SeriesRow {
    QString series, nearMonth, farMonth;
    QDate expiry;  // invalid: none
};
std::optional<SeriesRow> FindSeries(const QString& series);
// true when the series was added, false when an existing one was updated.
bool SaveSeries(const SeriesRow& row);
// Ordered by near month.
QList<SeriesRow> ListSeries();

struct RevSettRow {
    QString type;
    QDate expiry;
    QString nseSettNo;
};
// The first row of a series type; none when the type has no row.
std::optional<RevSettRow> FindRevSettByType(const QString& type);
// Updates the row of the exchange number, or inserts one; true when inserted. A number for a type
// and expiry that has another replaces it; a number without the digits of its settlement, or one
// that would give a type and expiry a second row, is refused (common::Refusal).
bool SaveRevSett(const RevSettRow& row);
QList<RevSettRow> ListRevSett();

}  // namespace settlement
