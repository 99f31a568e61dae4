// The other trade-file layouts through the one reader engine: every layout's fixture staged column
// by column, counted, run again, refused and cancelled; then each layout's own points.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "platform/ui/messages.h"
#include "trade_file_fixture.h"
#include "trades/import/alt_trade_import.h"
#include "trades/import/trade_layouts.h"

namespace {

using namespace importtest;

// Puts every trade-file layout of one table through runAltTradeImport and compares the staging
// table of 16 December 2026 with the expected rows. The general tests loop over that table, so a
// new entry gets the staging, repeat, refusal and cancel checks at once; the later tests pick
// layouts by index. The loops call SetUp() themselves before each layout, because all layouts
// stage the same trade numbers into the same table and would otherwise count as repeats of each
// other. runAlt() can pass the fixture's text through a change function, which is how the faulty
// and altered files are made.
struct LayoutCase {
    const char* reader;
    const char* file;
    QStringList rows;  // the staged rows, by trade number
};

// The columns compared: what each layout stages and what every layout fixes.
const QString kColumns = QStringLiteral(
    "TRADENO, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, to_char(EXPIRYDATE, 'DD-MM-YYYY'), trim_scale(STRIKEPRICE), OPTIONTYPE, "
    "trim_scale(TRADEPRICE), trim_scale(NETPRICE), TRN_QTY, '[' || BUYSELLIND || ']', USERID, ORGCLIENTID, TMID, ORDERNO, SECURITYNAME, "
    "to_char(TRADE_DATE, 'DD-MM-YYYY'), TRADE_TIME, coalesce(ORDER_TIME, '-'), coalesce(TRN_CTCLID, '-'), BOOKTYPE, BOOKTYPENAME, MKT_TYPE, "
    "OPENCLOSFLAG, BROKFLAG, trim_scale(TRN_BROK), coalesce(EXCHANGE, '-'), coalesce(BRANCHID, '-'), coalesce(TRN_SLNO::text, '-')");

QStringList rowsWith(const char* one, const char* two) {
    // The last three dashes stand for empty exchange, branch id and serial number.
    const QString fixed = QStringLiteral(" RL RL 01 OPEN NN 0 - - -");
    // The price appears twice because the net price equals the trade price while the brokerage is
    // 0. The arguments hold the part in which layouts may differ, from the side to the CTCL id.
    return {QStringLiteral("5001 11 FUTIDX NIFTY 30-12-2026 0 FX 24000.5 24000.5 75 ") + QString::fromLatin1(one) + fixed,
            QStringLiteral("5002 11 OPTIDX NIFTY 30-12-2026 24000 CE 120.25 120.25 -50 ") + QString::fromLatin1(two) + fixed};
}

// Later tests use fixed positions: 0 for TXT, 1 for VPN, 7 for the custom layout, 8 for the header
// layout and 9 for TR01. Add new entries at the end. The brackets make a blank in the side
// visible, as in "[ 1]".
const LayoutCase kLayouts[] = {
    {"FOimportTXT", "alt_txt.txt",
     rowsWith("[1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:01 09:59:01 -", "[2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 09:59:02 -")},
    {"FOImportVPN", "alt_vpn.txt",
     rowsWith("[1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:01 - -", "[2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 - -")},
    {"FOimportFocus", "alt_focus.txt",
     rowsWith("[1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:01 - -", "[2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 - -")},
    {"FOimportEXP", "alt_exp.txt",
     rowsWith("[1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:01 - 111122223337",
              "[2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 - 111122223338")},
    {"FOimportTXT_Now", "alt_now.txt",
     rowsWith("[1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:01 09:59:01 -", "[2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 09:59:02 -")},
    {"FOimport_AsianCRC", "alt_asiancrc.csv",
     rowsWith("[1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:01 10:00:01 -", "[2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 10:00:02 -")},
    // The file date is field 21's; the trade date staged is field 20's.
    {"OMNI_IMPORT", "alt_omni.txt",
     rowsWith("[1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 15-12-2026 10:00:01 09:59:01 -", "[2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 15-12-2026 10:00:02 09:59:02 -")},
    {"CUSTOM_IMPORT", "alt_custom.txt",
     rowsWith("[ 1] 7 C1 12345 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:01 09:59:01 -", "[2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 09:59:02 -")},
    {"NEWTRFILE_US", "alt_newtrfile_us.csv",
     rowsWith("[1] 7 C1 12345678 9001 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:01 10:00:01 -", "[2] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 10:00:02 -")},
    {"FOimport_TR01", "alt_tr01.txt",
     rowsWith("[1] 7 C1 12345 1234567890123456 FUTIDXNIFTY30DEC2026 16-12-2026 10:00:01 09:59:01 -",
              "[ 1] 8 C2 12345 9002 OPTIDXNIFTY30DEC2026 16-12-2026 10:00:02 09:59:02 -")},
};

class AltImport : public TradeFileSuite {
protected:
    void SetUp() override {
        TradeFileSuite::SetUp();
        // The user-defined layout completed before its first run: the installer's row leaves the
        // instrument type and order time without a position.
        sql("UPDATE " + t("NSE_TR_FORMAT") + " SET INSTRUMENT_TYPE = 4, ORDER_TIME = 20, STKPRICE = 7, RATE_DEC = 'Y' WHERE EXCHANGE = 'FO'");
        // With no format set, the header layout reads its dates day first, as its fixture writes
        // them: 16/12/2026.
        sql("UPDATE " + t("PARA") + " SET SHORTDATEFORMAT = NULL");
    }
    static trades::TradeImportResult runAlt(const trades::AltImportFields& f) {
        // The context is taken from the session anew for each run, so nothing carries over from
        // one run to the next but the database.
        trades::ImportContext c = trades::ImportContext::fromSession();
        return trades::runAltTradeImport(c, f);
    }
    static trades::TradeImportResult runAlt(const LayoutCase& c, const std::function<QString(QString)>& change = {}) {
        // The change function gets the whole text of the fixture and returns the text to import;
        // without one the fixture is used as it is.
        return runAlt(altFields(QString::fromLatin1(c.reader), file(QString::fromLatin1(c.file), change)));
    }
    static QStringList staged(const QString& columns = kColumns) {
        // concat_ws leaves nulls out without a trace, so columns that may be empty are wrapped in
        // coalesce by the caller. Quantity and status complete the order for rows that share a
        // trade number.
        return column("SELECT concat_ws(' ', " + columns + ") FROM " + t("FO16122026") + " ORDER BY TRADENO, TRN_QTY DESC, TRADESTATUS");
    }
    static QString otherDay(QString s) {
        // The layouts write the same day in different ways, so three spellings are replaced. The
        // expiry on the 30th is not touched.
        return s.replace("16 DEC 2026", "17 DEC 2026").replace("16-12-2026", "17-12-2026").replace("16/12/2026", "17/12/2026");
    }
};

TEST_F(AltImport, EveryLayoutStagesCountsAndStagesOnce) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.reader);
        SetUp();
        ui::Recorder boxes;
        const trades::TradeImportResult r = runAlt(c);
        EXPECT_TRUE(r.committed);
        EXPECT_EQ(r.stagingTable, QStringLiteral("FO16122026"));
        // The third line repeats the second: rejected; the blank last line is skipped.
        EXPECT_EQ(r.imported, 2);
        EXPECT_EQ(r.rejected, 1);
        // Compares all listed columns at once, so a value that lands in a wrong column fails too.
        EXPECT_EQ(staged(), c.rows);
        // Validation mapped the client ids of the trade date by short name (OMNI's rows carry
        // field 20's day, which is not the trade date here).
        const bool otherDay = QString::fromLatin1(c.reader) == QLatin1String("OMNI_IMPORT");
        EXPECT_EQ(staged("coalesce(CLIENTCODE, '-')"), otherDay ? QStringList({"-", "-"}) : QStringList({"CL1", "CL2"}));
        // Neither contract is put in by the test; the import itself must have added both.
        EXPECT_EQ(value("SELECT count(*) FROM " + t("CONTRACTS") + " WHERE CONTNAME IN ('FUTIDXNIFTY30DEC2026', 'OPTIDXNIFTY30DEC2026')").toInt(), 2);

        // The same file again: all three of its lines now repeat staged trades, so nothing is
        // imported and the table stays at two rows.
        const trades::TradeImportResult again = runAlt(c);
        EXPECT_EQ(again.imported, 0);
        EXPECT_EQ(again.rejected, 3);
        EXPECT_EQ(rows("FO16122026"), 2);
    }
}

