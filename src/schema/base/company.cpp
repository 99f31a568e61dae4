#include "schema/base/company.h"

#include <QFile>
#include <stdexcept>

#include "platform/crypto/crypto.h"
#include "platform/db/db.h"

static void initBaseResources() { Q_INIT_RESOURCE(base); }

namespace schema {

namespace {

QString resourceText(const QString& name) {
    initBaseResources();
    QFile f(QStringLiteral(":/schema/base/sql/") + name);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing built-in schema text " + name.toStdString());
    return QString::fromUtf8(f.readAll());
}

void insertCompanyRow(const QSqlDatabase& db, const CompanySetup& s) {
    const QStringList& a = s.address;
    db::execute(db,
                QStringLiteral("INSERT INTO PARA (EXCHANGE, COMPANY, ADD1, ADD2, ADD3, FINYRFROM, FINYRTO, BSEFO, SOFT_TYPE, "
                               "DEFAULTEXCHANGE) VALUES ('NFO', ?, ?, ?, ?, ?, ?, 'Y', 'MAIN', 'SLB')"),
                {s.companyName.trimmed(), a.value(0).trimmed(), a.value(1).trimmed(), a.value(2).trimmed(), s.finYearFrom,
                 s.finYearTo});
}

void insertAdministrator(const QSqlDatabase& db, const CompanySetup& s) {
    // The login compares the password in capitals, as users type it in either case.
    db::executeSecret(db,
                      QStringLiteral("INSERT INTO USERFILE (USERID, USERNAME, RECORDID, RECORDID1, PASSWRD1, MULTILOGIN, "
                                     "CONTRA_ENABLE, BRANCHID) VALUES (?, 'Administrator', '00', '00', ?, 'Y', 'Y', 'HO')"),
                      {s.adminUser.trimmed().toUpper(), crypto::hashPassword(s.adminPassword.toUpper())});
}

}  // namespace

void financialYearOf(const QDate& day, QDate& from, QDate& to) {
    const int startYear = day.month() >= 4 ? day.year() : day.year() - 1;
    from = QDate(startYear, 4, 1);
    to = QDate(startYear + 1, 3, 31);
}

void checkSetup(const CompanySetup& s) {
    db::quoteIdent(s.owner);  // throws on anything but a plain name
    if (s.companyName.trimmed().isEmpty()) throw std::invalid_argument("the company name is empty");
    if (s.companyName.trimmed().size() > 100) throw std::invalid_argument("the company name is longer than 100 characters");
    if (s.address.size() > 3) throw std::invalid_argument("more than three address lines");
    for (const QString& line : s.address)
        if (line.trimmed().size() > 60) throw std::invalid_argument("an address line is longer than 60 characters");
    if (!s.finYearFrom.isValid() || !s.finYearTo.isValid() || s.finYearTo < s.finYearFrom)
        throw std::invalid_argument("the financial year is not a valid range of dates");
    const QString user = s.adminUser.trimmed();
    if (user.isEmpty() || user.size() > 10) throw std::invalid_argument("the administrator's user id must have 1 to 10 characters");
    if (s.adminPassword.isEmpty()) throw std::invalid_argument("the administrator's password is empty");
}

bool companyExists(const QSqlDatabase& db, const QString& owner) {
    return db::tableExists(db, owner.toUpper(), QStringLiteral("PARA"));
}

bool createCompany(const QSqlDatabase& db, const CompanySetup& s) {
    checkSetup(s);
    if (companyExists(db, s.owner)) return false;
    const QString schemaName = db::quoteIdent(s.owner);
    db::Transaction tx(db);
    // Set-ups run one at a time per database: a second one of the same owner then finds the company,
    // and two owners never race to make the shared system schema.
    db::execute(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('velmora-new-company'))"));
    if (companyExists(db, s.owner)) return false;
    db::execute(db, resourceText(QStringLiteral("system_tables.sql")));
    db::execute(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schemaName));
    db::execute(db, QStringLiteral("SET LOCAL search_path TO %1").arg(schemaName));
    db::execute(db, resourceText(QStringLiteral("base_tables.sql")));
    db::execute(db, resourceText(QStringLiteral("objects.sql")));
    insertCompanyRow(db, s);
    db::execute(db, resourceText(QStringLiteral("seeds.sql")));
    insertAdministrator(db, s);
    tx.commit();
    return true;
}

QString queryRoleOf(const QString& owner) { return owner.trimmed().toLower() + QStringLiteral("_query"); }

void ensureQueryRole(const QSqlDatabase& db, const QString& owner) {
    const QString schemaName = db::quoteIdent(owner.trimmed().toLower());
    const QString role = db::quoteIdent(queryRoleOf(owner));
    if (!db::exists(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), {queryRoleOf(owner)})) {
        try {
            db::execute(db, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role));
        } catch (const db::DbError& e) {
            if (e.sqlState() != QLatin1String("42710")) throw;  // made meanwhile by another set-up
        }
    }
    db::execute(db, QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schemaName, role));
    db::execute(db, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(schemaName, role));
    db::execute(db, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT SELECT ON TABLES TO %2").arg(schemaName, role));
    if (db::tableExists(db, owner.trimmed().toUpper(), QStringLiteral("USERFILE")))
        db::execute(db, QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(db::qualified(owner.trimmed().toUpper(), QStringLiteral("USERFILE")), role));
    db::execute(db, QStringLiteral("GRANT %1 TO CURRENT_USER").arg(role));
}

}  // namespace schema
