/*
 * Loads certificates with their private keys from a folder and uses them to sign, verify, encrypt
 * and decrypt files as DER-encoded CMS. CertificateStore::open builds the whole list at once; each
 * Certificate then shares its OpenSSL objects through a shared_ptr, so copies stay usable after
 * the store is gone. The file operations clear OpenSSL's error queue first and drain it into the
 * message when a step fails, so a message holds only errors of its own call. addPkcs12 writes the
 * file pair that a later open reads; a store already open does not see it.
 */
#include "platform/crypto/certificates.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "platform/crypto/crypto.h"

namespace crypto {

// Owns one reference to each object and releases both with the last shared_ptr. Freeing a null
// pointer does nothing, so a pair that is only half filled when open gives up is released as well.
struct Certificate::Keys {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    ~Keys() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

namespace {

// OpenSSL's error queue as one text, emptied; the fallback when the queue says nothing.
QString openSslErrors(const QString& fallback) {
    QStringList parts;
    // ERR_get_error removes the oldest entry and returns 0 once the queue is empty. With fallback
    // "Cannot sign a.pdf" and two entries the result is "Cannot sign a.pdf: first; second".
    while (const unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        parts << QString::fromLatin1(buf);
    }
    return parts.isEmpty() ? fallback : fallback + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}

// Owns an OpenSSL object and frees it with its own function.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p = nullptr;
    explicit Owned(T* x) : p(x) {}
    ~Owned() {
        if (p) Free(p);
    }
    // A copy would free the same object a second time.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};
// BIO_free returns an int, so it cannot serve as the void function the template expects.
void freeBio(BIO* b) { BIO_free(b); }
using BioPtr = Owned<BIO, freeBio>;
using CmsPtr = Owned<CMS_ContentInfo, CMS_ContentInfo_free>;

struct CertStack {
    // sk_X509_push takes no reference of its own, so a pushed certificate has to outlive the
    // stack; freeing the stack leaves it alone.
    STACK_OF(X509)* p = sk_X509_new_null();
    ~CertStack() { sk_X509_free(p); }  // the certificates stay the store's
};

// Gives null when the file cannot be opened, so callers test the pointer before using it.
BIO* readBio(const QString& path) { return BIO_new_file(QFile::encodeName(path).constData(), "rb"); }
BIO* writeBio(const QString& path) { return BIO_new_file(QFile::encodeName(path).constData(), "wb"); }

// Group or others may read or write it: refused, as its secret is no longer the owner's alone.
bool ownerOnly(const QString& path) {
    // A file that cannot be examined also counts as not owner-only, which is why open tests for a
    // missing password or key file first and can report it as missing. Mode 0640 leaves the group
    // bit 040 and fails; 0600 and 0400 pass.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString subjectEntry(X509* cert, int nid) {
    X509_NAME* name = X509_get_subject_name(cert);
    // The search starts after the given position, so -1 includes entry 0. Only the first entry of
    // that kind is used.
    const int i = X509_NAME_get_index_by_NID(name, nid, -1);
    if (i < 0) return {};
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, i));
    unsigned char* utf8 = nullptr;
    // OpenSSL allocates the converted text and returns its length, negative on failure; the buffer
    // is copied into the QString and then given back with OPENSSL_free.
    const int n = ASN1_STRING_to_UTF8(&utf8, data);
    if (n < 0) return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return text;
}

QString firstAltEmail(X509* cert) {
    // Null when the certificate has no alternative names; the loop is then skipped, and the free
    // accepts null.
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
    QString out;
    for (int i = 0; names && i < sk_GENERAL_NAME_num(names) && out.isEmpty(); ++i) {
        const GENERAL_NAME* g = sk_GENERAL_NAME_value(names, i);
        // The text is taken with its explicit length, as an ASN.1 string need not end in a zero
        // byte.
        if (g->type == GEN_EMAIL)
            out = QString::fromUtf8(reinterpret_cast<const char*>(ASN1_STRING_get0_data(g->d.rfc822Name)),
                                    ASN1_STRING_length(g->d.rfc822Name));
    }
    GENERAL_NAMES_free(names);
    return out;
}

QString fingerprint(X509* cert) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    X509_digest(cert, EVP_sha256(), md, &n);
    // SHA-256 gives 32 bytes, so the text has 64 lower-case hex digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), static_cast<int>(n)).toHex());
}

}  // namespace

