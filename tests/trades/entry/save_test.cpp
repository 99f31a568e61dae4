// The save and the code replacement: one transaction after one question, and the refusals that
// come before anything is written.

#include <gtest/gtest.h>

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "entry_fixture.h"
#include "platform/db/db.h"
#include "trades/entry/trade_listing.h"
#include "trades/entry/trade_save.h"

using namespace trades::entry;
using entrytest::kDay;

namespace {

// Saves edited lines into a book of two trades and compares the table before and after. The tests
// list the trades, edit the cells, wrap them with request() and call the save; each listed line
// carries the key and version read at that moment, which is how a change made in between is
// noticed. book() gives the state as text, and refusal() turns a refused save into its message.
class Save : public entrytest::EntrySuite {
protected:
    void SetUp() override {
        EntrySuite::SetUp();
        client("A1");
        client("B2");
        trade("A1", 10, 1);
        trade("A1", 20, 2);
    }
    // The tests take index 0 as trade 1 and index 1 as trade 2, so the order asked for here
    // matters to them.
    static QVector<TradeLine> listed() {
        ListingFilter f;
        f.table = QStringLiteral("SLBTRNMAST");
        f.exchange = QStringLiteral("NFO");
        f.tradeDate = kDay;
        f.instrumentType = QStringLiteral("ALL");
        f.orderBy = QStringLiteral("Trade Time");
        return listTrades(db(), owner(), f);
    }
    // The cells follow the grid's column order from the client code on; 77 is the trade number.
    // The contract is in small letters on purpose, as the stored name is expected in capitals.
    static TradeLine newLine(const QString& qty) {
        return line({"B2", "", "futidxnifty29dec2026", "FX", "", qty, "OPEN", "11", "55", "1", "56", "77", "11:00:00", "", "11:00:00"});
    }
    static SaveRequest request(QVector<TradeLine> lines, QVector<RowRef> removed = {}) {
        SaveRequest r;
        r.table = QStringLiteral("SLBTRNMAST");
        r.exchange = QStringLiteral("NFO");
        r.tradeDate = kDay;
        r.userId = QStringLiteral("ADMIN");
        r.lines = std::move(lines);
        r.removed = std::move(removed);
        return r;
    }
    // The cast to float8 makes the price read 50 whatever number of decimals the column keeps.
    static QStringList book() {
        return rows("SELECT TRADENO, CLIENTCODE, TRN_QTY, SECURITYNAME, INSTRUMENT_TYPE, TRADEPRICE::float8, TMID FROM " + t("SLBTRNMAST") +
                    " ORDER BY TRADENO");
    }
    // Empty text means that no refusal was thrown. The question is answered yes by default, so a
    // save that passes its checks really writes.
    static QString refusal(const SaveRequest& r, bool answer = true) {
        try {
            saveTrades(db(), owner(), r, [answer] { return answer; });
        } catch (const common::Refusal& e) {
            return e.text();
        }
        return {};
    }
};

}  // namespace

TEST_F(Save, InsertUpdateAndDeleteInOneCommit) {
    QVector<TradeLine> lines = listed();
    ASSERT_EQ(lines.size(), 2);
    // Taken before removeAt(1), because the line itself holds the key and version that the
    // deletion needs.
    const RowRef removed{lines[1].at(RowIdCol), lines[1].version};
    lines[0].at(QtyCol) = QStringLiteral("15");
    lines[0].at(ContractCol) = QStringLiteral("futidxnifty29dec2026");
    lines.removeAt(1);
    // The empty line at the end stands for an unused grid row. It must be passed over: inserted is
    // expected to be 1, not 2.
    lines << newLine("-5") << TradeLine();
    bool asked = false;
    // The assignment is also the return value, so this both records that the question was put and
    // answers it with yes.
    const SaveResult r = saveTrades(db(), owner(), request(lines, {removed}), [&] { return asked = true; });
    EXPECT_TRUE(asked);
    EXPECT_EQ(r.inserted, 1);
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(r.deleted, 1);
    // Trade 1 went from 10 to 15 and trade 2 is gone. TMID is filled on the inserted row, while
    // the updated row keeps its null.
    EXPECT_EQ(book(), (QStringList{"1|A1|15|FUTIDXNIFTY29DEC2026|FUTIDX|50|<null>", "77|B2|-5|FUTIDXNIFTY29DEC2026|FUTIDX|55|M1"}));
    // These values are not typed as such: quantity -5 gives side 2, and symbol and expiry come out
    // of the contract name.
    EXPECT_EQ(rows("SELECT BUYSELLIND, SYMBOL, EXPIRYDATE::text, OPENCLOSFLAG FROM " + t("SLBTRNMAST") + " WHERE TRADENO = 77"),
              QStringList{"2|NIFTY|2026-12-29|OPEN"});
}

