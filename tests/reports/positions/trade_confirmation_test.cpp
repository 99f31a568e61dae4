// The trade confirmation: the table the transfer boxes give, the staging table of the day, the
// window's filters and sort keys reaching the statement, the tied transfer boxes, the exported
// report and the per-client mails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "common/refusal.h"
#include "golden.h"
#include "mail_suite.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "reports/positions/COCONF.h"
#include "reports/positions/trade_confirmation.h"
#include "reports/queries/queries_fixture.h"

namespace {

using namespace querytest;
using positions::ConfirmationFilter;

// Fixture for the confirmation tests. They share one staging table whose name is FO plus the
// digits of the report day, so 17-12-2026 gives FO17122026; the fixture drops it before and after
// each test.
class TradeConfirmation : public positiontest::MailSuite {
protected:
    void SetUp() override {
        MailSuite::SetUp();
        // A staging table left over from an interrupted run would break the test that expects a
        // refusal when there is none, and the CREATE TABLE that follows it.
        sql("DROP TABLE IF EXISTS " + t("FO17122026"));
        // Gives the firm its own member id. The staging test writes the same value into TMID to
        // mark the trades that must be left out.
        sql("UPDATE " + t("PARA") + " SET NSETRDID = 'OWNTM'");
    }
    void TearDown() override { sql("DROP TABLE IF EXISTS " + t("FO17122026")); }
    // A period of the single day kDay, with all other settings at their defaults, so each test
    // changes just the settings it is about. A test that moves dateFrom back still ends on kDay.
    static ConfirmationFilter filter() {
        ConfirmationFilter f;
        f.dateFrom = f.dateTo = kDay;
        return f;
    }
    // "field field ..." of each row, in the order of the given columns.
    static QStringList lines(const ConfirmationFilter& f, const QStringList& fields, const QString& orderBy) {
        // Runs the request's own statement and arguments, without the layout. The caller gives the
        // order, so an expected list does not hang on the report's sorting. Fields are joined by
        // blanks: "Client A Client A 1" is two sort keys and a quantity.
        const common::ReportRequest r = positions::confirmationRequest(f);
        const report::Data d = run(SqlStatement{r.sql, r.args}, orderBy);
        QStringList out;
        for (int i = 0; i < d.rows.size(); ++i) {
            QStringList row;
            for (const QString& field : fields) row << cell(d, i, field.toLatin1().constData());
            out << row.join(' ');
        }
        return out;
    }
};

// After the transfer the custodian flag picks one of two master tables and the date plays no part,
// so even an empty one is accepted. Before the transfer the date makes the name (05-04-2021 gives
// FO05042021) and the custodian flag changes nothing.
TEST_F(TradeConfirmation, TableFollowsTheTransferBoxesAndTheFromDate) {
    struct Case {
        bool after, custodian;
        const char* from;
        const char* table;  // null: refused
    } cases[] = {
        {true, false, "05-04-2021", "SLBTRNMAST"},
        {true, true, "05-04-2021", "FOCTRNMAST"},
        {false, false, "05-04-2021", "FO05042021"},
        {false, true, "05-04-2021", "FO05042021"},
        {true, false, "", "SLBTRNMAST"},
        {false, false, "31-02-2021", nullptr},
        {false, false, "", nullptr},
    };
    for (const Case& c : cases) {
        if (c.table) {
            EXPECT_EQ(positions::confirmationTable(c.after, c.custodian, c.from), c.table) << c.from;
            continue;
        }
        // A plain try block, because the text of the refusal is checked too. ADD_FAILURE is
        // reached only when the call returns, and it lets the loop go on to the next case.
        // 31-02-2021 has the right form but is no calendar day, so it is refused like the empty
        // date.
        try {
            positions::confirmationTable(c.after, c.custodian, c.from);
            ADD_FAILURE() << "not refused: " << c.from;
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), "Invalid Date") << c.from;
        }
    }
}

