#pragma once
// Same-day trades: a client's buys and sells of one contract on one day matched in serial order
// (the matched quantity flagged "SD", the rest "NN", a straddling trade cut in two), and the
// same-day brokerage of the matched legs from the client's "SD" slabs.

#include <QString>

namespace brokerage {

// Flags one group of SLBTRNMAST (trade date "dd-mm-yyyy", client, contract, option type, strike)
// on the exchange. The flags of the group's unposted rows are cleared first, so a second matching
// gives the same flags; posted rows keep theirs unless the matching rewrites them.
void setBFlag(const QString& tradeDate, const QString& client, const QString& securityName, const QString& optionType,
              const QString& strikePrice, const QString& exchange);

// Adds the rest of a straddling row (its ROWID) as a new row of `quantity` (signed by its side),
// flagged "NN" and priced ("BROKRECAL" "Y"), with a new serial.
void split(qint64 rowId, qint64 quantity, const QString& client, const QString& securityName);

// Prices the "SD" rows of one contract of a client's day from the client's same-day slabs;
// strikeFlag adds the strike price; an empty exchange becomes "NFO" in the caller's text.
void CalcSameDayBrokerage(const QString& table, const QString& client, const QString& contract, const QString& tradeDate,
                          bool strikeFlag, QString& exchange);

}  // namespace brokerage