TEST_F(Save, CancelWritesNothingRemovalsIncluded) {
    QVector<TradeLine> lines = listed();
    const QStringList before = book();
    lines[0].at(QtyCol) = QStringLiteral("99");
    const RowRef removed{lines[1].at(RowIdCol), lines[1].version};
    lines.removeAt(1);
    lines << newLine("5");
    // An update, a deletion and an insertion are all pending when the answer is no, so an early
    // write of one of them would show in book().
    const SaveResult r = saveTrades(db(), owner(), request(lines, {removed}), [] { return false; });
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(book(), before);
}

TEST_F(Save, RowChangedOnAnotherWorkstationStopsTheSave) {
    // Listed before the other connection writes, so the version held for trade 2 is out of date by
    // the time of the save.
    QVector<TradeLine> lines = listed();
    QSqlDatabase other = secondConnection(QStringLiteral("other"));
    db::execute(other, "UPDATE " + t("SLBTRNMAST") + " SET TRADE_TIME = '12:00:00' WHERE TRADENO = 2");
    db::closeConnection(QStringLiteral("other"));
    const QStringList before = book();
    // Trade 2 itself is not edited here. The save still refuses, so listed lines sent back
    // unchanged are checked as well, and the new line is not written either.
    lines << newLine("5");
    EXPECT_EQ(refusal(request(lines)), "Line 2 was changed by another workstation. Show the trades again.");
    EXPECT_EQ(book(), before);
    // A removed row deleted meanwhile refuses as well.
    lines = listed();
    sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE TRADENO = 2");
    // The text gives no line number, since the removed row is no longer among the lines sent.
    EXPECT_EQ(refusal(request({lines[0]}, {{lines[1].at(RowIdCol), lines[1].version}})),
              "A removed line was changed by another workstation. Show the trades again.");
}

TEST_F(Save, PostedClientLockedDateAndLineChecksRefuseBeforeWriting) {
    const QStringList before = book();
    // A later line is checked too.
    QVector<TradeLine> lines = listed();
    TradeLine blankQty = newLine("");
    lines << newLine("1") << blankQty;
    EXPECT_EQ(refusal(request(lines)), "Blank Qty in Line:4");
    // B2 has a posted trade of the day: its new line is refused.
    trade("B2", 1, 9, [](Trade& x) { x.posted = "Y"; });
    EXPECT_EQ(refusal(request({newLine("5")})), "Trades Posted for this Date! Posting to be cancelled for Editing! B2");
    // Takes the posted trade away again, so that the next refusal can come from the date alone and
    // the last comparison with before holds.
    sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE TRADENO = 9");
    // A locked date.
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = ?", {kDay});
    EXPECT_EQ(refusal(request({newLine("5")})), common::kDateLockedText);
    EXPECT_EQ(book(), before);
}

TEST_F(Save, ReplaceClientCodeOfListedRows) {
    const QVector<TradeLine> lines = listed();
    QVector<RowRef> refs;
    for (const TradeLine& l : lines) refs << RowRef{l.at(RowIdCol), l.version};
    // The new code is given as "b2" and is expected to be stored as "B2".
    ReplaceRequest r{QStringLiteral("SLBTRNMAST"), QStringLiteral("NFO"), kDay, QStringLiteral("ADMIN"), QStringLiteral("b2"), refs};
    // Returns the number of rows changed, here both listed trades.
    EXPECT_EQ(replaceClientCode(db(), owner(), r), 2);
    EXPECT_EQ(rows("SELECT DISTINCT CLIENTCODE FROM " + t("SLBTRNMAST")), QStringList{"B2"});
    // The versions read before are stale now.
    EXPECT_THROW(replaceClientCode(db(), owner(), r), common::Refusal);
}
