#pragma once
// Contracts of an exchange without a lot size (0 or none), and the lot sizes an operator types
// for them.

#include <QDate>
#include <QList>
#include <QString>

namespace brokerage {

struct LotSizeRow {
    QString contract;
    QString instrumentType;
    QString symbol;
    QString expiry;   // dd-mm-yyyy
    QString lotSize;  // typed by the operator; empty when none
};

// The exchange's contracts without a lot size, expiring on or after `from` when it is valid.
QList<LotSizeRow> contractsWithoutLotSize(const QString& exchange, const QDate& from);

// Stores each typed lot size (a whole number above 0) on the contract's rows of the exchange that
// still have none, in one transaction; a wrong number, or rows with none typed, refuses before
// anything is stored. Opened
// inside a run (the trade import's lot-size question), it writes in the run's transaction: what
// it stores stays or goes with the run.
void saveLotSizes(const QString& exchange, const QList<LotSizeRow>& rows);

}  // namespace brokerage
