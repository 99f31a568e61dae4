// The copy of a branch group's rows into the export schema: each section's rule, the export
// master, the masters, and that refusals and errors leave everything as it was.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "branch_fixture.h"
#include "schema/base/company.h"

namespace {

using namespace branchtest;

class BranchExport : public BranchSuite {};

TEST_F(BranchExport, EachSectionCopiesItsGroupsRowsFromItsDate) {
    Request r = request("NORTH", allBoxes());
    r.ticked["Check31"] = "";        // an empty box gives an empty copy
    r.ticked["Check33"] = "310326";  // typed digits; Contract Notes (Cap.) takes its own box
    r.full = true;
    run(r);
    struct Case {
        const char* table;
        const char* column;
        QStringList expected;
    };
    const Case cases[] = {
        // Ledger: the group's clients (C0 has no branch: the head office's) and entries posted for them.
        {"PARTYTRNEXP", "PARTY_CD || '/' || coalesce(ETAX_CLIENT, '')", {"BANK/C1", "C0/", "C1/"}},
        // "Full": the Demat section from 01-01-2000.
        {"DEMATLGREXP", "CLIENTCD || DDATE", {"C02010-03-02", "C02026-04-02", "C12010-03-02", "C12026-04-02"}},
        // Own trades left out: the member's id and, as it is set, not "CNSE".
        {"TRNMASTEXP", "coalesce(TRN_ORGCLIENTID, '')", {"", "C1", "CNSE"}},
        {"SLBTRNMASTEXP", "CLIENTCODE", {"C0", "C1"}},
        // Closing rates: the settlements that begin on or after the date, of every client.
        {"RATEFILEEXP", "RATE_SETTNO", {"S-APR"}},
        {"CLGRATEEXP", "CLG_SETTNO", {"S-APR"}},
        {"FODAILYPRICEEXP", "WDATE", {"2026-04-02"}},
        {"VOUFILEEXP", "CLIENTCODE", {"C0", "C1"}},
        {"FOBILLEXP", "CLIENTID", {"C0", "C1"}},
        {"STTFILEBSEEXP", "CLIENTCODE", {"C0", "C1"}},
        {"STTFILEFOEXP", "CLIENTCODE", {}},
        {"PARTYCONTEXP", "PARTY_CD || PDATE", {"C02026-03-31", "C02026-04-02", "C12026-03-31", "C12026-04-02"}},
        // Masters: the group's clients, C0 too, and the accounts that are no clients.
        {"PARTYMSTEXP", "PAR_CODE", {"BANK", "C0", "C1"}},
        {"BANKDETAILSEXP", "CLIENTCODE", {"C0", "C1"}},
        {"BALANCEFILEEXP", "PARTY_CODE", {"C0", "C1"}},
        {"BRANCHMSTEXP", "CODE", {"B1", "HO", "S1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(values(c.table, c.column), c.expected) << c.table;
    const QStringList m = master();
    EXPECT_EQ(m.size(), 16);
    EXPECT_TRUE(m.contains("DEMATLGREXP|01-01-2000|Y"));
    EXPECT_TRUE(m.contains("PARTYCONTEXP|31-03-2026|Y"));
    EXPECT_TRUE(m.contains("STTFILEFOEXP|<null>|Y"));
    EXPECT_TRUE(m.contains("PARTYTRNEXP|01-04-2026|Y"));
    EXPECT_EQ(tablesLeftOut(db()), QStringList({"FULLFIN", "FULLVOU"}));

    // The next run, for S1 with the ledger alone: its row updated, the others flagged stale and
    // left out of the dump with the clearing rates.
    run(request("S1", {"Check1"}, "03-04-2026"));
    // The bank account belongs to S1: its own entries travel with it.
    EXPECT_EQ(values("PARTYTRNEXP", "PARTY_CD || '/' || coalesce(ETAX_CLIENT, '')"), QStringList({"BANK/C1", "BANK/C2"}));
    EXPECT_EQ(values("PARTYMSTEXP", "PAR_CODE"), QStringList({"BANK", "C2"}));
    const QStringList after = master();
    EXPECT_EQ(after.size(), 16);
    EXPECT_TRUE(after.contains("PARTYTRNEXP|03-04-2026|Y"));
    EXPECT_EQ(after.filter("|Y").size(), 1);
    const QStringList out = tablesLeftOut(db());
    EXPECT_TRUE(out.contains("TRNMASTEXP") && out.contains("CLGRATEEXP") && out.contains("FULLFIN"));
    EXPECT_FALSE(out.contains("PARTYTRNEXP"));

    // With no section ticked only the masters are copied; every section is stale.
    run(request("NORTH", {}));
    EXPECT_TRUE(master().filter("|Y").isEmpty());
    EXPECT_EQ(values("PARTYMSTEXP", "PAR_CODE"), QStringList({"BANK", "C0", "C1"}));
    EXPECT_EQ(tablesLeftOut(db()).size(), 16 + 1 + 2);
}

TEST_F(BranchExport, WithoutAnOwnTradingIdTheDefaultIdIsLeftOut) {
    sql("UPDATE " + t("PARA") + " SET NSETRDID = NULL");
    run(request("NORTH", {"Check3"}));
    sql("UPDATE " + t("PARA") + " SET NSETRDID = 'OWN1'");
    EXPECT_EQ(values("TRNMASTEXP", "coalesce(TRN_ORGCLIENTID, '')"), QStringList({"", "C1", "OWN1"}));
}

TEST_F(BranchExport, RefusalsComeBeforeAnythingChanges) {
    Request noFile = request("NORTH", {"Check1"});
    noFile.file = " ";
    Request badDate = request("NORTH", {"Check1", "Check2"});
    badDate.ticked["Check2"] = "31-02-2026";
    Request fullDemat = badDate;
    fullDemat.full = true;  // "Full" does not read the Demat box
    struct Case {
        Request r;
        QString expected;
    } cases[] = {
        {request("", {"Check1"}), "Validate|Branch selection is Mandatory!"},
        {noFile, "Error|Export File Path Missing"},
        {request("../N", {"Check1"}), "Validate|The branch group \"../N\" cannot name a file."},
        {badDate, "Validate|The From Date of Demat is not a date: 31-02-2026"},
        {fullDemat, "no refusal"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal([&] { checkRequest(c.r); }), c.expected);
}

TEST_F(BranchExport, AnErrorRollsTheWholeRunBackAndNamesItsStep) {
    sql("DROP TABLE IF EXISTS " + x("DEMATLGREXP"));
    run(request("NORTH", {"Check1"}));
    const QStringList before = master();
    sql("ALTER TABLE " + t("STTFILEBSE") + " RENAME TO STTFILEBSE_AWAY");
    const QString r = refusal([&] { run(request("S1", allBoxes())); });
    sql("ALTER TABLE " + t("STTFILEBSE_AWAY") + " RENAME TO STTFILEBSE");
    EXPECT_TRUE(r.startsWith("Error|The export stopped at STT:BSE: ")) << r.toStdString();
    EXPECT_EQ(master(), before);
    EXPECT_EQ(values("PARTYTRNEXP", "PARTY_CD"), QStringList({"BANK", "C0", "C1"}));
    EXPECT_FALSE(common::ExportTableExists("DEMATLGREXP", db()));
}

// A run empties a copy and fills it again only while the copy is what a fresh one would be;
// a copy or a source changed since is made afresh, as a dump of it would otherwise differ.
TEST_F(BranchExport, ACopyChangedSinceTheLastRunIsMadeAfresh) {
    run(request("NORTH", {"Check1"}));
    struct Case {
        const char* change;
        const char* fresh;  // true once the copy is made afresh
    };
    // The texts name the export schema as EXP (its name on the server as 'exp').
    const auto here = [](const char* text) {
        return QString::fromLatin1(text).replace("EXP.", x("")).replace("'exp", "'" + x("").chopped(1).toLower());
    };
    const Case cases[] = {
        {"CREATE INDEX PARTYMSTEXP_X ON EXP.PARTYMSTEXP (PAR_CODE)",
         "NOT EXISTS (SELECT 1 FROM pg_indexes WHERE schemaname = 'exp' AND tablename = 'partymstexp')"},
        {"COMMENT ON TABLE EXP.BRANCHMSTEXP IS 'kept'", "obj_description('exp.branchmstexp'::regclass) IS NULL"},
        {"ALTER TABLE EXP.BANKDETAILSEXP ALTER COLUMN CLIENTCODE TYPE text",
         "(SELECT data_type FROM information_schema.columns WHERE table_schema = 'exp' AND table_name = 'bankdetailsexp' "
         "AND column_name = 'clientcode') = 'character varying'"},
        {"ALTER TABLE EXP.BALANCEFILEEXP ALTER COLUMN PARTY_CODE SET DEFAULT 'X'",
         "(SELECT column_default FROM information_schema.columns WHERE table_schema = 'exp' AND table_name = 'balancefileexp' "
         "AND column_name = 'party_code') IS NULL"},
        {"ALTER TABLE EXP.PARTYTRNEXP ADD COLUMN EXTRA int",
         "NOT EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = 'exp' AND table_name = 'partytrnexp' "
         "AND column_name = 'extra')"},
        {"ALTER TABLE EXP.SETTFILEEXP DROP COLUMN PERIODFROM",
         "EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = 'exp' AND table_name = 'settfileexp' "
         "AND column_name = 'periodfrom')"},
    };
    for (const Case& c : cases) sql(here(c.change));
    // A column the source gained reaches its copy.
    sql("ALTER TABLE " + t("GROUPMAST") + " ADD COLUMN LATER varchar(3)");
    run(request("NORTH", {"Check1"}));
    sql("ALTER TABLE " + t("GROUPMAST") + " DROP COLUMN LATER");
    for (const Case& c : cases) EXPECT_EQ(rows(QStringLiteral("SELECT %1").arg(here(c.fresh))), QStringList{"true"}) << c.change;
    EXPECT_TRUE(db::columnExists(db(), common::exportSchema(), "GROUPMASTEXP", "LATER"));
    EXPECT_EQ(values("PARTYTRNEXP", "PARTY_CD"), QStringList({"BANK", "C0", "C1"}));
    EXPECT_EQ(values("PARTYMSTEXP", "PAR_CODE"), QStringList({"BANK", "C0", "C1"}));
}

TEST_F(BranchExport, OneExportAtATimePerDatabase) {
    QSqlDatabase other = secondConnection("branch_other");
    {
        ExportLock held(other);
        EXPECT_EQ(refusal([&] { ExportLock mine(db()); }), "Validate|Another workstation is exporting the branch data. Try later.");
    }
    EXPECT_EQ(refusal([&] { ExportLock mine(db()); }), "no refusal");
    db::closeConnection("branch_other");
}

TEST_F(BranchExport, TheSchemaIsMadeOnce) {
    sql("DROP SCHEMA " + common::exportSchema() + " CASCADE");
    prepareExportSchema(db());
    sql("INSERT INTO " + x("EXPORTMASTER") + " VALUES ('X', NULL, 'Y')");
    prepareExportSchema(db());
    EXPECT_EQ(rows("SELECT TABLENAME FROM " + x("EXPORTMASTER")), QStringList{"X"});
    EXPECT_TRUE(db::columnExists(db(), owner(), "BRANCHMST", "BRGROUP"));
    sql("DELETE FROM " + x("EXPORTMASTER"));
}

// A workstation's login makes no schema: the company's set-up makes the export schema, and the
// login's export fills it. Without the schema the export says what to do.
TEST_F(BranchExport, AWorkstationsLoginExportsIntoTheSchemaTheSetUpMade) {
    const QString login = QStringLiteral("vt_branch_%1").arg(QCoreApplication::applicationPid());
    schema::ensureLoginRole(db(), owner(), login);
    sql("DROP SCHEMA " + common::exportSchema() + " CASCADE");
    {
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login;
        const QSqlDatabase workstation = db::openConnection("branch-login", p);
        ASSERT_TRUE(schema::takeOwnerRole(workstation, owner()));
        EXPECT_EQ(refusal([&] { prepareExportSchema(workstation); }),
                  "Validate|The export schema " + common::exportSchema() +
                      " is missing. Run the company's set-up (scripts/new-company) again to make it.");
        EXPECT_FALSE(common::DbUserExists(common::exportSchema(), db()));
        schema::ensureOwnerRole(db(), owner());  // the set-up, run again
        prepareExportSchema(workstation);
        copyForExport(workstation, checkRequest(request("NORTH", allBoxes())));
        EXPECT_EQ(values("PARTYMSTEXP", "PAR_CODE"), QStringList({"BANK", "C0", "C1"}));
    }
    db::closeConnection("branch-login");
    sql("DROP ROLE " + login);
}

TEST_F(BranchExport, TheFullFinancialCopyHoldsEveryRow) {
    copyFullFinancial(db());
    EXPECT_EQ(rows("SELECT count(*) FROM " + x("FULLFIN")), rows("SELECT count(*) FROM " + t("PARTYTRN")));
    EXPECT_EQ(rows("SELECT count(*) FROM " + x("FULLVOU")), QStringList{"6"});
    // The next run drops them: they never travel to a branch.
    run(request("NORTH", {}));
    EXPECT_FALSE(common::ExportTableExists("FULLFIN", db()));
    EXPECT_FALSE(common::ExportTableExists("FULLVOU", db()));
}

}  // namespace
