/*
 * Tests the database layer against a live PostgreSQL server: binding, transactions, COPY in both
 * directions, errors, lost connections and the session's settings. The suite creates a schema dbl
 * once, and its table t1 is emptied before each test. Most tests share the connection db(), so
 * whatever one leaves open or set on it would reach the next. Tests that kill, stall or close a
 * session open a connection of their own and close it by name once the handles to it are gone.
 * Where timing or raw protocol matters, they reach through Qt's driver to the libpq connection
 * underneath.
 */
#include <libpq-fe.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "platform/db/db.h"
#include "platform/process/dump.h"
#include "support/db_fixture.h"
#include "support/qt_messages.h"
#include "support/statement_watch.h"
#include "support/tcp_relay.h"

namespace {

class DbLayer : public testsupport::DbSuite {
protected:
    // The base class goes first because db() is usable only after it has run. The index and the
    // trigger are there for the dictionary test, which looks them up in upper case although the
    // server stores them in lower case.
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        db::execute(db(), "CREATE SCHEMA IF NOT EXISTS dbl");
        db::execute(db(), "CREATE TABLE dbl.t1 (id serial primary key, name varchar(20), amt numeric(14,2), d date)");
        db::execute(db(), "CREATE INDEX t1_name_ix ON dbl.t1(name)");
        db::execute(db(), "CREATE FUNCTION dbl.noop() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$");
        db::execute(db(), "CREATE TRIGGER trn_brok BEFORE INSERT ON dbl.t1 FOR EACH ROW EXECUTE FUNCTION dbl.noop()");
    }
    // TRUNCATE leaves the id sequence running, so tests may order by id but must not expect
    // particular generated values.
    void SetUp() override { db::execute(db(), "TRUNCATE dbl.t1"); }
};

TEST_F(DbLayer, EmptyTextIsBoundAsNullAndNullReadsAsEmpty) {
    // Three kinds of nothing, an empty string, an invalid QVariant and a null date, all have to
    // arrive as NULL.
    db::execute(db(), "INSERT INTO dbl.t1(name, amt, d) VALUES (?, ?, ?)", {QString(""), QVariant(), QDate()});
    db::Query q(db(), "SELECT name, name IS NULL, amt, d FROM dbl.t1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "");
    EXPECT_TRUE(q.value(1).toBool());
    // NULL reads as zero here, so code that must tell the two apart has to ask for the NULL
    // itself.
    EXPECT_EQ(q.dec(2), db::Decimal(0));
    EXPECT_FALSE(q.date(3).isValid());
}

TEST_F(DbLayer, NumericArrivesExact) {
    // Fills all 14 digits of numeric(14,2). Both the text and the decimal are compared as text, so
    // neither a lost digit nor a changed format goes unnoticed.
    db::execute(db(), "INSERT INTO dbl.t1(name, amt) VALUES ('a', ?)", {QString("123456789012.35")});
    db::Query q(db(), "SELECT amt FROM dbl.t1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "123456789012.35");
    EXPECT_EQ(db::decimalToText(q.dec(0)), "123456789012.35");
}

TEST_F(DbLayer, BoundTextCannotChangeTheStatement) {
    const QString hostile = "x'); DROP TABLE dbl.t1; --";
    // Cut to the 20 characters the column holds, which still leaves the quote and bracket that
    // would end the literal if the value were pasted into the statement.
    db::execute(db(), "INSERT INTO dbl.t1(name) VALUES (?)", {hostile.left(20)});
    EXPECT_EQ(db::scalar(db(), "SELECT name FROM dbl.t1").toString(), hostile.left(20));
}

TEST_F(DbLayer, RolledBackTransactionLeavesNothing) {
    {
        // Leaving the scope without commit() rolls back; the second block differs only in calling
        // it.
        db::Transaction t(db());
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('gone')");
    }
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);
    {
        db::Transaction t(db());
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('kept')");
        t.commit();
    }
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 1);
}

TEST_F(DbLayer, TransactionRollsBackWhenAnExceptionLeavesTheScope) {
    try {
        db::Transaction t(db());
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('a')");
        // 30 characters do not fit varchar(20), so this throws past commit(), and the destructor
        // has to undo the first insert as well.
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES (?)", {QString(30, 'x')});  // too long
        t.commit();
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);
}

// A routine called inside a run (the lot-size entry of an import) opens its own Transaction: it
// must neither commit the run's work so far nor leave the run outside any transaction.
TEST_F(DbLayer, ATransactionInsideAnotherIsASavepointOfIt) {
    {
        db::Transaction run(db());
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('run')");
        {
            db::Transaction inner(db());
            // A Transaction opened while another is open on the same connection reports itself as
            // nested and works with a savepoint.
            EXPECT_TRUE(inner.nested());
            db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('kept inner')");
            inner.commit();
        }
        EXPECT_TRUE(db::inTransaction(db()));
        {
            // Ends without commit(): just this insert is undone, and the outer transaction stays
            // open.
            db::Transaction undone(db());
            db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('undone inner')");
        }
        EXPECT_TRUE(db::inTransaction(db()));
        // A failed inner scope undoes its own work and leaves the run usable.
        try {
            db::Transaction failing(db());
            db::execute(db(), "INSERT INTO dbl.t1(name) VALUES (?)", {QString(30, 'x')});
            failing.commit();
        } catch (const db::DbError&) {
        }
        // Without the return to the savepoint the server would refuse this statement, since a
        // failed transaction accepts nothing but its end.
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('after failure')");
        // Another session sees none of it before the run commits.
        QSqlDatabase other = secondConnection("nested_tx_other");
        EXPECT_EQ(db::scalar(other, "SELECT count(*) FROM dbl.t1").toInt(), 0);
        db::closeConnection("nested_tx_other");
    }
    // The run was rolled back whole: the inner commit was only a savepoint's release.
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);

    {
        // The counterpart: with the outer commit, the work of both levels stays, in the order of
        // the inserts.
        db::Transaction run(db());
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('run')");
        {
            db::Transaction inner(db());
            db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('inner')");
            inner.commit();
        }
        run.commit();
    }
    EXPECT_FALSE(db::inTransaction(db()));
    EXPECT_EQ(db::scalar(db(), "SELECT string_agg(name, ',' ORDER BY id) FROM dbl.t1").toString(), "run,inner");
}

TEST_F(DbLayer, LocalSettingsHoldForTheirScopeAndAreThenPutBack) {
    db::Transaction t(db());
    // Gives the transaction a value of its own first, so the last check can tell a return to the
    // previous value from a return to the server's default.
    db::execute(db(), "SET LOCAL work_mem = '8MB'");
    {
        const db::LocalSettings s(db(), {{"work_mem", "64MB"}, {"jit", "off"}});
        // Two settings in one look: 64MB and off join to "64MBoff".
        EXPECT_EQ(db::scalar(db(), "SELECT current_setting('work_mem') || current_setting('jit')").toString(), "64MBoff");
    }
    EXPECT_EQ(db::scalar(db(), "SELECT current_setting('work_mem')").toString(), "8MB");
}

