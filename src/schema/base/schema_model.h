#pragma once
// A company's schema as the catalog holds it, object for object, and the set-up's way of bringing a
// schema to what it makes. What the set-up makes is never written down twice: it is read off a
// make of the schema itself (madeBySetUp), so the model is always the program's own.
//
// Every call works on the company's connection (working as its owner role, CompanyConnection or a
// login that took the owner role) and reads or changes the owner's schema only.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

namespace schema {

// The objects of one schema, each with the text that makes it and the text that names it.
// Tables (their columns in order: type, default, NOT NULL, identity, collation; storage options;
// row security enabled and forced), constraints, indexes, triggers, rules, policies, sequences
// (their parameters, not their values), functions, procedures and aggregates (arguments, body,
// language and every attribute), views, types and domains, operators and the other kinds a schema
// may hold, and comments.
class SchemaModel {
public:
    SchemaModel();
    ~SchemaModel();
    SchemaModel(SchemaModel&&) noexcept;
    SchemaModel& operator=(SchemaModel&&) noexcept;

    bool hasTable(const QString& table) const;       // table in small letters, unquoted
    QStringList columnsOf(const QString& table) const;  // in order; empty for no such table
    // The column's type as the catalog writes it (format_type), "" for no such column.
    QString columnType(const QString& table, const QString& column) const;
    bool hasSequence(const QString& sequence) const;

    struct Data;
    std::unique_ptr<Data> d;
};

// Reads the owner's schema from the catalog.
SchemaModel readSchemaModel(const QSqlDatabase& company, const QString& owner);

// A digest of all that two readings compare: two schemas with one digest read the same.
QByteArray schemaDigest(const SchemaModel& model);

// Drops every object of the owner's schema (the schema itself stays). Refuses (std::runtime_error,
// naming it, nothing dropped) an object of another schema that uses one of the company's.
void dropSchemaObjects(const QSqlDatabase& company, const QString& owner);

// Makes the company's objects as the set-up makes them for a new company (the base tables, the
// sequence, the trade-book trigger, the seed rows, then the installer), without the company row
// and the administrator. Throws db::DbError or std::runtime_error when a step fails.
void makeSchemaObjects(const QSqlDatabase& company, const QString& owner);

// What the set-up makes of the owner's schema: in a savepoint, every object of the schema is
// dropped, the schema made (makeSchemaObjects) and read, and the savepoint rolled back: the
// company's rows and objects are as they were.
SchemaModel madeBySetUp(const QSqlDatabase& company, const QString& owner);

// What bringToModel did, each object named ("check constraint leak on vela.userfile").
struct Reconciled {
    QStringList dropped;  // objects the set-up does not make
    QStringList changed;  // objects it makes otherwise (put back as it makes them)
    QStringList made;     // objects it makes that were missing
    bool isEmpty() const { return dropped.isEmpty() && changed.isEmpty() && made.isEmpty(); }
};

// First half: drops what the set-up does not make, and what it makes otherwise, before anything
// runs on the schema (a planted trigger or check would run in the steps). Tables and columns the
// set-up does not make stay, with their rows, their code (triggers, rules, policies, checks,
// defaults that call functions, row security) dropped. Refuses (std::runtime_error, naming both,
// nothing dropped) what cannot be dropped alone (a view of another schema uses it).
Reconciled dropWhatTheSetUpDoesNotMake(const QSqlDatabase& company, const QString& owner, const SchemaModel& made);
// Second half, after the installer: makes, as `made` holds them, the objects that are missing or
// were dropped (columns' types, defaults, NOT NULL and identity, constraints, indexes, triggers,
// views, functions, sequences' parameters, row security, comments). Afterwards the schema's
// objects of `made` read as `made` holds them.
Reconciled makeWhatIsMissing(const QSqlDatabase& company, const QString& owner, const SchemaModel& made);

}  // namespace schema
