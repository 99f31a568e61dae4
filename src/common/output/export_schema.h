#pragma once
// The export schema of the branch export: copies of the company's tables, restricted to one branch
// group's clients where the data is per client.

#include <QSet>
#include <QSqlDatabase>
#include <QString>

class QLabel;

namespace common {

// The schema of a company's copies, "<owner>$EXP": each company of a database has its own, made by
// the set-up and owned by the company's owner role, so that no company reaches another's copies.
QString exportSchemaOf(const QString& owner);
// The session company's.
QString exportSchema();

// True when the export user, now a schema of the company database, exists: a schema of that name
// (upper-cased names compared exactly as passed).
bool DbUserExists(const QString& userName, const QSqlDatabase& con);
// True when the export schema holds the table; names compared exactly as passed (callers pass
// upper case).
bool ExportTableExists(const QString& table, const QSqlDatabase& con);
// True when the table of the export schema has a row whose column equals the value (as text), on
// the session connection. Table and column must be plain names (std::invalid_argument otherwise).
bool ExportRowExists(const QString& table, const QString& column, const QString& value);
// The same on the given connection.
bool ExportRowExists(const QString& table, const QString& column, const QString& value, const QSqlDatabase& con);

// The PAR_CODE of every client of a branch group, as a subquery with one "?" for the group: a
// client's branch is its BRANCHIND, or "HO" when that is empty; a branch's group its BRGROUP, or
// its own CODE when that is empty.
QString GroupClientsSql(const QString& owner);

// (Re)creates <export schema>.<table>EXP from the owner's table: PARTYMST keeps the group's
// clients and every account of a named group other than the clients' ("Sundry
// Debtors/Creditors"); another table keeps, with byBranch, the rows whose client column names a client of the group, else
// every row. A restricted copy is made empty with the source's columns and filled by an insert
// that binds the group; an unrestricted one, binding nothing, by one statement. Nothing happens
// when the owner has no such table. The progress label, when given,
// shows the table.
void CopyTableForExport(const QString& table, const QSqlDatabase& con, bool byBranch, const QString& clientColumn,
                        const QString& groupCode, QLabel* progress = nullptr);

// The tables of the session owner's schema and of its export schema, upper-cased as
// ExportTableExists compares them, from one look-up: a run that copies many tables asks the dictionary once, not twice
// a table. `reusable` names the copies that hold exactly their source's columns and nothing else
// (no index, constraint, trigger, comment, column option, ...): emptying one gives what dropping and
// re-creating it would, without the catalog work.
struct ExportTables {
    QSet<QString> sources;   // the owner's
    QSet<QString> copies;    // the export schema's
    QSet<QString> reusable;  // the export schema's, emptied instead of made afresh
};
ExportTables ExportTablesNow(const QSqlDatabase& con);

// <export schema>.<copy> made to hold the rows of the owner's <source> that `where` (" WHERE
// ...", or empty) selects: a reusable copy emptied, any other dropped (when there) and made afresh with the
// source's columns; `known` follows. The bound values go to an insert, as the statement that makes
// a table takes none.
void FillExportCopy(const QSqlDatabase& con, const QString& source, const QString& copy, const QString& where, const QVariantList& args,
                    ExportTables& known);

// CopyTableForExport with the tables already known.
void CopyTableForExport(const QString& table, const QSqlDatabase& con, bool byBranch, const QString& clientColumn,
                        const QString& groupCode, ExportTables& known, QLabel* progress = nullptr);

}  // namespace common
