#include "mail/document_collection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/session.h"
#include "common/text/date_text.h"
#include "mail/signed_file_names.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace mailing {

std::optional<FailedCheck> checkProceedInput(const CollectionInput& in) {
    if (in.digitalId.isEmpty()) return FailedCheck{"Please Specify The Digital ID", "Combo2"};
    if (in.fileType.isEmpty()) return FailedCheck{"Please Specify The File Type", "Combo3"};
    if (in.dateText.isEmpty()) return FailedCheck{"Please Specify The Date", "Text3"};
    if (in.dataPath.isEmpty()) return FailedCheck{"Please Specify The Data Folder", "Text1"};
    return std::nullopt;
}

std::optional<FailedCheck> checkCollectionInput(const CollectionInput& in) {
    if (auto failed = checkProceedInput(in)) return failed;
    if (in.codeFrom.trimmed().isEmpty() || in.codeTo.trimmed().isEmpty())
        return FailedCheck{"Please Specify Valid Client Codes", "Text5"};
    const QString folder = QFileInfo(QDir::cleanPath(in.dataPath)).fileName();
    if (folder != QString(in.dateText).remove(QLatin1Char('-')) || !common::dateOf(in.dateText).isValid())
        return FailedCheck{"File Folder Is Not Of The Date Specified", "Text3"};
    return std::nullopt;
}

QString uploadFolder(const QString& fileType, const QString& segment, const QDate& date) {
    return QDir(files::programFolder()).filePath(fileType + QLatin1Char('/') + segment + QLatin1Char('/') + dateFolderName(date));
}

QString Collection::closingMessage() const {
    return QStringLiteral("No. Of Rejected Files: %1\nNo Of Accepted Files: %2").arg(rejected).arg(accepted);
}

namespace {

// Copies the file over any of that name, through a temporary file beside the target so a failed
// copy never leaves half a document to be mailed.
void copyReplacing(const QString& source, const QString& target) {
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(source, temp))
        throw files::FileError(QStringLiteral("cannot copy %1 to %2").arg(source, target).toStdString());
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        throw files::FileError(QStringLiteral("cannot write %1").arg(target).toStdString());
    }
}

}  // namespace

Collection collectDocuments(const CollectionInput& in, const CollectionHooks& hooks) {
    const auto& s = common::session();
    const QDate date = common::dateOf(in.dateText);
    const QString upload = uploadFolder(in.fileType, in.segment, date);
    if (!QDir().mkpath(upload)) throw files::FileError(QStringLiteral("cannot make the folder %1").arg(upload).toStdString());

    const QDir source(in.dataPath);
    const QStringList names = source.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    if (hooks.started) hooks.started(static_cast<int>(names.size()));
    const QString stamp = in.dateText + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("hh:mm:ss AP"));

    Collection out;
    int done = 0;
    for (const QString& name : names) {
        const QString code = clientCodeOf(name, in.fileType);
        if (hooks.advanced) hooks.advanced(++done);
        // A name without a code is listed, so the operator sees it, and never copied.
        if (!code.isEmpty() && !(in.codeFrom <= code && code <= in.codeTo)) continue;
        ListedFile f;
        f.code = code;
        f.dateTime = stamp;
        f.sourcePath = source.filePath(name);
        if (!code.isEmpty()) {
            db::Query q(s.Con1, QStringLiteral("SELECT PAR_NAME FROM %1 WHERE PAR_CODE = ? LIMIT 1").arg(s.table("PARTYMST")),
                        {code});
            if (q.next()) {
                f.clientExists = true;
                f.name = q.text(0);
            }
        }
        if (f.clientExists) {
            ++out.accepted;
        } else {
            f.name = QStringLiteral("Client Not Exist");
            ++out.rejected;
        }
        if (namePasses(name, in.segment, in.fileType, date)) {
            f.uploadPath = QDir(upload).filePath(name);
            copyReplacing(f.sourcePath, f.uploadPath);
            db::execute(s.Con1,
                        QStringLiteral("INSERT INTO %1 (CODE, UPLOAD_TIME, SOURCE_FILE, DESTINATION_FILE, USERID, SEGMENT, STATUS) "
                                       "VALUES (?, localtimestamp(0), ?, ?, ?, ?, ?)")
                            .arg(s.table("DIGITAL_UPLOAD")),
                        {code, f.sourcePath, f.uploadPath, db::bindValue(s.LoginTypedId), in.segment,
                         f.clientExists ? db::bindValue(f.name) : QVariant(QStringLiteral("CLIENT NOT EXIST"))});
            out.files.append(f);
            if (hooks.copied) hooks.copied(static_cast<int>(out.files.size()));
        } else {
            f.uploadPath = QStringLiteral("Invalid File Name");
            f.mark = QStringLiteral("X");
            out.files.append(f);
        }
    }
    return out;
}

}  // namespace mailing
