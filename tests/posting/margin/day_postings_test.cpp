/*
 * Runs the daily margin postings against a database: margin, trade, price and party rows go in, a
 * posting function is called, and the resulting ledger, DAYTASK or FOMARGIN rows are compared as
 * text. Three routines are covered: the MG13 posting with its reversal and delete-only run, the
 * exposure margin worked out from open trades, and the check that lists margin dates left with a
 * balance. The cases inside a test build on one another, so a step often depends on what the steps
 * above it posted or deleted. Days are fixed by the suite: kPrev is 15-12-2026 and kDay is
 * 16-12-2026.
 */
#include <gtest/gtest.h>

#include "margin_fixture.h"
#include "posting/margin/day_postings.h"

using namespace posting::margin;

namespace {

class DayPostings : public margintest::MarginSuite {
protected:
    // Amounts travel as text and are cast to numeric by the database, so no binary rounding gets
    // into the expected figures. The MTM value is a QVariant so that a test can pass a null.
    static void margin(const QDate& day, const char* client, const char* init, const QVariant& mtm, const char* type = "MG13") {
        sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, INITMARGIN, MTMVALUE, FILETYPE) VALUES (?, ?, ?::numeric, ?::numeric, ?)",
            {day, client, init, mtm, type});
    }
    static Mg13Request mg13(const QDate& current, const QDate& reverseOf) {
        Mg13Request r;
        r.current = current;
        r.reverseOf = reverseOf;
        r.control = "CTL";
        return r;
    }
    // A result of "-" means the DAYTASK row is there but its MARGPOST is null, which differs from
    // having no row for the day.
    static QString task(const QDate& day) {
        return value("SELECT coalesce(MARGPOST, '-') FROM " + t("DAYTASK") + " WHERE DDATE = ?", {day}).toString();
    }
    // An open trade row.
    static void trade(const char* client, const char* type, const char* contract, int qty, const char* strike = "0",
                      const char* option = "", const char* status = "", const QDate& day = margintest::kPrev) {
        // The quantity is signed: a negative one is a sale. The expiry lies after the dates used
        // here, so these positions are still open on kDay.
        sql("INSERT INTO " + t("SLBTRNMAST") + " (CLIENTCODE, INSTRUMENT_TYPE, SECURITYNAME, TRN_QTY, STRIKEPRICE, OPTIONTYPE, TRADESTATUS, "
            "TRADE_DATE, EXPIRYDATE, EXCHANGE) VALUES (?, ?, ?, ?, ?::numeric, ?, ?, ?, '2026-12-31', 'NFO')",
            {client, type, contract, qty, strike, db::bindValue(QString::fromLatin1(option)), db::bindValue(QString::fromLatin1(status)), day});
    }
    // Prices are dated kDay, the date the exposure run is made for. Contract, strike and option
    // type have to agree with those of the trade for the price to apply.
    static void price(const char* contract, const char* close, const char* strike = "0", const char* option = "") {
        sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, EXCHANGE, CLOSPRICE) VALUES (?, ?, ?::numeric, ?, 'NFO', ?::numeric)",
            {margintest::kDay, contract, strike, db::bindValue(QString::fromLatin1(option)), close});
    }
    // concat_ws leaves out null columns, so a row holding just MARGIN and EXCHANGE shows as "A
    // 1.00 BFO".
    static QStringList exposure() {
        QStringList out = rows("SELECT concat_ws(' ', CLIENTCD, MARGIN, INITMARGIN, MTMVALUE, EXCHANGE) FROM " + t("FOMARGIN") +
                               " WHERE FILETYPE = 'RS13'");
        // The query has no ORDER BY; sorting makes the comparison independent of row order.
        out.sort();
        return out;
    }
};

