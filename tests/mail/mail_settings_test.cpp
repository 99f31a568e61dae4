/*
 * Checks how the mail accounts are validated, stored and read back: the SMTP and POP3 settings in
 * MSGSETUP and the SMTP server details in PARA. A save seals the passwords; a read hands them back
 * apart from the values, whose password fields stay empty so that they can fill a form. An empty
 * password in a save therefore means "keep the stored one", and that is allowed only while host
 * and user are still those of the stored row. The fixture does not empty MSGSETUP, so tests that
 * need a known start drop or clear it themselves.
 */
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "mail/mail_settings.h"
#include "mail/mail_tables.h"
#include "mail_fixture.h"
#include "platform/crypto/crypto.h"

namespace {

using namespace mailing;

class Settings : public mailtest::MailSuite {
protected:
    // A complete set that passes the check. The order is host, user, password, port for SMTP and
    // then the same four for POP3.
    static MsgSetup full() { return {"smtp.b.test", "office", "s3cret", "25", "pop.b.test", "bounces", "p0p", "995"}; }
};

TEST_F(Settings, SaveRefusesInOrderAndChecksPorts) {
    struct Case {
        std::function<void(MsgSetup&)> change;
        const char* refusal;  // nullptr: passes
    };
    // Cases that break two things fix the order of the checks: missing SMTP fields are reported
    // before missing POP3 ones, and a bad SMTP port before a bad POP3 port. The six-digit port
    // passes here, since the check looks at its form and not at the width of the column.
    const Case cases[] = {
        {[](MsgSetup& v) { v.smtpPort.clear(); v.pop3Host.clear(); }, "All Field Are Manditory For SMTP Setting"},
        {[](MsgSetup& v) { v.pop3Password.clear(); }, "All Field Are Manditory For POP3 Setting"},
        {[](MsgSetup& v) { v.smtpPort = "2a"; v.pop3Port = "x"; }, "Please Specify Valid SMTP Port Number"},
        {[](MsgSetup& v) { v.pop3Port = "x"; }, "Please Specify Valid POP3 Port Number"},
        {[](MsgSetup& v) { v.smtpHost = " "; v.smtpPort = "587"; }, nullptr},
        {[](MsgSetup& v) { v.pop3Port = "123456"; }, nullptr},
    };
    for (const Case& c : cases) {
        MsgSetup v = full();
        c.change(v);
        // A default MsgSetupRead stands for "nothing stored yet", so there is no password to keep
        // and an empty one is refused as a missing field.
        const auto refusal = checkMsgSetup(v, MsgSetupRead{});
        if (c.refusal) {
            ASSERT_TRUE(refusal.has_value()) << c.refusal;
            EXPECT_EQ(*refusal, c.refusal);
        } else {
            EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
        }
    }
}

TEST_F(Settings, FirstOpeningCreatesTheTableAndSavesKeepOneSealedRow) {
    sql("DROP TABLE IF EXISTS " + t("MSGSETUP"));
    ensureSettingsTable();
    EXPECT_FALSE(readMsgSetup().found);
    // Called again on an existing table, this must do no harm, since the settings window makes
    // sure of its table each time it opens.
    ensureSettingsTable();

    saveMsgSetup(full());
    MsgSetup second = full();
    second.smtpHost = "smtp2.b.test";
    second.pop3Password = "n3w";
    saveMsgSetup(second);
    // One line in the result shows that the second save replaced the first row and did not add
    // another.
    EXPECT_EQ(rows("SELECT SMTPHOST, SMTPPORT, POP3PORT FROM " + t("MSGSETUP")), QStringList{"smtp2.b.test|25|995"});
    const QStringList stored = rows("SELECT SMTPPWD, POP3PWD FROM " + t("MSGSETUP"));
    // A sealed box is random base64: a short password may turn up in it by chance, so the
    // test is the form of each column, not the absence of the clear text.
    for (const QString& column : stored[0].split('|')) EXPECT_TRUE(crypto::looksSealed(column)) << column.toStdString();
    const MsgSetupRead r = readMsgSetup();
    EXPECT_EQ(r.smtpPassword.plain, "s3cret");
    EXPECT_EQ(r.pop3Password.plain, "n3w");
    EXPECT_TRUE(r.notes.isEmpty());

    // A port the column cannot hold: the database refuses and the earlier row stays.
    MsgSetup wide = full();
    wide.pop3Port = "123456";
    // The port gets past checkMsgSetup and fails only at the write. The replacement has to be all
    // or nothing, or the earlier row would be gone by then.
    EXPECT_THROW(saveMsgSetup(wide), db::DbError);
    EXPECT_EQ(rows("SELECT SMTPHOST, POP3PORT FROM " + t("MSGSETUP")), QStringList{"smtp2.b.test|995"});
}

TEST_F(Settings, OlderClearTextIsReadAndAnotherKeysSealIsNot) {
    ensureSettingsTable();
    sql("DELETE FROM " + t("MSGSETUP"));
    // Sealing with a key file of its own gives a value in the right form that this workstation's
    // key cannot open.
    const QString otherKey = config_->filePath("other.key");
    sql("INSERT INTO " + t("MSGSETUP") + " (SMTPHOST, SMTPPWD, POP3PWD) VALUES ('h', 'plain old', ?)",
        {crypto::sealSecret("elsewhere", otherKey)});
    // Makes the workstation's own key exist before the read, so that the POP3 password fails
    // because the key differs and not because there is none.
    crypto::sealSecret("make this workstation's key");
    const MsgSetupRead r = readMsgSetup();
    EXPECT_EQ(r.smtpPassword.state, StoredPassword::ClearText);
    EXPECT_EQ(r.smtpPassword.plain, "plain old");
    EXPECT_EQ(r.pop3Password.state, StoredPassword::OtherKey);
    EXPECT_EQ(r.pop3Password.plain, "");
    EXPECT_EQ(r.values.smtpPassword, "") << "a stored password never goes back into a box";
    ASSERT_EQ(r.notes.size(), 2);
    EXPECT_TRUE(r.notes[0].contains("save it again"));
}

TEST_F(Settings, AnEmptyPasswordBoxKeepsTheStoredPasswordOfItsOwnAccountOnly) {
    ensureSettingsTable();
    sql("DELETE FROM " + t("MSGSETUP"));
    saveMsgSetup(full());
    EXPECT_TRUE(readMsgSetup().values.smtpPassword.isEmpty());
    EXPECT_TRUE(readMsgSetup().values.pop3Password.isEmpty());
    struct Case {
        std::function<void(MsgSetup&)> change;  // of the stored values, both password boxes empty
        const char* refusal;                    // nullptr: saved, the stored passwords kept
    };
    // The cases run in turn on one stored row. A port is not part of the account, so changing it
    // keeps the password; a new host or user asks for it again. The last case really moves the row
    // to another host, so it has to stay last: a case after it would start from full() and already
    // differ in host.
    const Case cases[] = {
        {[](MsgSetup&) {}, nullptr},
        {[](MsgSetup& v) { v.smtpPort = "587"; }, nullptr},
        {[](MsgSetup& v) { v.smtpHost = "evil.test"; }, "The SMTP Host or SMTP User has changed: type the SMTP Password again."},
        {[](MsgSetup& v) { v.smtpUser = "other"; }, "The SMTP Host or SMTP User has changed: type the SMTP Password again."},
        {[](MsgSetup& v) { v.pop3Host = "evil.test"; }, "The POP3 Host or POP3 User has changed: type the POP3 Password again."},
        {[](MsgSetup& v) { v.smtpHost = "smtp2.b.test"; v.smtpPassword = "n3w"; }, nullptr},
    };
    for (const Case& c : cases) {
        MsgSetup v = full();
        v.smtpPassword.clear();
        v.pop3Password.clear();
        c.change(v);
        // Read afresh for each case, because the cases that pass have rewritten the row.
        const auto refusal = checkMsgSetup(v, readMsgSetup());
        if (c.refusal) {
            ASSERT_TRUE(refusal.has_value()) << c.refusal;
            EXPECT_EQ(*refusal, c.refusal);
            // The save checks again itself, against the row it replaces.
            try {
                saveMsgSetup(v);
                ADD_FAILURE() << "saved: " << c.refusal;
            } catch (const common::Refusal& r) {
                EXPECT_EQ(r.text(), c.refusal);
            }
        } else {
            ASSERT_FALSE(refusal.has_value()) << refusal->toStdString();
            saveMsgSetup(v);
        }
    }
    const MsgSetupRead r = readMsgSetup();
    EXPECT_EQ(r.values.smtpHost, "smtp2.b.test");
    EXPECT_EQ(r.smtpPassword.plain, "n3w");
    // The POP3 password was typed only in the first save and has come through three saves with an
    // empty box.
    EXPECT_EQ(r.pop3Password.plain, "p0p");

    // A password kept from clear text is stored sealed.
    sql("UPDATE " + t("MSGSETUP") + " SET POP3PWD = 'plain old'");
    MsgSetup v = full();
    // Has to match the host now stored; with full()'s own host the empty SMTP password would be
    // refused.
    v.smtpHost = "smtp2.b.test";
    v.smtpPassword.clear();
    v.pop3Password.clear();
    saveMsgSetup(v);
    EXPECT_TRUE(crypto::looksSealed(rows("SELECT POP3PWD FROM " + t("MSGSETUP"))[0]));
    EXPECT_EQ(readMsgSetup().pop3Password.plain, "plain old");
}

TEST_F(Settings, SmtpServerKeepsItsPasswordForItsOwnHostAndLoginOnly) {
    // The fields are server, login, password and certificate mail id. The result tells whether
    // PARA had a row to store them in.
    ASSERT_TRUE(saveSmtpServer({"smtp.b.test", "office", "pw1", "sign@b.test"}));
    EXPECT_TRUE(readSmtpServer().values.password.isEmpty());
    // The certificate mail id is not part of the account, so it may change while the password box
    // is empty.
    ASSERT_TRUE(saveSmtpServer({"smtp.b.test", "office", "", "sign2@b.test"}));
    EXPECT_EQ(readSmtpServer().password.plain, "pw1");
    for (const SmtpServer& moved : {SmtpServer{"evil.test", "office", "", "sign@b.test"}, SmtpServer{"smtp.b.test", "other", "", "x"}}) {
        try {
            saveSmtpServer(moved);
            ADD_FAILURE() << "saved for " << moved.server.toStdString();
        } catch (const common::Refusal& r) {
            EXPECT_EQ(r.text(), "The SMTP Host Name or SMTP Login ID has changed: type the SMTP Login Password again.");
        }
    }
    // Both refused saves left the row as it was, with the server and mail id of the last good one.
    EXPECT_EQ(readSmtpServer().values.server, "smtp.b.test");
    EXPECT_EQ(readSmtpServer().values.certMailId, "sign2@b.test");
    ASSERT_TRUE(saveSmtpServer({"evil.test", "office", "pw2", "sign@b.test"}));
    EXPECT_EQ(readSmtpServer().password.plain, "pw2");
    // Without a login id an empty box stores no password.
    ASSERT_TRUE(saveSmtpServer({"relay.b.test", "", "", "sign@b.test"}));
    // The host changed here as well, yet the save was not refused: with no login there is no
    // account whose password would have to be typed again.
    EXPECT_EQ(readSmtpServer().password.state, StoredPassword::Empty);
}

TEST_F(Settings, SmtpServerSealsItsPasswordAndSaysWhenParaHasNoRow) {
    ASSERT_TRUE(saveSmtpServer({"smtp.b.test", "office", "pw1", "sign@b.test"}));
    EXPECT_TRUE(crypto::looksSealed(rows("SELECT SMTPASSWORD FROM " + t("PARA"))[0]));
    const SmtpServerRead r = readSmtpServer();
    EXPECT_EQ(r.values.server, "smtp.b.test");
    EXPECT_EQ(r.password.plain, "pw1");
    EXPECT_EQ(r.values.certMailId, "sign@b.test");

    // Never committed: the other tests need PARA's row and nothing in this file puts it back.
    db::Transaction tx(db());
    sql("DELETE FROM " + t("PARA"));
    EXPECT_FALSE(saveSmtpServer({"x", "y", "z", "w"}));
    EXPECT_FALSE(readSmtpServer().found);
}

}  // namespace
