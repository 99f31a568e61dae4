// The depository credits: the mapping steps and their duplicates, the listing, the save against
// rows transferred meanwhile, the workbook, and the transfer into the deposit ledger.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <zip.h>

#include "collateral_fixture.h"
#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/window/grid.h"
#include "holdings/collateral/DPMTrf.h"
#include "holdings/collateral/FltEdit.h"
#include "holdings/collateral/credits.h"
#include "output/xlsx_reader.h"
#include "platform/ui/messages.h"

namespace {

class Credits : public collateraltest::CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        sql("DELETE FROM " + t("SUBCLIENTFO"));
    }
    // One waiting transaction of the beneficiary account BEN00001.
    static QString trx(const QString& dpId, const QString& dpClient, const QString& isin, int credit, const QString& settNo = "S1",
                       const QString& client = {}, const QString& scripCode = {}) {
        // CREDIT is set and DEBIT null, which makes the row a credit. The reference is built from
        // the ISIN, so ISIN1 gives REFISIN1, and isin is therefore bound twice. The returned ROWID
        // lets a test address this very row later.
        return value("INSERT INTO " + t("FONSDLTRX") +
                         " (CLIENTID, WDATE, ISIN, CREDIT, DEBIT, SETTNO, DPID, DPCLIENTID, NSDL_REFNO, CLIENTCODE, SCRIPCODE) "
                         "VALUES ('BEN00001', DATE '2026-12-16', ?, ?, NULL, ?, ?, ?, 'REF' || ?, ?, ?) RETURNING ROWID",
                     {isin, credit, settNo, dpId, dpClient, isin, db::bindValue(client), db::bindValue(scripCode)})
            .toString();
    }
    static QStringList codes() {
        // Ordering by ROWID lists the transactions as they were inserted, so a test can refer to
        // them by position.
        return rows("SELECT DPCLIENTID, CLIENTCODE, SCRIPCODE, SETTNO FROM " + t("FONSDLTRX") + " ORDER BY ROWID");
    }
};

TEST_F(Credits, MappingStepsFillOnlyEmptyCodesInTheirOrder) {
    // Account A1 is known to both SUBCLIENTFO and SUBCLIENT, A2 to both SUBCLIENT and PARTYMST,
    // and A3 to PARTYMST alone, so each result shows which source is asked first.
    sql("INSERT INTO " + t("SUBCLIENTFO") + " (CLIENTCD, DPCODE, DPACNO) VALUES ('FO1', 'DP1', 'A1')");
    sql("INSERT INTO " + t("SUBCLIENT") + " (CLIENTCD, DPCODE, DPACNO) VALUES ('SUB1', 'DP1', 'A1'), ('SUB2', 'DP1', 'A2')");
    party("PM3", "DP1", "A3");
    party("PM2", "DP1", "A2");
    // ISIN1 has an EQ and a BE scrip, ISIN2 a BE scrip and ISIN3 one with a blank series; EQ1
    // alone carries a group.
    scrip("EQ1", "Eq", "X", "EQ", "ISIN1", "T");
    scrip("BE1", "Be", "X", "BE", "ISIN1");
    scrip("BE2", "Be two", "Y", "BE", "ISIN2");
    scrip("NS3", "None", "Z", "", "ISIN3");
    trx("DP1", "A1", "ISIN1", 10, "BR123456");
    trx("DP1", "A2", "ISIN2", 20, "BR1234");
    trx("DP1", "A3", "ISIN3", 30);
    trx("DP1", "A4", "ISIN4", 40, "S4", "HAND", "HS");
    collateral::mapCredits();
    // A1 takes FO1 over SUB1 and EQ1 over BE1. As EQ1 is in group T, its settlement BR123456
    // becomes BO1234: BR turns into BO and four digits are kept. BE2 has no group, so A2 keeps
    // BR1234. The codes that A4 already had are left alone.
    EXPECT_EQ(codes(), QStringList({"A1|FO1|EQ1|BO1234", "A2|SUB2|BE2|BR1234", "A3|PM3|NS3|S1", "A4|HAND|HS|S4"}));
    // Group O by the button.
    sql("UPDATE " + t("SHAREMST") + " SET GROUPCD = 'O' WHERE SH_CODE = 'BE2'");
    // The result is the number of rows changed. A2 now qualifies through BE2, and BR1234 becomes
    // BO1234.
    EXPECT_EQ(collateral::renumberBoSettlements({"O"}), 1);
    EXPECT_EQ(codes().at(1), "A2|SUB2|BE2|BO1234");
}

