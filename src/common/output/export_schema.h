#pragma once
// The export schema SYS$EXP of the branch export: copies of the company's tables, restricted to
// one branch group's clients where the data is per client.

#include <QSqlDatabase>
#include <QString>

class QLabel;

namespace common {

// The schema of the copies.
inline const QString kExportSchema = QStringLiteral("SYS$EXP");

// True when a database user (role) of that name exists; names compared exactly as passed.
bool DbUserExists(const QString& userName, const QSqlDatabase& con);
// True when SYS$EXP holds the table; names compared exactly as passed (callers pass upper case).
bool ExportTableExists(const QString& table, const QSqlDatabase& con);
// True when the table of SYS$EXP has a row whose column equals the value (as text), on the session
// connection. Table and column must be plain names (std::invalid_argument otherwise).
bool ExportRowExists(const QString& table, const QString& column, const QString& value);

// (Re)creates SYS$EXP.<table>EXP from the owner's table: PARTYMST keeps the group's clients and
// every account that is no client; another table keeps, with byBranch, the rows whose client
// column names a client of the group's branches, else every row. Nothing happens when the owner
// has no such table. The progress label, when given, shows the table.
void CopyTableForExport(const QString& table, const QSqlDatabase& con, bool byBranch, const QString& clientColumn,
                        const QString& groupCode, QLabel* progress = nullptr);

}  // namespace common
