// The text layouts and the generic and custodian exports, written to report.txt and compared with
// golden files, with their page frames checked line by line.

#include <gtest/gtest.h>

#include "common/output/report_output.h"
#include "notes/text/contract_numbering.h"
#include "notes/text/custodian.h"
#include "notes/text/generic_note.h"
#include "notes/text/layouts.h"
#include "notes_fixture.h"

namespace {

using namespace notestest;

// The fixture for the export tests: each test fills tables through the inherited helpers, runs one
// layout or export, then reads report.txt back as raw bytes or as lines. GoogleTest builds a new
// fixture object for each test, so the message count and the script list start empty every time.
class Layouts : public NotesSuite {
protected:
    // Both ends of the range are kDay, so only rows dated 03-06-2013 belong to it. The text form
    // dd-MM-yyyy is what the filter's date fields hold.
    static notes::ContractNoteFilter range() {
        notes::ContractNoteFilter f;
        f.dateFrom = kDay.toString("dd-MM-yyyy");
        f.dateTo = f.dateFrom;
        return f;
    }
    // The hooks stand in for what the user would see: one counts the "written" messages, the other
    // records the script name and launches nothing. They capture this, so they must not outlive
    // the call.
    notes::RunOutcome run(const notes::TextLayout& layout, const notes::ContractNoteFilter& f = range()) {
        notes::TextRunHooks hooks;
        hooks.written = [this] { ++messages_; };
        hooks.startScript = [this](const QString& s) { scripts_ << s; };
        return notes::runTextLayout(layout, db(), owner(), f, reportPath(), hooks);
    }
    // Indexes of the form-feed lines.
    static QList<int> formFeeds(const QStringList& lines) {
        // A feed's index is also the number of lines before it: on the first page, index 31 means
        // 31 lines were printed. Only a line holding nothing but the form feed counts.
        QList<int> at;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i] == "\f") at << i;
        return at;
    }
    int messages_ = 0;
    QStringList scripts_;
};

TEST_F(Layouts, ReferenceNoteOfSeventeenTradesAndOfNone) {
    client("C1", "Alpha Traders");
    client("C2", "Beta & Co");
    contract("C1", kDay, "NSE/FO2", 2);
    contract("C2", kDay, "NSE/FO10", 10);
    // Odd trades buy 50 and even ones sell 25, so 17 trades give 9 x 50 = 450 bought and 8 x 25 =
    // 200 sold, the quantities expected on page 2.
    for (int i = 1; i <= 17; ++i)
        trade({.client = "C1", .tradeNo = i, .qty = i % 2 ? 50 : -25, .price = "101.25", .brok = "1.5", .time = QString("10:%1:00").arg(i, 2, 10, QChar('0'))});
    // Charges stand on the client's own account, while stamp duty stands on the STAMP account with
    // the client in ETAX_CLIENT. That account name has to match STAMPDUTYCONTROL as SetUp writes
    // it.
    ledger("C1", {}, "OPTDLY/1", "WNSETAX", "1.10");
    ledger("C1", {}, "FDLY/1", "WNSETAX", "0.40");
    ledger("STAMP", "C1", "OPTDLY/1", "CREDIT", "2");
    stt("C1", "12.5");
    // One bill has a NULL service tax beside the 3.21 of the other; the note must still show 3.21,
    // so the NULL may not wipe out the sum.
    sql("INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, STAX) VALUES (?, 'C1', 'OPTDLY/C1', 'NFO', 3.21), "
        "(?, 'C1', 'FDLY/C1', 'NFO', NULL)", {kDay, kDay});
    const notes::RunOutcome r = run(notes::brunaLayout());
    // The count is of notes, not pages: two notes here fill three pages. The message comes once
    // for the run, not once for each note.
    EXPECT_EQ(r.notes, 2);
    EXPECT_EQ(messages_, 1);
    EXPECT_EQ(scripts_, QStringList{"printcont"});
    expectGolden(reportPath(), "bruna.txt");
    // NSE/FO10 comes before NSE/FO2 (text order). The note without trades: 15 lines of page top,
    // the six summary lines and 10 blank lines. The 17 trades: the rule is the 18th body line and
    // closes page 1; page 2 holds the other five summary lines and 11 blank lines.
    const QStringList lines = fileLines(reportPath());
    // Page by page: 15 + 6 + 10 = 31 lines, then the feed at 31; from 32, 15 + 18 lines, feed at
    // 65; from 66, 15 + 5 + 11 lines, feed at 97.
    EXPECT_EQ(formFeeds(lines), (QList<int>{31, 65, 97}));
    EXPECT_TRUE(lines[5].startsWith("        Beta & Co"));
    EXPECT_EQ(lines[32 + 15 + 17], QString(10, ' ') + QString(130, '-'));
    const int body2 = 66 + 15;  // page 2's body: blank, quantities, blank, totals 1 and 2
    EXPECT_EQ(lines[body2 + 1].left(62), "           Client Net  Buy Qty " + QString(7, ' ') + "450  Sale Qty." + QString(7, ' ') + "200");
    // The purchase total includes brokerage: 450 x 101.25 = 45562.50, plus nine brokerages of 1.50
    // = 13.50, gives 45576.00, shown negative as money the client pays.
    EXPECT_TRUE(lines[body2 + 3].contains("Total Purchase" + QString(9, ' ') + "-45576.00")) << lines[body2 + 3].toStdString();
    EXPECT_TRUE(lines[body2 + 3].endsWith("(-)Transaction Charges" + QString(15, ' ') + "1.50")) << "the day's FDLY and OPTDLY charges";
    EXPECT_TRUE(lines[body2 + 4].endsWith("(-)Service Tax" + QString(23, ' ') + "3.21"));
}

