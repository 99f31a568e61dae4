#pragma once
// GST on the bills of a date, bill type and exchange: the client's and the dealing branch's
// states, central plus state (or union-territory) tax or integrated tax on the brokerage and the
// GST-bearing charges, and the bill's net amount. Runs inside the caller's transaction.

#include <QDate>
#include <QString>

#include "masters/taxes/tax_parameters.h"

namespace taxes {

// client empty: every client's bills. The branch and state columns of every bill of the date,
// type and exchange are refreshed either way.
void ApplyGst(const Schema& s, const QDate& billDate, const QString& client, const QString& billType,
              const QString& billTableName, const QString& exchange);

}  // namespace taxes
