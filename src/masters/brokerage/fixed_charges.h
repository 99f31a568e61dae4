#pragma once
// The fixed brokerage master (FIXBROKMAST, logged in FIXBROKMAST_LOG): fixed amounts and charges
// per client (or the common default ZZZZZZ), charge type and validity range, as the adhoc charge
// master keeps them. No widget in here: the window reads its controls and calls these.

#include <QString>
#include <QStringList>

namespace brokerage {

// The twenty charge types the master offers, in order; the stored code is the item up to its
// first blank.
const QStringList& chargeTypeItems();
QString chargeCode(const QString& item);
// Order-wise types (the item holds "OB") show the percentage and the category, the others the
// same-day amount.
bool isOrderWise(const QString& item);

inline const QString kLower = QStringLiteral("Lower");
inline const QString kHigher = QStringLiteral("Higher");

// The grid's one row as texts: turnover from and to, fixed amount, same-day amount, percentage,
// category.
struct ChargeValues {
    QString turnoverFrom, turnoverTo, fixed, sameDay, percent, category;
};
// The headers of the six cells, which also name a cell that holds no number.
const QStringList& chargeHeaders();

// The range entries of client and type in ascending first day; kFirstRange alone when it has none.
QStringList chargeRanges(const QString& client, const QString& type);

// The values of the range; a range without a row offers 1, 99999999999.99 and "Lower".
ChargeValues chargeValues(const QString& client, const QString& type, const QString& rangeText);

// The first day "New Slab" proposes (the server's date), or a refusal "Latest Date Range Must Be
// Selected" when the range is not the latest of client and type. With no type or no range chosen
// it refuses, saying so.
QString proposeChargeRange(const QString& client, const QString& type, const QString& rangeText);

// What the window holds at Save.
struct ChargeEntry {
    QString client;   // ZZZZZZ in common mode
    QString type;     // the code
    QString rangeText;
    QString newFrom, newTo;  // both empty: the selected range is saved in place
    ChargeValues values;
    QString unlimited = QStringLiteral("N");
};

enum class ChargeOutcome { Nothing, Added, Updated };
// "Brokerage Successfully Added" / "Brokerage Successfully Updated" (Nothing gives no text).
QString chargeOutcomeText(ChargeOutcome o);

// The window's checks (title "Validate"), then one transaction under the lock of (client, type):
// the range in place (updated only on the day of its last change), the first row of a key, or a
// new range closing the latest. An empty fixed amount saves nothing. A database error rolls back,
// leaves one ERROR_LOG row naming the statement and is thrown on.
ChargeOutcome saveCharge(const ChargeEntry& e);

// Deletes the range's rows of client and type, logging each as "DELETE"; one transaction under the
// key's lock. Refuses an empty client ("Client Code is Missing", title "Error"), and, saying so, a
// type or range not chosen or a range without rows.
int deleteCharge(const QString& client, const QString& type, const QString& rangeText);
inline const QString kChargeDeleted = QStringLiteral("Brokerage Details Successfully Deleted");

// Adds the percentage, category and same-day columns where an older company lacks them.
void ensureChargeColumns();

// A master's save or delete takes this lock (inside its transaction) on its key, so two
// workstations never insert one key twice; while another holds it, a Refusal says so at once.
void lockMasterKey(const QString& table, const QString& client, const QString& type);
// The company's run lock (common/day_lock.h) that lockMasterKey takes.
QString masterLockKey(const QString& table, const QString& client, const QString& type);

}  // namespace brokerage
