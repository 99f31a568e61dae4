#pragma once
// The SPAN-style margin of one client and symbol: its SLB and option legs (rows of SPAN_NEW, one
// per kind and expiry) offset across expiries, the offset quantity charged a third of the symbol's
// margin percent and the rest the full percent, on the value at the leg's price. The work rows are
// a copy of SPAN_NEW private to the session, so workstations never disturb each other.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace reports::margin {

// One leg as the calculation sees it.
struct SpanLeg {
    QDate expiry;
    qint64 qty = 0;
    double spread = 0, spreadMargin = 0, nonSpread = 0, nonSpreadMargin = 0;
};

// The price of a leg's expiry; none when the price table has no row for it.
using PriceOf = std::function<std::optional<double>(const QDate& expiry)>;

// Offsets the legs in their order (any number of them): a later leg of opposite sign takes the
// offset quantity and its margin (added up over every pair it is in); what is left is charged as
// non-spread on each leg (`pooled` false) or, for options, as one quantity on the latest leg
// still open. `percent` is the symbol's margin percent.
void offsetLegs(QList<SpanLeg>& legs, double percent, const PriceOf& price, bool pooled);

// The session's work rows, made afresh from SPAN_NEW.
void makeSpanWorkRows(const QSqlDatabase& db, const QString& owner);
// The work rows of the client and symbol, SLB legs first, each kind by expiry: the nine columns
// as texts.
QList<QStringList> spanRows(const QSqlDatabase& db, const QString& client, const QString& symbol);
// Recalculates the client's and symbol's work rows; returns the total margin, which is the sum of
// the rows' spread and non-spread margins as stored.
double calculateSpan(const QSqlDatabase& db, const QString& owner, const QString& client, const QString& symbol);

}  // namespace reports::margin
