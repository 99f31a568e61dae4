#pragma once
// The restore of a backup and the load of a branch export as docs/running-a-site.md gives them: its
// command lines, read from the guide and run as it writes them, over companies that the set-up tool
// made; the suites a test of them starts from.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/day_lock.h"
#include "exports/branch/branch_dump.h"
#include "exports/branch/branch_fixture.h"
#include "schema/base/company.h"
#include "support/setup_tool.h"

namespace guidetest {

using namespace exports::branch;

inline QString pid() { return QString::number(QCoreApplication::applicationPid()); }

// The code blocks of one section of the guide, in order, without their indentation.
inline QStringList guideBlocks(const QString& section) {
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/docs/running-a-site.md"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype start = text.indexOf("\n## " + section + "\n");
    if (start < 0) return {};
    const QString body = text.mid(start, text.indexOf(QStringLiteral("\n## "), start + 1) - start);
    static const QRegularExpression fence(QStringLiteral("\\n( *)```\\n(.*?)\\n *```"), QRegularExpression::DotMatchesEverythingOption);
    QStringList blocks;
    for (auto it = fence.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList lines = m.captured(2).split('\n');
        for (QString& l : lines) l = l.mid(m.captured(1).size());
        blocks << lines.join('\n').trimmed();
    }
    return blocks;
}

// The guide's text with its example names (in this order) replaced by the test's.
inline QString asHere(QString text, const QList<QPair<QString, QString>>& names) {
    for (const auto& [theirs, ours] : names) text.replace(theirs, ours);
    return text;
}

// A statement of the guide for psql rather than a command line.
inline bool isStatement(const QString& block) {
    return block.startsWith(QLatin1String("CREATE ")) || block.startsWith(QLatin1String("GRANT "));
}

struct Ran {
    int exitCode = -1;
    QString output;  // standard output and error
};

// One command line of the guide, started by bash from the repository, as the guide writes it: the
// services it names are found where libpq looks by default (~/.pg_service.conf, here `home`, a
// home of the case's own holding the file written for it: each service's database and role); with
// a folder of tools first on the path, and a temporary folder of its own, when given.
inline bool startLine(QProcess& p, const QTemporaryDir& home, const QString& line, const QString& serviceFile, const QString& pathFirst = {},
                      const QString& temporaryFolder = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"PGUSER", "PGDATABASE", "PGSERVICE", "PGSERVICEFILE", "PGPASSWORD", "PGHOST", "PGPORT"})
        env.remove(QString::fromLatin1(var));
    if (!QFile::copy(serviceFile, QDir(home.path()).filePath(QStringLiteral(".pg_service.conf")))) return false;
    env.insert(QStringLiteral("HOME"), home.path());
    if (!pathFirst.isEmpty()) env.insert(QStringLiteral("PATH"), pathFirst + ":" + env.value(QStringLiteral("PATH")));
    if (!temporaryFolder.isEmpty()) env.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral(VELMORA_SOURCE_DIR));
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), line});
    return p.waitForStarted();
}

// The same, waited for.
inline Ran runLine(const QString& line, const QString& serviceFile, const QString& pathFirst = {}) {
    QProcess p;
    QTemporaryDir home;
    if (!startLine(p, home, line, serviceFile, pathFirst)) return {-1, "cannot start " + line};
    if (!p.waitForFinished(180000)) p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// The guide's statement run in psql as the administrator (the environment's role).
inline Ran runStatement(const QString& statement, const QString& database) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("psql"), {"--no-psqlrc", "--set=ON_ERROR_STOP=1", "--dbname=" + database, "--command=" + statement});
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
}

// A service file whose entry `service` reaches the database as `role`, through the server's
// socket, or over TCP with the password file given.
inline void writeService(const QString& file, const QString& service, const QString& database, const QString& role,
                         const QString& passFile = {}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QString host = passFile.isEmpty() ? qEnvironmentVariable("PGHOST") : QStringLiteral("127.0.0.1");
    f.write(QStringLiteral("[%1]\nhost=%2\nport=%3\ndbname=%4\nuser=%5\n%6")
                .arg(service, host, qEnvironmentVariable("PGPORT"), database, role, passFile.isEmpty() ? QString() : "passfile=" + passFile + "\n")
                .toUtf8());
}

// A company and its workstation login made by the set-up tool, as a site makes them.
inline void setUpCompany(const QString& database, const QString& owner, const QString& login) {
    const testsupport::SetupRun r = testsupport::runSetup(
        database, {QStringLiteral("--no-list"), owner},
        {"VELMORA_COMPANY=Company " + owner, QStringLiteral("VELMORA_ADMIN_PASSWORD=Admin#1"), "VELMORA_LOGIN_ROLE=" + login});
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
}

