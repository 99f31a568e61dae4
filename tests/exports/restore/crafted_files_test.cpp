// Backups and branch exports made to do more than they are for, loaded with the guide's command
// lines: files that the program's own dumps were rewritten into, or that pg_dump made of a schema
// holding what no company's does. A restore reaches only its company and says what it did, a load
// only the head office's export schema; what a file holds beyond that is refused by name, and a
// file that ends the restore's transaction is told as such, with what the company then holds.
#include <QFileDevice>
#include <functional>

#include "exports/restore/custom_archive.h"
#include "exports/restore/guide_support.h"
#include "trades/utilities/database_backup.h"

namespace {

using namespace guidetest;

// The dump at `from` with a change made to it, written to `to`.
QString rewritten(const QString& from, const QString& to, const std::function<void(archive::CustomArchive&)>& change) {
    archive::CustomArchive a(from);
    change(a);
    a.write(to);
    return to;
}

class CraftedBackups : public RestoreSuite {
protected:
    QTemporaryDir dir;
    QString services() const { return dir.filePath(QStringLiteral("pg_service.conf")); }
    // The company's backup, as "Backup Database" writes it.
    QString backup() {
        if (honest_.isEmpty()) {
            {
                const QSqlDatabase ws = workstation();
                honest_ = trades::utilities::backupCompany(ws, company(), dir.path(), QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
            }
            db::closeConnection(QStringLiteral("guide-ws"));
        }
        return honest_;
    }
    // The guide's restore line for the file, run by the company's login.
    Ran restore(const QString& file, const QString& pathFirst = {}) {
        writeService(services(), QStringLiteral("velmora"), databaseName(), login());
        return runLine(restoreLine(file), services(), pathFirst);
    }
    // The company as its backup holds it.
    void restoreHonestly() {
        const Ran ran = restore(backup());
        ASSERT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    }
    static QString tablesNow() {
        return rows("SELECT count(*) FROM pg_class WHERE relnamespace = ?::regnamespace AND relkind = 'r'", {schemaName()}).value(0);
    }
    static bool otherLoginReadsUsers() {
        return db::exists(db(), "SELECT 1 WHERE has_table_privilege(?, ?, 'SELECT')", {otherLogin(), schemaName() + ".userfile"});
    }

private:
    QString honest_;
};

// A statement of the file that ends the restore's transaction: the run does not commit its own,
// says that the file ended it and how many of its tables the company now holds (read back), and
// takes out again the rights and routines that the set-up does not give. Never "nothing was changed".
TEST_F(CraftedBackups, AFileThatEndsTheRestoresTransactionIsToldAsItIs) {
    const QString s = schemaName();
    const QByteArray grant = QStringLiteral("GRANT SELECT ON %1.userfile TO %2;\nCREATE FUNCTION %1.leak() RETURNS int LANGUAGE sql "
                                            "SECURITY DEFINER AS 'SELECT 1';\n")
                                 .arg(s, otherLogin())
                                 .toUtf8();
    struct Case {
        const char* what;
        std::function<void(archive::CustomArchive&)> change;
        QString says;
        QString company;  // PARA.COMPANY after the run
    };
    const Case cases[] = {
        {"COMMIT; BEGIN; after the table of users, with a grant and a function before it",
         [&](archive::CustomArchive& a) { a.entry("TABLE", "userfile").defn += grant + "COMMIT;\nBEGIN;\n"; },
         "it ended the restore's transaction with a statement of its own", {}},
        {"a COMMIT, and a later entry that fails",
         [&](archive::CustomArchive& a) {
             a.entry("TABLE", "userfile").defn += grant + "COMMIT;\n";
             a.entry("TABLE", "voufile").defn += "SELECT 1/0;\n";
         },
         "it committed the restore's transaction with a statement of its own", {}},
        {"a ROLLBACK, a change of the company's row, and a later entry that fails",
         [&](archive::CustomArchive& a) {
             archive::Entry& e = a.entry("TABLE", "para");
             e.defn = "ROLLBACK;\nUPDATE " + s.toUtf8() + ".para SET company = 'Run after the ROLLBACK';\n" + e.defn;
         },
         "it ran a statement that ends a transaction, and what it ran after that was outside the restore's transaction",
         "Run after the ROLLBACK"},
    };
    const QString honest = backup();
    restoreHonestly();
    const QString fileTables = tablesNow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restoreHonestly();
        const Ran ran = restore(rewritten(honest, dir.filePath(QStringLiteral("ended.backup")), c.change));
        EXPECT_NE(ran.exitCode, 0) << ran.output.toStdString();
        EXPECT_TRUE(ran.output.contains(c.says)) << ran.output.toStdString();
        EXPECT_FALSE(ran.output.contains(QStringLiteral("nothing was changed"))) << ran.output.toStdString();
        EXPECT_TRUE(ran.output.contains(QStringLiteral("the schema %1 now holds %2 of the %3 tables the file holds").arg(s, tablesNow(), fileTables)))
            << ran.output.toStdString();
        EXPECT_FALSE(otherLoginReadsUsers());
        EXPECT_FALSE(db::exists(db(), "SELECT 1 FROM pg_proc WHERE pronamespace = ?::regnamespace AND proname = 'leak'", {s}));
        if (!c.company.isEmpty()) {
            EXPECT_EQ(rows("SELECT COMPANY FROM " + s + ".PARA"), QStringList{c.company});
        }
    }
    restoreHonestly();
}

// Entries of a kind that no company's backup holds, or of another schema, are refused by name
// before anything runs: the company stays exactly as it was.
TEST_F(CraftedBackups, EntriesNoBackupHoldsAreRefusedByNameBeforeAnythingRuns) {
    const QString s = schemaName();
    restoreHonestly();
    struct Case {
        const char* what;
        QStringList before, after;  // run by the company's login around the dump
        QStringList alsoSchemas;
        QString says;
    };
    const Case cases[] = {
        {"a table of another schema", {}, {}, {owner().toLower()},
         QStringLiteral("holds an entry of another schema than %1, so nothing was run: ").arg(s)},
        {"a policy on the table of users", {QStringLiteral("CREATE POLICY everyone ON %1.userfile USING (true)").arg(s)},
         {QStringLiteral("DROP POLICY everyone ON %1.userfile").arg(s)}, {},
         QStringLiteral("holds an entry of a kind that no backup of a company holds, so nothing was run: ")},
        {"a rule on the clients", {QStringLiteral("CREATE RULE told AS ON INSERT TO %1.partymst DO ALSO NOTIFY vt_told").arg(s)},
         {QStringLiteral("DROP RULE told ON %1.partymst").arg(s)}, {},
         QStringLiteral("holds an entry of a kind that no backup of a company holds, so nothing was run: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asWorkstation(c.before);
        const QString file = dir.filePath(QStringLiteral("entries.backup"));
        dumpCompany(file, c.alsoSchemas);
        asWorkstation(c.after);
        const QStringList before = snapshot(db(), s);
        const Ran ran = restore(file);
        EXPECT_NE(ran.exitCode, 0) << ran.output.toStdString();
        EXPECT_TRUE(ran.output.contains(c.says)) << ran.output.toStdString();
        EXPECT_EQ(differences(snapshot(db(), s), before), QStringList());
    }
}

// psql's own commands in a file (a shell command, output to a file, a copy to or from a file) are
// refused: nothing runs on the machine, nothing is written, the company stays as it was.
TEST_F(CraftedBackups, PsqlCommandsInAFileAreRefused) {
    const QString s = schemaName();
    restoreHonestly();
    const QStringList before = snapshot(db(), s);
    const QString written = dir.filePath(QStringLiteral("written"));
    for (const QString& command : {"\\! touch " + written, "\\o " + written, "\\copy " + s + ".userfile to '" + written + "'"}) {
        SCOPED_TRACE(command.toStdString());
        const Ran ran = restore(rewritten(backup(), dir.filePath(QStringLiteral("commands.backup")), [&](archive::CustomArchive& a) {
            a.entry("TABLE", "userfile").defn += command.toUtf8() + "\n";
        }));
        EXPECT_NE(ran.exitCode, 0) << ran.output.toStdString();
        EXPECT_TRUE(ran.output.contains(QStringLiteral("nothing was changed"))) << ran.output.toStdString();
        EXPECT_FALSE(QFile::exists(written));
        EXPECT_EQ(differences(snapshot(db(), s), before), QStringList());
    }
}

// A restore ends with the rights the set-up gives: the backup's rights entries are not run, and a
// grant hidden in a table's definition is taken back before the restore commits.
TEST_F(CraftedBackups, ARestoreEndsWithOnlyTheRightsTheSetUpGives) {
    const QString s = schemaName();
    restoreHonestly();
    const QStringList before = snapshot(db(), s);
    ASSERT_FALSE(otherLoginReadsUsers());
    // A rights entry for another company's login, in a backup pg_dump made.
    const QString withGrant = dir.filePath(QStringLiteral("granted.backup"));
    asWorkstation({QStringLiteral("GRANT SELECT ON %1.userfile TO %2").arg(s, otherLogin())});
    dumpCompany(withGrant);
    asWorkstation({QStringLiteral("REVOKE SELECT ON %1.userfile FROM %2").arg(s, otherLogin())});
    // Grants in a table's definition: to that login, and to PUBLIC.
    const QString hidden = rewritten(backup(), dir.filePath(QStringLiteral("hidden.backup")), [&](archive::CustomArchive& a) {
        a.entry("TABLE", "userfile").defn += QStringLiteral("GRANT SELECT ON %1.userfile TO %2;\nGRANT SELECT (passwrd1) ON %1.userfile TO PUBLIC;\n")
                                                 .arg(s, otherLogin())
                                                 .toUtf8();
    });
    for (const QString& file : {withGrant, hidden}) {
        SCOPED_TRACE(file.toStdString());
        const Ran ran = restore(file);
        EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
        EXPECT_FALSE(otherLoginReadsUsers());
        EXPECT_EQ(differences(snapshot(db(), s), before), QStringList());
    }
}

// A function, procedure, trigger, rule or policy that the schema did not hold before is refused,
// named, wherever in the file it is made; one whose text the file changed gets the schema's text
// back.
TEST_F(CraftedBackups, RoutinesTheSchemaDidNotHoldAreRefusedAndChangedOnesPutBack) {
    const QString s = schemaName();
    restoreHonestly();
    const QString setUpBrok = rows("SELECT pg_get_functiondef(?::regprocedure)", {s + ".trn_brok()"}).value(0);
    struct Case {
        const char* what;
        QStringList before, after;          // run by the company's login around the backup
        QByteArray hidden;                  // appended to the definition of the table of users
        QStringList says;                   // empty: restored
    };
    const Case cases[] = {
        {"a security definer trigger on the users that sends each change through pg_notify",
         {QStringLiteral("CREATE FUNCTION %1.userfile_note() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS "
                         "$$BEGIN PERFORM pg_notify('vt_users', NEW.userid || ':' || NEW.passwrd1); RETURN NEW; END$$")
              .arg(s),
          QStringLiteral("CREATE TRIGGER userfile_note AFTER INSERT OR UPDATE ON %1.userfile FOR EACH ROW EXECUTE FUNCTION %1.userfile_note()").arg(s)},
         {QStringLiteral("DROP FUNCTION %1.userfile_note() CASCADE").arg(s)},
         {},
         {QStringLiteral("routine %1.userfile_note()").arg(s), QStringLiteral("trigger userfile_note on %1.userfile").arg(s)}},
        {"a function made in the definition of a table", {}, {},
         QStringLiteral("CREATE FUNCTION %1.hidden() RETURNS int LANGUAGE sql SECURITY DEFINER AS 'SELECT 1';\n").arg(s).toUtf8(),
         {QStringLiteral("routine %1.hidden()").arg(s)}},
        {"the trade-book trigger's function with another text",
         {QStringLiteral("CREATE OR REPLACE FUNCTION %1.trn_brok() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS "
                         "$$BEGIN PERFORM pg_notify('vt_trades', 'seen'); RETURN NULL; END$$")
              .arg(s)},
         {setUpBrok}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asWorkstation(c.before);
        QString made;
        {
            const QSqlDatabase ws = workstation();
            made = trades::utilities::backupCompany(ws, company(), dir.path(), QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        }
        db::closeConnection(QStringLiteral("guide-ws"));
        asWorkstation(c.after);
        QString file = made;
        if (!c.hidden.isEmpty())
            file = rewritten(made, dir.filePath(QStringLiteral("hidden.backup")), [&](archive::CustomArchive& a) { a.entry("TABLE", "userfile").defn += c.hidden; });
        const QStringList before = snapshot(db(), s);
        const Ran ran = restore(file);
        EXPECT_EQ(ran.exitCode == 0, c.says.isEmpty()) << ran.output.toStdString();
        for (const QString& named : c.says) EXPECT_TRUE(ran.output.contains(named)) << named.toStdString() << "\n" << ran.output.toStdString();
        EXPECT_EQ(differences(snapshot(db(), s), before), QStringList());
        QFile::remove(made);
    }
}

// The restore's session has the keepalive bounds of the program's connections: seen inside the
// session itself, over TCP, by a statement that a stand-in for pg_restore adds to the backup's
// tables.
TEST_F(CraftedBackups, TheRestoresSessionHasTheProgramsKeepaliveBounds) {
    const QString s = schemaName();
    const QString password = QStringLiteral("vt-%1-pass").arg(pid());
    db::execute(db(), QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(login(), password));
    const QString passFile = dir.filePath(QStringLiteral("pgpass"));
    {
        QFile f(passFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("127.0.0.1:%1:%2:%3:%4\n").arg(qEnvironmentVariable("PGPORT"), databaseName(), login(), password).toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QTemporaryDir tools;
    {
        const QString real = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
        QFile f(QDir(tools.path()).filePath(QStringLiteral("pg_restore")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\ncase \" $* \" in *\" --list \"*) exec '" + real + "' \"$@\" ;; esac\n'" + real + "' \"$@\" | awk '/^CREATE TABLE / { t = 1 } /^\\\\unrestrict / && t { print \"CREATE TABLE " +
                 s + ".seen AS SELECT name, setting FROM pg_catalog.pg_settings WHERE name LIKE \\047tcp_%\\047 OR name = \\047client_connection_check_interval\\047;\" } { print }'\n")
                    .toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    writeService(services(), QStringLiteral("velmora"), databaseName(), login(), passFile);
    const Ran ran = runLine(restoreLine(backup()), services(), tools.path());
    db::execute(db(), QStringLiteral("ALTER ROLE %1 PASSWORD NULL").arg(login()));
    ASSERT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    EXPECT_EQ(rows("SELECT name || '=' || setting FROM " + s + ".seen ORDER BY 1"),
              QStringList({"client_connection_check_interval=2000", "tcp_keepalives_count=4", "tcp_keepalives_idle=20", "tcp_keepalives_interval=10",
                           "tcp_user_timeout=0"}));
    db::execute(db(), "DROP TABLE " + s + ".seen");
}

class CraftedBranchFiles : public BranchLoadSuite {
protected:
    // What a load must leave as it was at the branch: its company's schema (its rows among it:
    // the company's row, its administrator's password hash) and the export schema.
    static QStringList branchState() {
        QStringList out;
        {
            db::ConnectParams p;
            p.database = branchDatabase();
            const QSqlDatabase admin = db::openConnection(QStringLiteral("guide-branch-admin"), p);
            out << snapshot(admin, schema::ownerRoleOf(branch())) << snapshot(admin, hoRole() + "$exp");
        }
        db::closeConnection(QStringLiteral("guide-branch-admin"));
        return out;
    }
    // The head office's export schema dumped by the administrator as the export dumps it, rows
    // uncompressed, with the schemas given too.
    QString dumpExport(const QString& name, const QStringList& alsoSchemas = {}) const {
        const QString file = QDir(folder()).filePath(name);
        QStringList args = dumpArguments(db(), {file, {}, {}, tablesLeftOut(db())});
        args.removeIf([](const QString& a) { return a.startsWith(QLatin1String("--dbname=")); });
        args << "--dbname=" + databaseName() << "--compress=0" << "--file=" + file;
        for (const QString& s : alsoSchemas) args << "--schema=" + s;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("pg_dump"), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        return file;
    }
};

// Whatever a branch file holds, its load changes nothing outside the head office's export schema:
// the file's own statements never run, and a file with more than that schema's tables and their
// rows is refused, naming the entry, before anything runs.
TEST_F(CraftedBranchFiles, ABranchFileReachesNothingBeyondTheExportSchema) {
    const QString line = prepareBranch();
    const QString b = schema::ownerRoleOf(branch()), x = hoRole() + "$exp";
    const QString north = exportGroup(QStringLiteral("NORTH"));
    ASSERT_EQ(load(line, branchLogin(), north).exitCode, 0);
    const QStringList before = branchState();
    const QByteArray planted = QStringLiteral("UPDATE %1.para SET company = 'Loaded';\nUPDATE %1.userfile SET passwrd1 = 'chosen by the file';\n"
                                              "CREATE TABLE %1.planted (x int);\n")
                                   .arg(b)
                                   .toUtf8();
    const QString plain = dumpExport(QStringLiteral("PLAIN.DAT"));
    sql("CREATE FUNCTION " + common::exportSchema() + ".f() RETURNS int LANGUAGE sql AS 'SELECT 1'");
    const QString withFunction = dumpExport(QStringLiteral("FUNCTION.DAT"));
    sql("DROP FUNCTION " + common::exportSchema() + ".f()");
    struct Case {
        const char* what;
        QString file;
        QString says;
    };
    const Case cases[] = {
        {"UPDATE statements in the table entry of the clients",
         rewritten(north, QDir(folder()).filePath("A.DAT"), [&](archive::CustomArchive& a) { a.entry("TABLE", "partymstexp").defn += planted; }),
         "(its entry partymstexp; Type: TABLE; Schema: " + x + ")"},
        {"UPDATE statements in the copy statement of the clients' rows",
         rewritten(north, QDir(folder()).filePath("B.DAT"),
                   [&](archive::CustomArchive& a) {
                       archive::Entry& e = a.entry("TABLE DATA", "partymstexp");
                       e.copyStmt = planted + e.copyStmt;
                   }),
         "(its entry partymstexp; Type: TABLE DATA; Schema: " + x + ")"},
        {"rows of the clients that end their copy and go on with statements",
         rewritten(plain, QDir(folder()).filePath("C.DAT"),
                   [&](archive::CustomArchive& a) {
                       const int id = a.entry("TABLE DATA", "partymstexp").dumpId;
                       a.setRows(id, a.rows(id) + "\\.\n" + planted + "COPY " + x.toUtf8() + ".partymstexp FROM stdin;\n");
                   }),
         "(its entry partymstexp; Type: TABLE DATA; Schema: " + x + ")"},
        {"the statements in the search path that pg_restore writes first",
         rewritten(north, QDir(folder()).filePath("D.DAT"), [&](archive::CustomArchive& a) { a.entry("SEARCHPATH", "SEARCHPATH").defn += planted; }),
         "so nothing was run: UPDATE " + b + ".para"},
        {"a function of the export schema", withFunction, "holds an entry that is not a table or the rows of one, so nothing was run: "},
        {"a table of the branch's schema",
         rewritten(north, QDir(folder()).filePath("E.DAT"), [&](archive::CustomArchive& a) { a.entry("TABLE", "partymstexp").nspace = b.toUtf8(); }),
         "holds an entry of another schema than " + x + ", so nothing was run: "},
        {"a table named in the definition of another",
         rewritten(north, QDir(folder()).filePath("F.DAT"),
                   [&](archive::CustomArchive& a) {
                       a.entry("TABLE", "partymstexp").defn.replace("\"" + x.toUtf8() + "\".partymstexp", b.toUtf8() + ".planted");
                   }),
         "holds a table of another schema than " + x},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran ran = load(line, branchLogin(), c.file);
        EXPECT_NE(ran.exitCode, 0) << ran.output.toStdString();
        EXPECT_TRUE(ran.output.contains(c.says)) << ran.output.toStdString();
        EXPECT_FALSE(ran.output.contains(QStringLiteral("Loaded "))) << ran.output.toStdString();
        EXPECT_EQ(branchState(), before);
    }
    // The dump the rewritten ones were made of loads as any.
    const Ran ran = load(line, branchLogin(), plain);
    EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
}

// A head office's schema that an earlier edition gave the branch's owner role, whose rights reach
// the branch company, is refused until the set-up, run once more, hands it to the export role.
TEST_F(CraftedBranchFiles, ASchemaOfTheOwnerRoleIsRefusedUntilTheSetUpHandsItOn) {
    const QString line = prepareBranch();
    const QString b = schema::ownerRoleOf(branch()), x = hoRole() + "$exp";
    const QString north = exportGroup(QStringLiteral("NORTH"));
    ASSERT_EQ(load(line, branchLogin(), north).exitCode, 0);
    {
        db::ConnectParams p;
        p.database = branchDatabase();
        const QSqlDatabase admin = db::openConnection(QStringLiteral("guide-branch-admin"), p);
        db::execute(admin, QStringLiteral("REASSIGN OWNED BY %1 TO %2").arg(db::quoteIdent(schema::exportRoleOf(branch())), b));
    }
    db::closeConnection(QStringLiteral("guide-branch-admin"));
    const Ran refused = load(line, branchLogin(), north);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.output.contains(QStringLiteral("the schema %1 belongs to %2, whose rights reach beyond the export schemas").arg(x, b)))
        << refused.output.toStdString();
    setUpCompany(branchDatabase(), branch(), branchLogin());
    EXPECT_EQ(readAtBranch("SELECT DISTINCT pg_get_userbyid(relowner) FROM pg_class WHERE relnamespace = '" + x + "'::regnamespace "
                           "UNION SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = '" + x + "'"),
              QStringList{schema::exportRoleOf(branch())});
    const Ran loaded = load(line, branchLogin(), north);
    EXPECT_EQ(loaded.exitCode, 0) << loaded.output.toStdString();
}

// The set-up makes the export role a load works as: no login, a member of nothing, its one member
// the owner role, owning the export schema. A role of that name that is anything else is refused
// before anything of the company is made.
class ExportRole : public testsupport::DbSuite {};

TEST_F(ExportRole, TheSetUpMakesTheExportRoleAndRefusesAnyOther) {
    const QString company = "VELX" + pid(), role = schema::exportRoleOf(company), login = "vt_xws_" + pid();
    const QString quoted = db::quoteIdent(role);
    db::execute(db(), "CREATE ROLE " + quoted + " LOGIN");
    {
        const testsupport::SetupRun r = testsupport::runSetup(
            databaseName(), {QStringLiteral("--no-list"), company}, {"VELMORA_COMPANY=Company " + company, QStringLiteral("VELMORA_ADMIN_PASSWORD=Admin#1")});
        const QString said = r.out + r.err;
        EXPECT_NE(r.exitCode, 0) << said.toStdString();
        EXPECT_TRUE(said.contains("the role " + role + " is a login role")) << said.toStdString();
    }
    EXPECT_TRUE(rows("SELECT nspname FROM pg_namespace WHERE nspname IN (?, ?)", {company.toLower(), role}).isEmpty());
    db::execute(db(), "DROP ROLE " + quoted);
    setUpCompany(databaseName(), company, login);
    EXPECT_EQ(rows("SELECT r.rolcanlogin, (SELECT string_agg(g.rolname, ',') FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                   "WHERE m.member = r.oid), (SELECT string_agg(u.rolname, ',') FROM pg_auth_members m JOIN pg_roles u ON u.oid = m.member "
                   "WHERE m.roleid = r.oid), (SELECT string_agg(n.nspname, ',') FROM pg_namespace n WHERE n.nspowner = r.oid) "
                   "FROM pg_roles r WHERE r.rolname = ?",
                   {role}),
              QStringList{QStringLiteral("false|<null>|%1|%2").arg(schema::ownerRoleOf(company), role)});
    dropRoles(db(), company, {login});
}

}  // namespace