QString defaultCertificateFolder() {
    const QString named = qEnvironmentVariable("VELMORA_CERTS");
    // A folder named here is used as it stands, while the other two sources get /velmora/certs
    // appended: XDG_CONFIG_HOME=/cfg gives /cfg/velmora/certs.
    if (!named.isEmpty()) return named;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/velmora/certs");
}

// All or nothing: the first file that fails a check ends the load, and no partial store is
// returned. An existing folder without certificates gives a store with count() 0, not an error.
std::optional<CertificateStore> CertificateStore::open(QString* error, const QString& folder, const QString& keyFile) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    ERR_clear_error();
    const QDir dir(folder);
    if (!dir.exists()) return fail(QStringLiteral("The certificate folder %1 does not exist").arg(folder));
    CertificateStore store;
    // Sorting by name makes the order behind at(index) follow the file names, not the order of the
    // directory.
    const QStringList entries = dir.entryList({"*.p12", "*.pem"}, QDir::Files, QDir::Name);
    for (const QString& entry : entries) {
        const QString path = dir.filePath(entry);
        // Both endings are four characters long, so "a.b.p12" gives the stem "a.b" and the
        // password file "a.b.pass".
        const QString stem = path.left(path.size() - 4);
        auto keys = std::make_shared<Certificate::Keys>();
        if (entry.endsWith(QLatin1String(".p12"))) {
            const QString passFile = stem + QStringLiteral(".pass");
            if (!ownerOnly(path)) return fail(QStringLiteral("The certificate file %1 may be read by others (its mode must be 0600)").arg(path));
            if (!QFileInfo::exists(passFile)) return fail(QStringLiteral("The password file %1 of %2 is missing").arg(passFile, path));
            if (!ownerOnly(passFile)) return fail(QStringLiteral("The password file %1 may be read by others (its mode must be 0600)").arg(passFile));
            QFile f(passFile);
            if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("The password file %1 cannot be read").arg(passFile));
            QString password;
            try {
                const QString sealed = QString::fromLatin1(f.readAll()).trimmed();
                // A false result means the text is no sealed box or does not open with this key.
                // Trouble with the key file itself arrives as an exception, whose text is passed
                // on below.
                if (!(keyFile.isEmpty() ? openSecret(sealed, password) : openSecret(sealed, password, keyFile)))
                    return fail(QStringLiteral("The password file %1 is not sealed with this workstation's key").arg(passFile));
            } catch (const std::exception& e) {
                return fail(QString::fromUtf8(e.what()));
            }
            BioPtr bio(readBio(path));
            PKCS12* p12 = bio.p ? d2i_PKCS12_bio(bio.p, nullptr) : nullptr;
            const QByteArray pass = password.toUtf8();
            // PKCS12_parse hands over a key and a certificate that the caller must free; storing
            // them straight in keys covers the early returns too. It can succeed without
            // delivering both, so the next check looks at each pointer.
            const bool parsed = p12 && PKCS12_parse(p12, pass.constData(), &keys->key, &keys->cert, nullptr) == 1;
            PKCS12_free(p12);
            if (!parsed || !keys->cert || !keys->key) return fail(openSslErrors(QStringLiteral("The certificate file %1 cannot be read").arg(path)));
        } else {
            const QString keyPath = stem + QStringLiteral(".key");
            if (!QFileInfo::exists(keyPath)) return fail(QStringLiteral("The key file %1 of %2 is missing").arg(keyPath, path));
            // Only the key file's mode is tested here, since a certificate is public.
            if (!ownerOnly(keyPath)) return fail(QStringLiteral("The key file %1 may be read by others (its mode must be 0600)").arg(keyPath));
            BioPtr certBio(readBio(path));
            keys->cert = certBio.p ? PEM_read_bio_X509(certBio.p, nullptr, nullptr, nullptr) : nullptr;
            BioPtr keyBio(readBio(keyPath));
            keys->key = keyBio.p ? PEM_read_bio_PrivateKey(keyBio.p, nullptr, nullptr, nullptr) : nullptr;
            if (!keys->cert || !keys->key) return fail(openSslErrors(QStringLiteral("The certificate %1 or its key cannot be read").arg(path)));
        }
        // A certificate paired with another key would produce signatures that it cannot verify, so
        // the pair is refused while loading.
        if (X509_check_private_key(keys->cert, keys->key) != 1)
            return fail(openSslErrors(QStringLiteral("The key of %1 does not belong to its certificate").arg(path)));
        Certificate c;
        c.keyText_ = fingerprint(keys->cert);
        c.label_ = subjectEntry(keys->cert, NID_commonName);
        c.email_ = subjectEntry(keys->cert, NID_pkcs9_emailAddress);
        if (c.email_.isEmpty()) c.email_ = firstAltEmail(keys->cert);
        c.keys_ = keys;
        store.certificates_.push_back(std::move(c));
    }
    return store;
}

