#pragma once
// The lists of the contract, symbol and instrument pickers. Typed search texts are matched as
// plain prefixes: LIKE wildcards in them match only themselves.

#include <QDate>
#include <QString>

#include "common/window/pick_list.h"

namespace contracts {

// A LIKE pattern that matches the texts beginning with the prefix (used with ESCAPE '\').
QString likePrefix(const QString& prefix);

// Contract picker, contract-master mode: contract names expiring on or after the date (any
// expiry when the date is not set), of the instrument type (any when empty). The first list is
// limited to the exchange (none counting as NFO); a search (symbol part from the seventh
// character beginning with the text) is not.
kit::PickList contractList(const QDate& expiryFrom, const QString& instrumentType, const QString& exchange,
                           const QString* search);
// Daily-price mode: name, option type and strike of the day's prices whose name begins with the
// instrument type (any when empty).
kit::PickList dailyPriceList(const QDate& day, const QString& instrumentType, const QString& exchange,
                             const QString* search);

// Symbol picker: the distinct (Index, Symbol) pairs of the symbol master with a symbol, of the
// type (all when empty), the symbol beginning with the search text less its apostrophes.
kit::PickList symbolList(const QString& instrumentType, const QString& search);

// Instrument picker: the contracts of exactly this type (none when empty) with a blank first
// column, type, symbol, expiry (dd-mm-yyyy) and lot size; the symbol beginning with the search text.
kit::PickList instrumentContractList(const QString& instrumentType, const QString& search);

}  // namespace contracts
