#pragma once
// The trade brokerage calculator and the expiry-day calculator: each prices its rows with one
// UPDATE over the day, every row's slab picked in the level order of the calculator (within a
// level the slab stored last), with the database's rounding (round), the program's rounding
// (round_half_even) and the rounding up to the paisa where the rules name them.

#include <QDate>
#include <QString>
#include <QStringList>

namespace brokerage {

// Prices one client's trades of one day in `table` (the trade book or a staging table of the same
// columns): tradeDate "dd-mm-yyyy"; strikeFlag "Y" adds the strike price to the price;
// instrumentType empty for all; an empty exchange prices nothing.
void CalcTradeBrokerage(const QString& table, const QString& client, const QString& tradeDate, const QString& strikeFlag,
                        const QString& instrumentType, const QString& exchange);

// Brokerage at import: every client of `table`'s rows not yet transferred (IMP_FLAG null) that
// PARTYMST holds, priced as CalcTradeBrokerage prices one client of the day (every instrument
// type), each with its own strike/premium flag (its BROK_STRIKEPREM, else PARA's, else "N"), in
// one statement. Returns the number of clients priced.
int CalcImportBrokerage(const QString& table, const QDate& day, const QString& exchange);

// The same pricing for every client of a day that the normal recalculation selects: clients with
// unposted trades still to be charged and a client row on the exchange, less the clients under a
// lot or order scheme that day, less the clearing member unless its own brokerage flag is "P".
struct NormalSelection {
    QDate day;
    QString exchange;
    QString client;          // empty: every client
    QString instrumentType;  // empty: every type
    QString symbol;          // empty: every symbol
    QString clearingMember;  // the exchange's FOCMID, empty when none
    bool clearingMemberPays = false;  // its own brokerage flag is "P"
    QString exchangeStrikePrem;       // BROK_STRIKEPREM of the exchange's parameter row
};
void priceNormalDay(const QString& table, const NormalSelection& s);

// The normal recalculation of one day of SLBTRNMAST in one statement that writes each row of the day
// (of the selected client) once: its lot count, the reset of the unposted open rows within the
// narrowing, the zeroing of clients whose slabs charge nothing (unless chargeZeroSlabs), the
// pricing of priceNormalDay; then the day's trade summary inserted from the rows as written (the
// caller deletes the old one first). Nothing is written when an open trade's contract is missing
// from the contract master or expired; the outcome says so.
struct NormalDayOutcome {
    bool contractsMissing = false;
    QStringList unpriced;  // clients of the day with open rows still without brokerage, sorted
};
NormalDayOutcome recalculateNormalDay(const NormalSelection& s, bool chargeZeroSlabs);

// Prices one client's closing, exercise and assignment rows of an expiry day from the option-
// expiry rates. A row that cannot be priced (its contract missing, no strike price to add, an
// empty rate on the common slab, a lot size of 0) stops the call before anything is written; the
// error names the row: "<error> at Client:<client>:<serial>".
void CalcExpiryBrokerage(const QString& table, const QString& client, const QString& day, bool strikeFlag,
                         const QString& zeroPriceFlag, const QString& exchange);

}  // namespace brokerage
