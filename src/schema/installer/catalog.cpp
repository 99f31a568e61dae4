/*
 * Answers what tables, columns, indexes, triggers and functions one owner's schema holds, from
 * memory where it can. Before loadAll, each table is read when first asked for and then kept,
 * while questions on indexes, triggers and functions go to the server each time. After loadAll,
 * complete_ is set and the answers come from the loaded sets, where a missing name means a missing
 * object. Changes made to the schema are not noticed by themselves: the caller reports them
 * through tableChanged, indexAdded, functionReplaced or forgetAll.
 */
#include "schema/installer/catalog.h"

#include "platform/db/db.h"

namespace schema {

namespace {

// The owner's schema, compared as every name is: stored in lower case, asked for in upper case.
// Written so that the catalog's indexes on the names serve the statement.
const char kInSchema[] = "n.nspname = lower(?) AND upper(n.nspname) = ?";

// The name as the server stores it when the caller's text can name it: unquoted names are folded
// to lower case, and only the upper-cased text finds them.
std::optional<QString> storedName(const QString& asked) {
    // "USERFILE" becomes "userfile"; "UserFile" and an empty name give no stored name, and the
    // callers then answer that nothing exists, without a query.
    if (asked.isEmpty() || asked != asked.toUpper()) return std::nullopt;
    return asked.toLower();
}

}  // namespace

// The owner has to be in upper case: for "VELA" the schema vela meets both halves of kInSchema,
// while "Vela" fails the second half and finds nothing.
Catalog::Catalog(QSqlDatabase db, QString owner) : db_(std::move(db)), owner_(std::move(owner)) {}

QHash<QString, Catalog::Table> Catalog::readTables(const std::optional<QString>& only) const {
    QString sql = QStringLiteral(
                      "SELECT c.relname, c.relkind, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                      "coalesce(pg_catalog.pg_get_expr(d.adbin, d.adrelid), ''), a.attidentity <> '' OR a.attgenerated <> '' "
                      "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                      "LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                      "LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                      "WHERE c.relkind IN ('r', 'p', 'f', 'v', 'm') AND ") +
                  QLatin1String(kInSchema);
    // The owner is bound twice, once for each question mark in kInSchema; the table name must
    // follow, as its condition is appended last.
    QVariantList args{owner_, owner_};
    if (only) {
        sql += QStringLiteral(" AND c.relname = ?");
        args << *only;
    }
    sql += QStringLiteral(" ORDER BY c.relname, a.attnum");
    db::Query q(db_, sql, args);
    QHash<QString, Table> tables;
    while (q.next()) {
        // The first row of a table creates its entry and later rows add to it; the ordering by
        // attnum keeps the columns in table order.
        Table& t = tables[q.text(0)];
        t.kind = q.text(1).at(0).toLatin1();
        if (q.isNull(2)) continue;  // a table without columns
        // For a generated column the fourth value is its generating expression, not a default, and
        // an identity column has none there; the last value, true for both, tells them from
        // ordinary columns.
        t.columns.push_back({q.text(2), q.text(3), q.value(4).toBool(), q.text(5), q.value(6).toBool()});
    }
    return tables;
}

std::optional<Catalog::Table> Catalog::readTable(const QString& stored) const {
    QHash<QString, Table> read = readTables(stored);
    if (!read.contains(stored)) return std::nullopt;
    return read.take(stored);
}

// Everything is gathered in local containers and moved into the members at the end, so a query
// that throws leaves the earlier contents and flags unchanged.
void Catalog::loadAll() {
    QHash<QString, std::optional<Table>> tables;
    const QHash<QString, Table> read = readTables(std::nullopt);
    for (auto it = read.begin(); it != read.end(); ++it) tables.insert(it.key(), it.value());
    const QString ns = QLatin1String(kInSchema);
    // The schema condition stands in all three parts, each with two question marks, hence the
    // owner six times.
    db::Query q(db_,
                QStringLiteral("SELECT 'i', c.relname, NULL FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE c.relkind IN ('i', 'I') AND %1 "
                               "UNION ALL SELECT 't', t.tgname, NULL FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
                               "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE NOT t.tgisinternal AND %1 "
                               "UNION ALL SELECT 'f', p.proname, p.prosrc FROM pg_catalog.pg_proc p "
                               "JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace WHERE %1")
                    .arg(ns),
                {owner_, owner_, owner_, owner_, owner_, owner_});
    QSet<QString> indexes, triggers;
    // Overloaded functions share a name, so one name can have several bodies.
    QMultiHash<QString, QString> functions;
    while (q.next()) {
        const QString kind = q.text(0);
        if (kind == QLatin1String("i")) indexes.insert(q.text(1));
        else if (kind == QLatin1String("t")) triggers.insert(q.text(1));
        else functions.insert(q.text(1), q.text(2));
    }
    tables_ = std::move(tables);
    indexes_ = std::move(indexes);
    triggers_ = std::move(triggers);
    functions_ = std::move(functions);
    complete_ = true;
    reloadAll_ = false;
}

// Reloading waits for the next question, so several forgetAll calls in a row cost one full read.
void Catalog::refresh() {
    if (reloadAll_) loadAll();
}

// The pointer leads into tables_ and holds only until that hash is next changed, so use it before
// asking for another table.
const Catalog::Table* Catalog::find(const QString& table) {
    const auto stored = storedName(table);
    if (!stored) return nullptr;
    refresh();
    auto it = tables_.find(*stored);
    if (it == tables_.end()) {
        if (complete_) return nullptr;
        // A table that was not found is stored too, as an empty optional, so asking again costs no
        // query; once it is created, tableChanged has to clear that entry.
        it = tables_.insert(*stored, readTable(*stored));
    }
    return it->has_value() ? &**it : nullptr;
}

bool Catalog::tableExists(const QString& table) {
    const Table* t = find(table);
    // Views and materialized views are cached as well, so column and columns answer for them
    // although this returns false.
    return t && (t->kind == 'r' || t->kind == 'p' || t->kind == 'f');
}

std::optional<CatalogColumn> Catalog::column(const QString& table, const QString& column) {
    const auto stored = storedName(column);
    const Table* t = find(table);
    if (!t || !stored) return std::nullopt;
    for (const CatalogColumn& c : t->columns)
        if (c.name == *stored) return c;
    return std::nullopt;
}

std::vector<CatalogColumn> Catalog::columns(const QString& table) {
    const Table* t = find(table);
    return t ? t->columns : std::vector<CatalogColumn>{};
}

bool Catalog::existsInSchema(const QString& sql, const QString& name, const QVariantList& more) const {
    // Values are bound by position: the statement must have %1 first, then the name, then whatever
    // is in more.
    return db::exists(db_, sql.arg(QLatin1String(kInSchema)), QVariantList{owner_, owner_, name} + more);
}

bool Catalog::indexExists(const QString& index) {
    const auto stored = storedName(index);
    if (!stored) return false;
    refresh();
    if (complete_) return indexes_.contains(*stored);
    return existsInSchema(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                         "WHERE c.relkind IN ('i', 'I') AND %1 AND c.relname = ?"),
                          *stored);
}

bool Catalog::triggerExists(const QString& trigger) {
    const auto stored = storedName(trigger);
    if (!stored) return false;
    refresh();
    if (complete_) return triggers_.contains(*stored);
    return existsInSchema(QStringLiteral("SELECT 1 FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
                                         "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                         "WHERE NOT t.tgisinternal AND %1 AND t.tgname = ?"),
                          *stored);
}

bool Catalog::functionHasBody(const QString& function, const QString& body) {
    const auto stored = storedName(function);
    if (!stored) return false;
    refresh();
    // The body must match the stored source exactly, down to blanks and line ends; with overloads,
    // one match is enough.
    if (complete_) return functions_.contains(*stored, body);
    return existsInSchema(QStringLiteral("SELECT 1 FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                                         "WHERE %1 AND p.proname = ? AND p.prosrc = ?"),
                          *stored, {body});
}

void Catalog::tableChanged(const QString& table) {
    const auto stored = storedName(table);
    if (!stored) return;
    // In a partial cache, removing the entry is enough, as find reads the table again. In a
    // complete one a missing key would mean that the table does not exist, so it is read at once;
    // a dropped table is then stored as an empty optional.
    if (!complete_) {
        tables_.remove(*stored);
        return;
    }
    tables_.insert(*stored, readTable(*stored));
}

void Catalog::indexAdded(const QString& index) {
    // A partial cache needs no entry, since indexExists then asks the server.
    if (const auto stored = storedName(index); stored && complete_) indexes_.insert(*stored);
}

void Catalog::functionReplaced(const QString& function, const QString& body) {
    if (const auto stored = storedName(function); stored && complete_) functions_.insert(*stored, body);
}

void Catalog::forgetAll() {
    // Must come before complete_ is cleared, as it records that a full load was in use. Its own
    // old value is kept so that a second call before any question does not lose the pending
    // reload; a catalog never fully loaded goes on reading table by table.
    reloadAll_ = complete_ || reloadAll_;
    complete_ = false;
    tables_.clear();
    indexes_.clear();
    triggers_.clear();
    functions_.clear();
}

}  // namespace schema
