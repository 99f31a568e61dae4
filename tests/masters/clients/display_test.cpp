// The pieces of a display besides the client row: per-exchange settings, station charges, the
// serial number and the status line; and the schema steps the window makes sure of.

#include "clients_fixture.h"
#include "masters/clients/client_data.h"
#include "schema/installer/ddl.h"
#include "schema/installer/steps.h"

namespace clientstest {
namespace {

class ClientDisplay : public ClientsSuite {};

// Shows how fixesShown merges an exchange's row with the client's row: most controls come from the
// exchange, a null may get a display default, and BROK_STRIKEPREM comes from the client.
TEST_F(ClientDisplay, ExchangeSettingsShowTheirRow) {
    // Makes sure of the FO_TAX3 column before the insert. The insert doesn't name it, so the "N"
    // expected below is the column's default.
    clients::ensureFoTax3();
    client("C001", {{"BROK_STRIKEPREM", "Y"}});
    // The null FOSTAX is expected as "Y", 0.0500000 as "0.05" without its trailing zeros, and
    // TURNTAXST appears under the control Combo3.
    sql("INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, EXCHANGE, FONSETAX, FOSTAX, TURNTAXPERFO, FOBROKFLAG, TURNTAXST, "
        "BROK_STRIKEPREM, BROKUPTODEC) VALUES ('C001', 'SLB', 'Y', NULL, 0.0500000, 'P', 'SP', 'N', 4)");
    // The exchange has to match as a whole: a row stored for SLB isn't found under BSLB.
    EXPECT_FALSE(clients::readFixesRow("C001", "BSLB").has_value());
    const auto row = clients::readFixesRow("C001", "SLB");
    ASSERT_TRUE(row.has_value());
    const clients::Form f = clients::fixesShown(*row, *clients::readClientRow("PARTYMST", "C001"));
    const QMap<QString, QString> expected{
        {"FONSETAX", "Y"},  {"FOSTAX", "Y"},    {"TURNTAXPERFO", "0.05"}, {"FOBROKFLAG", "P"},  {"Combo3", "SP"},
        {"FO_TAX3", "N"},   {"Combo5", "N"},    {"FOtotminbrok", "N"},    {"BROKUPTODEC", "4"}, {"OPTION_TAX_PER", ""},
        {"BROK_STRIKEPREM", "Y"}};  // the client row's flag, not the exchange's
    // An absent control would pass for the empty OPTION_TAX_PER, as value() returns an empty text
    // for it. That is why the check after the loop asks contains() instead.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) EXPECT_EQ(f.value(it.key()), it.value()) << it.key().toStdString();
    // A null with no display default leaves the control as it is.
    EXPECT_FALSE(f.contains("STAMPDUTYAPPLIED"));
}

TEST_F(ClientDisplay, StationChargesSerialAndStatus) {
    // One station with the member flag, here B, is enough for loadStations to report member as
    // true.
    for (const char* c : {"N", "B", "S"}) station(c, c == QString("B") ? "Y" : "N");
    bool member = false;
    QList<clients::StationRow> rows = clients::loadStations(&member);
    EXPECT_TRUE(member);
    ASSERT_EQ(rows.size(), 3);
    // Three situations: B has no charges row and stays blank, N has a row of nulls and shows the
    // defaults C and Y, and S shows its stored values.
    sql("INSERT INTO " + t("STAXFILE") + " (CLIENTCD, STATION, BROKERAGE, STAX, NSETAX, RSTAX_NSETAX, STAX_STAMP) VALUES "
        "('C001', 'N', NULL, NULL, NULL, NULL, NULL), ('C001', 'S', 'P', 'N', 'N', 'Y', 'N')");
    clients::showCharges(rows, "C001");
    QStringList shown;
    for (const auto& r : rows)
        shown << QStringList{r.exchange, r.brokerage, r.stax, r.trxnTax, r.code, r.staxTrxn, r.staxStamp}.join('|');
    // Sorting makes the check independent of the order of the rows. The bar sorts after the
    // letters, so the row of S, which has no exchange name, comes last.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"BSE||||B||", "NSE|C|Y|Y|N|Y|Y", "|P|N|N|S|Y|N"}));

    EXPECT_EQ(clients::serialNumber("C001"), "");
    sql("INSERT INTO " + t("PARTYCOUNT") + " (PARTYCODE, SLNO) VALUES ('C001', 17)");
    EXPECT_EQ(clients::serialNumber("C001"), "17");

    EXPECT_EQ(clients::statusLine("C001"), "");
    sql("INSERT INTO " + t("PARTYMST_STATUS") + " (CHNGDATE, CHNGTIME, USERID, CODE, STATUS, APP) VALUES "
        "(DATE '2024-12-16', '10:15:00', 'CLERK', 'C001', 'CHANGE', 'VELMORA')");
    EXPECT_EQ(clients::statusLine("C001"), "C001 Code CHANGE by CLERK on 16-12-2024(10:15:00) From VELMORA");
}

// Drops one column from each of two tables, so that openNewColumns has something to add back, then
// checks the types it gives them.
TEST_F(ClientDisplay, SchemaStepsAddWhatIsMissing) {
    sql("ALTER TABLE " + t("PARTYMST") + " DROP COLUMN BUYCHG");
    sql("ALTER TABLE " + t("PARTYMST_PENDING") + " DROP COLUMN INTERNET_INTRODATE_FO");
    clients::openNewColumns();
    // PostgreSQL keeps an entry in pg_attribute for a dropped column, hence the attisdropped test.
    // Unquoted names are stored in lower case, hence lower(). A column that isn't there gives an
    // empty text and fails the comparison.
    const auto type = [&](const char* table, const char* column) {
        return value("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = ?::regclass AND attname = lower(?) "
                     "AND NOT attisdropped",
                     {t(table), column})
            .toString();
    };
    EXPECT_EQ(type("PARTYMST", "BUYCHG"), "numeric(14,2)");
    EXPECT_EQ(type("PARTYMST", "CAPBROKUPTODEC"), "numeric(1,0)");
    EXPECT_EQ(type("PARTYMST_PENDING", "INTERNET_INTRODATE_FO"), "date");
    clients::ensureFoTax3();
    EXPECT_EQ(type("PARTYMST_FIXES", "FO_TAX3"), "character varying(1)");
    sql("INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, EXCHANGE) VALUES ('Z', 'NFO')");
    EXPECT_EQ(value("SELECT FO_TAX3 FROM " + t("PARTYMST_FIXES") + " WHERE PAR_CODE = 'Z'").toString(), "N");
}

// Padding brings a flag to 18 characters with zeros and sets the eighth to "1" when the stored
// text is shorter than that: "1011" becomes "1011", "0001" and ten zeros. An eighth character
// already stored is kept, and a null stays null.
TEST_F(ClientDisplay, UpgradePadsSegmentFlagsAsTheWindowReadsThem) {
    const struct {
        QVariant stored;
        QVariant padded;
    } cases[] = {
        {QVariant(), QVariant()},
        {"110", "110000010000000000"},
        {"1011", "101100010000000000"},
        {"11100001", "111000010000000000"},
        {"11100001000101", "111000010001010000"},
        {"111000010000000001", "111000010000000001"},
    };
    // Numbers the clients C1, C2 and so on. It is reset before the second loop so that each case
    // finds its own row again.
    int n = 0;
    for (const auto& c : cases)
        client(QString("C%1").arg(++n), {{"ACTIVEFLAG", c.stored}});
    schema::Ddl ddl(db(), owner());
    // Picks the one statement out of the step table by number, kind and text, so the other steps
    // don't run. If none matched, the short flags would stay unpadded and the checks below would
    // fail.
    for (const schema::StepRecord& r : schema::stepTable())
        if (r.number == 449 && r.kind == 'S' && r.text.contains("{o}.PARTYMST SET ACTIVEFLAG")) ddl.exec(r.text);
    n = 0;
    for (const auto& c : cases) {
        const QVariant v = value("SELECT ACTIVEFLAG FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {QString("C%1").arg(++n)});
        // Null and empty both turn into an empty text, so nullness is compared separately.
        EXPECT_EQ(v.isNull(), c.padded.isNull()) << n;
        EXPECT_EQ(v.toString(), c.padded.toString()) << n;
    }
}

}  // namespace
}  // namespace clientstest
