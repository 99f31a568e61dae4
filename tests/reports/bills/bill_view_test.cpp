/*
 * Checks the bill a user opens from the client ledger, from the helpers that name and total it to
 * the window that shows it. The first tests feed billKindOf, contractText, printTagAllows and
 * billView with plain values. The others seed one client and go through clfinled_MTMEXP, either
 * loaded directly or opened by showBill as a modal window. The last one compares the rows of each
 * ledger bill with the fields its layout reads.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "bills_fixture.h"
#include "common/window/grid.h"
#include "common/window/open.h"
#include "reports/bills/bill_view.h"
#include "reports/bills/cash_bill.h"
#include "reports/bills/clfinled_MTMEXP.h"

namespace {

using billstest::BillSuite;
using billstest::kDay;
using querytest::Trade;

TEST(BillView, KindsContractsAndPrintFlags) {
    // The text at the start of the bill number decides the kind, and an unknown one such as XYZ
    // falls back to the MTM caption.
    EXPECT_EQ(bills::billKindOf("OPTDLY/A-1712").caption, "Option Premium Bill");
    EXPECT_EQ(bills::billKindOf("OPTEXAS/A-1712").printTag, 5);
    EXPECT_EQ(bills::billKindOf("XYZ").caption, "Client MTM/Difference Bill");
    // A CF line carries its status after four spaces, while status 11 adds nothing. An option gets
    // its type and strike in brackets, with the strike's empty decimals dropped, so 120.00 becomes
    // 120.
    const struct {
        const char* contract;
        const char* status;
        const char* option;
        QVariant strike;
        const char* text;
    } cases[] = {{"FUTSTKABC28FEB2019", "CF", "", {}, "FUTSTKABC28FEB2019    (CF)"},
                 {"FUTSTKABC28FEB2019", "11", "", {}, "FUTSTKABC28FEB2019"},
                 {"OPTSTKABC28FEB2019", "11", "CE", "120.00", "OPTSTKABC28FEB2019(CE-120)"}};
    for (const auto& c : cases)
        EXPECT_EQ(bills::contractText(c.contract, c.status, c.option, c.strike), QLatin1String(c.text));
    // The number is a position in the flag text counted from 1, so "YYYN" refuses position 4. A
    // null text allows printing, but a text too short to have the position refuses it.
    EXPECT_TRUE(bills::printTagAllows(QVariant(), 4));
    EXPECT_TRUE(bills::printTagAllows("YYYY", 4));
    EXPECT_FALSE(bills::printTagAllows("YYYN", 4));
    EXPECT_FALSE(bills::printTagAllows("YYY", 4)) << "shorter than the position";
}

TEST(BillView, NetAmountRoundsEachTermHalfToEven) {
    // One sale line worth 100.125 of credit; service tax on brokerage 0.125.
    report::Data d;
    // The values in the row below are matched to these names by position, so both lists have to
    // change together.
    d.fields = QStringList{"CONTRACT", "TRADESTATUS", "OPTIONTYPE", "STRIKEPRICE", "TRN_QTY", "TRADEPRICE", "NETPRICE",
                           "DIFF", "PVALUE", "SVALUE", "BUY_TURN", "SALE_TURN", "STAX_BROK", "NSETAX", "STAX_NSETAX",
                           "STAMP", "STAX_STAMP", "STTAMT", "TAX1", "STAX_TAX1", "TAX2", "STAX_TAX2", "TOTMINBROK",
                           "STAX_TOTMINBROK", "TAX3", "STAX_TAX3", "TAX1_NARR", "TAX2_NARR", "TOTMIN_NARR", "TAX3_NARR"};
    d.rows = {QVariantList{"FUTSTKX31DEC2026", "11", "", "0", "-1", "100.125", "100.125", "0", "0", "-100.125", "0",
                           "100.125", "0.125", "0", "0", "0.0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                           QVariant(), "Levy Two", QVariant(), QVariant()}};
    const bills::BillViewResult v = bills::billView(d, false);
    EXPECT_EQ(v.totalCredit, "100.13");
    EXPECT_EQ(v.netValue, "100.13");
    // Rounding only the final figure would give 100.125 - 0.125 = 100.00, so 100.01 proves that
    // the terms are rounded first. The credit total goes up to 100.13, while the tax, an exact
    // tie, goes to the even digit: 0.12.
    EXPECT_EQ(v.netAmount, "100.01") << "100.13 less 0.12: the service tax rounds half to even";
    EXPECT_TRUE(v.tax1.narration.isEmpty());
    EXPECT_EQ(v.tax2.narration, "Levy Two");
}

TEST_F(BillSuite, LedgerBillViewShowsLinesTotalsAndNetAmount) {
    client("A");
    // Even passes buy 10 and odd ones sell 10. The brokerage of 1 counts once per trade: a buy
    // costs 1000 + 1 = 1001 and a sale brings 1000 - 1 = 999.
    for (int i = 0; i < 10; ++i) {
        const QByteArray qty = QByteArray::number(i % 2 ? -10 : 10);
        trade(Trade{.client = "A", .qty = qty.constData(), .price = "100", .brok = "1"});
    }
    bill({.client = "A", .billNo = "FDLY"});
    common::session().ConsiderPrintTag = true;  // left by a batch window: not for one client's bill
    // The third flag is N and the rest are Y. The window must still show the bill and refuse only
    // the printing.
    sql("UPDATE " + t("PARTYMST") + " SET PRINTTAGS = 'YYNYYYYYYY'");
    clfinled_MTMEXP w;
    // These four values select the bill, so they are set before load() reads it.
    w.v_client = "A";
    w.v_BillNo = "FDLY/A-1712";
    w.v_billdate = kDay;
    w.exchange = "NFO";
    w.load();
    EXPECT_EQ(w.windowTitle(), "Client MTM/Difference Bill");
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    // The grid grows with the lines and keeps one row more than they need.
    EXPECT_EQ(grid->rowCount(), 11) << "ten lines and one empty row";
    EXPECT_EQ(kit::cell(grid, 0, 0), "FUTSTKINFY31DEC2026");
    auto box = [&w](const char* name) { return w.findChild<QLineEdit*>(name)->text(); };
    // Five buys of 1001 (debit) and five sales of -999 (credit).
    EXPECT_EQ(box("Text6"), "5005.00");
    EXPECT_EQ(box("Text5"), "4995.00");
    EXPECT_EQ(box("Text9"), "-10.00");
    EXPECT_EQ(box("Text7"), "10.00");
    // Net value less service tax 2 + 1 + 0.5, transaction charges 10, stamp 5 and STT 7.
    EXPECT_EQ(box("Text10"), "-35.50");
    EXPECT_TRUE(common::session().ConsiderPrintTag) << "the session's flag comes back";
    EXPECT_FALSE(w.findChild<QPushButton*>("Command3")->isEnabled()) << "print flag 3 is N";
    EXPECT_FALSE(w.findChild<QAction*>("m_print")->isEnabled()) << "the menu item obeys the flag too";
}

TEST_F(BillSuite, LedgerBillViewsOpenAsTheSessionsWindowsDo) {
    client("A");
    trade(Trade{.client = "A", .qty = "10", .price = "100", .brok = "1"});
    bill({.client = "A", .billNo = "FDLY"});
    // Looked at while shown: one modal window the logout would close.
    QString title;
    // Queued before showBill because that call blocks while its modal window is up; the timer
    // fires inside the window's own event loop. Closing the session windows there ends the loop
    // and lets showBill return. If no window is found the title stays empty and the last check
    // fails.
    QTimer::singleShot(0, [&title] {
        QWidget* open = kit::findOpen(clfinled_MTMEXP::staticMetaObject);
        if (!open) return;
        title = open->windowTitle();
        EXPECT_TRUE(open->isModal());
        kit::closeSessionWindows();
    });
    clfinled_MTMEXP::showBill(nullptr, "A", "FDLY/A-1712", kDay, "NFO");
    EXPECT_EQ(title, "Client MTM/Difference Bill");
}

// Every bill the client ledger opens prints through its layout: each field a column or a group of
// the layout reads is among the rows the target hands it.
TEST_F(BillSuite, EveryBillTheLedgerOpensCarriesTheFieldsOfItsLayout) {
    client("A");
    trade(Trade{.client = "A", .qty = "10", .price = "100", .brok = "1"});
    bill({.client = "A", .billNo = "FDLY"});
    // The ledger entry stands behind the NFO/A-1712 bill, which the third target looks up by that
    // number.
    entry({.party = "A", .debit = "100", .billNo = "NFO/A-1712", .brok = "6"});
    // Each target is held as a function, so its statement runs inside the loop's try block and not
    // while the table is built.
    const struct {
        const char* target;
        std::function<common::PreparedReport()> prepare;
    } targets[] = {
        {"clfinled_MTMEXP", [] { return bills::oneClientBill("FDLY", kDay, "A", "NFO"); }},
        {"clfinled_combills", [] { return common::PrepareReport(bills::cashBillRequest("2026101", "A")); }},
        {"LedgerNfoBill", [] { return bills::ledgerNfoBill("NFO/A-1712", kDay, "A"); }},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.target);
        common::PreparedReport p;
        try {
            p = t.prepare();
        } catch (const std::exception& e) {
            // An exception counts as a failure of this target alone, and the loop goes on to the
            // next.
            ADD_FAILURE() << e.what();
            continue;
        }
        // indexOf gives -1 for a field the rows lack, so the failure names the field the layout
        // would miss.
        for (const report::Column& c : p.def.columns) EXPECT_GE(p.data.indexOf(c.field), 0) << c.field.toStdString();
        for (const report::Group& g : p.def.groups) EXPECT_GE(p.data.indexOf(g.field), 0) << g.field.toStdString();
    }
}

}  // namespace
