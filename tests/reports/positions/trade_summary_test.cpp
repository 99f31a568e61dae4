// The whole rebuild of the trade summary table (groups, weighted prices, indexes, one transaction,
// one workstation at a time) and the list of trade keys the summary lacks, with their windows.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/window/grid.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "reports/positions/FOTRNMAST_SUMM_RECO.h"
#include "reports/positions/Summ_TableCr.h"
#include "reports/positions/summary_rebuild.h"
#include "reports/positions/summary_reco.h"
#include "reports/queries/queries_fixture.h"
#include "trades/brokerage/trade_summary.h"

namespace {

using namespace querytest;

// Fixture for the rebuild, the reconciliation and their windows. Each test starts with an empty
// summary table, fills the trade book itself and then calls rebuild().
class TradeSummary : public QuerySuite {
protected:
    void SetUp() override {
        QuerySuite::SetUp();
        sql("DELETE FROM " + t("SLBTRNMAST_SUMM"));
        // This table can hold the name of one of the summary's indexes. Left over from an earlier
        // run, it would make each later rebuild fail.
        sql("DROP TABLE IF EXISTS " + t("OTHER_IDX_HOLDER"));
    }
    // Rebuilds the whole table, with no day or exchange to choose, unlike the brokerage function
    // of the same name that one test compares it with.
    static void rebuild() { positions::rebuildTradeSummary(db(), owner()); }
    // "client exchange user quantity tradeprice netprice" of each summary row.
    static QStringList summary() {
        // A NULL is shown as <null>. Quantity runs downwards, so a client's buys stand before its
        // sells.
        return rows("SELECT CLIENTCODE, EXCHANGE, USERID, TRN_QTY, TRADEPRICE, NETPRICE FROM " + t("SLBTRNMAST_SUMM") +
                    " ORDER BY CLIENTCODE, USERID, TRN_QTY DESC");
    }
    static QStringList indexes() {
        // The pattern keeps just the column list in the brackets of the index definition, giving
        // for example "slbtrnmast_summ_idx4:trade_date". PostgreSQL folds unquoted names to lower
        // case, hence the lower-case table name and the upper() around the schema.
        return rows("SELECT indexname || ':' || regexp_replace(indexdef, '.*\\((.*)\\)', '\\1') FROM pg_indexes "
                    "WHERE upper(schemaname) = ? AND tablename = 'slbtrnmast_summ' ORDER BY indexname",
                    {owner()});
    }
};

// Each client stands for one rule. A shows the weighted price, (100 * 10.00 + 300 * 10.40) / 400 =
// 10.30, with the sell kept as a row of its own. B shows that a zero price still counts in the
// weight: (1 * 0 + 2 * 0.50) / 3 = 0.333333333.
TEST_F(TradeSummary, RebuildGroupsTradesBySideAndKeys) {
    trade({.client = "A", .qty = "100", .price = "10.00"});
    trade({.client = "A", .qty = "300", .price = "10.40"});
    trade({.client = "A", .qty = "-200", .price = "10.50"});
    trade({.client = "B", .qty = "1", .price = "0.00"});
    trade({.client = "B", .qty = "2", .price = "0.50"});
    // One trade names NFO and the other no exchange; both belong to the same group, priced (5 * 7
    // + 5 * 9) / 10 = 8.
    trade({.client = "C", .qty = "5", .price = "7", .exchange = "NFO"});
    trade({.client = "C", .qty = "5", .price = "9"});
    trade({.client = "D", .qty = "5", .price = "7"});
    trade({.client = "D", .qty = "6", .price = "8"});
    // The two trades differ in their user, which is part of the key, so they stay two rows.
    sql("UPDATE " + t("SLBTRNMAST") + " SET USERID = CASE WHEN TRN_QTY = 6 THEN 'U2' ELSE 'U1' END WHERE CLIENTCODE = 'D'");
    // A group whose quantity is zero has no average: it keeps its row with NULL prices, and the
    // rebuild must not fail on the division.
    trade({.client = "E", .qty = "0", .price = "7"});
    // A row without a trade behind it. The rebuild replaces the content, so it must be gone
    // afterwards.
    sql("INSERT INTO " + t("SLBTRNMAST_SUMM") + " (CLIENTCODE, TRN_QTY) VALUES ('OLD', 1)");

    rebuild();

    EXPECT_EQ(summary(), QStringList({
                             "A|NFO|<null>|400|10.300000000|10.300000000",
                             "A|NFO|<null>|-200|10.500000000|10.500000000",
                             "B|NFO|<null>|3|0.333333333|0.333333333",
                             "C|NFO|<null>|10|8.000000000|8.000000000",
                             "D|NFO|U1|5|7.000000000|7.000000000",
                             "D|NFO|U2|6|8.000000000|8.000000000",
                             "E|NFO|<null>|0|<null>|<null>",
                         }));
    // Precision and scale are joined straight onto the type name, giving "numeric19,9". A numeric
    // without limits has NULL for both, which coalesce turns into nothing; the brokerage column
    // stays that way.
    EXPECT_EQ(rows("SELECT column_name || ' ' || data_type || coalesce(numeric_precision || ',' || numeric_scale, '') "
                   "FROM information_schema.columns WHERE upper(table_schema) = ? AND table_name = 'slbtrnmast_summ' "
                   "AND column_name IN ('tradeprice', 'netprice', 'trn_brok') ORDER BY column_name",
                   {owner()}),
              QStringList({"netprice numeric19,9", "tradeprice numeric19,9", "trn_brok numeric"}));
}

// The new type has at least ten digits before the point and nine after it, and gives up none it
// had. numeric(20,5) has 15 before the point, so it becomes 15 + 9 = 24 digits with 9 decimals.
// numeric(24,12) is wide enough already, and a numeric without limits is left alone.
TEST_F(TradeSummary, PriceColumnsAreWidenedNeverNarrowed) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {{"numeric(14,9)", "numeric19,9"}, {"numeric(14,4)", "numeric19,9"}, {"numeric(24,12)", "numeric24,12"},
                 {"numeric(20,5)", "numeric24,9"}, {"numeric", "numeric"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Sets the starting type anew, as the case before has left its own. Narrowing works here
        // because the table holds no rows.
        sql("ALTER TABLE " + t("SLBTRNMAST_SUMM") + " ALTER COLUMN TRADEPRICE TYPE " + c.before);
        rebuild();
        EXPECT_EQ(rows("SELECT data_type || coalesce(numeric_precision || ',' || numeric_scale, '') FROM information_schema.columns "
                       "WHERE upper(table_schema) = ? AND table_name = 'slbtrnmast_summ' AND column_name = 'tradeprice'",
                       {owner()}),
                  QStringList({c.after}));
    }
}

// Two ways lead to the same table: one rebuild over everything, and one for each day and exchange.
// They have to agree row for row, or the summary would depend on which of them ran last.
TEST_F(TradeSummary, RebuildGivesEachDayTheRowsOfTheDayRebuild) {
    const QDate next = kDate.addDays(1);
    for (const QDate& day : {kDate, next}) {
        trade({.client = "A", .qty = "100", .price = "10.00", .brok = "1", .date = day});
        trade({.client = "A", .qty = "300", .price = "10.40", .brok = "2", .exchange = "NFO", .date = day});
        trade({.client = "A", .qty = "-200", .price = "10.50", .brok = "1", .date = day});
        trade({.client = "A", .qty = "-7", .price = "3", .status = "BF", .exchange = "SLB", .date = day});
        trade({.client = "B", .type = "OPTSTK", .option = "CE", .strike = "90", .qty = "2", .price = "4", .date = day});
        trade({.client = "B", .type = "OPTSTK", .option = "PE", .strike = "90", .qty = "1", .price = "0.5", .date = day});
    }
    trade({.client = "C", .qty = "0", .price = "7", .date = next});
    // Takes one trade of the second day out of its group, so that the two days do not simply
    // repeat each other.
    sql("UPDATE " + t("SLBTRNMAST") + " SET USERID = 'U2' WHERE TRN_QTY = 300 AND TRADE_DATE = ?", {next});
    // Folds each row into one text and sorts by it, so the order in which the two rebuilds insert
    // their rows does not matter.
    const QString all = "SELECT concat_ws('|', TRADE_DATE, CLIENTCODE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, "
                        "STRIKEPRICE, OPTIONTYPE, SECURITYNAME, USERID, EXCHANGE, FO_UNIT, TRN_QTY, TRADEPRICE, NETPRICE, "
                        "TRN_BROK) AS r FROM " + t("SLBTRNMAST_SUMM") + " ORDER BY r";

    rebuild();
    const QStringList whole = rows(all);
    // Emptied first, so the second result owes nothing to the rows of the first.
    sql("DELETE FROM " + t("SLBTRNMAST_SUMM"));
    // These two exchanges cover the book, as trades without an exchange count as NFO. The SLB
    // round is needed for the BF rows.
    for (const QDate& day : {kDate, next})
        for (const char* exchange : {"NFO", "SLB"})
            brokerage::rebuildTradeSummary(brokerage::SummaryOf::Recalculation, day, exchange);
    EXPECT_EQ(rows(all), whole);
    // Five groups on each day: A's buys, its sell, its BF row and B's two options. The second day
    // adds the user U2 and C's zero quantity, so 5 + 7 = 12.
    EXPECT_EQ(whole.size(), 12);  // both days, each side and key apart
}

TEST_F(TradeSummary, IndexesKeepTheirNames) {
    sql("CREATE INDEX SLBTRNMAST_SUMM_IDX7 ON " + t("SLBTRNMAST_SUMM") + " (SYMBOL)");  // a stray one goes
    rebuild();  // empty trade book: still indexed
    // All four indexes are checked with their columns, so a change of either name or column order
    // shows here.
    EXPECT_EQ(indexes(), QStringList({"slbtrnmast_summ_idx1:clientcode, expirydate",
                                      "slbtrnmast_summ_idx2:clientcode, expirydate, trade_date, securityname",
                                      "slbtrnmast_summ_idx3:clientcode, securityname, optiontype",
                                      "slbtrnmast_summ_idx4:trade_date"}));
    EXPECT_TRUE(summary().isEmpty());
}

// The last step fails (another table holds an index name): rows and indexes stay as before.
TEST_F(TradeSummary, FailedRebuildLeavesTheTableAsItWas) {
    // Gives the table its regular four indexes to start from.
    rebuild();
    sql("INSERT INTO " + t("SLBTRNMAST_SUMM") + " (CLIENTCODE, TRN_QTY) VALUES ('OLD', 1)");
    const QStringList before = indexes();
    // A trade that a finished rebuild would bring into the table; it must not appear after the
    // failure.
    trade({.client = "A", .qty = "1", .price = "12"});
    sql("CREATE TABLE " + t("OTHER_IDX_HOLDER") + " (X int)");
    // Index names are unique within a PostgreSQL schema. Once the other table holds this one, the
    // rebuild cannot create its own index and fails after its earlier steps.
    sql("DROP INDEX " + owner() + ".SLBTRNMAST_SUMM_IDX3");
    sql("CREATE INDEX SLBTRNMAST_SUMM_IDX3 ON " + t("OTHER_IDX_HOLDER") + " (X)");
    const QStringList held = indexes();
    EXPECT_THROW(rebuild(), db::DbError);
    // The old row is back and the new trade is not there: deleting, filling and indexing are
    // undone together.
    EXPECT_EQ(rows("SELECT CLIENTCODE FROM " + t("SLBTRNMAST_SUMM")), QStringList({"OLD"}));
    EXPECT_EQ(indexes(), held);
    // Confirms the setup: the summary lost exactly the one index whose name was taken.
    EXPECT_EQ(held.size(), before.size() - 1);
}

// A rebuild does not wait for a day run, it is refused. That happens only when the run holds an
// exchange and day found in the trade book, which here is the single SLB trade of kDate.
TEST_F(TradeSummary, RebuildWaitsForNoDayRun) {
    trade({.client = "A", .qty = "1", .exchange = "SLB"});
    sql("INSERT INTO " + t("SLBTRNMAST_SUMM") + " (CLIENTCODE, TRN_QTY) VALUES ('OLD', 1)");
    // The refused case has to come first: it looks for the OLD row, which the first rebuild that
    // goes through replaces.
    struct Case {
        const char* exchange;
        QDate day;
        QString kind;
        bool refused;
    } cases[] = {
        {"SLB", kDate, common::kDayRun, true},       // a posting of a day of the book
        {"NFO", kDate, common::kDayRun, false},      // another exchange's day
        {"SLB", kLater, common::kDayRun, false},     // a day without trades
        {"SLB", kDate, QStringLiteral("MARGIN-SLB"), false},  // a run that leaves trades alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.exchange) + " " + c.kind).toStdString());
        {
            // A second connection plays the other workstation. It takes the lock within its own
            // transaction, which stays open while rebuild() runs on the fixture's connection.
            QSqlDatabase other = secondConnection(QStringLiteral("summary_day"));
            db::Transaction holding(other);
            common::lockDay(other, owner(), c.exchange, c.day, c.kind);
            if (c.refused) {
                EXPECT_THROW(rebuild(), common::Refusal);
                // The refusal comes before any row is changed.
                EXPECT_EQ(rows("SELECT CLIENTCODE FROM " + t("SLBTRNMAST_SUMM")), QStringList({"OLD"}));
            } else {
                EXPECT_NO_THROW(rebuild());
            }
        }
        // Closed outside the block, when the transaction and the QSqlDatabase copy are gone; Qt
        // wants no copy in use when a connection is removed.
        db::closeConnection(QStringLiteral("summary_day"));
    }
}

TEST_F(TradeSummary, SecondWorkstationIsRefusedWhileOneRebuilds) {
    {
        QSqlDatabase other = secondConnection(QStringLiteral("summary_other"));
        db::Transaction holding(other);
        // The text is the name of the lock and must be the one the rebuild asks for, or the two
        // would not meet.
        common::lockRun(other, owner(), "SUMM|SLBTRNMAST_SUMM");
        EXPECT_THROW(rebuild(), common::Refusal);
    }
    db::closeConnection(QStringLiteral("summary_other"));
    // With the lock released the same call goes through, so the refusal left nothing behind.
    EXPECT_NO_THROW(rebuild());
}

// The comparison goes by key alone and in one direction: trades whose key has no summary row are
// listed, while other quantities or prices are not.
TEST_F(TradeSummary, ReconciliationListsOnlyMissingKeys) {
    trade({.client = "A", .qty = "10"});
    trade({.client = "B", .qty = "10"});
    trade({.client = "C", .qty = "10"});
    rebuild();
    sql("UPDATE " + t("SLBTRNMAST_SUMM") + " SET TRN_QTY = 99, TRADEPRICE = 1 WHERE CLIENTCODE = 'B'");  // differs: not listed
    sql("UPDATE " + t("SLBTRNMAST_SUMM") + " SET EXCHANGE = 'NFO' WHERE CLIENTCODE = 'C'");             // empty vs NFO match
    // A summary row without a trade, the opposite direction, which must not be listed.
    sql("INSERT INTO " + t("SLBTRNMAST_SUMM") + " (CLIENTCODE, TRADE_DATE, EXCHANGE) VALUES ('GONE', ?, 'NFO')", {kDate});
    trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "1500", .date = kLater});  // a day not summed yet
    trade({.client = "D", .exchange = "BFO", .date = kLater});

    QList<QStringList> got = positions::missingSummaryKeys(db(), owner());
    // Sorted here, so the test does not depend on the order in which the keys are returned.
    std::sort(got.begin(), got.end());
    // The strike comes with two decimals and is empty, like the option type, for a trade that is
    // no option. A's trade named no exchange and is shown under NFO.
    EXPECT_EQ(got, QList<QStringList>({{"31-12-2026", "A", "11", "INFY", "31-12-2026", "1500.00", "CE", "NFO"},
                                       {"31-12-2026", "D", "11", "INFY", "31-12-2026", "", "", "BFO"}}));
}

