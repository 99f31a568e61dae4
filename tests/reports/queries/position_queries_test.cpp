// The ledger, trade register, net position, exposure and capital-market bill statements read back
// from small fixtures, and every builder's statement count against the number of clients.
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/statement_count.h"
#include "queries_fixture.h"

namespace {

using namespace querytest;
using namespace reports;

// Adds whole-row comparison to the shared suite. Each test fills the tables through the inherited
// builders after SetUp has emptied them, then compares rows as text, so a mismatch shows the
// complete row.
class Positions : public QuerySuite {
protected:
    // "field field ..." of each row, one text per row: each value as the report reads it or, `raw`,
    // as the server gives it (a number's scale kept).
    static QStringList lines(const report::Data& d, const QStringList& fields, bool raw = false) {
        QStringList out;
        for (int i = 0; i < d.rows.size(); ++i) {
            QStringList parts;
            for (const QString& f : fields) {
                // The two readings differ on an absent field: cell() answers with a "<no field
                // ...>" text, while the raw branch indexes the row directly, so raw callers must
                // name fields the statement returns.
                if (!raw) {
                    parts << cell(d, i, f.toLatin1().constData());
                    continue;
                }
                const QVariant v = d.rows[i][d.indexOf(f)];
                parts << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            // A single space joins the values, so a value that holds a space, such as "***Opening
            // Balance", reads like two fields. The expected texts are written the same way.
            out << parts.join(' ');
        }
        return out;
    }
};

// Two November entries of A lie before the December period that ledger() asks for and make up its
// opening: 150 + 7 = 157 debit, shown as a Total of -157. B has no earlier entry, so under "All"
// it gets no opening row.
TEST_F(Positions, LedgerOpeningRowsFollowTheEntryClass) {
    client("A");
    client("B");
    entry({.party = "A", .date = QDate(2026, 11, 20), .debit = "150", .settNo = "F"});
    entry({.party = "A", .date = QDate(2026, 11, 21), .debit = "7", .settNo = "F", .narr = "Op. Balance"});
    entry({.party = "A", .credit = "40", .billNo = "BRV1"});
    entry({.party = "A", .debit = "5", .billNo = "JV9"});
    entry({.party = "B", .debit = "10", .billNo = "FDLY/B-1712", .settNo = nullptr});
    // A receipt with a cheque number shows that number in the BILLNO column, which is why the
    // expected rows hold 12345 and not BRV1.
    sql("UPDATE " + t("PARTYTRN") + " SET CHQNO = '12345' WHERE BILLNO = 'BRV1'");
    // The flag keeps JV9 out of the listed rows in the cases below, although its debit of 5 still
    // counts in a later opening balance.
    sql("UPDATE " + t("PARTYTRN") + " SET TRN_FLAG = 'X' WHERE BILLNO = 'JV9'");
    // The stored balance of B appears under the NFO class alone, as a credit of 20. The "All"
    // cases ignore it.
    sql("UPDATE " + t("PARTYMST") + " SET DSEOPBAL = 20 WHERE PAR_CODE = 'B'");
    sql("INSERT INTO " + t("REPORTMSGFO") + " (REPORTTYPE, REPORTFOOTER) VALUES ('Financial Ledger', 'E.&O.E.')");
    const QStringList fields = {"party_cd", "NARR", "BILLNO", "debit", "CREDIT", "Total"};
    struct Case {
        const char* entryClass;
        const char* opening;
        QStringList rows;
    } cases[] = {
        {"All", "Y",
         {"A ***Opening Balance <null> 157 0 -157", "A <null> 12345 0 40 40", "B <null> FDLY/B-1712 10 0 -10"}},
        {"All", "N", {"A <null> 12345 0 40 40", "B <null> FDLY/B-1712 10 0 -10"}},
        {"MTM", "Y", {"B <null> FDLY/B-1712 10 0 -10"}},
        // The exchange opening leaves the stored "Op." entry to the stored balance; every account has a row.
        {"NFO", "",
         {"A ***Opening Balance <null> 150 0 -150", "A <null> 12345 0 40 40", "B ***Opening Balance <null> 0 20 20",
          "B <null> FDLY/B-1712 10 0 -10"}},
    };
    // Sorting by party and narration puts the opening row ahead of the ordinary entries, because
    // PostgreSQL places nulls last in ascending order and those entries have no narration.
    for (const Case& c : cases) {
        const report::Data d = run(ledger(c.entryClass, c.opening), "party_cd, NARR");
        EXPECT_EQ(lines(d, fields), c.rows) << c.entryClass << c.opening;
        // The footer text is repeated on the rows themselves. An empty result would pass this
        // loop, so it relies on the row comparison above it.
        for (const QString& footer : cells(d, "ReportMsg")) EXPECT_EQ(footer, "E.&O.E.");
    }
    // A later period's opening counts the entry flagged X.
    const report::Data later = run(GetLedgerQuery("01-01-2027", "31-01-2027", {}, {}, {}, "A", "All", {}, {}, {}, false, true, "Y", false));
    // Nothing is dated in January, so the opening is the single row: debits of 150 + 7 + 5 less
    // the credit of 40 leave 122, negative because it is a debit.
    EXPECT_EQ(cells(later, "Total"), QStringList{"-122"});
}

// The accounts NSET, STMP and STAX are the codes SetUp writes into PARA, and etaxClient ties their
// entries to A. Changing one of those codes in SetUp breaks the charge columns here.
TEST_F(Positions, TradeRegisterValuesChargesAndMergedRows) {
    client("A");
    trade({.client = "A", .qty = "10", .brok = "5"});
    trade({.client = "A", .qty = "-10", .brok = "5"});
    entry({.party = "NSET", .settNo = "F", .brok = "4", .stax = "0.4", .etaxClient = "A"});
    entry({.party = "STMP", .settNo = "F", .brok = "2", .stax = "0.2", .etaxClient = "A"});
    entry({.party = "STAX", .settNo = "F", .brok = "20", .stax = "2", .etaxClient = "A"});
    entry({.party = "STAX", .settNo = "T", .brok = "100", .stax = "10", .etaxClient = "A"});  // an SLB bill's
    const QStringList fields = {"TRN_QTY", "NETPRICE", "pvalue", "svalue", "TBROK", "NSETAX", "STAMP", "Brok", "Stax_Brok"};
    // Brokerage raises a purchase and lowers a sale: 10 x 100 + 5 = 1005 and 10 x 100 - 5 = 995.
    // Brok is the STAX entry less the other two accounts, 20 - 4 - 2 = 14, and its tax is 2 - 0.4
    // - 0.2 = 1.4. These charges belong to the client, so both rows repeat them.
    EXPECT_EQ(lines(run(registerQuery("SLBTRNMAST", "N"), "TRN_QTY DESC"), fields),
              (QStringList{"10 100 1005 0 5 4 2 14 1.4", "-10 100 0 995 5 4 2 14 1.4"}));
    // On the "Y" basis the values are quantity times price, 1000 on either side, and the charge
    // columns come out as zero even though the ledger entries are still there.
    EXPECT_EQ(lines(run(registerQuery("SLBTRNMAST", "Y"), "TRN_QTY DESC"), fields),
              (QStringList{"10 100 1000 0 0 0 0 0 0", "-10 100 0 1000 0 0 0 0 0"}));

    // The trades go but the ledger entries stay, so the merged row below still carries a Brok of
    // 14. Merging nets the quantity, 5 - 2 = 3, while purchases of 500 and sales of 200 stay
    // apart.
    sql("DELETE FROM " + t("SLBTRNMAST"));
    trade({.client = "A", .qty = "5"});
    trade({.client = "A", .qty = "-2"});
    EXPECT_EQ(lines(run(registerQuery("SLBTRNMAST", "N", "Y")), {"TRN_QTY", "pvalue", "svalue", "Brok"}),
              QStringList{"3 500 200 14"});

    // The option type and strike of the trade confirmation window, empty from other callers.
    trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "1", .price = "5"});
    trade({.client = "A", .type = "OPTSTK", .option = "PE", .strike = "90", .qty = "1", .price = "5"});
    // Both confirmation filters are the last arguments of the builder, so the long list before
    // them stays fixed and the cases change just the option type and the strike.
    const auto confirmation = [](const QString& option, const QString& strike) {
        return GetTradeRegisterQuery("SLBTRNMAST", kDay, kDay, "OPTSTK", {}, {}, {}, true, true, {}, {}, false, false, {}, {}, {},
                                     false, false, false, false, "clnt", "clnt", "N", "Y", "N", "N", "NFO", "N", {}, "N", option,
                                     strike);
    };
    // With both filters empty the two option trades appear. The futures trades left from the
    // merging step must not, as the call asks for OPTSTK.
    EXPECT_EQ(cells(run(confirmation({}, {}), "OptionType"), "OptionType"), (QStringList{"CE", "PE"}));
    EXPECT_EQ(cells(run(confirmation("PE", {})), "OptionType"), QStringList{"PE"});
    EXPECT_EQ(cells(run(confirmation({}, "100")), "OptionType"), QStringList{"CE"});
}

