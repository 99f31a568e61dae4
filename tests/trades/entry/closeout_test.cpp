// The close-out and rollover trades: only they are listed, and saved lines carry the settlements
// open on the trade date and on the contract's expiry.

#include <gtest/gtest.h>

#include "common/refusal.h"
#include "entry_fixture.h"
#include "platform/db/db.h"
#include "trades/entry/trade_listing.h"
#include "trades/entry/trade_save.h"

using namespace trades::entry;
using entrytest::kDay;

namespace {

// Matches the 29DEC2026 at the end of the default contract name, so the reverse settlement stored
// for this date is the one that contract needs.
const QDate kExpiry(2026, 12, 29);

class CloseOut : public entrytest::EntrySuite {
protected:
    // The base SetUp does not empty SETTFILE, so it is done here. One test calls this again
    // between its cases, so it has to rebuild the whole starting state by itself.
    void SetUp() override {
        EntrySuite::SetUp();
        sql("DELETE FROM " + t("SETTFILE"));
        settlement("SC0241", kDay, "2026241");
        settlement("SR0229", kExpiry, "R2026229");
        settlement("SC0242", kDay, "");  // without the exchange's number: not open
        client("A1");
        client("B2");
    }
    static void settlement(const QString& no, const QDate& from, const QString& nseNo) {
        sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, NSESETTNO) VALUES (?, ?, ?)", {no, from, db::bindValue(nseNo)});
    }
    // A listed close-out trade, marked as an earlier save or import left it.
    static void closeOutTrade(const QString& table = QStringLiteral("SLBTRNMAST")) {
        trade("A1", 10, 1, {}, table);
        // The update has no WHERE and marks every row in the table, so an ordinary trade must be
        // added after this call. The marks differ from what a save would write, which shows
        // afterwards whether a column was kept or replaced.
        sql("UPDATE " + t(table) + " SET SLBSETTNO = 'SC9999', REVSETTNO = 'OLD', FILETYPE = 'IMPORT', TMID = 'T0', BOOKTYPE = 'NN', MKT_TYPE = '02'");
    }
    static QVector<TradeLine> listed(const QString& table = QStringLiteral("SLBTRNMAST")) {
        ListingFilter f;
        f.table = table;
        f.exchange = QStringLiteral("NFO");
        f.tradeDate = kDay;
        f.instrumentType = QStringLiteral("ALL");
        f.closeOut = true;
        return listTrades(db(), owner(), f);
    }
    // The contract name also decides the expiry: CONTRACTS is empty in these tests, so the date
    // looked up for the reverse settlement comes from the end of the name.
    static TradeLine newLine(const QString& contract = QStringLiteral("FUTIDXNIFTY29DEC2026"), const QString& orgCode = {}) {
        TradeLine l = line({"B2", "", contract, "FX", "", "-5", "OPEN", "11", "55", "1", "56", "77", "11:00:00", "", "11:00:00"});
        l.at(OrgCodeCol) = orgCode;
        return l;
    }
    static SaveRequest request(QVector<TradeLine> lines, const QString& table = QStringLiteral("SLBTRNMAST")) {
        SaveRequest r;
        r.table = table;
        r.exchange = QStringLiteral("NFO");
        r.tradeDate = kDay;
        r.userId = QStringLiteral("ADMIN");
        r.custodian = table == QLatin1String("FOCTRNMAST");
        r.lines = std::move(lines);
        r.closeOut = true;
        return r;
    }
    // Gives one string per row with the columns joined by a bar. The order by trade number lets
    // whole lists be compared, and the row key is left out, so a trade deleted and built again
    // compares equal.
    static QStringList book(const QString& table = QStringLiteral("SLBTRNMAST")) {
        return rows("SELECT CLIENTCODE, TRN_QTY, SLBSETTNO, REVSETTNO, FILETYPE, BOOKTYPE, MKT_TYPE, OPENCLOSFLAG, TMID FROM " + t(table) +
                    " ORDER BY TRADENO");
    }
    // Returns an empty text when the save goes through. Database errors get the prefix "database:
    // ", which keeps them apart from refusals worded for the user.
    static QString refusal(const SaveRequest& r) {
        try {
            saveTrades(db(), owner(), r, [] { return true; });
        } catch (const common::Refusal& e) {
            return e.text();
        } catch (const db::DbError& e) {
            return QStringLiteral("database: ") + e.what();
        }
        return {};
    }
};

}  // namespace

