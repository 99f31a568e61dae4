// The installer's unique keys of the client tables never delete rows: duplicates of older versions
// are named and the key waits until the operator has resolved them.
#include <gtest/gtest.h>

#include "clients_fixture.h"
#include "schema/installer/installer.h"

namespace {

// Collects the description of each failed installer step; notices and the finish call are ignored
// because the test judges a run by its failures alone.
struct Failures : schema::Reporter {
    QStringList seen;
    void stepFailed(schema::Phase, int, const QString& description) override { seen << description; }
    void notice(const QString&, const QString&) override {}
    void finished(int) override {}
};

class ClientKeys : public clientstest::ClientsSuite {};

TEST_F(ClientKeys, DuplicatesAreNamedKeptAndTheKeysWaitForThem) {
    // Both keys must go first: they would refuse the duplicates inserted below, and the installer
    // would have no key left to build.
    sql(QStringLiteral("DROP INDEX %1").arg(t("PARTYMST_FIXES_KEY")));
    sql(QStringLiteral("DROP INDEX %1").arg(t("PARTYCOUNT_KEY")));
    // No exchange reads as NFO, so the first two are one client's NFO settings twice.
    for (const QVariant& exchange : {QVariant(QStringLiteral("NFO")), QVariant(), QVariant(QStringLiteral("SLB"))})
        sql(QStringLiteral("INSERT INTO %1 (PAR_CODE, EXCHANGE) VALUES ('DUP1', ?)").arg(t("PARTYMST_FIXES")), {exchange});
    sql(QStringLiteral("INSERT INTO %1 (PARTYCODE) VALUES ('DUP1'), ('DUP1')").arg(t("PARTYCOUNT")));

    Failures first;
    schema::UpdateDatabase(db(), owner(), first);
    // One failure per table, not per duplicate row.
    ASSERT_EQ(first.seen.size(), 2) << first.seen.join('\n').toStdString();
    EXPECT_TRUE(first.seen.join('\n').contains("DUP1/NFO")) << first.seen.join('\n').toStdString();
    EXPECT_FALSE(first.seen.join('\n').contains("DUP1/SLB"));
    // coalesce brings in the row without an exchange, which IN alone would skip: NFO, null and SLB
    // make 3, so nothing was deleted.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM %1 WHERE PAR_CODE = 'DUP1' AND coalesce(EXCHANGE, 'NFO') IN ('NFO', 'SLB')")
                        .arg(t("PARTYMST_FIXES")))
                  .toInt(),
              3);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM %1 WHERE PARTYCODE = 'DUP1'").arg(t("PARTYCOUNT"))).toInt(), 2);
    EXPECT_FALSE(db::indexExists(db(), owner(), "PARTYMST_FIXES_KEY"));

    // Removing the null row leaves NFO and SLB, two different keys. The PARTYCOUNT rows share the
    // same code, so this condition cannot pick one and both go.
    sql(QStringLiteral("DELETE FROM %1 WHERE PAR_CODE = 'DUP1' AND EXCHANGE IS NULL").arg(t("PARTYMST_FIXES")));
    sql(QStringLiteral("DELETE FROM %1 WHERE PARTYCODE = 'DUP1'").arg(t("PARTYCOUNT")));
    // A fresh reporter, since the first still holds its two messages.
    Failures second;
    schema::UpdateDatabase(db(), owner(), second);
    EXPECT_TRUE(second.seen.isEmpty()) << second.seen.join('\n').toStdString();
    EXPECT_TRUE(db::indexExists(db(), owner(), "PARTYMST_FIXES_KEY"));
    EXPECT_TRUE(db::indexExists(db(), owner(), "PARTYCOUNT_KEY"));
}

}  // namespace