// A buys in two trades and B sells the same total, so each figure can be checked from both sides
// of the market against one closing price of 110.
TEST_F(Positions, NetPositionFiguresOnBothBases) {
    client("A");
    client("B");
    trade({.client = "A", .qty = "4", .brok = "8"});
    trade({.client = "A", .qty = "6", .brok = "12"});
    trade({.client = "B", .qty = "-10", .brok = "20"});
    trade({.client = "A", .qty = "99", .date = QDate(2026, 12, 18)});          // after the as-on date
    trade({.client = "A", .expiry = QDate(2026, 12, 16), .qty = "99"});        // expired
    // The code must equal the FOCMID that SetUp stores in PARA, since that match is what keeps
    // this trade out of the expected rows.
    client("OWN");
    trade({.client = "OWN", .qty = "5", .brok = "1"});                          // the own clearing member's
    // The contract name is instrument type plus symbol, the same text trade() stores as
    // SECURITYNAME. A different spelling would leave the positions without a closing rate.
    price("FUTSTKINFY", "110");
    const QStringList fields = {"CODE", "FO", "net_qty", "pur_value", "sale_value", "net_value", "avgrate", "mtm", "brok"};
    // For A the purchase value is 1000 + 20 brokerage = 1020, the average 102, and mtm 10 x 110 -
    // 1020 = 80. For B the sale value is 1000 - 20 = 980, the average 98, and mtm 980 - 1100 =
    // -120.
    EXPECT_EQ(lines(run(netPosition(), "CODE"), fields),
              (QStringList{"A FUTURE 10 1020 0 -1020 102 80 20", "B FUTURE -10 0 980 980 98 -120 20"}));
    // At the market rate brokerage drops out of values, averages and its own column, so the same
    // trades give averages of 100 and an mtm of plus and minus 100.
    EXPECT_EQ(lines(run(netPosition("SLBTRNMAST", true), "CODE"), fields),
              (QStringList{"A FUTURE 10 1000 0 -1000 100 100 0", "B FUTURE -10 0 1000 1000 100 -100 0"}));
    // Summarized by branch: one row per contract, under the branch.
    EXPECT_EQ(lines(run(netPosition("SLBTRNMAST", false, {}, true, "N", "Y", "B1")), {"CODE", "NAME", "net_qty", "finbal"}),
              QStringList{"B1 <null> 0 0"});
}

