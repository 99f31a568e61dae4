#pragma once
// The one set of schema-change helpers: each asks the catalog first and sends its statement only
// when something is missing or too narrow, so an add-if-missing step is written once and a repeated
// run changes nothing. Used by the installer (which reads the whole catalog once, see Catalog) and
// by windows that add their own columns on load (which read only the tables they ask about).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "schema/installer/catalog.h"

namespace schema {

// Statements of one schema owner. Table names in statement texts are written "{o}.TABLE"; {o} is
// replaced by the owner's schema, checked as a plain name and quoted. A Ddl serves one run of
// steps: what it has read of the catalog it keeps, so make a new one for the next run.
class Ddl {
public:
    Ddl(QSqlDatabase db, QString owner);

    const QSqlDatabase& db() const { return db_; }
    const QString& owner() const { return owner_; }
    // The quoted schema name that replaces {o}; {s} is replaced by the name as a text literal.
    const QString& schemaName() const { return schema_; }
    QString expand(const QString& sql) const;

    // Runs one statement (after expanding {o}); returns the rows it touched. Throws db::DbError.
    // A statement that creates, alters or drops something makes the catalog be read again.
    int exec(const QString& sql);
    // Called after each statement that ran, with its text and the rows it touched (-1 for DDL).
    std::function<void(const QString& sql, int rows)> onStatement;

    // The owner's catalog as the helpers see it.
    Catalog& catalog() const { return catalog_; }
    bool tableExists(const QString& table) const { return catalog_.tableExists(table); }
    bool columnExists(const QString& table, const QString& column) const { return catalog_.column(table, column).has_value(); }

    // CREATE TABLE {o}.table <columns> when the table is missing. columns is "(A varchar(1), ...)".
    bool ensureTable(const QString& table, const QString& columns);
    // ADD the column when missing; an existing column is left as it is, whatever its type.
    bool ensureColumn(const QString& table, const QString& column, const QString& type,
                      const QString& defaultSql = {});
    // The column holds at least the given type: added when missing, widened when narrower,
    // never narrowed, and nothing is sent when the type already fits.
    bool ensureColumnAtLeast(const QString& table, const QString& column, const QString& type);
    // CREATE INDEX when no index of that name exists in the schema.
    bool ensureIndex(const QString& index, const QString& table, const QString& columns);
    // DROP NOT NULL when the column is NOT NULL.
    bool ensureNullable(const QString& table, const QString& column);
    // CREATE TABLE {o}.table AS <select> when the table is missing; withData false takes no rows.
    bool copyTableOnce(const QString& table, const QString& select, bool withData);
    // DROP COLUMN when present.
    bool dropColumnIfExists(const QString& table, const QString& column);
    // CREATE OR REPLACE a function of the schema when it is missing or its body differs.
    // definition is the full statement; body the text between its $$ marks.
    bool ensureFunction(const QString& name, const QString& definition, const QString& body);

private:
    // Runs a statement of one of the helpers, which then tell the catalog what changed.
    int run(const QString& sql);

    QSqlDatabase db_;
    QString owner_;
    QString schema_;
    mutable Catalog catalog_;  // a cache of what the server holds
};

// The type to ALTER a column to so that it holds at least `wanted`, given the catalog's type
// (format_type text). Empty when the column already fits, or when the two are of different kinds
// (a text column is never turned into a number, nor the reverse).
std::optional<QString> widenedType(const QString& current, const QString& wanted);

}  // namespace schema