TEST_F(DbLayer, LiteralsAreQuotedByTheServer) {
    // The '5%' is there to show that a percent sign in the statement comes through untouched while
    // the question marks are replaced.
    const QString sql = db::withLiterals(db(), "CREATE TEMP TABLE lit AS SELECT ?::text AS a, ?::date AS d, ?::text AS n, '5%' AS p",
                                         {QString("x'); DROP TABLE dbl.t1; --"), QDate(2026, 12, 17), QVariant()});
    db::execute(db(), sql);
    // concat_ws leaves NULLs out without a trace, so coalesce turns the NULL into a visible word.
    EXPECT_EQ(db::scalar(db(), "SELECT concat_ws('|', a, d, coalesce(n, 'null'), p) FROM lit").toString(),
              "x'); DROP TABLE dbl.t1; --|2026-12-17|null|5%");
    // The table still exists, so the DROP TABLE inside the value stayed text.
    EXPECT_TRUE(db::tableExists(db(), "DBL", "T1"));
    // A temporary table lives as long as its session, and this session is shared with the other
    // tests.
    db::execute(db(), "DROP TABLE lit");
}

TEST_F(DbLayer, FailedStatementCarriesSqlStateTextAndSql) {
    // An unknown table, a subquery giving two rows where one value is wanted, and 31 February:
    // three errors raised by the server, each with its own SQLSTATE.
    struct Case {
        const char* sql;
        const char* state;
    } cases[] = {
        {"SELECT * FROM dbl.no_such_table", "42P01"},
        {"SELECT (SELECT x FROM (VALUES (1),(2)) v(x))", "21000"},
        {"SELECT to_date('31-02-2024','dd-mm-yyyy')", "22008"},
    };
    for (const Case& c : cases) {
        try {
            db::execute(db(), c.sql);
            ADD_FAILURE() << c.sql << " did not fail";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), c.state) << c.sql;
            EXPECT_FALSE(e.serverText().isEmpty());
            EXPECT_EQ(e.sql(), c.sql);
            // The server answered, so the error must not look like a broken connection, which a
            // caller would handle differently.
            EXPECT_FALSE(e.isConnectionFailure());
        }
    }
}

TEST_F(DbLayer, AStatementOnAConnectionWhoseServerProcessEndedSaysWhatBecameOfTheWork) {
    using Lost = db::DbError::Lost;
    struct Case {
        const char* what;
        bool inTransaction;  // BEGIN before the server process ends
        // Gets both the connection and the transaction, so one table can hold plain statements and
        // the commit itself. The cases expect Transaction, OutsideTransaction or AtCommit; the
        // commit stands apart because a client that loses the server there cannot in general know
        // whether its work was kept.
        std::function<void(QSqlDatabase&, std::optional<db::Transaction>&)> statement;
        Lost lost;
    } cases[] = {
        {"statement in a transaction", true, [](QSqlDatabase& c, auto&) { db::execute(c, "INSERT INTO dbl.t1(name) VALUES ('x')"); },
         Lost::Transaction},
        {"statement alone", false, [](QSqlDatabase& c, auto&) { db::scalar(c, "SELECT 1"); }, Lost::OutsideTransaction},
        {"secret statement in a transaction", true,
         [](QSqlDatabase& c, auto&) { db::executeSecret(c, "INSERT INTO dbl.t1(name) VALUES (?)", {QString("h")}); },
         Lost::Transaction},
        {"copy in a transaction", true,
         [](QSqlDatabase& c, auto&) {
             // Offers three rows: n++ < 3 holds for n = 0, 1 and 2, and the fourth call ends the
             // data.
             db::copyIn(c, "dbl.t1", {"name"}, [n = 0](QStringList& row) mutable {
                 row = {QString("r")};
                 return n++ < 3;
             });
         },
         Lost::Transaction},
        {"commit", true, [](QSqlDatabase&, auto& tx) { tx->commit(); }, Lost::AtCommit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block makes tx and then victim go before closeConnection: the transaction
            // needs its connection to the end, and Qt complains when a connection is removed while
            // a handle to it is alive.
            QSqlDatabase victim = secondConnection("lost");
            const int pid = db::scalar(victim, "SELECT pg_backend_pid()").toInt();
            // Its destructor runs on a dead connection in most cases, and it must cope without
            // throwing.
            std::optional<db::Transaction> tx;
            if (c.inTransaction) tx.emplace(victim);
            // As a crash of the server process or the server's end: the session is gone.
            ASSERT_TRUE(db::scalar(db(), "SELECT pg_terminate_backend(?)", {pid}).toBool());
            // pg_terminate_backend only sends a signal. This waits up to 200 times 10 ms, two
            // seconds, until the process has left pg_stat_activity, so that the statement really
            // meets a dead session.
            for (int i = 0; i < 200 && db::exists(db(), "SELECT 1 FROM pg_stat_activity WHERE pid = ?", {pid}); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            try {
                c.statement(victim, tx);
                ADD_FAILURE() << "no error";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.lost(), c.lost);
            }
        }
        db::closeConnection("lost");
    }
    // An ordinary error on a live connection is no lost connection.
    try {
        db::execute(db(), "SELECT * FROM dbl.no_such_table");
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.connectionLost());
    }
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);  // nothing of the lost work is there
}

TEST_F(DbLayer, TheClustersOfTheScriptsLogStatementsWithoutTheirValues) {
    // A password hash bound to a logged statement would otherwise stand in the server's log.
    EXPECT_EQ(db::scalar(db(), "SELECT current_setting('log_parameter_max_length')").toString(), "0");
    // This one covers values logged along with a failed statement. For both settings 0 means that
    // no value is logged.
    EXPECT_EQ(db::scalar(db(), "SELECT current_setting('log_parameter_max_length_on_error')").toString(), "0");
}

TEST_F(DbLayer, UnreachableServerIsAConnectionFailure) {
    db::ConnectParams p;
    p.host = "127.0.0.1";
    p.port = 1;  // nothing listens there
    p.database = "x";
    try {
        db::openConnection("unreachable", p);
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isConnectionFailure()) << e.sqlState().toStdString();
    }
    // A failed open must also take the connection's name back, or the next attempt under that name
    // would clash with it.
    EXPECT_FALSE(QSqlDatabase::contains("unreachable"));
}

