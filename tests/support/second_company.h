#pragma once
// A second company in the suite's database beside the template's, as the set-up makes one: its
// schema, owner role, export schema and run locks, and a workstation login for each company. For
// tests that one company's login leaves the other's data and runs alone.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>

#include "common/day_lock.h"
#include "platform/db/db.h"
#include "schema/base/company.h"
#include "support/db_fixture.h"

namespace testsupport {

template <class Suite = DbSuite>
class WithSecondCompany : public Suite {
protected:
    static QString other() { return QStringLiteral("VELB%1").arg(QCoreApplication::applicationPid()); }
    static QString loginOf(const QString& company) {
        return QStringLiteral("vt_login_%1_%2").arg(company == Suite::owner() ? "a" : "b").arg(QCoreApplication::applicationPid());
    }

    static void SetUpTestSuite() {
        Suite::SetUpTestSuite();
        schema::CompanySetup s;
        s.owner = other();
        s.companyName = QStringLiteral("Second Broker");
        s.finYearFrom = QDate(2026, 4, 1);
        s.finYearTo = QDate(2027, 3, 31);
        s.adminPassword = QStringLiteral("second");
        ASSERT_TRUE(schema::createCompany(Suite::db(), s));
        for (const QString& company : {Suite::owner(), other()}) {
            schema::ensureOwnerRole(Suite::db(), company, company == other() ? s.companyName : QString());
            schema::ensureLoginRole(Suite::db(), company, loginOf(company));
        }
    }
    static void TearDownTestSuite() {
        // Roles are the server's, not the database's: what they own and were granted goes first.
        const QString roles = QStringList{loginOf(Suite::owner()), loginOf(other()), schema::ownerRoleOf(other()), common::lockSchemaOf(other()),
                                              db::quoteIdent(schema::exportRoleOf(other()))}
                                  .join(QStringLiteral(", "));
        try {
            db::execute(Suite::db(), QStringLiteral("DROP OWNED BY %1").arg(roles));
            db::execute(Suite::db(), QStringLiteral("DROP ROLE IF EXISTS %1").arg(roles));
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.what();
        }
        Suite::TearDownTestSuite();
    }

    // The company's login connected under `name` and working as its owner role, as the program does;
    // without asProgram as psql connects with it.
    static QSqlDatabase workstationOf(const QString& company, const QString& name, bool asProgram = true) {
        db::ConnectParams p;
        p.database = Suite::databaseName();
        p.user = loginOf(company);
        QSqlDatabase c = db::openConnection(name, p);
        if (asProgram) {
            EXPECT_TRUE(schema::takeOwnerRole(c, company));
        }
        return c;
    }
    // The statement's SQLSTATE, or "" when it ran.
    static QString stateOf(const QSqlDatabase& c, const QString& statement) {
        try {
            db::execute(c, statement);
        } catch (const db::DbError& e) {
            return e.sqlState();
        }
        return {};
    }
};

}  // namespace testsupport
