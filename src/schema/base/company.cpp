#include "schema/base/company.h"

#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <functional>
#include <stdexcept>

#include "common/day_lock.h"
#include "common/output/export_schema.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"
#include "schema/base/company_list.h"
#include "schema/base/company_schemas.h"
#include "schema/base/run_locks.h"
#include "schema/base/schema_model.h"
#include "schema/installer/installer.h"
#include "schema/installer/steps.h"

static void initBaseResources() { Q_INIT_RESOURCE(base); }

namespace schema {

namespace {

QString resourceText(const QString& name) {
    initBaseResources();
    QFile f(QStringLiteral(":/schema/base/sql/") + name);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing built-in schema text " + name.toStdString());
    return QString::fromUtf8(f.readAll());
}

void insertCompanyRow(const QSqlDatabase& db, const CompanySetup& s) {
    const QStringList& a = s.address;
    db::execute(db,
                QStringLiteral("INSERT INTO PARA (EXCHANGE, COMPANY, ADD1, ADD2, ADD3, FINYRFROM, FINYRTO, BSEFO, SOFT_TYPE, "
                               "DEFAULTEXCHANGE) VALUES ('NFO', ?, ?, ?, ?, ?, ?, 'Y', 'MAIN', 'SLB')"),
                {s.companyName.trimmed(), a.value(0).trimmed(), a.value(1).trimmed(), a.value(2).trimmed(), s.finYearFrom,
                 s.finYearTo});
}

void insertAdministrator(const QSqlDatabase& db, const CompanySetup& s) {
    // The login compares the password in capitals, as users type it in either case.
    db::executeSecret(db,
                      QStringLiteral("INSERT INTO USERFILE (USERID, USERNAME, RECORDID, RECORDID1, PASSWRD1, MULTILOGIN, "
                                     "CONTRA_ENABLE, BRANCHID) VALUES (?, 'Administrator', '00', '00', ?, 'Y', 'Y', 'HO')"),
                      {s.adminUser.trimmed().toUpper(), crypto::hashPassword(s.adminPassword.toUpper())});
}

}  // namespace

void financialYearOf(const QDate& day, QDate& from, QDate& to) {
    const int startYear = day.month() >= 4 ? day.year() : day.year() - 1;
    from = QDate(startYear, 4, 1);
    to = QDate(startYear + 1, 3, 31);
}

namespace {

// A company's own roles and export schema are named by its owner with these endings, the longest
// first.
const QString kEndings[] = {QStringLiteral("_SETUP"), QStringLiteral("_QUERY"), QStringLiteral("_LOCK"), QStringLiteral("$EXP")};

// The marks that end the bodies of the program's DO blocks and functions ($do$ ... $do$), in which
// the names of a company's roles and schemas stand as literals: a name holding one would end the
// body there.
const QString kBodyMarks[] = {QStringLiteral("$$"), QStringLiteral("$DO$"), QStringLiteral("$FN$")};

// The first of those marks that the name holds, or with `endings` one of the company's names it
// begins (the export schema OWNER$EXP among them).
QString bodyMarkIn(const QString& name, bool endings) {
    QStringList names = {name};
    if (endings)
        for (const QString& ending : kEndings) names << name + ending;
    for (const QString& mark : kBodyMarks)
        for (const QString& n : names)
            if (n.contains(mark, Qt::CaseInsensitive)) return mark;
    return {};
}

// The words the server's grammar reserves (PostgreSQL 15, pg_get_keywords() of catcode 'R'): a
// login or owner of such a name cannot stand unquoted where the program and the site's own
// statements name it (GRANT veldemo TO user, SELECT ... FROM select.PARA).
const QSet<QString> kReservedWords = {
    "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "both", "case", "cast", "check", "collate", "column",
    "constraint", "create", "current_catalog", "current_date", "current_role", "current_time", "current_timestamp", "current_user",
    "default", "deferrable", "desc", "distinct", "do", "else", "end", "except", "false", "fetch", "for", "foreign", "from", "grant",
    "group", "having", "in", "initially", "intersect", "into", "lateral", "leading", "limit", "localtime", "localtimestamp", "not",
    "null", "offset", "on", "only", "or", "order", "placing", "primary", "references", "returning", "select", "session_user", "some",
    "symmetric", "table", "then", "to", "trailing", "true", "union", "unique", "user", "using", "variadic", "when", "where", "window",
    "with"};
// The words that may name a role or a function but not a schema (catcode 'T'): an owner, written
// unquoted before the names of its tables, may not be one either.
const QSet<QString> kTypeOrFunctionWords = {"authorization", "binary", "collation", "concurrently", "cross", "current_schema",
                                            "freeze", "full", "ilike", "inner", "is", "isnull", "join", "left", "like",
                                            "natural", "notnull", "outer", "overlaps", "right", "similar", "tablesample",
                                            "verbose"};
// The words the server's access file (pg_hba.conf) reads as keywords in its column of roles:
// a line for the login would name every role, or the replication connections, instead.
const QSet<QString> kAccessFileWords = {"all", "sameuser", "samerole", "samegroup", "replication"};

}  // namespace

void checkOwnerName(const QString& owner, int maxIdentifierLength) {
    db::quoteIdent(owner);  // throws on anything but a plain name
    const QString name = owner.trimmed().toUpper();
    // An owner that ends so could take another company's roles or schema.
    for (const QString& ending : kEndings)
        if (name.endsWith(ending))
            throw std::invalid_argument("an owner may not end in " + ending.toStdString() +
                                        ": that names another company's set-up, query or lock role or its export schema");
    // The program writes the owner unquoted in its statements, where the server reads nothing else
    // (a $ of an earlier edition's owner, VEL$A, included).
    static const QRegularExpression plain(QStringLiteral("^[A-Z_][A-Z0-9_$]*$"));
    if (!plain.match(name).hasMatch())
        throw std::invalid_argument("the owner " + name.toStdString() + " may hold letters, digits, _ and $ (not first) only");
    if (const QString mark = bodyMarkIn(name, true); !mark.isEmpty())
        throw std::invalid_argument("the owner " + name.toStdString() + " would give the company a role or schema named with " +
                                    mark.toStdString() + " (its export schema is " + name.toStdString() +
                                    "$EXP), which ends the text of a statement of the set-up; choose another owner");
    if (name == QLatin1String("INFORMATION_SCHEMA") || name == QLatin1String("PUBLIC") || name.startsWith(QLatin1String("PG_")))
        throw std::invalid_argument("the owner " + name.toStdString() + " names one of the server's own schemas; choose another owner");
    if (kReservedWords.contains(name.toLower()) || kTypeOrFunctionWords.contains(name.toLower()))
        throw std::invalid_argument("the owner " + name.toStdString() +
                                    " is a word the server's SQL reserves, which cannot name a schema where the program writes it unquoted; "
                                    "choose another owner");
    if (name.size() + kEndings[0].size() > maxIdentifierLength)
        throw std::invalid_argument("the owner " + name.toStdString() + " is longer than " +
                                    std::to_string(maxIdentifierLength - kEndings[0].size()) +
                                    " characters: the names of its roles would be longer than the server's names may be");
}

void checkLoginName(const QString& login, int maxIdentifierLength) {
    const QString name = login.trimmed().toLower();
    const std::string named = "the login role " + name.toStdString();
    const std::string another = "; give the workstations a login role of their own, of another name";
    db::quoteIdent(name);  // throws on anything but a plain name
    if (name.size() > maxIdentifierLength)
        throw std::invalid_argument(named + " is longer than the server's names may be (" + std::to_string(maxIdentifierLength) + ")");
    // Granted the owner role, a built-in role would pass it to every role it has as a member.
    if (name.startsWith(QLatin1String("pg_")))
        throw std::invalid_argument(named + " is named like the server's built-in roles (pg_read_all_data, pg_monitor, ...): the company would "
                                            "reach every member of such a role, and the server makes no role of such a name" +
                                    another);
    for (const char* reserved : {"public", "none", "current_user", "current_role", "session_user"})
        if (name == QLatin1String(reserved))
            throw std::invalid_argument(named + " is a name the server reserves (PUBLIC, NONE) or reads as the session's own role where it "
                                                "stands unquoted (CURRENT_USER, CURRENT_ROLE, SESSION_USER)" +
                                        another);
    if (kAccessFileWords.contains(name))
        throw std::invalid_argument(named + " is a word the server's access file (pg_hba.conf) reads as a keyword (all, sameuser, samerole, "
                                            "samegroup, replication), so no line of it could name the login" +
                                    another);
    if (kReservedWords.contains(name))
        throw std::invalid_argument(named + " is a word the server's SQL reserves (user, select, table, ...), which cannot name a role "
                                            "where a statement writes it unquoted" +
                                    another);
    for (const QString& ending : kEndings)
        if (name.endsWith(ending.toLower()))
            throw std::invalid_argument(named + " is named like a company's own role or schema (ending in " + ending.toLower().toStdString() +
                                        ")" + another);
    if (const QString mark = bodyMarkIn(name, false); !mark.isEmpty())
        throw std::invalid_argument(named + " holds " + mark.toLower().toStdString() + ", which ends the text of a statement of the set-up" +
                                    another);
}

void checkSetup(const CompanySetup& s) {
    checkOwnerName(s.owner);
    if (s.companyName.trimmed().isEmpty()) throw std::invalid_argument("the company name is empty");
    if (s.companyName.trimmed().size() > 100) throw std::invalid_argument("the company name is longer than 100 characters");
    // The name goes into the company list and the owner role's mark, where a line break would
    // start another line.
    static const QRegularExpression control(QStringLiteral("[\\p{Cc}\\p{Zl}\\p{Zp}]"));
    if (s.companyName.trimmed().contains(control))
        throw std::invalid_argument("the company name holds a control character (a line break, a tab)");
    if (s.address.size() > 3) throw std::invalid_argument("more than three address lines");
    for (const QString& line : s.address)
        if (line.trimmed().size() > 60) throw std::invalid_argument("an address line is longer than 60 characters");
    if (!s.finYearFrom.isValid() || !s.finYearTo.isValid() || s.finYearTo < s.finYearFrom)
        throw std::invalid_argument("the financial year is not a valid range of dates");
    const QString user = s.adminUser.trimmed();
    if (user.isEmpty() || user.size() > 10) throw std::invalid_argument("the administrator's user id must have 1 to 10 characters");
    if (s.adminPassword.isEmpty()) throw std::invalid_argument("the administrator's password is empty");
}

bool companyExists(const QSqlDatabase& db, const QString& owner) {
    return db::tableExists(db, owner.toUpper(), QStringLiteral("PARA"));
}

bool createCompany(const QSqlDatabase& db, const CompanySetup& s) {
    checkSetup(s);
    if (companyExists(db, s.owner)) return false;
    db::Transaction tx(db);
    createCompanySchema(db, s.owner);
    if (!createCompanyObjects(db, s)) return false;
    tx.commit();
    return true;
}

void createCompanySchema(const QSqlDatabase& admin, const QString& owner) {
    const QString schemaName = db::quoteIdent(owner);
    const CompanySchema own = companySchemaOf(owner, SchemaOf::Company);
    db::Transaction tx(admin);
    // Set-ups run one at a time per database: a second one of the same owner then finds the company.
    db::execute(admin, QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext('velmora-new-company'))"));
    refuseForeignObjects(admin, owner, own, !companyExists(admin, owner));
    db::execute(admin, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schemaName));
    keepGrantsToCompany(admin, owner, own);
    tx.commit();
}