TEST_F(AltImport, EveryLayoutRefusesWithNothingStaged) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.reader);
        SetUp();
        ui::Recorder boxes;
        trades::AltImportFields f = altFields(QString::fromLatin1(c.reader), QString());
        try {
            runAlt(f);
            // Reached only when the import did not refuse; the refusal would have left the block
            // on the line above.
            ADD_FAILURE() << "no file name";
        } catch (const common::Refusal& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Specify the file to import."));
        }
        try {
            runAlt(c, [](QString s) { return otherDay(s); });
            ADD_FAILURE() << "another day";
        } catch (const common::Refusal& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("File Doesn't Belong"), Qt::CaseInsensitive)) << e.text().toStdString();
        }
        // A short line after good ones: refused naming its line, nothing of the file staged.
        try {
            runAlt(c, [](QString s) { return s + QStringLiteral("5009,11,X\r\n"); });
            ADD_FAILURE() << "short line";
        } catch (const common::Refusal& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("Line "))) << e.text().toStdString();
        }
        // Checked after all three refusals. The table itself must be absent, not just empty, so a
        // refused import may not leave a newly made table behind.
        EXPECT_FALSE(db::tableExists(db(), owner(), QStringLiteral("FO16122026")));

        // Cancel at the question leaves nothing either.
        boxes.answer(QMessageBox::Cancel);
        // This file is good and would stage two trades; only the answer stops it.
        const trades::TradeImportResult r = runAlt(c);
        EXPECT_FALSE(r.committed);
        EXPECT_FALSE(db::tableExists(db(), owner(), QStringLiteral("FO16122026")));
        // The contracts that an import adds must be gone as well, so they belong to the same
        // all-or-nothing step as the trades.
        EXPECT_EQ(value("SELECT count(*) FROM " + t("CONTRACTS")).toInt(), 0);
        EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Trade Import is Cancelled!")));
    }
}

