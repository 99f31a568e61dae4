// The value-at-risk file and the valid margin scrips list into the scrip master's percentages.
#include <gtest/gtest.h>

#include <QDir>

#include "collateral_fixture.h"
#include "common/refusal.h"
#include "holdings/collateral/var_import.h"
#include "platform/files/text_files.h"

namespace {

using collateral::VarBasis;

// A1 and A2 share a symbol and an ISIN and differ in series alone, which is what separates the
// ISIN basis, the symbol basis and the merge. The other three scrips have an ISIN of their own.
class VarImport : public collateraltest::CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        // The tables have to exist before the two deletes below can run.
        collateral::ensureVarTables();
        sql("DELETE FROM " + t("VARDATE"));
        sql("DELETE FROM " + t("VARSCRIP"));
        scrip("A1", "Alpha EQ", "ALPHA", "EQ", "INE000000001");
        scrip("A2", "Alpha BE", "ALPHA", "BE", "INE000000001");
        scrip("B1", "Beta", "BETA", "EQ", "INE000000002");
        scrip("C1", "Gamma", "GAMMA", "EQ", "INE000000003");
        scrip("D1", "Delta", "DELTA", "EQ", "INE000000004");
    }
    QString varFile() {
        // The last field is the margin, and the stored variance is 100 less that figure: 22.5
        // gives 77.50. BETA's "x" is no number and counts as 0, giving 100.00. GAMMA's record type
        // 30 and DELTA's series N1 are passed over, so C1 and D1 end at 0.
        return write("var.csv", {"10,16-12-2026,header",
                                 "20,ALPHA,EQ,INE000000001,a,b,c,d,e,22.5",
                                 "20,ALPHA,BE,INE000000001,a,b,c,d,e,30",
                                 "20,BETA,EQ,INE000000002,a,b,c,d,e,x",
                                 "30,GAMMA,EQ,INE000000003,a,b,c,d,e,50",
                                 "20,DELTA,N1,INE000000004,a,b,c,d,e,10",
                                 ""});
    }
    static QStringList variances() {
        return rows("SELECT SH_CODE, VARIANCE FROM " + t("SHAREMST") + " ORDER BY SH_CODE");
    }
};

TEST_F(VarImport, EachBasisSetsItsRowsAndTheLaterLineWins) {
    const QString path = varFile();
    const struct {
        VarBasis basis;
        bool merge;
        bool list;
        QStringList expected;
    } cases[] = {
        // ISIN: both rows of the ISIN, the BE line (later) wins; unlisted or unmentioned scrips 0.
        {VarBasis::Isin, true, false, {"A1|70.00", "A2|70.00", "B1|100.00", "C1|0.00", "D1|0.00"}},
        {VarBasis::Isin, true, true, {"A1|0.00", "A2|0.00", "B1|100.00", "C1|0.00", "D1|0.00"}},
        // Symbol and series; under the merge the BE record sets the EQ row.
        {VarBasis::NseSymbol, false, false, {"A1|77.50", "A2|70.00", "B1|100.00", "C1|0.00", "D1|0.00"}},
        {VarBasis::NseSymbol, true, false, {"A1|70.00", "A2|0.00", "B1|100.00", "C1|0.00", "D1|0.00"}},
    };
    for (const auto& c : cases) {
        // A starting value of 55 appears in no expected list, so a 0.00 proves that the import
        // reset the row and did not merely leave it alone.
        sql("UPDATE " + t("SHAREMST") + " SET VARIANCE = 55");
        sql("DELETE FROM " + t("VARSCRIP"));
        if (c.list) sql("INSERT INTO " + t("VARSCRIP") + " (SLNO, SYMBOL, SCRIPNAME) VALUES (1, 'BETA', 'Beta')");
        // The count is of the lines taken (two ALPHA, one BETA), not of the rows changed: it stays
        // 3 even when the list admits BETA alone.
        EXPECT_EQ(collateral::importVarFile(path, c.basis, c.merge), 3);
        EXPECT_EQ(variances(), c.expected);
    }
    // Four imports of one date: one VARDATE row.
    EXPECT_EQ(rows("SELECT VARDATE FROM " + t("VARDATE")), QStringList({"2026-12-16"}));
}

TEST_F(VarImport, AShortLineRefusesTheFileAndLeavesEveryVariance) {
    sql("UPDATE " + t("SHAREMST") + " SET VARIANCE = 55");
    const QString path = write("short.csv", {"10,16-12-2026", "20,ALPHA,EQ,INE000000001,a,b,c,d,e,22.5", "", "20,BETA,EQ,INE"});
    try {
        collateral::importVarFile(path, VarBasis::Isin, true);
        FAIL() << "refused";
    } catch (const common::Refusal& r) {
        EXPECT_TRUE(r.text().contains("line 4")) << r.text().toStdString();
    }
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SHAREMST") + " WHERE VARIANCE = 55").toInt(), 5);
    // The header's date is not kept either when a later line is refused.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("VARDATE")).toInt(), 0);
}

TEST_F(VarImport, ListReplacesTheLastOneWholeOrNotAtAll) {
    // The heading line is not counted, and the apostrophe in the name has to survive the insert.
    EXPECT_EQ(collateral::importVarScrips(write("l1.csv", {"Sr,Symbol,Name", "1,ALPHA,Alpha's Ltd", "2,BETA,Beta"})), 2);
    EXPECT_EQ(collateral::importVarScrips(write("l2.csv", {"Sr,Symbol,Name", "7,GAMMA,Gamma"})), 1);
    EXPECT_THROW(collateral::importVarScrips(write("l3.csv", {"1,DELTA,Delta", "2,SYMBOLTOOLONG,Name"})), common::Refusal);
    // The second file's row is still there after the third was refused, so a failed import must
    // not leave the list emptied. SLNO 7 comes from the file; rows are not renumbered.
    EXPECT_EQ(rows("SELECT SLNO, SYMBOL, SCRIPNAME FROM " + t("VARSCRIP")), QStringList({"7|GAMMA|Gamma"}));
}

}  // namespace