namespace {

// The company's tables and its sequence by name, as the base text and the installer's steps make
// or change them, each with the kind it must be: 'r' a table, 'S' a sequence.
const QList<std::pair<QString, char>>& companyObjects() {
    static const QList<std::pair<QString, char>> objects = [] {
        QMap<QString, char> kinds;
        static const QRegularExpression created(QStringLiteral("CREATE (TABLE|SEQUENCE) IF NOT EXISTS (\\w+)"));
        for (const QString& text : {resourceText(QStringLiteral("base_tables.sql")), resourceText(QStringLiteral("objects.sql"))})
            for (auto it = created.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                kinds.insert(m.captured(2).toLower(), m.captured(1) == QLatin1String("TABLE") ? 'r' : 'S');
            }
        for (const StepRecord& r : stepTable()) {
            if (QByteArrayView("TCKAMND").contains(r.kind)) kinds.insert(r.name.toLower(), 'r');
            else if (r.kind == 'I') kinds.insert(r.column.toLower(), 'r');
        }
        QList<std::pair<QString, char>> out;
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) out.append({it.key(), it.value()});
        return out;
    }();
    return objects;
}

}  // namespace

void checkCompanyObjects(const QSqlDatabase& db, const QString& owner) {
    QStringList names, kinds;
    for (const auto& [name, kind] : companyObjects()) {
        names << name;
        kinds << QString(QLatin1Char(kind));
    }
    // A partition, or a table that inherits or is inherited, shares its rows with another table.
    db::Query q(db, QStringLiteral("SELECT n.nspname || '.' || c.relname, CASE WHEN c.relispartition THEN 'a partition of another table' "
                                   "WHEN c.relkind = 'r' AND EXISTS (SELECT 1 FROM pg_catalog.pg_inherits i "
                                   "WHERE c.oid IN (i.inhrelid, i.inhparent)) THEN 'a table in an inheritance tree' "
                                   "ELSE CASE c.relkind WHEN 'r' THEN 'a table' WHEN 'p' THEN 'a partitioned table' WHEN 'v' THEN 'a view' "
                                   "WHEN 'm' THEN 'a materialized view' WHEN 'f' THEN 'a foreign table' WHEN 'S' THEN 'a sequence' "
                                   "WHEN 'c' THEN 'a composite type' ELSE 'an index' END END, e.kind "
                                   "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                   "JOIN unnest(string_to_array(?, ','), string_to_array(?, ',')) AS e(name, kind) ON e.name = c.relname "
                                   "WHERE n.nspname = ? AND (c.relkind <> e.kind::\"char\" OR c.relispartition "
                                   "OR EXISTS (SELECT 1 FROM pg_catalog.pg_inherits i WHERE c.oid IN (i.inhrelid, i.inhparent))) ORDER BY 1"),
                {names.join(QLatin1Char(',')), kinds.join(QLatin1Char(',')), owner.trimmed().toLower()});
    QStringList wrong;
    while (q.next())
        wrong << QStringLiteral("%1 is %2 where %3 belongs").arg(q.text(0), q.text(1), q.text(2) == QLatin1String("S") ? "a sequence" : "a plain table");
    if (!wrong.isEmpty())
        throw std::runtime_error("the company " + owner.trimmed().toUpper().toStdString() + " has objects of the wrong kind: " +
                                 wrong.join(QStringLiteral("; ")).toStdString() +
                                 ". The set-up goes no further: drop or rename them, or restore the company from its backup");
}

namespace {

// The base tables, the sequence and the trade-book trigger, then the seed rows, which copy the
// company row that `companyRow` writes (none for a make of the schema alone), named without their
// schema: the caller's path is the company schema's.
void runBaseTexts(const QSqlDatabase& db, const std::function<void()>& companyRow) {
    db::execute(db, resourceText(QStringLiteral("base_tables.sql")));
    db::execute(db, resourceText(QStringLiteral("objects.sql")));
    if (companyRow) companyRow();
    db::execute(db, resourceText(QStringLiteral("seeds.sql")));
}

}  // namespace

bool createCompanyObjects(const QSqlDatabase& db, const CompanySetup& s) {
    checkSetup(s);
    db::Transaction tx(db);
    // A view in the place of PARA would hide the company, and its seed rows would go in twice.
    checkCompanyObjects(db, s.owner);
    if (companyExists(db, s.owner)) return false;
    // The new company's objects are named without their schema. pg_catalog, not on the path, is
    // searched first.
    db::execute(db, QStringLiteral("SET LOCAL search_path TO %1").arg(db::quoteIdent(s.owner)));
    runBaseTexts(db, [&] { insertCompanyRow(db, s); });
    insertAdministrator(db, s);
    tx.commit();
    return true;
}