TEST_F(DayPostings, Mg13PostsEveryRowReversesTheEarlierDateAndSetsTheTask) {
    party("A", {}, "Client A");
    party("B", {}, "Client B");
    party("MA");
    // Sends A's NFO margin to account MA, which is why the debits below fall on MA while the
    // control narration still names Client A.
    sql("INSERT INTO " + t("PARTYMST_FIXES") + " (PAR_CODE, EXCHANGE, DAILYMARGINACCOUNTCODE) VALUES ('A', 'NFO', 'MA')");
    // B's 30 on the earlier date gives the later posting something to reverse: B is credited 30
    // and CTL debited 30.
    margin(margintest::kPrev, "B", "30", "0");
    postMg13Margin(run(), mg13(margintest::kPrev, margintest::kPrev.addDays(-1)));
    margin(margintest::kDay, "A", "100", "20");
    margin(margintest::kDay, "A", "5", QVariant(QMetaType(QMetaType::QString)), "RS13");  // a null counts as 0
    margin(margintest::kDay, "B", "0", "0");                                             // posted at 0
    EXPECT_EQ(postMg13Margin(run(), mg13(margintest::kDay, margintest::kPrev)), RunEnd::Posted);
    // A's MG13 row gives 100 + 20 = 120 and its RS13 row 5 + 0 = 5, each posted as its own pair:
    // MA is debited and CTL credited. B's zero row still makes a pair of 0.00.
    const QStringList day{"B 0.00 0.00 Daily Margin(MG13) - 1512",  "B 0.00 30.00 Rev Margin For:15-12-2026 -",
                          "CTL 0.00 0.00 Margin For:Client B B 1512", "CTL 0.00 120.00 Margin For:Client A A 1512",
                          "CTL 0.00 5.00 Margin For:Client A A 1512", "CTL 30.00 0.00 Rev Margin For:15-12-2026 -",
                          "MA 120.00 0.00 Daily Margin(MG13) - 1512", "MA 5.00 0.00 Daily Margin(MG13) - 1512"};
    EXPECT_EQ(ledger("WDATE = '2026-12-16'"), day);
    // Every entry carries the margin date as value date.
    EXPECT_EQ(rows("SELECT DISTINCT VALUE_DATE::text FROM " + t("PARTYTRN") + " WHERE WDATE = '2026-12-16'"), QStringList{"2026-12-16"});
    EXPECT_EQ(task(margintest::kDay), "OK");
    // Refused, not doubled.
    EXPECT_EQ(refusal([&] { postMg13Margin(run(), mg13(margintest::kDay, margintest::kPrev)); }), "Margin Already Posted for this Date! (NFO)");
    EXPECT_EQ(ledger("WDATE = '2026-12-16'"), day);
    EXPECT_EQ(imbalance(), "0.00");
    // count(DISTINCT) skips nulls, so this fails on a missing CONTROLNO as well as on a repeated
    // one.
    EXPECT_EQ(value("SELECT count(DISTINCT CONTROLNO) = count(*) FROM " + t("PARTYTRN")).toBool(), true);

    Mg13Request cancel = mg13(margintest::kDay, margintest::kPrev);
    cancel.deleteOnly = true;
    EXPECT_EQ(postMg13Margin(run(), cancel), RunEnd::Deleted);
    EXPECT_TRUE(ledger("WDATE = '2026-12-16'").isEmpty());
    // Delete Only clears the mark but leaves the day's row in place.
    EXPECT_EQ(task(margintest::kDay), "-");

    // This row has no CLIENTCD. The day's entries were deleted just above, so the refusal for an
    // already posted date cannot come first.
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, FILETYPE) VALUES (?, 'MG13')", {margintest::kDay});
    EXPECT_EQ(refusal([&] { postMg13Margin(run(), mg13(margintest::kDay, margintest::kPrev)); }), "Blank Client Codes Exists!");
    // The row without a client is still there, so this also shows that the control account is
    // checked before the client codes.
    Mg13Request noControl = mg13(margintest::kDay, margintest::kPrev);
    noControl.control.clear();
    EXPECT_EQ(refusal([&] { postMg13Margin(run(), noControl); }), "Control A/c is Missing!");
    EXPECT_TRUE(ledger("WDATE = '2026-12-16'").isEmpty());
}

// Margin rows have no heading rows: a date without any may be a date on which nobody owes
// margin, so its posting takes back the reverse-of date and marks the day, and says so.
TEST_F(DayPostings, Mg13OfADateWithoutMarginRowsReversesTheEarlierDateAndMarksTheDay) {
    party("A", {}, "Client A");
    margin(margintest::kPrev, "A", "100", "20");
    postMg13Margin(run(), mg13(margintest::kPrev, margintest::kPrev.addDays(-1)));
    // Starts with a text of its own to prove that the posting overwrites the note.
    QString note = "stale";
    EXPECT_EQ(postMg13Margin(run(), mg13(margintest::kDay, margintest::kPrev), nullptr, &note), RunEnd::Posted);
    EXPECT_EQ(note, "no margin rows for 16-12-2026; the margin entries of 15-12-2026 were reversed");
    EXPECT_EQ(ledger("WDATE = '2026-12-16'"),
              (QStringList{"A 0.00 120.00 Rev Margin For:15-12-2026 -", "CTL 120.00 0.00 Rev Margin For:15-12-2026 -"}));
    // The debit of 120 on the 15th and the credit of 120 on the 16th cancel out over both dates.
    EXPECT_EQ(imbalance("PARTY_CD = 'A'"), "0.00");
    EXPECT_EQ(task(margintest::kDay), "OK");

    // Nothing left to take back and no rows: nothing changes, the day stays unmarked.
    const QDate next = margintest::kDay.addDays(1);
    const QStringList before = ledger();
    EXPECT_EQ(refusal([&] { postMg13Margin(run(), mg13(next, next.addDays(-10))); }),
              "Nothing was posted: no margin rows for 17-12-2026, and 07-12-2026 has no margin to take back.");
    EXPECT_EQ(ledger(), before);
    // Unlike after a Delete Only, no DAYTASK row may exist at all.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("DAYTASK") + " WHERE DDATE = ?", {next}).toInt(), 0);
}

