#include "schema/installer/ddl.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/db/db.h"

namespace schema {

namespace {

// A type reduced to what the width comparison needs.
struct TypeShape {
    enum Kind { Text, FixedText, Number, Integer, Date, Other } kind = Other;
    int length = -1;     // text: -1 = unbounded
    int precision = -1;  // number: -1 = unconstrained
    int scale = 0;
    int intDigits = 0;   // integer types: digits that always fit
};

TypeShape shapeOf(const QString& type) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([a-z ]+)(?:\(\s*(\d+)\s*(?:,\s*(-?\d+)\s*)?\))?\s*([a-z ]*)$)"));
    TypeShape s;
    const auto m = re.match(type.trimmed().toLower());
    if (!m.hasMatch()) return s;
    const QString base = m.captured(1).trimmed();
    const bool hasArg = !m.captured(2).isEmpty();
    const int a = m.captured(2).toInt();
    const int b = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (base == QLatin1String("character varying") || base == QLatin1String("varchar") || base == QLatin1String("varchar2") ||
        base == QLatin1String("text")) {
        s.kind = TypeShape::Text;
        s.length = hasArg ? a : -1;
    } else if (base == QLatin1String("character") || base == QLatin1String("char") || base == QLatin1String("bpchar")) {
        s.kind = TypeShape::FixedText;
        s.length = hasArg ? a : 1;
    } else if (base == QLatin1String("numeric") || base == QLatin1String("decimal") || base == QLatin1String("number")) {
        s.kind = TypeShape::Number;
        s.precision = hasArg ? a : -1;
        s.scale = b;
    } else if (base == QLatin1String("smallint")) {
        s.kind = TypeShape::Integer;
        s.intDigits = 4;
    } else if (base == QLatin1String("integer") || base == QLatin1String("int")) {
        s.kind = TypeShape::Integer;
        s.intDigits = 9;
    } else if (base == QLatin1String("bigint")) {
        s.kind = TypeShape::Integer;
        s.intDigits = 18;
    } else if (base == QLatin1String("date") || base.startsWith(QLatin1String("timestamp"))) {
        s.kind = TypeShape::Date;
    }
    return s;
}

QString numericText(int precision, int scale) {
    if (precision < 0) return QStringLiteral("numeric");
    return scale ? QStringLiteral("numeric(%1,%2)").arg(precision).arg(scale) : QStringLiteral("numeric(%1)").arg(precision);
}

}  // namespace

std::optional<QString> widenedType(const QString& current, const QString& wanted) {
    const TypeShape cur = shapeOf(current);
    const TypeShape want = shapeOf(wanted);
    switch (want.kind) {
    case TypeShape::Text:
    case TypeShape::FixedText:
        if (cur.kind == TypeShape::Text) {
            if (cur.length < 0 || (want.length >= 0 && cur.length >= want.length)) return std::nullopt;
            if (want.length < 0) return QStringLiteral("varchar");
            return QStringLiteral("varchar(%1)").arg(want.length);
        }
        if (cur.kind == TypeShape::FixedText) {
            if (want.length >= 0 && cur.length >= want.length) return std::nullopt;
            if (want.kind == TypeShape::FixedText) return QStringLiteral("char(%1)").arg(want.length);
            return want.length < 0 ? QStringLiteral("varchar") : QStringLiteral("varchar(%1)").arg(want.length);
        }
        return std::nullopt;
    case TypeShape::Number: {
        if (cur.kind == TypeShape::Integer) {
            if (want.precision >= 0 && want.scale == 0 && want.precision <= cur.intDigits) return std::nullopt;
            if (want.precision < 0) return QStringLiteral("numeric");
            const int intDigits = std::max(want.precision - want.scale, cur.intDigits + 1);
            return numericText(intDigits + want.scale, want.scale);
        }
        if (cur.kind != TypeShape::Number) return std::nullopt;
        if (cur.precision < 0) return std::nullopt;
        if (want.precision < 0) return QStringLiteral("numeric");
        const int curInt = cur.precision - cur.scale;
        const int wantInt = want.precision - want.scale;
        if (cur.scale >= want.scale && curInt >= wantInt) return std::nullopt;
        const int scale = std::max(cur.scale, want.scale);
        return numericText(std::max(curInt, wantInt) + scale, scale);
    }
    case TypeShape::Date:
    case TypeShape::Integer:
    case TypeShape::Other:
        return std::nullopt;
    }
    return std::nullopt;
}

