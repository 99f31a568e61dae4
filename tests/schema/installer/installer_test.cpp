/*
 * Runs the schema installer on company schemas in a live database and checks the resulting catalog
 * and rows, the failures and notices given to a reporter, and the statements sent. One suite takes
 * a company made from the base schema through two runs in its set-up, and its tests only read what
 * those runs left. The other suite works on a fully installed company: its run tests remove,
 * rename or age something, run the installer again, and check what was repaired, reported or left
 * alone. What they rename is renamed back at the end, because the suite's tests work on the same
 * company.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "base_company.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "schema/installer/ddl.h"
#include "schema/installer/installer.h"
#include "schema/installer/steps.h"
#include "support/db_fixture.h"

namespace {

using schema::Phase;

struct Failure {
    Phase phase;
    int step;
    QString text;
};

// Keeps what a run reports so that a test can examine it afterwards. The closing text stays empty
// until finished() is called, so comparing it also shows that the run got to its end.
class Collect : public schema::Reporter {
public:
    void stepFailed(Phase phase, int step, const QString& d) override { failures.push_back({phase, step, d}); }
    void notice(const QString&, const QString& text) override { notices << text; }
    void finished(int failed) override { closing = schema::closingText(failed); }
    // Gives one line per failure, to be streamed into an expectation's message so that a broken
    // run names its steps.
    QString report() const {
        QString s;
        for (const auto& f : failures) s += QStringLiteral("step %1: %2\n").arg(f.step).arg(f.text);
        return s;
    }
    std::vector<Failure> failures;
    QStringList notices;
    QString closing;
};

// Judges a statement by its first word, in upper or lower case; the word boundary keeps a longer
// word that merely begins with CREATE from counting.
bool isDdl(const QString& sql) {
    static const QRegularExpression re(QStringLiteral("^\\s*(CREATE|ALTER|DROP|TRUNCATE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// A company made by the base schema alone, brought to the full schema by two runs.
class InstallOnBaseSchema : public testsupport::DbSuite {
protected:
    static inline const QString kOwner = QStringLiteral("VELBASE");
    // Static because the runs happen once, in the suite set-up, while GoogleTest makes a new
    // fixture object for each test.
    static inline Collect first, second;
    static inline std::vector<schema::SentStatement> firstSent, secondSent;

    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        schematest::makeBaseCompany(db(), kOwner);
        // A fatal assertion leaves just the function it stands in, so the set-up has to look for
        // one itself, or the installer would run on a half-made company.
        if (HasFatalFailure()) return;
        // A few clients whose rows the run's fills and seeds act on.
        db::execute(db(), "INSERT INTO velbase.partymst (par_code, par_name, fostax, groupcode) VALUES "
                          "('C1', 'ASHA  RANI DEVI', 'Y', 'Sundry Debtors'), ('C2', 'BIMAL', 'N', 'Sundry Debtors')");
        schema::StartUpdation(db(), kOwner, first, &firstSent);
        // Nothing is changed between the two runs, so whatever this one alters is work the
        // installer failed to recognise as done.
        schema::StartUpdation(db(), kOwner, second, &secondSent);
    }
};

TEST_F(InstallOnBaseSchema, OneRunReachesTheFullSchemaWithoutAFailure) {
    EXPECT_TRUE(first.failures.empty()) << first.report().toStdString();
    EXPECT_EQ(first.closing, "Updations Completed....");
    // An empty list here would mean that statements are not being recorded, and the second-run
    // test below would then pass without having checked anything.
    EXPECT_FALSE(firstSent.empty());
}

TEST_F(InstallOnBaseSchema, SecondRunSendsNoSchemaChangeAndChangesNoRow) {
    EXPECT_TRUE(second.failures.empty()) << second.report().toStdString();
    EXPECT_EQ(second.closing, "Updations Completed....");
    QStringList changed;
    // A second run may still send statements, such as an update that finds nothing left to fill.
    // What counts as a change is a schema statement or a row count other than zero.
    for (const auto& s : secondSent)
        if (isDdl(s.sql) || s.rows != 0) changed << QStringLiteral("step %1 (%2 rows): %3").arg(s.step).arg(s.rows).arg(s.sql);
    EXPECT_TRUE(changed.isEmpty()) << changed.join("\n").toStdString();
    EXPECT_TRUE(second.notices.isEmpty());
}

TEST_F(InstallOnBaseSchema, EveryTableAndColumnOfTheStepsExistsWithAtLeastItsType) {
    QStringList missing;
    for (const schema::StepRecord& r : schema::stepTable()) {
        if (r.grouped) continue;  // acts only together with the creation before it
        // These three kinds bring a table into being, and kinds A and M below act on one column.
        // Problems are collected rather than asserted one by one, so a failure lists everything
        // that is missing.
        if (QByteArrayLiteral("TCK").contains(r.kind) && !db::tableExists(db(), kOwner, r.name)) missing << r.name;
        if (r.kind != 'A' && r.kind != 'M') continue;
        const QString current = db::columnType(db(), kOwner, r.name, r.column);
        // An empty type means that the column does not exist. It is noted once and skipped, since
        // there is no type to compare.
        if (current.isEmpty()) {
            missing << r.name + "." + r.column;
            continue;
        }
        // Every column holds at least the step's type (a column the base already had included).
        if (schema::widenedType(current, r.text))
            missing << QStringLiteral("%1.%2 is %3, wanted at least %4").arg(r.name, r.column, current, r.text);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

// The company has been through two runs, so a count of 1 shows both that the row was seeded and
// that the second run did not seed it again. The defaults check works alike: string_agg puts a
// comma between rows, so a second row would make the text longer than the six letters.
TEST_F(InstallOnBaseSchema, SeedRowsAndFillsAreThereOnce) {
    auto count = [](const char* sql) { return db::scalar(db(), sql).toInt(); };
    EXPECT_EQ(count("SELECT count(*) FROM velbase.partymandatory WHERE name = 'Y' AND dob = 'N' AND pan_dup = 'Y' AND email = 'N'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM velbase.nse_tr_format WHERE exchange = 'FO' AND stkprice = 0 AND ordertime = 99"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM velbase.para_fixes WHERE exchange = 'SLB'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM velbase.parameters_fixes WHERE exchange = 'SLB'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM velbase.instruments WHERE instrument_type = 'FUTIVX' AND lotsize = 200"), 1);
    // The defaults row, with the flags filled when their columns were added.
    EXPECT_EQ(db::scalar(db(), "SELECT string_agg(capbrok || fostax || marginapplied || poaflag || captotminbrok || rstax_fonsetax, ',') "
                               "FROM velbase.accountfix").toString(), "CYYNNY");
    // The two clients of the set-up were inserted without a status flag. A null flag has a null
    // length and would not be counted, so 2 means that both now have one of at least 18 positions.
    EXPECT_EQ(count("SELECT count(*) FROM velbase.partymst WHERE length(activeflag) >= 18"), 2);
}

// The base schema makes the trade book packed; the run leaves its new pages half free for the day's
// rewrites of every trade.
TEST_F(InstallOnBaseSchema, TheTradeBookKeepsHalfOfEachNewPageFree) {
    // The text holds the table's complete option list, so an equal result also says that the run
    // set no other storage option.
    EXPECT_EQ(db::scalar(db(), "SELECT array_to_string(c.reloptions, ',') FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                               "ON n.oid = c.relnamespace WHERE n.nspname = 'velbase' AND c.relname = 'slbtrnmast'")
                  .toString(),
              "fillfactor=50");
}

TEST_F(InstallOnBaseSchema, FproundMatchesTheWorkedValues) {
    const struct {
        const char* x;
        const char* expected;  // "" = NULL
    } cases[] = {{"10.12", "10.1"},  {"10.13", "10.15"}, {"10.125", "10.15"}, {"10.97", "10.95"}, {"10.975", "11"},
                 {"1.0749", "1.05"}, {"7", "7"},         {"-2.37", "-2.35"},  {"-2.375", "-2.4"}, {"0.025", "0.05"},
                 {"-0.024", "0"},    {nullptr, ""}};
    for (const auto& c : cases) {
        // The numbers travel as text and are cast to numeric by the server, so a half such as
        // 10.975 arrives exact instead of as the nearest binary fraction. Equality of numerics
        // ignores trailing zeros, so 11 equals 11.00.
        db::Query q(db(), "SELECT velbase.fpround(CAST(? AS numeric)) = CAST(? AS numeric), velbase.fpround(CAST(? AS numeric)) IS NULL",
                    {c.x ? QString::fromLatin1(c.x) : QString(), QString::fromLatin1(c.expected), c.x ? QString::fromLatin1(c.x) : QString()});
        ASSERT_TRUE(q.next());
        // A comparison with a null result is itself null, neither true nor false, so the null case
        // is judged by the second column.
        if (c.x) EXPECT_TRUE(q.value(0).toBool()) << c.x << " -> " << c.expected;
        else EXPECT_TRUE(q.value(1).toBool());
    }
}

// Runs on the template's company, which the set-up tool installed in full.
class InstallFailures : public testsupport::DbSuite {
protected:
    // PostgreSQL folds unquoted names to lower case and stores them so in its catalog. The
    // lower-case owner therefore serves both inside SQL text and as a value compared with catalog
    // columns.
    QString o() { return owner().toLower(); }
};

// Without intcycle step 461 fails. The steps that need trbse are 462 and 463, as the
// non-interactive test below shows, so the return of TEMP9 proves that the run went on past the
// failure.
TEST_F(InstallFailures, AFailingStepShowsItsBoxAndTheRunGoesOn) {
    db::execute(db(), QStringLiteral("ALTER TABLE %1.intcycle RENAME TO intcycle_away").arg(o()));
    db::execute(db(), QStringLiteral("ALTER TABLE %1.trbse DROP COLUMN temp9").arg(o()));
    ui::Recorder rec;
    schema::BoxReporter boxes;
    EXPECT_EQ(schema::RunDBUpdation(db(), owner(), boxes), 1);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].title, "Validate");
    EXPECT_TRUE(rec.shown()[0].text.endsWith("-> Error at Line No: 461")) << rec.shown()[0].text.toStdString();
    EXPECT_EQ(rec.shown()[0].icon, ui::Icon::Information);
    EXPECT_TRUE(db::columnExists(db(), owner(), "TRBSE", "TEMP9"));

    // The run left exactly one box, the failure's, so RunDBUpdation does not show the closing text
    // itself. It is asked for by hand here, on an emptied recorder, with the count of 1 that the
    // run returned.
    rec.clear();
    boxes.finished(1);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_NE(rec.shown()[0].text, "Updations Completed....");
    EXPECT_TRUE(rec.shown()[0].text.contains("1 step(s) failed"));
    db::execute(db(), QStringLiteral("ALTER TABLE %1.intcycle_away RENAME TO intcycle").arg(o()));
}

TEST_F(InstallFailures, EachRunWordsItsBoxInItsOwnWay) {
    EXPECT_EQ(schema::failureText(Phase::Install, 308, "ERR"), "ERR-> Error At Line : 308");
    EXPECT_EQ(schema::failureTitle(Phase::Install), "Error Reporting");
    // Step 0 stands for no number: the place after the arrow stays empty, but the blank before it
    // is kept.
    EXPECT_EQ(schema::failureText(Phase::Procedures, 0, "ERR"), "ERR At Line-> ");
    EXPECT_EQ(schema::failureText(Phase::Procedures, 84, "ERR"), "ERR At Line-> 84");
    EXPECT_EQ(schema::failureTitle(Phase::Procedures), "Message");
    EXPECT_EQ(schema::failureText(Phase::DbUpdation, 430, "ERR"), "ERR-> Error at Line No: 430");
    EXPECT_EQ(schema::failureTitle(Phase::DbUpdation), "Validate");
}

TEST_F(InstallFailures, ParameterCopiesGetOneBfoAndOneSlbRowFromTheNfoValues) {
    // With the copy gone, the run has to make it again from para. The marker formula is put into
    // para first, so finding it in both rows shows that their values came from there and not from
    // fixed defaults.
    db::execute(db(), QStringLiteral("DROP TABLE %1.para_fixes").arg(o()));
    db::execute(db(), QStringLiteral("UPDATE %1.para SET formula = 'NFO-FORMULA'").arg(o()));
    Collect c;
    schema::StartUpdation(db(), owner(), c);
    EXPECT_TRUE(c.failures.empty()) << c.report().toStdString();
    db::Query q(db(), QStringLiteral("SELECT exchange, formula FROM %1.para_fixes ORDER BY exchange").arg(o()));
    QStringList rows;
    while (q.next()) rows << q.text(0) + "=" + q.text(1);
    EXPECT_EQ(rows.join(","), "BFO=NFO-FORMULA,SLB=NFO-FORMULA");
    // A second run neither relabels nor seeds again.
    Collect again;
    schema::StartUpdation(db(), owner(), again);
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT count(*) FROM %1.para_fixes").arg(o())).toInt(), 2);
}

// A fill factor the site gave the trade book survives a re-run; a book without one of its own (as
// a new one is) gets half of each new page free, beside any other option it carries.
TEST_F(InstallFailures, TheTradeBooksOwnFillFactorSurvivesARerun) {
    // The cases run in order on one table, each starting from what the last one left. An explicit
    // 100 equals PostgreSQL's own default for tables, yet it is a recorded option and must be
    // respected; RESET removes the record, and then the run has to set 50.
    const struct {
        const char* alter;
        const char* options;  // after the run
        bool set;             // the run sends the fill factor
    } cases[] = {{"SET (fillfactor = 100)", "fillfactor=100", false},
                 {"SET (fillfactor = 70)", "fillfactor=70", false},
                 {"RESET (fillfactor)", "fillfactor=50", true},
                 {"RESET (fillfactor), SET (autovacuum_enabled = false)", "autovacuum_enabled=false,fillfactor=50", true}};
    for (const auto& c : cases) {
        db::execute(db(), QStringLiteral("ALTER TABLE %1.slbtrnmast %2").arg(o(), QLatin1String(c.alter)));
        Collect run;
        std::vector<schema::SentStatement> sent;
        schema::StartUpdation(db(), owner(), run, &sent);
        EXPECT_TRUE(run.failures.empty()) << c.alter << "\n" << run.report().toStdString();
        // The options are unnested and sorted by text, so the comparison does not depend on the
        // order in which the server keeps them: autovacuum_enabled comes before fillfactor.
        EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT string_agg(x, ',' ORDER BY x) FROM pg_catalog.pg_class c CROSS JOIN unnest(c.reloptions) x "
                                                  "WHERE c.oid = CAST(? AS regclass)"),
                             {o() + QStringLiteral(".slbtrnmast")})
                      .toString(),
                  QString::fromLatin1(c.options))
            << c.alter;
        QStringList ddl;
        for (const auto& st : sent)
            if (isDdl(st.sql)) ddl << st.sql;
        // The list holds the schema statements of the whole run, not just those on this table, so
        // the count also shows that an otherwise complete company is left unchanged.
        EXPECT_EQ(ddl.size(), c.set ? 1 : 0) << c.alter << "\n" << ddl.join("\n").toStdString();
        if (c.set) {
            // value(0) gives an empty string for an empty list, where indexing would be out of
            // range; the expectation on the size does not stop the test.
            EXPECT_TRUE(ddl.value(0).endsWith("SLBTRNMAST SET (fillfactor = 50)")) << ddl.value(0).toStdString();
        }
    }
    // The last case leaves autovacuum switched off on the table; the fill factor of 50 that stays
    // is what the installer itself sets.
    db::execute(db(), QStringLiteral("ALTER TABLE %1.slbtrnmast RESET (autovacuum_enabled)").arg(o()));
}

// A day's legs (settlement and trade date before client) and bills (day before number) sit
// together in their indexes: an index of an earlier order is made again, one of the right order is
// left alone.
TEST_F(InstallFailures, TheLegsAndBillsIndexesTakeTheDayFirst) {
    // The two cases for an index differ in the column order it has before the run: with the wrong
    // order the run must make it again, with the right one it must not name it at all.
    const struct {
        const char* index;
        const char* table;
        const char* columns;  // the index before the run
        const char* where;
        const char* wanted;
        bool made;  // the run makes it again
    } cases[] = {
        {"dematlgr_legs_idx", "dematlgr", "SETTNO, CLIENTCD, TRDATE", " WHERE ROWSOURCE = 'POSTING'", "settno, trdate, clientcd", true},
        {"dematlgr_legs_idx", "dematlgr", "SETTNO, TRDATE, CLIENTCD", " WHERE ROWSOURCE = 'POSTING'", "settno, trdate, clientcd", false},
        {"fobill_billno_idx", "fobill", "BILLNO", "", "bdate, billno", true},
        {"fobill_billno_idx", "fobill", "BDATE, BILLNO", "", "bdate, billno", false},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.index) + " (" + c.columns + ")";
        // The installed company already has an index of this name, which must go before one with
        // the case's column order can be created.
        db::execute(db(), QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(o(), QLatin1String(c.index)));
        db::execute(db(), QStringLiteral("CREATE INDEX %2 ON %1.%3 (%4)%5")
                              .arg(o(), QLatin1String(c.index), QLatin1String(c.table), QLatin1String(c.columns), QLatin1String(c.where)));
        Collect run;
        std::vector<schema::SentStatement> sent;
        schema::StartUpdation(db(), owner(), run, &sent);
        EXPECT_TRUE(run.failures.empty()) << what << "\n" << run.report().toStdString();
        // The pattern keeps what stands in the first pair of brackets: from "... USING btree
        // (settno, trdate, clientcd) WHERE (...)" it takes "settno, trdate, clientcd", so a
        // partial index's condition does not enter the comparison.
        EXPECT_EQ(db::scalar(db(), "SELECT regexp_replace(indexdef, '^[^(]*\\(([^)]*)\\).*$', '\\1') FROM pg_catalog.pg_indexes "
                                   "WHERE schemaname = ? AND indexname = ?",
                             {o(), QLatin1String(c.index)})
                      .toString(),
                  c.wanted)
            << what;
        QStringList made;
        for (const auto& st : sent)
            if (st.sql.contains(QLatin1String(c.index), Qt::CaseInsensitive)) made << st.sql;
        // Making the index again takes two statements that name it, as the old one has to be
        // dropped before its name is free. Letter case is ignored in the search because the
        // installer may write names in capitals.
        EXPECT_EQ(made.size(), c.made ? 2 : 0) << what << "\n" << made.join("\n").toStdString();
    }
}

// A flag ends up 18 positions long. '111' keeps its three, gets a 1 in the eighth and zeros
// elsewhere; eight ones are followed by ten zeros; a flag that already has 18 positions is
// unchanged.
TEST_F(InstallFailures, StatusFlagsArePaddedKeepingEveryPosition) {
    db::execute(db(), QStringLiteral("INSERT INTO %1.partymst (par_code, par_name, activeflag) VALUES "
                                     "('F1', 'A', '111'), ('F2', 'B', '11111111'), ('F3', 'C', NULL), ('F4', 'D', '101010101010101011')")
                          .arg(o()));
    Collect c;
    schema::InstallStoredProcedures(db(), owner(), c);
    EXPECT_TRUE(c.failures.empty()) << c.report().toStdString();
    db::Query q(db(), QStringLiteral("SELECT activeflag FROM %1.partymst WHERE par_code LIKE 'F_' ORDER BY par_code").arg(o()));
    QStringList flags;
    while (q.next()) flags << q.text(0);
    // Padded as the client window reads a flag: three positions gain BSE F&O, a null stays null.
    EXPECT_EQ(flags, QStringList({"111000010000000000", "111111110000000000", "", "101010101010101011"}));
}

// Dropping trf_flag gives the table its old shape. While it holds a row the run leaves both row
// and shape alone and reports no failure; replacing the table then would lose the pending client.
TEST_F(InstallFailures, PendingClientsOfTheOldShapeAreReplacedOnlyWhenEmpty) {
    db::execute(db(), QStringLiteral("ALTER TABLE %1.partymst_pending DROP COLUMN trf_flag").arg(o()));
    db::execute(db(), QStringLiteral("INSERT INTO %1.partymst_pending (par_code, par_name) VALUES ('P1', 'PENDING ONE')").arg(o()));
    Collect kept;
    schema::UpdateDatabase(db(), owner(), kept);
    EXPECT_TRUE(kept.failures.empty()) << kept.report().toStdString();
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT count(*) FROM %1.partymst_pending").arg(o())).toInt(), 1);
    EXPECT_FALSE(db::columnExists(db(), owner(), "PARTYMST_PENDING", "TRF_FLAG"));

    // The shape is still the old one, so the missing row is the sole difference from the run
    // before, and it is what lets the table be replaced.
    db::execute(db(), QStringLiteral("DELETE FROM %1.partymst_pending").arg(o()));
    Collect replaced;
    schema::UpdateDatabase(db(), owner(), replaced);
    EXPECT_TRUE(replaced.failures.empty()) << replaced.report().toStdString();
    EXPECT_TRUE(db::columnExists(db(), owner(), "PARTYMST_PENDING", "TRF_FLAG"));
    EXPECT_TRUE(db::columnExists(db(), owner(), "PARTYMST_PENDING", "STATUS"));
}

// The first word becomes the first name, the second the middle name, and the rest stays together
// as the last name, so "DE SOUZA" is not broken up. The double blank after ANIL does not make an
// empty middle name, and the account in group Cash gets no names.
TEST_F(InstallFailures, AddingTheLastNameSplitsTheClientNamesOnce) {
    for (const char* c : {"firstname", "middlename", "lastname"})
        db::execute(db(), QStringLiteral("ALTER TABLE %1.partymst DROP COLUMN %2").arg(o(), QLatin1String(c)));
    db::execute(db(), QStringLiteral("INSERT INTO %1.partymst (par_code, par_name, groupcode) VALUES "
                                     "('N1', 'ANIL  KUMAR DE SOUZA', 'Sundry Debtors'), ('N2', 'SUNITA', 'Sundry Debtors'), "
                                     "('N3', 'CASH ACCOUNT', 'Cash')")
                          .arg(o()));
    Collect c;
    schema::InstallStoredProcedures(db(), owner(), c);
    EXPECT_TRUE(c.failures.empty()) << c.report().toStdString();
    EXPECT_EQ(c.notices, QStringList({"First,Middle and Last Name Updated Successfully"}));
    // concat_ws leaves out nulls but keeps empty strings, so "N2=SUNITA" without trailing bars
    // shows that the unused names are null.
    db::Query q(db(), QStringLiteral("SELECT par_code, concat_ws('|', firstname, middlename, lastname) FROM %1.partymst "
                                     "WHERE par_code LIKE 'N_' ORDER BY par_code")
                          .arg(o()));
    QStringList names;
    while (q.next()) names << q.text(0) + "=" + q.text(1);
    EXPECT_EQ(names, QStringList({"N1=ANIL|KUMAR|DE SOUZA", "N2=SUNITA", "N3="}));
    Collect again;
    schema::InstallStoredProcedures(db(), owner(), again);
    // The columns now exist, so the split is not done a second time and its notice does not
    // appear.
    EXPECT_TRUE(again.notices.isEmpty());
}

TEST_F(InstallFailures, StateCodeIsComparedExactly) {
    db::execute(db(), QStringLiteral("INSERT INTO %1.statemst (code, name) VALUES ('MH', 'Maharashtra')").arg(o()));
    // Upper and lower case differ, and so does a trailing blank: with 'MH' stored, neither 'mh'
    // nor 'MH ' is found.
    EXPECT_TRUE(schema::StateCodeExists(db(), owner(), "MH"));
    EXPECT_FALSE(schema::StateCodeExists(db(), owner(), "mh"));
    EXPECT_FALSE(schema::StateCodeExists(db(), owner(), "MH "));
    EXPECT_FALSE(schema::StateCodeExists(db(), owner(), ""));
}

TEST_F(InstallFailures, NonInteractiveRunPrintsStepNumbersAndCountsFailures) {
    db::execute(db(), QStringLiteral("ALTER TABLE %1.trbse RENAME TO trbse_away").arg(o()));
    QString out;
    QTextStream err(&out);
    // The return value is the number of failed steps. With trbse renamed away these are 462 and
    // 463, and the printed lines and the closing count must agree with it.
    EXPECT_EQ(schema::runInstallerNonInteractive(db(), owner(), err), 2);
    err.flush();
    EXPECT_TRUE(out.contains("step 462: ")) << out.toStdString();
    EXPECT_TRUE(out.contains("step 463: ")) << out.toStdString();
    EXPECT_TRUE(out.contains("2 step(s) failed")) << out.toStdString();
    db::execute(db(), QStringLiteral("ALTER TABLE %1.trbse_away RENAME TO trbse").arg(o()));
}

// The registry of segment databases that earlier versions shared among the companies of a database
// becomes the company's own: copied when the company is the database's only one; with a second
// company, which rows were whose cannot be told, and the company's registry starts empty, the rows
// it could not be given kept beside it, once however often the step runs.
TEST_F(InstallFailures, TheSharedRegistryOfEarlierVersionsGoesToTheOnlyCompany) {
    db::execute(db(), "CREATE SCHEMA system");
    db::execute(db(), "CREATE TABLE system.DBMAST (EXCHANGE varchar(6), DBNAME varchar(8), LINKNAME varchar(50), SEP_DB varchar(1), "
                      "DBLINKW varchar(50))");
    db::execute(db(), "INSERT INTO system.DBMAST VALUES ('FO', 'FODB', 'FOLINK', 'Y', NULL), ('DP', NULL, 'DPLINK', 'Y', NULL)");
    // Renders a row as text, leaving out nulls: the DP row has no database name and reads
    // "DP|DPLINK|Y". Sorting by that text puts DP before FO, whatever the order of insertion.
    const auto rowsOf = [&](const char* table) {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT concat_ws('|', exchange, dbname, linkname, sep_db) FROM %1.%2 ORDER BY 1").arg(o(), table));
        while (q.next()) out << q.text(0);
        return out;
    };
    // Drops the company's registry first, so that the step finds it missing and has to decide
    // afresh where its rows come from.
    const auto registry = [&] {
        db::execute(db(), QStringLiteral("DROP TABLE %1.dbmast").arg(o()));
        Collect run;
        schema::UpdateDatabase(db(), owner(), run);
        EXPECT_TRUE(run.failures.empty()) << run.report().toStdString();
        return rowsOf("dbmast");
    };
    const QStringList shared{"DP|DPLINK|Y", "FO|FODB|FOLINK|Y"};
    EXPECT_EQ(registry(), shared);
    // The sole company got all the rows, so none were set aside; the query also needs the table to
    // exist, even when it is empty.
    EXPECT_EQ(rowsOf("dbmast_shared"), QStringList());
    schematest::makeBaseCompany(db(), "VELSECOND");
    // The second pass finds the rows already set aside and must not add them again: two rows are
    // expected, not four.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(registry(), QStringList());
        EXPECT_EQ(rowsOf("dbmast_shared"), shared);
    }
    // Removes the second company and the shared registry, so that the suite's company is again the
    // only one and later runs find nothing to copy.
    db::execute(db(), "DROP SCHEMA velsecond CASCADE");
    db::execute(db(), "DROP SCHEMA system CASCADE");
    db::execute(db(), QStringLiteral("DELETE FROM %1.dbmast_shared").arg(o()));
}

}  // namespace
