// The expiry posting: closing rows per client, contract and side with their legs, what it leaves of
// other runs, and the options operations of an expiry date.

#include "acpost_fixture.h"
#include "common/exchange_params.h"
#include "posting/bills/expiry_posting.h"

using namespace acposttest;

namespace {

// Runs the expiry posting against a small set of settlements and scrips and reads back what it
// wrote, in the trade table through closing() and in the depository ledger through legs(). Both
// readers filter on ROWSOURCE 'EXPBILL', the mark that separates this run's rows from those of
// other postings.
class ExpiryPostingTest : public AcPostSuite {
protected:
    // Each lookup gets a decoy beside the right answer: S26001 covers the same day as SR2601 but
    // lacks the SR prefix, and 500210 has the same symbol as 500209 but the series BE. A posting
    // that dropped either condition could pick the wrong row.
    void SetUp() override {
        AcPostSuite::SetUp();
        sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES ('SR2601', ?, ?), ('S26001', ?, ?)",
            {kDay, kDay, kDay, kDay});
        sql("INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_SYMBOL, SH_SERIES) VALUES ('500209', 'INFY', 'EQ'), ('500210', 'INFY', 'BE')");
    }
    // The sign of the quantity gives the side: positive is a purchase, negative a sale. Fields not
    // set here keep the defaults of Trade.
    static Trade slb(const QString& client, const QString& qty, const QDate& day = kDay) {
        Trade x;
        x.exchange = "SLB";
        x.client = client;
        x.qty = qty;
        x.day = day;
        return x;
    }
    // client|quantity|exchange|settlement|scrip of the run's closing rows.
    static QStringList closing() {
        return rows("SELECT CLIENTCODE, TRN_QTY, EXCHANGE, SLBSETTNO, SCRIP, TRADESTATUS, OPTIONTYPE FROM " + t("SLBTRNMAST") +
                    " WHERE ROWSOURCE = 'EXPBILL' ORDER BY CLIENTCODE, TRN_QTY");
    }
    // client|debit|credit|settlement|scrip|kind|depository code of the run's legs.
    static QStringList legs() {
        return rows("SELECT CLIENTCD, DEBIT, CREDIT, SETTNO, SCRIPCD, TRXTYPE, DPCODE FROM " + t("DEMATLGR") +
                    " WHERE ROWSOURCE = 'EXPBILL' ORDER BY CLIENTCD, DEBIT, CREDIT");
    }
};

// Sides aren't netted: C1's +100 and -40 become closing rows of -100 and +40, not one row of -60.
// The leg follows the closing row, a closing sale of 100 giving a debit of 100 and a closing
// purchase of 40 a credit of 40. The purchase dated five days earlier counts too, since trades are
// chosen by expiry and not by trade date.
TEST_F(ExpiryPostingTest, ClosesPurchasesAndSalesApartWithTheirLegs) {
    trade(slb("C1", "100", kDay.addDays(-5)));
    trade(slb("C1", "-40"));
    trade(slb("C2", "30"));
    trade(slb("C2", "-30"));  // cancels out, still closed on both sides
    trade(slb("CMSLB", "-10"));  // the exchange's clearing member: the pool
    Trade other = slb("C3", "70");
    other.exchange = "NFO";  // another exchange
    trade(other);
    posting::postExpiry(kDay, "SLB", false);
    EXPECT_EQ(closing(), (QStringList{"C1|-100|SLB|SR2601|500209|CL|FX", "C1|40|SLB|SR2601|500209|CL|FX",
                                      "C2|-30|SLB|SR2601|500209|CL|FX", "C2|30|SLB|SR2601|500209|CL|FX",
                                      "CMSLB|10|SLB|SR2601|500209|CL|FX"}));
    // The clearing member's leg has the kind P where the clients' legs have C.
    EXPECT_EQ(legs(), (QStringList{"C1|0|40|SR2601|500209|C|120345", "C1|100|0|SR2601|500209|C|120345",
                                   "C2|0|30|SR2601|500209|C|120345", "C2|30|0|SR2601|500209|C|120345",
                                   "CMSLB|0|10|SR2601|500209|P|120345"}));
    // Each leg carries its closing row's serial; a second run writes the same rows again.
    EXPECT_EQ(count("DEMATLGR", "CONTROLNO IN (SELECT TRN_SLNO FROM " + t("SLBTRNMAST") + ")"), 5);
    // Comparing both lists after a second run shows that the posting replaces its rows: neither
    // the old rows nor the closing trades it wrote itself are closed again.
    const QStringList first = closing(), firstLegs = legs();
    posting::postExpiry(kDay, "SLB", false);
    EXPECT_EQ(closing(), first);
    EXPECT_EQ(legs(), firstLegs);
}

