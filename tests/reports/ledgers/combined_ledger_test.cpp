// The combined ledger: segment and general openings, rows, running balance, totals, closing
// word and account balances per selection and option.
#include <gtest/gtest.h>

#include <functional>

#include "ledger_fixture.h"
#include "reports/ledgers/combined_ledger.h"

namespace {

using namespace ledgertest;
using ledgers::CombinedLedgerChoice;

// Builds one client's combined ledger under many selections and options and compares it with
// figures worked out from the shared combinedFixture entries. Tests start from choice, change a
// few fields and call buildCombinedLedger, which returns opening, rows, totals and the account
// balances together. One-letter narrations, joined by letters, show which entries were kept and in
// what order. The fixture data is also the local part of the test with other segments, so a
// changed amount there moves expected figures in both places.
class CombinedLedger : public LedgerSuite {
protected:
    static CombinedLedgerChoice choice(const QString& selection = QStringLiteral("All")) {
        CombinedLedgerChoice c;
        c.client = QStringLiteral("CC");
        c.from = kFrom;
        c.to = kTo;
        c.selection = selection;
        return c;
    }
    static QString dec2(const db::Decimal& d) { return db::decimalToText(d, 2); }
    static QString letters(const ledgers::CombinedLedger& l) {
        QString s;
        for (const auto& r : l.rows) s += r.narration;
        return s;
    }
};

// For all entries, 910 + 568.50 - 200.75 = 1277.75. A segment selection has an opening of its own,
// and excluding F&O adds the two cash segments: 940 for NSE plus 225 for BSE is 1165. The
// derivatives opening is negative, so that case ends at -250 + 60.50 - 155.25 = -344.75 and takes
// the word Debit.
TEST_F(CombinedLedger, SelectionsAndOptionsGiveOpeningRowsAndBalances) {
    combinedFixture();
    // There is no closing column because closing must equal net here; the MTM and margin account
    // balances are not added to it. The word keeps its leading space, and a balance of exactly 0
    // gives an empty word.
    struct Case {
        const char* name;
        std::function<void(CombinedLedgerChoice&)> set;
        const char* opening;
        const char* rows;
        const char* net;
        const char* debit;
        const char* credit;
        const char* word;
    } cases[] = {
        {"all: every entry before the period; zero entry hidden", [](CombinedLedgerChoice&) {}, "910.00", "abcdeghijk",
         "1277.75", "200.75", "568.50", " Credit"},
        {"nothing chosen acts as all", [](CombinedLedgerChoice& c) { c.selection.clear(); }, "910.00", "abcdeghijk",
         "1277.75", "200.75", "568.50", " Credit"},
        // NSE opening: the opening without bill number, the NSE movements (a cash bill without
        // entry type too, a voucher without bill number not), less the derivatives opening.
        {"NSE only", [](CombinedLedgerChoice& c) { c.selection = "NSEONLY"; }, "940.00", "agik", "1412.00", "36.00",
         "508.00", " Credit"},
        {"BSE only", [](CombinedLedgerChoice& c) { c.selection = "BSEONLY"; }, "225.00", "hj", "215.50", "9.50", "0.00",
         " Credit"},
        {"exclude F&O: NSE and BSE", [](CombinedLedgerChoice& c) { c.selection = "FOEXCL"; }, "1165.00", "aghijk",
         "1627.50", "45.50", "508.00", " Credit"},
        {"F&O with the derivatives opening", [](CombinedLedgerChoice& c) { c.selection = "FOALL"; }, "-250.00", "bcde",
         "-344.75", "155.25", "60.50", " Debit"},
        {"show margin clear: F&O and SLB margins out of opening and rows", [](CombinedLedgerChoice& c) { c.showMargin = false; },
         "940.00", "abeghijk", "1362.75", "145.75", "568.50", " Credit"},
        {"show margin clear leaves margins out of a segment opening too",
         [](CombinedLedgerChoice& c) { c.selection = "FOALL"; c.showMargin = false; }, "-220.00", "be", "-259.75", "100.25",
         "60.50", " Debit"},
        {"auction by settlement", [](CombinedLedgerChoice& c) { c.selection = "AUCT"; }, "910.00", "i", "909.00", "1.00",
         "0.00", " Credit"},
        {"margin and cash segment keep every entry", [](CombinedLedgerChoice& c) { c.selection = "MGN"; }, "910.00",
         "abcdeghijk", "1277.75", "200.75", "568.50", " Credit"},
        {"exclude 0 trxn keeps entries with both sides", [](CombinedLedgerChoice& c) { c.excludeZero = true; }, "910.00", "k",
         "913.00", "5.00", "8.00", " Credit"},
        {"narration search is a prefix in any case", [](CombinedLedgerChoice& c) { c.search = "G"; }, "910.00", "g", "880.00",
         "30.00", "0.00", " Credit"},
        {"a search text is no pattern", [](CombinedLedgerChoice& c) { c.search = "%"; }, "910.00", "", "910.00", "0.00",
         "0.00", " Credit"},
        {"settlement chosen", [](CombinedLedgerChoice& c) { c.settlement = "X"; }, "910.00", "e", "970.50", "0.00", "60.50",
         " Credit"},
        {"real date basis: realised entries only, opening on the entry date",
         [](CombinedLedgerChoice& c) { c.realDateBasis = true; }, "910.00", "g", "880.00", "30.00", "0.00", " Credit"},
        {"a balance of 0 has no word", [](CombinedLedgerChoice& c) { c.from = QDate(2026, 1, 1); c.to = QDate(2026, 1, 2); },
         "0.00", "", "0.00", "0.00", "0.00", ""},
    };
    // Options that narrow the rows do not all touch the opening. Settlement, search, auction and
    // the zero-transaction option leave it at 910, while clearing the margins raises it by 30 to
    // 940 because November margin debits drop out. A new option needs its expected opening decided
    // as well as its rows.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CombinedLedgerChoice c = choice();
        k.set(c);
        const ledgers::CombinedLedger l = ledgers::buildCombinedLedger(c);
        EXPECT_EQ(dec2(l.opening), k.opening);
        EXPECT_EQ(letters(l), k.rows);
        EXPECT_EQ(dec2(l.netBalance), k.net);
        EXPECT_EQ(dec2(l.closing), k.net);
        EXPECT_EQ(dec2(l.totalDebit), k.debit);
        EXPECT_EQ(dec2(l.totalCredit), k.credit);
        EXPECT_EQ(l.closingWord, k.word);
    }
}