// The last argument of party() is the client's margin percentage. Quantities are netted per
// contract, then the size of each net position counts, long or short: merging SLB-X and SLB-Y
// would give 6 - 5 = 1 instead of 6 + 5 = 11.
TEST_F(DayPostings, ExposureMarginOfOpenPositionsReplacesTheDatesRows) {
    party("A", {}, {}, "Y", {}, "10");
    party("B", {}, {}, "Y", {}, "20");
    party("Z", {}, {}, "Y", {}, "0");
    trade("A", "FUTSTK", "SLB-X", 10);
    trade("A", "FUTSTK", "SLB-X", -4);              // nets to 6 long
    trade("A", "FUTSTK", "SLB-Y", -5);              // another contract at the same price: a group of its own
    trade("A", "OPTSTK", "OPT-X", -2, "50", "CE");  // short option: price + strike
    trade("A", "OPTSTK", "OPT-L", 3, "50", "CE");   // long option: nothing
    trade("A", "FUTSTK", "SLB-X", 100, "0", "", "CF");                   // carried forward: nothing
    trade("A", "FUTSTK", "SLB-X", 100, "0", "", "", margintest::kDay.addDays(1));  // after the date: nothing
    trade("B", "FUTSTK", "SLB-N", 1);               // no price: the strike alone (0)
    trade("Z", "FUTSTK", "SLB-X", 1);               // no margin percentage: no row
    price("SLB-X", "100");
    price("SLB-Y", "100");
    price("OPT-X", "7", "50", "CE");
    price("OPT-L", "7", "50", "CE");
    // Of these three rows just STALE may go: the other two differ from the run in file type or in
    // exchange.
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, FILETYPE, EXCHANGE, MARGIN) VALUES (?, 'STALE', 'RS13', 'NFO', 1), "
        "(?, 'A', 'MG13', 'NFO', 1), (?, 'A', 'RS13', 'BFO', 1)",
        {margintest::kDay, margintest::kDay, margintest::kDay});
    ExposureRequest r;
    r.asOn = margintest::kDay;
    // The count is of clients given a row: A and B, whose margin is 0.00, but not Z.
    EXPECT_EQ(postExposureMargin(run(), r), 2);
    // A: (6 x 100 + 5 x 100 + 2 x (7 + 50)) x 10% = 121.40
    EXPECT_EQ(exposure(), (QStringList{"A 1.00 BFO", "A 121.40 121.40 0.00 NFO", "B 0.00 0.00 0.00 NFO"}));
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOMARGIN") + " WHERE FILETYPE = 'MG13'").toInt(), 1);
    r.asOn = {};
    EXPECT_EQ(refusal([&] { postExposureMargin(run(), r); }), "Trade Date is Missing!");
}

// The balance is credit less debit, so 70 credited shows as 70.00 and 3 debited as -3.00. The bill
// number separates the kinds of margin and the settlement letter the exchanges.
TEST_F(DayPostings, MarginCheckListsTradeDatesLeftWithABalance) {
    const auto entry = [](const char* account, const char* bill, const char* settno, const QDate& day, const char* debit, const char* credit) {
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, BILLNO, SETTNO, TR_DATE, DEBIT, CREDIT) VALUES (?, ?, ?, ?, ?::numeric, ?::numeric)",
            {account, bill, settno, day, debit, credit});
    };
    entry("CTL", "F&OMarg", "F", margintest::kPrev, "0", "100");
    entry("CTL", "F&OMarg", "F", margintest::kPrev, "100", "0");   // nets to 0
    entry("CTL", "F&OMarg", "F", margintest::kDay, "0", "70");
    entry("CTL", "F&OMarg", "X", margintest::kDay, "0", "5");      // another exchange
    entry("CTL", "F&OMarg", "F", margintest::kDay.addDays(1), "0", "9");  // after the date
    entry("CTL", "SLBMarg", "T", margintest::kDay, "0", "40");
    entry("CTL", "F&OADMG", "F", margintest::kDay, "3", "0");
    const auto list = [&](MarginKind kind, const char* exchange) {
        QStringList out;
        for (const CheckRow& r : marginCheck(run(), kind, exchange, "CTL", margintest::kDay))
            out << r.date.toString("ddMM") + " " + r.account + " " + r.balance;
        return out;
    };
    EXPECT_EQ(list(MarginKind::Mg13, "NFO"), QStringList{"1612 CTL 70.00"});
    EXPECT_EQ(list(MarginKind::Mg13, "SLB"), QStringList{"1612 CTL 40.00"});
    EXPECT_EQ(list(MarginKind::Additional, "NFO"), QStringList{"1612 CTL -3.00"});
    // An exchange without a settlement letter gives an empty list, not a refusal.
    EXPECT_TRUE(list(MarginKind::Mg13, "DEBT").isEmpty());
    // For an account that is not found the last argument comes back, so the caller keeps the
    // account it had.
    EXPECT_EQ(checkControlAccount(run(), "NOSUCH", "KEEP"), "KEEP");
}

}  // namespace
