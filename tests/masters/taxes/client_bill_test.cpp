// The client bill: its row, the control-account split of TAX3, and the day-wide form.

#include <functional>

#include "common/refusal.h"
#include "masters/taxes/client_bill.h"
#include "taxes_fixture.h"

namespace taxestest {
namespace {

class ClientBill : public TaxesSuite {
protected:
    static taxes::BillInput input(const QString& type = "FDLY", double serviceTaxRate = 18) {
        taxes::BillInput in;
        in.billDate = kDay;
        in.postingDate = kDay.addDays(2);
        in.billType = type;
        in.serviceTaxRate = db::decimalFromDouble(serviceTaxRate);
        return in;
    }
    static void make(const QString& client, const taxes::BillInput& in, const QString& contra = "N") {
        QString exchange = "NFO";
        taxes::MakeClientBill(taxes::Schema::ofSession(), in, client, contra, exchange, QString());
    }
    static QVariant billValue(const QString& client, const char* column) {
        return value(QStringLiteral("SELECT coalesce(%1::text, '') FROM %2 WHERE CLIENTID = ?").arg(column, t("FOBILL")), {client});
    }
    // A client whose bill carries stamp 10.00, transaction charges 5.00 and TAX3 100.00 (on a
    // turnover of 10000).
    static void chargedClient(const QString& code, const QVariant& tax3Flag) {
        client(code);
        trade({code, 100, 100.00});
        setting(code, "FOSTAMPDUTYPER", 0.1);
        setting(code, "TURNTAXPERFO", 0.0005);
        setting(code, "FO_TAX3", tax3Flag);
    }
    void SetUp() override {
        TaxesSuite::SetUp();
        sql("UPDATE " + t("PARA") + " SET FOSTAMPONBILLEFFECTDATE = ?", {kDay});
        taxDetail("TAX3");
    }
};

TEST_F(ClientBill, BillNumberIsTypeClientDayAndMonth) {
    const struct {
        const char* type;
        const char* client;
        QDate date;
        const char* expected;
    } cases[] = {
        {"FDLY", "A001", {2026, 4, 5}, "FDLY/A001-0504"},
        {"FEXP", "A001", {2026, 4, 5}, "FEXP/A001-0504"},
        {"OPTEXAS", "CLIENT123456", {2026, 12, 31}, "OPTEXAS/CLIENT123456-3112"},
    };
    for (const auto& c : cases) EXPECT_EQ(taxes::billNumber(c.type, c.client, c.date), c.expected);
}

TEST_F(ClientBill, RowCarriesTheChargesAndTheCallerGetsNfo) {
    QString exchange;
    taxes::MakeClientBill(taxes::Schema::ofSession(), input(), "A001", "N", exchange, QString());
    EXPECT_EQ(exchange, "NFO");
    db::Query q(db(), "SELECT BILLNO, BDATE, BILLDATE, EXCHANGE, GROSSAMT, BROK, TURNOVER, STAX_BROK, STAMP, STTAMT, "
                      "CONTROL_TAX3 FROM " + t("FOBILL"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "FDLY/A001-1612");
    EXPECT_EQ(q.date(1), kDay);
    EXPECT_EQ(q.date(2), kDay.addDays(2));
    EXPECT_EQ(q.text(3), "NFO");
    EXPECT_EQ(q.text(4), "2920.00");
    EXPECT_EQ(q.text(5), "90.00");
    EXPECT_EQ(q.text(6), "7080.00");
    EXPECT_EQ(q.text(7), "27.00");
    EXPECT_EQ(q.text(8), "0.14");
    EXPECT_EQ(q.text(9), "0.00");
    EXPECT_TRUE(q.isNull(10));
    EXPECT_FALSE(q.next());
}

TEST_F(ClientBill, Tax3CarriesSeparatedChargesIntoControlColumns) {
    const struct {
        const char* name;
        const char* sep;
        const char* inclServTax3;
        double serviceTaxRate;
        QVariant tax3Flag;
        // STAMP, NSETAX, CONTROL_STAMP, CONTROL_TRNX, CONTROL_TAX3, CONTROL_STAX_TAX3 ("" = empty)
        const char* expected[6];
    } cases[] = {
        {"net of service tax at 12.36 %", "110", "Y", 12.36, "Y", {"0.00", "0.00", "10.00", "5.00", "75.65", "9.35"}},
        {"net of service tax at 18 %", "110", "Y", 18, "Y", {"0.00", "0.00", "10.00", "5.00", "72.03", "12.97"}},
        {"TAX3 without service tax", "110", "N", 12.36, "Y", {"0.00", "0.00", "10.00", "5.00", "85.00", "0.00"}},
        {"nothing separated", "000", "Y", 12.36, "Y", {"10.00", "5.00", "", "", "100.00", ""}},
        {"stamp alone separated", "100", "Y", 12.36, "Y", {"0.00", "5.00", "10.00", "", "80.10", "9.90"}},
        {"client without TAX3", "110", "Y", 12.36, "N", {"10.00", "5.00", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM " + t("FOBILL"));
        sql("DELETE FROM " + t("TAXMASTER"));
        sql("DELETE FROM " + t("PARTYMST_FIXES") + " WHERE PAR_CODE = 'H008'");
        sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE CLIENTCODE = 'H008'");
        chargedClient("H008", c.tax3Flag);
        rate({"TAX3", "ZZZZZZ", 1, {}, {}, {}, {}, "SP", c.sep});
        sql("UPDATE " + t("PARA") + " SET INCL_SERV_TAX3 = ?", {c.inclServTax3});
        make("H008", input("FDLY", c.serviceTaxRate));
        EXPECT_EQ(billValue("H008", "TAX3").toString(), c.tax3Flag == QVariant("Y") ? "100.00" : "0.00");
        const char* columns[] = {"STAMP", "NSETAX", "CONTROL_STAMP", "CONTROL_TRNX", "CONTROL_TAX3", "CONTROL_STAX_TAX3"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(billValue("H008", columns[i]).toString(), c.expected[i]) << columns[i];
    }
}

TEST_F(ClientBill, NoClientInheritsTheSeparationOfTheBillBefore) {
    rate({"TAX3", "ZZZZZZ", 1, {}, {}, {}, {}, "SP", "111"});
    chargedClient("H008", "Y");
    chargedClient("I009", "N");     // TAX3 switched off
    chargedClient("J010", QVariant());  // TAX3 flag left empty
    for (const char* c : {"H008", "I009", "J010"}) make(c, input());
    EXPECT_EQ(billValue("H008", "STAMP").toString(), "0.00");
    for (const char* c : {"I009", "J010"}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(billValue(c, "STAMP").toString(), "10.00");
        EXPECT_EQ(billValue(c, "CONTROL_STAMP").toString(), "");
        EXPECT_EQ(billValue(c, "CONTROL_TAX3").toString(), "");
    }
}

TEST_F(ClientBill, DayWideFormEqualsPerClientCalls) {
    taxDetail("TAX1", "Y");
    rate({"TAX1", "ZZZZZZ", 0.05});
    rate({"TAX3", "ZZZZZZ", 1, {}, {}, {}, {}, "SP", "110"});
    chargedClient("H008", "Y");
    client("M999");  // the contra bill: its levies on every other client's trades
    trade({"M999", -5, 80.00});
    for (const char* c : {"A001", "H008", "M999"}) setting(c, "FO_TAX1", "Y");
    setting("A001", "TURNTAXPERFO", 0.00002);
    setting("A001", "FOBROKFLAG", "P");
    const QString snapshot = "SELECT string_agg(concat_ws('|', CLIENTID, BILLNO, GROSSAMT, BROK, TURNOVER, STAX_BROK, NSETAX, "
                             "STAMP, TAX1, TAX2, TAX3, CONTROL_STAMP, CONTROL_TRNX, CONTROL_TAX3, CONTROL_STAX_TAX3), ';' "
                             "ORDER BY CLIENTID) FROM " + t("FOBILL");
    QString exchange = "NFO";
    const QStringList billed = taxes::MakeClientBills(taxes::Schema::ofSession(), input(), exchange, QString());
    EXPECT_EQ(billed, (QStringList{"A001", "B002", "H008", "M999"}));
    const QString dayWide = value(snapshot).toString();
    EXPECT_EQ(value("SELECT TAX1 FROM " + t("FOBILL") + " WHERE CLIENTID = 'M999'").toString(), "9.00");
    sql("DELETE FROM " + t("FOBILL"));
    for (const QString& c : billed) make(c, input(), c == "M999" ? "Y" : "N");
    EXPECT_EQ(value(snapshot).toString(), dayWide);
}

TEST_F(ClientBill, ClientWithoutSettingsStopsTheRunNamed) {
    trade({"X777", -1, 10.00});
    QString exchange = "NFO";
    try {
        taxes::MakeClientBills(taxes::Schema::ofSession(), input(), exchange, QString());
        FAIL() << "no refusal";
    } catch (const common::Refusal& r) {
        EXPECT_TRUE(r.text().contains("X777")) << r.text().toStdString();
    }
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOBILL")).toInt(), 0);
}

TEST_F(ClientBill, SttOnTheBillFromItsEffectiveDate) {
    sql("INSERT INTO " + t("STTFILEFO") + " (RECORDTYPE, STTDATE, EXPIRYDATE, INSTRUMENT_TYPE, STT_FUTURES, STT_OPTION, "
        "TOTALSTT, CLIENTCODE, EXCHANGE) VALUES ('30', ?, ?, 'FUTSTK', 12.50, 0, 12.50, 'A001', 'NFO')",
        {kDay, kLater});
    const struct {
        const char* name;
        QVariant effective;
        const char* round;
        const char* expected;
    } cases[] = {
        {"no STT-on-bill date", QVariant(), "N", "0.00"},
        {"date after the bill", kDay.addDays(1), "N", "0.00"},
        {"on the date itself", kDay, "N", "12.50"},
        {"rounded to the rupee", kDay, "Y", "13.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM " + t("FOBILL"));
        sql("UPDATE " + t("PARA") + " SET FOSTTONBILLEFFECTDATE = ?", {c.effective});
        taxes::BillInput in = input();
        in.sttRound = c.round;
        make("A001", in);
        EXPECT_EQ(billValue("A001", "STTAMT").toString(), c.expected);
    }
}

}  // namespace
}  // namespace taxestest
