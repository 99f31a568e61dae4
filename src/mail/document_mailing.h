#pragma once
// "Proceed" of the digital mail window without the window: each listed document is signed (a
// detached signature, verified at once), encrypted for the Digital Id's certificate, mailed with
// its signature to the client's first address, and logged in DIGITAL_LOGFILE.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "mail/document_collection.h"

namespace crypto {
class Certificate;
}

namespace mailing {

// The Digital Id item's key text: the part before the first "|".
QString keyTextOf(const QString& digitalIdItem);

// The companion files: <stem>_SIGN.p7s, <stem>_SIGNATURE.HTML, and the decrypted copy, whose file
// name (not its folders) has "_SIGNATURE" replaced by "1".
QString signaturePathOf(const QString& document);
QString encryptedPathOf(const QString& document);
QString decryptedPathOf(const QString& encrypted);

// The first address of an EMAILNO: the text before its first ";"; empty when there is none.
QString firstAddress(const QString& emailNo);
// "<file type> (FO) FOR <date>-<code>".
QString mailSubject(const QString& fileType, const QString& dateText, const QString& code);

// REPORTFOOTER of the first REPORTMSG row of type 'Email Body' ('Your Contract Note' when null),
// or "Your Contract Note " when there is none.
QString configuredMailBody();

// The installation's texts of the fixed bodies (PARA).
struct HelpDesk {
    QString webAddress, phone, email;
};
HelpDesk helpDeskTexts();
// The fixed body of an installation known by its company name, on the chosen path; empty when the
// configured body applies. The document type only picks the body: it is never changed.
QString fixedMailBody(const QString& companyName, bool outlookExpress, const QString& fileType, const HelpDesk& texts);

// A companion file made, or why not.
struct Companion {
    QString path;   // empty when it could not be made
    QString error;
};
// The signature of the document with the certificate of the key text, verified at once.
Companion Get_Certfile(const QString& document, const QString& keyText);
// The copy encrypted for that certificate.
Companion Get_Encfile(const QString& document, const QString& keyText);
// The encrypted copy decrypted with that certificate's private key.
Companion Get_DecFile(const QString& encrypted, const QString& keyText);

struct MailingInput {
    CollectionInput collection;  // Digital Id item, file type, date, segment
    bool outlookExpress = false;  // Check1
    QString configuredBody;
};

struct MailingResult {
    int sent = 0;      // mails the server took
    int rejected = 0;  // clients without an address
    QStringList failures;  // "<code>: <reason>" of each document not mailed for another reason
    QString closingMessage() const;
};

struct MailingHooks {
    std::function<void(int total)> started;
    std::function<void(int done)> advanced;
    std::function<void(const QString& code)> mailing;  // the client whose mail is being sent
    std::function<void(const QString& text)> warning;  // shown and the run goes on
};

// Runs Proceed over the rows of the last Get Data (checkProceedInput has passed). Refused
// (common::Refusal) before anything is signed when the Digital Id is not in the store or the mail
// settings cannot be read. Each log row is committed on its own; db::DbError ends the run with the
// rows logged before it kept.
MailingResult mailDocuments(const MailingInput& input, const QList<ListedFile>& rows, const MailingHooks& hooks = {});

}  // namespace mailing
