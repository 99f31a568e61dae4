#pragma once
// A suite on its own company database: the session points at it, and the client, station,
// rights and field-security tables start empty for each test. The login is the administrator
// "ADMIN" of a company "VELMORA BROKING", five-flag rights, financial year to 31-03-2025.

#include <QDate>
#include <QString>
#include <QTest>
#include <QVariantMap>
#include <QWidget>

#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace clientstest {

// Shows the window as the active one, so that focus moves and their leave rules happen.
inline bool shownActive(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

class ClientsSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        // The login makes the rights tables of the two schemes.
        for (const char* table : {"FOMNUFILE", "FOMNUFILENEW"})
            sql("CREATE TABLE IF NOT EXISTS " + t(table) +
                " (MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), SECTYPE varchar(5))");
    }
    void SetUp() override {
        for (const char* table : {"PARTYMST", "PARTYMST_FIXES", "STAXFILE", "PARTYCOUNT", "PARTYMST_STATUS", "CLNTSEC",
                                  "STNMAST", "BRANCHMST", "FOMNUFILE", "FOMNUFILENEW", "OPBALUSERFILE", "USERFILE",
                                  "DPMASTER", "GROUPMAST"})
            sql("DELETE FROM " + t(table));
        common::Session& s = common::session();
        s.LoginUserId = "ADMIN";
        s.LoginRecordId = "00";
        s.IsAdminUser = true;
        s.GroupSecurity.clear();
        s.FoNewSecurity = "Y";
        s.CompanyName = "VELMORA BROKING";
        s.FinYearTo = QDate(2025, 3, 31);
        s.exchange = "NFO";
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }

    // A client row with the columns given, each value cast to its column's type.
    static void client(const QString& code, const QVariantMap& columns = {}) {
        QStringList names{"PAR_CODE"};
        QVariantList args{code};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            args << it.value();
        }
        QStringList casts;
        for (const QString& n : names)
            casts << "CAST(? AS " +
                         value("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = ?::regclass AND "
                               "attname = lower(?)",
                               {t("PARTYMST"), n})
                             .toString() +
                         ")";
        sql("INSERT INTO " + t("PARTYMST") + " (" + names.join(", ") + ") VALUES (" + casts.join(", ") + ")", args);
    }
    static void station(const QString& code, const QString& member = "N") {
        sql("INSERT INTO " + t("STNMAST") + " (STN_CODE, STN_NAME, MEMBERFLAG) VALUES (?, ?, ?)", {code, "Station " + code, member});
    }
    static void rights(const QString& table, const QString& user, const QString& menu, const QString& sectype) {
        sql("INSERT INTO " + t(table.toLatin1().constData()) + " (MNUNAME, USERID, SECTYPE) VALUES (?, ?, ?)", {menu, user, sectype});
    }
    // The session's user CLERK under a rights scheme (FoNewSecurity), with only the rights rows
    // given (menu name, SECTYPE) in that scheme's table.
    static void clerk(const QString& scheme, bool admin, const QList<std::pair<QString, const char*>>& rows) {
        sql("DELETE FROM " + t("FOMNUFILE"));
        sql("DELETE FROM " + t("FOMNUFILENEW"));
        common::Session& s = common::session();
        s.FoNewSecurity = scheme;
        s.LoginUserId = "clerk";
        s.LoginRecordId = admin ? "00" : "01";
        for (const auto& [menu, sectype] : rows)
            if (sectype) rights(scheme == "N" ? "FOMNUFILE" : "FOMNUFILENEW", "CLERK", menu, sectype);
    }
};

}  // namespace clientstest
