/*
 * Splits one prepared report into a part per client and hands the parts to the shared mail run
 * with two callbacks, one writing a client's file and one sending it. The send callback collects
 * the clients that were mailed, and the run's own result supplies the failures.
 */
#include "reports/positions/client_mail.h"

#include "common/output/client_runs.h"
#include "common/output/mail_output.h"

namespace positions {

ClientMailResult mailPerClient(const common::PreparedReport& report, const ClientMailRun& run) {
    QList<common::ClientPart> parts = common::splitByClient(report.data, run.clientField);
    // Rows without a client code have nobody to go to. They are dropped before the addresses are
    // looked up, so no file is written for them.
    parts.removeIf([](const common::ClientPart& p) { return p.client.isEmpty(); });
    QStringList clients;
    for (const common::ClientPart& p : parts) clients << p.client;
    const common::FileKind kind = run.pdf ? common::FileKind::Pdf : common::FileKind::Text;
    ClientMailResult result;
    const common::MailRun mail;
    const common::MailRunResult sent = common::runClientMail(
        parts, common::clientAddresses(clients),
        [&](const common::ClientPart& p) { return common::writeReportFile(report.def, p.rows, kind, run.file(p.client)); },
        [&](const common::ClientPart& p, const QString& address, const QString& file, QString* error) {
            // A refused mail returns before the client is noted, so mailed holds only clients
            // whose send succeeded. The reason travels through error to the run.
            if (!mail.sendFile(address, file, run.subject(p.client), error)) return false;
            result.mailed << p.client;
            return true;
        },
        nullptr);
    for (const common::MailFailure& f : sent.failed) result.failures << QStringLiteral("%1: %2").arg(f.client, f.reason);
    return result;
}

QString mailRunMessage(const ClientMailResult& result, const QString& success) {
    // A run that mailed nobody also has no failures and gets the success text, so a caller that
    // cares must test mailed itself.
    if (result.failures.isEmpty()) return success;
    return QStringLiteral("These mails were not sent (their files are kept):\n") + result.failures.join(QLatin1Char('\n'));
}

}  // namespace positions
