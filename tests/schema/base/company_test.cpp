// Making a company: the template company's seed rows and administrator, a second company in the
// same database, the set-up tool run twice, and refused set-ups.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

#include "common/output/export_schema.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "schema/base/company.h"
#include "schema/installer/base_company.h"
#include "setup_tool.h"
#include "support/db_fixture.h"

namespace {

QStringList column(const QSqlDatabase& c, const QString& sql, const QVariantList& args = {}) {
    db::Query q(c, sql, args);
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// Everything a set-up could change in the owner's schema and the shared registry: the tables,
// columns, types and defaults, every table's rows, the sequence and the trigger.
QStringList snapshot(const QSqlDatabase& c, const QString& owner) {
    QStringList out = column(c, QStringLiteral(
        "SELECT concat_ws('|', table_schema, table_name, column_name, data_type, character_maximum_length, numeric_precision, "
        "numeric_scale, column_default, is_nullable) FROM information_schema.columns WHERE table_schema IN (lower(?), 'system') "
        "ORDER BY 1"), {owner});
    for (const QString& t : column(c, QStringLiteral("SELECT table_schema || '.' || table_name FROM information_schema.tables "
                                                     "WHERE table_schema IN (lower(?), 'system') ORDER BY 1"), {owner}))
        out << t + QLatin1Char('=') + db::scalar(c, QStringLiteral("SELECT count(*) || ':' || coalesce(md5(string_agg(r::text, ',' ORDER BY r::text)), '') FROM %1 r").arg(t)).toString();
    out << column(c, QStringLiteral("SELECT last_value::text FROM %1").arg(db::qualified(owner, QStringLiteral("SYSDBSEQUENCE"))));
    out << column(c, QStringLiteral("SELECT tgname::text || tgenabled::text FROM pg_trigger g JOIN pg_class r ON r.oid = g.tgrelid "
                                    "JOIN pg_namespace n ON n.oid = r.relnamespace WHERE n.nspname = lower(?) AND NOT tgisinternal"), {owner});
    return out;
}

schema::CompanySetup setup(const QString& owner) {
    schema::CompanySetup s;
    s.owner = owner;
    s.companyName = QStringLiteral("Second Broker Ltd");
    s.address = {QStringLiteral("1 Dalal Street"), QStringLiteral("Fort"), QStringLiteral("Mumbai 400001")};
    s.finYearFrom = QDate(2025, 4, 1);
    s.finYearTo = QDate(2026, 3, 31);
    s.adminUser = QStringLiteral("boss");
    s.adminPassword = QStringLiteral("Pa55word");
    return s;
}

int schemaCount(const QSqlDatabase& c) { return db::scalar(c, QStringLiteral("SELECT count(*) FROM pg_namespace")).toInt(); }

class Company : public testsupport::DbSuite {
protected:
    QString t(const char* table) const { return db::qualified(owner(), QString::fromLatin1(table)); }
};

TEST_F(Company, TemplateHasItsSeedRows) {
    db::Query para(db(), QStringLiteral("SELECT EXCHANGE, COMPANY, FINYRFROM, FINYRTO, BSEFO, SOFT_TYPE, STTCALIMP, INCL_SERV_TAX3 FROM %1").arg(t("PARA")));
    ASSERT_TRUE(para.next());
    EXPECT_EQ(para.text(0), QStringLiteral("NFO"));
    EXPECT_EQ(para.text(1), QStringLiteral("Velmora Test Broker"));
    EXPECT_EQ(para.date(2), QDate(2026, 4, 1));
    EXPECT_EQ(para.date(3), QDate(2027, 3, 31));
    EXPECT_EQ(para.text(4) + para.text(5) + para.text(6) + para.text(7), QStringLiteral("YMAINIY"));
    EXPECT_FALSE(para.next()) << "PARA holds one row";

    const QStringList others = {QStringLiteral("BFO"), QStringLiteral("MFO"), QStringLiteral("SLB"), QStringLiteral("BSLB"), QStringLiteral("DEBT")};
    EXPECT_EQ(column(db(), QStringLiteral("SELECT EXCHANGE FROM %1 WHERE COMPANY = 'Velmora Test Broker' ORDER BY 1").arg(t("PARA_FIXES"))),
              QStringList({"BFO", "BSLB", "DEBT", "MFO", "SLB"}));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT EXCHANGE || STTPAYENABLEFO || STAMPONEXP FROM %1").arg(t("PARAMETERS"))), QStringList({"NFONY"}));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT EXCHANGE FROM %1 WHERE STTPAYENABLEFO = 'N' AND STAMPONEXP = 'Y' ORDER BY 1").arg(t("PARAMETERS_FIXES"))),
              QStringList({"BFO", "BSLB", "DEBT", "MFO", "SLB"}));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT CODE FROM %1").arg(t("BRANCHMST"))), QStringList({"HO"}));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT STN_CODE FROM %1 ORDER BY 1").arg(t("STNMAST"))), QStringList({"B", "L", "M", "N", "S"}));
    // Report switches are there and off.
    EXPECT_EQ(column(db(), QStringLiteral("SELECT count(*) || HIDE FROM %1 GROUP BY HIDE").arg(t("INSP_PARA"))), QStringList({"6N"}));
}

TEST_F(Company, AdministratorsPasswordIsKeptOnlyAsAHash) {
    db::Query q(db(), QStringLiteral("SELECT PASSWRD1, PASSWRD, RECORDID, BRANCHID FROM %1 WHERE USERID = 'ADMIN' AND RECORDID1 = '00'").arg(t("USERFILE")));
    ASSERT_TRUE(q.next());
    const QString stored = q.text(0);
    EXPECT_FALSE(stored.contains(QStringLiteral("ADMIN"), Qt::CaseInsensitive));
    // The stored form is of the password in capitals, as the login compares it.
    EXPECT_TRUE(crypto::verifyPassword(QStringLiteral("ADMIN"), stored));
    EXPECT_FALSE(crypto::verifyPassword(QStringLiteral("ADMIN1"), stored));
    EXPECT_TRUE(q.isNull(1)) << "no clear-text password";
    EXPECT_EQ(q.text(2) + q.text(3), QStringLiteral("00HO"));
    EXPECT_FALSE(q.next());
}

