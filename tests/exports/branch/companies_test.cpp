// Two companies of one database each export their branch data, at the same time, into an export
// schema of their own that the other company's login cannot read or change.
#include <gtest/gtest.h>

#include "branch_fixture.h"
#include "support/second_company.h"

namespace {

using namespace branchtest;

// The first company keeps the data of BranchSuite and the second gets a small set of its own. The
// tests switch between them with sessionOf(), which changes the shared session as well as the
// connection, so each switch has to be undone afterwards.
class BranchCompanies : public testsupport::WithSecondCompany<BranchSuite> {
protected:
    static void SetUpTestSuite() {
        WithSecondCompany::SetUpTestSuite();
        sql("INSERT INTO " + other() + ".BRANCHMST (CODE, BRGROUP) VALUES ('HO', 'NORTH')");
        // The second company's client has the code of the first company's branch B1, so the two
        // exports have no client code in common and a mix-up would show.
        sql("INSERT INTO " + other() + ".PARTYMST (PAR_CODE, BRANCHIND, GROUPCODE) VALUES ('B1', 'HO', 'Sundry Debtors/Creditors')");
        for (const QString& company : {owner(), other()}) {
            // Each export schema is prepared under its own company's login, so both exist before
            // the tests, whichever of them runs first.
            prepareExportSchema(sessionOf(company));
            db::closeConnection("branch-" + company);
        }
        // The loop leaves the session on the second company's connection, which is closed by now,
        // so it is pointed back at the suite's own.
        common::session().Con1 = db();
        common::session().user = owner();
    }
    static void TearDownTestSuite() {
        // The session is restored before the base class cleans up, in case a test ended while it
        // was still switched to another company.
        common::session().Con1 = db();
        common::session().user = owner();
        WithSecondCompany::TearDownTestSuite();
    }
    // The company's workstation, the session's connection.
    static QSqlDatabase sessionOf(const QString& company) {
        const QSqlDatabase c = workstationOf(company, "branch-" + company);
        common::session().Con1 = c;
        common::session().user = company;
        return c;
    }
};

TEST_F(BranchCompanies, EachCompanyExportsIntoItsOwnSchema) {
    {
        const QSqlDatabase a = sessionOf(owner());
        // The first lock is held until the outer block ends, so the second company takes its lock
        // and exports while the first is still locked. The blocks also end the use of each handle
        // before its connection is closed by name.
        ExportLock lockOfA(a);
        prepareExportSchema(a);
        copyForExport(a, checkRequest(request("NORTH", {"Check1"})));
        {
            // The second company's export runs while the first one's holds its lock.
            const QSqlDatabase b = sessionOf(other());
            ExportLock lockOfB(b);
            prepareExportSchema(b);
            copyForExport(b, checkRequest(request("NORTH", {"Check1"})));
        }
        db::closeConnection("branch-" + other());
    }
    db::closeConnection("branch-" + owner());
    common::session().Con1 = db();
    common::session().user = owner();
    // C1 belongs to B1 and C0 to the head office. BANK is an account of S1, but it has an entry
    // posted for C1. C2 stays out because S1 is not in NORTH.
    EXPECT_EQ(rows("SELECT PAR_CODE FROM " + common::exportSchemaOf(owner()) + ".PARTYMSTEXP ORDER BY 1"), QStringList({"BANK", "C0", "C1"}));
    EXPECT_EQ(rows("SELECT PAR_CODE FROM " + common::exportSchemaOf(other()) + ".PARTYMSTEXP"), QStringList({"B1"}));
    EXPECT_EQ(rows("SELECT TABLENAME FROM " + common::exportSchemaOf(other()) + ".EXPORTMASTER"), QStringList({"PARTYTRNEXP"}));
}

TEST_F(BranchCompanies, NeitherCompanyReachesTheOthersExportSchema) {
    // This is PostgreSQL's SQLSTATE for insufficient privilege. Comparing the code makes sure a
    // statement failed for lack of rights and not through a missing table or a typing error.
    const QString denied = QStringLiteral("42501");
    for (const auto& [company, theirs] : {std::pair{owner(), other()}, std::pair{other(), owner()}}) {
        SCOPED_TRACE(company.toStdString());
        const QString schema = common::exportSchemaOf(theirs);
        {
            const QSqlDatabase c = workstationOf(company, "branch-intruder");
            for (const QString& statement : {"SELECT * FROM " + schema + ".EXPORTMASTER", "UPDATE " + schema + ".EXPORTMASTER SET IMP_FLAG = 'N'",
                                             "DROP TABLE " + schema + ".EXPORTMASTER",
                                             "CREATE TABLE " + schema + ".PLANTEDEXP AS SELECT 'PLANTED' AS PAR_CODE",
                                             "ALTER SCHEMA " + schema + " RENAME TO planted", "DROP SCHEMA " + schema + " CASCADE"})
                EXPECT_EQ(stateOf(c, statement), denied) << statement.toStdString();
        }
        // Both rounds use the same connection name, so it must be closed before the other company
        // logs in under it.
        db::closeConnection("branch-intruder");
        // The suite's own connection confirms that the table is still there after the attempts to
        // drop it and to rename or drop its schema.
        EXPECT_TRUE(db::tableExists(db(), schema, "EXPORTMASTER"));
    }
}

}  // namespace
