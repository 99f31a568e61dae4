#pragma once
// The client log row written by the client utilities: the client's row of PARTYMST as it stands,
// with the status, the user, the date, the time and the machine.

#include <QString>

namespace satellites {

// Inserts one PARTYMST_LOG row per code from the client's current PARTYMST row (the columns the
// two tables share) with the status ("ADD", "CHANGE", "DELETED"). Runs on the session connection,
// inside the caller's transaction.
void logClientRow(const QString& code, const QString& status);

}  // namespace satellites
