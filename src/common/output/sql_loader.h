#pragma once
// The importing windows' bulk load of an exchange file into its staging table.

#include <QList>
#include <QString>

#include "platform/loader/loader.h"

namespace common {

// Loads the data file into user.table through a control file and log of the program folder.
// True when every line loaded; otherwise "import Aborted" has been shown (or, when another
// workstation is loading the same table, a message saying so) and the caller stops its import.
// Errors of its own steps (the truncate, writing the control file) are thrown.
bool RunSqlLoader(const QString& dataFile, const QString& controlFile, const QString& logFile, const QString& table,
                  const QList<loader::Field>& fields, int rowsPerCommit = 100, const loader::When& when = {});

}  // namespace common
