// The company's set-up role across set-ups: what code planted in the company gave it goes at the end
// of a set-up, the login and sessions a killed set-up left go at the start of the next, a refused
// login leaves nothing made, the server logs no statement with the role's password verifier, and a
// company whose tables are objects of another kind is refused.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "common/day_lock.h"
#include "platform/db/db.h"
#include "schema/base/company.h"
#include "setup_tool.h"
#include "support/db_fixture.h"

namespace {

class SetupRole : public schematest::SetupTool {
protected:
    static QString ownerOf(const char* stem) { return QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(QCoreApplication::applicationPid()); }

    // The set-up tool on the suite's database, as the operator starts it, leaving dblist.dbl
    // alone; `env` adds NAME=value pairs.
    static QStringList roleSettings(const QStringList& env) {
        return QStringList{QStringLiteral("VELMORA_COMPANY=Role Broker"), QStringLiteral("VELMORA_ADMIN_PASSWORD=Role#1")} + env;
    }
    void start(QProcess& p, const QString& owner, const QStringList& env = {}) {
        SetupTool::start(p, {QStringLiteral("--no-list"), owner}, roleSettings(env));
    }
    // Its exit status, its error output in err.
    int run(const QString& owner, QString& err, const QStringList& env = {}) {
        return SetupTool::run({QStringLiteral("--no-list"), owner}, roleSettings(env), &err);
    }

    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > 60000) return false;
            QThread::msleep(50);
        }
        return true;
    }
    // A session of the role through the server's socket, where the test server lets every role
    // that may log in log in without a password: it opens only while the role has its login.
    static QSqlDatabase sessionOf(const QString& role, const QString& name, const QString& database = databaseName()) {
        db::ConnectParams p;
        p.database = database;
        p.user = role;
        return db::openConnection(name, p);
    }
    static bool canLogIn(const QString& role) {
        try {
            sessionOf(role, QStringLiteral("login-try"));
        } catch (const db::DbError&) {
            return false;
        }
        db::closeConnection(QStringLiteral("login-try"));
        return true;
    }
    // What the set-up role has for itself: its login and password, its settings in any database,
    // what it owns or was granted in any database.
    static QStringList holdings(const QString& role) {
        return rows(QStringLiteral("SELECT rolcanlogin, rolpassword IS NULL, "
                                   "(SELECT count(*) FROM pg_db_role_setting s WHERE s.setrole = a.oid), "
                                   "(SELECT count(*) FROM pg_shdepend d WHERE d.refobjid = a.oid) FROM pg_authid a WHERE rolname = ?"),
                    {role});
    }
};

// Code that ran as the set-up role (planted in the company in an earlier edition, whose set-up
// left the company's code until its steps had run) may have given that role what the role may give
// itself: a password, settings here and in other databases, a large object, default privileges for
// what it makes. None of it outlasts the next run, and what the role made is the company's.
TEST_F(SetupRole, WhatPlantedCodeGivesTheRoleEndsWithTheRun) {
    const QString owner = ownerOf("VELPLSR");
    const Leftovers leftovers{owner, {}, {}};
    QString err;
    ASSERT_EQ(run(owner, err), 0) << err.toStdString();
    const QString o = schema::ownerRoleOf(owner);
    db::execute(db(), QStringLiteral("SET ROLE %1").arg(schema::setupRoleOf(owner)));
    for (const char* statement : {"ALTER ROLE CURRENT_USER PASSWORD 'planted'", "ALTER ROLE CURRENT_USER SET work_mem = '1GB'",
                                  "ALTER ROLE CURRENT_USER IN DATABASE postgres SET work_mem = '1GB'", "SELECT pg_catalog.lo_create(0)",
                                  "ALTER DEFAULT PRIVILEGES GRANT ALL ON TABLES TO PUBLIC"})
        db::execute(db(), QLatin1String(statement));
    db::execute(db(), QStringLiteral("RESET ROLE"));

    ASSERT_EQ(run(owner, err), 0) << err.toStdString();
    const QString largeObjects = QStringLiteral("SELECT count(*) FROM pg_largeobject_metadata WHERE lomowner = ANY (string_to_array(?, ',')::regrole[])");
    ASSERT_GT(db::scalar(db(), largeObjects, {o + QLatin1Char(',') + schema::setupRoleOf(owner)}).toInt(), 0) << "the planted code ran";
    EXPECT_GT(db::scalar(db(), largeObjects, {o}).toInt(), 0) << "what the role made is the company's";
    EXPECT_EQ(holdings(schema::setupRoleOf(owner)), QStringList({"false|true|0|0"}));
}

