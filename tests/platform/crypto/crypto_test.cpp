/*
 * Checks password hashing and the sealing of secrets with a key file. Hashes are salted Argon2id
 * texts that can be verified but not read back, while sealed texts open again with the key that
 * sealed them. Sealing creates the key file when it is missing; opening does not. Failures come in
 * two forms: openSecret returns false for a text it cannot open, and a key file that is missing,
 * damaged or readable by others throws std::runtime_error from it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "platform/crypto/crypto.h"

namespace {

TEST(PasswordHash, VerifiesOnlyTheSamePassword) {
    const QString hash = crypto::hashPassword(QStringLiteral("Secret#1"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(crypto::verifyPassword(QStringLiteral("Secret#1"), hash));
    EXPECT_FALSE(crypto::verifyPassword(QStringLiteral("secret#1"), hash));
    // Verifying an empty password is a plain mismatch, whereas hashing one throws.
    EXPECT_FALSE(crypto::verifyPassword(QString(), hash));
    // Salted: the same password never gives the same stored text.
    EXPECT_NE(hash, crypto::hashPassword(QStringLiteral("Secret#1")));
}

// A stored value that is not an Argon2id hash must yield false without an exception: empty, cut
// short, of another Argon2 variant or overlong. The stored text "Secret#1" equals the password
// tried, so a fallback to comparing plain text would be caught.
TEST(PasswordHash, NonHashesNeverVerify) {
    for (const QString& stored : {QString(), QStringLiteral("Secret#1"), QStringLiteral("$argon2id$junk"),
                                  QStringLiteral("$argon2i$v=19$m=4096,t=3,p=1$c29tZXNhbHQ$aGFzaA"), QString(300, QLatin1Char('$'))})
        EXPECT_FALSE(crypto::verifyPassword(QStringLiteral("Secret#1"), stored)) << stored.toStdString();
}

TEST(PasswordHash, EmptyPasswordIsRefused) { EXPECT_THROW(crypto::hashPassword(QString()), std::invalid_argument); }

class SealedSecret : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The default name lies in a subfolder k that does not exist yet, so the first sealing has to
    // make the folder as well as the key.
    QString key(const QString& name = QStringLiteral("k/secret.key")) const { return dir.filePath(name); }
};

TEST_F(SealedSecret, OpensWithItsKeyFileMadeOwnerOnly) {
    const QString sealed = crypto::sealSecret(QStringLiteral("pässword"), key());
    // Owner and User both appear because Qt reports the current user's rights separately from the
    // owner's.
    EXPECT_EQ(QFile::permissions(key()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_FALSE(sealed.contains(QStringLiteral("pässword")));
    QString plain;
    ASSERT_TRUE(crypto::openSecret(sealed, plain, key()));
    EXPECT_EQ(plain, QStringLiteral("pässword"));
    // A fresh nonce each time.
    EXPECT_NE(sealed, crypto::sealSecret(QStringLiteral("pässword"), key()));
}

TEST_F(SealedSecret, RefusesOtherKeysTamperingAndJunk) {
    const QString sealed = crypto::sealSecret(QStringLiteral("abc"), key());
    // Flips the lowest bit of the last raw byte and encodes again. The result is still valid
    // base64 of the same length, so only a check of the content's integrity can refuse it.
    QByteArray raw = QByteArray::fromBase64(sealed.toLatin1());
    raw[raw.size() - 1] = static_cast<char>(raw[raw.size() - 1] ^ 1);
    const QString tampered = QString::fromLatin1(raw.toBase64());
    // A marker: a failed openSecret must leave the output argument as it was, which the last line
    // of the test confirms.
    QString plain = QStringLiteral("unchanged");
    crypto::sealSecret(QStringLiteral("abc"), key(QStringLiteral("other.key")));  // only sealing makes a key
    EXPECT_FALSE(crypto::openSecret(sealed, plain, key(QStringLiteral("other.key"))));
    // One altered text, one that is not base64, an empty one, and one that is valid base64 but
    // just three bytes long.
    for (const QString& bad : {tampered, QStringLiteral("not base64 !"), QString(), QStringLiteral("AAAA")})
        EXPECT_FALSE(crypto::openSecret(bad, plain, key())) << bad.toStdString();
    EXPECT_EQ(plain, QStringLiteral("unchanged"));
}

TEST_F(SealedSecret, KeyFileReadableByOthersOrUnmakeableThrows) {
    crypto::sealSecret(QStringLiteral("abc"), key());
    // Adds read rights for group and others to a key that worked a moment ago; the mode alone must
    // stop its use.
    QFile::setPermissions(key(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QString plain;
    EXPECT_THROW(crypto::sealSecret(QStringLiteral("abc"), key()), std::runtime_error);
    // With a good key the text "AAAA" merely returns false, so the exception shows that trouble
    // with the key outranks trouble with the text.
    EXPECT_THROW(crypto::openSecret(QStringLiteral("AAAA"), plain, key()), std::runtime_error);

    // A regular file stands where the key's folder would have to be, so creating the folder fails
    // whatever rights the test runs with.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(crypto::sealSecret(QStringLiteral("abc"), dir.filePath(QStringLiteral("file/secret.key"))), std::runtime_error);
}

TEST_F(SealedSecret, OpeningNeverMakesAKeyAndSaysWhyAMissingOrDamagedOneFails) {
    const QString sealed = crypto::sealSecret(QStringLiteral("abc"), key());
    // present tells a missing key from an empty one, as content is empty in both cases; reason is
    // the part of the message that sets the cases apart.
    struct Case {
        const char* name;
        bool present;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"gone.key", false, {}, "is missing"},
        {"empty.key", true, QByteArray(), "holds 0 bytes"},
        {"short.key", true, QByteArray(16, 'k'), "holds 16 bytes"},
        {"long.key", true, QByteArray(33, 'k'), "holds 33 bytes"},
    };
    for (const Case& c : cases) {
        const QString k = key(QString::fromLatin1(c.name));
        if (c.present) {
            QFile f(k);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
            f.close();
            // Owner-only rights, so that the length is what gets refused and not the mode.
            QFile::setPermissions(k, QFile::ReadOwner | QFile::WriteOwner);
        }
        QString plain;
        // Caught by hand instead of with EXPECT_THROW because the message must give both the
        // reason and the key's path.
        try {
            crypto::openSecret(sealed, plain, k);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString(e.what()).contains(QString::fromLatin1(c.reason))) << e.what();
            EXPECT_TRUE(QString(e.what()).contains(k)) << e.what();
        }
        EXPECT_EQ(QFile::exists(k), c.present) << c.name << ": opening made a key";
        // Sealing with a missing key would rightly create one, so the remaining checks apply to
        // damaged keys only.
        if (!c.present) continue;
        // Sealing neither uses nor replaces a damaged key.
        EXPECT_THROW(crypto::sealSecret(QStringLiteral("abc"), k), std::runtime_error) << c.name;
        QFile f(k);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The damaged file must keep its bytes: replacing it would make everything sealed with the
        // earlier key unreadable for good.
        EXPECT_EQ(f.readAll(), c.content) << c.name;
    }
}

TEST_F(SealedSecret, SealingLeavesOnlyTheKeyInItsFolderAndKeepsUsingIt) {
    const QString first = crypto::sealSecret(QStringLiteral("abc"), key());
    crypto::sealSecret(QStringLiteral("def"), key());
    // Hidden files are listed too, so a temporary file left over from writing the key would show.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("k"))).entryList(QDir::Files | QDir::Hidden),
              QStringList {QStringLiteral("secret.key")});
    QString plain;
    // The first text still opens after a second sealing, so the key was reused and not made anew.
    ASSERT_TRUE(crypto::openSecret(first, plain, key()));
    EXPECT_EQ(plain, QStringLiteral("abc"));
}

TEST(SecretKeyFile, FollowsXdgConfigHome) {
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg-test");
    EXPECT_EQ(crypto::defaultKeyFile(), QStringLiteral("/tmp/cfg-test/velmora/secret.key"));
    // Puts the variable back for later tests; one that was unset or empty before ends up unset.
    if (old.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", old);
}

}  // namespace
