/*
 * Tests the lookups of parties, scrips, groups, branches, contracts and settlements, and the
 * drawing of client serial numbers. The suite inserts its rows once, and the tests check what each
 * lookup gives for a found row, an empty column and a missing row. The lookups use the connection
 * and user held in the shared session(), so a test that changes the session puts it back before it
 * ends. ClientSerials builds on the same rows but empties the serial tables before each test, and
 * has two threads draw numbers at once.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryFile>
#include <set>
#include <thread>

#include "common/lookups.h"
#include "common_fixture.h"
#include "platform/ui/messages.h"

namespace {

using common::session;

class Lookups : public commontest::CompanySuite {
protected:
    // ClientSerials inherits this function, so GoogleTest runs it for that suite as well. The base
    // call comes first because the statements below need the company's tables.
    static void SetUpTestSuite() {
        CompanySuite::SetUpTestSuite();
        // NONAME has a row without a name, to tell an empty column from an unknown code. HDFC is
        // in another account group and has no client group.
        sql("INSERT INTO " + t("PARTYMST") +
            " (PAR_CODE, PAR_NAME, GROUPCODE, GROUPCLIENT) VALUES ('ABC', 'Asha B Chand', 'Sundry Debtors/Creditors', 'G2'), "
            "('NONAME', NULL, 'Sundry Debtors/Creditors', 'G1'), ('HDFC', 'HDFC Bank', 'Bank Accounts', NULL), "
            "('X1', 'X', 'Sundry Debtors/Creditors', 'G1')");
        sql("INSERT INTO " + t("PARTYMST_PENDING") + " (PAR_CODE) VALUES ('NEW1')");
        sql("INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_SERIES, SH_NAME) VALUES ('500010', 'BE', 'HDFC LTD'), ('500020', 'EQ', NULL)");
        sql("INSERT INTO " + t("GROUPCLNTMST") + " (GROUPCODE, GROUPNM) VALUES ('G1', 'Family One')");
        // PUN has a row with its other columns empty, the counterpart to a branch code that is
        // missing altogether.
        sql("INSERT INTO " + t("BRANCHMST") +
            " (CODE, BRINTROCODE, BRINTROPER, CTCLTERMID, BRDEALER) VALUES ('MUM', 'INT1', 2.5, 'T100', 'D7'), "
            "('PUN', NULL, NULL, NULL, NULL)");
        // MUM2 goes in before MUM1, and one row has no sub-branch code, so the list test can see
        // both the sorting and the skipping of empty values.
        sql("INSERT INTO " + t("BRANCHMST_SUB") + " (MAINCODE, SUBCODE, INTRODUCERCODE) VALUES ('MUM', 'MUM2', 'SUBINT'), "
            "('MUM', 'MUM1', NULL), ('MUM', NULL, 'X')");
        sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE) VALUES ('FUTIDXNIFTY25APR2024', 50), ('OPTSTKXYZ25APR2024', NULL)");
        // Tables the installer and the login create; the test company has none yet.
        sql("CREATE TABLE IF NOT EXISTS " + t("OPBALUSERFILE") + " (USERID varchar(20), GROUPDES varchar(100))");
        sql("INSERT INTO " + t("OPBALUSERFILE") + " (USERID, GROUPDES) VALUES ('CLERK', 'Sundry Debtors/Creditors')");
        sql("CREATE TABLE IF NOT EXISTS " + t("FOMNUFILENEW") +
            " (MNUID varchar(10), MNUNAME varchar(50), USERID varchar(20), SECTYPE varchar(5), MNUTYPE varchar(1))");
        // The user ids are stored in mixed case on purpose. The Ledger row carries different
        // rights for the same user and must not be picked for Voucher Entry.
        sql("INSERT INTO " + t("FOMNUFILENEW") + " (MNUNAME, USERID, SECTYPE) VALUES ('Voucher Entry', 'Accounts', '10000'), "
            "('Voucher Entry', 'clerk', '01111'), ('Ledger', 'CLERK', '11111')");
        sql("CREATE TABLE IF NOT EXISTS " + t("PARTYCOUNT") + " (PARTYCODE varchar(10), PARTYNAME varchar(100), SLNO numeric(10))");
    }
};

TEST_F(Lookups, ExistenceTests) {
    EXPECT_TRUE(common::PartyExists("ABC"));
    // Single quotes are dropped from the code before the match, so AB'C finds ABC. Nothing else is
    // adjusted: small letters or a trailing blank make it a different code.
    EXPECT_TRUE(common::PartyExists("AB'C"));
    EXPECT_TRUE(common::PartyExists("'ABC''"));
    EXPECT_FALSE(common::PartyExists("abc"));
    EXPECT_FALSE(common::PartyExists("ABC "));
    EXPECT_FALSE(common::PartyExists(""));
    EXPECT_TRUE(common::IsSundryParty("ABC"));
    EXPECT_FALSE(common::IsSundryParty("HDFC"));
    EXPECT_TRUE(common::IsPendingParty("NEW1"));
    EXPECT_FALSE(common::IsPendingParty("ABC"));
    EXPECT_TRUE(common::HasOpBalGroupRight("Sundry Debtors/Creditors", "CLERK"));
    EXPECT_FALSE(common::HasOpBalGroupRight("Bank Accounts", "CLERK"));
    // An empty series matches the scrip in any series; a given one must match the row's own.
    EXPECT_TRUE(common::ScripExists("500010", ""));
    EXPECT_TRUE(common::ScripExists("500010", "BE"));
    EXPECT_FALSE(common::ScripExists("500010", "EQ"));
    EXPECT_TRUE(common::GroupExists("G1"));
    // G2 is named in a party's row but has no row in GROUPCLNTMST, which is where a group must be
    // to exist.
    EXPECT_FALSE(common::GroupExists("G2"));
    EXPECT_TRUE(common::BranchExists("MUM"));
    EXPECT_FALSE(common::BranchExists("mum"));
}

// Most of these getters give an empty text both for an empty column and for a missing row. The
// terminal id and the dealer tell them apart: PUN, whose columns are empty, gives "0", and the
// unknown branch gives "".
TEST_F(Lookups, GettersGiveTheirValueOrTheirNoRowAndNullResults) {
    struct Case {
        QString got;
        const char* want;
    } cases[] = {
        {common::GetPartyName("ABC"), "Asha B Chand"},   {common::GetPartyName("NONAME"), ""},
        {common::GetPartyName("NOPE"), ""},              {common::GetScripName("500010"), "HDFC LTD"},
        {common::GetScripName("500020"), ""},            {common::GetGroupName("G1"), "Family One"},
        {common::GetGroupName("G9"), ""},                {common::GetBranchIntroducer("MUM"), "INT1"},
        {common::GetBranchIntroducer("PUN"), ""},        {common::GetBranchIntroducer("NOPE"), ""},
        {common::GetBranchCtclTermId("MUM"), "T100"},    {common::GetBranchCtclTermId("PUN"), "0"},
        {common::GetBranchCtclTermId("NOPE"), ""},       {common::GetBranchDealer("MUM"), "D7"},
        {common::GetBranchDealer("PUN"), "0"},           {common::GetBranchDealer("NOPE"), ""},
        {common::GetSubBranchIntroducer("MUM2"), "SUBINT"}, {common::GetSubBranchIntroducer("MUM1"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_DOUBLE_EQ(common::GetBranchIntroPercent("MUM"), 2.5);
    // Here an empty percentage and an unknown branch both give 0, so the result does not tell a
    // caller whether the branch exists.
    EXPECT_DOUBLE_EQ(common::GetBranchIntroPercent("PUN"), 0);
    EXPECT_DOUBLE_EQ(common::GetBranchIntroPercent("NOPE"), 0);
}

TEST_F(Lookups, LotSizeOfAMissingContractFails) {
    EXPECT_EQ(common::GetLotSize("FUTIDXNIFTY25APR2024"), 50);
    // A contract without a lot size gives 0, while an unknown contract throws, so 0 never stands
    // for a missing contract.
    EXPECT_EQ(common::GetLotSize("OPTSTKXYZ25APR2024"), 0);
    EXPECT_THROW(common::GetLotSize("FUTIDXNOPE25APR2024"), db::DbError);
}

TEST_F(Lookups, CheckScripCodeTellsTheOperatorOnceWhenTheCodeIsUnknown) {
    ui::Recorder rec;
    // An empty code passes without a message, so a field left blank does not bother the operator.
    EXPECT_TRUE(common::CheckScripCode(""));
    EXPECT_TRUE(common::CheckScripCode("500010"));
    EXPECT_TRUE(rec.shown().empty());
    EXPECT_FALSE(common::CheckScripCode("999999"));
    // ASSERT ends the test here if nothing was shown, before the lines below index the list.
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].title, "Message");
    EXPECT_EQ(rec.shown()[0].text, "Scrip Code  Doesn't Exist");
    EXPECT_EQ(rec.shown()[0].icon, ui::Icon::Warning);
}

TEST_F(Lookups, ListFillersAppendInOrderWithoutEmptyValues) {
    const auto items = [](const QComboBox& c) {
        QStringList l;
        for (int i = 0; i < c.count(); ++i) l << c.itemText(i);
        return l;
    };
    QComboBox branches;
    common::FillBranchCombo(&branches);
    // Filled twice on purpose: the filler appends and does not clear, so a caller that refills a
    // list must clear it itself.
    common::FillBranchCombo(&branches);
    EXPECT_EQ(items(branches), QStringList({"HO", "MUM", "PUN", "HO", "MUM", "PUN"}));
    QComboBox groups;
    common::FillGroupClientCombo(&groups);
    // G1 belongs to two parties but is listed once, and G2 is listed although it has no row in
    // GROUPCLNTMST. The party without a group adds no empty item.
    EXPECT_EQ(items(groups), QStringList({"G1", "G2"}));
    QComboBox subs;
    subs.addItem("keep");
    common::FillSubBranchCombo(&subs);
    EXPECT_EQ(items(subs), QStringList({"keep", "MUM1", "MUM2"}));
}

TEST_F(Lookups, VoucherEntryRightsOfTheRightsUserInAnyCase) {
    // The rights come from the session. A filled GroupSecurity takes the place of the login user,
    // and either is matched in any case: CLERK finds the row of clerk.
    session().LoginUserId = "CLERK";
    EXPECT_EQ(common::GetVoucherEntrySecType(), "01111");
    session().GroupSecurity = "ACCOUNTS";
    EXPECT_EQ(common::GetVoucherEntrySecType(), "10000");
    // A group without rights gives an empty text; it does not fall back to the login user's
    // rights.
    session().GroupSecurity = "NOBODY";
    EXPECT_EQ(common::GetVoucherEntrySecType(), "");
    // The session is shared with the tests that follow, so both fields are put back.
    session().GroupSecurity.clear();
    session().LoginUserId = "admin";
}

TEST_F(Lookups, LatestSettlementWithRatesOfTheExchange) {
    db::Transaction tx(db());
    // The rows set traps for NSE. NN003 is later than NN002 but has its rate in CLGRATE, which
    // does not count for NSE, and NX009 is the latest with a rate but does not begin with NN.
    // NN002 of 5 April is left. For BSE the rate is looked for in CLGRATE, which gives BR001.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES ('NN001', DATE '2024-04-01'), "
        "('NN002', DATE '2024-04-05'), ('NN003', DATE '2024-04-10'), ('BR001', DATE '2024-04-08'), ('NX009', DATE '2024-05-01')");
    sql("INSERT INTO " + t("RATEFILE") + " (RATE_SETTNO) VALUES ('NN001'), ('NN002'), ('NX009')");
    sql("INSERT INTO " + t("CLGRATE") + " (CLG_SETTNO) VALUES ('BR001'), ('NN003')");
    EXPECT_EQ(common::GetLatestSettlementNo("NSE"), "NN002");
    EXPECT_EQ(common::GetLatestSettlementDate("NSE"), "05-04-2024");
    EXPECT_EQ(common::GetLatestSettlementNo("BSE"), "BR001");
    EXPECT_EQ(common::GetLatestSettlementDate("BSE"), "08-04-2024");
    EXPECT_EQ(common::GetLatestSettlementNo("nse"), "");

    // Two on the same day: the higher number, for both answers.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES ('NN010', DATE '2024-04-05')");
    sql("INSERT INTO " + t("RATEFILE") + " (RATE_SETTNO) VALUES ('NN010')");
    EXPECT_EQ(common::GetLatestSettlementNo("NSE"), "NN010");

    // Any other exchange is answered without the database.
    const QSqlDatabase saved = session().Con1;
    // A default QSqlDatabase is not connected, so an empty answer here cannot have come from a
    // query.
    session().Con1 = QSqlDatabase();
    EXPECT_EQ(common::GetLatestSettlementNo("MCX"), "");
    EXPECT_EQ(common::GetLatestSettlementDate("MCX"), "");
    // Later tests use this connection through the session.
    session().Con1 = saved;
}

// Starts each test with no serials and no starting number. The first test also calls SetUp between
// its cases, since a number already drawn could affect the next one.
class ClientSerials : public Lookups {
protected:
    void SetUp() override {
        sql("DELETE FROM " + t("PARTYCOUNT"));
        sql("DELETE FROM " + t("BILLNOFILE"));
        sql("UPDATE " + t("PARAMETERS") + " SET PARTYCOUNT = NULL");
    }
};

TEST_F(ClientSerials, NextSerialFollowsTheHighestOrStartsAtTheParameter) {
    // With neither a serial nor a parameter, numbering starts at 0. With a parameter the first
    // number is the parameter itself, 1000 and not 1001. With serials 1 to 57 saved, the next is
    // 58.
    EXPECT_EQ(common::NextPartyCountNo(), 0);
    SetUp();
    sql("UPDATE " + t("PARAMETERS") + " SET PARTYCOUNT = 1000");
    EXPECT_EQ(common::NextPartyCountNo(), 1000);
    SetUp();
    sql("INSERT INTO " + t("PARTYCOUNT") + " (SLNO) SELECT g FROM generate_series(1, 57) g");
    EXPECT_EQ(common::NextPartyCountNo(), 58);
    // A serial drawn and saved, then one written by some other way: never a number twice.
    sql("INSERT INTO " + t("PARTYCOUNT") + " (SLNO) VALUES (58)");
    EXPECT_EQ(common::NextPartyCountNo(), 59);
    sql("INSERT INTO " + t("PARTYCOUNT") + " (SLNO) VALUES (70)");
    EXPECT_EQ(common::NextPartyCountNo(), 71);
}

TEST_F(ClientSerials, TwoWorkstationsSavingNewClientsGetDifferentSerials) {
    constexpr int kEach = 100;
    // Counts the threads whose connection is open. Each waits for the other before drawing,
    // because if one finished before the other began, no two draws would ever compete.
    std::atomic<int> ready{0};
    std::vector<int> drawn[2];
    // An exception that leaves a std::thread ends the whole program, so its text is kept here and
    // checked after the join. Each thread writes to its own slot, so no lock is needed.
    std::string failure[2];
    const auto workstation = [&](int w) {
        const QString name = QString("serials-%1").arg(w);
        try {
            // Qt allows a connection to be used only in the thread that opened it, so it is opened
            // here and not before the threads start.
            QSqlDatabase con = secondConnection(name);
            ++ready;
            while (ready < 2) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                // As the client save: draw and insert the serial row in one transaction.
                db::Transaction tx(con);
                const int n = common::NextPartyCountNo(con);
                db::execute(con, "INSERT INTO " + t("PARTYCOUNT") + " (PARTYCODE, SLNO) VALUES (?, ?)",
                            {QString("W%1C%2").arg(w).arg(i), n});
                tx.commit();
                // Noted after the commit, so the list holds numbers that were really saved.
                drawn[w].push_back(n);
            }
            // Qt expects no handle to a connection to be left when it is removed, so this one is
            // let go before the close below.
            con = QSqlDatabase();
        } catch (const std::exception& e) {
            failure[w] = e.what();
        }
        db::closeConnection(name);
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    ASSERT_EQ(failure[0], "");
    ASSERT_EQ(failure[1], "");
    std::set<int> all(drawn[0].begin(), drawn[0].end());
    all.insert(drawn[1].begin(), drawn[1].end());
    // A set drops repeats, so one number drawn by both threads would leave 199 instead of 200. The
    // count in the table checks the saved rows in the same way.
    EXPECT_EQ(all.size(), size_t(2 * kEach));
    EXPECT_EQ(value("SELECT count(DISTINCT SLNO) FROM " + t("PARTYCOUNT")).toInt(), 2 * kEach);
}

TEST_F(Lookups, PartyAtAnotherCompanyDatabaseThroughItsLinkName) {
    // A link name with other characters, or an empty one, is refused as an invalid argument, not
    // as a database error.
    EXPECT_THROW(common::PartyExistsAtLink("ABC", "FO; DROP"), std::invalid_argument);
    EXPECT_THROW(common::PartyExistsAtLink("ABC", ""), std::invalid_argument);

    // The link name is a connection service; here it leads back to this suite's database.
    QTemporaryFile services;
    ASSERT_TRUE(services.open());
    services.write(QString("[FO_LINK]\ndbname=%1\n").arg(databaseName()).toUtf8());
    // The PostgreSQL client library opens the file by its name, so the text must have left the
    // buffer before the first connection.
    services.flush();
    const QByteArray previous = qgetenv("PGSERVICEFILE");
    qputenv("PGSERVICEFILE", services.fileName().toUtf8());
    EXPECT_TRUE(common::PartyExistsAtLink("ABC", "FO_LINK"));
    EXPECT_FALSE(common::PartyExistsAtLink("NOPE", "FO_LINK"));
    // The link's connection is closed under its own name, so it does not stay open after the
    // service file is gone.
    db::closeConnection("link:FO_LINK");
    // The environment belongs to the whole process, so the earlier value is put back. An empty
    // result means that there was nothing to keep, and the variable is removed.
    if (previous.isEmpty()) qunsetenv("PGSERVICEFILE");
    else qputenv("PGSERVICEFILE", previous);
}

}  // namespace
