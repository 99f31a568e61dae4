#include "trades/utilities/query_builder.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <atomic>
#include <exception>
#include <mutex>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "platform/db/db.h"
#include "schema/base/company.h"

namespace trades::utilities {

namespace {

common::Refusal refusal(const QString& text) { return common::Refusal(QStringLiteral("Query Builder"), text, ui::Icon::Information); }

// The query without blanks and one closing semicolon around it.
QString statementOf(const QString& text) {
    QString q = text.trimmed();
    while (q.endsWith(QLatin1Char(';'))) q = q.chopped(1).trimmed();
    return q;
}

}  // namespace

QStringList queryTables(const QSqlDatabase& db, const QString& owner) {
    db::Query q(db, QStringLiteral("SELECT upper(table_name) FROM information_schema.tables WHERE table_schema = lower(?) "
                                   "AND upper(table_name) <> 'USERFILE' ORDER BY 1"),
                {owner});
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

struct QueryRun::State {
    mutable std::mutex m;
    PGcancel* cancel = nullptr;  // while the run's connection is open
    bool cancelled = false;
    std::function<void()> done;
    QueryOutcome outcome;
    std::exception_ptr error;

    bool isCancelled() const {
        const std::lock_guard lock(m);
        return cancelled;
    }
};

namespace {

const QString kCancelled = QStringLiteral("The query was cancelled.");

// The text as one query, or the refusal of what the text alone shows.
QString checkedStatement(const QString& text) {
    const QString q = statementOf(text);
    if (q.isEmpty()) throw refusal(QStringLiteral("Type a query first."));
    if (q.contains(QStringLiteral("USERFILE"), Qt::CaseInsensitive)) throw refusal(kNoSuchTable);
    if (q.contains(QLatin1Char(';'))) throw refusal(QStringLiteral("One query at a time: the text holds more than one statement."));
    static const QRegularExpression select(QStringLiteral("^(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (!select.match(q).hasMatch()) throw refusal(QStringLiteral("Only a query (SELECT or WITH) can be run here."));
    return q;
}

PGconn* handleOf(const QSqlDatabase& db) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the handle type after libpq's struct tag.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0)) return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

// A bound of the installation, set on the server for the rest of the run's transaction. Refuses
// a value that is no bound (not the kind of value the setting takes, or nothing). The query role
// may set neither back in a way that outlasts its statement: it lacks the right to set the
// temporary-disk limit at all, and a new statement timeout counts only from the next statement.
struct Bound {
    QString shown;  // as the server writes it
    qint64 value = 0;
};
Bound setBound(const QSqlDatabase& db, const QString& owner, const QString& setting, const QString& column, const QString& value,
               const QString& kind) {
    const QString none = QStringLiteral("PARA.%1 holds \"%2\", which is no %3.").arg(column, value, kind);
    try {
        db::execute(db, QStringLiteral("SELECT set_config(?, ?, true)"), {setting, value});
    } catch (const db::DbError& e) {
        // The owner role sets the temporary-disk limit by a right the set-up gives it.
        if (e.sqlState() == QLatin1String("42501"))
            throw refusal(QStringLiteral("The query bounds of %1 are not set up: run scripts/new-company %1 again.").arg(owner.toUpper()));
        if (e.sqlState().startsWith(QLatin1String("22"))) throw refusal(none);
        throw;
    }
    db::Query q(db, QStringLiteral("SELECT current_setting(?), setting::bigint FROM pg_catalog.pg_settings WHERE name = ?"), {setting, setting});
    q.next();
    if (q.integer(1) <= 0) throw refusal(none);
    return {q.text(0), q.integer(1)};
}

// The run's own connection, closed when the run ends: what the text left in its session goes
// with it. (A text can take no advisory lock: the server's lock functions are the companies'
// lock roles' alone.) While it is open a cancel of the run reaches the server.
class OwnConnection {
public:
    OwnConnection(const db::ConnectParams& where, const QString& owner, QueryRun::State& state);
    ~OwnConnection();
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    const QSqlDatabase& db() const { return db_; }

private:
    QString name_;
    QueryRun::State& state_;
    QSqlDatabase db_;
};

QueryOutcome runOn(const QSqlDatabase& db, const QString& owner, const QString& q);

QueryOutcome runOwn(const db::ConnectParams& where, const QString& owner, const QString& statement, QueryRun::State& state) {
    const OwnConnection own(where, owner, state);
    try {
        QueryOutcome out = runOn(own.db(), owner, statement);
        // A cancel that came as the query ended drops its rows too.
        if (!state.isCancelled()) return out;
    } catch (const std::exception&) {
        if (!state.isCancelled()) throw;
    }
    throw refusal(kCancelled);
}

OwnConnection::OwnConnection(const db::ConnectParams& where, const QString& owner, QueryRun::State& state)
    : state_(state) {
    static std::atomic<quint64> serial{0};
    name_ = QStringLiteral("query-run-%1").arg(++serial);
    db_ = db::openConnection(name_, where);
    try {
        // As the session works: as the company's owner role when its login is a member.
        schema::takeOwnerRole(db_, owner);
        // The run's own statements call the server's functions only: a function or operator that
        // a workstation made in the company's schema, of a name and argument types that fit a call
        // better than the server's own (to_jsonb of the company row), would run as the owner role,
        // which may lift the bounds.
        db::execute(db_, QStringLiteral("SELECT pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', false)"));
        const std::lock_guard lock(state_.m);
        if (state_.cancelled) throw refusal(kCancelled);
        state_.cancel = PQgetCancel(handleOf(db_));
    } catch (...) {
        db_ = QSqlDatabase();
        db::closeConnection(name_);
        throw;
    }
}

OwnConnection::~OwnConnection() {
    {
        const std::lock_guard lock(state_.m);
        PQfreeCancel(state_.cancel);
        state_.cancel = nullptr;
    }
    db_ = QSqlDatabase();
    db::closeConnection(name_);
}

QueryOutcome runOn(const QSqlDatabase& db, const QString& owner, const QString& q) {
    const QString function = schema::queryFunctionOf(owner);
    // A function of an earlier set-up looks in the company's schema first.
    if (!db::exists(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_proc p WHERE p.oid = to_regprocedure(?) "
                                       "AND has_function_privilege(p.oid, 'EXECUTE') "
                                       "AND 'search_path=pg_catalog, ' || quote_ident(?) || ', pg_temp' = ANY (p.proconfig)"),
                    {function + QStringLiteral("(text)"), owner.toLower()}))
        throw refusal(QStringLiteral("The query role %1 is missing or out of date: run scripts/new-company %2 again.")
                          .arg(schema::queryRoleOf(owner), owner.toUpper()));

    QueryOutcome out;
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("SET TRANSACTION READ ONLY"));
    QString timeout = kDefaultQueryTimeout, tempLimit = kDefaultQueryTempLimit;
    {
        db::Query para(db, QStringLiteral("SELECT to_jsonb(p) ->> 'query_timeout', to_jsonb(p) ->> 'query_temp_limit' FROM %1 p LIMIT 1")
                               .arg(db::qualified(owner, QStringLiteral("PARA"))));
        if (para.next()) {
            if (!para.text(0).trimmed().isEmpty()) timeout = para.text(0).trimmed();
            if (!para.text(1).trimmed().isEmpty()) tempLimit = para.text(1).trimmed();
        }
    }
    const Bound time = setBound(db, owner, QStringLiteral("statement_timeout"), QStringLiteral("QUERY_TIMEOUT"), timeout,
                                QStringLiteral("time above zero such as %1").arg(kDefaultQueryTimeout));
    const Bound disk = setBound(db, owner, QStringLiteral("temp_file_limit"), QStringLiteral("QUERY_TEMP_LIMIT"), tempLimit,
                                QStringLiteral("size above zero such as %1").arg(kDefaultQueryTempLimit));
    // A query whose workstation is gone ends within seconds, not at its bound.
    common::checkClientDuringRun(db);
    QElapsedTimer clock;
    clock.start();
    try {
        // The text runs inside the query role's function, where the server refuses any change of
        // role: its rights are the query role's whatever the text calls. The columns come from the
        // server's description of the query, which runs nothing; each is cast to the type
        // described (a domain to its base type, a bare record to text) so the rows match it.
        const QString inner = QStringLiteral("SELECT * FROM (\n%1\n) AS q").arg(q);
        std::vector<db::ResultColumn> columns;
        {
            // The text names the company's tables as the query role's function finds them: the
            // server's own functions before them, so a function a workstation makes in the
            // company's schema under a server function's name (now(), upper()) is not the one
            // that an unqualified name in another operator's text calls. Parsed only: nothing runs.
            const db::LocalSettings path(db, {{QStringLiteral("search_path"),
                                               QStringLiteral("pg_catalog, %1, pg_temp").arg(db::quoteIdent(owner.toLower()))}});
            columns = db::describeQuery(db, inner);
        }
        if (columns.empty()) throw refusal(QStringLiteral("The query returns no columns."));
        QStringList oids, mods, aliases;
        for (const db::ResultColumn& c : columns) {
            oids << QString::number(c.type);
            mods << QString::number(c.typmod);
            aliases << QStringLiteral("c%1").arg(aliases.size() + 1);
        }
        QStringList casts, definitions;
        {
            // Gone before the query runs: a statement freed after the query failed would be
            // refused by the aborted transaction.
            db::Query types(db, QStringLiteral("SELECT CASE WHEN t.typtype = 'p' THEN 'text' ELSE format_type(c.oid, c.mod) END "
                                               "FROM unnest(?::oid[], ?::int[]) WITH ORDINALITY AS c(oid, mod, n) "
                                               "JOIN pg_catalog.pg_type t ON t.oid = c.oid ORDER BY c.n"),
                            {QStringLiteral("{%1}").arg(oids.join(QLatin1Char(','))), QStringLiteral("{%1}").arg(mods.join(QLatin1Char(',')))});
            while (types.next()) {
                const QString alias = aliases.at(casts.size());
                casts << QStringLiteral("q.%1::%2").arg(alias, types.text(0));
                definitions << alias + QLatin1Char(' ') + types.text(0);
            }
        }
        // As a subquery the text is one query whatever it holds, and the limit bounds what comes back.
        const QString statement = QStringLiteral("SELECT %1 FROM (\n%2\n) AS q(%3) LIMIT %4")
                                      .arg(casts.join(QStringLiteral(", ")), q, aliases.join(QStringLiteral(", ")), QString::number(kQueryRowLimit + 1));
        db::Query rows(db, QStringLiteral("SELECT * FROM %1(?) AS r(%2)").arg(function, definitions.join(QStringLiteral(", "))), {statement});
        for (const db::ResultColumn& c : columns) out.headers << c.name.toUpper();
        while (rows.next()) {
            if (out.rows.size() == kQueryRowLimit) {
                out.cut = true;
                break;
            }
            QStringList row;
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) row << rows.text(c);
            out.rows << row;
        }
    } catch (const db::DbError& e) {
        if (e.sqlState() == QLatin1String("57014") && clock.elapsed() >= time.value)
            throw refusal(QStringLiteral("The query was stopped after %1, the longest a query may run here (PARA.QUERY_TIMEOUT).").arg(time.shown));
        if (e.sqlState() == QLatin1String("53400"))
            throw refusal(QStringLiteral("The query was stopped: it needed more than %1 of temporary disk space, the most a query may use "
                                         "here (PARA.QUERY_TEMP_LIMIT).")
                              .arg(disk.shown));
        if (e.sqlState() == QLatin1String("42P01") || e.sqlState() == QLatin1String("42501")) throw refusal(kNoSuchTable);
        throw;
    }
    tx.rollback();
    return out;
}

}  // namespace

QueryOutcome runQuery(const QSqlDatabase& session, const QString& owner, const QString& text) {
    QueryRun::State state;
    return runOwn(db::connectedParams(session), owner, checkedStatement(text), state);
}

QueryRun::QueryRun(const QSqlDatabase& session, const QString& owner, const QString& text, std::function<void()> done)
    : state_(std::make_shared<State>()) {
    const QString statement = checkedStatement(text);
    const db::ConnectParams where = db::connectedParams(session);
    state_->done = std::move(done);
    // A Qt connection serves only the thread that made it: the run opens its own on its thread.
    thread_ = std::thread([state = state_, where, owner, statement] {
        try {
            state->outcome = runOwn(where, owner, statement, *state);
        } catch (...) {
            state->error = std::current_exception();
        }
        if (state->done) state->done();
    });
}

QueryRun::~QueryRun() {
    if (!thread_.joinable()) return;
    cancel();
    thread_.join();
}

void QueryRun::cancel() {
    const std::lock_guard lock(state_->m);
    state_->cancelled = true;
    if (!state_->cancel) return;
    char error[256];
    // libpq asks the server, on a connection of its own, to stop the statement in progress.
    PQcancel(state_->cancel, error, sizeof error);
}

bool QueryRun::cancelled() const { return state_->isCancelled(); }

QueryOutcome QueryRun::outcome() {
    if (thread_.joinable()) thread_.join();
    if (state_->error) std::rethrow_exception(state_->error);
    return state_->outcome;
}

QStringList savedQueries(const QSqlDatabase& db, const QString& owner) {
    db::Query q(db, QStringLiteral("SELECT DISTINCT NAME FROM %1 WHERE NAME IS NOT NULL ORDER BY 1").arg(db::qualified(owner, QStringLiteral("QUERYTABLE"))));
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

QString savedQuery(const QSqlDatabase& db, const QString& owner, const QString& name) {
    return db::scalar(db, QStringLiteral("SELECT QUERY FROM %1 WHERE NAME = ? LIMIT 1").arg(db::qualified(owner, QStringLiteral("QUERYTABLE"))),
                      {name.trimmed()})
        .toString();
}

void saveQuery(const QSqlDatabase& db, const QString& owner, const QString& name, const QString& text) {
    const QString n = name.trimmed();
    const QString q = statementOf(text);
    if (n.isEmpty()) throw refusal(QStringLiteral("Type a name for the query."));
    if (n.size() > 10) throw refusal(QStringLiteral("A query name takes at most 10 characters."));
    if (q.isEmpty()) throw refusal(QStringLiteral("Type a query first."));
    if (q.size() > 100)
        throw refusal(QStringLiteral("A query of more than 100 characters cannot be saved (this one has %1); it can still be run.").arg(q.size()));
    const QString table = db::qualified(owner, QStringLiteral("QUERYTABLE"));
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
    db::execute(db, QStringLiteral("DELETE FROM %1 WHERE NAME = ?").arg(table), {n});
    db::execute(db, QStringLiteral("INSERT INTO %1 (NAME, QUERY) VALUES (?, ?)").arg(table), {n, q});
    tx.commit();
}

}  // namespace trades::utilities
