#pragma once
// The margin percentages and transaction fees of the commodity exchanges (MARGINTABLE) per client
// or in common (a null client), per symbol or for all symbols (a null symbol), in a chain of date
// ranges, as the margin and transaction-fee master keeps them. No widget in here: the window
// reads its controls and calls these.

#include <QString>
#include <QStringList>

namespace brokerage {

// The exchange list, by the exchanges' full names as the rows store them.
const QStringList& marginExchanges();

// The rows of one chain: an empty client is the common rows, an empty symbol the all-symbol rows.
struct MarginKey {
    QString exchange;
    QString client;
    QString symbol;
};

// The chain's ranges by first day; kFirstRange alone when the chain has no row.
QStringList marginRanges(const MarginKey& k);

// The five value boxes, in the order of the window: regular, special and delivery-period margin,
// fee per lakh (turnover) and fee per unit. A null column gives an empty box.
struct MarginValues {
    QString regular, special, delivery, perLakh, perUnit;
};
// The captions that name a box in a refusal, in the order of MarginValues.
const QStringList& marginCaptions();

// The range's row, or nothing when it has none.
bool marginValues(const MarginKey& k, const QString& rangeText, MarginValues* out);

// "New Slab": the first day of the new range (the selected first day plus one, as dd-mm-yyyy), or
// the refusal "Latest Date Range Must Be selected!" when the selected range does not end on the
// chain's latest day. An empty text when the chain has no row: the first range is saved in place.
QString proposeMarginRange(const MarginKey& k, const QString& rangeText);

// What the window holds at Save.
struct MarginEntry {
    MarginKey key;
    bool common = false;     // "Common": no client code needed
    QString rangeText;
    QString newFrom, newTo;  // both empty: the selected range is saved in place
    MarginValues values;
};

// The window's checks ("Client Code is Missing!", "Date Range is Missing!", a new range with both
// days, its first after the selected first day, "Invalid Date", a box that is not a number),
// then one transaction under the chain's lock: the selected range's row inserted or updated (an
// empty box keeps the stored value), or the selected range ended on the day before the new one
// and the new one inserted. A filled fee stores the other fee as null.
void saveMargin(const MarginEntry& e);

// Deletes the range's rows of exchange and client (or common); with a symbol only that symbol's,
// without one every symbol's. Returns the rows removed; one transaction under the chain's lock.
int deleteMargin(const MarginKey& k, bool common, const QString& rangeText);

}  // namespace brokerage
