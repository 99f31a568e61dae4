#pragma once
// The SLB settlement calendar files of NSE and BSE: a header line, then one settlement per line
// (type code, exchange settlement number, period from, period to, pay-in, pay-out, ...).
// The whole file is checked before anything is written; the rows are then written in one
// transaction, so a refused or failed import leaves the schedule as it was.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "masters/settlement/settlement_number.h"

namespace settlement {

struct CalendarRecord {
    int lineNo = 0;  // 1 is the header
    QString settNo;
    QString nseSettNo;
    QDate periodFrom, periodTo, payinDate, payoutDate;
};

struct CalendarCheck {
    QList<CalendarRecord> records;  // the accepted lines, in file order
    QString error;                  // empty when the file can be imported
};

// The header is discarded whatever it holds; blank lines and lines with another exchange's code
// are passed over; lines whose period starts before the start date are skipped. A line with one
// of the exchange's codes must carry six fields with four dates, and the start date must be one.
CalendarCheck CheckCalendarFile(const QStringList& lines, CalendarExchange exchange, const QDate& startDate);

struct CalendarImportResult {
    int inserted = 0;
    int updated = 0;
};

// Writes the records in one transaction: a settlement number already in the schedule gets the
// imported columns (exchange number, period, pay-in, pay-out) and keeps its delivery dates; a new
// number is inserted. A later record of the same number wins. Throws db::DbError (nothing written).
CalendarImportResult ApplyCalendar(const QList<CalendarRecord>& records);

}  // namespace settlement
