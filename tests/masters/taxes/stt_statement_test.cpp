// The STT statements: a rebuild of the day, exercise rows, rounding of the client totals, the
// custodian statement, and the bill's STT taken from them.

#include "masters/taxes/bill_charges.h"
#include "masters/taxes/stt_statement.h"
#include "taxes_fixture.h"

namespace taxestest {
namespace {

class SttStatement : public TaxesSuite {
protected:
    static taxes::SttRates rates() { return {taxes::Decimal("0.017"), taxes::Decimal("0.01")}; }
    static void build(const QString& excluded = {}) {
        taxes::BuildSttFile(taxes::Schema::ofSession(), kDay, rates(), excluded, {}, "SLBTRNMAST", "NFO", QString());
    }
    static QString rows(const char* table, const QString& where) {
        return value(QStringLiteral("SELECT string_agg(concat_ws('|', RECORDTYPE, CLIENTCODE, ORGCLIENTCODE, SELL_QTY, "
                                    "SELL_VALUE, FUTURES_SELL, OPTION_SELL, STT_FUTURES, STT_OPTION, TOTALSTT), ';' ORDER BY "
                                    "RECORDTYPE, CLIENTCODE, ORGCLIENTCODE) FROM %1 WHERE %2")
                         .arg(t(table), where))
            .toString();
    }
};

TEST_F(SttStatement, RebuildStatesSalesExercisesAndTotals) {
    client("J010");
    trade({"J010", -1000, 125.00});  // STT 12.50 at the futures rate
    sql("INSERT INTO " + t("STTFILEFO") + " (RECORDTYPE, STTDATE, CLIENTCODE, TOTALSTT, EXCHANGE) VALUES ('20', ?, 'OLD', 1, 'NFO')",
        {kDay});
    const struct {
        const char* name;
        const char* round;
        const char* excluded;
        const char* clientTotals;
        const char* dayTotal;
    } cases[] = {
        {"client totals as summed", "N", "",
         "20|A001|A001|0.50;20|B002|B002|0.10;20|C003|C003|0.17;20|C003|26.25;20|J010|J010|12.50", "10|40.00"},
        {"client totals to the rupee", "Y", "",
         "20|A001|A001|1.00;20|B002|B002|0.00;20|C003|C003|0.00;20|C003|26.00;20|J010|J010|13.00", "10|40.00"},
        {"an excluded client is left out of every row", "N", "J010",
         "20|A001|A001|0.50;20|B002|B002|0.10;20|C003|C003|0.17;20|C003|26.25", "10|27.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("UPDATE " + t("PARAMETERS") + " SET FOSTTROUND = ?", {c.round});
        build(c.excluded);
        EXPECT_EQ(rows("STTFILEFO", "RECORDTYPE = '20'"), c.clientTotals);
        EXPECT_EQ(value("SELECT concat_ws('|', RECORDTYPE, TOTALSTT) FROM " + t("STTFILEFO") + " WHERE RECORDTYPE = '10'").toString(),
                  c.dayTotal);
        EXPECT_EQ(value("SELECT count(*) FROM " + t("STTFILEFO") + " WHERE CLIENTCODE IN ('OLD', ?)", {c.excluded}).toInt(), 0);
    }
    // The SLB sale (stored as FUTSTK) is a futures row; the expiry-day exercise a 40 row at 0.125 %.
    EXPECT_EQ(rows("STTFILEFO", "RECORDTYPE IN ('30', '40') AND CLIENTCODE IN ('A001', 'C003')"),
              "30|A001|A001|100|5000.00|5000.00|0.00|0.50|0.00|0.50;30|C003|C003|100|1000.00|0.00|1000.00|0.00|0.17|0.17;"
              "40|C003|100|21000.00|0.00|26.25|26.25");
}

TEST_F(SttStatement, OptionSalesTaxedWithTheStrikeUntilTheChangeDate) {
    build();
    EXPECT_EQ(rows("STTFILEFO", "RECORDTYPE = '30' AND CLIENTCODE = 'C003'"), "30|C003|C003|100|1000.00|0.00|1000.00|0.00|0.17|0.17");
    sql("UPDATE " + t("PARAMETERS") + " SET OPTSTTCHANGEDATE = ?", {kDay});
    build();
    EXPECT_EQ(rows("STTFILEFO", "RECORDTYPE = '30' AND CLIENTCODE = 'C003'"),
              "30|C003|C003|100|21000.00|0.00|21000.00|0.00|3.57|3.57");
}

TEST_F(SttStatement, MembersAssignmentsAndPClientsWithSttPay) {
    client("M999");
    trade({"M999", 10, 5.00, "AS", kDay, "OPTSTK", 100, {}, "PE"});
    setting("A001", "FOBROKFLAG", "P");
    build();
    EXPECT_EQ(rows("STTFILEFO", "RECORDTYPE IN ('30', '40') AND CLIENTCODE IN ('A001', 'M999')"), "");
    sql("UPDATE " + t("PARAMETERS") + " SET STTPAYENABLEFO = 'Y'");
    build();
    // The P client's buy of 40 at 52.00 is stated with its STT returned; the member's expiry-day
    // assignment is stated: 10 x (100 - 5) x 0.125 %.
    EXPECT_EQ(rows("STTFILEFO", "RECORDTYPE IN ('30', '40') AND CLIENTCODE IN ('A001', 'M999')"),
              "30|A001|A001|40|2080.00|2080.00|0.00|-0.21|0.00|-0.21;40|M999|10|950.00|0.00|1.19|1.19");
}

TEST_F(SttStatement, CustodianStatementRoundsByTheSttOnBillDate) {
    client("K011");
    trade({"K011", -745, 100.00, "11", kLater, "FUTSTK", 0, {}, "FX", "0", "RL", "SL0001", "FOCTRNMAST"});
    trade({"K011", -10, 5.00, "EX", kDay, "OPTSTK", 100, {}, "CE", "0", "RL", "SL0001", "FOCTRNMAST"});
    build();
    const QString normal = rows("STTFILEFO", "true");
    const struct {
        const char* name;
        QVariant sttOnBill;
        const char* total;
    } cases[] = {
        {"bill carries STT: unrounded", kDay, "20|K011|K011|7.45"},
        {"no STT on the bill: rupees", QVariant(), "20|K011|K011|7.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("UPDATE " + t("PARA") + " SET FOSTTONBILLEFFECTDATE = ?", {c.sttOnBill});
        taxes::BuildCustodianSttFile(taxes::Schema::ofSession(), kDay, rates(), {}, {}, "NFO", QString());
        EXPECT_EQ(rows("STTFILEFOC", "RECORDTYPE IN ('20', '40')"), c.total);
    }
    EXPECT_EQ(rows("STTFILEFO", "true"), normal);
}

TEST_F(SttStatement, BillSttSumsTheStatementByBillType) {
    client("J010");
    trade({"J010", -1000, 125.00, "11", kDay});  // expires on the day: an FEXP row of the statement
    build();
    const struct {
        const char* name;
        const char* client;
        const char* type;
        const char* prefix;
        QVariant fostt;
        double expected;
    } cases[] = {
        {"daily bill of a FUTSTK sale", "A001", "FDLY", "FUT", "Y", 0.50},
        {"SLB prefix reads the same column", "A001", "FDLY", "SLB", "Y", 0.50},
        {"expiry bill takes the expiring contract", "J010", "FEXP", "FUT", "Y", 12.50},
        {"daily bill leaves it out", "J010", "FDLY", "FUT", "Y", 0},
        {"empty STT switch: stated, not billed", "A001", "FDLY", "FUT", QVariant(), 0},
        {"option exercise on the expiry bill", "C003", "OPEXP", "OPT", "Y", 26.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setting(c.client, "FOSTT", c.fostt);
        taxes::BillContext ctx = context(c.type);
        ctx.in.prefix = c.prefix;
        EXPECT_EQ(num(taxes::CalcBillStt(ctx, c.client)), c.expected);
    }
}

}  // namespace
}  // namespace taxestest
