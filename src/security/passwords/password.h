#pragma once
// Stored form of the users' passwords (USERFILE.PASSWRD1): an Argon2id hash with its own salt.
// Nothing turns a stored form back into a password; a typed password is verified against it.

#include <QString>

namespace security {

// The stored form of a password. The empty text gives the empty text (stored as NULL, which
// matches no login).
QString EncodePassword(const QString& password);

// True when the typed password is the one whose stored form is given. An empty password or an
// empty stored form never matches.
bool VerifyPassword(const QString& typed, const QString& stored);

}  // namespace security
