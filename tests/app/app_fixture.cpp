/*
 * Gives each test a fresh session while the temporary folders and the database last for the whole
 * suite. The environment variables point the program at those folders, and a hook counts program
 * ends in place of ending the test run. Tests write the company list and credentials they need,
 * then look for windows by object name.
 */
#include "app_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <sys/stat.h>

#include "app/program_end.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "security/passwords/password.h"

namespace apptest {

std::unique_ptr<QTemporaryDir> SessionSuite::dir_;
int SessionSuite::ends = 0;

void SessionSuite::SetUpTestSuite() {
    DbSuite::SetUpTestSuite();
    dir_ = std::make_unique<QTemporaryDir>();
    QDir(dir_->path()).mkpath("home");
    QDir(dir_->path()).mkpath("config/velmora");
    // Both variables are set before a test opens a window, so the program's files are looked for
    // in the temporary folder.
    qputenv("VELMORA_HOME", home().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config().toLocal8Bit());
    qunsetenv("VELMORA_CREDENTIALS");
    app::setEndProgramHook([] { ++ends; });
}

void SessionSuite::TearDownTestSuite() {
    closeWindows();
    // Dropping the session releases its handle on the suite's connection before the base class
    // takes the database down.
    common::session() = common::Session();
    dir_.reset();
    DbSuite::TearDownTestSuite();
}

void SessionSuite::SetUp() {
    common::session() = common::Session();
    ends = 0;
    // Only db.ini is removed between tests; a company list or credentials file stays until a test
    // rewrites or removes it.
    QFile::remove(home() + "/db.ini");
}

void SessionSuite::TearDown() { closeWindows(); }

QString SessionSuite::home() { return dir_->path() + "/home"; }
QString SessionSuite::config() { return dir_->path() + "/config"; }

void SessionSuite::writeDbList(const QStringList& lines) {
    QFile f(home() + "/dblist.dbl");
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write((lines.join("\r\n") + "\r\n").toLatin1());
}

void SessionSuite::writeCredentials(const QMap<QString, QString>& names, int mode) {
    const QString path = config() + "/velmora/credentials.ini";
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray text = "[credentials]\n";
    for (auto it = names.begin(); it != names.end(); ++it) text += (it.key() + "=" + it.value() + "\n").toUtf8();
    f.write(text);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

void SessionSuite::removeCredentials() { QFile::remove(config() + "/velmora/credentials.ini"); }

void SessionSuite::connectSession() {
    common::Session& s = common::session();
    s.Con1 = db();
    s.user = owner();
}

QWidget* SessionSuite::window(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible()) return w;
    return nullptr;
}

void SessionSuite::closeWindows() {
    // Only these three are closed; a test's own main window stays open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "DbList" || w->objectName() == "login" || w->objectName() == "frmAbout") w->close();
    QApplication::processEvents();
    // Called outside an event loop, processEvents() leaves deferred deletions waiting, so they are
    // sent here; otherwise closed windows could live on into the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SessionSuite::addUser(const QString& id, const QString& password, const QString& recordId1,
                           const QString& multiLogin, const QString& machineIp, const QString& groupSec) {
    db::execute(db(),
                "INSERT INTO " + t("USERFILE") +
                    " (USERID, PASSWRD1, RECORDID1, MULTILOGIN, MACHINEIP, GROUPSEC) VALUES (?, ?, ?, ?, ?, ?)",
                {id, security::EncodePassword(password), recordId1, multiLogin, machineIp, groupSec});
}

QString SessionSuite::scalarText(const QString& sql, const QVariantList& args) {
    return db::scalar(db(), sql, args).toString();
}

qint64 SessionSuite::count(const QString& sql, const QVariantList& args) {
    // A null result counts as 0.
    return db::scalar(db(), sql, args).toLongLong();
}

// Table names can't be bound as parameters, so they are joined into the SQL with the owner in
// front.
QString SessionSuite::t(const char* table) { return owner() + "." + table; }

}  // namespace apptest
