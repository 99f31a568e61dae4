// The SLB trade file through the loader: what is staged of buys, sells, recalls, repays, status
// 16 and rollover lines; a second import; Cancel; and each refusal leaving everything as it was.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "params/param_save.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/import/trade_files.h"

namespace {

using namespace importtest;

// The tests share one sample file, slb_trades.txt. A variation is made by an edit function applied
// to the file's text or by a change in the database before run(), so the difference from a plain
// import stands in the test itself.
class SlbImport : public TradeFileSuite {};

// The expected lines are kept in a file with the placeholders {file} and {owner}. Both are filled
// in before the comparison, which then covers every line and its position.
TEST_F(SlbImport, ControlFileIsTheLoaderFileOfTheTradeFile) {
    QStringList golden = files::readAnsiLines(fixture("imp.sql"));
    golden.replaceInStrings("{file}", "/data/16122026_12345.txt").replaceInStrings("{owner}", "VELTEST");
    EXPECT_EQ(trades::sqlfile("/data/16122026_12345.txt", "VELTEST"), golden);
}

// Follows one file from its lines to the staged rows, the book and the contracts, then imports it
// a second time to show that nothing is doubled.
TEST_F(SlbImport, StagesEachKindOfLineAndTransfersWhenTheExchangeAsks) {
    transferAtOnce();
    ui::Recorder boxes;
    const trades::TradeImportResult r = run(fields(file("slb_trades.txt")));
    ASSERT_TRUE(r.committed);
    EXPECT_EQ(r.stagingTable, QStringLiteral("SLBFO16122026"));
    EXPECT_EQ(boxes.texts(), QStringList({trades::kImportedQuestion}));
    EXPECT_EQ(r.imported, 6);
    // trade, side, quantity, price, expiry, kind, settlement, reverse settlement and its date, client
    EXPECT_EQ(column("SELECT concat_ws(' ', TRADENO, BUYSELLIND, TRN_QTY, trim_scale(TRADEPRICE), to_char(EXPIRYDATE, 'DD-MM-YYYY'), FILETYPE, SLBSETTNO, "
                     "REVSETTNO, to_char(REVDATE, 'DD-MM-YYYY'), CLIENTCODE, EXCHANGE, SECURITYNAME) FROM " +
                     t("SLBFO16122026") + " ORDER BY TRADENO, TRN_QTY DESC"),
              QStringList({"1001 1 100 12.5 30-12-2026 NORMAL SL001 SLR2001 30-12-2026 CL1 SLB FUTSTKINFY30DEC2026",
                           "1002 2 -50 12.5 30-12-2026 NORMAL SL001 SLR2001 30-12-2026 CL2 SLB FUTSTKINFY30DEC2026",
                           "1003 1 10 20 30-12-2026 RECALL SQ001 SLR2001 30-12-2026 CL1 SLB FUTSTKTCS30DEC2026",
                           "1004 2 -20 21 30-12-2026 REPAY SL001 SLR2001 30-12-2026 CL2 SLB FUTSTKTCS30DEC2026",
                           "1006 1 30 13 27-01-2027 ROLLOVER SL001 SLR2002 27-01-2027 CL1 SLB FUTSTKINFY27JAN2027",
                           "1006 1 -30 0 30-12-2026 ROLLOVER SL001 SLR2001 30-12-2026 CL1 SLB FUTSTKINFY30DEC2026"}));
    EXPECT_EQ(column("SELECT concat_ws(' ', TRADE_TIME, ORDER_TIME, ORDERNO, USERID, TMID, TRADESTATUS, to_char(TRADE_DATE, 'DD-MM-YYYY')) FROM " +
                     t("SLBFO16122026") + " WHERE TRADENO = 1001"),
              QStringList({"10:00:01 09:59:00 5001 U1 12345 11 16-12-2026"}));
    // Both legs of every trade in the book, the contracts of the new expiries added.
    EXPECT_EQ(rows("SLBTRNMAST"), 12);
    // The two legs of a trade carry opposite quantities and cancel out. A leg with the wrong sign
    // would leave the row count at 12 but not this sum at 0.
    EXPECT_EQ(value("SELECT sum(TRN_QTY) FROM " + t("SLBTRNMAST")).toInt(), 0);
    EXPECT_EQ(column("SELECT CONTNAME FROM " + t("CONTRACTS") + " ORDER BY 1"),
              QStringList({"FUTSTKINFY27JAN2027", "FUTSTKINFY30DEC2026", "FUTSTKTCS30DEC2026"}));
    EXPECT_TRUE(r.problems.empty());

    // The same file again stages nothing; "Imported" counts the table; the question says what
    // the day holds, not a success.
    const trades::TradeImportResult again = run(fields(file("slb_trades.txt")));
    // The result counts the rows the table holds for the day, not those this run added, so it is 6
    // again although no line was staged.
    EXPECT_EQ(again.imported, 6);
    // The expected text is put together from three parts: the nothing-new headline, the counts of
    // the day, and the shared question from its first line break onwards, which drops its own
    // headline of success.
    EXPECT_EQ(boxes.texts().last(), trades::kNothingNew + "\nSLBFO16122026 holds 6 staged trade(s): 6 transferred into the trade book, "
                                                          "0 waiting for the transfer." +
                                        trades::kImportedQuestion.mid(trades::kImportedQuestion.indexOf('\n')));
    EXPECT_EQ(rows("SLBFO16122026"), 6);
    EXPECT_EQ(rows("SLBTRNMAST"), 12);
}

// A flag that was never saved is NULL in the database. The parameter screen shows it as Y, so the
// import has to treat it as Y too; otherwise the operator would see one setting and get the other.
TEST_F(SlbImport, DirectTransferToMainIsWhatParametersShowsAndSaves) {
    struct Case {
        const char* what;
        QString saved;  // what Parameters saves; empty: the flag left as a new company has it
        bool transferred;
    };
    for (const Case& c : {Case{"never saved", {}, true}, Case{"saved N", "N", false}, Case{"saved Y", "Y", true}}) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty book, since the last check asks only whether the book has
        // rows at all.
        SetUp();
        // Puts the flag into the state of a new company, whatever SetUp left in it.
        sql("UPDATE " + t("PARA_FIXES") + " SET TRFMAIN = NULL WHERE EXCHANGE = 'SLB'");
        params::AddParam1Columns();
        const params::FieldTexts loaded = params::LoadParam1("SLB");
        EXPECT_EQ(loaded.value("CmbTRFMAIN"), QStringLiteral("Y"));
        if (!c.saved.isEmpty()) {
            params::FieldTexts now = loaded;
            now.insert("CmbTRFMAIN", c.saved);
            now.insert("TxtPHNOS", loaded.value("TxtPHNOS") + "1");  // a change, so that the save writes
            // The save gets the values as loaded and as changed.
            params::SaveParam1("SLB", loaded, now, true);
            EXPECT_EQ(params::LoadParam1("SLB").value("CmbTRFMAIN"), c.saved);
        }
        ui::Recorder boxes;
        run(fields(file("slb_trades.txt")));
        // Only whether a transfer took place matters here; the number of legs is checked in the
        // test of the plain import.
        EXPECT_EQ(rows("SLBTRNMAST") > 0, c.transferred);
    }
}

