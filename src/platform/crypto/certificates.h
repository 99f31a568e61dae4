#pragma once
// The workstation user's signing certificates and the CMS operations made with them (OpenSSL):
// detached signatures, and encryption that only the certificate's private key undoes.
//
// The store is a folder ($XDG_CONFIG_HOME/velmora/certs, or the folder VELMORA_CERTS names). Each
// certificate is either NAME.p12 (PKCS #12) with NAME.pass beside it, holding the PKCS #12
// password sealed by sealSecret, or NAME.pem (the certificate) with NAME.key (its private key).
// The key, PKCS #12 and password files must be readable by their owner only.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace crypto {

QString defaultCertificateFolder();

class Certificate {
public:
    // The SHA-256 fingerprint of the certificate in hex: what finds it again.
    const QString& keyText() const { return keyText_; }
    // The subject's common name.
    const QString& label() const { return label_; }
    // The subject's e-mail address, else the first e-mail alternative name; empty when none.
    const QString& email() const { return email_; }

    struct Keys;  // the certificate and its private key, as OpenSSL holds them
    std::shared_ptr<const Keys> keys() const { return keys_; }

private:
    friend class CertificateStore;
    QString keyText_, label_, email_;
    std::shared_ptr<const Keys> keys_;
};

class CertificateStore {
public:
    // The store of the folder; none when the folder is missing, a file in it is unsafe or cannot
    // be read (a key or password file others may read, a PKCS #12 file without its password
    // file), with the reason in *error, naming the file. keyFile opens the sealed passwords.
    static std::optional<CertificateStore> open(QString* error, const QString& folder = defaultCertificateFolder(),
                                                const QString& keyFile = {});
    int count() const { return static_cast<int>(certificates_.size()); }
    const Certificate& at(int index) const { return certificates_.at(static_cast<size_t>(index)); }
    // The certificate of that key text, or nullptr (errorText() then says so).
    const Certificate* find(const QString& keyText);
    const QString& errorText() const { return error_; }

private:
    std::vector<Certificate> certificates_;
    QString error_;
};

// What the operations below report: true, or false with the reason (OpenSSL's error queue, or
// the file that could not be read or written).
struct CryptResult {
    bool ok = false;
    QString error;
};

// A detached CMS SignedData (DER, SHA-256) of the document, signed with the certificate's key.
CryptResult signDetached(const Certificate& certificate, const QString& document, const QString& signature);
// True when the detached signature was made by this certificate over exactly this document.
CryptResult verifyDetached(const Certificate& certificate, const QString& document, const QString& signature);
// CMS EnvelopedData (AES-256) of the file for the certificate, in DER.
CryptResult encryptFile(const Certificate& certificate, const QString& source, const QString& target);
// Undoes encryptFile with the certificate's private key.
CryptResult decryptFile(const Certificate& certificate, const QString& source, const QString& target);

// Puts a PKCS #12 file into the store: checks that the password opens it, copies it as NAME.p12
// (mode 0600) and writes NAME.pass with the password sealed (mode 0600). A certificate of that
// name already in the store is refused.
CryptResult addPkcs12(const QString& file, const QString& password, const QString& folder = defaultCertificateFolder());

}  // namespace crypto
