// The company backup: a real dump of the suite's schema, private to its owner, the tool's arguments
// (a literal schema, no password anywhere on the command line), the password handed over in a file
// that is never on disk, the refusals that leave no file behind, a run killed half-way and the
// leftovers of killed runs.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/text_files.h"
#include "platform/process/dump.h"
#include "refusal_text.h"
#include "support/db_fixture.h"
#include "trades/utilities/database_backup.h"

using namespace trades::utilities;

namespace {

const QDateTime kAt(QDate(2026, 12, 15), QTime(9, 5));

int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

class Backup : public testsupport::DbSuite {};

TEST_F(Backup, DumpsTheCompanySchemaInTheCustomFormat) {
    QTemporaryDir dir;
    const QString file = backupCompany(db(), owner(), dir.path(), kAt);
    EXPECT_EQ(QFileInfo(file).fileName(), owner() + "_20261215-0905.backup");
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QFileInfo(file).fileName()}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(5), QByteArray("PGDMP"));
    // The same minute again would overwrite that backup: refused.
    EXPECT_EQ(refusalOf([&] { backupCompany(db(), owner(), dir.path(), kAt); }), QDir::toNativeSeparators(file) + " already exists!");
}

TEST_F(Backup, RefusalsLeaveNoFile) {
    QTemporaryDir dir;
    EXPECT_EQ(refusalOf([&] { backupCompany(db(), owner(), dir.filePath("missing"), kAt); }), "Invalid Folder!");
    EXPECT_EQ(refusalOf([&] { backupCompany(db(), "NO_SUCH_SCHEMA", dir.path(), kAt); }), "Backup Failed! (exit status 1)");
    EXPECT_EQ(refusalOf([&] { backupCompany(db(), owner(), dir.path(), kAt, "/nonexistent/pg_dump"); }), "Backup Failed!");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A stand-in tool that records its arguments and the password file it was given, then runs the
// rest of the script.
QString fakeTool(const QTemporaryDir& dir, const QByteArray& rest = {}) {
    const QString tool = dir.filePath("tool");
    QFile f(tool);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\necho \"$@\" > \"$0.args\"\necho \"$PGPASSFILE\" > \"$0.pass\"\ncat \"$PGPASSFILE\" >> \"$0.pass\"\n"
            "stat -L -c %a \"$PGPASSFILE\" >> \"$0.pass\"\n" + rest);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return tool;
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True once the process has ended: gone, or a zombie that nobody has reaped yet.
bool ended(qint64 pid) {
    const int fd = ::open(QStringLiteral("/proc/%1/stat").arg(pid).toLatin1().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    const QByteArray stat(buf, n > 0 ? static_cast<int>(n) : 0);
    const qsizetype name = stat.lastIndexOf(')');  // the state follows the command's name
    return name < 0 || stat.mid(name + 2, 1) == "Z";
}

// A backup sweeps what killed backups of any minute left in its folder, unless a live writer
// holds the file; temporary files of other kinds are not its own.
TEST_F(Backup, SweepsTheLeftoversOfKilledBackupsOnly) {
    QTemporaryDir dir, tools;
    const QString tool = fakeTool(tools, "echo dumped\n");
    const auto make = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("half");
    };
    const QString killed = owner() + "_20261214-1730.backup.0badf00d.tmp";
    const QString running = owner() + "_20261215-0904.backup.12345678.tmp";
    const QString otherKinds[] = {"notes.txt.0badf00d.tmp", owner() + "_20261214-1730.backup.tmp", owner() + "_20261214-1730.backup"};
    for (const QString& name : {killed, running}) make(name);
    for (const QString& name : otherKinds) make(name);
    // A backup still writing holds its file locked.
    const int held = ::open(QFile::encodeName(dir.filePath(running)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    const QString file = backupCompany(db(), owner(), dir.path(), kAt, tool);
    ::close(held);
    QStringList expected{QFileInfo(file).fileName(), running};
    for (const QString& name : otherKinds) expected << name;
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

TEST(DumpTool, PasswordGoesThroughAFileInMemoryNeverTheCommandLine) {
    const dump::Target target{"co'mp", "db.local", 5433, "velmora", "ops:1", "-c work_mem=64MB"};
    const QStringList args = dump::schemaDumpArguments(target, "AB\"C*");
    EXPECT_EQ(args, QStringList({"--format=custom", "--no-password", "--schema=\"AB\"\"C*\"",
                                 "--dbname=service='co\\'mp' host='db.local' port=5433 dbname='velmora' user='ops:1' "
                                 "keepalives=1 keepalives_idle=20 keepalives_interval=10 keepalives_count=4 "
                                 "options='-c work_mem=64MB -c tcp_keepalives_idle=20 -c tcp_keepalives_interval=10 "
                                 "-c tcp_keepalives_count=4 -c tcp_user_timeout=0'"}));
    QTemporaryDir dir;
    const QString tool = fakeTool(dir, "echo dumped\n");
    const dump::Outcome out = dump::dumpSchema(target, "AB", dir.filePath("x.backup"), "s3:cr\\et", tool);
    EXPECT_TRUE(out.ok) << out.errorText.toStdString();
    EXPECT_FALSE(contentOf(tool + ".args").contains("s3"));
    const QList<QByteArray> pass = contentOf(tool + ".pass").split('\n');
    EXPECT_TRUE(pass.value(0).startsWith("/dev/fd/")) << pass.value(0).constData();
    EXPECT_EQ(pass.mid(1), QList<QByteArray>({"*:*:*:ops\\:1:s3\\:cr\\\\et", "600", ""}));
    // What the tool wrote is the file, private to its owner.
    EXPECT_EQ(contentOf(dir.filePath("x.backup")), QByteArray("dumped\n"));
    EXPECT_EQ(modeOf(dir.filePath("x.backup")), 0600);
    // Never over a file that is there (a link included).
    QFile::link(dir.filePath("elsewhere"), dir.filePath("y.backup"));
    EXPECT_FALSE(dump::dumpSchema(target, "AB", dir.filePath("y.backup"), {}, tool).ok);
    EXPECT_FALSE(QFile::exists(dir.filePath("elsewhere")));
    EXPECT_EQ(dump::dumpSchema(target, "AB", dir.filePath("x.backup"), {}, tool).ok, false);
    EXPECT_EQ(contentOf(dir.filePath("x.backup")), QByteArray("dumped\n"));
}

// The child of KilledRunLeavesNoPasswordAndNoFileUnderItsName: a backup whose tool hangs.
TEST(DumpTool, DISABLED_RunToBeKilled) {
    const QString folder = qEnvironmentVariable("VELMORA_TEST_KILLED_RUN");
    if (folder.isEmpty()) GTEST_SKIP();
    dump::dumpSchema({}, "AB", QDir(folder).filePath("k.backup"), "s3cret", QDir(folder).filePath("tool"));
}

TEST(DumpTool, KilledRunLeavesNoPasswordAndNoFileUnderItsName) {
    QTemporaryDir dir, temp, runtime;
    // The hanging tool writes half a dump, says where it is, and waits.
    fakeTool(dir, "echo half\necho $$ > \"$0.pid\"\nexec sleep 30\n");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_TEST_KILLED_RUN", dir.path());
    env.insert("TMPDIR", temp.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=DumpTool.DISABLED_RunToBeKilled", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(run.waitForStarted());
    for (int i = 0; i < 500 && contentOf(dir.filePath("tool.pid")).isEmpty(); ++i) QThread::msleep(20);
    const qint64 tool = contentOf(dir.filePath("tool.pid")).trimmed().toLongLong();
    ASSERT_GT(tool, 0);
    ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    run.waitForFinished();

    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList()) << "a password file was left";
    EXPECT_FALSE(QFile::exists(dir.filePath("k.backup")));
    const QStringList left = QDir(dir.path()).entryList({"k.backup.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(QRegularExpression("^k\\.backup\\.[0-9a-f]{8}\\.tmp$").match(left.value(0)).hasMatch()) << left.value(0).toStdString();
    EXPECT_EQ(modeOf(dir.filePath(left.value(0))), 0600);

    // The tool ended with the run (it would otherwise go on writing, and holding the file, for
    // as long as it takes); the next run sweeps what it left and makes the backup.
    for (int i = 0; i < 250 && !ended(tool); ++i) QThread::msleep(20);
    EXPECT_TRUE(ended(tool)) << "the dump tool outlived the program";
    ::kill(static_cast<pid_t>(tool), SIGKILL);
    const QString quick = fakeTool(dir, "echo whole\n");
    const dump::Outcome again = dump::dumpSchema({}, "AB", dir.filePath("k.backup"), {}, quick);
    EXPECT_TRUE(again.ok) << again.errorText.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"k.backup*"}, QDir::Files | QDir::Hidden), QStringList({"k.backup"}));
    EXPECT_EQ(contentOf(dir.filePath("k.backup")), QByteArray("whole\n"));
}

}  // namespace
