// The exercise and assignment rows of the PS03 position file: trades and counter trades in the
// trade book, their serials, client codes and contracts; a second run, the "V" list, an
// ambiguous short name and Cancel.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/import/alt_trade_import.h"

namespace {

using namespace importtest;

// Runs the PS03 import on a fixture file against a test database and checks the trade book it
// leaves. SetUp() prepares the base data, runPs03() fills in the fields and calls the import, and
// book() turns the stored rows into lines of text in serial order. Tests change branches, parties
// or the file before the run, because the import reads them while it runs. One test calls SetUp()
// again between its blocks, so that each starts from an empty book.
class Ps03Import : public TradeFileSuite {
protected:
    // The base set-up has to run first: the update only changes PARA rows that already exist. CM1
    // is the code that the counter trades of a client without a "V" row are booked to, as C2 shows
    // below.
    void SetUp() override {
        TradeFileSuite::SetUp();
        sql("UPDATE " + t("PARA") + " SET FOCMID = 'CM1'");
    }
    static trades::TradeImportResult runPs03(const QString& path = {}) {
        trades::AltImportFields f;
        f.tradeDate = QStringLiteral("16-12-2026");
        f.exchange = QStringLiteral("NFO");
        // An empty path stands for the unedited fixture; a test that needs a changed file passes
        // the path of its own copy.
        f.fileName = path.isEmpty() ? file(QStringLiteral("ps03_exas.csv")) : path;
        f.brokerCode = QStringLiteral("BRK");
        trades::ImportContext c = trades::ImportContext::fromSession();
        return trades::FOimportPS03(c, f);
    }
    static QStringList book() {
        // concat_ws skips nulls, which would shift the later values to the left, so the columns
        // that may be null show "-" instead. trim_scale drops trailing zeros, so the expected
        // texts do not depend on the scale of the columns.
        return column("SELECT concat_ws(' ', coalesce(CLIENTCODE, '-'), TRADESTATUS, SECURITYNAME, trim_scale(STRIKEPRICE), OPTIONTYPE, TRN_QTY, "
                      "trim_scale(TRADEPRICE), trim_scale(NETPRICE), ORGCLIENTID, coalesce(TMID, '-'), BOOKTYPENAME, TRADE_TIME, "
                      "to_char(TRADE_DATE, 'DD-MM-YYYY'), to_char(EXPIRYDATE, 'DD-MM-YYYY'), coalesce(EXCHANGE, '-')) FROM " +
                      t("SLBTRNMAST") + " ORDER BY TRN_SLNO");
    }
};

TEST_F(Ps03Import, TradesAndCounterTradesEachWithItsSerial) {
    ui::Recorder boxes;
    // The broker's account of C1's counter trades, from a "V" row of another exchange (the NFO
    // list stays empty and admits every client).
    branch({.branchCode = "C1", .recordType = "V", .exchange = "BFO", .brokerCode = "BRKV"});
    const trades::TradeImportResult r = runPs03();
    EXPECT_TRUE(r.committed);
    // Counts trades without their counter trades: 3 here, though six rows are written.
    EXPECT_EQ(r.imported, 3);
    // Exercised 200 gives EX -200 at |1000 - 1085.5|; assigned 150 AS +150 at 14.5; equal
    // quantities AS 0. Contracts expiring on the trade date and lines of value 0 give nothing.
    EXPECT_EQ(book(), QStringList({"CL1 EX OPTSTKINFY30DEC2026 1000 CE -200 85.5 85.5 C1 12345 03 00:00:00 16-12-2026 30-12-2026 -",
                                   "CL2 AS OPTSTKINFY30DEC2026 1100 PE 150 14.5 14.5 C2 12345 03 00:00:00 16-12-2026 30-12-2026 -",
                                   "CL1 AS OPTSTKTCS30DEC2026 3000 CE 0 50 50 C1 12345 03 00:00:00 16-12-2026 30-12-2026 -",
                                   "BRKV AS OPTSTKINFY30DEC2026 1000 CE 200 85.5 85.5 C1 - 03 00:00:00 16-12-2026 30-12-2026 -",
                                   "CM1 EX OPTSTKINFY30DEC2026 1100 PE -150 14.5 14.5 C2 - 03 00:00:00 16-12-2026 30-12-2026 -",
                                   "BRKV EX OPTSTKTCS30DEC2026 3000 CE 0 50 50 C1 - 03 00:00:00 16-12-2026 30-12-2026 -"}));
    EXPECT_EQ(value("SELECT count(DISTINCT TRN_SLNO) FROM " + t("SLBTRNMAST") + " WHERE ROWSOURCE = 'PS03EXAS'").toInt(), 6);
    // One contract per name. The name carries neither strike nor option type, so INFY 1000 CE and
    // INFY 1100 PE share one row.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("CONTRACTS") + " WHERE CONTNAME IN ('OPTSTKINFY30DEC2026', 'OPTSTKTCS30DEC2026')").toInt(), 2);

    try {
        runPs03();
        ADD_FAILURE();
    } catch (const common::Refusal& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Trade File Already Imported!"));
    }
    // The refused second run added nothing to the six rows of the first.
    EXPECT_EQ(rows("SLBTRNMAST"), 6);
}

// The staged row has the status, exchange and contract of an exercise trade, yet it must not set
// off the "already imported" refusal. The book then holds that row and the six of the run, 7 in
// all.
TEST_F(Ps03Import, OtherRunsExAsRowsDoNotCountAsImported) {
    ui::Recorder boxes;
    Trade other;
    other.status = QStringLiteral("EX");
    other.exchange = QStringLiteral("NFO");
    other.contract = QStringLiteral("OPTSTKINFY30DEC2026");
    stage("SLBTRNMAST", other);
    EXPECT_EQ(runPs03().imported, 3);
    EXPECT_EQ(rows("SLBTRNMAST"), 7);
}

TEST_F(Ps03Import, ValidListAmbiguousShortNameAndCancel) {
    {
        ui::Recorder boxes;
        // A "V" row for NFO itself turns the list on: only C2 is admitted, so one trade and its
        // counter trade remain.
        branch({.branchCode = "C2", .recordType = "V", .exchange = "NFO"});
        EXPECT_EQ(runPs03().imported, 1);
        EXPECT_EQ(column("SELECT DISTINCT ORGCLIENTID FROM " + t("SLBTRNMAST")), QStringList({"C2"}));
    }
    SetUp();
    {
        ui::Recorder boxes;
        // A second party now has the short name C1, so it no longer leads to one client. The whole
        // file is refused, C2's trade included.
        party(QStringLiteral("CL9"), {}, QStringLiteral("C1"));
        try {
            runPs03();
            ADD_FAILURE();
        } catch (const common::Refusal& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("C1")));
        }
        EXPECT_EQ(rows("SLBTRNMAST"), 0);
    }
    SetUp();
    {
        ui::Recorder boxes;
        // The answer is set before the run, since the box is asked during it. Cancel is no
        // refusal: the run returns normally with committed false, and not even contracts are kept.
        boxes.answer(QMessageBox::Cancel);
        EXPECT_FALSE(runPs03().committed);
        EXPECT_EQ(rows("SLBTRNMAST"), 0);
        EXPECT_EQ(rows("CONTRACTS"), 0);
    }
    SetUp();
    {
        ui::Recorder boxes;
        // Moves the matching rows to 17 December while the run is for 16-12-2026; a file of
        // another day is refused.
        EXPECT_THROW(runPs03(file(QStringLiteral("ps03_exas.csv"), [](QString s) { return s.replace(QStringLiteral("16-Dec-2026,,,,,12345"),
                                                                                                     QStringLiteral("17-Dec-2026,,,,,12345")); })),
                     common::Refusal);
        EXPECT_EQ(rows("SLBTRNMAST"), 0);
    }
}

}  // namespace
