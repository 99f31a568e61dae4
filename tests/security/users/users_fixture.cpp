#include "users_fixture.h"

#include "app/login_logic.h"
#include "app/session_schema.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "security/rights/menu_rights.h"
#include "security/users/user_rules.h"

namespace userstest {

void UsersSuite::SetUp() {
    common::Session& s = common::session();
    s.Con1 = db();
    s.user = owner();
    s.GroupSecurity.clear();
    app::runLoginSchemaSteps();
    // Tables of the installer that keep rows per user.
    db::execute(db(), "CREATE TABLE IF NOT EXISTS " + t("VOUUSERFILE") + " (USERID varchar(10), GROUPCODE varchar(6), GROUPDES varchar(35))");
    db::execute(db(), "CREATE TABLE IF NOT EXISTS " + t("OPBALUSERFILE") + " (USERID varchar(10), GROUPCODE varchar(6), GROUPDES varchar(35))");
    db::execute(db(), "CREATE TABLE IF NOT EXISTS " + t("CLNTSEC") + " (USERID varchar(10), INTROBY varchar(1))");
    for (const char* table : {"FOMNUFILE", "FOMNUFILENEW", "CAPMNUFILE", "MNUFILE", "VOUUSERFILE", "OPBALUSERFILE", "CLNTSEC"})
        db::execute(db(), "DELETE FROM " + t(table));
    db::execute(db(), "DELETE FROM " + t("USERFILE") + " WHERE coalesce(RECORDID1, '') <> '00'");
    db::execute(db(), "UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL");
    setScheme("Y");
    loginAs("admin", "admin");
}

void UsersSuite::loginAs(const QString& id, const QString& password) {
    // The login boxes turn typed letters into capitals.
    const auto row = app::findUser(id.toUpper(), password.toUpper());
    ASSERT_TRUE(row.has_value()) << id.toStdString() << " cannot log in";
    app::setUserSessionValues(*row);
    common::Session& s = common::session();
    s.FoNewSecurity = app::readFoNewSecurity();
    if (s.FoNewSecurity != QLatin1String("N"))
        security::BuildMenuFileNew(&main);
    else
        security::BuildMenuFile(&main);
    security::ApplyMenuRights(&main);
}

void UsersSuite::setScheme(const QString& newSecurity) {
    db::execute(db(), "UPDATE " + t("PARAMETERS") + " SET FONEWSECURITY = ?", {newSecurity});
}

void UsersSuite::createUser(const QString& id, const QString& password) {
    security::UserEdit u;
    u.loginName = id;
    u.userName = id + " name";
    u.password = password;
    security::SaveUser(u);
}

QString UsersSuite::refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const kit::Refusal& r) {
        return r.text();
    }
    return QStringLiteral("no refusal");
}

QString UsersSuite::t(const char* table) { return common::session().table(QLatin1String(table)); }

QString UsersSuite::text(const QString& sql, const QVariantList& args) { return db::scalar(db(), sql, args).toString(); }

qint64 UsersSuite::count(const QString& sql, const QVariantList& args) { return db::scalar(db(), sql, args).toLongLong(); }

}  // namespace userstest
