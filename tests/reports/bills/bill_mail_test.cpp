/*
 * Mails and files the daily bills of seeded clients and checks what each client gets. Every test
 * stores clients, trades and bills, prepares one report with prepareBill and hands it to mailBills
 * or exportBillsToDatedFolders. The outcome is then read from the returned result, the files under
 * the test's home and the messages a local SMTP server kept. That server's address must be in PARA
 * before a run, because mailBills is not given one.
 */
#include <gtest/gtest.h>

#include "bills_fixture.h"
#include "platform/db/statement_count.h"
#include "reports/bills/bill_runs.h"
#include "support/local_smtp.h"

namespace {

using billstest::BillSuite;
using billstest::kDay;

class BillMail : public BillSuite {
protected:
    void SetUp() override {
        BillSuite::SetUp();
        mailDir_ = std::make_unique<QTemporaryDir>();
        smtp_ = std::make_unique<testsupport::LocalSmtp>();
        QString error;
        // A fatal failure in SetUp makes gtest skip the test body, so no mail is tried without a
        // running server.
        ASSERT_TRUE(smtp_->start(mailDir_->path(), &error)) << error.toStdString();
        sql("UPDATE " + t("PARA") + " SET SMTPSERVER = ?, SMTPUSERID = NULL, SMTPASSWORD = NULL", {smtp_->address()});
    }
    // The qualified name is needed, since the fixture itself is called BillMail. The prefix and
    // the client code make the file name, such as DailyBill_B.txt, and the code also ends the
    // subject.
    static bills::BillMail dailyMail() {
        bills::BillMail m;
        m.filePrefix = "DailyBill_";
        m.subject = [](const QString& c) { return "Daily MTM Bill of F&O Segment " + kDay + " to " + kDay + "-" + c; };
        return m;
    }
    // Declared before smtp_, so it is destroyed after it and the folder outlives the server that
    // uses it.
    std::unique_ptr<QTemporaryDir> mailDir_;
    std::unique_ptr<testsupport::LocalSmtp> smtp_;
};

TEST_F(BillMail, RefusedAddressIsReportedAndKeepsItsFile) {
    twoClientDay();
    client("C");  // billed, no address
    client("D");  // an address, but only an option premium bill: nothing of the daily type
    address("D", "d@client.test");
    querytest::Trade c{.client = "C"};
    trade(c);
    bill({.client = "C", .billNo = "FDLY"});
    trade({.client = "D", .type = "OPTSTK", .option = "CE", .strike = "100", .price = "5"});
    bill({.client = "D", .billNo = "OPTDLY"});
    // The local server turns this recipient down, which makes B the one failed client.
    address("B", "refuse@client.test");

    const common::PreparedReport bill = bills::prepareBill(bills::billRequest(day(), false, false));
    const common::MailRunResult r = bills::mailBills(bill, dailyMail(), nullptr);
    // The three clients split into one sent, one without an address and one failed; D is in none
    // of these counts.
    EXPECT_EQ(r.clients, 3) << "A, B and C have daily bills; D has none";
    EXPECT_EQ(r.sent, 1);
    EXPECT_EQ(r.withoutAddress, 1);
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_EQ(r.failed[0].client, "B");
    EXPECT_EQ(r.failed[0].address, "refuse@client.test");
    EXPECT_FALSE(r.failed[0].reason.isEmpty());
    EXPECT_TRUE(QFile::exists(home("DailyBill_B.txt"))) << "the refused client's file stays";
    EXPECT_FALSE(QFile::exists(home("DailyBill_A.txt"))) << "a sent file is deleted";
    EXPECT_FALSE(QFile::exists(home("DailyBill_D.txt")));
    // The success wording is passed in, but with a failure in the result the report must list the
    // refused client instead.
    const QString report = common::mailRunReport(r, "MTM Bills Emailed to Clients Successfully");
    EXPECT_FALSE(report.contains("Successfully"));
    EXPECT_TRUE(report.contains("B  refuse@client.test")) << report.toStdString();

    // The server holds A's message alone, so the refused mail left nothing behind.
    const QStringList got = smtp_->received();
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].contains("a@client.test"));
    EXPECT_TRUE(got[0].contains("Daily MTM Bill of F&O Segment 17-12-2026 to 17-12-2026-A"));
}

TEST_F(BillMail, FoldersTakeOnePdfPerClientAndDay) {
    twoClientDay();
    const common::PreparedReport bill = bills::prepareBill(bills::billRequest(day(), false, false));
    const QStringList written = bills::exportBillsToDatedFolders(bill, home("out"), true, nullptr);
    // The path is the date, the client and then both again in the file name. The comparison also
    // fixes the order of the list, A before B.
    EXPECT_EQ(written, (QStringList{home("out/17122026/A/17122026_A.PDF"), home("out/17122026/B/17122026_B.PDF")}));
    for (const QString& f : written) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

// A per-client run reads the bills and the addresses once, however many clients it mails.
TEST_F(BillMail, StatementsDoNotGrowWithTheClients) {
    // Empties the three tables first, so a run sees exactly the given number of clients, coded
    // K00, K01 and so on.
    auto statementsFor = [this](int clients) {
        sql("DELETE FROM " + t("FOBILL"));
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("PARTYMST"));
        for (int i = 0; i < clients; ++i) {
            const QByteArray code = QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
            client(QString::fromLatin1(code));
            address(QString::fromLatin1(code), QString::fromLatin1(code).toLower() + "@client.test");
            trade({.client = code.constData()});
            bill({.client = code.constData(), .billNo = "FDLY"});
        }
        // Read after the seeding, so the inserts, which do grow with the clients, are not counted.
        const qint64 before = db::statementsRun();
        const common::PreparedReport bill = bills::prepareBill(bills::billRequest(day(), false, false));
        const common::MailRunResult r = bills::mailBills(bill, dailyMail(), nullptr);
        // Without this check two runs that mailed nobody would also have equal counts.
        EXPECT_EQ(r.sent, clients);
        return db::statementsRun() - before;
    };
    // One extra statement per client would make the second count larger by 18.
    EXPECT_EQ(statementsFor(2), statementsFor(20));
}

}  // namespace
