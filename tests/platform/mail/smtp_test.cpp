#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/mail/mail.h"
#include "support/local_smtp.h"

namespace {

class Smtp : public ::testing::Test {
protected:
    void start(testsupport::LocalSmtp::Mode mode = testsupport::LocalSmtp::StartTls) {
        QString error;
        ASSERT_TRUE(smtp_.start(dir_.path(), &error, mode)) << error.toStdString();
    }
    mail::Settings settings() const { return {smtp_.address(), QString(), QString(), QStringLiteral("office@broker.test")}; }
    static mail::Message message(const QString& to, const QString& subject = QStringLiteral("Daily Bill")) {
        return {to, subject, QStringLiteral("Please find your bill."), {}};
    }

    QTemporaryDir dir_;
    testsupport::LocalSmtp smtp_;
};

TEST_F(Smtp, MailGoesOnlyOverTls) {
    start();
    const mail::SendResult sent = mail::send(settings(), message("c1@client.test"));
    ASSERT_TRUE(sent.sent) << sent.error.toStdString();
    EXPECT_TRUE(smtp_.commands().contains("MAIL office@broker.test tls"));
    smtp_.stop();

    // A server that offers no STARTTLS (or has it stripped on the way) gets no message, even
    // without a login.
    QTemporaryDir plainDir;
    testsupport::LocalSmtp plain;
    QString error;
    ASSERT_TRUE(plain.start(plainDir.path(), &error, testsupport::LocalSmtp::Plain)) << error.toStdString();
    mail::Settings s = settings();
    s.server = plain.address();
    const mail::SendResult r = mail::send(s, message("c1@client.test"));
    EXPECT_FALSE(r.sent);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(plain.commands().isEmpty()) << plain.commands().join('\n').toStdString();
    EXPECT_TRUE(plain.received().isEmpty());
}

}  // namespace
