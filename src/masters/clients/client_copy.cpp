/*
 * Reads a client's rows from the session database and writes them to a target connection.
 * sourceClientRow and sourceRows supply maps keyed by upper-case column name; the caller turns
 * them into the lists of a ClientCopy, which copyClient inserts. The insert names its columns, so
 * syncClientColumns has to run first wherever the target may lack one of them. Reads go through
 * the session's Con1, while copyClient writes only through the connection it is given.
 */
#include "masters/clients/client_copy.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlRecord>
#include <stdexcept>

#include "common/client_email.h"
#include "common/day_lock.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace clients {

namespace {

common::Session& ses() { return common::session(); }

QString marks(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// Only the values are bound; table and column names become part of the statement text, so they
// must be plain identifiers.
void insertRow(const QSqlDatabase& c, const QString& table, const QStringList& columns, const QVariantList& values) {
    if (columns.size() != values.size()) throw std::logic_error("a copied row needs one value per column");
    db::execute(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(ses().table(table), columns.join(QStringLiteral(", ")), marks(columns.size())),
                values);
}

QVariantMap rowOf(db::Query& q) {
    QVariantMap m;
    const QSqlRecord rec = q.raw().record();
    for (int i = 0; i < rec.count(); ++i) m.insert(rec.fieldName(i).toUpper(), q.raw().value(i));
    return m;
}


}  // namespace

// Dropped columns keep a pg_attribute entry and system columns have negative numbers, hence both
// filters. format_type spells varchar(20) as "character varying(20)", a form the type pattern in
// syncClientColumns accepts.
QHash<QString, QString> clientColumnTypes(const QSqlDatabase& c) {
    QHash<QString, QString> types;
    db::Query q(c,
                QStringLiteral("SELECT upper(attname), format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = "
                               "CAST(? AS regclass) AND attnum > 0 AND NOT attisdropped"),
                {ses().table(QStringLiteral("PARTYMST"))});
    while (q.next()) types.insert(q.text(0), q.text(1));
    return types;
}

// Table PARTYMST and code A1 give "CLIENT|PARTYMST:A1". The code keeps its case, so "a1" is
// another key.
QString clientLockKey(const QString& table, const QString& code) {
    return QStringLiteral("CLIENT|") + table.toUpper() + QLatin1Char(':') + code;
}

CopyOutcome copyClient(const QSqlDatabase& target, const ClientCopy& copy) {
    if (copy.code.isEmpty()) throw std::logic_error("a client is copied under a code");
    for (qsizetype i = 0; i < copy.columns.size(); ++i)
        if (copy.columns[i].compare(QLatin1String("EMAILNO"), Qt::CaseInsensitive) == 0) common::checkClientEmail(copy.code, copy.values.value(i));
    db::Transaction tx(target);
    // Two workstations copying one client: the second waits here, then finds the account.
    common::lockRun(target, ses().user, clientLockKey(copy.table, copy.code));
    // This test has to follow the lock; made earlier, two workstations could both find no row and
    // both insert.
    if (db::exists(target, QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(ses().table(copy.table)), {copy.code}))
        return CopyOutcome::AlreadyOpen;
    insertRow(target, copy.table, copy.columns, copy.values);
    for (const CopiedRows& s : copy.satellites) {
        // A satellite that already has rows under its key is skipped whole, never merged, and the
        // next one is still tried.
        if (db::exists(target, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(ses().table(s.table), s.keyColumn), {s.key})) continue;
        for (const QVariantList& row : s.rows) insertRow(target, s.table, s.columns, row);
    }
    if (copy.alsoWrite) copy.alsoWrite(target);
    tx.commit();
    return CopyOutcome::Copied;
}

QVariantMap sourceClientRow(const QString& code) {
    db::Query q(ses().Con1, QStringLiteral("SELECT * FROM %1 WHERE PAR_CODE = ?").arg(ses().table(QStringLiteral("PARTYMST"))), {code});
    return q.next() ? rowOf(q) : QVariantMap{};
}

QList<QVariantMap> sourceRows(const QString& table, const QString& keyColumn, const QString& key) {
    QList<QVariantMap> rows;
    db::Query q(ses().Con1, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(ses().table(table), keyColumn), {key});
    while (q.next()) rows << rowOf(q);
    return rows;
}

void syncClientColumns(const QSqlDatabase& target, const QList<ColumnType>& columns, const std::function<bool(const QString&)>& has) {
    const QHash<QString, QString> here = clientColumnTypes(ses().Con1);
    schema::Ddl ddl(target, ses().user);
    // Only plain names and the plain forms the catalog gives are repeated there.
    static const QRegularExpression name(QStringLiteral("^[A-Z_][A-Z0-9_$]*$"));
    static const QRegularExpression type(QStringLiteral(
        "^(character varying\\(\\d+\\)|varchar\\(\\d+\\)|character\\(\\d+\\)|numeric(\\(\\d+(,\\d+)?\\))?|date|integer|bigint|smallint|text|"
        "timestamp\\(?\\d*\\)? without time zone)$"));
    for (const auto& [column, fallback] : columns) {
        if (has(column)) continue;
        const QString t = here.value(column, fallback);
        // A column that the session database lacks and whose fallback is "" ends here: the empty
        // type matches nothing, so it is passed over without an error. Names must be upper-case,
        // both for this pattern and for the lookup above.
        if (!name.match(column).hasMatch() || !type.match(t).hasMatch()) continue;
        ddl.ensureColumn(QStringLiteral("PARTYMST"), column, t);
    }
}

}  // namespace clients
