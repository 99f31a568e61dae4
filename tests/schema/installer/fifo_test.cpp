/*
 * Checks a first-in-first-out match of bought against sold trades: rows go into a work table, a
 * database function flags them, and the table is read back and compared as text. The side with the
 * smaller total is matched whole and flagged NN. On the other side the oldest rows are NN until
 * that total is used up, the row at that point is split, and the remainder is DL. The work table
 * is emptied before a test, add() fills it, match() runs the function and rows() renders the
 * result, while the last test lets the report function load the table itself.
 */
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace {

// A row of the position work table: serial, quantity, date (day of the month), time.
struct Trade {
    int slno;
    // Positive is bought, negative is sold; the two signs are the two sides of a match.
    int qty;
    int day;
    const char* time;
};

// The FIFO matching functions on the template's company (installed in full).
class FifoMatching : public testsupport::DbSuite {
protected:
    QString t() { return owner().toLower() + ".fo_clientjdp"; }

    // Also called by hand between the cases of a table-driven test: the cases share client,
    // security, option type and strike, so rows left over would be matched together with the next
    // book.
    void SetUp() override { db::execute(db(), "DELETE FROM " + t()); }

    // A default-constructed connection is not valid, which here means the suite's own connection.
    void add(const std::vector<Trade>& trades, const QString& option = "CE", const QVariant& strike = 100,
             const QSqlDatabase& conn = QSqlDatabase()) {
        for (const Trade& tr : trades)
            db::execute(conn.isValid() ? conn : db(),
                        "INSERT INTO " + t() + " (clientcode, securityname, optiontype, strikeprice, trade_date, trade_time, "
                        "trn_slno, trn_qty, tradeprice, netprice, userid) VALUES ('C1', 'NIFTY', ?, ?, ?, ?, ?, ?, 10.5, 10.5, 'U1')",
                        {option, strike, QDate(2026, 5, tr.day), QString::fromLatin1(tr.time), tr.slno, tr.qty});
    }

    // "slno:qty:flag" in walk order; a row made by a split shows "new" and must carry a fresh serial.
    QStringList rows() {
        // Rows from add() carry a userid, so a null one marks a row the function made. A made row
        // without a serial falls to the other branch, does not read "new", and fails the
        // comparison. Within the same date and time, sold rows come before bought ones and larger
        // quantities first.
        db::Query q(db(), "SELECT trn_slno, trn_qty, coalesce(jdflag1, '-'), userid IS NULL AND trn_slno IS NOT NULL FROM " + t() +
                              " ORDER BY trade_date, trade_time NULLS LAST, trn_qty > 0, abs(trn_qty) DESC");
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2:%3").arg(q.value(3).toBool() ? QStringLiteral("new") : q.text(0), q.text(1), q.text(2));
        return out;
    }

    void match(const QString& option = "CE", const QVariant& strike = 100) {
        db::execute(db(), "SELECT " + owner().toLower() + ".setbf_flag_fo('C1', 'NIFTY', ?, ?)", {option, strike});
    }
};

// In "more bought" 45 are bought and 25 sold: row 1 uses 10 of the 25, row 2 gives the last 15 and
// keeps its serial, and its other 5 become a new DL row. In "meets on a row" the 10 sold end
// exactly after row 2, so nothing is split.
TEST_F(FifoMatching, MatchesOldestFirstAndSplitsTheStraddlingRow) {
    struct Case {
        const char* name;
        std::vector<Trade> book;
        QStringList expected;
    } cases[] = {
        {"more bought", {{1, 10, 1, "09:00"}, {2, 20, 2, "09:00"}, {3, 15, 3, "09:00"}, {4, -25, 4, "09:00"}},
         {"1:10:NN", "2:15:NN", "new:5:DL", "3:15:DL", "4:-25:NN"}},
        {"more sold", {{1, 10, 1, "09:00"}, {2, -4, 2, "09:00"}, {3, -8, 3, "09:00"}, {4, -3, 4, "09:00"}},
         {"1:10:NN", "2:-4:NN", "3:-6:NN", "new:-2:DL", "4:-3:DL"}},
        {"meets on a row", {{1, 5, 1, "09:00"}, {2, 5, 2, "09:00"}, {3, 5, 3, "09:00"}, {4, -10, 4, "09:00"}},
         {"1:5:NN", "2:5:NN", "3:5:DL", "4:-10:NN"}},
        {"equal", {{1, 5, 1, "09:00"}, {2, -5, 2, "09:00"}}, {"1:5:NN", "2:-5:NN"}},
        {"bought only: no split, no new serial", {{1, 5, 1, "09:00"}, {2, 2, 1, "09:20"}}, {"1:5:DL", "2:2:DL"}},
        {"untimed row after the timed ones of its day", {{1, 4, 1, ""}, {2, 6, 1, "10:00"}, {3, -6, 2, "09:00"}},
         {"2:6:NN", "1:4:DL", "3:-6:NN"}},
    };
    for (const auto& c : cases) {
        SetUp();
        add(c.book);
        match();
        EXPECT_EQ(rows(), c.expected) << c.name;
        // A second call on a matched group changes nothing.
        match();
        EXPECT_EQ(rows(), c.expected) << c.name << " (again)";
    }
}

// In SQL a comparison with NULL by = is not true, so a function that compared option type and
// strike that way would find no rows here and leave them unflagged.
TEST_F(FifoMatching, FuturesWithoutOptionTypeOrStrikeAreMatchedToo) {
    add({{1, 10, 1, "09:00"}, {2, -4, 2, "09:00"}}, QString(), QVariant());
    match(QString(), QVariant());
    EXPECT_EQ(rows(), QStringList({"new:6:DL", "1:4:NN", "2:-4:NN"}));
}

// Day 1 leaves 6 of its 10 bought and day 2 leaves 5 of its 8 sold. Matched across both days, 13
// bought against 12 sold would leave a single bought unit, so the results show that the days stay
// apart.
TEST_F(FifoMatching, PerDateMatchingKeepsEachDayToItself) {
    add({{1, 10, 1, "09:00"}, {2, -4, 1, "11:00"}, {3, -8, 2, "10:00"}, {4, 3, 2, "12:00"}});
    db::execute(db(), "SELECT " + owner().toLower() + ".setbf_flag_fo2('C1', 'NIFTY', 'CE', 100, ?)", {QDate(2026, 5, 1)});
    EXPECT_EQ(rows(), QStringList({"new:6:DL", "1:4:NN", "2:-4:NN", "3:-8:-", "4:3:-"}));
    db::execute(db(), "SELECT " + owner().toLower() + ".setbf_flag_fo2('C1', 'NIFTY', 'CE', 100, ?)", {QDate(2026, 5, 2)});
    EXPECT_EQ(rows(), QStringList({"new:6:DL", "1:4:NN", "2:-4:NN", "new:-5:DL", "3:-3:NN", "4:3:NN"}));
}

TEST_F(FifoMatching, AnotherSessionsRowsAreNeitherSeenNorTouched) {
    QSqlDatabase other = secondConnection("fifo-other");
    add({{7, 10, 1, "09:00"}}, "CE", 100, other);
    add({{1, 10, 1, "09:00"}, {2, -10, 2, "09:00"}});
    match();
    // The table itself shows both sessions' rows to this query; it is the function that must pass
    // over row 7. The NN count below could not prove that alone: with 20 bought against 10 sold
    // there would still be two NN rows, but row 7 would have a flag.
    db::Query q(db(), "SELECT count(*) FROM " + t() + " WHERE trn_slno = 7 AND jdflag1 IS NULL");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 1);
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM " + t() + " WHERE jdflag1 = 'NN'").toInt(), 2);
    // Qt expects no QSqlDatabase copy to be in use when a connection is removed, so the handle is
    // let go first.
    other = QSqlDatabase();
    db::closeConnection("fifo-other");
}

