#include "common/output/export_schema.h"

#include <QLabel>

#include "common/session.h"
#include "platform/db/db.h"

namespace common {

bool DbUserExists(const QString& userName, const QSqlDatabase& con) {
    return db::exists(con, "SELECT 1 FROM pg_roles WHERE upper(rolname) = ?", {userName});
}

bool ExportTableExists(const QString& table, const QSqlDatabase& con) { return db::tableExists(con, kExportSchema, table); }

bool ExportRowExists(const QString& table, const QString& column, const QString& value) {
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2::text = ? LIMIT 1")
                            .arg(db::qualified(kExportSchema, table), db::quoteIdent(column));
    return db::exists(session().Con1, sql, {value});
}

namespace {
// A text value inside a DDL statement, where values cannot be bound: single quotes doubled
// (the server takes backslashes literally in standard strings).
QString literal(const QString& v) { return QLatin1Char('\'') + QString(v).replace("'", "''") + QLatin1Char('\''); }
}  // namespace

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
    const QString branches = QStringLiteral("SELECT CODE FROM %1 WHERE coalesce(BRGROUP, CODE) = %2")
                                 .arg(s.table("BRANCHMST"), literal(groupCode));
    QString where;
    if (table.toUpper() == "PARTYMST") {
        where = QStringLiteral(" WHERE BRANCHIND IN (%1) OR coalesce(GROUPCODE, '') <> 'Sundry Debtors/Creditors'").arg(branches);
    } else if (byBranch) {
        where = QStringLiteral(" WHERE %1 IN (SELECT PAR_CODE FROM %2 WHERE BRANCHIND IN (%3))")
                    .arg(db::quoteIdent(clientColumn), s.table("PARTYMST"), branches);
    }
    if (ExportTableExists(table + QStringLiteral("EXP"), con)) db::execute(con, QStringLiteral("DROP TABLE %1").arg(copy));
    db::execute(con, QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2%3").arg(copy, source, where));
}

}  // namespace common