TEST_F(CloseOut, OnlyCloseOutTradesAreListed) {
    closeOutTrade();
    // Same client, day and contract as the first trade; only the close-out marks are missing.
    trade("A1", 20, 2);  // an ordinary trade of the day
    const QVector<TradeLine> lines = listed();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].at(QtyCol), "10");
}

TEST_F(CloseOut, InsertCarriesBothSettlementsAndUpdateOnlyItsOwnColumns) {
    struct Case {
        QString table, member;
    };
    // Each case works on a trade table of its own, so nothing needs resetting between them. The
    // new row gets M1, the member number the base suite stores in PARA, or BANK in the custodian
    // table. Its close-out number SC6241 is built from 2026241.
    for (const Case& c : {Case{"SLBTRNMAST", "M1"}, Case{"FOCTRNMAST", "BANK"}}) {
        SCOPED_TRACE(c.table.toStdString());
        closeOutTrade(c.table);
        QVector<TradeLine> lines = listed(c.table);
        ASSERT_EQ(lines.size(), 1);
        lines[0].at(QtyCol) = QStringLiteral("15");
        lines << newLine();
        const SaveResult r = saveTrades(db(), owner(), request(lines, c.table), [] { return true; });
        EXPECT_EQ(r.inserted, 1);
        EXPECT_EQ(r.updated, 1);
        // The new line: "SC" and the last four of the close-out number, the reverse number whole.
        // The listed line: its reverse settlement anew, everything else of its own kept.
        EXPECT_EQ(book(c.table), (QStringList{"A1|15|SC9999|R2026229|IMPORT|NN|02|OPEN|T0",
                                              "B2|-5|SC6241|R2026229|ROLLOVER|RL|01|OPEN|" + c.member}));
    }
}

TEST_F(CloseOut, SettlementsNotOpenRefuseAndWriteNothing) {
    closeOutTrade();
    const QStringList before = book();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QVector<TradeLine> lines;
        QString refusal;
    };
    const Case cases[] = {
        {"no close-out settlement on the trade date", [] { sql("DELETE FROM " + t("SETTFILE") + " WHERE SETTNO LIKE 'SC%'"); },
         {newLine()}, "Closeout Settlement of Date 15-Dec-2026 is not open."},
        {"no reverse settlement on the expiry", [] {}, {newLine("FUTIDXNIFTY26JAN2027")}, "Reverse Settlement of Date 26-Jan-2027 is not open."},
        {"two close-out settlements open on the day", [] { settlement("SC0243", kDay, "2026243"); },
         {newLine()}, "Two Closeout Settlements are open on 15-Dec-2026: 2026241 and 2026243. Close one of them in the settlement calendar."},
        {"an error on line 3 of 5", [] {},
         {newLine(), newLine(), newLine("FUTIDXNIFTY29DEC2026", QStringLiteral("AN ORIGINAL CODE TOO LONG")), newLine(), newLine()},
         "database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // gtest evaluates the streamed text only when the check fails, so the save normally runs
        // once for each case.
        EXPECT_TRUE(refusal(request(c.lines)).startsWith(c.refusal)) << refusal(request(c.lines)).toStdString();
        EXPECT_EQ(book(), before);
        // Undoes what arrange did to the settlements, then puts the listed trade back, so the
        // snapshot taken before the loop holds for the next case too.
        SetUp();
        closeOutTrade();
    }
}

TEST_F(CloseOut, ListedLinesNeedOnlyTheReverseSettlement) {
    closeOutTrade();
    sql("DELETE FROM " + t("SETTFILE") + " WHERE SETTNO LIKE 'SC%'");
    // An unchanged listed line is still written: OLD becomes R2026229, while SC9999 is kept, so no
    // close-out settlement has to be open.
    EXPECT_EQ(refusal(request(listed())), QString());
    EXPECT_EQ(book(), QStringList{"A1|10|SC9999|R2026229|IMPORT|NN|02|OPEN|T0"});
}
