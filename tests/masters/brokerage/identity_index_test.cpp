/*
 * Checks that the schema update does not build the unique index on slabs while duplicates exist,
 * reports them as one failed step, and builds the index on the next run once they are gone. The
 * index is dropped first, since it would refuse the duplicate rows the test needs.
 */
#include <gtest/gtest.h>

#include "brokerage_fixture.h"
#include "schema/installer/installer.h"

namespace {

// Keeps the descriptions of failed steps and ignores the other reports.
struct Failures : schema::Reporter {
    QStringList seen;
    void stepFailed(schema::Phase, int, const QString& description) override { seen << description; }
    void notice(const QString&, const QString&) override {}
    void finished(int) override {}
};

}  // namespace

using IdentityIndex = BrokerageDb;

TEST_F(IdentityIndex, OldDuplicatesAreNamedAndTheIndexWaitsForThem) {
    exec(QStringLiteral("DROP INDEX %1").arg(t("FOBROKSLAB_IDENTITY")));
    slab("A1", "NN", "01-01-2000", "31-12-2050", "");
    slab("A1", "NN", "01-01-2000", "31-12-2050", "NFO");  // the same slab: no exchange reads as NFO
    slab("A1", "NN", "01-01-2000", "31-12-2050", "NFO", "INFY");
    Failures first;
    schema::UpdateDatabase(db(), owner(), first);
    ASSERT_EQ(first.seen.size(), 1) << first.seen.join('\n').toStdString();
    EXPECT_TRUE(first.seen[0].contains("A1/NN/All Type//01-01-2000/31-12-2050/NFO")) << first.seen[0].toStdString();
    EXPECT_FALSE(first.seen[0].contains("INFY"));
    EXPECT_FALSE(db::indexExists(db(), owner(), "FOBROKSLAB_IDENTITY"));

    // Removes one row of the pair, the one stored without an exchange, so the identity is unique
    // again.
    exec(QStringLiteral("DELETE FROM %1 WHERE EXCHANGE IS NULL").arg(t("FOBROKSLAB")));
    Failures second;
    schema::UpdateDatabase(db(), owner(), second);
    EXPECT_TRUE(second.seen.isEmpty()) << second.seen.join('\n').toStdString();
    EXPECT_TRUE(db::indexExists(db(), owner(), "FOBROKSLAB_IDENTITY"));
}
