/*
 * Mails memos through a local SMTP server and judges the result by the counts emailMemos returns,
 * the rows of DIGITAL_LOGFILE and the messages that arrived. Clients, trades and bills are stored
 * first; emailMemos then runs either alone, in which case it also produces the memo files, or
 * after generateMemos for the same day. The server's address is put into PARA during set-up, so it
 * is there before a test starts a run. The last two tests change EXCHANGE on rows already stored
 * to divide them between SLB and BSLB.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "memo_fixture.h"
#include "support/local_smtp.h"

namespace {

using memotest::kDay;

class MemoMail : public memotest::MemoSuite {
protected:
    // The base set-up comes first because the UPDATE at the end needs the suite's database. If the
    // server does not start, the fatal assertion ends the set-up and the test body is not run, so
    // no test goes on without a server to receive its mail.
    void SetUp() override {
        MemoSuite::SetUp();
        mail_ = std::make_unique<QTemporaryDir>();
        smtp_ = std::make_unique<testsupport::LocalSmtp>();
        QString error;
        ASSERT_TRUE(smtp_->start(mail_->path(), &error)) << error.toStdString();
        // User and password are set to NULL, so the run finds a server address but no login.
        sql("UPDATE " + t("PARA") + " SET SMTPSERVER = ?, SMTPUSERID = NULL, SMTPASSWORD = NULL", {smtp_->address()});
    }
    QStringList received() const { return smtp_->received(); }

    // Declared before smtp_ and therefore destroyed after it: the server goes first, and its
    // folder is removed only then.
    std::unique_ptr<QTemporaryDir> mail_;
    std::unique_ptr<testsupport::LocalSmtp> smtp_;
};

TEST_F(MemoMail, EachMemoIsMailedAndLoggedAsItWent) {
    struct Client {
        const char* code;
        QVariant address;
        bool billed;
    };
    // One client for each outcome. C1 and C6 are mailed, C2 is refused by the server, C3 has no
    // address, C4 has a line break and a second header inside its address, and C5 has a trade but
    // no bill. That gives 2 sent, 2 failed (C2, C4) and 2 skipped (C3, C5).
    const Client clients[] = {
        {"C1", "c1@client.test", true},
        {"C2", "refuse@client.test", true},
        {"C3", QVariant(), true},
        {"C4", "c4@client.test\r\nBcc: all@elsewhere.test", true},
        {"C5", "c5@client.test", false},  // bill not posted: no memo, no mail
        {"C6", "c6@client.test", true},
    };
    for (const Client& c : clients) {
        // Only C1 gets a name; the null names of the others let the subject of C6 show what a
        // missing name looks like.
        client(c.code, c.code == QLatin1String("C1") ? QVariant("Shah & Sons") : QVariant(), c.address);
        trade(c.code, kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
        if (c.billed) bill(c.code, kDay);
    }
    QString folder;
    notes::MemoTally tally;
    QStringList shown;
    const notes::MailCounts counts =
        notes::emailMemos(options(), kDay, {}, folder, tally, [&](const QString& code) { shown << code; });
    // The callback hears of all six clients in code order, including those whose mail fails or is
    // skipped.
    EXPECT_EQ(shown, (QStringList{"C1", "C2", "C3", "C4", "C5", "C6"}));
    EXPECT_EQ(counts.sent, 2);
    EXPECT_EQ(counts.failed, 2);
    EXPECT_EQ(counts.skipped, 2);

    // The local variable hides the fixture's rows() from its own initializer onwards, hence
    // this->. DOC_DATE is compared with the current date and not with kDay: the log keeps the day
    // of the mailing, not the day of the memo.
    const QStringList rows = this->rows("SELECT CODE, EMAILNO, SENDID, DOC_TYPE, SEGMENT, EXCHANGE, DOC_DATE = current_date, "
                                        "SENDDATE IS NOT NULL FROM " + t("DIGITAL_LOGFILE") + " ORDER BY CODE");
    // Five rows for six clients: C5 without a bill leaves none, while C3 without an address does.
    // So index 3 below is C4 and index 4 is C6. The assertion is fatal because the lines after it
    // index into the list.
    ASSERT_EQ(rows.size(), 5) << rows.join("\n").toStdString();
    const QStringList status = this->rows("SELECT STATUS FROM " + t("DIGITAL_LOGFILE") + " ORDER BY CODE");
    EXPECT_EQ(status[0], "SEND");
    EXPECT_TRUE(status[1].startsWith("FAILED: ")) << status[1].toStdString();
    // The status is at most 100 characters long including the "FAILED: " prefix, however long the
    // reason is.
    EXPECT_LE(status[1].size(), 100);
    EXPECT_EQ(status[2], "EMAIL ADD. NOT DEFINED");
    EXPECT_TRUE(status[3].startsWith("FAILED: ")) << status[3].toStdString();
    EXPECT_EQ(status[4], "SEND");
    EXPECT_TRUE(rows[0].startsWith("C1|c1@client.test|Op1|SLB_Memo|SLB|SLB|true|true")) << rows[0].toStdString();
    EXPECT_TRUE(rows[2].startsWith("C3|<null>|Op1|")) << rows[2].toStdString();
    EXPECT_EQ(this->rows("SELECT FILENAME FROM " + t("DIGITAL_LOGFILE") + " WHERE CODE = 'C6'"),
              QStringList{memoPath("C6", kDay)});

    const QStringList inbox = received();
    ASSERT_EQ(inbox.size(), 2);
    EXPECT_TRUE(inbox[0].contains("To: c1@client.test"));
    // The subject carries the name with its plain ampersand; it is not escaped as it would be in
    // the memo's HTML.
    EXPECT_TRUE(inbox[0].contains("Subject: SLB_Memo_C1_Shah & Sons"));
    EXPECT_TRUE(inbox[0].contains("Dear Client, \r\n\r\nPlease Find Attached File"));
    EXPECT_TRUE(inbox[0].contains("filename=FOCN_C1_03062013.html"));
    EXPECT_TRUE(inbox[1].contains("Subject: SLB_Memo_C6_\r\n")) << "a client without a name";
    // The second header in C4's address must not reach the server in any message, neither as a
    // recipient nor as text.
    EXPECT_FALSE(inbox.join("").contains("elsewhere.test"));
    EXPECT_TRUE(QFile::exists(memoPath("C2", kDay))) << "the refused client's file stays";
    EXPECT_FALSE(QFile::exists(memoPath("C5", kDay)));
}

// C1 is just as ready to be mailed as C2, so a single log row proves that the selection leaves C1
// out altogether and does not log it as skipped.
TEST_F(MemoMail, ASelectedClientIsTheOnlyOneMailed) {
    for (const char* code : {"C1", "C2"}) {
        client(code, QVariant(), QString::fromLatin1(code).toLower() + "@client.test");
        trade(code, kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
        bill(code, kDay);
    }
    QString folder;
    notes::MemoTally tally;
    const notes::MailCounts counts = notes::emailMemos(options(), kDay, "C2", folder, tally);
    EXPECT_EQ(counts.sent, 1);
    EXPECT_EQ(this->rows("SELECT CODE, STATUS FROM " + t("DIGITAL_LOGFILE")), QStringList{"C2|SEND"});
}

// A day of the NSE's SLB and the BSE's BSLB: each exchange writes and mails the memos of its own
// clients, of its own settlement (the BSE's "LB" one), with its own TAX2 caption, and logs the
// mail under its exchange in the SLB segment.
TEST_F(MemoMail, EachSlbExchangeWritesAndMailsItsOwnClientsMemos) {
    // LB1301 and LA1301 cover the same two days, so the dates alone cannot tell them apart; the
    // BSLB run has to choose by the code's prefix.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES ('LB1301', DATE '2013-06-03', DATE '2013-06-04'), "
        "('LA1301', DATE '2013-06-03', DATE '2013-06-04')");
    sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('BSLB', 'TAX2', 'BSE Levy')");
    const struct {
        const char* exchange;
        const char* code;
        const char* settlement;
        const char* tax2;
    } cases[] = {{"SLB", "C1", "SL1301", "Levy &amp; Cess"}, {"BSLB", "C2", "LB1301", "BSE Levy"}};
    // Both clients are complete before the first run. Each run therefore meets the other
    // exchange's client in the tables, and its count of 1 shows that it passed over that client.
    for (const auto& c : cases) {
        client(c.code, QVariant(), QString::fromLatin1(c.code).toLower() + "@client.test");
        trade(c.code, kDay, c.settlement, "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
        bill(c.code, kDay);
        sql("UPDATE " + t("SLBTRNMAST") + " SET EXCHANGE = ? WHERE CLIENTCODE = ?", {c.exchange, c.code});
        sql("UPDATE " + t("FOBILL") + " SET EXCHANGE = ? WHERE CLIENTID = ?", {c.exchange, c.code});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        notes::MemoOptions o = options();
        o.exchange = QString::fromLatin1(c.exchange);
        QString folder;
        notes::MemoTally tally;
        ASSERT_EQ(notes::generateMemos(o, kDay, kDay, {}, folder, tally), 1);
        EXPECT_EQ(tally.rejected, 0);
        // The SLB caption is expected as "Levy &amp; Cess" because the file holds the escaped HTML
        // text.
        const QString memo = files::readAnsiText(memoPath(c.code, kDay, o.exchange));
        EXPECT_TRUE(memo.contains(QLatin1String(c.tax2)));

        EXPECT_EQ(notes::emailMemos(o, kDay, {}, folder, tally).sent, 1);
        EXPECT_EQ(this->rows("SELECT CODE, SEGMENT, EXCHANGE FROM " + t("DIGITAL_LOGFILE") + " WHERE EXCHANGE = ?", {o.exchange}),
                  QStringList{QStringLiteral("%1|SLB|%2").arg(c.code, c.exchange)});
    }
    EXPECT_EQ(received().size(), 2);
}

// One client on both SLB exchanges on one day, billed on each: the two runs write two memos, each
// with its own exchange's trades and net, and each mail carries its own exchange's memo.
TEST_F(MemoMail, AClientOnBothSlbExchangesGetsAMemoOfEach) {
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES ('LB1301', DATE '2013-06-03', DATE '2013-06-04')");
    client("C1", QStringLiteral("Shah"), QStringLiteral("c1@client.test"));
    trade("C1", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
    trade("C1", kDay, "LB1301", "FUTSTKTCS27JUN2013", "TCS", -200, "3", "1", "3", 1002, "09:16:01");
    sql("UPDATE " + t("SLBTRNMAST") + " SET EXCHANGE = 'BSLB' WHERE SYMBOL = 'TCS'");
    bill("C1", kDay);
    bill("C1", kDay, "BSLB", "0.20");
    // Runs after both bills are posted and picks the second by its number, which starts with
    // "BSLB/"; the client code is the same on both and could not separate them.
    sql("UPDATE " + t("FOBILL") + " SET EXCHANGE = 'BSLB' WHERE BILLNO LIKE 'BSLB/%'");
    const struct {
        const char* exchange;
        const char* file;
        const char* security;
        const char* other;
        // For SLB, 100 x 15 = 1500 is owed and 4.13 of charges is added, giving -1504.13. For
        // BSLB, 200 x 3 = 600 is received and 2.53 is taken off, giving 597.47.
        const char* net;  // fees less processing charges and the bill's charges
    } cases[] = {{"SLB", "FOCN_C1_03062013.html", "INFY27JUN2013", "TCS27JUN2013", "-1504.13"},
                 {"BSLB", "BSLBFOCN_C1_03062013.html", "TCS27JUN2013", "INFY27JUN2013", "597.47"}};
    for (const auto& c : cases) {
        notes::MemoOptions o = options();
        o.exchange = QString::fromLatin1(c.exchange);
        QString folder;
        notes::MemoTally tally;
        ASSERT_EQ(notes::generateMemos(o, kDay, kDay, {}, folder, tally), 1) << c.exchange;
        EXPECT_EQ(notes::emailMemos(o, kDay, {}, folder, tally).sent, 1) << c.exchange;
    }
    const QStringList inbox = received();
    ASSERT_EQ(inbox.size(), 2);
    // The runs above went through the cases in order with one mail each, so message i belongs to
    // cases[i].
    for (qsizetype i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.exchange);
        const QString path = memoPath("C1", kDay, c.exchange);
        // The BSLB file name starts with the exchange and the SLB one does not, which keeps the
        // names of one client's two memos of a day apart.
        EXPECT_EQ(QFileInfo(path).fileName(), QLatin1String(c.file));
        const QString memo = files::readAnsiText(path);
        EXPECT_TRUE(memo.contains(QLatin1String(c.security)));
        EXPECT_FALSE(memo.contains(QLatin1String(c.other)));
        EXPECT_TRUE(memo.contains(QStringLiteral("for Rs. </td><td align=right width=50%>%1</td>").arg(c.net)));
        EXPECT_EQ(this->rows("SELECT FILENAME FROM " + t("DIGITAL_LOGFILE") + " WHERE EXCHANGE = ?", {QString::fromLatin1(c.exchange)}),
                  QStringList{path});
        EXPECT_TRUE(inbox[i].contains(QStringLiteral("filename=") + c.file)) << inbox[i].left(600).toStdString();
    }
}

}  // namespace
