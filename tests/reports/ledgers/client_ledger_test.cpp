// The client ledger: opening balance, rows, running balance, totals and account balances per
// selection and option, and the print's statement against the screen.
#include <gtest/gtest.h>

#include <functional>

#include "ledger_fixture.h"
#include "reports/ledgers/client_ledger.h"

namespace {

using namespace ledgertest;
using ledgers::ClientLedgerChoice;

// Builds a client's ledger from a small set of hand-made entries and compares opening, rows,
// balances and closing with figures that can be added up by hand. ledgerFixture fills the tables,
// choice supplies a starting request, and a test changes that request before passing it to
// buildClientLedger. Entries carry one-letter narrations, so letters can reduce a result to a
// string that shows which rows came back and in what order. Nearly every expected figure rests on
// the same fixture, so changing one amount there moves the numbers in several tests.
QDate nov(int d) { return {2026, 11, d}; }
QDate dec(int d) { return {2026, 12, d}; }

// This fixture has the same name as the result type ledgers::ClientLedger and hides it inside the
// class and its tests, which is why the result is written with its namespace throughout.
class ClientLedger : public LedgerSuite {
protected:
    // Client CL with its MTM account CLMTM and daily-margin account CLMGN; an opening entry and
    // entries of every kind before December, and December's entries a to m (f is a zero entry,
    // g is realised).
    static void ledgerFixture() {
        for (const char* code : {"CL", "CLMTM", "CLMGN"}) client(code);
        // The two stored openings are small, distinct amounts so that a total shows which one was
        // used: 100 enters the NFO opening and 7 the BFO opening, while the opening of all entries
        // uses neither and starts from the 1000 entry below.
        sql("UPDATE " + t("PARTYMST") + " SET FODAILYDIFFCODE = 'CLMTM', FODAILYMARGINCODE = 'CLMGN', DSEOPBAL = 100, "
                                        "BSEFOOPBAL = 7 WHERE PAR_CODE = 'CL'");
        // Debit comes before credit, followed by the settlement letter; the narration is next to
        // last and the account last. Rows that leave the account off belong to CL. The January row
        // lies after the period and must stay out of the MTM balance, which would otherwise not be
        // 100.25.
        const QList<LedgerRow> rows = {
            {QDate(2026, 4, 1), nullptr, nullptr, "1000", nullptr, nullptr, nullptr, nullptr, nullptr, "Op.Balance"},
            {nov(10), "FDLY/CL-1011", "200", nullptr, "F", "F", "S"},
            {nov(11), "FEXP/CL-1111", nullptr, "50", "X", "F", "S"},
            {nov(12), "F&OMarg", "30", nullptr, "F", "M", nullptr, "F&OMAR"},
            {nov(13), "SLBMarg", "20", nullptr, "T", "M", nullptr, "SLBMAR"},
            {nov(14), "JV1", nullptr, "10", nullptr, "V"},
            {nov(15), "STT", "5", nullptr, "N"},
            {nov(16), "FDLY/CL-1611", "4", nullptr, nullptr, "F", "S"},
            {nov(17), "OPTDLY/CL-1711", "3", nullptr, "F2026", "F", "S"},
            {dec(1), "BRV5", nullptr, "500", nullptr, "V", nullptr, nullptr, "123456", "a"},
            {dec(2), "FDLY/CL-0212", "100.25", nullptr, "F", "F", "S", nullptr, nullptr, "b"},
            {dec(3), "F&OMarg", "40", nullptr, "F", "M", nullptr, "F&OMAR", nullptr, "c"},
            {dec(4), "SLBMarg", "15", nullptr, "T", "M", nullptr, "SLBMAR", nullptr, "d"},
            {dec(5), "FEXP/CL-0512", nullptr, "60.5", "X", "F", "S", nullptr, nullptr, "e"},
            {dec(6), "JV2", "0", "0", nullptr, "V", nullptr, nullptr, nullptr, "f"},
            {dec(7), "DLV1/CL-0712", "30", nullptr, "N", nullptr, nullptr, nullptr, nullptr, "g"},
            {dec(8), "NFO/CL-0812", nullptr, "20", nullptr, "F", "S", nullptr, nullptr, "h"},
            {dec(9), "STTBSE", "2.5", nullptr, "B", nullptr, nullptr, nullptr, nullptr, "i"},
            {dec(10), "BPV3", "100", nullptr, nullptr, "V", nullptr, nullptr, "0", "j"},
            {dec(11), "AU1", "1", nullptr, "NA", nullptr, nullptr, nullptr, nullptr, "k"},
            {dec(12), "PEN/CL-1212", "7", nullptr, "B", "J", nullptr, nullptr, nullptr, "l"},
            {dec(13), "MV1", "3", nullptr, "F", "V", nullptr, "F&OMT", nullptr, "m"},
            {dec(2), "FDLY/CL-0212", nullptr, "100.25", "F", nullptr, nullptr, nullptr, nullptr, "mtm", "CLMTM"},
            {QDate(2027, 1, 5), "FDLY/CL-0501", nullptr, "9", "F", nullptr, nullptr, nullptr, nullptr, "mtm", "CLMTM"},
            {dec(3), "F&OMarg", nullptr, "40", "F", nullptr, nullptr, nullptr, nullptr, "margin", "CLMGN"},
        };
        ledgerRows(rows);
        // Entry g alone gets a real date, so it is the one row marked realised and the one row
        // left when the ledger runs on the real date basis.
        sql("UPDATE " + t("PARTYTRN") + " SET REALDATE = WDATE WHERE NARR = 'g'");
    }
    // Each call returns a fresh request for CL over the fixture period, so an option set by one
    // case cannot reach the next. Options not set here keep the defaults of the choice type.
    static ClientLedgerChoice choice(const QString& selection = QStringLiteral("All")) {
        ClientLedgerChoice c;
        c.client = QStringLiteral("CL");
        c.from = kFrom;
        c.to = kTo;
        c.selection = selection;
        return c;
    }
    static QString dec2(const db::Decimal& d) { return db::decimalToText(d, 2); }
    // The rows by their narration letters.
    static QString letters(const ledgers::ClientLedger& l) {
        QString s;
        for (const auto& r : l.rows) s += r.narration;
        return s;
    }
};

// Each case states one change to the request and the full outcome. For all entries the opening is
// 1000 + 50 + 10 less 200 + 30 + 20 + 5 + 4 + 3, which is 798. Adding credits of 580.50 and taking
// off debits of 298.75 gives a net of 1079.75. NFO starts from the stored 100 instead: 100 - 200 -
// 30 + 10 - 4 - 3 = -127, where the entry with settlement F2026 counts because its first letter is
// F.
TEST_F(ClientLedger, SelectionsAndOptionsGiveOpeningRowsAndBalances) {
    ledgerFixture();
    struct Case {
        const char* name;
        std::function<void(ClientLedgerChoice&)> set;
        const char* opening;
        const char* rows;
        const char* net;
        const char* debit;
        const char* credit;
        const char* closing;
    } cases[] = {
        {"all entries: every entry before the period, opening entry included; zero entry hidden",
         [](ClientLedgerChoice&) {}, "798.00", "abcdeghijklm", "1079.75", "298.75", "580.50", "1220.00"},
        {"nothing chosen acts as all entries", [](ClientLedgerChoice& c) { c.selection.clear(); }, "798.00",
         "abcdeghijklm", "1079.75", "298.75", "580.50", "1220.00"},
        {"NFO: settlement letter F or none, stored NFO opening added, opening entry left out",
         [](ClientLedgerChoice& c) { c.selection = "NFO"; }, "-127.00", "abchjm", "149.75", "243.25", "520.00", "290.00"},
        {"BFO: settlement letter X with the stored BFO opening", [](ClientLedgerChoice& c) { c.selection = "BFO"; },
         "57.00", "e", "117.50", "0.00", "60.50", "257.75"},
        {"exclude F&O: the full opening narrowed by the class; F&O and SLB margins out",
         [](ClientLedgerChoice& c) { c.selection = "FOEXCL"; }, "1005.00", "agijklm", "1361.50", "143.50", "500.00",
         "1501.75"},
        {"show margin clear: F&O and SLB margin entries out of opening and rows",
         [](ClientLedgerChoice& c) { c.showMargin = false; }, "848.00", "abeghijkl", "1187.75", "240.75", "580.50",
         "1328.00"},
        {"F&OMT switch: only the F&OMT vouchers out, whatever Show Margin says",
         [](ClientLedgerChoice& c) { c.excludeMtmEntry = true; }, "798.00", "abcdeghijkl", "1082.75", "295.75", "580.50",
         "1223.00"},
        {"vouchers start from 0", [](ClientLedgerChoice& c) { c.selection = "VOUALL"; }, "0.00", "ajm", "397.00", "103.00",
         "500.00", "537.25"},
        {"zero entries asked for", [](ClientLedgerChoice& c) { c.selection = "VOUALL"; c.includeZero = true; }, "0.00",
         "afjm", "397.00", "103.00", "500.00", "537.25"},
        {"margin: F&O and SLB margin entries", [](ClientLedgerChoice& c) { c.selection = "MGN"; }, "0.00", "cd", "-55.00",
         "55.00", "0.00", "85.25"},
        {"ignore opening balance", [](ClientLedgerChoice& c) { c.ignoreOpening = true; }, "0.00", "abcdeghijklm", "281.75",
         "298.75", "580.50", "422.00"},
        {"settlement chosen limits the rows, not the opening", [](ClientLedgerChoice& c) { c.settlement = "X"; }, "798.00",
         "e", "858.50", "0.00", "60.50", "998.75"},
        {"real date basis", [](ClientLedgerChoice& c) { c.realDateBasis = true; }, "798.00", "g", "768.00", "30.00", "0.00",
         "908.25"},
    };
    // Excluding F&O is more than a test of the settlement letter: its opening is 1000 + 10 - 5 =
    // 1005, so the November FDLY debit of 4 is left out although it has no letter, while row m
    // stays in with letter F.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClientLedgerChoice c = choice();
        k.set(c);
        const ledgers::ClientLedger l = ledgers::buildClientLedger(c);
        EXPECT_EQ(dec2(l.opening), k.opening);
        EXPECT_EQ(letters(l), k.rows);
        EXPECT_EQ(dec2(l.netBalance), k.net);
        EXPECT_EQ(dec2(l.totalDebit), k.debit);
        EXPECT_EQ(dec2(l.totalCredit), k.credit);
        // The MTM and margin balances come from the accounts CLMTM and CLMGN, so they are the same
        // in every case, whatever the selection. Closing is net plus both: 1079.75 + 100.25 +
        // 40.00 = 1220.00.
        EXPECT_EQ(l.mtmBalance, "100.25");
        EXPECT_EQ(l.marginBalance, "40.00");
        EXPECT_EQ(dec2(l.closing), k.closing);
    }
}

