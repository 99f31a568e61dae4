#pragma once
// The settlement number: station letter, type letter and up to four characters of number.

#include <QString>

namespace settlement {

// The exchange whose SLB calendar file is read.
enum class CalendarExchange { Nse, Bse };

struct SettNoParts {
    QString station;  // character 1
    QString type;     // character 2
    QString number;   // characters 3 to 6
};

// Station, type and number joined; no check of their lengths.
QString ComposeSettNo(const QString& station, const QString& type, const QString& number);
// Taken apart by position.
SettNoParts SplitSettNo(const QString& settNo);

// The two letters a calendar-file code gives under an exchange: NSE Q -> SQ, N and L -> SL;
// BSE SLA, SLB, SLR -> LA, LB, LR. Empty for any other code (compared exactly).
QString CalendarPrefix(CalendarExchange exchange, const QString& code);
// The prefix followed by the last four characters of the exchange's number (all of it when
// shorter); empty when the code is not one of the exchange's.
QString CalendarSettNo(CalendarExchange exchange, const QString& code, const QString& exchangeSettNo);

// The schedule number of a reverse settlement: "SR" and the last four characters of its number.
QString ReverseSettNo(const QString& exchangeSettNo);

}  // namespace settlement
