#include "trades/utilities/database_backup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include "common/refusal.h"
#include "platform/credentials/credentials.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/process/dump.h"

namespace trades::utilities {

namespace {

common::Refusal refusal(const QString& text) { return common::Refusal(QStringLiteral("Backup of Database"), text, ui::Icon::Critical); }

// The temporary files of earlier backups in the folder, of any owner and minute, that no live
// writer holds: a backup whose workstation was killed leaves its file under its temporary name,
// which the sweep of one target name would leave to a backup of that same minute. A file still
// being written is locked by its writer (the dump tool included) and stays.
void sweepBackupLeftovers(const QDir& dir) {
    static const QRegularExpression backupName(QStringLiteral("^.+_\\d{8}-\\d{4}\\.backup$"));
    const qsizetype suffix = QStringLiteral(".00000000.tmp").size();
    QSet<QString> targets;
    for (const QString& name : dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!files::isTemporaryName(name)) continue;
        const QString target = name.chopped(suffix);
        if (backupName.match(target).hasMatch()) targets.insert(target);
    }
    for (const QString& target : targets) files::AtomicFile::sweepLeftovers(dir.filePath(target));
}

}  // namespace

QString backupFileName(const QString& owner, const QDateTime& at) {
    return QStringLiteral("%1_%2.backup").arg(owner.trimmed().toUpper(), at.toString(QStringLiteral("yyyyMMdd-hhmm")));
}

QDateTime serverClock(const QSqlDatabase& db) {
    const QString now = db::scalar(db, QStringLiteral("SELECT to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')")).toString();
    // UTC only holds the digits: the workstation's zone (and its changes of clock) never moves them.
    return QDateTime(QDate::fromString(now.left(10), Qt::ISODate), QTime::fromString(now.mid(11), QStringLiteral("HH:mm:ss")),
                     QTimeZone::utc());
}

QString backupCompany(const QSqlDatabase& db, const QString& owner, const QString& folder, const QDateTime& at, const QString& program) {
    const QString dir = folder.trimmed();
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) throw refusal(QStringLiteral("Invalid Folder!"));
    const QString file = QDir(dir).absoluteFilePath(backupFileName(owner, at));
    if (QFileInfo::exists(file)) throw refusal(QStringLiteral("%1 already exists!").arg(QDir::toNativeSeparators(file)));
    const dump::Target target = dump::targetOf(db);
    // The schema's name on the server: the owner folded to lower case, as every statement names it.
    db::quoteIdent(owner);  // refuses anything but a plain name
    sweepBackupLeftovers(QDir(dir));
    const dump::Outcome out = dump::dumpSchema(target, owner.trimmed().toLower(), file, credentials::passwordOfUser(target.user), program);
    if (!out.ok)
        throw refusal(QStringLiteral("Backup Failed!%1\n%2")
                          .arg(out.exitCode >= 0 ? QStringLiteral(" (exit status %1)").arg(out.exitCode) : QString(), out.errorText));
    return file;
}

}  // namespace trades::utilities
