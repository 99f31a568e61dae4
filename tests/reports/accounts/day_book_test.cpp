// The day book lists one date's trades of one exchange: the trade statuses, the exchange, the
// contract and the two boxes decide the rows; buys and sales land in their own columns.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "reports/accounts/DayBookfrm.h"
#include "reports/accounts/day_book.h"
#include "reports/queries/queries_fixture.h"

namespace {

// Seeds eight trades, each there for one rule of the row choice, and turns the rows of
// DayBookQuery back into trade numbers. A case can then state its expected book as a short list
// such as "3,7".
class DayBook : public querytest::QuerySuite {
protected:
    void SetUp() override {
        QuerySuite::SetUp();
        for (const char* c : {"A", "B", "OWN"}) client(c);
        // The exchange may be a null pointer, as in trade 6. The slno does not pass through
        // querytest::Trade; it is written to the row after the insert.
        struct T {
            int slno;
            const char* client;
            const char* exchange;
            const char* status;
            const char* qty;
            const char* price;
            const char* contract;
        };
        // Trade 3 is a plain buy, 1 has status CL, 2 and 6 are BF and CF, 4 belongs to OWN, 5 is
        // on BFO, 7 has quantity zero and 8 is moved to the day before. Trade 3 goes in ahead of
        // 2, so an expected "2,3" is not the order of insertion.
        const T trades[] = {
            {3, "A", "NFO", "11", "10", "100", "FUTSTKINFY"}, {1, "A", "NFO", "CL", "10", "100", "FUTSTKINFY"},
            {2, "B", "NFO", "BF", "-5", "90", "FUTSTKINFY"},  {4, "OWN", "NFO", "11", "1", "100", "FUTSTKINFY"},
            {5, "B", "BFO", "11", "-4", "50", "FUTSTKINFY"},  {6, "B", nullptr, "CF", "2", "10", "OPTIDXNIFTY"},
            {7, "A", "SLB", "11", "0", "100", "FUTSTKTCS"},   {8, "A", "NFO", "11", "3", "100", "FUTSTKINFY"},
        };
        for (const T& x : trades) {
            querytest::Trade tr;
            tr.client = x.client;
            tr.exchange = x.exchange;
            tr.status = x.status;
            tr.qty = x.qty;
            tr.price = x.price;
            tr.contract = x.contract;
            tr.brok = "1.5";
            if (x.slno == 8) tr.date = querytest::kDate.addDays(-1);
            trade(tr);
            // The number goes to whichever row still has a null TRN_SLNO, so the update has to
            // follow each insert at once. After two inserts both rows would take the same number.
            sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_SLNO = ? WHERE TRN_SLNO IS NULL", {x.slno});
        }
    }
    // Joins each row back to its trade on client, date, signed quantity, status and security;
    // BUYQTY - SALEQTY restores the sign, so trade 2 gives 0 - 5 = -5. Seeded trades must differ
    // in at least one of these five, or a row matches twice: 1 and 3 differ by status alone. With
    // no rows the coalesce yields one empty string.
    static QStringList slnos(const reports::DayBookFilter& f) {
        const reports::SqlStatement s = reports::DayBookQuery(f);
        // The statement's own order, told by the trade numbers it read.
        return rows("SELECT coalesce(string_agg(m.TRN_SLNO::text, ',' ORDER BY q.n), '') FROM (SELECT d.*, row_number() OVER () AS n FROM (" + s.sql +
                        ") d) q JOIN " + t("SLBTRNMAST") +
                        " m ON m.CLIENTCODE = q.CLIENTCODE AND m.TRADE_DATE = q.TRADEDATE AND m.TRN_QTY = (q.BUYQTY - q.SALEQTY) "
                        "AND m.TRADESTATUS = q.TRADESTATUS AND m.SECURITYNAME = q.SECURITYNAME",
                    s.args);
    }
};

TEST_F(DayBook, RowsByStatusExchangeContractAndBoxes) {
    struct Case {
        const char* exchange;
        const char* contract;
        bool bfcf, own;
        const char* focmid;
        const char* rows;
    };
    // Trade 6 has no exchange and trade 7 is on SLB, yet both are expected under NSE. The own box
    // adds trade 4 to the others and does not narrow the book to it. An empty contract means no
    // contract filter.
    const Case cases[] = {
        {"NSE", "", false, false, "OWN", "3,7"},          // CL never, BF/CF and the own member's trade left out, other days too
        {"NSE", "", true, false, "OWN", "2,3,6,7"},       // BF/CF ticked
        {"NSE", "", false, true, "OWN", "3,4,7"},         // the own clearing member's trades
        {"NSE", "", false, false, "", "3,4,7"},           // no clearing member set: nobody is left out
        {"NSE", "FUTSTKINFY", true, false, "OWN", "2,3"}, // the contract exactly
        {"NSE", "futstkinfy", true, false, "OWN", ""},
        {"BSE", "", true, true, "OWN", "5"},              // the BSE segments' trades only, and never in the NSE book
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + "/" + c.contract + "/" + std::to_string(c.bfcf) + std::to_string(c.own) + c.focmid);
        // The own clearing member comes from PARA and not from the filter, so it is set before
        // each statement runs.
        sql("UPDATE " + t("PARA") + " SET FOCMID = ?", {text(c.focmid)});
        reports::DayBookFilter f{c.exchange, querytest::kDate, c.contract, c.bfcf, c.own};
        EXPECT_EQ(slnos(f).value(0), c.rows);
    }

