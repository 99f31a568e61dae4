// The valuation reports' rows and the pledge charges posting.
#include <gtest/gtest.h>

#include "collateral_fixture.h"
#include "common/day_lock.h"
#include "common/refusal.h"
#include "holdings/collateral/valuation.h"
#include "platform/files/text_files.h"

namespace {

using collateral::StockKind;
using collateral::StockSign;

// Runs the valuation queries and the pledge posting over one small ledger whose figures can be
// worked out by hand. The report tests build a request, execute its SQL and compare chosen columns
// as text; the posting tests call the posting and read PARTYTRN back. Dates all fall in December
// 2026, with this one as the price date and day() giving the others. Pledge builds on the
// Valuation fixture, so a change to the seeded movements or prices shifts the expected figures of
// both.
const QDate kDay(2026, 12, 1);
QDate day(int d) { return QDate(2026, 12, d); }

// Holds the shared ledger and the helpers that turn a report into comparable lines. Each test adds
// or updates rows for its own case after SetUp.
class Valuation : public collateraltest::CollateralSuite {
protected:
    void SetUp() override {
        CollateralSuite::SetUp();
        for (const char* table : {"SECURITYVALUEPRICE", "RATEFILE", "SETTFILE", "PARTYTRN", "PARA"}) sql("DELETE FROM " + t(table));
        scrip("A1", "Alpha", "ALPHA", "EQ", "INE1");
        scrip("B1", "Beta", "BETA", "EQ", "INE2");
        scrip("C1", "Gamma", "GAMMA", "EQ", "INE3");
        // The percentages 70, 75, 80, 85 and 10 are all different, so a result shows which column
        // it came from. B1 gets no VARIANCE here, and C1 gets an explicit 0, which is not treated
        // like a null.
        sql("UPDATE " + t("SHAREMST") + " SET VARIANCE = 80, VARIANCE_NOELM = 85 WHERE SH_CODE = 'A1'");
        sql("UPDATE " + t("SHAREMST") + " SET VARIANCE = 0 WHERE SH_CODE = 'C1'");
        for (const char* code : {"C001", "C002", "CNSE", "CTRL", "BANK", "MARG"}) party(code);
        sql("UPDATE " + t("PARTYMST") + " SET BRANCHIND = 'BR1', GROUPCLIENT = 'G1' WHERE PAR_CODE = 'C002'");
        // These three accounts are the ones the pledge posting treats specially: BANK and MARG are
        // not charged, and CTRL takes the other side of each entry.
        sql("INSERT INTO " + t("PARA") + " (FOCLGBANK, MARGINACCOUNT, SECCONTROL) VALUES ('BANK', 'MARG', 'CTRL')");
        // Two market types in the ledger; both count.
        dep("C001", "A1", 1, 100, 0, "N");
        dep("C001", "A1", 5, 0, 40, "B");
        dep("C001", "B1", 2, 10, 0, "N");
        dep("C001", "C1", 2, 5, 0, "N");
        dep("C002", "A1", 3, 20, 0, "B");
        // A large holding that is absent from the stock report but listed by the security
        // valuation, so a slip in either selection is easy to see.
        dep("CNSE", "A1", 3, 1000, 0, "N");
        dep("C001", "A1", 20, 7, 0, "N");  // after the as-on date
        sql("INSERT INTO " + t("SECURITYVALUEPRICE") +
            " (SCRIPCD, CLOSPRICE, RATE_VAR, RATE_VAR_NOELM, RATE_VAR_NEW) VALUES ('A1', 100, 70, 75, 10), ('B1', 50, NULL, NULL, NULL)");
        // The NN001 and NN009 rates for A1 are decoys: a stock of 60 would be valued at 5400 or 60
        // instead of 6600.
        sql("INSERT INTO " + t("RATEFILE") + " (RATE_CODE, RATE_SETTNO, CLOS) VALUES ('A1', 'NN002', 110), ('B1', 'NN002', 55), "
                                             "('A1', 'NN001', 90), ('A1', 'NN009', 1)");
        // Three settlements start on the price date. AB001 sorts before NN002 but lacks the NN
        // prefix, NN009 comes later by number, and NN001 starts a day later.
        sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES ('NN009', ?), ('NN002', ?), ('AB001', ?), ('NN001', ?)",
            {kDay, kDay, kDay, day(2)});
    }
    // Writes a demat movement only; a physical quantity has to be set separately by the test that
    // needs one.
    static void dep(const QString& client, const QString& scrip, int d, int credit, int debit, const QString& market) {
        sql("INSERT INTO " + t("SECURITYDEPOSIT") + " (CLIENTCD, SCRIPCD, TRXDATE, DQTYCREDIT, DQTYDEBIT, MKTTYPE) VALUES (?, ?, ?, ?, ?, ?)",
            {client, scrip, day(d), credit, debit, market});
    }
    // The base request: closing position on the 10th, with prices from SECURITYVALUEPRICE. The
    // texts are what the report prints and are separate from the dates that select rows, so a test
    // that changes a period sets both.
    static collateral::StockValRequest asOn() {
        collateral::StockValRequest r;
        r.asOnDate = day(10);
        r.fromText = r.toText = "10-12-2026";
        r.closRateText = "01-12-2026";
        r.closRateDate = kDay;
        r.useSettRates = false;
        return r;
    }
    // The report's rows, the fields given, "|" between them.
    static QStringList run(const common::ReportRequest& req, const QStringList& fields) {
        const report::Data data = report::query(db(), req.sql, req.args);
        QStringList out;
        for (const QVariantList& row : data.rows) {
            QStringList cells;
            for (const QString& f : fields) {
                const int i = data.indexOf(f);
                // An unknown field name returns this one line instead of the rows, so the
                // comparison fails with the name in its message.
                if (i < 0) return {"no field " + f};
                QString v = row.at(i).isNull() ? QString() : row.at(i).toString();
                // "4700.00" becomes "4700" and "0.00" becomes "0". A null stays an empty cell,
                // which keeps it distinct from zero.
                if (v.contains('.')) {  // numbers compared without trailing zeros
                    while (v.endsWith('0')) v.chop(1);
                    if (v.endsWith('.')) v.chop(1);
                }
                cells << v;
            }
            out << cells.join('|');
        }
        return out;
    }
    static QStringList stock(const collateral::StockValRequest& r, const QStringList& fields) { return run(collateral::showstockval(r), fields); }
};

