/*
 * Drives the penalty posting and the copy of margin rows end to end: each test seeds the database,
 * calls the run and reads the ledger or the margin table back as text. Penalty input is a real CSV
 * in a temporary folder, rewritten under one name by each new request, so a request has to be run
 * before the next one is built. Refusals are compared by their exact text, and the rows are read
 * again afterwards to show that nothing moved.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "margin_fixture.h"
#include "platform/files/text_files.h"
#include "posting/margin/penalty_copy.h"

using namespace posting::margin;

namespace {

class PenaltyCopy : public margintest::MarginSuite {
protected:
    QString file(const QStringList& lines) {
        const QString path = dir_.filePath("penalty.csv");
        files::writeAnsiLines(path, QStringList{"Date,Client,Name,Penalty"} + lines);
        return path;
    }
    PenaltyRequest request(const QStringList& lines) {
        PenaltyRequest r;
        r.tradeDate = margintest::kDay;
        r.postingDate = margintest::kDay.addDays(2);
        r.file = file(lines);
        return r;
    }
    QTemporaryDir dir_;
};

TEST_F(PenaltyCopy, PenaltyFilePostsAPairPerClientAndReplacesTheDate) {
    party("A", {}, "Client A", "Y", "SA");
    party("B", {}, "Client B", "Y", "SH");
    party("C", {}, "Client C", "Y", "SH");
    PenaltyRequest r = request({"16-12-2026,A,x,-125.50", "17-12-2026,B,x,10", "16-12-2026,NOSUCH,x,5"});
    // The result counts the record of the unknown NOSUCH too: 3, for two posted pairs.
    EXPECT_EQ(postPenalties(run(), r), 3);
    // The sign is dropped, so -125.50 becomes a debit of 125.50. These rows have no TR_DATE, which
    // concat_ws skips; the closing dash is the empty ETAX_CLIENT.
    const QStringList byCode{"A 125.50 0.00 PENALITY FOR F&O SHORTFALL(16-12-2026) -", "B 10.00 0.00 PENALITY FOR F&O SHORTFALL(16-12-2026) -",
                             "PENCTL 0.00 10.00 CLNT: B-Client B B", "PENCTL 0.00 125.50 CLNT: A-Client A A"};
    EXPECT_EQ(ledger(), byCode);
    // The bill number takes the record's own date, 1712 for B, while the narration takes the trade
    // date.
    EXPECT_EQ(rows("SELECT DISTINCT BILLNO FROM " + t("PARTYTRN") + " ORDER BY 1"), (QStringList{"PEN/A-1612", "PEN/B-1712"}));
    EXPECT_TRUE(pairedControls());
    postPenalties(run(), r);
    EXPECT_EQ(ledger(), byCode);

    // By short name: a name two clients share posts a pair for each under one control number.
    PenaltyRequest shortNames = request({"16-12-2026,SH,x,7"});
    shortNames.shortName = true;
    postPenalties(run(), shortNames);
    EXPECT_EQ(ledger("PARTY_CD IN ('B', 'C')"), (QStringList{"B 7.00 0.00 PENALITY FOR F&O SHORTFALL(16-12-2026) -",
                                                           "C 7.00 0.00 PENALITY FOR F&O SHORTFALL(16-12-2026) -"}));
    // One number over the whole ledger also shows that the pairs of the earlier runs are gone.
    EXPECT_EQ(value("SELECT count(DISTINCT CONTROLNO) FROM " + t("PARTYTRN")).toInt(), 1);

    // The file names A alone, yet the rows of B and C go as well: the deletion is not limited to
    // the clients listed.
    PenaltyRequest deleting = request({"16-12-2026,A,x,1"});
    deleting.deleteOnly = true;
    postPenalties(run(), deleting);
    EXPECT_TRUE(ledger().isEmpty());
}

TEST_F(PenaltyCopy, AFaultyFileChangesNothing) {
    party("A");
    postPenalties(run(), request({"16-12-2026,A,x,20"}));
    // The earlier posting has the same dates as the faulty files, so a run that deleted before it
    // refused would show here.
    const QStringList before = ledger();
    struct Case {
        QStringList lines;
        QString text;
    };
    // One bad record refuses the whole file, the good ones before it included, and a blank line
    // counts as a line with too few fields.
    const QList<Case> cases{
        {{"15-12-2026,A,x,20"}, "File Does not Belong to Give Date!"},
        {{"16-12-2026,A,x,20", "16-12-2026,A,x,2O"}, "Line 3: the amount \"2O\" is not a number."},
        {{"16-12-2026,A,x,20", "", "16-12-2026,A,x,1"}, "Line 3 has fewer than 4 fields."},
        {{"16-12-2026,A,x"}, "Line 2 has fewer than 4 fields."},
        {{"31-02-2026,A,x,1"}, "Line 2: the date \"31-02-2026\" is not a date."},
        {{}, "The file holds no penalty record."},
        {{"16-12-2026,NOSUCH,x,5"}, "No record of the file names a client by its code: nothing was posted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(refusal([&] { postPenalties(run(), request(c.lines)); }), c.text);
        EXPECT_EQ(ledger(), before);
    }
    PenaltyRequest missing = request({});
    missing.file = dir_.filePath("none.csv");
    EXPECT_EQ(refusal([&] { postPenalties(run(), missing); }), "File doesn't exist");
    sql("UPDATE " + t("PARA") + " SET SHORTCONTROLCD = NULL");
    EXPECT_EQ(refusal([&] { postPenalties(run(), request({"16-12-2026,A,x,1"})); }), "Penality Control Code Not defined");
    // The control code is put back in the same statement, so the lock is the one reason left to
    // refuse. It stands at the 21st, past the posting date of the 18th.
    sql("UPDATE " + t("PARA") + " SET SHORTCONTROLCD = 'PENCTL', FODATELOCKNEW = ?", {margintest::kDay.addDays(5)});
    EXPECT_EQ(refusal([&] { postPenalties(run(), request({"16-12-2026,A,x,1"})); }), common::kDateLockedText);
    EXPECT_EQ(ledger(), before);
}

TEST_F(PenaltyCopy, MarginCopyToAHolidayCopiesEveryRowOnce) {
    const QDate holiday = margintest::kDay.addDays(1);
    // The 18th is a holiday of NFO only, which does not make it a valid target for this copy.
    sql("INSERT INTO " + t("HOLIDAY") + " (HDATE, EXCHANGE) VALUES (?, 'SLB'), (?, 'NFO')", {holiday, holiday.addDays(1)});
    sql("INSERT INTO " + t("SLB_MG02") + " (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_AMT) VALUES (?, '10', 'A', 1), (?, '20', NULL, 2), "
        "(?, '40', NULL, 3)",
        {margintest::kDay, margintest::kDay, margintest::kDay});
    CopyRequest r;
    r.from = margintest::kDay;
    r.to = holiday;
    EXPECT_EQ(copyMarginRows(run(), r), 3);
    EXPECT_EQ(rows("SELECT concat_ws(' ', RECORD_TYPE, coalesce(CLIENTCD, '-'), MARGIN_AMT) FROM " + t("SLB_MG02") +
                   " WHERE MARGIN_DATE = ? ORDER BY RECORD_TYPE", {holiday}),
              (QStringList{"10 A 1.00", "20 - 2.00", "40 - 3.00"}));
    struct Case {
        QDate from, to;
        QString text;
    };
    // The 17th holds the copied rows by now, so a repeat is refused; a from date after the target
    // is reported ahead of that.
    const QList<Case> cases{
        {margintest::kDay, holiday, "Margin Entry Already Exists in Copy Margin Date !"},
        {margintest::kDay, holiday.addDays(1), "Copy Margin Date Not Found in Holiday Master!"},
        {holiday.addDays(3), holiday, "Copy Margin Date is less or equal to Margin Date!"},
        {{}, holiday, "Margin Date is Missing!"},
        {margintest::kDay, {}, "Copy Margin Date is Missing!"},
    };
    for (const Case& c : cases) {
        r.from = c.from;
        r.to = c.to;
        EXPECT_EQ(refusal([&] { copyMarginRows(run(), r); }), c.text);
    }
    // Three rows of the 16th and their three copies.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLB_MG02")).toInt(), 6);
}

}  // namespace
