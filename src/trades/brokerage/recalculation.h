#pragma once
// The brokerage recalculation of a range of trade dates: day by day, each day in one transaction
// under the day lock (contracts check, lot counts, reset, zero slabs, brokerage, exercise and
// assignment step, summary, the check of clients still without brokerage), committed whole or
// rolled back, stopping the run with the error.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace brokerage {

inline const QString kNormal = QStringLiteral("NORMAL");
inline const QString kSameDay = QStringLiteral("SAME DAY");

struct RecalcRequest {
    QDate from, to;
    QString client;          // empty: every client
    QString symbol;          // "NORMAL" only; empty: every symbol
    QString instrumentType;  // empty: every type
    QString type = kNormal;  // kNormal or kSameDay
    QString exchange;
};

struct RecalcHooks {
    std::function<void(const QString&)> progress;  // each day's step or client
    std::function<void(const QString&)> status;    // the same-day group in hand
    // Contracts of the exchange without a lot size: asks, lets the operator enter them and
    // answers whether the run goes on. Asked before any day is changed.
    std::function<bool()> enterLotSizes;
};

struct RecalcResult {
    bool completed = false;          // false: the operator stopped it at the lot sizes
    QList<QStringList> checkRows;    // (client, "Brokerage Not Defined"), each client once
};

// Throws common::Refusal for a locked From date, a range of which the trade book holds no trade
// (naming the staging tables where its trades wait), an exchange without its clearing-member code,
// missing contracts or a busy day, db::DbError for a failed statement; the days committed before
// stay.
RecalcResult recalculateBrokerage(const RecalcRequest& request, const RecalcHooks& hooks);

// The normal brokerage of one day of the exchange inside the caller's transaction, which holds the
// day lock (an import pricing what it has just booked). Returns the clients left without brokerage.
// Refused, as the run is, for an exchange without its clearing-member code.
QStringList brokerageOfDay(const QString& exchange, const QDate& day);

// Contracts of the exchange expiring after the day whose lot size is 0 or empty.
bool lotSizesMissing(const QString& exchange, const QDate& after);

}  // namespace brokerage
