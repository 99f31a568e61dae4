/*
 * Fetches bounce mails from a local POP3 server and checks how they are sorted into types, listed
 * and recorded against clients. The fixture makes a certificate and clears the tables; a test then
 * starts the server, drops mails into its mailbox and runs checkBounces. A client is recorded when
 * its whole address field equals the failed address and it has a contract note of that day on the
 * exchange. The server has to be started before mails are written or the input is built, because
 * both ask it for its mailbox or port. Its command log shows what the client sent, such as STLS or
 * PASS.
 */
#include <gtest/gtest.h>

#include "bounce_notices.h"
#include "common/refusal.h"
#include "mail/bounce_check.h"
#include "mail/mail_tables.h"
#include "mail_fixture.h"
#include "platform/crypto/test_certificates.h"
#include "support/local_pop3.h"

namespace {

using namespace mailing;
using namespace bouncetest;

TEST(BounceTexts, TypeTextsAndSegments) {
    // The lengths pin the fixed wording of the long texts without repeating it here, so changing
    // one character count means changing this test.
    EXPECT_EQ(bounceTypeText(1).size(), 102);
    EXPECT_EQ(bounceTypeText(2).size(), 143);
    EXPECT_EQ(bounceTypeText(3).size(), 105);
    EXPECT_EQ(bounceTypeText(12).size(), 116);
    EXPECT_EQ(bounceTypeText(6), " 6. Auto-Reply/Out-of-Office email.");
    EXPECT_EQ(bounceTypeText(14), "Unknown Error");
    // The exchange decides the segment: NFO gives FO and BFO gives BSEFO, whatever was passed in.
    // For SLB the segment given as second argument comes back unchanged.
    EXPECT_EQ(bounceSegment("NFO", ""), "FO");
    EXPECT_EQ(bounceSegment("BFO", "FO"), "BSEFO");
    EXPECT_EQ(bounceSegment("SLB", "BSEFO"), "BSEFO");
}

class Bounces : public mailtest::MailSuite {
protected:
    void SetUp() override {
        MailSuite::SetUp();
        ensureBounceTable();
        sql("DELETE FROM " + t("BOUNCE_MAIL"));
        sql("DELETE FROM " + t("FOPARTYCONT"));
        cert_ = QDir(dir_.path()).filePath("server");
        ASSERT_TRUE(crypttest::openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", cert_ + ".key", "-out", cert_ + ".pem",
                                        "-days", "30", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}));
    }
    // Returns the result as well as recording the error, so that callers can stop with ASSERT_TRUE
    // before they use a server that is not running. A second call replaces the earlier server but
    // keeps the same folder.
    bool startServer(const QString& mode) {
        server_ = std::make_unique<testsupport::LocalPop3>();
        QString error;
        const bool ok = server_->start(dir_.path(), mode, cert_ + ".pem", cert_ + ".key", &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    // The mailbox belongs to the running server, so startServer must come first. The numbered
    // names also give the order in which the tests expect the rows.
    void notice(const QString& name, const QByteArray& raw) {
        QFile f(QDir(server_->mailbox()).filePath(name + ".eml"));
        f.open(QIODevice::WriteOnly);
        f.write(raw);
    }
    // Needs a started server, since the port is known only then. With ssl false the session begins
    // in clear text and has to be upgraded by STLS; with ssl true it is TLS from the first byte.
    BounceInput input(bool ssl) const {
        BounceInput in;
        in.host = "127.0.0.1";
        in.user = "bounces";
        in.password = "p0p-secret";
        in.port = QString::number(server_->port());
        in.ssl = ssl;
        in.exchange = "NFO";
        in.segment = "FO";
        in.caFile = cert_ + ".pem";
        return in;
    }
    // Declared before the server so that it is destroyed after it, and the folder outlives the
    // process that uses it.
    QTemporaryDir dir_;
    QString cert_;
    std::unique_ptr<testsupport::LocalPop3> server_;
};

TEST_F(Bounces, ListsNoticesAndRecordsClientsWithANoteOfTheDay) {
    ASSERT_TRUE(startServer("starttls"));
    // The field differs from the reported address in case only, and the client must still be
    // found.
    client("A001", "Asha", "A@Client.test");
    client("B002", "Bina", "b@client.test");
    client("D004", "Dev", "d@client.test");
    client("E005", "Esha", "x@client.test;d@client.test");  // two addresses: neither is matched
    // A001's note has no exchange and counts for the NFO run all the same. B002 has a note of the
    // day, but for BFO, so its bounce is listed and not recorded.
    sql("INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, EXCHANGE) VALUES ('A001', DATE '2026-06-03', NULL), "
        "('D004', DATE '2026-06-03', 'NFO'), ('E005', DATE '2026-06-03', 'NFO'), ('B002', DATE '2026-06-03', 'BFO')");
    // B002's earlier row stays: this run writes none for it (its note is of another exchange).
    sql("INSERT INTO " + t("BOUNCE_MAIL") + " (CODE, SENDDATE, EMAILNO, BOUNCE_TYPE, SEGMENT) VALUES ('B002', DATE '2026-06-03', 'b@client.test', 'old', 'FO')");
    notice("1", report("a@client.test", "failed", "5.1.1", "Wed, 03 Jun 2026 10:15:00 +0000"));
    notice("2", report("b@client.test", "delayed", "4.4.7", "Wed, 03 Jun 2026 11:00:00 +0000"));
    notice("3", plain("c@client.test", "Out of Office", "Away."));
    // An ordinary reply: it is neither a report nor a notice, so six mails make five rows.
    notice("4", plain("i@client.test", "Re: contract note", "Thanks."));
    notice("5", plain("postmaster@mx.test", "Undeliverable: notes", "Could not be delivered."));
    notice("6", plain("MAILER-DAEMON@mx.test", "Delivery failure", "Your mail to D@client.test failed."));

    const BounceRun run = checkBounces(input(false));
    ASSERT_TRUE(run.fetchError.isEmpty()) << run.fetchError.toStdString();
    QStringList grid;
    for (const BounceRow& r : run.rows) grid << QStringList{r.dateTime, r.bounceAddress, r.mailAddress, r.subject, r.typeText.left(3)}.join('|');
    // The database formats the expected time in its own time zone, so the test does not depend on
    // the zone of the machine. In UTC it would be 03-06-2026 10:15:00 AM.
    const QString at1015 = rows("SELECT to_char(timestamptz '2026-06-03 10:15:00+00', 'DD-MM-YYYY HH12:MI:SS AM')")[0];
    EXPECT_EQ(grid.size(), 5) << grid.join("\n").toStdString();
    EXPECT_EQ(grid[0], at1015 + "|a@client.test|MAILER-DAEMON@mx.broker.test|Undelivered Mail Returned to Sender| 1.");
    EXPECT_TRUE(grid[1].contains("|b@client.test|") && grid[1].endsWith(" 2."));
    // The empty field before the sender shows that an auto-reply names no failed address. The
    // postmaster notice in the next row has none either.
    EXPECT_TRUE(grid[2].endsWith("||c@client.test|Out of Office| 6."));
    EXPECT_TRUE(grid[3].endsWith("||postmaster@mx.test|Undeliverable: notes| 3."));
    EXPECT_TRUE(grid[4].endsWith("|D@client.test|MAILER-DAEMON@mx.test|Delivery failure| 4."));
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d [AP]M$").match(run.rows[2].dateTime).hasMatch());

    const QString recorded = "SELECT CODE, SENDDATE, EMAILNO, BOUNCE_MAIL, BOUNCE_SUBJECT, left(BOUNCE_TYPE, 3), SEGMENT FROM " +
                             t("BOUNCE_MAIL") + " ORDER BY CODE";
    const QStringList expected{
        "A001|2026-06-03|a@client.test|MAILER-DAEMON@mx.broker.test|Undelivered Mail Returned to Sender| 1.|FO",
        "B002|2026-06-03|b@client.test|<null>|<null>|old|FO",
        "D004|2026-06-03|D@client.test|MAILER-DAEMON@mx.test|Delivery failure| 4.|FO"};
    EXPECT_EQ(rows(recorded), expected);
    // Only A001 and D004 are written. The other listed rows have no address, no matching client or
    // no note on this exchange.
    EXPECT_EQ(run.recorded, 2);

    // A rerun replaces the rows it finds again; an empty segment compares as itself.
    checkBounces(input(false));
    // Equal to the first result, so the rerun neither doubled its own rows nor removed B002's old
    // one.
    EXPECT_EQ(rows(recorded), expected);
    BounceInput other = input(false);
    other.segment.clear();
    checkBounces(other);
    checkBounces(other);
    // An empty segment is stored as NULL, and NULL = NULL is not true in SQL. A plain comparison
    // would miss the first run's rows and leave four here instead of two.
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("BOUNCE_MAIL") + " WHERE SEGMENT IS NULL"), QStringList{"2"});

    const QStringList commands = server_->commands();
    EXPECT_TRUE(commands.contains("STLS"));
    // The run deletes no mail on the server, which is also why the reruns above find the same
    // notices again.
    EXPECT_FALSE(commands.filter(QRegularExpression("^DELE", QRegularExpression::CaseInsensitiveOption)).size() > 0);
}

