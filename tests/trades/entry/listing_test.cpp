// The listing: fixed conditions, filters and orders as a table, and the lines it gives.

#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "trades/entry/trade_listing.h"

using namespace trades::entry;
using entrytest::kDay;

namespace {

// Seeds a small book of nine trades before each test and checks which of them listTrades returns,
// and in what order. base() gives the plain filter, a case changes a field or two of it, and
// listed() cuts the returned lines down to their trade numbers, so one comparison covers both
// selection and order. The last test points the same filter at a staging table it builds itself,
// where other marks decide what is listed.
class Listing : public entrytest::EntrySuite {
protected:
    void SetUp() override {
        EntrySuite::SetUp();
        client("A1");
        // The times run against the trade numbers: trade 1 at 10:03, trade 2 at 10:01, trade 3 at
        // 10:02. A listing that merely followed insertion would give 1, 2, 3 and fail.
        trade("A1", 10, 1, [](Trade& x) { x.time = "10:03:00"; x.user = "U1"; });
        trade("B2", -20, 2, [](Trade& x) { x.contract = "FUTIDXBANKNIFTY29DEC2026"; x.time = "10:01:00"; x.price = "60"; });
        trade("CM", 30, 3, [](Trade& x) { x.time = "10:02:00"; });
        // From here on each trade misses the plain listing for one reason: null client, EX status,
        // posted, BF status, other exchange, next day. Trades 6, 7 and 9 appear in no expected
        // list of this class.
        trade(QString(), 40, 4);
        trade("A1", 50, 5, [](Trade& x) { x.contract = "OPTIDXNIFTY29DEC2026"; x.status = "EX"; });
        trade("A1", 60, 6, [](Trade& x) { x.posted = "Y"; });
        trade("A1", 70, 7, [](Trade& x) { x.status = "BF"; });
        trade("A1", 80, 8, [](Trade& x) { x.exchange = "BFO"; });
        trade("A1", 90, 9, [](Trade& x) { x.date = kDay.addDays(1); });
    }
    // Trade numbers listed, in order.
    QStringList listed(const ListingFilter& f) {
        QStringList out;
        for (const TradeLine& l : listTrades(db(), owner(), f)) out << l.at(TradeNoCol);
        return out;
    }
    static ListingFilter base() {
        ListingFilter f;
        f.table = QStringLiteral("SLBTRNMAST");
        f.exchange = QStringLiteral("NFO");
        f.tradeDate = kDay;
        f.instrumentType = QStringLiteral("ALL");
        return f;
    }
};

}  // namespace

TEST_F(Listing, FiltersAndOrders) {
    // Makes CM the clearing member's code, which hides trade 3 unless cmAccount is set. Without
    // this update the first case would also list 3.
    sql("UPDATE " + t("PARA") + " SET FOCMID = 'CM'");
    using F = ListingFilter;
    // Two cases show less obvious rules. The price text "60abc" still finds trade 2, priced 60, so
    // the leading number counts. A search on UserId with no value lists nothing instead of
    // dropping the condition.
    struct Case {
        const char* name;
        std::function<void(F&)> set;
        QStringList trades;
    } cases[] = {
        {"default: symbol then time, no CM account", [](F&) {}, {"2", "1"}},
        {"CM account shown", [](F& f) { f.cmAccount = true; }, {"2", "3", "1"}},
        {"null client codes", [](F& f) { f.nullClients = true; }, {"4"}},
        {"client", [](F& f) { f.client = "A1"; }, {"1"}},
        {"EX/AS", [](F& f) { f.exAs = true; }, {"5"}},
        {"buy", [](F& f) { f.side = F::Side::Buy; f.cmAccount = true; }, {"3", "1"}},
        {"sale", [](F& f) { f.side = F::Side::Sale; }, {"2"}},
        {"instrument type", [](F& f) { f.instrumentType = "OPTIDX"; f.exAs = true; }, {"5"}},
        {"contract", [](F& f) { f.contract = "FUTIDXBANKNIFTY29DEC2026"; }, {"2"}},
        {"symbol", [](F& f) { f.symbol = "NIFTY"; }, {"1"}},
        {"user", [](F& f) { f.userId = "U1"; }, {"1"}},
        {"price", [](F& f) { f.tradePrice = "60abc"; }, {"2"}},
        {"search trade no", [](F& f) { f.searchField = "TradeNo"; f.searchValue = "1"; }, {"1"}},
        {"search qty", [](F& f) { f.searchField = "Qty"; f.searchValue = "-20"; }, {"2"}},
        {"search user empty lists nothing", [](F& f) { f.searchField = "UserId"; }, {}},
        {"call/put", [](F& f) { f.callPut = "CE"; f.exAs = true; }, {"5"}},
        {"trade time order", [](F& f) { f.orderBy = "Trade Time"; f.cmAccount = true; }, {"2", "3", "1"}},
        {"other exchange", [](F& f) { f.exchange = "BFO"; }, {"8"}},
    };
    for (const Case& c : cases) {
        // A fresh filter for each case, so that a field set by one case cannot narrow the next.
        F f = base();
        c.set(f);
        EXPECT_EQ(listed(f), c.trades) << c.name;
    }
}