// A run of many contracts is laid out in parts on several threads: its file is the files of the
// two halves of its client range end to end, whose parts fall elsewhere.
TEST_F(Layouts, ManyContractsComeInTheirOrderWhereverThePartsFall) {
    // The codes are padded to three digits so that text order equals number order; unpadded, C10
    // would sort before C2 and the two halves would not meet at C350. The contract numbers are
    // padded for the same reason.
    sql("INSERT INTO " + t("PARTYMST") +
            " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD4, CITY, PINCODE, ITAXNO, BRANCHIND, FOCONTGEN, CONTGEN) "
            "SELECT 'C' || lpad(c::text, 3, '0'), 'Client ' || c, c || ' Hill Road', 'Bandra', 'West', 'Mumbai', '400050', "
            "'ABCPS1234K', 'HO', 'Y', 'N' FROM generate_series(1, 700) c");
    sql("INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, CONTNO, CONTSLNO, EXCHANGE) "
            "SELECT 'C' || lpad(c::text, 3, '0'), ?, 'NSE/FO' || lpad(c::text, 4, '0'), c, 'NFO' FROM generate_series(1, 700) c",
        {kDay});
    // None to four trades a contract, numbered against the client order.
    sql("INSERT INTO " + t("SLBTRNMAST") +
            " (TRADE_DATE, EXCHANGE, CLIENTCODE, TRADESTATUS, TRADE_TIME, ORDERNO, ORDER_TIME, TRADENO, SECURITYNAME, SYMBOL, "
            "EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, TRN_QTY, TRADEPRICE, TRN_BROK, NETPRICE, INSTRUMENT_TYPE, BUYSELLIND) "
            "SELECT ?, 'NFO', 'C' || lpad(c::text, 3, '0'), '11', '10:15:00', 9000 + c * 10 + k, '10:15:00', 10000 - c * 10 + k, "
            "'OPTSTKINFY27JUN2013', 'INFY', DATE '2013-06-27', 1500, 'CE', CASE WHEN k % 2 = 0 THEN 50 ELSE -25 END, 12.5 + k, "
            "1.5, 12.5, 'OPTSTK', CASE WHEN k % 2 = 0 THEN '1' ELSE '2' END "
            "FROM generate_series(1, 700) c CROSS JOIN generate_series(1, 4) k WHERE k <= c % 5",
        {kDay});
    // Runs one client range and returns the file's bytes at once, because the next run writes to
    // the same path. Each call checks its note count too: 700 for the full range, 350 for a half.
    const auto file = [&](const QString& from, const QString& to) {
        notes::ContractNoteFilter f = range();
        f.clientFrom = from;
        f.clientTo = to;
        EXPECT_EQ(run(notes::brunaLayout(), f).notes, from == "C001" && to == "C700" ? 700 : 350);
        return readFile(reportPath());
    };
    const QByteArray whole = file("C001", "C700");
    // With at most four trades a contract, every note fits one page, so there is one form feed for
    // each contract, including those without trades.
    EXPECT_EQ(whole.count('\f'), 700);
    // The compiler may evaluate the two halves in either order; that does no harm, since each call
    // has read its own result before it returns.
    EXPECT_EQ(whole, file("C001", "C350") + file("C351", "C700"));
}

