// The register statements: trade details, introducer commission, custodian charges, the client's
// custodian trades, the register of transactions and the actual-basis net position.
#include <gtest/gtest.h>

#include "reports/registers/register_queries.h"
#include "reports/registers/registers_fixture.h"

namespace {

using regtest::Deal;

// Runs the register statements against a small test database and compares the returned cells,
// mostly joined with | into one string, with figures worked out by hand. A test stores clients and
// trades through the fixture's client, deal and sql helpers, builds a filter, hands the query made
// from it to run and reads the result by column name. The plain suite needs nothing more; the
// introducer suite adds a client with his introducer, slab rows and a one-day commission run.
// Later steps of a test change the rows that earlier steps left, so the order of its blocks
// matters.
class Registers : public regtest::RegisterSuite {};

// Five trades go in and two come out of the NFO run: the CL trade, the trade of OWN and the SLB
// trade fall away. CL trades do count in the register of transactions below, so the two statements
// must not share one status rule.
TEST_F(Registers, TradeDetailRowsAndContractNotes) {
    client("A");
    client("OWN");
    Deal sale;
    sale.qty = "-50";
    sale.price = "20";
    deal(sale);
    Deal opt;
    opt.type = "OPTIDX";
    opt.strike = "15000.5";
    opt.option = "CE";
    opt.exchange = "NFO";
    opt.time = "09:00:00";
    deal(opt);
    Deal closing;
    closing.status = "CL";
    deal(closing);
    Deal own;
    own.client = "OWN";
    deal(own);
    Deal slb;
    slb.exchange = "SLB";
    deal(slb);
    // The first note has no exchange and must still reach the NFO trades as C-1, while S-1 belongs
    // to SLB alone. Both notes have the same client and day, so a join that ignored the exchange
    // would match every trade twice.
    sql("INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, EXCHANGE, CONTNO) VALUES ('A', ?, NULL, 'C-1'), ('A', ?, 'SLB', 'S-1')",
        {regtest::kDate, regtest::kDate});
    reports::TradeDetailFilter f{"NFO", regtest::kDate, regtest::kDate};
    report::Data r = run(reports::TradeDetailQuery(f));
    // The names are compared in their order too, so a column moved within the statement fails
    // here.
    EXPECT_EQ(r.fields.join(",").toUpper(),
              "ORDER_TIME,TRADE_TIME,TRADE_DATE,ORDERNO,TRADENO,CONTNO,PAR_CODE,PAR_NAME,SECURITYNAME,PURQTY,SALEQTY,TRN_QTY,"
              "TRADEPRICE,NETPRICE,TRN_BROK,VALUE,SERIES_ID");
    ASSERT_EQ(cells(r, "SECURITYNAME"), (QStringList{"FUTSTKINFY", "OPTIDXINFY"})) << "normal trades only, the own member left out";
    // For -50 units at 20 nothing is bought, SALEQTY keeps its sign and VALUE is -50 * 20 = -1000.
    // SERIES_ID joins strike and option type with a slash, which leaves 0/ for a future.
    EXPECT_EQ(cell(r, 0, "PURQTY") + "|" + cell(r, 0, "SALEQTY") + "|" + cell(r, 0, "TRN_QTY") + "|" + cell(r, 0, "VALUE") + "|" +
                  cell(r, 0, "SERIES_ID") + "|" + cell(r, 0, "CONTNO"),
              "0|-50|-50|-1000|0/|C-1");
    EXPECT_EQ(cell(r, 1, "SERIES_ID") + "|" + cell(r, 1, "CONTNO"), "15000.5/CE|C-1") << "an empty exchange reads NFO on both sides";
    f.exchange = "SLB";
    r = run(reports::TradeDetailQuery(f));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(cell(r, 0, "CONTNO"), "S-1");
}

// Commission tests around one pair: client A, brought in by I1. The link to the introducer and the
// decimals for rounding are on A's master row, the 20% share on I1's own row, and the slabs are
// stored under the introducer's code.
class Introducer : public regtest::RegisterSuite {
protected:
    void SetUp() override {
        RegisterSuite::SetUp();
        client("A");
        client("I1");
        // Both clients must be stored before these statements, since an UPDATE that matches no row
        // changes nothing and raises no error. FOINTROCOMM starts as NULL, so a test that needs a
        // sharing percentage sets it itself.
        sql("UPDATE " + t("PARTYMST") + " SET INTROBY = 'I1', BROKUPTODEC = 2, FOINTROCOMM = NULL WHERE PAR_CODE = 'A'");
        sql("UPDATE " + t("PARTYMST") + " SET INTROPER = 20 WHERE PAR_CODE = 'I1'");
    }
    // Stores a slab under who, the introducer and not the trading client, valid from 30 days
    // before kDate. The figures are bound as text and cast in SQL, so 0.01 arrives as an exact
    // numeric and not as a rounded double.
    static void slab(const char* contract, const char* pct, const char* min, const char* who = "I1") {
        sql("INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_CONTRACT, SLB_BROKTYPE, SLBFROM, SLBTO, FIXEDBROK, FIXMIN) "
                                              "VALUES (?, ?, 'NN', ?, ?, ?::numeric, ?::numeric)",
            {QString(who), QString(contract), regtest::kDate.addDays(-30), regtest::kLater, QString(pct), QString(min)});
    }
    // A trade of 1000 units at 1 on the SLB exchange: 0.1 a unit on a slab of 10%.
    static void slbThousand(const char* brok = "0") {
        // The brokerage may stay 0 because the slab amount does not depend on it: 1000 units at
        // 0.1 pay 100 either way.
        Deal d;
        d.exchange = "SLB";
        d.qty = "1000";
        d.price = "1";
        d.brok = brok;
        deal(d);
    }
    // Runs the statement for the single day kDate; with ignore set, clients without an introducer
    // are left out. Tests that need several days, or that check the order of the rows, build their
    // own filter.
    static report::Data commission(bool ignore = true) {
        reports::IntroducerFilter f;
        f.dateFrom = regtest::kDate;
        f.dateTo = regtest::kDate;
        f.ignoreUndefined = ignore;
        return run(reports::IntroducerCommissionQuery(f), "CODE");
    }
};

// Each block changes one slab or lot figure and reads the commission again, so an expected value
// holds only after the statements above it.
TEST_F(Introducer, SlbAndOptionSlabsWithMinimumAndCap) {
    Deal slbSale;
    slbSale.exchange = "SLB";
    slbSale.qty = "-500";
    slbSale.price = "1.25";
    slbSale.brok = "300";
    deal(slbSale);
    // 10% of 1.25 is 0.125 a unit, below the minimum of 0.2, so the minimum counts: 500 * 0.2 =
    // 100. The sale's negative quantity is taken as 500.
    slab("All Type", "10", "0.2");
    report::Data r = commission();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(cell(r, 0, "PAIDBROK2") + "|" + cell(r, 0, "PAIDBROK") + "|" + cell(r, 0, "TOTBROK"), "100|100|300");
    // I1's 20% is taken from the whole brokerage: 300 * 20% = 60, which leaves 240. The slab's 100
    // plays no part in this split.
    EXPECT_EQ(cell(r, 0, "INTRO") + "|" + cell(r, 0, "INTPER") + "|" + cell(r, 0, "TOT_SHR") + "|" + cell(r, 0, "TOT_INTRO"),
              "I1|20|240|60");
    EXPECT_EQ(r.fields.join(",").toUpper(),
              "DFR,DTO,EXCH,TDATE,SHR,BRANCH,BNAME,INTRO,INAME,INTPER,INTRO2,CODE,NAME,BROKJ,BROKD,TOTBROK,TOT_SHR,TOT_INTRO,PAIDBROK,"
              "EARNBROK,CREDIT_BROK,INTRO2BROK,NTAX,OTHCHRG,TURNJ,TURN,TURND,NTAX_DUMMY,OTHCHRG_DUMMY,SLBVSSHR,TOC,CL_SLAB,PAIDBROK1,"
              "PAIDBROK2");
    // An older slab row still valid that day does not repeat the trade.
    sql("INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_CONTRACT, SLB_BROKTYPE, SLBFROM, SLBTO, FIXEDBROK, FIXMIN) "
                                          "VALUES ('I1', 'All Type', 'NN', ?, ?, 10, 0.05)",
        {regtest::kDate.addDays(-60), regtest::kLater});
    // The older row alone would give 65 because of its lower minimum, and counting both rows would
    // add the trade twice.
    EXPECT_EQ(cell(commission(), 0, "PAIDBROK2"), "100");
    sql("UPDATE " + t("FOBROKSLAB") + " SET FIXMIN = 0.05");
    // With both minimums at 0.05 the percentage decides. The 0.125 a unit is first rounded to the
    // two places of BROKUPTODEC and then multiplied: 500 * 0.13 = 65. Rounding only the total
    // would give 62.5.
    EXPECT_EQ(cell(commission(), 0, "PAIDBROK2"), "65");

    // An option of 75 units (lot 25) at 40, strike 15000: minimum 50 a lot, capped at 100 a lot.
    sql("DELETE FROM " + t("SLBTRNMAST"));
    Deal opt;
    opt.type = "OPTIDX";
    opt.qty = "75";
    opt.price = "40";
    opt.strike = "15000";
    opt.option = "CE";
    deal(opt);
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, LOTSIZE) VALUES ('OPTIDXINFY', 25)");
    // The OPTIDX row must win over the "All Type" rows still in the table. 0.01% of the strike
    // 15000 is 1.5 a unit or 37.5 a lot, and the price of 40 barely moves that, so the minimum
    // counts: 3 lots * 50 = 150.
    slab("OPTIDX", "0.01", "50");
    EXPECT_EQ(cell(commission(), 0, "PAIDBROK2"), "150");
    // 0.05% of 15000 is 7.5 a unit or 187.5 a lot, which the cap cuts to 3 * 100 = 300. A
    // percentage of the price 40 alone would stay at the minimum and give 150 again.
    sql("UPDATE " + t("FOBROKSLAB") + " SET FIXEDBROK = 0.05 WHERE SLB_CONTRACT = 'OPTIDX'");
    EXPECT_EQ(cell(commission(), 0, "PAIDBROK2"), "300");
    // A lot size of 0 is found before the report runs.
    sql("UPDATE " + t("CONTRACTS") + " SET LOTSIZE = 0");
    // The check takes the same filter type as the report, so a caller can run it first for the
    // same period.
    reports::IntroducerFilter f;
    f.dateFrom = f.dateTo = regtest::kDate;
    EXPECT_EQ(cells(run(reports::ZeroLotContractsQuery(f)), "SECURITYNAME"), QStringList{"OPTIDXINFY"});
}

