#include "mail/document_mailing.h"

#include <QDir>
#include <QFileInfo>

#include "common/output/mail_output.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "mail/mail_tables.h"
#include "platform/crypto/certificates.h"
#include "platform/db/db.h"

namespace mailing {

QString keyTextOf(const QString& digitalIdItem) { return digitalIdItem.section(QLatin1Char('|'), 0, 0); }

namespace {

QString stemOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? path.left(dot) : path;
}

const QString kNotDefined = QStringLiteral("EMAIL ADD. NOT DEFINED");

}  // namespace

QString signaturePathOf(const QString& document) { return stemOf(document) + QStringLiteral("_SIGN.p7s"); }
QString encryptedPathOf(const QString& document) { return stemOf(document) + QStringLiteral("_SIGNATURE.HTML"); }

QString decryptedPathOf(const QString& encrypted) {
    const QFileInfo info(encrypted);
    const QString name = info.fileName().replace(QStringLiteral("_SIGNATURE"), QStringLiteral("1"));
    const qsizetype slash = encrypted.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : encrypted.left(slash + 1) + name;
}

QString firstAddress(const QString& emailNo) { return emailNo.section(QLatin1Char(';'), 0, 0).trimmed(); }

QString mailSubject(const QString& fileType, const QString& dateText, const QString& code) {
    return fileType + QStringLiteral(" (FO) FOR ") + dateText + QLatin1Char('-') + code;
}

QString configuredMailBody() {
    const auto& s = common::session();
    db::Query q(s.Con1, QStringLiteral("SELECT coalesce(REPORTFOOTER, 'Your Contract Note') FROM %1 WHERE REPORTTYPE = 'Email Body' LIMIT 1")
                            .arg(s.table("REPORTMSG")));
    return q.next() ? q.text(0) : QStringLiteral("Your Contract Note ");
}

HelpDesk helpDeskTexts() {
    const auto& s = common::session();
    db::Query q(s.Con1, companyRowSql(QStringLiteral("DIGITAL_WEBADDRESS, HELPDESK_PHONE, HELPDESK_EMAIL")));
    HelpDesk h;
    if (q.next()) h = {q.text(0), q.text(1), q.text(2)};
    return h;
}

QString fixedMailBody(const QString& companyName, bool outlookExpress, const QString& fileType, const HelpDesk& t) {
    auto spaces = [](int n) { return QString(n, QLatin1Char(' ')); };
    const QString helpDesk = QStringLiteral("Kindly feel free to call for any assistance at ") + t.phone +
                             QStringLiteral(" or email at our help desk at ") + t.email + QLatin1Char('.');
    const QString notesWeb =
        QStringLiteral("All your contract notes are available at ") + t.webAddress + QStringLiteral(" in Digital Contract Notes TAB. ");
    const QString signedNotes =
        QStringLiteral("Kindly find the attachment signed notes for the transaction on your behalf as per order placed by you. ");
    const bool orle = companyName.startsWith(QLatin1String("ORLE"));
    const bool veska = companyName.startsWith(QLatin1String("VESKA"));
    if (outlookExpress && (orle || veska)) {
        const QString salutation = QStringLiteral(" Respected Sir/Madam,") + spaces(155);
        if (fileType == QLatin1String("CONTRACT_NOTE")) return salutation + QLatin1Char(' ') + signedNotes + notesWeb + helpDesk;
        return salutation + spaces(46) + spaces(69) +
               QStringLiteral("Kindly find the attachment margin file for the transaction on your behalf as per order placed by you. ") +
               QStringLiteral("All your Margin File are available at ") + t.webAddress + QStringLiteral(" in Margin File Tab. ") + helpDesk;
    }
    if (!outlookExpress && veska)
        return QStringLiteral("Respected Sir/Madam,") + spaces(79) + spaces(99) + spaces(28) + signedNotes + notesWeb + helpDesk;
    return {};
}

namespace {

// The store is opened anew for each document, as the operator may change it meanwhile.
struct Found {
    std::optional<crypto::CertificateStore> store;
    const crypto::Certificate* certificate = nullptr;
    QString error;
};

Found findCertificate(const QString& keyText) {
    Found f;
    f.store = crypto::CertificateStore::open(&f.error);
    if (!f.store) return f;
    f.certificate = f.store->find(keyText);
    if (!f.certificate) f.error = f.store->errorText();
    return f;
}

}  // namespace

namespace {

// The companion file that the operation makes with the certificate of the key text.
Companion withCertificate(const QString& keyText, const QString& target,
                          const std::function<crypto::CryptResult(const crypto::Certificate&)>& make) {
    const Found f = findCertificate(keyText);
    if (!f.certificate) return {{}, f.error};
    const crypto::CryptResult made = make(*f.certificate);
    if (!made.ok) return {{}, made.error};
    return {target, {}};
}

}  // namespace

