/*
 * Checks who owns a company's four PostgreSQL schemas and what is in them, and takes back rights
 * that outsiders hold there. companySchemaOf turns an owner and a kind of schema into the schema's
 * name and the roles that go with it, and the other functions work from that description.
 * checkCompanySchemas and refuseForeignObjects only read the catalogs and throw at the first
 * schema that does not fit, while keepGrantsToCompany changes rights. The state lives in the
 * database, reached through the admin connection, which has to be able to act for the owners of
 * the objects.
 */
#include "schema/base/company_schemas.h"

#include <QStringList>
#include <stdexcept>

#include "common/day_lock.h"
#include "common/output/export_schema.h"
#include "platform/db/db.h"
#include "schema/base/company.h"

namespace schema {

namespace {

// Whether the role (an oid) is the company's for a schema whose role is the name: that role, a
// member of it, or a superuser.
const char* const kCompanys = "(coalesce((SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.oid = %1), false) OR "
                              "coalesce(pg_catalog.pg_has_role(%1, pg_catalog.to_regrole(?), 'MEMBER'), false))";

// Both %1 are replaced by the same SQL expression, while the "?" stays, so each query using this
// must bind a role name at that position. A role that does not exist makes to_regrole null;
// coalesce turns the outcome into false, so that NOT in front of it still selects the object
// instead of dropping its row.
QString companys(const QString& roleOid) { return QString::fromLatin1(kCompanys).arg(roleOid); }

// Every object of the schema that has an owner, with that owner: what the server lets a role make
// in a schema it may create in, a trigger by its function (one on a table of the schema, calling
// code of any schema).
const char* const kObjects = R"(
SELECT what, owner FROM (
  SELECT CASE c.relkind WHEN 'v' THEN 'view ' WHEN 'm' THEN 'materialized view ' WHEN 'f' THEN 'foreign table '
         WHEN 'S' THEN 'sequence ' WHEN 'i' THEN 'index ' WHEN 'I' THEN 'index ' WHEN 'c' THEN 'type ' ELSE 'table ' END
         || c.oid::pg_catalog.regclass::text, c.relowner FROM pg_catalog.pg_class c WHERE c.relnamespace = ns.oid
  UNION ALL SELECT CASE p.prokind WHEN 'p' THEN 'procedure ' WHEN 'a' THEN 'aggregate ' ELSE 'function ' END
         || p.oid::pg_catalog.regprocedure::text, p.proowner FROM pg_catalog.pg_proc p WHERE p.pronamespace = ns.oid
  UNION ALL SELECT 'type ' || t.oid::pg_catalog.regtype::text, t.typowner FROM pg_catalog.pg_type t
         WHERE t.typnamespace = ns.oid AND t.typrelid = 0 AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_type e WHERE e.typarray = t.oid)
  UNION ALL SELECT 'operator ' || o.oid::pg_catalog.regoperator::text, o.oprowner FROM pg_catalog.pg_operator o WHERE o.oprnamespace = ns.oid
  UNION ALL SELECT 'operator class ' || pg_catalog.quote_ident(o.opcname), o.opcowner FROM pg_catalog.pg_opclass o WHERE o.opcnamespace = ns.oid
  UNION ALL SELECT 'operator family ' || pg_catalog.quote_ident(o.opfname), o.opfowner FROM pg_catalog.pg_opfamily o WHERE o.opfnamespace = ns.oid
  UNION ALL SELECT 'collation ' || o.oid::pg_catalog.regcollation::text, o.collowner FROM pg_catalog.pg_collation o WHERE o.collnamespace = ns.oid
  UNION ALL SELECT 'conversion ' || pg_catalog.quote_ident(o.conname), o.conowner FROM pg_catalog.pg_conversion o WHERE o.connamespace = ns.oid
  UNION ALL SELECT 'text search configuration ' || o.oid::pg_catalog.regconfig::text, o.cfgowner FROM pg_catalog.pg_ts_config o
         WHERE o.cfgnamespace = ns.oid
  UNION ALL SELECT 'text search dictionary ' || o.oid::pg_catalog.regdictionary::text, o.dictowner FROM pg_catalog.pg_ts_dict o
         WHERE o.dictnamespace = ns.oid
  UNION ALL SELECT 'statistics object ' || pg_catalog.quote_ident(o.stxname), o.stxowner FROM pg_catalog.pg_statistic_ext o
         WHERE o.stxnamespace = ns.oid
  UNION ALL SELECT 'extension ' || pg_catalog.quote_ident(o.extname), o.extowner FROM pg_catalog.pg_extension o WHERE o.extnamespace = ns.oid
  UNION ALL SELECT 'trigger ' || pg_catalog.quote_ident(g.tgname) || ' on ' || c.oid::pg_catalog.regclass::text || ' calling '
         || p.oid::pg_catalog.regprocedure::text, p.proowner FROM pg_catalog.pg_trigger g
         JOIN pg_catalog.pg_class c ON c.oid = g.tgrelid JOIN pg_catalog.pg_proc p ON p.oid = g.tgfoid
         WHERE c.relnamespace = ns.oid AND NOT g.tgisinternal
) x(what, owner))";