// CREDIT_BROK comes about in three ways here: by the client's percentage, in full, and as the gap
// between the slabs of two introducers.
TEST_F(Introducer, SharingSecondIntroducerAndTurnover) {
    Deal fut;
    fut.qty = "25000";
    fut.price = "100";
    fut.strike = nullptr;
    fut.brok = "500";
    deal(fut);
    // No slab row exists yet, so FOINTROCOMM divides the whole 500: 40% gives CREDIT_BROK 200 and
    // the other 300 shows in PAIDBROK.
    sql("UPDATE " + t("PARTYMST") + " SET FOINTROCOMM = 40, SLABVSSHARING = 'N' WHERE PAR_CODE = 'A'");
    report::Data r = commission();
    EXPECT_EQ(cell(r, 0, "CREDIT_BROK") + "|" + cell(r, 0, "PAIDBROK") + "|" + cell(r, 0, "EARNBROK"), "200|300|0");
    // 25000 * 100 is 2,500,000, which TURN shows in lakhs (100,000) as 25; the 50 is 0.002% of the
    // same value. In SQL a NULL strike carried into a sum would make the result NULL.
    EXPECT_EQ(cell(r, 0, "TURN") + "|" + cell(r, 0, "OTHCHRG_DUMMY"), "25|50") << "a missing strike counts as 0";
    // With 'Y' the 40% no longer applies: there is no slab amount to take off, so all 500 is
    // credited.
    sql("UPDATE " + t("PARTYMST") + " SET SLABVSSHARING = 'Y' WHERE PAR_CODE = 'A'");
    r = commission();
    EXPECT_EQ(cell(r, 0, "CREDIT_BROK") + "|" + cell(r, 0, "PAIDBROK"), "500|0");

    // A second introducer with a richer slab, on an SLB trade (futures of NFO earn nothing).
    sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_BROK = 1000, TRN_QTY = 1000, TRADEPRICE = 1, EXCHANGE = 'SLB'");
    sql("UPDATE " + t("PARTYMST") + " SET INTROBY2 = 'I2', SLABVSSHARING = 'N' WHERE PAR_CODE = 'A'");
    client("I2");
    slab("All Type", "10", "0.1");          // 0.1 a unit: 100
    slab("All Type", "30", "0.3", "I2");    // 0.3 a unit: 300
    r = commission();
    ASSERT_EQ(r.rows.size(), 1);
    // I1's slab pays 100 and I2's 300. EARNBROK and CREDIT_BROK are both the gap, 300 - 100 = 200,
    // and INTRO2BROK is 1000 - 300 = 700. The 40% still stored on A does not enter. TURN is 1000 /
    // 100,000 = 0.01.
    EXPECT_EQ(cell(r, 0, "PAIDBROK") + "|" + cell(r, 0, "EARNBROK") + "|" + cell(r, 0, "CREDIT_BROK") + "|" + cell(r, 0, "INTRO2BROK") +
                  "|" + cell(r, 0, "INTRO2") + "|" + cell(r, 0, "TURN"),
              "100|200|200|700|I2|0.01");

    // A client without an introducer: left out, or listed as **EMPTY** with the box clear.
    sql("UPDATE " + t("PARTYMST") + " SET INTROBY = NULL, INTROBY2 = NULL WHERE PAR_CODE = 'A'");
    EXPECT_TRUE(commission().rows.isEmpty());
    r = commission(false);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(cell(r, 0, "INTRO") + "|" + cell(r, 0, "CREDIT_BROK") + "|" + cell(r, 0, "PAIDBROK"), "**EMPTY**|0|1000");
}