void makeSchemaObjects(const QSqlDatabase& company, const QString& owner) {
    db::Transaction tx(company);
    {
        const db::LocalSettings path(company, {{QStringLiteral("search_path"), db::quoteIdent(owner.trimmed())}});
        runBaseTexts(company, {});
    }
    QString failures;
    QTextStream err(&failures);
    if (runInstallerNonInteractive(company, owner.trimmed().toUpper(), err) != 0) {
        err.flush();
        // A failed statement fails the rest of the transaction: the first failures say why.
        throw std::runtime_error("the installer did not make the schema " + owner.trimmed().toLower().toStdString() + ": " +
                                 failures.trimmed().split(QLatin1Char('\n')).mid(0, 3).join(QStringLiteral("; ")).toStdString());
    }
    tx.commit();
}

namespace {

const QString kCompanyMark = QStringLiteral("Velmora company: ");

bool roleExists(const QSqlDatabase& db, const QString& role) {
    return db::exists(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), {role});
}

void createRole(const QSqlDatabase& db, const QString& role, const QString& options) {
    if (roleExists(db, role)) return;
    try {
        db::execute(db, QStringLiteral("CREATE ROLE %1 %2").arg(db::quoteIdent(role), options));
    } catch (const db::DbError& e) {
        if (e.sqlState() != QLatin1String("42710")) throw;  // made meanwhile by another set-up
    }
}

// Hands every table, view, sequence, function and type of the schema to the role.
void handOver(const QSqlDatabase& db, const QString& schemaName, const QString& role) {
    db::execute(db, QStringLiteral(R"(DO $do$
DECLARE
  ns oid := %1::regnamespace;
  r oid := %2::regrole;
  o record;
BEGIN
  EXECUTE format('ALTER SCHEMA %I OWNER TO %I', %1, %2);
  FOR o IN SELECT c.oid::regclass AS name, c.relkind FROM pg_class c
           WHERE c.relnamespace = ns AND c.relowner <> r AND c.relkind IN ('r', 'p', 'v', 'm', 'f') LOOP
    EXECUTE format('ALTER %s %s OWNER TO %I', CASE o.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                   WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, o.name, %2);
  END LOOP;
  -- Sequences of a table's column went with their table.
  FOR o IN SELECT c.oid::regclass AS name FROM pg_class c WHERE c.relnamespace = ns AND c.relowner <> r AND c.relkind = 'S' LOOP
    EXECUTE format('ALTER SEQUENCE %s OWNER TO %I', o.name, %2);
  END LOOP;
  FOR o IN SELECT p.oid::regprocedure AS name, p.prokind FROM pg_proc p WHERE p.pronamespace = ns AND p.proowner <> r LOOP
    EXECUTE format('ALTER %s %s OWNER TO %I', CASE o.prokind WHEN 'p' THEN 'PROCEDURE' WHEN 'a' THEN 'AGGREGATE' ELSE 'FUNCTION' END,
                   o.name, %2);
  END LOOP;
  FOR o IN SELECT t.oid::regtype AS name FROM pg_type t LEFT JOIN pg_class c ON c.oid = t.typrelid
           WHERE t.typnamespace = ns AND t.typowner <> r AND (t.typtype IN ('e', 'd', 'r') OR c.relkind = 'c') LOOP
    EXECUTE format('ALTER TYPE %s OWNER TO %I', o.name, %2);
  END LOOP;
END
$do$)")
                        .arg(db::literal(db, schemaName), db::literal(db, role)));
}

// Schemas and extensions are made by the set-up, never at run time: a role the program's logins
// belong to may not create them.
void revokeCreateOnDatabase(const QSqlDatabase& db, const QString& role) {
    db::execute(db, QStringLiteral("DO $do$ BEGIN EXECUTE format('REVOKE CREATE ON DATABASE %I FROM %I', current_database(), %1); END $do$")
                        .arg(db::literal(db, role)));
}

// The owner roles of the database's companies (a schema of the role's name holding PARA).
const char* const kCompanyOwnerRoles = "SELECT ro.rolname FROM pg_catalog.pg_namespace n "
                                       "JOIN pg_catalog.pg_class c ON c.relnamespace = n.oid AND c.relname = 'para' AND c.relkind IN ('r', 'p') "
                                       "JOIN pg_catalog.pg_roles ro ON ro.rolname = n.nspname";

// The server's settings are changed through set_config by the program's own statements only: the
// query role, which runs the operator's text, may change none (a larger work_mem would let a
// query's sort run in memory past the bound on its temporary disk). Every role may call it unless
// told otherwise; the right goes to the owner roles of the database's companies (their logins and
// set-up roles through them), made now or before this set-up, and no further. The role being set
// up gets it too: its company's tables are not made yet when a new company's set-up gets here.
void keepSettingsToCompanies(const QSqlDatabase& db, const QString& role) {
    db::execute(db, QStringLiteral(R"(DO $do$
DECLARE
  r name;
BEGIN
  FOR r IN %2 UNION SELECT %1 LOOP
    EXECUTE pg_catalog.format('GRANT EXECUTE ON FUNCTION pg_catalog.set_config(text, text, boolean) TO %I', r);
  END LOOP;
  REVOKE EXECUTE ON FUNCTION pg_catalog.set_config(text, text, boolean) FROM PUBLIC;
END
$do$)").arg(db::literal(db, role) + QStringLiteral("::name"), QLatin1String(kCompanyOwnerRoles)));
}

// CONNECT and TEMP on the database go to the owner roles of its companies, the one being set up
// among them (their logins and set-up roles have them through the membership), and no longer to
// PUBLIC: by default every role of the server may connect to every database, where a login of
// another company reads the table statistics (how many trades, clients and bills) and the schema
// names. TEMP is for the temporary tables of the program's runs. Changes what needs changing only
// (the database's row is one for every set-up of the database), when the connection's role may
// (a superuser, or a member of the database's owner); returns the statements left for one who
// may, none when the rights are as they should be.
QStringList keepDatabaseToCompanies(const QSqlDatabase& admin, const QString& owner) {
    const QString rights = QStringLiteral("WITH d AS (SELECT b.datname, b.datdba, pg_catalog.aclexplode(coalesce(b.datacl, pg_catalog.acldefault('d', b.datdba))) AS a "
                                          "FROM pg_catalog.pg_database b WHERE b.datname = pg_catalog.current_database()), "
                                          "held AS (SELECT (d.a).grantee, pg_catalog.count(DISTINCT (d.a).privilege_type) AS n FROM d "
                                          "WHERE (d.a).privilege_type IN ('CONNECT', 'TEMPORARY') GROUP BY 1) ");
    // The database's rights are one row of the server's catalog: set-ups of its companies that
    // change them at once would fail ("tuple concurrently updated"), so they take turns.
    db::Transaction tx(admin);
    db::execute(admin, QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext('velmora-database-rights'))"));
    QStringList lacking;
    db::Query q(admin, rights + QStringLiteral("SELECT pg_catalog.quote_ident(r.rolname) FROM (%1 UNION SELECT ?::name) c(rolname) "
                                               "JOIN pg_catalog.pg_roles r USING (rolname) LEFT JOIN held h ON h.grantee = r.oid "
                                               "WHERE coalesce(h.n, 0) < 2 ORDER BY 1")
                                    .arg(QLatin1String(kCompanyOwnerRoles)),
                {ownerRoleOf(owner)});
    while (q.next()) lacking << q.text(0);
    const QString database = db::quoteIdent(db::scalar(admin, QStringLiteral("SELECT pg_catalog.current_database()")).toString());
    QStringList statements;
    if (!lacking.isEmpty()) statements << QStringLiteral("GRANT CONNECT, TEMP ON DATABASE %1 TO %2").arg(database, lacking.join(QStringLiteral(", ")));
    if (db::exists(admin, rights + QStringLiteral("SELECT 1 FROM held WHERE grantee = 0")))
        statements << QStringLiteral("REVOKE CONNECT, TEMP ON DATABASE %1 FROM PUBLIC").arg(database);
    if (statements.isEmpty() || !db::exists(admin, QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = pg_catalog.current_database() "
                                                                  "AND pg_catalog.pg_has_role(current_user, datdba, 'USAGE')")))
        return statements;
    for (const QString& statement : statements) db::execute(admin, statement);
    tx.commit();
    return {};
}

