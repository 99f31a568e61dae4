#pragma once
// The restatement of open positions after a corporate action: every client's open position in the
// contracts of one symbol and exchange that expire after the effective date is closed on that
// date and reopened on the ex date with its strike, quantity and price restated. The rows it
// writes carry the owner mark ADJUST, so a second run replaces them and a cancel removes only them.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace trades::utilities {

// The owner mark (SLBTRNMAST.ROWSOURCE) of the closing and reopening rows.
inline const QString kAdjustSource = QStringLiteral("ADJUST");

enum class Operation { None, Add, Subtract, Multiply, Divide };
// "Add", "Subtract", "Multiply", "Divide"; anything else is None.
Operation operationOf(const QString& caption);
QStringList operationCaptions();

struct Adjustment {
    QDate effective;        // positions closed on this date
    QDate exDate;           // and reopened on this one
    QString symbol;
    QString exchange;       // empty is NFO
    QString priceFactor;    // X: strike and price
    Operation priceOp = Operation::None;
    QString qtyFactor;      // Y: quantity under Add and Subtract
    Operation qtyOp = Operation::None;
    QString oldLot;         // A and B: quantity under Multiply and Divide, in whole lots
    QString newLot;
    bool cancel = false;    // remove the adjustment of the symbol and dates instead
    QString userId;         // whose date lock applies
};

// A lot-size box as a whole number: its leading number, a half to the even neighbour (2.5 gives 2).
qint64 lotSize(const QString& text);

// The checks made before anything is written; throws common::Refusal (title "Validate").
void checkAdjustment(const QSqlDatabase& db, const QString& owner, const Adjustment& a);

struct AdjustmentResult {
    int removed = 0;        // adjustment rows of the two dates removed
    int closed = 0;         // closing rows written
    int reopened = 0;       // reopening rows written
};

// Checks, then removes the earlier adjustment rows of the symbol, exchange and both dates and
// (unless cancelling) writes the closing and reopening rows, in one transaction under the day
// locks of both dates.
AdjustmentResult runAdjustment(const QSqlDatabase& db, const QString& owner, const Adjustment& a);

}  // namespace trades::utilities
