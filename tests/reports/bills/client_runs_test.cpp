/*
 * These tests follow a bill run from its parts to its results. Rows are split into one part per
 * client, or per client and day, and each part becomes a file under a built path or a mail, with a
 * progress object asked before each client. The first tests use rows held in memory; the BillMail
 * tests post real bills in the test database and mail them through a local SMTP server. The result
 * counts are then turned into the text the user reads.
 */
#include <gtest/gtest.h>

#include "bills_fixture.h"
#include "reports/bills/bill_runs.h"
#include "support/local_smtp.h"

namespace {

using billstest::BillSuite;
using billstest::kDay;

// The date is read as dd-mm-yyyy and written without its dashes, both as the folder and at the
// front of the file name. The clientwise flag only puts a folder named after the client between
// the two.
TEST(ClientRunPaths, DatedFoldersAndProgramFiles) {
    const struct {
        const char* client;
        const char* date;
        bool clientwise;
        const char* path;
    } cases[] = {
        {"A001", "05-04-2021", false, "/exp/05042021/05042021_A001.PDF"},
        {"A001", "05-04-2021", true, "/exp/05042021/A001/05042021_A001.PDF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bills::datedFolderPath("/exp", c.client, c.date, c.clientwise), QLatin1String(c.path));
    // A code or date that would leave the folder tree, or is none, writes nothing.
    EXPECT_THROW(bills::datedFolderPath("/exp", "../A001", "05-04-2021", true), std::invalid_argument);
    // The text has the right shape, but 31 February is no calendar day, so matching the pattern
    // alone would not be enough.
    EXPECT_THROW(bills::datedFolderPath("/exp", "A001", "31-02-2021", false), std::invalid_argument);
    EXPECT_TRUE(bills::programFilePath("DailyBill_A001", bills::FileKind::Text).endsWith("/DailyBill_A001.txt"));
    // An empty name falls back to "report", so the file never ends up as a bare extension.
    EXPECT_TRUE(bills::programFilePath({}, bills::FileKind::Pdf).endsWith("/report.pdf"));
}

// Without a date field the parts keep the order in which clients first appear, so B with its three
// rows comes before A.
TEST(ClientRunSplit, RowsPerClientAndPerClientAndDay) {
    report::Data d{{"PAR_CODE", "BDATE", "N"},
                   {{"B", QDate(2021, 4, 6), 1}, {"A", QDate(2021, 4, 5), 2}, {"B", QDate(2021, 4, 5), 3},
                    {"B", QDate(2021, 4, 6), 4}}};
    QStringList seen;
    for (const bills::ClientPart& p : bills::splitByClient(d, "PAR_CODE"))
        seen << p.client + ":" + QString::number(p.rows.rows.size());
    EXPECT_EQ(seen, (QStringList{"B:3", "A:1"}));
    seen.clear();
    // With the date field the parts come out in ascending order: by first appearance B's part of
    // 06-04 would lead. Its two rows, first and last in the data, join in one part, so equal keys
    // need not be neighbours.
    for (const bills::ClientPart& p : bills::splitByClient(d, "PAR_CODE", "BDATE"))
        seen << p.client + "@" + p.date + ":" + QString::number(p.rows.rows.size());
    EXPECT_EQ(seen, (QStringList{"A@05-04-2021:1", "B@05-04-2021:1", "B@06-04-2021:2"}));
    EXPECT_THROW(bills::splitByClient(d, "CLIENT"), report::ReportError);
}

// The success text is passed in and comes back unchanged only for a full run, here 2 clients and 2
// sent. A client without an address counts against success even though no mail to it failed.
TEST(ClientRunReport, SuccessOnlyWhenEveryMailWent) {
    bills::MailRunResult r;
    r.clients = 2;
    r.sent = 2;
    EXPECT_EQ(bills::mailRunReport(r, "Done"), "Done");
    r.sent = 0;
    r.withoutAddress = 2;
    EXPECT_NE(bills::mailRunReport(r, "Done"), "Done") << "nobody to mail";
    r.sent = 1;
    r.withoutAddress = 0;
    r.cancelled = true;
    EXPECT_NE(bills::mailRunReport(r, "Done"), "Done") << "cancelled";
}

// Cancel between clients: the clients after it get no file.
struct StopAfter : bills::RunProgress {
    int left;
    QStringList told;
    explicit StopAfter(int n) : left(n) {}
    // The name is noted before the answer is given. With left = 2 the answers are yes for A (2 >
    // 0), yes for B (1 > 0) and no for C (0 > 0), so told holds one name more than the files
    // written.
    bool next(const QString& client, int, int) override {
        told << client;
        return left-- > 0;
    }
};

TEST(ClientRunCancel, StopsBetweenClients) {
    report::Data d{{"PAR_CODE"}, {{"A"}, {"B"}, {"C"}}};
    StopAfter stop(2);
    const QStringList written = bills::runClientFiles(
        bills::splitByClient(d, "PAR_CODE"), [](const bills::ClientPart& p) { return p.client; }, &stop);
    EXPECT_EQ(written, (QStringList{"A", "B"}));
    EXPECT_EQ(stop.told, (QStringList{"A", "B", "C"}));
}

class BillMail : public BillSuite {
protected:
    // The base set-up comes first, because the UPDATE needs the company's tables. The server must
    // be listening before its address is stored in PARA, and user and password are NULL so that
    // the run has no login to use.
    void SetUp() override {
        BillSuite::SetUp();
        mailDir_ = std::make_unique<QTemporaryDir>();
        smtp_ = std::make_unique<testsupport::LocalSmtp>();
        QString error;
        ASSERT_TRUE(smtp_->start(mailDir_->path(), &error)) << error.toStdString();
        sql("UPDATE " + t("PARA") + " SET SMTPSERVER = ?, SMTPUSERID = NULL, SMTPASSWORD = NULL", {smtp_->address()});
    }
    static bills::BillMail dailyMail() {
        bills::BillMail m;
        m.filePrefix = "DailyBill_";
        m.subject = [](const QString& c) { return "Daily MTM Bill of F&O Segment " + kDay + " to " + kDay + "-" + c; };
        return m;
    }
    std::unique_ptr<QTemporaryDir> mailDir_;
    std::unique_ptr<testsupport::LocalSmtp> smtp_;
};

// Each client stands for one outcome: A is sent, B is refused by the server, C has no address and
// D has no bill of the chosen type. Clients 3 therefore splits into 1 sent, 1 without address and
// 1 failed.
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
    address("B", "refuse@client.test");

    // From here on the name bill is the prepared report and hides the fixture's bill() helper, so
    // all postings have to be made above this line.
    const common::PreparedReport bill = bills::prepareBill(bills::billRequest(day(), false, false));
    const bills::MailRunResult r = bills::mailBills(bill, dailyMail(), nullptr);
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
    const QString report = bills::mailRunReport(r, "MTM Bills Emailed to Clients Successfully");
    EXPECT_FALSE(report.contains("Successfully"));
    EXPECT_TRUE(report.contains("B  refuse@client.test")) << report.toStdString();

    const QStringList got = smtp_->received();
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].contains("a@client.test"));
    EXPECT_TRUE(got[0].contains("Daily MTM Bill of F&O Segment 17-12-2026 to 17-12-2026-A"));
}

// The file names are compared in order as well, A before B, and the upper case PDF ending matters
// on file systems that tell case apart.
TEST_F(BillMail, FoldersTakeOnePdfPerClientAndDay) {
    twoClientDay();
    const common::PreparedReport bill = bills::prepareBill(bills::billRequest(day(), false, false));
    const QStringList written = bills::exportBillsToDatedFolders(bill, home("out"), true, nullptr);
    EXPECT_EQ(written, (QStringList{home("out/17122026/A/17122026_A.PDF"), home("out/17122026/B/17122026_B.PDF")}));
    for (const QString& f : written) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

}  // namespace