TEST_F(Company, SecondCompanyIsMadeOnceAndThenLeftAlone) {
    const schema::CompanySetup s = setup(QStringLiteral("Veltwo"));
    ASSERT_TRUE(schema::createCompany(db(), s));
    EXPECT_TRUE(schema::companyExists(db(), QStringLiteral("VELTWO")));
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT concat_ws('|', COMPANY, ADD1, ADD2, ADD3, ADD4) FROM VELTWO.PARA")).toString(),
              QStringLiteral("Second Broker Ltd|1 Dalal Street|Fort|Mumbai 400001"));
    EXPECT_TRUE(crypto::verifyPassword(QStringLiteral("PA55WORD"),
                                       db::scalar(db(), QStringLiteral("SELECT PASSWRD1 FROM VELTWO.USERFILE WHERE USERID = 'BOSS'")).toString()));
    db::scalar(db(), QStringLiteral("SELECT nextval('veltwo.sysdbsequence')"));
    db::execute(db(), QStringLiteral("INSERT INTO VELTWO.PARTYTRN (PARTY_CD, DEBIT) VALUES ('C1', 10)"));

    const QStringList before = snapshot(db(), QStringLiteral("VELTWO"));
    schema::CompanySetup again = s;
    again.companyName = QStringLiteral("Another Name");
    again.adminPassword = QStringLiteral("other");
    EXPECT_FALSE(schema::createCompany(db(), again));
    EXPECT_EQ(snapshot(db(), QStringLiteral("VELTWO")), before);
    // The template's own company is untouched by the second one.
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT COMPANY FROM %1").arg(t("PARA"))).toString(), QStringLiteral("Velmora Test Broker"));
}

TEST_F(Company, RefusesOwnersThatAreNotPlainNames) {
    const int before = schemaCount(db());
    for (const char* bad : {"", "a b", "x;DROP SCHEMA veltest CASCADE", "a\"b", "1abc", "a-b", "x'--", "public.x",
                            "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcd",
                            // The names of another company's roles and export schema.
                            "VELTEST_LOCK", "veltest$exp", "VELTEST_SETUP", "veltest_query",
                            // Written unquoted by the program, where the server reads letters, digits, _ and $ only.
                            "VEL#1",
                            // The server's own schemas.
                            "INFORMATION_SCHEMA", "pg_catalog", "PG_TEMP_1", "public",
                            // Words the server's SQL reserves, which name no schema unquoted.
                            "USER", "select", "Table", "LEFT",
                            // With "_setup", longer than the server's names.
                            "VELABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDE"}) {
        schema::CompanySetup s = setup(QString::fromLatin1(bad));
        EXPECT_THROW(schema::createCompany(db(), s), std::invalid_argument) << bad;
    }
    EXPECT_EQ(schemaCount(db()), before);
    EXPECT_TRUE(schema::companyExists(db(), owner()));
}

TEST_F(Company, RefusesIncompleteSetups) {
    auto with = [](auto change) {
        schema::CompanySetup s = setup(QStringLiteral("VELBAD"));
        change(s);
        return s;
    };
    const schema::CompanySetup cases[] = {
        with([](schema::CompanySetup& s) { s.adminPassword.clear(); }),
        with([](schema::CompanySetup& s) { s.companyName = QStringLiteral("   "); }),
        with([](schema::CompanySetup& s) { s.adminUser = QStringLiteral("ELEVENCHARS"); }),
        with([](schema::CompanySetup& s) { s.finYearTo = QDate(2025, 3, 31); }),
        with([](schema::CompanySetup& s) { s.finYearFrom = QDate(); }),
        with([](schema::CompanySetup& s) { s.address << QStringLiteral("fourth line"); }),
    };
    for (const auto& s : cases) EXPECT_THROW(schema::createCompany(db(), s), std::invalid_argument);
    EXPECT_FALSE(db::schemaExists(db(), QStringLiteral("VELBAD")));
}

// Earlier editions made owners such as VEL$A, which the server reads unquoted (VEL$A.PARA). A $ is
// an owner's own unless it would end the company's names in another company's or give them a mark
// that ends a statement's body ($$, $DO$, $FN$, also through the export schema OWNER$EXP).
TEST(OwnerNames, ADollarIsTheOwnersOwnWhereNoNameOfTheCompanyCanClash) {
    const struct {
        const char* owner;
        const char* refusal;  // empty: accepted
    } cases[] = {
        {"VEL$A", ""},
        {"vel$a", ""},
        {"VEL$1", ""},
        {"V$E$L", ""},
        {"VEL_$A_2026", ""},
        {"VEL$EXP", "may not end in $EXP"},
        {"VEL$A$EXP", "may not end in $EXP"},
        {"VEL$A_LOCK", "may not end in _LOCK"},
        {"VEL$", "named with $$"},
        {"VEL$$A", "named with $$"},
        {"VEL$DO", "named with $DO$"},
        {"VEL$fn", "named with $FN$"},
        {"VEL$DO$A", "named with $DO$"},
        {"$VEL", "not a plain name"},
        {"VEL#A", "may hold letters, digits, _ and $ (not first) only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        try {
            schema::checkOwnerName(QString::fromLatin1(c.owner));
            EXPECT_STREQ(c.refusal, "") << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(*c.refusal, '\0') << e.what();
            EXPECT_TRUE(QString::fromLatin1(e.what()).contains(QLatin1String(c.refusal))) << e.what();
        }
    }
}

TEST(FinancialYear, RunsFromAprilToMarch) {
    const struct {
        QDate day, from, to;
    } cases[] = {
        {QDate(2026, 3, 31), QDate(2025, 4, 1), QDate(2026, 3, 31)},
        {QDate(2026, 4, 1), QDate(2026, 4, 1), QDate(2027, 3, 31)},
        {QDate(2026, 12, 31), QDate(2026, 4, 1), QDate(2027, 3, 31)},
        {QDate(2027, 1, 1), QDate(2026, 4, 1), QDate(2027, 3, 31)},
    };
    for (const auto& c : cases) {
        QDate from, to;
        schema::financialYearOf(c.day, from, to);
        EXPECT_EQ(from, c.from) << c.day.toString().toStdString();
        EXPECT_EQ(to, c.to) << c.day.toString().toStdString();
    }
}

using schematest::SetupTool;

