/*
 * Checks how a brokerage slab is saved: reading the date range, the order of the refusals, adding
 * or changing a row, closing the previous range, logging and rights. Tests build a family, which
 * says whose slab it is, and an entry holding the typed texts, then call the save and compare the
 * slab and log tables. Filling the new-range dates is what turns a change in place into a new slab
 * behind the latest range. A save that is refused or fails has to leave no slab and no log row
 * behind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "brokerage_fixture.h"
#include "common/refusal.h"
#include "masters/brokerage/brokerage_slabs.h"

using namespace brokerage;

namespace {

// Symbol and form are left at their defaults, which mean a slab for every symbol, saved through
// the newer form.
Family family(const QString& client, const QString& kind = QStringLiteral("NN"), const QString& exchange = QStringLiteral("NFO")) {
    Family f;
    f.client = client;
    f.kind = kind;
    f.exchange = exchange;
    return f;
}

// Leaves the new-range dates empty, so the entry saves the chosen range itself. A test that wants
// a new range fills newFrom and newTo afterwards.
SlabEntry entry(const Family& f, const QString& range, const QString& fixed = QStringLiteral("0.05")) {
    SlabEntry e;
    e.family = f;
    e.rangeText = range;
    e.fixed = fixed;
    return e;
}

}  // namespace

// Two dates of 10 characters and a dash between them make 21. The last bad text has the right
// length but a blank in the middle, so length alone does not make a range valid; 31-02-2024 fails
// as a day that does not exist.
TEST(RangeEntries, ReadAndWriteTheTwentyOneCharacters) {
    const Range r = parseRange(QStringLiteral("01-04-2024-31-12-2050"));
    EXPECT_EQ(r.from, QDate(2024, 4, 1));
    EXPECT_EQ(r.to, QDate(2050, 12, 31));
    EXPECT_EQ(rangeEntry(r.from, r.to), QStringLiteral("01-04-2024-31-12-2050"));
    for (const char* bad : {"", "01-04-2024", "31-02-2024-31-12-2050", "01-04-2024 31-12-2050"})
        EXPECT_FALSE(parseRange(QLatin1String(bad)).isValid()) << bad;
}

using SlabSave = BrokerageDb;

TEST_F(SlabSave, FirstSlabIsLoggedAsAChangeOfTheOfferedRangeThenUpdatedInPlace) {
    const Family f = family("A1");
    // Nothing is stored for A1 yet. The entry is only an offer, and the list is never empty for a
    // client without slabs.
    EXPECT_EQ(rangeEntries(f), QStringList{kFirstRange});
    EXPECT_EQ(saveSlab(entry(f, kFirstRange)), SaveOutcome::Added);
    EXPECT_EQ(outcomeText(SaveOutcome::Added), "Brokerage Successfully Added");
    // "Option Expiry" empty: null on insert; "Fix Min" empty: 0 in both minimums.
    EXPECT_EQ(slabs(), QStringList{"A1|NN|<null>|01-01-2000|31-12-2050|NFO|0.05|0|0|<null>|<null>"});
    // The row was inserted, yet its status is UPDATE: ADD is logged when the new-range dates are
    // filled, not for the first save of an offered range.
    EXPECT_EQ(slabLog(), QStringList{"UPDATE|01-01-2000|31-12-2050|NN|<null>|0.05|ADMIN|10.0.0.5"});

    SlabEntry again = entry(f, kFirstRange, "0.07");
    // slabs() does not show this column, so the value is checked through slabRates below.
    again.lotMin = "2";
    EXPECT_EQ(saveSlab(again), SaveOutcome::Updated);
    EXPECT_EQ(outcomeText(SaveOutcome::Updated), "Brokerage Successfully Updated");
    // Changed in place, "Option Expiry" empty now stores 0.
    EXPECT_EQ(slabs(), QStringList{"A1|NN|<null>|01-01-2000|31-12-2050|NFO|0.07|0|0|0|<null>"});
    EXPECT_EQ(slabLog().value(1), "UPDATE|01-01-2000|31-12-2050|NN|<null>|0.07|ADMIN|10.0.0.5");
    const Rates shown = slabRates(f, parseRange(kFirstRange));
    EXPECT_TRUE(shown.found);
    // Compared as a number, because the text may carry the column's trailing zeros.
    EXPECT_EQ(shown.lotMin.toDouble(), 2.0);
    EXPECT_EQ(shown.basis, "Value");
}

TEST_F(SlabSave, ANewRangeEndsTheLatestOnTheDayBefore) {
    const Family f = family("A1");
    ASSERT_EQ(saveSlab(entry(f, kFirstRange)), SaveOutcome::Added);
    // The chosen range has to be the latest one. It is the row that gets closed: a start on
    // 01-04-2024 moves its end from 31-12-2050 to 31-03-2024, so the two ranges neither overlap
    // nor leave a gap.
    SlabEntry next = entry(f, kFirstRange, "0.04");
    next.newFrom = "01-04-2024";
    next.newTo = kOpenEnd;
    EXPECT_EQ(saveSlab(next), SaveOutcome::Added);
    EXPECT_EQ(slabs(), QStringList({"A1|NN|<null>|01-01-2000|31-03-2024|NFO|0.05|0|0|<null>|<null>",
                                    "A1|NN|<null>|01-04-2024|31-12-2050|NFO|0.04|0|0|<null>|<null>"}));
    // The closing is logged before the change, already showing its new end; then the new slab.
    EXPECT_EQ(slabLog().mid(1), QStringList({"UPDATE|01-01-2000|31-03-2024|NN|<null>|0.05|ADMIN|10.0.0.5",
                                             "ADD|01-04-2024|31-12-2050|NN|<null>|0.04|ADMIN|10.0.0.5"}));
    EXPECT_EQ(rangeEntries(f), QStringList({"01-01-2000-31-03-2024", "01-04-2024-31-12-2050"}));
}

TEST_F(SlabSave, TheRangeChainHoldsAtSave) {
    slab("A1", "NN", "01-01-2000", "31-03-2024");
    slab("A1", "NN", "01-04-2024", "31-12-2050");
    // The only DL range of the client, but it starts and ends before the open NN range does. The
    // last case shows that the latest range is sought across kinds.
    slab("A1", "DL", "01-01-2000", "31-12-2030");
    struct Case {
        const char* what;
        const char* kind;
        const char* range;
        const char* newFrom;
        const char* newTo;
        const char* refused;
    } cases[] = {
        {"the same from-date", "NN", "01-04-2024-31-12-2050", "01-04-2024", "31-12-2050", "Validate: Invalid Date Entered!"},
        {"an earlier from-date", "NN", "01-04-2024-31-12-2050", "01-01-2024", "31-12-2050", "Validate: Invalid Date Entered!"},
        {"an impossible from-date", "NN", "01-04-2024-31-12-2050", "31-02-2025", "31-12-2050", "Validate: Invalid Date Entered!"},
        {"the from-date box alone", "NN", "01-04-2024-31-12-2050", "01-04-2025", "", "Validate: Invalid Date Entered!"},
        {"the to-date box alone", "NN", "01-04-2024-31-12-2050", "", "31-12-2050", "Validate: Invalid Date Entered!"},
        {"a range that is not the latest", "NN", "01-01-2000-31-03-2024", "01-02-2024", "31-12-2050",
         "Error: Latest Date Range Must Be Selected"},
        {"a DL range behind a later NN range", "DL", "01-01-2000-31-12-2030", "01-04-2025", "31-12-2050",
         "Error: Latest Date Range Must Be Selected"},
    };
    // Taken once before the loop: after all the refusals together, neither a closed range nor a
    // log row may have appeared.
    const QStringList before = slabs();
    for (const Case& c : cases) {
        SlabEntry e = entry(family("A1", c.kind), c.range);
        e.newFrom = c.newFrom;
        e.newTo = c.newTo;
        EXPECT_EQ(refusal([&] { saveSlab(e); }), QLatin1String(c.refused)) << c.what;
    }
    EXPECT_EQ(slabs(), before);
    EXPECT_TRUE(slabLog().isEmpty());
    // The new-range button says the same, and proposes a day only behind the latest range.
    EXPECT_EQ(refusal([] { proposeNewRange(family("A1", "DL"), "01-01-2000-31-12-2030"); }),
              "Error: Latest Date Range Must Be Selected");
    // B1 has no slabs, so its offered range is the latest. The older form proposes the day after
    // that range starts: 01-01-2000 gives 02-01-2000, the earliest date a new range may take.
    Family older = family("B1");
    older.olderForm = true;
    EXPECT_EQ(proposeNewRange(older, kFirstRange), "02-01-2000");
}

// Each case fills one box more than the one before, so the text shows which check comes first. A
// single blank counts as missing.
TEST_F(SlabSave, SaveChecksComeInOrder) {
    struct Case {
        const char* client;
        const char* range;
        const char* fixed;
        const char* refused;
    } cases[] = {
        {"", "", "", "Validate: Client Code is Missing!"},
        {"A1", " ", "", "Validate: Date Range is Missing!"},
        {"A1", "01-01-2000-31-12-2050", " ", "Validate: Fixed Brokerage is Missing!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal([&] { saveSlab(entry(family(c.client), c.range, c.fixed)); }), QLatin1String(c.refused)) << c.refused;
}

TEST_F(SlabSave, AFailedSaveRollsBackAndLeavesOneErrorRow) {
    // This text is not empty, so it passes the checks and fails in the database, in the middle of
    // the save.
    SlabEntry e = entry(family("A1"), kFirstRange, "0.5.1");
    EXPECT_THROW(saveSlab(e), db::DbError);
    EXPECT_TRUE(slabs().isEmpty());
    EXPECT_TRUE(slabLog().isEmpty());
    // The error row survives although slab and log were rolled back, so it has to be written
    // outside the transaction that failed. It keeps the statement with its placeholder, the value,
    // the window and the user.
    const QStringList logged = rows(QStringLiteral("SELECT ERRORSTRING, OPTION1, LOGINUSER FROM %1").arg(t("ERROR_LOG")));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains("FOBROKSLAB SET FIXEDBROK = ?")) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains("0.5.1"));
    EXPECT_TRUE(logged[0].endsWith("|Brokerage Master|ADMIN"));
    // A failed change in place takes the same path, and the slab keeps its rates.
    ASSERT_EQ(saveSlab(entry(family("A1"), kFirstRange)), SaveOutcome::Added);
    SlabEntry change = entry(family("A1"), kFirstRange);
    change.optionExpiry = "x";
    EXPECT_THROW(saveSlab(change), db::DbError);
    EXPECT_EQ(slabs(), QStringList{"A1|NN|<null>|01-01-2000|31-12-2050|NFO|0.05|0|0|<null>|<null>"});
    // One row from each failed save; the successful one between them adds none.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM %1").arg(t("ERROR_LOG"))), QStringList{"2"});
}

TEST_F(SlabSave, TheIdentityKeepsExchangeSymbolAndSideApart) {
    slab("A1", "NN", "01-01-2000", "31-12-2050", "");        // no exchange: NFO
    slab("A1", "NN", "01-01-2000", "31-12-2050", "SLB");
    slab("A1", "NN", "01-01-2000", "31-12-2050", "NFO", "INFY");
    // The NFO slab of every symbol is the row stored without exchange.
    SlabEntry e = entry(family("A1"), kFirstRange, "0.2");
    EXPECT_EQ(saveSlab(e), SaveOutcome::Updated);
    // The rate changed but the exchange is still null: the save matches such a row as NFO without
    // rewriting its exchange.
    EXPECT_EQ(rows(QStringLiteral("SELECT coalesce(EXCHANGE, '-'), coalesce(SLB_SYMBOL, '-'), FIXEDBROK::float8 FROM %1 ORDER BY 1, 2")
                       .arg(t("FOBROKSLAB"))),
              QStringList({"-|-|0.2", "NFO|INFY|0.1", "SLB|-|0.1"}));
    // One row per identity: a second row of the same slab is refused by the index.
    EXPECT_THROW(slab("A1", "NN", "01-01-2000", "31-12-2050", "SLB"), db::DbError);
    // A same-day slab is one row whatever its side; its rates show only for side B.
    Family sd = family("C1", "SD");
    SlabEntry same = entry(sd, kFirstRange);
    same.sideCode = "B";
    same.sale = "0.03";
    ASSERT_EQ(saveSlab(same), SaveOutcome::Added);
    EXPECT_EQ(slabRates(sd, parseRange(kFirstRange)).sale.toDouble(), 0.03);
    // With the side removed, reading and saving part ways: slabRates finds nothing to show, while
    // the save still recognises the row and updates it. Counting the side as part of the identity
    // would make the save add a second row.
    exec(QStringLiteral("UPDATE %1 SET SLB_SIDEFLAG = NULL WHERE SLB_CLIENTCD = 'C1'").arg(t("FOBROKSLAB")));
    EXPECT_FALSE(slabRates(sd, parseRange(kFirstRange)).found);
    EXPECT_EQ(saveSlab(same), SaveOutcome::Updated);
}

TEST_F(SlabSave, TheOlderFormKeepsToTheNfoSlabs) {
    slab("A1", "NN", "01-01-2000", "31-12-2050", "SLB");
    slab("A1", "NN", "01-01-2000", "31-12-2050", "", "INFY");
    Family older = family("A1");
    older.olderForm = true;
    older.exchange = "SLB";  // not read by the older form
    // There is no NFO slab without symbol yet. The new range still closes the INFY slab, because
    // the older form ends the client's NFO slabs whatever their symbol, and adds one without
    // symbol. The SLB slab keeps its end of 31-12-2050.
    SlabEntry e = entry(older, kFirstRange, "0.3");
    e.newFrom = "01-04-2024";
    e.newTo = kOpenEnd;
    EXPECT_EQ(saveSlab(e), SaveOutcome::Added);
    EXPECT_EQ(slabs(), QStringList({"A1|NN|<null>|01-01-2000|31-12-2050|SLB|0.1|1|1|<null>|<null>",
                                    "A1|NN|INFY|01-01-2000|31-03-2024|<null>|0.1|1|1|<null>|<null>",
                                    "A1|NN|<null>|01-04-2024|31-12-2050|NFO|0.3|0|0|<null>|<null>"}));
}

// Under scheme Y the first character must be 0, then the third, fourth and fifth grant adding,
// changing and deleting: 00100 adds but does not change, and 11111 is locked. Under N the first
// character settles the cases shown: 100 allows and 011 refuses. Without a row nothing is allowed.
TEST_F(SlabSave, RightsOnBrokerageStructureDecide) {
    struct Case {
        const char* scheme;
        const char* flags;  // nullptr: no row
        Right right;
        bool allowed;
    } cases[] = {
        {"Y", "01111", Right::Add, true},     {"Y", "00100", Right::Add, true},
        {"Y", "00100", Right::Change, false}, {"Y", "00010", Right::Change, true},
        {"Y", "00001", Right::Delete, true},  {"Y", "11111", Right::Delete, false},
        {"Y", nullptr, Right::Add, false},    {"N", "100", Right::Delete, true},
        {"N", "011", Right::Add, false},      {"N", nullptr, Right::Change, false},
        // Only "0" opens the full lock and only "1" grants.
        {"Y", "X1111", Right::Add, false},    {"Y", "0Y2N ", Right::Add, false},
        {"N", "X00", Right::Delete, false},
    };
    common::Session& s = common::session();
    // An ordinary user, so that the menu row decides. The login is in lower case and the row holds
    // CLERK, so the two have to match regardless of case.
    s.IsAdminUser = false;
    s.LoginUserId = "clerk";
    // The last case stays in force after the loop: N with X00 is what refuses the save at the end.
    for (const Case& c : cases) {
        // Both tables are emptied for each case, so a case without a row cannot find one left by
        // an earlier case.
        exec(QStringLiteral("DELETE FROM %1").arg(t("FOMNUFILENEW")));
        exec(QStringLiteral("DELETE FROM %1").arg(t("FOMNUFILE")));
        s.FoNewSecurity = QLatin1String(c.scheme);
        if (c.flags)
            exec(QStringLiteral("INSERT INTO %1 (MNUID, MNUNAME, USERID, SECTYPE) VALUES ('A06', 'Brokerage Structure', 'CLERK', ?)")
                     .arg(t(*c.scheme == 'Y' ? "FOMNUFILENEW" : "FOMNUFILE")),
                 {QLatin1String(c.flags)});
        EXPECT_EQ(refusal([&] { requireRight(c.right); }),
                  c.allowed ? QString() : QStringLiteral("Validate: You are not Allowed to change Brokerage Slabs"))
            << c.scheme << " " << (c.flags ? c.flags : "none") << " " << int(c.right);
    }
    // A refused save writes nothing.
    EXPECT_FALSE(refusal([] { saveSlab(entry(family("A1"), kFirstRange)); }).isEmpty());
    EXPECT_TRUE(slabs().isEmpty());
}

TEST_F(SlabSave, ASecondConnectionSeesTheSlabOnceSaveReturns) {
    // A second connection sees only committed rows, so a count of 1 proves that the save committed
    // before returning, not merely that it wrote.
    QSqlDatabase other = secondConnection("brokerage_other");
    ASSERT_EQ(saveSlab(entry(family("A1"), kFirstRange)), SaveOutcome::Added);
    EXPECT_EQ(db::scalar(other, QStringLiteral("SELECT count(*) FROM %1").arg(t("FOBROKSLAB"))).toInt(), 1);
    db::closeConnection("brokerage_other");
}