// The export role, checked to be nothing else: a role of that name that logs in, has more rights,
// belongs to a role, has another member than the owner role, or owns a schema that is no export
// schema, is refused. The owner role becomes its member.
const char* const kExportRole = R"(DO $do$
DECLARE
  export_role text := %1;
  owner_role text := %2;
BEGIN
  PERFORM pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', true);
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = export_role) THEN
    EXECUTE pg_catalog.format('CREATE ROLE %I NOLOGIN', export_role);
  END IF;
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = export_role
             AND (r.rolcanlogin OR r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls
                  OR EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m WHERE m.member = r.oid)
                  OR EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles u ON u.oid = m.member
                             WHERE m.roleid = r.oid AND u.rolname <> owner_role AND NOT u.rolsuper)
                  OR EXISTS (SELECT 1 FROM pg_catalog.pg_namespace n WHERE n.nspowner = r.oid AND n.nspname NOT LIKE '%$exp'))) THEN
    RAISE EXCEPTION 'the role % is another''s; the export role of % must be a role of its own', export_role, owner_role;
  END IF;
  EXECUTE pg_catalog.format('GRANT %I TO %I', export_role, owner_role);
END
$do$)";

// The company's export schema for the branch export, and the head offices' export schemas that
// the company's branch loads are made in (the owner role's by an earlier edition, or the export
// role's): the export role's, with what is in them (taken over from a superuser that made any of
// it). A schema of the company's export name that another role owns, or with objects of another
// role, is refused: it would reach into another company's export.
void ensureExportSchema(const QSqlDatabase& db, const QString& owner) {
    const CompanySchema exported = companySchemaOf(owner, SchemaOf::Export);
    refuseForeignObjects(db, owner, exported);
    QList<CompanySchema> loaded;
    db::Query q(db, QStringLiteral("SELECT n.nspname FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_roles r ON r.oid = n.nspowner "
                                   "WHERE n.nspname LIKE '%$exp' AND n.nspname <> ? AND r.rolname IN (?, ?) ORDER BY 1"),
                {exported.name, exported.role, exported.until});
    while (q.next()) loaded << CompanySchema{q.text(0), exported.role, {}, exported.until};
    for (const CompanySchema& s : loaded) refuseForeignObjects(db, owner, s);
    db::execute(db, QString::fromLatin1(kExportRole)
                        .arg(db::withLiterals(db, QStringLiteral("?"), {exported.role}), db::withLiterals(db, QStringLiteral("?"), {exported.until})));
    if (db::exists(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = ?"), {exported.name}))
        handOver(db, exported.name, exported.role);
    else
        db::execute(db, QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %2").arg(db::quoteIdent(exported.name), db::quoteIdent(exported.role)));
    keepGrantsToCompany(db, owner, exported);
    for (const CompanySchema& s : loaded) {
        handOver(db, s.name, s.role);
        keepGrantsToCompany(db, owner, s);
    }
}

}  // namespace

QString ownerRoleOf(const QString& owner) { return owner.trimmed().toLower(); }

QString exportRoleOf(const QString& owner) { return common::exportSchemaOf(owner).toLower(); }

QString companyMark(const QString& companyName, const QString& owner, const QString& database) {
    return kCompanyMark + QStringLiteral("%1 (%2) in database %3").arg(listedName(companyName), owner.trimmed().toUpper(), listedName(database));
}

namespace {

// Marks the owner role as the company's, in this database (companyMark).
void markOwnerRole(const QSqlDatabase& admin, const QString& owner, const QString& companyName) {
    const QString database = db::scalar(admin, QStringLiteral("SELECT pg_catalog.current_database()")).toString();
    db::execute(admin, db::withLiterals(admin, QStringLiteral("COMMENT ON ROLE %1 IS ?").arg(db::quoteIdent(ownerRoleOf(owner))),
                                        {companyMark(companyName, owner, database)}));
}

}  // namespace

void checkOwner(const QSqlDatabase& admin, const QString& owner) {
    checkOwnerName(owner, db::scalar(admin, QStringLiteral("SELECT pg_catalog.current_setting('max_identifier_length')::int")).toInt());
    const std::string company = owner.trimmed().toUpper().toStdString();
    const QString role = ownerRoleOf(owner), setup = setupRoleOf(owner);
    // The roles of the company's names there are, the owner role first: what each is, the roles
    // it belongs to (the set-up role to the owner role, the owner role to the export role), its
    // members that are not superusers, the other databases where it owns a schema (what a leftover
    // set-up session made elsewhere, the set-up hands to the owner role: that is no company there),
    // its mark, and whether it owns the company's schema here.
    db::Query q(admin,
                QStringLiteral(
                    "SELECT r.rolname, r.rolsuper, r.rolcanlogin, r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls, "
                    "(SELECT pg_catalog.string_agg(g.rolname, ', ' ORDER BY g.rolname) FROM pg_catalog.pg_auth_members m "
                    "JOIN pg_catalog.pg_roles g ON g.oid = m.roleid WHERE m.member = r.oid AND NOT (r.rolname = ? AND g.rolname = ?) "
                    "AND NOT (r.rolname = ? AND g.rolname = ?)), "
                    "(SELECT pg_catalog.string_agg(u.rolname, ', ' ORDER BY u.rolname) FROM pg_catalog.pg_auth_members m "
                    "JOIN pg_catalog.pg_roles u ON u.oid = m.member WHERE m.roleid = r.oid AND NOT u.rolsuper), "
                    "(SELECT pg_catalog.string_agg(DISTINCT b.datname, ', ') FROM pg_catalog.pg_shdepend d "
                    "JOIN pg_catalog.pg_database b ON b.oid = d.dbid WHERE d.refclassid = 'pg_catalog.pg_authid'::pg_catalog.regclass "
                    "AND d.refobjid = r.oid AND d.classid = 'pg_catalog.pg_namespace'::pg_catalog.regclass AND d.deptype = 'o' "
                    "AND b.datname <> pg_catalog.current_database()), "
                    "(SELECT d.description FROM pg_catalog.pg_shdescription d WHERE d.objoid = r.oid "
                    "AND d.classoid = 'pg_catalog.pg_authid'::pg_catalog.regclass), "
                    "EXISTS (SELECT 1 FROM pg_catalog.pg_namespace n WHERE n.nspname = ? AND n.nspowner = r.oid) "
                    "FROM pg_catalog.pg_roles r WHERE r.rolname IN (?, ?, ?, ?, ?) ORDER BY r.rolname <> ?, r.rolname"),
                {setup, role, role, exportRoleOf(owner), role, role, queryRoleOf(owner), common::lockSchemaOf(owner), exportRoleOf(owner), setup, role});
    bool ownerRole = false;
    while (q.next()) {
        const QString name = q.text(0);
        const std::string named = "the role " + name.toStdString();
        const std::string choose = "; choose another owner, or drop the role";
        if (q.value(1).toBool() || q.value(2).toBool() || q.value(3).toBool())
            throw std::invalid_argument(named + " is " +
                                        (q.value(1).toBool()   ? "a superuser"
                                         : q.value(2).toBool() ? "a login role"
                                                               : "a role with rights of its own (CREATEROLE, CREATEDB, REPLICATION or BYPASSRLS)") +
                                        ", not a role the set-up made for the company " + company + choose);
        if (!q.text(4).isEmpty())
            throw std::invalid_argument(named + " is a member of " + q.text(4).toStdString() + ", as no company's role is" + choose);
        // The export role's one member is the owner role.
        if (!q.text(5).isEmpty() && name != role && name != setup && !(name == exportRoleOf(owner) && q.text(5) == role))
            throw std::invalid_argument(named + " has the members " + q.text(5).toStdString() + ", as no company's " +
                                        (name == queryRoleOf(owner) ? "query" : name == exportRoleOf(owner) ? "export" : "lock") + " role has" +
                                        choose);
        if (!q.text(6).isEmpty()) {
            const QString mark = q.text(7);
            throw std::invalid_argument("the owner " + company + " already serves the database " + q.text(6).toStdString() +
                                        (mark.startsWith(kCompanyMark) ? " (" + mark.mid(kCompanyMark.size()).toStdString() + ")" : std::string()) +
                                        ": its role " + name.toStdString() +
                                        " owns a schema there, and a company's roles serve one database; choose another owner");
        }
        if (name == role) {
            // Marked by a set-up, or owning the company's schema here (a set-up of an earlier
            // version, before roles were marked).
            if (!q.text(7).startsWith(kCompanyMark) && !q.value(8).toBool())
                throw std::invalid_argument(named + " is there and is no company's owner role (the set-up did not mark it and it owns no schema " +
                                            role.toStdString() + " here)" + choose);
            ownerRole = true;
        } else if (!ownerRole) {
            // Which database holds what it served: where the company's roles own objects or hold
            // rights (the server's record of that, shared by its databases).
            const QString held = db::scalar(admin, QStringLiteral("SELECT pg_catalog.string_agg(DISTINCT b.datname, ', ') FROM pg_catalog.pg_shdepend d "
                                                                  "JOIN pg_catalog.pg_database b ON b.oid = d.dbid JOIN pg_catalog.pg_roles r ON r.oid = d.refobjid "
                                                                  "WHERE d.refclassid = 'pg_catalog.pg_authid'::pg_catalog.regclass AND r.rolname IN (?, ?, ?, ?)"),
                                                 {queryRoleOf(owner), common::lockSchemaOf(owner), exportRoleOf(owner), setup})
                                         .toString();
            throw std::invalid_argument(named + " is there, but the company's owner role " + role.toStdString() + " is not: it is not the company " +
                                        company + "'s" +
                                        (held.isEmpty() ? std::string(" (no database of the server holds anything of its roles, so which company it "
                                                                      "served cannot be told)")
                                                        : " (its roles hold objects or rights in the database " + held.toStdString() +
                                                              ", which holds what it served)") +
                                        choose);
        }
    }
    // The company's logins, as when the set-up gives the company one: each member of the owner
    // role but the administrators and the set-up role, which a grant since could have given
    // rights beyond the company.
    QStringList logins;
    db::Query members(admin, QStringLiteral("SELECT u.rolname FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid "
                                            "JOIN pg_catalog.pg_roles u ON u.oid = m.member WHERE g.rolname = ? AND u.rolname <> ? AND NOT u.rolsuper "
                                            "ORDER BY 1"),
                      {role, setup});
    while (members.next()) logins << members.text(0);
    for (const QString& login : logins) checkLoginReach(admin, owner, login);
    // A view in the place of PARA hides the company: named as what it is, before the schema is
    // taken for one without a company.
    checkCompanyObjects(admin, owner);
    checkCompanySchemas(admin, owner, companyExists(admin, owner));
}

namespace {

// Large objects are the database's, in no schema: those of the owner role and of its members are
// the company's, and keep only grants to the company's roles, as its tables do. Grant options go
// first, with what they passed on (keepGrantsToCompany).
void keepLargeObjectsToCompany(const QSqlDatabase& db, const QString& owner) {
    db::execute(db, QStringLiteral(R"(DO $do$
DECLARE
  o oid := pg_catalog.to_regrole(%1);
  pass int;
  e record;
BEGIN
  PERFORM pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', true);
  IF o IS NULL THEN RETURN; END IF;
  FOR pass IN 1..2 LOOP
    FOR e IN
      SELECT l.oid AS lo, a.grantee, a.privilege_type
        FROM pg_largeobject_metadata l JOIN pg_roles r ON r.oid = l.lomowner, aclexplode(l.lomacl) a
       WHERE NOT r.rolsuper AND pg_has_role(l.lomowner, o, 'MEMBER') AND a.grantee <> l.lomowner
         AND CASE WHEN pass = 1 THEN a.is_grantable WHEN a.grantee = 0 THEN true ELSE NOT pg_has_role(a.grantee, o, 'MEMBER') END
    LOOP
      EXECUTE format('REVOKE %s%s ON LARGE OBJECT %s FROM %s CASCADE', CASE WHEN pass = 1 THEN 'GRANT OPTION FOR ' ELSE '' END,
                     e.privilege_type, e.lo, CASE WHEN e.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(e.grantee)) END);
    END LOOP;
  END LOOP;
END
$do$)")
                        .arg(db::withLiterals(db, QStringLiteral("?"), {ownerRoleOf(owner)})));
}

}  // namespace

bool lendSharedRegistry(const QSqlDatabase& admin, const QString& owner) {
    if (db::tableExists(admin, owner.trimmed().toUpper(), QStringLiteral("DBMAST"))) return false;
    if (!db::exists(admin, QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                          "JOIN pg_catalog.pg_roles r ON r.oid = c.relowner "
                                          "WHERE n.nspname = 'system' AND c.relname = 'dbmast' AND c.relkind = 'r' AND r.rolsuper")))
        return false;
    const QString role = db::quoteIdent(ownerRoleOf(owner));
    db::execute(admin, QStringLiteral("GRANT USAGE ON SCHEMA system TO %1").arg(role));
    db::execute(admin, QStringLiteral("GRANT SELECT ON system.DBMAST TO %1").arg(role));
    return true;
}

