#pragma once
// Typed closing rates: of the contracts of one index and exchange (rate entry), of the underlying
// symbols at expiry, and of the contracts traded on a day that still have none. A rate nobody
// typed (an empty cell) is never stored; each save replaces or adds its rows in one transaction.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace contracts {

// An expiry as the rate grids show it: 27-Jan-2021, whatever the workstation's language.
QString expiryDisplay(const QDate& d);

// --- Rate entry of contracts ---------------------------------------------------------------

// What a Show lists and an Update replaces: the day's rows of the index and exchange (none
// counting as NFO), and with a symbol only those whose symbol part begins with it. Without an
// exchange, the rows of every exchange.
struct RateFilter {
    QDate date;
    QString index;
    std::optional<QString> exchange;
    QString symbol;  // blanks only: no symbol condition
    bool operator==(const RateFilter&) const = default;
};

struct RateRow {
    QString symbol;
    QDate expiry;
    QString rate;  // empty: nobody typed one
    QString optionType;
    QString strike;
    QString exchange;  // as stored (empty: none); the contract's for a contract without a rate
};

// Deletes the filter's stored rates first when asked; then lists the stored rates of the filter
// by contract name or, when there are none, the contracts of the index (and exchange) expiring
// on or after the date (symbol prefix applied), with no rate and strike 0, type FX with an
// exchange and none without.
QList<RateRow> showRates(const RateFilter& f, bool removeFirst);
// Replaces the filter's stored rates with the rows that carry a rate, each under the filter's
// exchange or, without one, under the exchange it was listed with. Throws std::invalid_argument
// (nothing written) when a rate or strike is not a number.
void updateRates(const RateFilter& f, const QList<RateRow>& rows);
// "FUTSTK ABC 27-Jan-2021" of the future and SLB rows whose typed rate is 0.
QStringList zeroRatedFutures(const QString& index, const QList<RateRow>& rows);

// The question asked before rates of 0 are stored for the listed rows.
QString zeroRatesQuestion(const QStringList& zeroRated);

// --- Underlying closes at expiry -----------------------------------------------------------

struct SymbolRate {
    QString symbol;
    QString rate;  // empty: nobody typed one
};
// Under the exchange's letter: the stored closes of the date, or every distinct symbol of the
// contract master with no rate.
QList<SymbolRate> showSymbolRates(const QDate& date, const QString& exchange, bool removeFirst);
// Replaces the date's closes under the letter with the rows that carry a rate.
void updateSymbolRates(const QDate& date, const QString& exchange, const QList<SymbolRate>& rows);
QStringList zeroRatedSymbols(const QList<SymbolRate>& rows);

// --- Contracts traded without a closing rate -------------------------------------------------

struct MissingRate {
    QString index;
    QString symbol;
    QString expiry;  // dd-mm-yyyy
    QString optionType;
    QString strike;
    QString rate;  // typed by the operator; empty when none
};
// The distinct contracts of the day's SLB and derivative trades on the exchange (none counting
// as NFO) that no price row of the day and exchange covers, ordered by symbol.
QList<MissingRate> contractsWithoutRates(const QDate& date, const QString& exchange);
// Inserts a price row for each row with a typed rate, in one transaction.
void saveMissingRates(const QDate& date, const QString& exchange, const QList<MissingRate>& rows);
// Whether the caller may go on with these contracts still unpriced: only when every one is an
// option (non-zero strike).
bool mayContinue(const QList<MissingRate>& stillMissing);
// The future and SLB rows (strike 0 or a futures/SLB index) whose typed rate is 0.
QStringList zeroRatedMissing(const QList<MissingRate>& rows);

}  // namespace contracts