// A run that can close nothing must refuse with a text rather than end silently. Trades that
// expire but lack a settlement or scrip get a different message from a day on which nothing
// expires.
TEST_F(ExpiryPostingTest, NoEquityScripOrReturnSettlementGivesNoRowAndSaysSo) {
    const QString unclosed = "No closing rows for 16-12-2026 (SLB): its expiring trades have no settlement beginning \"SR\" that starts "
                             "that day or no \"EQ\" scrip of their symbol. Nothing was posted.";
    struct Case {
        const char* name;
        const char* change;
        QString text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"no EQ scrip", "UPDATE {o}.SHAREMST SET SH_SERIES = 'BE'", unclosed},
             {"no SR settlement", "UPDATE {o}.SETTFILE SET SETTNO = 'S26002' WHERE SETTNO = 'SR2601'", unclosed},
             {"SR settlement starting later", "UPDATE {o}.SETTFILE SET PERIODFROM = PERIODFROM + 1", unclosed},
             {"no trade expiring that day", "UPDATE {o}.SLBTRNMAST SET EXPIRYDATE = EXPIRYDATE + 1",
              "No trades of SLB expire on 16-12-2026: nothing was posted."}}) {
        // The changes alter master data for the whole table, so the fixture is rebuilt before each
        // case; otherwise the BE series of the first case would also cause the refusal in the
        // later ones.
        SetUp();
        trade(slb("C1", "100"));
        sql(QString::fromLatin1(c.change).replace("{o}", owner()));
        EXPECT_EQ(refusal([] { posting::postExpiry(kDay, "SLB", false); }), c.text) << c.name;
        EXPECT_TRUE(closing().isEmpty()) << c.name;
        EXPECT_TRUE(legs().isEmpty()) << c.name;
    }
}

// The delete has to match row source, exchange and day together. The rows added here share the day
// and differ in source or exchange, so dropping either condition would remove one of them.
TEST_F(ExpiryPostingTest, DeleteOnlyRemovesOnlyItsOwnRowsOfTheExchangeAndDay) {
    trade(slb("C1", "100"));
    posting::postExpiry(kDay, "SLB", false);
    // The bill posting's closing row and legs, and another exchange's expiry posting.
    sql("INSERT INTO " + t("SLBTRNMAST") + " (TRADE_DATE, CLIENTCODE, TRN_QTY, TRADESTATUS, EXCHANGE, ROWSOURCE) "
                                          "VALUES (?, 'C1', -100, 'CL', 'SLB', 'PCF')",
        {kDay});
    sql("INSERT INTO " + t("DEMATLGR") + " (DDATE, CLIENTCD, SETTNO, DEBIT, CREDIT, ROWSOURCE, CONTROLNO) "
                                        "VALUES (?, 'C1', 'SR2601', 100, 0, 'POSTING', 1)",
        {kDay});
    Trade bslb = slb("C9", "25");
    bslb.exchange = "BSLB";
    trade(bslb);
    posting::postExpiry(kDay, "BSLB", false);
    posting::postExpiry(kDay, "SLB", true);
    EXPECT_EQ(closing(), QStringList{"C9|-25|BSLB|SR2601|500209|CL|FX"});
    EXPECT_EQ(legs(), QStringList{"C9|25|0|SR2601|500209|C|120345"});
    EXPECT_EQ(count("SLBTRNMAST", "ROWSOURCE = 'PCF'"), 1);
    EXPECT_EQ(count("DEMATLGR", "ROWSOURCE = 'POSTING'"), 1);
}