// For C001 and A1 these read: stock 100 - 40 = 60, price 100, value 6000, shown percentage 80,
// valuation 6000 x 70% = 4200, member percentage 10, member valuation 600.
const QStringList kValueFields{"CLIENTCD", "SCRIPCD", "STOCK", "CLOSPRICE", "STOCKVALUE", "VAR", "VALUATION2", "VAR_MEM", "MEM_VALUATION"};

TEST_F(Valuation, AsOnAndRangeColumnsWithEveryPercentageFallBack) {
    auto r = asOn();
    // A1: RATE_VAR 70 values it while VAR shows VARIANCE 80; B1 null VARIANCE is 100; C1 has no price.
    EXPECT_EQ(stock(r, QStringList{"REPTYPE", "FDATE", "CLOSDATE", "PAR_NAME", "NAME", "DRQTY", "CRQTY", "ISINCODE", "BAL"}),
              QStringList({"ASON|10-12-2026|01-12-2026|Name C001|Alpha|40|100|INE1|0", "ASON|10-12-2026|01-12-2026|Name C001|Beta|0|10|INE2|0",
                           "ASON|10-12-2026|01-12-2026|Name C001|Gamma|0|5|INE3|0", "ASON|10-12-2026|01-12-2026|Name C002|Alpha|0|20|INE1|0"}));
    EXPECT_EQ(stock(r, kValueFields), QStringList({"C001|A1|60|100|6000|80|4200|10|600", "C001|B1|10|50|500|100|500|0|0",
                                                   "C001|C1|5|||0||0|", "C002|A1|20|100|2000|80|1400|10|200"}));
    // Changes just the percentage on display, 100 - 80 = 20; the valuation stays at 4200.
    r.show100LessVar = true;
    EXPECT_EQ(stock(r, kValueFields).first(), "C001|A1|60|100|6000|20|4200|10|600");
    r.show100LessVar = false;
    // Switches to the NOELM percentages. RATE_VAR_NOELM is 75, giving 4500, and here the displayed
    // percentage is the same one that values the row.
    r.excludeElm = true;
    EXPECT_EQ(stock(r, kValueFields).first(), "C001|A1|60|100|6000|75|4500|10|600");
    // Without a rate in the price table the scrip's own VARIANCE_NOELM of 85 steps in: 6000 x 85%
    // = 5100.
    sql("UPDATE " + t("SECURITYVALUEPRICE") + " SET RATE_VAR_NOELM = NULL");
    EXPECT_EQ(stock(r, kValueFields).first(), "C001|A1|60|100|6000|85|5100|10|600");
    r.excludeElm = false;
    // Mem Var% = 0 leaves out the rows with a member percentage.
    r.memVarZero = true;
    EXPECT_EQ(stock(r, {"CLIENTCD", "SCRIPCD"}), QStringList({"C001|B1", "C001|C1"}));
    r.memVarZero = false;

    // Range: the movements of the period only; C001's A1 is a net delivery.
    r.asOn = false;
    // Starting on the 2nd drops the 100 received on the 1st, so A1 is left with the 40 delivered
    // on the 5th and a value of -4000.
    r.from = day(2);
    r.to = day(10);
    r.fromText = "02-12-2026";
    EXPECT_EQ(stock(r, {"REPTYPE", "FDATE", "TDATE", "CLIENTCD", "SCRIPCD", "STOCK", "STOCKVALUE"}),
              QStringList({"RANGE|02-12-2026|10-12-2026|C001|A1|-40|-4000", "RANGE|02-12-2026|10-12-2026|C001|B1|10|500",
                           "RANGE|02-12-2026|10-12-2026|C001|C1|5|", "RANGE|02-12-2026|10-12-2026|C002|A1|20|2000"}));
    // The sign is tested on the net quantity of client and scrip, not on single movements.
    r.sign = StockSign::Negative;
    EXPECT_EQ(stock(r, {"CLIENTCD", "SCRIPCD"}), QStringList({"C001|A1"}));
    r.sign = StockSign::Positive;
    EXPECT_EQ(stock(r, {"CLIENTCD", "SCRIPCD"}), QStringList({"C001|B1", "C001|C1", "C002|A1"}));
}