// Checks what a single row carries beyond its amounts. The hidden zero entry f shifts the
// positions after e, so index 5 is g, 8 is j and 10 is l.
TEST_F(ClientLedger, RowsCarryRunningBalanceChequeBoldAndPenaltyRewrite) {
    ledgerFixture();
    ClientLedgerChoice c = choice();
    c.penaltyPosting = true;
    const ledgers::ClientLedger l = ledgers::buildClientLedger(c);
    // This must be an ASSERT, because the lines below index up to row 10 and a shorter result
    // would be read past its end.
    ASSERT_EQ(l.rows.size(), 12);
    EXPECT_EQ(l.rows[0].billNo, "123456");    // the cheque number
    EXPECT_EQ(l.rows[8].billNo, "BPV3");      // cheque '0' is none
    // The running balance starts from the opening: 798 + 500 = 1298.00 after a, then less 100.25 =
    // 1197.75 after b.
    EXPECT_EQ(dec2(l.rows[0].net), "1298.00");
    EXPECT_EQ(dec2(l.rows[1].net), "1197.75");
    EXPECT_TRUE(l.rows[5].realised);
    EXPECT_FALSE(l.rows[4].realised);
    const ledgers::ClientLedgerRow& pen = l.rows[10];
    // With penalty posting on, row l loses its own narration and its PEN bill number; both new
    // texts are built from the entry's date, 12 December.
    EXPECT_EQ(pen.narration, "Settlement Posting-Auction-12-12-2026");
    EXPECT_EQ(pen.billNo, "DLV1-1212");
    EXPECT_FALSE(pen.openable);  // the statement's PEN bill, not the rewrite, decides
    QString bold;
    for (const auto& r : l.rows) bold += r.openable ? QStringLiteral("1") : QStringLiteral("0");
    // a voucher, FDLY, margin, SLB margin, FEXP, DLV, NFO, STTBSE, voucher, AU, PEN, voucher
    EXPECT_EQ(bold, "110011101001");
    EXPECT_GT(l.rows[0].rowId, 0);

    // Without the option the same row keeps the bill number as stored, which shows that the
    // rewrite happens while the ledger is built and does not alter the table.
    c.penaltyPosting = false;
    EXPECT_EQ(ledgers::buildClientLedger(c).rows[10].billNo, "PEN/CL-1212");
}