// The failed address is compared with the client's whole address field.
TEST_F(Bounces, TheFailedAddressMatchesAWholeAddressField) {
    ASSERT_TRUE(startServer("starttls"));
    const struct {
        const char* code;
        const char* field;
        bool matched;
    } cases[] = {
        {"C01", "d@client.test", true},
        {"C02", "D@Client.TEST", true},
        {"C03", "  d@client.test ", true},
        {"C04", "d@client.test;x@client.test", false},
        {"C05", "x@client.test; d@client.test", false},
        {"C06", "d@client.test.in", false},
        {"C07", "od@client.test", false},
    };
    QStringList expected;
    for (const auto& c : cases) {
        client(c.code, c.code, c.field);
        // Every client gets a note of the day on the exchange, so the address field alone decides
        // who is recorded.
        sql("INSERT INTO " + t("FOPARTYCONT") + " (PARTY_CD, PDATE, EXCHANGE) VALUES (?, DATE '2026-06-03', 'NFO')", {c.code});
        // The codes are in rising order in the table above, so this list can be compared with the
        // ORDER BY CODE result directly.
        if (c.matched) expected << c.code;
    }
    notice("1", report("d@client.test", "failed", "5.1.1", "Wed, 03 Jun 2026 10:15:00 +0000"));
    const BounceRun run = checkBounces(input(false));
    ASSERT_TRUE(run.fetchError.isEmpty()) << run.fetchError.toStdString();
    EXPECT_EQ(rows("SELECT CODE FROM " + t("BOUNCE_MAIL") + " ORDER BY CODE"), expected);
}

