// The workstation's company list and libpq service file.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/files/text_files.h"
#include "schema/base/company_list.h"

namespace {

TEST(CompanyList, AddsALineOnlyForANewOwnerAndService) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dblist.dbl"));
    files::writeAnsiLines(path, {QStringLiteral("Old Broker|oldsvc|OLDCO")});
    EXPECT_TRUE(schema::addToCompanyList(path, QStringLiteral("Démo Broker"), QStringLiteral("svc"), QStringLiteral("velA")));
    EXPECT_FALSE(schema::addToCompanyList(path, QStringLiteral("Renamed"), QStringLiteral("SVC"), QStringLiteral("VELA")));
    // Same owner on another server is another company.
    EXPECT_TRUE(schema::addToCompanyList(path, QStringLiteral("Démo Broker"), QStringLiteral("svc2"), QStringLiteral("VELA")));
    EXPECT_EQ(files::readAnsiLines(path), QStringList({"Old Broker|oldsvc|OLDCO", "Démo Broker|svc|VELA", "Démo Broker|svc2|VELA"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.contains("D\xE9mo Broker|svc|VELA\r\n")) << "Windows-1252 with CR LF";
}

TEST(ServiceFile, ReplacesOnlyItsOwnSectionAndStaysPrivate) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/pg_service.conf"));
    schema::writeServiceEntry(path, QStringLiteral("a"), {{"host", "h1"}, {"port", "1"}});
    schema::writeServiceEntry(path, QStringLiteral("b"), {{"host", "h2"}});
    schema::writeServiceEntry(path, QStringLiteral("a"), {{"host", "h3"}, {"dbname", "d"}});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("[a]\nhost=h3\ndbname=d\n\n[b]\nhost=h2\n"));
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
}

}  // namespace
