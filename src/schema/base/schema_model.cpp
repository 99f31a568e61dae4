/*
 * Reads a company's schema from PostgreSQL's catalog into a model of comparable texts, and brings
 * the live schema to the one the set-up makes. madeBySetUp yields the wanted model from a build
 * that it rolls back; dropWhatTheSetUpDoesNotMake then takes away what differs, and
 * makeWhatIsMissing, which counts on that step before it, makes the rest. Both read the schema
 * afresh at their start and decide from that reading. The readers fill SchemaModel::Data, whose
 * items are matched by kind and name and compared by their text. These two steps drop no table and
 * no sequence; dropSchemaObjects is the one that empties the schema.
 */
#include "schema/base/schema_model.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/db/db.h"

namespace schema {

namespace {

// One object of the schema. `text` is what two readings compare; `make` the statement that makes
// it as it is read (empty where the set-up cannot make it from the catalog alone), `drop` the one
// that drops it; `shown` names it in what the set-up reports.
struct Item {
    Item() = default;
    Item(QString kind_, QString name_, QString table_, QString text_, QString make_, QString drop_, QString shown_, qint64 order_ = 0,
         QString sub_ = {})
        : kind(std::move(kind_)), name(std::move(name_)), table(std::move(table_)), text(std::move(text_)), make(std::move(make_)),
          drop(std::move(drop_)), shown(std::move(shown_)), order(order_), sub(std::move(sub_)) {}
    // With the name, the key in Data::items. The words are those the readers write, such as
    // "table", "constraint", "routine" or "other". A new kind needs its own handling in both
    // reconciling functions: the drop step passes over a kind it does not list, and the make step
    // asks for its kinds by name.
    QString kind;
    // Unique within its kind. Constraints, triggers, rules, policies and defaults carry the table
    // first, as in "orders.orders_pkey", because two tables may use one name for theirs; an index
    // goes by its own name, which the schema holds once.
    QString name;
    QString table;  // the table it hangs on, for the parts of a table
    // Whatever is to count as a difference has to be in this text. A property left out of it, such
    // as the number a sequence has reached, may change without either step acting on it.
    QString text;
    // Empty for tables, defaults and row security, which makeWhatIsMissing writes statements for
    // itself, and for aggregates and the kind "other", where a missing one stops the run.
    QString make;
    QString drop;
    QString shown;
    // In a model from madeBySetUp these are oids of objects already rolled back: good for sorting,
    // but not for looking anything up in the catalog.
    qint64 order = 0;  // the catalog's oid: the order in which the objects were made
    QString sub;       // kind-specific: a constraint's type, a routine's kind, a view's relkind
    QString alter;     // a sequence's statement that gives it these parameters
    // Lets a default or an index that the set-up does not know stay where it belongs to data of
    // another make. A default of 0 or a nextval of a sequence is plain, now() is not; an index
    // with an expression or a WHERE clause is not either.
    bool plain = false;  // data rather than code (a constant default, an index of plain columns)
};

// A column of a table.
struct Column {
    QString name, table;  // unquoted
    QString quotedTable;  // schema-qualified, as the server quotes it
    QString type;         // format_type
    QString collation;    // when not the type's own
    bool notNull = false;
    QString identity;     // attidentity: "", "a" or "d"
    QString identityOptions;  // its sequence's parameters
    QString generated;    // attgenerated with its expression
    // Empty when the type is of another schema, such as integer. A column with a type of this
    // schema has to be moved off it before that type can be dropped.
    QString ownType;      // the column's type when it is one of the schema's
    // For a domain over numeric(12,2) this is "numeric(12,2)". It is empty for a domain over
    // another type of the schema, and the column then falls back to text.
    QString baseType;     // for a domain of the schema, the type under it (when not the schema's)
    qint64 order = 0;     // attnum
    QString key() const { return table + QLatin1Char('.') + name; }
    QString shownName() const { return quotedTable + QLatin1Char('.') + name; }
    // The default is not in it, being an Item of its own. An identity column reads like
    // "bigint||not null|d|AS bigint INCREMENT BY 1 ...|": the empty places for the collation and
    // the generated expression keep the other parts from shifting.
    QString text() const { return QStringList{type, collation, notNull ? "not null" : "", identity, identityOptions, generated}.join('|'); }
};

}  // namespace

// One reading of a schema. Tables appear twice, in `tables` and as items of the kind "table";
// readTables fills both together, and makeWhatIsMissing dereferences the item of a table named in
// `tables` without a check.
struct SchemaModel::Data {
    QString schema;                     // small letters
    // The key is the kind, a space and the name, so walking the map goes by kind and then name,
    // not by the order of making; code that makes objects has to sort by Item::order first.
    QMap<QString, Item> items;          // by kind and name
    QMap<QString, QList<Column>> columns;  // by table, in order
    QMap<QString, QString> tables;      // table -> quoted, qualified name
    QSet<QString> ownTypes;             // the schema's types and domains, as format_type writes them