TEST_F(Introducer, FuturesEarnOnTheSlabOnlyOnTheSlbExchanges) {
    // SLB trades are stored as FUTSTK: a futures contract earns on the "All Type" slab on the SLB
    // exchanges only; the futures of the derivatives exchanges earn nothing, whatever the slab.
    slab("All Type", "10", "0");
    // A trade that earns on no slab has a NULL in PAIDBROK2, written <null> here, but a 0 in
    // PAIDBROK. The last case shows that the type SLBSTK earns even on NFO.
    struct Case {
        const char* exchange;
        const char* type;
        const char* paid;  // PAIDBROK2|PAIDBROK
    } cases[] = {
        {"SLB", "FUTSTK", "100|100"},  {"BSLB", "FUTSTK", "100|100"}, {"NFO", "FUTSTK", "<null>|0"}, {"BFO", "FUTIDX", "<null>|0"},
        {"MFO", "FUTCOM", "<null>|0"},     {nullptr, "FUTSTK", "<null>|0"},   {"NFO", "SLBSTK", "100|100"},
    };
    for (const Case& c : cases) {
        // The report sums a client's trades, so the trade of the case before must go first;
        // otherwise its 100 would show up in the next result.
        sql("DELETE FROM " + t("SLBTRNMAST"));
        Deal d;
        d.exchange = c.exchange;
        d.type = c.type;
        d.qty = "1000";
        d.price = "1";
        d.brok = "300";
        deal(d);
        const report::Data r = commission();
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(cell(r, 0, "PAIDBROK2") + "|" + cell(r, 0, "PAIDBROK"), c.paid) << (c.exchange ? c.exchange : "(none)") << " " << c.type;
    }
}

