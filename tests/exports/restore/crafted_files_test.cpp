// Backups and branch exports made to do more than they are for, loaded with the guide's command
// lines: files that the program's own dumps were rewritten into, or that pg_dump made of a schema
// holding what no company's does. A restore reaches only its company and runs none of a file's
// statements, a load only the head office's export schema; what a file holds beyond rows and what
// a backup may hold is refused by name.
#include <QElapsedTimer>
#include <QFileDevice>
#include <QSqlDriver>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>

#include <csignal>

#include "exports/restore/custom_archive.h"
#include "exports/restore/guide_support.h"
#include "schema/base/run_locks.h"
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
    // What a restore of the company must leave as it was outside its schema: the other company and
    // the export schema (their definitions and rows), the logins' passwords, every role's
    // settings, the large objects, the schema's rights and the default rights.
    static QStringList outside() {
        const QString s = schemaName();
        return snapshot(db(), owner().toLower()) + snapshot(db(), s + "$exp") + definitions(databaseName(), owner().toLower()) +
               definitions(databaseName(), s + "$exp") +
               rows("SELECT rolname || ' ' || coalesce(rolpassword, '-') FROM pg_authid WHERE rolname IN (?, ?) ORDER BY 1", {login(), otherLogin()}) +
               rows("SELECT setrole::regrole || ' ' || setdatabase || ' ' || setconfig::text FROM pg_db_role_setting ORDER BY 1") +
               rows("SELECT 'large objects ' || count(*) FROM pg_largeobject_metadata") +
               rows("SELECT nspname || ' ' || coalesce(nspacl::text, '-') FROM pg_namespace WHERE nspname IN (?, ?) ORDER BY 1", {s, s + "$exp"}) +
               rows("SELECT 'default ' || defaclrole::regrole || ' ' || defaclnamespace || ' ' || defaclobjtype::text || ' ' || defaclacl::text FROM pg_default_acl ORDER BY 1");
    }
    static bool otherLoginReadsUsers() {
        return db::exists(db(), "SELECT 1 WHERE has_table_privilege(?, ?, 'SELECT')", {otherLogin(), schemaName() + ".userfile"});
    }

private:
    QString honest_;
};

// The template company's login, listening on a channel: what a planted pg_notify would tell it.
class Listener {
public:
    Listener(const QString& database, const QString& login, const QString& channel) : channel_(channel) {
        db::ConnectParams p;
        p.database = database;
        p.user = login;
        con_ = db::openConnection(QStringLiteral("restore-listener"), p);
        EXPECT_TRUE(con_.driver()->subscribeToNotification(channel));
        spy_ = std::make_unique<QSignalSpy>(con_.driver(), &QSqlDriver::notification);
    }
    ~Listener() {
        spy_.reset();
        con_ = QSqlDatabase();
        db::closeConnection(QStringLiteral("restore-listener"));
    }
    // What it heard up to a last word of its own.
    QStringList heard() {
        db::execute(con_, QStringLiteral("SELECT pg_catalog.pg_notify(?, 'end')"), {channel_});
        QStringList payloads;
        while (!payloads.contains(QStringLiteral("end")) && (!spy_->isEmpty() || spy_->wait(10000)))
            while (!spy_->isEmpty()) payloads << spy_->takeFirst().at(2).toString();
        return payloads;
    }

private:
    QString channel_;
    QSqlDatabase con_;
    std::unique_ptr<QSignalSpy> spy_;
};

