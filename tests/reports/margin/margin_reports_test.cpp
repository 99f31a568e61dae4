/*
 * Checks the margin SQL and the windows that show it against a test database, with figures small
 * enough to work out by hand. Where a SQL builder is called directly, its rows are compared first,
 * and then the window is driven through its named controls while a Recorder takes its messages.
 * The client margin detail is checked through its window alone. The tests share one schema, whose
 * tables are emptied before each test, and the session's connection and user, which are set once
 * for the suite.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "common/session.h"
#include "common/window/grid.h"
#include "platform/db/db.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/ui/messages.h"
#include "reports/margin/Margin_Frm.h"
#include "reports/margin/clmargdet.h"
#include "reports/margin/commarg.h"
#include "reports/margin/margin_reports.h"
#include "support/db_fixture.h"

using namespace reports::margin;

namespace {

const QDate kDay(2026, 12, 16), kPrev(2026, 12, 15);

class MarginReports : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        // The SQL builders are handed the schema, but the windows are built without one or a
        // connection, so the session must hold both before a window is made.
        common::session().Con1 = db();
        common::session().user = owner();
        // The trade rows below need MULTIPLIER; IF NOT EXISTS lets the suite run again on a schema
        // that already has it.
        db::execute(db(), "ALTER TABLE " + t("SLBTRNMAST") + " ADD COLUMN IF NOT EXISTS MULTIPLIER numeric(14,4)");
    }
    void SetUp() override {
        for (const char* table : {"FOMARGIN", "PARTYMST", "SLBTRNMAST", "CODAILYPRICE", "DLYMGN", "SYMBOLMARGIN"}) sql("DELETE FROM " + t(table));
    }
    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& s, const QVariantList& a = {}) { db::execute(db(), s, a); }
    static void margin(const QDate& d, const char* client, const char* exchange, const char* type, const char* span, const char* mtm,
                       const char* extreme = "0", const char* deposit = "0", const char* init = "0") {
        sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, EXCHANGE, FILETYPE, MARGIN, MTMVALUE, EXTREM_LOSS, DEPOSITMARGIN, INITMARGIN) "
            "VALUES (?, ?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?::numeric)",
            {d, client, exchange, type, span, mtm, extreme, deposit, init});
    }
};

TEST_F(MarginReports, MarginDetailShowsShortfallAndExportsTheGrid) {
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES ('A', 'Client A')");
    // In the NFO rows the MTM column is MTM plus extreme loss, 10 + 5 = 15, and the shortfall is
    // initial less deposit, 100 - 80 = 20.
    margin(kDay, "A", "NFO", "MG13", "100", "10", "5", "80", "100");   // short by 20
    margin(kDay, "B", "NFO", "MG13", "1", "1", "0", "100", "100");     // no client row; deposit = initial
    // 100 - 150 is negative, and the shortfall is expected as 0 rather than -50.
    margin(kPrev, "A", "NFO", "MG13", "1", "1", "0", "150", "100");    // deposit above
    margin(kDay, "A", "NFO", "RS13", "9", "9");                        // never listed
    margin(kDay, "C", "MFO", "MG13", "1", "10", "5");                  // MFO: MTM without extreme loss
    struct Case {
        const char* exchange;
        QStringList rows;
    };
    const QList<Case> cases{
        {"NFO",
         {"15-12-2026|A|Client A|1.00|1.00|150.00|100.00|0|0|0|0.00", "16-12-2026|A|Client A|100.00|15.00|80.00|100.00|0|0|0|20.00",
          "16-12-2026|B||1.00|1.00|100.00|100.00|0|0|0|0.00"}},
        {"MFO", {"16-12-2026|C||1.00|10.00|0.00|0.00|0|0|0|0.00"}},
    };
    for (const Case& c : cases) {
        const common::SqlStatement s = marginDetailSql(owner(), c.exchange, kPrev, kDay, {});
        db::Query q(db(), s.sql, s.args);
        QStringList got;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 11; ++i) row << q.text(i);
            got << row.join('|');
        }
        EXPECT_EQ(got, c.rows) << c.exchange;
    }

    QTemporaryDir home;
    // Must be set before Command8 is clicked, as the export is written to this folder.
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    ui::Recorder rec;
    Margin_Frm w;
    w.findChild<QLineEdit*>("Text1")->setText("15-12-2026");
    w.findChild<QLineEdit*>("Text2")->setText("16-12-2026");
    w.findChild<QLineEdit*>("Text3")->setText("A");
    w.findChild<QPushButton*>("Command5")->click();
    // B is left out by the code in Text3; A has one MG13 row on each of the two days.
    EXPECT_EQ(w.findChild<QTableWidget*>("Grid1")->rowCount(), 2);
    w.findChild<QPushButton*>("Command8")->click();
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("File Successfully Exported : "));
    // size() is 0 for a missing file, so this checks both that it exists and that it has content.
    EXPECT_TRUE(QFileInfo(home.filePath("Margin_Detail.xls")).size() > 0);
}

TEST_F(MarginReports, ComparativeMarginAddsTheDaysAdditionalMargin) {
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, GROUPCLIENT) VALUES ('A', 'Client A', 'G1'), ('B', 'Client B', NULL)");
    margin(kDay, "A", "NCDEX", "MG13", "100", "20");
    margin(kDay, "A", "NFO", "MG13", "999", "0");    // other exchange: left out
    margin(kPrev, "B", "NCDEX", "MG13", "50", "0");  // only on the previous date
    margin(kDay, "Z", "NCDEX", "MG13", "7", "0");    // no client row: left out
    // A is long 10 x 5 at 200 on the day: 10000 exposure; 2% pre-expiry, 3% long.
    sql("INSERT INTO " + t("SLBTRNMAST") + " (CLIENTCODE, SYMBOL, EXPIRYDATE, SECURITYNAME, TRADE_DATE, TRADESTATUS, TRN_QTY, MULTIPLIER, EXCHANGE) "
        "VALUES ('A', 'GOLD', '2026-12-31', 'GOLDDEC', ?, '11', 10, 5, 'NCDEX'), ('A', 'GOLD', '2026-12-31', 'GOLDDEC', ?, 'CF', 99, 5, 'NCDEX')",
        {kDay, kDay});
    sql("INSERT INTO " + t("CODAILYPRICE") + " (WDATE, CONTNAME, CLOSPRICE) VALUES (?, 'GOLDDEC', 200)", {kDay});
    // A is long, so the 3 is added to the 2 and the 4 is not used: 5% of 10000 is 500, and 100 +
    // 20 + 500 = 620. The CF trade of 99 must stay out, or the exposure would be far higher.
    sql("INSERT INTO " + t("DLYMGN") + " (MDATE, SYMBOL, EXPIRYDATE, PREEXP, ADDMARGL, ADDMARGS) VALUES (?, 'GOLD', '2026-12-31', 2, 3, 4)", {kDay});
    const common::SqlStatement s = comparativeMarginSql(owner(), kDay, kPrev);
    // concat_ws skips NULLs, so a missing amount would shorten the row; the zeros must be real. B
    // has no group and is listed under its own code, and its difference is 0 - 50.
    EXPECT_EQ(rows("SELECT concat_ws('|', GROUPCLIENT, CODE, NAME, TMARGIN, PMARGIN, DIFF) FROM (" + s.sql + ") r ORDER BY CODE", s.args),
              (QStringList{"G1|A|Client A|620.00|0.00|620.00", "B|B|Client B|0.00|50.00|-50.00"}));

    ui::Recorder rec;
    commarg w;
    // Nothing is typed: the window opens with the two dates that have margins stored.
    EXPECT_EQ(w.findChild<QLineEdit*>("Text1")->text(), "16-12-2026");
    EXPECT_EQ(w.findChild<QLineEdit*>("Text3")->text(), "15-12-2026");
    w.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(w.viewer()->pageCount(), 1);
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(MarginReports, ClientMarginDetailListsTheLargestFirst) {
    sql("INSERT INTO " + t("SYMBOLMARGIN") + " (CLIENTCD, SYMBOL, MTMVALUE) VALUES ('A', 'X', 500), ('B', 'X', 700), ('B', 'X', 500), ('C', 'Y', 9)");
    ui::Recorder rec;
    clmargdet w(nullptr, "X");
    w.fill();
    auto* grid = w.findChild<QTableWidget*>("FGrid1");
    // Amounts are summed per client within the symbol: B's 700 + 500 = 1200 comes before A's 500,
    // and C is out, having only Y.
    EXPECT_EQ(kit::cell(grid, 0, 0) + " " + kit::cell(grid, 0, 2) + " " + kit::cell(grid, 1, 0), "B 1200.00 A");
    w.findChild<QLineEdit*>("txtSymbol")->setText("NONE");
    w.findChild<QPushButton*>("cmdShow")->click();
    EXPECT_EQ(rec.texts(), QStringList{"Margin Not Calculated !, First Calculate Date !"});
}

}  // namespace
