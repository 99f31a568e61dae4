#pragma once
// The rules every derivative and SLB screen reads contracts and prices by: the contract name, the
// exchange codes and letters, the dates of the exchange files, and the price look-up.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>

#include "platform/db/decimal.h"

namespace contracts {

// Expiry part of a contract name: two-digit day, English month abbreviation in capitals,
// four-digit year ("25MAR2021"), whatever the workstation's language.
QString expiryText(const QDate& expiry);
// Instrument type, symbol and expiry joined without separators ("FUTIDXNIFTY25MAR2021").
QString contractName(const QString& instrumentType, const QString& symbol, const QDate& expiry);

// The parts of a name by position: type = characters 1-6, symbol = 7 to length-9, expiry = the
// last nine. Names shorter than 15 characters give what their positions hold.
struct ContractParts {
    QString instrumentType;
    QString symbol;
    QString expiry;  // DDMONYYYY text
};
ContractParts splitContractName(const QString& name);

// Exchange code of CONTRACTS and FODAILYPRICE: an empty value counts as NFO.
QString exchangeCode(const QString& exchange);
// Exchange letter of FOSYMBOLCLOSPRICE: the first character of the code (N for NFO and for an
// empty code, B for BFO and BSLB, M, S, D).
QString exchangeLetter(const QString& exchange);

// Futures and SLB contracts carry no option type of their own: FX and none are alike.
bool isFutureLike(const QString& instrumentTypeOrName);
// "FF" (NSE contract file) and "XX" (bhavcopy and market-watch files) are the files' codes for
// a contract without option.
QString optionTypeForFuture(const QString& fileOptionType);

// Dates as the exchange files write them: DD-MON-YYYY, DD-MON-YY, DDMONYYYY, "DD MON YYYY",
// DD-MM-YYYY, DD/MM/YYYY (month names in any letter case; two-digit years in this century).
// Invalid when the text is none of these or an impossible day.
QDate readFileDate(const QString& text);
// One written form only: day (one or two digits, or exactly two when dayDigits is 2), month
// abbreviation in any letter case, year of yearDigits digits (two: this century), separated by
// separator or by nothing when it is null. Invalid for any other text.
QDate namedDate(QStringView text, QChar separator, int dayDigits, int yearDigits);

// Year and month of the nearest expiry on or after the day among all contracts; invalid when
// none. Only the year and month of the result matter.
QDate nearMonth(const QSqlDatabase& db, const QString& owner, const QDate& day);

// A position's closing price: the FODAILYPRICE row of the day, name, strike (none = 0), option
// type (FX for futures and SLB on both sides) and exchange (none = NFO); 0 when there is none.
db::Decimal closingPrice(const QSqlDatabase& db, const QString& owner, const QDate& day, const QString& contractName,
                         const db::Decimal& strike, const QString& optionType, const QString& exchange);
// The same rule as a join condition for readers that value many positions at once: price alias
// p (FODAILYPRICE), trade alias t (a trade table with SECURITYNAME, STRIKEPRICE, OPTIONTYPE,
// EXCHANGE), the valuation date given by dateSql. Use with LEFT JOIN and coalesce(p.CLOSPRICE,0).
QString priceJoinCondition(const QString& p, const QString& t, const QString& dateSql);
// The close of an underlying symbol on a day under an exchange's letter; false when none.
bool symbolClose(const QSqlDatabase& db, const QString& owner, const QDate& day, const QString& symbol,
                 const QString& exchange, db::Decimal* close);
// coalesce(LOTSIZE, fallback) of the contract by name, within the exchange when one is given.
db::Decimal lotSize(const QSqlDatabase& db, const QString& owner, const QString& contractName,
                    const QString& exchange, int fallback);

}  // namespace contracts