TEST_F(Layouts, ScripWiseNoteCrossesPagesAndClosesWithCharges) {
    client("C1", "Alpha Traders");
    client("C2", "Beta & Co");
    contract("C1", kDay, "SSE/FO123456", 7, "SLB");
    contract("C2", kDay, "SSE/FO123457", 8, "SLB");
    // The first 12 trades buy one security and the last 8 sell another, which makes the two groups
    // counted below.
    for (int i = 1; i <= 20; ++i)
        trade({.client = "C1", .tradeNo = i, .qty = i <= 12 ? 100 : -40, .price = "15", .brok = "2.5", .security = i <= 12 ? "FUTSTKINFY27JUN2013" : "FUTSTKTCS27JUN2013", .instrument = "FUTSTK", .exchange = "SLB", .time = QString("09:%1:00").arg(i, 2, 10, QChar('0'))});
    // A trade with status EX must not take a line: the page count below holds for 20 trades.
    trade({.client = "C1", .tradeNo = 30, .instrument = "FUTSTK", .exchange = "SLB", .status = "EX"});
    // The worked example: a sale of 1000.00, service tax 10, transaction charges 2, other charges
    // 1 (two stamp rows), STT 5: net 987.00, the STT not deducted.
    trade({.client = "C2", .tradeNo = 40, .qty = -100, .price = "10", .brok = "0", .security = "FUTSTKWIPRO27JUN2013", .instrument = "FUTSTK", .exchange = "SLB"});
    // Every row here names SLB explicitly, because the helpers default to NFO. The tax is posted
    // on the STX account, which SetUp sets as STAXCD, with the client in ETAX_CLIENT.
    ledger("STX", "C2", "FDLY/1", "CREDIT", "10", "SLB");
    ledger("C2", {}, "FDLY/1", "WNSETAX", "2", "SLB");
    // Written directly because ledger() fixes TRN_FLAG to 'S' and fills no SCRIPCD. Two rows of
    // 0.60 and 0.40 check that other charges are added up to 1.00.
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, VALUE_DATE, TRN_FLAG, SCRIPCD, SEGMENT, DEBIT) VALUES "
        "('C2', ?, 'F', 'F&OSTM', 'SLB', 0.60), ('C2', ?, 'F', 'F&OSTM', 'SLB', 0.40)", {kDay, kDay});
    stt("C2", "5", "SLB");
    run(notes::scripWiseLayout());
    EXPECT_EQ(scripts_, QStringList{"printcont"});
    expectGolden(reportPath(), "scripwise.txt");
    const QStringList lines = fileLines(reportPath());
    // C1: 20 trades, two groups (6 lines) and the closing 6: 32 body lines, two pages; C2 one page.
    // The first page of the file is 68 lines, every other 72.
    EXPECT_EQ(lines.size(), 68 + 72 + 72);
    EXPECT_TRUE(formFeeds(lines).isEmpty());
    for (int page : {0, 1, 2}) {
        // The first page has 8 lines above its header and later pages 12, hence 68 lines against
        // 72. The headers start at 8, 68 + 12 = 80 and 140 + 12 = 152.
        const int top = page == 0 ? 8 : 68 + 72 * (page - 1) + 12;  // the header's first line
        EXPECT_TRUE(lines[top].startsWith(QString(18, ' ') + (page < 2 ? "C1" : "C2"))) << page;
        // The footer's contract number lies 54 lines below the header's first line, at 62, 134 and
        // 206. The offset is the same on every page, full or not.
        EXPECT_EQ(lines[top + 6 + 6 + 24 + 18].trimmed(), page < 2 ? "SSE/FO123456" : "SSE/FO123457") << "footer of page " << page;
    }
    EXPECT_TRUE(lines[68 + 12 + 1].endsWith("03-06-2013")) << "continuation header: the date on line 2";
    EXPECT_TRUE(lines[68 + 72 + 12 + 12 + 6].endsWith("   Net Amount     987.00")) << lines[68 + 72 + 12 + 12 + 6].toStdString();
    EXPECT_TRUE(lines[68 + 72 + 12 + 12 + 6].contains("   STT       5.00"));
}