TEST_F(Credits, ADuplicateSourceRefusesItsStepWithItsLabelAndKeys) {
    // Each case puts two rows with the same key into one source. The last pairs a null series with
    // an empty one: both count as blank, so they collide.
    const struct {
        const char* fixture;
        const char* message;
        // The transaction as codes() prints it after the refusal. In the third case it reads
        // A1|C1|<null>|S1: the client step ran before the EQ step and its result stays when the
        // later step refuses.
        const char* afterwards;
    } cases[] = {
        {"INSERT INTO %1.SUBCLIENTFO (CLIENTCD, DPCODE, DPACNO) VALUES ('X1', 'DP1', 'A1'), ('X2', 'DP1', 'A1')",
         "DUPLICATE : DP DETAIL-SUBCLIENT DP1 A1", "A1|<null>|<null>|S1"},
        {"INSERT INTO %1.PARTYMST (PAR_CODE, DPCODE, DPACCOUNTNO) VALUES ('X1', 'DP1', 'A1'), ('X2', 'DP1', 'A1')",
         "DUPLICATE : DP DETAIL-CLIENT MASTER DP1 A1", "A1|<null>|<null>|S1"},
        {"INSERT INTO %1.SHAREMST (SH_CODE, SH_SERIES, ISINCODE) VALUES ('E1', 'EQ', 'ISIN1'), ('E2', 'EQ', 'ISIN1');"
         "INSERT INTO %1.SUBCLIENTFO (CLIENTCD, DPCODE, DPACNO) VALUES ('C1', 'DP1', 'A1')",
         "DUPLICATE : ISINCODE-SCRIP MASTER(EQ) ISIN1", "A1|C1|<null>|S1"},
        {"INSERT INTO %1.SHAREMST (SH_CODE, SH_SERIES, ISINCODE) VALUES ('E1', 'BE', 'ISIN1'), ('E2', 'BE', 'ISIN1')",
         "DUPLICATE : ISINCODE-SCRIP MASTER(BE) ISIN1", "A1|<null>|<null>|S1"},
        {"INSERT INTO %1.SHAREMST (SH_CODE, SH_SERIES, ISINCODE) VALUES ('E1', NULL, 'ISIN1'), ('E2', '', 'ISIN1')",
         "DUPLICATE : ISINCODE-SCRIP MASTER(BLANK SERIES) ISIN1", "A1|<null>|<null>|S1"},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, so rows of the previous case have to be cleared
        // here, or they would cause its duplicate again.
        for (const char* table : {"SHAREMST", "PARTYMST", "SUBCLIENT", "SUBCLIENTFO", "FONSDLTRX"}) sql("DELETE FROM " + t(table));
        // %1 stands for the schema. A fixture may hold several statements, which are run one by
        // one, so no value in it may contain a semicolon.
        for (const QString& statement : QString::fromLatin1(c.fixture).arg(owner()).split(';')) sql(statement);
        trx("DP1", "A1", "ISIN1", 10);
        try {
            collateral::mapCredits();
            // Reached when no refusal came, which the catch block alone would not notice.
            ADD_FAILURE() << c.message;
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), c.message);
        }
        EXPECT_EQ(codes(), QStringList({c.afterwards})) << c.message;
    }
}