TEST_F(DbLayer, ARefusedConnectionCarriesTheServersSqlState) {
    // Roles belong to the whole server and not to one database, so the process id keeps test runs
    // side by side apart, and the DROP below clears what an aborted run may have left.
    const QString role = QString("vt_dbl_%1").arg(QCoreApplication::applicationPid());
    db::execute(db(), QString("DROP ROLE IF EXISTS %1").arg(role));
    db::execute(db(), QString("CREATE ROLE %1 LOGIN PASSWORD 'right-pw'").arg(role));
    const int port = qEnvironmentVariableIntValue("PGPORT");
    // The first two cases are refused by the server and carry its own state. In the last two no
    // server answers, and 08001 still has to be reported so that callers can go by the state
    // alone.
    struct Case {
        const char* why;
        QString service, database, password;
        int port;
        const char* state;
    } cases[] = {
        // Loopback TCP checks passwords.
        {"refused password", "", databaseName(), "wrong-pw", port, "28P01"},
        {"unknown database", "", "vt_no_such_db", "right-pw", port, "3D000"},
        {"nothing listening", "", databaseName(), "right-pw", 1, "08001"},
        {"unknown service", "vt_no_such_service", "", "", 0, "08001"},
    };
    for (const Case& c : cases) {
        db::ConnectParams p;
        p.service = c.service;
        // Port 0 marks the service case: host, port and user stay unset, so the unknown service
        // name is what fails.
        if (c.port) {
            p.host = "127.0.0.1";
            p.port = c.port;
            p.user = role;
        }
        p.database = c.database;
        p.password = c.password;
        try {
            db::openConnection("refused", p);
            ADD_FAILURE() << c.why << ": connected";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), c.state) << c.why << ": " << e.what();
            EXPECT_FALSE(e.serverText().isEmpty()) << c.why;
        }
        EXPECT_FALSE(QSqlDatabase::contains("refused"));
    }
    // Dropped by hand, as a role would outlive the test's database.
    db::execute(db(), QString("DROP ROLE %1").arg(role));
}

TEST_F(DbLayer, SecretValuesTravelAsParametersThatOtherSessionsDoNotSee) {
    const QString marker = "s3cret-4711";
    // Returns the text of the statement as another session could see it while the insert was
    // running.
    const QString seen = testsupport::statementSeenWhileWriting(db(), "dbl.t1", [&] {
        EXPECT_EQ(db::executeSecret(db(), "INSERT INTO dbl.t1(name) VALUES (?)", {marker}), 1);
    });
    // The placeholder has become $1 and the value is absent, so it went to the server apart from
    // the text.
    EXPECT_EQ(seen, "INSERT INTO dbl.t1(name) VALUES ($1)");
    EXPECT_EQ(db::scalar(db(), "SELECT name FROM dbl.t1").toString(), marker);
}

TEST_F(DbLayer, SecretStatementsBindAsEveryStatementDoes) {
    // Reads a row back as one line with "-" for each NULL. A stored 12.5 shows as 12.50, because
    // the column keeps two places.
    const QString readBack = "SELECT coalesce(name, '-') || '|' || coalesce(amt::text, '-') || '|' || "
                             "coalesce(to_char(d, 'yyyy-mm-dd'), '-') FROM dbl.t1";
    struct Case {
        const char* sql;
        QVariantList args;
        const char* stored;
    } cases[] = {
        {"INSERT INTO dbl.t1(name, amt, d) VALUES (?, ?, ?)", {QString("it's ?"), QString("12.5"), QDate(2024, 4, 5)},
         "it's ?|12.50|2024-04-05"},
        {"INSERT INTO dbl.t1(name, amt, d) VALUES (?, ?, ?)", {QString(""), QVariant(), QDate()}, "-|-|-"},
        // A question mark inside quotes is text, not a placeholder.
        {"INSERT INTO dbl.t1(name, amt) VALUES ('?' || ?, ?)", {QString("x"), 7}, "?x|7.00|-"},
    };
    for (const Case& c : cases) {
        // Each case must find an empty table, since readBack takes the row without any condition.
        db::execute(db(), "TRUNCATE dbl.t1");
        EXPECT_EQ(db::executeSecret(db(), c.sql, c.args), 1) << c.sql;
        EXPECT_EQ(db::scalar(db(), readBack).toString(), c.stored) << c.sql;
    }
    db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('a'), ('b')");
    // Three rows: the one left from the last case plus a and b. The return value is the number of
    // rows changed.
    EXPECT_EQ(db::executeSecret(db(), "UPDATE dbl.t1 SET name = ?", {QString("c")}), 3);

    // Part of the session's transaction: rolled back with it.
    {
        db::Transaction t(db());
        // executeSecret must run in the same session as the open transaction. Had it a connection
        // of its own, the delete would survive the rollback and the count below would be 0.
        db::executeSecret(db(), "DELETE FROM dbl.t1 WHERE name = ?", {QString("c")});
    }
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 3);

    try {
        db::executeSecret(db(), "INSERT INTO dbl.no_such_table VALUES (?)", {QString("s3cret-4712")});
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "42P01");
        EXPECT_EQ(e.sql(), "INSERT INTO dbl.no_such_table VALUES (?)");
        // The error keeps the statement with its question mark, but the value must not turn up in
        // the message, which may be shown or logged.
        EXPECT_FALSE(QString(e.what()).contains("s3cret-4712"));
    }
    EXPECT_EQ(db::scalar(db(), "SELECT 1").toInt(), 1);  // the connection goes on
}

TEST_F(DbLayer, DictionaryComparesUpperCasedNamesExactly) {
    // PostgreSQL stores unquoted names in lower case, while callers pass the upper-case form. The
    // stored name is raised and compared exactly, so "T1" finds t1 and "t1" finds nothing.
    EXPECT_TRUE(db::tableExists(db(), "DBL", "T1"));
    EXPECT_FALSE(db::tableExists(db(), "DBL", "t1"));
    EXPECT_FALSE(db::tableExists(db(), "OTHER", "T1"));
    EXPECT_TRUE(db::columnExists(db(), "DBL", "T1", "AMT"));
    EXPECT_FALSE(db::columnExists(db(), "DBL", "T1", "amt"));
    EXPECT_FALSE(db::columnExists(db(), "DBL", "T1", "NOPE"));
    // Three answers: N for NOT NULL (id is the primary key), Y for a column that may be NULL, and
    // C for a column that does not exist.
    EXPECT_EQ(db::columnNullable(db(), "DBL", "T1", "ID"), "N");
    EXPECT_EQ(db::columnNullable(db(), "DBL", "T1", "NAME"), "Y");
    EXPECT_EQ(db::columnNullable(db(), "DBL", "T1", "NOPE"), "C");
    EXPECT_EQ(db::columnType(db(), "DBL", "T1", "AMT"), "numeric(14,2)");
    EXPECT_TRUE(db::indexExists(db(), "DBL", "T1_NAME_IX"));
    EXPECT_FALSE(db::indexExists(db(), "OTHER", "T1_NAME_IX"));
    EXPECT_TRUE(db::triggerExists(db(), "DBL", "TRN_BROK"));
    EXPECT_FALSE(db::triggerExists(db(), "DBL", "trn_brok"));
    EXPECT_TRUE(db::schemaExists(db(), "DBL"));
}