void takeBackSharedRegistry(const QSqlDatabase& admin, const QString& owner) {
    if (!db::schemaExists(admin, QStringLiteral("SYSTEM"))) return;
    const QString role = db::quoteIdent(ownerRoleOf(owner));
    db::execute(admin, QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA system FROM %1").arg(role));
    db::execute(admin, QStringLiteral("REVOKE ALL ON SCHEMA system FROM %1").arg(role));
}

void ensureOwnerRole(const QSqlDatabase& db, const QString& owner, const QString& companyName) {
    const QString role = ownerRoleOf(owner);
    const QString quoted = db::quoteIdent(role);
    const CompanySchema own = companySchemaOf(owner, SchemaOf::Company);
    {
        // The role and its schema together: a role made here (createCompany, without the set-up
        // role's connection, which makes and marks it first) never stays without its schema.
        db::Transaction tx(db);
        createRole(db, role, QStringLiteral("NOLOGIN"));
        db::execute(db, QStringLiteral("GRANT %1 TO CURRENT_USER").arg(quoted));
        refuseForeignObjects(db, owner, own);
        handOver(db, role, role);
        tx.commit();
    }
    // A function the company makes runs with the rights of its caller, or of the owner role when
    // it is SECURITY DEFINER: no role but the company's may call one, the query role neither.
    db::execute(db, QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC").arg(quoted));
    keepGrantsToCompany(db, owner, own);
    if (!companyName.trimmed().isEmpty()) markOwnerRole(db, owner, companyName);
    // No table of the shared schema is the company's: the registry of segment databases of
    // earlier versions, shared there by every company of the database, is the company's own now
    // (its DBMAST, made by the installer with a copy of the shared rows, which it reads with the
    // rights taken back here once it has made the table).
    if (db::tableExists(db, owner.trimmed().toUpper(), QStringLiteral("DBMAST"))) takeBackSharedRegistry(db, owner);
    keepLargeObjectsToCompany(db, owner);
    // One company's login must not make objects outside its company. An earlier set-up gave the
    // role CREATE on the database for the export schema, which is made here now.
    revokeCreateOnDatabase(db, role);
    keepSettingsToCompanies(db, role);
    keepDatabaseToCompanies(db, owner);
    ensureExportSchema(db, owner);
    ensureLockRole(db, owner);
}

void checkLoginReach(const QSqlDatabase& db, const QString& owner, const QString& login) {
    const QString name = login.trimmed().toLower();
    const std::string named = "the login role " + name.toStdString();
    const std::string only = "; a company's login is a member of its owner role " + ownerRoleOf(owner).toStdString() +
                             " and nothing else, with no rights of its own: give the workstations a login role of their own";
    // What the role may do itself, and the roles it belongs to but the company's owner role.
    db::Query role(db, QStringLiteral("SELECT r.rolsuper, r.rolcreaterole, r.rolbypassrls, r.rolreplication, "
                                      "(SELECT pg_catalog.string_agg(g.rolname, ', ' ORDER BY g.rolname) FROM pg_catalog.pg_auth_members m "
                                      "JOIN pg_catalog.pg_roles g ON g.oid = m.roleid WHERE m.member = r.oid AND g.rolname <> ?) "
                                      "FROM pg_catalog.pg_roles r WHERE r.rolname = ?"),
                   {ownerRoleOf(owner), name});
    if (!role.next()) return;
    if (role.value(0).toBool()) throw std::invalid_argument(named + " is a superuser; the program's login role must not be");
    if (role.value(1).toBool())
        throw std::invalid_argument(named + " may make roles (CREATEROLE): it could make itself a member of another company's owner role" + only);
    if (role.value(2).toBool())
        throw std::invalid_argument(named + " passes by row security (BYPASSRLS), in every database of the server" + only);
    if (role.value(3).toBool())
        throw std::invalid_argument(named + " may stream the server's whole contents (REPLICATION), every company's of every database" + only);
    // Another company whose owner, query or set-up role the login belongs to: the marked owner
    // roles of every database of the server, and the companies of this database set up before
    // their roles were marked.
    const QVariant other = db::scalar(
        db, QStringLiteral("WITH company AS ("
                           "SELECT o.rolname, pg_catalog.substr(d.description, pg_catalog.length(?) + 1) AS shown, 0 AS late FROM pg_catalog.pg_roles o "
                           "JOIN pg_catalog.pg_shdescription d ON d.objoid = o.oid AND d.classoid = 'pg_catalog.pg_authid'::regclass "
                           "WHERE pg_catalog.starts_with(d.description, ?) "
                           "UNION ALL SELECT n.nspname, pg_catalog.upper(n.nspname), 1 FROM pg_catalog.pg_namespace n "
                           "JOIN pg_catalog.pg_class c ON c.relnamespace = n.oid AND c.relname = 'para' AND c.relkind IN ('r', 'p')) "
                           "SELECT m.shown FROM company m JOIN pg_catalog.pg_roles r "
                           "ON r.rolname IN (m.rolname, m.rolname || '_query', m.rolname || '_setup') "
                           "WHERE m.rolname <> ? AND pg_catalog.pg_has_role(?, r.oid, 'MEMBER') ORDER BY m.late, 1 LIMIT 1"),
        {kCompanyMark, kCompanyMark, ownerRoleOf(owner), name});
    if (other.isValid())
        throw std::invalid_argument(named + " already serves the company " + other.toString().toStdString() +
                                    "; a login reaches one company only: give this company a login role of its own");
    // Any other role passes its rights on to the login: pg_read_all_data reads every company.
    if (!role.text(4).isEmpty()) throw std::invalid_argument(named + " is a member of " + role.text(4).toStdString() + only);
}

void checkLoginRole(const QSqlDatabase& db, const QString& owner, const QString& login) {
    const QString name = login.trimmed().toLower();
    if (name == ownerRoleOf(owner) || name == queryRoleOf(owner) || name == setupRoleOf(owner))
        throw std::invalid_argument("the login role " + name.toStdString() + " is one of the company's own roles; give the workstations a login role of their own");
    checkLoginName(name, db::scalar(db, QStringLiteral("SELECT pg_catalog.current_setting('max_identifier_length')::int")).toInt());
    if (!roleExists(db, name)) return;
    checkLoginReach(db, owner, name);
    // One of the server's own roles (made with the cluster, below the first number of a role made
    // later), and its members but superusers, who would all reach the company through it.
    db::Query role(db, QStringLiteral("SELECT r.oid < 16384, (SELECT pg_catalog.string_agg(u.rolname, ', ' ORDER BY u.rolname) "
                                      "FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles u ON u.oid = m.member "
                                      "WHERE m.roleid = r.oid AND NOT u.rolsuper) FROM pg_catalog.pg_roles r WHERE r.rolname = ?"),
                   {name});
    if (role.next()) {
        if (role.value(0).toBool())
            throw std::invalid_argument("the login role " + name.toStdString() +
                                        " is one of the server's built-in roles; give the workstations a login role of their own");
        if (!role.text(1).isEmpty())
            throw std::invalid_argument("the login role " + name.toStdString() + " has the members " + role.text(1).toStdString() +
                                        ", who would all reach the company through it; give the workstations a login role of their own, "
                                        "with no members");
    }
}

void ensureLoginRole(const QSqlDatabase& db, const QString& owner, const QString& login) {
    checkLoginRole(db, owner, login);
    const QString name = login.trimmed().toLower();
    const QString role = ownerRoleOf(owner);
    createRole(db, name, QStringLiteral("LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE"));
    revokeCreateOnDatabase(db, name);
    revokeCreateOnDatabase(db, role);
    if (db::exists(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname IN (?, ?) "
                                      "AND has_database_privilege(oid, current_database(), 'CREATE')"),
                   {name, role}))
        throw std::invalid_argument("the login role " + name.toStdString() +
                                    " could create schemas in the database (it owns the database, or CREATE on it is granted to PUBLIC "
                                    "or to a role it belongs to); the program's login must not");
    db::execute(db, QStringLiteral("GRANT %1 TO %2").arg(db::quoteIdent(role), db::quoteIdent(name)));
}

bool takeOwnerRole(const QSqlDatabase& db, const QString& owner) {
    const QString role = ownerRoleOf(owner);
    if (!db::exists(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles r, pg_catalog.pg_roles me WHERE r.rolname = ? "
                                       "AND me.rolname = session_user AND NOT me.rolsuper AND pg_has_role(session_user, r.oid, 'MEMBER')"),
                    {role}))
        return false;
    db::execute(db, QStringLiteral("SET ROLE %1").arg(db::quoteIdent(role)));
    return true;
}