TEST_F(Credits, GridListsSavesAndExports) {
    party("C1");
    scrip("S1", "Scrip One", "ONE", "EQ", "ISIN1");
    ui::Recorder rec;
    FltEdit w;
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    w.Show();
    // An empty list still shows 15 blank rows.
    EXPECT_EQ(grid->rowCount(), 15);
    trx("DP1", "A1", "ISIN1", 10);
    trx("DP1", "A2", "ISIN1", 20);
    const QString third = trx("DP1", "A3", "ISIN1", 30);
    w.Show();
    // Three transactions and one blank row after them.
    ASSERT_EQ(grid->rowCount(), 4);
    // The transaction was stored with its ISIN only, so this name comes from the scrip master.
    EXPECT_EQ(kit::cell(grid, 0, 1), "Scrip One");
    // A bad client code is refused before anything is written.
    grid->item(0, 7)->setText("NOPE");
    // Rows 1 and 2 are untouched, so the count of zero below shows that the one bad code stops the
    // save as a whole.
    w.Save();
    EXPECT_EQ(rec.texts().last(), "Invalid Client Code!");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FONSDLTRX") + " WHERE CLIENTCODE IS NOT NULL").toInt(), 0);
    // A row transferred meanwhile is left alone and named.
    sql("UPDATE " + t("FONSDLTRX") + " SET CREDITFLAG = 'Y' WHERE ROWID = ?::bigint", {third});
    // Setting the text of column 7 is enough to turn c1 into upper case and to fill the name in
    // column 8, before any save.
    for (int r = 0; r < 3; ++r) grid->item(r, 7)->setText("c1");
    EXPECT_EQ(kit::cell(grid, 0, 7), "C1");
    EXPECT_EQ(kit::cell(grid, 0, 8), "Name C1");
    w.Save();
    // The save leaves two messages: the success comes second to last, and the last one names the
    // skipped transaction by ISIN and client ID.
    EXPECT_EQ(rec.texts().mid(rec.texts().size() - 2, 1), QStringList({"Data Successfuly Updated"}));
    EXPECT_TRUE(rec.texts().last().contains("ISIN1 A3"));
    EXPECT_EQ(rows("SELECT DPCLIENTID, coalesce(CLIENTCODE, '-') FROM " + t("FONSDLTRX") + " ORDER BY ROWID"),
              QStringList({"A1|C1", "A2|C1", "A3|-"}));
    // The file goes to the program folder that SetUp chose. Its name ends in .xls, but its content
    // is a zipped xlsx workbook, as the reader and the zip calls below require.
    w.Export();
    const QString path = folder() + "/flt.xls";
    EXPECT_EQ(rec.texts().last(), "File Successfully Exported : " + path);
    const QMap<QString, QString> cells = readXlsxCells(path);
    QStringList firstTwo;
    for (const char* row : {"1", "2"}) {
        QStringList texts;
        // Column J is read as well and must be empty, which gives the trailing bar in the expected
        // rows.
        for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
            texts << cells.value(QLatin1String(column) + QLatin1String(row));
        firstTwo << texts.join('|');
    }
    EXPECT_EQ(firstTwo, QStringList({"ISIN|ISIN Name|DP ID|Client ID|Sett No|Qty|Scripcd|Client Cd|Name|",
                                     "ISIN1|Scrip One|DP1|A1|S1|10|S1|C1|Name C1|"}));
    // The sheet is named "flt".
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    zip_file_t* f = zip_fopen(z, "xl/workbook.xml", 0);
    ASSERT_NE(f, nullptr);
    // At most 4096 bytes are read, so the sheet name has to lie within them; the truncation then
    // cuts the buffer to the bytes received.
    QByteArray workbook(4096, '\0');
    workbook.truncate(static_cast<qsizetype>(zip_fread(f, workbook.data(), workbook.size())));
    zip_fclose(f);
    zip_close(z);
    EXPECT_TRUE(workbook.contains("name=\"flt\"")) << workbook.constData();
}

// The operator's moves in the grid by keys: "Qty" skipped both ways, "Client Cd" on to the next
// row's "Sett No", back from "Sett No" to the row above's "Client Cd"; every active cell edits.
TEST_F(Credits, GridMovesByKeys) {
    party("C1");
    scrip("S1", "Scrip One", "ONE", "EQ", "ISIN1");
    trx("DP1", "A1", "ISIN1", 10);
    trx("DP1", "A2", "ISIN1", 20);
    FltEdit w;
    w.show();
    w.activateWindow();
    // Focus and key handling depend on an active window, so the test stops here if it does not
    // become one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* grid = w.findChild<QTableWidget*>("Grid1");
    w.Show();
    // Focus is first placed outside the grid, so that the next line really moves it in, as tabbing
    // would.
    w.findChild<QLineEdit*>("Text4")->setFocus();
    grid->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const auto at = [grid] {
        QWidget* f = QApplication::focusWidget();
        // An open cell editor is a child widget of the grid and holds the focus; focus on the grid
        // itself does not count as editing.
        const bool editing = f && f != grid && grid->isAncestorOf(f);
        return QString("%1,%2%3").arg(grid->currentRow()).arg(grid->currentColumn()).arg(editing ? " editing" : "");
    };
    EXPECT_EQ(at(), "0,4 editing");
    const auto key = [grid](Qt::Key k) {
        // While a cell is edited its editor receives the keys, so they go to the focused widget
        // and to the grid only when nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, k);
        QApplication::processEvents();
    };
    key(Qt::Key_Tab);
    EXPECT_EQ(at(), "0,6 editing");  // over "Qty"
    key(Qt::Key_Backtab);
    EXPECT_EQ(at(), "0,4 editing");
    key(Qt::Key_Backtab);
    EXPECT_EQ(at(), "0,3");  // row 1 has no row above: the plain move
    // From "Client Cd" of the first row, Tab lands on "Sett No" of the second, and Backtab
    // returns.
    grid->setCurrentCell(0, 7);
    key(Qt::Key_Tab);
    EXPECT_EQ(at(), "1,4 editing");
    key(Qt::Key_Backtab);
    EXPECT_EQ(at(), "0,7 editing");
}

