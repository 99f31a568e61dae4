/*
 * Hashes login passwords one way and seals other secrets so that they can be read again, both with
 * libsodium. Sealing and opening share one key file, which readKey checks and loads on every call;
 * only sealing may create it. Opening reports text it cannot open as false, but throws when the
 * key file is missing, damaged or too widely readable. Each public function that needs libsodium
 * reaches ensureSodium before its first library call.
 */
#include "platform/crypto/crypto.h"

#include <sodium.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace crypto {

namespace {

void ensureSodium() {
    // Runs once per process, and the outcome is kept: after a failed start every later call throws
    // too. sodium_init returns 1 when the library was started before, which also counts as ready.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("the cryptography library could not start");
}

[[noreturn]] void keyError(const QString& keyFile, const char* what) {
    throw std::runtime_error(QStringLiteral("secret key file %1: %2").arg(keyFile, QString::fromUtf8(what)).toStdString());
}

// Makes the key file: the key goes into a temporary file (mode 0600 from the start) beside it,
// which is then linked into place, so nobody ever reads half a key. A key another process put
// there first is kept: replacing it would lose whatever that process sealed with it.
void createKeyFile(const QString& keyFile) {
    if (!QDir().mkpath(QFileInfo(keyFile).absolutePath())) keyError(keyFile, "cannot be created (its folder cannot be made)");
    const QByteArray path = QFile::encodeName(keyFile);
    // mkstemp replaces the six X with a unique ending. The file lies in the key's own folder
    // because a hard link cannot cross file systems.
    QByteArray temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) keyError(keyFile, "cannot be created");
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    // fsync comes before the link, so the final name does not appear before the key has been
    // handed to the disk.
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key) && ::fsync(fd) == 0;
    // Wiped whether or not the write worked; unlike memset, this call is not optimised away.
    sodium_memzero(key, sizeof key);
    // close stands first so that it runs even when ok is already false.
    ok = ::close(fd) == 0 && ok;
    // link refuses an existing name, where rename would replace it. EEXIST therefore counts as
    // success, and readKey goes on with the key that is there.
    if (ok && ::link(temp.constData(), path.constData()) != 0 && errno != EEXIST) ok = false;
    ::unlink(temp.constData());
    if (!ok) keyError(keyFile, "cannot be written");
}

// Reads the key. A missing or damaged key is an error: a new key could never open what the old
// one sealed, so only sealing makes a key.
QByteArray readKey(const QString& keyFile, bool createWhenMissing) {
    ensureSodium();
    const QByteArray path = QFile::encodeName(keyFile);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        if (!createWhenMissing)
            keyError(keyFile, "is missing, so nothing sealed with it can be opened: seal the secret again");
        createKeyFile(keyFile);
        // Filled anew after creation, as the checks below need the mode and size of the file now
        // in place, which may be another process's.
        if (::stat(path.constData(), &st) != 0) keyError(keyFile, "is missing");
    }
    if (!S_ISREG(st.st_mode)) keyError(keyFile, "is not a file");
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) keyError(keyFile, "may be read by others (its mode must be 0600)");
    // The size must be exactly 32 bytes; a key saved with a trailing newline has 33 and is
    // refused.
    if (st.st_size != crypto_secretbox_KEYBYTES)
        throw std::runtime_error(QStringLiteral("secret key file %1 is damaged: it holds %2 bytes where a key has %3")
                                     .arg(keyFile)
                                     .arg(static_cast<qint64>(st.st_size))
                                     .arg(crypto_secretbox_KEYBYTES)
                                     .toStdString());
    QFile f(keyFile);
    if (!f.open(QIODevice::ReadOnly)) keyError(keyFile, "cannot be read");
    QByteArray key = f.readAll();
    // The size was taken before the file was opened, so the bytes actually read are counted again.
    if (key.size() != crypto_secretbox_KEYBYTES) keyError(keyFile, "changed while it was read");
    return key;
}

}  // namespace

QString hashPassword(const QString& password) {
    if (password.isEmpty()) throw std::invalid_argument("an empty password cannot be stored");
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The result is text that carries its own random salt and cost settings, so verifyPassword
    // needs no other data, and hashing one password twice gives different strings.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& storedHash) {
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    // A valid string including its closing zero fits in crypto_pwhash_STRBYTES, so text of that
    // length or more cannot be one. This and a foreign prefix count as a wrong password, not as an
    // error.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    if (!hash.startsWith(crypto_pwhash_argon2id_STRPREFIX)) return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

QString defaultKeyFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/velmora/secret.key");
}

QString sealSecret(const QString& plain, const QString& keyFile) {
    const QByteArray key = readKey(keyFile, true);
    const QByteArray msg = plain.toUtf8();
    // Layout: 24 bytes nonce, 16 bytes authentication tag, then the ciphertext, as long as the
    // text. Five bytes of text make 45 bytes, or 60 Base64 characters.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A nonce must not repeat under the same key; a fresh random one also makes equal texts look
    // different once sealed.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(msg.constData()),
                          static_cast<unsigned long long>(msg.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1(out.toBase64());
}

bool looksSealed(const QString& text) {
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Tests the form only, without a key. Exactly 40 decoded bytes is the smallest box, a sealed
    // empty text.
    return decoded && (*decoded).size() >= static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
}

// plain is assigned only on success and otherwise keeps its old value.
bool openSecret(const QString& sealed, QString& plain, const QString& keyFile) {
    const auto decoded = QByteArray::fromBase64Encoding(sealed.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const bool boxed = looksSealed(sealed);
    // Text that no key ever sealed is refused as such; a missing key matters only to a sealed box.
    if (!boxed && !QFileInfo::exists(keyFile)) return false;
    // Also reached by unsealed text when a key file exists, so a damaged or too widely readable
    // key is reported even then.
    const QByteArray key = readKey(keyFile, false);
    if (!boxed) return false;
    const QByteArray& box = *decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // For a box of 45 bytes this leaves 21 for tag and ciphertext, and 21 - 16 = 5 for the text.
    const qsizetype cipherLen = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray msg(cipherLen - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // The tag is checked before anything is decrypted, so a different key or a single altered byte
    // ends in false.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(msg.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(cipherLen), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return false;
    plain = QString::fromUtf8(msg);
    return true;
}

}  // namespace crypto
