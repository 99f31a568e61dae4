#include "common/output/sql_loader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"

namespace common {

namespace {

// Two workstations loading one staging table of one schema would empty each other's rows: a run
// holds the advisory lock of (owner, table) and a second run is refused while it is held.
class StagingLock {
public:
    StagingLock(const QSqlDatabase& db, const QString& owner, const QString& table) : db_(db) {
        args_ = {QStringLiteral("loader:") + owner.toUpper(), table.toUpper()};
        held_ = db::scalar(db_, "SELECT pg_try_advisory_lock(hashtext(?), hashtext(?))", args_).toBool();
    }
    ~StagingLock() {
        if (!held_) return;
        try {
            db::execute(db_, "SELECT pg_advisory_unlock(hashtext(?), hashtext(?))", args_);
        } catch (const std::exception&) {
            // The lock ends with the session in any case.
        }
    }
    bool held() const { return held_; }

private:
    QSqlDatabase db_;
    QVariantList args_;
    bool held_ = false;
};

}  // namespace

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
    if (QFile::exists(logPath) && !QFile::remove(logPath))
        throw files::FileError(("cannot delete the old log " + logPath).toStdString());

    // The loader reads the control file as written, as the operator can read it.
    qint64 rejected = -1;
    try {
        loader::load(s.Con1, loader::parseControl(files::readAnsiLines(controlPath)), controlPath, logPath);
        rejected = loader::rejectedFromLog(logPath);
    } catch (const loader::LoaderError& e) {
        files::writeAnsiLines(logPath, {QStringLiteral("Load stopped: %1").arg(QString::fromUtf8(e.what()))});
    }
    QFile::remove(controlPath);
    if (rejected != 0) {
        ui::message(nullptr, QString(), QStringLiteral("import Aborted"), ui::Icon::None);
        return false;
    }
    return true;
}

}  // namespace common