TEST_F(Valuation, SettlementRatesOfTheFirstNnSettlementOfThePriceDate) {
    auto r = asOn();
    // Prices now come from RATEFILE and the percentage from VARIANCE alone: 60 x 110 = 6600, and
    // 80% of that is 5280. The member columns become 0.
    r.useSettRates = true;
    // NN002 and NN009 start on the date: NN002, the first by number; C1 has no rate (0).
    EXPECT_EQ(stock(r, kValueFields), QStringList({"C001|A1|60|110|6600|80|5280|0|0", "C001|B1|10|55|550|100|550|0|0",
                                                   "C001|C1|5|0|0|0|0|0|0", "C002|A1|20|110|2200|80|1760|0|0"}));
    // The rows stay in the report; a date without a settlement changes their price, not the
    // selection.
    r.closRateDate = day(3);  // no settlement starts then: every price 0
    EXPECT_EQ(stock(r, {"CLOSPRICE", "STOCKVALUE"}), QStringList({"0|0", "0|0", "0|0", "0|0"}));
}

TEST_F(Valuation, FiltersAndTheFinancialBalance) {
    // Each case sets its filter on a fresh request. In the last one the upper client bound stays
    // empty, and it is applied as it stands, so no client falls within the range.
    const struct {
        const char* what;
        std::function<void(collateral::StockValRequest&)> set;
        QStringList expected;
    } cases[] = {
        {"HO branch", [](auto& r) { r.branch = "HO"; }, {"C001|A1", "C001|B1", "C001|C1"}},
        {"branch", [](auto& r) { r.branch = "BR1"; }, {"C002|A1"}},
        {"group", [](auto& r) { r.group = "G1"; }, {"C002|A1"}},
        {"scrip", [](auto& r) { r.scrip = "B1"; }, {"C001|B1"}},
        {"client range", [](auto& r) { r.clientFrom = "C002"; r.clientTo = "C999"; }, {"C002|A1"}},
        {"second box empty", [](auto& r) { r.clientFrom = "C001"; }, {}},
    };
    for (const auto& c : cases) {
        auto r = asOn();
        c.set(r);
        EXPECT_EQ(stock(r, {"CLIENTCD", "SCRIPCD"}), c.expected) << c.what;
    }
    // The balance is credit less debit with a null counted as 0: 100 - 30 + 5 = 75. The entry of
    // the 25th is included although the report is as on the 10th, so the as-on date does not limit
    // it.
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, DEBIT, CREDIT) VALUES ('C001', ?, 30, 100), ('C001', ?, NULL, 5)", {kDay, day(25)});
    auto r = asOn();
    r.includeFinBal = true;
    // C002 has no ledger entry and keeps its row.
    EXPECT_EQ(stock(r, {"CLIENTCD", "SCRIPCD", "BAL", "STOCK"}), QStringList({"C001|A1|75|60", "C001|B1|75|10", "C001|C1|75|5", "C002|A1|0|20"}));
    r.kind = StockKind::ScripClient;  // the balance belongs to the client-wise detail only
    EXPECT_EQ(stock(r, {"SCRIPCD", "CLIENTCD", "BAL"}), QStringList({"A1|C001|0", "A1|C002|0", "B1|C001|0", "C1|C001|0"}));
}

