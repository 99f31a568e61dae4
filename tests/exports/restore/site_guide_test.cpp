// The restore of a backup and the load of a branch export as docs/running-a-site.md gives them: its
// command lines, read from the guide and run as it writes them, by the roles it names and by
// others, over companies that the set-up tool made. A restore leaves the company as the backup
// holds it or exactly as it was, never without its tables; the branch's logins read what was loaded.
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
#include "trades/utilities/database_backup.h"

namespace {

using namespace exports::branch;

QString pid() { return QString::number(QCoreApplication::applicationPid()); }

// The code blocks of one section of the guide, in order, without their indentation.
QStringList guideBlocks(const QString& section) {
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
QString asHere(QString text, const QList<QPair<QString, QString>>& names) {
    for (const auto& [theirs, ours] : names) text.replace(theirs, ours);
    return text;
}

// A statement of the guide for psql rather than a command line.
bool isStatement(const QString& block) { return block.startsWith(QLatin1String("CREATE ")) || block.startsWith(QLatin1String("GRANT ")); }

struct Ran {
    int exitCode = -1;
    QString output;  // standard output and error
};

// One command line of the guide, run by bash from the repository. The services it names are the
// entries of the file written for the case: each one's database and role.
Ran runLine(const QString& line, const QString& serviceFile, const QString& pathFirst = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"PGUSER", "PGDATABASE", "PGSERVICE", "PGPASSWORD"}) env.remove(QString::fromLatin1(var));
    env.insert(QStringLiteral("PGSERVICEFILE"), serviceFile);
    if (!pathFirst.isEmpty()) env.insert(QStringLiteral("PATH"), pathFirst + ":" + env.value(QStringLiteral("PATH")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral(VELMORA_SOURCE_DIR));
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), line});
    if (!p.waitForFinished(180000)) p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// The guide's statement run in psql as the administrator (the environment's role).
Ran runStatement(const QString& statement, const QString& database) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("psql"), {"--no-psqlrc", "--set=ON_ERROR_STOP=1", "--dbname=" + database, "--command=" + statement});
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
}

// A service file whose entry `service` reaches the database as `role`.
void writeService(const QString& file, const QString& service, const QString& database, const QString& role) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[%1]\nhost=%2\nport=%3\ndbname=%4\nuser=%5\n")
                .arg(service, qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"), database, role)
                .toUtf8());
}

// A company and its workstation login made by the set-up tool, as a site makes them.
void setUpCompany(const QString& database, const QString& owner, const QString& login) {
    const testsupport::SetupRun r = testsupport::runSetup(
        database, {QStringLiteral("--no-list"), owner},
        {"VELMORA_COMPANY=Company " + owner, QStringLiteral("VELMORA_ADMIN_PASSWORD=Admin#1"), "VELMORA_LOGIN_ROLE=" + login});
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
}

