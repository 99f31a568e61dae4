#pragma once
// The set-up tool (velmora-setup) as the operator runs it, and the server's roles that a test's
// companies leave behind. A test binary that includes this defines VELMORA_SETUP_TOOL as the
// tool's path and depends on the tool.

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QStringList>

#include "common/day_lock.h"
#include "platform/db/db.h"
#include "schema/base/company.h"

namespace testsupport {

struct SetupRun {
    int exitCode = -1;  // -1 when it did not end by itself
    QString out, err;
};

// Starts the tool with `args` on the database of the test server, in the test's environment with
// VELMORA_ADMIN_PASSWORD unset (no terminal to ask on) and `env`'s NAME=value pairs over it.
inline void startSetup(QProcess& p, const QString& database, const QStringList& args, const QStringList& env = {}) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("VELMORA_ADMIN_PASSWORD"));
    e.insert(QStringLiteral("PGDATABASE"), database);
    for (const QString& kv : env) e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(e);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(VELMORA_SETUP_TOOL), args);
    EXPECT_TRUE(p.waitForStarted());
}

// The same, waited for.
inline SetupRun runSetup(const QString& database, const QStringList& args, const QStringList& env = {}) {
    QProcess p;
    startSetup(p, database, args, env);
    if (!p.waitForFinished(180000)) p.kill();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    SetupRun r;
    if (p.exitStatus() == QProcess::NormalExit) r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Drops the roles a set-up made for the company `owner` (its owner, query, set-up and lock roles;
// none when owner is empty) and the logins, each with its sessions ended and what it owns and was
// granted in the database of `in` (the server's own rights among them). Roles are the server's and
// outlive a test's database. One at a time: the owner role's default rights name the query role.
inline void dropCompanyRoles(const QSqlDatabase& in, const QString& owner, const QStringList& logins = {}) {
    QStringList roles = logins;
    if (!owner.isEmpty())
        roles << schema::ownerRoleOf(owner) << schema::queryRoleOf(owner) << schema::setupRoleOf(owner) << common::lockSchemaOf(owner)
              << schema::exportRoleOf(owner);
    for (const QString& role : roles) {
        if (!db::exists(in, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role})) continue;
        db::execute(in, QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE usename = ?"), {role});
        db::execute(in, "DROP OWNED BY " + db::quoteIdent(role));
        db::execute(in, "DROP ROLE " + db::quoteIdent(role));
    }
}

}  // namespace testsupport
