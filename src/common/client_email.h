#pragma once
// A client's e-mail field (EMAILNO: one address, or several separated by ";") checked where it is
// saved, as the mail layer checks it before it speaks to a server.

#include <QString>
#include <QVariant>

namespace common {

// Refuses (common::Refusal, title "Validate") a client whose e-mail field holds an address that
// may not reach a mail server; the message names the client, the field and the address.
void checkClientEmail(const QString& code, const QVariant& email);

}  // namespace common
