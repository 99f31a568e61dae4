/*
 * Fills a company's export schema with copies of its tables, named after the source plus EXP and
 * cut down to one branch group's clients where needed. CopyTableForExport chooses the row filter,
 * and FillExportCopy empties or rebuilds the copy and loads it. ExportTablesNow reads the catalog
 * once for a run over many tables; the resulting ExportTables is passed by reference through the
 * calls and updated as copies change, so it must describe the same connection. Owner and export
 * schema both come from the session.
 */
#include "common/output/export_schema.h"

#include <QLabel>

#include "common/session.h"
#include "platform/db/db.h"

namespace common {

bool DbUserExists(const QString& userName, const QSqlDatabase& con) {
    return db::schemaExists(con, userName);
}

// An owner given as " abc " yields "ABC$EXP".
QString exportSchemaOf(const QString& owner) { return owner.trimmed().toUpper() + QStringLiteral("$EXP"); }

QString exportSchema() { return exportSchemaOf(session().user); }

bool ExportTableExists(const QString& table, const QSqlDatabase& con) { return db::tableExists(con, exportSchema(), table); }

bool ExportRowExists(const QString& table, const QString& column, const QString& value) {
    return ExportRowExists(table, column, value, session().Con1);
}

bool ExportRowExists(const QString& table, const QString& column, const QString& value, const QSqlDatabase& con) {
    // The column is cast to text so that one bound string compares with any column type: an
    // integer 5 matches "5". Names cannot be bound, hence the quoting.
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2::text = ? LIMIT 1")
                            .arg(db::qualified(exportSchema(), table), db::quoteIdent(column));
    return db::exists(con, sql, {value});
}

// Empty values fall back twice: a client with no BRANCHIND counts under HO, and if branch HO has
// no BRGROUP its group is HO too, so that client is found for group "HO". The text holds exactly
// one placeholder, and whoever embeds it must bind the group there.
QString GroupClientsSql(const QString& owner) {
    return QStringLiteral("SELECT PAR_CODE FROM %1 WHERE coalesce(nullif(BRANCHIND, ''), 'HO') IN "
                          "(SELECT CODE FROM %2 WHERE coalesce(nullif(BRGROUP, ''), CODE) = ?)")
        .arg(db::qualified(owner, QStringLiteral("PARTYMST")), db::qualified(owner, QStringLiteral("BRANCHMST")));
}

namespace {

// The copies of the export schema that have exactly their source's columns (name, type, modifier,
// collation, in order, none dropped) and nothing that a copy made afresh lacks: no index, constraint, trigger,
// rule, policy, comment, label, statistics object, publication, storage or column option, default,
// NOT NULL or identity. Emptied, such a copy is what dropping and re-creating it would give, and its
// dump is the same. The tests stand apart (OR'ed, and after the pairs are found) to keep the
// planner's work small.
const char* const kReusableCopies = R"(
WITH pair AS MATERIALIZED (
  SELECT c.oid AS copy, s.oid AS source, c.relname, c.reltoastrelid FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
  JOIN pg_catalog.pg_class s ON s.relname || 'exp' = c.relname AND s.relkind IN ('r', 'p', 'f')
  JOIN pg_catalog.pg_namespace sn ON sn.oid = s.relnamespace
  WHERE n.nspname = lower(?) AND sn.nspname = lower(?)
    AND c.relkind = 'r' AND c.relpersistence = 'p' AND c.reloftype = 0 AND NOT c.relispartition AND NOT c.relhassubclass
    AND NOT c.relhasindex AND NOT c.relhastriggers AND NOT c.relhasrules AND NOT c.relrowsecurity AND NOT c.relforcerowsecurity
    AND c.relchecks = 0 AND c.reloptions IS NULL AND c.reltablespace = 0 AND c.relreplident = 'd'
    AND c.relam = (SELECT oid FROM pg_catalog.pg_am WHERE amname = current_setting('default_table_access_method')))
SELECT upper(relname) FROM pair
WHERE NOT (EXISTS (SELECT 1 FROM pg_catalog.pg_class t WHERE t.oid = reltoastrelid AND t.reloptions IS NOT NULL)
        OR EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k WHERE k.conrelid = copy)
        OR EXISTS (SELECT 1 FROM pg_catalog.pg_inherits i WHERE i.inhrelid = copy)
        OR EXISTS (SELECT 1 FROM pg_catalog.pg_policy p WHERE p.polrelid = copy)
        OR EXISTS (SELECT 1 FROM pg_catalog.pg_statistic_ext x WHERE x.stxrelid = copy)
        OR EXISTS (SELECT 1 FROM pg_catalog.pg_publication_rel r WHERE r.prrelid = copy)
        OR EXISTS (SELECT 1 FROM pg_catalog.pg_description d WHERE d.classoid = 'pg_catalog.pg_class'::pg_catalog.regclass AND d.objoid = copy)
        OR EXISTS (SELECT 1 FROM pg_catalog.pg_seclabel l WHERE l.classoid = 'pg_catalog.pg_class'::pg_catalog.regclass AND l.objoid = copy)
        OR EXISTS (SELECT 1 FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type ty ON ty.oid = a.atttypid
                   WHERE a.attrelid = copy AND a.attnum > 0
                     AND (a.attnotnull OR a.atthasdef OR a.attidentity <> '' OR a.attgenerated <> '' OR a.attcompression <> ''
                          OR a.attoptions IS NOT NULL OR a.attfdwoptions IS NOT NULL OR a.attstattarget <> -1
                          OR a.attstorage <> ty.typstorage)))
  AND ARRAY(SELECT (a.attname, a.atttypid, a.atttypmod, a.attcollation, a.attisdropped)::text FROM pg_catalog.pg_attribute a
            WHERE a.attrelid = copy AND a.attnum > 0 ORDER BY a.attnum)
    = ARRAY(SELECT (a.attname, a.atttypid, a.atttypmod, a.attcollation, a.attisdropped)::text FROM pg_catalog.pg_attribute a
            WHERE a.attrelid = source AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum)
)";

}  // namespace

