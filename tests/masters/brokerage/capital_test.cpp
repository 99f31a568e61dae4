/*
 * Tests the capital-market brokerage slabs: cells typed for a client, station and date range
 * become rows of SLABMAST, and what was done to them goes to SLABMAST_LOG. Each test builds an
 * entry with capital(), saves it, and compares both tables as joined text. Later saves in a test
 * build on the rows of earlier ones, so their order matters. The last test runs the checks alone
 * and through the save, which must refuse the same entries.
 */
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "common/refusal.h"
#include "masters/brokerage/capital_slabs.h"

using namespace brokerage;

namespace {

// Leaves newFrom and newTo empty, which means saving into the range named by the text; a test
// fills them to open a new range.
CapitalEntry capital(const QString& station, const QString& range, Cells cells) {
    CapitalEntry e;
    e.stationName = station == "N" ? "NSE" : station == "B" ? "BSE" : "SLBM";
    e.station = station;
    e.client = "A1";
    e.rangeText = range;
    e.cells = cells;
    return e;
}

}  // namespace

class CapitalSlabs : public BrokerageDb {
protected:
    // stn|kind|fixed|min|from|to, in the order written.
    static QStringList slabRows() {
        // Sorted by from-date, station and kind, so DL stands before NN although NN is the first
        // cell.
        return rows(QStringLiteral("SELECT SLB_STN, SLB_BROKTYPE, SLB_FIXEDBRK::float8, SLB_MINBROK::float8, to_char(DATEFR, 'DD-MM-YYYY'), "
                                   "to_char(DATETO, 'DD-MM-YYYY') FROM %1 ORDER BY DATEFR, SLB_STN, SLB_BROKTYPE")
                        .arg(t("SLABMAST")));
    }
    // status|stn|kind|fixed|min|user|ip, in the order written.
    static QStringList logRows() {
        // The ctid is a row's physical place in PostgreSQL, which here gives the order of writing
        // because the log is only added to during a test.
        return rows(QStringLiteral("SELECT STATUS, SLB_STN, SLB_BROKTYPE, SLB_FIXEDBRK::float8, SLB_MINBROK::float8, USERID, MACHINEIP "
                                   "FROM %1 ORDER BY ctid")
                        .arg(t("SLABMAST_LOG")));
    }
};

TEST_F(CapitalSlabs, SaveBrokWritesTheTypedCellsAndLogsThem) {
    const Cells two{{{"0.05", "0.01"}, {"0.5", "0.05"}}};
    // A client without slabs is still offered one range, the first.
    ASSERT_EQ(capitalRanges("A1", "N"), QStringList{kCapitalFirstRange});
    saveCapital(capital("N", kCapitalFirstRange, two));
    EXPECT_EQ(slabRows(), QStringList({"NN|DL|0.5|0.05|01-04-2000|31-12-2050", "NN|NN|0.05|0.01|01-04-2000|31-12-2050"}));
    EXPECT_EQ(logRows(), QStringList({"ADD|NN|NN|0.05|0.01|admin|10.0.0.5", "ADD|NN|DL|0.5|0.05|admin|10.0.0.5"}));

    // Saved again: the range is replaced, each cell logged as a change.
    Cells changed = two;
    changed[0].fixed = "0.06";
    saveCapital(capital("N", kCapitalFirstRange, changed));
    // The second cell did not change, yet it is logged as well, since the whole range is written
    // again.
    EXPECT_EQ(logRows().mid(2), QStringList({"CHANGE|NN|NN|0.06|0.01|admin|10.0.0.5", "CHANGE|NN|DL|0.5|0.05|admin|10.0.0.5"}));

    // Cell 2 emptied: its row goes, logged as removed.
    Cells one{{{"0.06", "0.01"}}};
    saveCapital(capital("N", kCapitalFirstRange, one));
    EXPECT_EQ(slabRows(), QStringList{"NN|NN|0.06|0.01|01-04-2000|31-12-2050"});
    // The removal is logged before the change and carries the old values 0.5 and 0.05, as the
    // entry no longer has any. Four earlier log rows are skipped.
    EXPECT_EQ(logRows().mid(4), QStringList({"DELETE|NN|DL|0.5|0.05|admin|10.0.0.5", "CHANGE|NN|NN|0.06|0.01|admin|10.0.0.5"}));
    const CapitalRange shown = capitalRange("A1", "N", kCapitalFirstRange);
    EXPECT_TRUE(shown.found[0]);
    EXPECT_FALSE(shown.found[1]);
    // Compared as a number, because the text may carry the column's trailing zeros.
    EXPECT_EQ(shown.cells[0].fixed.toDouble(), 0.06);
}

TEST_F(CapitalSlabs, StationsAndBlanks) {
    saveCapital(capital("B", kCapitalFirstRange, Cells{{{"0.05", "0.01"}, {"0.5", "0.05"}}}));
    // A "Min." of blanks with an empty "Fixed" is a row of 0 and 0.
    saveCapital(capital("N", kCapitalFirstRange, Cells{{{}, {}, {"", "  "}}}));
    // The two untouched cells of N wrote nothing; the third did, because its blanks count as
    // typed.
    EXPECT_EQ(slabRows(), QStringList({"BR|DL|0.5|0.05|01-04-2000|31-12-2050", "BR|NN|0.05|0.01|01-04-2000|31-12-2050",
                                       "NW|NN|0|0|01-04-2000|31-12-2050"}));
    // Each station keeps its own ranges; other stations have no slab kinds.
    EXPECT_EQ(capitalRanges("A1", "B"), QStringList{kCapitalFirstRange});
    EXPECT_THROW(saveCapital(capital("S", kCapitalFirstRange, Cells{{{"1", "1"}}})), common::Refusal);
    // Cells are numbered from 1 here, but from 0 in the cells array. Cells 1 and 2 of B gave BR
    // above, while cell 6 gives BA.
    EXPECT_EQ(cellStation("B", 6), "BA");
    EXPECT_EQ(cellStation("N", 3), "NW");
    EXPECT_EQ(cellKind(4), "DL");
}