// The two trades differ just in status, and the expected turnover is that of one of them, so a BF
// trade must not add to it. The balance is 30 + 5 = 35 debit, and the 1000 dated a day later stays
// out.
TEST_F(Positions, NetPositionTurnoverBasesAndBalanceAsOnTheDate) {
    client("A");
    trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "10", .price = "5"});
    trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "10", .price = "5", .status = "BF"});
    entry({.party = "A", .debit = "30"});
    entry({.party = "A", .date = QDate(2026, 12, 18), .debit = "1000"});
    entry({.party = "A", .debit = "5", .scripCd = "F&OMAR"});
    sql("UPDATE " + t("PARTYMST") + " SET FONSETAX = 'Y', FOBROKFLAG = 'P'");
    const struct {
        const char* basis;
        const char* turnover;
    } cases[] = {{"SP", "1050"}, {"P", "50"}, {"S", "1000"}};
    // One option trade of 10 at 5 with strike 100 tells the bases apart: SP takes (100 + 5) x 10 =
    // 1050, P takes 5 x 10 = 50 and S takes 100 x 10 = 1000.
    for (const auto& c : cases) {
        const report::Data d = run(netPosition("SLBTRNMAST", false, {}, true, "N", "N", {}, c.basis));
        // turnper is expected at minus half the turnover, -525 for 1050, where SetUp stores 0.5 as
        // FONSETAX. The expected text goes through the same decimal conversion as cell(), so both
        // sides are formatted alike.
        EXPECT_EQ(lines(d, {"FO", "turnover", "turnper", "finbal", "finbalreq"}),
                  QStringList{QString("OPTION %1 %2 -35 Y").arg(c.turnover, db::decimalToText(db::decimalFromText(c.turnover) * -0.5))})
            << c.basis;
    }
    // An unknown basis is refused while the statement is being built. The call is not passed to
    // run(), so the exception cannot come from the server.
    EXPECT_THROW(netPosition("SLBTRNMAST", false, {}, false, "N", "N", {}, "X"), std::invalid_argument);
}

