// The pledge and pay-out shortage sheet into MF_PAYOUT_TEMP. The workbooks in the fixtures hold a
// "Pledge" sheet (headings ISIN, SCRIP, QTY, NOTE) and a second sheet that is not read:
// mf_payout.xls has a number in the scrip column, a 3-decimal quantity, empty cells and a quantity
// typed as text; mf_payout_bad.xls a good row and the quantity "abc".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/refusal.h"
#include "holdings/collateral/collateral_fixture.h"
#include "holdings/depository/sheet_import.h"

namespace {

class SheetImport : public collateraltest::CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        depository::ensurePayoutTable();
        sql("DELETE FROM " + t("MF_PAYOUT_TEMP"));
        sql("INSERT INTO " + t("MF_PAYOUT_TEMP") + " VALUES ('INE000Z01001', 'OLDMF', 5, 'MF'), ('INE000Z01002', 'OLDPAY', 6, 'PAYOUT')");
    }
    static QString fixture(const char* name) { return QStringLiteral(DEPOSITORY_FIXTURES "/") + QLatin1String(name); }
    static QStringList stored() {
        return rows("SELECT TYPE, ISIN, SCRIP, QTY FROM " + t("MF_PAYOUT_TEMP") + " ORDER BY TYPE, SCRIP");
    }
};

TEST_F(SheetImport, TheFirstSheetReplacesItsTypeOnly) {
    for (int run = 0; run < 2; ++run) EXPECT_EQ(depository::excelimport(fixture("mf_payout.xls"), "PAYOUT"), 4);
    EXPECT_EQ(stored(), QStringList({"MF|INE000Z01001|OLDMF|5.00", "PAYOUT|INE000A01012|12345|10.13", "PAYOUT|INE000A01011|ALPHA|100.00",
                                     "PAYOUT|INE000A01014|DELTA|250.00", "PAYOUT|<null>|GAMMA|<null>"}));
}

TEST_F(SheetImport, ABadQuantityOrANewerWorkbookChangesNothing) {
    const QStringList before = stored();
    try {
        depository::excelimport(fixture("mf_payout_bad.xls"), "MF");
        ADD_FAILURE() << "refused";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), "Row 3: quantity \"abc\" is not a number");
    }
    const QString xlsx = QDir(folder()).filePath("sheet.xlsx");
    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'));
    f.close();
    try {
        depository::excelimport(xlsx, "MF");
        ADD_FAILURE() << "refused";
    } catch (const common::Refusal& r) {
        EXPECT_EQ(r.text(), "Only Excel 97-2003 workbooks (.xls) can be read");
    }
    EXPECT_EQ(stored(), before);
}

}  // namespace