// The objects named, the first few of them when there are many.
std::string listed(const QStringList& objects) {
    // Twelve objects give the first ten names and " and 2 more"; ten or fewer are named in full.
    constexpr int kShown = 10;
    QString text = objects.mid(0, kShown).join(QStringLiteral(", "));
    if (objects.size() > kShown) text += QStringLiteral(" and %1 more").arg(objects.size() - kShown);
    return text.toStdString();
}

}  // namespace

// Company and Lock name each other's neighbours: the query role gets usage of the company's
// schema, and the owner role gets usage of the lock and query schemas. In those three the schema
// and its owning role share one name.
CompanySchema companySchemaOf(const QString& owner, SchemaOf which) {
    const QString role = ownerRoleOf(owner), query = queryRoleOf(owner), lock = common::lockSchemaOf(owner);
    switch (which) {
    case SchemaOf::Company: return {role, role, query, {}};
    case SchemaOf::Lock: return {lock, lock, role, {}};
    case SchemaOf::Query: return {query, query, role, {}};
    case SchemaOf::Export: break;
    }
    // The export schema differs from the others: its role has another name than the schema, no
    // role is given for usage, and the owner role stands in until the export role exists. The name
    // is lower-cased because the lookups compare nspname exactly, and PostgreSQL stores unquoted
    // names in lower case.
    return {common::exportSchemaOf(owner).toLower(), exportRoleOf(owner), {}, role};
}

