/*
 * Builds throwaway certificates with the openssl command in a temporary folder, opens them as a
 * crypto::CertificateStore, and checks signing, encryption and import against them. The fixture
 * prepares one PEM pair and one PKCS #12 file, and the key file that seals the latter's password
 * lies beside the store, not in it. Signatures are also judged by openssl itself, so an error
 * shared by signDetached and verifyDetached would still show. The openssl program must be on the
 * path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/crypto/certificates.h"
#include "test_certificates.h"

namespace {

using crypttest::openssl;

class Certificates : public ::testing::Test {
protected:
    // The order matters: the p12src pair must exist before office.p12 is built from it, and
    // makePkcs12 also seals the password, which creates keyFile_ on first use.
    void SetUp() override {
        store_ = dir_.filePath("certs");
        keyFile_ = dir_.filePath("secret.key");
        // The PEM pair of the PKCS #12 file lives outside the store.
        ASSERT_TRUE(crypttest::makePemPair(dir_.filePath("src"), "p12src", "Velmora Signing", ""));
        // The tests count on broker being at index 0 of the store and office at index 1.
        ASSERT_TRUE(crypttest::makePemPair(store_, "broker", "Velmora Broking Ltd", "sign@velmora.test"));
        ASSERT_TRUE(crypttest::makePkcs12(store_, "office", dir_.filePath("src/p12src"), "p12 pass", keyFile_));
    }
    // Passes both paths explicitly, so the tests do not depend on the user's own store or key
    // file.
    std::optional<crypto::CertificateStore> open(QString* error = nullptr) {
        return crypto::CertificateStore::open(error, store_, keyFile_);
    }
    // Each call writes the same path and WriteOnly truncates it, so a second call swaps the
    // content underneath an existing signature. The file is flushed and closed when f goes out of
    // scope, before the caller uses the path.
    QString document(const QByteArray& content) {
        const QString path = dir_.filePath("FOCN_A001_03062026.html");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    QTemporaryDir dir_;
    QString store_, keyFile_;
};

TEST_F(Certificates, StoreListsBothKindsWithKeyTextLabelAndAddress) {
    QString error;
    auto store = open(&error);
    ASSERT_TRUE(store) << error.toStdString();
    ASSERT_EQ(store->count(), 2);
    const crypto::Certificate& pem = store->at(0);
    EXPECT_EQ(pem.label(), "Velmora Broking Ltd");
    EXPECT_EQ(pem.email(), "sign@velmora.test");
    QString fp;
    // openssl prints the fingerprint as NAME=AB:0C:..., so taking the part after the first '=',
    // dropping the colons and lowering the case gives ab0c..., the form keyText() uses.
    ASSERT_TRUE(openssl({"x509", "-in", store_ + "/broker.pem", "-noout", "-fingerprint", "-sha256"}, &fp));
    EXPECT_EQ(pem.keyText(), fp.section('=', 1).trimmed().remove(':').toLower());
    EXPECT_EQ(store->at(1).label(), "Velmora Signing");
    // The p12src pair was made without an address, and that reads as empty text, not as an error.
    EXPECT_EQ(store->at(1).email(), "");
    // find() returns a pointer to the store's own element, hence the comparison of addresses.
    EXPECT_EQ(store->find(store->at(1).keyText()), &store->at(1));
    EXPECT_EQ(store->find("00ff"), nullptr);
    // Read after the failed lookup above, which is the one step here expected to leave an error
    // text.
    EXPECT_FALSE(store->errorText().isEmpty());
}

TEST_F(Certificates, UnsafeOrIncompleteFilesAreRefusedByName) {
    struct Case {
        std::function<void()> spoil;
        const char* named;
    };
    const Case cases[] = {
        {[&] { QFile::setPermissions(store_ + "/broker.key", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther); }, "broker.key"},
        {[&] { QFile::remove(store_ + "/office.pass"); }, "office.pass"},
        {[&] { QFile::setPermissions(store_ + "/office.p12", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther); }, "office.p12"},
        {[&] { QFile::remove(store_ + "/broker.key"); }, "broker.key"},
    };
    for (const Case& c : cases) {
        // Run again by hand to rebuild the files and their modes, so that each case meets just its
        // own damage and not that of the case before.
        SetUp();
        c.spoil();
        QString error;
        EXPECT_FALSE(open(&error)) << c.named;
        // The message has to name the file at fault, since a store holds several.
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
    }
    QString error;
    // A store folder that does not exist is an error too, not an empty store.
    EXPECT_FALSE(crypto::CertificateStore::open(&error, dir_.filePath("none"), keyFile_));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(Certificates, DetachedSignatureVerifiesWithOpenSslAndFailsOnAChangedDocument) {
    auto store = open();
    ASSERT_TRUE(store);
    for (int i = 0; i < store->count(); ++i) {
        const crypto::Certificate& c = store->at(i);
        const QString doc = document("<html>note</html>");
        const QString sig = dir_.filePath("FOCN_A001_03062026_SIGN.p7s");
        const auto signedDoc = crypto::signDetached(c, doc, sig);
        ASSERT_TRUE(signedDoc.ok) << signedDoc.error.toStdString();
        EXPECT_TRUE(crypto::verifyDetached(c, doc, sig).ok);
        // The store holds no PEM file for office, so openssl gets the certificate office.p12 was
        // made from.
        const QString certPem = i == 0 ? store_ + "/broker.pem" : dir_.filePath("src/p12src.pem");
        QString out;
        // The certificates are self-signed, so -noverify skips the check of the chain while the
        // signature itself is still checked; -binary keeps openssl from translating line ends.
        EXPECT_TRUE(openssl({"cms", "-verify", "-binary", "-inform", "DER", "-in", sig, "-content", doc, "-noverify", "-certfile",
                             certPem, "-out", "/dev/null"}, &out)) << out.toStdString();
        EXPECT_TRUE(out.contains("Verification successful")) << out.toStdString();
        QString digest;
        openssl({"cms", "-cmsout", "-print", "-inform", "DER", "-in", sig}, &digest);
        EXPECT_TRUE(digest.contains("sha256")) << "SHA-256 digest";

        // Same path, new content: the signature file stays as it was and must now fail with both
        // verifiers.
        document("<html>note changed</html>");
        EXPECT_FALSE(openssl({"cms", "-verify", "-binary", "-inform", "DER", "-in", sig, "-content", doc, "-noverify", "-certfile",
                              certPem, "-out", "/dev/null"}));
        const auto changed = crypto::verifyDetached(c, doc, sig);
        EXPECT_FALSE(changed.ok);
        EXPECT_FALSE(changed.error.isEmpty());
        // Signed by the other certificate: not this one's signature.
        document("<html>note</html>");
        // 1 - i picks the other certificate (0 gives 1, 1 gives 0). The document was restored
        // first, so the certificate is the only thing that does not match.
        EXPECT_FALSE(crypto::verifyDetached(store->at(1 - i), doc, sig).ok);
    }
}

TEST_F(Certificates, EncryptedCopyOpensOnlyWithTheCertificatesKey) {
    auto store = open();
    ASSERT_TRUE(store);
    // The length is given because of the NUL in the middle: without it the array would end after
    // 29 of the 34 bytes. Line ends, a multi-byte character and the NUL show up any handling of
    // the file as text.
    QByteArray bytes("<html>\r\nnote \xe2\x82\xb9 100\r\n</html>\0tail", 34);
    const QString doc = document(bytes);
    const QString enc = dir_.filePath("FOCN_A001_03062026_SIGNATURE.HTML");
    const QString dec = dir_.filePath("FOCN_A001_030620261.HTML");
    ASSERT_TRUE(crypto::encryptFile(store->at(0), doc, enc).ok);
    QFile e(enc);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    EXPECT_FALSE(e.readAll().contains("note \xe2\x82\xb9 100"));  // the whole clear line: a short word could occur by chance
    EXPECT_FALSE(crypto::decryptFile(store->at(1), enc, dec).ok);
    // Checked before the successful decryption below creates the file: a failed one must leave no
    // output behind.
    EXPECT_FALSE(QFile::exists(dec));
    ASSERT_TRUE(crypto::decryptFile(store->at(0), enc, dec).ok);
    QFile d(dec);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), bytes);
}

TEST_F(Certificates, AddingAPkcs12FileSealsItsPasswordOwnerOnly) {
    const QString added = dir_.filePath("added");
    // The password is sealed with the (test's own) workstation key.
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    ASSERT_TRUE(openssl({"pkcs12", "-export", "-in", dir_.filePath("src/p12src.pem"), "-inkey", dir_.filePath("src/p12src.key"), "-out",
                         dir_.filePath("desk.p12"), "-passout", "pass:desk pw"}));
    // The wrong password comes first, while the target folder is still empty, to show that a
    // refused file is not copied.
    EXPECT_FALSE(crypto::addPkcs12(dir_.filePath("desk.p12"), "wrong", added).ok);
    EXPECT_FALSE(QFile::exists(added + "/desk.p12"));
    const auto r = crypto::addPkcs12(dir_.filePath("desk.p12"), "desk pw", added);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Qt reports the owner's rights twice, as Owner and as User for the current user, so both
    // pairs belong in the expected value.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(added + "/desk.p12"), ownerOnly);
    EXPECT_EQ(QFile::permissions(added + "/desk.pass"), ownerOnly);
    QFile pass(added + "/desk.pass");
    ASSERT_TRUE(pass.open(QIODevice::ReadOnly));
    EXPECT_FALSE(pass.readAll().contains("desk pw"));
    EXPECT_FALSE(crypto::addPkcs12(dir_.filePath("desk.p12"), "desk pw", added).ok) << "not twice";
    QString error;
    // No key file is passed, so the password must open with the default key, which XDG_CONFIG_HOME
    // has moved into the test's folder.
    auto store = crypto::CertificateStore::open(&error, added);
    ASSERT_TRUE(store) << error.toStdString();
    ASSERT_EQ(store->count(), 1);
    EXPECT_EQ(store->at(0).label(), "Velmora Signing");
    // The environment belongs to the whole process, so the setting must not reach later tests.
    qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
