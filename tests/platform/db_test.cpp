#include <QCoreApplication>
#include <QSqlDatabase>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "platform/db/db.h"
#include "support/db_fixture.h"
#include "support/statement_watch.h"

namespace {

class DbLayer : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        db::execute(db(), "CREATE SCHEMA IF NOT EXISTS dbl");
        db::execute(db(), "CREATE TABLE dbl.t1 (id serial primary key, name varchar(20), amt numeric(14,2), d date)");
        db::execute(db(), "CREATE INDEX t1_name_ix ON dbl.t1(name)");
        db::execute(db(), "CREATE FUNCTION dbl.noop() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$");
        db::execute(db(), "CREATE TRIGGER trn_brok BEFORE INSERT ON dbl.t1 FOR EACH ROW EXECUTE FUNCTION dbl.noop()");
    }
    void SetUp() override { db::execute(db(), "TRUNCATE dbl.t1"); }
};

TEST_F(DbLayer, EmptyTextIsBoundAsNullAndNullReadsAsEmpty) {
    db::execute(db(), "INSERT INTO dbl.t1(name, amt, d) VALUES (?, ?, ?)", {QString(""), QVariant(), QDate()});
    db::Query q(db(), "SELECT name, name IS NULL, amt, d FROM dbl.t1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "");
    EXPECT_TRUE(q.value(1).toBool());
    EXPECT_EQ(q.dec(2), db::Decimal(0));
    EXPECT_FALSE(q.date(3).isValid());
}

TEST_F(DbLayer, NumericArrivesExact) {
    db::execute(db(), "INSERT INTO dbl.t1(name, amt) VALUES ('a', ?)", {QString("123456789012.35")});
    db::Query q(db(), "SELECT amt FROM dbl.t1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "123456789012.35");
    EXPECT_EQ(db::decimalToText(q.dec(0)), "123456789012.35");
}

TEST_F(DbLayer, BoundTextCannotChangeTheStatement) {
    const QString hostile = "x'); DROP TABLE dbl.t1; --";
    db::execute(db(), "INSERT INTO dbl.t1(name) VALUES (?)", {hostile.left(20)});
    EXPECT_EQ(db::scalar(db(), "SELECT name FROM dbl.t1").toString(), hostile.left(20));
}

TEST_F(DbLayer, RolledBackTransactionLeavesNothing) {
    {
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
        db::execute(db(), "INSERT INTO dbl.t1(name) VALUES (?)", {QString(30, 'x')});  // too long
        t.commit();
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);
}

TEST_F(DbLayer, LocalSettingsHoldForTheirScopeAndAreThenPutBack) {
    db::Transaction t(db());
    db::execute(db(), "SET LOCAL work_mem = '8MB'");
    {
        const db::LocalSettings s(db(), {{"work_mem", "64MB"}, {"jit", "off"}});
        EXPECT_EQ(db::scalar(db(), "SELECT current_setting('work_mem') || current_setting('jit')").toString(), "64MBoff");
    }
    EXPECT_EQ(db::scalar(db(), "SELECT current_setting('work_mem')").toString(), "8MB");
}

TEST_F(DbLayer, LiteralsAreQuotedByTheServer) {
    const QString sql = db::withLiterals(db(), "CREATE TEMP TABLE lit AS SELECT ?::text AS a, ?::date AS d, ?::text AS n, '5%' AS p",
                                         {QString("x'); DROP TABLE dbl.t1; --"), QDate(2026, 12, 17), QVariant()});
    db::execute(db(), sql);
    EXPECT_EQ(db::scalar(db(), "SELECT concat_ws('|', a, d, coalesce(n, 'null'), p) FROM lit").toString(),
              "x'); DROP TABLE dbl.t1; --|2026-12-17|null|5%");
    EXPECT_TRUE(db::tableExists(db(), "DBL", "T1"));
    db::execute(db(), "DROP TABLE lit");
}

TEST_F(DbLayer, FailedStatementCarriesSqlStateTextAndSql) {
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
            EXPECT_FALSE(e.isConnectionFailure());
        }
    }
}

