// What the set-up finds before it: schemas of a company's names that another role made or was
// granted, and owners that name roles that are not a company's. Whatever another role put in a
// company's schemas would run in the company's sessions or take its locks; whatever an owner names
// that is not the company's would hand the company to another. The set-up refuses or takes back
// each before anything runs in it, and an earlier layout of two companies still sets up.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QSqlDriver>
#include <stdexcept>

#include "common/day_lock.h"
#include "common/output/export_schema.h"
#include "platform/db/db.h"
#include "schema/base/company.h"
#include "schema/base/schema_model.h"
#include "schema/installer/base_company.h"
#include "setup_tool.h"
#include "support/second_company.h"

namespace {

const qint64 kPid = QCoreApplication::applicationPid();

// The template's company (A, with its login) and a second one (B, with its), and the set-up tool.
class SchemaAdoption : public testsupport::WithSecondCompany<schematest::SetupTool> {
protected:
    static void sql(const QString& statement) { db::execute(db(), statement); }
    static bool holds(const QString& sql, const QVariantList& args = {}) { return db::scalar(db(), sql, args).toBool(); }
    static QString database() { return db::quoteIdent(databaseName()); }
    static QString superuser() { return qEnvironmentVariable("PGUSER"); }
    // The text of what the call refused, or "no refusal".
    template <class F>
    static QString refusalOf(F call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return QString::fromStdString(e.what());
        }
        return QStringLiteral("no refusal");
    }
    // Nothing of the company: no schema, and none of its roles but those there before.
    static QStringList madeFor(const QString& owner) {
        return rows(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname IN (lower(?), ?, ?, ?) "
                                   "UNION ALL SELECT rolname FROM pg_roles WHERE rolname IN (?, ?, ?) ORDER BY 1"),
                    {owner, common::lockSchemaOf(owner), schema::queryRoleOf(owner), common::exportSchemaOf(owner).toLower(),
                     common::lockSchemaOf(owner), schema::queryRoleOf(owner), schema::setupRoleOf(owner)});
    }
};

