#pragma once
// The brokerage of one trade line while it is typed: a percentage of the price (plus the strike
// for clients so marked) with a minimum per unit, from the first matching slab of the client or
// of the common default client ZZZZZZ; options capped, from the exchange's cap date on, at the
// higher of 2.5 % of the premium and 100 per lot. Reads only; the result goes into the line.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "trades/entry/trade_lines.h"

namespace trades::entry {

struct LineBrokerageInput {
    QString exchange;       // slabs of this exchange (empty is NFO)
    QString clientCode;
    QDate tradeDate;
    QString strikeFlag;     // the client's BROK_STRIKEPREM: "Y" adds the strike to the base price
};

// Writes columns 10, 11 (by the client's FOBROKFLAG, "C" when empty; neither for a flag other
// than "C", "P" and "N"), 17 (when a slab matched), 18 and 19 of the line; a capped line's column
// 18 is the capped total over the signed quantity. An option contract without a lot size throws
// common::Refusal naming the contract and leaves the line as it was.
void calcLineBrokerage(const QSqlDatabase& db, const QString& owner, const LineBrokerageInput& in, TradeLine& line);

// The client's BROK_STRIKEPREM ("N" when null); empty when the client has no row.
QString strikePremiumFlag(const QSqlDatabase& db, const QString& owner, const QString& clientCode);

}  // namespace trades::entry
