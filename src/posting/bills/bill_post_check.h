#pragma once
// What the bill posting checks and the bill log show: the bills of one F&O bill date and exchange
// (FOBILL, FOBILL_LOG) or of one capital-market settlement (DELV100, DELV100_LOG) with a service-tax
// test on three charges, the difference of each client's amount from the copy its latest
// cancellation left in the log, and a client's old and new bill side by side.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "platform/db/decimal.h"

namespace posting {

struct CheckScope {
    bool capital = false;  // DELV100 of a settlement; else FOBILL of a date and exchange
    QString exchange;      // F&O
    QDate billDate;        // F&O
    QString settno;        // Capital
};

inline const QString kNoLastBill = QStringLiteral("No Last Bill Posted");

// STAXPER of the exchange's PARA / PARA_FIXES row; 0 when none.
db::Decimal checkServiceTaxRate(const QSqlDatabase& db, const QString& exchange);

// The test column of a charge: the rate when the stored tax is within 0.05 of the rate on the
// base (rounded to the paisa, halves to even), either way; "X" otherwise.
QString serviceTaxTest(const db::Decimal& rate, const db::Decimal& base, const db::Decimal& tax);
inline const QString kTaxFailed = QStringLiteral("X");

// Check grid rows, 25 cells each: bill type, code, name, branch, brok, its tax, test, NSETAX,
// NSETAX Y/N, its tax, test, STT, STT Y/N, stamp, stamp Y/N, its tax, test, net amount; then gross
// amount, TAX1, TAX2, TAX3, minimum brokerage, the other service tax (on the levies and the
// minimum brokerage, the taxes shown before it rounded to the paisa as the bill adds them) and GST,
// so that net = gross less every charge of the row (F&O; empty for Capital). F&O leaves out the
// exchange's own clearing member; ordered by branch and name.
QList<QStringList> checkRows(const QSqlDatabase& db, const CheckScope& scope, const db::Decimal& rate);

// Difference rows, 7 cells each: bill type code, code, name, old, new, difference, bill type name;
// only clients whose amount changed. Throws common::Refusal (kNoLastBill) when the scope has no
// cancelled copy in the log.
QList<QStringList> differenceRows(const QSqlDatabase& db, const CheckScope& scope);

// "Future Daily MTM Bill" for FDLY, ..., "Cash" for an empty code, empty for an unknown one.
QString billTypeName(const QString& code);

// The settlements of the capital-market list: every distinct six-character SETTNO of SETTFILE.
QStringList sixCharSettlements(const QSqlDatabase& db);
// PERIODFROM and PERIODTO of the settlement as dd-mm-yyyy (empty texts when missing).
QStringList settlementPeriod(const QSqlDatabase& db, const QString& settno);

// One client's bill before its latest cancellation ("OLD" rows) and now ("NEW" rows), 11 cells
// each: status, code, name, brok, its tax, NSETAX, its tax, STT, stamp, its tax, net amount.
struct BillLogScope {
    bool cashSeg = false;
    QString settno;    // Capital
    QDate bdate;       // F&O
    QString billtype;  // F&O: first four characters of the bill number
    QString exchange;  // F&O
    QString clientcd;
};
QList<QStringList> billLogRows(const QSqlDatabase& db, const BillLogScope& scope);

}  // namespace posting
