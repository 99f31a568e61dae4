#pragma once
// The brokerage schemes a client is on, per period (SCHEMEMST, audited in SCHEMEMST_LOG), as the
// scheme master keeps them. No widget in here: the window reads its grid and calls these.

#include <QString>
#include <QStringList>
#include <vector>

namespace brokerage {

// The nineteen schemes the grid shows, in order: code and description.
struct Scheme {
    QString code, description;
};
const std::vector<Scheme>& schemes();

// "MONTHLY", "QUARTERLY", "HALF-YEARLY", "YEARLY", "FORTNIGHTLY"; a stored letter reads as its
// text (empty as MONTHLY, an unknown letter as the empty text).
const QStringList& scheduleTexts();
QString scheduleText(const QString& letter);

// The client's periods (distinct from-to pairs) by from-date; kFirstRange alone when it has none.
QStringList schemePeriods(const QString& client);

// One grid row: on the scheme for the period, and its schedule.
struct SchemeFlag {
    bool on = false;
    QString schedule = QStringLiteral("MONTHLY");
};
// The grid for the client and period, one entry per scheme of schemes().
std::vector<SchemeFlag> SHOWDATA(const QString& client, const QString& periodText);

// "New Slab": the server's date as the new period's first day, or the refusal "Latest Date Range
// Must Be Selected" when the period is not the client's latest.
QString proposeSchemePeriod(const QString& client, const QString& periodText);

struct SchemeEntry {
    QString client;
    QString periodText;      // the chosen period
    QString newFrom, newTo;  // both empty: the chosen period is rewritten
    std::vector<SchemeFlag> grid;
};
inline const QString kSchemesSaved = QStringLiteral("Successfully Updated");
inline const QString kSchemesDeleted = QStringLiteral("Brokerage Successfully Deleted");

// Checks (unknown client, the exclusive pairs, the new period's days), then one transaction under
// the client's lock: the chosen period rewritten, or closed on the day before a new period that
// gets the flagged schemes; the exclusive pairs checked again against the client's stored rows
// of overlapping periods; one audit row per grid row.
void saveSchemes(const SchemeEntry& e);

// Deletes the period's rows, one "DELETE" audit row each; returns how many. One transaction.
int deleteSchemePeriod(const QString& client, const QString& periodText);

}  // namespace brokerage
