#include "app/session_schema.h"

#include <QRegularExpression>

#include "common/session.h"
#include "platform/db/db.h"
#include "security/passwords/password.h"

namespace app {

namespace {

QSqlDatabase con() { return common::session().Con1; }
const QString& owner() { return common::session().user; }
QString tbl(const QString& t) { return common::session().table(t); }

// Adds the column when the dictionary does not have it; true when it was added.
bool addColumn(const QString& table, const QString& column, const QString& definition) {
    if (db::columnExists(con(), owner(), table, column)) return false;
    db::execute(con(), QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tbl(table), column, definition));
    return true;
}

bool createTable(const QString& table, const QString& body) {
    if (db::tableExists(con(), owner(), table)) return false;
    db::execute(con(), QStringLiteral("CREATE TABLE %1 %2").arg(tbl(table), body));
    return true;
}

// Makes a text column at least n characters wide; a wider or unbounded column is left alone,
// so a login never takes a table lock for nothing.
void widenVarchar(const QString& table, const QString& column, int n) {
    const int len = varcharLength(db::columnType(con(), owner(), table, column));
    if (len < 0 || len >= n) return;
    db::execute(con(), QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(%3)").arg(tbl(table), column).arg(n));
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
        db::execute(con(), QStringLiteral("UPDATE %1 SET PASSWRD1 = ?, PASSWRD = NULL WHERE USERID = ? AND PASSWRD = ?").arg(tbl("USERFILE")),
                    {security::EncodePassword(r.password.toUpper()), r.userId, r.password});
}

}  // namespace

int varcharLength(const QString& catalogType) {
    static const QRegularExpression re(QStringLiteral("^character varying\\((\\d+)\\)$"));
    const auto m = re.match(catalogType.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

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
    addColumn("USERFILE", "MACHINEIP", "varchar(20)");
    addColumn("USERFILE", "MULTILOGIN", "varchar(1)");
    addColumn("PARA", "STTCALIMP", "varchar(1) DEFAULT 'I'");
    addColumn("PARAMETERS", "FONEWSECURITY", "varchar(1) DEFAULT 'N'");
    createTable("FOMNUFILENEW", "(" + kRightsColumns + ", MNUTYPE varchar(1))");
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
