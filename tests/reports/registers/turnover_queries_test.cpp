// The turnover statements: the basis and trade-type rules, the members' status and price rules,
// the groupings of the report and its grids, and the custodian and one-installation grids.
#include <gtest/gtest.h>

#include "reports/registers/registers_fixture.h"
#include "reports/registers/turnover_queries.h"

namespace {

using reports::TurnoverFilter;
using Basis = TurnoverFilter::Basis;
using regtest::Deal;

class Turnover : public regtest::RegisterSuite {
protected:
    // The period is the single day on which a default Deal trades; every other setting keeps the
    // filter's own default, which the tests then change one at a time.
    static TurnoverFilter filter() {
        TurnoverFilter f;
        f.dateFrom = regtest::kDate;
        f.dateTo = regtest::kDate;
        return f;
    }
};

// Stores one trade per case and checks its turnover, side and trade type. For an option of 5 at
// price 10 and strike 200, the premium gives 5 x 10 = 50, the strike 5 x 200 = 1000 and both
// together 5 x 210 = 1050. Exchange Basis takes the premium for status 11 but the strike for EX.
TEST_F(Turnover, BasisAndTradeTypeTable) {
    client("A");
    // The fields fut and opt are the expected turnovers, always positive; the sign of qty only
    // picks the buy or the sale column. A tradeType of <null> expects a NULL in the result.
    struct Case {
        const char* type;
        const char* status;
        const char* qty;
        const char* strike;
        Basis basis;
        const char* fut;
        const char* opt;
        const char* tradeType;
    };
    // Price 10 throughout; the future's strike is 0 or missing.
    const Case cases[] = {
        {"FUTSTK", "11", "10", "0", Basis::Premium, "100", "0", "FDLY"},
        {"FUTSTK", "11", "10", "0", Basis::StrikePrice, "100", "0", "FDLY"},
        {"FUTSTK", "11", "10", nullptr, Basis::StrikePrice, "0", "0", "FDLY"},  // no strike: no turnover
        {"FUTSTK", "11", "-10", "0", Basis::ExchangeBasis, "100", "0", "FDLY"},
        {"OPTIDX", "11", "-5", "200", Basis::Premium, "0", "50", "OPTDLY"},
        {"OPTIDX", "11", "-5", "200", Basis::StrikePrice, "0", "1000", "OPTDLY"},
        {"OPTIDX", "11", "-5", "200", Basis::StrikePricePremium, "0", "1050", "OPTDLY"},
        {"OPTIDX", "11", "-5", "200", Basis::ExchangeBasis, "0", "50", "OPTDLY"},
        {"OPTSTK", "EX", "5", "200", Basis::ExchangeBasis, "0", "1000", "OPEXP"},
        {"OPTSTK", "AS", "5", "200", Basis::Premium, "0", "50", "OPEXP"},
        {"OPTSTK", "CL", "5", "200", Basis::Premium, "0", "50", "OPEXP"},
        {"FUTSTK", "CL", "10", "0", Basis::Premium, "100", "0", "FUTEXP"},
        {"FUTSTK", "12", "10", "0", Basis::Premium, "100", "0", "<null>"},
        {"FUTSTK", "EX", "10", "0", Basis::Premium, "100", "0", "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.status + "/" + c.qty + "/" + std::to_string(int(c.basis)));
        // Every case uses the same client and date, so a trade left from the case before would be
        // added into this one's sums.
        sql("DELETE FROM " + t("SLBTRNMAST"));
        Deal d;
        d.type = c.type;
        d.status = c.status;
        d.qty = c.qty;
        d.strike = c.strike;
        d.price = "10";
        d.brok = "2";
        // With the default later expiry, the CL cases would be adjustments, whose turnover the
        // default filter leaves out, as the next test shows.
        d.expiry = regtest::kDate;  // closing trades of the expiry day
        deal(d);
        TurnoverFilter f = filter();
        f.basis = c.basis;
        f.tradeTypeBreakUp = true;
        const report::Data r = run(reports::showfoturnbrokQuery(f));
        // The cells below are read from row 0, so the test must stop here if there is no row.
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(cell(r, 0, "FUT_TURN"), c.fut);
        EXPECT_EQ(cell(r, 0, "OPT_TURN"), c.opt);
        EXPECT_EQ(cell(r, 0, "TRADETYPE"), c.tradeType);
        EXPECT_EQ(cell(r, 0, "BROK"), "2") << "the brokerage counts whatever the turnover";
        // A qty of -5 is a sale, so its turnover is looked for in the SALETURN columns. The column
        // of the other side is not checked.
        const bool buy = QByteArray(c.qty).toInt() > 0;
        EXPECT_EQ(cell(r, 0, buy ? "FUT_BUYTURN" : "FUT_SALETURN"), c.fut);
        EXPECT_EQ(cell(r, 0, buy ? "OPT_BUYTURN" : "OPT_SALETURN"), c.opt);
    }
}

// Gives client A one plain trade and several that a rule treats differently, then changes the
// filter step by step. The filter is not reset between steps, so each result depends on the
// settings made before it.
TEST_F(Turnover, MembersKeepTheirStatusPriceAndClientRules) {
    client("A");
    client("OWN");
    const char* noFilter = "";
    (void)noFilter;
    deal({});                                                    // 1000, brok 0
    Deal zero;
    zero.price = "0";
    zero.brok = "3";
    deal(zero);                                                  // price 0: brokerage only under Exchange Basis
    Deal adj;
    adj.status = "CL";
    adj.brok = "4";
    deal(adj);                                                   // closing before expiry: an adjustment
    Deal bf;
    bf.status = "BF";
    bf.brok = "100";
    deal(bf);                                                    // never
    Deal own;
    own.client = "OWN";
    deal(own);
    // A's other trades have no exchange and still count. If this one counted too, A's turnover
    // would be 2000 instead of 1000.
    Deal other;
    other.exchange = "BFO";
    deal(other);
    TurnoverFilter f = filter();
    report::Data r = run(reports::showfoturnbrokQuery(f), "CLIENT");
    ASSERT_EQ(cells(r, "CLIENT"), QStringList{"A"}) << "the own clearing member and other exchanges are left out";
    // Only the plain trade gives turnover. The brokerage is 0 + 3 + 4 = 7: the zero-price trade
    // and the adjustment add theirs, while the 100 of the BF trade would stand out at once.
    EXPECT_EQ(cell(r, 0, "FUT_TURN"), "1000");
    EXPECT_EQ(cell(r, 0, "BROK"), "7");

    // The adjustment now adds its 10 x 100 to the plain trade's 1000. The zero-price trade adds
    // nothing to turnover under this basis either.
    f.basis = Basis::Premium;
    f.excludeAdjustmentCl = false;
    f.includeExchCode = true;
    r = run(reports::showfoturnbrokQuery(f), "CLIENT");
    EXPECT_EQ(cells(r, "CLIENT"), (QStringList{"A", "OWN"}));
    EXPECT_EQ(cell(r, 0, "FUT_TURN"), "2000") << "the adjustment's turnover now counts";

    // Leaving out the closing trades takes away their turnover but not their brokerage: the 4 of
    // the CL trade is still in the 7.
    f.includeCl = false;
    r = run(reports::showfoturnbrokQuery(f), "CLIENT");
    EXPECT_EQ(cell(r, 0, "FUT_TURN"), "1000");
    EXPECT_EQ(cell(r, 0, "BROK"), "7");

    // "Client" from filled and to empty: nobody; "Without Brokerage Only" keeps zero-brokerage rows.
    f.clientFrom = "A";
    EXPECT_TRUE(run(reports::showfoturnbrokQuery(f)).rows.isEmpty());
    // The lone lower bound has to go first, or the next result would be empty because of it.
    f.clientFrom.clear();
    f.withoutBrokerage = true;
    // A also has a trade with brokerage 0 but is not listed, because its sum is 7. The test is on
    // the grouped brokerage, not on the single trade.
    EXPECT_EQ(cells(run(reports::showfoturnbrokQuery(f)), "CLIENT"), QStringList{"OWN"});
}

// Follows two equal trades of two clients through the report types and groupings. Client A is made
// with empty values, which show as branch HO and group Not Defined; B is put into group G1 by the
// UPDATE.
TEST_F(Turnover, AnEmptyBranchIsOneHoRowAndReportTypesShapeColumns) {
    client("A", {}, {});
    client("B");
    sql("UPDATE " + t("PARTYMST") + " SET GROUPCLIENT = 'G1' WHERE PAR_CODE = 'B'");
    Deal a;
    a.brok = "5";
    deal(a);
    // Copying the first deal keeps turnover 1000 and brokerage 5 the same for both clients, so
    // only the client and its group tell the rows apart.
    Deal b = a;
    b.client = "B";
    deal(b);
    TurnoverFilter f = filter();
    f.reportType = TurnoverFilter::ReportType::BranchwiseDetail;
    report::Data r = run(reports::showfoturnbrokQuery(f), "CLIENT");
    ASSERT_EQ(r.rows.size(), 2) << "one row per client, turnover and brokerage together";
    EXPECT_EQ(cell(r, 0, "BRANCH") + "|" + cell(r, 0, "FUT_TURN") + "|" + cell(r, 0, "BROK"), "HO|1000|5");

    f.reportType = TurnoverFilter::ReportType::GroupwiseSummary;
    r = run(reports::showfoturnbrokQuery(f), "CLIENT");
    EXPECT_EQ(cells(r, "GRP"), (QStringList{"Not Defined", "G1"}));
    // The group summary leaves BRANCH NULL, even for A, whose branch read HO in the branch report
    // above.
    EXPECT_EQ(cells(r, "BRANCH"), (QStringList{"<null>", "<null>"}));

    // "In Lakh" with "Consolidated": divided once.
    f.unit = TurnoverFilter::Unit::Lakh;
    f.consolidated = true;
    r = run(reports::showfoturnbrokQuery(f));
    ASSERT_EQ(r.rows.size(), 1);
    // Two trades of 1000 make 2000, and 2000 / 100000 = 0.02; a second division would give
    // 0.0000002. The brokerage, 5 + 5 = 10, is not scaled by the unit.
    EXPECT_EQ(cell(r, 0, "FUT_TURN"), "0.02");
    EXPECT_EQ(cell(r, 0, "BROK"), "10");

    f.consolidated = false;
    // Both clients traded on the one day, so they fall into a single row that carries the date and
    // has no client.
    f.dateWise = true;
    r = run(reports::showfoturnbrokQuery(f));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(cell(r, 0, "TRADE_DATE") + "|" + cell(r, 0, "CLIENT"), "17-12-2026|<null>");
}

// Checks that lots are summed without their sign, that custodian trades join only on request, and
// which table a filter reads.
TEST_F(Turnover, GridCarriesLotsAndCustodianMembers) {
    client("A");
    Deal a;
    // A negative lot count, expected back as 2.
    a.unit = "-2";
    deal(a);
    Deal o;
    o.type = "OPTIDX";
    o.unit = "3";
    o.strike = "100";
    deal(o);
    Deal c;
    c.table = "FOCTRNMAST";
    c.unit = "1";
    deal(c);
    TurnoverFilter f = filter();
    report::Data r = run(reports::foturnbrokQuery(f));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(cell(r, 0, "FUT_LOT") + "|" + cell(r, 0, "OPT_LOT") + "|" + cell(r, 0, "FUT_TURN"), "2|3|1000");
    // The trade in FOCTRNMAST now joins in: lots 2 + 1 = 3 and turnover 1000 + 1000 = 2000.
    f.includeCustodian = true;
    r = run(reports::foturnbrokQuery(f));
    EXPECT_EQ(cell(r, 0, "FUT_LOT") + "|" + cell(r, 0, "FUT_TURN"), "3|2000");
    // Including the custodian trades does not change the table named here. Further down,
    // custodianTrades wins over summaryTable, which is still set at that point.
    EXPECT_EQ(reports::turnoverSourceTable(f), "SLBTRNMAST");
    f.summaryTable = true;
    EXPECT_EQ(reports::turnoverSourceTable(f), "SLBTRNMAST_SUMM");
    f.custodianTrades = true;
    EXPECT_EQ(reports::turnoverSourceTable(f), "FOCTRNMAST");
}

// Checks the sums as the server writes them, trailing zeros included, so a change of scale or a
// rounding on the way shows up even when the value is equal.
TEST_F(Turnover, GridSumsKeepEveryDigitAndScaleOfTheirTable) {
    client("A");
    Deal a;
    a.brok = "1.2345";
    a.unit = "-1.25";
    deal(a);
    Deal missing;  // no brokerage, no lots
    // A missing brokerage must count as nothing and not turn the whole sum NULL: 1.2345 + 0.0001
    // still gives 1.2346, while this trade's turnover brings the futures to 2000.
    missing.brok = nullptr;
    deal(missing);
    Deal o;
    o.type = "OPTIDX";
    o.strike = "100";
    o.brok = "0.0001";
    deal(o);
    Deal c;
    c.table = "FOCTRNMAST";
    c.brok = "3";
    c.unit = "2";
    deal(c);
    Deal summ;  // the summary table's brokerage has no fixed scale
    summ.table = "SLBTRNMAST_SUMM";
    summ.brok = "0.123456";
    summ.unit = "1.5";
    deal(summ);
    struct Case {
        bool custodian, summary;
        const char* sums;  // FUT_TURN|OPT_TURN|BROK|FUT_LOT|OPT_LOT as the server writes them
    };
    // The second case adds the custodian trade to the first: 1.2346 + 3 = 4.2346 brokerage and
    // 1.25 + 2 = 3.25 lots. The third reads the summary table alone, so none of the other trades
    // appear in it.
    const Case cases[] = {
        {false, false, "2000.0000|1000.0000|1.2346|1.25|0"},
        {true, false, "3000.0000|1000.0000|4.2346|3.25|0"},
        {false, true, "1000.000000000|0|0.123456|1.50|0"},
    };
    for (const Case& k : cases) {
        TurnoverFilter f = filter();
        f.includeCustodian = k.custodian;
        f.summaryTable = k.summary;
        const report::Data r = run(reports::foturnbrokQuery(f));
        ASSERT_EQ(r.rows.size(), 1);
        QStringList raw;
        // The raw value is taken because cell() is compared with plain forms such as 1000
        // elsewhere, where this test expects 2000.0000.
        for (const char* c : {"FUT_TURN", "OPT_TURN", "BROK", "FUT_LOT", "OPT_LOT"}) raw << r.rows[0][r.indexOf(QLatin1String(c))].toString();
        EXPECT_EQ(raw.join('|'), k.sums) << "custodian " << k.custodian << ", summary " << k.summary;
    }
    // The scales the sums above show are these columns' own.
    const QVariant scales = db::scalar(db(), "SELECT string_agg(table_name || '.' || column_name || ' ' || numeric_precision || ',' || "
                                             "numeric_scale, ' ' ORDER BY table_name, column_name) FROM information_schema.columns "
                                             "WHERE table_schema = lower(?) AND table_name IN ('slbtrnmast', 'foctrnmast') "
                                             "AND column_name IN ('trn_brok', 'fo_unit')",
                                       {owner()});
    // Scale 4 of trn_brok gives the four decimals of 1.2346, and scale 2 of fo_unit those of 1.25.
    // If a column's type changes, this check fails beside the sums and shows why.
    EXPECT_EQ(scales.toString(), "foctrnmast.fo_unit 14,2 foctrnmast.trn_brok 14,4 slbtrnmast.fo_unit 14,2 slbtrnmast.trn_brok 14,4");
}

// Runs the same two trades through three groupings. The KEY columns keep their names while their
// content changes: KEY3 is a date under ClientDate and a symbol under ClientSymbol.
TEST_F(Turnover, GridOptionsGroupByTheirKeys) {
    client("A");
    Deal a;
    a.brok = "1";
    deal(a);
    Deal o;
    o.type = "OPTIDX";
    // The symbol differs from the future's INFY so that grouping by symbol has two keys to show.
    o.symbol = "NIFTY";
    o.strike = "100";
    o.brok = "1";
    deal(o);
    TurnoverFilter f = filter();
    f.gridOption = TurnoverFilter::GridOption::ClientDate;
    report::Data r = run(reports::foturnbrok_expiryQuery(f));
    EXPECT_EQ(r.fields.join(",").toUpper(),
              "KEY1,KEY2,KEY3,FUT_BUYTURN,FUT_SALETURN,FUT_TURN,OPT_BUYTURN,OPT_SALETURN,OPT_TURN,BROK,FUT_LOT,OPT_LOT");
    ASSERT_EQ(r.rows.size(), 2) << "two instrument types on one date";
    EXPECT_EQ(cells(r, "KEY3"), (QStringList{"17-12-2026", "17-12-2026"}));
    // Grouping by expiry puts the future and the option, which expire on the same day, into one
    // row: brokerage 1 + 1 = 2, with 1000 of turnover on each side.
    f.gridOption = TurnoverFilter::GridOption::ExpiryDate;
    r = run(reports::foturnbrok_expiryQuery(f));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(cell(r, 0, "KEY1") + "|" + cell(r, 0, "BROK") + "|" + cell(r, 0, "FUT_TURN") + "|" + cell(r, 0, "OPT_TURN"),
              "31-12-2026|2|1000|1000");
    f.gridOption = TurnoverFilter::GridOption::ClientSymbol;
    EXPECT_EQ(cells(run(reports::foturnbrok_expiryQuery(f), "KEY3"), "KEY3"), (QStringList{"INFY", "NIFTY"}));
}

// Joins the custodian trades of a client with the charges posted to the ledger for it. The
// purchase gives 10 x 100 = 1000 and the sale 5 x 100 = 500, so 1500 over two trades; the charges
// are 20 + 3 = 23.
TEST_F(Turnover, CustodianGridSumsTradesAndPostedCharges) {
    client("A");
    client("OWN");
    Deal a;
    a.table = "FOCTRNMAST";
    deal(a);
    Deal s = a;
    s.qty = "-5";
    deal(s);
    // Copied from the first deal so that it lands in FOCTRNMAST too. The single row expected below
    // shows that OWN is left out.
    Deal own = a;
    own.client = "OWN";
    deal(own);
    // Names BRK as the brokerage account, so the credit posted to that party counts as brokerage;
    // etaxClient ties it to client A.
    sql("UPDATE " + t("PARA") + " SET BROKACCOUNT = 'BRK'");
    querytest::Entry brok;
    brok.party = "BRK";
    brok.credit = "20";
    brok.etaxClient = "A";
    entry(brok);
    querytest::Entry stt;
    stt.party = "A";
    stt.debit = "3";
    // This charge is posted to the client itself, and its bill number is the name of the column it
    // is expected in.
    stt.billNo = "FSTTZ";
    entry(stt);
    // Must run after both entries are stored, since it sets the type of rows already there: C for
    // the brokerage account, F for the client's charge.
    sql("UPDATE " + t("PARTYTRN") + " SET TRN_TYPE = CASE WHEN PARTY_CD = 'BRK' THEN 'C' ELSE 'F' END");
    TurnoverFilter f = filter();
    const report::Data r = run(reports::foturn_custQuery(f));
    EXPECT_EQ(r.fields.join(",").toUpper(),
              "TRADE_DATE,CLIENT,NAME,TRADES,TURNOVER,BUYTURN,SALETURN,BROK,TRXNTAX,FSTAMP,FSTTZ,GST,TOTALEXP");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(cell(r, 0, "TRADES") + "|" + cell(r, 0, "TURNOVER") + "|" + cell(r, 0, "BUYTURN") + "|" + cell(r, 0, "SALETURN") + "|" +
                  cell(r, 0, "BROK") + "|" + cell(r, 0, "FSTTZ") + "|" + cell(r, 0, "TOTALEXP"),
              "2|1500|1000|500|20|3|23");
}

// Stores three trades of one client and symbol and expects one row. The closing sale, 4 x 100 =
// 400, goes to SELLEXPTURN and stays out of the total of 1000.
TEST_F(Turnover, DateClientSymbolGridOfOneInstallation) {
    client("A");
    deal({});
    Deal cl;
    cl.status = "CL";
    cl.qty = "-4";
    deal(cl);
    Deal mod;
    // If this trade of status 12 counted, BUYTURN would be 2000.
    mod.status = "12";
    deal(mod);
    sql("UPDATE " + t("SLBTRNMAST") + " SET EXCHANGE = 'NFO'");
    // The bill has no exchange while the trades now have NFO, yet its branch and state code are
    // expected in the row, so a NULL exchange must not stop the match.
    sql("INSERT INTO " + t("FOBILL") + " (BDATE, BILLDATE, CLIENTID, BILLNO, EXCHANGE, BRCODE, DEALING_STATECD) "
                                      "VALUES (?, ?, 'A', 'B1', NULL, 'BR7', '27')",
        {regtest::kDate, regtest::kDate});
    TurnoverFilter f = filter();
    const report::Data r = run(reports::Get_Query(f));
    EXPECT_EQ(r.fields.join(",").toUpper(),
              "TRADE_DATE,CLIENTCODE,PAR_NAME,SYMBOL,SECURITYNAME,STATUS,EXCHANGE,BRCODE,DEALING_STATECD,BUYTURN,SELLTURN,TOTALTURN,"
              "BUYEXPTURN,SELLEXPTURN");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(cell(r, 0, "STATUS") + "|" + cell(r, 0, "BRCODE") + "|" + cell(r, 0, "DEALING_STATECD") + "|" + cell(r, 0, "BUYTURN") +
                  "|" + cell(r, 0, "TOTALTURN") + "|" + cell(r, 0, "SELLEXPTURN"),
              "NonAgri|BR7|27|1000|1000|400");
    // The only row belongs to branch BR7, so asking for HO leaves nothing.
    f.branch = "HO";
    EXPECT_TRUE(run(reports::Get_Query(f)).rows.isEmpty());
}

// Fixes the names and order of the columns with no trades stored, as a statement has its fields
// even without rows.
TEST_F(Turnover, ReportColumnsInOrder) {
    TurnoverFilter f = filter();
    EXPECT_EQ(columns(reports::showfoturnbrokQuery(f)),
              "FDATE,TDATE,TRADE_DATE,CLIENT,NAME,BRANCH,GRP,SUBBRANCH,TRADETYPE,FUT_BUYTURN,FUT_SALETURN,FUT_TURN,OPT_BUYTURN,"
              "OPT_SALETURN,OPT_TURN,BROK");
    // The grid has the report's columns in the same order, with the two lot columns added at the
    // end.
    EXPECT_EQ(columns(reports::foturnbrokQuery(f)),
              "FDATE,TDATE,TRADE_DATE,CLIENT,NAME,BRANCH,GRP,SUBBRANCH,TRADETYPE,FUT_BUYTURN,FUT_SALETURN,FUT_TURN,OPT_BUYTURN,"
              "OPT_SALETURN,OPT_TURN,BROK,FUT_LOT,OPT_LOT");
    // Consolidated swaps two columns: SUBBRANCH comes before GRP here and after it above. Code
    // that reads these by position would mix them up.
    f.consolidated = true;
    EXPECT_EQ(columns(reports::showfoturnbrokQuery(f)),
              "FDATE,TDATE,TRADE_DATE,CLIENT,NAME,BRANCH,SUBBRANCH,GRP,TRADETYPE,FUT_BUYTURN,FUT_SALETURN,FUT_TURN,OPT_BUYTURN,"
              "OPT_SALETURN,OPT_TURN,BROK");
}

}  // namespace
