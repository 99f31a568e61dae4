// The scrip merge over its fourteen tables: committed, cancelled, refused and failed.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "collateral_fixture.h"
#include "holdings/collateral/ScripMerge.h"
#include "holdings/collateral/scrip_merge.h"
#include "platform/ui/messages.h"

namespace {

// Merges scrip OLD into NEW, through the window and by a direct call, and judges the outcome by
// counting the rows that carry each code. Every table involved starts with a known number of rows
// per code, so a single row left behind or lost changes the count.
class Merge : public collateraltest::CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        scrip("OLD", "Old Name", "OLDS", "EQ", "INE1");
        scrip("NEW", "New Name", "NEWS", "EQ", "INE2");
        sql("INSERT INTO " + t("NODFILE") + " (SCRIPCD, SYMBOL) VALUES ('OLD', 'OLDS'), ('NEW', 'NEWS')");
        // mergedTables() supplies each table with its code column. Emptying them first leaves one
        // row per code in each, so a code starts with 1 + 1 + 12 = 14 rows including its master
        // and NODFILE rows.
        for (const auto& [table, column] : collateral::mergedTables()) {
            sql(QStringLiteral("DELETE FROM %1").arg(t(table.toLatin1())));
            sql(QStringLiteral("INSERT INTO %1 (%2) VALUES ('OLD'), ('NEW')").arg(t(table.toLatin1()), column));
        }
    }
    static int holding(const QString& code) {
        int n = value("SELECT count(*) FROM " + t("SHAREMST") + " WHERE SH_CODE = ?", {code}).toInt() +
                value("SELECT count(*) FROM " + t("NODFILE") + " WHERE SCRIPCD = ?", {code}).toInt();
        for (const auto& [table, column] : collateral::mergedTables())
            n += value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(t(table.toLatin1()), column), {code}).toInt();
        return n;
    }
    static void run(ScripMerge& w, const char* from, const char* to) {
        w.findChild<QLineEdit*>("Text1")->setText(from);
        w.findChild<QLineEdit*>("Text3")->setText(to);
        w.Proceed();
    }
};

TEST_F(Merge, CancelKeepsAllOkMovesEveryRow) {
    ui::Recorder rec;
    ScripMerge w;
    // Proceed asks two questions while it runs, so both answers are queued beforehand, in the
    // order asked.
    rec.answer(QMessageBox::Yes);
    rec.answer(QMessageBox::Cancel);
    run(w, "OLD", "NEW");
    EXPECT_EQ(holding("OLD"), 14);
    rec.answer(QMessageBox::Yes);
    rec.answer(QMessageBox::Ok);
    run(w, "OLD", "NEW");
    // Zero also means that the master and NODFILE rows of OLD were removed.
    EXPECT_EQ(holding("OLD"), 0);
    // The To scrip keeps its own master row and no-delivery row; the twelve tables name it twice.
    EXPECT_EQ(holding("NEW"), 2 + 2 * 12);
    EXPECT_EQ(value("SELECT SH_NAME FROM " + t("SHAREMST") + " WHERE SH_CODE = 'NEW'").toString(), "New Name");
}

TEST_F(Merge, RefusalsAndATableErrorChangeNothing) {
    ui::Recorder rec;
    ScripMerge w;
    // No answers are queued here, because these refusals come before any question.
    run(w, "OLD", "OLD");
    run(w, "", "NEW");
    run(w, "XX", "NEW");
    EXPECT_EQ(rec.texts(), QStringList({"From and To Scrip are the same!", "Scrip Code is Missing!", "Invalid Scrip!"}));
    // A table missing from the schema half-way: nothing of the merge stays.
    sql("ALTER TABLE " + t("PAYOUT") + " RENAME TO PAYOUT_AWAY");
    // The callback stands for the final confirmation; returning true lets the merge go on to the
    // renamed table.
    EXPECT_ANY_THROW(collateral::mergeScrips("OLD", "NEW", [] { return true; }));
    // The name is restored first, since holding() counts in this table as well.
    sql("ALTER TABLE " + t("PAYOUT_AWAY") + " RENAME TO PAYOUT");
    EXPECT_EQ(holding("OLD"), 14);
}

}  // namespace