TEST_F(Introducer, SlabsThatChangeWithinThePeriod) {
    // Over three days: I1's slab of 10% gives way on the middle day to a later one of 30%, and the
    // second introducer I2 has a slab of 20% on the last day only. A trade of 1000 units at 1 a day.
    client("I2");
    sql("UPDATE " + t("PARTYMST") + " SET INTROBY2 = 'I2' WHERE PAR_CODE = 'A'");
    const QDate d0 = regtest::kDate;
    // The 30% slab lies inside I1's longer one and wins by its later start. Once it has ended, the
    // 10% slab counts again on the last day.
    for (const auto& [who, from, to, pct] : {std::tuple{"I1", d0.addDays(-30), regtest::kLater, "10"},
                                             std::tuple{"I1", d0.addDays(1), d0.addDays(1), "30"},
                                             std::tuple{"I2", d0.addDays(2), d0.addDays(2), "20"}})
        sql("INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_CONTRACT, SLB_BROKTYPE, SLBFROM, SLBTO, FIXEDBROK, FIXMIN) "
                                              "VALUES (?, 'All Type', 'NN', ?, ?, ?::numeric, 0)",
            {QString(who), from, to, QString(pct)});
    for (int day = 0; day < 3; ++day) {
        Deal d;
        d.exchange = "SLB";
        d.qty = "1000";
        d.price = "1";
        d.date = d0.addDays(day);
        deal(d);
    }
    // The slab has to be looked up by the day of each trade. Taking the first day's slab for the
    // whole period would give 3 * 100 = 300 as the first PAIDBROK, not 500.
    reports::IntroducerFilter f;
    f.dateTo = d0.addDays(2);
    // PAIDBROK: I1's 100 + 300 + 100 from the first day; PAIDBROK2 adds I2's 200.
    for (const auto& [from, expected] : {std::pair{d0, "500|700"}, std::pair{d0.addDays(1), "400|600"}, std::pair{d0.addDays(2), "100|300"}}) {
        // Only the start of the period moves. From the middle day it is 300 + 100 = 400, and 600
        // with I2's 200; on the last day alone it is 100 and 300.
        f.dateFrom = from;
        const report::Data r = run(reports::IntroducerCommissionQuery(f));
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(cell(r, 0, "PAIDBROK") + "|" + cell(r, 0, "PAIDBROK2"), expected) << from.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(Introducer, OfTwoSlabsStartingTheSameDayTheOneStoredLastCounts) {
    slbThousand();
    slab("All Type", "30", "0");
    // Stored later, from the same day, ending earlier but still valid: 0.1 a unit, not 0.3.
    sql("INSERT INTO " + t("FOBROKSLAB") + " (SLB_CLIENTCD, SLB_CONTRACT, SLB_BROKTYPE, SLBFROM, SLBTO, FIXEDBROK, FIXMIN) "
                                          "VALUES ('I1', 'All Type', 'NN', ?, ?, 10, 0)",
        {regtest::kDate.addDays(-30), regtest::kDate});
    // A result of 300 would mean that the row stored first, or the one that ends later, had won.
    // The winning row ends on kDate itself, so the last day of a slab still counts.
    EXPECT_EQ(cell(commission(), 0, "PAIDBROK2"), "100");
}

TEST_F(Introducer, AClientCodeOfTwoMasterRows) {
    // A second master row of A, sharing 40%: the trade counts under each row's terms, and both
    // rows show the code's sums. Each row: brokerage 300, 100 to I1, credit 200 and 40% of it.
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND, INTROBY, BROKUPTODEC, FOINTROCOMM, SLABVSSHARING) "
                                         "VALUES ('A', 'Client A again', 'B1', 'I1', 2, 40, 'N')");
    slbThousand("300");
    slab("All Type", "10", "0");
    const report::Data r = commission();
    // TOTBROK is 2 * 300, PAIDBROK 2 * 100 and EARNBROK 2 * 200. The first master row has no
    // percentage and credits its 200 in full, the second credits 40% of 200 = 80, together 280.
    ASSERT_EQ(r.rows.size(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(cell(r, row, "TOTBROK") + "|" + cell(r, row, "PAIDBROK") + "|" + cell(r, row, "EARNBROK") + "|" +
                      cell(r, row, "CREDIT_BROK") + "|" + cell(r, row, "PAIDBROK2"),
                  "600|200|400|280|200")
            << cell(r, row, "NAME").toStdString();
    QStringList names = cells(r, "NAME");
    // Both rows have the code A, so their order is not part of the test; sorting makes the
    // comparison independent of it.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Client A", "Client A again"}));
}

TEST_F(Introducer, RowsComeTogetherByIntroducer) {
    // Client codes and introducers interleave: B and D are I1's, A and C are I2's.
    client("I2");
    for (const char* code : {"B", "C", "D"}) client(code);
    sql("UPDATE " + t("PARTYMST") + " SET INTROBY = CASE WHEN PAR_CODE IN ('B', 'D') THEN 'I1' ELSE 'I2' END WHERE PAR_CODE IN ('A', 'B', 'C', 'D')");
    for (const char* code : {"A", "B", "C", "D"}) {
        Deal d;
        d.client = code;
        deal(d);
    }
    // The order of the rows is the result under test here, so run gets no column name, unlike in
    // commission().
    reports::IntroducerFilter f;
    f.dateFrom = f.dateTo = regtest::kDate;
    const report::Data r = run(reports::IntroducerCommissionQuery(f));
    EXPECT_EQ(cells(r, "INTRO"), (QStringList{"I1", "I1", "I2", "I2"}));
    // Within an introducer the client codes rise. Sorting by client code alone would give A, B, C,
    // D and tear both introducers' rows apart.
    EXPECT_EQ(cells(r, "CODE"), (QStringList{"B", "D", "A", "C"}));
}

TEST_F(Registers, CustodianChargesSumTheStatementRowsOfAContract) {
    client("A");
    // The contract name has to be split into six letters of instrument type, the symbol and nine
    // characters of date. ABC and XYZW differ in length, so a fixed width for the symbol would
    // fail on one of them.
    sql("INSERT INTO " + t("CUST_FOCHARGES") + " (TRADE_DATE, CLIENTCD, CONTNAME, OPTIONTYPE, STRIKEPRICE, DEBIT) "
                                               "VALUES (?, 'A', 'OPTSTKABC29JAN2009', 'CE', 100, 55.5), "
                                               "(?, 'A', 'OPTSTKXYZW29JAN2009', 'PE', 50, 7)",
        {regtest::kDate, regtest::kDate});
    // Two statement rows belong to one contract. Joined straight to the charge row, they would
    // show its 55.5 twice.
    sql("INSERT INTO " + t("STTFILEFO") + " (STTDATE, CLIENTCODE, SYMBOL, EXPIRYDATE, OPTION_TYPE, STRIKEPRICE, TOTALSTT) "
                                          "VALUES (?, 'A', 'ABC', '2009-01-29', 'CE', 100, 12.01), (?, 'A', 'ABC', '2009-01-29', 'CE', 100, 5.5)",
        {regtest::kDate, regtest::kDate});
    reports::CustChargeFilter f{regtest::kDate, {}, {}};
    report::Data r = run(reports::ShowSTTRepQuery(f), "symbol");
    EXPECT_EQ(r.fields.join(",").toUpper(),
              "TRADE_DATE,CLIENTCODE,PAR_NAME,BROK,SYMBOL,EXPIRYDATE,INSTRUMENT_TYPE,OPTION_TYPE,STRIKEPRICE,TOTALSTT");
    ASSERT_EQ(r.rows.size(), 2) << "one row per charge row";
    // Each statement row is rounded up to a whole number before the sum: 12.01 becomes 13 and 5.5
    // becomes 6, together 19. Rounding up the sum of 17.51 would give 18.
    EXPECT_EQ(cell(r, 0, "symbol") + "|" + cell(r, 0, "expirydate") + "|" + cell(r, 0, "instrument_type") + "|" + cell(r, 0, "totalstt") +
                  "|" + cell(r, 0, "brok"),
              "ABC|29-01-2009|OPTSTK|19|55.5");
    // XYZW has no statement row at all; its charge row must still appear, with a 0 and not a NULL.
    EXPECT_EQ(cell(r, 1, "symbol") + "|" + cell(r, 1, "totalstt"), "XYZW|0");
    sql("DELETE FROM " + t("STTFILEFO") + " WHERE TOTALSTT = 5.5");
    EXPECT_EQ(cell(run(reports::ShowSTTRepQuery(f), "symbol"), 0, "totalstt"), "13");
    f.group = "G9";
    EXPECT_TRUE(run(reports::ShowSTTRepQuery(f)).rows.isEmpty());
}

TEST_F(Registers, ClientCustodianTradesCarrySttAndServiceTax) {
    client("A");
    // STAXFORCEDATE divides the two rates: trades before kDate take the 5% of STAXPER8, trades
    // from that day on, the day itself included, the 10% of STAXPER.
    sql("UPDATE " + t("PARA") + " SET STAXPER = 10, STAXPER8 = 5, STAXFORCEDATE = ?", {regtest::kDate});
    Deal sale;
    sale.table = "FOCTRNMAST";
    sale.type = "OPTIDX";
    sale.qty = "-100";
    sale.price = "10";
    sale.strike = "200";
    sale.brok = "20";
    deal(sale);
    // The copy keeps the table, the strike of 200, the price of 10 and the brokerage of 20, so the
    // two results differ only through status, quantity and day.
    Deal ex = sale;
    ex.status = "EX";
    ex.qty = "50";
    ex.date = regtest::kDate.addDays(-1);
    deal(ex);
    reports::CustClientFilter f{regtest::kDate.addDays(-1), regtest::kDate, "A"};
    const report::Data r = run(reports::CustClientChargesQuery(f));
    EXPECT_EQ(r.fields.join(",").toUpper(),
              "TRADE_DATE,SYMBOL,EXPIRYDATE,STRIKEPRICE,OPTIONTYPE,BSIND,TRN_QTY,TRADEPRICE,TURNOVER,BROK,STT,STAX");
    ASSERT_EQ(r.rows.size(), 2);
    // The exercise is valued at 50 * 200 = 10000; adding the price would give 10500. The service
    // tax is 5% of the brokerage of 20.
    EXPECT_EQ(cell(r, 0, "bsind") + "|" + cell(r, 0, "Turnover") + "|" + cell(r, 0, "STT") + "|" + cell(r, 0, "STAX"), "BUY|10000|0|1")
        << "exercise at the strike, the earlier service-tax rate";
    // The sale is valued at its price alone, 100 * 10 = 1000, with an STT of 0.017% = 0.17 and a
    // service tax of 10% of 20 = 2. The quantity loses its sign because bsind already says SALE.
    EXPECT_EQ(cell(r, 1, "bsind") + "|" + cell(r, 1, "trn_qty") + "|" + cell(r, 1, "Turnover") + "|" + cell(r, 1, "STT") + "|" +
                  cell(r, 1, "STAX"),
              "SALE|100|1000|0.17|2");
}

TEST_F(Registers, TransactionRegisterAndActualNetPosition) {
    client("A");
    Deal opt;
    opt.type = "OPTIDX";
    opt.qty = "-2";
    opt.price = "5";
    opt.strike = "100";
    deal(opt);
    Deal bf;
    bf.status = "BF";
    deal(bf);
    Deal buy;
    buy.qty = "10";
    buy.price = "100";
    deal(buy);
    Deal sell;
    sell.qty = "-4";
    sell.price = "110";
    sell.status = "CL";
    deal(sell);
    reports::TrxnRegFilter f;
    // The period is set twice, as text and as dates, so the two forms must be kept equal by hand.
    f.fromText = f.toText = "17-12-2026";
    f.dateFrom = f.dateTo = regtest::kDate;
    report::Data r = run(reports::ShowDayBookQuery(f), "QTY");
    EXPECT_EQ(r.fields.join(",").toUpper(),
              "FDATE,TDATE,TRADE_DATE,CLIENTNAME,QTY,MKTRATE,NETRATE,SYMBOL,EXPIRYDATE,OPTIONTYPE,STRIKEPRICE,VALUE,USERID,TRADE_TIME");
    ASSERT_EQ(r.rows.size(), 3) << "BF rows never";
    // By rising quantity: -4 * 110 = -440, -2 * (100 + 5) = -210 and 10 * 100 = 1000. This
    // register adds the strike to an option's price, unlike the turnover of an option sale in the
    // client's custodian trades.
    EXPECT_EQ(cells(r, "VALUE"), (QStringList{"-440", "-210", "1000"}));
    f.scrip = "NIFTY";
    EXPECT_TRUE(run(reports::ShowDayBookQuery(f)).rows.isEmpty());

    reports::ActualNetPositionFilter n{"NFO", regtest::kDate, {}, {}};
    r = run(reports::ActualNetPositionQuery(n), "SECURITYNAME");
    ASSERT_EQ(r.rows.size(), 2);
    // 10 bought at 100 and 4 sold at 110 leave 6, with the sold quantity shown unsigned. The CL
    // sale counts, while the BF deal adds nothing to either side.
    EXPECT_EQ(cell(r, 0, "BUYQTY") + "|" + cell(r, 0, "SALEQTY") + "|" + cell(r, 0, "NETQTY") + "|" + cell(r, 0, "BUYRATE") + "|" +
                  cell(r, 0, "SALERATE"),
              "10|4|6|100|110");
}

}  // namespace
