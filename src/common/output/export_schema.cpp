#include "common/output/export_schema.h"

#include <QLabel>

#include "common/session.h"
#include "platform/db/db.h"

namespace common {

bool DbUserExists(const QString& userName, const QSqlDatabase& con) {
    return db::schemaExists(con, userName);
}

bool ExportTableExists(const QString& table, const QSqlDatabase& con) { return db::tableExists(con, kExportSchema, table); }

bool ExportRowExists(const QString& table, const QString& column, const QString& value) {
    return ExportRowExists(table, column, value, session().Con1);
}

bool ExportRowExists(const QString& table, const QString& column, const QString& value, const QSqlDatabase& con) {
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2::text = ? LIMIT 1")
                            .arg(db::qualified(kExportSchema, table), db::quoteIdent(column));
    return db::exists(con, sql, {value});
}

QString GroupClientsSql(const QString& owner) {
    return QStringLiteral("SELECT PAR_CODE FROM %1 WHERE coalesce(nullif(BRANCHIND, ''), 'HO') IN "
                          "(SELECT CODE FROM %2 WHERE coalesce(nullif(BRGROUP, ''), CODE) = ?)")
        .arg(db::qualified(owner, QStringLiteral("PARTYMST")), db::qualified(owner, QStringLiteral("BRANCHMST")));
}

void CopyTableForExport(const QString& table, const QSqlDatabase& con, bool byBranch, const QString& clientColumn,
                        const QString& groupCode, QLabel* progress) {
    const Session& s = session();
    if (!db::tableExists(con, s.user, table)) return;
    const QString source = db::qualified(s.user, table);
    const QString copy = db::qualified(kExportSchema, table + QStringLiteral("EXP"));
    if (progress) {
        progress->setText(table);
        progress->repaint();
    }
    QString where;
    QVariantList args;
    if (table.toUpper() == "PARTYMST") {
        // An account without a group name is a client like any other: it travels with its branch only.
        where = QStringLiteral(" WHERE PAR_CODE IN (%1) OR coalesce(GROUPCODE, '') NOT IN ('', 'Sundry Debtors/Creditors')")
                    .arg(GroupClientsSql(s.user));
        args << groupCode;
    } else if (byBranch) {
        where = QStringLiteral(" WHERE %1 IN (%2)").arg(db::quoteIdent(clientColumn), GroupClientsSql(s.user));
        args << groupCode;
    }
    if (ExportTableExists(table + QStringLiteral("EXP"), con)) db::execute(con, QStringLiteral("DROP TABLE %1").arg(copy));
    db::execute(con, QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WITH NO DATA").arg(copy, source));
    db::execute(con, QStringLiteral("INSERT INTO %1 SELECT * FROM %2%3").arg(copy, source, where), args);
}

}  // namespace common
