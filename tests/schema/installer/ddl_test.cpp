/*
 * Checks the pure functions widenedType and splitName with tables of cases, then the schema::Ddl
 * helpers against a real PostgreSQL schema, ddlt. The database tests share that schema but start
 * from a newly made table T with one row and a new Ddl object. The Ddl reports its statements
 * through onStatement into a list, so a test can prove both that a helper changed something and
 * that a repeated call sent nothing. A helper's bool result says whether it acted.
 */
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "schema/installer/ddl.h"
#include "schema/installer/name_split.h"
#include "support/db_fixture.h"

namespace {

using schema::widenedType;

// The current type is spelled as the server prints it, the wanted one as a schema step writes it.
// The result can be a third type that neither side names.
struct WidenCase {
    const char* current;
    const char* wanted;
    const char* result;  // "" = fits or left alone
};

// For numerics, the digits before the point and those after it are weighed separately. With
// numeric(14,4) and a wanted numeric(14,9), the column holds 10 digits before the point and 9 are
// wanted after it, so the result is numeric(19,9); plain numeric(14,9) would leave room for only 5
// before the point. Types of different families, such as numeric against varchar, are left alone.
TEST(WidenedType, NeverNarrowsAndWidensOnlyWhatIsShort) {
    const WidenCase cases[] = {
        {"character varying(20)", "varchar(15)", ""},
        {"character varying(15)", "varchar(15)", ""},
        {"character varying(10)", "varchar(15)", "varchar(15)"},
        {"text", "varchar(15)", ""},
        {"character(3)", "varchar(10)", "varchar(10)"},
        {"character(10)", "varchar(6)", ""},
        {"numeric(20,0)", "numeric(16)", ""},
        {"numeric(14,2)", "numeric(9)", ""},
        {"numeric(9,0)", "numeric(14,4)", "numeric(14,4)"},
        {"numeric(14,4)", "numeric(14,9)", "numeric(19,9)"},
        {"numeric(6,2)", "numeric(14,2)", "numeric(14,2)"},
        {"numeric(14,2)", "numeric", "numeric"},
        {"numeric", "numeric(14,2)", ""},
        {"integer", "numeric(6)", ""},
        {"integer", "numeric(14,2)", "numeric(14,2)"},
        {"date", "date", ""},
        {"timestamp(0) without time zone", "date", ""},
        {"numeric(14,2)", "varchar(10)", ""},
        {"character varying(10)", "numeric(9)", ""},
    };
    for (const auto& c : cases) {
        // No value and an empty string compare equal here, so an empty expected result means that
        // no change is wanted.
        const auto w = widenedType(QString::fromLatin1(c.current), QString::fromLatin1(c.wanted));
        EXPECT_EQ(w.value_or(QString()), QString::fromLatin1(c.result)) << c.current << " -> " << c.wanted;
    }
}

// Two words give a first and a last name with the middle empty; from the third word on, everything
// goes into the last name, joined by single spaces. Apostrophes are dropped without splitting the
// word.
TEST(SplitName, FirstSecondAndRest) {
    struct Case {
        const char* name;
        const char* first;
        const char* middle;
        const char* last;
    } cases[] = {
        {"RAMESH", "RAMESH", "", ""},
        {"  RAMESH   KUMAR ", "RAMESH", "", "KUMAR"},
        {"A B C D", "A", "B", "C D"},
        {"A  B   C", "A", "B", "C"},
        {"D'SOUZA JOHN O'BRIEN", "DSOUZA", "JOHN", "OBRIEN"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const schema::NameParts p = schema::splitName(QString::fromLatin1(c.name));
        EXPECT_EQ(p.first, QString::fromLatin1(c.first)) << c.name;
        EXPECT_EQ(p.middle, QString::fromLatin1(c.middle)) << c.name;
        EXPECT_EQ(p.last, QString::fromLatin1(c.last)) << c.name;
    }
}

class DdlHelpers : public testsupport::DbSuite {
protected:
    // This hides the base suite's static function, so it has to call it, and does so first because
    // the CREATE SCHEMA runs on that suite's connection.
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        db::execute(db(), "CREATE SCHEMA ddlt");
    }
    void SetUp() override {
        ddl = std::make_unique<schema::Ddl>(db(), QStringLiteral("DDLT"));
        ddl->onStatement = [this](const QString& sql, int) { sent << sql; };
        // Dropping the tables also removes the indexes and columns an earlier test added, so the
        // tests don't depend on their order.
        db::execute(db(), "DROP TABLE IF EXISTS ddlt.t, ddlt.t_copy");
        ddl->ensureTable("T", "(ID numeric(4), NAME varchar(5) NOT NULL, AMT numeric(6,2))");
        db::execute(db(), "INSERT INTO ddlt.t VALUES (1, 'abcde', 1234.56)");
        // The statements that built T are forgotten, so the counts in the tests cover their own
        // calls only.
        sent.clear();
    }
    QString type(const char* column) { return db::columnType(db(), "DDLT", "T", column); }

    std::unique_ptr<schema::Ddl> ddl;
    QStringList sent;
};

TEST_F(DdlHelpers, EachHelperActsOnceAndThenSendsNothing) {
    // An existing table is left as it is, even when the column list differs.
    EXPECT_FALSE(ddl->ensureTable("T", "(X varchar(1))"));
    EXPECT_TRUE(ddl->ensureColumn("T", "FLAG", "varchar(1)", "'N'"));
    // ensureColumn looks only at whether the column exists: the wider varchar(9) changes nothing.
    // Widening is the work of ensureColumnAtLeast.
    EXPECT_FALSE(ddl->ensureColumn("T", "FLAG", "varchar(9)"));
    EXPECT_EQ(db::scalar(db(), "SELECT FLAG FROM ddlt.t").toString(), "N");
    EXPECT_TRUE(ddl->ensureIndex("T_NAME_IX", "T", "NAME"));
    EXPECT_FALSE(ddl->ensureIndex("T_NAME_IX", "T", "NAME"));
    EXPECT_TRUE(ddl->ensureNullable("T", "NAME"));
    EXPECT_FALSE(ddl->ensureNullable("T", "NAME"));
    EXPECT_EQ(db::columnNullable(db(), "DDLT", "T", "NAME"), "Y");
    EXPECT_TRUE(ddl->copyTableOnce("T_COPY", "SELECT * FROM {o}.T", false));
    EXPECT_FALSE(ddl->copyTableOnce("T_COPY", "SELECT * FROM {o}.T", true));
    // T has one row, so the false of the first call made an empty copy, and the true of the second
    // did not fill it afterwards.
    EXPECT_EQ(db::scalar(db(), "SELECT count(*) FROM ddlt.t_copy").toInt(), 0);
    EXPECT_TRUE(ddl->dropColumnIfExists("T", "FLAG"));
    EXPECT_FALSE(ddl->dropColumnIfExists("T", "FLAG"));
    // One statement for each call that returned true: column, index, nullable, copy and drop.
    EXPECT_EQ(sent.size(), 5) << sent.join("\n").toStdString();
}

TEST_F(DdlHelpers, AtLeastWidensButNeverNarrowsOrRoundsData) {
    EXPECT_FALSE(ddl->ensureColumnAtLeast("T", "NAME", "varchar(3)"));
    // Changing AMT to numeric(4) would round the stored 1234.56 to 1235.
    EXPECT_FALSE(ddl->ensureColumnAtLeast("T", "AMT", "numeric(4)"));
    EXPECT_FALSE(ddl->ensureColumnAtLeast("T", "NAME", "varchar(5)"));
    EXPECT_TRUE(sent.isEmpty()) << sent.join("\n").toStdString();
    EXPECT_EQ(type("NAME"), "character varying(5)");
    EXPECT_EQ(db::scalar(db(), "SELECT AMT FROM ddlt.t").toString(), "1234.56");

    EXPECT_TRUE(ddl->ensureColumnAtLeast("T", "NAME", "varchar(15)"));
    EXPECT_TRUE(ddl->ensureColumnAtLeast("T", "ID", "numeric(14,2)"));
    EXPECT_EQ(type("NAME"), "character varying(15)");
    EXPECT_EQ(type("ID"), "numeric(14,2)");
    // A missing column is added with the type.
    EXPECT_TRUE(ddl->ensureColumnAtLeast("T", "EMAILNO", "varchar(150)"));
    EXPECT_EQ(type("EMAILNO"), "character varying(150)");
    EXPECT_FALSE(ddl->ensureColumnAtLeast("T", "EMAILNO", "varchar(150)"));
    EXPECT_EQ(sent.size(), 3);
    // A missing table is an error, not a silent success.
    EXPECT_THROW(ddl->ensureColumnAtLeast("NOPE", "X", "varchar(1)"), db::DbError);
}

TEST_F(DdlHelpers, WithTheWholeCatalogReadTheHelpersSeeTheirOwnChanges) {
    ddl->catalog().loadAll();
    EXPECT_TRUE(ddl->ensureColumn("T", "FLAG", "varchar(1)"));
    EXPECT_FALSE(ddl->ensureColumn("T", "FLAG", "varchar(1)"));
    EXPECT_TRUE(ddl->ensureColumnAtLeast("T", "FLAG", "varchar(3)"));
    EXPECT_FALSE(ddl->ensureColumnAtLeast("T", "FLAG", "varchar(3)"));
    EXPECT_TRUE(ddl->ensureIndex("T_ID_IX", "T", "ID"));
    EXPECT_FALSE(ddl->ensureIndex("T_ID_IX", "T", "ID"));
    EXPECT_TRUE(ddl->ensureNullable("T", "NAME"));
    EXPECT_FALSE(ddl->ensureNullable("T", "NAME"));
    EXPECT_TRUE(ddl->copyTableOnce("T_COPY", "SELECT * FROM {o}.T", false));
    // The copy was made after the catalog was read, yet its columns, FLAG included, must be known.
    EXPECT_TRUE(ddl->columnExists("T_COPY", "FLAG"));
    EXPECT_TRUE(ddl->dropColumnIfExists("T", "FLAG"));
    EXPECT_FALSE(ddl->dropColumnIfExists("T", "FLAG"));
    const QString function = "CREATE OR REPLACE FUNCTION {o}.ddlt_one() RETURNS integer LANGUAGE sql AS $fn$SELECT 1$fn$";
    EXPECT_TRUE(ddl->ensureFunction("ddlt_one", function, "SELECT 1"));
    EXPECT_FALSE(ddl->ensureFunction("ddlt_one", function, "SELECT 1"));
    EXPECT_EQ(sent.size(), 7) << sent.join("\n").toStdString();

    // A statement of a step that changes the schema has the catalog read again.
    ddl->exec("DROP TABLE {o}.T_COPY");
    EXPECT_FALSE(ddl->tableExists("T_COPY"));
    ddl->exec("CREATE INDEX T_NAME_IX ON {o}.T (NAME)");
    EXPECT_FALSE(ddl->ensureIndex("T_NAME_IX", "T", "NAME"));
    // Otherwise the answers come from what was read: nothing is asked of the server.
    db::execute(db(), "ALTER TABLE ddlt.t ADD elsewhere varchar(1)");
    // The column was added through db::execute, past the Ddl object, so it exists on the server
    // and is still unknown here. Once the catalog is loaded, schema changes have to go through the
    // Ddl to be seen.
    EXPECT_FALSE(ddl->columnExists("T", "ELSEWHERE"));
    // Names are asked for in capitals, as by the dictionary tests.
    EXPECT_FALSE(ddl->tableExists("t"));
    EXPECT_FALSE(ddl->columnExists("T", "name"));
    EXPECT_TRUE(ddl->columnExists("T", "NAME"));
}

TEST_F(DdlHelpers, OwnerMustBeAPlainName) {
    // The owner's name becomes part of the SQL text, where this one would end a statement and
    // begin another; the constructor throws before any statement is built from it.
    EXPECT_THROW(schema::Ddl(db(), QStringLiteral("x; DROP SCHEMA ddlt")), std::invalid_argument);
}

}  // namespace
