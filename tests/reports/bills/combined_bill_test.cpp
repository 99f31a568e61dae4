/*
 * Trades and bill postings are written to the test database, and the combined bill is then read
 * back at three levels: the statement's rows, the rows with their levy captions added, and the
 * text file exported by the window. The expected figures depend on the client's brokerage flag and
 * on the kind of bill. The levy test inserts its TAX_DETAIL row before it asks for the captions,
 * and those captions are then passed on to combinedRows().
 */
#include <gtest/gtest.h>

#include "bills_fixture.h"
#include "reports/bills/combined_bill.h"

namespace {

using billstest::BillSuite;
using billstest::kDate;
using billstest::kDay;
using querytest::Trade;

// The initialiser goes by position: from and to date, exchange, client and a last filter left
// empty. An empty client means all clients.
bills::CombinedFilters period(const char* exchange = "NFO", const char* client = "") {
    return {kDay, kDay, QLatin1String(exchange), QLatin1String(client), {}};
}

// The same purchase of 10 at 100 with brokerage 5 gives 995 under flag P, 1005 under C and 1000
// under N, while DIFF stays 5 in each case.
TEST_F(BillSuite, CombinedBillValuesFollowTheBillKindAndBrokerageFlag) {
    const struct {
        const char* client;
        const char* flag;
        const char* expiryValue;
    } cases[] = {{"P", "P", "995"}, {"C", "C", "1005"}, {"N", "N", "1000"}};
    for (const auto& c : cases) {
        client(c.client);
        sql("UPDATE " + t("PARTYMST") + " SET FOBROKFLAG = ? WHERE PAR_CODE = ?", {c.flag, c.client});
        trade(Trade{.client = c.client, .type = "SLBFUT", .expiry = kDate, .qty = "10", .price = "100", .brok = "5"});
        bill({.client = c.client, .billNo = "FEXP"});
    }
    trade(Trade{.client = "C", .type = "SLBFUT", .qty = "10", .price = "100", .brok = "5"});
    bill({.client = "C", .billNo = "FDLY"});
    // The option is a sale, so its amount lands in SVALUE: 10 x 20 = 200 less the brokerage of 3
    // gives 197, and PVALUE stays 0.
    trade(Trade{.client = "C", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "-10", .price = "20", .brok = "3"});
    bill({.client = "C", .billNo = "OPTDLY"});

    const report::Data d = run(bills::combinedBillStatement(period()));
    QStringList seen;
    for (int i = 0; i < d.rows.size(); ++i)
        seen << cell(d, i, "BILLNO") + " " + cell(d, i, "PVALUE") + "/" + cell(d, i, "SVALUE") + " " + cell(d, i, "DIFF");
    // The order is part of the check: by client code first, then by bill number within the client.
    EXPECT_EQ(seen, (QStringList{"FDLY/C-1712 1005/0 5", "FEXP/C-1712 1005/0 5", "OPTDLY/C-1712 0/197 3",
                                 "FEXP/N-1712 1000/0 5", "FEXP/P-1712 995/0 5"}));
    EXPECT_EQ(d.fields.size(), 33);
    EXPECT_EQ(run(bills::combinedBillStatement(period("NFO", "P"))).rows.size(), 1) << "one client";
}

// bill() is not called here, so the exercised option has no posting to join. The row must still
// come back, with a null bill number and brokerage 0. Both trades exist before either query runs,
// so a single row per query also shows that the exchange filter works.
TEST_F(BillSuite, ExerciseWithoutItsBillStaysOnEveryExchange) {
    client("A");
    for (const char* exchange : {"NFO", "BSLB"})
        trade(Trade{.client = "A", .type = "OPTSTK", .expiry = kDate, .option = "CE", .strike = "100", .qty = "-3",
                    .price = "0", .status = "EX", .exchange = exchange});
    for (const char* exchange : {"NFO", "BSLB"}) {
        const report::Data d = run(bills::combinedBillStatement(period(exchange)));
        ASSERT_EQ(d.rows.size(), 1) << exchange;
        EXPECT_EQ(cell(d, 0, "BILLNO"), "<null>");
        EXPECT_EQ(cell(d, 0, "BROK"), "0");
    }
}

TEST_F(BillSuite, LevyCaptionsComeFromTheExchangesNarrations) {
    sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('FO', 'TAX1', 'Clearing Fee')");
    // The row was stored under FO and is found by asking for NFO, so the exchange code is
    // translated before the lookup.
    const bills::LevyCaptions nfo = bills::levyCaptions("NFO");
    EXPECT_EQ(nfo.tax1, "Clearing Fee");
    EXPECT_EQ(nfo.tax2, "");
    EXPECT_EQ(bills::levyCaptions("SLB").tax1, "") << "SLB reads its own rows";
    client("B");
    trade(Trade{.client = "B", .type = "SLBFUT"});
    bill({.client = "B", .billNo = "FDLY"});
    const report::Data rows = bills::combinedRows(run(bills::combinedBillStatement(period())), nfo);
    ASSERT_EQ(rows.rows.size(), 1);
    const QString head = rows.rows[0].last().toString();
    // TAX1 prints its narration, in the service tax caption too. TAX2 has none, so its empty
    // caption gives way to the plain word Tax2 in the heading, which combinedRows() puts in the
    // last column.
    EXPECT_TRUE(head.contains("Clearing Fee 0.00  Stax_Clearing Fee 0.00  Tax2 0.00")) << head.toStdString();
}

}  // namespace

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/messages.h"
#include "reports/bills/Combills_FO.h"

namespace {

// An unknown branch must stop the export before report.txt is created, so the file's absence is
// checked as well as the message. The recorder keeps its messages, which is why the second click
// is expected to bring the count to 2.
TEST_F(BillSuite, CombinedBillsWindowChecksTheBranchBeforeExporting) {
    client("B");
    trade(Trade{.client = "B", .type = "SLBFUT"});
    bill({.client = "B", .billNo = "FDLY"});
    Combills_FO w;
    w.findChild<QLineEdit*>("Text1")->setText(kDay);
    w.findChild<QLineEdit*>("Text3")->setText(kDay);
    w.findChild<QLineEdit*>("Text4")->setText("NOSUCH");
    ui::Recorder rec;
    w.findChild<QPushButton*>("Command3")->click();
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, "Invalid Branch");
    EXPECT_FALSE(QFile::exists(home("report.txt")));
    w.findChild<QLineEdit*>("Text4")->clear();
    w.findChild<QPushButton*>("Command3")->click();
    ASSERT_EQ(rec.shown().size(), 2u);
    EXPECT_EQ(rec.shown()[1].text, "Mtm Bills Successfully Exported");
    QFile f(home("report.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Bill No FDLY/B-1712"));
}

}  // namespace
