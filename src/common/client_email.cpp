/*
 * Passes the field to the mail layer and turns a reported problem into a Refusal; an empty problem
 * text means the field is accepted and nothing happens.
 */
#include "common/client_email.h"

#include "common/refusal.h"
#include "platform/mail/mail.h"

namespace common {

void checkClientEmail(const QString& code, const QVariant& email) {
    const QString problem = mail::addressFieldProblem(email.toString());
    if (!problem.isEmpty())
        throw Refusal(QStringLiteral("Validate"),
                      QStringLiteral("E-Mail (EMAILNO) of client %1 is refused: %2. Correct the E-Mail in the Client Master first.").arg(code, problem),
                      ui::Icon::Warning);
}

}  // namespace common