ExportTables ExportTablesNow(const QSqlDatabase& con) {
    ExportTables out;
    // The first column says whether the row belongs to the export schema and so picks the set it
    // goes to. The session user is compared with an upper-cased name and must itself be upper case
    // to match.
    db::Query q(con, QStringLiteral("SELECT upper(n.nspname) = ?, upper(c.relname) FROM pg_catalog.pg_class c "
                                    "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                    "WHERE c.relkind IN ('r','p','f') AND upper(n.nspname) IN (?, ?)"),
                {exportSchema(), session().user, exportSchema()});
    while (q.next()) (q.value(0).toBool() ? out.copies : out.sources) << q.text(1);
    // The bind order matters: the schema of the copies first, then that of the sources. The names
    // that come back are copies, such as PARTYMSTEXP, not sources.
    db::Query r(con, QString::fromLatin1(kReusableCopies), {exportSchema(), session().user});
    while (r.next()) out.reusable << r.text(0);
    return out;
}

// Takes one of three routes: empty a reusable copy and insert; create and fill in one statement
// when nothing is bound; or create empty and insert with the bound values. The filter is pasted
// straight after the table name, so it must bring its own leading space, and its placeholders must
// match the arguments in number.
void FillExportCopy(const QSqlDatabase& con, const QString& source, const QString& copy, const QString& where, const QVariantList& args,
                    ExportTables& known) {
    const QString from = db::qualified(session().user, source);
    const QString to = db::qualified(exportSchema(), copy);
    // Removing the name answers whether the copy is reusable and uses that up: a second fill of
    // the same copy in one run goes through drop and create.
    if (known.reusable.remove(copy)) {
        db::execute(con, QStringLiteral("TRUNCATE %1").arg(to));
    } else {
        // The name is taken out to learn whether there is a table to drop, then put back because
        // the copy is about to be created.
        if (known.copies.remove(copy)) db::execute(con, QStringLiteral("DROP TABLE %1").arg(to));
        known.copies << copy;
        if (args.isEmpty()) {
            db::execute(con, QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2%3").arg(to, from, where));
            return;
        }
        // Creates the columns only; the rows come from the insert below, which this route shares
        // with the emptied copy.
        db::execute(con, QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WITH NO DATA").arg(to, from));
    }
    // SELECT * fills columns by position, so the copy must have the source's columns in the same
    // order. That is why a reusable copy has to match in order as well as in name and type.
    db::execute(con, QStringLiteral("INSERT INTO %1 SELECT * FROM %2%3").arg(to, from, where), args);
}

void CopyTableForExport(const QString& table, const QSqlDatabase& con, bool byBranch, const QString& clientColumn,
                        const QString& groupCode, QLabel* progress) {
    // Describes just this one table. The reusable set stays empty, so an existing copy is dropped
    // and made again here, not emptied.
    ExportTables known;
    if (db::tableExists(con, session().user, table)) known.sources << table;
    if (ExportTableExists(table + QStringLiteral("EXP"), con)) known.copies << table + QStringLiteral("EXP");
    CopyTableForExport(table, con, byBranch, clientColumn, groupCode, known, progress);
}

void CopyTableForExport(const QString& table, const QSqlDatabase& con, bool byBranch, const QString& clientColumn,
                        const QString& groupCode, ExportTables& known, QLabel* progress) {
    const Session& s = session();
    // The look-up is case-sensitive, and ExportTablesNow delivers upper-case names, so the table
    // must be passed in upper case with its result.
    if (!known.sources.contains(table)) return;
    if (progress) {
        progress->setText(table);
        // Draws the label at once, as the copying that follows keeps the event loop from painting
        // it.
        progress->repaint();
    }
    QString where;
    // PARTYMST is restricted whatever byBranch says, and the client column is not used for it. An
    // account with GROUPCODE "Banks" is kept for every branch group, while one with an empty
    // GROUPCODE is kept only if its branch belongs to the group.
    if (table.toUpper() == "PARTYMST") {
        // An account without a group name is a client like any other: it travels with its branch only.
        where = QStringLiteral(" WHERE PAR_CODE IN (%1) OR coalesce(GROUPCODE, '') NOT IN ('', 'Sundry Debtors/Creditors')")
                    .arg(GroupClientsSql(s.user));
    } else if (byBranch) {
        where = QStringLiteral(" WHERE %1 IN (%2)").arg(db::quoteIdent(clientColumn), GroupClientsSql(s.user));
    }
    // Both filters contain the single placeholder of GroupClientsSql, so the group is bound
    // exactly when there is a filter; a full copy binds nothing.
    FillExportCopy(con, table, table + QStringLiteral("EXP"), where, where.isEmpty() ? QVariantList{} : QVariantList{groupCode}, known);
}

}  // namespace common
