/*
 * Empties a staging table and loads a data file into it, under a lock that keeps two loads of the
 * same table apart. RunSqlLoader takes the lock, truncates, writes the control file, runs
 * loader::load and turns its result into true or false. The StagingLock object releases the lock
 * on every way out, exceptions included.
 */
#include "common/output/sql_loader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/day_lock.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"

namespace common {

// Upper case makes "bills" and "BILLS" share the key LOADER|BILLS.
QString stagingLockKey(const QString& table) { return QStringLiteral("LOADER|") + table.toUpper(); }

StagingLock::StagingLock(const QSqlDatabase& db, const QString& owner, const QString& table)
    : db_(db), owner_(owner), key_(stagingLockKey(table)) {
    // Failure to get the lock is no exception here: the caller must test held() before touching
    // the table.
    held_ = tryLockRun(db_, owner_, key_, LockHold::Session);
}

StagingLock::~StagingLock() {
    // A lock that was not obtained belongs to another run and must not be released.
    if (!held_) return;
    try {
        unlockRun(db_, owner_, key_);
    } catch (const std::exception&) {
        // The lock ends with the session in any case.
    }
}

bool RunSqlLoader(const QString& dataFile, const QString& controlFile, const QString& logFile, const QString& table,
                  const QList<loader::Field>& fields, int rowsPerCommit, const loader::When& when) {
    Session& s = session();
    StagingLock lock(s.Con1, s.user, table);
    if (!lock.held()) {
        ui::message(nullptr, QString(),
                    QStringLiteral("Another workstation is loading %1 now. Try again when its import has finished.").arg(table),
                    ui::Icon::Information);
        return false;
    }

    // Only after the lock is held, or it would wipe the rows another run is loading.
    db::execute(s.Con1, QStringLiteral("TRUNCATE TABLE %1").arg(db::qualified(s.user, table)));

    const QDir folder(files::programFolder());
    const QString controlPath = folder.filePath(controlFile);
    const QString logPath = folder.filePath(logFile);
    loader::Control control;
    control.rowsPerCommit = rowsPerCommit;
    control.dataFile = QFileInfo(dataFile).absoluteFilePath();
    control.table = s.user + QLatin1Char('.') + table;
    control.when = when;
    control.fields = fields;
    files::writeAnsiLines(controlPath, loader::controlText(control));
    // A log found afterwards therefore cannot be an earlier run's.
    if (QFile::exists(logPath) && !QFile::remove(logPath))
        throw files::FileError(("cannot delete the old log " + logPath).toStdString());

    // The control file and the log are the operator's; the run's outcome is the loader's own
    // result, whatever another run leaves under those names in the shared folder.
    const loader::Result result = loader::load(s.Con1, control, controlPath, logPath);
    // Not reached when load throws, so the control file then stays in the folder.
    QFile::remove(controlPath);
    // One rejected record fails the import even if the load completed. Rows already loaded are not
    // removed here; the next run's TRUNCATE clears them.
    if (!result.completed || result.rejected != 0) {
        ui::message(nullptr, QString(), QStringLiteral("import Aborted"), ui::Icon::None);
        return false;
    }
    return true;
}

}  // namespace common
