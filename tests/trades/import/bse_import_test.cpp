// The BSE SLB trade file: what is staged and booked, the settlements it takes, the terminal map's
// filters, the book the transfer writes, and a bad line leaving nothing anywhere.
#include <QDir>
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/import/bse_trade_import.h"

namespace {

using namespace importtest;

class BseImport : public TradeFileSuite {
protected:
    void SetUp() override {
        TradeFileSuite::SetUp();
        bseSettlements();
    }
    // The new contracts' lot sizes entered when the run asks for them.
    static trades::BseImportResult run(const trades::BseImportFields& f) {
        ui::Recorder boxes;
        boxes.answer(ui::Button::Yes);
        lotSizesEntered();
        trades::ImportContext c = trades::ImportContext::fromSession();
        return trades::runBseTradeImport(c, f);
    }
    static QString staged() { return t("BSLB16122026"); }
};

TEST_F(BseImport, StagesTheFileWithItsSettlementsAndBooksBothLegs) {
    const trades::BseImportResult r = run(bseFields(file("bse_trades.txt")));
    EXPECT_EQ(r.staged, 3);
    EXPECT_EQ(column("SELECT concat_ws(' ', TRADENO, BUYSELLIND, TRN_QTY, trim_scale(TRADEPRICE), CLIENTCODE, SLBSETTNO, REVSETTNO, "
                     "to_char(REVDATE, 'DD-MM-YYYY'), EXCHANGE, SECURITYNAME, TRADE_TIME, ORDERNO) FROM " + staged() + " ORDER BY TRADENO"),
              QStringList({"2001 1 100 12.5 CL1 LB0001 LR0001 30-12-2026 BSLB FUTSTKINFY30DEC2026 10:00:01 7001",
                           "2002 2 -50 12.5 CL2 LB0001 LR0001 30-12-2026 BSLB FUTSTKINFY30DEC2026 10:00:02 7002",
                           "2003 2 -10 20 CL1 LB0001 LR0001 30-12-2026 BSLB FUTSTKTCS30DEC2026 10:00:03 7003"}));
    // The new contracts came without lot sizes; the lot-size entry gave them theirs.
    EXPECT_EQ(column("SELECT CONTNAME || ' ' || LOTSIZE || ' ' || EXCHANGE FROM " + t("CONTRACTS") + " ORDER BY 1"),
              QStringList({"FUTSTKINFY30DEC2026 1 BSLB", "FUTSTKTCS30DEC2026 1 BSLB"}));
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(), 6);
    EXPECT_EQ(value("SELECT sum(TRN_QTY) FROM " + t("SLBTRNMAST")).toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOTRNMAST")).toInt(), 0);
    EXPECT_TRUE(QFile::exists(QDir(qEnvironmentVariable("VELMORA_HOME")).filePath("imp1.log")));
    EXPECT_EQ(trades::bseImportMessage(r), QStringLiteral("Trade Imported Successfully\n3 trades imported, 3 transferred."));

    // The same file again stages and books nothing more, and says what the day holds.
    const trades::BseImportResult again = run(bseFields(file("bse_trades.txt")));
    EXPECT_EQ(again.staged, 0);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(), 6);
    EXPECT_EQ(trades::bseImportMessage(again),
              trades::kNothingNew + "\nBSLB16122026 holds 3 staged trade(s): 3 transferred into the trade book, 0 waiting for the transfer.");

    // Staged trades marked transferred that no trade book holds are a fault, named by the run.
    sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE TRADENO IN (2001, 2003)");
    sql("DELETE FROM " + t("SLBCTRNMAST") + " WHERE TRADENO IN (2001, 2003)");
    EXPECT_EQ(trades::bseImportMessage(run(bseFields(file("bse_trades.txt")))),
              trades::kNothingNew + "\nBSLB16122026 holds 3 staged trade(s): 1 transferred into the trade book, 0 waiting for the transfer.\n"
                                    "2 staged trade(s) are marked transferred but are in no trade book: trade numbers 2001, 2003.");
}

