#include "schema/base/run_locks.h"

#include <QStringList>
#include <stdexcept>

#include "common/day_lock.h"
#include "platform/db/db.h"
#include "schema/base/company.h"
#include "schema/base/company_schemas.h"

namespace schema {

namespace {

// The lock functions, each with the server's functions ahead of anything else on its path, and the
// owner role's alone to call. A lock's number is the lock role's own number in its high 32 bits and
// the key's hash in its low ones: no function of another company reaches it.
const char* const kLockNumber = R"(
CREATE OR REPLACE FUNCTION %1.lock_number(k text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT
SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $fn$ SELECT (%2::int8 << 32) | (pg_catalog.hashtext(k)::int8 & 4294967295) $fn$)";
const char* const kLockFunction = R"(
CREATE OR REPLACE FUNCTION %1.%2(k text) RETURNS %3 LANGUAGE sql STRICT
SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $fn$ SELECT pg_catalog.%4(%1.lock_number(k)) $fn$)";
const char* const kCatalogueLock = R"(
CREATE OR REPLACE FUNCTION %1.catalogue_xact_lock() RETURNS void LANGUAGE sql
SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $fn$ SELECT pg_catalog.pg_advisory_xact_lock(%2) $fn$)";
const char* const kLockGrant = "REVOKE ALL ON FUNCTION %1.%2(text) FROM PUBLIC; GRANT EXECUTE ON FUNCTION %1.%2(text) TO %3";
struct LockFunction {
    const char* name;
    const char* returns;
    const char* server;
};
constexpr LockFunction kLockFunctions[] = {
    {"try_xact_lock", "boolean", "pg_try_advisory_xact_lock"}, {"xact_lock", "void", "pg_advisory_xact_lock"},
    {"try_session_lock", "boolean", "pg_try_advisory_lock"},   {"session_lock", "void", "pg_advisory_lock"},
    {"session_unlock", "boolean", "pg_advisory_unlock"},
};

// The role and its schema, checked to be nothing else: a role of that name that logs in, has
// members or more rights, or a schema that holds a company, is refused.
const char* const kLockRole = R"(DO $do$
DECLARE
  lock_role text := %1;
  owner_role text := %2;
  f record;
BEGIN
  PERFORM pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', true);
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = lock_role) THEN
    EXECUTE pg_catalog.format('CREATE ROLE %I NOLOGIN', lock_role);
  END IF;
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = lock_role
             AND (r.rolcanlogin OR r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls
                  OR EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m WHERE m.roleid = r.oid OR m.member = r.oid)))
     OR EXISTS (SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
                WHERE n.nspname = lock_role AND c.relname = 'para') THEN
    RAISE EXCEPTION 'the role or schema % is another''s; the lock role of % must be a role of its own', lock_role, owner_role;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = lock_role) THEN
    EXECUTE pg_catalog.format('CREATE SCHEMA %I AUTHORIZATION %I', lock_role, lock_role);
  END IF;
  EXECUTE pg_catalog.format('ALTER SCHEMA %I OWNER TO %I', lock_role, lock_role);
  EXECUTE pg_catalog.format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', lock_role);
  EXECUTE pg_catalog.format('GRANT USAGE ON SCHEMA %I TO %I', lock_role, owner_role);
  -- The server's advisory locks are reached through the companies' lock functions only.
  FOR f IN SELECT p.oid::regprocedure AS fn FROM pg_catalog.pg_proc p
           WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.proname LIKE 'pg\_%advisory\_%' LOOP
    EXECUTE pg_catalog.format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f.fn);
  END LOOP;
  FOR f IN SELECT p.oid::regprocedure AS fn FROM pg_catalog.pg_proc p
           WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.pronargs = 1 AND p.proargtypes[0] = 'int8'::regtype
             AND p.proname IN (%3) LOOP
    EXECUTE pg_catalog.format('GRANT EXECUTE ON FUNCTION %s TO %I', f.fn, lock_role);
  END LOOP;
END
$do$)";

}  // namespace

void ensureLockRole(const QSqlDatabase& db, const QString& owner) {
    const QString role = common::lockSchemaOf(owner);
    db::Transaction tx(db);
    QStringList server;
    for (const LockFunction& f : kLockFunctions) server << db::literal(db, QLatin1String(f.server));
    db::execute(db, QString::fromLatin1(kLockRole)
                        .arg(db::literal(db, role), db::literal(db, ownerRoleOf(owner)), server.join(QStringLiteral(", "))));
    // Nothing but the lock functions is there, and no role but the owner role may use the schema: a
    // function another role added beside them, of their name, would make the company's calls
    // ambiguous or its own.
    const CompanySchema locks = companySchemaOf(owner, SchemaOf::Lock);
    refuseForeignObjects(db, owner, locks);
    keepGrantsToCompany(db, owner, locks);
    const QString number = db::scalar(db, QStringLiteral("SELECT oid::int8 FROM pg_catalog.pg_roles WHERE rolname = ?"), {role}).toString();
    // The functions are made by the lock role itself, which owns them and so runs them.
    db::execute(db, QStringLiteral("SET LOCAL ROLE %1").arg(db::quoteIdent(role)));
    const QString schemaName = db::quoteIdent(role), ownerRole = db::quoteIdent(ownerRoleOf(owner));
    db::execute(db, QString::fromLatin1(kLockNumber).arg(schemaName, number));
    db::execute(db, QString::fromLatin1(kLockGrant).arg(schemaName, QStringLiteral("lock_number"), ownerRole));
    for (const LockFunction& f : kLockFunctions) {
        db::execute(db, QString::fromLatin1(kLockFunction)
                            .arg(schemaName, QLatin1String(f.name), QLatin1String(f.returns), QLatin1String(f.server)));
        db::execute(db, QString::fromLatin1(kLockGrant).arg(schemaName, QLatin1String(f.name), ownerRole));
    }
    db::execute(db, QString::fromLatin1(kCatalogueLock).arg(schemaName).arg(kCatalogueLockKey));
    db::execute(db, QStringLiteral("REVOKE ALL ON FUNCTION %1.catalogue_xact_lock() FROM PUBLIC; GRANT EXECUTE ON FUNCTION %1.catalogue_xact_lock() TO %2")
                        .arg(schemaName, ownerRole));
    db::execute(db, QStringLiteral("RESET ROLE"));
    tx.commit();
}

void lockCatalogue(const QSqlDatabase& company, const QString& owner) {
    const QString function = db::quoteIdent(common::lockSchemaOf(owner)) + QStringLiteral(".catalogue_xact_lock()");
    if (!db::exists(company, QStringLiteral("SELECT 1 WHERE pg_catalog.to_regprocedure(?) IS NOT NULL"), {function}))
        throw std::runtime_error("the company " + owner.toStdString() + " has no catalogue lock (" + function.toStdString() +
                                 "): run scripts/new-company " + owner.toStdString() + " once more");
    db::execute(company, QStringLiteral("SELECT %1").arg(function));
}

CatalogueLock::CatalogueLock(const QSqlDatabase& admin) : admin_(admin) {
    db::execute(admin_, QStringLiteral("SELECT pg_catalog.pg_advisory_lock(%1)").arg(kCatalogueLockKey));
}

CatalogueLock::~CatalogueLock() {
    try {
        db::execute(admin_, QStringLiteral("SELECT pg_catalog.pg_advisory_unlock(%1)").arg(kCatalogueLockKey));
    } catch (const std::exception&) {
        // The lock ends with the set-up's session.
    }
}

}  // namespace schema
