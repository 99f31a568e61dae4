#pragma once
// The set-up tool as the operator runs it, against a test suite's database, and the server's roles
// a test's companies leave behind.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "schema/base/company.h"
#include "support/db_fixture.h"
#include "support/setup_tool.h"

namespace schematest {

// The set-up tool as the operator runs it, against the suite's database.
class SetupTool : public testsupport::DbSuite {
protected:
    QTemporaryDir home;

    // The tool's settings of these tests (the program folder, the company's name, the service and
    // its file), then `extraEnv`'s NAME=value pairs.
    QStringList settings(const QStringList& extraEnv) const {
        return QStringList{"VELMORA_HOME=" + home.path(), QStringLiteral("VELMORA_COMPANY=Tool Broker"), QStringLiteral("VELMORA_SERVICE=toolsvc"),
                           "VELMORA_SERVICE_FILE=" + home.filePath(QStringLiteral("pg_service.conf"))} +
               extraEnv;
    }
    void start(QProcess& p, const QStringList& args, const QStringList& extraEnv = {}) {
        testsupport::startSetup(p, databaseName(), args, settings(extraEnv));
    }
    int run(const QStringList& args, const QStringList& extraEnv = {}, QString* errText = nullptr, QString* outText = nullptr) {
        const testsupport::SetupRun r = testsupport::runSetup(databaseName(), args, settings(extraEnv));
        if (errText) *errText = r.err;
        if (outText) *outText = r.out;
        return r.exitCode;
    }
    QStringList dblist() const { return files::readAnsiLines(home.filePath(QStringLiteral("dblist.dbl"))); }
    static QString t(const char* table) { return db::qualified(owner(), QString::fromLatin1(table)); }

    static void dropCompanyRoles(const QString& owner, const QStringList& logins) { testsupport::dropCompanyRoles(db(), owner, logins); }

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