TEST_F(Bounces, ImplicitTlsFetchesAndAServerWithoutTlsNeverGetsThePassword) {
    ASSERT_TRUE(startServer("tls"));
    notice("1", report("a@client.test", "failed", "5.1.1", "Wed, 03 Jun 2026 10:15:00 +0000"));
    const BounceRun tls = checkBounces(input(true));
    EXPECT_TRUE(tls.fetchError.isEmpty()) << tls.fetchError.toStdString();
    EXPECT_EQ(tls.rows.size(), 1);
    server_->stop();

    // Both servers write their log into the same folder. Without this the PASS line of the first
    // session would still be there and spoil the check below.
    QDir(dir_.path()).remove("commands.log");
    ASSERT_TRUE(startServer("plain"));
    // A server that offers no TLS leads to a fetch error in the result, not to an exception, and
    // the connection ends before PASS is sent.
    const BounceRun refused = checkBounces(input(false));
    EXPECT_FALSE(refused.fetchError.isEmpty());
    EXPECT_TRUE(refused.rows.isEmpty());
    EXPECT_FALSE(server_->commands().contains("PASS ***")) << server_->commands().join(",").toStdString();

    BounceInput badPort = input(false);
    // A port that is not a number is refused by an exception, unlike a failed connection, which is
    // reported in fetchError.
    badPort.port = "99x";
    EXPECT_THROW(checkBounces(badPort), common::Refusal);
}

TEST_F(Bounces, AnEmptyPasswordTakesTheStoredOneForTheStoredHostAndUserOnly) {
    ASSERT_TRUE(startServer("starttls"));
    notice("1", report("a@client.test", "failed", "5.1.1", "Wed, 03 Jun 2026 10:15:00 +0000"));
    ensureSettingsTable();
    sql("DELETE FROM " + t("MSGSETUP"));
    // Saved through the settings function, not by plain SQL, so that the password is stored in the
    // form checkBounces accepts. The host, user and port are those of input().
    saveMsgSetup({"smtp.b.test", "office", "s3cret", "25", "127.0.0.1", "bounces", "p0p-secret", QString::number(server_->port())});
    BounceInput kept = input(false);
    kept.password.clear();
    const BounceRun run = checkBounces(kept);
    EXPECT_TRUE(run.fetchError.isEmpty()) << run.fetchError.toStdString();
    EXPECT_EQ(run.rows.size(), 1);
    EXPECT_TRUE(server_->commands().contains("PASS ***"));

    // Gives the text of the refusal, or an empty string if the run went through, so an absent
    // refusal shows up as a difference in the comparison.
    const auto refusal = [&](const BounceInput& in) {
        try {
            checkBounces(in);
        } catch (const common::Refusal& r) {
            return r.text();
        }
        return QString();
    };
    BounceInput moved = kept;
    moved.host = "localhost";
    EXPECT_EQ(refusal(moved), "The POP3 Mail Host or POP3 User is not the stored one: type the POP3 Password");
    moved = kept;
    moved.user = "other";
    EXPECT_EQ(refusal(moved), "The POP3 Mail Host or POP3 User is not the stored one: type the POP3 Password");
    // The same password, now written as it is. It would log in, yet the run must refuse it because
    // of the way it is stored.
    sql("UPDATE " + t("MSGSETUP") + " SET POP3PWD = 'p0p-secret'");
    EXPECT_EQ(refusal(kept), "The POP3 password is stored as clear text: save it again in the Mail Server Setting");
}

}  // namespace
