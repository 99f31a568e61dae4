#pragma once
// A database suite whose session values point at the suite's database.

#include "common/session.h"
#include "support/db_fixture.h"

class SessionSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
    }
    static void TearDownTestSuite() {
        common::session().Con1 = QSqlDatabase();
        DbSuite::TearDownTestSuite();
    }
};
