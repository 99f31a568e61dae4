#pragma once
// What the set-up does with a company's registry of segment databases (its DBMAST, which client
// save, client transfer and the combined ledger read): a new year starts with the registry of the
// company's year before, and the rows of the registry that earlier editions shared among the
// companies of a database, which an upgrade could not give to one company, are listed with what to
// do with them.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTextStream>
#include <QVariantList>

#include "schema/base/company.h"

namespace schema {

// A company's registry rows (DBMAST) and the shared registry's rows its upgrade could not give it
// (DBMAST_SHARED), each row EXCHANGE, DBNAME, LINKNAME, SEP_DB, DBLINKW.
struct CompanyRegistry {
    QString owner;  // the company read; empty when none
    QDate from, to;  // its financial year
    QList<QVariantList> rows, unshared;
};

// The registry of the company's year before the new year of `setup`: of the other companies of
// this database whose owner role is marked with the same company name (companyMark), the one whose
// financial year ends last before the new one starts. Each is read on its own set-up role's
// connection (CompanyConnection) while the set-up lock of that company is held. A year that cannot
// be read is said on `warnings` and passed over.
CompanyRegistry registryOfYearBefore(const QSqlDatabase& admin, const CompanySetup& setup, QTextStream& warnings);

// Writes the rows of `from` into the new company's registry, which must be empty, on the company's
// connection in one transaction, and says on `out` what it carried and from where.
void carryRegistry(const QSqlDatabase& company, const QString& owner, const CompanyRegistry& from, QTextStream& out);

// While the company's registry is empty and its upgrade kept rows of the shared registry, lists
// them on `out` with what to do. On the company's connection.
void reportUnsharedRegistry(const QSqlDatabase& company, const QString& owner, QTextStream& out);

}  // namespace schema