TEST_F(Valuation, SummaryKindsAddTheDetailRows) {
    auto r = asOn();
    r.kind = StockKind::ScripSummarized;
    // A1 adds C001 and C002: credit 100 + 20, debit 40, stock 80, valuation 4200 + 1400 = 5600. C1
    // has no price, so its sums remain null and print as empty cells.
    EXPECT_EQ(stock(r, {"SCRIPCD", "NAME", "DRQTY", "CRQTY", "STOCK", "STOCKVALUE", "VALUATION2", "MEM_VALUATION", "VAR", "BAL"}),
              QStringList({"A1|Alpha|40|120|80|8000|5600|800|80|0", "B1|Beta|0|10|10|500|500|0|100|0", "C1|Gamma|0|5|5||||0|0"}));
    r.kind = StockKind::ClientSummarized;
    // C001 adds 60 + 10 + 5 = 75 in stock and 6000 + 500 in value, the unpriced C1 adding nothing.
    // Price and percentages cannot be added over different scrips and are given as 0.
    EXPECT_EQ(stock(r, {"CLIENTCD", "NAME", "STOCK", "STOCKVALUE", "VALUATION2", "CLOSPRICE", "VAR", "VAR_MEM"}),
              QStringList({"C001|Name C001|75|6500|4700|0|0|0", "C002|Name C002|20|2000|1400|0|0|0"}));
    // Sign before the summary: only the positive rows are added up.
    r.kind = StockKind::ScripSummarized;
    r.asOn = false;
    r.from = day(2);
    r.to = day(10);
    r.sign = StockSign::Positive;
    // C001's -40 in A1 is dropped before the adding, which leaves C002's 20. Testing the sign
    // after the summary would give 20 - 40 = -20 and lose A1 altogether.
    EXPECT_EQ(stock(r, {"SCRIPCD", "STOCK"}), QStringList({"A1|20", "B1|10", "C1|5"}));
}

// Compares the printed text line by line, so column widths, headings, number formats and the total
// line are all fixed by this test.
TEST_F(Valuation, ClientSummaryGoldenReportText) {
    auto r = asOn();
    r.kind = StockKind::ClientSummarized;
    const common::ReportRequest req = collateral::showstockval(r);
    const QString path = common::ExportReport(req, common::ExportFormat::PaginatedText, 60, 12, false);
    EXPECT_TRUE(path.endsWith("/report.txt"));
    QStringList lines = files::readAnsiLines(path);
    ASSERT_FALSE(lines.isEmpty());
    // The first line starts with the printer's pitch code, which is not part of the visible text.
    lines.first().remove(report::pitchCode(12));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    // The grand total adds the three money columns, for instance 6500 + 2000 = 8500, and leaves
    // the quantities without a total.
    const QStringList golden{
        "                                             STOCK VALUATION REPORT",
        "                                 As On 10-12-2026   Closing Rate Date 01-12-2026",
        "",
        "Page 1",
        QString(113, '-'),
        "Client     Client Name               Debit Qty Credit Qty      Stock    Stock Value      Valuation           Mem.",
        "                                                                                                        Valuation",
        QString(113, '-'),
        "C001       Name C001                        40        115         75        6500.00        4700.00         600.00",
        "C002       Name C002                         0         20         20        2000.00        1400.00         200.00",
        "Grand Total                                                                 8500.00        6100.00         800.00",
    };
    EXPECT_EQ(lines, golden) << lines.join('\n').toStdString();
}

