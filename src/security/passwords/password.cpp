/*
 * Both functions settle empty text before calling the crypto layer, so an empty password is never
 * hashed and an empty stored form never checked.
 */
#include "security/passwords/password.h"

#include "platform/crypto/crypto.h"

namespace security {

QString EncodePassword(const QString& password) {
    if (password.isEmpty()) return QString();
    return crypto::hashPassword(password);
}

bool VerifyPassword(const QString& typed, const QString& stored) {
    if (typed.isEmpty() || stored.isEmpty()) return false;
    return crypto::verifyPassword(typed, stored);
}

}  // namespace security