// Debits must sort as numbers: as text, 7 would come above 40. Rows a, e and h have no debit and
// fall together at the low end, and they keep their date order in both directions, so ascending is
// not simply the descending string reversed.
TEST_F(ClientLedger, OrderByDebitFollowsTheDirection) {
    ledgerFixture();
    ClientLedgerChoice c = choice();
    c.orderBy = "Debit";
    c.direction = "Desc";
    EXPECT_EQ(letters(ledgers::buildClientLedger(c)), "bjcgdlmikaeh");
    c.direction = "Asc";
    EXPECT_EQ(letters(ledgers::buildClientLedger(c)), "aehkimldgcjb");
}

// Captions are matched exactly, including case, and an unknown caption gives an empty code. An
// empty selection acts as all entries in the ledger, so a misspelt caption would widen the result
// rather than fail.
TEST_F(ClientLedger, SelectionCodesFollowTheListCaptions) {
    EXPECT_EQ(ledgers::clientSelections().size(), 26);
    EXPECT_EQ(ledgers::clientSelections().first(), "NFO Entries");
    EXPECT_EQ(ledgers::clientSelections().last(), "FO Bill Only");
    EXPECT_EQ(ledgers::clientSelectionCode("Exclude F&O Entries"), "FOEXCL");
    EXPECT_EQ(ledgers::clientSelectionCode("All Entries"), "All");
    EXPECT_EQ(ledgers::clientSelectionCode("all entries"), "");
}

