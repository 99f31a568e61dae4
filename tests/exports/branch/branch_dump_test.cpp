// The dump of the export schema: read back and restored into a scratch database, the tool's
// arguments and environment, failures and the tool's version.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>

#include "branch_fixture.h"
#include "exports/branch/branch_dump.h"

namespace {

using namespace branchtest;

class BranchDump : public BranchSuite {
protected:
    // Runs the job to its end.
    static bool finish(DumpJob& job) {
        QSignalSpy spy(&job, &DumpJob::finished);
        if (!job.start()) return false;
        EXPECT_TRUE(spy.wait(120000));
        return job.ok();
    }
    static int modeOf(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    }
    // The export schema as the server names it.
    static QString schemaName() { return common::exportSchema().toLower(); }
    static QStringList lines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // A stand-in tool: answers --version, records its arguments, its password file's name and
    // text, then runs the rest of the script.
    QString fakeTool(const QByteArray& version, const QByteArray& rest = {}) const {
        const QString path = QDir(folder()).filePath("fake_dump");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'pg_dump (PostgreSQL) " + version + "'; exit 0; fi\n"
                "printf '%s\\n' \"$@\" > \"$0.args\"\necho \"$PGPASSFILE\" > \"$0.passname\"\n"
                "[ -n \"$PGPASSFILE\" ] && cat \"$PGPASSFILE\" > \"$0.pass\"\n" + rest);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
};

TEST_F(BranchDump, TheDumpHoldsTheLatestSectionsAndMastersAndRestoresAtABranch) {
    run(request("NORTH", allBoxes()));
    run(request("S1", {"Check1", "Check10"}));
    const QString file = QDir(folder()).filePath("S1.DAT"), log = QDir(folder()).filePath("S1.LOG");
    DumpJob job(db(), {file, log, {}, tablesLeftOut(db())}, dumpTool(db()), std::make_unique<ExportLock>(db()));
    ASSERT_TRUE(finish(job)) << job.reason().toStdString();
    EXPECT_EQ(modeOf(file), 0600);
    const QStringList logLines = lines(log);
    ASSERT_FALSE(logLines.isEmpty());
    EXPECT_EQ(logLines.last(), "Export terminated successfully");
    // The lock went with the dump.
    EXPECT_EQ(refusal([&] { ExportLock again(db()); }), "no refusal");

    QProcess list;
    list.start("pg_restore", {"--list", file});
    ASSERT_TRUE(list.waitForFinished(60000));
    QStringList tables;
    const QRegularExpression data(" TABLE DATA " + QRegularExpression::escape(schemaName()) + " (\\S+)");
    for (const QString& l : QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n'))
        if (const auto m = data.match(l); m.hasMatch()) tables << m.captured(1);
    tables.sort();
    QStringList expected{"exportmaster", "partytrnexp", "ratefileexp", "clgrateexp"};
    for (const Master& m : masters()) expected << m.table.toLower() + "exp";
    expected.sort();
    EXPECT_EQ(tables, expected);

    // Restored at a branch: exactly those tables, with S1's rows.
    const QString scratch = databaseName() + "_branch";
    sql("DROP DATABASE IF EXISTS " + scratch);
    sql("CREATE DATABASE " + scratch);
    QProcess restore;
    restore.start("pg_restore", {"--clean", "--if-exists", "--no-owner", "--dbname=" + scratch, file});
    ASSERT_TRUE(restore.waitForFinished(60000));
    EXPECT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
    {
        db::ConnectParams p;
        p.database = scratch;
        QSqlDatabase branch = db::openConnection("branch_scratch", p);
        QStringList restored;
        db::Query q(branch, "SELECT relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                            "WHERE n.nspname = ? AND relkind = 'r' ORDER BY 1", {schemaName()});
        while (q.next()) restored << q.text(0);
        EXPECT_EQ(restored, expected);
        EXPECT_EQ(db::scalar(branch, "SELECT string_agg(PARTY_CD, ',' ORDER BY PARTY_CD) FROM " + x("partytrnexp")).toString(), "BANK,BANK,C2");
        EXPECT_EQ(db::scalar(branch, "SELECT count(*) FROM " + x("exportmaster") + " WHERE IMP_FLAG = 'Y'").toInt(), 2);
    }
    db::closeConnection("branch_scratch");
    sql("DROP DATABASE " + scratch);
}

TEST_F(BranchDump, ThePasswordTravelsInATemporaryFileOnly) {
    const QString role = db::scalar(db(), "SELECT current_user").toString();
    const QString store = QDir(folder()).filePath("credentials.ini");
    {
        QFile f(store);
        f.open(QIODevice::WriteOnly);
        f.write(("[credentials]\nUSER1=" + role + "\nPUSER1=se:cret\n").toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    qputenv("VELMORA_CREDENTIALS", store.toLocal8Bit());
    common::session().COMDB = "branchsvc";
    common::session().dbuser = role;
    const QString tool = fakeTool("15.4");
    const QString file = QDir(folder()).filePath("A.DAT"), log = QDir(folder()).filePath("EXPORT.LOG");
    DumpJob job(db(), {file, log, {}, {"FULLFIN"}}, tool, nullptr);
    const bool ok = finish(job);
    common::session().COMDB.clear();
    common::session().dbuser.clear();
    qunsetenv("VELMORA_CREDENTIALS");
    EXPECT_TRUE(ok) << job.reason().toStdString();
    const QStringList args = lines(tool + ".args");
    const QString quoted = "\"" + schemaName() + "\"";
    EXPECT_EQ(args.mid(0, 6), QStringList({"--format=custom", "--no-owner", "--no-privileges", "--no-password", "--schema=" + quoted,
                                           "--exclude-table=" + quoted + ".\"fullfin\""}));
    EXPECT_TRUE(args.value(6).startsWith("--dbname=service='branchsvc' ")) << args.value(6).toStdString();
    EXPECT_TRUE(args.value(6).contains(" user='" + role + "' ")) << args.value(6).toStdString();
    EXPECT_EQ(args.size(), 7);
    for (const QString& a : args + lines(log)) EXPECT_FALSE(a.contains("cret")) << a.toStdString();
    EXPECT_EQ(lines(tool + ".pass"), QStringList{"*:*:*:" + role + ":se\\:cret"});
    // Read through a descriptor of the tool's: a file that was never on disk.
    EXPECT_TRUE(lines(tool + ".passname").value(0).startsWith("/dev/fd/")) << lines(tool + ".passname").value(0).toStdString();
}

TEST_F(BranchDump, AFailedDumpSaysSoAndKeepsTheLastGoodOne) {
    const QString log = QDir(folder()).filePath("N.LOG");
    DumpJob job(db(), {"/nonexistent/folder/N.DAT", log, {}, {}}, dumpTool(db()), nullptr);
    EXPECT_FALSE(finish(job));
    EXPECT_TRUE(job.reason().contains("/nonexistent/folder/N.DAT")) << job.reason().toStdString();
    EXPECT_TRUE(lines(log).last().startsWith("Export terminated unsuccessfully: ")) << lines(log).join('\n').toStdString();

    // A re-run that fails (the tool's error, or its process ended by Cancel) leaves the last good
    // dump as it was and nothing half written beside it.
    const QString file = QDir(folder()).filePath("C.DAT");
    {
        QFile good(file);
        ASSERT_TRUE(good.open(QIODevice::WriteOnly));
        good.write("good");
    }
    DumpJob failing(db(), {file, log, {}, {}}, fakeTool("15.4", "echo partial\nexit 1\n"), nullptr);
    EXPECT_FALSE(finish(failing));
    EXPECT_EQ(failing.reason(), "fake_dump ended with exit status 1");
    DumpJob slow(db(), {file, log, {}, {}}, fakeTool("15.4", "echo partial\nexec sleep 60\n"), nullptr);
    QSignalSpy spy(&slow, &DumpJob::finished);
    ASSERT_TRUE(slow.start());
    QTest::qWait(300);
    slow.cancel();
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(slow.reason(), "cancelled by the operator");
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("good"));
    EXPECT_EQ(QDir(folder()).entryList({"C.DAT*"}, QDir::Files | QDir::Hidden), QStringList({"C.DAT"}));

    // A good one takes its place, private to its owner.
    DumpJob quick(db(), {file, log, {}, {}}, fakeTool("15.4", "echo new\n"), nullptr);
    EXPECT_TRUE(finish(quick)) << quick.reason().toStdString();
    EXPECT_EQ(lines(file), QStringList({"new"}));
    EXPECT_EQ(modeOf(file), 0600);
}

TEST_F(BranchDump, TheToolMustNotBeOlderThanTheServer) {
    EXPECT_TRUE(dumpTool(db()).endsWith("pg_dump"));
    const QString old = fakeTool("9.6");
    EXPECT_EQ(refusal([&] { dumpTool(db(), old); }),
              "Error|The dump tool " + old + " is of version 9, older than the database server (version 15).");
    // The same file replaced by a newer tool is asked again.
    EXPECT_EQ(fakeTool("15.4"), old);
    EXPECT_EQ(refusal([&] { dumpTool(db(), old); }), "no refusal");
    EXPECT_EQ(refusal([&] { dumpTool(db(), "/nonexistent/pg_dump"); }),
              "Error|The dump tool /nonexistent/pg_dump does not tell its version.");
}

// The log holds the dump's command line and the tool's messages: it is private to its owner, and
// a link planted at its name is replaced, never written through.
TEST_F(BranchDump, TheLogIsPrivateAndNeverWrittenThroughALink) {
    const QString log = QDir(folder()).filePath("EXPORT.LOG"), target = QDir(folder()).filePath("elsewhere.txt");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    ASSERT_TRUE(QFile::link(target, log));
    DumpJob job(db(), {QDir(folder()).filePath("E.DAT"), log, {}, {}}, fakeTool("15.4", "echo dumped\necho warning >&2\n"), nullptr);
    EXPECT_TRUE(finish(job)) << job.reason().toStdString();
    EXPECT_FALSE(QFileInfo(log).isSymLink());
    EXPECT_EQ(modeOf(log), 0600);
    EXPECT_EQ(lines(log).value(1), "warning");
    EXPECT_EQ(lines(log).last(), "Export terminated successfully");
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));

    // A link swapped in at its name while the tool runs takes none of the run's lines either; the
    // log's last lines are then lost from its name, and the run says so beside its good dump.
    ASSERT_TRUE(QFile::remove(log));
    const QByteArray swap = "rm -f '" + QFile::encodeName(log) + "'\nln -s '" + QFile::encodeName(target) + "' '" + QFile::encodeName(log) +
                            "'\necho dumped\necho late warning >&2\n";
    DumpJob swapped(db(), {QDir(folder()).filePath("F.DAT"), log, {}, {}}, fakeTool("15.4", swap), nullptr);
    EXPECT_TRUE(finish(swapped)) << swapped.reason().toStdString();
    EXPECT_EQ(swapped.reason(), "the log " + log + " could not be written to its end: the file of that name is no longer the one the run wrote");
    EXPECT_EQ(outcomeLine(swapped.ok(), swapped.reason()), "Export terminated successfully, but " + swapped.reason());
    EXPECT_TRUE(QFileInfo(log).isSymLink());
    QFile still(target);
    ASSERT_TRUE(still.open(QIODevice::ReadOnly));
    EXPECT_EQ(still.readAll(), QByteArray("kept"));
}

}  // namespace