TEST_F(Credits, TransferWritesPairsFlagsThemAndIsOneRun) {
    party("C1");
    party("BEN");
    const QString credit = trx("DP1", "A1", "ISIN1", 10, "S1", "C1", "S1");
    // A debit without depository ids, which the ledger rows below show as nulls.
    sql("INSERT INTO " + t("FONSDLTRX") + " (CLIENTID, WDATE, ISIN, DEBIT, NSDL_REFNO, CLIENTCODE, SCRIPCODE) "
        "VALUES ('BEN00001', DATE '2026-12-17', 'ISIN2', 7, 'REFD', 'C1', 'S2')");
    trx("DP1", "A3", "ISIN3", 30);  // unmapped: stays waiting
    // NOBODY is not in the client master, so the run is refused.
    EXPECT_THROW(collateral::transferCredits("BEN00001", "NOBODY"), common::Refusal);
    // An error mid-run: nothing written, nothing flagged.
    sql("ALTER TABLE " + t("SECURITYDEPOSIT") + " ADD CONSTRAINT no_s2 CHECK (SCRIPCD <> 'S2')");
    // The S1 transaction satisfies the constraint, so the empty ledger and missing flags below
    // show that the run is undone as a whole.
    EXPECT_ANY_THROW(collateral::transferCredits("BEN00001", "BEN"));
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SECURITYDEPOSIT")).toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FONSDLTRX") + " WHERE CREDITFLAG = 'Y'").toInt(), 0);
    // Table layouts outlive the test, so the constraint has to be removed here.
    sql("ALTER TABLE " + t("SECURITYDEPOSIT") + " DROP CONSTRAINT no_s2");
    // Another workstation on the same account is refused at once.
    QSqlDatabase other = secondConnection("dpm_other");
    // The lock needs a second connection, because PostgreSQL grants an advisory lock again to the
    // session that already holds it.
    common::lockRun(other, owner(), collateral::transferLockKey("BEN00001"), common::LockHold::Session);
    EXPECT_THROW(collateral::transferCredits("BEN00001", "BEN"), common::Refusal);
    // A session lock survives the end of a transaction and would otherwise block the transfer
    // below.
    db::execute(other, "SELECT pg_advisory_unlock_all()");
    db::closeConnection("dpm_other");

    // The result counts transactions, not ledger rows: two are transferred, giving four rows.
    EXPECT_EQ(collateral::transferCredits("BEN00001", "BEN"), 2);
    // Each transaction is written from both sides. The credit of 10 gives C1 a credit of 10 and
    // BEN a debit of 10; the debit of 7 gives C1 a debit of 7 and BEN a credit of 7.
    EXPECT_EQ(rows("SELECT REFNO, TRXDATE, CLIENTCD, SCRIPCD, DQTYCREDIT, DQTYDEBIT, PQTYCREDIT, PQTYDEBIT, SEC_DPID, SEC_DPCLIENTID "
                   "FROM " + t("SECURITYDEPOSIT") + " ORDER BY REFNO, CLIENTCD DESC"),
              QStringList({"REFD|2026-12-17|C1|S2|0|7|0|0|<null>|<null>", "REFD|2026-12-17|BEN|S2|7|0|0|0|<null>|<null>",
                           "REFISIN1|2026-12-16|C1|S1|10|0|0|0|DP1|A1", "REFISIN1|2026-12-16|BEN|S1|0|10|0|0|DP1|A1"}));
    // One control number per transaction, shared by its two rows.
    EXPECT_EQ(rows("SELECT count(DISTINCT CONTROLNO), count(*) FROM " + t("SECURITYDEPOSIT") + " GROUP BY REFNO"),
              QStringList({"1|2", "1|2"}));
    // Two different numbers over the whole ledger, so the transactions do not share one.
    EXPECT_EQ(value("SELECT count(DISTINCT CONTROLNO) FROM " + t("SECURITYDEPOSIT")).toInt(), 2);
    EXPECT_EQ(rows("SELECT ROWID::text, coalesce(CREDITFLAG, '-') FROM " + t("FONSDLTRX") + " ORDER BY ROWID").first(), credit + "|Y");
    // The row still without a flag is the unmapped ISIN3.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FONSDLTRX") + " WHERE CREDITFLAG IS NULL").toInt(), 1);
    EXPECT_EQ(collateral::transferCredits("BEN00001", "BEN"), 0);

    // The window: the account list and its client, and a second Proceed finds nothing.
    sql("INSERT INTO " + t("SUBCLIENTFO") + " (CLIENTCD, DPACNO, ACCOUNT_TYPE) VALUES ('BEN', 'BEN00001', 'Own Ben'), ('X', 'OTHER', 'Pool')");
    ui::Recorder rec;
    DPMTrf w;
    auto* combo = w.findChild<QComboBox*>("Combo1");
    ASSERT_EQ(combo->count(), 1);
    // No account has been chosen yet, which gives the first of the two messages checked at the
    // end.
    w.Proceed();
    combo->setCurrentIndex(0);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it itself to have the client filled in.
    emit combo->activated(0);
    EXPECT_EQ(w.findChild<QLineEdit*>("Text1")->text(), "BEN");
    w.Proceed();
    EXPECT_EQ(rec.texts(), QStringList({"Beneficiary ID is missing", "No Data Found for Transfer!"}));
}

}  // namespace