TEST_F(DbLayer, AStatementOnAConnectionWhoseServerProcessEndedSaysWhatBecameOfTheWork) {
    using Lost = db::DbError::Lost;
    struct Case {
        const char* what;
        bool inTransaction;  // BEGIN before the server process ends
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
            QSqlDatabase victim = secondConnection("lost");
            const int pid = db::scalar(victim, "SELECT pg_backend_pid()").toInt();
            std::optional<db::Transaction> tx;
            if (c.inTransaction) tx.emplace(victim);
            // As a crash of the server process or the server's end: the session is gone.
            ASSERT_TRUE(db::scalar(db(), "SELECT pg_terminate_backend(?)", {pid}).toBool());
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
    EXPECT_FALSE(QSqlDatabase::contains("unreachable"));
}

TEST_F(DbLayer, ARefusedConnectionCarriesTheServersSqlState) {
    const QString role = QString("vt_dbl_%1").arg(QCoreApplication::applicationPid());
    db::execute(db(), QString("DROP ROLE IF EXISTS %1").arg(role));
    db::execute(db(), QString("CREATE ROLE %1 LOGIN PASSWORD 'right-pw'").arg(role));
    const int port = qEnvironmentVariableIntValue("PGPORT");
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
    db::execute(db(), QString("DROP ROLE %1").arg(role));
}

TEST_F(DbLayer, SecretValuesTravelAsParametersThatOtherSessionsDoNotSee) {
    const QString marker = "s3cret-4711";
    const QString seen = testsupport::statementSeenWhileWriting(db(), "dbl.t1", [&] {
        EXPECT_EQ(db::executeSecret(db(), "INSERT INTO dbl.t1(name) VALUES (?)", {marker}), 1);
    });
    EXPECT_EQ(seen, "INSERT INTO dbl.t1(name) VALUES ($1)");
    EXPECT_EQ(db::scalar(db(), "SELECT name FROM dbl.t1").toString(), marker);
}

TEST_F(DbLayer, SecretStatementsBindAsEveryStatementDoes) {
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
        db::execute(db(), "TRUNCATE dbl.t1");
        EXPECT_EQ(db::executeSecret(db(), c.sql, c.args), 1) << c.sql;
        EXPECT_EQ(db::scalar(db(), readBack).toString(), c.stored) << c.sql;
    }
    db::execute(db(), "INSERT INTO dbl.t1(name) VALUES ('a'), ('b')");
    EXPECT_EQ(db::executeSecret(db(), "UPDATE dbl.t1 SET name = ?", {QString("c")}), 3);

    // Part of the session's transaction: rolled back with it.
    {
        db::Transaction t(db());
        db::executeSecret(db(), "DELETE FROM dbl.t1 WHERE name = ?", {QString("c")});
    }
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 3);

    try {
        db::executeSecret(db(), "INSERT INTO dbl.no_such_table VALUES (?)", {QString("s3cret-4712")});
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "42P01");
        EXPECT_EQ(e.sql(), "INSERT INTO dbl.no_such_table VALUES (?)");
        EXPECT_FALSE(QString(e.what()).contains("s3cret-4712"));
    }
    EXPECT_EQ(db::scalar(db(), "SELECT 1").toInt(), 1);  // the connection goes on
}

TEST_F(DbLayer, DictionaryComparesUpperCasedNamesExactly) {
    EXPECT_TRUE(db::tableExists(db(), "DBL", "T1"));
    EXPECT_FALSE(db::tableExists(db(), "DBL", "t1"));
    EXPECT_FALSE(db::tableExists(db(), "OTHER", "T1"));
    EXPECT_TRUE(db::columnExists(db(), "DBL", "T1", "AMT"));
    EXPECT_FALSE(db::columnExists(db(), "DBL", "T1", "amt"));
    EXPECT_FALSE(db::columnExists(db(), "DBL", "T1", "NOPE"));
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
    EXPECT_EQ(db::quoteIdent("FOBILL"), "\"fobill\"");
    EXPECT_EQ(db::qualified("SLB2526", "PARA"), "\"slb2526\".\"para\"");
    for (const char* bad : {"a b", "t;drop", "", "x\"y", "1abc"}) EXPECT_THROW(db::quoteIdent(bad), std::invalid_argument) << bad;
}

TEST_F(DbLayer, CopyLoadsManyRowsWithEscapesAndNulls) {
    int i = 0;
    const qint64 n = db::copyIn(db(), "DBL.T1", {"NAME", "AMT"}, [&](QStringList& row) {
        if (i == 20000) return false;
        row << (i == 0 ? QString("tab\there\\") : i == 1 ? QString() : QString("r%1").arg(i)) << QString::number(i) + ".25";
        ++i;
        return true;
    });
    EXPECT_EQ(n, 20000);
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 20000);
    EXPECT_EQ(db::scalar(db(), "SELECT sum(amt) FROM dbl.t1").toString(), "199995000.00");
    EXPECT_EQ(db::scalar(db(), "SELECT name FROM dbl.t1 WHERE amt = 0.25").toString(), "tab\there\\");
    EXPECT_TRUE(db::scalar(db(), "SELECT name IS NULL FROM dbl.t1 WHERE amt = 1.25").toBool());
}

TEST_F(DbLayer, FailedCopyLoadsNothingAndLeavesTheConnectionUsable) {
    int i = 0;
    EXPECT_THROW(db::copyIn(db(), "DBL.T1", {"NAME", "AMT"},
                            [&](QStringList& row) {
                                if (i == 10) return false;
                                row << "x" << (i == 5 ? "not-a-number" : "1");
                                ++i;
                                return true;
                            }),
                 db::DbError);
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);
    i = 0;
    EXPECT_THROW(db::copyIn(db(), "DBL.T1", {"NAME"},
                            [&](QStringList& row) {
                                if (++i == 3) throw std::runtime_error("reader failed");
                                row << "x";
                                return true;
                            }),
                 db::DbError);
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM dbl.t1").toInt(), 0);
}

TEST_F(DbLayer, SessionRunsInTheBrokersTimeZone) {
    EXPECT_EQ(db::scalar(db(), "SELECT current_setting('TimeZone')").toString(), "Asia/Kolkata");
}

}  // namespace
