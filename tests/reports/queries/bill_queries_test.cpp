// The bill record sets and the bill summaries read back from small fixtures: print flags, picked
// clients, exchanges, the other-charges form, the bill kinds, and the summaries' sums and rows.
#include <gtest/gtest.h>

#include <QSet>
#include <functional>

#include "queries_fixture.h"

namespace {

using namespace querytest;
using namespace reports;

// Checks the text that the bill and bill-summary builders bring back from small hand-made data. A
// test first writes clients, trades, posted bills and ledger entries through the helpers of
// QuerySuite, then has a builder make a SqlStatement, executes it with run and compares cells as
// strings, where a database null reads "<null>". The Bills tests look at bills trade line by trade
// line, the Summaries tests at sums per client, day or branch. Session fields such as
// ConsiderPrintTag, SoftType and SelectedParties steer the builders beside their arguments, so
// they are set before the builder is called.
class Bills : public QuerySuite {
protected:
    // One trade leg of each bill kind for the client, and the client's five posted bills.
    static void everyKind(const char* c) {
        trade({.client = c});                                                                       // FDLY
        trade({.client = c, .symbol = "TCS", .expiry = kDate, .qty = "5", .price = "50"});         // FEXP
        trade({.client = c, .type = "OPTSTK", .option = "CE", .strike = "100", .price = "5"});     // OPTDLY
        // Has the same contract as the OPTDLY leg above, with the default expiry of 31 December;
        // status EX is what moves it to the OPTEXAS bill.
        trade({.client = c, .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "-3", .price = "0", .status = "EX"});
        trade({.client = c, .type = "OPTSTK", .symbol = "TCS", .expiry = kDate, .option = "PE", .strike = "50", .qty = "2",
               .price = "0", .status = "AS"});                                                     // OPEXP
        // Gives each leg above a posted bill of its kind. The kind passed as billNo comes back as
        // the front of the number: FDLY for client B reads FDLY/B-1712.
        for (const char* kind : {"FDLY", "FEXP", "OPTDLY", "OPTEXAS", "OPEXP"}) bill({.client = c, .billNo = kind});
    }
    static SqlStatement billQuery(const QString& type, const QString& from = {}, const QString& to = {},
                                  const QString& exchange = "NFO") {
        // kDay is both the first and the last day, so one day is covered. from and to bound the
        // client code, and leaving both empty selects every client.
        return GetBillQuery(type, kDay, kDay, {}, from, to, "SLBTRNMAST", exchange, {});
    }
    static SqlStatement combined(const QString& exchange = "NFO") {
        // ALL puts the five kinds into one record set, where FLAG tells them apart: 1 FDLY, 2
        // OPTDLY, 3 FEXP, 4 OPEXP, 5 OPTEXAS.
        return GetCombinedBillQuery("ALL", kDay, kDay, {}, {}, {}, {}, exchange, {});
    }
    // The distinct values of a field, over the rows whose FLAG is the given one (0: every row).
    static QStringList distinct(const report::Data& d, const char* field, int flag = 0) {
        QStringList out;
        // With flag 0 the FLAG cell is not read at all, so the helper also serves record sets
        // without that column, such as the exposure.
        for (int i = 0; i < d.rows.size(); ++i)
            if (flag == 0 || cell(d, i, "FLAG") == QString::number(flag))
                if (!out.contains(cell(d, i, field))) out << cell(d, i, field);
        // Sorting makes the result independent of the row order, which most callers leave open by
        // running the statement without a sort.
        out.sort();
        return out;
    }
};

// For each builder, client A gets an N at just the position under test, so A drops out only if the
// builder reads that very position. FEXP bill, position 10: with ConsiderPrintTag off A, B and C
// are listed, with it on only B. The SLB expiry bill reads the same position but lists only B in
// both rounds.
TEST_F(Bills, PrintFlagPositionsPerBuilderWithAndWithoutConsiderPrintTag) {
    client("A");
    client("B");                      // no print flags: passes every test
    client("C", "YYYYYYYYY");         // nine flags: fails position 10
    // Every client has a leg and a bill of every kind, so a client absent from a result was
    // dropped by its print flags and not for want of data.
    for (const char* c : {"A", "B", "C"}) everyKind(c);
    struct Case {
        const char* what;
        int position;
        // True: the builder looks at the flags only while the session's ConsiderPrintTag is on.
        // False: it applies them whatever that setting is.
        bool onlyWhenConsidered;
        const char* clientField;
        // The FLAG value that picks one kind out of the combined bill; 0 takes all rows of the
        // result.
        int flag;
        // A function and not a finished statement, because the builder must run anew after the
        // loop has changed the session and A's flags.
        std::function<SqlStatement()> build;
    } cases[] = {
        {"FDLY bill", 3, true, "par_code", 0, [] { return billQuery("FDLY"); }},
        {"OPTDLY bill", 4, true, "par_code", 0, [] { return billQuery("OPTDLY"); }},
        {"OPTEXAS bill", 5, true, "par_code", 0, [] { return billQuery("OPTEXAS"); }},
        {"OPEXP bill", 9, true, "par_code", 0, [] { return billQuery("OPEXP"); }},
        {"FEXP bill", 10, true, "par_code", 0, [] { return billQuery("FEXP"); }},
        {"combined FDLY", 3, true, "par_code", 1, [] { return combined(); }},
        {"combined OPTDLY", 4, true, "par_code", 2, [] { return combined(); }},
        {"combined FEXP", 10, true, "par_code", 3, [] { return combined(); }},
        {"combined OPEXP", 9, true, "par_code", 4, [] { return combined(); }},
        {"combined OPTEXAS", 5, true, "par_code", 5, [] { return combined(); }},
        {"trade register", 2, true, "CLNT", 0, [] { return registerQuery("SLBTRNMAST"); }},
        {"SLB daily bill", 3, false, "par_code", 0, [] { return GetSlbBillQuery("DAILY", kDay, {}, {}, {}, "SLBTRNMAST"); }},
        {"SLB expiry bill", 10, false, "par_code", 0, [] { return GetSlbBillQuery("EXPIRY", kDay, {}, {}, {}, "SLBTRNMAST"); }},
        {"option expiry bill", 9, false, "par_code", 0, [] { return GetOptionExpiryBillQuery(kDay, {}, {}, {}); }},
        {"exposure", 7, false, "CODE", 0, [] { return exposure(); }},
        {"net position", 8, false, "CODE", 0, [] { return netPosition(); }},
    };
    for (const Case& c : cases) {
        QString tags = QStringLiteral("YYYYYYYYYY");
        // Positions count from 1 and string indexes from 0: position 3 gives YYNYYYYYYY.
        tags[c.position - 1] = QLatin1Char('N');
        sql("UPDATE " + t("PARTYMST") + " SET PRINTTAGS = ? WHERE PAR_CODE = 'A'", {tags});
        for (const bool consider : {false, true}) {
            common::session().ConsiderPrintTag = consider;
            QStringList expected = {"A", "B", "C"};
            if (consider || !c.onlyWhenConsidered) {
                expected.removeAll("A");
                // C's nine flags are all Y, so C fails only where the tenth is asked for. A flag
                // string that is too short counts as a refusal, while B, with no flags, passes.
                if (c.position == 10) expected.removeAll("C");
            }
            EXPECT_EQ(distinct(run(c.build()), c.clientField, c.flag), expected) << c.what << " consider " << consider;
        }
    }
}

// Collects the lines as lists and not as sets, so a leg that shows twice on its bill fails the
// test just as a leg on the wrong bill does.
TEST_F(Bills, EachTradeLegIsOnTheBillOfItsKindOnly) {
    client("B");
    everyKind("B");
    // Same contract as the OPTDLY leg but with a null status. If a builder let it through, OPTDLY
    // would list two lines in place of one.
    trade({.client = "B", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "1", .price = "5", .status = nullptr});
    // The contract text is instrument type, symbol and expiry run together. It holds no strike or
    // option side, so the status is added to tell option legs apart.
    const char* infyFuture = "FUTSTKINFY31DEC2026";
    struct Case {
        const char* type;
        int flag;
        QStringList legs;  // contract and status
    } cases[] = {
        {"FDLY", 1, {QString(infyFuture) + " 11"}},
        {"OPTDLY", 2, {"OPTSTKINFY31DEC2026 11"}},  // not the exercise, not the leg without a status
        {"FEXP", 3, {"FUTSTKTCS17DEC2026 11"}},
        {"OPEXP", 4, {"OPTSTKTCS17DEC2026 AS"}},
        {"OPTEXAS", 5, {"OPTSTKINFY31DEC2026 EX"}},
    };
    // Run once before the loop, since the combined set holds the lines of every case and is
    // filtered by FLAG below.
    const report::Data all = run(combined());
    for (const Case& c : cases) {
        const report::Data one = run(billQuery(c.type));
        QStringList legs, combinedLegs;
        for (int i = 0; i < one.rows.size(); ++i) legs << cell(one, i, "Contract") + " " + cell(one, i, "tradestatus");
        for (int i = 0; i < all.rows.size(); ++i)
            if (cell(all, i, "FLAG") == QString::number(c.flag))
                combinedLegs << cell(all, i, "Contract") + " " + cell(all, i, "tradestatus");
        EXPECT_EQ(legs, c.legs) << c.type;
        EXPECT_EQ(combinedLegs, c.legs) << c.type;
        // The bill number must belong to the line's own kind, which catches a line paired with
        // another of the client's five bills.
        for (int i = 0; i < one.rows.size(); ++i) EXPECT_EQ(cell(one, i, "BILLNO"), QString(c.type) + "/B-1712") << c.type;
    }
    // SLB trades are stored as FUTSTK: the daily bill of the branch export lists them too.
    const report::Data slb = run(GetSlbBillQuery("DAILY", kDay, {}, {}, {}, "SLBTRNMAST"));
    // The TCS future is missing here because it expires on the bill day, which puts it on the
    // expiry bill.
    EXPECT_EQ(cells(slb, "Contract"), QStringList{infyFuture});
    EXPECT_EQ(cells(slb, "billno"), QStringList{"FDLY/B-1712"});
}

// With the form on, the transaction charge and its service tax join the stamp: 5 + 10 + 1 = 16.
// The service tax total loses the same part, 3.5 - 1 = 2.5, so the amounts are moved and the sum
// of the charges stays the same.
TEST_F(Bills, OtherChargesFormMovesTransactionChargesIntoStampAndOutOfServiceTax) {
    client("B");
    bill({.client = "B"});
    trade({.client = "B", .qty = "4", .status = "BF"});
    trade({.client = "B", .qty = "10", .brok = "5"});
    trade({.client = "B", .qty = "-4", .status = "CF"});
    struct Case {
        bool otherCharges;
        const char *nsetax, *staxNsetax, *stamp, *stax, *incl;
    } cases[] = {
        {false, "10", "1", "5", "3.5", "N"},
        {true, "0", "0", "16", "2.5", "Y"},
    };
    for (const Case& c : cases) {
        // Clears the table in each round, so the first case runs without the parameter row and no
        // row is left over from an earlier round.
        sql("DELETE FROM " + t("INSP_PARA"));
        if (c.otherCharges) sql("INSERT INTO " + t("INSP_PARA") + " (COLUMNLIST, HIDE) VALUES ('Include Trnx Tax In Other Charges', 'Y')");
        const report::Data d = run(billQuery("FDLY"), "slno");
        // Stops the test on a wrong row count, as the checks below read row 1 as the day's trade
        // by its place.
        ASSERT_EQ(d.rows.size(), 3);
        EXPECT_EQ(cells(d, "Slno"), (QStringList{"1", "2", "3"}));  // BF, the day's trade, CF
        // Turnover counts the day's own trade, 10 at 100. The BF and CF positions add nothing to
        // it.
        EXPECT_EQ(cells(d, "Buy_Turn"), (QStringList{"0", "1000", "0"}));
        // The purchase value of the day's trade includes its brokerage, 10 x 100 + 5 = 1005. The
        // BF position comes in at 4 x 100, and the CF position stands in svalue with a minus sign.
        EXPECT_EQ(cells(d, "pvalue"), (QStringList{"400", "1005", "0"}));
        EXPECT_EQ(cells(d, "svalue"), (QStringList{"0", "0", "-400"}));
        EXPECT_EQ(cell(d, 1, "NSETAX"), c.nsetax);
        EXPECT_EQ(cell(d, 1, "STAX_NSETAX"), c.staxNsetax);
        EXPECT_EQ(cell(d, 1, "STAMP"), c.stamp);
        EXPECT_EQ(cell(d, 1, "STAX"), c.stax);
        EXPECT_EQ(cell(d, 1, "Incl_Trn"), c.incl);
        // The combined bill must make the same move. Sorting by slno puts the day's trade in row 1
        // here too.
        const report::Data all = run(combined(), "slno");
        EXPECT_EQ(cell(all, 1, "STAX"), c.stax);
        EXPECT_EQ(cell(all, 1, "STAMP"), c.stamp);
    }
}

TEST_F(Bills, ExchangeNfoTakesRowsWithoutExchangeAndTheFoNarrations) {
    client("B");
    trade({.client = "B"});
    // A bill with a null exchange must still be found by the NFO query.
    bill({.client = "B", .exchange = nullptr});
    // The quantity 7 marks the SLB trade, so trn_qty alone shows which exchange a line came from.
    trade({.client = "B", .qty = "7", .exchange = "SLB"});
    bill({.client = "B", .exchange = "SLB"});
    // The table holds a narration for both FO and NFO, which proves that an NFO bill reads the FO
    // one. TAX3 has no SLB row, so its narration there is null and the line itself stays.
    sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('FO', 'TAX1', 'Levy FO'), "
                                           "('NFO', 'TAX1', 'Levy NFO'), ('SLB', 'TAX1', 'Levy SLB'), ('FO', 'TAX3', 'Third')");
    // Two margin rows for the same client and day: the bill must show 12 from record type 20 and
    // neither 99 nor the sum of both.
    sql("INSERT INTO " + t("SLB_MG02") + " (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MTM_PL) VALUES (?, '20', 'B', 12), (?, '10', 'B', 99)",
        {kDate, kDate});
    struct Case {
        const char* exchange;
        QStringList qty, tax1, tax3;
    } cases[] = {
        {"NFO", {"10"}, {"Levy FO"}, {"Third"}},
        {"SLB", {"7"}, {"Levy SLB"}, {"<null>"}},
        {"BSLB", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const report::Data d = run(billQuery("FDLY", {}, {}, c.exchange));
        EXPECT_EQ(cells(d, "trn_qty"), c.qty) << c.exchange;
        EXPECT_EQ(cells(d, "Tax1_Narr"), c.tax1) << c.exchange;
        EXPECT_EQ(cells(d, "Tax3_Narr"), c.tax3) << c.exchange;
        // Runs once per line, so it checks nothing for BSLB, which has no trades.
        for (const QString& margin : cells(d, "MG13_Margin")) EXPECT_EQ(margin, "12");
    }
    // The combined bill takes the parameter row of the exchange: SLB has none here.
    EXPECT_EQ(cells(run(combined("NFO")), "trn_qty"), QStringList{"10"});
    EXPECT_EQ(cells(run(combined("NFO")), "MG13_Margin"), QStringList{"0"});  // the combined bill reads FOMARGIN
    EXPECT_TRUE(run(combined("SLB")).rows.isEmpty());
}

// Picked clients and the code range must both hold: A and B picked with the range A to A leaves A.
// No picks means no limit from that side, and an empty pick is skipped and does not match
// everybody.
TEST_F(Bills, PickedClientsCombineWithTheClientRange) {
    for (const char* c : {"A", "B", "C"}) {
        client(c);
        trade({.client = c});
        bill({.client = c});
    }
    struct Case {
        QStringList picked;
        const char *from, *to;
        QStringList listed;
    } cases[] = {
        {{}, nullptr, nullptr, {"A", "B", "C"}},
        {{"A", "B"}, nullptr, nullptr, {"A", "B"}},
        {{"A", "B"}, "A", "A", {"A"}},
        {{}, "A", "B", {"A", "B"}},
        {{}, "A", nullptr, {}},      // a first code with an empty last code selects nobody
        {{"", "C"}, nullptr, nullptr, {"C"}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, because the picks are written slot by slot and a shorter list
        // would leave the tail of the one before.
        common::session().SelectedParties = {};
        for (int i = 0; i < c.picked.size(); ++i) common::session().SelectedParties[i] = c.picked[i];
        // A null in the table stands for an empty code, the form in which the builder gets an
        // absent limit.
        const QString from = c.from ? c.from : "", to = c.to ? c.to : "";
        EXPECT_EQ(distinct(run(billQuery("FDLY", from, to)), "par_code"), c.listed) << c.picked.join(',').toStdString() << from.toStdString();
    }
}

// Two entries of the NFO bill meet one trade. NETAMT is credit less debit, 30 - 100 = -70, and
// BROK is 6 + 4 = 10, on one line and not on one line per entry. The entry of 500 under the number
// FDLY/B-1712 stays out, and so does the SLB trade of 3.
TEST_F(Bills, LedgerBillListsEachTradeOnceBesideTheEntriesOfItsExchange) {
    client("B");
    trade({.client = "B"});
    trade({.client = "B", .qty = "3", .exchange = "SLB"});  // a FUTSTK trade of SLB
    entry({.party = "B", .debit = "100", .billNo = "NFO/1", .brok = "6"});
    entry({.party = "B", .credit = "30", .billNo = "NFO/2", .brok = "4"});
    entry({.party = "B", .debit = "500", .billNo = "FDLY/B-1712"});
    const report::Data d = run(GetLedgerBillQuery({}, kDay, kDay, {}, "B", "B", {}, "NFO", {}));
    EXPECT_EQ(cells(d, "trn_qty"), QStringList{"10"});
    EXPECT_EQ(cells(d, "NETAMT"), QStringList{"-70"});
    EXPECT_EQ(cells(d, "BROK"), QStringList{"10"});
    EXPECT_EQ(cells(d, "company"), QStringList{"Velmora Test Broker"});
}

TEST_F(Bills, SlbBranchBillTakesChargesFromTheLedgerOncePerTrade) {
    // At a branch the charges come from ledger entries, so this test posts no bill at all.
    common::session().SoftType = "BRANCH";
    client("B");
    trade({.client = "B", .symbol = "TCS", .expiry = kDate, .brok = "2"});
    // A null brokerage, to show that the value of the line turns null while the line itself is
    // kept.
    trade({.client = "B", .symbol = "TCS", .expiry = kDate, .qty = "-4", .brok = nullptr});
    entry({.party = "B", .debit = "50", .billNo = "FEXP/B-1712", .brok = "8", .stax = "1"});
    // Two entries on the STAX account for one bill. Joined to the two trades without being summed
    // first, they would give four lines.
    entry({.party = "STAX", .credit = "3", .billNo = "FEXP/B-1712", .stax = "0.5"});
    entry({.party = "STAX", .credit = "2", .billNo = "FEXP/B-1712", .stax = "0.25"});
    const report::Data d = run(GetSlbBillQuery("EXPIRY", kDay, {}, {}, {}, "ignored at a branch"), "trn_qty DESC");
    EXPECT_EQ(cells(d, "trn_qty"), (QStringList{"10", "-4"}));
    // Every line carries the charges of the whole bill, not a share by quantity.
    EXPECT_EQ(cells(d, "Brok"), (QStringList{"8", "8"}));
    // Taken from the STAX account's entries, 0.5 + 0.25, and not from the 1 on the client's own
    // entry.
    EXPECT_EQ(cells(d, "stax"), (QStringList{"0.75", "0.75"}));
    EXPECT_EQ(cells(d, "stax_nsetax"), (QStringList{"4", "4"}));  // the account's net credit 5 less the client's 1
    EXPECT_EQ(cells(d, "svalue"), (QStringList{"0", "<null>"}));  // no brokerage: no value
    EXPECT_EQ(cells(d, "pvalue"), (QStringList{"1002", "0"}));
    // Both trades expire on the bill day, so the daily bill must leave them to the expiry bill.
    EXPECT_TRUE(run(GetSlbBillQuery("DAILY", kDay, {}, {}, {}, {})).rows.isEmpty());
}

// A client's SLB and BSLB bills of one day share their number: each trade line carries the
// entries of its own exchange's bill, told apart by the segment that posted them.
TEST_F(Bills, SlbBranchBillTakesTheChargesOfItsTradesExchangeOnly) {
    common::session().SoftType = "BRANCH";
    client("B");
    trade({.client = "B", .qty = "10", .brok = "2", .exchange = "SLB"});
    trade({.client = "B", .qty = "-4", .brok = "1", .exchange = "BSLB"});
    for (const char* exchange : {"SLB", "BSLB"}) {
        // Compares the text; == on two const char* would compare addresses.
        const bool slb = QLatin1String(exchange) == QLatin1String("SLB");
        entry({.party = "B", .debit = slb ? "50" : "20", .billNo = "FDLY/B-1712", .settNo = "T", .brok = slb ? "8" : "3",
               .stax = slb ? "1" : "0.5", .segment = exchange});
        entry({.party = "STAX", .credit = slb ? "3" : "1", .billNo = "FDLY/B-1712", .settNo = "T", .stax = slb ? "0.5" : "0.25",
               .segment = exchange});
    }
    // Descending quantity puts the SLB trade of 10 before the BSLB trade of -4, the order in which
    // the expected lines stand.
    const report::Data d = run(GetSlbBillQuery("DAILY", kDay, {}, {}, {}, {}), "trn_qty DESC");
    struct Line {
        const char *qty, *brok, *staxBrok, *stax, *staxNsetax;
    } lines[] = {
        {"10", "8", "1", "0.5", "2"},     // SLB: the account's 3 less the client's 1
        {"-4", "3", "0.5", "0.25", "0.5"},  // BSLB: 1 less 0.5
    };
    // If the segment were left out of the join, the lines would show mixed charges, such as a
    // brokerage of 8 + 3 = 11, or the trades would multiply.
    ASSERT_EQ(d.rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const Line& l = lines[i];
        EXPECT_EQ(cell(d, i, "trn_qty"), QString(l.qty));
        EXPECT_EQ(cell(d, i, "billno"), QString("FDLY/B-1712")) << l.qty;
        // Brok and stax_brok come from the client's entry, stax from the STAX account's, and
        // stax_nsetax is that account's credit less the client's stax.
        EXPECT_EQ(cell(d, i, "Brok"), QString(l.brok)) << l.qty;
        EXPECT_EQ(cell(d, i, "stax_brok"), QString(l.staxBrok)) << l.qty;
        EXPECT_EQ(cell(d, i, "stax"), QString(l.stax)) << l.qty;
        EXPECT_EQ(cell(d, i, "stax_nsetax"), QString(l.staxNsetax)) << l.qty;
    }
}

// An exercised option is listed on its expiry day whether or not a ledger entry exists: A has one
// and shows its number and tax, B has none and gets a null number and a tax of 0.
TEST_F(Bills, OptionExpiryLinesWithAndWithoutTheirEntry) {
    client("A");
    client("B");
    for (const char* c : {"A", "B"})
        trade({.client = c, .type = "OPTSTK", .expiry = kDate, .option = "CE", .strike = "90", .qty = "2", .price = "10",
               .brok = nullptr, .status = "EX"});
    trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "90", .qty = "2", .status = "EX"});  // before expiry
    entry({.party = "A", .billNo = "OPEXP/A-1712", .stax = "1.5"});
    const report::Data d = run(GetOptionExpiryBillQuery(kDay, {}, {}, {}), "par_code");
    EXPECT_EQ(cells(d, "par_code"), (QStringList{"A", "B"}));
    EXPECT_EQ(cells(d, "billno"), (QStringList{"OPEXP/A-1712", "<null>"}));
    EXPECT_EQ(cells(d, "stax"), (QStringList{"1.5", "0"}));
    // Null because the trades were stored with a null brokerage.
    EXPECT_EQ(cells(d, "PVALUE"), (QStringList{"<null>", "<null>"}));
    // A has a line on this day, yet a first code with an empty last code selects nobody, as on the
    // daily bill.
    EXPECT_TRUE(run(GetOptionExpiryBillQuery(kDay, {}, "A", {})).rows.isEmpty());
}

