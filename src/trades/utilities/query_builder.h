#pragma once
// The query window's logic: the company's tables (USERFILE left out), the operator's query run
// read-only under the company's query role, which cannot read USERFILE, within the installation's
// bounds and off the screen's thread, and the queries saved by name in QUERYTABLE.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>

namespace trades::utilities {

inline constexpr int kQueryRowLimit = 10000;
inline const QString kNoSuchTable = QStringLiteral("Table or View does not Exist!");

QStringList queryTables(const QSqlDatabase& db, const QString& owner);

struct QueryOutcome {
    QStringList headers;
    QList<QStringList> rows;  // at most kQueryRowLimit
    bool cut = false;         // the query had more rows than shown
};

// The installation's bounds of a query, as the server writes them, from the company row: how long
// it may run (PARA.QUERY_TIMEOUT, default 60s) and how much temporary disk space it may fill
// (PARA.QUERY_TEMP_LIMIT, default 1GB); an empty value is the default.
inline const QString kDefaultQueryTimeout = QStringLiteral("60s");
inline const QString kDefaultQueryTempLimit = QStringLiteral("1GB");

// Runs the operator's query on a connection of its own to the server, database and login of
// `session` (which it opens, with the session's role, and closes at the end): whatever the text
// leaves in its session, such as an advisory lock that other workstations' runs wait for, goes
// with the query. Refuses (common::Refusal) an empty text, more than one statement, anything but a
// SELECT or WITH query, a text naming USERFILE in any case ("Table or View does not Exist!"), and
// a missing query role; runs the query in a read-only transaction inside the query role's function
// (so with that role's rights only, which nothing in the text can change) with the server's own
// functions first on the search path and the company's tables next, within the installation's
// bounds, and rolls it back. A table the role may not read, or none of that name, and anything
// else the role may not do (a change of role, a server file, a bound lifted) give "Table or View
// does not Exist!"; a query stopped at a bound is refused naming it; other errors of the query are
// thrown as they come.
QueryOutcome runQuery(const QSqlDatabase& session, const QString& owner, const QString& text);

// The same on a thread of its own, so the screen goes on while the server works; cancel() stops
// the query at the server. The text is checked at once (the refusals above on the text alone come
// from the constructor); `done` is called on the run's thread when the run has ended.
class QueryRun {
public:
    QueryRun(const QSqlDatabase& session, const QString& owner, const QString& text, std::function<void()> done = {});
    // Cancels a run still going and waits for its end.
    ~QueryRun();
    QueryRun(const QueryRun&) = delete;
    QueryRun& operator=(const QueryRun&) = delete;

    // From any thread: the server stops the query; the run then ends as cancelled.
    void cancel();
    bool cancelled() const;
    // Waits for the end of the run; its rows, or what it threw ("The query was cancelled." when
    // cancelled).
    QueryOutcome outcome();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;  // last: starts once the rest is ready
};

// The saved queries, by name; the text of one (empty when none).
QStringList savedQueries(const QSqlDatabase& db, const QString& owner);
QString savedQuery(const QSqlDatabase& db, const QString& owner, const QString& name);
// Saves the text under the name (replacing a query of that name). Refuses an empty name or text,
// a name over 10 characters and a text over 100.
void saveQuery(const QSqlDatabase& db, const QString& owner, const QString& name, const QString& text);

}  // namespace trades::utilities
