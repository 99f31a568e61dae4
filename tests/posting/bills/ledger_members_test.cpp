// The ledger entries of bills: the client's and the FUTIDX entry, each charge on its account,
// and the refusals that keep a bill's entries balanced.

#include "bill_posting_fixture.h"
#include "common/refusal.h"
#include "posting/bills/posting_members.h"

namespace billtest {
namespace {

// Writes finished bill rows straight into FOBILL and runs only the ledger step over them, so a
// test picks its amounts freely and needs no trades. SetUp adds the charge accounts to the
// fixture's data, run() describes the posting, bill() stores a bill, postAll() reads the accounts
// and posts, and entries() reads PARTYTRN back as text. The refusal tests take accounts or the
// client away first and expect an empty ledger.
class LedgerMembers : public BillPostingSuite {
protected:
    void SetUp() override {
        BillPostingSuite::SetUp();
        levyAccounts();
    }
    // The letter depends on the exchange and comes back as SETTNO in the entries: SLB falls to the
    // last branch and gives "T". An empty client means all clients of the day.
    static bills::PostingRun run(const QString& client = {}, const QString& type = "FDLY", const QString& exchange = kSlb) {
        bills::PostingRun r;
        r.db = db();
        r.owner = owner();
        r.exchange = exchange;
        r.day = kDay;
        r.postingDate = kNext;
        r.client = client;
        r.billType = type;
        r.tradeTable = "SLBTRNMAST";
        r.billTable = "FOBILL";
        r.letter = exchange == "NFO" ? "F" : exchange == "DEBT" ? "" : "T";
        r.user = "POSTER";
        r.machineIp = "10.0.0.7";
        return r;
    }
    // A bill of the day: the columns given, the rest empty.
    static void bill(const QString& client, const QString& columns = {}, const QVariantList& values = {}, const QString& type = "FDLY",
                     const QString& exchange = kSlb) {
        QString names = "BDATE, BILLDATE, CLIENTID, BILLNO, EXCHANGE";
        QString marks = "?, ?, ?, ?, ?";
        // Column names and placeholders grow together, so `values` must hold one value per name in
        // `columns`, in the same order. With no columns the bill has just its five key fields.
        for (const QString& c : columns.split(',', Qt::SkipEmptyParts)) {
            names += ", " + c.trimmed();
            marks += ", ?";
        }
        sql("INSERT INTO " + t("FOBILL") + " (" + names + ") VALUES (" + marks + ")",
            QVariantList{kDay, kNext, client, type + "/" + client + "-1612", exchange} + values);
    }
    static void postAll(const bills::PostingRun& r) { bills::postLedger(r, bills::readLedgerAccounts(r)); }
    // PARTY_CD|DEBIT|CREDIT|BROK|STAX of the entries whose NARR or SCRIPCD the test names.
    static QStringList entries(const QString& where = "TRUE") {
        // ORDER BY DEBIT means the output column, which is text here, so 12.50 sorts before 2.00.
        return rows("SELECT PARTY_CD, DEBIT::text, CREDIT::text, BROK::text, STAX::text FROM " + t("PARTYTRN") + " WHERE " + where +
                    " ORDER BY PARTY_CD, DEBIT, CREDIT");
    }
};

// The client's entry takes the net amount, the FUTIDX entry the gross less brokerage with the
// sides swapped: C1 is credited 962.40 and FUTIDX debited 1000.00 - 20.00 = 980.00. A negative
// amount changes sides, as M1's -440.00 shows.
TEST_F(LedgerMembers, BillEntriesOfTheClientAndOfFutidx) {
    bill("C1", "NETAMT, GROSSAMT, BROK, STAX_BROK, NSETAX", {"962.40", "1000.00", "20.00", "3.60", "0.00"});
    bill("C2", "NETAMT, GROSSAMT, BROK", {"0.00", "15.00", "15.00"});
    bill("M1", "NETAMT, GROSSAMT, BROK", {"-440.00", "-440.00", "0.00"});
    postAll(run());
    // The client's entry has TRN_FLAG S and the FUTIDX entry has none, so NULLS LAST fixes their
    // order within a bill.
    EXPECT_EQ(rows("SELECT PARTY_CD, NARR, DEBIT::text, CREDIT::text, BILLNO, SCRIPCD, TRN_TYPE, TR_DATE::text, VALUE_DATE::text, WDATE::text, "
                   "coalesce(TRN_FLAG, ''), BROK::text, STAX::text, WNSETAX::text, coalesce(ETAX_CLIENT, ''), SETTNO, SEGMENT, USERID, "
                   "MACHINEIP, CONTROLNO IS NULL FROM " + t("PARTYTRN") + " ORDER BY BILLNO, TRN_FLAG NULLS LAST"),
              QStringList({
                  "C1|Daily SLB Prem/Disc Bill (SLB) 16-12-2026|0.00|962.40|FDLY/C1-1612|SLB|F|2026-12-16|2026-12-16|2026-12-17|S|"
                  "20.00|3.60|0.00||T|SLB|POSTER|10.0.0.7|true",
                  "FUTIDX|Client C1|980.00|0.00|FDLY/C1-1612|SLB|F|2026-12-16|2026-12-16|2026-12-17||0.00|0.00|0.00|C1|T|SLB|POSTER|"
                  "10.0.0.7|true",
                  // A net amount of 0 still gets its entry; gross equal to brokerage gets no FUTIDX entry.
                  "C2|Daily SLB Prem/Disc Bill (SLB) 16-12-2026|0.00|0.00|FDLY/C2-1612|SLB|F|2026-12-16|2026-12-16|2026-12-17|S|"
                  "15.00|0.00|0.00||T|SLB|POSTER|10.0.0.7|true",
                  // The clearing member's own bill goes to the clearing bank; its counter entry keeps the code.
                  "BANK1|Daily SLB Prem/Disc Bill (SLB) 16-12-2026|440.00|0.00|FDLY/M1-1612|SLB|F|2026-12-16|2026-12-16|2026-12-17|S|"
                  "0.00|0.00|0.00||T|SLB|POSTER|10.0.0.7|true",
                  "FUTIDX|Client M1|0.00|440.00|FDLY/M1-1612|SLB|F|2026-12-16|2026-12-16|2026-12-17||0.00|0.00|0.00|M1|T|SLB|POSTER|"
                  "10.0.0.7|true",
              }));
}

// A positive charge is credited to its account and a negative one debited with its absolute value,
// while BROK keeps the sign: TAX1 of -4.00 gives debit 4.00 and BROK -4.00. For service tax BROK
// holds the brokerage taxed instead. Stamp duty moved under TAX3 is booked once, on AC_STAMP, and
// not again on AC_TAX3.
TEST_F(LedgerMembers, EachChargeOnItsAccount) {
    const struct {
        const char* name;
        const char* columns;
        QVariantList values;
        QStringList expected;  // PARTY_CD|DEBIT|CREDIT|BROK|STAX of the F&ODIF entries
    } cases[] = {
        {"service tax", "STAX, STAX_BROK, BROK", {"12.50", "12.50", "100.00"}, {"STAX|0.00|12.50|100.00|12.50"}},
        {"refunded service tax without a payable account", "STAX", {"-12.50"}, {"STAX|12.50|0.00|0.00|0.00"}},
        {"transaction charges", "NSETAX, STAX_NSETAX", {"5.00", "0.90"}, {"NSETAX|0.00|5.00|5.00|0.90"}},
        {"STT", "STTAMT", {"3.00"}, {"STT|0.00|3.00|3.00|0.00"}},
        {"stamp duty", "STAMP, STAX_STAMP", {"2.00", "0.36"}, {"STAMP|0.00|2.00|2.00|0.36"}},
        {"a refunded TAX1", "TAX1", {"-4.00"}, {"AC_TAX1|4.00|0.00|-4.00|0.00"}},
        {"TAX2", "TAX2, STAX_TAX2", {"1.00", "0.18"}, {"AC_TAX2|0.00|1.00|1.00|0.18"}},
        {"minimum brokerage", "TOTMINBROK, STAX_TOTMINBROK", {"7.00", "1.26"}, {"AC_TOTMI|0.00|7.00|7.00|1.26"}},
        {"stamp moved under TAX3", "CONTROL_STAMP, STAMP, STAX_STAMP, TAX3, CONTROL_TAX3", {"2.00", "0.00", "0.00", "2.00", "0.00"},
         {"AC_STAMP|0.00|2.00|0.00|0.00"}},
        {"TAX3 left unsplit", "TAX3", {"6.00"}, {"AC_TAX3|0.00|6.00|6.00|0.00"}},
        {"GST of the dealing state", "CGST, SGST, DEALING_STATECD", {"9.00", "9.00", "27"},
         {"CGST-27|0.00|9.00|0.00|0.00", "SGST-27|0.00|9.00|0.00|0.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied because the bill number is the same in every case, and entries
        // left from the case before would join the comparison.
        sql("DELETE FROM " + t("FOBILL"));
        sql("DELETE FROM " + t("PARTYTRN"));
        bill("C1", c.columns, c.values);
        postAll(run());
        EXPECT_EQ(entries("SCRIPCD = 'F&ODIF'"), c.expected);
        // PARTY_CD is the charge's account here, so ETAX_CLIENT is what ties the entry to its
        // client.
        EXPECT_EQ(rows("SELECT DISTINCT ETAX_CLIENT || '|' || coalesce(TRN_FLAG, '-') FROM " + t("PARTYTRN") + " WHERE SCRIPCD = 'F&ODIF'"),
                  QStringList{"C1|-"});
    }
}

// The transaction charge entry carries the client code and the first 35 characters of the name;
// the STT entry carries the whole name, 50 characters here, and a suffix.
TEST_F(LedgerMembers, NarrationsOfTheChargeKinds) {
    sql("UPDATE " + t("PARTYMST") + " SET PAR_NAME = ? WHERE PAR_CODE = 'C1'", {QString("A Very Long Client Name Beyond Thirty Five Letters")});
    bill("C1", "NSETAX, STTAMT", {"5.00", "3.00"});
    postAll(run());
    EXPECT_EQ(rows("SELECT PARTY_CD || '|' || NARR FROM " + t("PARTYTRN") + " WHERE SCRIPCD = 'F&ODIF' ORDER BY 1"),
              QStringList({"NSETAX|C1-A Very Long Client Name Beyond Thir", "STT|A Very Long Client Name Beyond Thirty Five Letters (BFOSTT)"}));
}

// C1's state 27 names its own account, STMP27. State 29 has none and M1 has no state, because the
// CASE has no ELSE, so both fall back to AC_STAMP rather than to the STAMP account that stamp duty
// takes without this setting.
TEST_F(LedgerMembers, StampAccountsOfTheStatesWhenStampComesFromTheTaxMaster) {
    sql("UPDATE " + t("PARAMETERS_FIXES") + " SET FOSTAMPINTAXMST = 'Y' WHERE EXCHANGE = 'SLB'");
    sql("INSERT INTO " + t("STATEMST") + " (CODE, STAMPCONTROL) VALUES ('27', 'STMP27'), ('29', NULL)");
    sql("UPDATE " + t("PARTYMST") + " SET STATECODE = CASE PAR_CODE WHEN 'C1' THEN '27' WHEN 'C2' THEN '29' END");
    bill("C1", "STAMP", {"2.00"});
    bill("C2", "STAMP", {"3.00"});
    bill("M1", "STAMP", {"4.00"});
    postAll(run());
    EXPECT_EQ(rows("SELECT ETAX_CLIENT || '|' || PARTY_CD FROM " + t("PARTYTRN") + " WHERE SCRIPCD = 'F&ODIF' ORDER BY 1"),
              QStringList({"C1|STMP27", "C2|AC_STAMP", "M1|AC_STAMP"}));
}

// Only the negative amount moves to STAXPAY's account; C2's positive 12.50 stays on STAX. Without
// a payable account the refund is debited to STAX itself, as EachChargeOnItsAccount shows.
TEST_F(LedgerMembers, RefundedServiceTaxGoesToThePayableAccount) {
    sql("UPDATE " + t("PARA_FIXES") + " SET STAXPAY = 'STAXP' WHERE EXCHANGE = 'SLB'");
    bill("C1", "STAX", {"-12.50"});
    bill("C2", "STAX", {"12.50"});
    postAll(run());
    EXPECT_EQ(entries("SCRIPCD = 'F&ODIF'"), QStringList({"STAX|0.00|12.50|0.00|0.00", "STAXP|12.50|0.00|0.00|0.00"}));
}

// The third bill has the same client and the same number as the first and differs in its exchange,
// so the bill number alone would not keep the two apart.
TEST_F(LedgerMembers, SelectiveClientAndOtherExchangesAreLeftAlone) {
    bill("C1", "NETAMT, STAX", {"10.00", "1.00"});
    bill("C2", "NETAMT, STAX", {"20.00", "2.00"});
    bill("C1", "NETAMT", {"30.00"}, "FDLY", "BSLB");
    postAll(run("C1"));
    EXPECT_EQ(rows("SELECT DISTINCT BILLNO || '|' || SEGMENT FROM " + t("PARTYTRN")), QStringList{"FDLY/C1-1612|SLB"});
}

// The refusal has to name both the charge and the setting that cures it. "SELECT 1" changes
// nothing: that bill simply has no DEALING_STATECD from which to form a GST account.
TEST_F(LedgerMembers, AChargeWithoutAnAccountRefusesBeforeAnyEntry) {
    const struct {
        const char* name;
        const char* change;
        const char* columns;
        QVariantList values;
        const char* named;
        const char* setting;  // where the operator sets the account
    } cases[] = {
        {"STT", "UPDATE {FIXES} SET FOSTTCONTROLACCOUNT = NULL WHERE EXCHANGE = 'SLB'", "STTAMT", {"3.00"}, "STT",
         "Set \"STT Control Account\" in Parameters for the exchange SLB."},
        {"service tax", "UPDATE {FIXES} SET STAXCD = NULL WHERE EXCHANGE = 'SLB'", "STAX", {"1.00"}, "service tax",
         "Set \"Service Tax Chargeable Code\" in Parameters for the exchange SLB."},
        {"transaction charges", "UPDATE {FIXES} SET NSETAXCD = '' WHERE EXCHANGE = 'SLB'", "CONTROL_TRNX", {"1.00"},
         "transaction charges under TAX3", "Set \"TurnOver Tax Control A/c\" in Parameters"},
        {"TAX2", "DELETE FROM {DETAIL} WHERE TAXTYPE = 'TAX2'", "TAX2", {"1.00"}, "TAX2", "\"Control A/c\" of TAX2 in Tax Detail"},
        {"GST without a dealing state", "SELECT 1", "IGST", {"1.00"}, "IGST", "the company's default state code (DEF_STCODE)"},
        {"clearing bank", "UPDATE {FIXES} SET FOCLGBANK = NULL WHERE EXCHANGE = 'SLB'", "NETAMT", {"1.00"}, "the bill",
         "\"Clg. Bank for F&O (NSE)\" in Parameters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Never committed, so the account taken away and the bills of one case are gone before the
        // next.
        db::Transaction tx(db());
        sql(QString::fromLatin1(c.change).replace("{FIXES}", t("PARA_FIXES")).replace("{DETAIL}", t("TAX_DETAIL")));
        // This bill can be posted by itself. It is there to show that one bill's missing account
        // keeps the entries of the others out too.
        bill("C2", "NETAMT", {"5.00"});
        // Only the clearing member's bill is booked on the clearing bank, so that case needs M1; a
        // bill of C1 would post without the bank.
        bill(QString::fromLatin1(c.name) == QLatin1String("clearing bank") ? "M1" : "C1", c.columns, c.values);
        try {
            postAll(run());
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "posted";
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.text().contains(QLatin1String(c.named))) << r.text().toStdString();
            EXPECT_TRUE(r.text().contains(QLatin1String(c.setting))) << r.text().toStdString();
        }
        EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYTRN")).toInt(), 0);
    }
}

// X9 has a bill but no row in the client master; the run is refused as a whole.
TEST_F(LedgerMembers, AClientMissingFromTheClientMasterRefuses) {
    bill("X9", "NETAMT", {"5.00"});
    EXPECT_THROW(postAll(run()), common::Refusal);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYTRN")).toInt(), 0);
}

}  // namespace
}  // namespace billtest