    // Null when there is no such item. The pointer leads into the map, so it holds while the model
    // lives and nothing more is added to it.
    const Item* find(const QString& kind, const QString& name) const {
        const auto it = items.constFind(kind + QLatin1Char(' ') + name);
        return it == items.cend() ? nullptr : &*it;
    }
    const Column* column(const QString& table, const QString& name) const {
        const auto it = columns.constFind(table);
        if (it == columns.cend()) return nullptr;
        for (const Column& c : *it)
            if (c.name == name) return &c;
        return nullptr;
    }
    // A second item of the same kind and name would replace the first without a sign, which is why
    // the readers build names that are unique within a kind.
    void add(Item item) { items.insert(item.kind + QLatin1Char(' ') + item.name, std::move(item)); }
};

// The constructor, destructor and moves stand here because Data is complete only in this file, and
// unique_ptr needs the whole type to delete it. A model that has been moved from holds no Data and
// must not be asked anything.
SchemaModel::SchemaModel() : d(std::make_unique<Data>()) {}
SchemaModel::~SchemaModel() = default;
SchemaModel::SchemaModel(SchemaModel&&) noexcept = default;
SchemaModel& SchemaModel::operator=(SchemaModel&&) noexcept = default;

bool SchemaModel::hasTable(const QString& table) const { return d->tables.contains(table); }

// An unknown table gives an empty list, the same as a table without columns; hasTable tells the
// two apart. The names are unquoted and in the order of the table.
QStringList SchemaModel::columnsOf(const QString& table) const {
    QStringList out;
    for (const Column& c : d->columns.value(table)) out << c.name;
    return out;
}

// The type as format_type writes it, with its modifier, such as "numeric(12,2)"; empty when the
// table or the column is not there.
QString SchemaModel::columnType(const QString& table, const QString& column) const {
    const Column* c = d->column(table, column);
    return c ? c->type : QString();
}

// The sequence behind an identity column is not found here: readSequences leaves it out, as its
// parameters are read with the column.
bool SchemaModel::hasSequence(const QString& sequence) const { return d->find(QStringLiteral("sequence"), sequence) != nullptr; }

namespace {

// An owner given as " Acme " means the schema "acme". The entry points that take an owner go
// through this, so that they look up and report the same name.
QString schemaOf(const QString& owner) { return owner.trimmed().toLower(); }

// A name of the catalog as the statements write it, always quoted.
QString ident(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// The statements below name every object with its schema: the texts the catalog gives back then
// name the schema's objects the same way whatever the caller's path.
class CatalogPath {
public:
    explicit CatalogPath(const QSqlDatabase& db) : tx_(db) {
        // With the schema itself off the path, a cast such as oid::regclass::text gives
        // "acme.orders" and not "orders". Texts read under different paths would otherwise differ
        // for the same object. Naming pg_temp last keeps temporary objects from being found ahead
        // of the server's own.
        settings_.emplace(db, QList<std::pair<QString, QString>>{{QStringLiteral("search_path"), QStringLiteral("pg_catalog, pg_temp")}});
    }
    // The caller's path back, and the work done.
    void done() {
        // The order counts: the settings end while the transaction that they were made in is still
        // open, and the commit follows. A function that uses this class has to call done() on its
        // way out, after its last statement.
        settings_.reset();
        tx_.commit();
    }

private:
    // Declared ahead of settings_ so that it is destroyed after it: when an error leaves before
    // done(), the settings still end inside the transaction.
    db::Transaction tx_;
    std::optional<db::LocalSettings> settings_;
};

// Ordinary, partitioned and foreign tables. readTables and readColumns share the list, so that a
// relation is never read with its columns but without its table, or the other way round.
const char* const kRelationKinds = "'r', 'p', 'f'";

void readTables(const QSqlDatabase& db, qint64 ns, SchemaModel::Data& m) {
    db::Query q(db, QStringLiteral("SELECT c.relname, c.oid::regclass::text, c.relpersistence, "
                                   "coalesce(pg_catalog.array_to_string(c.reloptions, ', '), ''), c.relrowsecurity, c.relforcerowsecurity, c.oid "
                                   "FROM pg_catalog.pg_class c WHERE c.relnamespace = %1 AND c.relkind IN (%2) ORDER BY c.oid")
                        .arg(ns)
                        .arg(QLatin1String(kRelationKinds)));
    while (q.next()) {
        const QString name = q.text(0), quoted = q.text(1);
        m.tables.insert(name, quoted);
        // The text is the persistence letter, a bar and the storage options: "p|" for a plain
        // logged table, "u|fillfactor=70" for an unlogged one with an option. Code further down
        // relies on the letter being first. No drop statement is given, since a table holds rows.
        Item t{QStringLiteral("table"), name, name, q.text(2) + QLatin1Char('|') + q.text(3), {}, {}, "table " + quoted, q.integer(6)};
        t.sub = q.text(3);  // the storage options
        m.add(t);
        const bool enabled = q.value(4).toBool(), forced = q.value(5).toBool();
        if (enabled || forced) {
            Item r{QStringLiteral("row security"), name, name, QStringLiteral("%1 %2").arg(enabled).arg(forced), {}, {},
                   "row security on " + quoted, q.integer(6)};
            m.add(r);
        }
    }
}

void readColumns(const QSqlDatabase& db, qint64 ns, SchemaModel::Data& m) {
    // One row a column, dropped ones left out. The collation is given only where it is not the
    // type's own, so that a usual text column reads as "text". The subquery finds an identity's
    // sequence by its internal dependency on the column, and that is null for other columns.
    db::Query q(db,
                QStringLiteral(
                    "SELECT c.relname, a.attname, c.oid::regclass::text, pg_catalog.format_type(a.atttypid, a.atttypmod), "
                    "CASE WHEN a.attcollation <> t.typcollation THEN a.attcollation::regcollation::text ELSE '' END, a.attnotnull, "
                    "a.attidentity::text, CASE WHEN a.attgenerated <> '' THEN a.attgenerated::text || ' ' || pg_catalog.pg_get_expr(d.adbin, d.adrelid) ELSE '' END, "
                    "t.typnamespace = %1, CASE WHEN t.typtype = 'd' AND b.typnamespace <> %1 THEN pg_catalog.format_type(t.typbasetype, t.typtypmod) END, "
                    "CASE WHEN a.attgenerated = '' THEN pg_catalog.pg_get_expr(d.adbin, d.adrelid) END, "
                    "d.adbin::text LIKE '{CONST %' OR pg_catalog.pg_get_expr(d.adbin, d.adrelid) ~ '^nextval\\(''[^'']*''::regclass\\)$', "
                    "(SELECT pg_catalog.concat_ws(' ', 'AS', pg_catalog.format_type(s.seqtypid, NULL), 'INCREMENT BY', s.seqincrement, "
                    "'MINVALUE', s.seqmin, 'MAXVALUE', s.seqmax, 'START WITH', s.seqstart, 'CACHE', s.seqcache, "
                    "CASE WHEN s.seqcycle THEN 'CYCLE' ELSE 'NO CYCLE' END) FROM pg_catalog.pg_depend p "
                    "JOIN pg_catalog.pg_sequence s ON s.seqrelid = p.objid WHERE p.classid = 'pg_catalog.pg_class'::pg_catalog.regclass "
                    "AND p.refclassid = 'pg_catalog.pg_class'::pg_catalog.regclass AND p.refobjid = c.oid AND p.refobjsubid = a.attnum "
                    "AND p.deptype = 'i'), a.attnum, d.oid "
                    "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                    "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid LEFT JOIN pg_catalog.pg_type b ON b.oid = t.typbasetype "
                    "LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
                    "WHERE c.relnamespace = %1 AND c.relkind IN (%2) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY c.oid, a.attnum")
                    .arg(ns)
                    .arg(QLatin1String(kRelationKinds)));
    while (q.next()) {
        Column c;
        c.table = q.text(0);
        c.name = q.text(1);
        c.quotedTable = q.text(2);
        c.type = q.text(3);
        c.collation = q.text(4);
        c.notNull = q.value(5).toBool();
        c.identity = q.text(6);
        c.generated = q.text(7);
        // The type counts as the schema's by its namespace, not by its name, so a type of the same
        // name elsewhere is not mistaken for it.
        if (q.value(8).toBool()) c.ownType = c.type;
        c.baseType = q.text(9);
        c.identityOptions = q.text(12);
        c.order = q.integer(13);
        m.columns[c.table].append(c);
        // Null means no default or a generated column: the server keeps a generation expression in
        // the same catalog as defaults, and the query hands it over as `generated` instead, so it
        // is not taken for both.
        if (!q.isNull(10)) {
            Item d{QStringLiteral("default"), c.key(), c.table, q.text(10), {}, {}, "default of " + c.shownName(), q.integer(14)};
            d.plain = q.value(11).toBool();
            d.sub = c.name;
            m.add(d);
        }
    }
}

// Constraints of tables; the NOT NULL of a column is the column's.
void readConstraints(const QSqlDatabase& db, qint64 ns, SchemaModel::Data& m) {
    // Constraint triggers (type 't') are left out here because readTableCode reads them as
    // triggers. The definition comes from the server, with the tables it refers to named by their
    // schema.
    db::Query q(db, QStringLiteral("SELECT c.relname, k.conname, k.contype::text, pg_catalog.pg_get_constraintdef(k.oid), c.oid::regclass::text, k.oid "
                                   "FROM pg_catalog.pg_constraint k JOIN pg_catalog.pg_class c ON c.oid = k.conrelid "
                                   "WHERE c.relnamespace = %1 AND k.contype <> 't' ORDER BY k.oid")
                        .arg(ns));
    static const QHash<QString, QString> what = {{"p", "primary key"}, {"u", "unique constraint"}, {"f", "foreign key"},
                                                 {"c", "check constraint"}, {"x", "exclusion constraint"}};
    while (q.next()) {
        const QString name = ident(q.text(1));
        Item k{QStringLiteral("constraint"), q.text(0) + QLatin1Char('.') + q.text(1), q.text(0), q.text(2) + QLatin1Char(' ') + q.text(3),
               QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3"), QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2"),
               what.value(q.text(2), QStringLiteral("constraint")) + QLatin1Char(' ') + q.text(1) + " on " + q.text(4), q.integer(5)};
        // The three values go in with one call of arg: they are put in at once, so a definition
        // that itself holds something like '%1' in a LIKE pattern stays as it is. Chained calls
        // would replace inside it.
        k.make = k.make.arg(q.text(4), name, q.text(3));
        k.drop = k.drop.arg(q.text(4), name);
        k.sub = q.text(2);
        m.add(k);
    }
}

// What hangs on the tables: indexes that back no constraint, triggers, rules and policies.
void readTableCode(const QSqlDatabase& db, qint64 ns, SchemaModel::Data& m) {
    // Four kinds in one query with the same eight columns. Left out are indexes behind a primary
    // key, unique or exclusion constraint, which go with the constraint, the server's internal
    // triggers such as those of foreign keys, and the _RETURN rule, which is the query of a view.
    // A policy's statement is put together from its parts, as the server has no function that
    // writes it.
    db::Query q(db,
                QStringLiteral(
                    "SELECT 'index'::text, ci.relname, c.relname, pg_catalog.pg_get_indexdef(i.indexrelid), 'index ' || ci.oid::regclass::text, "
                    "'DROP INDEX ' || ci.oid::regclass::text, i.indexprs IS NULL AND i.indpred IS NULL, ci.oid "
                    "FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class ci ON ci.oid = i.indexrelid JOIN pg_catalog.pg_class c ON c.oid = i.indrelid "
                    "WHERE ci.relnamespace = %1 AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k WHERE k.conindid = i.indexrelid "
                    "AND k.conrelid = i.indrelid AND k.contype IN ('p', 'u', 'x')) "
                    "UNION ALL SELECT 'trigger', c.relname || '.' || g.tgname, c.relname, pg_catalog.pg_get_triggerdef(g.oid), "
                    "'trigger ' || pg_catalog.quote_ident(g.tgname) || ' on ' || c.oid::regclass::text || ' calling ' || g.tgfoid::regprocedure::text, "
                    "pg_catalog.format('DROP TRIGGER %I ON %s', g.tgname, c.oid::regclass), false, g.oid "
                    "FROM pg_catalog.pg_trigger g JOIN pg_catalog.pg_class c ON c.oid = g.tgrelid WHERE c.relnamespace = %1 AND NOT g.tgisinternal "
                    "UNION ALL SELECT 'rule', c.relname || '.' || r.rulename, c.relname, pg_catalog.pg_get_ruledef(r.oid), "
                    "'rule ' || pg_catalog.quote_ident(r.rulename) || ' on ' || c.oid::regclass::text, "
                    "pg_catalog.format('DROP RULE %I ON %s', r.rulename, c.oid::regclass), false, r.oid "
                    "FROM pg_catalog.pg_rewrite r JOIN pg_catalog.pg_class c ON c.oid = r.ev_class WHERE c.relnamespace = %1 AND r.rulename <> '_RETURN' "
                    "UNION ALL SELECT 'policy', c.relname || '.' || p.polname, c.relname, "
                    "pg_catalog.format('CREATE POLICY %I ON %s AS %s FOR %s TO %s', p.polname, c.oid::regclass, "
                    "CASE WHEN p.polpermissive THEN 'PERMISSIVE' ELSE 'RESTRICTIVE' END, "
                    "CASE p.polcmd WHEN 'r' THEN 'SELECT' WHEN 'a' THEN 'INSERT' WHEN 'w' THEN 'UPDATE' WHEN 'd' THEN 'DELETE' ELSE 'ALL' END, "
                    "(SELECT pg_catalog.string_agg(CASE WHEN r = 0 THEN 'PUBLIC' ELSE pg_catalog.quote_ident(r::regrole::text) END, ', ' ORDER BY r) "
                    "FROM pg_catalog.unnest(p.polroles) AS r)) "
                    "|| coalesce(' USING (' || pg_catalog.pg_get_expr(p.polqual, p.polrelid) || ')', '') "
                    "|| coalesce(' WITH CHECK (' || pg_catalog.pg_get_expr(p.polwithcheck, p.polrelid) || ')', ''), "
                    "'policy ' || pg_catalog.quote_ident(p.polname) || ' on ' || c.oid::regclass::text, "
                    "pg_catalog.format('DROP POLICY %I ON %s', p.polname, c.oid::regclass), false, p.oid "
                    "FROM pg_catalog.pg_policy p JOIN pg_catalog.pg_class c ON c.oid = p.polrelid WHERE c.relnamespace = %1 ORDER BY 8")
                    .arg(ns));
    while (q.next()) {
        // The definition is given twice, as the text to compare and as the statement to run: for
        // these kinds the server's text is a whole CREATE statement.
        Item i{q.text(0), q.text(1), q.text(2), q.text(3), q.text(3), q.text(5), q.text(4), q.integer(7)};
        i.plain = q.value(6).toBool();
        m.add(i);
    }
}

// Sequences of the schema but those of identity columns (the column's).
void readSequences(const QSqlDatabase& db, qint64 ns, SchemaModel::Data& m) {
    // A sequence owned by a column, as serial makes it, is kept, with its OWNED BY part; one that
    // depends on a column internally is an identity's and is left out. The number reached is not
    // read, so two sequences that differ in that alone read the same.
    db::Query q(db, QStringLiteral("SELECT c.relname, c.oid::regclass::text, pg_catalog.concat_ws(' ', 'AS', pg_catalog.format_type(s.seqtypid, NULL), "
                                   "'INCREMENT BY', s.seqincrement, 'MINVALUE', s.seqmin, 'MAXVALUE', s.seqmax, 'START WITH', s.seqstart, "
                                   "'CACHE', s.seqcache, CASE WHEN s.seqcycle THEN 'CYCLE' ELSE 'NO CYCLE' END, 'OWNED BY', "
                                   "coalesce((SELECT p.refobjid::regclass::text || '.' || pg_catalog.quote_ident(a.attname) FROM pg_catalog.pg_depend p "
                                   "JOIN pg_catalog.pg_attribute a ON a.attrelid = p.refobjid AND a.attnum = p.refobjsubid "
                                   "WHERE p.classid = 'pg_catalog.pg_class'::regclass AND p.objid = c.oid AND p.refobjsubid > 0 AND p.deptype = 'a'), 'NONE')), c.oid "
                                   "FROM pg_catalog.pg_sequence s JOIN pg_catalog.pg_class c ON c.oid = s.seqrelid WHERE c.relnamespace = %1 "
                                   "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend p WHERE p.classid = 'pg_catalog.pg_class'::regclass "
                                   "AND p.objid = c.oid AND p.deptype = 'i') ORDER BY c.oid")
                        .arg(ns));
    while (q.next()) {
        Item s{QStringLiteral("sequence"), q.text(0), {}, q.text(2), "CREATE SEQUENCE " + q.text(1) + QLatin1Char(' ') + q.text(2),
               "DROP SEQUENCE " + q.text(1), "sequence " + q.text(1), q.integer(3)};
        // Takes the same parameters as CREATE SEQUENCE, so a sequence made otherwise is put right
        // in its place. Dropping it instead would lose its number and fail on the defaults that
        // use it.
        s.alter = "ALTER SEQUENCE " + q.text(1) + QLatin1Char(' ') + q.text(2);
        m.add(s);
    }
}

// Functions, procedures and aggregates: their whole text (an aggregate's by its attributes).
void readRoutines(const QSqlDatabase& db, qint64 ns, SchemaModel::Data& m) {
    // Aggregates have a branch of their own because pg_get_functiondef raises an error on them,
    // and one aggregate would stop the whole reading. The name is the routine with its argument
    // types, so overloads are separate items.
    db::Query q(db, QStringLiteral("SELECT p.oid::regprocedure::text, p.prokind::text, CASE WHEN p.prokind = 'a' THEN "
                                   "(SELECT pg_catalog.concat_ws(' ', a.aggkind, a.aggnumdirectargs, a.aggtransfn::regprocedure, "
                                   "a.aggfinalfn::regprocedure, a.aggcombinefn::regprocedure, a.aggserialfn::regprocedure, a.aggdeserialfn::regprocedure, "
                                   "a.aggmtransfn::regprocedure, a.aggminvtransfn::regprocedure, a.aggmfinalfn::regprocedure, a.aggfinalextra, "
                                   "a.aggmfinalextra, a.aggfinalmodify, a.aggmfinalmodify, a.aggsortop::regoperator, a.aggtranstype::regtype, "
                                   "a.aggtransspace, a.aggmtranstype::regtype, a.aggmtransspace, a.agginitval, a.aggminitval, p.proparallel, "
                                   "pg_catalog.pg_get_function_result(p.oid)) FROM pg_catalog.pg_aggregate a WHERE a.aggfnoid = p.oid) "
                                   "ELSE pg_catalog.pg_get_functiondef(p.oid) END, p.oid "
                                   "FROM pg_catalog.pg_proc p WHERE p.pronamespace = %1 ORDER BY p.oid")
                        .arg(ns));
    static const QHash<QString, QString> what = {{"p", "procedure"}, {"a", "aggregate"}, {"f", "function"}, {"w", "function"}};
    while (q.next()) {
        const QString kind = what.value(q.text(1), QStringLiteral("function"));
        // The server's text starts with CREATE OR REPLACE, and both reconciling steps count on
        // that to change a routine without dropping it first. The attributes read for an aggregate
        // are no statement, hence its empty `make`.
        Item r{QStringLiteral("routine"), q.text(0), {}, q.text(2), q.text(1) == QLatin1String("a") ? QString() : q.text(2),
               "DROP " + kind.toUpper() + QLatin1Char(' ') + q.text(0), kind + QLatin1Char(' ') + q.text(0), q.integer(3)};
        r.sub = q.text(1);
        m.add(r);
    }
}

void readViews(const QSqlDatabase& db, qint64 ns, SchemaModel::Data& m) {
    db::Query q(db, QStringLiteral("SELECT c.relname, c.oid::regclass::text, c.relkind::text, pg_catalog.pg_get_viewdef(c.oid), "
                                   "coalesce(' WITH (' || pg_catalog.array_to_string(c.reloptions, ', ') || ')', ''), c.oid "
                                   "FROM pg_catalog.pg_class c WHERE c.relnamespace = %1 AND c.relkind IN ('v', 'm') ORDER BY c.oid")
                        .arg(ns));
    while (q.next()) {
        const QString kind = q.text(2) == QLatin1String("m") ? QStringLiteral("materialized view") : QStringLiteral("view");
        // The relkind leads the text, so a view and a materialized view with one query read as
        // different; the storage options follow it, so that a changed option counts too.
        Item v{QStringLiteral("view"), q.text(0), {}, q.text(2) + q.text(4) + QLatin1Char(' ') + q.text(3),
               "CREATE " + kind.toUpper() + QLatin1Char(' ') + q.text(1) + q.text(4) + " AS " + q.text(3),
               "DROP " + kind.toUpper() + QLatin1Char(' ') + q.text(1), kind + QLatin1Char(' ') + q.text(1), q.integer(5)};
        v.sub = q.text(2);
        m.add(v);
    }
}

// Types and domains (with their constraints), operators, and every other kind a schema holds, each
// by the server's own identity of it. Array types and the multiranges of ranges go with their type.
void readOtherKinds(const QSqlDatabase& db, qint64 ns, SchemaModel::Data& m) {
    // The text of a type gathers what makes it up: an enum's labels in their order, a composite
    // type's columns, a domain's base type and checks, a range's parts. Row types of tables are
    // left out, as they come and go with the table. The kind is overridden for domains, so that
    // the drop statement says DOMAIN.
    db::Query q(
        db,
        QStringLiteral(
            "WITH o(classid, objid, text, kind) AS ("
            "SELECT 'pg_catalog.pg_type'::regclass, t.oid, pg_catalog.concat_ws(' ', t.typtype, "
            "CASE WHEN t.typtype = 'd' THEN pg_catalog.format_type(t.typbasetype, t.typtypmod) END, t.typnotnull, t.typdefault, "
            "t.typcollation::regcollation, t.typinput::regproc, t.typoutput::regproc, "
            "(SELECT pg_catalog.string_agg(k.conname || ' ' || pg_catalog.pg_get_constraintdef(k.oid), ', ' ORDER BY k.conname) "
            "FROM pg_catalog.pg_constraint k WHERE k.contypid = t.oid), "
            "(SELECT pg_catalog.string_agg(e.enumlabel, ', ' ORDER BY e.enumsortorder) FROM pg_catalog.pg_enum e WHERE e.enumtypid = t.oid), "
            "(SELECT pg_catalog.string_agg(a.attname || ' ' || pg_catalog.format_type(a.atttypid, a.atttypmod), ', ' ORDER BY a.attnum) "
            "FROM pg_catalog.pg_attribute a WHERE a.attrelid = t.typrelid AND a.attnum > 0 AND NOT a.attisdropped), "
            "(SELECT pg_catalog.concat_ws(' ', r.rngsubtype::regtype, r.rngsubopc, r.rngcanonical, r.rngsubdiff) FROM pg_catalog.pg_range r "
            "WHERE r.rngtypid = t.oid)), CASE WHEN t.typtype = 'd' THEN 'domain' END "
            "FROM pg_catalog.pg_type t LEFT JOIN pg_catalog.pg_class c ON c.oid = t.typrelid WHERE t.typnamespace = %1 "
            "AND (t.typrelid = 0 OR c.relkind = 'c') AND t.typtype <> 'm' "
            "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_type e WHERE e.oid = t.typelem AND e.typarray = t.oid) "
            "UNION ALL SELECT 'pg_catalog.pg_operator'::regclass, o.oid, pg_catalog.concat_ws(' ', o.oprkind, o.oprleft::regtype, o.oprright::regtype, "
            "o.oprresult::regtype, o.oprcode::regprocedure, o.oprcom::regoperator, o.oprnegate::regoperator, o.oprrest::regprocedure, "
            "o.oprjoin::regprocedure, o.oprcanmerge, o.oprcanhash), NULL FROM pg_catalog.pg_operator o WHERE o.oprnamespace = %1 "
            "UNION ALL SELECT 'pg_catalog.pg_opclass'::regclass, oid, opcdefault::text, NULL FROM pg_catalog.pg_opclass WHERE opcnamespace = %1 "
            "UNION ALL SELECT 'pg_catalog.pg_opfamily'::regclass, oid, '', NULL FROM pg_catalog.pg_opfamily WHERE opfnamespace = %1 "
            "UNION ALL SELECT 'pg_catalog.pg_collation'::regclass, oid, pg_catalog.concat_ws(' ', collprovider, collisdeterministic, collcollate, "
            "collctype, colliculocale), NULL FROM pg_catalog.pg_collation WHERE collnamespace = %1 "
            "UNION ALL SELECT 'pg_catalog.pg_conversion'::regclass, oid, pg_catalog.concat_ws(' ', conforencoding, contoencoding, conproc::regproc, "
            "condefault), NULL FROM pg_catalog.pg_conversion WHERE connamespace = %1 "
            "UNION ALL SELECT 'pg_catalog.pg_ts_config'::regclass, oid, cfgparser::text, NULL FROM pg_catalog.pg_ts_config WHERE cfgnamespace = %1 "
            "UNION ALL SELECT 'pg_catalog.pg_ts_dict'::regclass, oid, pg_catalog.concat_ws(' ', dicttemplate, dictinitoption), NULL FROM pg_catalog.pg_ts_dict "
            "WHERE dictnamespace = %1 "
            "UNION ALL SELECT 'pg_catalog.pg_ts_parser'::regclass, oid, '', NULL FROM pg_catalog.pg_ts_parser WHERE prsnamespace = %1 "
            "UNION ALL SELECT 'pg_catalog.pg_ts_template'::regclass, oid, '', NULL FROM pg_catalog.pg_ts_template WHERE tmplnamespace = %1 "
            "UNION ALL SELECT 'pg_catalog.pg_statistic_ext'::regclass, oid, pg_catalog.pg_get_statisticsobjdef(oid), NULL FROM pg_catalog.pg_statistic_ext "
            "WHERE stxnamespace = %1) "
            "SELECT coalesce(o.kind, i.type), i.identity, o.text, o.objid FROM o, pg_catalog.pg_identify_object(o.classid, o.objid, 0) i "
            "ORDER BY o.objid")
            .arg(ns));
    while (q.next()) {
        QString type = q.text(0);
        // SQL has no DROP COMPOSITE TYPE: the word is cut to the one that the statement below, and
        // typeGoes when it looks a type up, will use.
        if (type == QLatin1String("composite type")) type = QStringLiteral("type");
        const QString name = type + QLatin1Char(' ') + q.text(1);
        if (type == QLatin1String("type") || type == QLatin1String("domain")) m.ownTypes << q.text(1);
        // There is no statement to make it, so an object of this kind that the set-up makes but
        // the schema lacks ends makeWhatIsMissing with an error.
        m.add(Item{QStringLiteral("other"), name, {}, q.text(2), {}, "DROP " + type.toUpper() + QLatin1Char(' ') + q.text(1), name, q.integer(3),
                   type});
    }
}

// Comments on the schema and on its objects and their parts, each with the statement that gives it.
void readComments(const QSqlDatabase& db, qint64 ns, const QString& schema, SchemaModel::Data& m) {
    // The comment on the schema itself is taken by its oid. For the others the oid has to be 16384
    // or more, where PostgreSQL starts numbering objects that users make, so the server's own
    // comments are passed over early.
    db::Query q(db, QStringLiteral("SELECT i.type, i.identity, d.description, CASE WHEN d.classoid = 'pg_catalog.pg_class'::regclass "
                                   "THEN (SELECT c.relname FROM pg_catalog.pg_class c WHERE c.oid = d.objoid) END, d.objsubid, "
                                   "CASE WHEN d.objsubid > 0 THEN (SELECT a.attname FROM pg_catalog.pg_attribute a WHERE a.attrelid = d.objoid "
                                   "AND a.attnum = d.objsubid) END, "
                                   "CASE WHEN i.type = 'domain constraint' THEN (SELECT k.contypid::regtype::text FROM pg_catalog.pg_constraint k "
                                   "WHERE k.oid = d.objoid) END "
                                   "FROM pg_catalog.pg_description d, pg_catalog.pg_identify_object(d.classoid, d.objoid, d.objsubid) i "
                                   "WHERE (d.classoid = 'pg_catalog.pg_namespace'::regclass AND d.objoid = %1) "
                                   "OR (d.objoid >= 16384 AND i.schema = pg_catalog.quote_ident(?)) ORDER BY 1, 2")
                        .arg(ns),
                {schema});
    while (q.next()) {
        QString type = q.text(0), identity = q.text(1);
        // COMMENT ON uses shorter words than pg_identify_object: "table column" becomes "column"
        // and "table constraint" becomes "constraint". Kinds that have one word in both go through
        // unchanged.
        if (type == QLatin1String("table column")) type = QStringLiteral("column");
        else if (type == QLatin1String("table constraint")) type = QStringLiteral("constraint");
        else if (type == QLatin1String("composite type")) type = QStringLiteral("type");
        else if (type == QLatin1String("domain constraint")) {
            type = QStringLiteral("constraint");
            // The server writes "positive on acme.amount" for a check of a domain, where the
            // statement needs "positive ON DOMAIN acme.amount"; without the word DOMAIN the name
            // would be taken for a table's.
            identity = identity.section(QStringLiteral(" on "), 0, 0) + " ON DOMAIN " + q.text(6);
        }
        const QString target = type.toUpper() + QLatin1Char(' ') + identity;
        // The name keeps the server's own identity, not the rewritten one, and the text is the
        // comment alone. A comment is taken away by setting it to NULL, as SQL has no statement
        // that drops one.
        Item c{QStringLiteral("comment"), type + QLatin1Char(' ') + q.text(1), q.text(3), q.text(2),
               "COMMENT ON " + target + " IS " + db::literal(db, q.text(2)), "COMMENT ON " + target + " IS NULL", "comment on " + type + ' ' + q.text(1)};
        c.sub = q.text(5);  // the column of a table's comment
        m.add(c);
    }
}

qint64 namespaceOf(const QSqlDatabase& db, const QString& schema) {
    const QVariant oid = db::scalar(db, QStringLiteral("SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = ?"), {schema});
    // Without this a missing schema would read as an empty one, and a caller would take everything
    // in it for missing.
    if (!oid.isValid()) throw std::runtime_error("there is no schema " + schema.toStdString());
    return oid.toLongLong();
}

}  // namespace

// The readers run under one CatalogPath, which makes their texts comparable with those of another
// reading. It may be called inside another function's CatalogPath, as both reconciling steps do.
SchemaModel readSchemaModel(const QSqlDatabase& company, const QString& owner) {
    SchemaModel model;
    SchemaModel::Data& m = *model.d;
    m.schema = schemaOf(owner);
    CatalogPath path(company);
    const qint64 ns = namespaceOf(company, m.schema);
    readTables(company, ns, m);
    readColumns(company, ns, m);
    readConstraints(company, ns, m);
    readTableCode(company, ns, m);
    readSequences(company, ns, m);
    readRoutines(company, ns, m);
    readViews(company, ns, m);
    readOtherKinds(company, ns, m);
    readComments(company, ns, m.schema, m);
    path.done();
    return model;
}

// Covers what the model compares: the schema's name, the items and the columns. Oids and the
// statements are not in it, so a schema dropped and made again the same gives the same digest,
// while two companies with the same objects give different ones.
QByteArray schemaDigest(const SchemaModel& model) {
    const SchemaModel::Data& m = *model.d;
    QCryptographicHash h(QCryptographicHash::Sha256);
    const auto add = [&](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        // The length is that of the UTF-8 bytes. The list "ab", "c" goes in as 2:ab1:c and the
        // list "a", "bc" as 1:a2:bc; without the lengths both would be abc.
        h.addData(QByteArray::number(bytes.size()) + ':');  // a length first: no two lists give one stream
        h.addData(bytes);
    };
    add(m.schema);
    for (const Item& i : m.items) {
        add(i.kind);
        add(i.name);
        add(i.table);
        add(i.text);
    }
    // The columns in their order, without their numbers: a column dropped and added again reads the same.
    for (const QList<Column>& columns : m.columns)
        for (const Column& c : columns) {
            add(c.key());
            add(c.text());
        }
    return h.result();
}

namespace {

// The refusal of code that cannot be dropped alone, with the server's detail of what uses it.
[[noreturn]] void refuseToDrop(const QString& schema, const QStringList& named, const db::DbError& e) {
    // Takes the first line after DETAIL, which names what still uses the object. When the server's
    // text has no such line, the whole text is reported instead.
    static const QRegularExpression detail(QStringLiteral("DETAIL:\\s*([^\\n]*)"));
    const QRegularExpressionMatch m = detail.match(e.serverText());
    // The server's hint (CASCADE) is not the set-up's way.
    throw std::runtime_error("the schema " + schema.toStdString() + " holds code that the set-up does not make: " +
                             named.join(QStringLiteral(", ")).toStdString() + "; the set-up cannot drop it alone: " +
                             (m.hasMatch() ? m.captured(1) : e.serverText()).toStdString() +
                             ". The set-up goes no further: drop that code with what uses it, or restore the company from its backup");
}

// Statements that drop, each with what it drops: run in passes, each in a savepoint, so that what
// another dropped object still uses goes once that one has gone. What is left when a pass drops
// nothing more is used by something that stays (an object of another schema): refused, by name.
struct Drop {
    QString shown, statement;
};

// With C using B and B using A, given as A, B, C, the first pass drops C, the second B and the
// third A. Callers therefore need not work out an order. A pass that goes on to another has
// dropped at least one, so the loop ends.
void dropInPasses(const QSqlDatabase& db, const QString& schema, QList<Drop> drops) {
    while (!drops.isEmpty()) {
        QList<Drop> left;
        std::optional<db::DbError> first;
        for (const Drop& d : drops) {
            // PostgreSQL refuses further statements in a transaction after one has failed. The
            // savepoint confines the failure to this one drop, so that the pass can go on.
            db::Transaction sp(db);
            try {
                db::execute(db, d.statement);
                sp.commit();
            } catch (const db::DbError& e) {
                // Only a drop held up by dependent objects is worth another try; any other error
                // would come back in the next pass, so it goes to the caller at once.
                if (e.sqlState() != QLatin1String("2BP01")) throw;  // dependent objects still exist
                sp.rollback();
                if (!first) first = e;
                left << d;
            }
        }
        // Drops is not empty here, so equal sizes mean that each drop of this pass failed and
        // `first` is set. It belongs to this pass, so the detail reported is about what is still
        // in the way now.
        if (left.size() == drops.size()) {
            QStringList named;
            for (const Drop& d : left) named << d.shown;
            refuseToDrop(schema, named, *first);
        }
        drops = left;
    }
}

}  // namespace

namespace {

// Every object of the schema by its catalog and oid, those that go with another left out (a
// table's indexes, constraints and row type, an array type, a range's multirange).
QString objectsOf(qint64 ns) {
    // A composite type is in both pg_class and pg_type; the condition typrelid = 0 leaves it to
    // the first part, so it is listed once. The bare oid inside the first NOT EXISTS is the one of
    // pg_class, as pg_depend has no such column. Identity sequences are left out there, since they
    // go with their column.
    return QStringLiteral(
               "SELECT 'pg_catalog.pg_class'::regclass AS classid, oid AS objid FROM pg_catalog.pg_class WHERE relnamespace = %1 "
               "AND relkind IN ('r', 'p', 'v', 'm', 'f', 'S', 'c') "
               "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend p WHERE p.classid = 'pg_catalog.pg_class'::regclass AND p.objid = oid AND p.deptype = 'i') "
               "UNION ALL SELECT 'pg_catalog.pg_proc'::regclass, oid FROM pg_catalog.pg_proc WHERE pronamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_type'::regclass, t.oid FROM pg_catalog.pg_type t WHERE t.typnamespace = %1 "
               "AND t.typrelid = 0 AND t.typtype <> 'm' AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_type e WHERE e.oid = t.typelem "
               "AND e.typarray = t.oid) "
               "UNION ALL SELECT 'pg_catalog.pg_operator'::regclass, oid FROM pg_catalog.pg_operator WHERE oprnamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_opfamily'::regclass, oid FROM pg_catalog.pg_opfamily WHERE opfnamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_opclass'::regclass, oid FROM pg_catalog.pg_opclass WHERE opcnamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_collation'::regclass, oid FROM pg_catalog.pg_collation WHERE collnamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_conversion'::regclass, oid FROM pg_catalog.pg_conversion WHERE connamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_ts_config'::regclass, oid FROM pg_catalog.pg_ts_config WHERE cfgnamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_ts_dict'::regclass, oid FROM pg_catalog.pg_ts_dict WHERE dictnamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_ts_parser'::regclass, oid FROM pg_catalog.pg_ts_parser WHERE prsnamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_ts_template'::regclass, oid FROM pg_catalog.pg_ts_template WHERE tmplnamespace = %1 "
               "UNION ALL SELECT 'pg_catalog.pg_statistic_ext'::regclass, oid FROM pg_catalog.pg_statistic_ext WHERE stxnamespace = %1")
        .arg(ns);
}

}  // namespace

// Works in two steps: first it looks for users outside the schema and refuses if there are any,
// then it drops with CASCADE. The check has to come first, because CASCADE would take a view of
// another schema along without asking. The tables go with their rows.
void dropSchemaObjects(const QSqlDatabase& company, const QString& owner) {
    const QString schema = schemaOf(owner);
    CatalogPath path(company);
    const qint64 ns = namespaceOf(company, schema);
    // What another schema holds that uses one of the schema's objects would go with it.
    // A part of a table (its default, trigger, rule or policy) is of the table's schema.
    db::Query used(company,
                   QStringLiteral("WITH o AS (%1) SELECT DISTINCT pg_catalog.pg_describe_object(d.classid, d.objid, d.objsubid), "
                                  "pg_catalog.pg_describe_object(d.refclassid, d.refobjid, 0) "
                                  "FROM pg_catalog.pg_depend d JOIN o ON o.classid = d.refclassid AND o.objid = d.refobjid, "
                                  "pg_catalog.pg_identify_object(d.classid, d.objid, d.objsubid) i "
                                  "WHERE d.deptype IN ('n', 'a') AND coalesce(CASE d.classid "
                                  "WHEN 'pg_catalog.pg_attrdef'::regclass THEN (SELECT c.relnamespace FROM pg_catalog.pg_attrdef x "
                                  "JOIN pg_catalog.pg_class c ON c.oid = x.adrelid WHERE x.oid = d.objid) "
                                  "WHEN 'pg_catalog.pg_trigger'::regclass THEN (SELECT c.relnamespace FROM pg_catalog.pg_trigger x "
                                  "JOIN pg_catalog.pg_class c ON c.oid = x.tgrelid WHERE x.oid = d.objid) "
                                  "WHEN 'pg_catalog.pg_rewrite'::regclass THEN (SELECT c.relnamespace FROM pg_catalog.pg_rewrite x "
                                  "JOIN pg_catalog.pg_class c ON c.oid = x.ev_class WHERE x.oid = d.objid) "
                                  "WHEN 'pg_catalog.pg_policy'::regclass THEN (SELECT c.relnamespace FROM pg_catalog.pg_policy x "
                                  "JOIN pg_catalog.pg_class c ON c.oid = x.polrelid WHERE x.oid = d.objid) "
                                  "WHEN 'pg_catalog.pg_constraint'::regclass THEN (SELECT x.connamespace FROM pg_catalog.pg_constraint x "
                                  "WHERE x.oid = d.objid) END, "
                                  "(SELECT n.oid FROM pg_catalog.pg_namespace n WHERE pg_catalog.quote_ident(n.nspname) = i.schema)) IS DISTINCT FROM %2 ORDER BY 1, 2")
                       .arg(objectsOf(ns))
                       .arg(ns));
    // An object that belongs to no schema gives a null there, and IS DISTINCT FROM counts it as
    // outside too; a plain <> would let it slip through and be dropped by the cascade.
    QStringList outside;
    while (used.next()) outside << used.text(0) + " depends on " + used.text(1);
    if (!outside.isEmpty())
        throw std::runtime_error("the schema " + schema.toStdString() + " cannot be made again alone: objects of other schemas use its objects: " +
                                 outside.join(QStringLiteral("; ")).toStdString() +
                                 ". The set-up goes no further: drop those objects, or restore the company from its backup");
    // With nothing outside using them, each goes with what of the schema uses it.
    db::Query q(company, QStringLiteral("WITH o AS (%1) SELECT CASE i.type WHEN 'composite type' THEN 'type' ELSE i.type END, i.identity FROM o, "
                                        "pg_catalog.pg_identify_object(o.classid, o.objid, 0) i ORDER BY o.classid, o.objid")
                             .arg(objectsOf(ns)));
    // The map gathers the identities of a kind and the list keeps the order in which the kinds
    // first came, which the map, sorted by name, would lose.
    QMap<QString, QStringList> byKind;  // kind -> identities, in order
    QStringList kinds;
    while (q.next()) {
        if (!byKind.contains(q.text(0))) kinds << q.text(0);
        byKind[q.text(0)] << q.text(1);
    }
    // IF EXISTS is needed because the cascade of an earlier kind may already have taken some of
    // these names. The test for "operator " has a space at its end, so plain operators still go in
    // one list while "operator class" and "operator family" go one by one.
    for (const QString& kind : kinds) {
        const QStringList& names = byKind[kind];
        // One statement a kind where the server takes a list; an operator class or family alone.
        if (kind.startsWith(QLatin1String("operator ")))
            for (const QString& name : names) db::execute(company, "DROP " + kind.toUpper() + " IF EXISTS " + name + " CASCADE");
        else
            db::execute(company, "DROP " + kind.toUpper() + " IF EXISTS " + names.join(QStringLiteral(", ")) + " CASCADE");
    }
    path.done();
}

// Lets the set-up make its objects for real and reads what the server then reports, so the wanted
// texts are in the server's own wording and compare exactly with the live ones. The existing
// objects are dropped for the time of the reading, with their rows, and it throws where
// dropSchemaObjects refuses.
SchemaModel madeBySetUp(const QSqlDatabase& company, const QString& owner) {
    db::Transaction sp(company);
    dropSchemaObjects(company, owner);
    makeSchemaObjects(company, owner);
    SchemaModel made = readSchemaModel(company, owner);
    // Brings back the company's objects and rows. The model is already in memory and is not
    // touched by it; this must not become a commit, which would leave the company with empty
    // tables.
    sp.rollback();
    return made;
}

namespace {

using Data = SchemaModel::Data;

// An item of the schema now against its like in `made`: the same when that reads as it does.
bool same(const Item& a, const Item* m) { return m && m->text == a.text; }

// A text column with a collation of its own gives text COLLATE "C". Types are compared in this
// form, so a change of the collation alone counts as a change of type.
QString typeOf(const Column& c) { return c.collation.isEmpty() ? c.type : c.type + " COLLATE " + c.collation; }

QString alterColumn(const Column& c, const QString& action) {
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3").arg(c.quotedTable, ident(c.name), action);
}

// The identity's sequence parameters as ADD GENERATED takes them: its type is the column's.
QString identityParameters(const Column& c) {
    // For "AS bigint INCREMENT BY 1 MINVALUE 1 ..." this leaves "INCREMENT BY 1 MINVALUE 1 ...".
    // The pattern is tied to the start, so nothing further on is touched.
    static const QRegularExpression type(QStringLiteral("^AS (bigint|integer|smallint) "));
    return QString(c.identityOptions).remove(type);
}

QString retype(const Column& c, const QString& type) {
    // The collation belongs to the new type and is cut from the cast: text COLLATE "C" gives TYPE
    // text COLLATE "C" USING "name"::text. The explicit cast is there because many changes of
    // type, such as text to integer, have no implicit one.
    return alterColumn(c, QStringLiteral("TYPE %1 USING %2::%3").arg(type, ident(c.name), type.section(QStringLiteral(" COLLATE "), 0, 0)));
}

// The column's type is one of the schema's that goes: the set-up does not make it.
bool typeGoes(const Column& c, const Data& made) {
    // Asked for both words, as a type and a domain are items of different names in the kind
    // "other". The caller has checked that ownType is not empty.
    return !made.find(QStringLiteral("other"), "type " + c.ownType) && !made.find(QStringLiteral("other"), "domain " + c.ownType);
}

// Runs one statement and names what it changed; what cannot change alone is refused by name.
class Changes {
public:
    Changes(const QSqlDatabase& db, const QString& schema) : db_(db), schema_(schema) {}
    // The name is added to the list after the statement has succeeded, so the report holds nothing
    // that did not happen. It opens no savepoint: after a failure here the transaction cannot go
    // on, and the error has to reach the caller.
    void run(const QString& statement, QStringList& list, const QString& shown) {
        try {
            db::execute(db_, statement);
        } catch (const db::DbError& e) {
            if (e.sqlState() == QLatin1String("2BP01")) refuseToDrop(schema_, {shown}, e);
            throw;
        }
        list << shown;
    }

private:
    QSqlDatabase db_;
    QString schema_;
};

const QString kConstraint = QStringLiteral("constraint");

}  // namespace

// Leaves the schema without code that the set-up does not make, while tables and sequences stay,
// known to it or not. The order is by dependency: table code and views, then columns of types that
// go, then routines and types, which the earlier ones may use.
Reconciled dropWhatTheSetUpDoesNotMake(const QSqlDatabase& company, const QString& owner, const SchemaModel& made) {
    const QString schema = schemaOf(owner);
    const Data& m = *made.d;
    Reconciled r;
    CatalogPath path(company);
    const SchemaModel read = readSchemaModel(company, owner);
    const Data& a = *read.d;
    Changes changes(company, schema);
    // What the set-up makes too, only otherwise, is reported as changed although it is dropped
    // here; makeWhatIsMissing finds it missing and makes it anew. An altered trigger is thus in
    // `changed` of this result and in `made` of the next.
    const auto listOf = [&](const Item* like) -> QStringList& { return like ? r.changed : r.dropped; };
    // Code hung on the tables first: it would run in the steps that follow. The keys and foreign
    // keys of a table the set-up does not make belong to its rows and stay; so do its plain
    // indexes and constant defaults. Foreign keys go before the keys they use; views go too.
    QList<Drop> foreign, tableCode;
    for (const Item& i : a.items) {
        const Item* like = m.find(i.kind, i.name);
        if (same(i, like)) continue;
        const bool ours = m.tables.contains(i.table);
        if (i.kind == kConstraint) {
            // On a table the set-up does not make, primary, unique and foreign keys stay, while
            // checks and exclusion constraints go, as they can call functions. On one of its own
            // tables any constraint it does not make goes.
            if (!like && !ours && i.sub != QLatin1String("c") && i.sub != QLatin1String("x")) continue;
            (i.sub == QLatin1String("f") ? foreign : tableCode) << Drop{i.shown, i.drop};
        } else if (i.kind == QLatin1String("index")) {
            if (!like && !ours && i.plain) continue;
            tableCode << Drop{i.shown, i.drop};
        } else if (i.kind == QLatin1String("default")) {
            const QString& column = i.sub;
            // The column is asked for and not just the table: a column that someone added to one
            // of the set-up's tables keeps its constant default as well. A default such as now()
            // goes in both cases.
            if (!like && !m.column(i.table, column) && i.plain) continue;
            tableCode << Drop{i.shown, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(a.tables.value(i.table), ident(column))};
        } else if (i.kind == QLatin1String("trigger") || i.kind == QLatin1String("rule") || i.kind == QLatin1String("policy") ||
                   i.kind == QLatin1String("view")) {
            tableCode << Drop{i.shown, i.drop};
        } else if (i.kind == QLatin1String("row security")) {
            tableCode << Drop{i.shown, QStringLiteral("ALTER TABLE %1 NO FORCE ROW LEVEL SECURITY, DISABLE ROW LEVEL SECURITY").arg(a.tables.value(i.table))};
        } else {
            // Tables, sequences and comments are not dropped by this function. Routines and the
            // kind "other" come further down, once the columns no longer need them.
            continue;
        }
        listOf(like) << i.shown;
    }
    // With foreign keys at the front, the primary key that one refers to can usually go in the
    // same pass. A wrong order would cost another pass, not fail.
    dropInPasses(company, schema, foreign + tableCode);
    // Columns of the schema's types that go, generated by code, or otherwise than the set-up makes them.
    for (const QList<Column>& columns : a.columns)
        for (const Column& c : columns) {
            // Null when the set-up does not make the column. A generation expression that differs
            // or is unknown is then dropped first: the values stored so far stay, and the routines
            // it called are free to go below.
            const Column* like = m.column(c.table, c.name);
            if (!c.generated.isEmpty() && (!like || like->generated != c.generated))
                changes.run(alterColumn(c, QStringLiteral("DROP EXPRESSION")), r.changed, "generation of column " + c.shownName());
            // A column the set-up knows gets its type; an unknown one leaves a type that goes for
            // the domain's base type or, as with an enum, for text, so its values stay readable.
            // Left alone, the column would block the drop of the type below.
            if (!c.ownType.isEmpty()) {
                if (like && typeOf(*like) != typeOf(c))
                    changes.run(retype(c, typeOf(*like)), r.changed, "type of column " + c.shownName());
                else if (!like && typeGoes(c, m))
                    changes.run(retype(c, c.baseType.isEmpty() ? QStringLiteral("text") : c.baseType), r.changed, "type of column " + c.shownName());
            }
            if (like && c.notNull && !like->notNull)
                changes.run(alterColumn(c, QStringLiteral("DROP NOT NULL")), r.changed, "NOT NULL of column " + c.shownName());
            if (like && !c.identity.isEmpty() && like->identity.isEmpty())
                changes.run(alterColumn(c, QStringLiteral("DROP IDENTITY")), r.changed, "identity of column " + c.shownName());
        }
    // Routines, types, operators and the other kinds. The set-up's own routine made otherwise is
    // put back in its place where the server lets it be replaced, so that what uses it stays.
    QList<Drop> code;
    // Uses the reading from the start of the function. That still holds for these two kinds, as
    // the steps above neither drop nor change a routine or a type.
    for (const Item& i : a.items) {
        if (i.kind != QLatin1String("routine") && i.kind != QLatin1String("other")) continue;
        const Item* like = m.find(i.kind, i.name);
        if (same(i, like)) continue;
        if (like && !like->make.isEmpty()) {
            // CREATE OR REPLACE fails when, for example, the return type has changed. The
            // savepoint keeps the transaction usable after that, and the routine then goes into
            // the list of drops like the others.
            db::Transaction sp(company);
            try {
                db::execute(company, like->make);
                sp.commit();
                r.changed << i.shown;
                continue;
            } catch (const db::DbError&) {
                sp.rollback();
            }
        }
        code << Drop{i.shown, i.drop};
        listOf(like) << i.shown;
    }
    dropInPasses(company, schema, code);
    path.done();
    return r;
}

// Expects dropWhatTheSetUpDoesNotMake to have run: leftover code of another make would still act
// on the steps here. The order follows what needs what: columns, then routines and sequences, then
// the defaults that may call them, then constraints, indexes, views and triggers.
Reconciled makeWhatIsMissing(const QSqlDatabase& company, const QString& owner, const SchemaModel& made) {
    const QString schema = schemaOf(owner);
    const Data& m = *made.d;
    Reconciled r;
    CatalogPath path(company);
    const SchemaModel read = readSchemaModel(company, owner);
    const Data& a = *read.d;
    Changes changes(company, schema);
    // The items of a kind, in the order the set-up made them, that are missing or read otherwise
    // (those dropped first).
    const auto remake = [&](const QString& kind, const std::function<bool(const Item&)>& which = {}) {
        QList<const Item*> items;
        for (const Item& i : m.items)
            if (i.kind == kind && (!which || which(i))) items << &i;
        // The map gives the items by name, so a view a_totals that reads from a view z_lines would
        // come first and fail. The oids bring back the order in which the set-up made them, in
        // which an object comes after those it needed.
        std::sort(items.begin(), items.end(), [](const Item* x, const Item* y) { return x->order < y->order; });
        for (const Item* i : items) {
            const Item* now = a.find(i->kind, i->name);
            if (same(*i, now)) continue;
            // Reached for an aggregate or an item of the kind "other" that is missing or reads
            // otherwise. The error leaves the work unfinished, and path.done() is not reached.
            if (i->make.isEmpty())
                throw std::runtime_error("the set-up cannot make " + i->shown.toStdString() + " of the schema " + schema.toStdString() + " alone");
            // A routine is replaced in place by its own statement, and a new comment overwrites
            // the old one. The other kinds have a plain CREATE or ADD, which would fail on the
            // name while the old object is there.
            if (now && i->kind != QLatin1String("routine") && i->kind != QLatin1String("comment")) db::execute(company, now->drop);
            changes.run(i->make, now ? r.changed : r.made, i->shown);
        }
    };
    // Tables and their columns.
    for (auto t = m.tables.cbegin(); t != m.tables.cend(); ++t) {
        if (!a.tables.contains(t.key())) {
            // The table's text starts with its persistence letter, so "u|" means unlogged. The
            // table is made without columns and gets them from the loop below, the same way as an
            // existing table gets one that it lacks.
            const bool unlogged = m.find(QStringLiteral("table"), t.key())->text.startsWith(QLatin1Char('u'));
            changes.run(QStringLiteral("CREATE %1TABLE %2 ()").arg(unlogged ? "UNLOGGED " : "", t.value()), r.made, "table " + t.value());
        }
        // Just the name and the type at this point: defaults, NOT NULL and identity wait until the
        // routines and sequences they may use are there. The server puts an added column at the
        // end of the table.
        for (const Column& c : m.columns.value(t.key())) {
            const Column* now = a.column(c.table, c.name);
            if (!now)
                changes.run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(c.quotedTable, ident(c.name), typeOf(c)), r.made, "column " + c.shownName());
            else if (typeOf(*now) != typeOf(c))
                changes.run(retype(c, typeOf(c)), r.changed, "type of column " + c.shownName());
        }
    }
    remake(QStringLiteral("routine"));
    // After the tables, because OWNED BY names a column, and before the defaults, because a
    // nextval needs its sequence. It does not go through remake, which would drop a sequence that
    // reads otherwise and lose the number it has reached.
    for (const Item& i : m.items) {
        if (i.kind != QLatin1String("sequence")) continue;
        const Item* now = a.find(i.kind, i.name);
        if (!now) changes.run(i.make, r.made, i.shown);
        else if (now->text != i.text) changes.run(i.alter, r.changed, i.shown);
    }
    // Defaults, NOT NULL and identity of the columns.
    for (const Item& i : m.items) {
        if (i.kind != QLatin1String("default")) continue;
        const Item* now = a.find(i.kind, i.name);
        if (same(i, now)) continue;
        const Column* c = m.column(i.table, i.sub);
        if (!c) continue;  // the default of a column of another make: none of the set-up's
        // SET DEFAULT takes the place of an old default, so nothing is dropped first. It applies
        // to rows added from now on; those already there keep their values.
        changes.run(alterColumn(*c, "SET DEFAULT " + i.text), now ? r.changed : r.made, i.shown);
    }
    for (const QList<Column>& columns : m.columns)
        for (const Column& c : columns) {
            const Column* now = a.column(c.table, c.name);
            // Runs ahead of the identity below, since the server adds an identity only to a column
            // that is already NOT NULL.
            if (c.notNull && !(now && now->notNull))
                changes.run(alterColumn(c, QStringLiteral("SET NOT NULL")), r.made, "NOT NULL of column " + c.shownName());
            if (c.identity.isEmpty()) continue;
            const QString generated = c.identity == QLatin1String("a") ? QStringLiteral("ALWAYS") : QStringLiteral("BY DEFAULT");
            const QString shown = "identity of column " + c.shownName();
            if (!now || now->identity.isEmpty()) {
                // In the setval that follows, a highest value of 41 makes the next number 42 when
                // the sequence counts by one; without it, new rows would collide with old ones. On
                // an empty table HAVING leaves no row, setval is not called and the sequence
                // begins at its START WITH.
                changes.run(alterColumn(c, QStringLiteral("ADD GENERATED %1 AS IDENTITY (%2)").arg(generated, identityParameters(c))), r.made, shown);
                // Numbered on from the rows there are.
                db::execute(company, QStringLiteral("SELECT pg_catalog.setval(pg_catalog.pg_get_serial_sequence(%1, %2), max(%3)) FROM %4 "
                                                    "HAVING max(%3) IS NOT NULL")
                                         .arg(db::literal(company, c.quotedTable), db::literal(company, c.name), ident(c.name), c.quotedTable));
            } else if (now->identity != c.identity) {
                changes.run(alterColumn(c, "SET GENERATED " + generated), r.changed, shown);
            } else if (now->identityOptions != c.identityOptions) {
                // The model does not hold the name of an identity's sequence, so the server is
                // asked. pg_get_serial_sequence reads its first argument as an SQL name, hence the
                // quoted table, and the second as plain text, hence the bare column name.
                const QString sequence =
                    db::scalar(company, QStringLiteral("SELECT pg_catalog.pg_get_serial_sequence(?, ?)"), {c.quotedTable, c.name}).toString();
                changes.run("ALTER SEQUENCE " + sequence + QLatin1Char(' ') + c.identityOptions, r.changed, shown);
            }
        }
    // Keys first, as foreign keys need them, then checks, then foreign keys; then indexes, views
    // and the code hung on the tables.
    const auto keys = [](const Item& i) { return i.sub == QLatin1String("p") || i.sub == QLatin1String("u"); };
    remake(kConstraint, keys);
    remake(kConstraint, [](const Item& i) { return i.sub == QLatin1String("c"); });
    // What the two calls above leave: foreign keys and exclusion constraints. A foreign key fails
    // without a primary key or unique constraint on the columns it refers to, and those may be on
    // a table that comes later by name.
    remake(kConstraint, [&](const Item& i) { return !keys(i) && i.sub != QLatin1String("c"); });
    // Views come before triggers and rules because those can hang on a view. The kind "other" has
    // no statements to run, so for it the call is a check: it passes when the types and the like
    // read as the set-up makes them, and throws when one does not.
    for (const char* kind : {"index", "view", "trigger", "rule", "policy", "other"}) remake(QLatin1String(kind));
    // The tables' storage and row security.
    for (auto t = m.tables.cbegin(); t != m.tables.cend(); ++t) {
        const Item& want = *m.find(QStringLiteral("table"), t.key());
        const Item* now = a.find(QStringLiteral("table"), t.key());
        if (now && now->text != want.text) {
            QStringList actions;
            // The list cannot stay empty: the texts differ, and they consist of just the letter
            // and the options, so at least one of the two branches adds an action.
            if (now->text.at(0) != want.text.at(0)) actions << (want.text.startsWith(QLatin1Char('u')) ? "SET UNLOGGED" : "SET LOGGED");
            if (now->sub != want.sub) {
                QStringList names;
                // SET alone would leave options that the set-up does not give. From
                // "fillfactor=70, autovacuum_enabled=false" this makes RESET (fillfactor,
                // autovacuum_enabled), which takes bare names, and the wanted options are set
                // after it in the same statement.
                for (const QString& option : now->sub.split(QStringLiteral(", "), Qt::SkipEmptyParts)) names << option.section(QLatin1Char('='), 0, 0);
                if (!names.isEmpty()) actions << "RESET (" + names.join(QStringLiteral(", ")) + QLatin1Char(')');
                if (!want.sub.isEmpty()) actions << "SET (" + want.sub + QLatin1Char(')');
            }
            changes.run(QStringLiteral("ALTER TABLE %1 %2").arg(t.value(), actions.join(QStringLiteral(", "))), r.changed, "storage of table " + t.value());
        }
        const Item* security = m.find(QStringLiteral("row security"), t.key());
        const Item* securityNow = a.find(QStringLiteral("row security"), t.key());
        if ((security ? security->text : QString()) == (securityNow ? securityNow->text : QString())) continue;
        const bool enabled = security && security->text.startsWith(QLatin1String("true"));
        const bool forced = security && security->text.endsWith(QLatin1String("true"));
        changes.run(QStringLiteral("ALTER TABLE %1 %2 ROW LEVEL SECURITY, %3 ROW LEVEL SECURITY")
                        .arg(t.value(), enabled ? "ENABLE" : "DISABLE", forced ? "FORCE" : "NO FORCE"),
                    securityNow ? r.changed : r.made, "row security on " + t.value());
    }
    // Comments: the set-up's, and none of another's on what the set-up makes.
    remake(QStringLiteral("comment"));
    for (const Item& i : a.items) {
        if (i.kind != QLatin1String("comment") || m.find(i.kind, i.name)) continue;
        // For a comment on a table or a column, the table's name is in `table` and the column's in
        // `sub`. It stays when the set-up does not make that table or that column, as it then
        // describes data of another make.
        if (!i.table.isEmpty() && (!m.tables.contains(i.table) || (!i.sub.isEmpty() && !m.column(i.table, i.sub)))) continue;
        changes.run(i.drop, r.changed, i.shown);
    }
    path.done();
    return r;
}

}  // namespace schema