// Looks at the schema's own holder first, then at the objects in it. With empty set, the company's
// own objects are refused as well; otherwise only those of roles outside the company are. Nothing
// is changed in either case.
void refuseForeignObjects(const QSqlDatabase& admin, const QString& owner, const CompanySchema& given, bool empty) {
    // Used in the messages only; the lookups go by the roles and the schema name.
    const std::string company = owner.trimmed().toUpper().toStdString();
    CompanySchema schema = given;
    // Before the export role is made, its schema can only be judged by the fallback role. Without
    // this swap to_regrole would find no role, and the company's own schema would be refused
    // unless a superuser held it.
    if (!schema.until.isEmpty() && !db::exists(admin, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), {schema.role}))
        schema.role = schema.until;
    // The role is bound before the schema name because the "?" of companys stands in the select
    // list, ahead of the one in the WHERE clause.
    db::Query holder(admin, QStringLiteral("SELECT pg_catalog.pg_get_userbyid(n.nspowner), %1 FROM pg_catalog.pg_namespace n WHERE n.nspname = ?")
                                .arg(companys(QStringLiteral("n.nspowner"))),
                     {schema.role, schema.name});
    // No row means that the schema does not exist yet, so there is nothing to refuse.
    if (!holder.next()) return;
    if (!holder.value(1).toBool())
        throw std::invalid_argument("the schema " + schema.name.toStdString() + " belongs to the role " + holder.text(0).toStdString() +
                                    ", not to the company " + company + ": drop it, or give it to the role " + schema.role.toStdString() +
                                    " once nothing in it is another's, and run the set-up again");
    // LATERAL lets the object list refer to ns.oid, the one schema found by name. The bound values
    // follow the order of the "?" marks: schema name, empty, role. When empty is true the WHERE
    // clause lets each object through; when false, only those whose owner is not the company's.
    // Array types and the row types of tables are left out of the list, as they come with their
    // element type or table; a free-standing composite type is found through pg_class.
    db::Query q(admin,
                QStringLiteral("SELECT x.what || ' (role ' || pg_catalog.pg_get_userbyid(x.owner) || ')' "
                               "FROM (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = ?) ns, LATERAL (%1) x WHERE ? OR NOT %2 ORDER BY 1")
                    .arg(QString::fromLatin1(kObjects), companys(QStringLiteral("x.owner"))),
                {schema.name, empty, schema.role});
    QStringList objects;
    while (q.next()) objects << q.text(0);
    // Reached with an empty list both for an empty schema and, unless empty is set, for one
    // holding only the company's objects.
    if (objects.isEmpty()) return;
    if (empty)
        throw std::invalid_argument("the schema " + schema.name.toStdString() + " holds objects, and a new company is made in an empty schema: " +
                                    listed(objects) + "; drop them, or choose another owner");
    throw std::invalid_argument("the schema " + schema.name.toStdString() + " holds objects of roles that are not the company " + company +
                                "'s: " + listed(objects) + "; drop them, or give them to the role " + schema.role.toStdString() +
                                " if they are the company's, and run the set-up again");
}

// Call it before anything is made for the company: with companyMade false the main schema must
// hold no objects at all. The lock, query and export schemas may already hold the company's own
// objects in either case.
void checkCompanySchemas(const QSqlDatabase& admin, const QString& owner, bool companyMade) {
    for (const SchemaOf which : {SchemaOf::Company, SchemaOf::Lock, SchemaOf::Query, SchemaOf::Export})
        refuseForeignObjects(admin, owner, companySchemaOf(owner, which), !companyMade && which == SchemaOf::Company);
}