TEST_F(DbLayer, QuoteIdentRefusesAnythingButAPlainName) {
    // Names are lowered before quoting; quoted as given, "FOBILL" would not match a table stored
    // as fobill.
    EXPECT_EQ(db::quoteIdent("FOBILL"), "\"fobill\"");
    EXPECT_EQ(db::qualified("SLB2526", "PARA"), "\"slb2526\".\"para\"");
    // A space, a semicolon, empty text, a quote and a leading digit. Refusing such names keeps
    // them out of statements, where a name cannot be bound as a value.
    for (const char* bad : {"a b", "t;drop", "", "x\"y", "1abc"}) EXPECT_THROW(db::quoteIdent(bad), std::invalid_argument) << bad;
}

TEST_F(DbLayer, CopyLoadsManyRowsWithEscapesAndNulls) {
    int i = 0;
    const qint64 n = db::copyIn(db(), "DBL.T1", {"NAME", "AMT"}, [&](QStringList& row) {
        // Returning false ends the data; this call adds no row.
        if (i == 20000) return false;
        // Row 0 has a tab and a backslash, both special in COPY's text format, and row 1 a null
        // name. Fields are appended, so the list has to arrive empty at each call.
        row << (i == 0 ? QString("tab\there\\") : i == 1 ? QString() : QString("r%1").arg(i)) << QString::number(i) + ".25";
        ++i;
        return true;
    });
    EXPECT_EQ(n, 20000);
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 20000);
    // The numbers 0 to 19999 add up to 199990000, and 20000 times 0.25 adds 5000, which makes
    // 199995000.00.
    EXPECT_EQ(db::scalar(db(), "SELECT sum(amt) FROM dbl.t1").toString(), "199995000.00");
    EXPECT_EQ(db::scalar(db(), "SELECT name FROM dbl.t1 WHERE amt = 0.25").toString(), "tab\there\\");
    EXPECT_TRUE(db::scalar(db(), "SELECT name IS NULL FROM dbl.t1 WHERE amt = 1.25").toBool());
}

TEST_F(DbLayer, FailedCopyLoadsNothingAndLeavesTheConnectionUsable) {
    int i = 0;
    EXPECT_THROW(db::copyIn(db(), "DBL.T1", {"NAME", "AMT"},
                            [&](QStringList& row) {
                                if (i == 10) return false;
                                // The sixth row is the bad one; the five good rows before it must
                                // not stay either.
                                row << "x" << (i == 5 ? "not-a-number" : "1");
                                ++i;
                                return true;
                            }),
                 db::DbError);
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);
    i = 0;
    EXPECT_THROW(db::copyIn(db(), "DBL.T1", {"NAME"},
                            [&](QStringList& row) {
                                // An exception from the caller's own reader, thrown at the third
                                // row, has to abort the COPY and comes out as a DbError. If the
                                // connection were left in COPY mode, the count that follows would
                                // fail.
                                if (++i == 3) throw std::runtime_error("reader failed");
                                row << "x";
                                return true;
                            }),
                 db::DbError);
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);
}

// Every field read through COPY as db::Query reads it: the same NULLs, texts, exact numbers,
// dates and value types, whatever the field holds.
TEST_F(DbLayer, CopyRowsReadWhatQueryReads) {
    // Row 1 gives each column its type through its casts. The others probe the edges: empty text
    // against NULL, control characters and backslashes, the text \N that COPY itself uses to mark
    // NULL, very large and very small numbers, and bound values in row 7. The key k is not
    // selected and only fixes the order.
    const QString sql =
        "SELECT v.name, v.amt, v.d, v.n, v.i, v.f, v.b FROM (VALUES "
        "(1, NULL::varchar, NULL::numeric, NULL::date, NULL::bigint, NULL::int, NULL::float8, NULL::bool), "
        "(2, '', 0::numeric, DATE '2026-12-16', 0::bigint, 0, 0::float8, false), "
        "(3, E'tab\\there\\nline\\r\\\\back\\\\', 123456789012345678.123456789::numeric, DATE '1999-01-31', -9000000000, -7, 0.5, true), "
        "(4, '\\N', -0.0500::numeric, DATE '2100-02-28', 9000000000, 2147483647, -1.25e10, NULL), "
        "(5, E'\u20b9 \u0928\u092e\u0938\u094d\u0924\u0947 \u00e9', 1e-20::numeric, NULL, 1, 1, 3, NULL), "
        "(6, E'a\\bb\\fc\\vd\\x01e', 99999999999999.99::numeric(16,2), NULL, NULL, NULL, NULL, NULL), "
        "(7, ?, ?, ?, NULL, NULL, NULL, NULL)) "
        "AS v(k, name, amt, d, n, i, f, b) ORDER BY v.k";
    const QVariantList args{QString("x'); DROP TABLE dbl.t1; --"), QString("-12.340"), QDate(2026, 3, 31)};
    db::Query q(db(), sql, args);
    // Both readers are open on the same connection at once, so starting the COPY must not disturb
    // the result q still holds.
    db::CopyRows c(db(), sql, args);
    ASSERT_EQ(c.columnCount(), 7);
    for (int col = 0; col < c.columnCount(); ++col) EXPECT_EQ(c.columnName(col), q.raw().record().fieldName(col));
    int row = 0;
    while (q.next()) {
        ++row;
        ASSERT_TRUE(c.next()) << row;
        for (int col = 0; col < 7; ++col) {
            const QVariant a = q.value(col), b = c.value(col);
            // The type gets its own check because QVariant compares numbers of different types by
            // value: an int 1 and a long 1 would count as equal.
            EXPECT_EQ(a.typeId(), b.typeId()) << row << "," << col;
            EXPECT_EQ(a.isNull(), b.isNull()) << row << "," << col;
            EXPECT_EQ(a, b) << row << "," << col << " " << a.toString().toStdString() << " / " << b.toString().toStdString();
            EXPECT_EQ(q.isNull(col), c.isNull(col)) << row << "," << col;
            EXPECT_EQ(q.text(col), c.text(col)) << row << "," << col;
            // A null QString equals an empty one, so comparing the texts alone would not notice a
            // NULL read as empty text or the reverse.
            EXPECT_EQ(q.text(col).isNull(), c.text(col).isNull()) << row << "," << col;
            // The raw bytes are compared for the first five columns only. For the float and the
            // bool they need not be what text() gives; COPY writes true as t, for example.
            if (col < 5) {
                EXPECT_EQ(QString::fromUtf8(c.field(col).toByteArray()), c.text(col)) << row << "," << col;
            }
        }
        EXPECT_EQ(q.dec(1), c.dec(1)) << row;
        EXPECT_EQ(q.date(2), c.date(2)) << row;
        EXPECT_EQ(q.integer(3), c.integer(3)) << row;
        EXPECT_EQ(q.number(5), c.number(5)) << row;
    }
    EXPECT_EQ(row, 7);
    EXPECT_FALSE(c.next());
    // Asking again after the end must keep giving false, and the statement after it shows that the
    // connection is free.
    EXPECT_FALSE(c.next());
    EXPECT_EQ(db::scalar(db(), "SELECT 41 + 1").toInt(), 42);
}

