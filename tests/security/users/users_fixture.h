#pragma once
// A company database with the rights tables of the login, the per-user tables of the installer,
// and the administrator (ADMIN, password "admin") logged in.

#include <QString>
#include <QVariantList>
#include <functional>

#include "app/Main.h"
#include "support/db_fixture.h"

namespace userstest {

class UsersSuite : public testsupport::DbSuite {
protected:
    void SetUp() override;

    // What the login does for a user: the check, the session values, the rights rows and menus.
    void loginAs(const QString& id, const QString& password);
    // The rights scheme in force: "N" three flags, "Y" five.
    void setScheme(const QString& newSecurity);
    // A user as the user window creates one (the administrator must be logged in).
    void createUser(const QString& id, const QString& password);

    // The text of the refusal the action ends with, or "no refusal".
    static QString refusalOf(const std::function<void()>& action);

    static QString t(const char* table);
    static QString text(const QString& sql, const QVariantList& args = {});
    static qint64 count(const QString& sql, const QVariantList& args = {});

    Main main;
};

}  // namespace userstest
