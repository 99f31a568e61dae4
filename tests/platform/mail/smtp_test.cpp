/*
 * Checks that mail addresses are vetted before anything is sent, and that sending works only over
 * an encrypted connection. The first test calls the address checks directly; the fixture tests
 * send through a local SMTP server and then read back the commands and messages it recorded. A
 * refusal is therefore proved twice, by the result handed to the caller and by what the server did
 * or did not see.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/mail/mail.h"
#include "support/local_smtp.h"

namespace {

// Blanks around an address and empty parts between semicolons are tolerated, and an empty field is
// no problem either. A comma, an angle bracket or a control character spoils the whole field, even
// when only the second address holds it.
TEST(MailAddresses, ControlCharactersAndSeparatorsAreRefused) {
    const struct {
        const char* field;
        bool ok;
    } cases[] = {
        {"c1@client.test", true},
        {"  c1@client.test ", true},
        {"c1@client.test;c2@client.test", true},
        {"c1@client.test; ;c2@client.test;", true},
        {"", true},
        {"c1@client.test\r\nRCPT TO:<evil@attacker.test", false},
        {"c1@client.test\nDATA", false},
        {"c1@client.test\tx", false},
        {"c1@client.test\r\n", false},  // a line end kept in the stored field
        {"c1@client.test>", false},
        {"<c1@client.test", false},
        {"c1@client.test,evil@attacker.test", false},
        {"c1@client.test;evil@attacker.test>", false},
    };
    for (const auto& c : cases) {
        const QString problem = mail::addressFieldProblem(QString::fromLatin1(c.field));
        EXPECT_EQ(problem.isEmpty(), c.ok) << c.field << " -> " << problem.toStdString();
    }
    EXPECT_EQ(mail::splitAddresses(" a@x.test ; b@x.test;;"), QStringList({"a@x.test", "b@x.test"}));
    // The single-address check is stricter than the field check: the semicolon that separates
    // addresses in a field is refused here, and so is a blank address.
    EXPECT_FALSE(mail::addressProblem("a@x.test;b@x.test").isEmpty()) << "one address holds no separator";
    EXPECT_FALSE(mail::addressProblem(" ").isEmpty());
}

// Gives each test its own server and folder. The folder is declared before the server, so it is
// destroyed after it and outlives a server still using it.
class Smtp : public ::testing::Test {
protected:
    void start(testsupport::LocalSmtp::Mode mode = testsupport::LocalSmtp::StartTls) {
        QString error;
        ASSERT_TRUE(smtp_.start(dir_.path(), &error, mode)) << error.toStdString();
    }
    // The two empty strings leave the login out, so the tests send without one.
    mail::Settings settings() const { return {smtp_.address(), QString(), QString(), QStringLiteral("office@broker.test")}; }
    static mail::Message message(const QString& to, const QString& subject = QStringLiteral("Daily Bill")) {
        return {to, subject, QStringLiteral("Please find your bill."), {}};
    }

    QTemporaryDir dir_;
    testsupport::LocalSmtp smtp_;
};

// Line ends in the recipient, the sender or the subject would otherwise let a value carry SMTP
// commands or headers of its own.
TEST_F(Smtp, ValuesThatWouldStartFurtherCommandsNeverReachTheServer) {
    start();
    mail::Settings badSender = settings();
    badSender.from = QStringLiteral("office@broker.test>\r\nRCPT TO:<evil@attacker.test");
    const struct {
        mail::Settings settings;
        mail::Message message;
    } cases[] = {
        {settings(), message("c1@client.test>\r\nRCPT TO:<evil@attacker.test")},
        {settings(), message("c1@client.test\r\nRCPT TO:<evil@attacker.test>")},
        {settings(), message("c1@client.test;c2@client.test>\nRCPT TO:<evil@attacker.test")},
        {settings(), message("c1@client.test,evil@attacker.test")},
        {badSender, message("c1@client.test")},
        {settings(), message("c1@client.test", "Daily Bill\r\nBcc: evil@attacker.test")},
    };
    for (const auto& c : cases) {
        const mail::SendResult r = mail::send(c.settings, c.message);
        EXPECT_FALSE(r.sent) << c.message.to.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
        // Composing throws for the same input that sending reports through its result, so a caller
        // of either one is stopped.
        EXPECT_THROW(mail::compose(c.settings, c.message), mail::MailError);
    }
    // The server is shared by the cases and its record is read once after the loop, so a command
    // leaked by an earlier case is still found.
    for (const QString& line : smtp_.commands()) EXPECT_FALSE(line.contains("evil")) << line.toStdString();
    EXPECT_TRUE(smtp_.received().isEmpty());
}

TEST_F(Smtp, EveryAddressOfAFieldGetsTheMail) {
    start();
    const mail::SendResult r = mail::send(settings(), message("c1@client.test; c1.office@client.test"));
    ASSERT_TRUE(r.sent) << r.error.toStdString();
    const QStringList commands = smtp_.commands();
    EXPECT_TRUE(commands.contains("RCPT c1@client.test tls"));
    EXPECT_TRUE(commands.contains("RCPT c1.office@client.test tls"));
    // Two recipients mean two RCPT commands but one stored message, whose text names both
    // addresses.
    ASSERT_EQ(smtp_.received().size(), 1);
    const QString m = smtp_.received().first();
    EXPECT_TRUE(m.contains("c1@client.test")) << m.toStdString();
    EXPECT_TRUE(m.contains("c1.office@client.test"));
}

TEST_F(Smtp, MailGoesOnlyOverTls) {
    start();
    const mail::SendResult sent = mail::send(settings(), message("c1@client.test"));
    ASSERT_TRUE(sent.sent) << sent.error.toStdString();
    EXPECT_TRUE(smtp_.commands().contains("MAIL office@broker.test tls"));
    // The encrypted server is stopped before the plain one starts; from here on only the plain
    // server's record is read.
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
    // No recorded command means the client gave up before naming even the sender, so the addresses
    // did not travel in clear text either.
    EXPECT_TRUE(plain.commands().isEmpty()) << plain.commands().join('\n').toStdString();
    EXPECT_TRUE(plain.received().isEmpty());
}

}  // namespace
