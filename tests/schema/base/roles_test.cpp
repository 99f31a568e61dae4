// The database roles of the companies: a workstation's login reaches its own company only (its
// tables, its registry of segment databases, its export schema and its run locks), makes no schema
// or extension, and writes no shared table.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "common/day_lock.h"
#include "common/output/export_schema.h"
#include "common/refusal.h"
#include "platform/db/db.h"
#include "schema/base/company.h"
#include "schema/base/run_locks.h"
#include "support/second_company.h"

namespace {

const qint64 kPid = QCoreApplication::applicationPid();

class LoginRoles : public testsupport::WithSecondCompany<> {
protected:
    static QString loginOfTemplate() { return loginOf(owner()); }
    static QString loginOfOther() { return loginOf(other()); }

    static void SetUpTestSuite() {
        WithSecondCompany::SetUpTestSuite();
        // The shared schema of earlier versions, with their registry of segment databases that every
        // company's role could read and write, and a table that is no company's, there before the
        // set-up runs again on the template's company.
        sql(QStringLiteral("CREATE SCHEMA system"));
        sql(QStringLiteral("CREATE TABLE system.DBMAST (EXCHANGE varchar(6), DBNAME varchar(8), LINKNAME varchar(50), "
                           "SEP_DB varchar(1), DBLINKW varchar(50))"));
        sql(QStringLiteral("CREATE TABLE system.OTHER (X int)"));
        sql(QStringLiteral("GRANT USAGE ON SCHEMA system TO %1").arg(schema::ownerRoleOf(owner())));
        sql(QStringLiteral("GRANT SELECT, INSERT, UPDATE ON system.DBMAST TO %1").arg(schema::ownerRoleOf(owner())));
        schema::ensureOwnerRole(db(), owner());
        // A copy in the other company's export schema.
        sql(QStringLiteral("CREATE TABLE %1.PARTYMSTEXP AS SELECT * FROM %2.PARTYMST").arg(common::exportSchemaOf(other()), other()));
        sql(QStringLiteral("ALTER TABLE %1.PARTYMSTEXP OWNER TO %2").arg(common::exportSchemaOf(other()), schema::ownerRoleOf(other())));
    }
    static void sql(const QString& statement) { db::execute(db(), statement); }