// A modification ("12") with the trade number, order number and quantity of a staged trade is
// staged and replaces its first version, in every layout whose file carries a status.
TEST_F(AltImport, ModificationReplacesItsFirstVersion) {
    for (const LayoutCase& c : kLayouts) {
        // Gives null for a reader without a built-in layout; the status is then taken from field
        // 1, counted from 0.
        const trades::TradeLayout* layout = trades::tradeLayout(QString::fromLatin1(c.reader));
        // In these layouts the status is not read from the file, so there is no field to write
        // "12" into.
        if (layout && layout->statusFixed) continue;
        SCOPED_TRACE(c.reader);
        SetUp();
        ui::Recorder boxes;
        // The first versions must be staged before the modification arrives, both with status 11.
        runAlt(c);
        const int status = layout ? layout->status : 1;
        // The second file is the first line alone, with nothing but its status changed, so its
        // numbers and quantity still match trade 5001.
        runAlt(c, [&](QString s) {
            QStringList f = s.split(QStringLiteral("\r\n")).first().split(',');
            f[status] = QStringLiteral("12");
            return f.join(',') + QStringLiteral("\r\n");
        });
        // Trade 5001 appears once, as 12: the new row takes the place of the old one. Trade 5002
        // was not in the second file and stays.
        EXPECT_EQ(staged("TRADENO, TRADESTATUS"), QStringList({"5001 12", "5002 11"}));
    }
}