// Building the request already looks for the staging table: without it the refusal comes from
// confirmationRequest, before any statement is run.
TEST_F(TradeConfirmation, StagingTableOfTheDayIsReadWhenThereAndRefusedWhenMissing) {
    client("A");
    ConfirmationFilter f = filter();
    f.afterTransfer = false;
    f.beforeTransferAll = true;
    try {
        positions::confirmationRequest(f);
        ADD_FAILURE() << "a missing staging table was not refused";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.title(), "Message");
        EXPECT_EQ(r.text(), "No Trades Found for this Date!");
    }
    // The quantities 10, 20 and 30 serve as row names: the UPDATE below picks its rows by them and
    // the expected lines show which ones came through.
    trade({.qty = "10"});
    trade({.qty = "20"});
    trade({.qty = "30"});
    // LIKE copies the columns in their order, which SELECT * in the next statement relies on. The
    // master table is then emptied, so rows in the result can come only from the staging table.
    sql("CREATE TABLE " + t("FO17122026") + " (LIKE " + t("SLBTRNMAST") + ")");
    sql("INSERT INTO " + t("FO17122026") + " SELECT * FROM " + t("SLBTRNMAST"));
    sql("DELETE FROM " + t("SLBTRNMAST"));
    // The firm's own member's trades are left out before the transfer; pending: only untransferred rows.
    sql("UPDATE " + t("FO17122026") + " SET TMID = CASE TRN_QTY WHEN 10 THEN 'OWNTM' ELSE 'OTHER' END, "
        "IMP_FLAG = CASE TRN_QTY WHEN 30 THEN 'Y' END");
    EXPECT_EQ(lines(f, {"clnt", "trn_qty"}, "trn_qty"), QStringList({"A 20", "A 30"}));
    // The two before-transfer choices are switched over together, so that just one of them is set.
    f.beforeTransferAll = false;
    f.beforeTransferPending = true;
    EXPECT_EQ(lines(f, {"clnt", "trn_qty"}, "trn_qty"), QStringList({"A 20"}));
}

// Quantities 1, 2 and 3 name the contracts C90, C100 and P100. Strike 100 alone keeps 2 and 3 of
// both option types, CE alone keeps 1 and 2, and both together leave 2. The sorting number decides
// what the two order columns hold: name twice for 2, code twice for 3, B1 followed by name for 0
// or by code for 1.
TEST_F(TradeConfirmation, OptionTypeStrikeAndSortingReachTheStatement) {
    client("A");
    trade({.type = "OPTSTK", .option = "CE", .strike = "90", .qty = "1", .contract = "C90"});
    trade({.type = "OPTSTK", .option = "CE", .strike = "100", .qty = "2", .contract = "C100"});
    trade({.type = "OPTSTK", .option = "PE", .strike = "100", .qty = "3", .contract = "P100"});
    struct Case {
        const char* option;
        const char* strike;
        int sorting;
        QStringList rows;  // RepOrder RepOrder1 trn_qty
    } cases[] = {
        {"", "", 2, {"Client A Client A 1", "Client A Client A 2", "Client A Client A 3"}},
        {"CE", "", 0, {"B1 Client A 1", "B1 Client A 2"}},
        {"", "100", 1, {"B1 A 2", "B1 A 3"}},
        {"CE", "100", 3, {"A A 2"}},
    };
    for (const Case& c : cases) {
        ConfirmationFilter f = filter();
        f.optionType = c.option;
        f.strikePrice = c.strike;
        f.sorting = c.sorting;
        EXPECT_EQ(lines(f, {"RepOrder", "RepOrder1", "trn_qty"}, "trn_qty"), c.rows) << c.option << c.strike;
    }
}

