/*
 * Checks the printed form of the bills and of the bill summary, from the prepared rows to the
 * finished text. Most tests seed the two-client day, prepare a bill and then either read its data
 * fields directly or render it with renderText. Whole pages are compared with golden files, while
 * smaller tests fix the charge line, the net amount, the headings, the row order and the exported
 * files. A change of layout therefore shows up in the golden files first.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "bills_fixture.h"
#include "golden_text.h"
#include "reports/bills/bill_layouts.h"
#include "reports/bills/bill_runs.h"
#include "reports/bills/bill_statements.h"
#include "reports/bills/bill_summary.h"

namespace {

using billstest::BillSuite;

using billstest::expectGolden;
using billstest::pagesText;

TEST_F(BillSuite, TwoClientDayPrintsThroughBothLayouts) {
    twoClientDay();
    // The same rows go through both layouts, and each has its own golden file. Both must keep 60
    // lines per page at 15 characters per inch.
    const struct {
        bool formatOne;
        const char* golden;
    } cases[] = {{false, "fdly_default.txt"}, {true, "fdly_format1.txt"}};
    for (const auto& c : cases) {
        const common::PreparedReport bill =
            bills::withTextPages(bills::prepareBill(bills::billRequest(day(), false, c.formatOne)));
        EXPECT_EQ(bill.def.linesPerPage, 60);
        EXPECT_EQ(bill.def.charsPerInch, 15);
        expectGolden(pagesText(report::renderText(bill.def, bill.data)), QLatin1String(c.golden));
    }
}

TEST_F(BillSuite, EveryChargeOfTheBillIsPrintedAndTheBillEndsOnItsNetAmount) {
    twoClientDay();
    // This narration is the label under which TAX1 is printed in the charge line below.
    sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('FO', 'TAX1', 'Trans Charges')");
    // Changes client A's bill and leaves B's as seeded. The zero charges are printed as 0.00,
    // whereas the null IGST is left out of the line altogether.
    sql("UPDATE " + t("FOBILL") + " SET BROK = 6, NSETAX = 0, STAMP = 0, STTAMT = 0, STAX_BROK = 0, STAX_NSETAX = 0, STAX_STAMP = 0, "
        "TAX1 = 0.6, TAX2 = 0, CGST = 0.54, SGST = 0.54, IGST = NULL, NETAMT = -1207.68 WHERE CLIENTID = 'A'");
    const common::PreparedReport bill = bills::prepareBill(bills::billRequest(day(), false, false));
    const int code = bill.data.indexOf("PAR_CODE"), charges = bill.data.indexOf("BILL_CHARGES"), net = bill.data.indexOf("BILL_NET");
    // A missing field has index -1, so this stops the test before the rows are compared.
    ASSERT_GE(net, 0);
    for (const QVariantList& r : bill.data.rows) {
        if (r.value(code).toString() == "A") {
            EXPECT_EQ(r.value(charges).toString(), "Brokerage 6.00  Trn Charges 0.00  Stamp Duty 0.00  STT 0.00  Trans Charges 0.60  "
                                                   "Service Tax 0.00  Min Brokerage 0.00  CGST 0.54  SGST 0.54");
            // The sign of NETAMT becomes a suffix: -1207.68 prints as 1207.68 Dr, and a positive
            // amount, as on B's bill, as Cr.
            EXPECT_EQ(r.value(net).toString(), "Net Amount 1207.68 Dr");
        } else {
            EXPECT_EQ(r.value(net).toString(), "Net Amount 12.00 Cr");
        }
    }
    // The net amount closes the bill, after its total.
    const QString text = pagesText(report::renderText(bill.def, bill.data));
    // Each " +" matches the padding between columns, and the minus sign belongs to the amount. The
    // direct line break allows nothing between the total and the net amount.
    EXPECT_TRUE(text.contains(QRegularExpression("Bill Total +16001.50 +-1041.00\nNet Amount 1207.68 Dr\n"))) << text.toStdString();
}

TEST_F(BillSuite, BillPagesNameTheSegmentOfTheExchange) {
    // An empty exchange falls under F&O, together with NFO and BFO.
    const std::pair<const char*, const char*> cases[] = {
        {"NFO", "F&O"}, {"BFO", "F&O"}, {"", "F&O"}, {"SLB", "SLB"}, {"BSLB", "SLB"}, {"DEBT", "DEBT"}};
    for (const auto& [exchange, segment] : cases) {
        SCOPED_TRACE(exchange);
        bills::BillFilters f = day();
        f.exchange = QString::fromLatin1(exchange);
        const QString heading = QStringLiteral("Bill of the %1 segment").arg(QLatin1String(segment));
        // The heading is the first line of the page header and must be the same in both formats.
        for (bool formatOne : {false, true})
            EXPECT_EQ(bills::billRequest(f, false, formatOne).layout.pageHeader.value(0), heading);
    }
}

TEST_F(BillSuite, TwoClientSummaryPrintsThroughItsLayout) {
    twoClientDay();
    bills::SummaryChoice c;
    c.filters.dateFrom = c.filters.dateTo = billstest::kDay;
    c.filters.exchange = "NFO";
    const common::SqlStatement s = bills::summaryStatement(c);
    const report::Definition def = bills::fobillsumm();
    EXPECT_EQ(def.charsPerInch, 14);
    // Sorted by party and bill number, so the rows reach the golden comparison in a fixed order.
    expectGolden(pagesText(report::renderText(def, run(s, "PARTY_CD, BILLNO"))), "summary_client_wise.txt");
}

TEST_F(BillSuite, ReportTextIsWrittenWithThePitchOfTheBills) {
    twoClientDay();
    const common::PreparedReport bill = bills::prepareBill(bills::billRequest(day(), false, false));
    const QString path = bills::exportBill(bill, common::FileKind::Text);
    EXPECT_EQ(path, home("report.txt"));
    QFile file(path);
    // Opened without text mode, so the "\r\n" line ends checked below arrive as they were written.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(report::pitchCode(15).toLatin1())) << "15 characters per inch";
    EXPECT_TRUE(bytes.contains("A  Client A, Flat A, Pune\r\n"));
    EXPECT_EQ(bills::exportBill(bill, common::FileKind::Pdf), home("report.pdf"));
    EXPECT_TRUE(QFile::exists(home("report.pdf")));
}

TEST_F(BillSuite, RowsFollowClientBillAndBroughtForwardOrder) {
    twoClientDay();
    const common::PreparedReport bill = bills::prepareBill(bills::billRequest(day(), false, false));
    EXPECT_EQ(cells(bill.data, "PAR_CODE"), (QStringList{"A", "A", "A", "B"}));
    // A's brought forward line comes ahead of the day's trades, and B's bill begins only after A's
    // last row.
    EXPECT_EQ(cells(bill.data, "TRADESTATUS"), (QStringList{"BF", "11", "11", "11"}));
    EXPECT_EQ(cells(bill.data, "TRN_QTY"), (QStringList{"5", "10", "-10", "-25"}));
}

}  // namespace
