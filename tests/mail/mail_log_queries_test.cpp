/*
 * Runs the statements behind the digital mail log and the bounce log on a seeded database and
 * checks the columns, the row counts and the printed text. A test fills a LogFilter, turns it into
 * a Statement and runs it; cells() then reduces the result to sorted strings, so no expectation
 * hangs on row order. The seed rows lie on both sides of midnight, in several segments and in
 * mixed letter case, which gives the filter fields something to drop. The tests share these rows,
 * so a row added to the seed shifts their counts. The last test takes the request on through the
 * print script.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtTest/QTest>

#include "mail/mail_log_queries.h"
#include "mail/mail_tables.h"
#include "mail_fixture.h"
#include "platform/report/report.h"

namespace {

using namespace mailing;

class LogReports : public mailtest::MailSuite {
protected:
    // The base SetUp runs first because it empties the client and log tables that are filled
    // below. BOUNCE_MAIL is not among the tables it empties, so it is created if need be and then
    // cleared here.
    void SetUp() override {
        MailSuite::SetUp();
        ensureSendMailTables();
        ensureBounceTable();
        sql("DELETE FROM " + t("BOUNCE_MAIL"));
        // An UPDATE, so it relies on PARA already having its row; without one the COMPANY checks
        // below would find nothing.
        sql("UPDATE " + t("PARA") + " SET COMPANY = 'Velmora Broking', ADD1 = 'Dalal St', ADD4 = 'Mumbai', PHNOS = '022'");
        client("A001", "Asha", "a@client.test");
        client("B002", "Bina", "b@client.test");
        // 23:59 on 3 June and 00:00 on 4 June are a minute apart: a filter up to 03-06-2026 must
        // keep the first and drop the second.
        log("A001", "a@client.test", "2026-06-03 23:59:00", "CONTRACT_NOTE", "FO");
        log("A001", "A@Client.test", "2026-06-03 09:00:00", "BILL_FILE", "FO");
        log("A001", "a@client.test", "2026-06-04 00:00:00", "CONTRACT_NOTE", "FO");
        log("B002", "b@client.test", "2026-06-03 10:00:00", "CONTRACT_NOTE", "BSEFO");
        log("B002", "b@client.test", "2026-06-02 10:00:00", "SLB_Memo", "SLB");
        // The A001 bounce meets two mails of 3 June, the B002 bounce one; the mails of 2 and 4
        // June meet none. That makes three pairs in all.
        sql("INSERT INTO " + t("BOUNCE_MAIL") + " (CODE, EMAILNO, SENDDATE, BOUNCE_TYPE, SEGMENT) VALUES "
            "('A001', 'a@CLIENT.test', DATE '2026-06-03', ' 1. Hard', 'FO'), ('B002', 'b@client.test', DATE '2026-06-03', ' 2. Soft', 'BSEFO')");
    }
    // DOC_DATE is 3 June on every row whatever the time of sending, so a statement that filtered
    // by it instead of SENDDATE would count the mail of 4 June too.
    static void log(const char* code, const char* email, const char* at, const char* type, const char* segment) {
        sql("INSERT INTO " + t("DIGITAL_LOGFILE") + " (CODE, EMAILNO, SENDID, SENDDATE, FILENAME, SIGN_ID, DOC_TYPE, STATUS, SEGMENT, DOC_DATE) "
            "VALUES (?, ?, 'Op1', CAST(? AS timestamp), '/u/f.html', 'k|L', ?, 'SEND', ?, DATE '2026-06-03')",
            {code, email, at, type, segment});
    }
    static report::Data run(const Statement& st) { return report::query(db(), st.sql, st.args); }
    // Picks the named fields of each row and joins them with '|'. The tests pass lower-case names
    // while the result's fields are upper case, so this needs indexOf to ignore case.
    static QStringList cells(const report::Data& d, const QStringList& fields) {
        QStringList out;
        for (const QVariantList& r : d.rows) {
            QStringList line;
            for (const QString& f : fields) {
                const QVariant v = r.at(d.indexOf(f));
                line << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd hh:mm") : v.toString());
            }
            out << line.join('|');
        }
        out.sort();
        return out;
    }
};

TEST_F(LogReports, DigitalLogColumnsDaysTypeSegmentAndClient) {
    LogFilter f{"03-06-2026", "03-06-2026", "CONTRACT_NOTE", "", "FO", false};
    const report::Data d = run(digitalLogStatement(f));
    EXPECT_EQ(d.fields, (QStringList{"COMPANY", "ADD1", "ADD2", "ADD4", "PHNOS", "CODE", "PAR_NAME", "EMAILNO", "SENDID", "SENDDATE",
                                     "FILENAME", "SIGN_ID", "DOC_TYPE", "STATUS", "SEGMENT", "DOC_DATE"}));
    EXPECT_EQ(cells(d, {"code", "par_name", "senddate", "company"}), QStringList{"A001|Asha|2026-06-03 23:59|Velmora Broking"});
    struct Case {
        LogFilter filter;
        int rows;
    };
    // The first range takes in both sides of midnight, hence 2. A reversed range gives no rows and
    // no error. B002 has its contract note in BSEFO, so the same client gives 0 under FO and 1
    // under BSEFO.
    const Case cases[] = {
        {{"03-06-2026", "04-06-2026", "CONTRACT_NOTE", "", "FO", false}, 2},
        {{"04-06-2026", "03-06-2026", "CONTRACT_NOTE", "", "FO", false}, 0},
        {{"01-06-2026", "30-06-2026", "CONTRACT_NOTE", "B002", "FO", false}, 0},
        {{"01-06-2026", "30-06-2026", "CONTRACT_NOTE", "B002", "BSEFO", false}, 1},
        {{"01-06-2026", "30-06-2026", "BILL_FILE", "", "FO", false}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(run(digitalLogStatement(c.filter)).rows.size(), c.rows) << c.filter.dateFrom.toStdString();
}

TEST_F(LogReports, BounceLogPairsClientAddressAndDay) {
    LogFilter f{"01-06-2026", "30-06-2026", "", "", "FO", false};
    const report::Data d = run(bounceLogStatement(f));
    EXPECT_EQ(d.fields, (QStringList{"DATEFROM", "DATETO", "CODE", "PAR_NAME", "EMAILNO", "SENDDATE", "BOUNCE_TYPE", "COMPANY", "ADD1",
                                     "ADD2", "ADD3", "ADD4", "DOC_TYPE", "SEGMENT"}));
    // One bounce pairs with each document mailed to the client that day, whatever the letter case.
    EXPECT_EQ(cells(d, {"datefrom", "code", "emailno", "senddate", "bounce_type", "doc_type"}),
              (QStringList{"01-06-2026|A001|A@Client.test|2026-06-03 09:00| 1. Hard|BILL_FILE",
                           "01-06-2026|A001|a@client.test|2026-06-03 23:59| 1. Hard|CONTRACT_NOTE"}));
    struct Case {
        LogFilter filter;
        int rows;
    };
    // The client code is trimmed but its letter case counts: " B002 " finds its row, " b002 " does
    // not. An empty segment matches nothing unless allSegments is set, and an empty start date
    // gives no rows, not an open range.
    const Case cases[] = {
        {{"01-06-2026", "30-06-2026", "CONTRACT_NOTE", "", "FO", false}, 1},
        {{"01-06-2026", "30-06-2026", "", " b002 ", "", true}, 0},
        {{"01-06-2026", "30-06-2026", "", " B002 ", "", true}, 1},
        {{"01-06-2026", "30-06-2026", "", "", "", false}, 0},
        {{"01-06-2026", "30-06-2026", "", "", "", true}, 3},
        {{"", "30-06-2026", "", "", "", true}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(run(bounceLogStatement(c.filter)).rows.size(), c.rows) << c.filter.client.toStdString();
}

TEST_F(LogReports, PrintWritesReportTxtAndStartsTheScript) {
    const QString out = QDir(home()).filePath("printed.txt");
    // The script names report.txt without a folder, so it works only if it is started in the
    // folder where the report was written.
    files::writeAnsiText(QDir(home()).filePath("print.sh"), QStringLiteral("cp report.txt \"%1\"\n").arg(out));
    const QString path = printLog(digitalLogRequest({"03-06-2026", "03-06-2026", "CONTRACT_NOTE", "", "FO", false}));
    EXPECT_EQ(QFileInfo(path).fileName().toLower(), "report.txt");
    QElapsedTimer t;
    // The script may still be running when printLog returns, so its output is polled every 50 ms
    // for at most 20 s.
    t.start();
    while (!QFile::exists(out) && t.elapsed() < 20000) QTest::qWait(50);
    // cp creates the file before filling it; the pause lets the content arrive before it is read.
    QTest::qWait(100);
    const QString text = files::readAnsiText(out);
    EXPECT_TRUE(text.contains("A001")) << text.toStdString();
    EXPECT_TRUE(text.contains("Velmora Broking"));
    EXPECT_FALSE(text.contains("\x1b")) << "plain text";
}

}  // namespace
