#pragma once
// The company's run locks, made by the set-up on its superuser connection: the lock role and
// schema common::lockSchemaOf(owner), the lock functions the program calls (common/day_lock.h), and
// the server's advisory-lock functions taken from every role but the companies' lock roles.

#include <QSqlDatabase>
#include <QString>

namespace schema {

// The lock role (no login, member of nothing, with no members), its schema, which only it may
// change, and its functions, callable by the company's owner role only. In the database of the
// connection, the server's advisory-lock functions lose EXECUTE for PUBLIC and keep it for the lock
// roles; a second call changes nothing. A lock schema with objects of another role is refused
// (std::invalid_argument, naming them), and every grant on it but the owner role's USAGE is taken
// back (company_schemas.h). Needs the owner role (ensureOwnerRole).
void ensureLockRole(const QSqlDatabase& db, const QString& owner);

}  // namespace schema
