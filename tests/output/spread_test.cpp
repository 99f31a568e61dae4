/*
 * Fills a table widget from a database query and exports it to xlsx, checking the title rows, the
 * column header, the typed cells and the exported values. The suite stores the company and office
 * details once; both tests then use the same two-row query, one of them with its rows filtered
 * away.
 */
#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTemporaryDir>

#include "common/output/spread.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "output_suite.h"
#include "xlsx_reader.h"

namespace {

class Spread : public SessionSuite {
protected:
    static void SetUpTestSuite() {
        SessionSuite::SetUpTestSuite();
        common::session().CompanyName = "Sample Broking Ltd";
        // ADD3 is null so that the address line shows an empty place between its commas,
        // "Fort,Mumbai,,400001".
        db::execute(db(), QStringLiteral("UPDATE %1.PARA SET ADD1 = 'Fort', ADD2 = 'Mumbai', ADD3 = NULL, ADD4 = '400001'").arg(owner()));
        db::execute(db(), QStringLiteral("UPDATE %1.PARAMETERS SET COMP_OFF_NAME = 'R Iyer', COMP_OFF_CONT_NO = '022-1234', "
                                         "COMP_OFF_EMAIL = 'comp@broker.test'").arg(owner()));
    }
    // The casts in the first row fix the column types that decide format and alignment. ORDER BY 1
    // stands last so that the empty-query test can swap it for WHERE false.
    static constexpr const char* kSql =
        "SELECT * FROM (VALUES ('C001'::varchar, NULL::varchar, 12.5::numeric, DATE '2024-04-05', 3::integer),"
        " ('C002', 'Two', 1234.567, DATE '2024-04-06', 4)) AS t(CODE, NAME, AMOUNT, TRDATE, LOTS) ORDER BY 1";
};

TEST_F(Spread, TitleHeaderAndTypedColumns) {
    QTableWidget grid;
    db::Query q(db(), kSql);
    common::FillSpreadFromRecordset(q, &grid);
    ASSERT_EQ(grid.columnCount(), 6);  // five fields and the row-number column
    // Five title rows, the header, a blank row and two data rows.
    ASSERT_EQ(grid.rowCount(), 9);
    EXPECT_EQ(grid.item(0, 1)->text(), "Sample Broking Ltd");
    EXPECT_EQ(grid.item(1, 1)->text(), "Fort,Mumbai,,400001");
    EXPECT_EQ(grid.item(2, 1)->text(), "Comp.Off.Name - R Iyer");
    EXPECT_EQ(grid.item(3, 1)->text(), "Comp.Off.No. - 022-1234");
    EXPECT_EQ(grid.item(4, 1)->text(), "Comp.Off.Email - comp@broker.test");
    EXPECT_EQ(grid.columnSpan(0, 1), 5);
    EXPECT_EQ(grid.item(5, 3)->text(), "AMOUNT");
    EXPECT_EQ(grid.item(6, 1), nullptr);  // the blank row before the data

    EXPECT_EQ(grid.item(7, 1)->text(), "C001");
    EXPECT_EQ(grid.item(7, 2)->text(), "");  // a null keeps its column
    EXPECT_EQ(grid.item(7, 3)->text(), "12.50");
    EXPECT_EQ(grid.item(7, 4)->text(), "05-04-2024");
    EXPECT_EQ(grid.item(7, 5)->text(), "3");  // 32-bit numbers stay as they are, left
    EXPECT_TRUE(grid.item(7, 3)->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(grid.item(7, 5)->textAlignment() & Qt::AlignLeft);
    EXPECT_EQ(grid.item(8, 3)->text(), "1234.57");

    QTemporaryDir dir;
    const QString path = dir.filePath("turnover.xlsx");
    common::ExportSpreadToExcel(&grid, path);
    const QMap<QString, QString> cells = readXlsxCells(path);
    // The export drops the row-number column and writes the full values: grid cell (7, 3), shown
    // as 12.50, becomes C8 with 12.5, and 1234.567 isn't cut to the 1234.57 on screen.
    EXPECT_EQ(cells.value("A1"), "Sample Broking Ltd");
    EXPECT_EQ(cells.value("C6"), "AMOUNT");
    EXPECT_EQ(cells.value("A8"), "C001");
    EXPECT_EQ(cells.value("C8"), "12.5");
    EXPECT_EQ(cells.value("D8"), "45387");  // 05-04-2024 as an Excel date
    EXPECT_EQ(cells.value("C9"), "1234.567");
}

TEST_F(Spread, AnEmptyQueryLeavesTheTitleAndHeaderRows) {
    QTableWidget grid;
    db::Query q(db(), QString(kSql).replace("ORDER BY 1", "WHERE false"));
    common::FillSpreadFromRecordset(q, &grid);
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.item(5, 1)->text(), "CODE");
}

}  // namespace