// Wraps the summary builder so that a test names just what it varies. stt "Y" adds the STT and
// stamp rows, and turnover "1" fills FUTTURN and OPTTURN.
class Summaries : public QuerySuite {
protected:
    static SqlStatement summary(const QString& from, const QString& to, const QString& type = {}, const QString& exchange = "NFO",
                                const QString& stt = "N", const QString& turnover = "0") {
        return GetBillSummaryQuery(from, to, {}, {}, type, {}, exchange, stt, turnover);
    }
};

// A's two bills sum to -250 and show as a Debit of 250; B's 40 and -40 cancel, which leaves both
// columns null and not 0. Over two days a client has one row without a bill number. With equal
// first and last day each bill has its own row, and the client's FINBAL is repeated on each of
// them.
TEST_F(Summaries, NetAmountsGiveDebitOrCreditAndOneDayListsEachBill) {
    client("A");
    client("B");
    bill({.client = "A", .billNo = "FDLY", .netAmt = "-100"});
    bill({.client = "A", .billNo = "OPTDLY", .netAmt = "-150"});
    bill({.client = "B", .billNo = "FDLY", .netAmt = "40"});
    bill({.client = "B", .billNo = "OPTEXAS", .netAmt = "-40"});
    entry({.party = "A", .debit = "60", .settNo = nullptr});   // no settlement: NFO
    entry({.party = "A", .debit = "1", .settNo = "T"});        // SLB
    const report::Data twoDays = run(summary("16-12-2026", kDay, {}, "NFO", "Y"));
    EXPECT_EQ(cells(twoDays, "PARTY_CD"), (QStringList{"A", "B"}));
    EXPECT_EQ(cells(twoDays, "BILLNO"), (QStringList{"<null>", "<null>"}));
    EXPECT_EQ(cells(twoDays, "Debit"), (QStringList{"250", "<null>"}));
    EXPECT_EQ(cells(twoDays, "Credit"), (QStringList{"<null>", "<null>"}));
    // A's balance is the 60 without a settlement number; the 1 with settlement T belongs to SLB
    // and is left out.
    EXPECT_EQ(cells(twoDays, "FINBAL"), (QStringList{"-60", "0"}));
    EXPECT_EQ(cells(twoDays, "Tax1narr"), (QStringList{"Tax1", "Tax1"}));

    report::Data oneDay = run(summary(kDay, kDay, {}, "NFO", "Y"));
    EXPECT_EQ(cells(oneDay, "BILLNO"), (QStringList{"FDLY/A-1712", "OPTDLY/A-1712", "FDLY/B-1712", "OPTEXAS/B-1712"}));
    EXPECT_EQ(cells(oneDay, "FINBAL"), (QStringList{"-60", "-60", "0", "0"}));
    EXPECT_EQ(cells(run(summary(kDay, kDay, "OPTEXAS")), "BILLNO"), QStringList{"OPTEXAS/B-1712"});
    // There is no SLB bill, and A's ledger entry for SLB does not make a row by itself.
    EXPECT_EQ(cells(run(summary(kDay, kDay, {}, "SLB")), "FINBAL"), QStringList{});
}