Ddl::Ddl(QSqlDatabase db, QString owner)
    : db_(std::move(db)), owner_(std::move(owner)), schema_(db::quoteIdent(owner_)), catalog_(db_, owner_) {}

QString Ddl::expand(const QString& sql) const {
    QString s = sql;
    s.replace(QLatin1String("{o}"), schema_);
    // The schema's name as a text literal, for catalog queries (the name is a checked plain name).
    return s.replace(QLatin1String("{s}"), QLatin1Char('\'') + owner_.toLower() + QLatin1Char('\''));
}

int Ddl::run(const QString& sql) {
    const QString text = expand(sql);
    db::Query q(db_);
    q.exec(text);
    const int rows = q.rowsAffected();
    if (onStatement) onStatement(text, rows);
    return rows;
}

int Ddl::exec(const QString& sql) {
    static const QRegularExpression schemaChange(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"), QRegularExpression::CaseInsensitiveOption);
    const int rows = run(sql);
    if (schemaChange.match(sql).hasMatch()) catalog_.forgetAll();
    return rows;
}

bool Ddl::ensureTable(const QString& table, const QString& columns) {
    if (tableExists(table)) return false;
    run(QStringLiteral("CREATE TABLE {o}.%1 %2").arg(table, columns));
    catalog_.tableChanged(table);
    return true;
}

bool Ddl::ensureColumn(const QString& table, const QString& column, const QString& type, const QString& defaultSql) {
    if (columnExists(table, column)) return false;
    QString sql = QStringLiteral("ALTER TABLE {o}.%1 ADD %2 %3").arg(table, column, type);
    if (!defaultSql.isEmpty()) sql += QStringLiteral(" DEFAULT ") + defaultSql;
    run(sql);
    catalog_.tableChanged(table);
    return true;
}

bool Ddl::ensureColumnAtLeast(const QString& table, const QString& column, const QString& type) {
    const auto current = catalog_.column(table, column);
    if (!current) {
        if (!tableExists(table))
            throw db::DbError(QStringLiteral("42P01"), QStringLiteral("table %1.%2 does not exist").arg(owner_, table), {});
        run(QStringLiteral("ALTER TABLE {o}.%1 ADD %2 %3").arg(table, column, type));
        catalog_.tableChanged(table);
        return true;
    }
    const auto wider = widenedType(current->type, type);
    if (!wider) return false;
    run(QStringLiteral("ALTER TABLE {o}.%1 ALTER COLUMN %2 TYPE %3").arg(table, column, *wider));
    catalog_.tableChanged(table);
    return true;
}

bool Ddl::ensureIndex(const QString& index, const QString& table, const QString& columns) {
    if (catalog_.indexExists(index)) return false;
    run(QStringLiteral("CREATE INDEX %1 ON {o}.%2 (%3)").arg(index, table, columns));
    catalog_.indexAdded(index);
    return true;
}

bool Ddl::ensureNullable(const QString& table, const QString& column) {
    const auto current = catalog_.column(table, column);
    if (!current || !current->notNull) return false;
    run(QStringLiteral("ALTER TABLE {o}.%1 ALTER COLUMN %2 DROP NOT NULL").arg(table, column));
    catalog_.tableChanged(table);
    return true;
}

bool Ddl::copyTableOnce(const QString& table, const QString& select, bool withData) {
    if (tableExists(table)) return false;
    run(QStringLiteral("CREATE TABLE {o}.%1 AS %2%3").arg(table, select, withData ? QString() : QStringLiteral(" WITH NO DATA")));
    catalog_.tableChanged(table);
    return true;
}

bool Ddl::dropColumnIfExists(const QString& table, const QString& column) {
    if (!columnExists(table, column)) return false;
    run(QStringLiteral("ALTER TABLE {o}.%1 DROP COLUMN %2").arg(table, column));
    catalog_.tableChanged(table);
    return true;
}

bool Ddl::ensureFunction(const QString& name, const QString& definition, const QString& body) {
    const QString expandedBody = expand(body);
    // A function is found whatever case the step table writes its name in.
    if (catalog_.functionHasBody(name.toUpper(), expandedBody)) return false;
    run(definition);
    catalog_.functionReplaced(name.toUpper(), expandedBody);
    return true;
}

}  // namespace schema