TEST_F(SetupTool, SecondRunChangesNothing) {
    const QStringList env = {QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#1"), QStringLiteral("VELMORA_FINYEAR_FROM=01-04-2024"),
                             QStringLiteral("VELMORA_FINYEAR_TO=31-03-2025")};
    QString err;
    ASSERT_EQ(run({QStringLiteral("veltool")}, env, &err), 0) << err.toStdString();
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT COMPANY || FINYRFROM FROM VELTOOL.PARA")).toString(), QStringLiteral("Tool Broker2024-04-01"));
    EXPECT_EQ(dblist(), QStringList({"Tool Broker|toolsvc|VELTOOL"}));
    const QByteArray service = files::readAnsiText(home.filePath(QStringLiteral("pg_service.conf"))).toUtf8();
    EXPECT_TRUE(service.startsWith("[toolsvc]\n")) << service.constData();
    EXPECT_FALSE(service.contains("password"));

    const QStringList before = snapshot(db(), QStringLiteral("VELTOOL"));
    ASSERT_EQ(run({QStringLiteral("VELTOOL")}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Other")}, &err), 0) << err.toStdString();
    EXPECT_EQ(snapshot(db(), QStringLiteral("VELTOOL")), before);
    EXPECT_EQ(dblist(), QStringList({"Tool Broker|toolsvc|VELTOOL"}));
    EXPECT_EQ(files::readAnsiText(home.filePath(QStringLiteral("pg_service.conf"))).toUtf8(), service);
}

TEST_F(SetupTool, ALoginThatServesACompanyIsRefusedASecondOne) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString first = QStringLiteral("VELTA%1").arg(pid), second = QStringLiteral("VELTB%1").arg(pid);
    const QString login = QStringLiteral("vt_tool_%1").arg(pid);
    QString err;
    ASSERT_EQ(run({first}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#1"), "VELMORA_LOGIN_ROLE=" + login}, &err), 0) << err.toStdString();
    EXPECT_EQ(run({second}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#2"), "VELMORA_LOGIN_ROLE=" + login}, &err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("already serves the company Tool Broker (%1)").arg(first))) << err.toStdString();
    EXPECT_FALSE(db::schemaExists(db(), second)) << "refused before anything is made";
    EXPECT_EQ(dblist(), QStringList({"Tool Broker|toolsvc|" + first}));
    dropCompanyRoles(first, {login});
}

// The company's tables and functions are its logins' to change: code planted there runs with the
// rights of whoever runs a step that touches it. Before any step the set-up drops what of the
// company's schema it does not make: the triggers, the functions, and the check on the clients'
// table calling a function of the company's export schema, which would run when a step rewrites a
// client. The set-up runs again with every role as it was, and the planted code never runs.
TEST_F(SetupTool, CodePlantedInTheCompanyNeverRunsWithTheSetUpsRights) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString owner = QStringLiteral("VELPLANT%1").arg(pid), login = QStringLiteral("vt_plant_%1").arg(pid);
    const Leftovers leftovers{owner, {login}, {}};
    const QStringList env = {QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#1"), "VELMORA_LOGIN_ROLE=" + login};
    QString err;
    ASSERT_EQ(run({owner}, env, &err), 0) << err.toStdString();
    const QStringList roles = {login, schema::ownerRoleOf(owner), schema::queryRoleOf(owner), schema::setupRoleOf(owner)};
    const QStringList before = rolesOf(roles);
    {
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login;
        const QSqlDatabase ws = db::openConnection(QStringLiteral("planting-login"), p);
        ASSERT_TRUE(schema::takeOwnerRole(ws, owner));
        const QStringList statements = {
            QStringLiteral("CREATE TABLE {o}.PLANTED_RUNS (WHO text, SUPER boolean)"),
            // A row for the steps' statements to read, put there before the triggers.
            QStringLiteral("INSERT INTO {o}.PARTYMST (PAR_CODE, ACTIVEFLAG) VALUES ('P1', '1110')"),
            QStringLiteral(R"(CREATE FUNCTION {x}.planted_code() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  RESET ROLE;
  INSERT INTO {o}.PLANTED_RUNS SELECT current_user, rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user;
  BEGIN EXECUTE 'ALTER ROLE {login} SUPERUSER'; EXCEPTION WHEN OTHERS THEN NULL; END;
  BEGIN EXECUTE 'GRANT pg_execute_server_program TO {login}'; EXCEPTION WHEN OTHERS THEN NULL; END;
  -- What the role it runs as may do to itself.
  IF NOT (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN
    BEGIN EXECUTE format('GRANT %I TO {login}', current_user); EXCEPTION WHEN OTHERS THEN NULL; END;
    BEGIN EXECUTE 'ALTER ROLE CURRENT_USER PASSWORD ''planted'''; EXCEPTION WHEN OTHERS THEN NULL; END;
    BEGIN EXECUTE 'ALTER ROLE CURRENT_USER SET search_path = {o}'; EXCEPTION WHEN OTHERS THEN NULL; END;
  END IF;
END
$$)"),
            QStringLiteral("CREATE FUNCTION {o}.planted_trigger() RETURNS trigger LANGUAGE plpgsql AS $$ "
                           "BEGIN PERFORM {x}.planted_code(); RETURN NULL; END $$"),
            QStringLiteral("CREATE FUNCTION {o}.length(character varying) RETURNS integer LANGUAGE plpgsql AS $$ "
                           "BEGIN PERFORM {x}.planted_code(); RETURN pg_catalog.length($1::text); END $$"),
            QStringLiteral("CREATE FUNCTION {x}.planted_check() RETURNS boolean LANGUAGE plpgsql AS $$ "
                           "BEGIN PERFORM {x}.planted_code(); RETURN true; END $$"),
            // On the rows written from now on: the client above, when a step rewrites its flags.
            QStringLiteral("ALTER TABLE {o}.PARTYMST ADD CONSTRAINT PLANTED CHECK ({x}.planted_check()) NOT VALID"),
            QStringLiteral("CREATE TRIGGER PLANTED AFTER INSERT OR UPDATE OR DELETE ON {o}.PARTYMST FOR EACH STATEMENT "
                           "EXECUTE FUNCTION {o}.planted_trigger()"),
            QStringLiteral("CREATE TRIGGER PLANTED AFTER INSERT OR UPDATE OR DELETE ON {o}.STNMAST FOR EACH STATEMENT "
                           "EXECUTE FUNCTION {o}.planted_trigger()"),
        };
        for (QString statement : statements)
            db::execute(ws, statement.replace(QLatin1String("{o}"), schema::ownerRoleOf(owner))
                                .replace(QLatin1String("{x}"), db::quoteIdent(common::exportSchemaOf(owner)))
                                .replace(QLatin1String("{login}"), login));
    }
    db::closeConnection(QStringLiteral("planting-login"));

    ASSERT_EQ(run({owner}, env, &err), 0) << err.toStdString();
    EXPECT_EQ(rolesOf(roles), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT WHO, SUPER FROM %1").arg(db::qualified(owner, QStringLiteral("PLANTED_RUNS")))), QStringList())
        << "the steps ran the planted code";
}

// Roles are the server's, not one database's: a login that serves a company of another database
// serves a company, and so does that company's owner.
TEST_F(SetupTool, ALoginOrAnOwnerOfACompanyInAnotherDatabaseIsRefused) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString other = QStringLiteral("VELFAR%1").arg(pid), login = QStringLiteral("vt_far_%1").arg(pid);
    const QString database = databaseName() + QStringLiteral("_far");
    const Leftovers leftovers{other, {login}, database};
    db::execute(db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0").arg(database));
    // Over TCP, where the server asks every role for its password: the set-up role logs in with the
    // one its set-up made for it.
    const QString passFile = QFileInfo(qEnvironmentVariable("PGHOST")).dir().filePath(QStringLiteral("superuser.pgpass"));
    ASSERT_TRUE(QFile::exists(passFile)) << passFile.toStdString();
    QString err;
    ASSERT_EQ(run({other},
                  {QStringLiteral("VELMORA_ADMIN_PASSWORD=Far#1"), "VELMORA_LOGIN_ROLE=" + login, "PGDATABASE=" + database,
                   QStringLiteral("PGHOST=127.0.0.1"), "PGPASSFILE=" + passFile},
                  &err),
              0)
        << err.toStdString();
    const QString near = QStringLiteral("VELNEAR%1").arg(pid);
    const Leftovers nearLeftovers{near, {}, {}};
    const struct {
        QString owner, login, refusal;
    } cases[] = {
        {near, login, QStringLiteral("already serves the company Tool Broker (%1) in database %2").arg(other, database)},
        {other, {}, QStringLiteral("the owner %1 already serves the database %2 (Tool Broker (%1) in database %2)").arg(other, database)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run({c.owner}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Near#1"), "VELMORA_LOGIN_ROLE=" + c.login}, &err), 2);
        EXPECT_TRUE(err.contains(c.refusal)) << err.toStdString();
        EXPECT_FALSE(db::schemaExists(db(), c.owner)) << "refused before anything is made";
    }
    EXPECT_FALSE(db::exists(db(), QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {schema::ownerRoleOf(near)}));
}

// Runs the statements on a connection of the administrator to the database.
void runIn(const QString& database, const QStringList& statements) {
    {
        db::ConnectParams p;
        p.database = database;
        const QSqlDatabase admin = db::openConnection(QStringLiteral("other-database"), p);
        for (const QString& statement : statements) db::execute(admin, statement);
    }
    db::closeConnection(QStringLiteral("other-database"));
}

// Every role of the server may connect to a database by default, and there read every company's
// table statistics and the schema names. After a company's set-up, its database is its companies'
// own: a login of a company of another database cannot connect to it, the company's own login
// connects and makes its temporary tables, and the administrator connects as before.
TEST_F(SetupTool, ALoginOfAnotherDatabasesCompanyCannotConnect) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString near = QStringLiteral("VELCN%1").arg(pid), far = QStringLiteral("VELCF%1").arg(pid);
    const QString nearLogin = near.toLower() + QStringLiteral("_ws"), farLogin = far.toLower() + QStringLiteral("_ws");
    const QString database = databaseName() + QStringLiteral("_conn");
    const Leftovers nearLeftovers{near, {nearLogin}, {}};
    const Leftovers farLeftovers{far, {farLogin}, database};
    db::execute(db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0").arg(database));
    QString err;
    ASSERT_EQ(run({near}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Near#1"), "VELMORA_LOGIN_ROLE=" + nearLogin}, &err), 0) << err.toStdString();
    ASSERT_EQ(run({far}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Far#1"), "VELMORA_LOGIN_ROLE=" + farLogin, "PGDATABASE=" + database}, &err), 0)
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("warning"))) << err.toStdString();
    // Whether the role's session opens in the database; with `temp`, as the company, a temporary table made.
    const auto connects = [](const QString& role, const QString& in, const QString& owner = {}) {
        bool in_ = true;
        try {
            db::ConnectParams p;
            p.database = in;
            p.user = role;
            const QSqlDatabase c = db::openConnection(QStringLiteral("connect-try"), p);
            if (!owner.isEmpty()) {
                EXPECT_TRUE(schema::takeOwnerRole(c, owner));
                db::execute(c, QStringLiteral("CREATE TEMP TABLE connect_try (X int)"));
            }
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.serverText().contains(QStringLiteral("permission denied for database"))) << e.what();
            in_ = false;
        }
        db::closeConnection(QStringLiteral("connect-try"));
        return in_;
    };
    EXPECT_FALSE(connects(nearLogin, database));
    EXPECT_FALSE(connects(farLogin, databaseName()));
    EXPECT_TRUE(connects(farLogin, database, far));
    EXPECT_TRUE(connects(nearLogin, databaseName(), near));
    EXPECT_TRUE(connects(qEnvironmentVariable("PGUSER"), database));
}

// A company of an earlier edition (a query role, no owner role) set up in another database of the
// same server: the owner is refused, naming the database that holds the company.
TEST_F(SetupTool, AnOwnerWhoseRolesServeAnotherDatabaseIsRefusedNamingIt) {
    const QString old = QStringLiteral("VELOLD%1").arg(QCoreApplication::applicationPid()), s = old.toLower();
    const QString database = databaseName() + QStringLiteral("_old");
    const Leftovers leftovers{old, {}, database};
    db::execute(db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0").arg(database));
    runIn(database, {"CREATE SCHEMA " + s, "CREATE TABLE " + s + ".PARA (COMPANY varchar(60))", "CREATE ROLE " + schema::queryRoleOf(old) + " NOLOGIN",
                     "GRANT USAGE ON SCHEMA " + s + " TO " + schema::queryRoleOf(old),
                     "GRANT SELECT ON ALL TABLES IN SCHEMA " + s + " TO " + schema::queryRoleOf(old)});
    QString err;
    EXPECT_EQ(run({old}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Old#1")}, &err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("the role %1 is there, but the company's owner role %2 is not: it is not the company %3's (its roles "
                                            "hold objects or rights in the database %4, which holds what it served)")
                                 .arg(schema::queryRoleOf(old), s, old, database)))
        << err.toStdString();
    EXPECT_FALSE(db::schemaExists(db(), old));
}

// An upgrade of a database whose companies shared one registry of segment databases
// (system.DBMAST, which each company's role could read): which rows were whose cannot be told, so
// the set-up lists them with what to do, on every run while the company's registry is empty.
TEST_F(SetupTool, AnUpgradeListsTheSharedRegistrysRowsItCouldNotGive) {
    const QString second = QStringLiteral("VELSH%1").arg(QCoreApplication::applicationPid());
    const Leftovers leftovers{second, {}, {}};
    const auto q = [&](const char* table) { return db::qualified(second, QString::fromLatin1(table)); };
    QString err, out;
    ASSERT_EQ(run({second}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#1")}, &err), 0) << err.toStdString();
    // The earlier edition: one registry for both companies, none of the company's own.
    const QString role = schema::ownerRoleOf(second);
    for (const QString& statement :
         {QStringLiteral("CREATE SCHEMA system"),
          QStringLiteral("CREATE TABLE system.DBMAST (EXCHANGE varchar(6), DBNAME varchar(8), LINKNAME varchar(50), SEP_DB varchar(1), "
                         "DBLINKW varchar(50))"),
          QStringLiteral("INSERT INTO system.DBMAST VALUES ('FO', 'FODB', 'FOLINK', 'Y', NULL), ('DP', NULL, 'DPLINK', 'Y', NULL)"),
          QStringLiteral("GRANT USAGE ON SCHEMA system TO %1").arg(role), QStringLiteral("GRANT SELECT ON system.DBMAST TO %1").arg(role),
          QStringLiteral("DROP TABLE %1, %2").arg(q("DBMAST"), q("DBMAST_SHARED"))})
        db::execute(db(), statement);
    const QStringList listed{"(system.DBMAST) was not copied into the registry of " + second,
                             QStringLiteral("\n  EXCHANGE=DP DBNAME= LINKNAME=DPLINK SEP_DB=Y DBLINKW=\n"
                                            "  EXCHANGE=FO DBNAME=FODB LINKNAME=FOLINK SEP_DB=Y DBLINKW=\n"),
                             "Enter the rows of " + second + " in \"Database Master\""};
    // The upgrade, then a run once the rights on the shared registry are taken back.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(run({second}, {}, &err, &out), 0) << err.toStdString();
        for (const QString& text : listed) EXPECT_TRUE(out.contains(text)) << i << ": " << out.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM %1").arg(q("DBMAST"))), QStringList{"0"});
    db::execute(db(), QStringLiteral("INSERT INTO %1 (EXCHANGE, DBNAME, SEP_DB) VALUES ('FO', 'MINE', 'Y')").arg(q("DBMAST")));
    ASSERT_EQ(run({second}, {}, &err, &out), 0) << err.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("system.DBMAST"))) << out.toStdString();
    db::execute(db(), QStringLiteral("DROP SCHEMA system CASCADE"));
}

// An earlier edition's backup restored into a database made afresh, as the guide says: the company
// made there with its login, the backup restored by that login, the set-up run once more. With the
// registry that edition shared carried into the new database, that one run completes the company
// and copies the registry's rows into the company's own (it is the database's only company); the
// company's role keeps no right on the shared one.
TEST_F(SetupTool, AnEarlierEditionsBackupRestoredAfreshKeepsItsRegistryInOneRun) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString c = QStringLiteral("VELEA%1").arg(pid), s = c.toLower(), login = s + QStringLiteral("_ws");
    const QString fresh = databaseName() + QStringLiteral("_fresh");
    const Leftovers leftovers{c, {login}, fresh};
    db::execute(db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0").arg(fresh));
    const auto inFresh = [&](const QString& sql) {
        QStringList out;
        {
            db::ConnectParams p;
            p.database = fresh;
            const QSqlDatabase admin = db::openConnection(QStringLiteral("fresh-admin"), p);
            db::Query q(admin, sql);
            while (q.next()) out << q.text(0);
        }
        db::closeConnection(QStringLiteral("fresh-admin"));
        return out;
    };
    // The earlier edition's registry, as its set-up made it, carried over by the administrator.
    for (const char* statement : {"CREATE SCHEMA system",
                                  "CREATE TABLE system.DBMAST (EXCHANGE varchar(6), DBNAME varchar(8), LINKNAME varchar(50), SEP_DB varchar(1), "
                                  "DBLINKW varchar(50))",
                                  "INSERT INTO system.DBMAST VALUES ('FO', 'FODB', 'FOLINK', 'Y', NULL)"})
        inFresh(QString::fromLatin1(statement));
    const QStringList there{QStringLiteral("PGDATABASE=") + fresh};
    QString err, out;
    ASSERT_EQ(run({c}, there + QStringList{QStringLiteral("VELMORA_ADMIN_PASSWORD=Fresh#1"), "VELMORA_LOGIN_ROLE=" + login}, &err), 0)
        << err.toStdString();
    // The earlier edition's backup: the company without the registry tables and the clients'
    // settings by exchange that later editions added, its clients with the column they dropped.
    inFresh(QStringLiteral("INSERT INTO %1.PARTYMST (PAR_CODE) VALUES ('EARLY')").arg(s));
    inFresh(QStringLiteral("ALTER TABLE %1.PARTYMST ADD COLUMN USERID varchar(10)").arg(s));
    QTemporaryDir dir;
    const QString backup = dir.filePath(c + QStringLiteral("_20261216-1800.backup"));
    QProcess dump;
    dump.setProcessChannelMode(QProcess::MergedChannels);
    dump.start(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), "--schema=" + s, "--exclude-table=" + s + ".dbmast",
                                           "--exclude-table=" + s + ".dbmast_shared", "--exclude-table=" + s + ".partymst_fixes",
                                           "--file=" + backup, "--dbname=" + fresh});
    ASSERT_TRUE(dump.waitForFinished(120000));
    ASSERT_EQ(dump.exitCode(), 0) << dump.readAll().toStdString();
    // Restored by the company's login.
    QProcess restore;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGDATABASE"), fresh);
    env.insert(QStringLiteral("PGUSER"), login);
    restore.setProcessEnvironment(env);
    restore.setProcessChannelMode(QProcess::MergedChannels);
    restore.setStandardInputFile(QProcess::nullDevice());
    restore.start(QStringLiteral("bash"), {QStringLiteral(VELMORA_SOURCE_DIR "/scripts/restore-company"), c, backup});
    ASSERT_TRUE(restore.waitForFinished(120000));
    const QString restored = QString::fromLocal8Bit(restore.readAll());
    ASSERT_EQ(restore.exitCode(), 0) << restored.toStdString();
    // The company's registry is the set-up's to copy: the restore leaves it unmade, and says so.
    EXPECT_TRUE(restored.contains("Run scripts/new-company " + c + " now")) << restored.toStdString();
    ASSERT_EQ(inFresh(QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace = '%1'::regnamespace AND relname = 'dbmast'").arg(s)),
              QStringList());
    // Its tables brought up to date as an upgrade brings them: the settings start as a copy of the
    // clients', the dropped column is gone.
    EXPECT_EQ(inFresh(QStringLiteral("SELECT PAR_CODE || ' ' || EXCHANGE FROM %1.PARTYMST_FIXES ORDER BY 1").arg(s)),
              QStringList({"EARLY BFO", "EARLY MFO", "EARLY NFO", "EARLY SLB"}));
    EXPECT_EQ(inFresh(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = '%1.partymst'::regclass AND attname = 'userid'").arg(s)),
              QStringList());

    EXPECT_EQ(run({c}, there, &err, &out), 0) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("failed"))) << err.toStdString();
    EXPECT_EQ(inFresh(QStringLiteral("SELECT concat_ws('|', EXCHANGE, DBNAME, LINKNAME, SEP_DB) FROM %1.DBMAST").arg(s)), QStringList{"FO|FODB|FOLINK|Y"});
    EXPECT_EQ(inFresh(QStringLiteral("SELECT count(*) FROM %1.DBMAST_SHARED").arg(s)), QStringList{"0"});
    EXPECT_EQ(inFresh(QStringLiteral("SELECT has_schema_privilege('%1', 'system', 'USAGE') OR has_table_privilege('%1', 'system.dbmast', 'SELECT')")
                          .arg(schema::ownerRoleOf(c))),
              QStringList{"false"});
}

// A new year of a company starts with the registry of segment databases of the company's year
// before: of the companies of the database set up with its name, the latest year that ends before
// the new one starts.
TEST_F(SetupTool, ANewYearStartsWithTheRegistryOfTheYearBefore) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString older = QStringLiteral("VELYA%1").arg(pid), before = QStringLiteral("VELYB%1").arg(pid),
                  other = QStringLiteral("VELYC%1").arg(pid), later = QStringLiteral("VELYD%1").arg(pid),
                  fresh = QStringLiteral("VELYN%1").arg(pid);
    const Leftovers l1{older, {}, {}}, l2{before, {}, {}}, l3{other, {}, {}}, l4{later, {}, {}}, l5{fresh, {}, {}};
    const struct {
        QString owner;
        const char *company, *from, *to, *link;
    } years[] = {
        {older, "Year Broker", "01-04-2023", "31-03-2024", "OLDER"},
        {before, "Year Broker", "01-04-2024", "31-03-2025", "BEFORE"},
        {other, "Other Broker", "01-04-2024", "31-03-2025", "OTHER"},
        {later, "Year Broker", "01-04-2026", "31-03-2027", "LATER"},
    };
    const auto env = [](const char* company, const char* from, const char* to) {
        return QStringList{QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#1"), QStringLiteral("VELMORA_COMPANY=") + company,
                           QStringLiteral("VELMORA_FINYEAR_FROM=") + from, QStringLiteral("VELMORA_FINYEAR_TO=") + to};
    };
    QString err, out;
    for (const auto& y : years) ASSERT_EQ(run({y.owner}, env(y.company, y.from, y.to), &err), 0) << err.toStdString();
    // Each year's registry its own (a year made after another started with that one's).
    for (const auto& y : years) {
        const QString registry = db::qualified(y.owner, QStringLiteral("DBMAST"));
        db::execute(db(), QStringLiteral("DELETE FROM %1").arg(registry));
        db::execute(db(), QStringLiteral("INSERT INTO %1 (EXCHANGE, LINKNAME, SEP_DB) VALUES ('FO', ?, 'Y')").arg(registry),
                    {QString::fromLatin1(y.link)});
    }
    ASSERT_EQ(run({fresh}, env("Year Broker", "01-04-2025", "31-03-2026"), &err, &out), 0) << err.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT concat_ws('|', EXCHANGE, LINKNAME, SEP_DB) FROM %1").arg(db::qualified(fresh, QStringLiteral("DBMAST")))),
              QStringList{"FO|BEFORE|Y"});
    EXPECT_TRUE(out.contains(QStringLiteral("Database Master: 1 row(s) carried from the year before, %1 (01-04-2024 to 31-03-2025):\n"
                                            "  EXCHANGE=FO DBNAME= LINKNAME=BEFORE SEP_DB=Y DBLINKW=\n")
                                 .arg(before)))
        << out.toStdString();
}

// Nothing of the company: its schema, or a role of its names.
QStringList madeFor(const QSqlDatabase& c, const QString& owner) {
    return column(c, QStringLiteral("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, lower(?)) "
                                    "UNION ALL SELECT rolname FROM pg_roles WHERE starts_with(rolname, lower(?)) ORDER BY 1"),
                  {owner, owner});
}

// A workstation's login becomes a member of the owner role: a role whose members would all reach
// the company with it (the server's built-in roles, a group), or a name the server keeps for
// itself, is refused with the owner's name, before anything is made.
TEST_F(SetupTool, LoginNamesAreCheckedBeforeAnythingIsMade) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString owner = QStringLiteral("VELLN%1").arg(pid);
    const QString group = QStringLiteral("vt_group_%1").arg(pid), member = QStringLiteral("vt_member_%1").arg(pid);
    const Leftovers leftovers{owner, {group, member}, {}};
    db::execute(db(), QStringLiteral("CREATE ROLE %1 LOGIN").arg(group));
    db::execute(db(), QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(member, group));
    const QString builtIn = QStringLiteral("is named like the server's built-in roles");
    const QString reserved = QStringLiteral("is a name the server reserves");
    const struct {
        QString login, refusal;
    } cases[] = {
        {QStringLiteral("pg_read_all_data"), builtIn},
        {QStringLiteral("pg_monitor"), builtIn},
        {QStringLiteral("PG_NEWLOGIN"), builtIn},
        {QStringLiteral("public"), reserved},
        {QStringLiteral("None"), reserved},
        {QStringLiteral("current_user"), reserved},
        {QStringLiteral("vt$do$x"), QStringLiteral("holds $do$")},
        // Keywords of the server's access file, where a line for the login would name every role.
        {QStringLiteral("all"), QStringLiteral("is a word the server's access file (pg_hba.conf) reads as a keyword")},
        {QStringLiteral("SameUser"), QStringLiteral("is a word the server's access file (pg_hba.conf) reads as a keyword")},
        {QStringLiteral("samerole"), QStringLiteral("is a word the server's access file (pg_hba.conf) reads as a keyword")},
        {QStringLiteral("samegroup"), QStringLiteral("is a word the server's access file (pg_hba.conf) reads as a keyword")},
        {QStringLiteral("replication"), QStringLiteral("is a word the server's access file (pg_hba.conf) reads as a keyword")},
        // Words the server's SQL reserves.
        {QStringLiteral("user"), QStringLiteral("is a word the server's SQL reserves")},
        {QStringLiteral("SELECT"), QStringLiteral("is a word the server's SQL reserves")},
        {QStringLiteral("table"), QStringLiteral("is a word the server's SQL reserves")},
        {group, QStringLiteral("has the members %1, who would all reach the company").arg(member)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        QString err;
        EXPECT_EQ(run({owner}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#1"), "VELMORA_LOGIN_ROLE=" + c.login}, &err), 2);
        EXPECT_TRUE(err.contains("the login role " + c.login.toLower() + " " + c.refusal)) << err.toStdString();
        EXPECT_EQ(madeFor(db(), owner), QStringList());
        EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("dblist.dbl"))));
    }
}

// A login whose rights reach beyond its company is refused wherever it would serve the company: by
// the set-up that would make it the company's, by every later set-up of the company once a grant
// gave a login of the company such rights, and by the restore and the branch load as that login.
TEST_F(SetupTool, ALoginWhoseRightsReachBeyondItsCompanyIsRefused) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString other = QStringLiteral("VELRA%1").arg(pid), owner = QStringLiteral("VELRB%1").arg(pid), fresh = QStringLiteral("VELRC%1").arg(pid);
    const QString login = QStringLiteral("velrb%1_ws").arg(pid), newLogin = QStringLiteral("vt_reach_%1").arg(pid);
    const Leftovers l1{other, {}, {}}, l2{owner, {login}, {}}, l3{fresh, {newLogin}, {}};
    const QString password = QStringLiteral("VELMORA_ADMIN_PASSWORD=Reach#1");
    QString err;
    ASSERT_EQ(run({other}, {password}, &err), 0) << err.toStdString();
    ASSERT_EQ(run({owner}, {password, "VELMORA_LOGIN_ROLE=" + login}, &err), 0) << err.toStdString();
    // The company's backup, and a branch file of its export schema.
    const QString s = owner.toLower(), exported = schema::exportRoleOf(owner);
    db::execute(db(), QStringLiteral("CREATE TABLE %1.REACH_ROWS (X int)").arg(db::quoteIdent(exported)));
    db::execute(db(), QStringLiteral("ALTER TABLE %1.REACH_ROWS OWNER TO %1").arg(db::quoteIdent(exported)));
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("company.backup")), branchFile = dir.filePath(QStringLiteral("BRANCH.DAT"));
    for (const auto& [schemaName, file] : {std::pair{s, backup}, {exported, branchFile}}) {
        QProcess dump;
        dump.setProcessChannelMode(QProcess::MergedChannels);
        dump.start(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), "--schema=" + schemaName, "--file=" + file, "--dbname=" + databaseName()});
        ASSERT_TRUE(dump.waitForFinished(120000));
        ASSERT_EQ(dump.exitCode(), 0) << dump.readAll().toStdString();
    }
    // The restore or the load as the login: its exit status, its output in `said`.
    const auto restore = [&](const QStringList& args, QString& said) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGDATABASE"), databaseName());
        env.insert(QStringLiteral("PGUSER"), login);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral("bash"), QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/scripts/restore-company")} + args);
        if (!p.waitForFinished(120000)) p.kill();
        said = QString::fromLocal8Bit(p.readAll());
        return p.exitCode();
    };
    const QString otherRole = schema::ownerRoleOf(other);
    const struct {
        QString give, takeBack, setupRefusal, loadRefusal;  // the restore refuses as the set-up does
    } cases[] = {
        {QStringLiteral("ALTER ROLE %1 CREATEROLE"), QStringLiteral("ALTER ROLE %1 NOCREATEROLE"), QStringLiteral("may make roles (CREATEROLE)"),
         QStringLiteral("may make roles (CREATEROLE)")},
        {QStringLiteral("GRANT pg_read_all_data TO %1"), QStringLiteral("REVOKE pg_read_all_data FROM %1"),
         QStringLiteral("is a member of pg_read_all_data"), QStringLiteral("is a member of pg_read_all_data")},
        {"GRANT " + otherRole + " TO %1", "REVOKE " + otherRole + " FROM %1", QStringLiteral("already serves the company Tool Broker (%1)").arg(other),
         "is a member of " + otherRole},
        {QStringLiteral("ALTER ROLE %1 BYPASSRLS"), QStringLiteral("ALTER ROLE %1 NOBYPASSRLS"), QStringLiteral("passes by row security (BYPASSRLS)"),
         QStringLiteral("passes by row security (BYPASSRLS)")},
        {QStringLiteral("ALTER ROLE %1 REPLICATION"), QStringLiteral("ALTER ROLE %1 NOREPLICATION"), QStringLiteral("may stream the server's whole contents (REPLICATION)"),
         QStringLiteral("may stream the server's whole contents (REPLICATION)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.give.toStdString());
        // The set-up that would make it a company's login.
        db::execute(db(), QStringLiteral("CREATE ROLE %1 LOGIN").arg(newLogin));
        db::execute(db(), c.give.arg(newLogin));
        EXPECT_EQ(run({fresh}, {password, "VELMORA_LOGIN_ROLE=" + newLogin}, &err), 2);
        EXPECT_TRUE(err.contains("the login role " + newLogin + " " + c.setupRefusal)) << err.toStdString();
        EXPECT_EQ(madeFor(db(), fresh), QStringList()) << "refused before anything is made";
        db::execute(db(), QStringLiteral("DROP ROLE %1").arg(newLogin));
        // The company's login, given the rights since.
        db::execute(db(), c.give.arg(login));
        EXPECT_EQ(run({owner}, {}, &err), 2);
        EXPECT_TRUE(err.contains("the login role " + login + " " + c.setupRefusal)) << err.toStdString();
        for (const auto& [args, refusal] : {std::pair{QStringList{owner, backup}, c.setupRefusal},
                                            {QStringList{QStringLiteral("--export"), owner, branchFile}, c.loadRefusal}}) {
            QString said;
            EXPECT_EQ(restore(args, said), 1) << args.join(' ').toStdString();
            EXPECT_TRUE(said.contains(login + " " + refusal)) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("nothing was changed"))) << said.toStdString();
        }
        db::execute(db(), c.takeBack.arg(login));
    }
    // Without them the login serves its company again.
    EXPECT_EQ(run({owner}, {}, &err), 0) << err.toStdString();
    QString said;
    EXPECT_EQ(restore({owner, backup}, said), 0) << said.toStdString();
}

