#include "users_fixture.h"

#include <QHash>
#include <memory>
#include <optional>

#include "app/login_logic.h"
#include "app/session_schema.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "security/rights/menu_rights.h"
#include "security/users/user_rules.h"

namespace userstest {

namespace {

// The tables the tests change, kept as the suite's start left them.
const char* const kKeptTables[] = {"USERFILE", "FOMNUFILE",     "FOMNUFILENEW", "CAPMNUFILE", "MNUFILE",   "VOUUSERFILE",
                                   "OPBALUSERFILE", "CLNTSEC", "PARA",         "PARAMETERS", "PARA_FIXES"};
const QString kKept = QStringLiteral("users_suite_start");

std::optional<common::Session> g_session;  // as the administrator's login left it

// Logins of the suite that found their user: the typed id and password and the user's rows as
// they stood (stored password included), with what the check gave. The check of a password
// against its hash is slow by design and gives the same answer for the same rows, so a user
// is checked once a suite unless the rows change.
QHash<QString, app::UserRow> g_checked;

QString userRows(const QString& id) {
    return db::scalar(common::session().Con1,
                      QString("SELECT string_agg(concat_ws('|', USERID, PASSWRD1, RECORDID1, MULTILOGIN, MACHINEIP, "
                              "CONTRA_ENABLE, GROUPSEC), ';' ORDER BY ctid) FROM %1 WHERE upper(USERID) = ?")
                          .arg(common::session().table("USERFILE")),
                      {id})
        .toString();
}

// The login of `id` on `window`, as the program's login does it.
void logIn(Main* window, const QString& id, const QString& password) {
    // The login boxes turn typed letters into capitals.
    const QString key = QStringList{id.toUpper(), password.toUpper(), userRows(id.toUpper())}.join(QLatin1Char('\n'));
    if (!g_checked.contains(key)) {
        const auto row = app::findUser(id.toUpper(), password.toUpper());
        ASSERT_TRUE(row.has_value()) << id.toStdString() << " cannot log in";
        g_checked.insert(key, *row);
    }
    app::setUserSessionValues(g_checked.value(key));
    common::Session& s = common::session();
    s.FoNewSecurity = app::readFoNewSecurity();
    if (s.FoNewSecurity != QLatin1String("N"))
        security::BuildMenuFileNew(window);
    else
        security::BuildMenuFile(window);
    security::ApplyMenuRights(window);
}

}  // namespace

void UsersSuite::setUpSuite(const std::function<void()>& prepare) {
    DbSuite::SetUpTestSuite();
    if (HasFatalFailure()) return;
    g_checked.clear();
    common::Session& s = common::session();
    s = common::Session();
    s.Con1 = db();
    s.user = owner();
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
    {
        const auto window = std::make_unique<Main>();
        logIn(window.get(), "admin", "admin");
    }
    if (HasFatalFailure()) return;
    if (prepare) prepare();
    g_session = common::session();
    db::execute(db(), "CREATE SCHEMA " + kKept);
    for (const char* table : kKeptTables)
        db::execute(db(), QString("CREATE TABLE %1.%2 AS SELECT * FROM %3").arg(kKept, table, t(table)));
}

void UsersSuite::TearDownTestSuite() {
    g_session.reset();
    DbSuite::TearDownTestSuite();
}

void UsersSuite::SetUp() {
    ASSERT_TRUE(g_session.has_value()) << "the suite's start failed";
    for (const char* table : kKeptTables) {
        db::execute(db(), "DELETE FROM " + t(table));
        db::execute(db(), QString("INSERT INTO %1 SELECT * FROM %2.%3").arg(t(table), kKept, table));
    }
    common::session() = *g_session;
    security::ApplyMenuRights(&main);
}

void UsersSuite::loginAs(const QString& id, const QString& password) { logIn(&main, id, password); }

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
