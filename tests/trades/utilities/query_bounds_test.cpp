// What a text of the query window cannot leave behind or reach: locks that other workstations'
// runs wait for, and functions planted in the company's schema under the names of the server's
// own.

#include <gtest/gtest.h>

#include "common/day_lock.h"
#include "refusal_text.h"
#include "schema/base/company.h"
#include "trades/entry/entry_fixture.h"
#include "trades/utilities/query_builder.h"

using namespace trades::utilities;

namespace {

const QDate kLockedDay(2026, 12, 16);

class QueryBounds : public entrytest::EntrySuite {
protected:
    static void SetUpTestSuite() {
        EntrySuite::SetUpTestSuite();
        schema::ensureQueryRole(db(), owner());
    }
};

// Session locks taken by a text, of the day lock's keys and of the numbering's, are gone once the
// query is: another workstation's run of that day, and its numbering, are not refused.
TEST_F(QueryBounds, LocksTakenByATextGoWithTheQuery) {
    const QString day = owner() + "|SLB|2026-12-16";
    const QString numbering = owner() + "|FOPARTYCONT";
    for (const QString& text : {QStringLiteral("SELECT pg_advisory_lock(hashtext('%1'), hashtext('DAY'))").arg(day),
                                QStringLiteral("SELECT pg_try_advisory_lock(hashtext('%1'), hashtext('DAY'))").arg(day),
                                QStringLiteral("SELECT pg_advisory_lock_shared(hashtext('%1'), hashtext('DAY'))").arg(day),
                                QStringLiteral("SELECT pg_advisory_lock(hashtext('%1'), hashtext('NUMBERING'))").arg(numbering)}) {
        SCOPED_TRACE(text.toStdString());
        runQuery(db(), owner(), text);
        QSqlDatabase other = secondConnection("bounds-other");
        {
            db::Transaction tx(other);
            EXPECT_TRUE(common::tryLockDay(other, owner(), "SLB", kLockedDay));
            EXPECT_EQ(refusalOf([&] { common::lockNumbering(other, owner(), "FOPARTYCONT"); }), "");
        }
        other = QSqlDatabase();
        db::closeConnection("bounds-other");
    }
    // The session's own connection holds none of them either.
    EXPECT_EQ(value("SELECT count(*) FROM pg_catalog.pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()").toInt(), 0);
}

// Unqualified names of the server's functions reach the server's functions, not ones of the same
// name that a workstation made in the company's schema.
TEST_F(QueryBounds, FunctionsPlantedInTheCompanySchemaAreNotCalled) {
    const QString s = owner().toLower();
    sql(QStringLiteral("CREATE FUNCTION %1.now() RETURNS timestamptz LANGUAGE sql AS $$ SELECT timestamptz '2000-01-01' $$").arg(s));
    sql(QStringLiteral("CREATE FUNCTION %1.upper(text) RETURNS text LANGUAGE sql AS $$ SELECT 'PLANTED' $$").arg(s));
    const QueryOutcome out = runQuery(db(), owner(), "SELECT upper('a') AS u, now() > timestamptz '2001-01-01' AS later");
    sql(QStringLiteral("DROP FUNCTION %1.now(), %1.upper(text)").arg(s));
    EXPECT_EQ(out.rows, QList<QStringList>({{"A", "true"}}));
    // A query function of an earlier set-up, which looks in the company's schema first, is not used.
    sql(QStringLiteral("ALTER FUNCTION %1(text) SET search_path = %2, pg_catalog, pg_temp").arg(schema::queryFunctionOf(owner()), s));
    EXPECT_EQ(refusalOf([] { runQuery(db(), owner(), "SELECT 1"); }),
              QStringLiteral("The query role %1_query is missing or out of date: run scripts/new-company %2 again.").arg(s, owner()));
    schema::ensureQueryRole(db(), owner());
    EXPECT_EQ(runQuery(db(), owner(), "SELECT 1 AS one").rows, QList<QStringList>({{"1"}}));
}

}  // namespace