    // Sets the clearing member explicitly, so the checks below do not lean on the last case of the
    // table.
    sql("UPDATE " + t("PARA") + " SET FOCMID = 'OWN'");
    const report::Data nse = run(reports::DayBookQuery({"NSE", querytest::kDate, {}, true, false}));
    // The cells below are read by row index: 0 to 3 are trades 2, 3, 6 and 7, as in the second
    // case above.
    ASSERT_EQ(nse.rows.size(), 4);
    // Trade 2: a sale of 5 at 90; trade 3: a buy of 10 at 100.
    EXPECT_EQ(cell(nse, 0, "EXCHANGE") + "|" + cell(nse, 0, "TRADEDATE") + "|" + cell(nse, 0, "PAR_NAME"), "NSE|17-12-2026|Client B");
    // The sign of the quantity picks the side, and both the sale quantity and its value are shown
    // positive: 5 * 90 = 450. The brokerage of 1.5 stays in its own column and does not change the
    // rate.
    EXPECT_EQ(cell(nse, 0, "BUYQTY") + "|" + cell(nse, 0, "BUYVALUE") + "|" + cell(nse, 0, "SALEQTY") + "|" + cell(nse, 0, "SALEVALUE") +
                  "|" + cell(nse, 0, "MKTRATE") + "|" + cell(nse, 0, "TRN_BROK"),
              "0|0|5|450|90|1.5");
    EXPECT_EQ(cell(nse, 1, "BUYQTY") + "|" + cell(nse, 1, "BUYVALUE") + "|" + cell(nse, 1, "SALEQTY") + "|" + cell(nse, 1, "SALEVALUE"),
              "10|1000|0|0");
    EXPECT_EQ(cell(nse, 3, "BUYQTY") + "|" + cell(nse, 3, "SALEQTY"), "0|0") << "a quantity of zero counts on neither side";
    // Fixes the names and order of the first twelve fields; letter case and further fields are
    // left open.
    EXPECT_EQ(nse.fields.mid(0, 12).join(",").toUpper(),
              "EXCHANGE,TRADEDATE,CLIENTCODE,PAR_NAME,SECURITYNAME,BUYQTY,BUYVALUE,MKTRATE,TRN_BROK,SALEQTY,SALEVALUE,TRADESTATUS");
    // Comparing the whole list also proves that there is exactly one row. Trade 5 was stored under
    // BFO, but the column shows the book's exchange, BSE.
    const report::Data bse = run(reports::DayBookQuery({"BSE", querytest::kDate, {}, false, false}));
    EXPECT_EQ(cells(bse, "EXCHANGE"), QStringList{"BSE"});
}

TEST_F(DayBook, WindowExportsReportTxtAndRefusesABadDate) {
    QTemporaryDir home;
    // Points the program's home at a temporary folder, where report.txt is looked for after the
    // export.
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    ui::Recorder boxes;
    DayBookfrm w;
    w.show();
    w.activateWindow();
    // Key clicks reach a window's shortcuts only while it is active, so F7 has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->currentText(), "NSE");
    // Six digits without separators are accepted as a date, here 17-12-2026.
    w.findChild<QLineEdit*>("Text2")->setText("171226");
    // Client B's trades in the NSE book are BF and CF, so the name can appear below only with
    // those statuses included.
    w.findChild<QCheckBox*>("Check1")->setChecked(true);
    QTest::keyClick(&w, Qt::Key_F7);
    ASSERT_EQ(boxes.texts(), QStringList{"Report Exported Successfully"});
    const QString txt = files::readAnsiText(QDir(home.path()).filePath("report.txt"));
    EXPECT_TRUE(txt.contains("Client B")) << txt.toStdString();
    EXPECT_TRUE(txt.contains("450.00"));
    EXPECT_FALSE(txt.contains("OWN"));

    // Full Screen only toggles its check mark.
    QAction* full = w.findChild<QAction*>("m_full");
    ASSERT_TRUE(full);
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(full->isChecked());

    // Both traces of the first export are removed, so the single message and the missing file can
    // only be the second run's doing.
    boxes.clear();
    QFile::remove(QDir(home.path()).filePath("report.txt"));
    w.findChild<QLineEdit*>("Text2")->setText("31-02-2026");
    QTest::keyClick(&w, Qt::Key_F7);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], "Invalid Date");
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("report.txt")));
    // The variable belongs to the whole process, while the folder it names is deleted when home
    // goes out of scope.
    qunsetenv("VELMORA_HOME");
}

}  // namespace