Companion Get_Certfile(const QString& document, const QString& keyText) {
    const QString signature = signaturePathOf(document);
    return withCertificate(keyText, signature, [&](const crypto::Certificate& c) {
        const crypto::CryptResult made = crypto::signDetached(c, document, signature);
        return made.ok ? crypto::verifyDetached(c, document, signature) : made;
    });
}

Companion Get_Encfile(const QString& document, const QString& keyText) {
    const QString target = encryptedPathOf(document);
    return withCertificate(keyText, target, [&](const crypto::Certificate& c) { return crypto::encryptFile(c, document, target); });
}

Companion Get_DecFile(const QString& encrypted, const QString& keyText) {
    const QString target = decryptedPathOf(encrypted);
    return withCertificate(keyText, target, [&](const crypto::Certificate& c) { return crypto::decryptFile(c, encrypted, target); });
}

QString MailingResult::closingMessage() const {
    QString text = QStringLiteral("No Of Files Send: %1\nNo. Of Files Rejected: %2").arg(sent).arg(rejected);
    if (!failures.isEmpty()) text += QStringLiteral("\n\nNot mailed:\n") + failures.join(QLatin1Char('\n'));
    return text;
}

MailingResult mailDocuments(const MailingInput& input, const QList<ListedFile>& rows, const MailingHooks& hooks) {
    const auto& s = common::session();
    const CollectionInput& in = input.collection;
    const QString keyText = keyTextOf(in.digitalId);
    const Found found = findCertificate(keyText);
    if (!found.certificate) throw common::Refusal(QString(), found.error, ui::Icon::Warning);
    {
        db::Query q(s.Con1, companyRowSql(QStringLiteral("coalesce(CERTMAILID, 'x')")));
        if (q.next() && q.text(0) != found.certificate->email() && hooks.warning)
            hooks.warning(QStringLiteral(" Certificate Mail Id And System Mail Id's Are Not Same "));
    }
    try {
        common::MailSettings();
    } catch (const std::exception& e) {
        throw common::Refusal(QStringLiteral("Validate"), QString::fromUtf8(e.what()), ui::Icon::Warning);
    }
    const common::MailRun run;
    const QString fixed = fixedMailBody(s.CompanyName, input.outlookExpress, in.fileType, helpDeskTexts());
    const QString body = fixed.isEmpty() ? input.configuredBody : fixed;
    const QDate docDate = common::dateOf(in.dateText);

    MailingResult result;
    if (hooks.started) hooks.started(static_cast<int>(rows.size()) + 1);
    int done = 0;
    for (const ListedFile& row : rows) {
        if (hooks.advanced) hooks.advanced(++done);
        if (!row.mark.isEmpty()) continue;
        const QString document = row.uploadPath;
        const Companion signature = Get_Certfile(document, keyText);
        const Companion encrypted = Get_Encfile(document, keyText);

        db::Query q(s.Con1, QStringLiteral("SELECT EMAILNO FROM %1 WHERE PAR_CODE = ? LIMIT 1").arg(s.table("PARTYMST")), {row.code});
        if (!q.next()) continue;
        const QString address = firstAddress(q.text(0));
        QString status;
        if (address.isEmpty()) {
            status = kNotDefined;
            ++result.rejected;
        } else if (signature.path.isEmpty()) {
            // Nothing unsigned goes out.
            status = (QStringLiteral("FAILED: not signed: ") + signature.error.simplified()).left(100);
            result.failures << row.code + QStringLiteral(": not signed: ") + signature.error.simplified();
        } else if (address.contains(QLatin1Char('\r')) || address.contains(QLatin1Char('\n'))) {
            // A line break would let the address add headers of its own.
            status = QStringLiteral("FAILED: the address holds a line break");
            result.failures << row.code + QStringLiteral(": the address holds a line break");
        } else {
            if (hooks.mailing) hooks.mailing(row.code);
            QString error;
            if (run.send(address, mailSubject(in.fileType, in.dateText, row.code), body, {document, signature.path}, &error)) {
                status = QStringLiteral("SEND");
                ++result.sent;
            } else {
                status = (QStringLiteral("FAILED: ") + error.simplified()).left(100);
                result.failures << row.code + QStringLiteral(": ") + error.simplified();
            }
        }
        db::execute(s.Con1,
                    QStringLiteral("INSERT INTO %1 (CODE, EMAILNO, SENDID, SENDDATE, FILENAME, CERTFILE, SIGN_ID, DOC_TYPE, "
                                   "SIGN_FILE, STATUS, SEGMENT, DOC_DATE) VALUES (?, ?, ?, localtimestamp(0), ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(s.table("DIGITAL_LOGFILE")),
                    {row.code, db::bindValue(address), db::bindValue(s.LoginTypedId), db::bindValue(document),
                     db::bindValue(signature.path), db::bindValue(in.digitalId), in.fileType, db::bindValue(encrypted.path), status,
                     in.segment, docDate});
    }
    return result;
}

}  // namespace mailing
