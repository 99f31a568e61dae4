#include "masters/settlement/working_days.h"

#include "common/session.h"
#include "platform/db/db.h"

namespace settlement {

namespace {

// The exchange traded on this one Sunday.
const QDate kTradingSunday(2019, 10, 27);

bool isWeekend(const QDate& d) {
    if (d == kTradingSunday) return false;
    return d.dayOfWeek() == Qt::Saturday || d.dayOfWeek() == Qt::Sunday;
}

}  // namespace

bool IsHoliday(const QDate& date) {
    const auto& s = common::session();
    return db::exists(s.Con1, QStringLiteral("SELECT 1 FROM %1 WHERE HDATE = ?").arg(s.table("HOLIDAY")), {date});
}

QDate AddWorkingDays(const QDate& date, qint16 count) {
    QDate d = date;
    for (int left = count; left > 0;) {
        d = d.addDays(1);
        if (!isWeekend(d) && !IsHoliday(d)) --left;
    }
    return d;
}

QDate AddWeekDays(const QDate& date, qint16 count) {
    QDate d = date;
    for (int left = count; left > 0;) {
        d = d.addDays(1);
        if (d.dayOfWeek() != Qt::Saturday && d.dayOfWeek() != Qt::Sunday) --left;
    }
    return d;
}

QString PrevWorkingDay(const QDate& date) {
    QDate d = date.addDays(-1);
    while (d.dayOfWeek() == Qt::Sunday || IsHoliday(d)) d = d.addDays(-1);
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

}  // namespace settlement
