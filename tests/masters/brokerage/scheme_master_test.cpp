/*
 * Checks the scheme master from its stored rows up to its window: saving a period, opening a new
 * one, deleting one, and the audit rows each leaves. Most tests build an entry with one grid line
 * per scheme, pass it to the save and compare the tables as joined text. A save writes an audit
 * row for every scheme, ticked or not, so the audit counts depend on the length of the scheme
 * list. Refusals are caught and compared as their title and text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "brokerage_fixture.h"
#include "common/refusal.h"
#include "masters/brokerage/Schememst.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/brokerage/scheme_master.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QTableWidget>

using namespace brokerage;

namespace {

class SchemeMaster : public BrokerageDb {
protected:
    void SetUp() override {
        BrokerageDb::SetUp();
        // Both tables start empty, so the exact row lists and audit counts below come from the
        // test's own saves.
        for (const char* table : {"SCHEMEMST", "SCHEMEMST_LOG"}) exec(QStringLiteral("DELETE FROM %1").arg(t(table)));
    }
    // client|scheme|from|to|schedule, by scheme and from-date.
    static QStringList stored() {
        return rows(QStringLiteral("SELECT CLIENTCD, SCHEME, to_char(DATEFR, 'DD-MM-YYYY'), to_char(DATETO, 'DD-MM-YYYY'), SCHEDULE "
                                   "FROM %1 ORDER BY SCHEME, DATEFR")
                        .arg(t("SCHEMEMST")));
    }
    // status|count per status.
    static QStringList logCounts() {
        // min() takes one user and one address per status, enough here because a single session
        // does all the saving.
        return rows(QStringLiteral("SELECT STATUS, count(*), min(USERID), min(MACHINEIP) FROM %1 GROUP BY STATUS ORDER BY STATUS")
                        .arg(t("SCHEMEMST_LOG")));
    }
    // Builds the grid in the order of schemes(), which is the order the save and the window use.
    // The schedule goes to ticked lines and the others stay MONTHLY. A code in `on` that schemes()
    // does not hold is dropped without notice, so a misspelt one would simply not be ticked.
    static SchemeEntry entry(const QString& client, const QString& period, const QStringList& on,
                             const QString& schedule = QStringLiteral("MONTHLY")) {
        SchemeEntry e;
        e.client = client;
        e.periodText = period;
        for (const Scheme& s : schemes()) e.grid.push_back({on.contains(s.code), on.contains(s.code) ? schedule : QStringLiteral("MONTHLY")});
        return e;
    }
};

const QString kNfoPair = QStringLiteral("Validate: Both OB and LOT are Selected for NFO! Select Any One For Given Client");
const QString kBfoPair = QStringLiteral("Validate: Both OB and LOT are Selected for BFO:! Select Any One For Given Client");

}  // namespace

// An empty letter reads as MONTHLY, while an unknown one gives an empty text instead of falling
// back to a schedule.
TEST(Schedules, LettersReadAsTheirTexts) {
    const struct {
        const char* letter;
        const char* text;
    } cases[] = {{"", "MONTHLY"}, {"M", "MONTHLY"}, {"Q", "QUARTERLY"}, {"H", "HALF-YEARLY"},
                 {"Y", "YEARLY"}, {"F", "FORTNIGHTLY"}, {"X", ""}};
    for (const auto& c : cases) EXPECT_EQ(scheduleText(QLatin1String(c.letter)), QLatin1String(c.text)) << c.letter;
    // The audit counts further down rest on this number: 2 ticked schemes leave 17 unticked.
    EXPECT_EQ(schemes().size(), 19u);
}

TEST_F(SchemeMaster, PeriodSaveRefusesThePairsAndWritesNineteenAuditRows) {
    EXPECT_EQ(schemePeriods("A1"), QStringList{kFirstRange});
    // The first list breaks both rules and gets the NFO text, so that pair is checked before the
    // BFO one.
    for (const auto& [on, message] : std::vector<std::pair<QStringList, QString>>{
             {{"MMC", "LOT", "NFOOB", "BFOLOT", "BFOOB"}, kNfoPair}, {{"BFOLOT", "BFOOB"}, kBfoPair}})
        EXPECT_EQ(refusal([&] { saveSchemes(entry("A1", kFirstRange, on)); }), message);
    EXPECT_EQ(refusal([] { saveSchemes(entry("Q9", kFirstRange, {"LOT"})); }), "Validate: Invalid Client Code!");
    EXPECT_TRUE(stored().isEmpty());

    // LOT and BFOOB may stand together, since a pair is refused within one market. The audit then
    // holds 2 ADD and 17 DEL rows, 19 in all.
    saveSchemes(entry("A1", kFirstRange, {"LOT", "BFOOB"}, "QUARTERLY"));
    EXPECT_EQ(stored(), (QStringList{"A1|BFOOB|01-01-2000|31-12-2050|Q", "A1|LOT|01-01-2000|31-12-2050|Q"}));
    EXPECT_EQ(logCounts(), (QStringList{"ADD|2|admin|10.0.0.5", "DEL|17|admin|10.0.0.5"}));
    const auto grid = SHOWDATA("A1", kFirstRange);
    EXPECT_TRUE(grid[3].on);
    EXPECT_EQ(grid[3].schedule, "QUARTERLY");
    EXPECT_FALSE(grid[0].on);

    // Rewritten with nothing ticked: the period's rows go.
    saveSchemes(entry("A1", kFirstRange, {}));
    EXPECT_TRUE(stored().isEmpty());
    // The 17 DEL rows of the first save and 19 of this one make 36. They are at index 1 because
    // ADD sorts first.
    EXPECT_EQ(logCounts().value(1), "DEL|36|admin|10.0.0.5");
}

TEST_F(SchemeMaster, NewPeriodClosesEverySchemeOfTheChosenPeriodAndChecksStoredPairs) {
    saveSchemes(entry("A1", kFirstRange, {"LOT", "MMC"}));
    EXPECT_EQ(refusal([] { proposeSchemePeriod("A1", "01-01-2000-31-12-2049"); }), "Error: Latest Date Range Must Be Selected");
    EXPECT_FALSE(proposeSchemePeriod("A1", kFirstRange).isEmpty());

    SchemeEntry next = entry("A1", kFirstRange, {"NFOOB"});
    next.newFrom = "01-04-2024";
    next.newTo = kOpenEnd;
    // The first text equals the start of the chosen period, the second leaves one date box empty,
    // and the third is no calendar day. A new period has to begin after the chosen one does.
    for (const char* bad : {"01-01-2000", "", "31-02-2024"}) {
        SchemeEntry e = next;
        e.newFrom = QLatin1String(bad);
        EXPECT_EQ(refusal([&] { saveSchemes(e); }), "Validate: Invalid Date Entered!") << bad;
    }
    saveSchemes(next);
    // LOT and MMC, unticked now, end the day before; NFOOB alone runs on.
    EXPECT_EQ(stored(), (QStringList{"A1|LOT|01-01-2000|31-03-2024|M", "A1|MMC|01-01-2000|31-03-2024|M",
                                     "A1|NFOOB|01-04-2024|31-12-2050|M"}));
    EXPECT_EQ(schemePeriods("A1"), (QStringList{"01-01-2000-31-03-2024", "01-04-2024-31-12-2050"}));

    // An old period holding LOT over days the NFOOB period covers is refused, and the period kept.
    exec(QStringLiteral("UPDATE %1 SET DATETO = '2024-06-30' WHERE SCHEME = 'LOT'").arg(t("SCHEMEMST")));
    // Neither NFOOB nor TC clashes with the other. The refusal comes from the stored LOT row,
    // which now ends on 30-06-2024 and overlaps the period from 01-04-2024. TC must not be left
    // behind either.
    EXPECT_EQ(refusal([] { saveSchemes(entry("A1", "01-04-2024-31-12-2050", {"NFOOB", "TC"})); }), kNfoPair);
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(stored().last(), "A1|NFOOB|01-04-2024|31-12-2050|M");
}

TEST_F(SchemeMaster, DeleteLogsEveryRowItRemoves) {
    saveSchemes(entry("A1", kFirstRange, {"LOT", "MMC", "OB"}));
    // Drops the audit rows of the save, so the count shows the deletion alone. Deleting a period
    // logs DELETE for rows that existed, unlike the DEL a save logs for unticked schemes.
    exec(QStringLiteral("DELETE FROM %1").arg(t("SCHEMEMST_LOG")));
    EXPECT_EQ(deleteSchemePeriod("A1", kFirstRange), 3);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(logCounts(), QStringList{"DELETE|3|admin|10.0.0.5"});
    EXPECT_EQ(refusal([] { deleteSchemePeriod("A1", kFirstRange); }), "Message: " + kNothingDeleted);
}

TEST_F(SchemeMaster, WindowOpensOnTheClientAndSavesItsGrid) {
    saveSchemes(entry("A1", kFirstRange, {"BFOLOT"}, "YEARLY"));
    // The lower-case code still has to find client A1.
    Schememst w(nullptr, "a1");
    auto* grid = w.findChild<QTableWidget*>("fp");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(w.findChild<QLineEdit*>("Text2")->text(), "Client A1");
    EXPECT_EQ(grid->item(4, 0)->text(), "BFOLOT");
    EXPECT_EQ(grid->item(4, 2)->checkState(), Qt::Checked);
    EXPECT_EQ(static_cast<QComboBox*>(grid->cellWidget(4, 3))->currentText(), "YEARLY");
    // Row 3 is LOT. Its schedule box is left alone, so it is stored with M beside the untouched Y
    // of BFOLOT.
    grid->item(3, 2)->setCheckState(Qt::Checked);
    ui::Recorder rec;
    w.Save();
    EXPECT_EQ(rec.texts(), QStringList{"Successfully Updated"});
    EXPECT_EQ(stored(), (QStringList{"A1|BFOLOT|01-01-2000|31-12-2050|Y", "A1|LOT|01-01-2000|31-12-2050|M"}));
    rec.clear();
    // The answer is queued before Delete asks its question; with No, both rows must remain.
    rec.answer(QMessageBox::No);
    w.Delete();
    EXPECT_EQ(stored().size(), 2);
}
