// The database roles of the companies: a workstation's login reaches its own company only, makes
// no schema or extension, and writes no shared table but the registry rows the program writes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "platform/db/db.h"
#include "schema/base/company.h"
#include "support/db_fixture.h"

namespace {

const qint64 kPid = QCoreApplication::applicationPid();

class LoginRoles : public testsupport::DbSuite {
protected:
    // A second company of the database, and a login for each company.
    static QString other() { return QStringLiteral("VELROLES%1").arg(kPid); }
    static QString loginOfTemplate() { return QStringLiteral("vt_roles_a_%1").arg(kPid); }
    static QString loginOfOther() { return QStringLiteral("vt_roles_b_%1").arg(kPid); }

    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        schema::CompanySetup s;
        s.owner = other();
        s.companyName = QStringLiteral("Roles Broker");
        s.finYearFrom = QDate(2026, 4, 1);
        s.finYearTo = QDate(2027, 3, 31);
        s.adminPassword = QStringLiteral("other");
        ASSERT_TRUE(schema::createCompany(db(), s));
        // A shared table that is no company's, there before the set-up runs again on the template's company.
        sql(QStringLiteral("CREATE TABLE system.OTHER (X int)"));
        schema::ensureOwnerRole(db(), owner());
        schema::ensureOwnerRole(db(), other(), QStringLiteral("Roles Broker"));
        schema::ensureLoginRole(db(), owner(), loginOfTemplate());
        schema::ensureLoginRole(db(), other(), loginOfOther());
    }
    static void TearDownTestSuite() {
        // Roles are the server's, not the database's: what they own and were granted goes first.
        const QString roles = QStringList{loginOfTemplate(), loginOfOther(), schema::ownerRoleOf(other())}.join(QStringLiteral(", "));
        try {
            sql(QStringLiteral("DROP OWNED BY %1").arg(roles));
            sql(QStringLiteral("DROP ROLE IF EXISTS %1").arg(roles));
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.what();
        }
        DbSuite::TearDownTestSuite();
    }
    static void sql(const QString& statement) { db::execute(db(), statement); }

    // The template company's login, connected and working as its owner role, as the program does.
    static QSqlDatabase workstation() {
        db::ConnectParams p;
        p.database = databaseName();
        p.user = loginOfTemplate();
        QSqlDatabase c = db::openConnection(QStringLiteral("roles-login"), p);
        EXPECT_TRUE(schema::takeOwnerRole(c, owner()));
        return c;
    }
    // The statement's SQLSTATE, or "" when it ran.
    static QString stateOf(const QSqlDatabase& c, const QString& statement) {
        try {
            db::execute(c, statement);
        } catch (const db::DbError& e) {
            return e.sqlState();
        }
        return {};
    }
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
        {owner(), loginOfOther(), {}, QStringLiteral("already serves the company Roles Broker (%1)").arg(other())},
        // CREATE on the database for everyone would reach the login too.
        {owner(), QStringLiteral("vt_roles_c_%1").arg(kPid), QStringLiteral("GRANT CREATE ON DATABASE %1 TO PUBLIC").arg(suite),
         "could create schemas in the database"},
        {owner(), qEnvironmentVariable("PGUSER"), {}, "is a superuser"},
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
        // The registry rows as "Database Master" writes them; nothing deletes one.
        {"INSERT INTO system.DBMAST (EXCHANGE) VALUES ('ZZ')", ""},
        {"UPDATE system.DBMAST SET DBNAME = 'ZZDB' WHERE EXCHANGE = 'ZZ'", ""},
        {"DELETE FROM system.DBMAST WHERE EXCHANGE = 'ZZ'", denied},
        {"INSERT INTO system.OTHER VALUES (1)", denied},
        {"CREATE TABLE system.PLANTED (X int)", denied},
        // The branch export's copies, in the schema the set-up made.
        {"CREATE TABLE SYS$EXP.VT_COPY AS SELECT 1 AS X", ""},
        {"DROP TABLE SYS$EXP.VT_COPY", ""},
    };
    if (!extension.isEmpty()) cases.append({QStringLiteral("CREATE EXTENSION %1").arg(extension), denied});
    {
        const QSqlDatabase c = workstation();
        for (const Case& k : cases) EXPECT_EQ(stateOf(c, k.statement), k.state) << k.statement.toStdString();
    }
    db::closeConnection(QStringLiteral("roles-login"));
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT COMPANY FROM %1.PARA").arg(b)).toString(), "Roles Broker");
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
