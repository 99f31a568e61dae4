// The commodity stock position: the three reports' rows and the text they print.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "platform/report/report.h"
#include "posting/files/stock_position.h"

using namespace posting;
using filestest::kDay;

namespace {

// Builds stock report requests with stockReport and runs their SQL against a handful of movements
// stored before each test. The rows are checked in two ways: body gives the query's own values,
// and pages sends the same data through the layout to get the printed text. The totals expected in
// the tests follow from the movements in SetUp, so changing one of those means working the totals
// out again.
class StockPosition : public filestest::FilesSuite {
protected:
    void SetUp() override {
        FilesSuite::SetUp();
        auto move = [&](const QDate& d, const char* client, const char* symbol, QVariant delvrd, QVariant recvd, QVariant debit,
                        QVariant credit, const char* exchange = "NCDEX") {
            sql("INSERT INTO " + t("COSTOCKTRN") + " (WDATE, EXCHANGE, CLIENTCODE, SYMBOL, DELVRD, RECVD, DEBIT, CREDIT) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {d, exchange, client, symbol, delvrd, recvd, debit, credit});
        };
        // A null that still carries the type double, so the column receives NULL and not 0. The
        // reports have to total such movements without the null swallowing the sum.
        const QVariant none(QMetaType::fromType<double>());
        // By kDay the GUARSEED rows give 10 delivered, 4 received, debit 2000 and credit 5000, so
        // the difference, credit less debit, is 3000. CHANA has 900 on both sides and comes to 0.
        move(kDay.addDays(-1), "C1", "GUARSEED", 10, none, none, 5000);
        move(kDay, "C2", "GUARSEED", none, 4, 2000, none);
        move(kDay, "C1", "CHANA", 3, 3, 900, 900);
        move(kDay.addDays(1), "C1", "CHANA", 50, 0, 0, 100);   // after the On Date
        move(kDay, "C1", "CHANA", 7, 0, 0, 70, "MCX");         // another exchange
    }
    static QList<QStringList> pages(const StockRequest& r) {
        const common::ReportRequest req = stockReport(owner(), r);
        return report::renderText(req.layout, report::query(db(), req.sql, req.args));
    }
    // Skips the layout, so numbers keep the decimals of the query, such as 3.0000 where the
    // printed page has 3.00. Rows stay in the query's order, which the comparisons therefore check
    // as well.
    static QStringList body(const StockRequest& r) {
        const common::ReportRequest req = stockReport(owner(), r);
        const report::Data d = report::query(db(), req.sql, req.args);
        QStringList out;
        for (const QVariantList& row : d.rows) {
            QStringList cells;
            // Dates get a fixed format; the default text of a QDate variant would be the ISO form.
            for (const QVariant& v : row) cells << (v.typeId() == QMetaType::QDate ? v.toDate().toString("dd-MM-yyyy") : v.toString());
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(StockPosition, TheThreeReportsTotalTheMovementsUpToTheDate) {
    StockRequest r{kDay, "NCDEX"};
    EXPECT_EQ(body(r), (QStringList{"CHANA|3.0000|3.0000|900.0000|900.0000|0.0000",
                                    "GUARSEED|10.0000|4.0000|2000.0000|5000.0000|3000.0000"}));
    // The flags set on r stay set for the steps that follow, so each later expectation is for the
    // flags combined.
    r.differenceOnly = true;
    EXPECT_EQ(body(r), QStringList{"GUARSEED|10.0000|4.0000|2000.0000|5000.0000|3000.0000"});
    r.mismatch = true;
    // One row for each symbol and day, with that day's own difference: 5000 - 0 on the 15th and 0
    // - 2000 on the 16th. They add up to the 3000 above.
    EXPECT_EQ(body(r), (QStringList{"GUARSEED|15-12-2026|10.0000|0|0|5000.0000|5000.0000",
                                    "GUARSEED|16-12-2026|0|4.0000|2000.0000|0|-2000.0000"}));
    // CHANA is listed with a difference of 0 although differenceOnly is still set, which proves
    // that the symbol takes precedence.
    r.symbol = "CHANA";  // the symbol report, whatever else is chosen
    EXPECT_EQ(body(r), QStringList{"16-12-2026|CHANA|3.0000|3.0000|900.0000|900.0000|0.0000"});
    // A fresh request clears the flags and the symbol. C2 has just the receiving movement, so its
    // null sides come out as 0 and the difference is 0 - 2000.
    r = StockRequest{kDay, "NCDEX", "C2"};
    EXPECT_EQ(body(r), QStringList{"GUARSEED|0|4.0000|2000.0000|0|-2000.0000"});
}

TEST_F(StockPosition, TheStockPositionPrintsAsItsGoldenText) {
    const QList<QStringList> p = pages(StockRequest{kDay, "NCDEX"});
    ASSERT_EQ(p.size(), 1);
    const QStringList want{
        "                                        STOCK POSITION",
        "                                      As On : 16-12-2026",
        "                                       Exchange : NCDEX",
        "",
        "Page 1",
        "-----------------------------------------------------------------------------------------------",
        "Symbol                    Delivered       Received          Debit         Credit     Difference",
        "-----------------------------------------------------------------------------------------------",
        "CHANA                          3.00           3.00         900.00         900.00           0.00",
        "GUARSEED                      10.00           4.00        2000.00        5000.00        3000.00"};
    // Blank lines at the end of the page are dropped before comparing. Everything else, leading
    // spaces included, has to match exactly.
    QStringList got = p[0];
    while (!got.isEmpty() && got.last().trimmed().isEmpty()) got.removeLast();
    EXPECT_EQ(got, want);
}

}  // namespace
