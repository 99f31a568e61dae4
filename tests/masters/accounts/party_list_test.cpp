// The client master printing list: its rows, and the text export against a golden file.

#include <QFile>
#include <QTemporaryDir>

#include "accounts_fixture.h"
#include "masters/accounts/party_list.h"
#include "masters/accounts/partylist.h"
#include "platform/ui/messages.h"

namespace accountstest {
namespace {

// Seeds three clients, one of them with brokerage slabs, and checks the client list twice: as
// prepared report rows and as the text file a window exports. The fixture points VELMORA_HOME at a
// temporary directory, so the export lands there and can be compared with the golden file. The
// export test then takes the slab table away to see how the window behaves when its list cannot be
// built.
class PartyList : public AccountsDb {
protected:
    void SetUp() override {
        AccountsDb::SetUp();
        ASSERT_TRUE(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toUtf8());
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, PHNOS) VALUES "
            "('A001', 'ANIL TRADERS', '12 MG ROAD ', 'FORT ', 'MUMBAI ', '400001', '022-2200'), "
            "('B002', 'BINA SHAH', '3 PARK ST', NULL, NULL, NULL, NULL), "
            "('C003', 'CHETAN & CO', 'PLOT 7 ', 'SECTOR 4', NULL, NULL, '98200')");
        // Slabs go to B002 alone and out of order, so the sorting by kind and the clients without
        // slabs both show in the result.
        for (const auto& s : {QStringList{"B002", "NN", "0.05", "25"}, {"B002", "SD", "0.015", "0"}, {"B002", "DL", "0.5", "12.5"}})
            sql("INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_BROKTYPE, FIXEDBROK, FIXMIN) VALUES (?, ?, CAST(? AS numeric), "
                "CAST(? AS numeric))",
                {s[0], s[1], s[2], s[3]});
    }
    // The variable must not outlive the test, since the directory it names is removed with the
    // fixture.
    void TearDown() override { qunsetenv("VELMORA_HOME"); }
    QTemporaryDir home_;
};

TEST_F(PartyList, RowsGiveOneLinePerSlabAndNotDefWithoutOne) {
    const common::PreparedReport p = common::PrepareReport(accounts::clientListRequest());
    EXPECT_EQ(p.data.fields, QStringList({"PAR_CODE", "PAR_NAME", "ADDRESS", "PHNOS", "BTYPE1", "FIXBROK", "FMIN"}));
    QStringList lines;
    for (const QVariantList& r : p.data.rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        lines << cells.join('|');
    }
    // Null address parts and a null phone read as empty text without spoiling the rest of the
    // line. Rates keep the decimals the database returns, so 0.5 reads 0.500000000 and 25 reads
    // 25.0000.
    EXPECT_EQ(lines, QStringList({"A001|ANIL TRADERS|12 MG ROAD FORT MUMBAI 400001|022-2200|Not Def|0|0",
                                  "B002|BINA SHAH|3 PARK ST||DL|0.500000000|12.5000", "B002|BINA SHAH|3 PARK ST||NN|0.050000000|25.0000",
                                  "B002|BINA SHAH|3 PARK ST||SD|0.015000000|0.0000", "C003|CHETAN & CO|PLOT 7 SECTOR 4|98200|Not Def|0|0"}));
    EXPECT_EQ(p.def.paperMm, QSizeF(240, 300));
}

TEST_F(PartyList, ExportWritesTheGoldenReportTextAndNeedsAShownReport) {
    ui::Recorder rec;
    {
        partylist w;  // shows at opening
        EXPECT_TRUE(w.Export());
        EXPECT_TRUE(w.Export());  // the second export replaces the first
    }
    EXPECT_EQ(rec.texts(), QStringList({"Report Exported Succesfully", "Report Exported Succesfully"}));
    QFile written(home_.filePath("report.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(ACCOUNTS_GOLDEN "/report.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Both files are read without text mode, so line endings count too.
    EXPECT_EQ(written.readAll().toStdString(), golden.readAll().toStdString());

    // A Show that fails leaves no report to export.
    sql("ALTER TABLE " + t("FOBROKSLAB") + " RENAME TO FOBROKSLAB_AWAY");
    rec.clear();
    // Removes the file of the first half; otherwise the last check would find it.
    QFile::remove(home_.filePath("report.txt"));
    {
        partylist w;
        EXPECT_FALSE(w.Export());
        EXPECT_FALSE(w.DosPrint());
    }
    // Renamed back before the ASSERT below, which may leave the test early, so that later tests
    // find the table.
    sql("ALTER TABLE " + owner() + ".FOBROKSLAB_AWAY RENAME TO FOBROKSLAB");
    // One message from the failed opening, then one each from Export and DosPrint.
    ASSERT_EQ(rec.texts().size(), 3);
    EXPECT_EQ(rec.texts().at(1), "There is no report to print or export: Show the list first.");
    EXPECT_FALSE(QFile::exists(home_.filePath("report.txt")));
}

}  // namespace
}  // namespace accountstest
