// The per-client runs of the financial ledger: one file per client in the export path (or the
// client's folder) with the run log, one mail per client with its file kept when not sent, and
// the same statements for any number of clients.
#include <gtest/gtest.h>

#include <QFile>

#include "ledger_fixture.h"
#include "platform/db/statement_count.h"
#include "platform/files/text_files.h"

namespace {

using namespace ledgertest;

// The afternoon hour and single-digit minute and second tell the logs' formats apart: the export
// log shows 14:05:09, the mail log 02:05:09 PM.
const QDateTime kClock(QDate(2026, 12, 31), QTime(14, 5, 9));

class LedgerRuns : public LedgerSuite {
protected:
    // One prepared report serves all clients of a run; exportLedgers and mailLedgers split it by
    // client.
    static common::PreparedReport prepared(const ledgers::LedgerSelection& s = period()) {
        return common::PrepareReport(ledgers::ledgerRequest(s));
    }
    static QDateTime clock() { return kClock; }
};

TEST_F(LedgerRuns, ExportWritesAFilePerClientAndTheRunLog) {
    fiveAccounts();
    account("X/1", "Sundry Debtors/Creditors", "B1", {});  // a code no file may be named by
    entry({.party = "X/1", .date = QDate(2026, 12, 3), .debit = "1", .billNo = "JV1"}, "V");
    struct Case {
        bool folders, pdf;
        const char* folder;  // of client A's file
        const char* ext;
    } cases[] = {{false, false, "", ".txt"}, {true, true, "A/", ".pdf"}};
    for (const Case& c : cases) {
        QTemporaryDir out;
        const ledgers::ExportResult r =
            ledgers::exportLedgers(prepared(), kTo, {out.path(), c.folders, c.pdf}, nullptr, &LedgerRuns::clock);
        EXPECT_EQ(r.unnamed, QStringList{"X/1"});
        EXPECT_FALSE(r.cancelled);
        QStringList expected;
        // D is not among them, as it has no row under All Entries. The files follow the report's
        // account order, and the date in the name is the end of the period, kTo.
        for (const char* code : {"A", "B", "BANK", "C"})
            expected << QDir(out.path()).filePath(QString(c.folders ? QString(code) + "/" : QString()) + "FinLgr_" + code + "_31122026" + c.ext);
        EXPECT_EQ(r.written, expected);
        for (const QString& f : expected) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
        // Checks the place of A's file against the folder written out in the case, apart from the
        // expression that built the list.
        EXPECT_EQ(QDir(out.path()).filePath(QString(c.folder) + "FinLgr_A_31122026" + c.ext), expected[0]);
        // The log lies in the export path itself even when each client has a folder.
        const QByteArray log = [&] {
            QFile f(QDir(out.path()).filePath("FinLgr_31122026.csv"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        EXPECT_EQ(log, "Code,Name,Date & Time,Status\r\n"
                       "A,Client A,31 Dec 2026 14:05:09,File Exported Successfully\r\n"
                       "B,Client B,31 Dec 2026 14:05:09,File Exported Successfully\r\n"
                       "BANK,Client BANK,31 Dec 2026 14:05:09,File Exported Successfully\r\n"
                       "C,\"Shah, Ramesh\",31 Dec 2026 14:05:09,File Exported Successfully\r\n");
        const QString message = ledgers::exportReport(r);
        // One account that could not be named is enough to keep the word of success out of the
        // message.
        EXPECT_FALSE(message.contains("Successfully")) << message.toStdString();
        EXPECT_TRUE(message.contains("X/1")) << message.toStdString();
    }
    // A's text file is its own ledger: its entries and nobody else's.
    const QString a = files::readAnsiText(ledgers::exportLedgers(prepared(), kTo, {home(), false, false}, nullptr).written[0]);
    // The first written file is A's, by account order; SLBMarg is an entry of B, so its absence
    // shows the split.
    EXPECT_TRUE(a.contains("FDLY/A-1712"));
    EXPECT_FALSE(a.contains("SLBMarg"));
}

TEST_F(LedgerRuns, CancelStopsBeforeTheNextClient) {
    fiveAccounts();
    struct StopAfterOne : common::RunProgress {
        // Called before each client with the number already done: 0 for A lets it run, 1 stops
        // before B.
        bool next(const QString&, int done, int) override { return done < 1; }
    } stop;
    const ledgers::ExportResult r = ledgers::exportLedgers(prepared(), kTo, {home(), false, false}, &stop);
    EXPECT_EQ(r.written, QStringList{home("FinLgr_A_31122026.txt")});
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(ledgers::exportReport(r).contains("cancelled"));
}

TEST_F(LedgerRuns, MailSendsEachClientItsFileAndKeepsTheRefused) {
    // Declared before smtp so that the folder is removed only after the server object is gone.
    QTemporaryDir mailDir;
    testsupport::LocalSmtp smtp;
    // startMail asserts inside itself, which leaves only the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(startMail(smtp, mailDir.path()));
    fiveAccounts();
    sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = 'refuse@client.test' WHERE PAR_CODE = 'A'");
    sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = 'c@client.test' WHERE PAR_CODE = 'C'");

    const ledgers::MailResult r = ledgers::mailLedgers(prepared(), kTo, nullptr, &LedgerRuns::clock);
    // D has no rows, so the four are A, B, BANK and C: one sent, one failed and two without an
    // address.
    EXPECT_EQ(r.run.clients, 4);
    EXPECT_EQ(r.run.sent, 1);
    EXPECT_EQ(r.run.withoutAddress, 2) << "B and BANK";
    ASSERT_EQ(r.run.failed.size(), 1);
    EXPECT_EQ(r.run.failed[0].client, "A");
    EXPECT_TRUE(QFile::exists(home("FinLgr_A_31122026.txt"))) << "the refused client's file stays";
    EXPECT_FALSE(QFile::exists(home("FinLgr_C_31122026.txt"))) << "a sent file goes";
    const QString message = ledgers::mailReport(r);
    EXPECT_FALSE(message.contains("Mail Sended Successfully"));
    EXPECT_TRUE(message.contains("A  refuse@client.test")) << message.toStdString();
    // Only the mail that was taken is logged; A's refused one has no line.
    EXPECT_EQ(files::readAnsiText(home("emaillog.csv")), "C,\"Shah, Ramesh\",c@client.test,31-Dec-2026 02:05:09 PM\r\n");
    const QStringList got = smtp.received();
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].contains("Subject: Financial Ledger of F&O - c@client.test")) << got[0].toStdString();
    EXPECT_TRUE(got[0].contains("FinLgr_C_31122026.txt"));

    // Every mail taken: the run's message of success.
    sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = NULL WHERE PAR_CODE = 'A'");
    // Clients without an address, now A, B and BANK, do not keep the success message back.
    EXPECT_EQ(ledgers::mailReport(ledgers::mailLedgers(prepared(), kTo, nullptr)), "Mail Sended Successfully");
}

// One statement split per client: 3 clients or 30 cost the same statements.
TEST_F(LedgerRuns, StatementsDoNotGrowWithTheClients) {
    sql("UPDATE " + t("PARA") + " SET SMTPSERVER = NULL");  // every mail fails at once, without a server
    auto statementsFor = [this](int clients) {
        sql("DELETE FROM " + t("PARTYMST"));
        sql("DELETE FROM " + t("PARTYTRN"));
        for (int i = 0; i < clients; ++i) {
            const QString code = QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0'));
            account(code, "Sundry Debtors/Creditors", "B1", {});
            sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = ? WHERE PAR_CODE = ?", {"refuse@nowhere.invalid", code});
            entry({.party = "X", .date = QDate(2026, 12, 3), .debit = "1", .billNo = "JV1"});
            // The entry is stored under X and moved to the client's code at once, so in the next
            // pass X matches just the newest one.
            sql("UPDATE " + t("PARTYTRN") + " SET PARTY_CD = ? WHERE PARTY_CD = 'X'", {code});
        }
        QTemporaryDir out;
        // Read after the set-up so that its statements are not counted; those of prepared() are,
        // once for each run.
        const qint64 before = db::statementsRun();
        ledgers::exportLedgers(prepared(), kTo, {out.path(), true, false}, nullptr);
        ledgers::mailLedgers(prepared(), kTo, nullptr);
        return db::statementsRun() - before;
    };
    // C++ does not fix which call runs first, and it need not here: each empties both tables
    // before it starts.
    EXPECT_EQ(statementsFor(3), statementsFor(30));
}

}  // namespace