// The sums come as the server gives numeric sums of the columns: a value's scale is its columns'
// (quantity 0, price and brokerage 4, strike 2), and a sum of missing values only is 0 without one.
TEST_F(Positions, NetPositionSumsKeepTheScalesOfTheirColumns) {
    client("A");
    client("B");
    trade({.client = "A", .qty = "10", .price = "100", .brok = nullptr});
    // The negative price tells signed sums from absolute ones: sale_value is 4 x 110.5 = 442,
    // net_value is -(1000 + 442) = -1442, and turnover is 1000 - 442 = 558.
    trade({.client = "A", .qty = "-4", .price = "-110.5", .brok = nullptr});
    trade({.client = "B", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "2", .price = "5", .brok = "1"});
    // A trade of quantity zero still carries brokerage: its -0.25 shows as 0.2500 in brok, where
    // the sign is dropped, and as 0.2500 in net_value, where the amount is negated.
    trade({.client = "B", .type = "OPTSTK", .option = "CE", .qty = "0", .price = "3", .brok = "-0.25"});
    const QStringList fields = {"CODE", "strikeprice", "purqty", "pur_value", "saleqty", "sale_value", "net_qty", "net_value", "brok",
                                "turnover"};
    const struct {
        const char* table;
        const char* basis;
        QStringList rows;
    } cases[] = {
        {"SLBTRNMAST", "SP",
         {"A <null> 10 1000.0000 4 442.0000 6 -1442.0000 0 558.0000", "B 100.00 2 11.0000 0 0 2 -11.0000 1.0000 210.0000",
          "B <null> 0 0 0 0 0 0.2500 0.2500 0.0000"}},
        {"SLBTRNMAST", "S",
         {"A <null> 10 1000.0000 4 442.0000 6 -1442.0000 0 0", "B 100.00 2 11.0000 0 0 2 -11.0000 1.0000 200.00",
          "B <null> 0 0 0 0 0 0.2500 0.2500 0"}},
        {"FOCTRNMAST", "P",
         {"A <null> 10 1000.0000 4 442.0000 6 -1442.0000 0 558.0000", "B 100.00 2 11.0000 0 0 2 -11.0000 1.0000 10.0000",
          "B <null> 0 0 0 0 0 0.2500 0.2500 0.0000"}},
    };
    // The same trades are copied into the second table, so a case on FOCTRNMAST can expect the
    // figures that SLBTRNMAST gives.
    sql("INSERT INTO " + t("FOCTRNMAST") + " (CLIENTCODE, TRADE_DATE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, "
                                          "SECURITYNAME, TRN_QTY, TRADEPRICE, NETPRICE, TRADESTATUS, TRN_BROK, EXCHANGE) "
                                          "SELECT CLIENTCODE, TRADE_DATE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, "
                                          "SECURITYNAME, TRN_QTY, TRADEPRICE, NETPRICE, TRADESTATUS, TRN_BROK, EXCHANGE FROM " +
        t("SLBTRNMAST"));
    // The raw reading is essential here, because cell() would trim 1000.0000 and 0.0000 and hide a
    // change of scale. NULLS LAST fixes the place of the row without a strike.
    for (const auto& c : cases)
        EXPECT_EQ(lines(run(netPosition(c.table, false, {}, false, "N", "N", {}, c.basis), "CODE, strikeprice NULLS LAST"), fields, true),
                  c.rows)
            << c.table << c.basis;
    // FOCTRNMAST is not among the tables SetUp empties, so the rows are removed here to keep them
    // from later tests.
    sql("DELETE FROM " + t("FOCTRNMAST"));
}

