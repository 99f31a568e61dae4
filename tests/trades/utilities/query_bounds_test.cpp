// What a text of the query window cannot leave behind or take beyond its bounds: locks that other
// workstations' runs wait for, the server's time and temporary disk, and functions planted in the
// company's schema under the names of the server's own.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <future>
#include <thread>

#include "common/day_lock.h"
#include "platform/ui/messages.h"
#include "refusal_text.h"
#include "schema/base/company.h"
#include "support/qt_messages.h"
#include "trades/entry/entry_fixture.h"
#include "trades/utilities/query_builder.h"
#include "trades/utilities/querybld.h"

using namespace trades::utilities;

namespace {

const QDate kLockedDay(2026, 12, 16);

class QueryBounds : public entrytest::EntrySuite {
protected:
    static void SetUpTestSuite() {
        EntrySuite::SetUpTestSuite();
        schema::ensureQueryRole(db(), owner());
    }
    void SetUp() override {
        EntrySuite::SetUp();
        sql("UPDATE " + t("PARA") + " SET QUERY_TIMEOUT = NULL, QUERY_TEMP_LIMIT = NULL");
    }
    static void bounds(const QString& timeout, const QString& tempFiles) {
        sql("UPDATE " + t("PARA") + " SET QUERY_TIMEOUT = ?, QUERY_TEMP_LIMIT = ?", {db::bindValue(timeout), db::bindValue(tempFiles)});
    }
    // Statements of other sessions of this database that the server is running with the text in them.
    static int running(const QString& text) {
        return value("SELECT count(*) FROM pg_catalog.pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
                     "AND state = 'active' AND strpos(query, ?) > 0",
                     {text})
            .toInt();
    }
    // Waits (turning the screen's events) until the condition holds; false if it never does.
    static bool eventually(const std::function<bool()>& holds) {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            if (holds()) return true;
            QThread::msleep(20);
        }
        return false;
    }
};