// The 10 bought before the period come in as one row at the closing price 55.25, not at the traded
// 60. Being oldest, it meets the 4 sold: 4 are NN, and the 6 split off keep the price 55.25. The 2
// bought later stay DL.
TEST_F(FifoMatching, ReportDriverMatchesABookWithItsBroughtForwardPosition) {
    const QString o = owner().toLower();
    db::execute(db(), "INSERT INTO " + o + ".partymst (par_code, par_name) VALUES ('C1', 'CLIENT ONE')");
    db::execute(db(), "INSERT INTO " + o + ".fodailyprice (wdate, contname, strikeprice, optiontype, exchange, closprice) "
                                          "VALUES (DATE '2026-04-30', 'NIFTY', 100, 'CE', 'NFO', 55.25)");
    const char* trade = "INSERT INTO %1.slbtrnmast (trn_slno, clientcode, securityname, optiontype, strikeprice, instrument_type, "
                        "expirydate, trade_date, trade_time, trn_qty, tradeprice, tradestatus, exchange, userid) "
                        "VALUES (?, 'C1', 'NIFTY', 'CE', 100, 'OPTIDX', DATE '2026-06-25', ?, ?, ?, 60, ?, 'NFO', 'U1')";
    // Before the period: bought 10. In it: sold 4, bought 2; a carried-forward row is left out.
    db::execute(db(), QString::fromLatin1(trade).arg(o), {11, QDate(2026, 4, 20), "10:00", 10, "OK"});
    db::execute(db(), QString::fromLatin1(trade).arg(o), {12, QDate(2026, 5, 4), "10:00", -4, "OK"});
    db::execute(db(), QString::fromLatin1(trade).arg(o), {13, QDate(2026, 5, 5), "10:00", 2, "OK"});
    db::execute(db(), QString::fromLatin1(trade).arg(o), {14, QDate(2026, 5, 5), "11:00", 5, "CF"});
    db::execute(db(), "SELECT " + o + ".fifo_report_fo('OPT', DATE '2026-04-30', DATE '2026-05-01', DATE '2026-05-31', NULL, 'C1')");
    // The brought-forward row has no serial, while the piece split from it has a serial but no
    // userid.
    db::Query q(db(), "SELECT CASE WHEN trn_slno IS NULL THEN 'bf' WHEN userid IS NULL THEN 'new' ELSE trn_slno::text END, "
                      "trn_qty, jdflag1, tradeprice FROM " + t() + " ORDER BY trade_date, trade_time NULLS LAST, jdflag1 DESC");
    QStringList got;
    while (q.next()) got << QStringLiteral("%1:%2:%3:%4").arg(q.text(0), q.text(1), q.text(2), q.text(3));
    EXPECT_EQ(got, QStringList({"bf:4:NN:55.2500", "new:6:DL:55.2500", "12:-4:NN:60.0000", "13:2:DL:60.0000"}));
}

}  // namespace