TEST_F(Valuation, SecurityValuationOnEachBasis) {
    // The physical 3 does not show in DEM, which stays at 10, but it does enter the value: (10 +
    // 3) x 50 = 650.
    sql("UPDATE " + t("SECURITYDEPOSIT") + " SET PQTYCREDIT = 3 WHERE CLIENTCD = 'C001' AND SCRIPCD = 'B1'");
    dep("C002", "B1", 4, 5, 5, "N");  // cancels out: left out
    collateral::ValRequest r;
    r.from = day(1);
    r.to = day(10);
    // The percentage is passed as text and comes back in SCRIPVAR; VALUE is not reduced by it.
    r.scripVar = "10";
    const QStringList fields{"CLIENTCD", "SCRIPCD", "DEM", "CLOSPRICE", "VALUE", "SCRIPVAR", "CLNTVAR"};
    // Client basis: C1 has no price row and is left out; B1's physical quantity enters the value.
    EXPECT_EQ(run(collateral::showval(r), fields),
              QStringList({"C001|A1|60|100|6000|10|0", "C001|B1|10|50|650|10|0", "C002|A1|20|100|2000|10|0", "CNSE|A1|1000|100|100000|10|0"}));
    r.clientBasis = false;
    // On the scrip basis C1 is kept, with price and value 0, and the rows are ordered by scrip.
    // The expected lines are written scrip first to make that order readable, and the replacement
    // swaps the first two cells to match the queried fields.
    EXPECT_EQ(run(collateral::showval(r), fields),
              QStringList({"A1|C001|60|100|6000|10|0", "A1|C002|20|100|2000|10|0", "A1|CNSE|1000|100|100000|10|0", "B1|C001|10|50|650|10|0",
                           "C1|C001|5|0|0|10|0"})
                  .replaceInStrings(QRegularExpression("^(\\w+)\\|(\\w+)"), "\\2|\\1"));
    r.client = "C001";
    r.scrip = "C1";
    EXPECT_EQ(run(collateral::showval(r), {"CLIENTCD", "SCRIPCD"}), QStringList({"C001|C1"}));
}

// The pledge charges.
class Pledge : public Valuation {
protected:
    // Both dates are the same because posting accepts a single day. The rate is a percentage typed
    // as text.
    static collateral::PledgeRequest request(int d) {
        collateral::PledgeRequest r;
        r.from = r.to = day(d);
        r.rate = "1";
        r.controlCode = "CTRL";
        r.useSettRates = false;
        r.userId = "ADMIN";
        return r;
    }
    // ROWID order shows the entries as they were written, with each client debit directly before
    // its control credit.
    static QStringList entries() {
        return rows("SELECT PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, TRN_TYPE, ETAX_CLIENT, SETTNO FROM " + t("PARTYTRN") +
                    " ORDER BY ROWID");
    }
};

TEST_F(Pledge, PairsWithTheirColumnsAndUnNarration) {
    // On the 5th the seeded ledger already has C001 delivering 40 of A1. That gives 40 x 100 =
    // 4000 and a 1% charge of 40 with the "UnPledge" narration, while these 30 of B1 come in and
    // give 1500 and 15 as "Pledge".
    dep("C001", "B1", 5, 30, 0, "N");
    dep("BANK", "A1", 5, 10, 0, "N");
    dep("MARG", "A1", 5, 10, 0, "N");
    dep("CNSE", "A1", 5, 10, 0, "N");
    dep("C002", "A1", 5, 0, 0, "N");  // no net movement
    const auto result = collateral::postPledgeCharges(request(5));
    // Two pairs remain of six movements: BANK, MARG and CNSE are not charged, and C002's zero row
    // has nothing to charge.
    EXPECT_EQ(result.pairs, 2);
    EXPECT_TRUE(result.unpriced.isEmpty());
    EXPECT_EQ(entries(), QStringList({
                             "C001|2026-12-05|2026-12-05|UnPledge Charges for Alpha (4000)|40.00|0.00|SEC-C001 |S|<null>|F",
                             "CTRL|2026-12-05|2026-12-05|UnPledge Charges for Alpha (4000)|0.00|40.00|SEC-C001|S|C001|F",
                             "C001|2026-12-05|2026-12-05|Pledge Charges for Beta (1500)|15.00|0.00|SEC-C001 |S|<null>|F",
                             "CTRL|2026-12-05|2026-12-05|Pledge Charges for Beta (1500)|0.00|15.00|SEC-C001|S|C001|F",
                         }));
    // Each pair shares one control number of its own.
    EXPECT_EQ(value("SELECT count(DISTINCT CONTROLNO) FROM " + t("PARTYTRN")).toInt(), 2);
    // Two distinct numbers could also be split three and one, so this checks that each number has
    // exactly two entries.
    EXPECT_EQ(value("SELECT count(*) FROM (SELECT CONTROLNO FROM " + t("PARTYTRN") + " GROUP BY CONTROLNO HAVING count(*) = 2) x").toInt(), 2);
}

