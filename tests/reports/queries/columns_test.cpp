// Every builder's result columns, by name and in order, as the report layouts bind them; and the
// names from arguments that are refused before any SQL.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/db/statement_count.h"
#include "queries_fixture.h"

namespace {

using namespace querytest;
using namespace reports;

// Holds the expected column names of the report builders and checks them against the fields of the
// record sets. The names stand as blank-separated text in column order; upper splits both sides
// into lists in capitals, so a moved, missing or extra column fails and a change of case does not.
// One test goes through the builders and their variants, the other checks that table and sort
// names outside the accepted ones throw before they can become SQL. A builder whose select list
// changes needs its text here changed too.
const char* const kBill =
    "FLAG company ADD1 ADD2 ADD3 ADD4 par_code par_name par_add1 par_add2 par_add3 par_add4 ITAXNO bdate BILLDATE Contract "
    "trade_date OPTIONTYPE trn_qty tradeprice netprice tradestatus diff STAX_BROK NSETAX STAX_NSETAX STAMP STAX_STAMP BROK "
    "STTAMT TAX1 STAX_TAX1 TAX2 STAX_TAX2 STAX TOTMINBROK STAX_TOTMINBROK pvalue svalue staxcd NSETAXCD StampdutyControl "
    "STTCONTROLACCOUNT strikeprice BILLNO Stampdutynarr Tax1_Narr Tax2_Narr TOTMIN_NARR Slno Buy_Turn Sale_Turn MG13_Margin "
    "TAX3 Tax3_Narr Incl_Trn stax_tAX3 CGST SGST IGST UTT NETAMT";
// Close to kBill but not the same: BROK follows STAX_BROK directly, and there is no stax_tAX3.
const char* const kCombined =
    "FLAG company ADD1 ADD2 ADD3 ADD4 par_code par_name par_add1 par_add2 par_add3 par_add4 ITAXNO bdate BILLDATE Contract "
    "trade_date OPTIONTYPE trn_qty tradeprice netprice tradestatus diff STAX_BROK BROK NSETAX STAX_NSETAX STAMP STAX_STAMP "
    "STTAMT TAX1 STAX_TAX1 TAX2 STAX_TAX2 STAX TOTMINBROK STAX_TOTMINBROK pvalue svalue staxcd NSETAXCD StampdutyControl "
    "STTCONTROLACCOUNT strikeprice BILLNO Stampdutynarr Tax1_Narr Tax2_Narr TOTMIN_NARR Slno Buy_Turn Sale_Turn MG13_Margin "
    "TAX3 Tax3_Narr Incl_Trn CGST SGST IGST UTT NETAMT";
// Here BROK stands before STAMP, NETAMT comes before TAX3, and the CGST, SGST, IGST and UTT
// columns are absent.
const char* const kLedgerBill =
    "FLAG company ADD1 ADD2 ADD3 ADD4 par_code par_name par_add1 par_add2 par_add3 par_add4 ITAXNO bdate BILLDATE Contract "
    "trade_date OPTIONTYPE trn_qty tradeprice netprice tradestatus diff STAX_BROK NSETAX STAX_NSETAX BROK STAMP STAX_STAMP "
    "STTAMT TAX1 STAX_TAX1 TAX2 STAX_TAX2 STAX TOTMINBROK STAX_TOTMINBROK pvalue svalue staxcd NSETAXCD StampdutyControl "
    "STTCONTROLACCOUNT strikeprice BILLNO Stampdutynarr Tax1_Narr Tax2_Narr TOTMIN_NARR Slno Buy_Turn Sale_Turn MG13_Margin "
    "NETAMT TAX3 Tax3_Narr Incl_Trn stax_tAX3";
// The same names as kSlbBranch in another order: billno comes before bdate and the tax columns
// follow svalue, while the branch form has billno after svalue and ends with stax_nsetax and stax.
const char* const kSlbHeadOffice =
    "company add1 add2 add3 add4 par_code par_name par_add1 par_add2 par_add3 par_add4 billno bdate Contract trade_date "
    "OPTIONTYPE trn_qty tradeprice netprice tradestatus diff pvalue svalue stax NSETAX stax_nsetax stax_brok Brok sttamt "
    "stamp stax_stamp billdate";
const char* const kSlbBranch =
    "company add1 add2 add3 add4 par_code par_name par_add1 par_add2 par_add3 par_add4 bdate Contract trade_date OPTIONTYPE "
    "trn_qty tradeprice netprice tradestatus diff pvalue svalue billno NSETAX stax_brok Brok sttamt stamp stax_stamp "
    "billdate stax_nsetax stax";
// Has no company or address columns of the broker, unlike the other bill lists.
const char* const kOptionExpiry =
    "par_code par_name par_add1 par_add2 par_add3 par_add4 billno bdate Contract trade_date OPTIONTYPE strikeprice trn_qty "
    "tradeprice netprice diff PVALUE SVALUE stax NSETAX STAMP";
// Shared by the detailed and the summed form, which must agree column for column.
const char* const kCash =
    "TRN_DELVSETTNO billno par_code par_name par_add1 par_add2 par_add3 par_add4 salevalue SALEQTY SALE_MKT SALE_NET flag "
    "SH_NAME PURVALUE PURQTY PUR_MKT PUR_NET trn_scrip STAX NSETAX balance DELVDATE STTAMT DEMATCHRG STAMPDUTY stax_brok "
    "stax_nsetax stax_stamp dbrok";
// One list for the plain, date-wise and branch-wise summaries, so a column added to one of these
// forms has to be added to the others.
const char* const kSummary =
    "FDate TDate stampdutynarr PARTY_CD PAR_NAME BILLNO bROK STAX nsetax grossamt stamp branchind brname MOBILENOS "
    "groupclient Debit Credit sttamt stax_stamp TOTMINBROK TAX1 TAX2 FINBAL DATEWISE BDATE Tax1narr Tax2narr FUTTURN OPTTURN";
// The forms in print order add a single column, ORD, at the end; the test appends it.
const char* const kLedger = "ReportMsg ADD1 ADD2 PHNOS WDATE NARR BILLNO TRN_FLAG party_cd debit CREDIT Total par_name itaxno";
const char* const kRegister =
    "RepOrder RepOrder1 FDATE TDATE CLNT PAR_NAME INS_TYP SYMBOL EXPIRYDATE TRADE_DATE TR_ST TRN_QTY TRADEPRICE NETPRICE "
    "STRIKEPRICE pvalue svalue stt OptionType contract groupclient branchIND BrokFlag NSETAX stax_nsetax STAMP stax_stamp "
    "Brok Stax_Brok slno TBROK userid trade_time ShowTrdTime ShowBrok ORGCLIENTID";
// %1 and %2 are filled with nothing or with "stt " and "Margin ". The blank after the inserted
// name is needed, or it would run together with SummType or branchind.
const char* const kNetBase =
    "ShowMargin client_break ASONDATE CODE NAME INS FO symbol EXPIRYDATE optiontype strikeprice purqty pur_value saleqty "
    "sale_value net_qty avgrate net_value close_rate mtm brok stax turnover turnper COMPANY ADD1 ADD2 ADD3 ADD4 PHNOS %1"
    "SummType mobilenos finbalreq finbal %2branchind groupclient brsumm NOV";
// NAME occurs twice, which a comparison by position can express and a set could not. SUM(TRN_QTY)
// is one column name and must stay free of blanks to survive the split.
const char* const kExposure =
    "branchind NAME ondate CODE NAME instrument_type symbol expirydate optiontype strikeprice SUM(TRN_QTY) CLOSE_RATE "
    "Exposure fogemargin";

// Skipping empty parts lets a double blank in a list pass without creating a column with no name.
QStringList upper(const QString& names) { return names.toUpper().split(' ', Qt::SkipEmptyParts); }

}  // namespace


