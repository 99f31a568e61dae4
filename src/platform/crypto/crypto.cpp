#include "platform/crypto/crypto.h"

#include <sodium.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crypto {

namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("the cryptography library could not start");
}

[[noreturn]] void keyError(const QString& keyFile, const char* what) {
    throw std::runtime_error(QStringLiteral("secret key file %1: %2").arg(keyFile, QString::fromUtf8(what)).toStdString());
}

// Makes a new key file with mode 0600 from the start, so the key is never readable by others.
void createKeyFile(const QString& keyFile) {
    QDir().mkpath(QFileInfo(keyFile).absolutePath());
    const QByteArray path = QFile::encodeName(keyFile);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;  // another process made it meanwhile
        keyError(keyFile, "cannot be created");
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    const bool ok = ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key);
    sodium_memzero(key, sizeof key);
    ::close(fd);
    if (!ok) {
        ::unlink(path.constData());
        keyError(keyFile, "cannot be written");
    }
}

QByteArray readKey(const QString& keyFile) {
    ensureSodium();
    const QByteArray path = QFile::encodeName(keyFile);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        createKeyFile(keyFile);
        if (::stat(path.constData(), &st) != 0) keyError(keyFile, "is missing");
    }
    if (!S_ISREG(st.st_mode)) keyError(keyFile, "is not a file");
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) keyError(keyFile, "may be read by others (its mode must be 0600)");
    QFile f(keyFile);
    if (!f.open(QIODevice::ReadOnly)) keyError(keyFile, "cannot be read");
    QByteArray key = f.readAll();
    if (key.size() != crypto_secretbox_KEYBYTES) keyError(keyFile, "does not hold a key");
    return key;
}

}  // namespace

QString hashPassword(const QString& password) {
    if (password.isEmpty()) throw std::invalid_argument("an empty password cannot be stored");
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& storedHash) {
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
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
    const QByteArray key = readKey(keyFile);
    const QByteArray msg = plain.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(msg.constData()),
                          static_cast<unsigned long long>(msg.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1(out.toBase64());
}

bool openSecret(const QString& sealed, QString& plain, const QString& keyFile) {
    const QByteArray key = readKey(keyFile);
    const auto decoded = QByteArray::fromBase64Encoding(sealed.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return false;
    const QByteArray& box = *decoded;
    if (box.size() < static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const qsizetype cipherLen = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray msg(cipherLen - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(msg.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(cipherLen), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return false;
    plain = QString::fromUtf8(msg);
    return true;
}

}  // namespace crypto