// The zero entry f is hidden, so index 4 is e and index 5 is g. The first running balance is 910 +
// 500 = 1410.00.
TEST_F(CombinedLedger, RowsCarryChequeSettlementBoldAndKeys) {
    combinedFixture();
    const ledgers::CombinedLedger l = ledgers::buildCombinedLedger(choice());
    ASSERT_EQ(l.rows.size(), 10);
    // Both account balances are optional values, and the fallback text makes a missing one show up
    // as a plain mismatch instead of an exception.
    EXPECT_EQ(l.mtmBalance.value_or("<none>"), "100.25");
    EXPECT_EQ(l.marginBalance.value_or("<none>"), "40.00") << "the margin account, not the daily-margin one";
    EXPECT_EQ(l.rows[0].billNo, "123456");
    EXPECT_EQ(dec2(l.rows[0].net), "1410.00");
    EXPECT_EQ(l.rows[4].settlement, "X");
    EXPECT_TRUE(l.rows[5].realised);
    QString bold;
    for (const auto& r : l.rows) bold += r.openable ? QStringLiteral("1") : QStringLiteral("0");
    // voucher, FDLY, margin, SLB margin, FEXP, DLV, BSE-STT, auction, PEN, voucher
    EXPECT_EQ(bold, "1100110001");
    // A row of the local database has a bare number as its key. Rows from another database carry
    // the link name in front, so this form is what tells the two apart.
    bool number = false;
    l.rows[0].key.toLongLong(&number);
    EXPECT_TRUE(number) << "a local row key";

    // Rows a and e have no debit and stay in date order at the low end in both directions; the
    // other rows reverse.
    CombinedLedgerChoice byDebit = choice();
    byDebit.orderBy = "Debit";
    EXPECT_EQ(letters(ledgers::buildCombinedLedger(byDebit)), "bcgdjkhiae") << "any direction but Asc is descending";
    byDebit.direction = "Asc";
    EXPECT_EQ(letters(ledgers::buildCombinedLedger(byDebit)), "aeihkjdgcb");
}

// No fixture is loaded, so the client has no master row. The ledger must still build, with a zero
// opening, and leave both balances without a value, which is different from a balance of 0.00: the
// caller can then leave its boxes alone.
TEST_F(CombinedLedger, ClientWithoutMasterRowKeepsTheAccountBoxes) {
    const ledgers::CombinedLedger l = ledgers::buildCombinedLedger(choice());
    EXPECT_EQ(dec2(l.opening), "0.00");
    EXPECT_FALSE(l.mtmBalance.has_value());
    EXPECT_FALSE(l.marginBalance.has_value());
}

// Codes are looked up by exact caption. An unknown one, here a caption in lower case, gives an
// empty code, and the ledger treats an empty selection as all entries.
TEST_F(CombinedLedger, SelectionCodesFollowTheListCaptions) {
    EXPECT_EQ(ledgers::combinedSelections().size(), 27);
    EXPECT_EQ(ledgers::combinedSelections().first(), "NSE Only");
    EXPECT_EQ(ledgers::combinedSelections().last(), "All Entries");
    EXPECT_EQ(ledgers::combinedSelectionCode("Cash Bills"), "CASHBILL");
    EXPECT_EQ(ledgers::combinedSelectionCode("F&O Bills"), "FOBILL");
    EXPECT_EQ(ledgers::combinedSelectionCode("nse only"), "");
}

}  // namespace
