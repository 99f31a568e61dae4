/*
 * Copies tables into the export schema for one branch group and checks which accounts and rows
 * arrive. The suite seeds branches, accounts and a small transaction table once; the tests then
 * call CopyTableForExport and read back the copy, whose name is the source name with EXP added. A
 * new copy replaces the one before it, so the order of calls inside a test matters: some checks
 * rest on what the last copy left behind.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "common/output/export_schema.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "output_suite.h"

namespace {

class ExportSchema : public SessionSuite {
protected:
    // The base set-up has to come first, as owner() and db() are used right after it.
    static void SetUpTestSuite() {
        SessionSuite::SetUpTestSuite();
        const QString o = owner();
        db::execute(db(), "CREATE SCHEMA IF NOT EXISTS " + common::exportSchema());
        // BR1 and HO share group G1, BR3 is alone in G2, and BR2 has no group, so it can only be
        // reached by its own code.
        db::execute(db(), QStringLiteral("INSERT INTO %1.BRANCHMST (CODE, BRGROUP) VALUES ('BR1', 'G1'), ('BR2', NULL), ('BR3', 'G2'), ('HO', 'G1')").arg(o));
        db::execute(db(), QStringLiteral("INSERT INTO %1.PARTYMST (PAR_CODE, BRANCHIND, GROUPCODE) VALUES "
                                         "('C1', 'BR1', 'Sundry Debtors/Creditors'), ('C2', 'BR2', 'Sundry Debtors/Creditors'), "
                                         "('C3', 'BR3', 'Sundry Debtors/Creditors'), ('BANK', 'BR3', 'Bank Accounts'), "
                                         "('NOBR', NULL, 'Sundry Debtors/Creditors'), ('NOGRP', 'BR3', NULL)").arg(o));
        db::execute(db(), QStringLiteral("CREATE TABLE %1.TRNEXPTEST (PARTY varchar(10), AMT numeric(10,2))").arg(o));
        // The table has no branch column, so a filter by group has to find each row's branch
        // through PARTYMST: C3 is at BR3, which is in G2.
        db::execute(db(), QStringLiteral("INSERT INTO %1.TRNEXPTEST VALUES ('C1', 1), ('C2', 2), ('C3', 3), ('NOBR', 4)").arg(o));
    }
    // Sorted by the column read, so the expected lists don't depend on the order in which rows
    // were copied. Both names go into the SQL as they stand.
    static QStringList codes(const QString& table, const QString& column) {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT %1 FROM %2.%3 ORDER BY 1").arg(column, common::exportSchema(), table));
        while (q.next()) out << q.text(0);
        return out;
    }
};

TEST_F(ExportSchema, PartyMasterKeepsTheGroupsClientsAndEveryOtherAccount) {
    QLabel progress;
    common::CopyTableForExport("PARTYMST", db(), false, "PAR_CODE", "G1", &progress);
    EXPECT_EQ(progress.text(), "PARTYMST");
    // A client without a branch counts as the head office's.
    EXPECT_EQ(codes("PARTYMSTEXP", "PAR_CODE"), QStringList({"BANK", "C1", "NOBR"}));
    // An account without a group name travels only as a client of its branch's group.
    common::CopyTableForExport("PARTYMST", db(), false, "PAR_CODE", "G2", nullptr);
    // NOGRP sits at BR3, whose group is G2, so it appears here and was absent from the G1 copy.
    // BANK is no client and comes along both times.
    EXPECT_EQ(codes("PARTYMSTEXP", "PAR_CODE"), QStringList({"BANK", "C3", "NOGRP"}));
    // A branch without a group is its own group.
    common::CopyTableForExport("PARTYMST", db(), false, "PAR_CODE", "BR2", nullptr);
    EXPECT_EQ(codes("PARTYMSTEXP", "PAR_CODE"), QStringList({"BANK", "C2"}));
    EXPECT_TRUE(common::ExportTableExists("PARTYMSTEXP", db()));
    // The table name is compared with its case.
    EXPECT_FALSE(common::ExportTableExists("partymstexp", db()));
}

TEST_F(ExportSchema, PerClientTablesFollowTheFlag) {
    common::CopyTableForExport("TRNEXPTEST", db(), true, "PARTY", "G2", nullptr);
    EXPECT_EQ(codes("TRNEXPTESTEXP", "PARTY"), QStringList{"C3"});
    common::CopyTableForExport("TRNEXPTEST", db(), true, "PARTY", "G1", nullptr);
    EXPECT_EQ(codes("TRNEXPTESTEXP", "PARTY"), QStringList({"C1", "NOBR"}));
    common::CopyTableForExport("TRNEXPTEST", db(), false, "PARTY", "G2", nullptr);
    EXPECT_EQ(codes("TRNEXPTESTEXP", "PARTY"), QStringList({"C1", "C2", "C3", "NOBR"}));
    // A group code with a quote is a value, not SQL.
    common::CopyTableForExport("TRNEXPTEST", db(), true, "PARTY", "G1' OR 'x'='x", nullptr);
    // Spliced into the SQL, this text would make the condition true for all four rows; as a value
    // it matches no group.
    EXPECT_TRUE(codes("TRNEXPTESTEXP", "PARTY").isEmpty());

    // False only because the copy just above left the table empty.
    EXPECT_TRUE(common::ExportRowExists("TRNEXPTESTEXP", "PARTY", "C1") == false);
    common::CopyTableForExport("TRNEXPTEST", db(), false, "PARTY", "G2", nullptr);
    EXPECT_TRUE(common::ExportRowExists("TRNEXPTESTEXP", "PARTY", "C1"));
    // Table and column names can't be bound as values, so a name carrying SQL is refused with an
    // exception.
    EXPECT_THROW(common::ExportRowExists("TRNEXPTESTEXP; DROP TABLE x", "PARTY", "C1"), std::invalid_argument);
    EXPECT_THROW(common::CopyTableForExport("TRNEXPTEST", db(), true, "PARTY) OR (1=1", "G2", nullptr), std::invalid_argument);
}

TEST_F(ExportSchema, AMissingSourceTableChangesNothing) {
    QLabel progress;
    common::CopyTableForExport("NO_SUCH_TABLE", db(), false, "PARTY", "G1", &progress);
    // The label is untouched when there is no source table.
    EXPECT_TRUE(progress.text().isEmpty());
    EXPECT_FALSE(common::ExportTableExists("NO_SUCH_TABLEEXP", db()));
}

TEST_F(ExportSchema, ExportUsersAreSchemasFoundByTheirUpperCaseName) {
    EXPECT_TRUE(common::DbUserExists(owner() + "$EXP", db()));
    EXPECT_TRUE(common::DbUserExists(owner(), db()));
    EXPECT_FALSE(common::DbUserExists("NO_SUCH_USER_X", db()));
}

}  // namespace
