#pragma once
// A company made by the base schema alone, in a suite's own database, for the installer to act on.

#include <gtest/gtest.h>

#include "schema/base/company.h"

namespace schematest {

inline void makeBaseCompany(const QSqlDatabase& db, const QString& owner) {
    schema::CompanySetup s;
    s.owner = owner;
    s.companyName = owner + QStringLiteral(" Broker");
    s.finYearFrom = QDate(2026, 4, 1);
    s.finYearTo = QDate(2027, 3, 31);
    s.adminPassword = QStringLiteral("base-admin");
    ASSERT_TRUE(schema::createCompany(db, s));
}

}  // namespace schematest
