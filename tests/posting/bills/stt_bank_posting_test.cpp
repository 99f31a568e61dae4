// The STT posting from the exchange's file: the two layouts, what refuses a file, replacement and
// deletion.

#include <QTemporaryDir>

#include "acpost_fixture.h"
#include "common/exchange_params.h"
#include "platform/files/text_files.h"
#include "posting/bills/stt_bank_posting.h"

using namespace acposttest;

namespace {

// Posts the STT of one trading day from a small file in a temporary directory and reads the booked
// rows back from PARTYTRN. Data runs one way: request() writes the file and fills in the dates and
// accounts, post() prepares and then posts, and posted() returns the rows of one exchange as text.
// The file name is the same for every request, so a request has to be posted before the next one
// is built. The tests cover the column layouts, the refusals, and how a later posting or a
// deletion treats the rows already there.
class SttBankPostingTest : public AcPostSuite {
protected:
    void SetUp() override {
        AcPostSuite::SetUp();
        for (const char* c : {"BANKNFO", "STTNFO", "BNKBFO", "STTBFO"}) party(c);
    }
    // The file with the given first line (and a second line that is never read).
    QString file(const QString& firstLine) {
        const QString path = dir_.filePath("F_STT01.csv");
        files::writeAnsiLines(path, {firstLine, "ignored,line"});
        return path;
    }
    posting::SttRequest request(const QString& exchange, const QString& firstLine) {
        posting::SttRequest r;
        r.exchange = exchange;
        r.tradeDate = kDay;
        // A day apart from the trade date, so the checks can tell the two apart: the narration
        // must carry 16-12-2026 and WDATE 17-12-2026.
        r.postingDate = kDay.addDays(1);
        r.fileName = file(firstLine);
        r.bankCode = exchange == "NFO" ? "BANKNFO" : "BNKBFO";
        r.controlAccount = exchange == "NFO" ? "STTNFO" : "STTBFO";
        return r;
    }
    // account|debit|credit|narration|posting date of the exchange's posting.
    static QStringList posted(const QString& exchange) {
        // The bank row holds the credit and the control row a credit of zero, so this order puts
        // the bank row first; the tests rely on that when they look at value(0).
        return rows("SELECT PARTY_CD, DEBIT, CREDIT, NARR, to_char(WDATE, 'DD-MM-YYYY') FROM " + t("PARTYTRN") +
                        " WHERE BILLNO = 'FSTT-BANK' AND SEGMENT = ? ORDER BY CREDIT DESC",
                    {exchange});
    }
    // A refusal may come from either step, and the tests do not tell which one raised it.
    void post(const posting::SttRequest& r) { posting::postStt(r, posting::prepareSttPosting(r)); }

private:
    QTemporaryDir dir_;
};

TEST_F(SttBankPostingTest, EachLayoutPostsTheBankAndControlPairUnderOneControlNumber) {
    // In the NFO layout the date is the second field and the amount the fourth; the fields around
    // them are filler.
    const posting::SttRequest nfo = request("NFO", "M1,16-12-2026,X,812.40,Y");
    EXPECT_EQ(posting::sttQuestion(posting::prepareSttPosting(nfo)), "Amount: 812.40 Posted ");
    post(nfo);
    EXPECT_EQ(posted("NFO"), (QStringList{"BANKNFO|0.00|812.40|STT FOR THE DAY(16-12-2026)(FO)|17-12-2026",
                                          "STTNFO|812.40|0.00|STT FOR THE DAY(16-12-2026)(FO)|17-12-2026"}));
    QStringList bse{"16-Dec-2026"};
    // The BFO layout has the date first and the amount in field 12. Fields 2 to 11 all hold 9, so
    // reading a neighbouring column would post 9.00 instead of 77.50.
    for (int f = 2; f <= 11; ++f) bse << "9";
    bse << "77.5";
    post(request("BFO", bse.join(',')));
    EXPECT_EQ(posted("BFO").value(0), "BNKBFO|0.00|77.50|STT FOR THE DAY(16-12-2026)(BFO)|17-12-2026");
    // One distinct CONTROLNO per segment proves that both rows of a pair share it. SETTNO is the
    // column here that differs between the exchanges: X for BFO, F for NFO.
    EXPECT_EQ(rows("SELECT SEGMENT, count(DISTINCT CONTROLNO), min(SETTNO), min(CHQNO), min(SCRIPCD), min(TRN_TYPE), min(POSTED), "
                   "min(CBILLNO), min(SBILLNO), min(USERID) FROM " + t("PARTYTRN") + " GROUP BY SEGMENT ORDER BY 1"),
              (QStringList{"BFO|1|X|0|F&O|F|Y|FSTT-BANK|FSTT-BANK|ADMIN", "NFO|1|F|0|F&O|F|Y|FSTT-BANK|FSTT-BANK|ADMIN"}));
}

TEST_F(SttBankPostingTest, AFileThatDoesNotFitChangesNothing) {
    // A good posting goes in first, so the last check can show that no refusal removed or altered
    // it.
    post(request("NFO", "M1,16-12-2026,X,812.40"));
    const QStringList before = posted("NFO");
    struct Case {
        const char* exchange;
        const char* line;
        const char* refusal;
    };
    // The empty line has neither a date nor an amount, yet the refusal names field 4, so the
    // amount is checked before the date. A quoted amount with a thousands comma is refused too,
    // not read as 1000.
    for (const Case& c : std::initializer_list<Case>{
             {"NFO", "M1,15-12-2026,X,10", "File Does not belong to Given Date!"},
             {"NFO", "M1,not a date,X,10", "File Does not belong to Given Date!"},
             {"NFO", "M1,16-12-2026,X,12abc", "Line 1, field 4 is not an amount. Nothing was posted."},
             {"NFO", "M1,16-12-2026,X,", "Line 1, field 4 is not an amount. Nothing was posted."},
             {"NFO", "M1,16-12-2026,X,\"1,000.00\"", "Line 1, field 4 is not an amount. Nothing was posted."},
             {"NFO", "", "Line 1, field 4 is not an amount. Nothing was posted."},
             {"BFO", "16-12-2026,1,2", "Line 1, field 12 is not an amount. Nothing was posted."}})
        EXPECT_EQ(refusal([&] { post(request(c.exchange, c.line)); }), c.refusal) << c.line;
    posting::SttRequest r = request("NFO", "M1,16-12-2026,X,5");
    r.bankCode = "NOSUCH";
    EXPECT_EQ(refusal([&] { post(r); }), "Bank Code \"NOSUCH\" is not a ledger account. Nothing was posted.");
    r = request("NFO", "M1,16-12-2026,X,5");
    r.controlAccount.clear();
    EXPECT_EQ(refusal([&] { post(r); }), "STT Control A/c \"\" is not a ledger account. Nothing was posted.");
    // The control account is still empty from the case above, so this message also shows that the
    // file name is checked before the accounts.
    r.fileName.clear();
    EXPECT_EQ(refusal([&] { post(r); }), "File Name is Missing!");
    r = request("NFO", "M1,16-12-2026,X,5");
    r.fileName += ".missing";
    // Only some refusal is required for a file that is not there; its wording is left open.
    EXPECT_FALSE(refusal([&] { post(r); }).isEmpty());
    // The lock is set to the trade date itself while the posting date is a day later, so it is the
    // trade date that counts and the lock day is included.
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = ?", {kDay});
    EXPECT_EQ(refusal([&] { post(request("NFO", "M1,16-12-2026,X,5")); }), common::kDateLockedText);
    EXPECT_EQ(refusal([] { posting::deleteSttPosting("NFO", kDay); }), common::kDateLockedText);
    EXPECT_EQ(posted("NFO"), before);
}

TEST_F(SttBankPostingTest, ASecondPostingReplacesTheFirstAndDeletionRemovesOnlyItsExchange) {
    post(request("NFO", "M1,16-12-2026,X,812.40"));
    post(request("NFO", "M1,16-12-2026,X,900"));
    EXPECT_EQ(posted("NFO").value(0), "BANKNFO|0.00|900.00|STT FOR THE DAY(16-12-2026)(FO)|17-12-2026");
    // Two rows, not four: the second run took the place of the first pair.
    EXPECT_EQ(posted("NFO").size(), 2);
    QStringList bse{"16-12-2026"};
    for (int f = 2; f <= 12; ++f) bse << "3";
    post(request("BFO", bse.join(',')));
    posting::deleteSttPosting("NFO", kDay);
    posting::deleteSttPosting("NFO", kDay);  // nothing left: still fine
    EXPECT_TRUE(posted("NFO").isEmpty());
    EXPECT_EQ(posted("BFO").size(), 2);
}

}  // namespace
