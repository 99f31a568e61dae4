// The derivatives trade file read line by line and the TR01/TR02 file: their staging rows, the
// terminal filter, and what a second import counts.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/brokerage/recalculation.h"
#include "trades/import/alt_trade_import.h"
#include "trades/import/ctcl_import.h"
#include "trades/import/reverse_trade.h"

namespace {

using namespace importtest;

class FoImport : public TradeFileSuite {
protected:
    static QStringList staged(const QString& columns) {
        return column("SELECT concat_ws(' ', " + columns + ") FROM " + t("FO16122026") + " ORDER BY TRADENO, TRN_QTY DESC");
    }
    // The contract master of the NFO fixtures' contracts, lot sizes given.
    static void nfoContracts() {
        for (const char* name : {"FUTIDXNIFTY30DEC2026", "OPTIDXNIFTY30DEC2026", "FUTIDXBANKNIFTY30DEC2026"})
            sql("INSERT INTO " + t("CONTRACTS") + " (INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, CONTNAME, LOTSIZE, EXCHANGE) "
                                                  "VALUES (left(?, 6), substr(?, 7, length(?) - 15), DATE '2026-12-30', ?, 25, 'NFO')",
                {name, name, name, name});
    }
};

TEST_F(FoImport, DerivativesLinesAsTheyStand) {
    branch({.branchCode = "0007", .recordType = "A", .exchange = "NFO"});
    ui::Recorder boxes;
    const trades::TradeImportResult r = run(fields(file("fo_trades.txt"), trades::TradeFileType::FtpFile, false));
    EXPECT_EQ(r.stagingTable, QStringLiteral("FO16122026"));
    EXPECT_EQ(r.imported, 4);
    EXPECT_EQ(r.rejected, 0);
    // XX, NA and empty are futures; side 3 is a sale; 15.4 rounds to 15; the member id keeps five
    // characters; the month is named in capitals however the file writes it. Line 2005 has no
    // user id, and 2006's user id 0007 matches no admitted id (the admitted 0007 is user 7).
    EXPECT_EQ(staged("TRADENO, INSTRUMENT_TYPE, OPTIONTYPE, trim_scale(STRIKEPRICE), BUYSELLIND, TRN_QTY, trim_scale(TRADEPRICE), TMID, "
                     "SECURITYNAME, BROKFLAG, coalesce(EXCHANGE, 'null')"),
              QStringList({"2001 FUTIDX FX 0 1 75 24000.5 12345 FUTIDXNIFTY30DEC2026 NN null",
                           "2002 OPTIDX CE 24000 2 -50 120.25 12345 OPTIDXNIFTY30DEC2026 NN null",
                           "2003 FUTIDX FX 0 3 -25 24001 12345 FUTIDXNIFTY30DEC2026 NN null",
                           "2004 FUTIDX FX 0 1 15 51000 12345 FUTIDXBANKNIFTY30DEC2026 NN null"}));
    EXPECT_EQ(staged("TRADE_TIME, ORDER_TIME, ORDERNO, to_char(TRADE_DATE, 'DD-MM-YYYY')").first(),
              QStringLiteral("10:00:01 09:59:01 7001 16-12-2026"));

    const trades::TradeImportResult again = run(fields(file("fo_trades.txt"), trades::TradeFileType::FtpFile, false));
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.rejected, 4);
}

TEST_F(FoImport, DerivativesFileOfAnotherDayOrShortLinesStops) {
    ui::Recorder boxes;
    EXPECT_THROW(run(fields(file("fo_trades.txt", [](QString s) { return s.replace("16 Dec 2026 09:59:01", "17 Dec 2026 09:59:01"); }),
                            trades::TradeFileType::FtpFile, false)),
                 common::Refusal);
    EXPECT_THROW(run(fields(file("fo_trades.txt", [](QString s) { return s.replace(",,7004,,", ",7004,"); }), trades::TradeFileType::FtpFile,
                            false)),
                 std::exception);
    EXPECT_EQ(rows("FO16122026"), 0);
}