// A client's SLB trades of two days beside its NFO and BSLB trades of the first and another
// client's: each line shows its trade's brokerage and the totals add those; the client's charges
// of a day (the ledger entries of the report's exchange only: SLB and BSLB share a letter) and its
// STT stand once under its trades of that day; each client is one group, in the order of the
// sort keys, and its trades by time. An exchange without bills (NFO) prints no charges of a bill,
// but its STT when "Show STT" asks for it.
TEST_F(TradeConfirmation, LinesShowTheirTradesBrokerageAndTheDayChargesStandOnce) {
    client("A");
    client("B");
    // The names run against the codes, A being Zeta and B Alpha, so sorting by name and sorting by
    // code give different group orders.
    sql("UPDATE " + t("PARTYMST") + " SET PAR_NAME = CASE PAR_CODE WHEN 'A' THEN 'Zeta' ELSE 'Alpha' END");
    // Names the ledger accounts of the charges for each exchange. The entries below are posted to
    // these same codes; with others the charges would not be found.
    sql("INSERT INTO " + t("PARA_FIXES") + " (EXCHANGE, STAXCD, NSETAXCD, STAMPDUTYCONTROL) "
                                           "VALUES ('SLB', 'STAX', 'NSET', 'STMP'), ('BSLB', 'STAX', 'NSET', 'STMP')");
    const QDate first(2026, 12, 16);
    // Each trade has a brokerage of its own, so an amount on the wrong line shows at once. A's SLB
    // trades give 7 + 5 = 12 on the first day and 3 on the second, its NFO trades 11 + 4 = 15.
    trade({.client = "A", .qty = "6", .brok = "7", .exchange = "SLB", .date = first});
    trade({.client = "B", .qty = "5", .brok = "2", .exchange = "SLB", .date = first});
    trade({.client = "A", .qty = "-4", .brok = "3", .exchange = "SLB"});
    trade({.client = "A", .qty = "10", .brok = "5", .exchange = "SLB", .date = first});
    trade({.client = "A", .qty = "2", .brok = "11", .date = first});
    trade({.client = "A", .qty = "3", .brok = "4", .date = first});
    trade({.client = "A", .qty = "1", .brok = "13", .exchange = "BSLB", .date = first});
    // The trades with brokerage 4 and 5 were entered after others of their day but must be listed
    // before them, which shows that the time decides and not the order of entry.
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRADE_TIME = '09:30:00' WHERE TRN_BROK IN (4, 5)");
    // One ledger entry: the account, the amount with its tax, the exchange letter and the segment.
    // Only the segment tells SLB from BSLB, as both carry the letter T.
    struct Charge {
        const char *client, *account, *brok, *stax, *letter, *segment;
        QDate date;
    } charges[] = {
        {"A", "NSET", "4", "0.4", "T", "SLB", first},
        {"A", "STMP", "2", "0.2", "T", "SLB", first},
        {"A", "STAX", "18", "1.8", "T", "SLB", first},
        {"A", "STAX", "13", "1.3", "T", "BSLB", first},
        {"A", "STAX", "3", "0.3", "T", "SLB", kDate},
        {"B", "STAX", "2", "0.2", "T", "SLB", first},
        {"A", "STAX", "15", "1.5", "F", nullptr, first},
    };
    // The STAX entry holds the whole bill, from which the other two charges are taken off. For A
    // on the first day 18 - 4 - 2 = 12.00 is the brokerage, and 1.8 - 0.4 - 0.2 = 1.20 its tax.
    // The BSLB entry of 13 must not be added.
    for (const Charge& c : charges)
        entry({.party = c.account, .date = c.date, .settNo = c.letter, .brok = c.brok, .stax = c.stax, .etaxClient = c.client,
               .segment = c.segment});
    // A different STT total for each exchange and client, so a mix-up would show. A has no row for
    // the second day, and its charges line then prints STT 0.00.
    sql("INSERT INTO " + t("STTFILEFO") + " (STTDATE, CLIENTCODE, RECORDTYPE, EXCHANGE, TOTALSTT) VALUES "
        "(?, 'A', '20', 'SLB', 6), (?, 'A', '20', 'BSLB', 9), (?, 'B', '20', 'SLB', 1), (?, 'A', '20', 'NFO', 4)",
        {first, first, first, first});

    // Stands on the charges line of a client and day that have a brokerage entry but none for the
    // other two accounts: the parts are printed with zeros, not dropped.
    const QString none = QStringLiteral("Tran.Chrg 0.00 S.Tax 0.00 | Stamp Duty 0.00 S.Tax 0.00");
    // A detail line is date, quantity and brokerage. The total adds the trades of both days, 5 + 7
    // + 3 = 15.00, and takes nothing from the charges lines.
    const QStringList a = {"A", "16-12-2026 10 5.00", "16-12-2026 6 7.00",
                           "Charges 16-12-2026: Brokerage 12.00 S.Tax 1.20 | Tran.Chrg 4.00 S.Tax 0.40 | "
                           "Stamp Duty 2.00 S.Tax 0.20 | STT 6.00",
                           "17-12-2026 -4 3.00", "Charges 17-12-2026: Brokerage 3.00 S.Tax 0.30 | " + none + " | STT 0.00",
                           "Total A 15.00"};
    const QStringList b = {"B", "16-12-2026 5 2.00", "Charges 16-12-2026: Brokerage 2.00 S.Tax 0.20 | " + none + " | STT 1.00",
                           "Total B 2.00"};
    // showStt comes last with a default, so only the case that turns it off has to name it.
    struct Case {
        const char* exchange;
        int sorting;
        bool symbolWise;
        QStringList lines;
        bool showStt = true;
    } cases[] = {
        {"SLB", 2, false, b + a + QStringList{"Grand Total 17.00"}},  // by name: Alpha (B), Zeta (A)
        {"SLB", 3, false, a + b + QStringList{"Grand Total 17.00"}},  // by code
        // NFO has no bills, so no charges of a bill to stand under its trades, whatever the
        // ledger holds under its letter; its STT of the day stands there when asked for.
        {"NFO", 2, false,
         {"A", "16-12-2026 3 4.00", "16-12-2026 2 11.00", "Charges 16-12-2026: STT 4.00", "Total A 15.00", "Grand Total 15.00"}},
        {"NFO", 2, false, {"A", "16-12-2026 3 4.00", "16-12-2026 2 11.00", "Total A 15.00", "Grand Total 15.00"}, false},
        // By symbol and day, then the sort keys; no client's charges under a symbol.
        {"SLB", 2, true,
         {"INFY", "16-12-2026 5 2.00", "16-12-2026 10 5.00", "16-12-2026 6 7.00", "17-12-2026 -4 3.00", "Total INFY 17.00",
          "Grand Total 17.00"}},
    };
    for (const Case& c : cases) {
        ConfirmationFilter f = filter();
        // Only the start moves back a day; filter() has set the end to kDay, so the period covers
        // both trade days.
        f.dateFrom = "16-12-2026";
        f.exchange = c.exchange;
        f.sorting = c.sorting;
        f.symbolDateWise = c.symbolWise;
        f.showBrokerage = true;
        f.showStt = c.showStt;
        const common::ReportRequest r = positions::confirmationRequest(f);
        // Lays the rows out in memory, so the lines are checked without a window or an exported
        // file.
        const QList<report::Line> body = report::layoutBody(r.layout, report::query(db(), r.sql, r.args));
        // The column is looked up by its heading. The -1 stays when no heading matches, and the
        // ASSERT below then ends the test before it could be used as an index.
        int brokerage = -1;
        for (int i = 0; i < r.layout.columns.size(); ++i)
            if (r.layout.columns[i].heading == QLatin1String("Brokerage")) brokerage = i;
        ASSERT_GE(brokerage, 0);
        QStringList lines;
        // Brings each kind of line to a short text: details keep three cells with their padding
        // squeezed out, subtotals and totals their label and brokerage, and the rest, such as
        // client names and charges, their trimmed text.
        for (const report::Line& l : body) {
            if (l.kind == report::Line::Detail) lines << QStringList{l.cells[0], l.cells[3], l.cells[brokerage]}.join(' ').simplified();
            else if (l.kind == report::Line::Subtotal || l.kind == report::Line::Total) lines << l.label + " " + l.cells[brokerage];
            else lines << l.text.trimmed();
        }
        EXPECT_EQ(lines, c.lines) << c.exchange << " " << c.sorting << " " << c.showStt;
    }
}

