/*
 * Moves registry rows between the yearly companies of one database and prints what a user has to
 * check. registryOfYearBefore collects the candidate owners, has readYear fetch each one's dates
 * and rows, and keeps a single result; carryRegistry writes that result into the new company.
 * reportUnsharedRegistry takes nothing from them and judges by what DBMAST and DBMAST_SHARED hold
 * when it is called, so rows carried earlier change its answer. Rows travel as plain lists of
 * values whose positions follow kColumns.
 */
#include "schema/base/segment_registry.h"

#include <QStringList>
#include <stdexcept>

#include "platform/db/db.h"

namespace schema {

namespace {

// The SELECT, the INSERT and the printed labels all rely on this order. The ORDER BY 1 to 5 and
// the five question marks in insertRows are written by hand, so a column added here needs both
// changed as well.
const QStringList kColumns{QStringLiteral("EXCHANGE"), QStringLiteral("DBNAME"), QStringLiteral("LINKNAME"), QStringLiteral("SEP_DB"),
                           QStringLiteral("DBLINKW")};

// The rows of one of the company's registry tables, in a fixed order; none when it has no such table.
QList<QVariantList> registryRows(const QSqlDatabase& c, const QString& owner, const QString& table) {
    QList<QVariantList> rows;
    // A missing table gives the same empty list as a table without rows, so callers treat the two
    // alike.
    if (!db::tableExists(c, owner.toUpper(), table)) return rows;
    db::Query q(c, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1, 2, 3, 4, 5").arg(kColumns.join(QStringLiteral(", ")), db::qualified(owner, table)));
    while (q.next()) {
        QVariantList row;
        // A NULL stays a null string value and does not become empty text, so the difference is
        // still there when insertRows binds the row.
        for (int i = 0; i < kColumns.size(); ++i) row << (q.isNull(i) ? QVariant(QMetaType(QMetaType::QString)) : QVariant(q.text(i)));
        rows << row;
    }
    return rows;
}

void insertRows(const QSqlDatabase& c, const QString& owner, const QString& table, const QList<QVariantList>& rows) {
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?)").arg(db::qualified(owner, table), kColumns.join(QStringLiteral(", ")));
    for (const QVariantList& row : rows) db::execute(c, sql, row);
}

void printRows(QTextStream& out, const QList<QVariantList>& rows) {
    for (const QVariantList& row : rows) {
        QStringList fields;
        for (int i = 0; i < kColumns.size(); ++i) fields << kColumns.at(i) + QLatin1Char('=') + row.at(i).toString();
        out << "  " << fields.join(QLatin1Char(' ')) << "\n";
    }
}

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// One company's year and registry, on its own set-up role's connection, under its set-up lock.
CompanyRegistry readYear(const QSqlDatabase& admin, const QString& owner) {
    // Declared before the connection, the lock is released after it is destroyed, also when a read
    // throws.
    const SetupLock lock(admin, owner);
    CompanyConnection c(admin, owner);
    CompanyRegistry r;
    {
        // The block ends this query before c.close(). Without a row in PARA the owner stays empty,
        // the registry is not read, and the invalid end date makes registryOfYearBefore pass the
        // company over.
        db::Query year(c.db(), QStringLiteral("SELECT FINYRFROM, FINYRTO FROM %1 LIMIT 1").arg(db::qualified(owner, QStringLiteral("PARA"))));
        if (year.next()) {
            r.owner = owner;
            r.from = year.value(0).toDate();
            r.to = year.value(1).toDate();
        }
    }
    if (!r.owner.isEmpty()) {
        r.rows = registryRows(c.db(), owner, QStringLiteral("DBMAST"));
        r.unshared = registryRows(c.db(), owner, QStringLiteral("DBMAST_SHARED"));
    }
    c.close();
    return r;
}

}  // namespace

CompanyRegistry registryOfYearBefore(const QSqlDatabase& admin, const CompanySetup& s, QTextStream& warnings) {
    const QString self = s.owner.trimmed().toUpper();
    const QString database = db::scalar(admin, QStringLiteral("SELECT pg_catalog.current_database()")).toString();
    // The other years of the company: the owner roles its set-ups marked with its name.
    QStringList owners;
    {
        // Roles and their descriptions belong to the whole server, so owners from other databases
        // can appear here too; the mark compared below is built with the current database's name.
        db::Query q(admin, QStringLiteral("SELECT r.rolname, d.description FROM pg_catalog.pg_roles r JOIN pg_catalog.pg_shdescription d "
                                          "ON d.objoid = r.oid AND d.classoid = 'pg_catalog.pg_authid'::pg_catalog.regclass ORDER BY 1"));
        while (q.next()) {
            const QString owner = q.text(0).toUpper();
            if (owner != self && q.text(1) == companyMark(s.companyName, owner, database)) owners << owner;
        }
    }
    CompanyRegistry best;
    for (const QString& owner : owners) {
        if (!companyExists(admin, owner)) continue;
        try {
            const CompanyRegistry r = readYear(admin, owner);
            // For a new year starting 01-04-2025, years ending 31-03-2024 and 31-03-2025 both
            // qualify and the second wins, while one ending 31-03-2026 does not. With equal end
            // dates the first owner in role name order stays.
            if (r.to.isValid() && r.to < s.finYearFrom && (!best.to.isValid() || r.to > best.to)) best = r;
        } catch (const std::exception& e) {
            warnings << "warning: the registry of segment databases of " << owner << " could not be read (" << e.what()
                     << "); if it is the year before, enter its rows in \"Database Master\" of " << self << "\n";
        }
    }
    return best;
}

void carryRegistry(const QSqlDatabase& company, const QString& owner, const CompanyRegistry& from, QTextStream& out) {
    if (from.owner.isEmpty() || (from.rows.isEmpty() && from.unshared.isEmpty())) return;
    db::Transaction tx(company);
    // Checked inside the transaction and before the first insert, so a refusal leaves both tables
    // as they were.
    if (db::exists(company, QStringLiteral("SELECT 1 FROM %1").arg(db::qualified(owner, QStringLiteral("DBMAST")))))
        throw std::logic_error("the registry of segment databases of the new company " + owner.toStdString() + " is not empty");
    insertRows(company, owner, QStringLiteral("DBMAST"), from.rows);
    insertRows(company, owner, QStringLiteral("DBMAST_SHARED"), from.unshared);
    tx.commit();
    // With only unshared rows there is nothing to announce here: DBMAST is still empty, so
    // reportUnsharedRegistry can list them.
    if (from.rows.isEmpty()) return;
    out << "Database Master: " << from.rows.size() << " row(s) carried from the year before, " << from.owner << " (" << dateText(from.from)
        << " to " << dateText(from.to) << "):\n";
    printRows(out, from.rows);
    out << "Change them in \"Database Master\" where this year's segment databases are others.\n";
}

void reportUnsharedRegistry(const QSqlDatabase& company, const QString& owner, QTextStream& out) {
    // A single row in DBMAST is enough to silence the report, whatever DBMAST_SHARED still holds.
    if (!registryRows(company, owner, QStringLiteral("DBMAST")).isEmpty()) return;
    const QList<QVariantList> rows = registryRows(company, owner, QStringLiteral("DBMAST_SHARED"));
    if (rows.isEmpty()) return;
    out << "The registry of segment databases that earlier editions shared among the companies of this database (system.DBMAST) "
           "was not copied into the registry of "
        << owner.trimmed().toUpper()
        << ": several companies shared it, and which of its rows were whose cannot be told. Its rows:\n";
    printRows(out, rows);
    out << "Enter the rows of " << owner.trimmed().toUpper()
        << " in \"Database Master\" (Client Master, menu \"Related Options\"). Until then client save, client transfer and the "
           "combined ledger reach no segment database, and say so.\n";
}

}  // namespace schema