TEST_F(FoImport, ATerminalListThatLeavesOutEveryLineRefusesTheFile) {
    branch({.branchCode = "0099", .recordType = "A", .exchange = "NFO"});
    ui::Recorder boxes;
    try {
        run(fields(file("fo_trades.txt"), trades::TradeFileType::FtpFile, false));
        ADD_FAILURE() << "not refused: " << boxes.texts().join('|').toStdString();
    } catch (const common::Refusal& r) {
        EXPECT_TRUE(r.text().startsWith("No line of the file was imported: every new line lacks its user id (field 11), or has a user id or client id (field 17)")) << r.text().toStdString();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(rows("FO16122026"), 0);
    EXPECT_EQ(rows("CONTRACTS"), 0);
}

TEST_F(FoImport, Tr01LinesGiveTheirSidesWithMemberAndUserIds) {
    ui::Recorder boxes;
    const trades::TradeImportResult r = run(fields(file("tr01_trades.txt"), trades::TradeFileType::Tr01));
    EXPECT_EQ(r.stagingTable, QStringLiteral("FO16122026"));
    // 3001 both sides (FF is a future), 3002 only its sell side (no buying member), 3003 only its
    // sell side (no buying user id).
    EXPECT_EQ(staged("TRADENO, BUYSELLIND, TRN_QTY, OPTIONTYPE, USERID, ORDERNO, ORGCLIENTID, TMID, SECURITYNAME, TRADE_TIME, ORDER_TIME"),
              QStringList({"3001 1 75 FX 7 8001 C1 12345 FUTIDXNIFTY30DEC2026 10:00:00 09:59:00",
                           "3001 2 -75 FX 8 8002 C2 12345 FUTIDXNIFTY30DEC2026 10:00:00 09:59:00",
                           "3002 2 -50 PE 8 8004 C2 12345 OPTIDXNIFTY30DEC2026 10:00:00 09:59:00",
                           "3003 2 -25 FX 8 8006 C2 67890 FUTIDXNIFTY30DEC2026 10:00:00 09:59:00"}));
    EXPECT_EQ(r.imported, 4);
    const trades::TradeImportResult again = run(fields(file("tr01_trades.txt"), trades::TradeFileType::Tr02));
    EXPECT_EQ(rows("FO16122026"), 4);
    EXPECT_EQ(again.imported, 4);
}

// Every line of the file is of the trade date, not only the first: a later line of another day
// refuses the file before anything is staged.
TEST_F(FoImport, Tr01LineOfAnotherDayRefusesTheFile) {
    ui::Recorder boxes;
    try {
        run(fields(file("tr01_trades.txt", [](QString s) { return s.replace("3002,16-DEC-2026", "3002,17-DEC-2026"); }), trades::TradeFileType::Tr01));
        ADD_FAILURE() << "not refused: " << boxes.texts().join('|').toStdString();
    } catch (const common::Refusal& r) {
        EXPECT_TRUE(r.text().startsWith("Line 2, field 2 (trade date): \"17-DEC-2026\" is of another day than the trade date 16-12-2026. "
                                        "Nothing was imported."))
            << r.text().toStdString();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(rows("FO16122026"), 0);
    EXPECT_EQ(rows("CONTRACTS"), 0);
}

// Every NFO reader names a trade's contract as the contract and price imports name it, the month
// in capitals however the line writes it: the day's trades meet their contract master row (here
// already there) and no second row of the contract is made.
TEST_F(FoImport, EveryReaderNamesTheContractWithItsMonthInCapitals) {
    struct Case {
        const char* reader;
        const char* file;
        const char* written;  // the expiry as the fixture writes it
        const char* asLine;   // and as this line writes it
    };
    const Case cases[] = {
        {"FTP File, line by line", "fo_trades.txt", "30 Dec 2026", "30 dEC 2026"},
        {"TR01", "tr01_trades.txt", "30-Dec-2026", "30-dec-2026"},
        {"FOImport_New", "ctcl_trades.txt", "30 DEC 2026", "30 Dec 2026"},
        {"ConnectToNSE_New", "trfo_trades.txt", "30 DEC 2026", "30 dec 2026"},
        {"FOimportTXT", "alt_txt.txt", "30DEC2026", "30Dec2026"},
        {"FOimportEXP", "alt_exp.txt", "30 DEC 2026", "30 Dec 2026"},
        {"FOimport_TR01", "alt_tr01.txt", "30-DEC-2026", "30-Dec-2026"},
        {"FOimport_AsianCRC", "alt_asiancrc.csv", "30-DEC-26", "30-dec-26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        SetUp();
        nfoContracts();
        const QString path = file(QString::fromLatin1(c.file), [&](QString text) { return text.replace(c.written, c.asLine); });
        ASSERT_FALSE(QString::fromLatin1(c.asLine).isUpper());
        ui::Recorder boxes;
        const QString reader = QString::fromLatin1(c.reader);
        trades::ImportContext ctx = trades::ImportContext::fromSession();
        if (reader.startsWith("FTP File")) run(fields(path, trades::TradeFileType::FtpFile, false));
        else if (reader == QLatin1String("TR01")) run(fields(path, trades::TradeFileType::Tr01));
        else if (reader == QLatin1String("FOImport_New")) trades::FOImport_New(ctx, altFields(QStringLiteral("ConnectTONse_File"), path));
        else if (reader == QLatin1String("ConnectToNSE_New")) trades::ConnectToNSE_New(ctx, altFields(QStringLiteral("ConnectTONse_File"), path));
        else trades::runAltTradeImport(ctx, altFields(reader, path));
        EXPECT_GT(value("SELECT count(*) FROM " + t("FO16122026") + " WHERE SECURITYNAME = 'FUTIDXNIFTY30DEC2026'").toInt(), 0);
        EXPECT_EQ(column("SELECT DISTINCT SECURITYNAME FROM " + t("FO16122026") + " WHERE SECURITYNAME <> upper(SECURITYNAME)"), QStringList());
        EXPECT_EQ(column("SELECT upper(CONTNAME) FROM " + t("CONTRACTS") + " GROUP BY 1 HAVING count(*) > 1"), QStringList());
    }
}

// The exchange legs of an NFO day go to "Broker Code", and the brokerage recalculation leaves out
// only the clearing member's own trades, by the NFO row's "Clg. Member Code(NSE)". Booked to any
// other account, the legs would be charged as a client's trades: the day is booked (by the import
// or by Reverse Sauda Generate) only when that code is the broker code, and its brokerage is then
// the clients' alone.
TEST_F(FoImport, AnNfoDayIsBookedOnlyToItsClearingMemberAndChargedOnce) {
    const QString box = QStringLiteral("\"Clg. Member Code(NSE)\" (tab \"Parameter Group2\") of the exchange NFO in \"Masters › Parameters\"");
    const struct {
        QVariant code;  // the NFO row's clearing-member code
        QString refusal;
    } cases[] = {
        {QVariant(), "Clearing Member Code is Missing!\nFill in " + box + " with the \"Broker Code\" BRK: the exchange legs of the trades are booked to BRK"},
        {QStringLiteral("CM1"), "Broker Code is not the Clearing Member Code!\nThe \"Broker Code\" BRK is not " + box + ", which holds CM1: "},
        {QStringLiteral("BRK"), QString()},
    };
    const auto futures = [](QString text) {
        QStringList kept;
        for (const QString& line : text.split('\n'))
            if (line.startsWith("2001,") || line.startsWith("2004,")) kept << line;
        return kept.join('\n') + '\n';
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toString().toStdString());
        SetUp();
        nfoContracts();
        sql("DELETE FROM " + t("FOBROKSLAB"));
        sql("UPDATE " + t("PARA") + " SET FOCMID = ?", {c.code});
        // The clients and the broker's own account on NFO, all under the common rate of 1 %.
        for (const char* code : {"CL1", "CL2", "BRK"})
            sql("INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, FOBROKFLAG, BROKUPTODEC, EXCHANGE) VALUES (?, 'C', 2, 'NFO')",
                {QString::fromLatin1(code)});
        sql("INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_CONTRACT, FIXEDBROK, FIXMIN, BROKTYPE, SLB_BROKTYPE, EXCHANGE, SLBFROM, SLBTO) "
                                               "VALUES ('ZZZZZZ', 'All Type', 1, 0, 'Value', 'NN', 'NFO', DATE '2026-01-01', DATE '2026-12-31')");
        const QString path = file(QStringLiteral("fo_trades.txt"), futures);
        const auto refused = [&](const std::function<void()>& booking) {
            try {
                booking();
                ADD_FAILURE() << "not refused";
            } catch (const common::Refusal& r) {
                EXPECT_EQ(r.title(), QStringLiteral("Validate"));
                EXPECT_TRUE(r.text().startsWith(c.refusal)) << r.text().toStdString();
                EXPECT_TRUE(r.text().endsWith("Nothing was booked.")) << r.text().toStdString();
            }
            EXPECT_EQ(rows("SLBTRNMAST"), 0);
        };
        ui::Recorder boxes;
        // The import that transfers at once.
        sql("UPDATE " + t("PARA") + " SET TRFMAIN = 'Y'");
        if (!c.refusal.isEmpty()) {
            refused([&] { run(fields(path, trades::TradeFileType::FtpFile, false)); });
            EXPECT_EQ(rows("FO16122026"), 0);
        }
        // The import that only stages; the day booked afterwards.
        sql("UPDATE " + t("PARA") + " SET TRFMAIN = 'N'");
        EXPECT_TRUE(run(fields(path, trades::TradeFileType::FtpFile, false)).committed);
        EXPECT_EQ(rows("FO16122026"), 2);
        trades::ImportContext reverse = trades::ImportContext::fromSession();
        reverse.tradeDate = kDay;
        reverse.exchange = QStringLiteral("NFO");
        reverse.brokerCode = QStringLiteral("BRK");
        reverse.memberId = QStringLiteral("12345");
        if (!c.refusal.isEmpty()) {
            refused([&] { trades::ReverseTradeGenerate(reverse, false); });
            continue;
        }
        ASSERT_EQ(trades::ReverseTradeGenerate(reverse, false), trades::ReverseOutcome::Committed);
        brokerage::RecalcRequest r;
        r.from = r.to = kDay;
        r.exchange = QStringLiteral("NFO");
        EXPECT_TRUE(brokerage::recalculateBrokerage(r, {}).completed);
        // The common rate on the clients' legs only.
        EXPECT_EQ(column("SELECT concat(CLIENTCODE, ':', trim_scale(TRN_BROK)) FROM " + t("SLBTRNMAST") + " ORDER BY CLIENTCODE, TRADENO"),
                  QStringList({"BRK:0", "BRK:0", "CL1:18000.75", "CL2:7650"}));
    }
}

}  // namespace
