// GST on the bills of a day: the kind of GST by the client's and the dealing branch's states,
// the charges it is levied on, and the net amount.

#include <functional>

#include "masters/taxes/gst.h"
#include "taxes_fixture.h"

namespace taxestest {
namespace {

class Gst : public TaxesSuite {
protected:
    void SetUp() override {
        TaxesSuite::SetUp();
        for (const char* code : {"CGST", "SGST", "UTT"}) staxRate(code, 9);
        staxRate("IGST", 18);
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE, NAME, STCODE) VALUES ('HO', 'Head Office', '27'), ('GOA', 'Goa', NULL)");
        sql("INSERT INTO " + t("STATEMST") + " (CODE, NAME, STATEID, UT) VALUES ('MH', 'Maharashtra', '27', NULL), "
            "('KA', 'Karnataka', '29', 'N')");
        sql("UPDATE " + t("PARTYMST") + " SET GSTSTATECODE = '27', BRANCHIND = 'HO'");
        taxDetail("STAMPDUTY", "N", "N", "Y");
        sql("INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, GROSSAMT, BROK, STAMP, NSETAX, STAX) "
            "VALUES (?, 'A001', 'FDLY/A001-1612', 'NFO', 1000, 100, 10, 5, 18)",
            {kDay});
    }
    static void staxRate(const char* code, double rate) {
        sql("INSERT INTO " + t("STAXMASTER") + " (TAXCODE, DATEFROM, DATETO, FLAG, TAXPER) VALUES (?, DATE '2017-07-01', "
            "DATE '2050-12-31', 'Y', ?)",
            {code, rate});
    }
    static QString bill() {
        return value("SELECT concat_ws('|', DEALING_BRCODE, CLIENT_STATECD, DEALING_STATECD, TOTAL_CHRG, coalesce(CGST::text, '-'), "
                     "coalesce(SGST::text, '-'), coalesce(IGST::text, '-'), coalesce(UTT::text, '-'), NETAMT) FROM " + t("FOBILL"))
            .toString();
    }
};

TEST_F(Gst, KindOfGstByStatesAndCharges) {
    const struct {
        const char* name;
        std::function<void()> setUp;
        const char* expected;  // dealing branch|client state|dealing state|base|CGST|SGST|IGST|UTT|net
    } cases[] = {
        {"same state", [] {}, "HO|27|27|110.00|9.90|9.90|-|-|847.20"},
        {"other state", [] { sql("UPDATE " + t("PARTYMST") + " SET GSTSTATECODE = '29'"); },
         "HO|29|27|110.00|-|-|19.80|-|847.20"},
        {"union territory", [] { sql("UPDATE " + t("STATEMST") + " SET UT = 'Y' WHERE STATEID = '27'"); },
         "HO|27|27|110.00|9.90|-|-|9.90|847.20"},
        {"company's state for a client without one",
         [] {
             sql("UPDATE " + t("PARTYMST") + " SET GSTSTATECODE = NULL");
             sql("UPDATE " + t("PARA") + " SET DEF_STCODE = '29'");
         },
         "HO|29|27|110.00|-|-|19.80|-|847.20"},
        {"branch without a state code", [] { sql("UPDATE " + t("PARTYMST") + " SET BRANCHIND = 'GOA'"); },
         "DEF|27|27|110.00|9.90|9.90|-|-|847.20"},
        {"brokerage bears GST without a stamp-duty row", [] { sql("DELETE FROM " + t("TAX_DETAIL")); },
         "HO|27|27|100.00|9.00|9.00|-|-|849.00"},
        {"transaction charges bear it when marked", [] { taxDetail("TRXNTAX", "N", "N", "Y"); },
         "HO|27|27|115.00|10.35|10.35|-|-|846.30"},
        {"client exempt from GST", [] { sql("UPDATE " + t("PARTYMST") + " SET GST_FO = 'N'"); },
         "HO|27|27|0.00|0.00|0.00|0.00|0.00|867.00"},
        {"only the IGST rate kept",
         [] { sql("DELETE FROM " + t("STAXMASTER") + " WHERE TAXCODE <> 'IGST'"); }, "HO|27|27|110.00|0.00|0.00|-|-|867.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.setUp();
        taxes::ApplyGst(taxes::Schema::ofSession(), kDay, {}, "FDLY", "FOBILL", "NFO");
        EXPECT_EQ(bill(), c.expected);
    }
}

TEST_F(Gst, NothingChangesWithoutAnyRate) {
    sql("DELETE FROM " + t("STAXMASTER"));
    const QString before = bill();
    taxes::ApplyGst(taxes::Schema::ofSession(), kDay, {}, "FDLY", "FOBILL", "NFO");
    EXPECT_EQ(bill(), before);
}

TEST_F(Gst, OneClientsBillsAloneGetTheirAmounts) {
    sql("INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, GROSSAMT, BROK) "
        "VALUES (?, 'B002', 'FDLY/B002-1612', NULL, 500, 50)",
        {kDay});
    taxes::ApplyGst(taxes::Schema::ofSession(), kDay, "B002", "FDLY", "FOBILL", "");
    EXPECT_EQ(value("SELECT concat_ws('|', CLIENT_STATECD, CGST, NETAMT) FROM " + t("FOBILL") + " WHERE CLIENTID = 'B002'").toString(),
              "27|4.50|441.00");
    // The other client's bill got its states but no amounts.
    EXPECT_EQ(value("SELECT concat_ws('|', CLIENT_STATECD, CGST, NETAMT) FROM " + t("FOBILL") + " WHERE CLIENTID = 'A001'").toString(),
              "27");
}

}  // namespace
}  // namespace taxestest