// The print takes its rows from the report statement; for the classes with an opening the
// account's rows sum to the screen's Net Balance and hold the screen's entries.
TEST_F(ClientLedger, PrintStatementAgreesWithTheScreen) {
    ledgerFixture();
    for (const char* code : {"All", "NFO", "BFO", "FOEXCL"}) {
        SCOPED_TRACE(code);
        const ledgers::ClientLedger l = ledgers::buildClientLedger(choice(code));
        // The statement takes its dates as day-month-year text; these two must cover the same
        // period as choice, or the two sides would not be comparable.
        const common::SqlStatement s = reports::GetLedgerQuery("01-12-2026", "31-12-2026", {}, {}, {}, "CL", code, {}, {}, {},
                                                               false, true, "Y", true);
        const report::Data d = report::query(db(), s.sql, s.args);
        db::Decimal sum;
        int entries = 0;
        for (int i = 0; i < d.rows.size(); ++i) {
            const db::Decimal total = db::decimalFromText(cell(d, i, "TOTAL"));
            sum += total;
            // TOTAL is signed, and the opening row belongs in the sum but not in the count. For
            // all entries that is 798 + 281.75 = 1079.75 over 12 rows. Rows totalling zero are
            // skipped because the screen hides the zero entry f.
            if (cell(d, i, "NARR") != "***Opening Balance" && total != 0) ++entries;
        }
        EXPECT_EQ(dec2(sum), dec2(l.netBalance));
        EXPECT_EQ(entries, l.rows.size());
    }
}

// The date is the latest in the whole table, not the client's own latest. OT has a row on 2
// December while CL stops at 1 December, so CL gets 0.00 rather than its older 12. Once CL has a
// row on 2 December, the result is margin plus MTM value: 10.5 + 2 = 12.5.
TEST_F(ClientLedger, LastMarginIsOfTheTablesLatestDate) {
    client("CL");
    client("OT");
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, MARGIN, MTMVALUE) VALUES (?, 'CL', 10, 2), (?, 'OT', 1, 1)",
        {dec(1), dec(2)});
    EXPECT_EQ(ledgers::lastMargin("CL"), "0.00");
    sql("INSERT INTO " + t("FOMARGIN") + " (WDATE, CLIENTCD, MARGIN, MTMVALUE) VALUES (?, 'CL', 10.5, 2)", {dec(2)});
    EXPECT_EQ(db::decimalToText(db::decimalFromText(ledgers::lastMargin("CL"))), "12.5");
}

}  // namespace