// A modified trade keeps its number, so the staged row has to be replaced and not joined by a
// second one: 1001 appears once, with status 12 and price 12.75.
TEST_F(SlbImport, ModificationWithTheSameQuantityReplacesItsFirstVersion) {
    ui::Recorder boxes;
    run(fields(file("slb_trades.txt")));
    // A later file: trade 1001 modified (status 12, price changed, same quantity) and a new trade.
    run(fields(file("slb_trades.txt", [](QString s) {
        // The replaced text has to match the sample line to the character. QString::replace does
        // nothing when it finds no match, and 1001 would then keep status 11 and price 12.5.
        return s.replace("1001,11,INFY,1,30 Dec 2026,,,,1,U1,,1,100,12.50", "1001,12,INFY,1,30 Dec 2026,,,,1,U1,,1,100,12.75") +
               "1007,11,TCS,1,30 Dec 2026,,,,1,U1,,1,5,22,,C2,12345,,,,16 Dec 2026 11:00:00,,5007,,16 Dec 2026 10:59:00\r\n";
    })));
    EXPECT_EQ(column("SELECT concat_ws(' ', TRADENO, TRADESTATUS, trim_scale(TRADEPRICE)) FROM " + t("SLBFO16122026") + " WHERE TRADENO IN (1001, 1007) ORDER BY 1"),
              QStringList({"1001 12 12.75", "1007 11 22"}));
}

