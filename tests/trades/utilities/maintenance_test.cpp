// The maintenance runs on the books: the symbol close (its own rows replaced, other runs' rows
// netted, a missing close refused), the trade deletion (other runs' rows kept, the summary
// rebuilt), the contract-note deletion, the branch-id map's refusals, and the symbol and expiry
// changes (names rewritten consistently, other exchanges and symbols kept, refusals leave all).

#include <gtest/gtest.h>

#include <QLocale>
#include <QRadioButton>
#include <QPushButton>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "platform/db/db.h"
#include "refusal_text.h"
#include "common/window/openers.h"
#include "trades/utilities/cruser.h"
#include "trades/entry/entry_fixture.h"
#include "trades/brokerage/trade_summary.h"
#include "trades/utilities/branch_ids.h"
#include "trades/utilities/maintenance.h"

using namespace trades::utilities;
using entrytest::kDay;

namespace {

// Exercises the maintenance runs on a real database, from the day's symbol close to deletions, the
// branch-id map and the renaming of symbols and expiries. A test books rows through slb(), close()
// or contract(), usually compares the run's count with the number it then changes, and reads the
// tables back as short strings. Refusal tests take such a picture before the call and expect the
// same one after it. The symbol close works in two steps, openSymbolPositions() and then
// closeSymbolPositions(), and the first leaves a temporary table in the session that the second
// may use. Tests that loop over cases call SetUp() themselves, since rows would otherwise carry
// over.
const QString kContract = QStringLiteral("FUTSTKINFY%1").arg(kDay.toString("ddMMMyyyy").toUpper());

// Shared base of the tests, Renames included. Its helpers write trades of one contract, expiring
// on kDay, so a position is told apart by client alone.
class Maintenance : public entrytest::EntrySuite {
protected:
    static void SetUpTestSuite() {
        EntrySuite::SetUpTestSuite();
        // The trade deletion asks for the summary rebuild by this name instead of calling it
        // directly, so the handler must be registered before a deletion test runs. It passes the
        // date and exchange on to the real rebuild and returns an empty value.
        kit::registerOpener(kTradeSummaryRebuild, [](QWidget*, const QVariantMap& in) {
            brokerage::rebuildTradeSummary(brokerage::SummaryOf::Recalculation, in.value("tradeDate").toDate(), in.value("exchange").toString());
            return QVariant();
        });
    }
    void SetUp() override {
        EntrySuite::SetUp();
        for (const char* table : {"FOSYMBOLCLOSPRICE", "FOTRNMAST", "FOPARTYCONT", "FOBRANCHFILE", "SLBTRNMAST_SUMM"}) sql("DELETE FROM " + t(table));
        // The custodial table may not exist in the schema yet. It is then made with the columns of
        // FOPARTYCONT and no rows; CREATE TABLE AS copies neither indexes nor constraints nor
        // defaults. On later calls the table is there and is just emptied.
        if (db::tableExists(db(), owner(), "FOCPARTYCONT")) sql("DELETE FROM " + t("FOCPARTYCONT"));
        else sql("CREATE TABLE " + t("FOCPARTYCONT") + " AS SELECT * FROM " + t("FOPARTYCONT") + " WITH NO DATA");
    }
    // A trade of the SLB exchange in the contract expiring on the day.
    static void slb(const QString& client, int qty, qint64 tradeNo, const QDate& day, const QString& status = "11", const QString& source = {}) {
        // The general trade helper books the row and returns its ROWID, by which the update below
        // finds it again to set the columns that the helper has no field for.
        const QString id = trade(client, qty, tradeNo, [&](Trade& x) {
            x.contract = kContract;
            x.exchange = "SLB";
            x.date = day;
            x.status = status;
        });
        // The expiry is kDay whatever the trade date, so a trade of an earlier day is still open
        // in a contract ending on the day. A source left out is stored as NULL, and the re-run
        // case selects the plain trades by that.
        sql("UPDATE " + t("SLBTRNMAST") + " SET INSTRUMENT_TYPE = 'FUTSTK', SYMBOL = 'INFY', EXPIRYDATE = ?, ROWSOURCE = ? WHERE ROWID = CAST(? AS bigint)",
            {kDay, db::bindValue(source), id});
    }
    static void close(const QString& price, const QString& letter = "S") {
        // The price table marks the exchange by a letter: "S" is the one the SLB close reads, and
        // another letter makes a row it must pass over.
        sql("INSERT INTO " + t("FOSYMBOLCLOSPRICE") + " (WDATE, SYMBOL, CLOSPRICE, EXCHANGE) VALUES (?, 'INFY', CAST(? AS numeric), ?)", {kDay, price, letter});
    }
    static DayOfExchange day() { return {QStringLiteral("SLB"), kDay, QStringLiteral("ADMIN")}; }
    // Two open positions of the day counted for the close: C1's 60 (100 less 40), C2's -30.
    static void countTwoPositions() {
        slb("C1", 100, 1, kDay.addDays(-3));
        slb("C1", -40, 2, kDay);
        slb("C2", -30, 3, kDay.addDays(-2));
        close("12.5");
        // The count is part of the preparation: it also leaves the grouping that the next close in
        // this session may take over.
        EXPECT_EQ(openSymbolPositions(db(), owner(), day()), 2);
    }
    static QStringList closingRows() {
        return rows("SELECT CLIENTCODE || ' ' || TRN_QTY FROM " + t("SLBTRNMAST") + " WHERE ROWSOURCE = 'FOCLOSE' ORDER BY CLIENTCODE");
    }
};

// C1 holds 100 - 40 = 60, so its closing row is -60. C2's -30 is already balanced by the other
// run's 30 and needs none. The close is counted and run twice, to show that the second run finds
// the same position and ends with the same row.
TEST_F(Maintenance, SymbolCloseNetsEveryRowAndReplacesOnlyItsOwn) {
    slb("C1", 100, 1, kDay.addDays(-3));
    slb("C1", -40, 2, kDay.addDays(-1));
    slb("C2", -30, 3, kDay.addDays(-2));
    slb("C2", 30, 4, kDay, "CL", "ADJUST");  // another run closed C2 already
    close("12.5");
    close("99", "N");  // another exchange's close
    EXPECT_EQ(openSymbolPositions(db(), owner(), day()), 1);
    EXPECT_EQ(closeSymbolPositions(db(), owner(), day()), 1);
    // trim_scale drops trailing zeros, so the price reads 12.5 however many decimals the column
    // keeps. It also shows that the 99 of the other exchange was not taken.
    const QString mine = "SELECT CLIENTCODE || ' ' || TRN_QTY || ' ' || BUYSELLIND || ' ' || trim_scale(TRADEPRICE) || ' ' || TRADESTATUS FROM " +
                         t("SLBTRNMAST") + " WHERE ROWSOURCE = 'FOCLOSE'";
    const QStringList first = rows(mine);
    EXPECT_EQ(first, QStringList({"C1 -60 2 12.5 CL"}));
    EXPECT_EQ(openSymbolPositions(db(), owner(), day()), 1);  // its own rows do not count
    EXPECT_EQ(closeSymbolPositions(db(), owner(), day()), 1);
    EXPECT_EQ(rows(mine), first);
    // The books balance per client, 100 - 40 - 60 and -30 + 30. A second closing row for C1 would
    // leave -60 here.
    EXPECT_EQ(value("SELECT sum(TRN_QTY) FROM " + t("SLBTRNMAST") + " WHERE CLIENTCODE IN ('C1', 'C2')").toInt(), 0);
}

// The count leaves its grouping of the day for the close; a book changed between the operator's
// answer and the close is closed as it then stands, not as it was counted.
TEST_F(Maintenance, SymbolCloseAfterItsCountClosesTheBookAsItStands) {
    // The function in the middle runs after the count and before the close, in the place of
    // another user's change.
    struct Case {
        const char* what;
        std::function<void()> between;
        QStringList closed;
    };
    const DayOfExchange nextDay{QStringLiteral("SLB"), kDay.addDays(1), QStringLiteral("ADMIN")};
    // The changed quantity makes C1 70 - 40 = 30, hence -30. Deleting C2's row and adding one for
    // C3 leaves three trades as before, so a comparison of row counts would miss it. In the last
    // case the latest count belongs to the next day, and its grouping must not serve this day's
    // close.
    for (const Case& c : {Case{"unchanged", [] {}, {"C1 -60", "C2 30"}},
                          Case{"a trade added", [] { slb("C3", 10, 9, kDay); }, {"C1 -60", "C2 30", "C3 -10"}},
                          Case{"a trade of an earlier day added", [] { slb("C3", 10, 9, kDay.addDays(-5)); }, {"C1 -60", "C2 30", "C3 -10"}},
                          Case{"a quantity changed", [] { sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_QTY = 70 WHERE TRN_QTY = 100"); }, {"C1 -30", "C2 30"}},
                          Case{"a trade deleted", [] { sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE CLIENTCODE = 'C2'"); }, {"C1 -60"}},
                          Case{"a trade deleted and another added",
                               [] {
                                   sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE CLIENTCODE = 'C2'");
                                   slb("C3", 10, 9, kDay);
                               },
                               {"C1 -60", "C3 -10"}},
                          Case{"another day counted", [&] { openSymbolPositions(db(), owner(), nextDay); }, {"C1 -60", "C2 30"}}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        countTwoPositions();
        c.between();
        // The number returned is that of the closing rows written, so it is compared with the
        // length of the expected list.
        EXPECT_EQ(closeSymbolPositions(db(), owner(), day()), c.closed.size());
        EXPECT_EQ(closingRows(), c.closed);
    }
}

// Transaction numbers wrap at 32 bits: the half circle from the count's horizon on may run past the
// last number to the first. A row in it was written after the count and makes the close group the
// day again; rows behind it are taken as the count read them. The horizon is set by hand around
// the numbers of the book's rows, among them a quantity changed after the count.
TEST_F(Maintenance, SymbolCloseHorizonAcrossTheWrap) {
    struct Case {
        const char* what;
        // A half circle is 2147483648 numbers, the horizon included. With a least number of 990,
        // the second case starts at 2147484638 and ends at 989, just short of the rows. With a
        // greatest number of 1000, the third starts at 2147484649 and ends at 1000, so it takes in
        // the row changed last.
        const char* horizon;  // of the least and the greatest number among the rows
        QStringList closed;
    };
    const QStringList counted{"C1 -60", "C2 30"};
    for (const Case& c : {Case{"every row behind it", "greatest + 1", counted},
                          Case{"past the wrap, every row behind it", "least + 2147483648", counted},
                          Case{"past the wrap, the changed row in it", "(greatest + 2147483649) % 4294967296", {"C1 -30", "C2 30"}}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        countTwoPositions();
        // The update gives C1's row a new transaction number, the greatest in the table. Whether
        // the close sees 70 or the counted 100 tells which way it went: -30 if it grouped again,
        // -60 if it kept the count's grouping.
        sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_QTY = 70 WHERE TRN_QTY = 100");
        // The horizon is overwritten in the temporary table that the count left, so this must run
        // in the same session and after the count. xmin goes through text because its type has no
        // direct cast to bigint.
        sql(QStringLiteral("UPDATE pg_temp.symbol_close_read SET HORIZON = (SELECT %1 FROM (SELECT min(n) AS least, max(n) AS greatest FROM "
                           "(SELECT CAST(CAST(xmin AS text) AS bigint) AS n FROM %2) x) r)")
                .arg(QLatin1String(c.horizon), t("SLBTRNMAST")));
        EXPECT_EQ(closeSymbolPositions(db(), owner(), day()), 2);
        EXPECT_EQ(closingRows(), c.closed);
    }
}

TEST_F(Maintenance, SymbolCloseRefusesAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        QString shown;
    };
    // Before each setup the book holds one trade, C1's 100 of the day. The re-run case first
    // closes it with -100 and then posts the plain trades alone, so the run's own row is unposted
    // and must still survive the refusal.
    for (const Case& c : {Case{"no close", [] {}, "Closing Rates Not Found For given Date!"},
                          Case{"two closes", [] { close("1"); close("2"); }, "More than one close of INFY on " + kDay.toString("dd-MM-yyyy") + "! Remove them with \"Duplicate Data Delete\"."},
                          Case{"posted", [] { close("1"); sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = 'Y'"); }, kPostedText},
                          // A posted trade of the day in a contract expiring later refuses the day as well.
                          Case{"posted other contract",
                               [] {
                                   close("1");
                                   slb("C9", 5, 7, kDay);
                                   sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = 'Y', EXPIRYDATE = ? WHERE CLIENTCODE = 'C9'", {kDay.addDays(30)});
                               },
                               kPostedText},
                          // A trade posted after the count refuses the close the count was for.
                          Case{"posted after the count",
                               [] {
                                   close("1");
                                   openSymbolPositions(db(), owner(), day());
                                   sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = 'Y'");
                               },
                               kPostedText},
                          // A re-run's own rows stay when it is refused.
                          Case{"posted on a re-run",
                               [] {
                                   close("1");
                                   closeSymbolPositions(db(), owner(), day());
                                   sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = 'Y' WHERE ROWSOURCE IS NULL");
                               },
                               kPostedText}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        slb("C1", 100, 1, kDay);
        c.setUp();
        // The whole book is folded into one sorted string, such as "C1 -100, C1 100", so a row
        // added, lost or altered in quantity shows up in a single comparison.
        const QString book = "SELECT string_agg(CLIENTCODE || ' ' || TRN_QTY, ', ' ORDER BY CLIENTCODE, TRN_QTY) FROM " + t("SLBTRNMAST");
        // Taken after the setup, which may itself have written closing rows.
        const QString before = value(book).toString();
        EXPECT_EQ(refusalOf([] { closeSymbolPositions(db(), owner(), day()); }), c.shown);
        EXPECT_EQ(value(book).toString(), before);
    }
    // The date box left empty: the count refuses, as the close does, rather than count nothing.
    const DayOfExchange noDay{QStringLiteral("SLB"), QDate(), QStringLiteral("ADMIN")};
    // A default QDate is null, which is what an empty date box yields.
    EXPECT_EQ(refusalOf([&] { openSymbolPositions(db(), owner(), noDay); }), "Invalid Date");
    EXPECT_EQ(refusalOf([&] { closeSymbolPositions(db(), owner(), noDay); }), "Invalid Date");
}

TEST_F(Maintenance, TradeDeletionKeepsOtherRunsRowsAndRebuildsTheSummary) {
    // The two legs of a trade share a trade number: 1 for C1 and BRK, 2 for C2 and BRK. The last
    // three rows are ones the deletion must leave: two by their source, one by its earlier date.
    slb("C1", 100, 1, kDay);
    slb("BRK", -100, 1, kDay);  // the exchange leg
    slb("C2", 50, 2, kDay);
    slb("BRK", -50, 2, kDay);
    slb("C1", -100, 9, kDay, "CL", "FOCLOSE");
    slb("C3", 10, 5, kDay, "11", "EXAS");
    slb("C1", 70, 7, kDay.addDays(-1));
    TradeDeletion d{day(), {}, QStringLiteral("C2")};
    EXPECT_EQ(tradesToDelete(db(), owner(), d), 2);  // the client's trade with its exchange leg
    EXPECT_EQ(deleteTrades(db(), owner(), d), 2);
    // With no client named, the deletion takes what is left of the day's ordinary trades, here
    // C1's 100 and its exchange leg.
    d.client.clear();
    EXPECT_EQ(deleteTrades(db(), owner(), d), 2);
    EXPECT_EQ(rows("SELECT CLIENTCODE || ' ' || TRN_QTY FROM " + t("SLBTRNMAST") + " ORDER BY TRADE_DATE, CLIENTCODE"),
              QStringList({"C1 70", "C1 -100", "C3 10"}));
    // The day's summary is the day's book.
    EXPECT_EQ(rows("SELECT CLIENTCODE || ' ' || sum(TRN_QTY) FROM " + t("SLBTRNMAST_SUMM") + " WHERE TRADE_DATE = ? GROUP BY CLIENTCODE ORDER BY 1", {kDay}),
              rows("SELECT CLIENTCODE || ' ' || sum(TRN_QTY) FROM " + t("SLBTRNMAST") + " WHERE TRADE_DATE = ? GROUP BY CLIENTCODE ORDER BY 1", {kDay}));
    // One posted trade is enough to refuse the day. C5's is left unposted to show that the
    // deletion does not take the free rows and stop at the posted one.
    slb("C4", 5, 11, kDay);
    sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = 'Y' WHERE CLIENTCODE = 'C4'");
    slb("C5", 6, 12, kDay);
    const QString book = "SELECT count(*) FROM " + t("SLBTRNMAST");
    const qint64 before = value(book).toLongLong();
    EXPECT_EQ(refusalOf([&] { deleteTrades(db(), owner(), d); }), kPostedText);
    EXPECT_EQ(value(book).toLongLong(), before);  // the unposted trades of the day stay too
}

TEST_F(Maintenance, ContractDeletionByExchangeOrCustodialOnly) {
    for (const char* table : {"FOPARTYCONT", "FOCPARTYCONT"})
        sql("INSERT INTO " + t(table) + " (PARTY_CD, PDATE, CONTNO, EXCHANGE) VALUES ('C1', ?, '1', 'SLB'), ('C1', ?, '2', 'SLB'), "
            "('C1', ?, '3', NULL), ('C1', ?, '4', 'BSLB')", {kDay.addDays(-1), kDay, kDay, kDay.addDays(1)});
    // Note 2 is the one SLB note dated kDay or later: note 1 is a day too early and note 4 belongs
    // to BSLB, which must not match SLB.
    EXPECT_EQ(contractsToDelete(db(), owner(), {"SLB", kDay, false, "ADMIN"}), 1);
    EXPECT_EQ(deleteContracts(db(), owner(), {"NFO", kDay, false, "ADMIN"}), 1);  // an empty exchange is NFO
    EXPECT_EQ(rows("SELECT CONTNO FROM " + t("FOPARTYCONT") + " ORDER BY 1"), QStringList({"1", "2", "4"}));
    // For custodial notes the exchange given does not narrow the deletion. Notes 2, 3 and 4 go
    // although one has no exchange and one another; note 1 stays because it is older than the
    // date.
    EXPECT_EQ(deleteContracts(db(), owner(), {"SLB", kDay, true, "ADMIN"}), 3);
    EXPECT_EQ(rows("SELECT CONTNO FROM " + t("FOCPARTYCONT")), QStringList({"1"}));
    // The custodial run leaves the other table alone: it still has the three notes that remained
    // after the NFO deletion.
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("FOPARTYCONT")), QStringList({"3"}));
}

// The deletion cuts the series the numbering runs draw from: it waits for no numbering run and
// touches no locked day, and a refused deletion keeps every row.
TEST_F(Maintenance, ContractDeletionRefusesABusySeriesAndALockedDate) {
    for (const char* table : {"FOPARTYCONT", "FOCPARTYCONT"})
        sql("INSERT INTO " + t(table) + " (PARTY_CD, PDATE, CONTNO, EXCHANGE) VALUES ('C1', ?, '1', NULL), ('C1', ?, '2', 'SLB')",
            {kDay, kDay.addDays(1)});
    const QString kept = "SELECT (SELECT count(*) FROM " + t("FOPARTYCONT") + ") + (SELECT count(*) FROM " + t("FOCPARTYCONT") + ")";
    const QString busy = QStringLiteral("Another workstation is numbering the contract notes (%1). Try later.");
    // The numbering lock has to be held by another database session, because a session does not
    // block itself.
    QSqlDatabase other = secondConnection("contdlt2");
    for (const bool custodial : {false, true}) {
        SCOPED_TRACE(custodial);
        // The lock lasts as long as this transaction, which ends with the loop's body. The second
        // pass therefore starts with the other table's lock free and tests the custodial one
        // alone.
        db::Transaction numbering(other);
        common::lockNumbering(other, owner(), custodial ? "FOCPARTYCONT" : "FOPARTYCONT");
        EXPECT_EQ(refusalOf([&] { deleteContracts(db(), owner(), {"NFO", kDay, custodial, "ADMIN"}); }),
                  busy.arg(custodial ? "FOCPARTYCONT" : "FOPARTYCONT"));
    }
    db::closeConnection("contdlt2");
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = ?", {kDay});
    for (const bool custodial : {false, true})
        EXPECT_EQ(refusalOf([&] { deleteContracts(db(), owner(), {"NFO", kDay, custodial, "ADMIN"}); }), common::kDateLockedText) << custodial;
    // Two notes in each of the two tables: neither the busy series nor the locked date has cost a
    // row.
    EXPECT_EQ(value(kept).toInt(), 4);
    // The day after the lock date is free.
    EXPECT_EQ(deleteContracts(db(), owner(), {"SLB", kDay.addDays(1), false, "ADMIN"}), 1);
    // In each table note 2 is dated the day after the lock and goes; note 1, on the locked day, is
    // outside the range asked for.
    EXPECT_EQ(deleteContracts(db(), owner(), {"", kDay.addDays(1), true, "ADMIN"}), 1);
}

TEST_F(Maintenance, BranchRowsRefuseUnknownCodesRepeatsAndOverlongValues) {
    client("CL1");
    // The three rows share exchange and branch id and are accepted because the CTCL id or the type
    // differs, so both belong to the key.
    addBranchRow(db(), owner(), {"", "SLB", "U1", "CL1"});
    addBranchRow(db(), owner(), {"", "SLB", "U1", "CL1", {}, {}, "CT1"});  // another CTCL id
    addBranchRow(db(), owner(), {"A", "SLB", "U1"});                       // another type
    struct Case {
        const char* what;
        BranchRow row;
        QString shown;
    };
    // The repeat is written as "slb" and " U1 " to show that case and surrounding blanks do not
    // make a new key. The wide id has 16 characters, one more than allowed.
    for (const Case& c : {Case{"unknown client", {"", "SLB", "U2", "NOPE"}, "Invalid Client Code"},
                          Case{"unknown broker code", {"V", "SLB", "X1", {}, {}, "NOPE"}, "Invalid Client Code"},
                          Case{"repeat", {"", "slb", " U1 ", "CL1"}, "Record Already Exist!"},
                          Case{"no branch id", {"", "SLB", ""}, "Branch Id is Missing!"},
                          Case{"wide branch id", {"", "SLB", QString(16, 'X')}, "\"Branch Id\" takes at most 15 characters."}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusalOf([&] { addBranchRow(db(), owner(), c.row); }), c.shown);
    }
    // The two accepted rows of the empty type; a refused row that had been stored would raise the
    // number.
    EXPECT_EQ(branchRows(db(), owner(), "", "SLB").size(), 2);
    // A change onto another row's key is refused; onto its own key it goes through.
    BranchRow first;
    // The row is picked by its empty CTCL id, so the test does not depend on the order of the
    // list.
    for (const BranchRow& r : branchRows(db(), owner(), "", "SLB"))
        if (r.ctclId.isEmpty()) first = r;
    BranchRow moved = first;
    moved.ctclId = "CT1";
    EXPECT_EQ(refusalOf([&] { changeBranchRow(db(), owner(), first, moved); }), "Record Already Exist!");
    // The key is back to the row's own, and the remark is what changes. The check for repeats must
    // leave out the row being changed, or no edit that keeps the key would pass.
    moved.ctclId.clear();
    moved.remarks = "R";
    changeBranchRow(db(), owner(), first, moved);
    deleteBranchRow(db(), owner(), moved);
    // The first deletion removed the row, so the second finds nothing and says so instead of
    // passing silently.
    EXPECT_EQ(refusalOf([&] { deleteBranchRow(db(), owner(), moved); }), "Record Not Found!");
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("FOBRANCHFILE")), QStringList({"2"}));
}

TEST_F(Maintenance, BranchIdListTakesTheRecordTypeOfTheOptionChosen) {
    QStringList asked;
    // The handler takes the place of the help window and notes the record type it was asked for,
    // so a click on the list button can be checked without opening anything.
    kit::registerOpener(QStringLiteral("useridhelp"), [&asked](QWidget*, const QVariantMap& in) {
        asked << in.value(QStringLiteral("v_type")).toString();
        return QVariant();
    });
    cruser w;
    const char* const options[] = {"Option1_0", "Option1_1", "Option1_2", "Option1_3", "Option1_4", "Option1_5"};
    for (const char* o : options) {
        w.findChild<QRadioButton*>(o)->setChecked(true);
        w.findChild<QPushButton*>("cmdList")->click();
    }
    EXPECT_EQ(asked, QStringList({"", "A", "P", "V", "M", "C"}));
    // No option chosen: the last record type stays.
    for (QRadioButton* r : w.findChildren<QRadioButton*>()) {
        // Qt keeps one button of an auto-exclusive group checked and ignores setChecked(false) on
        // it. Exclusiveness has to be switched off before the button can be cleared.
        r->setAutoExclusive(false);
        r->setChecked(false);
    }
    w.List();
    EXPECT_EQ(asked.last(), QStringLiteral("C"));
}

}  // namespace

namespace {

// Adds the tables a change of name or expiry depends on: daily prices and settlements. Both start
// empty, so a test that needs a reverse settlement has to insert it.
class Renames : public Maintenance {
protected:
    void SetUp() override {
        Maintenance::SetUp();
        for (const char* table : {"FODAILYPRICE", "SETTFILE"}) sql("DELETE FROM " + t(table));
    }
    static void contract(const QString& name, const QString& exchange, const QDate& expiry) {
        // Writes the contract master row and a price of the day before, under one name, exchange
        // and expiry, so a change has to keep the two tables in step. The symbol is what lies
        // between the six characters of type and the nine of expiry: INFYX in
        // FUTSTKINFYX15DEC2026.
        sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES (?, left(?, 6), "
            "substr(?, 7, length(?) - 15), ?, 1, ?)", {name, name, name, name, expiry, exchange});
        sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXPIRYDATE, EXCHANGE) "
            "VALUES (?, ?, 0, 'FX', 10, ?, ?)", {kDay.addDays(-1), name, expiry, exchange});
    }
    static QStringList names(const char* table, const char* column = "SECURITYNAME") {
        // An exchange that is NULL is read as empty; without the coalesce the whole concatenated
        // string would be NULL and the row's name would be lost.
        return rows(QStringLiteral("SELECT %1 || ' ' || coalesce(EXCHANGE, '') || ' ' || to_char(EXPIRYDATE, 'YYYY-MM-DD') FROM %2 ORDER BY 1")
                        .arg(column, t(table)));
    }
};

const QDate kNewExpiry = kDay.addDays(2);
// The C locale gives English month names on any machine, as contract names need:
// FUTSTKINFY17DEC2026 for an expiry on 17 December 2026.
const QString kNewContract = QStringLiteral("FUTSTKINFY%1").arg(QLocale::c().toString(kNewExpiry, "ddMMMyyyy").toUpper());

TEST_F(Renames, SymbolChangeRewritesTheExchangesTradesOnly) {
    slb("C1", 100, 1, kDay.addDays(-2));
    slb("C2", -100, 2, kDay.addDays(-1));
    trade("C3", 10, 3, [](Trade& x) { x.contract = kContract; });  // NFO: another exchange's trade
    contract(kContract, "SLB", kDay);
    // The old symbol is typed in small letters and must still find the trades stored as INFY.
    const SymbolChange c{"SLB", "infy", "INFOSYS", "ADMIN"};
    EXPECT_EQ(symbolRowsToChange(db(), owner(), c), 2);
    EXPECT_EQ(changeSymbol(db(), owner(), c), 2);
    // Only the middle of the name changes; the last nine characters, the expiry, are carried over.
    const QString renamed = "FUTSTKINFOSYS" + kContract.right(9);
    EXPECT_EQ(rows("SELECT SYMBOL || ' ' || SECURITYNAME || ' ' || EXCHANGE FROM " + t("SLBTRNMAST") + " ORDER BY CLIENTCODE"),
              QStringList({"INFOSYS " + renamed + " SLB", "INFOSYS " + renamed + " SLB", "INFY " + kContract + " NFO"}));
    // The contract master and the prices keep their names.
    EXPECT_EQ(names("CONTRACTS", "CONTNAME"), QStringList({kContract + " SLB " + kDay.toString(Qt::ISODate)}));
    EXPECT_EQ(names("FODAILYPRICE", "CONTNAME"), QStringList({kContract + " SLB " + kDay.toString(Qt::ISODate)}));
}

TEST_F(Renames, ChangesRefuseAndLeaveEverythingAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> run;
        QString shown;
    };
    const auto none = [] {};
    const auto expiry = [](const QDate& to) { changeExpiry(db(), owner(), {"SLB", "INFY", kDay, to, "ADMIN"}); };
    // The posted case marks C2's trade alone, and that refuses the change for C1's as well. "
    // infy" equals INFY once trimmed and put in capitals. The settlement case needs no setup
    // because SetUp() has emptied SETTFILE.
    for (const Case& c :
         {Case{"same symbol", none, [] { changeSymbol(db(), owner(), {"SLB", "INFY", " infy", "ADMIN"}); }, "The New Symbol is the same as the Old one!"},
          Case{"no new symbol", none, [] { changeSymbol(db(), owner(), {"SLB", "INFY", "", "ADMIN"}); }, "Enter the Old and the New Symbol!"},
          Case{"posted", [] { sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = 'Y' WHERE CLIENTCODE = 'C2'"); },
                    [] { changeSymbol(db(), owner(), {"SLB", "INFY", "INFOSYS", "ADMIN"}); }, kPostedText},
          Case{"expiry taken", [] { contract(kNewContract, "SLB", kNewExpiry); }, [&] { expiry(kNewExpiry); },
               "Contracts of INFY expiring on " + kNewExpiry.toString("dd-MM-yyyy") + " already exist!"},
          Case{"no reverse settlement", none, [&] { expiry(kNewExpiry); }, " Rev SettNo Not Found in Settfile  "},
          Case{"same expiry", none, [&] { expiry(kDay); }, "The New Expiry Date is the same as the Old one!"}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        // SLB trades as the imports store them: FUTSTK.
        slb("C1", 100, 1, kDay);
        slb("C2", -100, 2, kDay.addDays(-1));
        contract(kContract, "SLB", kDay);
        c.setUp();
        // Read after the case's own setup and across all three tables, since an expiry change that
        // failed halfway could have renamed one and not the others.
        const QStringList before = names("SLBTRNMAST") + names("CONTRACTS", "CONTNAME") + names("FODAILYPRICE", "CONTNAME");
        EXPECT_EQ(refusalOf(c.run), c.shown);
        EXPECT_EQ(names("SLBTRNMAST") + names("CONTRACTS", "CONTNAME") + names("FODAILYPRICE", "CONTNAME"), before);
    }
}

TEST_F(Renames, ExpiryChangeMovesContractsPricesAndTradesWithTheReverseSettlement) {
    slb("C1", 100, 1, kDay.addDays(-1));
    slb("C2", -100, 2, kDay.addDays(-1));
    sql("UPDATE " + t("SLBTRNMAST") + " SET INSTRUMENT_TYPE = 'SLBSTK', SECURITYNAME = 'SLBSTK' || substr(SECURITYNAME, 7) WHERE CLIENTCODE = 'C2'");
    trade("C3", 10, 3, [](Trade& x) { x.contract = kContract; });  // NFO stays
    sql("UPDATE " + t("SLBTRNMAST") + " SET EXPIRYDATE = ? WHERE CLIENTCODE = 'C3'", {kDay});
    contract(kContract, "SLB", kDay);
    contract(kContract, "NFO", kDay);
    contract("FUTSTKINFYX" + kContract.right(9), "SLB", kDay);  // another symbol sharing the start
    // Two settlements cover the new expiry, and they differ in the first two letters of their
    // number. The trades must get 2026077, from the "SR" one; 2026078 would mean that the date
    // alone decided.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO, NSESETTNO) VALUES ('SR0077', ?, ?, '2026077'), ('SL0078', ?, ?, '2026078')",
        {kNewExpiry, kNewExpiry, kNewExpiry, kNewExpiry});
    const ExpiryChange c{"SLB", "INFY", kDay, kNewExpiry, "ADMIN"};
    // Four rows: the trades of C1 and C2, one contract and one price. The NFO rows and those of
    // INFYX, whose name begins with the same letters, are not counted.
    EXPECT_EQ(expiryRowsToChange(db(), owner(), c), 4);
    EXPECT_EQ(changeExpiry(db(), owner(), c), 4);
    const QString n = kNewExpiry.toString(Qt::ISODate), o = kDay.toString(Qt::ISODate);
    EXPECT_EQ(names("CONTRACTS", "CONTNAME"),
              QStringList({kContract + " NFO " + o, kNewContract + " SLB " + n, "FUTSTKINFYX" + kContract.right(9) + " SLB " + o}));
    EXPECT_EQ(names("FODAILYPRICE", "CONTNAME"), names("CONTRACTS", "CONTNAME"));
    // A missing reverse settlement or date is shown as "-", so that an unset value can be compared
    // like any other.
    const QString trades = "SELECT CLIENTCODE || ' ' || SECURITYNAME || ' ' || EXPIRYDATE || ' ' || coalesce(REVSETTNO, '-') || ' ' || "
                           "coalesce(CAST(REVDATE AS text), '-') FROM " + t("SLBTRNMAST") + " ORDER BY CLIENTCODE";
    // SLB trades are stored as FUTSTK: on the SLB exchange both types return in the new "SR".
    EXPECT_EQ(rows(trades), QStringList({"C1 " + kNewContract + " " + n + " 2026077 " + n, "C2 SLBSTK" + kNewContract.mid(6) + " " + n + " 2026077 " + n,
                                         "C3 " + kContract + " " + o + " - -"}));
    // The futures of NFO have no return leg: no "SR" settlement is needed, none is set.
    sql("DELETE FROM " + t("SETTFILE"));
    // Three rows now: C3's trade, the NFO contract and its price. The call also has to pass with
    // SETTFILE empty, where the same change on SLB is refused.
    EXPECT_EQ(changeExpiry(db(), owner(), {"NFO", "INFY", kDay, kNewExpiry, "ADMIN"}), 3);
    EXPECT_EQ(rows(trades).last(), "C3 " + kNewContract + " " + n + " - -");
}

}  // namespace
