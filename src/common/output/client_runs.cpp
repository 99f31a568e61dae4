/*
 * Splits a report's rows into one part per client, writes each part to its own file, and either
 * mails the files or leaves them in place. splitByClient groups the rows in memory, and
 * runClientMail and runClientFiles walk the parts in that order. The writer and the mailer are
 * passed in as functions, so neither loop knows the file format, the path or the way of mailing.
 * clientAddresses builds the kind of map runClientMail looks clients up in, and mailRunReport
 * turns the result into the closing text.
 */
#include "common/output/client_runs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "common/output/report_output.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace common {

namespace {
QString dayText(const QVariant& v) { return report::formatValue(v, QStringLiteral("dd-MM-yyyy")); }
}  // namespace

QList<ClientPart> splitByClient(const report::Data& data, const QString& clientField, const QString& dateField) {
    const int c = data.indexOf(clientField);
    const int d = dateField.isEmpty() ? -1 : data.indexOf(dateField);
    // Checked before the rows are read, so a wrong field name fails even for a report without
    // rows.
    if (c < 0 || (!dateField.isEmpty() && d < 0))
        throw report::ReportError("the report has no column " + (c < 0 ? clientField : dateField).toStdString());
    QList<ClientPart> parts;
    // Maps client and day to a position in the list of parts: rows of one client need not be
    // adjacent, and the list keeps the order of first appearance, which the hash does not.
    QHash<QString, int> at;
    for (const QVariantList& row : data.rows) {
        const QString client = row.value(c).toString();
        const QString date = d < 0 ? QString() : dayText(row.value(d));
        const QString key = client + QChar(0x1f) + date;
        auto it = at.find(key);
        if (it == at.end()) {
            // The size before the append is the index the new part is about to get.
            it = at.insert(key, static_cast<int>(parts.size()));
            // Each part carries the full column list, so it can be rendered with the same layout
            // as the whole report.
            parts.append(ClientPart{client, date, report::Data{data.fields, {}}});
        }
        parts[*it].rows.rows.append(row);
    }
    if (d >= 0)
        std::stable_sort(parts.begin(), parts.end(), [](const ClientPart& a, const ClientPart& b) {
            // Compared as dates, since the text would sort 02-01-2024 before 31-12-2023. The sort
            // must stay stable to keep clients of one day in order of first appearance.
            return QDate::fromString(a.date, QStringLiteral("dd-MM-yyyy")) <
                   QDate::fromString(b.date, QStringLiteral("dd-MM-yyyy"));
        });
    return parts;
}

QString programFilePath(const QString& baseName, FileKind kind) {
    const QString ext = kind == FileKind::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt");
    const QString base = baseName.isEmpty() ? QStringLiteral("report") : CheckedFileName(baseName);
    return QDir(files::programFolder()).filePath(base + ext);
}

QString datedFolderPath(const QString& root, const QString& client, const QString& dateText, bool clientwiseFolder) {
    const QDate date = QDate::fromString(dateText, QStringLiteral("dd-MM-yyyy"));
    if (!date.isValid()) throw std::invalid_argument("not a date: " + dateText.toStdString());
    const QString code = CheckedFileName(client);
    const QString day = date.toString(QStringLiteral("ddMMyyyy"));
    // With root R, client C1 and 05-04-2024 this gives R/05042024/05042024_C1.PDF, or
    // R/05042024/C1/05042024_C1.PDF with a folder per client.
    QString folder = QDir(root).filePath(day);
    if (clientwiseFolder) folder = QDir(folder).filePath(code);
    return QDir(folder).filePath(day + QLatin1Char('_') + code + QStringLiteral(".PDF"));
}

QString writeReportFile(const report::Definition& def, const report::Data& rows, FileKind kind, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there, so many files can go to one folder.
    if (!QDir().mkpath(folder)) throw files::FileError("cannot create the folder " + folder.toStdString());
    if (kind == FileKind::Pdf)
        report::renderPdf(def, rows, path);
    else
        report::renderTextFile(def, rows, path);
    return path;
}

QHash<QString, QString> clientAddresses(const QStringList& clients) {
    QHash<QString, QString> out;
    if (clients.isEmpty()) return out;
    // All codes travel as one bound string, joined by character 31 and split again by the server,
    // so one parameter serves any number of clients. The join below must use the same character.
    const QString sql = QStringLiteral("SELECT PAR_CODE, EMAILNO FROM %1.PARTYMST WHERE PAR_CODE = ANY(string_to_array(?, chr(31))) "
                                       "AND NULLIF(btrim(EMAILNO), '') IS NOT NULL")
                            .arg(session().user);
    const report::Data d = report::query(session().Con1, sql, {clients.join(QChar(0x1f))});
    for (const QVariantList& r : d.rows) out.insert(r.value(0).toString(), r.value(1).toString().trimmed());
    return out;
}

MailRunResult runClientMail(const QList<ClientPart>& parts, const QHash<QString, QString>& addresses,
                            const ClientFileWriter& write, const ClientMailer& send, RunProgress* progress) {
    MailRunResult result;
    result.clients = static_cast<int>(parts.size());
    for (int i = 0; i < parts.size(); ++i) {
        const ClientPart& part = parts[i];
        if (progress && !progress->next(part.client, i, static_cast<int>(parts.size()))) {
            result.cancelled = true;
            break;
        }
        // A client missing from the map yields an empty string, which is how clientAddresses
        // leaves out those without an address. The test comes before the write, so no file is made
        // for them.
        const QString address = addresses.value(part.client);
        if (address.isEmpty()) {
            ++result.withoutAddress;
            continue;
        }
        const QString file = write(part);
        QString error;
        if (send(part, address, file, &error)) {
            ++result.sent;
            QFile::remove(file);
        } else {
            // The file's path is recorded with the failure, as the file is left on disk.
            result.failed.append(MailFailure{part.client, address, error, file});
        }
    }
    return result;
}

QString mailRunReport(const MailRunResult& result, const QString& successMessage) {
    if (result.sent == 0 && result.failed.isEmpty())
        return result.cancelled ? QStringLiteral("The run was cancelled before any mail was sent.")
                                : QStringLiteral("No client of the report has an e-mail address: nothing was mailed.");
    QStringList lines;
    // Clients passed over for want of an address do not count against success. With three sent and
    // one failed, the text starts "3 mail(s) sent." and lists the failure.
    if (result.failed.isEmpty() && !result.cancelled) return successMessage;
    lines << QStringLiteral("%1 mail(s) sent.").arg(result.sent);
    if (result.cancelled) lines << QStringLiteral("The run was cancelled; the clients after it were not mailed.");
    if (!result.failed.isEmpty()) {
        lines << QStringLiteral("Not sent (the files stay in the program folder):");
        for (const MailFailure& f : result.failed)
            lines << QStringLiteral("%1  %2  %3").arg(f.client, f.address, f.reason);
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList runClientFiles(const QList<ClientPart>& parts, const ClientFileWriter& write, RunProgress* progress) {
    // Lives until the function returns, so it spans every write, also when Cancel or an exception
    // ends the loop early.
    const files::DeferredFlush flushAtEnd;
    QStringList written;
    for (int i = 0; i < parts.size(); ++i) {
        // Cancel keeps the files already written; the caller can tell from a list shorter than the
        // parts.
        if (progress && !progress->next(parts[i].client, i, static_cast<int>(parts.size()))) break;
        written << write(parts[i]);
    }
    return written;
}

}  // namespace common
