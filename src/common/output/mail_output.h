#pragma once
// Mailing one exported file to one client: the bill, position, portfolio and ledger windows loop
// over their clients and keep the file of every client whose mail did not go.

#include <QString>
#include <QStringList>

#include "platform/mail/mail.h"

namespace common {

// The company's mail server settings: server, login and sender address from PARA, the password
// kept there sealed (crypto) and opened here. Throws std::runtime_error when the password is
// not in its sealed form.
mail::Settings MailSettings();

// A run of mails sent with one read of the settings: a run over many clients reads PARA once.
// When the settings cannot be read, every mail of the run fails with that reason.
class MailRun {
public:
    MailRun();
    bool sendFile(const QString& address, const QString& attachment, const QString& subject, QString* error = nullptr) const;
    bool send(const QString& address, const QString& subject, const QString& body, const QStringList& attachments,
              QString* error = nullptr) const;

private:
    mail::Settings settings_;
    QString settingsError_;
};

// One file to one address with a subject and no body. True when the server took the mail;
// otherwise false with the reason in *error.
bool SendFileByOutlook(const QString& address, const QString& attachment, const QString& subject,
                       QString* error = nullptr);

// One mail with a body and up to three attachments (empty paths skipped, the first given being
// attachment 0). True when the server took it; otherwise false with the reason in *error.
bool SendMapiMail(const QString& address, const QString& subject, const QString& body, const QString& attachment1,
                  const QString& attachment2 = {}, const QString& attachment3 = {}, QString* error = nullptr);

}  // namespace common
