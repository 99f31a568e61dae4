#include "app/session_schema.h"

#include "common/session.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"
#include "security/passwords/password.h"

namespace app {

namespace {

QSqlDatabase con() { return common::session().Con1; }
const QString& owner() { return common::session().user; }
QString tbl(const QString& t) { return common::session().table(t); }

// The add-if-missing steps go through the installer's schema helpers, which ask the catalog first.
schema::Ddl ddl() { return schema::Ddl(con(), owner()); }

// definition is the column's type, optionally followed by " DEFAULT value".
bool addColumn(const QString& table, const QString& column, const QString& definition) {
    const int at = definition.indexOf(QLatin1String(" DEFAULT "));
    return at < 0 ? ddl().ensureColumn(table, column, definition)
                  : ddl().ensureColumn(table, column, definition.left(at), definition.mid(at + 9));
}

bool createTable(const QString& table, const QString& body) { return ddl().ensureTable(table, body); }

// Makes a text column at least n characters wide; a wider column is left alone, so a login never
// takes a table lock for nothing.
void widenVarchar(const QString& table, const QString& column, int n) {
    ddl().ensureColumnAtLeast(table, column, QStringLiteral("varchar(%1)").arg(n));
}

// One rights row per user and menu caption, whatever the case of the user id: duplicates left by
// older versions are removed once, when the key is made.
void ensureRightsKey(const QString& table) {
    const QString index = table + QStringLiteral("_USER_MENU");
    if (db::indexExists(con(), owner(), index)) return;
    db::Transaction t(con());
    db::execute(con(), QStringLiteral("DELETE FROM %1 a USING %1 b WHERE a.ctid > b.ctid "
                                      "AND upper(a.USERID) = upper(b.USERID) AND a.MNUNAME = b.MNUNAME")
                           .arg(tbl(table)));
    db::execute(con(), QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (upper(USERID), MNUNAME)").arg(index, tbl(table)));
    t.commit();
}

const QString kRightsColumns =
    QStringLiteral("MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), SECTYPE varchar(5)");

// Wide enough for an Argon2id hash with its parameters and salt.
constexpr int kStoredPasswordWidth = 255;

// Old rows kept their password in clear text in PASSWRD: each gets the stored form of its
// upper-cased password, and the clear text is emptied.
void convertClearTextPasswords() {
    struct Row {
        QString userId, password;
    };
    std::vector<Row> rows;
    db::Query q(con(), QStringLiteral("SELECT USERID, PASSWRD FROM %1 WHERE coalesce(PASSWRD, '') <> ''").arg(tbl("USERFILE")));
    while (q.next()) rows.push_back({q.text(0), q.text(1)});
    for (const Row& r : rows)
        db::executeSecret(con(), QStringLiteral("UPDATE %1 SET PASSWRD1 = ?, PASSWRD = NULL WHERE USERID = ? AND PASSWRD = ?").arg(tbl("USERFILE")),
                          {security::EncodePassword(r.password.toUpper()), r.userId, r.password});
}

}  // namespace

void runConnectSchemaSteps() {
    addColumn("PARA", "SOFT_TYPE", "varchar(5)");
    addColumn("PARA", "BSEFO", "varchar(1) DEFAULT 'N'");
    addColumn("PARA", "INCL_SERV_TAX3", "varchar(1) DEFAULT 'Y'");
    addColumn("PARA_FIXES", "INCL_SERV_TAX3", "varchar(1) DEFAULT 'Y'");
    // The host name column is wider than the address: host names run to 64 characters.
    createTable("SESSION_INFO",
                "(USERID varchar(10), ACTION varchar(10), ACTION_TIME timestamp(0), MACHINEIP varchar(35), "
                "SOFTWARE varchar(10), MACHINENAME varchar(100))");
    createTable("CURRENT_STATUS",
                "(CHNGDATE date, CHNGTIME varchar(15), USERID varchar(15), MACHINEIP varchar(20), REMARK varchar(25), "
                "SETTNO varchar(25), STATUS varchar(10), EXCHANGE varchar(10))");
    addColumn("PARTYMST", "EXPFLAGMCX", "varchar(1)");
    addColumn("PARTYMST_LOG", "EXPFLAGMCX", "varchar(1)");
    addColumn("PARTYMST_PENDING", "EXPFLAGMCX", "varchar(1)");
    addColumn("PARA", "DEFAULTEXCHANGE", "varchar(10)");
    addColumn("PARA", "EXCHANGE", "varchar(10) DEFAULT 'NFO'");
    addColumn("PARA_FIXES", "EXCHANGE", "varchar(10) DEFAULT 'BFO'");
    addColumn("PARAMETERS", "EXCHANGE", "varchar(10) DEFAULT 'NFO'");
    addColumn("PARAMETERS_FIXES", "EXCHANGE", "varchar(10) DEFAULT 'BFO'");
    addColumn("USERFILE", "GROUPSEC", "varchar(15)");
    addColumn("FOCTRNMAST", "LOT", "numeric");
    if (!db::tableExists(con(), owner(), "SLBCTRNMAST"))
        db::execute(con(), QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WITH NO DATA").arg(tbl("SLBCTRNMAST"), tbl("SLBTRNMAST")));
}

void runLoginSchemaSteps() {
    createTable("FOMNUFILE", "(" + kRightsColumns + ")");
    ensureRightsKey("FOMNUFILE");
    addColumn("USERFILE", "MACHINEIP", "varchar(20)");
    addColumn("USERFILE", "MULTILOGIN", "varchar(1)");
    addColumn("PARA", "STTCALIMP", "varchar(1) DEFAULT 'I'");
    addColumn("PARAMETERS", "FONEWSECURITY", "varchar(1) DEFAULT 'N'");
    createTable("FOMNUFILENEW", "(" + kRightsColumns + ", MNUTYPE varchar(1))");
    ensureRightsKey("FOMNUFILENEW");
    if (!db::columnExists(con(), owner(), "USERFILE", "PASSWRD1")) {
        // The column and the conversion go together: a conversion cut short would lock every old
        // user out, since it runs only in the load that adds the column.
        db::Transaction t(con());
        addColumn("USERFILE", "PASSWRD1", QStringLiteral("varchar(%1)").arg(kStoredPasswordWidth));
        convertClearTextPasswords();
        t.commit();
    } else {
        widenVarchar("USERFILE", "PASSWRD1", kStoredPasswordWidth);
    }
    if (!db::columnExists(con(), owner(), "USERFILE", "RECORDID1")) {
        db::Transaction t(con());
        addColumn("USERFILE", "RECORDID1", "varchar(2)");
        db::execute(con(), QStringLiteral("UPDATE %1 SET RECORDID1 = RECORDID").arg(tbl("USERFILE")));
        t.commit();
    }
}

void widenMachineIpColumn() { widenVarchar("USERFILE", "MACHINEIP", 100); }

}  // namespace app
