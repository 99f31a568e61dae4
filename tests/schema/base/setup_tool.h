#pragma once
// The set-up tool as the operator runs it, against a test suite's database, and the server's roles
// a test's companies leave behind.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "common/day_lock.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "schema/base/company.h"
#include "support/db_fixture.h"

namespace schematest {

// The set-up tool as the operator runs it, against the suite's database.
class SetupTool : public testsupport::DbSuite {
protected:
    QTemporaryDir home;

    int run(const QStringList& args, const QStringList& extraEnv = {}, QString* errText = nullptr, QString* outText = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGDATABASE"), databaseName());
        env.insert(QStringLiteral("VELMORA_HOME"), home.path());
        env.insert(QStringLiteral("VELMORA_COMPANY"), QStringLiteral("Tool Broker"));
        env.insert(QStringLiteral("VELMORA_SERVICE"), QStringLiteral("toolsvc"));
        env.insert(QStringLiteral("VELMORA_SERVICE_FILE"), home.filePath(QStringLiteral("pg_service.conf")));
        env.remove(QStringLiteral("VELMORA_ADMIN_PASSWORD"));
        for (const QString& kv : extraEnv) env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(VELMORA_SETUP_TOOL), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        if (errText) *errText = QString::fromLocal8Bit(p.readAllStandardError());
        if (outText) *outText = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitCode();
    }
    QStringList dblist() const { return files::readAnsiLines(home.filePath(QStringLiteral("dblist.dbl"))); }
    static QString t(const char* table) { return db::qualified(owner(), QString::fromLatin1(table)); }

    // The server's roles outlive the suite's database. One at a time: the owner role's default
    // rights name the query role.
    static void dropCompanyRoles(const QString& owner, const QStringList& logins) {
        for (const QString& role : logins + QStringList{schema::ownerRoleOf(owner), schema::queryRoleOf(owner), schema::setupRoleOf(owner),
                                                        common::lockSchemaOf(owner)}) {
            if (!db::exists(db(), QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role})) continue;
            db::execute(db(), "DROP OWNED BY " + role);
            db::execute(db(), "DROP ROLE " + role);
        }
    }
    // Drops the company's roles, its logins' and a database of the test when the test ends, however
    // it ends.
    struct Leftovers {
        QString owner;
        QStringList logins;
        QString database;
        ~Leftovers() {
            try {
                if (!database.isEmpty()) db::execute(db(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
                dropCompanyRoles(owner, logins);
            } catch (const db::DbError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    };
    // What each role is and may do: its rights, password, settings and memberships (both ways).
    static QStringList rolesOf(const QStringList& roles) {
        return rows(QStringLiteral(
                        "SELECT a.rolname, a.rolsuper, a.rolinherit, a.rolcreaterole, a.rolcreatedb, a.rolcanlogin, a.rolreplication, "
                        "a.rolbypassrls, a.rolconnlimit, a.rolvaliduntil, a.rolpassword IS NULL, "
                        "(SELECT string_agg(s.setconfig::text, ',' ORDER BY s.setdatabase) FROM pg_db_role_setting s WHERE s.setrole = a.oid), "
                        "(SELECT string_agg(g.rolname, ',' ORDER BY g.rolname) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                        "WHERE m.member = a.oid), "
                        "(SELECT string_agg(u.rolname, ',' ORDER BY u.rolname) FROM pg_auth_members m JOIN pg_roles u ON u.oid = m.member "
                        "WHERE m.roleid = a.oid) "
                        "FROM pg_authid a WHERE a.rolname = ANY (string_to_array(?, ',')) ORDER BY a.rolname"),
                    {roles.join(QLatin1Char(','))});
    }
};

}  // namespace schematest