class Columns : public QuerySuite {};

TEST_F(Columns, EachBuilderNamesAndOrdersItsColumnsAsTheLayoutsBindThem) {
    // Captured by reference in the functions below, which are called while it is still in scope.
    const QString nfo = "NFO";
    struct Case {
        const char* what;
        // Deferred so that the builder runs after SetUp and sees the session of its own case.
        std::function<SqlStatement()> build;
        QString names;
    } cases[] = {
        {"bill", [&] { return GetBillQuery("FDLY", kDay, kDay, {}, {}, {}, "SLBTRNMAST", nfo, {}); }, kBill},
        {"combined", [&] { return GetCombinedBillQuery("ALL", kDay, kDay, {}, {}, {}, {}, nfo, {}); }, kCombined},
        {"ledger bill", [&] { return GetLedgerBillQuery({}, kDay, kDay, {}, {}, {}, {}, nfo, {}); }, kLedgerBill},
        {"slb head office", [&] { return GetSlbBillQuery("DAILY", kDay, {}, {}, {}, "SLBTRNMAST"); }, kSlbHeadOffice},
        {"slb branch",
         [&] {
             // Set inside the case, right before the call, because this session field and not an
             // argument selects the branch form of the bill.
             common::session().SoftType = "BRANCH";
             return GetSlbBillQuery("EXPIRY", kDay, {}, {}, {}, "SLBTRNMAST");
         },
         kSlbBranch},
        {"option expiry", [&] { return GetOptionExpiryBillQuery(kDay, {}, {}, {}); }, kOptionExpiry},
        {"cash detailed", [&] { return GetCashCombinedBillQuery("2026001", {}, {}, {}, {}, {}, {}, {}, false, {}, {}); }, kCash},
        {"cash summed", [&] { return GetCashCombinedBillQuery({}, {}, {}, {}, {}, {}, {}, {}, true, kDay, kDay); }, kCash},
        {"summary", [&] { return GetBillSummaryQuery(kDay, kDay, {}, {}, {}, {}, nfo, "Y", "1"); }, kSummary},
        {"summary date-wise", [&] { return GetBillSummaryQueryDateWise(kDay, kDay, {}, {}, {}, {}, nfo, "Y", "Y"); }, kSummary},
        {"summary branch-wise", [&] { return GetBillSummaryQueryDateWise(kDay, kDay, {}, {}, {}, {}, nfo, "N", "N"); }, kSummary},
        {"ledger", [&] { return ledger("NFO"); }, kLedger},
        {"ledger in print order",
         [&] { return GetLedgerQuery(kDay, kDay, {}, {}, {}, {}, "All", {}, {}, {}, false, true, "Y", false, true); },
         QString(kLedger) + " ORD"},
        {"NFO ledger in print order",
         [&] { return GetLedgerQuery(kDay, kDay, {}, {}, {}, {}, "NFO", {}, {}, {}, false, true, "Y", false, true); },
         QString(kLedger) + " ORD"},
        {"register book", [&] { return registerQuery("SLBTRNMAST", "N", "Y"); }, kRegister},
        {"register custodian", [&] { return registerQuery("foctrnmast", "N"); }, kRegister},
        {"register market rate", [&] { return registerQuery("SLBTRNMAST", "Y"); }, kRegister},
        {"net position", [&] { return netPosition(); }, QString(kNetBase).arg("", "")},
        {"net position, all levels", [&] { return netPosition("SLBTRNMAST", false, kDay, true, "Y"); },
         QString(kNetBase).arg("stt ", "Margin ")},
        {"exposure", [&] { return exposure(); }, kExposure},
    };
    for (const Case& c : cases) {
        // gtest calls SetUp once per test, but this one test holds all the cases, and one of them
        // switches SoftType to BRANCH. It is therefore called again before each case.
        SetUp();
        const report::Data d = run(c.build());
        // Reads the field names only, so the result does not depend on whether the record set has
        // rows.
        EXPECT_EQ(upper(d.fields.join(' ')), upper(c.names)) << c.what;
    }
}

