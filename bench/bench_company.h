#pragma once
// The company the database benchmarks work in: schema `owner` on the connection "bench".

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "platform/db/db.h"
#include "schema/base/company.h"
#include "schema/installer/installer.h"

namespace bench {

inline schema::CompanySetup companySetup(const QString& owner) {
    schema::CompanySetup s;
    s.owner = owner;
    s.companyName = QStringLiteral("Bench Broker");
    s.finYearFrom = QDate(2026, 4, 1);
    s.finYearTo = QDate(2027, 3, 31);
    s.adminPassword = QStringLiteral("bench-admin");
    return s;
}

// Opens "bench" and makes the company afresh (an earlier run's schema dropped), completed by the
// installer, which reports to `reporter`.
inline QSqlDatabase freshCompany(const QString& owner, schema::Reporter& reporter) {
    QSqlDatabase d = db::openConnection(QStringLiteral("bench"), db::ConnectParams{});
    db::execute(d, QStringLiteral("SET client_min_messages = warning"));
    db::execute(d, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(owner));
    schema::createCompany(d, companySetup(owner));
    schema::StartUpdation(d, owner, reporter);
    return d;
}

}  // namespace bench