// The grid has ten rows at least and one more than the keys from ten on: 0 and 1 keys give 10
// rows, 12 keys give 13.
TEST_F(TradeSummary, WindowShowsMissingKeysWithTenRowsAtLeast) {
    rebuild();
    auto* w = FOTRNMAST_SUMM_RECO::open(nullptr);
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("Grid1"));
    for (int n : {0, 1, 12}) {
        SCOPED_TRACE(n);
        // Starts each round with an empty book. The summary stays empty throughout, so each trade
        // entered is a key it lacks, and a day of its own for each makes n different keys.
        sql("DELETE FROM " + t("SLBTRNMAST"));
        for (int i = 0; i < n; ++i) trade({.client = "A", .date = kDate.addDays(i)});
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        EXPECT_EQ(grid->rowCount(), n < 10 ? 10 : n + 1);
        QStringList dates;
        // Counts the filled rows by their first cell, since the row count includes the blank ones.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (!kit::cell(grid, r, 0).isEmpty()) dates << kit::cell(grid, r, 0);
        EXPECT_EQ(dates.size(), n);
        if (n == 1) {
            EXPECT_EQ(dates, QStringList({"17-12-2026"}));
        }
    }
    // Opened without a parent, so the test has to delete it.
    delete w;
}

// The button reports success only when the rebuild went through; otherwise the text of the refusal
// is shown in its place, and no second box follows.
TEST_F(TradeSummary, GenerateReportsSuccessOnlyWhenRebuilt) {
    struct Case {
        bool otherRebuilding;
        QStringList shown;
    } cases[] = {
        {false, {"Successfully Generated"}},
        {true, {"Another workstation is rebuilding the summary table. Try later."}},
    };
    // One window serves both cases, so the refusal is also tried after an earlier success.
    auto* w = Summ_TableCr::open(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherRebuilding);
        // A new recorder for each case, so that the texts of the first do not count in the second.
        ui::Recorder boxes;
        {
            QSqlDatabase other = secondConnection(QStringLiteral("summary_window"));
            db::Transaction holding(other);
            if (c.otherRebuilding)
                common::lockRun(other, owner(), "SUMM|SLBTRNMAST_SUMM");
            // Clicked inside the block, while the other connection still holds its lock. The
            // connection is open in both cases, so the lock is the only difference between them.
            w->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        }
        db::closeConnection(QStringLiteral("summary_window"));
        EXPECT_EQ(boxes.texts(), c.shown);
    }
    delete w;
}

}  // namespace
