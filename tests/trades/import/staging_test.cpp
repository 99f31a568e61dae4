// The staging table of a day: its name, its shape and indexes, and one writer at a time.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "import_fixture.h"

namespace {

using namespace importtest;

// Needs no database, since the name is worked out from the exchange and the date alone. Day and
// month are padded to two digits: BFO on 5 January 2026 gives BSEFO05012026. Lower case is
// accepted, and an empty exchange counts as NFO.
TEST(StagingName, PrefixByExchangeAndTheDigitsOfTheDate) {
    struct Case {
        const char* exchange;
        QDate day;
        const char* name;
    } cases[] = {
        {"NFO", QDate(2026, 12, 16), "FO16122026"},  {"", QDate(2026, 12, 16), "FO16122026"},
        {"BFO", QDate(2026, 1, 5), "BSEFO05012026"}, {"SLB", QDate(2026, 12, 16), "SLBFO16122026"},
        {"slb", QDate(2026, 12, 16), "SLBFO16122026"}, {"BSLB", QDate(2026, 3, 31), "BSLB31032026"},
        {"DEBT", QDate(2026, 12, 16), "DEBT16122026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trades::stagingTableName(QString::fromLatin1(c.exchange), c.day), QString::fromLatin1(c.name)) << c.exchange;
    // Nothing but a plain exchange code and a real date makes a name.
    for (const char* bad : {"SL B", "X;DROP", "SLB1", "NFO--"})
        EXPECT_THROW(trades::stagingTableName(QString::fromLatin1(bad), kDay), std::invalid_argument) << bad;
    // A null date has no digits to add, so it is refused instead of giving a name without a day.
    EXPECT_THROW(trades::stagingTableName(QStringLiteral("SLB"), QDate()), std::invalid_argument);
}

class Staging : public ImportSuite {};

TEST_F(Staging, CopiesTheTradeBookColumnsWithoutKeyConstraintOrTrigger) {
    const QString name = staging();
    // Joins the column names in table order, so a column in another place shows up as well as a
    // missing one. The rowid is left out of the comparison because the staging table must not have
    // it, as checked below.
    const QString columns = QStringLiteral("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM information_schema.columns "
                                           "WHERE table_schema = lower(?) AND table_name = lower(?) AND column_name <> 'rowid'");
    // The trade book's columns, then the line each row was staged from.
    EXPECT_EQ(value(columns, {owner(), name}).toString(), value(columns, {owner(), QStringLiteral("SLBTRNMAST")}).toString() + ",stage_line");
    EXPECT_FALSE(db::columnExists(db(), owner(), name, QStringLiteral("ROWID")));
    // %1 is the system catalogue and %2 its column that points to the table, so one query counts
    // both constraints and triggers.
    const QString perTable = QStringLiteral("SELECT count(*) FROM %1 x JOIN pg_class r ON r.oid = x.%2 WHERE r.oid = ?::regclass");
    EXPECT_EQ(value(perTable.arg("pg_constraint", "conrelid"), {t(name)}).toInt(), 0);
    EXPECT_EQ(value(perTable.arg("pg_trigger", "tgrelid"), {t(name)}).toInt(), 0);
    const QStringList indexes = column(QStringLiteral("SELECT indexname || ':' || indexdef FROM pg_indexes WHERE schemaname = lower(?) "
                                                      "AND tablename = lower(?) ORDER BY indexname"),
                                       {owner(), name});
    // Exactly two indexes; as an ASSERT it also protects the access to indexes[1]. Sorted by name,
    // _idx comes before _idx1.
    ASSERT_EQ(indexes.size(), 2);
    EXPECT_TRUE(indexes[0].startsWith(name.toLower() + "_idx:")) << indexes[0].toStdString();
    EXPECT_TRUE(indexes[0].contains("(tradeno, orderno, trade_time, trn_qty)")) << indexes[0].toStdString();
    EXPECT_TRUE(indexes[1].startsWith(name.toLower() + "_idx1:")) << indexes[1].toStdString();
    EXPECT_TRUE(indexes[1].contains("(imp_flag)")) << indexes[1].toStdString();
}

TEST_F(Staging, AnEarlierTableKeepsItsRowsAndLosesItsConstraints) {
    const QString name = staging();
    stage(name, Trade{});
    sql("ALTER TABLE " + t(name) + " ADD CONSTRAINT stage_key UNIQUE (TRADENO)");
    // A name with capitals and a space can be dropped only when it is quoted, so this constraint
    // checks the quoting as well.
    sql("ALTER TABLE " + t(name) + " ADD CONSTRAINT \"Mixed Case\" CHECK (TRN_QTY <> 0)");
    // Called on a table that already exists, it has to take the constraints away without making
    // the table anew, so the staged row is still counted below.
    trades::prepareStagingTable(db(), owner(), name);
    EXPECT_EQ(value("SELECT count(*) FROM " + t(name)).toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM pg_constraint WHERE conrelid = ?::regclass", {t(name)}).toInt(), 0);
    // A table of that name in another schema does not stand in for the session's.
    sql("CREATE SCHEMA other_co");
    // This table has the same name but only a column x. If the check for an existing table ignored
    // the schema, none would be created for the session and TRADENO would be missing.
    sql("CREATE TABLE other_co.fo16122026 (x int)");
    const QString nfo = staging(QStringLiteral("NFO"));
    EXPECT_TRUE(db::columnExists(db(), owner(), nfo, QStringLiteral("TRADENO")));
    sql("DROP SCHEMA other_co CASCADE");
}

TEST_F(Staging, ASecondWorkstationOnTheSameTableIsRefusedUntilTheFirstEnds) {
    const QString name = staging();
    QSqlDatabase other = secondConnection(QStringLiteral("staging_other"));
    {
        // The lock lasts as long as this variable, so the end of the block frees the table. The
        // other connection then gets it at once, which the last line of the test relies on.
        trades::StagingLock first(db(), owner(), name);
        try {
            trades::StagingLock second(other, owner(), name);
            FAIL() << "the staging table in use was not refused";
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.title(), QStringLiteral("Validate"));
            EXPECT_TRUE(r.text().contains(name)) << r.text().toStdString();
        }
        // Another day's table is free.
        trades::StagingLock otherDay(other, owner(), trades::stagingTableName(QStringLiteral("SLB"), kDay.addDays(1)));
    }
    trades::StagingLock again(other, owner(), name);
}

}  // namespace