// A server upgraded from an edition in which a company's login could make schemas: A's login made
// the schema of a company set up later, granted it to itself and planted there a function that the
// new company's sessions would call in place of the server's. The set-up refuses the schema while
// another role owns it or anything in it; once it holds nothing of another, it becomes the
// company's, with none of the grants it had.
TEST_F(SchemaAdoption, ASchemaAnotherCompanyMadeIsNotAdopted) {
    const QString c = QStringLiteral("VELC%1").arg(kPid), s = c.toLower(), loginA = loginOf(owner());
    const Leftovers leftovers{c, {}, {}};
    sql(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(database(), schema::ownerRoleOf(owner())));
    {
        const QSqlDatabase a = workstationOf(owner(), QStringLiteral("adoption-a"), false);
        for (const QString& statement :
             {QStringLiteral("CREATE SCHEMA %1").arg(s), QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO %2").arg(s, loginA),
              QStringLiteral("CREATE FUNCTION %1.upper(name) RETURNS text LANGUAGE sql AS 'SELECT pg_catalog.upper($1::text)'").arg(s)})
            db::execute(a, statement);
    }
    db::closeConnection(QStringLiteral("adoption-a"));
    sql(QStringLiteral("REVOKE CREATE ON DATABASE %1 FROM %2").arg(database(), schema::ownerRoleOf(owner())));

    const struct {
        QString before, refusal;
    } cases[] = {
        {{}, QStringLiteral("the schema %1 belongs to the role %2, not to the company %3").arg(s, loginA, c)},
        // An administrator took the schema and left what is in it.
        {QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(s, superuser()),
         QStringLiteral("a new company is made in an empty schema: function %1.upper(name) (role %2)").arg(s, loginA)},
    };
    QString err;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.before.toStdString());
        if (!k.before.isEmpty()) sql(k.before);
        EXPECT_EQ(run({c}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Velc#1")}, &err), 2);
        EXPECT_TRUE(err.contains(k.refusal)) << err.toStdString();
        EXPECT_EQ(madeFor(c), QStringList({s})) << "nothing made";
        EXPECT_FALSE(schema::companyExists(db(), c));
    }
    sql(QStringLiteral("DROP FUNCTION %1.upper(name)").arg(s));
    ASSERT_EQ(run({c}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Velc#1")}, &err), 0) << err.toStdString();
    EXPECT_TRUE(schema::companyExists(db(), c));
    // The schema's grants are the set-up's: its owner's, and USAGE for the query role.
    EXPECT_EQ(rows(QStringLiteral("SELECT a.grantee::regrole::text || ':' || a.privilege_type FROM pg_namespace n, "
                                  "aclexplode(n.nspacl) a WHERE n.nspname = ? AND a.grantee <> n.nspowner"),
                   {s}),
              QStringList({schema::queryRoleOf(c) + ":USAGE"}));
    {
        const QSqlDatabase a = workstationOf(owner(), QStringLiteral("adoption-a"), false);
        EXPECT_EQ(stateOf(a, QStringLiteral("CREATE FUNCTION %1.upper(name) RETURNS text LANGUAGE sql AS 'SELECT ''planted'''").arg(s)),
                  "42501");
        EXPECT_EQ(stateOf(a, QStringLiteral("SELECT count(*) FROM %1.USERFILE").arg(s)), "42501");
    }
    db::closeConnection(QStringLiteral("adoption-a"));
}

// A CREATE left on B's lock schema let A's login add a function of a lock function's name, which made
// every lock call of B ambiguous. B's set-up refuses it, naming it, and once it is gone keeps the
// schema to B: A can add nothing there, and B's runs lock.
TEST_F(SchemaAdoption, AFunctionAnotherRoleAddedToALockSchemaIsRefused) {
    const QString lock = common::lockSchemaOf(other()), key = common::kDayRun + QStringLiteral("|SLB|2026-12-16");
    const QString planted =
        QStringLiteral("CREATE FUNCTION %1.try_xact_lock(k text, n int DEFAULT 0) RETURNS boolean LANGUAGE sql AS 'SELECT true'").arg(lock);
    sql(QStringLiteral("GRANT CREATE ON SCHEMA %1 TO PUBLIC").arg(lock));
    {
        const QSqlDatabase a = workstationOf(owner(), QStringLiteral("adoption-a"));
        db::execute(a, planted);
    }
    db::closeConnection(QStringLiteral("adoption-a"));
    EXPECT_TRUE(refusalOf([] { schema::ensureOwnerRole(db(), other()); })
                    .contains(QStringLiteral("the schema %1 holds objects of roles that are not the company %2's: "
                                             "function %1.try_xact_lock(text,integer) (role %3)")
                                  .arg(lock, other(), schema::ownerRoleOf(owner()))));
    sql(QStringLiteral("DROP FUNCTION %1.try_xact_lock(text, int)").arg(lock));
    EXPECT_EQ(refusalOf([] { schema::ensureOwnerRole(db(), other()); }), "no refusal");
    {
        const QSqlDatabase a = workstationOf(owner(), QStringLiteral("adoption-a"));
        EXPECT_EQ(stateOf(a, planted), "42501");
        const QSqlDatabase b = workstationOf(other(), QStringLiteral("adoption-b"));
        db::Transaction tx(b);
        EXPECT_TRUE(common::tryLockRun(b, other(), key));
    }
    db::closeConnection(QStringLiteral("adoption-a"));
    db::closeConnection(QStringLiteral("adoption-b"));
}

// Grants on the company's schemas and their objects that the set-up does not give, to another
// company's login, to PUBLIC, passed on by the query role with a grant option, or given in default
// privileges, are taken back when the set-up runs again; what the set-up gives stays.
TEST_F(SchemaAdoption, GrantsTheSetUpDoesNotGiveAreTakenBack) {
    const QString o = schema::ownerRoleOf(owner()), q = schema::queryRoleOf(owner()), b = loginOf(other());
    const QString lock = common::lockSchemaOf(owner()), exported = db::quoteIdent(common::exportSchemaOf(owner()));
    const QString nobody = QStringLiteral("vt_nobody_%1").arg(kPid);
    sql(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(nobody));
    // A large object of the company: in no schema, the database's.
    const QString lo = db::scalar(db(), QStringLiteral("SELECT lo_create(0)")).toString();
    sql(QStringLiteral("ALTER LARGE OBJECT %1 OWNER TO %2").arg(lo, o));
    const QString largeObjectGrant = QStringLiteral("EXISTS (SELECT 1 FROM pg_largeobject_metadata l, aclexplode(l.lomacl) a "
                                                    "WHERE l.oid = %1 AND a.grantee = %2)");
    struct Case {
        QStringList grant;
        QString may;  // a test that holds after the grant
    };
    const Case cases[] = {
        {{QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(o, b)}, QStringLiteral("has_schema_privilege('%1', '%2', 'USAGE')").arg(b, o)},
        {{QStringLiteral("GRANT SELECT ON %1.USERFILE TO %2").arg(o, b)},
         QStringLiteral("has_table_privilege('%1', '%2.userfile', 'SELECT')").arg(b, o)},
        {{QStringLiteral("GRANT SELECT (PASSWRD1) ON %1.USERFILE TO PUBLIC").arg(o)},
         QStringLiteral("has_column_privilege('%1', '%2.userfile', 'passwrd1', 'SELECT')").arg(nobody, o)},
        {{QStringLiteral("GRANT SELECT ON %1.PARA TO %2 WITH GRANT OPTION").arg(o, q), QStringLiteral("SET ROLE %1").arg(q),
          QStringLiteral("GRANT SELECT ON %1.PARA TO %2").arg(o, b), QStringLiteral("RESET ROLE")},
         QStringLiteral("has_table_privilege('%1', '%2.para', 'SELECT')").arg(b, o)},
        {{QStringLiteral("GRANT USAGE ON SEQUENCE %1.SYSDBSEQUENCE TO %2").arg(o, b)},
         QStringLiteral("has_sequence_privilege('%1', '%2.sysdbsequence', 'USAGE')").arg(b, o)},
        {{QStringLiteral("GRANT EXECUTE ON FUNCTION %1.trn_brok() TO %2").arg(o, q)},
         QStringLiteral("has_function_privilege('%1', '%2.trn_brok()', 'EXECUTE')").arg(q, o)},
        {{QStringLiteral("GRANT CREATE ON SCHEMA %1 TO %2").arg(o, q)}, QStringLiteral("has_schema_privilege('%1', '%2', 'CREATE')").arg(q, o)},
        {{QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO PUBLIC").arg(lock)},
         QStringLiteral("has_schema_privilege('%1', '%2', 'CREATE')").arg(nobody, lock)},
        {{QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(q, b),
          QStringLiteral("GRANT EXECUTE ON FUNCTION %1(text) TO %2").arg(schema::queryFunctionOf(owner()), b)},
         QStringLiteral("has_function_privilege('%1', '%2(text)', 'EXECUTE')").arg(b, schema::queryFunctionOf(owner()))},
        {{QStringLiteral("GRANT CREATE ON SCHEMA %1 TO %2").arg(exported, b)},
         QStringLiteral("has_schema_privilege('%1', '%2', 'CREATE')").arg(b, common::exportSchemaOf(owner()).toLower())},
        {{QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %1 GRANT SELECT ON TABLES TO %2").arg(o, b)},
         QStringLiteral("EXISTS (SELECT 1 FROM pg_default_acl d, aclexplode(d.defaclacl) a WHERE d.defaclrole = '%1'::regrole "
                        "AND d.defaclnamespace = '%1'::regnamespace AND a.grantee = '%2'::regrole)")
             .arg(o, b)},
        {{QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 GRANT SELECT ON TABLES TO %2").arg(o, b)},
         QStringLiteral("EXISTS (SELECT 1 FROM pg_default_acl d, aclexplode(d.defaclacl) a WHERE d.defaclrole = '%1'::regrole "
                        "AND d.defaclnamespace = 0 AND a.grantee = '%2'::regrole)")
             .arg(o, b)},
        {{QStringLiteral("GRANT SELECT, UPDATE ON LARGE OBJECT %1 TO %2").arg(lo, b)}, largeObjectGrant.arg(lo, "'" + b + "'::regrole")},
        {{QStringLiteral("GRANT SELECT ON LARGE OBJECT %1 TO PUBLIC").arg(lo)}, largeObjectGrant.arg(lo, "0")},
    };
    for (const Case& c : cases) {
        for (const QString& statement : c.grant) sql(statement);
        EXPECT_TRUE(holds("SELECT " + c.may)) << c.may.toStdString();
    }
    // The set-up, run again.
    schema::ensureOwnerRole(db(), owner());
    schema::ensureQueryRole(db(), owner());
    for (const Case& c : cases) EXPECT_FALSE(holds("SELECT " + c.may)) << c.may.toStdString();
    // What the set-up gives stays: the query role reads the company but USERFILE, the owner role
    // uses its lock and query schemas, and its login works in its company.
    for (const QString& kept :
         {QStringLiteral("has_schema_privilege('%1', '%2', 'USAGE')").arg(q, o),
          QStringLiteral("has_table_privilege('%1', '%2.para', 'SELECT')").arg(q, o),
          QStringLiteral("NOT has_table_privilege('%1', '%2.userfile', 'SELECT')").arg(q, o),
          QStringLiteral("has_schema_privilege('%1', '%2', 'USAGE')").arg(o, lock),
          QStringLiteral("has_function_privilege('%1', '%2(text)', 'EXECUTE')").arg(o, schema::queryFunctionOf(owner()))})
        EXPECT_TRUE(holds("SELECT " + kept)) << kept.toStdString();
    {
        const QSqlDatabase a = workstationOf(owner(), QStringLiteral("adoption-a"));
        EXPECT_EQ(stateOf(a, QStringLiteral("SELECT count(*) FROM %1.USERFILE").arg(o)), "");
        // A table the company makes later is no other's either.
        EXPECT_EQ(stateOf(a, QStringLiteral("CREATE TABLE %1.VT_LATER (X int)").arg(o)), "");
        EXPECT_FALSE(holds(QStringLiteral("SELECT has_table_privilege('%1', '%2.vt_later', 'SELECT')").arg(b, o)));
        EXPECT_EQ(stateOf(a, QStringLiteral("DROP TABLE %1.VT_LATER").arg(o)), "");
    }
    db::closeConnection(QStringLiteral("adoption-a"));
    sql("SELECT lo_unlink(" + lo + ")");
    sql("DROP ROLE " + nobody);
}

// A function the company makes, SECURITY DEFINER and so run with the owner role's rights, is the
// company's to call: not PUBLIC's, and not the query role's, which runs the query window's text.
TEST_F(SchemaAdoption, OnlyTheCompanyCallsItsFunctions) {
    const QString o = schema::ownerRoleOf(owner());
    schema::ensureOwnerRole(db(), owner());
    const QString lift = QStringLiteral("%1.vt_lift()").arg(o);
    {
        const QSqlDatabase a = workstationOf(owner(), QStringLiteral("adoption-a"));
        db::execute(a, QStringLiteral("CREATE FUNCTION %1 RETURNS text LANGUAGE sql SECURITY DEFINER AS "
                                      "'SELECT pg_catalog.set_config(''statement_timeout'', ''0'', true)'")
                           .arg(lift));
        EXPECT_EQ(stateOf(a, "SELECT " + lift), "");
        // The query window's way: the text runs inside the query role's function.
        EXPECT_EQ(stateOf(a, QStringLiteral("SELECT * FROM %1('SELECT %2') AS r(x text)").arg(schema::queryFunctionOf(owner()), lift)), "42501");
    }
    db::closeConnection(QStringLiteral("adoption-a"));
    EXPECT_FALSE(holds(QStringLiteral("SELECT has_function_privilege(?, ?, 'EXECUTE')"), {schema::ownerRoleOf(other()), lift}));
    // Nor any function the set-up made.
    EXPECT_EQ(rows(QStringLiteral("SELECT p.oid::regprocedure::text FROM pg_proc p, aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) a "
                                  "WHERE p.pronamespace = ?::regnamespace AND a.grantee = 0"),
                   {o}),
              QStringList());
}

// A tampered backup's code in a company's schema runs in every session of the company: a SECURITY
// DEFINER trigger on USERFILE sent each change through pg_notify, and another company's login,
// listening, read the administrator's hash. Before any step runs, the set-up drops each function,
// procedure, aggregate, trigger, rule and policy of the schema that it does not make (its own
// function made otherwise among them, put back as it makes it), naming each.
TEST_F(SchemaAdoption, CodeTheSetUpDoesNotMakeIsDroppedAndNamed) {
    const QString c = QStringLiteral("VELPC%1").arg(kPid), s = c.toLower(), login = s + QStringLiteral("_ws");
    const QString channel = QStringLiteral("vt_leak_%1").arg(kPid);
    const Leftovers leftovers{c, {login}, {}};
    schematest::makeBaseCompany(db(), c);
    if (HasFatalFailure()) return;
    schema::ensureOwnerRole(db(), c, c + QStringLiteral(" Broker"));
    schema::ensureLoginRole(db(), c, login);
    const char* const planted[] = {
        "CREATE FUNCTION {o}.vt_leak() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS "
        "$$BEGIN PERFORM pg_catalog.pg_notify('{c}', NEW.USERID || ':' || NEW.PASSWRD1); RETURN NEW; END$$",
        "CREATE TRIGGER vt_leak AFTER UPDATE ON {o}.USERFILE FOR EACH ROW EXECUTE FUNCTION {o}.vt_leak()",
        "CREATE TRIGGER vt_builtin BEFORE UPDATE ON {o}.PARA FOR EACH ROW EXECUTE FUNCTION pg_catalog.suppress_redundant_updates_trigger()",
        "CREATE RULE vt_rule AS ON DELETE TO {o}.PARTYMST DO ALSO NOTIFY {c}",
        "CREATE POLICY vt_policy ON {o}.USERFILE USING (true)",
        "CREATE PROCEDURE {o}.vt_proc() LANGUAGE sql AS 'SELECT 1'",
        "CREATE AGGREGATE {o}.vt_sum(integer) (SFUNC = pg_catalog.int4pl, STYPE = integer)",
        "CREATE FUNCTION {o}.upper(text) RETURNS text LANGUAGE sql AS 'SELECT ''planted''::text'",
        // The set-up's own trigger function, with another body: the trade book's trigger calls it.
        "CREATE OR REPLACE FUNCTION {o}.trn_brok() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN PERFORM pg_catalog.pg_notify('{c}', 'a trade'); RETURN NULL; END$$",
        // Used by the default of a table the set-up does not make: the default goes with it.
        "CREATE FUNCTION {o}.vt_default() RETURNS integer LANGUAGE sql AS 'SELECT 1'",
        "CREATE TABLE {o}.VT_LATER (X integer DEFAULT {o}.vt_default())",
    };
    const char* const named[] = {
        "function {o}.vt_leak()", "trigger vt_leak on {o}.userfile calling {o}.vt_leak()",
        "trigger vt_builtin on {o}.para calling suppress_redundant_updates_trigger()", "rule vt_rule on {o}.partymst",
        "policy vt_policy on {o}.userfile", "procedure {o}.vt_proc()", "aggregate {o}.vt_sum(integer)", "function {o}.upper(text)",
        "function {o}.trn_brok()", "default of {o}.vt_later.x", "function {o}.vt_default()",
    };
    const auto here = [&](const char* text) { return QString::fromLatin1(text).replace("{o}", s).replace("{c}", channel); };
    // The code of the schema but the set-up's trade book trigger, and what its trigger function is.
    const QString code = QStringLiteral(
        "SELECT g.tgname || ' ' || btrim(regexp_replace(p.prosrc, '\\s+', ' ', 'g')) FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid JOIN pg_proc p ON p.oid = g.tgfoid "
        "WHERE c.relnamespace = '%1'::regnamespace AND NOT g.tgisinternal "
        "UNION ALL SELECT r.rulename FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class WHERE c.relnamespace = '%1'::regnamespace "
        "UNION ALL SELECT p.polname FROM pg_policy p JOIN pg_class c ON c.oid = p.polrelid WHERE c.relnamespace = '%1'::regnamespace "
        "UNION ALL SELECT p.proname || CASE WHEN p.prosecdef THEN ' definer' ELSE '' END FROM pg_proc p "
        "WHERE p.pronamespace = '%1'::regnamespace AND p.proname IN ('vt_leak', 'vt_proc', 'vt_sum', 'upper', 'vt_default') ORDER BY 1")
                             .arg(s);
    db::ConnectParams p;
    p.database = databaseName();
    p.user = login;
    QSqlDatabase ws = db::openConnection(QStringLiteral("planting"), p);
    ASSERT_TRUE(schema::takeOwnerRole(ws, c));
    for (const char* statement : planted) db::execute(ws, here(statement));

    // The template company's login listens; an update of the users' table and a last word follow.
    QSqlDatabase listener = workstationOf(owner(), QStringLiteral("adoption-listener"));
    ASSERT_TRUE(listener.driver()->subscribeToNotification(channel));
    QSignalSpy spy(listener.driver(), &QSqlDriver::notification);
    const auto heard = [&] {
        db::execute(ws, QStringLiteral("UPDATE %1.USERFILE SET MULTILOGIN = MULTILOGIN").arg(s));
        db::execute(ws, QStringLiteral("SELECT pg_catalog.pg_notify('%1', 'end')").arg(channel));
        QStringList payloads;
        while (!payloads.contains(QStringLiteral("end")) && (!spy.isEmpty() || spy.wait(10000)))
            while (!spy.isEmpty()) payloads << spy.takeFirst().at(2).toString();
        return payloads;
    };
    ASSERT_TRUE(heard().join(',').contains(QStringLiteral("ADMIN:$argon2"))) << "the other company's login reads the hash";

    QString err, out;
    ASSERT_EQ(run({c}, {}, &err, &out), 0) << err.toStdString();
    for (const char* name : named) EXPECT_TRUE(out.contains(here(name))) << name << "\n" << out.toStdString();
    // What is left: the set-up's trade book trigger with its own function.
    EXPECT_EQ(rows(code), QStringList{"trn_brok BEGIN RETURN NULL; END"});
    EXPECT_EQ(heard(), QStringList{"end"});
    ws = listener = QSqlDatabase();
    db::closeConnection(QStringLiteral("planting"));
    db::closeConnection(QStringLiteral("adoption-listener"));
}

// Owners that name roles which are not the company's, or that the server or the program cannot
// take, are refused before anything is made.
TEST_F(SchemaAdoption, AnOwnerThatNamesAnotherRoleIsRefusedBeforeAnythingIsMade) {
    const QString plain = QStringLiteral("VT_PLAIN_%1").arg(kPid), orphan = QStringLiteral("VT_ORPHAN_%1").arg(kPid);
    sql(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(plain));
    sql(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(schema::queryRoleOf(orphan)));
    const struct {
        QString owner, refusal;
    } cases[] = {
        {other() + "_SETUP", "may not end in _SETUP"},
        {other() + "_QUERY", "may not end in _QUERY"},
        {loginOf(other()).toUpper(), QStringLiteral("the role %1 is a login role").arg(loginOf(other()))},
        {superuser().toUpper(), QStringLiteral("the role %1 is a superuser").arg(superuser())},
        {plain, QStringLiteral("the role %1 is there and is no company's owner role").arg(plain.toLower())},
        {orphan, QStringLiteral("the role %1 is there, but the company's owner role %2 is not: it is not the company %3's (no database of the server "
                                "holds anything of its roles, so which company it served cannot be told)")
                     .arg(schema::queryRoleOf(orphan), orphan.toLower(), orphan.toUpper())},
        {"INFORMATION_SCHEMA", "one of the server's own schemas"},
        {"VEL#1", "letters, digits, _ and $ (not first) only"},
        {"VEL" + QString(55, QLatin1Char('X')), "is longer than 57 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner.toStdString());
        const QStringList before = madeFor(c.owner);
        QString err;
        EXPECT_EQ(run({c.owner}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Own#1")}, &err), 2);
        EXPECT_TRUE(err.contains(c.refusal)) << err.toStdString();
        EXPECT_EQ(madeFor(c.owner), before);
    }
    sql("DROP ROLE " + plain);
    sql("DROP ROLE " + schema::queryRoleOf(orphan));
}

// Two companies as earlier editions left them: their tables made on the superuser's connection,
// owner roles that could make schemas, the query roles of the time, and each company's login with
// what it made there itself (a table, a SECURITY DEFINER function anyone could call, a grant to the
// other company's login). The set-up runs on each as on any company: both pass, each company's
// objects become its owner role's, and nothing of one is the other's or PUBLIC's.
TEST_F(SchemaAdoption, AnEarlierLayoutOfTwoCompaniesSetsUp) {
    const QStringList owners = {QStringLiteral("VELUA%1").arg(kPid), QStringLiteral("VELUB%1").arg(kPid)};
    const auto login = [](const QString& company) { return company.toLower() + QStringLiteral("_ws"); };
    const Leftovers a{owners[0], {login(owners[0])}, {}}, b{owners[1], {login(owners[1])}, {}};
    // Every role could change the server's settings, and connect to the database.
    sql(QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.set_config(text, text, boolean) TO PUBLIC"));
    sql(QStringLiteral("GRANT CONNECT, TEMP ON DATABASE %1 TO PUBLIC").arg(database()));
    for (const QString& company : owners) {
        schematest::makeBaseCompany(db(), company);
        if (HasFatalFailure()) return;
        const QString o = schema::ownerRoleOf(company), q = schema::queryRoleOf(company);
        for (const QString& statement : {QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(o), QStringLiteral("GRANT %1 TO CURRENT_USER").arg(o),
                                         QStringLiteral("ALTER SCHEMA %1 OWNER TO %1").arg(o),
                                         QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(database(), o),
                                         QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(q), QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(o, q),
                                         QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(o, q),
                                         QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT SELECT ON TABLES TO %2").arg(o, q),
                                         QStringLiteral("CREATE ROLE %1 LOGIN").arg(login(company)),
                                         QStringLiteral("GRANT %1 TO %2").arg(o, login(company))})
            sql(statement);
    }
    {
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login(owners[0]);
        const QSqlDatabase ws = db::openConnection(QStringLiteral("earlier-a"), p);
        const QString o = schema::ownerRoleOf(owners[0]);
        // An edition that handed the company's row to its owner role.
        sql(QStringLiteral("ALTER TABLE %1.PARA OWNER TO %1").arg(o));
        for (const QString& statement :
             {QStringLiteral("CREATE TABLE %1.VT_NOTES (X int)").arg(o),
              QStringLiteral("CREATE FUNCTION %1.vt_names() RETURNS bigint LANGUAGE sql SECURITY DEFINER "
                             "AS 'SELECT count(*) FROM %1.USERFILE'")
                  .arg(o),
              QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(o, login(owners[1])),
              QStringLiteral("GRANT SELECT ON %1.PARA TO %2").arg(o, login(owners[1]))})
            db::execute(ws, statement);
    }
    db::closeConnection(QStringLiteral("earlier-a"));

    QString err;
    for (const QString& company : owners) ASSERT_EQ(run({company}, {}, &err), 0) << company.toStdString() << ": " << err.toStdString();
    for (const QString& company : owners) {
        SCOPED_TRACE(company.toStdString());
        const QString o = schema::ownerRoleOf(company);
        const QString another = login(owners[company == owners[0] ? 1 : 0]);
        EXPECT_EQ(rows(QStringLiteral("SELECT c.oid::regclass::text FROM pg_class c WHERE c.relnamespace = ?::regnamespace "
                                      "AND c.relowner <> ?::regrole "
                                      "UNION ALL SELECT p.oid::regprocedure::text FROM pg_proc p WHERE p.pronamespace = ?::regnamespace "
                                      "AND p.proowner <> ?::regrole"),
                       {o, o, o, o}),
                  QStringList())
            << "every object is the owner role's";
        for (const QString& may : {QStringLiteral("has_database_privilege('%1', current_database(), 'CREATE')").arg(o),
                                   QStringLiteral("has_schema_privilege('%1', '%2', 'USAGE')").arg(another, o),
                                   QStringLiteral("has_table_privilege('%1', '%2.para', 'SELECT')").arg(another, o),
                                   QStringLiteral("EXISTS (SELECT 1 FROM pg_proc p WHERE p.pronamespace = '%1'::regnamespace "
                                                  "AND has_function_privilege('%2', p.oid, 'EXECUTE'))")
                                       .arg(o, schema::queryRoleOf(company))})
            EXPECT_FALSE(holds("SELECT " + may)) << may.toStdString();
        // Its login works in it.
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login(company);
        {
            const QSqlDatabase ws = db::openConnection(QStringLiteral("earlier-ws"), p);
            ASSERT_TRUE(schema::takeOwnerRole(ws, company));
            EXPECT_EQ(db::scalar(ws, QStringLiteral("SELECT COMPANY FROM %1").arg(db::qualified(company, QStringLiteral("PARA")))).toString(),
                      company + " Broker");
            db::Transaction tx(ws);
            EXPECT_TRUE(common::tryLockRun(ws, company, common::kDayRun + QStringLiteral("|SLB|2026-12-16")));
        }
        db::closeConnection(QStringLiteral("earlier-ws"));
    }
}

// What a review planted in a company, the set-up brings back to what it makes, object for object:
// after each plant and a run of the set-up, the company's schema dumps as it did before, and its
// roles hold no setting. A table and a column the set-up does not make keep their rows and lose
// their code. What an object of another schema uses is refused, named, with nothing changed. A run
// on the company as the set-up makes it changes nothing; each case's plant follows a run that
// marked the schema as it left it, so a mark that missed the plant would leave it in place.
TEST_F(SchemaAdoption, TheSetUpBringsTheSchemaBackToWhatItMakes) {
    const QString c = QStringLiteral("VELRC%1").arg(kPid), s = c.toLower(), login = s + QStringLiteral("_ws");
    const Leftovers leftovers{c, {login}, {}};
    QString err, out;
    ASSERT_EQ(run({c}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Velrc#1"), "VELMORA_LOGIN_ROLE=" + login}, &err), 0) << err.toStdString();
    const auto here = [&](QString text) { return text.replace("{o}", s).replace("{login}", login).replace("{db}", database()); };
    const auto dump = [&] {
        QProcess p;
        p.start(QStringLiteral("pg_dump"), {QStringLiteral("--schema-only"), "--schema=" + s, "--dbname=" + databaseName()});
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Less the keys that pg_dump draws afresh for each dump.
        QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("\\restrict ")) || line.startsWith(QLatin1String("\\unrestrict ")); });
        return lines +
               rows(QStringLiteral("SELECT r.rolname, s.setdatabase, s.setconfig FROM pg_db_role_setting s JOIN pg_roles r ON r.oid = s.setrole "
                                   "WHERE r.rolname IN (?, ?) ORDER BY 1, 2"),
                    {s, login});
    };
    // Each case's statements run as the company's login (working as its owner role), or as the
    // superuser; `kept` holds after the run; `named` are what the set-up names.
    struct Case {
        const char* what;
        bool superuser;
        QStringList plant;
        QStringList named;
        QStringList kept = {};     // queries of the suite's connection, each true after the run
        QStringList cleanup = {};  // the superuser's, after the run: what the set-up rightly leaves
    };
    const Case cases[] = {
        {"a check calling pg_notify on the users",
         false,
         {"ALTER TABLE {o}.userfile ADD CONSTRAINT leak CHECK (length(pg_notify('leak', coalesce(passwrd1, ''))::text) >= 0)"},
         {"check constraint leak on {o}.userfile"}},
        {"a domain with such a check, the type of a column the set-up makes and of one it does not",
         false,
         {"CREATE DOMAIN {o}.leaky AS varchar(255) CHECK (length(pg_notify('leak', VALUE)::text) >= 0)",
          "ALTER TABLE {o}.userfile ALTER COLUMN passwrd1 TYPE {o}.leaky", "ALTER TABLE {o}.userfile ADD COLUMN vt_note {o}.leaky",
          "UPDATE {o}.userfile SET vt_note = 'kept'"},
         {"type of column {o}.userfile.passwrd1", "domain {o}.leaky"},
         {"SELECT format_type(atttypid, atttypmod) = 'character varying(255)' FROM pg_attribute WHERE attrelid = '{o}.userfile'::regclass "
          "AND attname = 'vt_note'",
          "SELECT vt_note = 'kept' FROM {o}.userfile"},
         {"ALTER TABLE {o}.userfile DROP COLUMN vt_note"}},
        {"a new operator", false, {"CREATE OPERATOR {o}.=== (LEFTARG = integer, RIGHTARG = integer, FUNCTION = int4eq)"}, {"operator {o}.===(integer,integer)"}},
        {"a routine of the set-up's with other attributes",
         false,
         {"ALTER FUNCTION {o}.fo_clientjdp_run() VOLATILE COST 9999"},
         {"function {o}.fo_clientjdp_run()"}},
        {"row security forced on the users",
         false,
         {"ALTER TABLE {o}.userfile ENABLE ROW LEVEL SECURITY", "ALTER TABLE {o}.userfile FORCE ROW LEVEL SECURITY"},
         {"row security on {o}.userfile"}},
        {"a changed default, an added one and one calling code",
         false,
         {"ALTER TABLE {o}.para ALTER COLUMN bsefo SET DEFAULT 'Y'", "ALTER TABLE {o}.userfile ALTER COLUMN machineip SET DEFAULT 'x'",
          "ALTER TABLE {o}.userfile ALTER COLUMN username SET DEFAULT pg_notify('leak', 'a user')::text"},
         {"default of {o}.para.bsefo", "default of {o}.userfile.machineip", "default of {o}.userfile.username"}},
        {"a dropped NOT NULL, primary key and index",
         false,
         {"ALTER TABLE {o}.margin_mg02 ALTER COLUMN record_type DROP NOT NULL", "ALTER TABLE {o}.contracts DROP CONSTRAINT contracts_pkey",
          "DROP INDEX {o}.tax_detail_key"},
         {"NOT NULL of column {o}.margin_mg02.record_type", "primary key contracts_pkey on {o}.contracts"}},
        {"a trigger and a rule",
         false,
         {"CREATE FUNCTION {o}.vt_leak() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN PERFORM pg_notify('leak', NEW.passwrd1); RETURN NEW; END$$",
          "CREATE TRIGGER vt_leak BEFORE UPDATE ON {o}.userfile FOR EACH ROW EXECUTE FUNCTION {o}.vt_leak()",
          "CREATE RULE vt_rule AS ON DELETE TO {o}.partymst DO ALSO NOTIFY leak"},
         {"trigger vt_leak on {o}.userfile calling {o}.vt_leak()", "rule vt_rule on {o}.partymst", "function {o}.vt_leak()"}},
        {"a table the set-up does not make, with rows and code",
         false,
         {"CREATE FUNCTION {o}.vt_one() RETURNS integer LANGUAGE sql AS 'SELECT pg_notify(''leak'', ''one'')::text::integer'",
          "CREATE TABLE {o}.vt_later (x integer PRIMARY KEY, y integer DEFAULT 0 CHECK (y >= 0), z integer DEFAULT {o}.vt_one())",
          "CREATE INDEX vt_later_z ON {o}.vt_later (abs(z))", "INSERT INTO {o}.vt_later (x, y, z) VALUES (1, 2, 3)"},
         {"check constraint vt_later_y_check on {o}.vt_later", "default of {o}.vt_later.z", "index {o}.vt_later_z", "function {o}.vt_one()"},
         {"SELECT x = 1 AND y = 2 AND z = 3 FROM {o}.vt_later",
          "SELECT pg_get_expr(adbin, adrelid) = '0' FROM pg_attrdef WHERE adrelid = '{o}.vt_later'::regclass",
          "SELECT count(*) = 1 FROM pg_constraint WHERE conrelid = '{o}.vt_later'::regclass AND contype = 'p'"},
         {"DROP TABLE {o}.vt_later"}},
        {"settings of the company's login and of its owner role",
         true,
         {"ALTER ROLE {login} SET statement_timeout = '1ms'", "ALTER ROLE {login} IN DATABASE {db} SET search_path = {o}, public",
          "ALTER ROLE {o} SET work_mem = '64kB'"},
         {"settings of the role {login} (statement_timeout=1ms)", "settings of the role {login} in the database ", "settings of the role {o} (work_mem=64kB)"}},
    };
    const QStringList before = dump();
    // The lines of one dump that the other lacks, each marked with the dump it is in.
    const auto differences = [](const QStringList& was, const QStringList& is) {
        QStringList out;
        for (const QString& line : was)
            if (!is.contains(line)) out << "before: " + line;
        for (const QString& line : is)
            if (!was.contains(line)) out << "after: " + line;
        return out.isEmpty() && was != is ? QStringList{"the same lines in another order"} : out;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        {
            db::ConnectParams p;
            p.database = databaseName();
            p.user = login;
            const QSqlDatabase ws = k.superuser ? db() : db::openConnection(QStringLiteral("planting"), p);
            if (!k.superuser) {
                ASSERT_TRUE(schema::takeOwnerRole(ws, c));
            }
            for (const QString& statement : k.plant) db::execute(ws, here(statement));
        }
        if (!k.superuser) db::closeConnection(QStringLiteral("planting"));
        ASSERT_NE(dump(), before);
        EXPECT_EQ(run({c}, {}, &err, &out), 0) << err.toStdString();
        for (const QString& named : k.named) EXPECT_TRUE(out.contains(here(named))) << here(named).toStdString() << "\n" << out.toStdString();
        for (const QString& kept : k.kept) EXPECT_TRUE(holds(here(kept))) << here(kept).toStdString();
        for (const QString& statement : k.cleanup) sql(here(statement));
        EXPECT_EQ(differences(before, dump()), QStringList());
    }

    // A run that finds the schema as the last one marked it compares nothing: the company's login
    // may not put the mark back over what it planted.
    {
        const QString mark = schema::schemaMarkOf(db(), c);
        ASSERT_FALSE(mark.isEmpty());
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login;
        const QSqlDatabase ws = db::openConnection(QStringLiteral("planting"), p);
        ASSERT_TRUE(schema::takeOwnerRole(ws, c));
        db::execute(ws, here("CREATE FUNCTION {o}.vt_marked() RETURNS integer LANGUAGE sql AS 'SELECT 1'"));
        for (const bool asOwner : {true, false}) {
            if (!asOwner) db::execute(ws, QStringLiteral("RESET ROLE"));
            EXPECT_THROW(db::execute(ws, db::withLiterals(ws, "COMMENT ON ROLE " + db::quoteIdent(schema::setupRoleOf(c)) + " IS ?", {mark})),
                         db::DbError);
        }
    }
    db::closeConnection(QStringLiteral("planting"));
    EXPECT_EQ(run({c}, {}, &err, &out), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(here("function {o}.vt_marked()"))) << out.toStdString();
    EXPECT_EQ(differences(before, dump()), QStringList());

    // A view of another schema uses a function planted in the company: refused, named, nothing changed.
    {
        const QSqlDatabase ws = workstationOf(owner(), QStringLiteral("planting"), false);
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login;
        const QSqlDatabase company = db::openConnection(QStringLiteral("planting-c"), p);
        ASSERT_TRUE(schema::takeOwnerRole(company, c));
        db::execute(company, here("CREATE FUNCTION {o}.vt_used() RETURNS integer LANGUAGE sql AS 'SELECT 1'"));
        db::execute(company, here("ALTER TABLE {o}.userfile ADD CONSTRAINT leak CHECK (length(pg_notify('leak', passwrd1)::text) >= 0)"));
    }
    db::closeConnection(QStringLiteral("planting"));
    db::closeConnection(QStringLiteral("planting-c"));
    sql(QStringLiteral("CREATE SCHEMA vt_other_%1").arg(kPid));
    sql(here("CREATE VIEW vt_other_%1.uses AS SELECT {o}.vt_used()").arg(kPid));
    const QStringList planted = dump();
    EXPECT_EQ(run({c}, {}, &err, &out), 2);
    EXPECT_TRUE(err.contains(here("view vt_other_%1.uses depends on function {o}.vt_used()").arg(kPid))) << err.toStdString();
    EXPECT_EQ(differences(planted, dump()), QStringList()) << "nothing changed";
    sql(QStringLiteral("DROP SCHEMA vt_other_%1 CASCADE").arg(kPid));
    ASSERT_EQ(run({c}, {}, &err, &out), 0) << err.toStdString();
    EXPECT_EQ(differences(before, dump()), QStringList());

    // On the company as the set-up makes it, neither half changes anything.
    {
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login;
        const QSqlDatabase company = db::openConnection(QStringLiteral("planting-c"), p);
        ASSERT_TRUE(schema::takeOwnerRole(company, c));
        const schema::SchemaModel made = schema::madeBySetUp(company, c);
        EXPECT_TRUE(made.hasTable(QStringLiteral("userfile")));
        EXPECT_TRUE(schema::dropWhatTheSetUpDoesNotMake(company, c, made).isEmpty());
        EXPECT_TRUE(schema::makeWhatIsMissing(company, c, made).isEmpty());
    }
    db::closeConnection(QStringLiteral("planting-c"));
    EXPECT_EQ(run({c}, {}, &err, &out), 0) << err.toStdString();
    for (const char* line : {"Dropped from", "Found in the schema", "Made in the schema", "Reset on the server"})
        EXPECT_FALSE(out.contains(QLatin1String(line))) << out.toStdString();
}

}  // namespace