QString setupRoleOf(const QString& owner) { return owner.trimmed().toLower() + QStringLiteral("_setup"); }

QStringList resetRoleSettings(const QSqlDatabase& admin, const QString& owner) {
    const QString ownerRole = ownerRoleOf(owner);
    db::Query q(admin, QStringLiteral("SELECT CASE WHEN d.datname IS NULL THEN pg_catalog.format('ALTER ROLE %I RESET ALL', r.rolname) "
                                      "ELSE pg_catalog.format('ALTER ROLE %I IN DATABASE %I RESET ALL', r.rolname, d.datname) END, "
                                      "'settings of the role ' || r.rolname || coalesce(' in the database ' || d.datname, '') || ' ('"
                                      " || pg_catalog.array_to_string(s.setconfig, ', ') || ')' "
                                      "FROM pg_catalog.pg_db_role_setting s JOIN pg_catalog.pg_roles r ON r.oid = s.setrole "
                                      "LEFT JOIN pg_catalog.pg_database d ON d.oid = s.setdatabase "
                                      "WHERE r.rolname IN (?, ?, ?, ?, ?) OR (r.rolcanlogin AND EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m "
                                      "JOIN pg_catalog.pg_roles o ON o.oid = m.roleid WHERE m.member = r.oid AND o.rolname = ?)) "
                                      "ORDER BY r.rolname, d.datname NULLS FIRST"),
                {ownerRole, queryRoleOf(owner), common::lockSchemaOf(owner), exportRoleOf(owner), setupRoleOf(owner), ownerRole});
    QStringList reset, statements;
    while (q.next()) {
        statements << q.text(0);
        reset << q.text(1);
    }
    for (const QString& statement : statements) db::execute(admin, statement);
    return reset;
}

QString schemaMarkOf(const QSqlDatabase& admin, const QString& owner) {
    return db::scalar(admin, QStringLiteral("SELECT d.description FROM pg_catalog.pg_shdescription d JOIN pg_catalog.pg_roles r ON r.oid = d.objoid "
                                            "WHERE d.classoid = 'pg_catalog.pg_authid'::pg_catalog.regclass AND r.rolname = ?"),
                      {setupRoleOf(owner)})
        .toString();
}

void markSchema(const QSqlDatabase& admin, const QString& owner, const QString& mark) {
    db::execute(admin, db::withLiterals(admin, QStringLiteral("COMMENT ON ROLE %1 IS ?").arg(db::quoteIdent(setupRoleOf(owner))), {mark}));
}

void catalogFirst(const QSqlDatabase& db) { db::execute(db, QStringLiteral("SET search_path TO pg_catalog, pg_temp")); }

