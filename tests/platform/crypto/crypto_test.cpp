#include <gtest/gtest.h>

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
    EXPECT_FALSE(crypto::verifyPassword(QString(), hash));
    // Salted: the same password never gives the same stored text.
    EXPECT_NE(hash, crypto::hashPassword(QStringLiteral("Secret#1")));
}

TEST(PasswordHash, NonHashesNeverVerify) {
    for (const QString& stored : {QString(), QStringLiteral("Secret#1"), QStringLiteral("$argon2id$junk"),
                                  QStringLiteral("$argon2i$v=19$m=4096,t=3,p=1$c29tZXNhbHQ$aGFzaA"), QString(300, QLatin1Char('$'))})
        EXPECT_FALSE(crypto::verifyPassword(QStringLiteral("Secret#1"), stored)) << stored.toStdString();
}

TEST(PasswordHash, EmptyPasswordIsRefused) { EXPECT_THROW(crypto::hashPassword(QString()), std::invalid_argument); }

class SealedSecret : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString key(const QString& name = QStringLiteral("k/secret.key")) const { return dir.filePath(name); }
};

TEST_F(SealedSecret, OpensWithItsKeyFileMadeOwnerOnly) {
    const QString sealed = crypto::sealSecret(QStringLiteral("pässword"), key());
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
    QByteArray raw = QByteArray::fromBase64(sealed.toLatin1());
    raw[raw.size() - 1] = static_cast<char>(raw[raw.size() - 1] ^ 1);
    const QString tampered = QString::fromLatin1(raw.toBase64());
    QString plain = QStringLiteral("unchanged");
    EXPECT_FALSE(crypto::openSecret(sealed, plain, key(QStringLiteral("other.key"))));
    for (const QString& bad : {tampered, QStringLiteral("not base64 !"), QString(), QStringLiteral("AAAA")})
        EXPECT_FALSE(crypto::openSecret(bad, plain, key())) << bad.toStdString();
    EXPECT_EQ(plain, QStringLiteral("unchanged"));
}

TEST_F(SealedSecret, KeyFileReadableByOthersOrUnmakeableThrows) {
    crypto::sealSecret(QStringLiteral("abc"), key());
    QFile::setPermissions(key(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QString plain;
    EXPECT_THROW(crypto::sealSecret(QStringLiteral("abc"), key()), std::runtime_error);
    EXPECT_THROW(crypto::openSecret(QStringLiteral("AAAA"), plain, key()), std::runtime_error);

    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(crypto::sealSecret(QStringLiteral("abc"), dir.filePath(QStringLiteral("file/secret.key"))), std::runtime_error);
}

TEST(SecretKeyFile, FollowsXdgConfigHome) {
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg-test");
    EXPECT_EQ(crypto::defaultKeyFile(), QStringLiteral("/tmp/cfg-test/velmora/secret.key"));
    if (old.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", old);
}

}  // namespace
