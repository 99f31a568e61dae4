#pragma once
// The query window's logic: the company's tables (USERFILE left out), the operator's query run
// read-only under the company's query role, which cannot read USERFILE, and the queries saved by
// name in QUERYTABLE.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace trades::utilities {

inline constexpr int kQueryRowLimit = 10000;
inline const QString kNoSuchTable = QStringLiteral("Table or View does not Exist!");

QStringList queryTables(const QSqlDatabase& db, const QString& owner);

struct QueryOutcome {
    QStringList headers;
    QList<QStringList> rows;  // at most kQueryRowLimit
    bool cut = false;         // the query had more rows than shown
};
// Runs the operator's query on a connection of its own to the server, database and login of
// `session` (which it opens, with the session's role, and closes at the end): whatever the text
// leaves in its session, such as an advisory lock that other workstations' runs wait for, goes
// with the query. Refuses (common::Refusal) an empty text, more than one statement, anything but a
// SELECT or WITH query, a text naming USERFILE in any case ("Table or View does not Exist!"), and
// a missing query role; runs the query in a read-only transaction inside the query role's function (so with that
// role's rights only, which nothing in the text can change) with the server's own functions first
// on the search path and the company's tables next, and rolls it back. A table the role may not read, or none of that name, and
// anything else the role may not do (a change of role, a server file) give "Table or View does
// not Exist!"; other errors of the query are thrown as they come.
QueryOutcome runQuery(const QSqlDatabase& session, const QString& owner, const QString& text);

// The saved queries, by name; the text of one (empty when none).
QStringList savedQueries(const QSqlDatabase& db, const QString& owner);
QString savedQuery(const QSqlDatabase& db, const QString& owner, const QString& name);
// Saves the text under the name (replacing a query of that name). Refuses an empty name or text,
// a name over 10 characters and a text over 100.
void saveQuery(const QSqlDatabase& db, const QString& owner, const QString& name, const QString& text);

}  // namespace trades::utilities