namespace {

const QString kCompanyConnection = QStringLiteral("setup-company");

// The set-up role's login taken away: no login, no password, a validity long past. Its sessions
// that are open go on (the set-up's own connection among them), and the role can give itself
// neither a login nor a validity back: a password that code running as the role sets opens nothing.
void barLogin(const QSqlDatabase& admin, const QString& role) {
    db::execute(admin, QStringLiteral("ALTER ROLE %1 NOLOGIN PASSWORD NULL VALID UNTIL '-infinity'").arg(db::quoteIdent(role)));
}

// Ends every session of the role but the caller's, waiting for each to be gone: one that a killed
// set-up left, or one that code planted in the company opened with a password it set for the role
// while the role could log in.
void endSessions(const QSqlDatabase& admin, const QString& role) {
    const QString others = QStringLiteral(" FROM pg_catalog.pg_stat_activity WHERE usename = ? AND pid <> pg_catalog.pg_backend_pid()");
    db::execute(admin, QStringLiteral("SELECT pg_catalog.pg_terminate_backend(pid, 10000)") + others, {role});
    const QString left = db::scalar(admin, QStringLiteral("SELECT string_agg(pid::text, ', ')") + others, {role}).toString();
    if (!left.isEmpty())
        throw std::runtime_error("the server did not end the session(s) " + left.toStdString() + " of the set-up role " + role.toStdString());
}

// What the set-up role owns goes to the owner role, in every database where it owns anything (a
// large object, default privileges, an object in a schema it could create in), and what was
// granted to it there is taken back: the company's objects are the owner role's, and nothing
// lends the set-up role's rights to whoever made it. Before the owner role exists the role has
// made nothing of a company's, and what it owns waits for the owner role.
void handOverOwned(const QSqlDatabase& admin, const QString& owner) {
    const QString role = setupRoleOf(owner);
    const QString ownerRole = ownerRoleOf(owner);
    if (!roleExists(admin, ownerRole)) return;
    const auto handOverIn = [&](const QSqlDatabase& db) {
        db::execute(db, QStringLiteral("REASSIGN OWNED BY %1 TO %2").arg(db::quoteIdent(role), db::quoteIdent(ownerRole)));
        db::execute(db, QStringLiteral("DROP OWNED BY %1").arg(db::quoteIdent(role)));
    };
    handOverIn(admin);
    QStringList elsewhere;
    db::Query q(admin, QStringLiteral("SELECT DISTINCT d.datname FROM pg_catalog.pg_shdepend s JOIN pg_catalog.pg_database d ON d.oid = s.dbid "
                                      "WHERE s.refclassid = 'pg_catalog.pg_authid'::pg_catalog.regclass "
                                      "AND s.refobjid = CAST(? AS text)::pg_catalog.regrole AND d.datname <> pg_catalog.current_database() ORDER BY 1"),
                {role});
    while (q.next()) elsewhere << q.text(0);
    const QString name = QStringLiteral("setup-role-elsewhere");
    for (const QString& database : elsewhere) {
        try {
            db::ConnectParams p = db::connectedParams(admin);
            p.database = database;
            handOverIn(db::openConnection(name, p));
            db::closeConnection(name);
        } catch (const db::DbError& e) {
            if (QSqlDatabase::contains(name)) db::closeConnection(name);
            throw std::runtime_error("the set-up role " + role.toStdString() + " owns objects in the database " + database.toStdString() +
                                     ", which the set-up could not hand to " + ownerRole.toStdString() + ": " + e.serverText().toStdString());
        }
    }
}

// Lets the role log in with the verifier of a one-time password, for the few seconds its
// connection takes to log in (connect_timeout, 10 s): the connection takes the login away again
// once it is in. The statement that carries the verifier reaches no log of the server, however the
// server logs (statements, durations, sampled transactions, a failed statement's text): a reader
// of the log could pose as the server to the role with it.
void openLogin(const QSqlDatabase& admin, const QString& role, const QString& verifier) {
    // It goes into the statement as a literal: only in the form libpq makes.
    static const QRegularExpression scram(QStringLiteral("^SCRAM-SHA-256\\$[0-9]+:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$"));
    if (!scram.match(verifier).hasMatch()) throw std::runtime_error("libpq made a password verifier of an unknown form");
    // Whether a transaction has all its statements logged is drawn as it begins.
    db::execute(admin, QStringLiteral("SET log_transaction_sample_rate = 0"));
    {
        db::Transaction tx(admin);
        for (const char* quiet : {"log_statement = 'none'", "log_min_duration_statement = -1", "log_min_duration_sample = -1",
                                  "log_min_error_statement = panic"})
            db::execute(admin, QStringLiteral("SET LOCAL ") + QLatin1String(quiet));
        // Nor the server's statement statistics (pg_stat_statements, where the server loads it),
        // which keep the text of a statement such as this one as it came. Only a superuser, or a
        // role given the right, may switch them off; without the module the setting is the
        // session's own and changes nothing.
        try {
            db::execute(admin, QStringLiteral("SET LOCAL pg_stat_statements.track = 'none'"));
        } catch (const db::DbError& e) {
            if (e.sqlState() != QLatin1String("42501")) throw;
            throw std::runtime_error("the set-up's connection may not set pg_stat_statements.track, so the server's statement statistics "
                                     "would keep the statement that gives the set-up role " + role.toStdString() +
                                     " its password verifier: run the set-up as a superuser, or GRANT SET ON PARAMETER "
                                     "pg_stat_statements.track to its role");
        }
        db::execute(admin, QStringLiteral("DO $do$ BEGIN EXECUTE format('ALTER ROLE %I VALID UNTIL %L', %1, now() + interval '30 seconds'); "
                                          "END $do$")
                               .arg(db::literal(admin, role)));
        try {
            db::execute(admin, QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD '%2'").arg(db::quoteIdent(role), verifier));
        } catch (const db::DbError& e) {
            throw db::DbError(e.sqlState(), e.serverText(), QStringLiteral("ALTER ROLE ... LOGIN PASSWORD ..."));
        }
        tx.commit();
    }
    db::execute(admin, QStringLiteral("RESET log_transaction_sample_rate"));
}

// A password for one connection: 32 random bytes.
QString oneTimePassword() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()), reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

void barSetupRole(const QSqlDatabase& admin, const QString& owner) {
    const QString role = setupRoleOf(owner);
    const QString ownerRole = ownerRoleOf(owner);
    if (!roleExists(admin, role)) return;
    // A role of that name made by someone else would lend its rights to code planted in the
    // company, and is not the set-up's to put at rest.
    if (db::exists(admin, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ? "
                                         "AND (rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication OR rolbypassrls)"),
                   {role}) ||
        db::exists(admin, QStringLiteral("SELECT 1 FROM pg_catalog.pg_auth_members a JOIN pg_catalog.pg_roles g ON g.oid = a.roleid "
                                         "JOIN pg_catalog.pg_roles u ON u.oid = a.member WHERE u.rolname = ? AND g.rolname <> ?"),
                   {role, ownerRole}))
        throw std::runtime_error("the role " + role.toStdString() +
                                 " has rights or memberships of its own; the company's set-up role may only be a member of " +
                                 ownerRole.toStdString() + ": drop it or give it another name");
    barLogin(admin, role);
    endSessions(admin, role);
    db::execute(admin, QStringLiteral(R"(DO $do$
DECLARE
  r text := %1;
  d name;
  m name;
BEGIN
  EXECUTE format('ALTER ROLE %I RESET ALL', r);
  FOR d IN SELECT b.datname FROM pg_db_role_setting s JOIN pg_database b ON b.oid = s.setdatabase WHERE s.setrole = r::regrole LOOP
    EXECUTE format('ALTER ROLE %I IN DATABASE %I RESET ALL', r, d);
  END LOOP;
  FOR m IN SELECT u.rolname FROM pg_auth_members a JOIN pg_roles u ON u.oid = a.member WHERE a.roleid = r::regrole LOOP
    EXECUTE format('REVOKE %I FROM %I', r, m);
  END LOOP;
END
$do$)")
                           .arg(db::literal(admin, role)));
    handOverOwned(admin, owner);
}

