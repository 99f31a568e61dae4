#pragma once
// Field locks per user (CLNTSEC): one "T"/"F" flag per group of guarded client fields, read by
// column name; the controls each flag locks; the locks a display applies; and the keeping of the
// flags (save, copy to one user or to all).

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "masters/clients/client_columns.h"

namespace clients {

struct FlagColumn {
    QString column;
    QString caption;  // its row in the field-security grid
};
// The 24 flags in the grid's order.
const std::vector<FlagColumn>& flagColumns();

// The installations (company name "ORLE*" or "PRAQ*", case-sensitive) where a user without a row
// has every guarded field locked.
bool locksWithoutRow(const QString& companyName);

// The user's flags by column (upper-case names), or nothing when the user has no row.
using Flags = QHash<QString, QString>;
std::optional<Flags> readFlags(const QString& user);

// The controls a flag locks; a station grid column is "Grid1:<column>".
QStringList controlsOfFlag(const QString& flag);

// What the window disables after showing a client or preparing a new one.
struct Locks {
    QSet<QString> disabled;   // control names
    QSet<int> gridColumns;    // station grid columns that cannot be edited (1-based)
};

// The locks of a display: the opening-balance right, the user's flags (the default lock set when
// there is no row in the installations above), then the empty guarded fields opened again.
// `memberStationLock`: the user is not the administrator and the firm has member stations.
Locks displayLocks(const Form& shown, bool openingBalanceRight, const std::optional<Flags>& flags,
                   const QString& companyName, bool memberStationLock);
// The locks of a new client: the opening balance closed, the member-station lock, and the state
// look-up closed when there is no state master.
Locks newClientLocks(bool memberStationLock, bool stateMasterExists);

// The field-security form's grid for a user: ticked = "T". No row: all ticked (all unticked in
// the installations above) but "ALL_EXCHANGE_OPENBAL".
QList<bool> gridFlags(const std::optional<Flags>& flags, const QString& companyName);

// The user ids of USERFILE (not null), in order.
QStringList securityUsers();
// Replaces the user's row by the ticks, in one transaction.
void saveFlags(const QString& user, const QList<bool>& ticked);
// Copies the source user's row to the target (or to every other user for "ALL"), in one
// transaction. False, with nothing changed, when the source has no row.
bool copyFlags(const QString& from, const QString& to);
// Adds the flag columns the table lacks (outside any transaction).
void ensureFlagColumns();

}  // namespace clients