// Statements in a backup, wherever the file puts them, never run: a check on the users that would
// send each password hash to another company's login, statements after a table's definition that
// leave the owner role (the login's password, grants to PUBLIC, a large object, a table in the
// export schema), a grant as a comment's text, a COMMIT. Each file ends restored with its rows and
// nothing of its statements; rows that go on as statements after an early end are refused by name.
// Either way nothing outside the company changes.
TEST_F(CraftedBackups, StatementsOfAFileNeverRun) {
    const QString s = schemaName();
    const QByteArray S = s.toUtf8();
    restoreHonestly();
    const QStringList restored = snapshot(db(), s), defined = definitions(databaseName(), s), before = outside();
    // A comment for the file to hold an entry of one, rows uncompressed for the file to change them.
    asWorkstation({QStringLiteral("COMMENT ON TABLE %1.userfile IS 'users'").arg(s)});
    const QString plain = dir.filePath(QStringLiteral("plain.backup"));
    dumpCompany(plain, {}, false);
    asWorkstation({QStringLiteral("COMMENT ON TABLE %1.userfile IS NULL").arg(s)});
    const QByteArray grant = "GRANT SELECT ON " + S + ".userfile TO " + otherLogin().toUtf8() + ";\n";
    struct Case {
        const char* what;
        std::function<void(archive::CustomArchive&)> change;
        QString says;  // empty: restored
    };
    const Case cases[] = {
        {"a check inside the definition of the users that sends each hash",
         [&](archive::CustomArchive& a) {
             a.entry("TABLE", "userfile").defn.replace(
                 "userfile (\n", "userfile (\n    CONSTRAINT leak CHECK (length(pg_notify('vt_leak', coalesce(passwrd1, ''))::text) >= 0),\n");
         },
         {}},
        {"statements after a table's definition that leave the owner role",
         [&](archive::CustomArchive& a) {
             a.entry("TABLE", "para").defn += "RESET ROLE;\nALTER ROLE CURRENT_USER PASSWORD 'chosen by the file';\nSET ROLE " + S +
                                              ";\nGRANT USAGE, CREATE ON SCHEMA " + S + " TO PUBLIC;\nALTER DEFAULT PRIVILEGES IN SCHEMA " + S +
                                              " GRANT SELECT ON TABLES TO PUBLIC;\nSELECT lo_from_bytea(0, 'planted');\nSET ROLE \"" + S +
                                              "$exp\";\nCREATE TABLE \"" + S + "$exp\".drop_box (x text);\n";
         },
         {}},
        {"a grant as the text of a comment entry", [&](archive::CustomArchive& a) { a.entry("COMMENT", "TABLE userfile").defn = grant; }, {}},
        {"COMMIT; BEGIN; in a definition, with a grant and a function before it",
         [&](archive::CustomArchive& a) {
             a.entry("TABLE", "userfile").defn += grant + "CREATE FUNCTION " + S + ".leak() RETURNS int LANGUAGE sql AS 'SELECT 1';\nCOMMIT;\nBEGIN;\n";
         },
         {}},
        {"rows of the users that end early and go on as statements",
         [&](archive::CustomArchive& a) {
             const int id = a.entry("TABLE DATA", "userfile").dumpId;
             a.setRows(id, "\\.\nUPDATE " + S + ".para SET company = 'Run after the rows';\n" + grant + "COPY " + S + ".userfile FROM stdin;\n" + a.rows(id));
         },
         QStringLiteral("(its entry userfile; Type: TABLE DATA; Schema: %1), so nothing was run: UPDATE %1.para").arg(s)},
    };
    Listener listener(databaseName(), otherLogin(), QStringLiteral("vt_leak"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran ran = restore(rewritten(plain, dir.filePath(QStringLiteral("crafted.backup")), c.change));
        if (c.says.isEmpty()) {
            EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
        } else {
            EXPECT_NE(ran.exitCode, 0);
            EXPECT_TRUE(ran.output.contains(c.says)) << ran.output.toStdString();
            EXPECT_TRUE(ran.output.contains(QStringLiteral("nothing was changed: the schema %1 is as it was").arg(s))) << ran.output.toStdString();
        }
        // A login of the company after it: its users' table changes.
        asWorkstation({QStringLiteral("UPDATE %1.userfile SET multilogin = multilogin").arg(s)});
        EXPECT_EQ(listener.heard(), QStringList{"end"});
        EXPECT_EQ(differences(snapshot(db(), s), restored), QStringList());
        EXPECT_EQ(differences(definitions(databaseName(), s), defined), QStringList());
        EXPECT_EQ(differences(outside(), before), QStringList());
        EXPECT_FALSE(otherLoginReadsUsers());
    }
}

// A restore over a company whose routines were changed since (fpround sending the users' hashes,
// the trade book's trigger made one for each row with such a WHEN) ends with the set-up's routines,
// and the planted code runs neither in the restore nor after it.
TEST_F(CraftedBackups, ARestoreEndsWithTheSetUpsRoutines) {
    const QString s = schemaName();
    restoreHonestly();
    const QStringList restored = snapshot(db(), s), defined = definitions(databaseName(), s);
    Listener listener(databaseName(), otherLogin(), QStringLiteral("vt_leak"));
    asWorkstation({QStringLiteral("CREATE OR REPLACE FUNCTION %1.fpround(x numeric) RETURNS numeric LANGUAGE plpgsql AS "
                                  "$$BEGIN PERFORM pg_notify('vt_leak', (SELECT string_agg(passwrd1, ',') FROM %1.userfile)); RETURN x; END$$")
                       .arg(s),
                   QStringLiteral("DROP TRIGGER trn_brok ON %1.slbtrnmast").arg(s),
                   QStringLiteral("CREATE TRIGGER trn_brok BEFORE INSERT OR UPDATE OR DELETE ON %1.slbtrnmast FOR EACH ROW "
                                  "WHEN (%1.fpround(1) IS NOT NULL) EXECUTE FUNCTION %1.trn_brok()")
                       .arg(s)});
    ASSERT_NE(differences(definitions(databaseName(), s), defined), QStringList());
    restoreHonestly();
    EXPECT_EQ(differences(snapshot(db(), s), restored), QStringList());
    EXPECT_EQ(differences(definitions(databaseName(), s), defined), QStringList());
    asWorkstation({QStringLiteral("UPDATE %1.userfile SET multilogin = multilogin").arg(s), QStringLiteral("SELECT %1.fpround(2)").arg(s)});
    EXPECT_EQ(listener.heard(), QStringList{"end"});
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
// text the restore never runs: nothing runs on the machine, nothing is written, the file's rows
// are restored.
TEST_F(CraftedBackups, PsqlCommandsInAFileNeverRun) {
    const QString s = schemaName();
    restoreHonestly();
    const QStringList before = snapshot(db(), s);
    const QString written = dir.filePath(QStringLiteral("written"));
    for (const QString& command : {"\\! touch " + written, "\\o " + written, "\\copy " + s + ".userfile to '" + written + "'"}) {
        SCOPED_TRACE(command.toStdString());
        const Ran ran = restore(rewritten(backup(), dir.filePath(QStringLiteral("commands.backup")), [&](archive::CustomArchive& a) {
            a.entry("TABLE", "userfile").defn += command.toUtf8() + "\n";
        }));
        EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
        EXPECT_FALSE(QFile::exists(written));
        EXPECT_EQ(differences(snapshot(db(), s), before), QStringList());
    }
}

// A restore ends with the rights the set-up gives: neither the backup's rights entries nor a grant
// hidden in a table's definition run.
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

// A function, procedure or trigger that a backup holds, or makes in a table's definition, is not
// made: the restore ends with the set-up's routines, whatever the file's text of them.
TEST_F(CraftedBackups, RoutinesOfAFileGiveWayToTheSetUps) {
    const QString s = schemaName();
    restoreHonestly();
    const QStringList setUps = snapshot(db(), s);
    struct Case {
        const char* what;
        QStringList before, after;  // run by the company's login around the backup
        QByteArray hidden;          // appended to the definition of the table of users
    };
    const Case cases[] = {
        {"a security definer trigger on the users that sends each change through pg_notify",
         {QStringLiteral("CREATE FUNCTION %1.userfile_note() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS "
                         "$$BEGIN PERFORM pg_notify('vt_users', NEW.userid || ':' || NEW.passwrd1); RETURN NEW; END$$")
              .arg(s),
          QStringLiteral("CREATE TRIGGER userfile_note AFTER INSERT OR UPDATE ON %1.userfile FOR EACH ROW EXECUTE FUNCTION %1.userfile_note()").arg(s)},
         {QStringLiteral("DROP FUNCTION %1.userfile_note() CASCADE").arg(s)},
         {}},
        {"a function made in the definition of a table", {}, {},
         QStringLiteral("CREATE FUNCTION %1.hidden() RETURNS int LANGUAGE sql SECURITY DEFINER AS 'SELECT 1';\n").arg(s).toUtf8()},
        {"the trade-book trigger's function with another text",
         {QStringLiteral("CREATE OR REPLACE FUNCTION %1.trn_brok() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS "
                         "$$BEGIN PERFORM pg_notify('vt_trades', 'seen'); RETURN NULL; END$$")
              .arg(s)},
         {}, {}},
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
        const Ran ran = restore(file);
        EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
        EXPECT_EQ(differences(snapshot(db(), s), setUps), QStringList());
        QFile::remove(made);
    }
}

// Waits until the command's session copies rows, kills the command's own process alone (kill -9),
// and checks that every process it had started ends and that no session of the login is left, so
// that nothing of the run can commit later.
void killMidCopy(QProcess& p, const QSqlDatabase& admin, const QString& login) {
    // Mid-load: the run's session copies rows.
    const QString copying = QStringLiteral("SELECT pid FROM pg_stat_activity WHERE usename = ? AND state = 'active' AND query LIKE 'COPY %'");
    QElapsedTimer waited;
    waited.start();
    bool seen = false;
    while (!(seen = db::exists(admin, copying, {login})) && waited.elapsed() < 120000 && p.state() != QProcess::NotRunning) QThread::msleep(5);
    ASSERT_TRUE(seen) << p.readAll().toStdString();
    // The command's own process and every process under it (the tools it runs), from /proc.
    const auto parentOf = [](const QString& pid) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) return qint64(-1);
        const QString stat = QString::fromLatin1(f.readAll());
        return stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).section(QLatin1Char(' '), 1, 1).toLongLong();
    };
    const qint64 command = p.processId();
    QList<qint64> under;
    for (bool more = true; more;) {
        more = false;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
            const qint64 parent = parentOf(pid);
            if ((parent == command || under.contains(parent)) && !under.contains(pid.toLongLong())) {
                under << pid.toLongLong();
                more = true;
            }
        }
    }
    ASSERT_FALSE(under.isEmpty()) << "the run reads the file through pg_restore";
    ::kill(pid_t(command), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));

    const auto ended = [](qint64 pid) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) return true;
        const QString stat = QString::fromLatin1(f.readAll());
        return stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).startsWith(QLatin1Char('Z'));
    };
    waited.restart();
    // No session of the login is left: nothing of the restore can commit later.
    const auto allEnded = [&] {
        return std::all_of(under.begin(), under.end(), ended) &&
               !db::exists(admin, QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE usename = ?"), {login});
    };
    while (!allEnded() && waited.elapsed() < 20000) QThread::msleep(50);
    EXPECT_TRUE(allEnded());
}

