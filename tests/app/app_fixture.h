#pragma once
// A session on the suite's database, with a program folder, a configuration folder and a libpq
// service file of its own, and the program's ends recorded instead of taken.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "support/db_fixture.h"
#include "support/qt_printers.h"

class QWidget;

namespace apptest {

class SessionSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Program folder (VELMORA_HOME) and configuration folder (XDG_CONFIG_HOME).
    static QString home();
    static QString config();
    static void writeDbList(const QStringList& lines);
    // Credentials file with the given names, and its mode.
    static void writeCredentials(const QMap<QString, QString>& names, int mode = 0600);
    static void removeCredentials();

    // The session connected to the suite's database as the list leaves it.
    static void connectSession();
    // How often the program would have ended.
    static int ends;

    // The visible top-level window of that object name, or nullptr.
    static QWidget* window(const QString& objectName);
    static void closeWindows();

    // A USERFILE row with the stored form of the password.
    static void addUser(const QString& id, const QString& password, const QString& recordId1 = "01",
                        const QString& multiLogin = "", const QString& machineIp = "", const QString& groupSec = "");
    static QString scalarText(const QString& sql, const QVariantList& args = {});
    static qint64 count(const QString& sql, const QVariantList& args = {});
    static QString t(const char* table);

private:
    static std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace apptest
