#pragma once
// The settlement schedule (SETTFILE), its stations (STNMAST) and types (SETTLETYPE) as the
// schedule, type, query and printing windows read and write them. Everything works on the session
// connection; database errors reach the caller as db::DbError.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace settlement {

struct Station {
    QString code;
    QString name;
};

// The SLB stations S and L (distinct code and name), in the order the server returns them.
QList<Station> SlbStations();
// The SLB stations ordered by code descending (S before L).
QList<Station> SlbStationsByCodeDesc();
// The code of a station name, empty when none; the name of a code, empty when none.
QString StationCode(const QString& name);
QString StationName(const QString& code);

// The descriptions of a station's types.
QStringList TypeDescriptions(const QString& station);
// The type letter of a station's description; empty when none.
QString TypeLetter(const QString& station, const QString& description);
// The description of a type letter, the preferred station's first, else any station's; empty when none.
QString TypeDescriptionOfLetter(const QString& letter, const QString& preferredStation);
// The pay-in gap of a station's description (2 when the column is empty); none without such a row.
std::optional<int> PayinGap(const QString& station, const QString& description);

// The five dates the schedule window proposes for a period's first day.
struct ProposedDates {
    QDate to;
    std::optional<QDate> payin;  // also pay-out and both delivery dates; none when the type is unknown
};
ProposedDates ProposeDates(const QString& station, const QString& description, const QDate& periodFrom);

// One settlement of the schedule.
struct Settlement {
    QString settNo;
    QDate periodFrom, periodTo, payinDate, payoutDate, delvInDate, delvOutDate;  // invalid: empty
    QString nseSettNo;
};

// A "To" typed after the proposal can pass its pay-in date, which the save refuses. Then the
// pay-in gap is counted from "To" instead, and each of the four later dates that is empty or
// before that day takes it (later ones typed by the operator stay). None when the pay-in date stands, when "To" is
// before "Period From" (the order check answers that) or when the type is unknown.
std::optional<Settlement> ProposeFromPeriodTo(const QString& station, const QString& description, const Settlement& s);

// The first row of a settlement number, none when the number has no row.
std::optional<Settlement> FindSettlement(const QString& settNo);

enum class SaveResult { Inserted, Updated };
// Replaces the dates and exchange number of every row of the number, or inserts one row.
SaveResult SaveSettlement(const Settlement& s);

// The trade table that carries the settlement number (TRNMAST, SLBTRNMAST, SLBCTRNMAST), or empty.
QString TradeTableUsing(const QString& settNo);
// Deletes every row of the number; returns how many.
int DeleteSettlement(const QString& settNo);

// The date-order checks of the save; empty dates are not compared. Returns the message to show
// and the field to put the focus in, or an empty message when the order is right.
enum class DateField { PeriodFrom, PeriodTo, Payin, Payout, DelvIn, DelvOut };
struct DateOrderProblem {
    QString message;
    DateField focus = DateField::PeriodTo;
};
std::optional<DateOrderProblem> CheckSaveDateOrder(const Settlement& s);

// Rows of the query window: settlement number and four dates as dd-mm-yyyy.
// With a prefix: the numbers beginning with it, newest period first; without: every settlement.
QList<QStringList> ListSettlements(const QString& prefix, bool newestFirst = true);

}  // namespace settlement
