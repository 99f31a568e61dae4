#pragma once
// A suite on its own company database, with the session pointed at it as a login would.

#include "common/session.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace commontest {

class CompanySuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().FinYearFrom = QDate(2026, 4, 1);
        common::session().LoginUserId = "admin";
        common::session().GroupSecurity.clear();
        common::session().SelectedParties = {};
    }
    static void TearDownTestSuite() {
        common::session().Con1 = QSqlDatabase();
        DbSuite::TearDownTestSuite();
    }
    // owner.TABLE for the test's own statements.
    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }
};

}  // namespace commontest