// The trade book's serials follow the file's lines, client legs first, a repeated line counting at
// its first place, whatever order the trade numbers or clients come in.
TEST_F(BseImport, SerialsFollowTheLinesOfTheFile) {
    struct Case {
        const char* what;
        QList<int> lines;  // of bse_trades.txt, in the order of the file
    };
    for (const Case& c : {Case{"trade numbers falling", {3, 2, 1}}, Case{"a line repeated", {3, 2, 1, 3}}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        run(bseFields(file("bse_trades.txt", [&](const QString& text) {
            const QStringList all = text.split(QStringLiteral("\n"), Qt::SkipEmptyParts);
            QStringList out;
            for (int n : c.lines) out << all[n - 1];
            return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
        })));
        EXPECT_EQ(column("SELECT TRADENO || ' ' || CLIENTCODE FROM " + t("SLBTRNMAST") + " ORDER BY TRN_SLNO"),
                  QStringList({"2003 CL1", "2002 CL2", "2001 CL1", "2003 BRK", "2002 BRK", "2001 BRK"}));
    }
}

TEST_F(BseImport, TakesTheLaSettlementOnlyWithoutAnLbOne) {
    sql("DELETE FROM " + t("SETTFILE") + " WHERE SETTNO = 'LB0001'");
    run(bseFields(file("bse_trades.txt")));
    EXPECT_EQ(column("SELECT DISTINCT SLBSETTNO FROM " + staged()), QStringList({"LA0001"}));
}

TEST_F(BseImport, UserIdWiseTransferBooksIntoTheFoBook) {
    trades::BseImportFields f = bseFields(file("bse_trades.txt"));
    f.userIdWise = true;
    run(f);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(), 0);
    EXPECT_GT(value("SELECT count(*) FROM " + t("FOTRNMAST")).toInt() + value("SELECT count(*) FROM " + t("FOCTRNMAST")).toInt(), 0);
}

TEST_F(BseImport, TerminalMapFiltersByUserIdAndClientId) {
    struct Case {
        const char* what;
        Branch row;
        QStringList trades;
    };
    for (const Case& c : {Case{"admitted user id, leading zeros ignored", Branch{.branchCode = "00U1", .recordType = "A", .exchange = "BSLB"},
                               {"2001", "2003"}},
                          Case{"valid client id", Branch{.branchCode = "C2", .recordType = "V", .exchange = "BSLB"}, {"2002"}},
                          Case{"rows of another exchange", Branch{.branchCode = "U9", .recordType = "A", .exchange = "SLB"},
                               {"2001", "2002", "2003"}}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        branch(c.row);
        run(bseFields(file("bse_trades.txt")));
        EXPECT_EQ(column("SELECT TRADENO FROM " + staged() + " ORDER BY 1"), c.trades);
    }
}

TEST_F(BseImport, ABadLineOrAMissingSettlementLeavesNothing) {
    struct Case {
        const char* what;
        std::function<QString(QString)> change;
        QString settlementGone;
        QString shown;
    };
    for (const Case& c : {Case{"quantity no number", [](QString s) { return s.replace(",50,12.50,", ",5O,12.50,"); }, {}, "import Aborted"},
                          Case{"side 3", [](QString s) { return s.replace(",U2,2,", ",U2,3,"); }, {}, "import Aborted"},
                          // Every line is of the trade date, not only the first.
                          Case{"a later line of another day", [](QString s) { return s.replace("16 Dec 2026 10:00:03", "17 Dec 2026 10:00:03"); }, {},
                               "Line 3, field 12 (trade date): \"17 Dec 2026 10:00:03\" is of another day than the trade date 16-12-2026. "
                               "Nothing was imported."},
                          Case{"the first line of another day", [](QString s) { return s.replace("16 Dec 2026 10:00:01", "17 Dec 2026 10:00:01"); }, {},
                               "File Doesn't belong to given date"},
                          Case{"no return settlement", {}, "LR0001", "Rev SettNo Not Found in Settfile"}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (!c.settlementGone.isEmpty()) sql("DELETE FROM " + t("SETTFILE") + " WHERE SETTNO = ?", {c.settlementGone});
        try {
            run(bseFields(file("bse_trades.txt", c.change)));
            ADD_FAILURE() << "imported";
        } catch (const common::Refusal& e) {
            EXPECT_TRUE(e.text().contains(c.shown)) << e.text().toStdString();
        }
        EXPECT_EQ(rows("BSLB16122026"), 0);
        EXPECT_EQ(rows("CONTRACTS"), 0);
        EXPECT_EQ(rows("SLBTRNMAST"), 0);
    }
}

// The window takes "Broker Code" from the exchange's Parameters row and the box cannot be typed
// into: the refusal says where to fill it in.
TEST_F(BseImport, AMissingBrokerCodeNamesTheParameterThatGivesIt) {
    trades::BseImportFields f = bseFields(file("bse_trades.txt"));
    f.brokerCode.clear();
    try {
        run(f);
        ADD_FAILURE() << "imported";
    } catch (const common::Refusal& e) {
        EXPECT_TRUE(e.text().startsWith("Exchange Code is Missing!\n")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("\"Clg. Member Code(NSE)\" (tab \"Parameter Group2\") of the exchange " + f.exchange.trimmed().toUpper()))
            << e.text().toStdString();
    }
    EXPECT_EQ(rows("SLBTRNMAST"), 0);
}

}  // namespace
