#include <gtest/gtest.h>

#include "security/passwords/password.h"

namespace {

TEST(EncodePassword, StoredFormVerifiesOnlyItsOwnPassword) {
    const QString stored = security::EncodePassword("SECRET1");
    EXPECT_FALSE(stored.contains("SECRET1"));
    EXPECT_TRUE(security::VerifyPassword("SECRET1", stored));
    EXPECT_FALSE(security::VerifyPassword("SECRET2", stored));
    EXPECT_FALSE(security::VerifyPassword("secret1", stored));  // the login box gives capitals
    // Each stored form has its own salt: equal passwords do not show as equal rows.
    EXPECT_NE(stored, security::EncodePassword("SECRET1"));
}

TEST(EncodePassword, EveryCharacterCountsNotOnlyTheLastEight) {
    const QString stored = security::EncodePassword("ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(security::VerifyPassword("ABCDEFGHIJKLMNOPQRST", stored));
    EXPECT_FALSE(security::VerifyPassword("MNOPQRST", stored));
    EXPECT_FALSE(security::VerifyPassword("XBCDEFGHIJKLMNOPQRST", stored));
}

TEST(EncodePassword, EmptyPasswordNeverMatches) {
    EXPECT_EQ(security::EncodePassword(""), "");
    EXPECT_FALSE(security::VerifyPassword("", ""));
    EXPECT_FALSE(security::VerifyPassword("", security::EncodePassword("X")));
    EXPECT_FALSE(security::VerifyPassword("X", ""));
    EXPECT_FALSE(security::VerifyPassword("X", "X"));  // an old clear or scrambled form is no hash
}

}  // namespace
