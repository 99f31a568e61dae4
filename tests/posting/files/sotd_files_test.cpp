// The SLB obligation file, its mapping (PAN first) and the tally beside the trade book and the
// margin file, with its Excel export.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "posting/files/sotd_files.h"

using namespace posting;
using filestest::kDay;

namespace {

class SotdFiles : public filestest::FilesSuite {
protected:
    void SetUp() override {
        FilesSuite::SetUp();
        party("P1", "SHORT1", "PAN1", "Client One");
        party("P2", "ABCDE1234F", {}, "Client Two");
        party("P3", "X3", "ABCDE1234F", "Client Three");
        party("T1", "TWINS");
        party("T2", "TWINS");
    }
    SotdOutcome run(const QString& path, bool answer = true) {
        return importSotd(ctx(), SotdRequest{kDay, path, [=](const QString&) { return answer; }});
    }
    static QStringList tally() {
        QStringList out;
        for (const QStringList& r : tallyRows(ctx(), kDay)) out << r.join('|');
        return out;
    }
};

TEST_F(SotdFiles, TheFileIsStoredAndMappedPanFirstWithAmbiguousIdsListed) {
    const SotdOutcome done = run(file("SOTD_16122026.csv"));
    EXPECT_EQ(done.lines, 6);
    EXPECT_EQ(done.rows, 5);
    // ABCDE1234F is P3's PAN before it is P2's short name.
    EXPECT_EQ(count("SOTD_POSITION", "CLIENTCODE = 'P3'"), 2);
    EXPECT_EQ(count("SOTD_POSITION", "CLIENTCODE = 'P1'"), 1);
    EXPECT_EQ(count("SOTD_POSITION", "coalesce(CLIENTCODE, '') = ''"), 2);
    ASSERT_EQ(done.missing.size(), 1);
    EXPECT_EQ(done.missing[0].code + ": " + done.missing[0].reason, "TWINS: short name of several clients");
    EXPECT_EQ(value("SELECT EXP_DATE FROM " + t("SOTD_POSITION") + " WHERE TRDNO = 'T4'").toDate(), QDate(2026, 12, 28));

    // A second import asks first: No keeps the rows, Yes replaces them; a bad line changes nothing.
    EXPECT_TRUE(run(file("SOTD_16122026.csv", [](QString s) { return s.section("\r\n", 0, 1) + "\r\n"; }), false).message.isEmpty());
    EXPECT_EQ(count("SOTD_POSITION"), 5);
    EXPECT_TRUE(refusal([&] { run(file("SOTD_16122026.csv", [](QString s) { return s.replace(",50,SHORT1", ",5O,SHORT1"); })); })
                    .startsWith("Line 4, field 10 (quantity)"));
    EXPECT_EQ(count("SOTD_POSITION"), 5);
    EXPECT_EQ(run(file("SOTD_16122026.csv", [](QString s) { return s.section("\r\n", 0, 1) + "\r\n"; })).rows, 1);
    EXPECT_EQ(count("SOTD_POSITION"), 1);
}

TEST_F(SotdFiles, TheTallyGroupsTheThreeSourcesAndListsEveryGroupWithAQuantity) {
    run(file("SOTD_16122026.csv"));
    // Trade book: P1 holds 50 TCS open to the return date, P2 a position that nets to zero.
    auto trade = [&](const char* client, int qty, const char* symbol, const char* settno) {
        sql("INSERT INTO " + t("SLBTRNMAST") + " (CLIENTCODE, TRN_QTY, SYMBOL, TRADE_DATE, EXPIRYDATE, REVSETTNO) "
            "VALUES (?, ?, ?, ?, '2026-12-28', ?)",
            {client, qty, symbol, kDay.addDays(-3), settno});
    };
    trade("P1", -30, "TCS", "2026001");
    trade("P1", -30, "TCS", "2026001");
    trade("P1", 10, "TCS", "2026001");
    trade("P2", 40, "WIPRO", "2026001");
    trade("P2", -40, "WIPRO", "2026001");
    trade("CNSE", 99, "TCS", "2026001");
    // Margin file: P1 under the pro code PSLBM is listed under the file's member code.
    sql("INSERT INTO " + t("SLB_MG02") + " (MARGIN_DATE, RECORD_TYPE, ORGCLIENTCODE, CLIENTCD, SYMBOL, SETT_TYPE, SETTNO, "
        "EXPIRYDATE, BUY_QTY, SELL_QTY) VALUES (?, '10', 'MEMB1', 'PSLBM', 'INFY', 'P', '2026001', '2026-12-28', 0, 15), "
        "(?, '10', 'SHORT1', 'P1', 'TCS', 'L', '2026001', '2026-12-28', 0, 50)",
        {kDay, kDay});
    EXPECT_EQ(tally(), (QStringList{
                           "MEMB1||B|2026001|28-12-2026|INFY|0|0|0|15",
                           "P1|Client One|S|2026001|28-12-2026|TCS|50|50|0|50",
                           "P3|Client Three|B|2026001|28-12-2026|INFY|0|0|0|0",
                       }));
    EXPECT_EQ(tallyHeadings().join(','), "Code,Name,BuySell,Settno,Delv Date,Symbol,RQTY,EXQTY,DIFF,QTYFROMMG02");
}

TEST_F(SotdFiles, TheExportIsNamedByTheTallysDate) {
    const QString path = exportTally(kDay, {{"P1", "Client One", "S", "2026001", "28-12-2026", "TCS", "50", "50", "0", "50"}});
    EXPECT_EQ(path, QDir(folder()).filePath("16-12-2026_SLBM_OBL_TALLY_Report.xlsx"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(refusal([] { exportTally(QDate(), {}); }).isEmpty());
}

}  // namespace
