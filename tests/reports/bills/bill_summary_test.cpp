/*
 * Checks the bill summary at three levels: the window with its two grids, the totals function and
 * the choice of layout. The window tests seed clients with one bill each, enter the same day in
 * both date boxes and call the button handlers directly. The totals and layout tests need no
 * fixture, as they work on plain values.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "bills_fixture.h"
#include "common/window/grid.h"
#include "platform/ui/messages.h"
#include "reports/bills/fosumm.h"

namespace {

using billstest::BillSuite;
using billstest::kDay;

class Summary : public BillSuite {
protected:
    // n clients C00, C01, ..., each with one daily bill of the day.
    static void clients(int n) {
        // Odd numbers get a positive net amount and even ones a negative or zero one: C00 has 0,
        // C01 10, C02 -10 and C03 30.
        for (int i = 0; i < n; ++i) {
            const QByteArray code = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
            const QByteArray net = QByteArray::number(i % 2 ? 10 * i : -5 * i);
            client(QString::fromLatin1(code));
            bill({.client = code.constData(), .billNo = "FDLY", .netAmt = net.constData()});
        }
    }
};

TEST_F(Summary, GridKeepsNineteenRowsAndOneEmptyBelowMore) {
    // The row count is the larger of 19 and one more than the clients: 5 give 19, 19 give 20 and
    // 25 give 26.
    const struct {
        int clients;
        int rows;
    } cases[] = {{5, 19}, {19, 20}, {25, 26}};
    for (const auto& c : cases) {
        // Run again for each case, because clients() starts at C00 every time and the counts hold
        // for that case's own bills.
        SetUp();
        clients(c.clients);
        fosumm w;
        w.findChild<QLineEdit*>("Text1")->setText(kDay);
        w.findChild<QLineEdit*>("Text3")->setText(kDay);
        w.Show_Click();
        auto* grid = w.findChild<QTableWidget*>("Grid1");
        EXPECT_EQ(grid->rowCount(), c.rows) << c.clients << " clients";
        EXPECT_EQ(kit::cell(grid, 0, 1), "C00");
        EXPECT_EQ(kit::cell(grid, 0, 4), "FDLY/C00-1712") << "one day: the bill number";
        auto* totals = w.findChild<QTableWidget*>("GRID2");
        EXPECT_EQ(kit::cell(totals, 0, 1), "Total");
    }
}

TEST(SummaryTotals, AmountColumnsAreSummedToTwoDecimals) {
    // Each row has 19 cells, empty unless set. Column 5 adds up to 12.505 and is shown as 12.51; a
    // column of empty cells still totals 0.00.
    QStringList a(19), b(19);
    a[5] = "10.005";
    b[5] = "2.5";
    a[14] = "7";
    const QStringList t = bills::summaryTotals({a, b, QStringList(19)});
    EXPECT_EQ(t[1], "Total");
    EXPECT_EQ(t[5], "12.51");
    EXPECT_EQ(t[14], "7.00");
    EXPECT_EQ(t[18], "0.00");
}

TEST_F(Summary, ReportPrintsAtFourteenCharactersPerInch) {
    clients(2);
    fosumm w;
    w.findChild<QLineEdit*>("Text1")->setText(kDay);
    w.findChild<QLineEdit*>("Text3")->setText(kDay);
    ui::Recorder rec;
    w.Export_Click();
    ASSERT_EQ(rec.shown().size(), 1u);
    // Only the start is compared, since the rest of the message varies with the place of the
    // export.
    EXPECT_TRUE(rec.shown()[0].text.startsWith("F&O Bill Summary Exported to ")) << rec.shown()[0].text.toStdString();
    QFile f(home("report.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith(report::pitchCode(14).toLatin1()));
    EXPECT_TRUE(text.contains("FDLY/C01-1712"));
}

TEST(SummaryLayout, KezInstallationsTakeTheirOwnLayout) {
    QString file;
    EXPECT_EQ(bills::summaryLayout("KEZ", &file).columns.size(), bills::fobillsumm_KEZ().columns.size());
    EXPECT_EQ(file, "fobillsumm_KEZ.json");
    // The code must match in full: KEZA merely begins with KEZ and gets the general layout.
    bills::summaryLayout("KEZA", &file);
    EXPECT_EQ(file, "fobillsumm.json");
}

}  // namespace