// Surrounding blanks and letter case are ignored, so a fingerprint pasted in capitals is found.
// The pointer refers to an element of the store's own vector and must not be used after the store
// is gone. errorText() keeps the last miss; a later hit does not clear it.
const Certificate* CertificateStore::find(const QString& keyText) {
    for (const Certificate& c : certificates_)
        if (c.keyText().compare(keyText.trimmed(), Qt::CaseInsensitive) == 0) return &c;
    error_ = QStringLiteral("No certificate of the key %1 in the certificate store").arg(keyText);
    return nullptr;
}

namespace {

CryptResult failed(const QString& why) { return {false, openSslErrors(why)}; }

// Writes the CMS structure as DER; a failed write leaves no target behind.
CryptResult writeCms(CMS_ContentInfo* cms, const QString& target) {
    bool ok = false;
    {
        // The inner block closes the file before a failed target is removed. Flushing inside it
        // brings late write errors into ok. Opening truncates, so earlier content of the target is
        // lost even when writing fails.
        BioPtr out(writeBio(target));
        ok = out.p && i2d_CMS_bio(out.p, cms) == 1 && BIO_flush(out.p) == 1;
    }
    if (!ok) {
        QFile::remove(target);
        return failed(QStringLiteral("Cannot write %1").arg(target));
    }
    return {true, {}};
}

}  // namespace

CryptResult signDetached(const Certificate& certificate, const QString& document, const QString& signature) {
    ERR_clear_error();
    const auto keys = certificate.keys();
    BioPtr in(readBio(document));
    if (!in.p) return failed(QStringLiteral("Cannot read %1").arg(document));
    // CMS_DETACHED keeps the document out of the signature, and CMS_BINARY hashes its bytes
    // without converting line endings. CMS_PARTIAL lets the structure start without a signer, so
    // that the signer can be added with SHA-256 chosen explicitly; the later calls get the flags
    // without it.
    const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL;
    CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
    // The signer has to be in place before CMS_final, which reads the document through and
    // computes the signature.
    if (!cms.p || !CMS_add1_signer(cms.p, keys->cert, keys->key, EVP_sha256(), flags & ~CMS_PARTIAL) ||
        CMS_final(cms.p, in.p, nullptr, flags & ~CMS_PARTIAL) != 1)
        return failed(QStringLiteral("Cannot sign %1").arg(document));
    return writeCms(cms.p, signature);
}

CryptResult verifyDetached(const Certificate& certificate, const QString& document, const QString& signature) {
    ERR_clear_error();
    BioPtr sig(readBio(signature));
    if (!sig.p) return failed(QStringLiteral("Cannot read %1").arg(signature));
    CmsPtr cms(d2i_CMS_bio(sig.p, nullptr));
    if (!cms.p) return failed(QStringLiteral("%1 is no CMS signature").arg(signature));
    BioPtr content(readBio(document));
    if (!content.p) return failed(QStringLiteral("Cannot read %1").arg(document));
    CertStack signers;
    sk_X509_push(signers.p, certificate.keys()->cert);
    // The signer must be this certificate (not one the signature brings along); it is the
    // broker's own, so no chain to a trusted root is asked for.
    const unsigned flags = CMS_BINARY | CMS_NOINTERN | CMS_NO_SIGNER_CERT_VERIFY;
    // The document is passed separately because the signature does not contain it, and no output
    // is requested, as only the verdict counts. With CMS_BINARY even a changed line ending makes
    // the check fail.
    if (CMS_verify(cms.p, signers.p, nullptr, content.p, nullptr, flags) != 1)
        return failed(QStringLiteral("The signature %1 does not match %2").arg(signature, document));
    return {true, {}};
}

