#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include "common/output/mail_output.h"
#include "common/session.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "output_suite.h"

namespace {

// A local SMTP server that keeps each message it accepts as <n>.eml and refuses any recipient
// whose address holds "refuse".
const char* kServer = R"(
import os, sys
from aiosmtpd.controller import Controller

class Keep:
    def __init__(self, folder):
        self.folder, self.count = folder, 0
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if 'refuse' in address:
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, '%d.eml' % self.count)
        with open(path + '.part', 'wb') as f:
            f.write(envelope.original_content or envelope.content)
        os.rename(path + '.part', path)
        return '250 Message accepted'

controller = Controller(Keep(sys.argv[2]), hostname='127.0.0.1', port=int(sys.argv[1]))
controller.start()
print('ready', flush=True)
sys.stdin.read()
controller.stop()
)";

class Mail : public SessionSuite {
protected:
    static void SetUpTestSuite() {
        SessionSuite::SetUpTestSuite();
        dir_ = new QTemporaryDir;
        files::writeAnsiText(dir_->filePath("smtp.py"), kServer);
        QDir(dir_->path()).mkpath("inbox");
        QTcpServer probe;  // a free port on the loopback
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port_ = probe.serverPort();
        probe.close();
        server_ = new QProcess;
        // Debian's interpreter, where the python3-aiosmtpd package puts the module.
        const QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        server_->start(python, {dir_->filePath("smtp.py"), QString::number(port_), dir_->filePath("inbox")});
        ASSERT_TRUE(server_->waitForStarted(10000));
        while (!server_->canReadLine() && server_->waitForReadyRead(15000)) {
        }
        ASSERT_EQ(server_->readLine().trimmed(), "ready") << server_->readAllStandardError().toStdString();
        qputenv("XDG_CONFIG_HOME", dir_->filePath("config").toUtf8());
    }
    static void TearDownTestSuite() {
        if (server_) {
            server_->closeWriteChannel();
            if (!server_->waitForFinished(10000)) server_->kill();
            server_->waitForFinished(5000);
            delete server_;
            server_ = nullptr;
        }
        qunsetenv("XDG_CONFIG_HOME");
        delete dir_;
        SessionSuite::TearDownTestSuite();
    }
    void SetUp() override { setPara(QStringLiteral("127.0.0.1:%1").arg(port_), "", ""); }

    static void setPara(const QString& server, const QString& user, const QString& password) {
        db::execute(db(), QStringLiteral("UPDATE %1.PARA SET SMTPSERVER = ?, SMTPUSERID = ?, SMTPASSWORD = ?, EMAIL = ?").arg(owner()),
                    {server, user, password, QStringLiteral("office@broker.test")});
    }
    static QStringList received() {
        QStringList out;
        for (const QString& f : QDir(dir_->filePath("inbox")).entryList({"*.eml"}, QDir::Files, QDir::Name))
            out << QString::fromLatin1(files::readAnsiText(dir_->filePath("inbox/" + f)).toLatin1());
        return out;
    }
    static QString attachment(const QString& name, const QByteArray& content) {
        const QString path = dir_->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QProcess* server_ = nullptr;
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
    EXPECT_TRUE(m.contains(QString::fromLatin1(content.toBase64())));
}

TEST_F(Mail, EmptyAttachmentPathsAreSkipped) {
    const QString second = attachment("ledger.pdf", "%PDF-ledger");
    const int before = static_cast<int>(received().size());
    ASSERT_TRUE(common::SendMapiMail("c002@client.test", "Ledger", "Please find your ledger.", "", second, ""));
    const QString m = received().value(before);
    EXPECT_TRUE(m.contains("Please find your ledger."));
    EXPECT_EQ(m.count("filename="), 1);
    EXPECT_TRUE(m.contains("filename=ledger.pdf"));
}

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
    QString error;
    const int before = static_cast<int>(received().size());
    EXPECT_FALSE(common::SendFileByOutlook("c001@client.test", attachment("a.txt", "a"), "Bill", &error));
    EXPECT_EQ(received().size(), before);

    setPara(server, "mailer", "s3cret");  // clear text is refused
    EXPECT_THROW(common::MailSettings(), std::runtime_error);
    EXPECT_FALSE(common::SendFileByOutlook("c001@client.test", attachment("a.txt", "a"), "Bill", &error));
    EXPECT_TRUE(error.contains("protected form"));
}

}  // namespace