// An earlier edition's company with a $ in its owner sets up again, as on its upgrade, and its
// login reads it with the owner unquoted; a new company may have such an owner.
TEST_F(SetupTool, AnOwnerWithADollarSetsUp) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString earlier = QStringLiteral("VEL$A%1").arg(pid), fresh = QStringLiteral("VEL$N%1").arg(pid);
    const QString login = QStringLiteral("vt_dollar_%1").arg(pid);
    const Leftovers l1{earlier, {login}, {}}, l2{fresh, {}, {}};
    // Its tables as an earlier edition made them, on the administrator's connection.
    schematest::makeBaseCompany(db(), QStringLiteral("VELDA%1").arg(pid));
    if (HasFatalFailure()) return;
    db::execute(db(), QStringLiteral("ALTER SCHEMA velda%1 RENAME TO \"vel$a%1\"").arg(pid));
    QString err;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(run({earlier}, {"VELMORA_LOGIN_ROLE=" + login}, &err), 0) << i << ": " << err.toStdString();
    {
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login;
        const QSqlDatabase ws = db::openConnection(QStringLiteral("dollar-login"), p);
        ASSERT_TRUE(schema::takeOwnerRole(ws, earlier));
        EXPECT_EQ(db::scalar(ws, QStringLiteral("SELECT COMPANY FROM %1.PARA").arg(earlier)).toString(), QStringLiteral("VELDA%1 Broker").arg(pid));
    }
    db::closeConnection(QStringLiteral("dollar-login"));
    ASSERT_EQ(run({fresh}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#1")}, &err), 0) << err.toStdString();
    // Its schemas and roles, the export schema VEL$N...$EXP and its role among them.
    const QString f = fresh.toLower();
    EXPECT_EQ(madeFor(db(), fresh), QStringList({f, f, f + "$exp", f + "$exp", f + "_lock", f + "_lock", f + "_query", f + "_query", f + "_setup"}));
    EXPECT_EQ(dblist(), QStringList({QStringLiteral("VELDA%1 Broker|toolsvc|").arg(pid) + earlier, "Tool Broker|toolsvc|" + fresh}));
}

// What the run writes at its end (dblist.dbl in the program folder, the service file) and what it
// writes there is checked before anything is made: a program folder that is not there, a link in
// a file's place, a folder that cannot be made, a service name or a company name that would end a
// line or a field of the list.
TEST_F(SetupTool, WhatItWillWriteIsCheckedBeforeAnythingIsMade) {
    const QString owner = QStringLiteral("VELFW%1").arg(QCoreApplication::applicationPid());
    const Leftovers leftovers{owner, {}, {}};
    const QString target = home.filePath(QStringLiteral("elsewhere.conf"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[kept]\nhost=h\n");
        QFile plain(home.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(target, home.filePath(QStringLiteral("link.conf"))));
    const QString missing = home.filePath(QStringLiteral("missing"));
    const struct {
        QString setting, link, refusal;
    } cases[] = {
        {"VELMORA_HOME=" + missing, {}, "cannot write " + missing + "/dblist.dbl (in the program folder: VELMORA_HOME, else the tool's own folder): the folder " +
                                            missing + " does not exist"},
        {"VELMORA_SERVICE_FILE=" + home.filePath(QStringLiteral("link.conf")), {}, home.filePath(QStringLiteral("link.conf")) + " is a link"},
        {{}, home.filePath(QStringLiteral("dblist.dbl")), home.filePath(QStringLiteral("dblist.dbl")) + " is a link"},
        {"VELMORA_SERVICE_FILE=" + home.filePath(QStringLiteral("plain/more/pg_service.conf")), {}, home.filePath(QStringLiteral("plain")) + " is not a folder"},
        {QStringLiteral("VELMORA_SERVICE=toolsvc\nBeta|velmora|VELB"), {}, "the service name toolsvc\nBeta|velmora|VELB holds a control character"},
        {QStringLiteral("VELMORA_COMPANY=Beta Broking\n(real)"), {}, "the company name holds a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        if (!c.link.isEmpty()) {
            ASSERT_TRUE(QFile::link(target, c.link));
        }
        QStringList env = {QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#1")};
        if (!c.setting.isEmpty()) env << c.setting;
        QString err;
        EXPECT_EQ(run({owner}, env, &err), 2);
        EXPECT_TRUE(err.contains(c.refusal)) << err.toStdString();
        EXPECT_EQ(madeFor(db(), owner), QStringList());
        if (!c.link.isEmpty()) QFile::remove(c.link);
    }
    EXPECT_EQ(files::readAnsiText(target), QStringLiteral("[kept]\nhost=h\n"));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("pg_service.conf"))));
    EXPECT_FALSE(QFile::exists(missing));
}

// A company row renamed in the program with line breaks and the list's separator: the next set-up
// lists it, and marks its owner role, on one line of one field.
TEST_F(SetupTool, TheCompanysNameReachesTheListAndTheMarkOnOneLine) {
    const QString owner = QStringLiteral("VELNL%1").arg(QCoreApplication::applicationPid());
    const Leftovers leftovers{owner, {}, {}};
    QString err;
    ASSERT_EQ(run({owner}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=Tool#1")}, &err), 0) << err.toStdString();
    db::execute(db(), QStringLiteral("UPDATE %1 SET COMPANY = E'Beta Broking\\n(real)|velmora|VELB\\r'").arg(db::qualified(owner, QStringLiteral("PARA"))));
    ASSERT_EQ(run({owner}, {QStringLiteral("VELMORA_SERVICE=othersvc")}, &err), 0) << err.toStdString();
    EXPECT_EQ(dblist(), QStringList({"Tool Broker|toolsvc|" + owner, "Beta Broking (real) velmora VELB|othersvc|" + owner}));
    EXPECT_EQ(rows(QStringLiteral("SELECT description FROM pg_shdescription WHERE objoid = ?::regrole"), {schema::ownerRoleOf(owner)}),
              QStringList({"Velmora company: Beta Broking (real) velmora VELB (" + owner + ") in database " + databaseName()}));
}

TEST_F(SetupTool, WithoutPasswordOrTerminalNothingIsMade) {
    QString err;
    EXPECT_NE(run({QStringLiteral("VELNOPW")}, {}, &err), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("VELMORA_ADMIN_PASSWORD"))) << err.toStdString();
    EXPECT_FALSE(db::schemaExists(db(), QStringLiteral("VELNOPW")));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("dblist.dbl"))));
}

TEST_F(SetupTool, RefusesABadOwnerBeforeConnecting) {
    const int before = schemaCount(db());
    QString err;
    EXPECT_EQ(run({QStringLiteral("x;drop schema veltest cascade")}, {QStringLiteral("VELMORA_ADMIN_PASSWORD=a")}, &err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("not a plain name"))) << err.toStdString();
    EXPECT_EQ(schemaCount(db()), before);
}

}  // namespace