// The staged rows, the legs and the new contracts are written before the question is asked, in the
// transaction that Cancel rolls back, so all three tables are expected empty.
TEST_F(SlbImport, CancelLeavesTheStagingTableBookAndContractsAsTheyWere) {
    transferAtOnce();
    ui::Recorder boxes;
    boxes.answer(QMessageBox::Cancel);
    const trades::TradeImportResult r = run(fields(file("slb_trades.txt")));
    // Cancel is an ordinary result with committed set to false, not a Refusal, so a caller has to
    // check this field and cannot rely on an exception.
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(boxes.texts(), QStringList({trades::kImportedQuestion, "Trade Import is Cancelled!"}));
    EXPECT_EQ(rows("SLBFO16122026"), 0);
    EXPECT_EQ(rows("SLBTRNMAST"), 0);
    EXPECT_EQ(rows("CONTRACTS"), 0);
}

// The question is asked inside the run's transaction, with the day lock and the new rows held:
// left unanswered, the run is undone and the day is free again.
TEST_F(SlbImport, AQuestionLeftUnansweredUndoesTheImportAndFreesTheDay) {
    transferAtOnce();
    // The wait is text with a unit; 2s has to reach the box as 2000 milliseconds.
    sql("UPDATE " + t("PARA") + " SET QUESTION_WAIT = '2s'");
    ui::Recorder boxes;
    QString serverBound;
    // Runs while the question is up, inside the open transaction of the run, so the query sees the
    // timeout that the session has at that moment. Boxes without a wait limit are passed over.
    boxes.onShow = [&](const ui::Shown& s) {
        if (s.waitMs > 0) serverBound = db::scalar(db(), "SELECT current_setting('idle_in_transaction_session_timeout')").toString();
    };
    boxes.leaveUnanswered();
    try {
        run(fields(file("slb_trades.txt")));
        ADD_FAILURE() << "the unanswered question let the run go on";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), trades::unansweredText(2000));
    }
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().front().waitMs, 2000);
    // The server's limit is five seconds longer than the wait of the box. The box therefore gives
    // up first and the run can undo itself in order, before the server would end the session.
    EXPECT_EQ(serverBound, "7s");  // the server's own bound, should the program stop answering
    EXPECT_FALSE(db::inTransaction(db()));
    // pg_locks lists the locks of the whole server, so the count is narrowed to this database;
    // locks held in others would disturb it.
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                   "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())").toInt(), 0);
    EXPECT_EQ(rows("SLBFO16122026"), 0);
    EXPECT_EQ(rows("SLBTRNMAST"), 0);
    EXPECT_EQ(rows("CONTRACTS"), 0);

    // A text that is no time leads to a refusal naming the column, not to a silent default wait.
    sql("UPDATE " + t("PARA") + " SET QUESTION_WAIT = 'soon'");
    ui::Recorder again;
    try {
        run(fields(file("slb_trades.txt")));
        ADD_FAILURE() << "a wait that is no time was taken";
    } catch (const common::Refusal& r) {
        EXPECT_TRUE(r.text().contains("PARA.QUESTION_WAIT")) << r.text().toStdString();
    }
    EXPECT_EQ(rows("SLBTRNMAST"), 0);
    sql("UPDATE " + t("PARA") + " SET QUESTION_WAIT = NULL");
}