TEST_F(ExpiryPostingTest, ALockedDateChangesNothing) {
    trade(slb("C1", "100"));
    posting::postExpiry(kDay, "SLB", false);
    // The lock date equals the posting day, so the locked date itself is closed, for posting and
    // for deleting alike.
    sql("UPDATE " + t("PARA_FIXES") + " SET FODATELOCKNEW = ? WHERE EXCHANGE = 'SLB'", {kDay});
    for (bool deleteOnly : {false, true})
        EXPECT_EQ(refusal([&] { posting::postExpiry(kDay, "SLB", deleteOnly); }), common::kDateLockedText);
    EXPECT_EQ(closing().size(), 1);
    EXPECT_EQ(legs().size(), 1);
}

class ExasTest : public AcPostSuite {};

// The intrinsic value is close less strike for a call and strike less close for a put, never below
// zero. At a close of 112, the 100 call gives 12, the 120 put 8 and the 100 put 0. The second
// price, 999 under exchange letter B, must not be used for NFO.
TEST_F(ExasTest, PcfClosesOptionPositionsAtTheirIntrinsicValue) {
    sql("INSERT INTO " + t("FOSYMBOLCLOSPRICE") + " (SYMBOL, WDATE, CLOSPRICE, EXCHANGE) VALUES ('INFY', ?, 112, 'N'), "
                                                 "('INFY', ?, 999, 'B')",
        {kDay, kDay});
    struct Pos {
        const char* client;
        const char* optionType;
        const char* strike;
        const char* qty;
        const char* symbol;
    };
    for (const Pos& p : std::initializer_list<Pos>{{"C1", "CE", "100", "50", "INFY"},   // long call in the money
                                                   {"C2", "PE", "100", "-50", "INFY"},  // short put out of the money
                                                   {"C3", "CE", "112", "20", "INFY"},   // at the money
                                                   {"C4", "PE", "120", "10", "INFY"},
                                                   {"C5", "CE", "100", "0", "INFY"},    // closed already
                                                   {"C6", "CE", "100", "5", "TCS"}}) {  // no closing price
        Trade x;
        x.client = p.client;
        x.type = "OPTSTK";
        x.optionType = p.optionType;
        x.strike = p.strike;
        x.qty = p.qty;
        x.symbol = p.symbol;
        x.contract = QStringLiteral("OPTSTK%1%2").arg(p.symbol, p.strike);
        // The positions are dated before the expiry day, so the query on TRADE_DATE below finds
        // the closing rows alone.
        x.day = kDay.addDays(-3);
        trade(x);
    }
    // The result lists positions that could not be closed for want of a price. C5 nets to zero, so
    // it gets no row and isn't reported.
    EXPECT_EQ(posting::exas::PCF(kDay, "NFO"), QStringList{"C6 TCS 100.00 CE"});
    EXPECT_EQ(rows("SELECT CLIENTCODE, TRADESTATUS, TRN_QTY, TRADEPRICE, NETPRICE, EXCHANGE, BOOKTYPE, MKT_TYPE FROM " + t("SLBTRNMAST") +
                   " WHERE TRADE_DATE = ? ORDER BY CLIENTCODE",
                   {kDay}),
              (QStringList{"C1|AS|-50|12.0000|12.0000|NFO|SQ|03", "C2|EX|50|0.0000|0.0000|NFO|SQ|03",
                           "C3|AS|-20|0.0000|0.0000|NFO|SQ|03", "C4|AS|-10|8.0000|8.0000|NFO|SQ|03"}));
    // A second run finds the positions closed.
    EXPECT_EQ(posting::exas::PCF(kDay, "NFO"), QStringList{"C6 TCS 100.00 CE"});
    // Each closing row brings its position to zero, so the second run adds nothing; C6 is still
    // open and is reported again.
    EXPECT_EQ(count("SLBTRNMAST", "TRADE_DATE = ?", {kDay}), 4);
}