TEST_F(Pledge, BoundsPerClientAndScripAndRounding) {
    dep("C001", "B1", 5, 1, 0, "N");   // 50 x 1% = 0.5
    dep("C002", "B1", 5, 333, 0, "N"); // 16650 x 1% = 166.5
    dep("C002", "A1", 5, 3, 0, "N");   // 300 x 1% = 3
    // The debits are ordered by client and narration: C001 Beta, C001 Alpha, C002 Alpha, C002
    // Beta. When both bounds are given, a charge below Mini becomes Mini, and otherwise one above
    // Max becomes Max. With 50 and 10, therefore, 0.50, 40 and 3 become 50 but 166.50 becomes 10.
    // At 0.333%, 300 gives 0.999, rounded to 1.00, and 16650 gives 55.4445, rounded to 55.44.
    const struct {
        QString rate, mini, maxi;
        QStringList debits;
    } cases[] = {
        {"1", "2", "100", {"2.00", "40.00", "3.00", "100.00"}},
        {"1", "0", "100", {"0.50", "40.00", "3.00", "166.50"}},   // "0" leaves them unbounded
        {"1", "", "100", {"0.50", "40.00", "3.00", "166.50"}},
        {"1", "50", "10", {"50.00", "50.00", "50.00", "10.00"}},  // Mini above Max
        {"0.333", "", "", {"0.17", "13.32", "1.00", "55.44"}},    // to the paisa
    };
    for (const auto& c : cases) {
        auto r = request(5);
        r.rate = c.rate;
        r.mini = c.mini;
        r.maxi = c.maxi;
        // No cleaning up is needed between cases, because posting the same day again replaces its
        // earlier entries.
        collateral::postPledgeCharges(r);
        EXPECT_EQ(rows("SELECT DEBIT FROM " + t("PARTYTRN") + " WHERE PARTY_CD <> 'CTRL' ORDER BY PARTY_CD, NARR"), c.debits)
            << c.rate.toStdString() << c.mini.toStdString() << c.maxi.toStdString();
    }
}

TEST_F(Pledge, RepostingReplacesOnlyItsOwnEntries) {
    // Two entries that must survive: a note on the posting day whose narration merely begins with
    // "Pledge", and a real charge belonging to the day before.
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, NARR, DEBIT, TRN_TYPE, BILLNO) VALUES "
        "('C001', ?, 'Pledge of shares note', 1, 'S', 'X1'), ('C001', ?, 'Pledge Charges for Alpha (1)', 1, 'S', 'SEC-C001 ')",
        {day(5), day(4)});
    collateral::postPledgeCharges(request(5));
    collateral::postPledgeCharges(request(5));
    // The two planted entries plus one pair; without the replacement the second posting would make
    // it six.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYTRN")).toInt(), 4);
    // The result counts deleted rows, so one pair is 2.
    EXPECT_EQ(collateral::deletePledgeCharges(day(5), day(5), "ADMIN"), 2);
    EXPECT_EQ(rows("SELECT NARR FROM " + t("PARTYTRN") + " ORDER BY ROWID"),
              QStringList({"Pledge of shares note", "Pledge Charges for Alpha (1)"}));
    // More than one day is not accepted, which is reported as -1 and not as a count.
    EXPECT_EQ(collateral::deletePledgeCharges(day(5), day(6), "ADMIN"), -1);
}