// Adds the window itself to the fixture, opened with both date boxes on kDay. Tests reach its
// controls by object name, as the user would use them.
class TradeConfirmationWindow : public TradeConfirmation {
protected:
    void SetUp() override {
        TradeConfirmation::SetUp();
        window_ = std::make_unique<COCONF>();
        box("Text4")->setText(kDay);
        box("Text6")->setText(kDay);
    }
    // The window goes first, while the tables it may still use are there.
    void TearDown() override {
        window_.reset();
        TradeConfirmation::TearDown();
    }
    template <class W>
    W* w(const char* name) {
        // A control that was renamed is reported under the name that was looked for.
        W* c = window_->findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* box(const char* name) { return w<QLineEdit>(name); }
    QCheckBox* check(const char* name) { return w<QCheckBox>(name); }

    // Collects the texts of the message boxes for the tests to compare. Being declared before
    // window_, it is constructed earlier and destroyed later, so it covers the window's whole
    // life.
    ui::Recorder boxes_;
    std::unique_ptr<COCONF> window_;
};

// The cases click the boxes in turn so that the window's own handlers do the tying. Unticking
// "after" ticks "all". Unticking "all" brings "after" back when nothing else is chosen, but not
// while "pending" (Check7) is ticked.
TEST_F(TradeConfirmationWindow, TransferBoxesTieAndGiveTheTable) {
    struct Case {
        const char* name;
        QStringList clicks;
        bool after, all;
        const char* table;
    } cases[] = {
        {"at load", {}, true, false, "SLBTRNMAST"},
        {"after unticked", {"Check5"}, false, true, "FO17122026"},
        {"custodian, then all unticked", {"Check5", "Check6", "Check4"}, true, false, "FOCTRNMAST"},
        {"pending keeps after unticked", {"Check5", "Check7", "Check4"}, false, false, "FO17122026"},
        {"all ticked", {"Check4"}, false, true, "FO17122026"},
    };
    // Each case starts from a new window, since ticks of the case before would change what a click
    // does. The new window needs its date again, because the staging table's name is made from it.
    for (const Case& c : cases) {
        window_ = std::make_unique<COCONF>();
        box("Text4")->setText(kDay);
        for (const QString& name : c.clicks) check(name.toLatin1().constData())->click();
        EXPECT_EQ(check("Check5")->isChecked(), c.after) << c.name;
        EXPECT_EQ(check("Check4")->isChecked(), c.all) << c.name;
        window_->filter();
        EXPECT_EQ(window_->tradeTable(), c.table) << c.name;
    }
    // View ticks "Before Transfer(All)" again and stops at the missing staging table.
    EXPECT_THROW(window_->View(), common::Refusal);
    EXPECT_TRUE(check("Check4")->isChecked());
    // This box acts on the shared session at the click, with no report run in between.
    check("Check16")->click();
    EXPECT_TRUE(common::session().ConsiderPrintTag);
}

TEST_F(TradeConfirmationWindow, ExportedReportMatchesItsGoldenFile) {
    client("A");
    client("B");
    // A buy and a sell of one client and an option of another, so the file holds both signs, two
    // groups and the option columns.
    trade({.client = "A", .qty = "100", .price = "10", .brok = "5"});
    trade({.client = "A", .qty = "-40", .price = "12", .brok = "2"});
    trade({.client = "B", .type = "OPTSTK", .option = "CE", .strike = "90", .qty = "5", .price = "4", .contract = "OPTC"});
    window_->Export();
    // ASSERT, so that a failed export does not go on to compare a report.txt left by an earlier
    // run.
    ASSERT_EQ(boxes_.texts(), QStringList({"Trade Confirmation Successfully Exported"}));
    positiontest::expectGolden(QDir(files::programFolder()).filePath("report.txt"), "coconfirm.txt");
}

TEST_F(TradeConfirmationWindow, FunctionKeysRunTheButtonsAndEscCloses) {
    client("A");
    trade({.client = "A"});
    window_->show();
    window_->activateWindow();
    // The key is sent only once the window is active; if the platform does not activate it, the
    // test ends here instead of failing on the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F7);
    EXPECT_EQ(boxes_.texts(), QStringList({"Trade Confirmation Successfully Exported"}));
    // Escape makes the window delete itself, so the unique_ptr has to give it up or TearDown would
    // delete it a second time. The QPointer turns null when the window is gone.
    QPointer<COCONF> closing = window_.release();
    QTest::keyClick(closing.data(), Qt::Key_Escape);
    // No event loop runs here, so the deferred deletion has to be delivered by hand before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

TEST_F(TradeConfirmationWindow, MailsGoPerClientOfTheReportAndRefusalsAreReported) {
    ASSERT_NO_FATAL_FAILURE(startMail());
    // Of the four clients only A gets its mail: B is refused by the server, C has no address, and
    // D's single row is a BF one, which the report leaves out.
    trade({.client = "A"});
    trade({.client = "B"});
    trade({.client = "C"});  // no address: no mail
    trade({.client = "D", .status = "BF"});  // no trade in the report: no mail
    window_->EMail();
    const QStringList mails = smtp_.received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].contains("FO Trade Confirmation"));
    EXPECT_TRUE(mails[0].contains("FO_Conf_A.txt"));
    const QString folder = files::programFolder();
    // The file of a mail that went out is removed again, while that of a refused one is kept.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("FO_Conf_A.txt")));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("FO_Conf_B.txt"))) << "the refused client's file stays";
    // Refusals are gathered into a single box at the end, naming the client, and do not stop the
    // run.
    ASSERT_EQ(boxes_.texts().size(), 1);
    EXPECT_TRUE(boxes_.texts()[0].startsWith("These mails were not sent")) << boxes_.texts()[0].toStdString();
    EXPECT_TRUE(boxes_.texts()[0].contains("B: ")) << boxes_.texts()[0].toStdString();
    // Cleared by the test, as the program folder outlives it.
    QFile::remove(QDir(folder).filePath("FO_Conf_B.txt"));
}

}  // namespace