// Session locks a text asks for, of the day lock's keys and of the numbering's, are refused (the
// query role reaches no lock function) and none is held once the query is: another workstation's
// run of that day, and its numbering, are not refused.
TEST_F(QueryBounds, LocksTakenByATextGoWithTheQuery) {
    const QString day = owner() + "|SLB|2026-12-16";
    const QString numbering = owner() + "|FOPARTYCONT";
    for (const QString& text : {QStringLiteral("SELECT pg_advisory_lock(hashtext('%1'), hashtext('DAY'))").arg(day),
                                QStringLiteral("SELECT pg_try_advisory_lock(hashtext('%1'), hashtext('DAY'))").arg(day),
                                QStringLiteral("SELECT pg_advisory_lock_shared(hashtext('%1'), hashtext('DAY'))").arg(day),
                                QStringLiteral("SELECT pg_advisory_lock(hashtext('%1'), hashtext('NUMBERING'))").arg(numbering)}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(refusalOf([&] { runQuery(db(), owner(), text); }), "Table or View does not Exist!");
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

// A query runs at most the installation's time and fills at most its temporary disk, whatever the
// text sets; the message names the bound and the setting.
TEST_F(QueryBounds, AQueryIsStoppedAtTheInstallationsBounds) {
    bounds("200ms", "1MB");
    const QString stopped = "The query was stopped after 200ms, the longest a query may run here (PARA.QUERY_TIMEOUT).";
    const QString full = "The query was stopped: it needed more than 1MB of temporary disk space, the most a query may use here "
                         "(PARA.QUERY_TEMP_LIMIT).";
    struct Case {
        QString text;
        QString shown;
    };
    for (const Case& c : {Case{"SELECT pg_sleep(5)", stopped},
                          Case{"SELECT count(*) FROM (SELECT g FROM generate_series(1, 2000000) g ORDER BY g DESC OFFSET 0) s", full},
                          // The query role may lift neither bound.
                          Case{"SELECT set_config('statement_timeout', '0', true), pg_sleep(5)", kNoSuchTable},
                          Case{"SELECT set_config('temp_file_limit', '-1', true)", kNoSuchTable}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(refusalOf([&] { runQuery(db(), owner(), c.text); }), c.shown);
    }
    EXPECT_EQ(runQuery(db(), owner(), "SELECT 1 AS one").rows, QList<QStringList>({{"1"}}));
}

TEST_F(QueryBounds, BoundsThatAreNoneAreRefused) {
    struct Case {
        QString timeout, tempFiles, shown;
    };
    for (const Case& c : {Case{"soon", "", "PARA.QUERY_TIMEOUT holds \"soon\", which is no time above zero such as 60s."},
                          Case{"0", "", "PARA.QUERY_TIMEOUT holds \"0\", which is no time above zero such as 60s."},
                          Case{"", "-1", "PARA.QUERY_TEMP_LIMIT holds \"-1\", which is no size above zero such as 1GB."},
                          Case{"", "lots", "PARA.QUERY_TEMP_LIMIT holds \"lots\", which is no size above zero such as 1GB."}}) {
        SCOPED_TRACE((c.timeout + "/" + c.tempFiles).toStdString());
        bounds(c.timeout, c.tempFiles);
        EXPECT_EQ(refusalOf([] { runQuery(db(), owner(), "SELECT 1"); }), c.shown);
    }
}

// The query role changes no setting of the server, in the select list or in a CTE that runs
// first: a larger work_mem or hash_mem_multiplier would let a sort or grouping run in memory past
// the bound of temporary disk. Nor can a text be a SET statement.
TEST_F(QueryBounds, ATextChangesNoSetting) {
    bounds("", "1MB");
    const QString read = "SELECT current_setting('work_mem') AS w, current_setting('hash_mem_multiplier') AS h, "
                         "current_setting('maintenance_work_mem') AS m, current_setting('statement_timeout') AS s, "
                         "current_setting('temp_file_limit') AS t";
    const QList<QStringList> settings = runQuery(db(), owner(), read).rows;
    ASSERT_EQ(settings.value(0).value(4), "1MB");
    struct Case {
        QString setting, value;
    };
    for (const Case& c : {Case{"work_mem", "1GB"}, Case{"hash_mem_multiplier", "100"}, Case{"maintenance_work_mem", "1GB"},
                          Case{"statement_timeout", "0"}, Case{"temp_file_limit", "-1"}}) {
        const QString set = QStringLiteral("set_config('%1', '%2', true)").arg(c.setting, c.value);
        for (const QString& text : {QStringLiteral("SELECT %1 AS v, current_setting('%2') AS now").arg(set, c.setting),
                                    QStringLiteral("WITH s AS MATERIALIZED (SELECT %1 AS v) SELECT count(*) FROM generate_series(1, 10) g, s").arg(set)}) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(refusalOf([&] { runQuery(db(), owner(), text); }), kNoSuchTable);
        }
    }
    EXPECT_EQ(runQuery(db(), owner(), read).rows, settings);
    for (const QString& text : {QStringLiteral("SET work_mem = '1GB'"), QStringLiteral("SET LOCAL hash_mem_multiplier = 100")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(refusalOf([&] { runQuery(db(), owner(), text); }), "Only a query (SELECT or WITH) can be run here.");
    }
    EXPECT_THROW(runQuery(db(), owner(), "WITH s AS (SELECT 1) SET work_mem = '1GB'"), db::DbError);
    // The program's own roles keep the right.
    const QString setConfig = "pg_catalog.set_config(text, text, boolean)";
    EXPECT_FALSE(value("SELECT has_function_privilege(?::name, ?::text, 'EXECUTE')", {schema::queryRoleOf(owner()), setConfig}).toBool());
    EXPECT_TRUE(value("SELECT has_function_privilege(?::name, ?::text, 'EXECUTE')", {schema::ownerRoleOf(owner()), setConfig}).toBool());
}

// A workstation's login, no superuser: its session may bound a query's temporary disk, and the
// query cannot lift the bound.
TEST_F(QueryBounds, AWorkstationsLoginSetsTheBoundsItsTextCannotLift) {
    const QString login = QStringLiteral("vt_qbounds_%1").arg(QCoreApplication::applicationPid());
    sql("DROP ROLE IF EXISTS " + login);
    schema::ensureLoginRole(db(), owner(), login);
    bounds("200ms", "");
    {
        db::ConnectParams p;
        p.database = databaseName();
        p.user = login;
        QSqlDatabase workstation = db::openConnection("bounds-login", p);
        ASSERT_TRUE(schema::takeOwnerRole(workstation, owner()));
        EXPECT_EQ(runQuery(workstation, owner(), "SELECT current_setting('temp_file_limit') AS l").rows, QList<QStringList>({{"1GB"}}));
        EXPECT_EQ(refusalOf([&] { runQuery(workstation, owner(), "SELECT set_config('temp_file_limit', '-1', true)"); }), kNoSuchTable);
        EXPECT_EQ(refusalOf([&] { runQuery(workstation, owner(), "SELECT pg_sleep(5)"); }),
                  "The query was stopped after 200ms, the longest a query may run here (PARA.QUERY_TIMEOUT).");
    }
    db::closeConnection("bounds-login");
    sql("DROP ROLE " + login);
}

// The query runs on a thread of its own; a cancel from another thread ends it at the server.
TEST_F(QueryBounds, ACancelFromAnotherThreadStopsTheQueryAtTheServer) {
    const testsupport::QtMessages messages;
    std::promise<void> ended;
    QueryRun run(db(), owner(), "SELECT pg_sleep(50) AS slept", [&] { ended.set_value(); });
    ASSERT_TRUE(eventually([] { return running("pg_sleep(50)") == 1; }));
    std::thread([&] { run.cancel(); }).join();
    ASSERT_EQ(ended.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(running("pg_sleep(50)"), 0);
    EXPECT_TRUE(run.cancelled());
    EXPECT_EQ(refusalOf([&] { run.outcome(); }), "The query was cancelled.");
    // A run that is left alone gives its rows.
    QueryRun done(db(), owner(), "SELECT 7 AS seven");
    EXPECT_EQ(done.outcome().rows, QList<QStringList>({{"7"}}));
    // The cancelled run was rolled back before its statement was freed.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" / ").toStdString();
}

// The window goes on while its query runs, and Cancel stops the query; the next query shows its rows.
TEST_F(QueryBounds, TheWindowsCancelStopsItsQuery) {
    ui::Recorder boxes;
    querybld window;
    window.show();
    auto* text = window.findChild<QPlainTextEdit*>("Text1");
    auto* run = window.findChild<QPushButton*>("cmdRun");
    auto* cancel = window.findChild<QPushButton*>("cmdCancel");
    auto* label = window.findChild<QLabel*>("Label1");
    ASSERT_TRUE(cancel);
    EXPECT_FALSE(cancel->isEnabled());
    text->setPlainText("SELECT pg_sleep(50) AS slept");
    run->click();
    ASSERT_TRUE(eventually([] { return running("pg_sleep(50)") == 1; }));
    EXPECT_FALSE(run->isEnabled());
    cancel->click();
    ASSERT_TRUE(eventually([&] { return run->isEnabled(); }));
    EXPECT_EQ(running("pg_sleep(50)"), 0);
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(label->text(), "The query was cancelled.");
    text->setPlainText("SELECT 7 AS seven");
    run->click();
    ASSERT_TRUE(eventually([&] { return run->isEnabled(); }));
    auto* grid = window.findChild<QTableWidget*>("grdResult");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "7");
    EXPECT_EQ(label->text(), "1 rows.");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(" / ").toStdString();
}

// The window's own statements call the server's functions, not one a workstation made in the
// company's schema whose argument type fits the call better (to_jsonb of the company row, in the
// read of the bounds): the bounds stay the installation's.
TEST_F(QueryBounds, AFunctionPlantedInTheCompanySchemaLeavesTheBounds) {
    bounds("200ms", "1MB");
    const QString planted = QStringLiteral("%1.to_jsonb(%1.para)").arg(owner().toLower());
    sql(QStringLiteral("CREATE FUNCTION %1 RETURNS jsonb LANGUAGE sql AS "
                       "$$ SELECT jsonb '{\"query_timeout\": \"1h\", \"query_temp_limit\": \"100GB\"}' $$")
            .arg(planted));
    const QList<QStringList> shown =
        runQuery(db(), owner(), "SELECT current_setting('statement_timeout') AS t, current_setting('temp_file_limit') AS l").rows;
    const QString slept = refusalOf([] { runQuery(db(), owner(), "SELECT pg_sleep(2) AS slept"); });
    sql(QStringLiteral("DROP FUNCTION %1").arg(planted));
    EXPECT_EQ(shown, QList<QStringList>({{"200ms", "1MB"}}));
    EXPECT_EQ(slept, "The query was stopped after 200ms, the longest a query may run here (PARA.QUERY_TIMEOUT).");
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