// Rows kept from COPY and read after the statement has ended, on another thread, give what
// CopyRows gave on each row.
TEST_F(DbLayer, KeptRowsReadLaterWhatCopyRowsRead) {
    // Row 1 is all NULL and row 2 has an empty name, so the later checks can tell whether kept
    // rows preserve that difference.
    const QString sql =
        "SELECT v.name, v.amt, v.d, v.n, v.i FROM (VALUES "
        "(1, NULL::varchar, NULL::numeric, NULL::date, NULL::bigint, NULL::int), "
        "(2, '', -0.0500::numeric, DATE '2026-12-16', -9000000000, 0), "
        "(3, E'tab\\there\\nline\\\\', 1e-20::numeric, NULL, 9000000000, -7), "
        "(4, E'\u20b9 \u00e9', 12.30::numeric(16,2), DATE '1999-01-31', 1, 2147483647)) "
        "AS v(k, name, amt, d, n, i) ORDER BY v.k";
    db::CopyRows c(db(), sql);
    // Taken from the reader before the first row; keep() then adds the reader's current row to it.
    db::KeptRows kept = c.keptRows();
    QList<QVariantList> seen;
    QList<QByteArray> names;
    while (c.next()) {
        // Called once per row after next(), because next() moves the reader on to another row.
        c.keep(kept);
        QVariantList row;
        for (int col = 0; col < c.columnCount(); ++col) row << c.value(col);
        seen << row;
        // Stored as a byte array of its own, since the field is compared after the reader has
        // moved on.
        names << c.field(0).toByteArray();
    }
    ASSERT_EQ(kept.size(), 4);
    // Joined at once, so the locals captured by reference outlive the thread; what is tested is
    // reading on a thread that does not own the connection.
    std::thread([&] {
        for (int r = 0; r < kept.size(); ++r) {
            for (int col = 0; col < 5; ++col) {
                const QVariant v = kept.value(r, col);
                EXPECT_EQ(v.typeId(), seen[r][col].typeId()) << r << "," << col;
                EXPECT_EQ(v.isNull(), seen[r][col].isNull()) << r << "," << col;
                EXPECT_EQ(v, seen[r][col]) << r << "," << col;
                EXPECT_EQ(kept.isNull(r, col), seen[r][col].isNull()) << r << "," << col;
            }
            EXPECT_EQ(kept.field(r, 0).toByteArray(), names[r]) << r;
            // Just row 0 has a NULL name. The empty name of row 1 must come back as not null.
            EXPECT_EQ(kept.field(r, 0).isNull(), r == 0) << r;
        }
    }).join();
    // Checks one value against a literal: above, kept rows and reader are compared only with each
    // other, and both could be wrong in the same way.
    EXPECT_EQ(seen[2][0].toString(), "tab\there\nline\\");
}

TEST_F(DbLayer, CopyRowsKeepTheExactNumberAndTheTextAsStored) {
    // The second row binds just its name; its NULLs are written in the statement, so the four
    // values cover both rows.
    db::execute(db(), "INSERT INTO dbl.t1(name, amt, d) VALUES (?, ?, ?), (?, NULL, NULL)",
                {QString("tab\there"), QString("123456789012.35"), QDate(2026, 12, 16), QString("C:\\notes\\")});
    // The pattern with its percent signs is bound as a value, and both names contain an e, so both
    // rows match.
    db::CopyRows c(db(), "SELECT name, amt, d FROM dbl.t1 WHERE name LIKE ? ORDER BY id", {QString("%e%")});
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.text(0), "tab\there");
    EXPECT_EQ(c.text(1), "123456789012.35");
    EXPECT_EQ(db::decimalToText(c.dec(1)), "123456789012.35");
    EXPECT_EQ(c.date(2), QDate(2026, 12, 16));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.text(0), "C:\\notes\\");
    // For a NULL number the text is empty and the decimal is zero, the same reading db::Query
    // gives.
    EXPECT_TRUE(c.isNull(1));
    EXPECT_EQ(c.text(1), "");
    EXPECT_EQ(c.dec(1), db::Decimal(0));
    EXPECT_FALSE(c.date(2).isValid());
    EXPECT_FALSE(c.next());
}

// The reader's difference of two numbers is the text the server gives for a - b, places and
// signs included, for short and long numbers and the special values.
TEST_F(DbLayer, NumericDifferenceTextIsTheServersText) {
    // The result has as many places as the operand with more of them: 7.00 - 0 is 7.00 and 12 -
    // 12.000 is 0.000. The list also has results that gain a digit, numbers too long for 64 bits,
    // a difference of 18 places, and special values such as Infinity - Infinity, which is NaN.
    const std::pair<const char*, const char*> cases[] = {
        {"7.00", "0"},      {"0", "5.50"},        {"0.00", "0.00"},      {"0", "0"},
        {"1.5", "0.25"},    {"-0.10", "0.05"},    {"0.05", "0.05"},      {"99999999999.99", "-99999999999.99"},
        {"12", "12.000"},   {"123456789012345678.5", "0.25"},            {"0.000000000000000001", "1"},
        {"-123456789012345678901234.5", "1.25"},  {"NaN", "1"},          {"1", "NaN"},
        {"Infinity", "Infinity"}, {"1", "Infinity"}, {"-Infinity", "Infinity"}, {"Infinity", "-5.5"},
    };
    QByteArray text;
    for (const auto& [a, b] : cases) {
        // The server works out the expected text, so no result is written down here.
        const QString server = db::scalar(db(), "SELECT (?::numeric - ?::numeric)::text", {QString(a), QString(b)}).toString();
        db::numericDifferenceText(a, b, text);
        EXPECT_EQ(QString::fromLatin1(text), server) << a << " - " << b;
    }
    // Text that is not a number throws instead of giving a difference.
    EXPECT_THROW(db::numericDifferenceText("1.2.3", "1", text), std::invalid_argument);
    EXPECT_THROW(db::numericDifferenceText("", "1", text), std::invalid_argument);
}

TEST_F(DbLayer, CopyRowsOfAnEmptyResultEndAtOnce) {
    db::CopyRows c(db(), "SELECT name, amt FROM dbl.t1 WHERE amt > ?", {QString("1")});
    // The columns must be known even though no row ever arrives.
    EXPECT_EQ(c.columnCount(), 2);
    EXPECT_FALSE(c.next());
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);
}

