/*
 * Reads and updates parameter rows over the session's Con1 connection. The exchange code picks the
 * table through tableFor and the row through kRowCondition, both by way of exchangeKey, so they
 * agree on what counts as NFO. Column and table names go into the SQL text as given and must be
 * fixed names, while values are bound.
 */
#include "params/exchange_rows.h"

#include <QDate>

#include "common/session.h"
#include "platform/db/db.h"

namespace params {

namespace {

// Bind an exchangeKey() result here, not the raw code: an empty code would be compared as '' and
// miss the NFO row.
const QString kRowCondition = QStringLiteral("coalesce(EXCHANGE, 'NFO') = ?");

// Values are fetched by position, so columns must be in the order of the SELECT list. No row gives
// nullopt; a null column gives a key with a null QVariant.
std::optional<QHash<QString, QVariant>> readOne(const QString& sql, const QVariantList& args, const QStringList& columns) {
    db::Query q(common::session().Con1, sql, args);
    if (!q.next()) return std::nullopt;
    QHash<QString, QVariant> row;
    for (int i = 0; i < columns.size(); ++i) row.insert(columns[i], q.isNull(i) ? QVariant() : q.value(i));
    return row;
}

// Appends to args in placeholder order: columns A and B give "A = ?, B = ?" and two values.
QString setList(const ColumnValues& values, QVariantList& args) {
    QStringList sets;
    for (const auto& [column, value] : values) {
        sets << column + QStringLiteral(" = ?");
        args << value;
    }
    return sets.join(QStringLiteral(", "));
}

}  // namespace

QString exchangeKey(const QString& exchange) {
    return exchange.isEmpty() ? QStringLiteral("NFO") : exchange;
}

QString tableFor(RowSet set, const QString& exchange) {
    const QString base = set == RowSet::Para ? QStringLiteral("PARA") : QStringLiteral("PARAMETERS");
    return exchangeKey(exchange) == QLatin1String("NFO") ? base : base + QStringLiteral("_FIXES");
}

std::optional<QHash<QString, QVariant>> readFirstRow(RowSet set, const QString& exchange, const QStringList& columns) {
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                            .arg(columns.join(QStringLiteral(", ")), common::session().table(tableFor(set, exchange)), kRowCondition);
    return readOne(sql, {exchangeKey(exchange)}, columns);
}

std::optional<QHash<QString, QVariant>> readCompanyRow(const QString& table, const QStringList& columns) {
    const QString sql = QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(columns.join(QStringLiteral(", ")), common::session().table(table));
    return readOne(sql, {}, columns);
}

int updateFirstRow(RowSet set, const QString& exchange, const ColumnValues& values) {
    if (values.isEmpty()) return 0;
    QVariantList args;
    const QString table = common::session().table(tableFor(set, exchange));
    const QString sets = setList(values, args);
    // The key goes last because its placeholder stands in the WHERE, after those of the SET.
    args << exchangeKey(exchange);
    // The first matching row only, as the windows show it.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE ctid = (SELECT ctid FROM %1 WHERE %3 LIMIT 1)").arg(table, sets, kRowCondition);
    return db::execute(common::session().Con1, sql, args);
}

int updateAllRows(const QString& table, const ColumnValues& values) {
    if (values.isEmpty()) return 0;
    QVariantList args;
    const QString sets = setList(values, args);
    return db::execute(common::session().Con1, QStringLiteral("UPDATE %1 SET %2").arg(common::session().table(table), sets), args);
}

// The null test comes first because a typed null number would otherwise read as "0".
QString shownText(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.metaType().id() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime().date().toString(QStringLiteral("dd-MM-yyyy"));
    return value.toString();
}

}  // namespace params
