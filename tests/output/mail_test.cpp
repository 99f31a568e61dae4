/*
 * Sends mail through the common mail functions to an SMTP server that the suite runs locally, then
 * checks either what that server received or that the send failed. The suite opens the database
 * session first, then creates a temporary folder, then starts the server on it. Before each test,
 * the server's address is written to the PARA table, where the mail functions find their settings.
 * The server keeps its mails from test to test, so checks compare with the count taken beforehand
 * instead of with zero.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/output/mail_output.h"
#include "common/session.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "output_suite.h"
#include "support/local_smtp.h"

namespace {

class Mail : public SessionSuite {
protected:
    static void SetUpTestSuite() {
        SessionSuite::SetUpTestSuite();
        dir_ = new QTemporaryDir;
        smtp_ = new testsupport::LocalSmtp;
        QString error;
        ASSERT_TRUE(smtp_->start(dir_->path(), &error)) << error.toStdString();
        port_ = smtp_->port();
        // Code that follows this variable uses the temporary folder and not the user's own
        // configuration; TearDownTestSuite unsets it before the folder goes.
        qputenv("XDG_CONFIG_HOME", dir_->filePath("config").toUtf8());
    }
    static void TearDownTestSuite() {
        // The server was started on dir_, so it has to stop before the folder is removed.
        delete smtp_;
        smtp_ = nullptr;
        qunsetenv("XDG_CONFIG_HOME");
        delete dir_;
        SessionSuite::TearDownTestSuite();
    }
    // Rewriting the row before each test undoes what the previous one stored, such as an empty
    // server name or a login.
    void SetUp() override { setPara(QStringLiteral("127.0.0.1:%1").arg(port_), "", ""); }

    // The UPDATE has no WHERE and inserts nothing, so it needs an existing PARA row. The sender
    // address is fixed here, and the From check relies on it.
    static void setPara(const QString& server, const QString& user, const QString& password) {
        db::execute(db(), QStringLiteral("UPDATE %1.PARA SET SMTPSERVER = ?, SMTPUSERID = ?, SMTPASSWORD = ?, EMAIL = ?").arg(owner()),
                    {server, user, password, QStringLiteral("office@broker.test")});
    }
    static QStringList received() {
        QStringList out;
        for (const QString& m : smtp_->received()) out << QString::fromLatin1(m.toLatin1());
        return out;
    }
    // The file is closed when f goes out of scope, so its content is complete before the caller
    // gets the path. A second call with the same name overwrites the first file.
    static QString attachment(const QString& name, const QByteArray& content) {
        const QString path = dir_->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline testsupport::LocalSmtp* smtp_ = nullptr;
    static inline quint16 port_ = 0;
};

TEST_F(Mail, AFileArrivesAsAnAttachment) {
    const QByteArray content = "Bill of C001 for 05-04-2024\r\n";
    const QString file = attachment("DailyBill_C001.txt", content);
    const int before = static_cast<int>(received().size());
    QString error;
    ASSERT_TRUE(common::SendFileByOutlook("c001@client.test", file, "Daily Bill", &error)) << error.toStdString();
    const QStringList inbox = received();
    ASSERT_EQ(inbox.size(), before + 1);
    const QString& m = inbox.last();
    EXPECT_TRUE(m.contains("Subject: Daily Bill"));
    EXPECT_TRUE(m.contains("To: c001@client.test"));
    EXPECT_TRUE(m.contains("From: office@broker.test"));
    EXPECT_TRUE(m.contains("filename=DailyBill_C001.txt"));
    // The 29 bytes encode to 40 base64 characters, below the 76 at which MIME breaks lines, so the
    // encoded text can be searched for in one piece.
    EXPECT_TRUE(m.contains(QString::fromLatin1(content.toBase64())));
}

TEST_F(Mail, EmptyAttachmentPathsAreSkipped) {
    const QString second = attachment("ledger.pdf", "%PDF-ledger");
    const int before = static_cast<int>(received().size());
    ASSERT_TRUE(common::SendMapiMail("c002@client.test", "Ledger", "Please find your ledger.", "", second, ""));
    // Index "before" is the first mail after those already there. If nothing arrived, value()
    // gives an empty string and the checks fail without reading past the list.
    const QString m = received().value(before);
    EXPECT_TRUE(m.contains("Please find your ledger."));
    EXPECT_EQ(m.count("filename="), 1);
    EXPECT_TRUE(m.contains("filename=ledger.pdf"));
}

// Three causes are tried in turn: a recipient the server refuses, an attachment that does not
// exist, and no server configured. Each must return false and leave the inbox count unchanged.
TEST_F(Mail, ARefusedOrUnsendableMailIsReportedAsFailed) {
    const QString file = attachment("DailyBill_C009.txt", "x");
    const int before = static_cast<int>(received().size());
    QString error;
    EXPECT_FALSE(common::SendFileByOutlook("refuse@client.test", file, "Daily Bill", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(common::SendFileByOutlook("c009@client.test", dir_->filePath("missing.txt"), "Daily Bill", &error));
    EXPECT_TRUE(error.contains("missing.txt"));
    setPara("", "", "");
    EXPECT_FALSE(common::SendFileByOutlook("c009@client.test", file, "Daily Bill", &error));
    EXPECT_EQ(received().size(), before);
    EXPECT_TRUE(QFile::exists(file)) << "the caller keeps the file";
}

TEST_F(Mail, ThePasswordComesOnlyFromItsSealedForm) {
    const QString server = QStringLiteral("127.0.0.1:%1").arg(port_);
    setPara(server, "mailer", crypto::sealSecret("s3cret"));
    EXPECT_EQ(common::MailSettings().password, "s3cret");
    EXPECT_EQ(common::MailSettings().user, "mailer");

    // A login goes only over TLS, which this server does not offer: nothing is sent.
    QTemporaryDir plainDir;
    testsupport::LocalSmtp plain;
    QString error;
    ASSERT_TRUE(plain.start(plainDir.path(), &error, testsupport::LocalSmtp::Plain)) << error.toStdString();
    // The settings now point at the second server, so a mail that did get out would show up in its
    // list and not in the shared one.
    setPara(plain.address(), "mailer", crypto::sealSecret("s3cret"));
    EXPECT_FALSE(common::SendFileByOutlook("c001@client.test", attachment("a.txt", "a"), "Bill", &error));
    EXPECT_TRUE(plain.received().isEmpty());
    EXPECT_TRUE(plain.commands().isEmpty());

    setPara(server, "mailer", "s3cret");  // clear text is refused
    // Reading the settings directly throws, while the send function turns the same condition into
    // false and an error text.
    EXPECT_THROW(common::MailSettings(), std::runtime_error);
    EXPECT_FALSE(common::SendFileByOutlook("c001@client.test", attachment("a.txt", "a"), "Bill", &error));
    EXPECT_TRUE(error.contains("protected form"));
}

}  // namespace