// A set-up killed while it runs: its role could not log in while it ran, and the next set-up ends
// what a kill at the worst moment leaves (the role's login, a session of it) before it goes on.
TEST_F(SetupRole, AKilledSetUpLeavesNoLoginAndTheNextOneEndsItsSessions) {
    const QString owner = ownerOf("VELKILL");
    const QString far = databaseName() + QStringLiteral("_far");
    const Leftovers leftovers{owner, {}, far};
    db::execute(db(), QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(far));
    const QString role = schema::setupRoleOf(owner);
    QString err;
    ASSERT_EQ(run(owner, err), 0) << err.toStdString();

    // The set-up waits, on its company connection, for the company's parameter table.
    QSqlDatabase holder = secondConnection(QStringLiteral("para-holder"));
    db::execute(holder, QStringLiteral("BEGIN"));
    db::execute(holder, QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(db::qualified(owner, QStringLiteral("PARA"))));
    const QString waiting = QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE usename = ? AND wait_event_type = 'Lock'");
    {
        QProcess killed;
        start(killed, owner);
        ASSERT_TRUE(waitFor([&] { return db::exists(db(), waiting, {role}); }));
        EXPECT_FALSE(canLogIn(role)) << "the role logs in only as the set-up's connection does";
        killed.kill();
        killed.waitForFinished();
    }
    ASSERT_TRUE(waitFor([&] { return !db::exists(db(), QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE usename = ?"), {role}); }));
    EXPECT_EQ(holdings(role), QStringList({"false|true|0|0"}));

    // A kill between the login and its taking away, and a session opened meanwhile, in another
    // database, which made something there.
    db::execute(db(), QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD 'leftover' VALID UNTIL 'infinity'").arg(db::quoteIdent(role)));
    QSqlDatabase leftover = sessionOf(role, QStringLiteral("leftover-session"), far);
    const qint64 leftoverPid = db::scalar(leftover, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    db::execute(leftover, QStringLiteral("SELECT lo_create(0)"));
    db::execute(leftover, QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT ALL ON TABLES TO PUBLIC"));
    QProcess next;
    start(next, owner);
    ASSERT_TRUE(waitFor([&] { return db::exists(db(), waiting + QStringLiteral(" AND pid <> ?"), {role, leftoverPid}); }));
    EXPECT_THROW(db::scalar(leftover, QStringLiteral("SELECT 1")), db::DbError) << "the leftover session ended before the run went on";
    EXPECT_FALSE(canLogIn(role));
    db::execute(holder, QStringLiteral("ROLLBACK"));
    holder = leftover = QSqlDatabase();
    db::closeConnection(QStringLiteral("para-holder"));
    db::closeConnection(QStringLiteral("leftover-session"));
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().constData();
    EXPECT_EQ(holdings(role), QStringList({"false|true|0|0"}));
    {
        const QSqlDatabase there = sessionOf(QString(), QStringLiteral("far"), far);
        EXPECT_EQ(db::scalar(there, QStringLiteral("SELECT string_agg(lomowner::regrole::text, ',') FROM pg_largeobject_metadata")).toString(),
                  schema::ownerRoleOf(owner));
    }
    db::closeConnection(QStringLiteral("far"));
}

// A server that refuses the set-up role's login (here: the database takes no connection of a role
// without superuser): the new company's set-up stops with nothing made, its roles included.
TEST_F(SetupRole, ARefusedLoginLeavesNothingMade) {
    const QString owner = ownerOf("VELREFSR");
    const Leftovers leftovers{owner, {}, {}};
    db::execute(db(), QStringLiteral("ALTER DATABASE %1 CONNECTION LIMIT 0").arg(db::quoteIdent(databaseName())));
    QString err;
    const int status = run(owner, err);
    db::execute(db(), QStringLiteral("ALTER DATABASE %1 CONNECTION LIMIT -1").arg(db::quoteIdent(databaseName())));
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(err.contains(QStringLiteral("could not log in"))) << err.toStdString();
    EXPECT_FALSE(db::schemaExists(db(), owner));
    EXPECT_EQ(rows(QStringLiteral("SELECT rolname FROM pg_roles WHERE rolname LIKE lower(?) || '%'"), {owner}), QStringList());
}

// The statements of a set-up are all logged for the role it runs as: the one that gives the
// set-up role its password verifier is not.
TEST_F(SetupRole, TheServerLogsNoPasswordVerifier) {
    const QString log = QFileInfo(qEnvironmentVariable("PGHOST")).dir().filePath(QStringLiteral("server.log"));
    if (!QFileInfo(log).isReadable()) GTEST_SKIP() << "no server log of the test server at " << log.toStdString();
    const QString owner = ownerOf("VELLOGSR");
    const Leftovers leftovers{owner, {}, {}};
    const QString logged = QStringLiteral("vt_logged_%1").arg(QCoreApplication::applicationPid());
    db::execute(db(), QStringLiteral("CREATE ROLE %1 LOGIN SUPERUSER").arg(logged));
    db::execute(db(), QStringLiteral("ALTER ROLE %1 SET log_statement = 'all'").arg(logged));
    const qint64 from = QFileInfo(log).size();
    QString err;
    const int status = run(owner, err, {"PGUSER=" + logged});
    db::execute(db(), QStringLiteral("DROP OWNED BY %1").arg(logged));
    db::execute(db(), QStringLiteral("DROP ROLE %1").arg(logged));
    ASSERT_EQ(status, 0) << err.toStdString();
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    f.seek(from);
    const QByteArray written = f.readAll();
    ASSERT_TRUE(written.contains("velmora-setup:")) << "the set-up's statements were logged";
    EXPECT_FALSE(written.contains("SCRAM-SHA-256$"));
}

// Objects the set-up takes for the company's tables (and its sequence) by their names, turned
// into something else by a login of the company.
TEST_F(SetupRole, ACompanyObjectOfTheWrongKindIsRefused) {
    const QString o = schema::ownerRoleOf(owner());
    const struct {
        const char* change;
        const char* named;
    } cases[] = {
        {"ALTER TABLE {o}.PARA RENAME TO PARA_KEPT; CREATE VIEW {o}.PARA AS SELECT * FROM {o}.PARA_KEPT", "{o}.para is a view where a plain table belongs"},
        {"CREATE FOREIGN DATA WRAPPER vt_wrapper; CREATE SERVER vt_server FOREIGN DATA WRAPPER vt_wrapper; "
         "ALTER TABLE {o}.USERFILE RENAME TO USERFILE_KEPT; CREATE FOREIGN TABLE {o}.USERFILE (USERID varchar(10)) SERVER vt_server",
         "{o}.userfile is a foreign table where a plain table belongs"},
        {"CREATE TABLE {o}.STATIONS (LIKE {o}.STNMAST) PARTITION BY LIST (STN_CODE); "
         "ALTER TABLE {o}.STATIONS ATTACH PARTITION {o}.STNMAST DEFAULT",
         "{o}.stnmast is a partition of another table where a plain table belongs"},
        {"CREATE TABLE {o}.MORE_PARA () INHERITS ({o}.PARA)", "{o}.para is a table in an inheritance tree where a plain table belongs"},
        {"ALTER SEQUENCE {o}.SYSDBSEQUENCE RENAME TO SEQ_KEPT; CREATE TABLE {o}.SYSDBSEQUENCE (LAST_VALUE bigint)",
         "{o}.sysdbsequence is a table where a sequence belongs"},
    };
    schema::checkCompanyObjects(db(), owner());
    for (const auto& c : cases) {
        db::Transaction tx(db());
        QString change = QString::fromLatin1(c.change);
        for (const QString& statement : change.replace(QLatin1String("{o}"), o).split(QStringLiteral("; ")))
            db::execute(db(), statement);
        const QString named = QString::fromLatin1(c.named).replace(QLatin1String("{o}"), o);
        try {
            schema::checkCompanyObjects(db(), owner());
            ADD_FAILURE() << "not refused: " << c.change;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(named)) << e.what();
        }
    }

    // The company hidden behind a view is not made a second time.
    db::Transaction tx(db());
    db::execute(db(), QStringLiteral("ALTER TABLE %1.PARA RENAME TO PARA_KEPT").arg(o));
    db::execute(db(), QStringLiteral("CREATE VIEW %1.PARA AS SELECT * FROM %1.PARA_KEPT WHERE false").arg(o));
    const schema::CompanySetup s{.owner = owner(), .companyName = QStringLiteral("Again"), .address = {}, .finYearFrom = QDate(2026, 4, 1),
                                 .finYearTo = QDate(2027, 3, 31), .adminPassword = QStringLiteral("again")};
    try {
        schema::createCompanyObjects(db(), s);
        ADD_FAILURE() << "made again behind the view";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(o + QStringLiteral(".para is a view"))) << e.what();
    }
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT count(*) FROM %1.PARA_KEPT").arg(o)).toInt(), 1);
}

// A view in the place of the company's parameter table: the set-up names the view and what to do,
// before it takes the schema for one without a company (and lists every object in it).
TEST_F(SetupRole, AViewInThePlaceOfTheCompanyRowIsNamed) {
    const QString owner = ownerOf("VELVIEW");
    const Leftovers leftovers{owner, {}, {}};
    const schema::CompanySetup s{.owner = owner, .companyName = QStringLiteral("View Broker"), .address = {}, .finYearFrom = QDate(2026, 4, 1),
                                 .finYearTo = QDate(2027, 3, 31), .adminPassword = QStringLiteral("view")};
    ASSERT_TRUE(schema::createCompany(db(), s));
    schema::ensureOwnerRole(db(), owner, s.companyName);
    const QString o = schema::ownerRoleOf(owner);
    db::execute(db(), QStringLiteral("ALTER TABLE %1.PARA RENAME TO PARA_KEPT").arg(o));
    db::execute(db(), QStringLiteral("CREATE VIEW %1.PARA AS SELECT * FROM %1.PARA_KEPT").arg(o));
    QString err;
    EXPECT_EQ(run(owner, err), 2);
    for (const QString& said : {o + QStringLiteral(".para is a view where a plain table belongs"), QStringLiteral("drop or rename them")})
        EXPECT_TRUE(err.contains(said)) << said.toStdString() << "\n" << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("holds objects"))) << err.toStdString();
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT count(*) FROM %1.PARA_KEPT").arg(o)).toInt(), 1);
    db::execute(db(), QStringLiteral("DROP SCHEMA %1 CASCADE").arg(o));
}

// Where the server keeps statement statistics (pg_stat_statements, which scripts/local-db loads on
// the test's cluster), the statement that gives the set-up role its password verifier is not kept
// there, while the set-up's other statements are.
TEST_F(SetupRole, TheStatementStatisticsKeepNoPasswordVerifier) {
    if (!db::exists(db(), QStringLiteral("SELECT 1 FROM pg_settings WHERE name = 'pg_stat_statements.track' AND setting <> 'none'")))
        GTEST_SKIP() << "the test server does not load pg_stat_statements (a cluster made before scripts/local-db loaded it does from its next start)";
    db::execute(db(), QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements"));
    const QString owner = ownerOf("VELSTATS");
    const Leftovers leftovers{owner, {}, {}};
    {
        schema::CompanyConnection company(db(), owner, QStringLiteral("Stats Broker"));
        company.close();
    }
    const QString kept = QStringLiteral("SELECT count(*) FROM pg_stat_statements WHERE strpos(query, ?) > 0 AND strpos(query, ?) > 0");
    const QString role = schema::setupRoleOf(owner);
    EXPECT_GT(db::scalar(db(), kept, {role, QStringLiteral("NOLOGIN PASSWORD NULL")}).toInt(), 0) << "the set-up's statements are kept";
    EXPECT_EQ(db::scalar(db(), kept, {role, QStringLiteral("SCRAM-SHA-256$")}).toInt(), 0);
}

}  // namespace