    // The template company's login.
    static QSqlDatabase workstation() { return workstationOf(owner(), QStringLiteral("roles-login")); }
    // The text of the refusal, or "no refusal".
    static QString refusalOf(const QString& owner, const QString& login) {
        try {
            schema::ensureLoginRole(db(), owner, login);
        } catch (const std::invalid_argument& e) {
            return QString::fromStdString(e.what());
        }
        return QStringLiteral("no refusal");
    }
};

TEST_F(LoginRoles, ALoginServesOneCompanyOnly) {
    struct Case {
        QString owner, login, grantFirst, refusal;
    };
    const QString suite = db::quoteIdent(databaseName());
    const Case cases[] = {
        {other(), loginOfTemplate(), {}, "already serves the company Velmora Test Broker (VELTEST)"},
        {owner(), loginOfOther(), {}, QStringLiteral("already serves the company Second Broker (%1)").arg(other())},
        // CREATE on the database for everyone would reach the login too.
        {owner(), QStringLiteral("vt_roles_c_%1").arg(kPid), QStringLiteral("GRANT CREATE ON DATABASE %1 TO PUBLIC").arg(suite),
         "could create schemas in the database"},
        {owner(), qEnvironmentVariable("PGUSER"), {}, "is a superuser"},
        // The other company's lock and query roles, which no login may be.
        {owner(), common::lockSchemaOf(other()), {}, "is named like a company's own role or schema (ending in _lock)"},
        {owner(), schema::queryRoleOf(other()), {}, "is named like a company's own role or schema (ending in _query)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.owner + "/" + c.login).toStdString());
        if (!c.grantFirst.isEmpty()) sql(c.grantFirst);
        EXPECT_TRUE(refusalOf(c.owner, c.login).contains(c.refusal)) << refusalOf(c.owner, c.login).toStdString();
        sql(QStringLiteral("REVOKE CREATE ON DATABASE %1 FROM PUBLIC").arg(suite));
    }
    sql(QStringLiteral("DROP ROLE IF EXISTS vt_roles_c_%1").arg(kPid));
    EXPECT_FALSE(db::exists(db(), QStringLiteral("SELECT 1 WHERE pg_has_role(?, ?, 'MEMBER')"), {loginOfTemplate(), schema::ownerRoleOf(other())}));
    // Its own company again changes nothing.
    EXPECT_EQ(refusalOf(owner(), loginOfTemplate()), "no refusal");
}

TEST_F(LoginRoles, ALoginDoesWhatTheProgramDoesInItsCompanyAndNothingElse) {
    // A trusted extension the server offers, when it has one.
    const QString extension = db::scalar(db(), QStringLiteral("SELECT name FROM pg_available_extensions WHERE installed_version IS NULL "
                                                              "AND name IN ('pgcrypto', 'hstore', 'citext', 'pg_trgm') ORDER BY 1 LIMIT 1"))
                                  .toString();
    const QString b = other();
    struct Case {
        QString statement, state;
    };
    const QString denied = QStringLiteral("42501");
    QList<Case> cases = {
        // Its company, as the program reads and changes it.
        {"SELECT count(*) FROM VELTEST.USERFILE", ""},
        {"CREATE TABLE VELTEST.VT_RUNTIME (X int)", ""},
        {"DROP TABLE VELTEST.VT_RUNTIME", ""},
        // The other company.
        {QStringLiteral("SELECT PASSWRD1 FROM %1.USERFILE").arg(b), denied},
        {QStringLiteral("UPDATE %1.PARA SET COMPANY = 'Taken'").arg(b), denied},
        {QStringLiteral("ALTER TABLE %1.PARA ADD COLUMN PLANTED int").arg(b), denied},
        {QStringLiteral("SET ROLE %1").arg(schema::ownerRoleOf(b)), denied},
        // Schemas are the set-up's.
        {"CREATE SCHEMA vt_planted", denied},
        // Its own registry of segment databases; not the other company's, nor the shared one of
        // earlier versions.
        {"INSERT INTO VELTEST.DBMAST (EXCHANGE) VALUES ('ZZ')", ""},
        {"UPDATE VELTEST.DBMAST SET DBNAME = 'ZZDB' WHERE EXCHANGE = 'ZZ'", ""},
        {"DELETE FROM VELTEST.DBMAST WHERE EXCHANGE = 'ZZ'", ""},
        {QStringLiteral("SELECT * FROM %1.DBMAST").arg(b), denied},
        {QStringLiteral("INSERT INTO %1.DBMAST (EXCHANGE, DBNAME, SEP_DB) VALUES ('FO', 'MINE', 'Y')").arg(b), denied},
        {QStringLiteral("UPDATE %1.DBMAST SET DBNAME = 'MINE'").arg(b), denied},
        {QStringLiteral("DELETE FROM %1.DBMAST").arg(b), denied},
        {"SELECT * FROM system.DBMAST", denied},
        {"INSERT INTO system.DBMAST (EXCHANGE) VALUES ('ZZ')", denied},
        {"UPDATE system.DBMAST SET DBNAME = 'ZZDB'", denied},
        {"INSERT INTO system.OTHER VALUES (1)", denied},
        {"CREATE TABLE system.PLANTED (X int)", denied},
        // The branch export's copies, in the company's own export schema the set-up made; not in
        // the other company's.
        {"CREATE TABLE VELTEST$EXP.VT_COPY AS SELECT 1 AS X", ""},
        {"DROP TABLE VELTEST$EXP.VT_COPY", ""},
        {QStringLiteral("SELECT * FROM %1$EXP.PARTYMSTEXP").arg(b), denied},
        {QStringLiteral("DROP TABLE %1$EXP.PARTYMSTEXP").arg(b), denied},
        {QStringLiteral("CREATE TABLE %1$EXP.PLANTED AS SELECT 1 AS X").arg(b), denied},
        // Its run locks through its own functions only; the server's, and the other company's
        // functions, not at all.
        {"SELECT veltest_lock.try_xact_lock('DAY|SLB|2026-12-16')", ""},
        {QStringLiteral("SELECT %1.try_session_lock('DAY|SLB|2026-12-16')").arg(common::lockSchemaOf(b)), denied},
        {"SELECT pg_advisory_lock(1)", denied},
        {"SELECT pg_catalog.pg_try_advisory_xact_lock(1)", denied},
    };
    if (!extension.isEmpty()) cases.append({QStringLiteral("CREATE EXTENSION %1").arg(extension), denied});
    {
        const QSqlDatabase c = workstation();
        for (const Case& k : cases) EXPECT_EQ(stateOf(c, k.statement), k.state) << k.statement.toStdString();
    }
    db::closeConnection(QStringLiteral("roles-login"));
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT COMPANY FROM %1.PARA").arg(b)).toString(), "Second Broker");
}

// A login of the other company can neither take nor hold a run lock of the template's company, by
// any of the server's advisory-lock functions or with its own company's lock functions and the
// template's keys, as its own program or as psql: the template's runs lock as before, and
// exclude each other, whichever of its sessions holds the day.
TEST_F(LoginRoles, AnotherCompanysLoginCannotTakeOrHoldThisCompanysRunLocks) {
    const QDate day(2026, 12, 16);
    const QString dayKey = common::kDayRun + "|SLB|2026-12-16", numberingKey = "NUMBERING|FOPARTYCONT";
    const QString keys = QStringLiteral("hashtext('%1|SLB|2026-12-16'), hashtext('DAY')").arg(owner());
    QStringList server;
    for (const char* f : {"pg_advisory_lock", "pg_advisory_lock_shared", "pg_try_advisory_lock", "pg_try_advisory_lock_shared",
                          "pg_advisory_xact_lock", "pg_advisory_xact_lock_shared", "pg_try_advisory_xact_lock",
                          "pg_try_advisory_xact_lock_shared", "pg_advisory_unlock", "pg_advisory_unlock_shared"})
        server << QStringLiteral("SELECT %1(%2)").arg(QLatin1String(f), keys) << QStringLiteral("SELECT pg_catalog.%1(42)").arg(QLatin1String(f));
    server << "SELECT pg_advisory_unlock_all()";
    for (const bool asProgram : {true, false}) {
        SCOPED_TRACE(asProgram ? "as the program" : "as psql");
        {
            const QSqlDatabase intruder = workstationOf(other(), QStringLiteral("roles-intruder"), asProgram);
            const auto refused = [&](const QString& statement) {
                db::execute(intruder, "BEGIN");
                EXPECT_EQ(stateOf(intruder, statement), "42501") << statement.toStdString();
                db::execute(intruder, "ROLLBACK");
            };
            for (const QString& statement : server) refused(statement);
            refused(QStringLiteral("SELECT %1.try_session_lock('%2')").arg(common::lockSchemaOf(owner()), dayKey));
            // Its own functions, with the template's keys, lock its own company's day only.
            for (const QString& key : {dayKey, numberingKey, owner() + "|SLB|2026-12-16"})
                EXPECT_TRUE(common::tryLockRun(intruder, other(), key, common::LockHold::Session)) << key.toStdString();
            {
                const QSqlDatabase mine = workstation();
                db::Transaction tx(mine);
                EXPECT_TRUE(common::tryLockDay(mine, owner(), "SLB", day));
                EXPECT_NO_THROW(common::lockNumbering(mine, owner(), "FOPARTYCONT"));
                // Another session of the same company is still refused the day it holds.
                db::Transaction second(db());
                EXPECT_FALSE(common::tryLockDay(db(), owner(), "SLB", day));
                EXPECT_THROW(common::lockNumbering(db(), owner(), "FOPARTYCONT"), common::Refusal);
            }
            db::closeConnection(QStringLiteral("roles-login"));
        }
        db::closeConnection(QStringLiteral("roles-intruder"));
    }
}

// The set-up never makes a role its logins may reach into the company's lock role: a role of that
// name that can log in, or has members, is refused.
TEST_F(LoginRoles, TheLockRoleIsNoLoginsRole) {
    const QString company = QStringLiteral("VT_LOCKS_%1").arg(kPid);
    sql(QStringLiteral("CREATE ROLE %1").arg(schema::ownerRoleOf(company)));
    const QString lock = common::lockSchemaOf(company);
    for (const QString& prepare : {"CREATE ROLE " + lock + " LOGIN", "CREATE ROLE " + lock + "; GRANT " + lock + " TO " + loginOfOther()}) {
        sql(prepare);
        EXPECT_THROW(schema::ensureLockRole(db(), company), db::DbError) << prepare.toStdString();
        EXPECT_FALSE(db::exists(db(), "SELECT 1 WHERE has_function_privilege(?, 'pg_catalog.pg_advisory_lock(bigint)', 'EXECUTE')", {lock}));
        sql("DROP ROLE " + lock);
    }
    sql(QStringLiteral("DROP OWNED BY %1").arg(schema::ownerRoleOf(company)));
    sql(QStringLiteral("DROP ROLE %1").arg(schema::ownerRoleOf(company)));
}

// The server's settings are changed through set_config by the companies' roles only (their logins
// through them): not by the query role, nor any other role of the database. A company made before
// keeps the right when another company is set up.
TEST_F(LoginRoles, OnlyTheCompaniesRolesMaySetTheServersSettings) {
    const QString setConfig = QStringLiteral("pg_catalog.set_config(text, text, boolean)");
    const QString stranger = QStringLiteral("vt_roles_s_%1").arg(kPid);
    sql(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(stranger));
    // As a database of an earlier set-up, where every role may call it.
    sql(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO PUBLIC").arg(setConfig));
    sql(QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM %2").arg(setConfig, schema::ownerRoleOf(other())));
    schema::ensureOwnerRole(db(), owner());
    const auto may = [&](const QString& role) {
        return db::scalar(db(), QStringLiteral("SELECT has_function_privilege(?::name, ?::text, 'EXECUTE')"), {role, setConfig}).toBool();
    };
    struct Case {
        QString role;
        bool may;
    };
    for (const Case& c : {Case{schema::ownerRoleOf(owner()), true}, Case{schema::ownerRoleOf(other()), true}, Case{loginOfTemplate(), true},
                          Case{loginOfOther(), true}, Case{schema::queryRoleOf(owner()), false}, Case{stranger, false}}) {
        EXPECT_EQ(may(c.role), c.may) << c.role.toStdString();
    }
    sql(QStringLiteral("DROP ROLE %1").arg(stranger));
}

}  // namespace