// An error after rows have come, a statement the server refuses, and rows left unread, inside
// and outside a transaction: each leaves the connection (and an open transaction) usable.
TEST_F(DbLayer, CopyRowsStoppedOrLeftLeaveTheConnectionUsable) {
    // The division fails at n = 5000, so exactly 4999 good rows come before the error.
    const QString failing = "SELECT n, 1 / (n - 5000) FROM generate_series(1, 20000) n WHERE n > ?";
    {
        db::CopyRows c(db(), failing, {0});
        int read = 0;
        try {
            while (c.next()) ++read;
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), "22012");
            EXPECT_EQ(e.sql(), failing);
            EXPECT_FALSE(e.connectionLost());
        }
        // Every row sent before the error was handed out, so callers may already have used rows
        // when next() throws and must treat them as incomplete.
        EXPECT_EQ(read, 4999);
    }
    EXPECT_EQ(db::scalar(db(), "SELECT 1").toInt(), 1);
    try {
        // A statement the server cannot even start throws, and the error carries the text the
        // caller wrote, with its question mark.
        db::CopyRows c(db(), "SELECT no_such_column FROM dbl.t1 WHERE name = ?", {QString("x")});
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "42703");
        EXPECT_EQ(e.sql(), "SELECT no_such_column FROM dbl.t1 WHERE name = ?");
    }
    EXPECT_EQ(db::scalar(db(), "SELECT 1").toInt(), 1);
    // Some 30 MB of rows, so that leaving after the first one abandons a statement that still has
    // most of its result to send.
    const QString many = "SELECT n, repeat('x', 100) FROM generate_series(1, 300000) n";
    {
        db::CopyRows c(db(), many);
        ASSERT_TRUE(c.next());
        EXPECT_EQ(c.integer(0), 1);
    }
    EXPECT_EQ(db::scalar(db(), "SELECT 2").toInt(), 2);
    {
        db::Transaction t(db());
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('kept')");
        {
            // Inside a transaction the abandoned statement must not spoil the caller's work: the
            // insert before it and the one after it are both committed.
            db::CopyRows c(db(), many);
            ASSERT_TRUE(c.next());
        }
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('also')");
        t.commit();
    }
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 2);
}

// Merged, statements run each in a session of its own on the caller's snapshot (a row committed
// after it is not seen), their rows in order of their place; a statement that cannot start fails
// before any row, one that fails on the way fails next(); the sessions close with the rows, and
// the caller's transaction stays good throughout.
TEST_F(DbLayer, MergedCopyRowsReadEachStatementInASessionOfItsOwnOnTheCallersSnapshot) {
    // The ids are given explicitly as 1 to 9000, so the merged order can be checked by counting.
    for (int i = 1; i <= 9000; ++i) db::execute(db(), "INSERT INTO dbl.t1(id, name) VALUES (?, ?)", {i, QString("n%1").arg(i)});
    // The merge key, read from the raw bytes of the first column. Each statement must deliver its
    // own rows in this order, or the merged sequence would be wrong.
    const auto place = [](const db::KeptRows& rows, int row) { return rows.field(row, 0).toByteArray().toLongLong(); };
    // Splits the table by the remainder of id divided by 3, so neighbouring ids come from
    // different sessions. The server process id in the third column shows which session read the
    // row.
    const auto part = [](int slice) {
        return std::pair<QString, QVariantList>{"SELECT id, name, pg_backend_pid() AS pid FROM dbl.t1 WHERE id % 3 = ? ORDER BY id", {slice}};
    };
    const qint64 own = db::scalar(db(), "SELECT pg_backend_pid()").toLongLong();
    QSet<qint64> pids;
    db::Transaction tx(db());
    // The server accepts a change of the isolation level only before the transaction's first
    // query. REPEATABLE READ then keeps one snapshot for the whole transaction, and the count
    // below takes it.
    db::execute(db(), "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 9000);
    {
        const QSqlDatabase other = db::openConnection("merged-other", db::connectedParams(db()));
        // Committed after the snapshot was taken. 9001 leaves remainder 1, so part(1) would
        // deliver this row if its session looked at the table afresh.
        db::execute(other, "INSERT INTO dbl.t1(id, name) VALUES (9001, 'late')");
    }
    db::closeConnection("merged-other");
    {
        db::CopyRows rows(db(), {part(0), part(1), part(2)}, {{"work_mem", "8MB"}}, place);
        ASSERT_EQ(rows.columnCount(), 3);
        EXPECT_EQ(rows.columnName(1), "name");
        qint64 expected = 0;
        while (rows.next()) {
            // Counting up without a gap or a repeat proves both the merge order and that no slice
            // lost a row.
            EXPECT_EQ(rows.integer(0), ++expected);
            EXPECT_EQ(rows.text(1), QString("n%1").arg(expected));
            pids.insert(rows.integer(2));
        }
        EXPECT_EQ(expected, 9000) << "the late row is not in the snapshot";
        EXPECT_FALSE(rows.next());
    }
    // Three statements, three sessions, and none of them the caller's.
    EXPECT_EQ(pids.size(), 3);
    EXPECT_FALSE(pids.contains(own));
    // The bad column is found while the statements are being started, so the constructor throws
    // and no row is handed out.
    EXPECT_THROW(db::CopyRows(db(), {part(0), {"SELECT no_such_column FROM dbl.t1", {}}}, {}, place), db::DbError);
    {
        // Starts well and divides by zero at id 8000, so this error can appear only while rows are
        // being read.
        db::CopyRows rows(db(), {part(0), {"SELECT id, 1 / (id - 8000), 0 FROM dbl.t1 ORDER BY id", {}}}, {}, place);
        EXPECT_THROW(while (rows.next()) {}, db::DbError);
    }
    {
        db::CopyRows rows(db(), {part(0), part(1)}, {}, place);
        ASSERT_TRUE(rows.next());  // left with rows unread
    }
    // Still 9000 and not 9001: the caller's transaction has survived the failures and kept its
    // snapshot.
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 9000);
    tx.commit();
    QVariantList gone;
    for (qint64 pid : pids) gone << pid;
    // Starts at -1 so that the loop runs at least once. A closed session can take a moment to
    // leave pg_stat_activity, hence up to 100 looks with 50 ms between them, about five seconds.
    int open = -1;
    for (int wait = 0; wait < 100 && open != 0; ++wait) {
        if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        open = db::scalar(db(), "SELECT count(*) FROM pg_stat_activity WHERE pid IN (?, ?, ?)", gone).toInt();
    }
    EXPECT_EQ(open, 0) << "the sessions closed";
}

