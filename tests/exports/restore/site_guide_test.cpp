// The restore of a backup and the load of a branch export as docs/running-a-site.md gives them: its
// command lines, read from the guide and run as it writes them, by the roles it names and by
// others, over companies that the set-up tool made. A restore leaves the company as the backup
// holds it (its rows, and the definitions the set-up makes) or exactly as it was, never without
// its tables; the branch's logins read what was loaded.
#include "exports/restore/guide_support.h"
#include "trades/utilities/database_backup.h"

namespace {

using namespace guidetest;

// A stand-in for pg_restore that lists as the real one does and fails after the rows of three of
// the backup's tables, its output ending between two: a restore cut short.
QString stoppingRestoreTool(const QString& folder) {
    const QString real = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
    const QString path = QDir(folder).filePath(QStringLiteral("pg_restore"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\ncase \" $* \" in *\" --list \"*) exec '" + real + "' \"$@\" ;; esac\n'" + real +
             "' \"$@\" | awk '/^COPY / && ++n == 4 { exit 1 } { print }'\n")
                .toUtf8());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

class GuideRestore : public RestoreSuite {};

TEST_F(GuideRestore, TheGuidesRestoreGivesBackTheBackupOrChangesNothing) {
    const QStringList blocks = guideBlocks(QStringLiteral("Backups and their restore"));
    ASSERT_EQ(blocks.size(), 1) << "the guide gives one restore";
    const QString schemaName = company().toLower(), exportSchema = schemaName + "$exp";
    QTemporaryDir dir;
    QString file;
    {
        const QSqlDatabase ws = workstation();
        // A client with the flags' default, which the installer's data fixes would widen: a
        // restore gives back each row as the backup holds it.
        db::execute(ws, "INSERT INTO " + company() + ".PARTYMST (PAR_CODE) VALUES ('KEPT1')");
        file = trades::utilities::backupCompany(ws, company(), dir.path(), QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    }
    db::closeConnection(QStringLiteral("guide-ws"));
    const QStringList backup = snapshot(db(), schemaName), otherCompany = snapshot(db(), owner().toLower());
    ASSERT_GT(backup.size(), 200);
    const QStringList defined = definitions(databaseName(), schemaName);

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
    const QStringList definedNow = definitions(databaseName(), schemaName);
    EXPECT_TRUE(definedNow == defined) << "the schema's definitions as when the backup was made: "
                                       << differences(definedNow, defined).join(QLatin1Char('\n')).toStdString();
    // The backup's rights came back with it: the query role reads the company but not its users.
    EXPECT_EQ(db::scalar(db(), "SELECT COMPANY FROM " + company() + ".PARA").toString(), "Company " + company());
    EXPECT_FALSE(db::exists(db(), "SELECT 1 FROM pg_proc WHERE pronamespace = ?::regnamespace AND proname = 'upper'", {schemaName}));
    EXPECT_TRUE(db::exists(db(), "SELECT 1 WHERE has_table_privilege(?, ?, 'SELECT')", {schema::queryRoleOf(company()), schemaName + ".para"}));
    EXPECT_FALSE(db::exists(db(), "SELECT 1 WHERE has_table_privilege(?, ?, 'SELECT')", {schema::queryRoleOf(company()), schemaName + ".userfile"}));
    EXPECT_EQ(differences(snapshot(db(), owner().toLower()), otherCompany), QStringList()) << "the other company of the database";
}

class GuideBranchLoad : public BranchLoadSuite {};

TEST_F(GuideBranchLoad, TheGuidesLoadGivesTheBranchsLoginsWhatWasSent) {
    const QString admin = db::scalar(db(), QStringLiteral("SELECT current_user")).toString();
    const QString north = exportGroup(QStringLiteral("NORTH"));
    const QStringList northSent = rows(sent()), northParties = rows(parties());
    ASSERT_FALSE(northSent.isEmpty());

    // The administrator's statements of the guide first, then its command, once by the
    // administrator, who is refused, and by the branch's login.
    const QString line = prepareBranch();
    const Ran refused = load(line, admin, north);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.output.contains(admin + " is a superuser")) << refused.output.toStdString();
    EXPECT_EQ(readAtBranch("SELECT count(*) FROM pg_class WHERE relnamespace = '" + hoRole() + "$exp'::regnamespace"), QStringList{"0"});

    const Ran loaded = load(line, branchLogin(), north);
    EXPECT_EQ(loaded.exitCode, 0) << loaded.output.toStdString();
    EXPECT_TRUE(loaded.output.contains(QStringLiteral("Loaded %1 into the schema %2$exp: %3 tables, ").arg(north, hoRole()).arg(rows(
                    "SELECT count(*) FROM pg_class WHERE relnamespace = '" + hoRole() + "$exp'::regnamespace AND relkind = 'r'")[0])))
        << loaded.output.toStdString();
    EXPECT_EQ(readAtBranch(sent()), northSent);
    EXPECT_EQ(readAtBranch(parties()), northParties);
    // The load worked as the branch company's export role, not as its owner role.
    EXPECT_EQ(readAtBranch("SELECT DISTINCT pg_get_userbyid(relowner) FROM pg_class WHERE relnamespace = '" + hoRole() + "$exp'::regnamespace"),
              QStringList{schema::exportRoleOf(branch())});

    // The next group's file replaces what the first one loaded; a table it does not hold stays.
    readAtBranch("CREATE TABLE " + common::exportSchema() + ".BRANCHNOTE AS SELECT 1 AS X");
    const QString s1 = exportGroup(QStringLiteral("S1"));
    const QStringList s1Parties = rows(parties());
    ASSERT_NE(s1Parties, northParties);
    const Ran again = load(line, branchLogin(), s1);
    EXPECT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_EQ(readAtBranch(parties()), s1Parties);
    EXPECT_EQ(readAtBranch(sent()), rows(sent()));
    EXPECT_EQ(readAtBranch("SELECT X FROM " + common::exportSchema() + ".BRANCHNOTE"), QStringList{"1"});
}

}  // namespace
