/*
 * Creates and readies the per-day staging tables, whose shape is derived from SLBTRNMAST at run
 * time. There are two ways to a table: prepareStagingTable makes or repairs one in a single call,
 * while createLoadingStagingTable makes a bare one that finishLoadingStagingTable indexes after
 * the rows are in. Both take their columns from stagingColumns and their indexes from
 * ensureStagingIndexes, so the two ways end in the same layout.
 */
#include "trades/import/staging.h"

#include <stdexcept>

#include "common/refusal.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace trades {

namespace {

// The trade book's columns without its surrogate key, and the staging line number.
QString stagingColumns(schema::Ddl& ddl) {
    QStringList columns;
    // Generated columns and ROWID are left out by reading the catalog, so a column added to the
    // trade book reaches new staging tables without a change here.
    for (const schema::CatalogColumn& c : ddl.catalog().columns(QStringLiteral("SLBTRNMAST")))
        if (!c.generated && c.name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) != 0) columns << c.name;
    // The cast gives the new column its type: CREATE TABLE AS takes types from the select, and a
    // bare NULL would make a text column.
    columns << QStringLiteral("CAST(NULL AS bigint) AS ") + kStageLine;
    return columns.join(QStringLiteral(", "));
}

void ensureStagingIndexes(schema::Ddl& ddl, const QString& name) {
    ddl.ensureIndex(name + QStringLiteral("_IDX"), name, QStringLiteral("TRADENO, ORDERNO, TRADE_TIME, TRN_QTY"));
    ddl.ensureIndex(name + QStringLiteral("_IDX1"), name, QStringLiteral("IMP_FLAG"));
}

}  // namespace

void prepareStagingTable(const QSqlDatabase& db, const QString& owner, const QString& table) {
    schema::Ddl ddl(db, owner);
    const QString name = table.toUpper();
    db::quoteIdent(name);
    if (!ddl.tableExists(name)) ddl.copyTableOnce(name, QStringLiteral("SELECT %1 FROM {o}.SLBTRNMAST").arg(stagingColumns(ddl)), false);
    // A table made before the rows kept their line (or by trade entry) gets the column; its rows have none.
    ddl.ensureColumn(name, kStageLine, QStringLiteral("bigint"));
    // A table made by an older version may carry constraints; a staging table has none.
    db::Query q(db, QStringLiteral("SELECT format('%I', c.conname) FROM pg_catalog.pg_constraint c JOIN pg_catalog.pg_class r ON r.oid = c.conrelid "
                                   "JOIN pg_catalog.pg_namespace n ON n.oid = r.relnamespace "
                                   "WHERE n.nspname = lower(?) AND r.relname = lower(?)"),
                {owner, name});
    // The names are gathered before the first ALTER, so the catalog result is no longer being read
    // when the table changes. format('%I') has already quoted them for use in the statement.
    QStringList constraints;
    while (q.next()) constraints << q.text(0);
    for (const QString& c : constraints)
        ddl.exec(QStringLiteral("ALTER TABLE {o}.%1 DROP CONSTRAINT %2").arg(name, c));
    ensureStagingIndexes(ddl, name);
}

void createLoadingStagingTable(const QSqlDatabase& db, const QString& owner, const QString& table) {
    schema::Ddl ddl(db, owner);
    const QString name = table.toUpper();
    db::quoteIdent(name);
    ddl.exec(QStringLiteral("CREATE TABLE {o}.%1 AS SELECT %2 FROM {o}.SLBTRNMAST WITH NO DATA").arg(name, stagingColumns(ddl)));
}

void finishLoadingStagingTable(const QSqlDatabase& db, const QString& owner, const QString& table) {
    schema::Ddl ddl(db, owner);
    const QString name = table.toUpper();
    db::quoteIdent(name);
    ensureStagingIndexes(ddl, name);
}

QString stageLineOf(const QSqlDatabase& db, const QString& stage, const QString& lineNo) {
    const qint64 before = db::scalar(db, QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2").arg(kStageLine, stage)).toLongLong();
    return QStringLiteral("(%1 + %2)").arg(lineNo).arg(before);
}

StagingLock::StagingLock(const QSqlDatabase& db, const QString& owner, const QString& table)
    : common::StagingLock(db, owner, table) {
    // The base class only tries for the lock; a failed try becomes an exception here, so a
    // constructed object means the lock is held.
    if (held()) return;
    throw common::Refusal(QStringLiteral("Validate"),
                          QStringLiteral("The staging table %1 is in use by an import or transfer on another workstation. "
                                         "Try again when that run has finished.")
                              .arg(table.toUpper()),
                          ui::Icon::Warning);
}

}  // namespace trades
