#pragma once
// The settlement types of a station (SETTLETYPE), keyed by station code and type letter.
// Database errors reach the caller as db::DbError.

#include <QList>
#include <QString>
#include <optional>

namespace settlement {

struct SettType {
    QString station;
    QString type;
    QString description;
    QString toGap, payinGap, payoutGap;  // numbers the window has checked; empty stores no value
    bool brokerageApplied = true;        // DELVBROKAPPLIED "Y"
};

// The station code of the parameter row; "N" when it is empty or there is no row.
QString ParameterStationCode();

std::optional<SettType> FindSettType(const QString& station, const QString& type);
// Every type of a station, in the order the server returns them.
QList<SettType> ListSettTypes(const QString& station);
// Inserts or updates the row of station and letter.
void SaveSettType(const SettType& t);
// Returns the rows deleted.
int DeleteSettType(const QString& station, const QString& type);

}  // namespace settlement
