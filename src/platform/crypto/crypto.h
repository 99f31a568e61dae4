#pragma once
// Password hashes and sealed secrets (libsodium): Argon2id for the users' passwords, and
// crypto_secretbox with a per-user key file for secrets a workstation keeps (the automatic-login
// password, mail passwords).

#include <QString>

namespace crypto {

// Argon2id (crypto_pwhash_str, interactive limits). An empty password is refused:
// throws std::invalid_argument.
QString hashPassword(const QString& password);
// True when the text matches the stored hash; false for anything that is not a hash.
bool verifyPassword(const QString& password, const QString& storedHash);

// The per-user secret key file: $XDG_CONFIG_HOME/velmora/secret.key, or ~/.config/velmora/secret.key.
// Made with mode 0600 by the first sealSecret; openSecret never makes one.
QString defaultKeyFile();

// Seals the text with the key of keyFile, making the key file when it is missing; the result is
// base64 text (nonce followed by the box). Throws std::runtime_error, saying why, when the key
// file cannot be made, is damaged (not exactly one key long), or when group or others may read or
// write it (mode wider than 0600).
QString sealSecret(const QString& plain, const QString& keyFile = defaultKeyFile());
// False when the text was not sealed with that key (tampered, another key, junk). Throws
// std::runtime_error, saying why, when the key file is missing while the text is a sealed box
// (nothing sealed before can be opened then), or as sealSecret on a bad key file.
bool openSecret(const QString& sealed, QString& plain, const QString& keyFile = defaultKeyFile());
// True when the text has the form of a sealed box (base64 of a nonce and a box), whichever key
// sealed it: what tells a sealed value from a clear text stored before sealing.
bool looksSealed(const QString& text);

}  // namespace crypto
