/*
 * The day summary is tested in its two forms: CSV lines built from the FOBILL and FOMARGIN rows of
 * a day, and a statement that sums ledger postings per client over a date range. The two read
 * different tables, so each test fills its own with the helpers. A plain test also pins the date
 * text that the CSV lines contain.
 */
#include <gtest/gtest.h>

#include "bills_fixture.h"
#include "common/text/date_text.h"
#include "reports/bills/day_summary.h"

namespace {

using billstest::BillSuite;
using billstest::kDate;
using querytest::Entry;

TEST(DaySummaryText, DatesAsTheDatabaseWritesThem) {
    EXPECT_EQ(common::defaultDateText(QDate(2026, 12, 17)), "17-DEC-26");
    EXPECT_EQ(common::defaultDateText(QDate(2021, 4, 5)), "05-APR-21");
}

class DaySummary : public BillSuite {
protected:
    // A null brokerage makes the other four charges null too, and any other value sets them to 0.
    // The cost field of the line is therefore either empty or the brokerage alone. The casts let
    // amounts be passed as text.
    static void foBill(const char* client, const QVariant& gross, const QVariant& brok) {
        sql("INSERT INTO " + t("FOBILL") + " (BDATE, BILLDATE, CLIENTID, BILLNO, EXCHANGE, GROSSAMT, BROK, STAMP, NSETAX, "
                                           "STAX, STTAMT) VALUES (?, ?, ?, ?, 'NFO', ?::numeric, ?::numeric, ?::numeric, "
                                           "?::numeric, ?::numeric, ?::numeric)",
            {kDate, kDate, client, QStringLiteral("FDLY/%1-1712").arg(QLatin1String(client)), gross, brok,
             brok.isNull() ? QVariant() : QVariant(0), brok.isNull() ? QVariant() : QVariant(0),
             brok.isNull() ? QVariant() : QVariant(0), brok.isNull() ? QVariant() : QVariant(0)});
    }
    static void margin(const char* client, const char* amount, const char* mtm) {
        sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, MARGIN, MTMVALUE) VALUES (?, ?, ?::numeric, ?::numeric)",
            {kDate, client, amount, mtm});
    }
};

// The last field is margin plus MTM: .25 - .75 = -.5 for A. B's two margin rows are summed first,
// 100 + 50 = 150 and 0 - 20 = -20, which gives 130; joined row by row, the bill would appear
// twice.
TEST_F(DaySummary, CsvLinesKeepEachBillOnceAndLeaveOutTheOwnAccount) {
    foBill("A", "0.5", QVariant());  // no charges at all: an empty cost field
    margin("A", "0.25", "-0.75");
    foBill("B", "-100", "1.5");
    margin("B", "100", "0");
    margin("B", "50", "-20");  // a second margin row of the day: the bill still goes once
    foBill("OWN", "10", "1");
    QStringList lines = bills::daySummaryCsvLines(kDate);
    // Sorted here, so the test does not depend on the order of the lines.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"A,17-DEC-26,FDLY/A-1712,.5,,.25,-.75,-.5", "B,17-DEC-26,FDLY/B-1712,-100,1.5,150,-20,130"}));
    sql("UPDATE " + t("PARA") + " SET FOCMID = NULL");
    // In SQL a comparison with NULL is never true, so a plain "not equal" test would drop every
    // bill here instead of keeping all three.
    EXPECT_EQ(bills::daySummaryCsvLines(kDate).size(), 3) << "without a clearing member code no bill is held back";
}

TEST_F(DaySummary, ClientsWithBillPostingsOfTheRange) {
    client("A");
    client("C");
    // The update reaches existing rows only, so both clients are created before it.
    sql("UPDATE " + t("PARTYMST") + " SET GROUPCODE = 'Sundry Debtors/Creditors'");
    entry({.party = "A", .credit = "100", .billNo = "FDLY/A-1712"});
    entry({.party = "A", .debit = "5", .billNo = "NSE/FO/1", .settNo = "F&O", .scripCd = "F&OSTM"});
    entry({.party = "A", .date = kDate.addDays(-30), .debit = "40", .billNo = "X1"});  // balance only
    entry({.party = "A", .credit = "7", .billNo = "FDLY/A-1712", .etaxClient = "Y"});  // not the client's own leg
    entry({.party = "C", .credit = "20", .billNo = "OPTDLY/C-1712"});
    entry({.party = "C", .debit = "20", .billNo = "OPEXP/C-1712"});  // nets to 0: left out
    bills::DaySummaryFilters f{kDate, kDate, "NFO", {}, {}, {}};
    const common::SqlStatement s = bills::daySummaryStatement(f);
    const report::Data d = run(s);
    ASSERT_EQ(d.rows.size(), 1) << "C nets to 0; A has no branch row and still shows";
    EXPECT_EQ(cell(d, 0, "PARTY_CD"), "A");
    EXPECT_EQ(cell(d, 0, "FUTDLY"), "100");
    EXPECT_EQ(cell(d, 0, "STAMP"), "-5");
    EXPECT_EQ(cell(d, 0, "NET"), "95");
    // The balance takes in what the bill columns leave out, the older debit and the marked credit:
    // 100 - 5 - 40 + 7 = 62. NET covers the bill postings alone, 100 - 5 = 95.
    EXPECT_EQ(cell(d, 0, "FINBAL"), "62");
    f.exchange = "DEBT";
    EXPECT_TRUE(run(bills::daySummaryStatement(f)).rows.isEmpty()) << "an exchange without a letter";
}

}  // namespace
