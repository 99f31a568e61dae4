/*
 * Two fixed bill rows go through both outputs of the cash bill: the screen view, checked box by
 * box, and the printed text, compared with a golden page. bill() builds the same data for both
 * tests, so a change to its rows or figures moves the expected boxes and the golden text together.
 */
#include <gtest/gtest.h>

#include "golden_text.h"
#include "reports/bills/cash_bill.h"

namespace {

// Two summarised lines of one bill: a purchase of 10 at 100 and a sale of 10 at 150.
report::Data bill() {
    // Values meet their fields by position: the 30 names here and the 30 values of row() must keep
    // the same order.
    report::Data d;
    d.fields = QStringList{"TRN_DELVSETTNO", "BILLNO", "PAR_CODE", "PAR_NAME", "PAR_ADD1", "PAR_ADD2", "PAR_ADD3",
                           "PAR_ADD4", "SALEVALUE", "SALEQTY", "SALE_MKT", "SALE_NET", "FLAG", "SH_NAME", "PURVALUE",
                           "PURQTY", "PUR_MKT", "PUR_NET", "TRN_SCRIP", "STAX", "NSETAX", "BALANCE", "DELVDATE",
                           "STTAMT", "DEMATCHRG", "STAMPDUTY", "STAX_BROK", "STAX_NSETAX", "STAX_STAMP", "DBROK"};
    // Each rate fills both its market and its net column, which is why the purchase line below
    // shows 100 twice.
    auto row = [](const char* sale, const char* saleQty, const char* saleRate, const char* pur, const char* purQty,
                  const char* purRate) {
        return QVariantList{"2026101", "DLV/1", "A", "Client A", "", "", "", "", sale, saleQty, saleRate, saleRate, "D",
                            "Infosys", pur, purQty, purRate, purRate, "INFY", "1.8", "0.5", "487.25",
                            QDate(2026, 12, 17), "1.5", "0", "0.1", "1.8", "0.09", "0.01", "10"};
    };
    d.rows = {row("0", "0", "0", "1000", "10", "100"), row("1500", "10", "150", "0", "0", "0")};
    return d;
}

TEST(CashBill, ScreenShowsRatesTotalsAndTheStoredNet) {
    const bills::CashBillView v = bills::cashBillView(bill());
    ASSERT_EQ(v.lines.size(), 2);
    EXPECT_EQ(v.lines[0].mid(1), (QStringList{"INFY", "Infosys", "100", "100", "10", "1000", "0", "0"}));
    EXPECT_EQ(v.lines[1][3], "150") << "a sale line shows the sale rates";
    EXPECT_EQ(v.saleTotal, "1500.00");
    EXPECT_EQ(v.buyTotal, "1000.00");
    EXPECT_EQ(v.netValue, "500.00");
    // Both rows carry DBROK 10 and the box still shows 10.00, not 20.00: the brokerage belongs to
    // the bill and is not added up per line.
    EXPECT_EQ(v.brokerage, "10.00");
    EXPECT_EQ(v.netAmount, "487.25") << "the bill's stored balance, not a sum of the boxes";
    // With the fields but no rows, the amounts read 0.00 instead of staying blank.
    const bills::CashBillView empty = bills::cashBillView(report::Data{bill().fields, {}});
    EXPECT_TRUE(empty.lines.isEmpty());
    EXPECT_EQ(empty.netValue, "0.00");
    EXPECT_EQ(empty.netAmount, "0.00");
}

TEST(CashBill, PrintedBillGolden) {
    const report::Definition def = bills::Combills();
    EXPECT_EQ(def.charsPerInch, 12);
    billstest::expectGolden(billstest::pagesText(report::renderText(def, bill())), "cash_bill.txt");
}

}  // namespace
