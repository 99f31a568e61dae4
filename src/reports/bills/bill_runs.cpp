/*
 * Writes a prepared bill to report files: one file for the whole bill, a file per client to be
 * mailed, or a PDF per client and day. The runs first pass the bill through withTextPages, then
 * write from that copy without querying the bill lines again. The mail and folder runs split its
 * rows by PAR_CODE and give the parts to a shared client runner, which calls back the lambdas that
 * write and send a part.
 */
#include "reports/bills/bill_runs.h"

#include <QDir>
#include <QFile>

#include "common/output/mail_output.h"
#include "common/session.h"
#include "platform/files/text_files.h"

namespace bills {

common::PreparedReport withTextPages(common::PreparedReport p) {
    p.def.linesPerPage = 60;
    p.def.charsPerInch = 15;
    return p;
}

bool dosPrintAppliesPrintTags() { return common::session().CompanyName.startsWith(QLatin1String("JORVIN")); }

void removeWindowFile(const QString& windowName) {
    const QString path =
        QDir(files::programFolder()).filePath(common::session().BRANCHNAME + windowName + QStringLiteral(".TXT"));
    if (!QFile::exists(path)) return;
    // Deleting a read-only file fails on Windows, so owner write access is added to the flags the
    // file already has before it is removed.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
}

QString exportBill(const common::PreparedReport& bill, common::FileKind kind, const QString& baseName) {
    const common::PreparedReport p = withTextPages(bill);
    return common::writeReportFile(p.def, p.data, kind, common::programFilePath(baseName, kind));
}

common::MailRunResult mailBills(const common::PreparedReport& bill, const BillMail& mail, common::RunProgress* progress) {
    const common::PreparedReport p = withTextPages(bill);
    const QList<common::ClientPart> parts = common::splitByClient(p.data, QStringLiteral("PAR_CODE"));
    QStringList clients;
    for (const common::ClientPart& part : parts) clients << part.client;
    const QHash<QString, QString> addresses = common::clientAddresses(clients);
    auto write = [&](const common::ClientPart& part) {
        return common::writeReportFile(p.def, part.rows, mail.kind, common::programFilePath(mail.filePrefix + part.client, mail.kind));
    };
    const common::MailRun run;
    auto send = [&](const common::ClientPart& part, const QString& address, const QString& file, QString* error) {
        const QString subject = mail.subject(part.client);
        // An unset body function tests false, which selects sendFile without a body; a set one
        // gives the client's body text and sends the file along with it.
        if (mail.body) return run.send(address, subject, mail.body(part.client), {file}, error);
        return run.sendFile(address, file, subject, error);
    };
    return common::runClientMail(parts, addresses, write, send, progress);
}

QStringList exportBillsToDatedFolders(const common::PreparedReport& bill, const QString& exportRoot,
                                      bool clientwiseFolder, common::RunProgress* progress) {
    const common::PreparedReport p = withTextPages(bill);
    // Splitting by BDATE as well gives a client with bills on two days two parts, and so two PDFs.
    const QList<common::ClientPart> parts = common::splitByClient(p.data, QStringLiteral("PAR_CODE"), QStringLiteral("BDATE"));
    return common::runClientFiles(
        parts,
        [&](const common::ClientPart& part) {
            return common::writeReportFile(p.def, part.rows, common::FileKind::Pdf,
                                   common::datedFolderPath(exportRoot, part.client, part.date, clientwiseFolder));
        },
        progress);
}

}  // namespace bills