TEST_F(SlbImport, TradesLeftWaitingAreSaidInTheQuestionAndAnEmptyMemberIdIsNamed) {
    transferAtOnce();
    ui::Recorder boxes;
    trades::TradeImportFields f = fields(file("slb_trades.txt"));
    f.memberId.clear();
    // The context is made here instead of inside run(), because the test reads its notes after the
    // import.
    trades::ImportContext c = trades::ImportContext::fromSession();
    const trades::TradeImportResult r = trades::runTradeImport(c, f);
    ASSERT_TRUE(r.committed);
    // One question that already says what was not transferred; nothing about it comes after OK.
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join("\n---\n").toStdString();
    const QString question = boxes.texts().first();
    // Beginning, middle and end are checked separately, which leaves the text between them, such
    // as the number of trades, free.
    EXPECT_TRUE(question.startsWith("Trade Imported Successfully\n")) << question.toStdString();
    EXPECT_TRUE(question.contains("were not transferred (neither their TMID nor their CMID is the member id: \"Member ID\" is empty) "
                                  "and stay waiting in SLBFO16122026"))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith("OK keeps the imported trades; Cancel undoes this whole import.")) << question.toStdString();
    EXPECT_TRUE(c.notes.empty());
    EXPECT_EQ(rows("SLBTRNMAST"), 0);
}

// The two problems are told apart by what is known of the client. CL1 exists but is disabled, so
// it is listed with code and name. With CL2 deleted, the file's id C2 leads to no code, so that
// entry is known by the id alone and has the status Blank.
TEST_F(SlbImport, ProblemClientsAreTheDisabledOnesAndTheIdsWithoutACode) {
    sql("UPDATE " + t("PARTYMST") + " SET ACSTATUS = 'Disabled' WHERE PAR_CODE = 'CL1'");
    sql("DELETE FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'CL2'");
    ui::Recorder boxes;
    const trades::TradeImportResult r = run(fields(file("slb_trades.txt")));
    // Has to be an ASSERT, since the next lines index both entries.
    ASSERT_EQ(r.problems.size(), 2u);
    EXPECT_EQ(r.problems[0].clientCode + "|" + r.problems[0].name + "|" + r.problems[0].status, QStringLiteral("CL1|CL1 Name|Disabled"));
    EXPECT_EQ(r.problems[1].orgClientId + "|" + r.problems[1].status, QStringLiteral("C2|Blank"));
}

// One way to make the import fail. Either function may be left empty: change is tested before it
// is called, and an empty edit leaves the sample file as it is. The text is compared as the
// beginning of the message.
struct Refused {
    const char* what;
    std::function<void()> change;             // in the database
    std::function<QString(QString)> edit;     // of the file
    QString text;
};

