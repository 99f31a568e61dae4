// The query window's logic: what it refuses, what a query gives, the row limit, writes refused by
// the read-only run, USERFILE out of reach however it is named, and the saved queries.

#include <gtest/gtest.h>

#include "common/refusal.h"
#include "refusal_text.h"
#include "schema/base/company.h"
#include "trades/entry/entry_fixture.h"
#include "trades/utilities/query_builder.h"

using namespace trades::utilities;

namespace {

class QueryBuilder : public entrytest::EntrySuite {
protected:
    static void SetUpTestSuite() {
        EntrySuite::SetUpTestSuite();
        schema::ensureQueryRole(db(), owner());
    }
    void SetUp() override {
        EntrySuite::SetUp();
        sql("DELETE FROM " + t("QUERYTABLE"));
    }
};

TEST_F(QueryBuilder, RefusesWhatIsNotOneReadingQuery) {
    client("C1");
    struct Case {
        QString text;
        QString shown;
    };
    for (const Case& c : {Case{"  ", "Type a query first."},
                          Case{"select * from userfile", kNoSuchTable},
                          Case{"SELECT * FROM \"UserFile\"", kNoSuchTable},
                          Case{"SELECT * FROM U&\"user\\0066ile\"", kNoSuchTable},  // past the text check, stopped by the role
                          Case{"SELECT * FROM NOSUCHTABLE", kNoSuchTable},
                          Case{"DELETE FROM PARTYMST", "Only a query (SELECT or WITH) can be run here."},
                          Case{"SELECT 1; DELETE FROM PARTYMST", "One query at a time: the text holds more than one statement."}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(refusalOf([&] { runQuery(db(), owner(), c.text); }), c.shown);
    }
    // Writing through a query is refused by the read-only run and the role; nothing changes.
    EXPECT_THROW(runQuery(db(), owner(), "WITH d AS (DELETE FROM PARTYMST RETURNING 1) SELECT * FROM d"), db::DbError);
    const QVariant serial = value("SELECT last_value FROM " + t("SYSDBSEQUENCE"));
    EXPECT_ANY_THROW(runQuery(db(), owner(), "SELECT nextval('SYSDBSEQUENCE')"));
    EXPECT_EQ(value("SELECT last_value FROM " + t("SYSDBSEQUENCE")), serial);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYMST")).toInt(), 1);
    EXPECT_FALSE(queryTables(db(), owner()).contains("USERFILE"));
    EXPECT_TRUE(queryTables(db(), owner()).contains("PARTYMST"));
}

TEST_F(QueryBuilder, ShowsTheRowsUpToTheLimit) {
    client("C1");
    const QueryOutcome one = runQuery(db(), owner(), "select par_code, par_name from partymst;");
    EXPECT_EQ(one.headers, QStringList({"PAR_CODE", "PAR_NAME"}));
    EXPECT_EQ(one.rows, QList<QStringList>({{"C1", "Name of C1"}}));
    EXPECT_FALSE(one.cut);
    // Each column keeps its type, and so its display; names may repeat.
    const QueryOutcome typed = runQuery(db(), owner(), "SELECT DATE '2026-12-16' AS d, 12.50::numeric(10,2) AS n, true AS n, ROW(1, 'a') AS r");
    EXPECT_EQ(typed.headers, QStringList({"D", "N", "N", "R"}));
    EXPECT_EQ(typed.rows, QList<QStringList>({{"2026-12-16", "12.50", "true", "(1,a)"}}));
    const QueryOutcome many = runQuery(db(), owner(), "SELECT g FROM generate_series(1, 10001) g");
    EXPECT_EQ(many.rows.size(), kQueryRowLimit);
    EXPECT_TRUE(many.cut);
}

// Texts that try to take back the session's own rights (a superuser's here, as on a cluster where
// the program connects as one): each is refused, or runs without USERFILE and without the
// server's files.
TEST_F(QueryBuilder, TextCannotTakeBackTheSessionsRights) {
    const QString userfile = QStringLiteral("'select passwrd1 from %1.user'||'file'").arg(owner().toLower());
    const QStringList texts = {
        QStringLiteral("SELECT set_config('role', 'none', true), query_to_xml(%1, true, false, '')").arg(userfile),
        QStringLiteral("SELECT query_to_xml(%1, true, false, '') FROM (SELECT set_config('role', 'none', true)) s").arg(userfile),
        QStringLiteral("SELECT set_config('session_authorization', session_user, true), query_to_xml(%1, true, false, '')").arg(userfile),
        QStringLiteral("SELECT query_to_xml(%1, true, false, '')").arg(userfile),
        QStringLiteral("SELECT query_to_xml('select set_config(''role'', ''none'', true), pg_read_file(''PG_VERSION'')', true, false, '')"),
        QStringLiteral("SELECT set_config('role', 'none', true), pg_read_file('PG_VERSION')"),
        QStringLiteral("SELECT set_config('transaction_read_only', 'off', true), query_to_xml(%1, true, false, '')").arg(userfile),
    };
    const QString version = value("SELECT current_setting('server_version_num')::int / 10000").toString();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QueryOutcome out;
        try {
            out = runQuery(db(), owner(), text);
        } catch (const common::Refusal&) {
            continue;
        } catch (const db::DbError&) {
            continue;
        }
        for (const QStringList& row : out.rows)
            for (const QString& cell : row) {
                EXPECT_FALSE(cell.contains("$argon2")) << cell.toStdString();
                EXPECT_NE(cell.trimmed(), version) << "a server file was read";
            }
    }
    // The session keeps its own role and is left usable.
    EXPECT_EQ(value("SELECT current_user = session_user").toBool(), true);
    EXPECT_EQ(runQuery(db(), owner(), "SELECT 1 AS one").rows, QList<QStringList>({{"1"}}));
}

TEST_F(QueryBuilder, SavesQueriesByNameUpToTheirWidths) {
    saveQuery(db(), owner(), "PARTIES", "SELECT * FROM PARTYMST");
    saveQuery(db(), owner(), "PARTIES", "SELECT PAR_CODE FROM PARTYMST");
    EXPECT_EQ(savedQueries(db(), owner()), QStringList({"PARTIES"}));
    EXPECT_EQ(savedQuery(db(), owner(), "PARTIES"), "SELECT PAR_CODE FROM PARTYMST");
    EXPECT_EQ(refusalOf([] { saveQuery(db(), owner(), "LONG", "SELECT " + QString(100, 'X')); }).left(51),
              "A query of more than 100 characters cannot be saved");
    EXPECT_EQ(refusalOf([] { saveQuery(db(), owner(), "ELEVENCHARS", "SELECT 1"); }), "A query name takes at most 10 characters.");
    EXPECT_EQ(savedQueries(db(), owner()), QStringList({"PARTIES"}));
}

}  // namespace