TEST_F(AltImport, ListsOfTheWindowsExchange) {
    ui::Recorder boxes;
    const LayoutCase& txt = kLayouts[0];
    // "A": only user 7; rows of another exchange do not count.
    branch({.branchCode = "7", .recordType = "A", .exchange = "NFO"});
    branch({.branchCode = "C1", .recordType = "V", .exchange = "BFO"});
    EXPECT_EQ(runAlt(txt).imported, 1);
    EXPECT_EQ(staged("TRADENO"), QStringList({"5001"}));
    // "V": only client C2; the VPN layout reads no "V" list.
    SetUp();
    branch({.branchCode = "C2", .recordType = "V", .exchange = "NFO"});
    EXPECT_EQ(runAlt(txt).imported, 1);
    EXPECT_EQ(staged("TRADENO"), QStringList({"5002"}));
    SetUp();
    branch({.branchCode = "C2", .recordType = "V", .exchange = "NFO"});
    // Both trades come in although the list names C2 only, which shows that the list was not
    // applied.
    EXPECT_EQ(runAlt(kLayouts[1]).imported, 2);
    // The branch id 12 of the header layout matches the row 0012; a file's 0012 matches no row 12.
    SetUp();
    branch({.branchCode = "0012", .recordType = "A", .exchange = "NFO"});
    EXPECT_EQ(runAlt(kLayouts[8]).imported, 2);
    SetUp();
    branch({.branchCode = "12", .recordType = "A", .exchange = "NFO"});
    // Only the last field changes, from 12 to 0012. So the match works in one direction: zeros in
    // front are overlooked in the list's row, not in the file.
    EXPECT_EQ(runAlt(kLayouts[8], [](QString s) { return s.replace(QStringLiteral(",12\r\n"), QStringLiteral(",0012\r\n")); }).imported, 0);
    // TR01: the row 007 admits the user 7.
    SetUp();
    branch({.branchCode = "007", .recordType = "A", .exchange = "NFO"});
    // Trade 5001 belongs to user 7 and is let in; trade 5002 of user 8 is not.
    EXPECT_EQ(runAlt(kLayouts[9]).imported, 1);
}

// A file of many lines is read in batches side by side: every line is staged, and of two bad lines
// far apart the refusal names the first, whichever batch was read first.
TEST_F(AltImport, TxtOfManyLinesStagesEveryLineAndRefusesAtTheFirstBadLine) {
    ui::Recorder boxes;
    // Builds a change function that ignores the fixture and writes 9000 lines of its own. badLine
    // gets the line number and returns either a replacement or empty text for a good line.
    auto many = [](const std::function<QString(int)>& badLine) {
        return [badLine](const QString&) {
            QString text;
            // Counts from 1, so that i is the very line number a refusal gives.
            for (int i = 1; i <= 9000; ++i) {
                const QString bad = badLine(i);
                // Trade and order numbers both grow with i, so no line can be rejected as a repeat
                // of another.
                text += bad.isEmpty() ? QStringLiteral("%1,11,FUTIDX,NIFTY,30DEC2026,0,XX,,,,,7,,1,75,24000.5,,C1,12345678,,,,16 DEC 2026 10:00:01,%2,,"
                                                       "16 DEC 2026 09:59:01\r\n")
                                            .arg(100000 + i)
                                            .arg(900000 + i)
                                      : bad;
            }
            return text;
        };
    };
    const trades::TradeImportResult r = runAlt(kLayouts[0], many([](int) { return QString(); }));
    EXPECT_EQ(r.imported, 9000);
    // Counting distinct numbers between 100001 and 109000 shows that no line was lost and another
    // staged twice in its place.
    EXPECT_EQ(value("SELECT count(DISTINCT TRADENO) FROM " + t("FO16122026") + " WHERE TRADENO BETWEEN 100001 AND 109000").toInt(), 9000);

    SetUp();
    try {
        runAlt(kLayouts[0], many([](int i) {
                   return i == 3001 ? QStringLiteral("X3001,11,FUTIDX,NIFTY\r\n") : i == 8001 ? QStringLiteral("8001,11,X\r\n") : QString();
               }));
        ADD_FAILURE() << "bad lines";
    } catch (const common::Refusal& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Line 3001,"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("X3001,11,FUTIDX,NIFTY"))) << e.text().toStdString();
    }
    // Thousands of good lines come before the bad one, yet not even the table may remain.
    EXPECT_FALSE(db::tableExists(db(), owner(), QStringLiteral("FO16122026")));
}

