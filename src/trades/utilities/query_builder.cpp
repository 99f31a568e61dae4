#include "trades/utilities/query_builder.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <QSqlDriver>
#include <atomic>

#include "common/refusal.h"
#include "platform/db/db.h"
#include "platform/process/dump.h"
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

namespace {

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

// A second connection of the session: its service (for the rest of its settings, TLS among
// them), and the server, database, login and password that libpq used for it. Read on the
// session connection's own thread.
db::ConnectParams connectionLike(const QSqlDatabase& session) {
    PGconn* c = handleOf(session);
    if (!c || PQstatus(c) != CONNECTION_OK)
        throw db::DbError(db::kConnectionFailure, QStringLiteral("The session has no open connection."), QString());
    db::ConnectParams p;
    p.service = dump::targetOf(session).service;
    p.host = QString::fromUtf8(PQhost(c));
    p.port = QByteArray(PQport(c)).toInt();
    p.database = QString::fromUtf8(PQdb(c));
    p.user = QString::fromUtf8(PQuser(c));
    p.password = QString::fromUtf8(PQpass(c));
    return p;
}

// The run's own connection, closed when the run ends: what the text left in its session (an
// advisory lock that another workstation's day or numbering waits for, any other session
// setting) goes with it.
class OwnConnection {
public:
    OwnConnection(const db::ConnectParams& where, const QString& owner);
    ~OwnConnection();
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    const QSqlDatabase& db() const { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};

OwnConnection::OwnConnection(const db::ConnectParams& where, const QString& owner) {
    static std::atomic<quint64> serial{0};
    name_ = QStringLiteral("query-run-%1").arg(++serial);
    db_ = db::openConnection(name_, where);
    try {
        // As the session works: as the company's owner role when its login is a member.
        schema::takeOwnerRole(db_, owner);
    } catch (...) {
        db_ = QSqlDatabase();
        db::closeConnection(name_);
        throw;
    }
}

OwnConnection::~OwnConnection() {
    // The server ends the session's locks when its process ends, a moment after the connection
    // closes: given up here, the day is free when the run is over.
    try {
        db::execute(db_, QStringLiteral("SELECT pg_catalog.pg_advisory_unlock_all()"));
    } catch (const std::exception&) {
        // A connection gone has taken its locks with it.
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
    // The server's own functions before the company's tables: a function a workstation makes in
    // the company's schema under a server function's name (now(), upper()) is not the one that an
    // unqualified name in another operator's text calls.
    db::execute(db, QStringLiteral("SELECT set_config('search_path', ?, true)"),
                {QStringLiteral("pg_catalog, %1, pg_temp").arg(db::quoteIdent(owner.toLower()))});
    try {
        // The text runs inside the query role's function, where the server refuses any change of
        // role: its rights are the query role's whatever the text calls. The columns come from the
        // server's description of the query, which runs nothing; each is cast to the type
        // described (a domain to its base type, a bare record to text) so the rows match it.
        const QString inner = QStringLiteral("SELECT * FROM (\n%1\n) AS q").arg(q);
        const std::vector<db::ResultColumn> columns = db::describeQuery(db, inner);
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
        if (e.sqlState() == QLatin1String("42P01") || e.sqlState() == QLatin1String("42501")) throw refusal(kNoSuchTable);
        throw;
    }
    tx.rollback();
    return out;
}

}  // namespace

QueryOutcome runQuery(const QSqlDatabase& session, const QString& owner, const QString& text) {
    const QString statement = checkedStatement(text);
    const OwnConnection own(connectionLike(session), owner);
    return runOn(own.db(), owner, statement);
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