CryptResult encryptFile(const Certificate& certificate, const QString& source, const QString& target) {
    ERR_clear_error();
    BioPtr in(readBio(source));
    if (!in.p) return failed(QStringLiteral("Cannot read %1").arg(source));
    CertStack recipients;
    sk_X509_push(recipients.p, certificate.keys()->cert);
    // OpenSSL makes a fresh content key for each call and encrypts it to the recipient's public
    // key, so encrypting one file twice gives different output.
    CmsPtr cms(CMS_encrypt(recipients.p, in.p, EVP_aes_256_cbc(), CMS_BINARY));
    if (!cms.p) return failed(QStringLiteral("Cannot encrypt %1").arg(source));
    return writeCms(cms.p, target);
}

CryptResult decryptFile(const Certificate& certificate, const QString& source, const QString& target) {
    ERR_clear_error();
    BioPtr in(readBio(source));
    if (!in.p) return failed(QStringLiteral("Cannot read %1").arg(source));
    CmsPtr cms(d2i_CMS_bio(in.p, nullptr));
    if (!cms.p) return failed(QStringLiteral("%1 is no encrypted document").arg(source));
    bool ok = false;
    {
        BioPtr out(writeBio(target));
        // Plaintext goes to the target while decryption is still running, so a failure may leave
        // part of it there; the file is closed at the end of the block and then removed. Passing
        // the certificate lets OpenSSL find the recipient entry meant for this key.
        ok = out.p && CMS_decrypt(cms.p, certificate.keys()->key, certificate.keys()->cert, nullptr, out.p, CMS_BINARY) == 1 &&
             BIO_flush(out.p) == 1;
    }
    if (!ok) {
        QFile::remove(target);
        return failed(QStringLiteral("Cannot decrypt %1").arg(source));
    }
    return {true, {}};
}

CryptResult addPkcs12(const QString& file, const QString& password, const QString& folder) {
    ERR_clear_error();
    {
        BioPtr bio(readBio(file));
        PKCS12* p12 = bio.p ? d2i_PKCS12_bio(bio.p, nullptr) : nullptr;
        EVP_PKEY* key = nullptr;
        X509* cert = nullptr;
        const QByteArray pass = password.toUtf8();
        // A trial run: the password must open the file and both parts must be present. The parsed
        // objects are freed at once, because the store receives a copy of the file and not a
        // re-encoded one.
        const bool parsed = p12 && PKCS12_parse(p12, pass.constData(), &key, &cert, nullptr) == 1 && key && cert;
        PKCS12_free(p12);
        EVP_PKEY_free(key);
        X509_free(cert);
        if (!parsed) return failed(QStringLiteral("%1 cannot be opened with that password").arg(file));
    }
    // Built without failed(), since no OpenSSL call is involved and its queue has nothing to add.
    if (!QDir().mkpath(folder)) return {false, QStringLiteral("Cannot make the folder %1").arg(folder)};
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString name = QFileInfo(file).completeBaseName();
    // The copy gets the ending .p12 whatever the source had, because open looks for that ending:
    // "a.b.pfx" is stored as "a.b.p12" with "a.b.pass".
    const QString target = QDir(folder).filePath(name + QStringLiteral(".p12"));
    const QString passFile = QDir(folder).filePath(name + QStringLiteral(".pass"));
    // Either file alone blocks the name. The clean-up below relies on this: it removes both names
    // and would otherwise delete an older certificate.
    if (QFileInfo::exists(target) || QFileInfo::exists(passFile))
        return {false, QStringLiteral("The store holds a certificate named %1 already").arg(name)};
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QFile pass(passFile);
    try {
        // Sealing comes before the first write, so an exception from it leaves no new certificate
        // files in the folder.
        const QByteArray sealed = sealSecret(password).toLatin1();
        // The password file gets its mode before any content. If a step fails, both files go,
        // because a .p12 left without its .pass would make open refuse the entire folder.
        if (!QFile::copy(file, target) || !QFile::setPermissions(target, ownerOnly) || !pass.open(QIODevice::WriteOnly) ||
            !pass.setPermissions(ownerOnly) || pass.write(sealed) != sealed.size() || !pass.flush()) {
            pass.close();
            QFile::remove(target);
            QFile::remove(passFile);
            return {false, QStringLiteral("Cannot write %1 or %2").arg(target, passFile)};
        }
    } catch (const std::exception& e) {
        return {false, QString::fromUtf8(e.what())};
    }
    return {true, {}};
}

}  // namespace crypto