TEST_F(SlbImport, EachRefusalShowsItsMessageAndWritesNothing) {
    const std::vector<Refused> cases = {
        {"another day", {}, [](QString s) { return s.replace("16 Dec 2026 10:00:01", "15 Dec 2026 10:00:01"); }, "File Doesn't belong to given date"},
        {"a rejected line", {}, [](QString s) { return s.replace(",50,12.50,", ",5x,12.50,"); }, "import Aborted"},
        {"no rollover master", [] { sql("DELETE FROM " + t("SERIES")); }, {}, " Rollover Master Missing \nThe series master (Holiday / Series  Master) has no series R1."},
        {"no reverse type", [] { sql("DELETE FROM " + t("REV_SETTNO") + " WHERE EXPDATE = DATE '2026-12-30'"); }, {},
         " Rev Type Not Found \nReverse Sett. Type has no row for the series 1 expiring 30-12-2026."},
        {"no SR settlement", [] { sql("DELETE FROM " + t("SETTFILE") + " WHERE SETTNO = 'SR2002'"); }, {},
         " Rev SettNo Not Found in Settfile  \nThe reverse settlement SLR2002 needs the settlement SR2002"},
        {"an X series without reverse", [] {}, [](QString s) { return s.replace("INFY,1,30 Dec", "INFY,X1,29 Dec"); },
         "Rev SettNo not Found in Reverse Settle Master\nReverse Sett. Type has no row for the series X1 expiring 29-12-2026."},
        {"user ids only on a line of status 16", {},
         [](QString s) {
             return s.replace(",U1,,", ",,,").replace("1005,16,INFY,1,30 Dec 2026,,,,1,,,", "1005,16,INFY,1,30 Dec 2026,,,,1,U1,,");
         },
         "No line of the file was imported: every new line lacks its user id (field 10)"},
        {"no line of a listed terminal", [] { branch({.branchCode = "U9", .recordType = "A"}); }, {},
         "No line of the file was imported: every new line lacks its user id (field 10), or has a user id or client id (field 16) that the "
         "lists of \"Branch Id Maintenance\" for SLB leave out (type \"A\": user ids, type \"V\": client ids). Nothing was imported."},
    };
    transferAtOnce();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // SetUp starts the company afresh, so the transfer has to be switched on again. With it
        // on, an empty book shows that the refusal stopped the transfer, not that none was asked
        // for.
        transferAtOnce();
        if (c.change) c.change();
        ui::Recorder boxes;
        try {
            run(fields(file("slb_trades.txt", c.edit)));
            ADD_FAILURE() << "not refused";
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.text().startsWith(c.text)) << r.text().toStdString();
        }
        EXPECT_EQ(rows("SLBFO16122026"), 0);
        EXPECT_EQ(rows("SLBTRNMAST"), 0);
        EXPECT_EQ(rows("CONTRACTS"), 0);
    }
}

// Each case spoils one field of an otherwise complete form. Where a box is expected, the second
// line of the message has to name it; the other messages have to be a single line.
TEST_F(SlbImport, FieldChecksComeFirstInTheirOrderEachNamingItsBox) {
    struct Case {
        std::function<void(trades::TradeImportFields&)> change;
        QString text;
        QString box;  // named on the second line
    };
    const std::vector<Case> cases = {
        {[](auto& f) { f.normalSettNo.clear(); }, "Please Enter Settlement No", "\"Normal Sett. No.\""},
        {[](auto& f) { f.proAccount.clear(); }, "Pro A/c Code is Missing!", "\"Pro Sauda A/c Code\""},
        {[](auto& f) { f.brokerCode.clear(); }, "Exchange Code is Missing!", "\"Broker Code\""},
        {[](auto& f) { f.brokerCode = "NOSUCH"; }, "Invalid Exchange/Broker Code!", {}},
        {[](auto& f) { f.fileName.clear(); }, "Import File is Missing!", {}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that a field cleared by one does not reach the next.
        trades::TradeImportFields f = fields(file("slb_trades.txt"));
        c.change(f);
        try {
            run(f);
            ADD_FAILURE() << c.text.toStdString();
        } catch (const common::Refusal& r) {
            const QStringList lines = r.text().split('\n');
            EXPECT_EQ(lines[0], c.text);
            if (c.box.isEmpty()) EXPECT_EQ(lines.size(), 1);
            else EXPECT_TRUE(lines.value(1).contains(c.box)) << r.text().toStdString();
        }
    }
    // After all the refused runs the day still has no staging table, which shows that the fields
    // are checked before the table is prepared.
    EXPECT_FALSE(db::tableExists(db(), owner(), "SLBFO16122026"));
}

}  // namespace