TEST_F(Pledge, RefusalsChangeNothing) {
    // Entries exist beforehand, so a refusal that came after the old ones were deleted would be
    // noticed at the end.
    collateral::postPledgeCharges(request(5));
    const QStringList before = entries();
    const struct {
        std::function<void(collateral::PledgeRequest&)> set;
        QString refusal;
    } cases[] = {
        {[](auto& r) { r.to = day(6); }, "Validation|Only Single Date Posting Possible"},
        {[](auto& r) { r.rate = ""; }, "Validation| % Should not be Blank "},
        {[](auto& r) { r.rate = "1x"; }, "Validation|\"%\" should be a number"},
        {[](auto& r) { r.mini = "a"; }, "Validation|\"Mini\" should be a number"},
        {[](auto& r) { r.controlCode = ""; }, "Validation|Control Code not Defined in Parameter"},
        {[](auto& r) { r.controlCode = "NOPE"; }, "Validation|Control Code NOPE is not in the Client Master"},
    };
    for (const auto& c : cases) {
        auto r = request(5);
        // A different rate from the first posting, so that a request let through by mistake would
        // change the amounts, 40 becoming 80.
        r.rate = "2";
        c.set(r);
        EXPECT_EQ(refusal([&] { collateral::postPledgeCharges(r); }), c.refusal);
    }
    // A locked date.
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = ?", {day(10)});
    EXPECT_TRUE(refusal([&] { collateral::postPledgeCharges(request(5)); }).contains("Data is Locked"));
    EXPECT_TRUE(refusal([&] { collateral::deletePledgeCharges(day(5), day(5), "ADMIN"); }).contains("Data is Locked"));
    // Lifted again so that the refusal below can come only from the other session's lock.
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = NULL");
    // A busy day: another session holds the lock.
    {
        QSqlDatabase other = secondConnection("pledge_other");
        // The transaction stays open until the block ends, and with it the lock that the posting
        // runs into.
        db::Transaction tx(other);
        common::lockDay(other, owner(), QString(), day(5), "PLEDGE");
        EXPECT_NE(refusal([&] { collateral::postPledgeCharges(request(5)); }), "no refusal");
    }
    EXPECT_EQ(entries(), before);
}

TEST_F(Pledge, EmptyMarginAccountAndUnpricedScrips) {
    // One account is null and the other empty. In SQL a comparison with null is unknown, so
    // excluding these codes without care would drop every client; the two pairs below show that
    // clients are still charged.
    sql("UPDATE " + t("PARA") + " SET MARGINACCOUNT = NULL, FOCLGBANK = ''");
    dep("C001", "C1", 5, 10, 0, "N");  // no valuation price
    dep("C002", "B1", 5, 10, 0, "N");
    auto result = collateral::postPledgeCharges(request(5));
    EXPECT_EQ(result.pairs, 2);
    // A movement without a price is named as client and scrip, and is not counted among the pairs.
    EXPECT_EQ(result.unpriced, QStringList({"C001 C1"}));
    // The filter keeps the clients' side: A1 gives 40 x 100 x 1% = 40 and B1 gives 10 x 50 x 1% =
    // 5.
    EXPECT_EQ(rows("SELECT PARTY_CD, DEBIT FROM " + t("PARTYTRN") + " WHERE DEBIT > 0 ORDER BY PARTY_CD"), QStringList({"C001|40.00", "C002|5.00"}));
    // Settlement rates: A1 and B1 of NN002; C1 has no rate and is not charged either.
    auto r = request(5);
    r.useSettRates = true;
    r.closRateDate = kDay;
    // Posts the same day again at the settlement rates: 40 x 110 x 1% = 44 and 10 x 55 x 1% = 5.50
    // take the place of the first amounts.
    result = collateral::postPledgeCharges(r);
    EXPECT_EQ(result.unpriced, QStringList({"C001 C1"}));
    EXPECT_EQ(rows("SELECT PARTY_CD, DEBIT FROM " + t("PARTYTRN") + " WHERE DEBIT > 0 ORDER BY PARTY_CD"), QStringList({"C001|44.00", "C002|5.50"}));
    // Nothing moved that day.
    EXPECT_EQ(collateral::postPledgeCharges(request(9)).pairs, 0);
}

}  // namespace