// One client's position is built from trades with odd signs, a zero quantity and a padded symbol,
// so a trade dropped or added twice changes at least one figure.
TEST_F(Positions, NetPositionAddsUpEveryTradeOnceAtItsClosingPrice) {
    client("A");
    client("B");
    sql("UPDATE " + t("PARTYMST") + " SET FOSTAX = 'Y' WHERE PAR_CODE = 'A'");
    trade({.client = "A", .qty = "10", .price = "100", .brok = "5"});
    trade({.client = "A", .qty = "-4", .price = "110", .brok = "-1"});
    trade({.client = "A", .qty = "0", .price = "100", .brok = "2"});
    // The symbol has a trailing space and must still fall into the INFY position. The contract is
    // given outright because joining type and symbol would carry the space into the name and miss
    // the price.
    trade({.client = "A", .symbol = "INFY ", .qty = "5", .price = "100", .brok = "1", .contract = "FUTSTKINFY"});
    trade({.client = "A", .qty = "7", .exchange = "BFO"});
    trade({.client = "B", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "2", .price = "5"});
    trade({.client = "B", .symbol = "TCS", .qty = "3", .exchange = "BFO"});
    trade({.client = "B", .symbol = "TCS", .qty = "-3", .exchange = "BFO"});
    price("FUTSTKINFY", "120");
    price("FUTSTKINFY", "125", nullptr, "XX");  // a future takes the highest of its prices
    price("OPTSTKINFY", "7", "100", "CE");
    price("OPTSTKINFY", "9", "100", "PE");
    // price() has no argument for the exchange, so the null is written afterwards. The highest
    // price, 125, is still expected for the future.
    sql("UPDATE " + t("FODAILYPRICE") + " SET EXCHANGE = NULL WHERE CLOSPRICE = 120");
    const auto position = [](bool openOnly, bool zeroOnly, const QString& exchange) {
        return GetNetPositionQuery("SLBTRNMAST", kDay, kDay, {}, {}, {}, {}, {}, {}, {}, true, false, {}, {}, openOnly, zeroOnly,
                                   false, {}, {}, {}, "1", "SP", false, false, {}, "N", "N", kDay, {}, "N", exchange, "N", "Y", "N");
    };
    const QStringList fields = {"CODE",      "symbol",    "close_rate", "purqty", "pur_value", "saleqty", "sale_value",
                                "net_qty",   "net_value", "mtm",        "brok",   "stax",      "turnover"};
    // For the first row, purchases are 1000 + 5 + 500 + 1 = 1506 and sales 440 + 1 = 441. The
    // zero-quantity trade adds its 2 to the net value alone: 441 - 1506 - 2 = -1067, and mtm is 11
    // x 125 - 1067 = 308. Brokerage sums absolute amounts to 9, while the tax is 10 percent of the
    // signed sum 7, so 0.7.
    const QString a = "A INFY 125 15 1506 4 441 11 -1067 308 9 0.7 1940", aUnpriced = "A INFY 0 7 700 0 0 7 -700 -700 0 0 700",
                  option = "B INFY 7 2 10 0 0 2 -10 4 0 0 210", tcs = "B TCS 0 3 300 3 300 0 0 0 0 0 600";
    // Trades stored without an exchange count as NFO. Asking for BFO with open positions drops
    // TCS, which nets to zero, and the opposite flag keeps just that one. Under "All", A's INFY
    // positions on the two exchanges remain separate rows.
    const struct {
        bool openOnly, zeroOnly;
        const char* exchange;
        QStringList rows;
    } cases[] = {
        {false, false, "NFO", {a, option}},
        {true, false, "BFO", {aUnpriced}},
        {false, true, "BFO", {tcs}},
        {false, false, "All", {aUnpriced, a, option, tcs}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(run(position(c.openOnly, c.zeroOnly, c.exchange), "CODE, symbol, close_rate"), fields), c.rows)
            << c.openOnly << c.zeroOnly << c.exchange;
}

// Exposure is valued at the closing price 5 of the matching option type, not at the traded 7 or
// the 6 of the PE: 10 x (100 + 5) = 1050 on basis SP and 10 x 5 = 50 on P.
TEST_F(Positions, ExposureOfShortAndLongPositions) {
    client("A");
    client("B");
    client("D", "YYYYYYNYYY");  // no portfolio
    trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "-10", .price = "7"});
    trade({.client = "B", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "10", .price = "7"});
    trade({.client = "D", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "10", .price = "7"});
    trade({.client = "B", .qty = "5"});
    trade({.client = "B", .qty = "-5"});  // nets to zero: no row
    price("OPTSTKINFY", "5", "100", "CE");
    price("OPTSTKINFY", "6", "100", "PE");
    struct Case {
        const char* company;
        const char* basis;
        QStringList rows;
    } cases[] = {
        {"Velmora Test Broker", "SP", {"A -10 5 1050", "B 10 5 1050"}},
        {"Velmora Test Broker", "P", {"A -10 5 50", "B 10 5 50"}},
        {"ORLE Securities", "SP", {"A -10 5 1050", "B 10 5 50"}},
    };
    for (const Case& c : cases) {
        // The last case shows that the result depends on the session's company name: there a long
        // option counts at its premium, 50, while the short one keeps 1050. SetUp puts the name
        // back before the next test.
        common::session().CompanyName = c.company;
        EXPECT_EQ(lines(run(exposure(c.basis)), {"CODE", "SUM(TRN_QTY)", "CLOSE_RATE", "Exposure"}), c.rows) << c.company << c.basis;
    }
}

