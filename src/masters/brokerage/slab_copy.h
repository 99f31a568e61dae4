#pragma once
// The copy of one client's brokerage slabs on one exchange to a client that has none there.

#include <QString>

namespace brokerage {

// The codes are trimmed and upper-cased, both must be clients, the target must have no slab on
// the exchange (a slab stored without exchange counts as NFO) and the source at least one. Every
// source slab is copied as it stands (symbol and side included) for the target, logged "ADD", in
// one transaction committed before it returns. Returns the rows copied.
int copySlabs(const QString& fromClient, const QString& toClient, const QString& exchange);

inline const QString kCopied = QStringLiteral("Brokerage Successfully Copied");

}  // namespace brokerage