TEST_F(Listing, EmptyClearingMemberCodeHidesNobody) {
    // BANKNIFTY sorts before NIFTY, so trade 2 leads; the two NIFTY trades follow by time, 10:02
    // before 10:03.
    EXPECT_EQ(listed(base()), (QStringList{"2", "3", "1"}));
}

TEST_F(Listing, LinesCarryNameKeyAndVersion) {
    ListingFilter f = base();
    f.client = QStringLiteral("A1");
    const QVector<TradeLine> lines = listTrades(db(), owner(), f);
    // ASSERT, not EXPECT: the lines below index the vector and must not run on an empty one.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].at(ClientNameCol), "Name of A1");
    EXPECT_EQ(lines[0].at(QtyCol), "10");
    EXPECT_EQ(lines[0].at(PriceCol), "50");
    // The row key and the version are what a later save sends back to find the row and to notice a
    // change.
    EXPECT_FALSE(lines[0].at(RowIdCol).isEmpty());
    EXPECT_FALSE(lines[0].version.isEmpty());
    f.client = QStringLiteral("B2");
    EXPECT_EQ(listTrades(db(), owner(), f)[0].at(ClientNameCol), "");  // no client row: no name
}

TEST_F(Listing, BeforeTransferListsUntransferredStagedRows) {
    const QString stage = QStringLiteral("SLBFO15122026");
    sql("CREATE TABLE " + t(stage) + " AS SELECT * FROM " + t("SLBTRNMAST") + " WITH NO DATA");
    sql("ALTER TABLE " + t(stage) + " DROP COLUMN ROWID");
    ensureRowKey(db(), owner(), stage);
    // Trade 11 is EX and is still expected below, although exAs is off: that filter does not hold
    // back staged rows.
    trade("A1", 100, 11, [](Trade& x) { x.status = "EX"; x.exchange = "SLB"; }, stage);
    trade("A1", 100, 12, [](Trade& x) { x.exchange = "SLB"; }, stage);
    sql("UPDATE " + t(stage) + " SET IMP_FLAG = 'Y' WHERE TRADENO = 12");
    ListingFilter f = base();
    f.book = Book::BeforeTransfer;
    f.table = stage;
    f.exchange = QStringLiteral("SLB");
    f.instrumentType = QStringLiteral("FUTIDX");
    f.searchField = QStringLiteral("OrderNo");
    f.searchValue = QStringLiteral("7");
    EXPECT_EQ(listed(f), QStringList{});
    // "None" switches the search off; the value 7 left in searchValue then has no effect.
    f.searchField = QStringLiteral("None");
    EXPECT_EQ(listed(f), QStringList{"11"});
    // One posted row marks the day as posted.
    EXPECT_FALSE(stagingDayPosted(db(), owner(), stage, kDay));
    // Trade 12 carries the transfer flag and is left out of the listing, yet it counts for the
    // posted check.
    sql("UPDATE " + t(stage) + " SET POSTINGFLAG = 'Y' WHERE TRADENO = 12");
    EXPECT_TRUE(stagingDayPosted(db(), owner(), stage, kDay));
    // No table of the 16th is made here; the expected answer is false and not a database error.
    EXPECT_FALSE(stagingDayPosted(db(), owner(), QStringLiteral("SLBFO16122026"), kDay));
    sql("DROP TABLE " + t(stage));
}