// STT and stamp entries become rows of their own beside the bill's row, here the one with a null
// BILLNO, 7 and 5. Over the whole range C's STT is 2 + 4 = 6, and the 9 with settlement T is not
// in it.
TEST_F(Summaries, SttAndStampRowsComeFromTheLedgerOfTheExchange) {
    client("A");
    client("C");
    bill({.client = "A", .netAmt = "-10"});
    entry({.party = "A", .debit = "3", .billNo = "FSTT/1", .settNo = "F"});
    entry({.party = "C", .debit = "2", .billNo = "FSTT/2", .settNo = nullptr});          // no bill, still a row
    entry({.party = "C", .date = QDate(2026, 12, 16), .debit = "4", .billNo = "FSTT/3", .settNo = "F1"});
    entry({.party = "C", .debit = "9", .billNo = "FSTT/4", .settNo = "T"});              // SLB
    // Carries no STT bill number; the scrip code F&OSTM is what makes it a stamp row.
    entry({.party = "A", .debit = "1.5", .settNo = "F", .scripCd = "F&OSTM"});
    const report::Data d = run(summary("16-12-2026", kDay, {}, "NFO", "Y"));
    QStringList rows;
    for (int i = 0; i < d.rows.size(); ++i)
        rows << cell(d, i, "PARTY_CD") + " " + cell(d, i, "BILLNO") + " " + cell(d, i, "sttamt") + " " + cell(d, i, "stamp");
    // Not sorted first, so the order of the rows is part of what is checked.
    EXPECT_EQ(rows, (QStringList{"A STAMP 0 1.5", "A STT 3 0", "A <null> 7 5", "C STT 6 0"}));

    // Date-wise, C's 6 splits into 4 on the 16th and 2 on the 17th.
    const report::Data dateWise = run(GetBillSummaryQueryDateWise("16-12-2026", kDay, {}, {}, {}, {}, "NFO", "Y", "Y"));
    rows.clear();
    for (int i = 0; i < dateWise.rows.size(); ++i)
        rows << cell(dateWise, i, "BDATE") + " " + cell(dateWise, i, "PARTY_CD") + " " + cell(dateWise, i, "BILLNO") + " " +
                    cell(dateWise, i, "sttamt");
    rows.sort();  // the order within a client's day is open
    EXPECT_EQ(rows, (QStringList{"16-12-2026 C STT 4", "17-12-2026 A <null> 7", "17-12-2026 A STAMP 0", "17-12-2026 A STT 3",
                                 "17-12-2026 C STT 2"}));
    // With N in the last two places the clients merge into their branch: one row for B1 with A's
    // bill of 10.
    const report::Data branchWise = run(GetBillSummaryQueryDateWise("16-12-2026", kDay, {}, {}, {}, {}, "NFO", "N", "N"));
    EXPECT_EQ(cells(branchWise, "PARTY_CD"), QStringList{"B1"});
    EXPECT_EQ(cells(branchWise, "Debit"), QStringList{"10"});
}

// A's future turnover ignores the sign, 10 x 100 = 1000, and the option counts at its premium, 4 x
// 5 = 20, without the strike. The BF position adds nothing. B's trade at price 0 must give zeros
// and not remove B's row.
TEST_F(Summaries, TurnoverKeepsClientsWithoutPricedTrades) {
    client("A");
    client("B");
    bill({.client = "A"});
    bill({.client = "B"});
    trade({.client = "A", .qty = "-10", .price = "100"});
    trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "100", .qty = "4", .price = "5"});
    trade({.client = "A", .qty = "10", .status = "BF"});
    trade({.client = "B", .price = "0"});
    const report::Data d = run(summary(kDay, kDay, {}, "NFO", "N", "1"));
    QStringList rows;
    for (int i = 0; i < d.rows.size(); ++i) rows << cell(d, i, "PARTY_CD") + " " + cell(d, i, "FUTTURN") + " " + cell(d, i, "OPTTURN");
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"A 1000 20", "B 0 0"}));
}

}  // namespace