// What a schema holds: each relation with its rights and rows, each function with its rights and
// text, each trigger.
QStringList snapshot(const QSqlDatabase& con, const QString& schemaName) {
    QStringList out;
    db::Query q(con, QStringLiteral(R"(
SELECT c.relkind::text || ' ' || c.relname || ' ' || coalesce((SELECT string_agg(a::text, ',' ORDER BY a::text) FROM unnest(c.relacl) a), '-')
       || ' ' || CASE WHEN c.relkind IN ('r', 'p') THEN (xpath('/row/h/text()', query_to_xml(format(
         'SELECT md5(coalesce(string_agg(t::text, E''\n'' ORDER BY t::text), '''')) AS h FROM %s t', c.oid::regclass), false, true, '')))[1]::text
       ELSE '' END
  FROM pg_class c WHERE c.relnamespace = ?::regnamespace
UNION ALL
SELECT 'function ' || p.oid::regprocedure || ' ' || p.proowner::regrole || ' ' || coalesce(p.proacl::text, '-') || ' ' || md5(p.prosrc)
  FROM pg_proc p WHERE p.pronamespace = ?::regnamespace
UNION ALL
SELECT 'trigger ' || t.tgname || ' ' || t.tgrelid::regclass FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
 WHERE c.relnamespace = ?::regnamespace
ORDER BY 1)"),
                {schemaName, schemaName, schemaName});
    while (q.next()) out << q.text(0);
    return out;
}

// What one snapshot holds that the other does not, each line marked by the side that has it.
QStringList differences(const QStringList& now, const QStringList& expected) {
    QStringList out;
    for (const QString& l : now)
        if (!expected.contains(l)) out << "+ " + l;
    for (const QString& l : expected)
        if (!now.contains(l)) out << "- " + l;
    return out;
}

// A stand-in for pg_restore that lists as the real one does and fails after two grants, its
// statements ending between two: a restore cut short in its last step, the backup's rights.
QString stoppingRestoreTool(const QString& folder) {
    const QString real = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
    const QString path = QDir(folder).filePath(QStringLiteral("pg_restore"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\ncase \" $* \" in *\" --list \"*) exec '" + real + "' \"$@\" ;; esac\n'" + real +
             "' \"$@\" | awk '/^GRANT / && ++n == 3 { exit 1 } { print }'\n")
                .toUtf8());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// The company VELR<pid> made by the set-up in the suite's database beside the template's company,
// each with a workstation login.
class GuideRestore : public testsupport::DbSuite {
protected:
    static QString company() { return "VELR" + pid(); }
    static QString login() { return "vt_rws_" + pid(); }
    static QString otherLogin() { return "vt_tws_" + pid(); }

    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        setUpCompany(databaseName(), company(), login());
        schema::ensureLoginRole(db(), owner(), otherLogin());
    }
    static void TearDownTestSuite() {
        try {
            testsupport::dropCompanyRoles(db(), company(), {login(), otherLogin()});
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
};

TEST_F(GuideRestore, TheGuidesRestoreGivesBackTheBackupOrChangesNothing) {
    const QStringList blocks = guideBlocks(QStringLiteral("Backups and their restore"));
    ASSERT_EQ(blocks.size(), 1) << "the guide gives one restore";
    const QString schemaName = company().toLower(), exportSchema = schemaName + "$exp";
    QTemporaryDir dir;
    QString file;
    {
        const QSqlDatabase ws = workstation();
        file = trades::utilities::backupCompany(ws, company(), dir.path(), QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    }
    db::closeConnection(QStringLiteral("guide-ws"));
    const QStringList backup = snapshot(db(), schemaName), otherCompany = snapshot(db(), owner().toLower());
    ASSERT_GT(backup.size(), 200);

    // Rows changed after the backup, a table made since, a function a login planted as itself.
    {
        const QSqlDatabase ws = workstation();
        db::execute(ws, "UPDATE " + company() + ".PARA SET COMPANY = 'Changed Broker'");
        db::execute(ws, "DELETE FROM " + company() + ".USERFILE");
        db::execute(ws, "INSERT INTO " + company() + ".PARTYMST (PAR_CODE) VALUES ('NEW1')");
        db::execute(ws, "CREATE TABLE " + company() + ".MADELATER (X int)");
        db::execute(ws, "RESET ROLE");
        db::execute(ws, "CREATE FUNCTION " + company() + ".upper(name) RETURNS text LANGUAGE sql AS 'SELECT ''planted''::text'");
    }
    db::closeConnection(QStringLiteral("guide-ws"));
    const QStringList changed = snapshot(db(), schemaName);
    ASSERT_NE(changed, backup);

    const QString admin = db::scalar(db(), QStringLiteral("SELECT current_user")).toString();
    const QString line = asHere(blocks[0], {{"VELDEMO_20261216-1800.backup", file}, {"VELDEMO", company()}});
    const QString services = dir.filePath(QStringLiteral("pg_service.conf"));
    const QString view = db::quoteIdent(exportSchema) + ".USESPARA";
    struct Case {
        const char* who;
        QString role;
        QString before;    // a statement of the administrator's first
        QString pathFirst; // a folder of tools put first on the path
        QString says;      // in the command's output
        bool restored;
    };
    QTemporaryDir tools;
    const Case cases[] = {
        {"the administrator", admin, {}, {}, admin + " is a superuser: connect as a login of the company", false},
        {"the owner role", schema::ownerRoleOf(company()), {}, {}, "is not permitted to log in", false},
        {"a login of another company", otherLogin(), {}, {}, otherLogin() + " is no login of the company that owns the schema " + schemaName, false},
        {"the company's login, a view of another schema using its table", login(),
         "CREATE VIEW " + view + " AS SELECT COMPANY FROM " + company() + ".PARA; ALTER VIEW " + view + " OWNER TO " + schemaName, {},
         "usespara depends on", false},
        {"the company's login, its restore cut short", login(), "DROP VIEW " + view, stoppingRestoreTool(tools.path()),
         "nothing was changed: the schema " + schemaName + " is as it was", false},
        {"the company's login", login(), {}, {}, "Restored the schema " + schemaName + " from " + file, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        if (!c.before.isEmpty()) db::execute(db(), c.before);
        writeService(services, QStringLiteral("velmora"), databaseName(), c.role);
        const Ran ran = runLine(line, services, c.pathFirst);
        EXPECT_TRUE(ran.output.contains(c.says)) << ran.output.toStdString();
        EXPECT_EQ(ran.exitCode == 0, c.restored) << ran.output.toStdString();
        EXPECT_EQ(differences(snapshot(db(), schemaName), c.restored ? backup : changed), QStringList());
    }
    // The backup's rights came back with it: the query role reads the company but not its users.
    EXPECT_EQ(db::scalar(db(), "SELECT COMPANY FROM " + company() + ".PARA").toString(), "Company " + company());
    EXPECT_FALSE(db::exists(db(), "SELECT 1 FROM pg_proc WHERE pronamespace = ?::regnamespace AND proname = 'upper'", {schemaName}));
    EXPECT_TRUE(db::exists(db(), "SELECT 1 WHERE has_table_privilege(?, ?, 'SELECT')", {schema::queryRoleOf(company()), schemaName + ".para"}));
    EXPECT_FALSE(db::exists(db(), "SELECT 1 WHERE has_table_privilege(?, ?, 'SELECT')", {schema::queryRoleOf(company()), schemaName + ".userfile"}));
    EXPECT_EQ(differences(snapshot(db(), owner().toLower()), otherCompany), QStringList()) << "the other company of the database";
}

// The head office is the template's company; the branch is a company VELN<pid> that the set-up
// made in a database of its own, with a workstation login.
class GuideBranchLoad : public branchtest::BranchSuite {
protected:
    static QString branchDatabase() { return databaseName() + "_branch"; }
    static QString branch() { return "VELN" + pid(); }
    static QString branchLogin() { return "vt_nws_" + pid(); }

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
                testsupport::dropCompanyRoles(db::openConnection(QStringLiteral("guide-branch-admin"), p), branch(), {branchLogin()});
            }
            db::closeConnection(QStringLiteral("guide-branch-admin"));
            sql("DROP DATABASE IF EXISTS " + branchDatabase() + " WITH (FORCE)");
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.what();
        }
        BranchSuite::TearDownTestSuite();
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
    // What the branch's login, working as its company as the program does, reads of the load.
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

TEST_F(GuideBranchLoad, TheGuidesLoadGivesTheBranchsLoginsWhatWasSent) {
    const QStringList blocks = guideBlocks(QStringLiteral("Branch exports and their load"));
    ASSERT_FALSE(blocks.isEmpty());
    const QString ho = owner(), hoRole = schema::ownerRoleOf(owner());
    const QList<QPair<QString, QString>> names = {{"VELDEMO", ho}, {"veldemo", hoRole}, {"velnorth", schema::ownerRoleOf(branch())}};
    const QString services = QDir(folder()).filePath(QStringLiteral("pg_service.conf"));
    const QString admin = db::scalar(db(), QStringLiteral("SELECT current_user")).toString();
    const QString north = exportGroup(QStringLiteral("NORTH"));
    const QStringList northSent = rows(sent()), northParties = rows(parties());
    ASSERT_FALSE(northSent.isEmpty());

    // The administrator's statements of the guide first, then its command, once by the
    // administrator, who is refused, and by the branch's login.
    QStringList commands;
    for (const QString& block : blocks) {
        if (!isStatement(block)) {
            commands << asHere(block, names);
            continue;
        }
        const Ran made = runStatement(asHere(block, names), branchDatabase());
        ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    }
    ASSERT_EQ(commands.size(), 1) << "the guide gives one load";
    const QString service = commands[0].section(QLatin1Char(' '), 0, 0).section(QLatin1Char('='), 1);
    const auto load = [&](const QString& role, const QString& file) {
        writeService(services, service, branchDatabase(), role);
        return runLine(QString(commands[0]).replace(QStringLiteral("NORTH.DAT"), file), services);
    };
    const Ran refused = load(admin, north);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.output.contains(admin + " is a superuser")) << refused.output.toStdString();
    EXPECT_EQ(readAtBranch("SELECT count(*) FROM pg_class WHERE relnamespace = '" + hoRole + "$exp'::regnamespace"), QStringList{"0"});

    const Ran loaded = load(branchLogin(), north);
    EXPECT_EQ(loaded.exitCode, 0) << loaded.output.toStdString();
    EXPECT_EQ(readAtBranch(sent()), northSent);
    EXPECT_EQ(readAtBranch(parties()), northParties);
    EXPECT_EQ(readAtBranch("SELECT DISTINCT relowner::regrole::text FROM pg_class WHERE relnamespace = '" + hoRole + "$exp'::regnamespace"),
              QStringList{schema::ownerRoleOf(branch())});

    // The next group's file replaces what the first one loaded; a table it does not hold stays.
    readAtBranch("CREATE TABLE " + common::exportSchema() + ".BRANCHNOTE AS SELECT 1 AS X");
    const QString s1 = exportGroup(QStringLiteral("S1"));
    const QStringList s1Parties = rows(parties());
    ASSERT_NE(s1Parties, northParties);
    const Ran again = load(branchLogin(), s1);
    EXPECT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_EQ(readAtBranch(parties()), s1Parties);
    EXPECT_EQ(readAtBranch(sent()), rows(sent()));
    EXPECT_EQ(readAtBranch("SELECT X FROM " + common::exportSchema() + ".BRANCHNOTE"), QStringList{"1"});
}

}  // namespace
