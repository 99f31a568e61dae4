#pragma once
// The client bill: every charge of one client's bill of a trade date, exchange and bill type,
// inserted as one row of the bill table, with the charges that the client's TAX3 carries moved
// into the control-account columns. Runs inside the caller's transaction; writes nothing else.

#include <QString>
#include <QStringList>

#include "masters/taxes/bill_charges.h"

namespace taxes {

// "FDLY/A001-0504": bill type, client, day and month of the bill date.
QString billNumber(const QString& billType, const QString& client, const QDate& billDate);

// One client's bill. An empty exchange becomes "NFO" in the caller's text. Refuses (naming it)
// a client without its client-settings row for the exchange.
void MakeClientBill(const Schema& s, const BillInput& in, const QString& client, const QString& contraFlag,
                    QString& exchange, const QString& companyName);

// Every client of the date, exchange and bill type (those with rows in the bill's gross amount)
// in a few statements; the contra bill is that of the exchange's clearing-member code. Returns the
// clients billed. `daySums` is a table fillDaySums filled for the same bills, which the caller
// keeps; empty: the run fills and drops its own.
QStringList MakeClientBills(const Schema& s, const BillInput& in, QString& exchange, const QString& companyName,
                            const QString& daySums = {});

}  // namespace taxes
