#include "reports/positions/client_mail.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include "common/output/mail_output.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace positions {

QStringList reportClients(const report::Data& data, const QString& clientField) {
    const int at = data.indexOf(clientField);
    QStringList out;
    if (at < 0) return out;
    QSet<QString> seen;
    for (const QVariantList& row : data.rows) {
        const QString code = row.value(at).toString();
        if (code.isEmpty() || seen.contains(code)) continue;
        seen.insert(code);
        out << code;
    }
    return out;
}

report::Data clientRows(const report::Data& data, const QString& clientField, const QString& client) {
    report::Data out;
    out.fields = data.fields;
    const int at = data.indexOf(clientField);
    for (const QVariantList& row : data.rows)
        if (at >= 0 && row.value(at).toString() == client) out.rows << row;
    return out;
}

namespace {
// The mail addresses of the clients, one read.
QHash<QString, QString> addressesOf(const QStringList& clients) {
    QHash<QString, QString> out;
    if (clients.isEmpty()) return out;
    QVariantList codes;
    for (const QString& c : clients) codes << c;
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT PAR_CODE, EMAILNO FROM %1 WHERE PAR_CODE IN (%2) AND EMAILNO IS NOT NULL")
                    .arg(common::session().table(QStringLiteral("PARTYMST")),
                         QStringList(clients.size(), QStringLiteral("?")).join(QLatin1String(", "))),
                codes);
    while (q.next())
        if (!q.text(1).trimmed().isEmpty()) out.insert(q.text(0), q.text(1).trimmed());
    return out;
}
}  // namespace

ClientMailResult mailPerClient(const common::PreparedReport& report, const ClientMailRun& run) {
    ClientMailResult result;
    const QStringList clients = reportClients(report.data, run.clientField);
    const QHash<QString, QString> addresses = addressesOf(clients);
    for (const QString& client : clients) {
        const auto address = addresses.constFind(client);
        if (address == addresses.constEnd()) continue;
        const QString path = run.file(client);
        const report::Data rows = clientRows(report.data, run.clientField, client);
        if (run.pdf) report::renderPdf(report.def, rows, path);
        else report::renderTextFile(report.def, rows, path);
        QString error;
        if (common::SendFileByOutlook(*address, path, run.subject(client), &error)) {
            QFile::remove(path);
            result.mailed << client;
        } else {
            result.failures << QStringLiteral("%1: %2").arg(client, error);
        }
    }
    return result;
}

QString mailRunMessage(const ClientMailResult& result, const QString& success) {
    if (result.failures.isEmpty()) return success;
    return QStringLiteral("These mails were not sent (their files are kept):\n") + result.failures.join(QLatin1Char('\n'));
}

}  // namespace positions
