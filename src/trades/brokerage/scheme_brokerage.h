#pragma once
// The brokerage of scheme clients over a range of trade dates: the lot pass (a fixed amount per
// lot, a same-day amount per lot on the quantity bought and sold in one contract that day) and the
// order pass (one charge per order on its lowest serial: a fixed amount, a percentage of the
// order's value, or the lower or higher of the two), each a few statements over a day's trades,
// a day per transaction under the day lock. Clients are chosen by the rule the slab recalculation
// leaves out (schemeCovers), so a trade is priced by slabs or by a scheme, never both.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace brokerage {

// The schemes and rate types of an exchange: NFO charges LOT and NFOOB clients from their own
// types; BFO BFOLOT and BFOOB; any other exchange BFOLOT and BFOOB clients from LOT and NFOOB rows.
struct SchemeKinds {
    QString lotScheme, lotRate, orderScheme, orderRate;
};
SchemeKinds schemeKindsOf(const QString& exchange);

struct SchemeRunRequest {
    QDate from, to;   // invalid: nothing is selected
    QString client;   // empty: every client (the closing list covers every client anyway)
    QString exchange; // empty: NFO
};

struct SchemeRunHooks {
    std::function<void(const QString&)> day;  // the day in hand, dd-mm-yyyy
};

struct SchemeNotice {
    QString title, text;
};

struct SchemeRunResult {
    QList<SchemeNotice> refused;   // a check that kept the lot pass from writing, each once
    QList<QStringList> checkRows;  // (client, "Brokerage Not Defined")
};

// Checks once, then each day in its own transaction; a failed day is rolled back and its error,
// naming the day, thrown on (db::DbError; 40001 when another session changed the day's rows while
// they were written); a busy day is refused (common::Refusal). Days committed before stay.
SchemeRunResult runSchemeBrokerage(const SchemeRunRequest& request, const SchemeRunHooks& hooks = {});

// The day's statements narrowed, on the caller's transaction (no checks, no lock). tradeDate is
// dd-mm-yyyy.
// The same-day matching of a lot client whose own lot row covering the day has a same-day amount.
void SAMEDAYLOT(const QString& client, const QString& tradeDate, const QString& exchange);
// The lot step of one client and day (its matching included).
void brokcal(const QString& client, const QString& tradeDate, const QString& exchange);
// The order step of one order (orderKey: the order number from its 9th character).
void BROKCAL_OB(const QString& client, const QString& tradeDate, const QString& orderKey, const QString& exchange);

inline const QString kSchemeRunDone = QStringLiteral("Successfully Calculated Brokerage");

}  // namespace brokerage
