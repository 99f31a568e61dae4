// The CTCL trade file line by line and through the loader, the exchange's 24-field trade file
// through the loader: the control files as operators compare them, the rows staged, counted and
// staged once, a bad line refusing the file, and the installation variants.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "common/window/openers.h"
#include "platform/files/text_files.h"
#include "platform/loader/loader.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/import/ctcl_import.h"

namespace {

using namespace importtest;

const QString kColumns = QStringLiteral(
    "TRADENO, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, to_char(EXPIRYDATE, 'DD-MM-YYYY'), trim_scale(STRIKEPRICE), OPTIONTYPE, "
    "trim_scale(TRADEPRICE), TRN_QTY, '[' || BUYSELLIND || ']', USERID, ORGCLIENTID, TMID, ORDERNO, SECURITYNAME, "
    "to_char(TRADE_DATE, 'DD-MM-YYYY'), TRADE_TIME, coalesce(ORDER_TIME, '-'), coalesce(TRN_CTCLID, '-'), coalesce(CLIENTCODE, '-')");

// A line of the CTCL file with its fields quoted, a comma inside one, and no CTCL id (26 fields).
const QString kQuotedShortLine = QStringLiteral(
    "\"7005\",\"11\",\"FUTSTK\",\"INFY\",\"30 DEC 2026\",\"0\",\"\",\"x,y\",,,,\"7\",,\"1\",\"10\",\"1500\",,\"C1\",\"12345\",,,"
    "\"16 DEC 2026 10:00:06\",\"16 DEC 2026 09:59:06\",\"9005\",,\"16 DEC 2026 09:59:06\"\r\n");

class CtclImport : public TradeFileSuite {
protected:
    void SetUp() override {
        TradeFileSuite::SetUp();
        sql("UPDATE " + t("PARA") + " SET OWNTMCODE = NULL");
        common::session().CompanyName = QStringLiteral("VELMORA TEST");
    }
    void TearDown() override {
        common::session().CompanyName.clear();
        TradeFileSuite::TearDown();
    }
    static trades::AltImportFields ctclFields(const QString& path, const QString& reader = QStringLiteral("ConnectTONse_File")) {
        return altFields(reader, path);
    }
    enum class Reader { RowByRow, FoImport, ConnectToNse };
    static trades::TradeImportResult run(Reader r, const std::function<QString(QString)>& change = {}) {
        trades::ImportContext c = trades::ImportContext::fromSession();
        switch (r) {
        case Reader::RowByRow: return trades::runAltTradeImport(c, ctclFields(file(QStringLiteral("ctcl_trades.txt"), change)));
        case Reader::FoImport: return trades::FOImport_New(c, ctclFields(file(QStringLiteral("ctcl_trades.txt"), change)));
        case Reader::ConnectToNse: return trades::ConnectToNSE_New(c, ctclFields(file(QStringLiteral("trfo_trades.txt"), change)));
        }
        return {};
    }
    static QStringList staged(const QString& columns = kColumns) {
        return column("SELECT concat_ws(' ', " + columns + ") FROM " + t("FO16122026") + " ORDER BY TRADENO, TRADESTATUS");
    }
};

QStringList golden(const QString& table, const QStringList& fieldLines) {
    QStringList out = {" options (rows=100,silent=feedback) ", " Load Data", " INFILE '/tmp/Trade Files/o''neil 16.txt'", " INTO TABLE VELMORA." + table + " TRUNCATE",
                       " FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"'", " TRAILING NULLCOLS"};
    return out + fieldLines + QStringList{" )"};
}

TEST(CtclControlFiles, LineByLineAsOperatorsCompareThem) {
    const QString path = QStringLiteral("/tmp/Trade Files/o'neil 16.txt");
    const QStringList fo = golden("trfo_cton", {" (TRADENO \"trim(:TRADENO)\",", " TRSTATUS,", " INSTRUMENT_TYPE \"trim(:INSTRUMENT_TYPE)\",",
                                                " SYMBOL \"trim(:SYMBOL)\",", " EXPIRYDATE \"trim(:EXPIRYDATE)\",", " STRIKEPRICE \"trim(:STRIKEPRICE)\",",
                                                " OPTIONTYPE \"trim(:OPTIONTYPE)\",", " TEMP1 \"trim(:TEMP1)\",", " TEMP2 \"trim(:TEMP2)\",",
                                                " TEMP3 \"trim(:TEMP3)\",", " TEMP4 \"trim(:TEMP4)\",", " USERID \"trim(:USERID)\",",
                                                " TEMP5 \"trim(:TEMP5)\",", " BUYSELLIND \"trim(:BUYSELLIND)\",", " QTY,", " TRADEPRICE,",
                                                " TEMP6 \"trim(:TEMP6)\",", " CLIENTCODE \"trim(:CLIENTCODE)\" ,", " TMID \"trim(:TMID)\",",
                                                " TEMP7 \"trim(:TEMP7)\",", " TEMP8 \"trim(:TEMP8)\",", " TRADEDATE,", " TRADETIME,", " ORDERNO,",
                                                " TEMP9 \"trim(:TEMP9)\",", " ORDERTIME,", " CTCLID"});
    EXPECT_EQ(trades::SqlFile_FoTrade(path, QStringLiteral("VELMORA")), fo);
    const QStringList trfo = golden("TRFO", {" (TRADENO \"trim(:TRADENO)\",", " TRSTATUS,", " SYMBOL \"trim(:SYMBOL)\",",
                                             " INSTRUMENT_TYPE \"trim(:INSTRUMENT_TYPE)\",", " EXPIRYDATE \"trim(:EXPIRYDATE)\",",
                                             " STRIKEPRICE \"trim(:STRIKEPRICE)\",", " OPTIONTYPE \"trim(:OPTIONTYPE)\",", " TEMP1 \"trim(:TEMP1)\",",
                                             " TEMP2 \"trim(:TEMP2)\",", " TEMP3 \"trim(:TEMP3)\",", " USERID \"trim(:USERID)\",", " TEMP4 \"trim(:TEMP4)\",",
                                             " BUYSELLIND \"trim(:BUYSELLIND)\",", " QTY,", " TRADEPRICE,", " TEMP5 \"trim(:TEMP5)\",",
                                             " CLIENTCODE \"trim(:CLIENTCODE)\" ,", " TMID \"trim(:TMID)\",", " TEMP6 \"trim(:TEMP6)\",",
                                             " TEMP7 \"trim(:TEMP7)\",", " TRADEDATE,", " ORDERNO,", " TEMP8 \"trim(:TEMP8)\",", " ORDERDATE"});
    EXPECT_EQ(trades::trfoControlText(path, QStringLiteral("VELMORA")), trfo);

    // The loader reads them back: the path with its quote, the table, every field and its trim.
    const loader::Control c = loader::parseControl(fo);
    EXPECT_EQ(c.dataFile, path);
    EXPECT_EQ(c.table, QStringLiteral("VELMORA.trfo_cton"));
    ASSERT_EQ(c.fields.size(), 27);
    EXPECT_EQ(c.fields[17].column, QStringLiteral("CLIENTCODE"));
    EXPECT_TRUE(c.fields[17].trimmed);
    EXPECT_FALSE(c.fields[26].trimmed);
    EXPECT_EQ(loader::parseControl(trfo).fields.size(), 24);
}

// The file line by line: every status staged (16 too), the "12" replacing its "11" in the
// validation, the CTCL id whole or empty for "0", "NA" kept, a sell of 50 negative.
TEST_F(CtclImport, RowByRowStagesCountsAndStagesOnce) {
    ui::Recorder boxes;
    const trades::TradeImportResult r = run(Reader::RowByRow);
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.imported, 5);
    EXPECT_EQ(r.rejected, 0);
    EXPECT_EQ(staged(), QStringList({
                            "7001 12 FUTIDX NIFTY 30-12-2026 0 FX 24001 75 [1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:05 09:59:05 "
                            "1111222233334444 CL1",
                            "7002 11 OPTIDX NIFTY 30-12-2026 24000 CE 120.25 -50 [2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 09:59:02 - CL2",
                            "7003 16 OPTIDX NIFTY 30-12-2026 24000 PE 99 25 [1] 8 C2 12345 9003 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:03 09:59:03 - CL2",
                            "7004 11 OPTSTK INFY 30-12-2026 1500 NA 12.5 100 [1] 7 C1 12345 9004 OPTSTKINFY30DEC2026 16-12-2026 10:00:04 09:59:04 "
                            "123456789012345 CL1",
                        }));
    EXPECT_EQ(value("SELECT count(*) FROM " + t("CONTRACTS") + " WHERE CONTNAME IN ('FUTIDXNIFTY30DEC2026', 'OPTIDXNIFTY30DEC2026', "
                                                               "'OPTSTKINFY30DEC2026')")
                  .toInt(),
              3);
    // Again: the lines still staged are rejected; the superseded "11" comes in and goes again.
    const trades::TradeImportResult again = run(Reader::RowByRow);
    EXPECT_EQ(again.imported, 1);
    EXPECT_EQ(again.rejected, 4);
    EXPECT_EQ(rows("FO16122026"), 4);
}

// Through TRFO_CTON: status 16 never staged, quoted fields, a 26-field line without CTCL id, a
// 16-character CTCL id; the control file gone and the log kept; a second run stages nothing.
TEST_F(CtclImport, FoImportStagesThroughTheLoadTable) {
    ui::Recorder boxes;
    const auto withQuoted = [](QString s) { return s + kQuotedShortLine; };
    EXPECT_TRUE(run(Reader::FoImport, withQuoted).committed);
    EXPECT_EQ(staged(), QStringList({
                            "7001 12 FUTIDX NIFTY 30-12-2026 0 FX 24001 75 [1] 7 C1 12345678 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:05 10:00:05 "
                            "1111222233334444 CL1",
                            "7002 11 OPTIDX NIFTY 30-12-2026 24000 CE 120.25 -50 [2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 10:00:02 - CL2",
                            "7004 11 OPTSTK INFY 30-12-2026 1500 NA 12.5 100 [1] 7 C1 12345 9004 OPTSTKINFY30DEC2026 16-12-2026 10:00:04 10:00:04 "
                            "123456789012345 CL1",
                            "7005 11 FUTSTK INFY 30-12-2026 0 FX 1500 10 [1] 7 C1 12345 9005 FUTSTKINFY30DEC2026 16-12-2026 10:00:06 10:00:06 - CL1",
                        }));
    // The new contracts of the staged rows are opened.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("CONTRACTS") + " WHERE CONTNAME = 'FUTSTKINFY30DEC2026'").toInt(), 1);
    const QDir folder(files::programFolder());
    EXPECT_FALSE(folder.exists(QStringLiteral("imp_fo.sql")));
    EXPECT_TRUE(folder.exists(QStringLiteral("imp_fo.log")));
    // The load table of the schema is not touched: the load went into the session's copy.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("TRFO_CTON")).toInt(), 0);

    EXPECT_TRUE(run(Reader::FoImport, withQuoted).committed);
    EXPECT_EQ(rows("FO16122026"), 4);
}

// Through TRFO: "NA" staged as "FX", an empty user id never staged, the count of waiting rows.
TEST_F(CtclImport, ConnectToNseStagesThroughTheLoadTable) {
    ui::Recorder boxes;
    const trades::TradeImportResult r = run(Reader::ConnectToNse);
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(staged(), QStringList({
                            "8001 12 FUTIDX NIFTY 30-12-2026 0 FX 24001 75 [1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:05 09:59:05 - CL1",
                            "8002 11 OPTIDX NIFTY 30-12-2026 24000 FX 120.25 -50 [2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 09:59:02 - CL2",
                        }));
    EXPECT_FALSE(QDir(files::programFolder()).exists(QStringLiteral("imp.sql")));
    EXPECT_TRUE(QDir(files::programFolder()).exists(QStringLiteral("imp.log")));
    EXPECT_EQ(run(Reader::ConnectToNse).imported, 2);
    EXPECT_EQ(rows("FO16122026"), 2);
}

// Blanks around the fields the control files trim: the loader takes them off, and the trade is
// staged and mapped as if the line had none.
TEST_F(CtclImport, LoaderReadersStageTrimmedFields) {
    struct Case {
        Reader reader;
        QString line;
        QString row;
    };
    const Case cases[] = {
        {Reader::FoImport,
         QStringLiteral(" 7006 ,11, FUTSTK , INFY , 30 DEC 2026 , 0 , XX ,,,,, 7 ,, 2 ,10,1500,, C1 , 12345 ,,,16 DEC 2026 10:00:07,"
                        "16 DEC 2026 09:59:07,9006,,16 DEC 2026 09:59:07,0\r\n"),
         QStringLiteral("7006 11 FUTSTK INFY 30-12-2026 0 FX 1500 -10 [2] 7 C1 12345 9006 FUTSTKINFY30DEC2026 16-12-2026 10:00:07 10:00:07 - CL1")},
        {Reader::ConnectToNse,
         QStringLiteral(" 8005 ,11, NIFTY , FUTIDX , 30 DEC 2026 ,, XX ,,,, 7 ,, 2 ,10,24000,, C1 , 12345 ,,16 DEC 2026 10:00:07,"
                        "16 DEC 2026 10:00:07,9005,,16 DEC 2026 09:59:07\r\n"),
         QStringLiteral("8005 11 FUTIDX NIFTY 30-12-2026 0 FX 24000 -10 [2] 7 C1 12345 9005 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:07 09:59:07 - CL1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        ui::Recorder boxes;
        sql("DROP TABLE IF EXISTS " + t("FO16122026"));
        EXPECT_TRUE(run(c.reader, [&](QString s) { return s + c.line; }).committed);
        EXPECT_EQ(column("SELECT concat_ws(' ', " + kColumns + ") FROM " + t("FO16122026") + " WHERE TRADENO = " + c.row.section(QLatin1Char(' '), 0, 0)),
                  QStringList{c.row});
    }
}

// A line is staged with what its own texts give, whatever the other lines of its client key say:
// a line of another day keeps that day and no client code, the day written with dashes is the
// run's day, and a line without an expiry has none.
TEST_F(CtclImport, FoImportStagesEachLineWithItsOwnDayAndExpiry) {
    struct Case {
        QString line;
        QString row;
    };
    const Case cases[] = {
        {QStringLiteral("7007,11,FUTSTK,INFY,30 DEC 2026,0,XX,,,,,7,,1,10,1500,,C1,12345,,,17 DEC 2026 10:00:08,17 DEC 2026 09:59:08,9007,,"
                        "17 DEC 2026 09:59:08,0\r\n"),
         QStringLiteral("7007 11 FUTSTK INFY 30-12-2026 0 FX 1500 10 [1] 7 C1 12345 9007 FUTSTKINFY30DEC2026 17-12-2026 10:00:08 10:00:08 - -")},
        {QStringLiteral("7008,11,FUTSTK,INFY,30-DEC-2026,0,XX,,,,,7,,1,10,1500,,C1,12345,,,16-DEC-2026 10:00:09,16-DEC-2026 09:59:09,9008,,"
                        "16-DEC-2026 09:59:09,0\r\n"),
         QStringLiteral("7008 11 FUTSTK INFY 30-12-2026 0 FX 1500 10 [1] 7 C1 12345 9008 FUTSTKINFY30DEC2026 16-12-2026 10:00:09 10:00:09 - CL1")},
        {QStringLiteral("7009,11,FUTSTK,INFY,,0,XX,,,,,7,,1,10,1500,,C1,12345,,,16 DEC 2026 10:00:10,16 DEC 2026 09:59:10,9009,,"
                        "16 DEC 2026 09:59:10,0\r\n"),
         QStringLiteral("7009 11 FUTSTK INFY 0 FX 1500 10 [1] 7 C1 12345 9009 FUTSTKINFY 16-12-2026 10:00:10 10:00:10 - CL1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        ui::Recorder boxes;
        sql("DROP TABLE IF EXISTS " + t("FO16122026"));
        EXPECT_TRUE(run(Reader::FoImport, [&](QString s) { return s + c.line; }).committed);
        EXPECT_EQ(column("SELECT concat_ws(' ', " + kColumns + ") FROM " + t("FO16122026") + " WHERE TRADENO = " + c.row.section(QLatin1Char(' '), 0, 0)),
                  QStringList{c.row});
    }
}

// A line that does not fit its column, or whose number or date does not read, refuses the whole
// file with nothing staged; so does a file of another day.
TEST_F(CtclImport, ARejectedLineAbortsWithNothingStaged) {
    struct Case {
        Reader reader;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {Reader::FoImport, ",75,24001,", ",7x5,24001,", "import Aborted"},
        {Reader::FoImport, "12345678,,,16 DEC 2026 10:00:05", "123456789012345678901,,,16 DEC 2026 10:00:05", "import Aborted"},
        {Reader::FoImport, "9004,", "90x4,", "order number"},
        {Reader::ConnectToNse, "8003,16", "8003,160", "import Aborted"},
        {Reader::ConnectToNse, "8001,11,NIFTY,FUTIDX,30 DEC 2026", "8001,11,NIFTY,FUTIDX,31 FOO 2026", "expiry date"},
        {Reader::RowByRow, "9004,", "90x4,", "order number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        SetUp();
        ui::Recorder boxes;
        try {
            run(c.reader, [&](QString s) { return s.replace(QString::fromLatin1(c.from), QString::fromLatin1(c.to)); });
            ADD_FAILURE() << "accepted";
        } catch (const common::Refusal& e) {
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.expected))) << e.text().toStdString();
        }
        EXPECT_FALSE(db::tableExists(db(), owner(), QStringLiteral("FO16122026")));
    }
    for (Reader r : {Reader::RowByRow, Reader::FoImport, Reader::ConnectToNse}) {
        SetUp();
        try {
            run(r, [](QString s) { return s.replace(QStringLiteral("16 DEC 2026"), QStringLiteral("17 DEC 2026")); });
            ADD_FAILURE() << "another day";
        } catch (const common::Refusal& e) {
            EXPECT_EQ(e.text(), QStringLiteral("File Doesn't belong to given date"));
        }
        EXPECT_FALSE(db::tableExists(db(), owner(), QStringLiteral("FO16122026")));
    }
}

// A day's first run of a file that repeats a trade (its number written with a leading zero) stages
// it once, as a run of the file without the repeat does.
TEST_F(CtclImport, AFirstRunStagesARepeatedTradeOnce) {
    struct Case {
        Reader reader;
        const char* number;
        const char* written;
    } cases[] = {{Reader::RowByRow, "7002,", "07002,"}, {Reader::FoImport, "7002,", "07002,"}, {Reader::ConnectToNse, "\"8002\"", "\"08002\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        SetUp();
        ui::Recorder boxes;
        run(c.reader);
        const QStringList once = staged();
        SetUp();
        const trades::TradeImportResult r = run(c.reader, [&](QString s) {
            const QString second = s.split(QLatin1Char('\n'))[1];
            return s + QString(second).replace(QString::fromLatin1(c.number), QString::fromLatin1(c.written)) + QLatin1Char('\n');
        });
        EXPECT_TRUE(r.committed);
        EXPECT_EQ(staged(), once);
        if (c.reader == Reader::RowByRow) {
            EXPECT_EQ(r.rejected, 1);
        }
    }
}

// The lists: "A" by user id without its zeros, or by CTCL id under ZQV; "C" by the first 12
// characters of the CTCL id (the loader); twelve-character CTCL ids under MOXBEL.
TEST_F(CtclImport, ListsAndVariants) {
    ui::Recorder boxes;
    branch({.branchCode = "007", .recordType = "A", .exchange = "NFO"});
    EXPECT_EQ(run(Reader::RowByRow).imported, 3);  // 7001 (11 and 12) and 7004
    EXPECT_EQ(staged("TRADENO"), QStringList({"7001", "7004"}));

    SetUp();
    common::session().CompanyName = QStringLiteral("ZQV BROKING");
    branch({.branchCode = "123456789012345", .recordType = "A", .exchange = "NFO"});
    run(Reader::RowByRow);
    EXPECT_EQ(staged("TRADENO"), QStringList({"7004"}));

    SetUp();
    branch({.ctclId = "111122223333", .recordType = "C", .exchange = "NFO"});
    run(Reader::FoImport);
    EXPECT_EQ(staged("TRADENO"), QStringList({"7001"}));

    SetUp();
    common::session().CompanyName = QStringLiteral("MOXBEL SECURITIES");
    run(Reader::FoImport);
    EXPECT_EQ(staged("TRADENO || ':' || coalesce(TRN_CTCLID, '-')"), QStringList({"7001:111122223333", "7002:-", "7004:123456789012"}));
}

}  // namespace
