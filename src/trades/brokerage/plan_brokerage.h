#pragma once
// Plan-wise brokerage: per client, the brokerage of the derivatives and capital-market bills of
// this database and of the bills of the commodity and currency databases (the connection
// services COM and Cur), each weighted by a factor of the client's payment plan (PMT_PLAN), beside
// the plan amount. Each database is grouped where its rows live and merged here. Reads only.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/decimal.h"

namespace brokerage {

// The services of the commodity and currency databases.
inline const QString kCommodityLink = QStringLiteral("COM");
inline const QString kCurrencyLink = QStringLiteral("Cur");

// Every CODE of PMT_PLAN in code order.
QStringList planCodes();

// The grid's ten headers, "Code" to "Short".
const QStringList& planHeaders();

// The window's choice; an empty branch, plan or client takes every one.
struct PlanFilter {
    QDate from, to;
    QString branch, plan, client;
};

// One listed row; an amount is empty where its plan has no AMT or no factor for it.
using Amount = std::optional<db::Decimal>;
struct PlanRow {
    QString code, name, plan, branch;
    Amount capital, fo, currency, commodity, total, planAmount, shortfall;
    // The ten cells of the grid, amounts as plain decimal text, unrounded.
    QStringList cells() const;
};

// The listing in client-code order. A database that cannot be read refuses, naming its link and
// the server's text.
std::vector<PlanRow> planBrokerage(const PlanFilter& f);

}  // namespace brokerage
