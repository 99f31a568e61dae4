#pragma once
// The printed settlement schedule: the settlements of one station (optionally one type) whose
// period lies inside a date range, with the station, the type entry and the range on every page.

#include <QDate>
#include <QString>
#include <QStringList>

#include "common/output/report_output.h"

namespace settlement {

// The type entries of a station: "description-letter" for each type, then "ALL".
QStringList PrintTypeEntries(const QString& station);
// The type letter of an entry: empty for "ALL" or an empty entry, else the second of the pieces
// the "-" characters cut it into.
QString PrintTypeLetter(const QString& typeEntry);

struct SchedulePrint {
    QString stationName;
    QString stationCode;
    QString typeEntry;
    QString dateFrom, dateTo;  // dd-mm-yyyy as typed
};

// The report of the schedule, ready for the viewer, ExportReport and DosPrint.
common::ReportRequest SchedulePrintRequest(const SchedulePrint& p);

}  // namespace settlement