TEST_F(CapitalSlabs, ANewRangeClosesEveryKindOfTheLatest) {
    saveCapital(capital("N", kCapitalFirstRange, Cells{{{"0.05", "0.01"}, {"0.5", "0.05"}}}));
    // The proposal is the day after the latest range begins, the earliest date a new range may
    // start.
    EXPECT_EQ(proposeCapitalRange("A1", "N", kCapitalFirstRange), "02-04-2000");
    CapitalEntry next = capital("N", kCapitalFirstRange, Cells{{{"0.04", "0.02"}}});
    next.newFrom = "01-04-2024";
    next.newTo = "31-12-2050";
    saveCapital(next);
    // The old range now ends on 31-03-2024, the day before the new one starts. Its DL row is
    // closed too, though the new entry has no DL cell; otherwise it would overlap the new range.
    EXPECT_EQ(slabRows(), QStringList({"NN|DL|0.5|0.05|01-04-2000|31-03-2024", "NN|NN|0.05|0.01|01-04-2000|31-03-2024",
                                       "NN|NN|0.04|0.02|01-04-2024|31-12-2050"}));
    // The new row is logged as CHANGE, and closing the old rows adds no log line.
    EXPECT_EQ(logRows().mid(2), QStringList{"CHANGE|NN|NN|0.04|0.02|admin|10.0.0.5"});
    EXPECT_EQ(capitalRanges("A1", "N"), QStringList({"01-04-2000-31-03-2024", "01-04-2024-31-12-2050"}));
    // A range already closed cannot be followed by a new one; that is left to the latest.
    EXPECT_THROW(proposeCapitalRange("A1", "N", "01-04-2000-31-03-2024"), common::Refusal);
}

TEST_F(CapitalSlabs, ChecksOfSave) {
    saveCapital(capital("N", kCapitalFirstRange, Cells{{{"0.05", "0.01"}}}));
    // A minimum without a fixed rate is accepted, which makes this a valid starting point for the
    // cases.
    CapitalEntry ok = capital("N", "01-04-2000-31-12-2050", Cells{{{"", "10"}}});
    // Each case spoils one thing in the valid entry. A cell of 0 means the fault belongs to no
    // cell; otherwise it counts from 1, so cells[4] is reported as 5.
    struct Case {
        const char* what;
        std::function<void(CapitalEntry&)> change;
        CapitalFault::Field field;
        int cell;
        const char* text;
    } cases[] = {
        {"no exchange", [](CapitalEntry& e) { e.stationName.clear(); }, CapitalFault::Exchange, 0, "Exchange Is Missing!"},
        {"a station without slab kinds", [](CapitalEntry& e) { e.station = "S"; }, CapitalFault::Exchange, 0,
         "No brokerage slabs are kept for this exchange."},
        {"no client", [](CapitalEntry& e) { e.client = " "; }, CapitalFault::Client, 0, "Client Code is Missing!"},
        {"no range", [](CapitalEntry& e) { e.rangeText.clear(); }, CapitalFault::Range, 0, "Date Range Can't be Blank!"},
        {"a rate without minimum", [](CapitalEntry& e) { e.cells[0] = {"0.05", ""}; }, CapitalFault::CellMin, 1,
         "Minimum Brokerage Can't be Zero!"},
        {"a zero minimum in cell 5", [](CapitalEntry& e) { e.cells[4] = {"1", "0.00"}; }, CapitalFault::CellMin, 5,
         "Minimum Brokerage Can't be Zero!"},
        {"the from-date alone", [](CapitalEntry& e) { e.newFrom = "01-04-2024"; }, CapitalFault::NewFrom, 0,
         "Date Must be greater than 01-04-2000"},
        {"the same from-date", [](CapitalEntry& e) { e.newFrom = "01-04-2000", e.newTo = "31-12-2050"; }, CapitalFault::NewFrom, 0,
         "Date Must be greater than 01-04-2000"},
    };
    EXPECT_FALSE(checkCapital(ok).has_value());
    for (const Case& c : cases) {
        // A fresh copy for each case, so one fault cannot hide the next.
        CapitalEntry e = ok;
        c.change(e);
        const auto fault = checkCapital(e);
        // An ASSERT, because the lines below read the fault's fields.
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_EQ(fault->field, c.field) << c.what;
        EXPECT_EQ(fault->cell, c.cell) << c.what;
        EXPECT_EQ(fault->text, QLatin1String(c.text)) << c.what;
        EXPECT_THROW(saveCapital(e), common::Refusal) << c.what;
    }
    EXPECT_EQ(newFromFault("01-04-2023-31-12-2050", "01-04-2023").value_or(""), "Date Must be greater than 01-04-2023");
    // The limit is strict: the same day is refused, one day later passes.
    EXPECT_FALSE(newFromFault("01-04-2023-31-12-2050", "02-04-2023").has_value());
    // Letters in a rate: the database refuses, and the range keeps its rows.
    CapitalEntry letters = ok;
    letters.cells[0] = {"abc", "1"};
    EXPECT_THROW(saveCapital(letters), db::DbError);
    // The save failed while replacing this range, so the old row still being there shows that no
    // half-done replacement was kept.
    EXPECT_EQ(slabRows(), QStringList{"NN|NN|0.05|0.01|01-04-2000|31-12-2050"});
}
