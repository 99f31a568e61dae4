#pragma once
// A company database with the rights tables of the login, the per-user tables of the installer,
// and the administrator (ADMIN, password "admin") logged in. The login and what a suite adds to
// it are done once per suite; each test starts from that state, restored from a copy of the
// tables the tests change, with the session as the login left it.

#include <QString>
#include <QVariantList>
#include <functional>

#include "app/Main.h"
#include "support/db_fixture.h"

namespace userstest {

class UsersSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() { setUpSuite({}); }
    static void TearDownTestSuite();
    // The suite's database with the administrator logged in, then `prepare` (users every test of
    // the suite needs, say); the state every test starts from.
    static void setUpSuite(const std::function<void()>& prepare);
    void SetUp() override;

    // What the login does for a user: the check (once a suite while the user's rows stay as they
    // were), the session values, the rights rows and menus.
    void loginAs(const QString& id, const QString& password);
    // The rights scheme in force: "N" three flags, "Y" five.
    static void setScheme(const QString& newSecurity);
    // A user as the user window creates one (the administrator must be logged in).
    static void createUser(const QString& id, const QString& password);

    // The text of the refusal the action ends with, or "no refusal".
    static QString refusalOf(const std::function<void()>& action);

    static QString t(const char* table);
    static QString text(const QString& sql, const QVariantList& args = {});
    static qint64 count(const QString& sql, const QVariantList& args = {});

    Main main;
};

}  // namespace userstest
