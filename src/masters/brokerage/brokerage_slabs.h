#pragma once
// The derivative and SLB brokerage slabs (FOBROKSLAB) as the brokerage master windows keep them:
// range entries, the identity of a slab, the latest-range rule, the save with its new range, the
// delete, the change log (FOBROKSLAB_LOG), the error log of a failed save (ERROR_LOG) and the
// operator's rights. No widget in here: the windows read their controls and call these.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace brokerage {

inline const QString kCommonClient = QStringLiteral("ZZZZZZ");
inline const QString kAllType = QStringLiteral("All Type");
// The range offered to a family without slabs, and the day every open range ends on.
inline const QString kFirstRange = QStringLiteral("01-01-2000-31-12-2050");
inline const QString kOpenEnd = QStringLiteral("31-12-2050");

// A range entry: "dd-mm-yyyy-dd-mm-yyyy", the from-date in characters 1 to 10, the to-date in 12 to 21.
struct Range {
    QDate from, to;
    bool isValid() const { return from.isValid() && to.isValid(); }
};
QString rangeEntry(const QDate& from, const QDate& to);

// The line beside "Brokerage On" that says what the rates mean with that basis, as the brokerage
// calculation reads them.
QString basisMeaningText(const QString& basis);
// Invalid dates when the text is no range entry.
Range parseRange(const QString& entry);

// The slab family on screen: a slab's identity without its dates.
struct Family {
    QString client;    // trimmed; ZZZZZZ for the common slabs
    QString kind;      // NN, DL or SD
    QString contract = kAllType;
    QString symbol;    // empty: the slab of every symbol (stored null)
    QString exchange = QStringLiteral("NFO");  // compared with coalesce(EXCHANGE, 'NFO')
    // The older master window: 'All Type' slabs of every symbol together, of the NFO rows only.
    bool olderForm = false;
};

// The range list of the family, in ascending from-date; kFirstRange alone when it has no slab.
QStringList rangeEntries(const Family& f);

// True when the family (every kind, as the window's new-range button counts it) has no slab, or
// its greatest to-date is `to`.
bool isLatestRange(const Family& f, const QDate& to);

// The rates of the slab on screen, as the boxes show them (a null gives an empty box).
struct Rates {
    bool found = false;
    QString fixed, sale, min, lotMin, optionExpiry;
    QString basis;  // "Value" when stored null
};
// For a same-day slab only the rows of side 'B' count.
Rates slabRates(const Family& f, const Range& r);

// What the window holds at Save.
struct SlabEntry {
    Family family;
    QString rangeText;        // the range list's text
    QString newFrom, newTo;   // the new-range boxes; both empty: the selected range is saved in place
    QString fixed, sale, min, lotMin, optionExpiry;
    QString basis = QStringLiteral("Value");
    QString sideCode;         // "" or "B"
};

enum class SaveOutcome { Added, Updated };
// "Brokerage Successfully Added" / "Brokerage Successfully Updated".
QString outcomeText(SaveOutcome o);

// The checks of Save (title "Validate"; the latest-range test "Error"), the user's rights, then one
// transaction, committed before this returns. A database error rolls back, leaves one ERROR_LOG
// row (the statement and its slab values) and is thrown on.
SaveOutcome saveSlab(const SlabEntry& e);

// The new from-date the new-range button proposes, or a Refusal "Latest Date Range Must Be
// Selected" when the selected entry is not the latest. The master window proposes the server's
// date, the older one the selected from-date plus one day.
QString proposeNewRange(const Family& f, const QString& rangeText);

// Deletes the slab on screen (every side), or with allOfClient every slab of the client (the
// older form: its NFO slabs), logging each as "DELETE". Returns the rows removed; refuses when
// there is none. Committed before it returns.
int deleteSlabs(const Family& f, const QString& rangeText, bool allOfClient);
inline const QString kNothingDeleted = QStringLiteral("No brokerage slab matches this selection. Nothing was deleted.");

// The operator's rights on "Brokerage Structure": the administrator always; otherwise the
// five-flag row (not locked, and the add, change or delete flag) or the three-flag row (its first
// character). A refusal says "You are not Allowed to change Brokerage Slabs" (title "Validate").
enum class Right { Add, Change, Delete };
void requireRight(Right r);

// The statement text written into ERROR_LOG: the SQL and the values it carried.
QString statementText(const QString& sql, const QVariantList& args);
// One ERROR_LOG row (Option1 "Brokerage Master"); its own failure is dropped, so the error that
// caused it is the one shown.
void writeErrorLog(const QString& statement);

// Runs the statements of a master's save on the session connection and remembers the one in hand,
// so a failed save can name it in ERROR_LOG.
class Statements {
public:
    int exec(const QString& sql, const QVariantList& args = {});
    QVariant scalar(const QString& sql, const QVariantList& args = {});
    const QString& last() const { return last_; }
    void commitNote() { last_ = QStringLiteral("COMMIT"); }

private:
    QString last_;
};

}  // namespace brokerage