// A statement that failed in a transaction, and one still held when a later one failed, are freed
// at the server once the transaction is rolled back (the server refuses before): nothing stays
// prepared in the session and the program's output holds no "Unable to free statement".
TEST_F(DbLayer, StatementsOfAFailedTransactionAreFreedOnceItIsRolledBack) {
    // Counts what is prepared in this session. Each case must bring the number back to where it
    // was before the first one.
    const auto prepared = [] { return db::scalar(db(), "SELECT count(*) FROM pg_prepared_statements").toInt(); };
    const int before = prepared();
    // Collects Qt's messages from here on, so a warning from any case below would turn up in the
    // last check.
    const testsupport::QtMessages messages;
    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"the failed statement",
         [] {
             db::Transaction tx(db());
             EXPECT_THROW(db::scalar(db(), "SELECT 1 / ?", {0}), db::DbError);
         }},
        {"a statement held over a later failure",
         [] {
             db::Transaction tx(db());
             // held is destroyed before tx, when the transaction has failed but is not yet rolled
             // back. The server refuses to free a statement in that state, so the freeing has to
             // wait for the rollback.
             db::Query held(db(), "SELECT ? AS one", {1});
             EXPECT_THROW(db::scalar(db(), "SELECT 1 / ?", {0}), db::DbError);
         }},
        {"a failure undone to its savepoint",
         [] {
             db::Transaction tx(db());
             {
                 // Going back to the savepoint is enough to make the session usable: the outer
                 // transaction goes on and commits its row.
                 db::Transaction inner(db());
                 EXPECT_THROW(db::scalar(db(), "SELECT 1 / ?", {0}), db::DbError);
             }
             db::execute(db(), "INSERT INTO dbl.t1(name) VALUES (?)", {QString("kept")});
             tx.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_EQ(prepared(), before);
        // A fresh statement with a bound value still runs after each case: 1 + 1 gives 2.
        EXPECT_EQ(db::scalar(db(), "SELECT ?::int + 1", {1}).toInt(), 2);
    }
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1 WHERE name = 'kept'").toInt(), 1);
    // A connection closed in a failed transaction.
    {
        QSqlDatabase other = secondConnection("failed-close");
        // Begun with a plain statement and without a Transaction object, so nothing rolls back
        // before the connection is closed.
        db::execute(other, "BEGIN");
        EXPECT_THROW(db::scalar(other, "SELECT 1 / ?", {0}), db::DbError);
    }
    db::closeConnection("failed-close");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" / ").toStdString();
}

