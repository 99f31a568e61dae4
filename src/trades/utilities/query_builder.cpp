#include "trades/utilities/query_builder.h"

#include <QRegularExpression>
#include <QSqlRecord>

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

QueryOutcome runQuery(const QSqlDatabase& db, const QString& owner, const QString& text) {
    const QString q = statementOf(text);
    if (q.isEmpty()) throw refusal(QStringLiteral("Type a query first."));
    if (q.contains(QStringLiteral("USERFILE"), Qt::CaseInsensitive)) throw refusal(kNoSuchTable);
    if (q.contains(QLatin1Char(';'))) throw refusal(QStringLiteral("One query at a time: the text holds more than one statement."));
    static const QRegularExpression select(QStringLiteral("^(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (!select.match(q).hasMatch()) throw refusal(QStringLiteral("Only a query (SELECT or WITH) can be run here."));
    const QString role = schema::queryRoleOf(owner);
    if (!db::exists(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ? AND pg_has_role(current_user, oid, 'MEMBER')"), {role}))
        throw refusal(QStringLiteral("The query role %1 is missing: run scripts/new-company %2 again.").arg(role, owner.toUpper()));

    QueryOutcome out;
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("SET TRANSACTION READ ONLY"));
    db::execute(db, QStringLiteral("SET LOCAL ROLE %1").arg(db::quoteIdent(role)));
    db::execute(db, QStringLiteral("SELECT set_config('search_path', ?, true)"), {db::quoteIdent(owner.toLower()) + QStringLiteral(", pg_catalog")});
    try {
        // As a subquery the text is one query whatever it holds, and the limit bounds what comes back.
        db::Query rows(db, QStringLiteral("SELECT * FROM (\n%1\n) AS q LIMIT %2").arg(q, QString::number(kQueryRowLimit + 1)));
        const QSqlRecord record = rows.raw().record();
        for (int c = 0; c < record.count(); ++c) out.headers << record.fieldName(c).toUpper();
        while (rows.next()) {
            if (out.rows.size() == kQueryRowLimit) {
                out.cut = true;
                break;
            }
            QStringList row;
            for (int c = 0; c < record.count(); ++c) row << rows.text(c);
            out.rows << row;
        }
    } catch (const db::DbError& e) {
        if (e.sqlState() == QLatin1String("42P01") || e.sqlState() == QLatin1String("42501")) throw refusal(kNoSuchTable);
        throw;
    }
    tx.rollback();
    return out;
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