// The rate is stored under ZZZZZZ, yet it reaches C1, who has no row of his own. A quantity of 150
// at a lot size of 50 is 3 lots, and 3 x 20 = 60. The CL row has the same quantity but must keep
// its brokerage empty.
TEST_F(ExasTest, LotBrokerageOnExerciseAndAssignmentRows) {
    sql("INSERT INTO " + t("FIXBROKMAST") + " (CLIENTCD, BROKTYPE, FIXAMT, DATEFR, DATETO) VALUES ('ZZZZZZ', 'LOT', 20, ?, ?)",
        {kDay, kDay});
    contract("OPTSTKINFY100", 50);
    Trade x;
    x.type = "OPTSTK";
    x.contract = "OPTSTKINFY100";
    x.status = "EX";
    x.qty = "150";
    trade(x);
    x.status = "CL";
    trade(x);
    posting::exas::brokcal("C1", kDay, "NFO");
    EXPECT_EQ(rows("SELECT TRADESTATUS, coalesce(TRN_BROK::text, '') FROM " + t("SLBTRNMAST") + " ORDER BY TRADESTATUS"),
              (QStringList{"CL|", "EX|60.0000"}));
}

// A negative net amount debits the client and a positive one credits him, with a counter entry in
// OPTIDX that names the client in ETAX_CLIENT. The clearing member's own entry goes to BANKNFO
// instead of CM01.
TEST_F(ExasTest, PostingWritesClientAndCounterEntriesOnceForTheExchange) {
    for (const char* c : {"C1", "C2", "C3", "CM01"}) party(c);
    struct Bill {
        const char* client;
        const char* net;
        const char* stax;
        const char* exchange;
    };
    // The counter entry is the net amount plus the levies, without BROK and STAX_BROK. For C1 and
    // C2 the levies are 10 + 20 + 10 + 10 + 5 + 5 = 60, so -1000 gives a credit of 940 and 1000 a
    // debit of 1060; CM01 has no STAX and gives 200 + 50 = 250. C3's net of zero leaves no client
    // entry and a counter entry of zero, despite its levies.
    for (const Bill& b : std::initializer_list<Bill>{{"C1", "-1000", "10", "NFO"},
                                                     {"C2", "1000", "10", "NFO"},
                                                     {"C3", "0", "5", "NFO"},
                                                     {"CM01", "200", "0", "NFO"},
                                                     {"C1", "500", "0", "BFO"}})
        sql("INSERT INTO " + t("FOBILL") + " (BDATE, BILLDATE, CLIENTID, BILLNO, EXCHANGE, NETAMT, STAX, NSETAX, STTAMT, STAMP, TAX1, "
                                          "TAX2, BROK, STAX_BROK) VALUES (?, ?, ?, 'OPTEXAS/' || ?, ?, ?::numeric, ?::numeric, 20, 10, 10, "
                                          "5, 5, 7, 1)",
            {kDay, kDay.addDays(1), b.client, b.client, b.exchange, b.net, b.stax});
    // Two runs must leave one set of entries, so the second has to replace the first. C1's BFO
    // bill of 500 stays out of both.
    for (int run = 0; run < 2; ++run) posting::exas::posting(kDay, "NFO");
    EXPECT_EQ(rows("SELECT PARTY_CD, DEBIT, CREDIT, coalesce(SCRIPCD, ''), coalesce(ETAX_CLIENT, ''), BILLNO, SETTNO, SEGMENT FROM " +
                   t("PARTYTRN") + " ORDER BY PARTY_CD, ETAX_CLIENT"),
              (QStringList{"BANKNFO|0.00|200.00|OPTEXA||OPTEXAS/CM01-1612|F|NFO",
                           "C1|1000.00|0.00|OPTEXA||OPTEXAS/C1-1612|F|NFO",
                           "C2|0.00|1000.00|OPTEXA||OPTEXAS/C2-1612|F|NFO",
                           "OPTIDX|0.00|940.00||C1|OPTEXAS/C1|F|NFO",
                           "OPTIDX|1060.00|0.00||C2|OPTEXAS/C2|F|NFO",
                           "OPTIDX|0.00|0.00||C3|OPTEXAS/C3|F|NFO",
                           "OPTIDX|250.00|0.00||CM01|OPTEXAS/CM01|F|NFO"}));
    EXPECT_EQ(value("SELECT NARR FROM " + t("PARTYTRN") + " WHERE PARTY_CD = 'C1'").toString(), "Interim Exercise/Assgn. Bill - 16-12-2026");
}

}  // namespace
