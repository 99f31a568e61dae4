// The client transfer's load: the client-master columns brought up to date on a connection, the
// registry read, the segment connections opened and the boxes ticked, and the failures said.

#include "exports/transfer/copy_columns.h"
#include "transfer_fixture.h"

namespace transfertest {
namespace {

using transfer::Message;

class Load : public TransferSuite {
protected:
    static QString typeOf(const QSqlDatabase& c, const QString& column) {
        return db::columnType(c, owner(), "PARTYMST", column);
    }
    transfer::Connections load(std::array<bool, transfer::kSegments>& ticked) {
        said.clear();
        return transfer::loadSegments(ticked, [this](const Message& m) { said << m.text; });
    }
    void registry(const QString& code, const QVariant& service, const QString& separate = "Y") {
        sql("INSERT INTO " + owner() + ".DBMAST (EXCHANGE, DBNAME, SEP_DB) VALUES (?, ?, ?)", {code, service, separate});
    }
    QStringList said;
};

TEST_F(Load, MissingColumnsTakeTheSessionTypeAndNothingExistingChanges) {
    const QSqlDatabase fo = seg(transfer::FO);
    for (const char* c : {"DEALER", "STAMPDUTYPER", "BUYCHG", "WEBEXPORTCLIENT"})
        db::execute(fo, QString("ALTER TABLE %1 DROP COLUMN %2").arg(t("PARTYMST"), c));
    // A column of another type stays as it is; one under another owner does not count.
    db::execute(fo, "ALTER TABLE " + t("PARTYMST") + " ALTER COLUMN CPCODE TYPE varchar(50)");
    db::execute(fo, "CREATE SCHEMA other");
    db::execute(fo, "CREATE TABLE other.PARTYMST (WEBEXPORTCLIENT varchar(3))");
    // A column the session lacks too gets the type it is known by.
    for (const QSqlDatabase& c : {db(), fo}) db::execute(c, "ALTER TABLE " + t("PARTYMST") + " DROP COLUMN COMLINKCODE");
    EXPECT_FALSE(transfer::iSColumnExist("PARTYMST", "WEBEXPORTCLIENT", owner(), fo));
    EXPECT_FALSE(transfer::iSColumnExist("partymst", "CATG", owner(), fo));
    EXPECT_TRUE(transfer::iSColumnExist("PARTYMST", "CATG", owner(), fo));

    transfer::AddPartyColumns(db());
    transfer::AddPartyColumns(fo);
    const struct {
        const char* column;
        const char* type;
    } expected[] = {{"DEALER", "character varying(8)"},       {"STAMPDUTYPER", "numeric(14,9)"},
                    {"BUYCHG", "numeric(14,2)"},              {"WEBEXPORTCLIENT", "character varying(1)"},
                    {"CPCODE", "character varying(50)"},      {"COMLINKCODE", "character varying(6)"}};
    for (const auto& e : expected) EXPECT_EQ(typeOf(fo, e.column), e.type) << e.column;
    EXPECT_EQ(typeOf(db(), "COMLINKCODE"), "character varying(6)");
    for (const transfer::PartyColumn& c : transfer::partyColumns())
        EXPECT_TRUE(transfer::iSColumnExist("PARTYMST", c.column, owner(), fo)) << c.column;
    EXPECT_EQ(transfer::partyColumns().size(), 32u);
    // A rate keeps its places where the upgrade added it.
    db::execute(fo, "INSERT INTO " + t("PARTYMST") + " (PAR_CODE, STAMPDUTYPER) VALUES ('R1', 0.002)");
    EXPECT_EQ(segRows(transfer::FO, "SELECT STAMPDUTYPER FROM " + t("PARTYMST")), QStringList{"0.002000000"});
    db::execute(fo, "DROP SCHEMA other CASCADE");
}

TEST_F(Load, RegistryDecidesWhichSegmentsAreTickedAndOpen) {
    std::array<bool, transfer::kSegments> ticked{};
    // Nothing registered: nothing ticked, nothing open, nothing said.
    transfer::Connections cons = load(ticked);
    EXPECT_EQ(ticked, (std::array<bool, 5>{false, false, false, false, false}));
    for (const QSqlDatabase& c : cons) EXPECT_FALSE(c.isValid() && c.isOpen());
    EXPECT_TRUE(said.isEmpty());

    // BSE, F&O and currency registered; a lower-case "y", a "N" and a row without a database
    // name count for nothing.
    registry("BSE", "SEG_BSE");
    registry("FO", "SEG_FO");
    registry("NCUR", "SEG_CUR");
    registry("COM", "SEG_COM", "y");
    registry("SPOT", "SEG_SPOT", "N");
    registry("SPOT", QVariant(QMetaType(QMetaType::QString)));
    cons = load(ticked);
    EXPECT_EQ(ticked, (std::array<bool, 5>{true, true, false, true, false}));
    for (int s : {transfer::BSE, transfer::FO, transfer::CURR}) EXPECT_TRUE(cons[s].isOpen()) << s;
    EXPECT_FALSE(cons[transfer::COM].isValid());
    EXPECT_TRUE(said.isEmpty()) << said.join("\n").toStdString();
}

// The upgrade from an edition with one registry for every company of the database could not tell
// which rows were this company's: the load says why nothing is ticked, until the company has a row.
TEST_F(Load, ARegistryTheUpgradeLeftEmptyIsSaid) {
    sql("INSERT INTO " + owner() + ".DBMAST_SHARED (EXCHANGE, DBNAME, SEP_DB) VALUES ('FO', 'SEG_FO', 'Y'), ('BSE', 'SEG_BSE', 'Y')");
    std::array<bool, transfer::kSegments> ticked{};
    load(ticked);
    ASSERT_EQ(said.size(), 1) << said.join("\n").toStdString();
    EXPECT_TRUE(said[0].contains("\"Database Master\" is empty: the upgrade found 2 row(s)")) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("system.DBMAST"));
    EXPECT_EQ(ticked, (std::array<bool, 5>{false, false, false, false, false}));
    registry("FO", "SEG_FO");
    load(ticked);
    EXPECT_TRUE(said.isEmpty()) << said.join("\n").toStdString();
    EXPECT_TRUE(ticked[transfer::FO]);
}

TEST_F(Load, UnreachableServiceSaysOnceWithItsSegment) {
    registry("BSE", "SEG_DOWN");
    registry("FO", "SEG_FO");
    std::array<bool, transfer::kSegments> ticked{};
    const transfer::Connections cons = load(ticked);
    ASSERT_EQ(said.size(), 1) << said.join("\n").toStdString();
    EXPECT_TRUE(said[0].endsWith("->BSE")) << said[0].toStdString();
    EXPECT_TRUE(ticked[transfer::BSE]);
    EXPECT_FALSE(cons[transfer::BSE].isValid() && cons[transfer::BSE].isOpen());
    EXPECT_TRUE(cons[transfer::FO].isOpen());
    // A failed upgrade on the session says so with nothing after the arrow, and the load goes on.
    sql("ALTER TABLE " + t("PARTYMST") + " RENAME TO PARTYMST_AWAY");
    sql("DELETE FROM " + owner() + ".DBMAST");
    load(ticked);
    sql("ALTER TABLE " + t("PARTYMST_AWAY") + " RENAME TO PARTYMST");
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].endsWith("->")) << said[0].toStdString();
}

}  // namespace
}  // namespace transfertest
