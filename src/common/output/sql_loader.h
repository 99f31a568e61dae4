#pragma once
// The importing windows' bulk load of an exchange file into its staging table.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "platform/loader/loader.h"

namespace common {

// Two workstations loading one staging table of one schema would empty each other's rows: a run
// holds the company's run lock of the table (stagingLockKey) while it loads and reads the table,
// and a second run is refused while it is held.
QString stagingLockKey(const QString& table);
class StagingLock {
public:
    StagingLock(const QSqlDatabase& db, const QString& owner, const QString& table);
    ~StagingLock();
    StagingLock(const StagingLock&) = delete;
    StagingLock& operator=(const StagingLock&) = delete;
    bool held() const { return held_; }

private:
    QSqlDatabase db_;
    QString owner_;
    QString key_;
    bool held_ = false;
};

// Loads the data file into user.table through a control file and log of the program folder.
// True when every line loaded; otherwise "import Aborted" has been shown (or, when another
// workstation is loading the same table, a message saying so) and the caller stops its import.
// Errors of its own steps (the truncate, writing the control file) are thrown.
bool RunSqlLoader(const QString& dataFile, const QString& controlFile, const QString& logFile, const QString& table,
                  const QList<loader::Field>& fields, int rowsPerCommit = 100, const loader::When& when = {});

}  // namespace common