SetupLock::SetupLock(const QSqlDatabase& admin, const QString& owner) : admin_(admin), key_(QStringLiteral("velmora-setup:") + owner) {
    db::execute(admin_, QStringLiteral("SELECT pg_catalog.pg_advisory_lock(pg_catalog.hashtext(?))"), {key_});
}

SetupLock::~SetupLock() {
    try {
        db::execute(admin_, QStringLiteral("SELECT pg_catalog.pg_advisory_unlock(pg_catalog.hashtext(?))"), {key_});
    } catch (const std::exception&) {
        // The lock ends with the set-up's session.
    }
}

CompanyConnection::CompanyConnection(const QSqlDatabase& admin, const QString& owner, const QString& companyName)
    : admin_(admin), owner_(owner) {
    const QString role = setupRoleOf(owner);
    const QString quoted = db::quoteIdent(role);
    const QString ownerRole = ownerRoleOf(owner);
    // The roles are made first, when missing, and the role's login is tried before anything else of
    // the company is made: when the server refuses it, the roles made here go again and nothing is left.
    QStringList made;
    for (const auto& [name, options] : {std::pair{ownerRole, QStringLiteral("NOLOGIN")},
                                        {role, QStringLiteral("NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS")}}) {
        if (roleExists(admin, name)) continue;
        createRole(admin, name, options);
        made.prepend(name);
    }
    // Marked at once: a set-up killed before the company is made leaves an owner role that the
    // next set-up of the company knows for its own.
    if (made.contains(ownerRole) && !companyName.trimmed().isEmpty()) markOwnerRole(admin, owner, companyName);
    try {
        barSetupRole(admin, owner);
        db::execute(admin, QStringLiteral("GRANT %1 TO %2").arg(db::quoteIdent(ownerRole), quoted));
        // The connection sets its time zone through set_config, which the database's companies keep
        // to themselves (ensureOwnerRole) once one is set up.
        // Connecting needs CONNECT on the database, which the database's companies keep to
        // themselves.
        databaseRightsLeft_ = keepDatabaseToCompanies(admin, owner);
        if (!db::exists(admin, QStringLiteral("SELECT 1 WHERE pg_catalog.has_function_privilege(?, "
                                              "'pg_catalog.set_config(text, text, boolean)', 'EXECUTE')"),
                        {ownerRole}))
            db::execute(admin, QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.set_config(text, text, boolean) TO %1").arg(db::quoteIdent(ownerRole)));
        db::ConnectParams p = db::connectedParams(admin);
        p.user = role;
        p.password = oneTimePassword();
        openLogin(admin, role, db::passwordVerifier(admin, role, p.password));
        try {
            db_ = db::openConnection(kCompanyConnection, p);
            open_ = true;
        } catch (const db::DbError& e) {
            throw std::runtime_error("the company's set-up role " + role.toStdString() + " could not log in: " + e.serverText().toStdString() +
                                     ". The server must let it log in with a password (scram-sha-256) where the set-up connects");
        }
        // In: the connection needs the login no more.
        barLogin(admin, role);
        if (!db::exists(db_, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = session_user AND rolname = ? AND NOT rolsuper"), {role}) ||
            !takeOwnerRole(db_, owner))
            throw std::runtime_error("the connection of the set-up role " + role.toStdString() + " does not work as the company's owner role");
        catalogFirst(db_);
    } catch (const std::exception&) {
        try {
            if (open_) {
                open_ = false;
                db_ = QSqlDatabase();
                db::closeConnection(kCompanyConnection);
            }
            barSetupRole(admin, owner);
            for (const QString& name : made) {
                db::execute(admin, QStringLiteral("DROP OWNED BY %1").arg(db::quoteIdent(name)));
                db::execute(admin, QStringLiteral("DROP ROLE %1").arg(db::quoteIdent(name)));
            }
        } catch (const std::exception&) {
            // The first failure is the one to report; the role's login is gone with its validity.
        }
        throw;
    }
}

CompanyConnection::~CompanyConnection() {
    try {
        close();
    } catch (const std::exception&) {
        // The role's login went once its connection was in; the next set-up puts the rest at rest.
    }
}

void CompanyConnection::close() {
    if (!open_) return;
    open_ = false;
    db_ = QSqlDatabase();
    db::closeConnection(kCompanyConnection);
    barSetupRole(admin_, owner_);
}

QString queryRoleOf(const QString& owner) { return owner.trimmed().toLower() + QStringLiteral("_query"); }

QString queryFunctionOf(const QString& owner) { return db::quoteIdent(queryRoleOf(owner)) + QStringLiteral(".run_query"); }

void ensureQueryRole(const QSqlDatabase& db, const QString& owner) {
    const QString schemaName = db::quoteIdent(owner.trimmed().toLower());
    const QString role = db::quoteIdent(queryRoleOf(owner));
    const QString ownerRole = db::quoteIdent(ownerRoleOf(owner));
    const CompanySchema querySchema = companySchemaOf(owner, SchemaOf::Query);
    refuseForeignObjects(db, owner, querySchema);
    createRole(db, queryRoleOf(owner), QStringLiteral("NOLOGIN"));
    db::execute(db, QStringLiteral("GRANT %1 TO CURRENT_USER").arg(role));
    db::execute(db, QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schemaName, role));
    db::execute(db, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(schemaName, role));
    db::execute(db, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT SELECT ON TABLES TO %2").arg(schemaName, role));
    if (roleExists(db, ownerRoleOf(owner)))
        db::execute(db, QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %3 IN SCHEMA %1 GRANT SELECT ON TABLES TO %2").arg(schemaName, role, ownerRole));
    if (db::tableExists(db, owner.trimmed().toUpper(), QStringLiteral("USERFILE")))
        db::execute(db, QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(db::qualified(owner.trimmed().toUpper(), QStringLiteral("USERFILE")), role));
    // The function lives in a schema of the query role's own, where nothing else is.
    db::execute(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1 AUTHORIZATION %1").arg(role));
    db::execute(db, QStringLiteral("ALTER SCHEMA %1 OWNER TO %1").arg(role));
    db::execute(db, QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC").arg(role));
    db::execute(db, QStringLiteral(R"(CREATE OR REPLACE FUNCTION %1(statement text) RETURNS SETOF record LANGUAGE plpgsql
SECURITY DEFINER SET search_path = pg_catalog, %2, pg_temp AS $fn$
BEGIN
  RETURN QUERY EXECUTE statement;
END
$fn$)")
                        .arg(queryFunctionOf(owner), schemaName));
    db::execute(db, QStringLiteral("ALTER FUNCTION %1(text) OWNER TO %2").arg(queryFunctionOf(owner), role));
    db::execute(db, QStringLiteral("REVOKE ALL ON FUNCTION %1(text) FROM PUBLIC").arg(queryFunctionOf(owner)));
    if (roleExists(db, ownerRoleOf(owner))) {
        db::execute(db, QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(role, ownerRole));
        db::execute(db, QStringLiteral("GRANT EXECUTE ON FUNCTION %1(text) TO %2").arg(queryFunctionOf(owner), ownerRole));
        // The query window bounds the temporary disk a query fills, a setting only a superuser
        // may change unless granted: the owner role sets it before the query role's function
        // runs, and the query role, without the right, cannot lift it. The right is the
        // cluster's: granted once. Two set-ups in two databases of the server write the same row
        // of the server's own catalog, and the later is refused ("tuple concurrently updated",
        // XX000) instead of waiting: it tries again once the other has committed.
        for (int attempt = 1;; ++attempt) {
            if (db::exists(db, QStringLiteral("SELECT 1 WHERE has_parameter_privilege(?, 'temp_file_limit', 'SET')"), {ownerRoleOf(owner)})) break;
            try {
                db::Transaction grant(db);
                db::execute(db, QStringLiteral("GRANT SET ON PARAMETER temp_file_limit TO %1").arg(ownerRole));
                grant.commit();
                break;
            } catch (const db::DbError& e) {
                if (e.sqlState() != QLatin1String("XX000") || attempt == 10) throw;
            }
            QThread::msleep(100 * attempt);
        }
    }
    keepGrantsToCompany(db, owner, querySchema);
}

}  // namespace schema
