#pragma once
// The capital-market brokerage slabs (SLABMAST) of one client and station: six cells (three market
// kinds by jobbing and delivery) sharing the station's date ranges, with the change log
// SLABMAST_LOG. Only the stations "N" and "B" have slab kinds.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace brokerage {

inline const QString kCapitalFirstRange = QStringLiteral("01-04-2000-31-12-2050");
constexpr int kCells = 6;

// SLB_STN of a cell (1 to 6) for the station; refuses a station other than "N" and "B".
QString cellStation(const QString& station, int cell);
// "NN" in the jobbing column, "DL" in the delivery column.
QString cellKind(int cell);
bool hasCapitalSlabs(const QString& station);
inline const QString kNoCapitalSlabs = QStringLiteral("No brokerage slabs are kept for this exchange.");

// The station's ranges of the client, by first day; kCapitalFirstRange alone when there is none.
QStringList capitalRanges(const QString& client, const QString& station);

struct Cell {
    QString fixed, min;
};
using Cells = std::array<Cell, kCells>;

struct CapitalRange {
    Cells cells;
    std::array<bool, kCells> found{};
};
CapitalRange capitalRange(const QString& client, const QString& station, const QString& rangeText);

// "N": the new from-date (the selected first day plus one), or Refusal "Latest Date Range Must Be
// Selected" (title "Error").
QString proposeCapitalRange(const QString& client, const QString& station, const QString& rangeText);
// The new from-date when it is left: empty or after the selected first day passes; otherwise the
// window's message "Date Must be greater than <first day>".
std::optional<QString> newFromFault(const QString& rangeText, const QString& newFrom);

struct CapitalEntry {
    QString stationName;  // the exchange list's text
    QString station;      // its STN_CODE
    QString client;
    QString rangeText;
    QString newFrom, newTo;
    Cells cells;
};

// The first failing save check: which field it names and the message (title "Validate").
struct CapitalFault {
    enum Field { Exchange, Client, Range, CellMin, NewFrom } field;
    int cell = 0;  // 1 to 6 for CellMin
    QString text;
};
std::optional<CapitalFault> checkCapital(const CapitalEntry& e);

// The checks (a fault refuses), the user's rights, then the save in one transaction, committed
// before it returns: the selected range is replaced, or a new range closes it on the day before.
// Each row written is logged "ADD" or "CHANGE" (the cell had a row in the selected range), each
// cell removed from the range "DELETE".
void saveCapital(const CapitalEntry& e);
inline const QString kCapitalSaved = QStringLiteral("Brokerage Saved Successfully");

}  // namespace brokerage