// A statement whose workstation is gone (the program killed) ends within seconds, and its
// transaction's locks with it: the server does not run it to its end first.
TEST_F(DbLayer, AStatementOfAWorkstationThatIsGoneEndsWithinSeconds) {
    {
        QSqlDatabase gone = secondConnection("gone");
        db::execute(gone, "BEGIN");
        // This lock ends with its transaction, so another session can tell from it when the server
        // has given the transaction up.
        db::execute(gone, "SELECT pg_advisory_xact_lock(4711)");
        // Qt's handle is a QVariant that holds a PGconn*. Its data is therefore the address of
        // that pointer, which explains the extra level in the cast.
        PGconn* conn = *static_cast<PGconn* const*>(gone.driver()->handle().constData());
        // Only sent, not waited for: a blocking call would hold the test for the full 120 seconds.
        ASSERT_EQ(PQsendQuery(conn, "SELECT pg_sleep(120)"), 1);
        // As a kill -9: the program's end of the connection closes without a word to the server.
        ASSERT_EQ(::shutdown(PQsocket(conn), SHUT_RDWR), 0);
        bool taken = false;
        // Tries without blocking for up to 300 times 100 ms, about 30 seconds and far short of the
        // 120 second sleep, so success means that the server broke the statement off. The loop
        // stops at the first success, so the lock is taken once.
        for (int i = 0; i < 300 && !(taken = db::scalar(db(), "SELECT pg_try_advisory_lock(4711)").toBool()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(taken) << "the lock is still held";
        // A lock of the session, not of a transaction: on the shared connection it would stay
        // until released by hand.
        if (taken) db::execute(db(), "SELECT pg_advisory_unlock(4711)");
    }
    db::closeConnection("gone");
}

// A login of the company that reaches the test server over TCP (loopback), where keepalives apply.
class TcpLogin {
public:
    TcpLogin(const QSqlDatabase& admin, const QString& owner, const char* name)
        : admin_(admin), name_(QStringLiteral("vt_%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid())) {
        db::execute(admin_, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(name_, password()));
        // Membership in the owner's role gives the login the owner's rights. The name is lowered
        // because it stands unquoted and the server would fold it anyway.
        db::execute(admin_, QStringLiteral("GRANT %1 TO %2").arg(owner.toLower(), name_));
    }
    ~TcpLogin() {
        // An exception leaving a destructor would end the whole test program, so a role that
        // cannot be dropped is reported as a failure instead.
        try {
            db::execute(admin_, QStringLiteral("DROP ROLE %1").arg(name_));
        } catch (const db::DbError& e) {
            ADD_FAILURE() << "the login " << name_.toStdString() << " stays: " << e.what();
        }
    }
    QString password() const { return QStringLiteral("tcp-pw"); }
    // The port is the caller's choice: the server's own, that of a relay in front of it, or 0 when
    // a service file supplies it.
    db::ConnectParams params(int port) const {
        db::ConnectParams p;
        p.host = QStringLiteral("127.0.0.1");
        p.port = port;
        p.database = admin_.databaseName();
        p.user = name_;
        p.password = password();
        return p;
    }
private:
    QSqlDatabase admin_;
    QString name_;
};

// A workstation that stops taking a result for a while (a file write that stalls, a slow reader)
// still answers the server, and keeps its connection however long the pause: only a workstation
// that stops answering is given up. Its connection sets no time limit on a result that waits.
TEST_F(DbLayer, AWorkstationThatPausesInTakingAResultKeepsItsConnection) {
    const TcpLogin login(db(), owner(), "pause");
    {
        QSqlDatabase direct = db::openConnection("pause_direct", login.params(qEnvironmentVariableIntValue("PGPORT")));
        // 0 means that the connection sets no limit of its own on how long sent data may wait to
        // be acknowledged; a limit here could end a session that is merely slow.
        EXPECT_EQ(db::scalar(direct, "SELECT current_setting('tcp_user_timeout')").toString(), "0");
    }
    db::closeConnection("pause_direct");
    {
        // Stands between client and server and can hold back what the server sends, which imitates
        // a workstation that has stopped reading while its connection stays up.
        testsupport::TcpRelay relay(qEnvironmentVariableIntValue("PGPORT"));
        ASSERT_NE(relay.port(), 0);
        db::ConnectParams p = login.params(relay.port());
        p.vanishedWithin = 6;  // the pause below lasts longer than the connection's bound
        QSqlDatabase slow = db::openConnection("paused", p);
        const int pid = db::scalar(slow, "SELECT pg_backend_pid()").toInt();
        // Switched on only now, because connecting and asking for the process id both need the
        // server's answers.
        relay.holdServerData(true);
        PGconn* conn = *static_cast<PGconn* const*>(slow.driver()->handle().constData());
        // 16 MB: more than the buffers of both ends hold.
        ASSERT_EQ(PQsendQuery(conn, "SELECT repeat('x', 1000) FROM generate_series(1, 16000)"), 1);
        bool waits = false;
        // ClientWrite is the state of a server process that is blocked sending to its client. The
        // loop waits up to ten seconds for it; without it the pause below would prove nothing.
        for (int i = 0; i < 200 && !(waits = db::exists(db(), "SELECT 1 FROM pg_stat_activity WHERE pid = ? AND wait_event = 'ClientWrite'",
                                                          {pid}));
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(waits) << "the server never had to wait for the workstation";
        // Ten seconds against a bound of six: were a waiting result counted as silence, the
        // connection would be dropped in this time.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        relay.holdServerData(false);
        int rows = 0;
        ExecStatusType status = PGRES_TUPLES_OK;
        // libpq needs PQgetResult called until it returns null before the connection takes another
        // statement, and each result must be freed.
        while (PGresult* r = PQgetResult(conn)) {
            // Remembers a failure even if a later result is fine.
            if (PQresultStatus(r) != PGRES_TUPLES_OK) status = PQresultStatus(r);
            rows += PQntuples(r);
            PQclear(r);
        }
        EXPECT_EQ(status, PGRES_TUPLES_OK) << PQerrorMessage(conn);
        EXPECT_EQ(rows, 16000);
        EXPECT_EQ(db::scalar(slow, "SELECT 1").toInt(), 1);
    }
    db::closeConnection("paused");
}

// A backup's or a branch export's dump tool may run for minutes on a workstation whose machine can
// vanish meanwhile: its session gives a vanished machine up as the program's own connections do,
// on both ends, and keeps the server options its connection has from the service file.
TEST_F(DbLayer, TheDumpToolsSessionHasTheProgramsBoundsOnBothEnds) {
    const TcpLogin login(db(), owner(), "dump");
    QTemporaryDir dir;
    const QString services = dir.filePath("pg_service.conf");
    {
        QFile f(services);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The odd work_mem value works as a marker: finding it in the tool's session shows that
        // the service file's options got through.
        f.write(QString("[vt_dump]\nhost=127.0.0.1\nport=%1\ndbname=%2\noptions=-c work_mem=7777kB\n")
                    .arg(qEnvironmentVariable("PGPORT"), databaseName())
                    .toUtf8());
    }
    // The tool tells what its libpq was given and what its session is on the server.
    const QString tool = dir.filePath("pg_dump");
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "for a; do case \"$a\" in --dbname=*) d=\"${a#--dbname=}\";; esac; done\n"
                "printf '%s' \"$d\" > \"$0.conninfo\"\n"
                "exec psql --no-psqlrc --no-align --tuples-only --dbname=\"$d\" --command=\"SELECT concat_ws('|', "
                "current_setting('tcp_keepalives_idle'), current_setting('tcp_keepalives_interval'), "
                "current_setting('tcp_keepalives_count'), current_setting('tcp_user_timeout'), current_setting('work_mem'))\"\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray servicesBefore = qgetenv("PGSERVICEFILE");
    // Set before connecting, because libpq looks for the service file at that moment, and the tool
    // inherits the variable as a child process.
    qputenv("PGSERVICEFILE", QFile::encodeName(services));
    dump::Outcome out;
    {
        db::ConnectParams p = login.params(0);
        // Host, port and database are left out so that they can come only from the service entry.
        p.host.clear();
        p.database.clear();
        p.service = "vt_dump";
        QSqlDatabase session = db::openConnection("dump_session", p);
        // targetOf derives the tool's target from the open connection, so the session has to be
        // alive here. What the tool prints ends up in x.backup.
        out = dump::dumpSchema(dump::targetOf(session), "dbl", dir.filePath("x.backup"), login.password(), tool);
    }
    db::closeConnection("dump_session");
    // Put back before the first assertion that could leave the test; a null value means the
    // variable was not set at all.
    if (servicesBefore.isNull()) qunsetenv("PGSERVICEFILE");
    else qputenv("PGSERVICEFILE", servicesBefore);
    ASSERT_TRUE(out.ok) << out.errorText.toStdString();
    QFile dumped(dir.filePath("x.backup"));
    ASSERT_TRUE(dumped.open(QIODevice::ReadOnly));
    // In order: first probe after 20 s of silence, then one every 10 s, given up after 4, which
    // makes about 20 + 4 * 10 = 60 seconds; no user timeout; and the service file's work_mem.
    EXPECT_EQ(dumped.readAll().trimmed(), "20|10|4|0|7777kB");
    // The tool's own end: libpq's keepalives.
    QFile given(tool + ".conninfo");
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    char* error = nullptr;
    // Splits the saved string with libpq's own parser, so quoting and order inside it do not
    // matter.
    PQconninfoOption* parsed = PQconninfoParse(given.readAll().constData(), &error);
    ASSERT_NE(parsed, nullptr) << error;
    QStringList keepalives;
    // The array lists every option libpq knows and ends with a null keyword. Options that were not
    // given have a null value and are skipped.
    for (PQconninfoOption* o = parsed; o->keyword; ++o)
        if (QByteArray(o->keyword).startsWith("keepalives") && o->val)
            keepalives << QString::fromUtf8(o->keyword) + "=" + QString::fromUtf8(o->val);
    PQconninfoFree(parsed);
    // The client's side must carry the same 20, 10 and 4 as the server's side, with keepalives
    // switched on.
    EXPECT_EQ(keepalives, QStringList({"keepalives=1", "keepalives_idle=20", "keepalives_interval=10", "keepalives_count=4"}));
}

TEST_F(DbLayer, SessionRunsInTheBrokersTimeZone) {
    // The zone decides which day the server takes as today and how it shows times, whatever zone
    // the machine itself is set to.
    EXPECT_EQ(db::scalar(db(), "SELECT current_setting('TimeZone')").toString(), "Asia/Kolkata");
}

}  // namespace

// The server's notices of the program's own expected outcomes ("table ... does not exist,
// skipping") would fill the operator's terminal; its warnings still come through.
TEST_F(DbLayer, NoticesBelowWarningsStayOutOfTheProgramsOutput) {
    // libpq wants a plain function and a void pointer, so the list travels as that pointer and is
    // cast back inside.
    struct Received {
        static void receive(void* seen, const PGresult* r) {
            // Uses the severity that is not translated, so the expected text does not depend on
            // the server's language.
            static_cast<QStringList*>(seen)->append(QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED)) + ": " +
                                                    QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)));
        }
    };
    QSqlDatabase other = secondConnection("notices");
    QStringList seen;
    PGconn* conn = *static_cast<PGconn* const*>(other.driver()->handle().constData());
    // Replaces the driver's receiver, so this list gets whatever the server sends on this
    // connection. A notice missing from it was therefore held back by the server and not merely
    // hidden by the program.
    const PQnoticeReceiver before = PQsetNoticeReceiver(conn, &Received::receive, &seen);
    // The table does not exist, which makes the server raise a notice, not an error.
    db::execute(other, "DROP TABLE IF EXISTS dbl.no_such_table");
    db::execute(other, "DO $$ BEGIN RAISE NOTICE 'a notice'; RAISE WARNING 'a warning'; END $$");
    // The earlier receiver is put back before seen goes out of scope, as libpq would otherwise
    // keep a pointer to a dead list.
    PQsetNoticeReceiver(conn, before, nullptr);
    // Lets go of the last handle here, since Qt warns when a connection is removed while one is
    // still in use.
    other = QSqlDatabase();
    db::closeConnection("notices");
    EXPECT_EQ(seen, QStringList{"WARNING: a warning"});
}