TEST_F(AltImport, TxtSkipsStatus17AndEmptyUserIds) {
    ui::Recorder boxes;
    const trades::TradeImportResult r = runAlt(kLayouts[0], [](QString s) {
        // Both 5002 lines, the trade and its repeat, get status 17, and the user of 5001 becomes a
        // single blank. None of the three is staged, but only one counts as rejected, so not every
        // skipped line enters that count.
        return s.replace(QStringLiteral("5002,11,"), QStringLiteral("5002,17,")).replace(QStringLiteral(",,,,,7,,1,"), QStringLiteral(",,,,, ,,1,"));
    });
    EXPECT_EQ(r.imported, 0);
    EXPECT_EQ(r.rejected, 1);
}

TEST_F(AltImport, FocusPricesAsWrittenUnderTheSwitch) {
    ui::Recorder boxes;
    trades::AltImportFields f = altFields(QStringLiteral("FOimportFocus"), file(QStringLiteral("alt_focus.txt")));
    // The file holds 2400050 and 12025. Normally the last two digits are decimals, giving 24000.5
    // and 120.25; with the switch the figures are staged as written.
    f.wholePrice = true;
    runAlt(f);
    EXPECT_EQ(staged("trim_scale(TRADEPRICE)"), QStringList({"2400050", "12025"}));
}

TEST_F(AltImport, CustomLayoutRowDecidesPricesAndRefusesEmptyPositions) {
    ui::Recorder boxes;
    // Without the 'Y' the prices are divided by 100: 24000.5 becomes 240.005 and 120.25 becomes
    // 1.2025.
    sql("UPDATE " + t("NSE_TR_FORMAT") + " SET RATE_DEC = NULL WHERE EXCHANGE = 'FO'");
    runAlt(kLayouts[7]);
    EXPECT_EQ(staged("trim_scale(TRADEPRICE)"), QStringList({"240.005", "1.2025"}));
    // The installer's row leaves the instrument type's position empty: refused naming it.
    sql("UPDATE " + t("NSE_TR_FORMAT") + " SET INSTRUMENT_TYPE = NULL WHERE EXCHANGE = 'FO'");
    try {
        runAlt(kLayouts[7]);
        ADD_FAILURE();
    } catch (const common::Refusal& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("INSTRUMENT_TYPE")));
    }
}

TEST_F(AltImport, HeaderLayoutReadsTheCompanysShortDate) {
    ui::Recorder boxes;
    sql("UPDATE " + t("PARA") + " SET SHORTDATEFORMAT = 'MM/dd/yyyy'");
    // Trade date and expiry both change to month first. 12/30/2026 is no valid date when read day
    // first, so a reader that ignored the company's setting could not reach the expected expiry.
    const trades::TradeImportResult r = runAlt(kLayouts[8], [](QString s) { return s.replace("16/12/2026", "12/16/2026").replace("30/12/2026", "12/30/2026"); });
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(staged("to_char(EXPIRYDATE, 'DD-MM-YYYY'), SECURITYNAME").first(), QStringLiteral("30-12-2026 FUTIDXNIFTY30DEC2026"));
}

TEST_F(AltImport, ImmediateTransferUnderNfoAndUserIdWise) {
    ui::Recorder boxes;
    // With this setting the import goes on to transfer the staged trades in the same run.
    sql("UPDATE " + t("PARA") + " SET TRFMAIN = 'Y'");
    trades::AltImportFields f = altFields(QStringLiteral("FOimportTXT"), file(QStringLiteral("alt_txt.txt")));
    runAlt(f);
    // The two staged trades arrive as four rows. A row with no exchange counts as NFO here.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE coalesce(EXCHANGE, 'NFO') = 'NFO'").toInt(), 4);
    // The staged rows stay in place and are marked as transferred, the mark by which the listing
    // before transfer leaves rows out.
    EXPECT_EQ(staged("IMP_FLAG"), QStringList({"Y", "Y"}));
    SetUp();
    // Set once more, because SetUp() has reset the company's settings.
    sql("UPDATE " + t("PARA") + " SET TRFMAIN = 'Y'");
    // Under this switch the four rows go to FOTRNMAST, and SLBTRNMAST must stay empty.
    f.userIdWise = true;
    // The fields object is kept from the first run, so the file is prepared again after SetUp()
    // and its name put in.
    f.fileName = file(QStringLiteral("alt_txt.txt"));
    runAlt(f);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOTRNMAST")).toInt(), 4);
}

}  // namespace