// A missing schema is left alone. Pass 1 strips grant options, pass 2 revokes rights outside the
// kept set, which includes the query role's SELECT on tables, PUBLIC's USAGE on types and the
// object rights of the owner role's members. A null ACL stands for built-in defaults, so
// acldefault spells them out: a new function's EXECUTE for PUBLIC is found and revoked. The
// narrowed search_path makes the regclass and regprocedure names schema-qualified, so each REVOKE
// hits the object meant. Default privileges come last, so that objects made later do not bring the
// rights back. Names enter as literals because DO takes no parameters.
void keepGrantsToCompany(const QSqlDatabase& admin, const QString& owner, const CompanySchema& schema) {
    // Grant options go first: what a role gave on with one goes with it (CASCADE), so the rights
    // left are the owner's gifts, which the superuser takes back as the owner.
    db::execute(admin, QStringLiteral(R"(DO $do$
DECLARE
  s name := %1;
  usage_role oid := pg_catalog.to_regrole(nullif(%2, ''));
  o oid := pg_catalog.to_regrole(%3);
  q oid := pg_catalog.to_regrole(%4);
  ns oid;
  pass int;
  e record;
BEGIN
  PERFORM pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', true);
  SELECT oid INTO ns FROM pg_namespace WHERE nspname = s;
  IF ns IS NULL THEN RETURN; END IF;
  FOR pass IN 1..2 LOOP
    FOR e IN
      WITH acl AS (
        SELECT 'SCHEMA' AS kind, quote_ident(n.nspname) AS obj, NULL::text AS col, n.nspowner AS owner, a.grantee, a.privilege_type,
               a.is_grantable
          FROM pg_namespace n, aclexplode(coalesce(n.nspacl, acldefault('n', n.nspowner))) a WHERE n.oid = ns
        UNION ALL
        SELECT CASE WHEN c.relkind = 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, c.oid::regclass::text, NULL, c.relowner, a.grantee,
               a.privilege_type, a.is_grantable
          FROM pg_class c, aclexplode(coalesce(c.relacl, acldefault(CASE WHEN c.relkind = 'S' THEN 's' ELSE 'r' END::"char", c.relowner))) a
          WHERE c.relnamespace = ns AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
        UNION ALL
        SELECT 'TABLE', c.oid::regclass::text, quote_ident(t.attname), c.relowner, a.grantee, a.privilege_type, a.is_grantable
          FROM pg_class c JOIN pg_attribute t ON t.attrelid = c.oid, aclexplode(t.attacl) a
          WHERE c.relnamespace = ns AND t.attacl IS NOT NULL
        UNION ALL
        SELECT 'ROUTINE', p.oid::regprocedure::text, NULL, p.proowner, a.grantee, a.privilege_type, a.is_grantable
          FROM pg_proc p, aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) a WHERE p.pronamespace = ns
        UNION ALL
        SELECT 'TYPE', t.oid::regtype::text, NULL, t.typowner, a.grantee, a.privilege_type, a.is_grantable
          FROM pg_type t, aclexplode(t.typacl) a WHERE t.typnamespace = ns
      )
      SELECT * FROM acl WHERE grantee <> owner AND CASE WHEN pass = 1 THEN is_grantable ELSE NOT CASE
        WHEN kind = 'SCHEMA' THEN grantee = usage_role AND privilege_type = 'USAGE'
        WHEN grantee = 0 THEN kind = 'TYPE' AND privilege_type = 'USAGE'
        WHEN grantee = q THEN kind = 'TABLE' AND privilege_type = 'SELECT'
        ELSE coalesce(pg_has_role(grantee, o, 'MEMBER'), false) END END
    LOOP
      EXECUTE format('REVOKE %s%s%s ON %s %s FROM %s CASCADE', CASE WHEN pass = 1 THEN 'GRANT OPTION FOR ' ELSE '' END, e.privilege_type,
                     CASE WHEN e.col IS NULL THEN '' ELSE ' (' || e.col || ')' END, e.kind, e.obj,
                     CASE WHEN e.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(e.grantee)) END);
    END LOOP;
  END LOOP;
  -- What roles give by default to objects they make in the schema, and the owner role anywhere.
  FOR e IN
    SELECT d.defaclrole, d.defaclnamespace, a.grantee, a.privilege_type, a.is_grantable,
           CASE d.defaclobjtype WHEN 'r' THEN 'TABLES' WHEN 'S' THEN 'SEQUENCES' WHEN 'f' THEN 'FUNCTIONS' WHEN 'T' THEN 'TYPES'
           ELSE 'SCHEMAS' END AS kinds,
           CASE
             WHEN d.defaclobjtype = 'n' THEN false
             WHEN a.grantee = 0 THEN d.defaclobjtype = 'T' AND a.privilege_type = 'USAGE'
             WHEN a.grantee = q THEN d.defaclobjtype = 'r' AND a.privilege_type = 'SELECT'
             ELSE coalesce(pg_has_role(a.grantee, o, 'MEMBER'), false) END AS keep
      FROM pg_default_acl d, aclexplode(d.defaclacl) a
      WHERE (d.defaclnamespace = ns OR (d.defaclnamespace = 0 AND d.defaclrole = o)) AND a.grantee <> d.defaclrole
  LOOP
    CONTINUE WHEN e.keep AND NOT e.is_grantable;
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I%s REVOKE %s%s ON %s FROM %s CASCADE', pg_get_userbyid(e.defaclrole),
                   CASE WHEN e.defaclnamespace = 0 THEN '' ELSE ' IN SCHEMA ' || quote_ident(s) END,
                   CASE WHEN e.keep THEN 'GRANT OPTION FOR ' ELSE '' END, e.privilege_type, e.kinds,
                   CASE WHEN e.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(e.grantee)) END);
  END LOOP;
END
$do$)")
                           .arg(db::literal(admin, schema.name), db::literal(admin, schema.usage), db::literal(admin, ownerRoleOf(owner)),
                                db::literal(admin, queryRoleOf(owner))));
}

}  // namespace schema
