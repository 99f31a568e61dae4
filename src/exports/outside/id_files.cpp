#include "exports/outside/id_files.h"

#include "exports/outside/export_path.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace outside {

namespace {
qint64 writeLines(db::Query& q, const QString& path, files::LineFile::Encoding encoding) {
    files::LineFile out(path, encoding);
    while (q.next()) out.line(q.text(0));
    out.commit();
    return out.lines();
}
}  // namespace

QString useridDefaultPath(const QDate& day) {
    return defaultFile(QStringLiteral("UserID_") + day.toString(QStringLiteral("ddMMyyyy")));
}

qint64 writeUseridFile(const QSqlDatabase& db, const QString& owner, bool ignoreValidCodes, const QString& path) {
    db::Query q(db);
    q.streamRows();
    q.exec(QStringLiteral("SELECT concat_ws(',', coalesce(BRANCHCODE, ''), coalesce(CLIENTID, ''), coalesce(RECORDTYPE, ''), "
                          "coalesce(STATION, ''), coalesce(PROCLIENT, ''), coalesce(CTCLID, '')) FROM %1 "
                          "WHERE NOT (CAST(? AS boolean) AND coalesce(RECORDTYPE, '') = 'V') "
                          "ORDER BY BRANCHCODE, CLIENTID, RECORDTYPE")
               .arg(db::qualified(owner, "FOBRANCHFILE")),
           {ignoreValidCodes});
    return writeLines(q, path + QStringLiteral(".txt"), files::LineFile::Encoding::Utf16);
}

qint64 writeClientProfileFile(const QSqlDatabase& db, const QString& owner, const QDate& from, const QDate& to,
                              const QString& path) {
    db::Query q(db);
    q.streamRows();
    q.exec(QStringLiteral("SELECT concat(PAR_CODE, chr(9), PAR_NAME, chr(9), PAR_CODE, repeat(chr(9), 11), EMAILNO, chr(9)) "
                          "FROM %1 WHERE INTRODATE BETWEEN ? AND ? ORDER BY PAR_CODE")
               .arg(db::qualified(owner, "PARTYMST")),
           {from, to});
    return writeLines(q, path, files::LineFile::Encoding::Ansi);
}

}  // namespace outside
