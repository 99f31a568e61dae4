// The company backup: a real dump of the suite's schema, the tool's arguments (a literal schema,
// no password anywhere on the command line), the password handed over in a private file, and the
// refusals that leave no file behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/process/dump.h"
#include "refusal_text.h"
#include "support/db_fixture.h"
#include "trades/utilities/database_backup.h"

using namespace trades::utilities;

namespace {

const QDateTime kAt(QDate(2026, 12, 15), QTime(9, 5));

class Backup : public testsupport::DbSuite {};

TEST_F(Backup, DumpsTheCompanySchemaInTheCustomFormat) {
    QTemporaryDir dir;
    const QString file = backupCompany(db(), owner(), dir.path(), kAt);
    EXPECT_EQ(QFileInfo(file).fileName(), owner() + "_20261215-0905.backup");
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

TEST(DumpTool, PasswordGoesThroughAPrivateFileNeverTheCommandLine) {
    const dump::Target target{"co'mp", "db.local", 5433, "velmora", "ops:1"};
    const QStringList args = dump::schemaDumpArguments(target, "AB\"C*", "/tmp/x.backup");
    EXPECT_EQ(args, QStringList({"--format=custom", "--no-password", "--schema=\"AB\"\"C*\"", "--file=/tmp/x.backup",
                                 "--dbname=service='co\\'mp' host='db.local' port=5433 dbname='velmora' user='ops:1'"}));
    // A stand-in tool that records its arguments and the password file it was given.
    QTemporaryDir dir;
    const QString tool = dir.filePath("tool");
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$@\" > \"$0.args\"\ncat \"$PGPASSFILE\" > \"$0.pass\"\nstat -c %a \"$PGPASSFILE\" >> \"$0.pass\"\n");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const dump::Outcome out = dump::dumpSchema(target, "AB", dir.filePath("x.backup"), "s3:cr\\et", tool);
    EXPECT_TRUE(out.ok) << out.errorText.toStdString();
    QFile args2(tool + ".args"), pass(tool + ".pass");
    ASSERT_TRUE(args2.open(QIODevice::ReadOnly) && pass.open(QIODevice::ReadOnly));
    EXPECT_FALSE(args2.readAll().contains("s3"));
    EXPECT_EQ(pass.readAll(), QByteArray("*:*:*:ops\\:1:s3\\:cr\\\\et\n600\n"));
}

}  // namespace