TEST_F(Positions, CashBillSumsPurchasesAndSalesOfAScripAtOneRate) {
    client("A");
    sql("INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_NAME) VALUES ('S1', 'Scrip One')");
    sql("INSERT INTO " + t("DELV100") + " (SETTNO, CLIENTCD, BILLNO, BALANCE) VALUES ('262401', 'A', 'DLV/1', -500)");
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES ('262401', ?)", {kDate});
    // One rate is bound as both market and net rate, so the values expected below are plain
    // quantity times rate.
    const auto trn = [](const char* qty, const char* mkt, const char* type) {
        sql("INSERT INTO " + t("TRNMAST") + " (TRN_DATE, TRN_CLIENTCD, TRN_SCRIP, TRN_DELVSETTNO, TRN_QTY, TRN_MKTRATE, "
                                            "TRN_NETRATE, TRN_BROKTYPE) VALUES (?, 'A', 'S1', '262401', ?::numeric, ?::numeric, ?::numeric, ?)",
            {kDate, qty, mkt, mkt, type});
    };
    trn("10", "50", "DL");
    trn("5", "50", "DL");
    trn("-4", "52", "JB");
    trn("3", "0", "DL");  // no market rate: never listed
    const QStringList fields = {"PURQTY", "PURVALUE", "SALEQTY", "salevalue", "flag", "balance", "billno"};
    // Purchases of one type add up, 10 + 5 = 15 for 750, and the sale of type JB forms its own
    // row, 4 x 52 = 208. The balance and bill number of the settlement appear on both rows.
    EXPECT_EQ(lines(run(GetCashCombinedBillQuery("262401", {}, {}, {}, "A", "A", {}, {}, true, {}, {}), "flag"), fields),
              (QStringList{"15 750 0 0 D -500 DLV/1", "0 0 4 208 J -500 DLV/1"}));
    // Selected by dates and type D, the two purchases come as rows of their own, 10 and 5, and the
    // trade without a market rate is missing here too.
    EXPECT_EQ(cells(run(GetCashCombinedBillQuery({}, {}, {}, {}, {}, {}, {}, "D", false, kDay, kDay), "PURQTY DESC"), "PURQTY"),
              (QStringList{"10", "5"}));
    EXPECT_TRUE(run(GetCashCombinedBillQuery({}, {}, {}, {}, {}, {}, {}, {}, false, "18-12-2026", "31-12-2026")).rows.isEmpty());
}

