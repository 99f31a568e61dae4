#pragma once
// What the brokerage calculators share: the session's connection and tables, the trade table a
// caller names (checked in the dictionary and quoted), the exchange's parameter values the
// calculators read, and the SQL pieces every statement of the engine repeats.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "platform/db/decimal.h"

namespace brokerage {

QSqlDatabase con();
// owner.NAME of a table of the session's schema, quoted.
QString tbl(const char* name);
// The trade table named by a caller: refused unless the schema holds it.
QString tradeTable(const QString& name);
// Replaces "{o}" by the owner and "{NAME}" by tbl("NAME") for the names listed.
QString sqlText(QString text);

// An empty exchange means NFO.
QString exchangeOf(const QString& exchange);
// "dd-mm-yyyy" as the calculators receive it; throws db::DbError when it is not a date.
QDate dayOf(const QString& text);

// The exchange's parameter values (PARA / PARAMETERS for NFO, the _FIXES rows otherwise).
struct ExchangeValues {
    QString strikePrem;     // BROK_STRIKEPREM as stored
    QString clearingMember; // FOCMID
    bool hasParameters = false;  // a PARAMETERS(_FIXES) row exists
    QString netRateRound;   // FO_NETRATERND, "N" when empty
    QString brokOnIntExAs;  // BROKONINTEXAS, "Y" when empty
};
// Throws db::DbError when the exchange has no PARA(_FIXES) row.
ExchangeValues exchangeValues(const QString& exchange);

// The option cap of the trade calculator: loads the exchange's parameters (as the program-wide
// values) and tells whether the cap applies to trades of the day (member flag "Y" and on or after
// the premium-strike date).
bool memberCapApplies(QString exchange, const QDate& day);
// The cap of the same-day calculator: the premium-strike date alone.
bool strikeDateCapApplies(QString exchange, const QDate& day);

// Text of a decimal bound as a numeric value.
inline QString numText(const db::Decimal& d) { return db::decimalToText(d); }

// Status condition of the rows the calculators price (on the alias given).
QString openStatus(const QString& alias);

// A scheme client on a day, over SCHEMEMST as sc joined to the client's PARTYMST row as m: a row of
// one of the schemes covering the day and the client's own date of that scheme (BSE derivatives
// for BFOLOT, else derivatives; empty counts as 31-12-2050) on or before it. The slab
// recalculation leaves out whom the scheme run charges by this one rule. schemes and day are SQL
// expressions (bound values).
QString schemeCovers(const QString& schemes, const QString& day);

// A write that met fewer rows than it read (another session changed or removed some in between,
// so they would be left unwritten): throws db::DbError 40001 with the count, so that the run
// rolls back instead of leaving those rows behind.
void requireAllWritten(qint64 read, qint64 written, const QString& sql);

}  // namespace brokerage