TEST_F(Layouts, AnEmptyRangeStillWritesTheFileTellsAndPrints) {
    QFile old(reportPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Old content is put in place so that the check below proves the file was replaced, not merely
    // left absent.
    old.write("previous");
    old.close();
    const notes::RunOutcome r = run(notes::brunaLayout());
    EXPECT_EQ(r.notes, 0);
    EXPECT_TRUE(readFile(reportPath()).isEmpty());
    EXPECT_EQ(messages_, 1);
    EXPECT_TRUE(r.printStarted);
}

TEST_F(Layouts, AFailedRunLeavesThePreviousFile) {
    QFile old(reportPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    client("C1", "Alpha");
    contract("C1", kDay, "NSE/FO1", 1);
    // The parameter rows are kept aside because SetUp only updates PARA: an UPDATE on an empty
    // table adds nothing, so later tests would run without parameters.
    sql("CREATE TEMP TABLE para_kept AS SELECT * FROM " + t("PARA"));
    sql("DELETE FROM " + t("PARA"));  // the statement's parameters are missing
    // An EXPECT, not an ASSERT: the test must go on to restore PARA even when this check fails.
    EXPECT_ANY_THROW(run(notes::brunaLayout()));
    sql("INSERT INTO " + t("PARA") + " SELECT * FROM para_kept");
    sql("DROP TABLE para_kept");
    EXPECT_EQ(readFile(reportPath()), "previous");
    EXPECT_EQ(messages_, 0);
    EXPECT_TRUE(scripts_.isEmpty());
}

TEST_F(Layouts, GenericExportPagesByContractLines) {
    client("C1", "Alpha Traders");
    contract("C1", kDay, "NSE/FO1", 1);
    // 80 trades overflow even the longer page of 60 lines, so both settings produce a page break
    // to measure.
    for (int i = 1; i <= 80; ++i) trade({.client = "C1", .tradeNo = i, .qty = i % 3 ? 10 : -10});
    // A NULL CONTLINE gives pages of 35 lines, a value of 60 gives pages of 60. The NULL goes
    // first, and each pass sets the column anew.
    for (const auto& [contline, name] : {std::pair<QVariant, QString>{QVariant(), "generic35.txt"}, {60, "generic60.txt"}}) {
        sql("UPDATE " + t("PARAMETERS") + " SET CONTLINE = ?", {contline});
        notes::contfo_export(db(), owner(), range());
        expectGolden(reportPath(), name);
        const QStringList lines = fileLines(reportPath());
        const QList<int> feeds = formFeeds(lines);
        ASSERT_GE(feeds.size(), 2) << name.toStdString();
        EXPECT_EQ(feeds[0], contline.isNull() ? 35 : 60) << name.toStdString();
    }
}

TEST_F(Layouts, CustodianExportOfFortyTwoLines) {
    client("C1", "Alpha Traders");
    // Each trade has its own security name, so the 60 trades make 60 contracts and 60 grid rows.
    // They go to FOCTRNMAST, the book used for custodian numbering.
    for (int i = 1; i <= 60; ++i)
        trade({.client = "C1", .tradeNo = i, .qty = i % 2 ? 100 : -50, .security = QString("OPTSTKS%1").arg(i, 2, 10, QChar('0')), .book = "FOCTRNMAST"});
    // Charges exist for the first contract's buy side only. DEBIT is BROK plus STAX: 10 + 1.24 =
    // 11.24.
    sql("INSERT INTO " + t("CUST_FOCHARGES") + " (TRADE_DATE, CLIENTCD, CONTNAME, OPTIONTYPE, STRIKEPRICE, DEBIT, BROK, STAX, BSFLAG, MKTRATE) "
        "VALUES (?, 'C1', 'OPTSTKS01', 'CE', 1500, 11.24, 10, 1.24, 'BUY', 14.5)", {kDay});
    notes::Gen_ContCustodian(db(), owner(), kDay, "C1");
    // The argument 42 is the page length: the first form feed is expected after 42 lines.
    common::ExportReport(notes::custodianRequest(owner(), kDay, "C1"), common::ExportFormat::PaginatedText, 42, 15, false);
    expectGolden(reportPath(), "custodian.txt");
    const QList<int> feeds = formFeeds(fileLines(reportPath()));
    ASSERT_GE(feeds.size(), 2);
    EXPECT_EQ(feeds[0], 42);
    // The grid: a row without charges shows no rate and no value.
    const QList<QStringList> grid = notes::custodianGridRows(db(), notes::Get_Query(owner(), kDay, "C1"));
    ASSERT_EQ(grid.size(), 60);
    // The rate comes from the charges row's MKTRATE of 14.5, not from the trade price of 12.5; the
    // value is 100 x 14.5 = 1450.00, and the last column is DEBIT.
    EXPECT_EQ(grid[0], (QStringList{"C1", "Alpha Traders", "INFY", "27-06-2013", "1500", "CE", "100", "14.5", "1450.00", "11.24"}));
    EXPECT_EQ(grid[1].mid(6), (QStringList{"-50", "", "", ""}));
}

}  // namespace
