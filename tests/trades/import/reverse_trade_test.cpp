// "Reverse Trade Generate": one transaction closed by the operator's answer, refused before it
// starts when the day, its staging table or its entries do not allow it.
#include <gtest/gtest.h>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "import_fixture.h"
#include "platform/ui/messages.h"
#include "trades/import/reverse_trade.h"

namespace {

using namespace importtest;

// Each test stages trades, runs ReverseTradeGenerate and then looks at two places: the book, where
// a transferred trade appears as two rows, and IMP_FLAG in the staging table, which turns to Y. A
// run that was refused or cancelled has to leave both untouched.
class ReverseTrade : public ImportSuite {
protected:
    void SetUp() override {
        ImportSuite::SetUp();
        // A run refuses a broker code that is no client ("Client Does not Exist!"), so the party
        // has to be there before a test can get as far as the transfer.
        party(QStringLiteral("BRK"));
    }
    // Stages one trade with a client code and returns the table's name for mark() and for direct
    // SQL. The code matters: a waiting row without one blocks the whole transfer.
    QString stagedMappedTrade() {
        const QString s = staging();
        Trade r;
        r.clientCode = QStringLiteral("A1");
        stage(s, r);
        return s;
    }
    // Counts legs, not trades: one transferred trade makes this 2.
    int bookRows() { return value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(); }
    // The refusal of a run of the fixture's context, showing no box; empty when it was not refused.
    static common::Refusal refusal() {
        ui::Recorder boxes;
        trades::ImportContext c = context();
        try {
            trades::ReverseTradeGenerate(c, false);
            // ADD_FAILURE only records the failure and lets the function go on to its last return.
            // FAIL would not compile here, because it returns without a value.
            ADD_FAILURE() << "not refused: " << boxes.texts().join('|').toStdString();
        } catch (const common::Refusal& e) {
            // A refusal has to arrive as the exception alone. A box recorded here would mean that
            // the operator had already been asked or told something.
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
            return e;
        }
        return common::Refusal(QString(), QString());
    }
    // max skips NULL, so the result is empty when no row is marked and also when the table has no
    // rows; a single row marked Y is enough to give Y.
    QString mark(const QString& s) { return value("SELECT coalesce(max(IMP_FLAG), '') FROM " + t(s)).toString(); }
};

// The question comes after the legs are written but before the commit, so its text already speaks
// of success while Cancel can still undo everything. The second run works on the same staged row,
// which is possible only because Cancel left its mark empty.
TEST_F(ReverseTrade, OkCommitsTheTransferAndCancelLeavesEverythingAsItWas) {
    const QString s = stagedMappedTrade();
    {
        ui::Recorder boxes;
        boxes.answer(QMessageBox::Cancel);
        trades::ImportContext c = context();
        EXPECT_EQ(trades::ReverseTradeGenerate(c, false), trades::ReverseOutcome::Cancelled);
        EXPECT_EQ(boxes.texts(), QStringList({"Trade Transferred Successfully"}));
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Confirm"));
    }
    EXPECT_EQ(bookRows(), 0);
    EXPECT_EQ(mark(s), QString());
    {
        // A new recorder for the second run, so that its answer and its boxes do not mix with
        // those of the cancelled one.
        ui::Recorder boxes;
        boxes.answer(QMessageBox::Ok);
        trades::ImportContext c = context();
        EXPECT_EQ(trades::ReverseTradeGenerate(c, false), trades::ReverseOutcome::Committed);
    }
    EXPECT_EQ(bookRows(), 2);
    EXPECT_EQ(mark(s), QStringLiteral("Y"));
    // A second run transfers nothing more, and says so rather than a success.
    EXPECT_EQ(refusal().text(), QStringLiteral("No trade of 16-12-2026 waits for the transfer. SLBFO16122026 holds 1 staged trade(s): 1 transferred "
                                               "into the trade book, 0 waiting for the transfer."));
    EXPECT_EQ(bookRows(), 2);
}

// Staged trades marked transferred whose legs no trade book holds (a run that half committed) are
// named, both when nothing waits and beside a transfer of the trades that do.
TEST_F(ReverseTrade, TradesMarkedTransferredButInNoBookAreNamed) {
    const QString s = stagedMappedTrade();
    // Sets the mark by hand without a run, so trade 1 counts as transferred although the book
    // holds no leg of it.
    sql("UPDATE " + t(s) + " SET IMP_FLAG = 'Y'");
    Trade booked;  // transferred, and in the book
    booked.tradeNo = 7;
    booked.clientCode = QStringLiteral("A1");
    booked.impFlag = QStringLiteral("Y");
    stage(s, booked);
    // The same trade goes into the book under the same number, which is what separates trade 7
    // from trade 1: both are marked, but only trade 7 is found there.
    stage(QStringLiteral("SLBTRNMAST"), booked);
    // %1 is the number of waiting trades. Of the two staged here, trade 7 is counted as
    // transferred, trade 1 is named on the second line instead, and none waits, so the refusal is
    // expected with 0.
    const QString found = QStringLiteral("SLBFO16122026 holds 2 staged trade(s): 1 transferred into the trade book, %1 waiting for the transfer.\n"
                                         "1 staged trade(s) are marked transferred but are in no trade book: trade numbers 1.");
    const common::Refusal nothing = refusal();
    EXPECT_EQ(nothing.text(), "No trade of 16-12-2026 waits for the transfer. " + found.arg(0));
    EXPECT_EQ(nothing.icon(), ui::Icon::Warning);
    Trade waiting;
    waiting.tradeNo = 2;
    waiting.clientCode = QStringLiteral("A2");
    stage(s, waiting);
    ui::Recorder boxes;
    trades::ImportContext c = context();
    EXPECT_EQ(trades::ReverseTradeGenerate(c, false), trades::ReverseOutcome::Committed);
    // The assertion stops the test before notes[0] could be read from an empty list. The note
    // gives the counts from before the transfer: three staged, trade 7 transferred, trade 2 still
    // waiting and trade 1 in no book.
    ASSERT_EQ(c.notes.size(), 1u);
    EXPECT_EQ(c.notes[0].text, QStringLiteral("SLBFO16122026 holds 3 staged trade(s): 1 transferred into the trade book, 1 waiting for the transfer.\n"
                                              "1 staged trade(s) are marked transferred but are in no trade book: trade numbers 1."));
    // Filtered by trade number because the row of trade 7 was put into the book by hand and would
    // make a plain count 3.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE TRADENO = 2").toInt(), 2);
}

// The trades of contracts without a lot size are not booked until the lot sizes are entered.
TEST_F(ReverseTrade, WaitsForTheLotSizesOfTheTradesContracts) {
    const QString s = stagedMappedTrade();
    // A lot size of 0 counts as not defined. The name has to be the contract of the staged trade,
    // since the run looks only at the contracts of its trades.
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES ('FUTSTKINFY30DEC2026', DATE '2026-12-30', 0, 'SLB')");
    EXPECT_EQ(refusal().text(), QStringLiteral("Lot Size not Defined for the Contracts FUTSTKINFY30DEC2026. Enter them in \"Lot Size Entry\" and "
                                               "transfer again; nothing was transferred."));
    EXPECT_EQ(bookRows(), 0);
    EXPECT_EQ(mark(s), QString());
    // Nothing is staged again: the refusal left the trade waiting, so entering the lot size is
    // enough for the next run to book it.
    sql("UPDATE " + t("CONTRACTS") + " SET LOTSIZE = 1");
    ui::Recorder boxes;
    trades::ImportContext c = context();
    EXPECT_EQ(trades::ReverseTradeGenerate(c, false), trades::ReverseOutcome::Committed);
    EXPECT_EQ(bookRows(), 2);
}

// The second argument of ReverseTradeGenerate picks the book. With true the two legs go to
// FOTRNMAST and SLBTRNMAST stays empty, so a trade is never in both.
TEST_F(ReverseTrade, UserIdWiseTransferWritesTheDerivativesBook) {
    const QString s = stagedMappedTrade();
    ui::Recorder boxes;
    trades::ImportContext c = context();
    trades::ReverseTradeGenerate(c, true);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOTRNMAST")).toInt(), 2);
    EXPECT_EQ(bookRows(), 0);
}

// Each case starts from a day that would transfer and spoils one thing, in the context, the
// database or the staging table, so that the expected text can have only that cause.
TEST_F(ReverseTrade, RefusalsBeforeTheTransfer) {
    struct Case {
        const char* what;
        std::function<void(trades::ImportContext&)> arrange;
        const char* text;
    } cases[] = {
        {"no broker code", [](trades::ImportContext& c) { c.brokerCode.clear(); }, "Broker Code is Missing!"},
        {"broker code not a client", [](trades::ImportContext& c) { c.brokerCode = QStringLiteral("NOBODY"); }, "Client Does not Exist!"},
        {"nothing imported for the date", [](trades::ImportContext& c) { c.tradeDate = kDay.addDays(1); }, "No Trade Imported for this date"},
        {"another exchange's staging table", [](trades::ImportContext& c) { c.exchange = QStringLiteral("BSLB"); }, "No Trade Imported for this date"},
        {"locked date",
         [](trades::ImportContext&) { sql("UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = ? WHERE EXCHANGE = 'SLB'", {kDay}); },
         "Data is Locked for this date! Contact ADMIN to Release Lock "},
        {"a waiting row without client code",
         [](trades::ImportContext&) {
             // A second row beside the good trade 1. One row without a client code holds back the
             // whole run, which is why the book count and the mark are expected empty for trade 1
             // too.
             Trade r;
             r.tradeNo = 2;
             r.orgClientId = QStringLiteral("UNMAPPED");
             stage(trades::stagingTableName(QStringLiteral("SLB"), kDay), r);
         },
         "Blank Client Codes or MemberID Exist!,Transfer is Cancelled\nClient ids: UNMAPPED"},
        {"a waiting row without member id",
         [](trades::ImportContext&) {
             // The client code is filled in here, so the missing member id is the only reason
             // left; the message still names the row by its client id.
             Trade r;
             r.tradeNo = 2;
             r.clientCode = QStringLiteral("A1");
             r.orgClientId = QStringLiteral("NOTM");
             r.tmId = QString();
             stage(trades::stagingTableName(QStringLiteral("SLB"), kDay), r);
         },
         "Blank Client Codes or MemberID Exist!,Transfer is Cancelled\nClient ids: NOTM"},
    };
    for (const Case& k : cases) {
        // The framework calls SetUp once for the test, not once per case. Without this call the
        // date lock written by one case would also refuse the cases after it.
        SetUp();
        const QString s = stagedMappedTrade();
        trades::ImportContext c = context();
        k.arrange(c);
        ui::Recorder boxes;
        try {
            trades::ReverseTradeGenerate(c, false);
            ADD_FAILURE() << k.what << ": not refused";
        } catch (const common::Refusal& e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(k.text)) << k.what;
            EXPECT_EQ(e.title(), QStringLiteral("Validate")) << k.what;
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << k.what;
        EXPECT_EQ(bookRows(), 0) << k.what;
        EXPECT_EQ(mark(s), QString()) << k.what;
    }
    // A transferred row without a code is history: it does not block.
    SetUp();
    const QString s = stagedMappedTrade();
    // The order matters: the mark is set while trade 1 is the only row. Run after trade 2 is
    // staged, this update would mark that one as well and nothing would be left to transfer.
    sql("UPDATE " + t(s) + " SET IMP_FLAG = 'Y'");
    Trade fresh;
    fresh.tradeNo = 2;
    fresh.clientCode = QStringLiteral("A2");
    stage(s, fresh);
    sql("UPDATE " + t(s) + " SET CLIENTCODE = NULL WHERE TRADENO = 1");
    ui::Recorder boxes;
    trades::ImportContext c = context();
    EXPECT_EQ(trades::ReverseTradeGenerate(c, false), trades::ReverseOutcome::Committed);
    EXPECT_EQ(bookRows(), 2);
}

TEST_F(ReverseTrade, ABusyDayOrStagingTableIsRefusedAtOnce) {
    const QString s = stagedMappedTrade();
    QSqlDatabase other = secondConnection(QStringLiteral("reverse_other"));
    {
        // Another run of the day (a posting, say) holds the day.
        db::Transaction posting(other);
        // Locked through the second connection, because a session does not conflict with a lock it
        // holds itself.
        common::lockDay(other, owner(), QStringLiteral("SLB"), kDay);
        ui::Recorder boxes;
        trades::ImportContext c = context();
        EXPECT_THROW(trades::ReverseTradeGenerate(c, false), common::Refusal);
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    {
        // An import on another workstation is writing the staging table.
        trades::StagingLock importing(other, owner(), s);
        ui::Recorder boxes;
        trades::ImportContext c = context();
        try {
            trades::ReverseTradeGenerate(c, false);
            FAIL() << "the staging table in use was not refused";
        } catch (const common::Refusal& e) {
            // The table's name in the text shows that the staging lock refused the run and not the
            // day lock, which is free again by now.
            EXPECT_TRUE(e.text().contains(s)) << e.text().toStdString();
        }
    }
    EXPECT_EQ(bookRows(), 0);
    // Free again, the run goes through, holding the staging table while it runs.
    ui::Recorder boxes;
    trades::ImportContext c = context();
    bool held = false;
    // The status callback runs in the middle of the transfer and serves as a probe: it tries to
    // lock the same table from the other connection. The refusal is caught here so that it does
    // not break off the run, and one refused attempt is enough to set held.
    c.status = [&](const QString&) {
        try {
            trades::StagingLock probe(other, owner(), s);
        } catch (const common::Refusal&) {
            held = true;
        }
    };
    EXPECT_EQ(trades::ReverseTradeGenerate(c, false), trades::ReverseOutcome::Committed);
    EXPECT_TRUE(held);
}

}  // namespace
