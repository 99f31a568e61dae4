#pragma once
// The set-based slab brokerage of a client's day: groups of the client's trades, one normal slab
// per group (by symbol first, then by instrument type), and one UPDATE per group that prices its
// rows still waiting for brokerage.

#include <QString>

#include "platform/db/decimal.h"

namespace brokerage {

// Prices the unpriced rows (BROKRECAL empty) of one client's day in SLBTRNMAST, of one instrument
// type and, when symbol is not empty, one symbol: minimumKind "Value" is a minimum per unit, any
// other a minimum per lot (with the floor per unit); strikeAddend is "STRIKEPRICE" or "0";
// places are the client's BROKUPTODEC; signFlag the client's FOBROKFLAG ("P" pays the client,
// "N" charges nothing, anything else charges). Then, when the exchange's member flag is "Y",
// caps the client's unposted option rows of the day.
void UpdateSlbBrokerage(const QString& tradeDate, const QString& client, const QString& symbol, const QString& minimumKind,
                        const db::Decimal& percentage, const db::Decimal& minimum, const QString& strikeAddend, int places,
                        int lotSize, const QString& instrumentType, const db::Decimal& floor, const QString& exchange,
                        const QString& signFlag);

// The client's day: strikeFlag "Y" adds the strike price; instrumentType empty for all; an empty
// exchange becomes "NFO" in the caller's text.
void CalcSetBasedBrokerage(const QString& client, const QString& tradeDate, const QString& strikeFlag,
                           const QString& instrumentType, QString& exchange);

}  // namespace brokerage