// The functions only build and never run a statement, so the exception has to come from the
// builder itself. FO31022026 fails as 31 February; FO17122026 is a real date and needs a look at
// the server to learn that the table is absent. "clnt, 1" shows that a sort name must match as a
// whole and not just at its start.
TEST_F(Columns, NamesFromArgumentsOutsideTheirListsAreRefusedBeforeAnySql) {
    // Read after the fixture's own set-up, so those statements are not counted.
    const qint64 before = db::statementsRun();
    struct Case {
        const char* what;
        std::function<void()> build;
    } cases[] = {
        {"another table", [] { registerQuery("PARTYMST"); }},
        {"a statement in the name", [] { registerQuery("SLBTRNMAST; DROP TABLE PARA"); }},
        {"a staging name of no date", [] { registerQuery("FO31022026"); }},
        {"a staging table that does not exist", [] { registerQuery("FO17122026"); }},
        {"a sort column outside the list", [] { registerQuery("SLBTRNMAST", "N", "N", "par_code"); }},
        {"a sort column with more", [] { registerQuery("SLBTRNMAST", "N", "N", "clnt, 1"); }},
        {"net position table", [] { netPosition("TRNMAST"); }},
        {"head-office trade book", [] { GetSlbBillQuery("DAILY", kDay, {}, {}, {}, "PARTYTRN"); }},
    };
    for (const Case& c : cases) EXPECT_THROW(c.build(), std::invalid_argument) << c.what;
    // Only the staging-table look-up reached the server.
    EXPECT_LE(db::statementsRun() - before, 1);

    // The name refused above becomes acceptable once its table exists, with the columns of the
    // trade table so that the statement can also run.
    sql("CREATE TABLE " + t("FO17122026") + " AS SELECT * FROM " + t("SLBTRNMAST"));
    // Lower and upper case spellings are both accepted for the fixed names.
    for (const char* table : {"slbtrnmast", "FOCTRNMAST", "SLBTRNMAST_SUMM", "FO17122026"})
        EXPECT_NO_THROW(run(registerQuery(table))) << table;
    // Removed again because the refusal above rests on this table not being there.
    sql("DROP TABLE " + t("FO17122026"));
}