inline void dropRoles(const QSqlDatabase& in, const QString& owner, const QStringList& logins) { testsupport::dropCompanyRoles(in, owner, logins); }

// What a schema holds: each relation with its rights and rows (their count and checksum), each
// function with its owner, rights and text, each trigger.
inline QStringList snapshot(const QSqlDatabase& con, const QString& schemaName) {
    QStringList out;
    db::Query q(con, QStringLiteral(R"(
SELECT c.relkind::text || ' ' || c.relname || ' ' || coalesce((SELECT string_agg(a::text, ',' ORDER BY a::text) FROM unnest(c.relacl) a), '-')
       || ' ' || CASE WHEN c.relkind IN ('r', 'p') THEN (xpath('/row/h/text()', query_to_xml(format(
         'SELECT count(*) || '' '' || md5(coalesce(string_agg(t::text, E''\n'' ORDER BY t::text), '''')) AS h FROM %s t', c.oid::regclass), false, true, '')))[1]::text
       ELSE '' END
  FROM pg_class c WHERE c.relnamespace = ?::regnamespace
UNION ALL
SELECT 'function ' || p.oid::regprocedure || ' ' || p.proowner::regrole || ' ' || coalesce(p.proacl::text, '-') || ' ' || md5(p.prosrc)
       || CASE WHEN p.prosecdef THEN ' security definer' ELSE '' END
  FROM pg_proc p WHERE p.pronamespace = ?::regnamespace
UNION ALL
SELECT 'trigger ' || t.tgname || ' ' || t.tgrelid::regclass FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
 WHERE c.relnamespace = ?::regnamespace AND NOT t.tgisinternal
ORDER BY 1)"),
                {schemaName, schemaName, schemaName});
    while (q.next()) out << q.text(0);
    return out;
}

// The schema's definitions as pg_dump writes them (every object, its rights and comments), without
// the lines that differ from dump to dump (its random key).
inline QStringList definitions(const QString& database, const QString& schemaName) {
    QProcess p;
    p.start(QStringLiteral("pg_dump"), {"--schema-only", "--dbname=" + database, "--schema=" + schemaName});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("\\restrict ")) || l.startsWith(QLatin1String("\\unrestrict ")); });
    return lines;
}

// What one snapshot holds that the other does not, each line marked by the side that has it.
inline QStringList differences(const QStringList& now, const QStringList& expected) {
    QStringList out;
    for (const QString& l : now)
        if (!expected.contains(l)) out << "+ " + l;
    for (const QString& l : expected)
        if (!now.contains(l)) out << "- " + l;
    return out;
}

// The company VELR<pid> made by the set-up in the suite's database beside the template's company,
// each with a workstation login, and the guide's restore line for it.
class RestoreSuite : public testsupport::DbSuite {
protected:
    static QString company() { return "VELR" + pid(); }
    static QString schemaName() { return company().toLower(); }
    static QString login() { return "vt_rws_" + pid(); }
    static QString otherLogin() { return "vt_tws_" + pid(); }

    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        setUpCompany(databaseName(), company(), login());
        schema::ensureLoginRole(db(), owner(), otherLogin());
    }
    static void TearDownTestSuite() {
        try {
            dropRoles(db(), company(), {login(), otherLogin()});
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.what();
        }
        DbSuite::TearDownTestSuite();
    }
    // The company's login, working as its owner role as the program does.
    static QSqlDatabase workstation() {
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login();
        QSqlDatabase c = db::openConnection(QStringLiteral("guide-ws"), p);
        EXPECT_TRUE(schema::takeOwnerRole(c, company()));
        return c;
    }
    // Statements run by the company's login as its owner role.
    static void asWorkstation(const QStringList& statements) {
        {
            const QSqlDatabase ws = workstation();
            for (const QString& s : statements) db::execute(ws, s);
        }
        db::closeConnection(QStringLiteral("guide-ws"));
    }
    // The guide's one restore line for the company and the file.
    static QString restoreLine(const QString& file) {
        const QStringList blocks = guideBlocks(QStringLiteral("Backups and their restore"));
        EXPECT_EQ(blocks.size(), 1) << "the guide gives one restore";
        return asHere(blocks.value(0), {{"VELDEMO_20261216-1800.backup", file}, {"VELDEMO", company()}});
    }
    // The company's schema dumped by the administrator as a backup is, with the schemas given too.
    static void dumpCompany(const QString& file, const QStringList& alsoSchemas = {}, bool compressed = true) {
        QStringList args{"--format=custom", "--dbname=" + databaseName(), "--file=" + file, "--schema=" + schemaName()};
        for (const QString& s : alsoSchemas) args << "--schema=" + s;
        if (!compressed) args << QStringLiteral("--compress=0");
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("pg_dump"), args);
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    }
};

// The head office is the template's company; the branch is a company VELN<pid> that the set-up
// made in a database of its own, with a workstation login, and the head office's export schema
// made there as the guide says.
class BranchLoadSuite : public branchtest::BranchSuite {
protected:
    static QString branchDatabase() { return databaseName() + "_branch"; }
    static QString branch() { return "VELN" + pid(); }
    static QString branchLogin() { return "vt_nws_" + pid(); }
    static QString hoRole() { return schema::ownerRoleOf(owner()); }
    static QString names(const QString& text) {
        return asHere(text, {{"VELDEMO", owner()}, {"veldemo", hoRole()}, {"velnorth", schema::ownerRoleOf(branch())}});
    }

    static void SetUpTestSuite() {
        BranchSuite::SetUpTestSuite();
        sql("CREATE DATABASE " + branchDatabase() + " ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0");
        setUpCompany(branchDatabase(), branch(), branchLogin());
    }
    static void TearDownTestSuite() {
        try {
            {
                db::ConnectParams p;
                p.database = branchDatabase();
                dropRoles(db::openConnection(QStringLiteral("guide-branch-admin"), p), branch(), {branchLogin()});
            }
            db::closeConnection(QStringLiteral("guide-branch-admin"));
            sql("DROP DATABASE IF EXISTS " + branchDatabase() + " WITH (FORCE)");
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.what();
        }
        BranchSuite::TearDownTestSuite();
    }
    // The guide's statements for the administrator, run at the branch; its load line.
    // The statements run once: a second call finds the schema made.
    static QString prepareBranch() {
        const QStringList blocks = guideBlocks(QStringLiteral("Branch exports and their load"));
        const bool made = readAtBranch("SELECT 1 FROM pg_namespace WHERE nspname = '" + hoRole() + "$exp'") == QStringList{"1"};
        QStringList commands;
        for (const QString& block : blocks) {
            if (!isStatement(block)) {
                commands << names(block);
                continue;
            }
            if (made) continue;
            const Ran made = runStatement(names(block), branchDatabase());
            EXPECT_EQ(made.exitCode, 0) << made.output.toStdString();
        }
        EXPECT_EQ(commands.size(), 1) << "the guide gives one load";
        return commands.value(0);
    }
    // The service file of the load line's service, for the role at the branch.
    QString loadServices(const QString& line, const QString& role) const {
        const QString services = QDir(folder()).filePath(QStringLiteral("pg_service.conf"));
        const QString service = line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('='), 1);
        writeService(services, service, branchDatabase(), role);
        return services;
    }
    static QString loadLine(const QString& line, const QString& file) { return QString(line).replace(QStringLiteral("NORTH.DAT"), file); }
    // The load line for a file, run as the role through the line's service.
    Ran load(const QString& line, const QString& role, const QString& file) const {
        return runLine(loadLine(line, file), loadServices(line, role));
    }
    // The group's export, dumped as the export window dumps it.
    QString exportGroup(const QString& group) const {
        run(request(group, allBoxes()));
        const QString file = QDir(folder()).filePath(group + ".DAT");
        DumpJob job(db(), {file, QDir(folder()).filePath(group + ".LOG"), {}, tablesLeftOut(db())}, dumpTool(db()), nullptr);
        QSignalSpy spy(&job, &DumpJob::finished);
        EXPECT_TRUE(job.start());
        EXPECT_TRUE(spy.wait(120000));
        EXPECT_TRUE(job.ok()) << job.reason().toStdString();
        return file;
    }
    // What the branch's login, working as its company as the program does, reads.
    static QStringList readAtBranch(const QString& query) {
        QStringList out;
        {
            db::ConnectParams p;
            p.database = branchDatabase();
            p.user = branchLogin();
            const QSqlDatabase c = db::openConnection(QStringLiteral("guide-branch-ws"), p);
            EXPECT_TRUE(schema::takeOwnerRole(c, branch()));
            try {
                db::Query q(c, query);
                while (q.next()) out << q.text(0);
            } catch (const db::DbError& e) {
                out << "error " + e.sqlState();
            }
        }
        db::closeConnection(QStringLiteral("guide-branch-ws"));
        return out;
    }
    static QString sent() {
        return QStringLiteral("SELECT TABLENAME || ' ' || coalesce(IMP_FLAG, '-') FROM %1.EXPORTMASTER ORDER BY 1").arg(common::exportSchema());
    }
    static QString parties() { return QStringLiteral("SELECT PARTY_CD FROM %1.PARTYTRNEXP ORDER BY 1").arg(common::exportSchema()); }
};

}  // namespace guidetest
