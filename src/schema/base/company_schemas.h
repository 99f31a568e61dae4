#pragma once
// The schemas the set-up makes or keeps for a company: its own, its lock role's, its query role's
// and its export schema. Each holds only objects of the company's roles and only the grants the
// set-up gives. A schema of that name may be there before the set-up: a login of another company
// could make schemas in an earlier edition and grant them to itself, an administrator may have
// made one. What another role put there would run in the company's sessions, so the set-up looks
// at each schema before anything runs in it: objects of another role are refused, named; grants
// to other roles are taken back.

#include <QSqlDatabase>
#include <QString>

namespace schema {

struct CompanySchema {
    QString name;   // as the server holds it (small letters)
    QString role;   // the role that owns it; its members' objects are the company's
    QString usage;  // the one other role that may use it, or empty
    QString until;  // the role that stands for `role` while that is not made yet (an earlier edition's), or empty
};

// The company's own schema (its owner role's; the query role uses it), the lock schema (the lock
// role's; the owner role uses it), the query schema (the query role's; the owner role uses it)
// and the export schema (the export role's, exportRoleOf, whose member the owner role is; an
// earlier edition gave it to the owner role).
enum class SchemaOf { Company, Lock, Query, Export };
CompanySchema companySchemaOf(const QString& owner, SchemaOf which);

// Refuses (std::invalid_argument) the schema, when it exists, if it belongs to a role that is not
// the company's (neither its role, or `until` while that role is not made, a member of that role,
// nor a superuser) or holds objects of such
// a role (a trigger counts by the owner of its function), naming them and their roles. With
// `empty` any object at all is refused: a new company is made in a schema of its own, which the
// set-up leaves empty until the company's objects are made in one transaction.
void refuseForeignObjects(const QSqlDatabase& admin, const QString& owner, const CompanySchema& schema, bool empty = false);

// Refuses what refuseForeignObjects refuses, for every schema of the company, without changing
// anything: for a company not made yet its own schema must be empty.
void checkCompanySchemas(const QSqlDatabase& admin, const QString& owner, bool companyMade);

// Takes back, on the superuser's connection (a grant runs no code): on the schema every right but
// its owner's and USAGE for its `usage` role; on its tables, views, sequences, functions and types
// (and their columns) every right of a role that is not the company's (PUBLIC's EXECUTE on
// functions included), every grant option but the owner's, and whatever the query role holds but
// SELECT on a table; the same in the default privileges of the schema and in the owner role's own.
// The company's roles: its owner role and the members of it (its logins, its set-up role), and
// the query role as said.
void keepGrantsToCompany(const QSqlDatabase& admin, const QString& owner, const CompanySchema& schema);

}  // namespace schema