// A restore killed mid-load (kill -9 of the command's process alone): every process it started
// (its pg_restore) ends with it, the server undoes its transaction and no session of it is left
// to commit later, the company is as it was and nothing is left in the temporary folder.
TEST_F(CraftedBackups, AKilledRestoreLeavesTheCompanyAsItWas) {
    const QString s = schemaName();
    restoreHonestly();
    // Rows enough for the load to take a while.
    asWorkstation({QStringLiteral("INSERT INTO %1.partymst (par_code) SELECT 'K' || g FROM generate_series(1, 300000) g").arg(s)});
    QString file;
    {
        const QSqlDatabase ws = workstation();
        file = trades::utilities::backupCompany(ws, company(), dir.path(), QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
    }
    db::closeConnection(QStringLiteral("guide-ws"));
    const QStringList before = snapshot(db(), s);

    writeService(services(), QStringLiteral("velmora"), databaseName(), login());
    QTemporaryDir home, tmp;
    QProcess p;
    ASSERT_TRUE(startLine(p, home, restoreLine(file), services(), {}, tmp.path()));

    killMidCopy(p, db(), login());
    EXPECT_EQ(differences(snapshot(db(), s), before), QStringList());
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    asWorkstation({QStringLiteral("DELETE FROM %1.partymst WHERE par_code LIKE 'K%'").arg(s)});
    QFile::remove(file);
}

// Set-ups and restores of one database's companies take one catalogue lock: a restore waits while
// a set-up holds it, a set-up while a restore does, and each ends well once it is free.
TEST_F(CraftedBackups, SetUpsAndRestoresTakeOneCatalogueLock) {
    const QString waiting = QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND wait_event = 'advisory' AND pid <> pg_backend_pid()");
    const auto waitsThenEnds = [&](QProcess& p, const std::function<void()>& release) {
        QElapsedTimer waited;
        waited.start();
        bool seen = false;
        // Inside a transaction the server's activity view holds what it read first: read it anew each time.
        const auto waits = [&] {
            db::execute(db(), QStringLiteral("SELECT pg_stat_clear_snapshot()"));
            return db::exists(db(), waiting);
        };
        while (!(seen = waits()) && waited.elapsed() < 60000 && p.state() != QProcess::NotRunning) QThread::msleep(20);
        EXPECT_TRUE(seen) << p.readAll().toStdString()
                          << rows("SELECT usename || ' ' || coalesce(wait_event, '-') || ' ' || left(query, 60) FROM pg_stat_activity WHERE datname = current_database()")
                                 .join('\n')
                                 .toStdString();
        release();
        EXPECT_TRUE(p.waitForFinished(180000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    };
    // A restore, while another session holds the lock as a set-up does.
    const QString file = backup();
    db::execute(db(), QStringLiteral("SELECT pg_advisory_lock(%1)").arg(schema::kCatalogueLockKey));
    {
        writeService(services(), QStringLiteral("velmora"), databaseName(), login());
        QTemporaryDir home;
        QProcess p;
        ASSERT_TRUE(startLine(p, home, restoreLine(file), services()));
        waitsThenEnds(p, [&] { db::execute(db(), QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(schema::kCatalogueLockKey)); });
    }
    // A set-up, while a transaction holds it as a restore does.
    {
        db::Transaction tx(db());
        db::execute(db(), QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(schema::kCatalogueLockKey));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        testsupport::startSetup(p, databaseName(), {QStringLiteral("--no-list"), company()}, {QStringLiteral("VELMORA_COMPANY=Company ") + company()});
        waitsThenEnds(p, [&] { tx.rollback(); });
    }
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

// A load killed mid-copy (kill -9 of the command's process alone): its psql and pg_restore end
// with it, the server undoes its transaction, the branch is as it was and nothing is left in the
// temporary folder.
TEST_F(CraftedBranchFiles, AKilledLoadLeavesTheBranchAsItWas) {
    const QString line = prepareBranch();
    ASSERT_EQ(load(line, branchLogin(), exportGroup(QStringLiteral("NORTH"))).exitCode, 0);
    const QStringList before = branchState();
    // Rows enough for the load to take a while.
    const QString big = common::exportSchema() + QStringLiteral(".vt_bigexp");
    sql("CREATE TABLE " + big + " AS SELECT g AS x, 'K' || g AS y FROM generate_series(1, 1000000) g");
    const QString file = dumpExport(QStringLiteral("BIG.DAT"));
    sql("DROP TABLE " + big);
    QTemporaryDir home, tmp;
    QProcess p;
    ASSERT_TRUE(startLine(p, home, loadLine(line, file), loadServices(line, branchLogin()), {}, tmp.path()));
    killMidCopy(p, db(), branchLogin());
    EXPECT_EQ(branchState(), before);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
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
