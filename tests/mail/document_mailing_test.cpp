/*
 * Checks the mailing of collected documents: signing and encrypting each one, sending it with its
 * signature through a local SMTP server, and logging the outcome per client. The fixture creates a
 * certificate, points the PARA settings to the local server and keeps the certificate's item text,
 * which the input passes on as the digital ID. Tests build rows as the collecting step would leave
 * them and call mailDocuments. They then compare the result, the hooks, the log table and the
 * received mails. Settings that cannot work must be refused before the first signature is written.
 */
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "mail/bounce_check.h"
#include "mail/document_mailing.h"
#include "mail/mail_tables.h"
#include "mail_fixture.h"
#include "platform/crypto/certificates.h"
#include "platform/crypto/test_certificates.h"
#include "support/local_smtp.h"

namespace {

using namespace mailing;
using mailtest::kDay;

TEST(MailingTexts, CompanionPathsAddressesAndSubject) {
    EXPECT_EQ(signaturePathOf("/u/CONTRACT_NOTE/FO/03062026/FOCN_A1_03062026.html"), "/u/CONTRACT_NOTE/FO/03062026/FOCN_A1_03062026_SIGN.p7s");
    // The dot in the folder name must not be taken for an extension. The file itself has none, so
    // the suffix is simply added.
    EXPECT_EQ(encryptedPathOf("/u/x.y/FOCN_A1"), "/u/x.y/FOCN_A1_SIGNATURE.HTML");
    // Removes the suffix from the file name only, not the same word in the folder, and puts a 1 in
    // its place: FOCN_A1 becomes FOCN_A11.HTML.
    EXPECT_EQ(decryptedPathOf("/u/_SIGNATURE/FOCN_A1_SIGNATURE.HTML"), "/u/_SIGNATURE/FOCN_A11.HTML");
    EXPECT_EQ(firstAddress("a@x.test;b@y.test"), "a@x.test");
    // A field that begins with a semicolon has an empty first address. The second one is not used
    // instead, and the mailing then treats the client as having no address.
    EXPECT_EQ(firstAddress(";b@y.test"), "");
    EXPECT_EQ(firstAddress("a@x.test"), "a@x.test");
    EXPECT_EQ(mailSubject("CONTRACT_NOTE", "03-06-2026", "A1"), "CONTRACT_NOTE (FO) FOR 03-06-2026-A1");
    // The key ends at the first bar, so a label may contain bars itself.
    EXPECT_EQ(keyTextOf("ab12|Broker | Ltd"), "ab12");
}

TEST(MailingTexts, FixedBodiesByCompanyPathAndType) {
    const HelpDesk h{"https://notes.test", "022-1", "help@b.test"};
    const QString helpDesk = "Kindly feel free to call for any assistance at 022-1 or email at our help desk at help@b.test.";
    // The runs of blanks are part of the fixed text and are counted exactly. Adding or removing a
    // single one makes the comparison fail.
    const QString contract = " Respected Sir/Madam," + QString(155, ' ') +
                             " Kindly find the attachment signed notes for the transaction on your behalf as per order placed by you. "
                             "All your contract notes are available at https://notes.test in Digital Contract Notes TAB. " + helpDesk;
    EXPECT_EQ(fixedMailBody("ORLEANS Capital", true, "CONTRACT_NOTE", h), contract);
    EXPECT_EQ(fixedMailBody("VESKA", true, "CONTRACT_NOTE", h), contract);
    // With the flag set, the bill type gets a body about margin files, preceded by 155 + 46 + 69 =
    // 270 blanks. Only the beginning and the end are compared.
    const QString margin = fixedMailBody("ORLE", true, "BILL_FILE", h);
    EXPECT_TRUE(margin.startsWith(" Respected Sir/Madam," + QString(155 + 46 + 69, ' ') + "Kindly find the attachment margin file"));
    EXPECT_TRUE(margin.endsWith("All your Margin File are available at https://notes.test in Margin File Tab. " + helpDesk));
    // With the flag off this name gets the contract wording even for the bill type. The text
    // starts without a blank and has 79 + 99 + 28 = 206 blanks after the greeting.
    EXPECT_EQ(fixedMailBody("VESKA Ltd", false, "BILL_FILE", h),
              "Respected Sir/Madam," + QString(79 + 99 + 28, ' ') +
                  "Kindly find the attachment signed notes for the transaction on your behalf as per order placed by you. "
                  "All your contract notes are available at https://notes.test in Digital Contract Notes TAB. " + helpDesk);
    for (const char* other : {"ORLE", "orle", "Veska", "OTHER"}) EXPECT_EQ(fixedMailBody(other, false, "CONTRACT_NOTE", h), "") << other;
}

class Mailing : public mailtest::MailSuite {
protected:
    void SetUp() override {
        MailSuite::SetUp();
        ensureSendMailTables();
        // The certificate must be in the folder before the store is opened, because the store's
        // first entry supplies the item text used in every input.
        ASSERT_TRUE(crypttest::makePemPair(crypto::defaultCertificateFolder(), "broker", "Velmora Broking", "sign@velmora.test"));
        QString error;
        auto store = crypto::CertificateStore::open(&error);
        ASSERT_TRUE(store) << error.toStdString();
        item_ = store->at(0).keyText() + "|" + store->at(0).label();
        smtpDir_ = std::make_unique<QTemporaryDir>();
        smtp_ = std::make_unique<testsupport::LocalSmtp>();
        ASSERT_TRUE(smtp_->start(smtpDir_->path(), &error)) << error.toStdString();
        // No user or password, so mail goes out without a login. CERTMAILID equals the address in
        // the certificate, which keeps the mismatch warning quiet unless a test changes it.
        sql("UPDATE " + t("PARA") + " SET SMTPSERVER = ?, SMTPUSERID = NULL, SMTPASSWORD = NULL, EMAIL = 'office@velmora.test', "
            "CERTMAILID = 'sign@velmora.test'", {smtp_->address()});
        sql("DELETE FROM " + t("REPORTMSG"));
        common::session().CompanyName = "Velmora Broking";
        upload_ = QDir(home()).filePath("CONTRACT_NOTE/FO/03062026");
    }
    // Makes a row as the collecting step leaves it. Without write the path points to a file that
    // is not there, and a mark of X stands for a rejected document.
    ListedFile row(const QString& code, bool write = true, const QString& mark = {}) {
        ListedFile f;
        f.code = code;
        f.mark = mark;
        f.uploadPath = QDir(upload_).filePath("FOCN_" + code + "_03062026.html");
        // The parameter hides the suite's write method, hence this->.
        if (write) this->write(upload_, QFileInfo(f.uploadPath).fileName(), "<html>" + code.toUtf8() + "</html>");
        return f;
    }
    MailingInput input(const QString& item) const {
        MailingInput m;
        // The data folder serves only as part of the input. The documents are read from the upload
        // paths in the rows.
        m.collection = {item, "CONTRACT_NOTE", "03-06-2026", "/data/03062026", "0", "Z", "FO"};
        m.configuredBody = "Your notes, signed.";
        return m;
    }
    // Shows whether the signature and encrypted paths are present, not their values, and a null
    // address as a dash, so one line per client can be compared as text.
    QStringList logRows() const {
        return rows("SELECT CODE, coalesce(EMAILNO, '-'), SENDID, DOC_TYPE, SEGMENT, STATUS, CERTFILE IS NOT NULL, SIGN_FILE IS NOT NULL, "
                    "SIGN_ID = ?, DOC_DATE, SENDDATE IS NOT NULL FROM " + t("DIGITAL_LOGFILE") + " ORDER BY CODE",
                    {item_});
    }
    // Declared before the server and therefore destroyed after it, so the folder exists as long as
    // the server does.
    std::unique_ptr<QTemporaryDir> smtpDir_;
    std::unique_ptr<testsupport::LocalSmtp> smtp_;
    QString item_, upload_;
};

TEST_F(Mailing, MailsSignedDocumentsAndLogsWhatHappenedToEach) {
    client("A001", "Asha", "a@client.test;second@client.test");
    client("B002", "Bina", ";b@client.test");
    client("C003", "Chetan", "refuse@client.test");
    client("D004", "Dev", "d@client.test");
    // One row for each outcome: marked, sent, no first address, refused by the server, document
    // not on disk, and a code without a client.
    const QList<ListedFile> rows{row("A001", true, "X"), row("A001"), row("B002"), row("C003"), row("D004", false), row("E005")};
    QStringList warnings, mailed;
    MailingHooks hooks;
    hooks.warning = [&](const QString& w) { warnings << w; };
    hooks.mailing = [&](const QString& c) { mailed << c; };
    const MailingResult r = mailDocuments(input(item_), rows, hooks);
    EXPECT_TRUE(warnings.isEmpty());
    // The hook is called only when a mail is about to go out. B002 has no address and D004 could
    // not be signed, so neither is announced.
    EXPECT_EQ(mailed, (QStringList{"A001", "C003"}));
    EXPECT_EQ(r.sent, 1);
    EXPECT_EQ(r.rejected, 1);
    // Both the refused mail and the unsigned document are listed as failures. B002 is not among
    // them; its missing address is found only in the log.
    ASSERT_EQ(r.failures.size(), 2);
    EXPECT_TRUE(r.failures[0].startsWith("C003: "));
    EXPECT_TRUE(r.failures[1].startsWith("D004: not signed: "));
    EXPECT_TRUE(r.closingMessage().startsWith("No Of Files Send: 1\nNo. Of Files Rejected: 1\n"));

    const QStringList log = logRows();
    // Four log rows for six list rows: the marked A001 row and the unknown E005 leave none.
    ASSERT_EQ(log.size(), 4) << log.join("\n").toStdString();
    EXPECT_EQ(log[0], "A001|a@client.test|Op1|CONTRACT_NOTE|FO|SEND|true|true|true|2026-06-03|true");
    // Signing comes before the address is looked at, so both file paths are recorded although
    // nothing was mailed.
    EXPECT_EQ(log[1], "B002|-|Op1|CONTRACT_NOTE|FO|EMAIL ADD. NOT DEFINED|true|true|true|2026-06-03|true");
    EXPECT_TRUE(log[2].startsWith("C003|refuse@client.test|Op1|CONTRACT_NOTE|FO|FAILED: ")) << log[2].toStdString();
    EXPECT_TRUE(log[3].startsWith("D004|d@client.test|Op1|CONTRACT_NOTE|FO|FAILED: not signed: ")) << log[3].toStdString();
    // Signing failed, so no companion paths are stored, but the chosen certificate and both dates
    // still are.
    EXPECT_TRUE(log[3].endsWith("|false|false|true|2026-06-03|true"));
    // The local list named rows hides the query method, so the call needs this->.
    EXPECT_EQ(this->rows("SELECT FILENAME, CERTFILE, SIGN_FILE FROM " + t("DIGITAL_LOGFILE") + " WHERE CODE = 'A001'"),
              QStringList{rows[1].uploadPath + "|" + signaturePathOf(rows[1].uploadPath) + "|" + encryptedPathOf(rows[1].uploadPath)});

    const QStringList inbox = smtp_->received();
    ASSERT_EQ(inbox.size(), 1);
    const QString& m = inbox[0];
    EXPECT_TRUE(m.contains("To: a@client.test\r\n"));
    EXPECT_TRUE(m.contains("Subject: CONTRACT_NOTE (FO) FOR 03-06-2026-A001"));
    EXPECT_TRUE(m.contains("Your notes, signed."));
    // indexOf gives -1 for an absent name, so the two checks below require both attachments and
    // the document ahead of its signature.
    const qsizetype doc = m.indexOf("filename=FOCN_A001_03062026.html"), sig = m.indexOf("filename=FOCN_A001_03062026_SIGN.p7s");
    EXPECT_GT(doc, 0);
    EXPECT_GT(sig, doc);
    EXPECT_FALSE(m.contains("_SIGNATURE.HTML")) << "the encrypted copy is not attached";
    // The unknown client's and the marked row's documents were neither mailed nor logged.
    EXPECT_FALSE(m.contains("E005"));
}

TEST_F(Mailing, FixedBodyKeepsTheChosenTypeAndTheMismatchOnlyWarns) {
    common::session().CompanyName = "ORLEANS Capital";
    // Without a stored certificate address the comparison with the one in the certificate fails.
    // That must produce a warning and still let the mails go.
    sql("UPDATE " + t("PARA") + " SET CERTMAILID = NULL, DIGITAL_WEBADDRESS = 'https://n.test', HELPDESK_PHONE = '1', HELPDESK_EMAIL = 'h@t'");
    client("A001", "Asha", "a@client.test");
    client("B002", "Bina", "b@client.test");
    MailingInput in = input(item_);
    in.collection.fileType = "BILL_FILE";
    // Together with the company name set above this selects the fixed body, so the configured text
    // in the input is not used.
    in.outlookExpress = true;
    QStringList warnings;
    MailingHooks hooks;
    hooks.warning = [&](const QString& w) { warnings << w; };
    mailDocuments(in, {row("A001"), row("B002")}, hooks);
    // One warning for two documents: the addresses are compared once per run.
    EXPECT_EQ(warnings, QStringList{" Certificate Mail Id And System Mail Id's Are Not Same "});
    EXPECT_EQ(this->rows("SELECT DISTINCT DOC_TYPE, STATUS FROM " + t("DIGITAL_LOGFILE")), QStringList{"BILL_FILE|SEND"});
    const QStringList inbox = smtp_->received();
    ASSERT_EQ(inbox.size(), 2);
    for (const QString& m : inbox) {
        EXPECT_TRUE(m.contains("Subject: BILL_FILE (FO) FOR 03-06-2026-")) << m.toStdString();
        EXPECT_TRUE(m.contains("Margin File")) << "the margin-file body";
    }

    // The configured body comes from the message table.
    sql("INSERT INTO " + t("REPORTMSG") + " (REPORTTYPE, REPORTFOOTER) VALUES ('Email Body', NULL)");
    // The two defaults differ by a blank at the end. A row with a null footer gives the text
    // without it, no row at all gives the text with it.
    EXPECT_EQ(configuredMailBody(), "Your Contract Note");
    sql("DELETE FROM " + t("REPORTMSG"));
    EXPECT_EQ(configuredMailBody(), "Your Contract Note ");
}

TEST_F(Mailing, RefusedBeforeAnythingIsSigned) {
    client("A001", "Asha", "a@client.test");
    const QList<ListedFile> rows{row("A001")};
    struct Case {
        QString item;
        QString smtpPassword;
    };
    // The first item names a key that is not in the store. The second has a valid certificate but
    // an SMTP password stored as clear text.
    const Case cases[] = {{"00ff|Gone", QString()}, {item_, "clear text"}};
    for (const Case& c : cases) {
        sql("UPDATE " + t("PARA") + " SET SMTPASSWORD = ?", {db::bindValue(c.smtpPassword)});
        EXPECT_THROW(mailDocuments(input(c.item), rows), common::Refusal) << c.item.toStdString();
    }
    // The document is on disk and its client exists, so signing would have been possible. The
    // absent signature shows that the refusal came first.
    EXPECT_FALSE(QFile::exists(signaturePathOf(rows[0].uploadPath)));
    EXPECT_EQ(this->rows("SELECT count(*) FROM " + t("DIGITAL_LOGFILE")), QStringList{"0"});
    EXPECT_TRUE(smtp_->received().isEmpty());
}

TEST_F(Mailing, DecryptionTestRestoresTheDocument) {
    const ListedFile f = row("A001");
    const Companion enc = Get_Encfile(f.uploadPath, keyTextOf(item_));
    ASSERT_FALSE(enc.path.isEmpty()) << enc.error.toStdString();
    const Companion dec = Get_DecFile(enc.path, keyTextOf(item_));
    // The added 1 gives the decrypted copy a name of its own, so the original document is not
    // overwritten.
    ASSERT_EQ(dec.path, QDir(upload_).filePath("FOCN_A001_030620261.HTML")) << dec.error.toStdString();
    QFile d(dec.path);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), "<html>A001</html>");
    // An unknown key is reported by an empty path and not by an exception, so callers have to test
    // the path.
    EXPECT_TRUE(Get_DecFile(enc.path, "00ff").path.isEmpty());
}

TEST_F(Mailing, TestMailGoesToTheInstallationsRecipientOnly) {
    QString error;
    sql("UPDATE " + t("PARA") + " SET TESTMAIL_RECIPIENT = NULL");
    EXPECT_FALSE(sendTestMail("test mail", "Your A/c Statements", &error));
    // The error names the column to fill in, which lets the user see what is not set.
    EXPECT_TRUE(error.contains("TESTMAIL_RECIPIENT")) << error.toStdString();
    sql("UPDATE " + t("PARA") + " SET TESTMAIL_RECIPIENT = 'desk@broker.test'");
    EXPECT_TRUE(sendTestMail("test mail", "Your A/c Statements", &error)) << error.toStdString();
    const QStringList inbox = smtp_->received();
    // Counted after both calls, so the call without a recipient put nothing on the wire.
    ASSERT_EQ(inbox.size(), 1);
    EXPECT_TRUE(inbox[0].contains("To: desk@broker.test"));
    EXPECT_TRUE(inbox[0].contains("Subject: test mail"));
    EXPECT_TRUE(inbox[0].contains("Your A/c Statements"));
}

}  // namespace
