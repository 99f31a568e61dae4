#pragma once
// Working-day arithmetic on the holiday table: a holiday is any date HOLIDAY lists, whatever the
// row's exchange. Reads the session connection; a database error reaches the caller as db::DbError.

#include <QDate>
#include <QString>

namespace settlement {

// True when HOLIDAY has a row of that date.
bool IsHoliday(const QDate& date);
// The day reached after counting `count` days forward that are neither Saturday, Sunday nor a
// holiday. Sunday 27-10-2019 (a trading Sunday) counts unless it is a holiday. A count of 0 or
// less gives the date itself.
QDate AddWorkingDays(const QDate& date, qint16 count);
// The same counting only Saturday and Sunday out, without the holidays.
QDate AddWeekDays(const QDate& date, qint16 count);
// The nearest earlier date that is neither a Sunday nor a holiday (Saturdays count), as dd-mm-yyyy.
QString PrevWorkingDay(const QDate& date);

}  // namespace settlement