// Guards against a builder that queries once per client: such a builder would run more statements
// for thirty clients than for three.
TEST_F(Positions, EachBuilderRunsAsManyStatementsForThirtyClientsAsForThree) {
    const QString nfo = "NFO";
    // The lambdas capture nfo by reference and run later, so it has to be declared before them and
    // live as long as the array.
    const std::function<SqlStatement()> builders[] = {
        [&] { return GetBillQuery("FDLY", kDay, kDay, {}, {}, {}, {}, nfo, {}); },
        [&] { return GetCombinedBillQuery("ALL", kDay, kDay, {}, {}, {}, {}, nfo, {}); },
        [&] { return GetLedgerBillQuery({}, kDay, kDay, {}, {}, {}, {}, nfo, {}); },
        [&] { return GetSlbBillQuery("DAILY", kDay, {}, {}, {}, "SLBTRNMAST"); },
        [&] { return GetOptionExpiryBillQuery(kDay, {}, {}, {}); },
        [&] { return GetCashCombinedBillQuery({}, {}, {}, {}, {}, {}, {}, {}, true, kDay, kDay); },
        [&] { return GetBillSummaryQuery(kDay, kDay, {}, {}, {}, {}, nfo, "Y", "1"); },
        [&] { return GetBillSummaryQueryDateWise(kDay, kDay, {}, {}, {}, {}, nfo, "Y", "Y"); },
        [&] { return ledger("NFO"); },
        [&] { return registerQuery("SLBTRNMAST"); },
        [&] { return netPosition("SLBTRNMAST", false, kDay, true, "Y"); },
        [&] { return exposure(); },
    };
    QList<qint64> counts[2];
    for (const int clients : {3, 30}) {
        // The framework runs SetUp once before the test. Calling it again empties the tables
        // between the two fills, so the second round has exactly thirty clients.
        SetUp();
        for (int i = 0; i < clients; ++i) {
            // The byte array has to stay alive for the whole iteration, because the row structs
            // below keep plain pointers into it. Codes are padded to two digits, C00 to C29.
            const QByteArray code = QString("C%1").arg(i, 2, 10, QChar('0')).toLatin1();
            client(code);
            trade({.client = code.constData()});
            bill({.client = code.constData()});
            entry({.party = code.constData(), .debit = "10", .billNo = "NFO/1"});
        }
        for (const auto& build : builders) {
            // The counter is read before build(), so statements a builder runs while composing its
            // SQL are counted together with the final query.
            const qint64 before = db::statementsRun();
            run(build());
            counts[clients == 30] << db::statementsRun() - before;
        }
    }
    // Both lists follow the order of the builders array, so the position of a difference names the
    // builder.
    EXPECT_EQ(counts[0], counts[1]);
}

}  // namespace
