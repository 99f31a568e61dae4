// The workstation's company list and libpq service file, and what of a company's name reaches them
// and the owner role's mark.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/text_files.h"
#include "schema/base/company.h"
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

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// The company row's name is the program's users' to change: a line break or a "|" in it would make
// more lines or fields of the list at the next set-up, and more lines of the owner role's mark.
TEST(CompanyList, ControlCharactersAndItsSeparatorNeverReachTheListOrTheMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dblist.dbl"));
    const QString name = QStringLiteral("Beta Broking\n(real)|velmora|VELB\t\x1b\u2028X");
    EXPECT_TRUE(schema::addToCompanyList(path, name, QStringLiteral("svc"), QStringLiteral("VELA")));
    EXPECT_EQ(files::readAnsiLines(path), QStringList({"Beta Broking (real) velmora VELB   X|svc|VELA"}));
    EXPECT_EQ(schema::companyMark(name, QStringLiteral("VELA"), QStringLiteral("velmora\nx")),
              QStringLiteral("Velmora company: Beta Broking (real) velmora VELB   X (VELA) in database velmora x"));
    // A data source is a field of the list and a service's name: refused, the list as it was.
    for (const char* service : {"svc|x", "svc\nBeta|velmora|VELB", "svc\r", "[svc]", ""}) {
        EXPECT_THROW(schema::addToCompanyList(path, QStringLiteral("Gamma"), QString::fromLatin1(service), QStringLiteral("VELG")),
                     std::invalid_argument)
            << service;
        EXPECT_EQ(files::readAnsiLines(path).size(), 1) << service;
    }
}

// A value of the service entry with a line break would add keys or sections of its own.
TEST(ServiceFile, ControlCharactersNeverReachIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pg_service.conf"));
    schema::writeServiceEntry(path, QStringLiteral("a"), {{"host", "h1"}});
    const QByteArray before = contentOf(path);
    const struct {
        const char* service;
        QList<QPair<QString, QString>> keys;
    } cases[] = {
        {"a", {{"host", "h1"}, {"dbname", "velmora\npassword=x"}}},
        {"a", {{"user", "u\r"}}},
        {"b", {{"host\n[c]\nhost", "h2"}}},
        {"a]\n[b", {{"host", "h2"}}},
        {"b|c", {{"host", "h2"}}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(schema::writeServiceEntry(path, QString::fromLatin1(c.service), c.keys), std::invalid_argument) << c.service;
        EXPECT_EQ(contentOf(path), before) << c.service;
    }
}

// Both files are written whole under a temporary name and renamed into place, never through a
// link: a link in their place is refused with its target untouched, and a hard link to the file as
// it was keeps what it held.
TEST(CompanyFiles, AreReplacedWholeAndNeverWrittenThroughALink) {
    const struct {
        const char* file;
        std::function<void(const QString& path, int n)> write;  // the n-th entry
    } writers[] = {
        {"dblist.dbl",
         [](const QString& path, int n) {
             schema::addToCompanyList(path, QStringLiteral("Broker %1").arg(n), QStringLiteral("svc"), QStringLiteral("VEL%1").arg(n));
         }},
        {"pg_service.conf",
         [](const QString& path, int n) { schema::writeServiceEntry(path, QStringLiteral("s%1").arg(n), {{"host", "h"}}); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(w.file)), target = dir.filePath(QStringLiteral("elsewhere"));
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kept\n");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
        for (const QString& pointsTo : {target, dir.filePath(QStringLiteral("missing"))}) {
            ASSERT_TRUE(QFile::link(pointsTo, path));
            try {
                w.write(path, 1);
                ADD_FAILURE() << "written through the link to " << pointsTo.toStdString();
            } catch (const std::invalid_argument& e) {
                EXPECT_TRUE(QString::fromLatin1(e.what()).contains(QStringLiteral("is a link"))) << e.what();
            }
            EXPECT_TRUE(QFileInfo(path).isSymLink());
            ASSERT_TRUE(QFile::remove(path));
        }
        EXPECT_EQ(contentOf(target), QByteArray("kept\n"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));

        w.write(path, 1);
        const QByteArray first = contentOf(path);
        const QString before = dir.filePath(QStringLiteral("before"));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(before).constData()), 0);
        w.write(path, 2);
        EXPECT_EQ(contentOf(before), first) << "written in place";
        EXPECT_NE(contentOf(path), first);
        QStringList files = {"before", QString::fromLatin1(w.file), "elsewhere"};
        files.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name), files) << "no temporary file left";
    }
}

}  // namespace
