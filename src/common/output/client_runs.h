#pragma once
// Per-client runs of a report: the rows of one statement split per client (and day) in memory,
// one file per client written from its own rows, mailed or put into dated folders, with progress
// and Cancel between clients, and the closing report of a mail run. A client without rows gets
// no file and no mail.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/report/report.h"

namespace common {

// One client's rows (of one day when split by date).
struct ClientPart {
    QString client;
    QString date;  // dd-mm-yyyy; empty when not split by date
    report::Data rows;
};

// The rows per client, in the order the clients first appear; with a date field, per client and
// day, ordered by day and then by first appearance. Throws report::ReportError on a missing field.
QList<ClientPart> splitByClient(const report::Data& data, const QString& clientField, const QString& dateField = {});

enum class FileKind { Text, Pdf };

// The file of a base name in the program folder: <base>.txt or <base>.pdf ("report" when empty).
QString programFilePath(const QString& baseName, FileKind kind);
// <root>/<ddmmyyyy>[/<client>]/<ddmmyyyy>_<client>.PDF for a date dd-mm-yyyy. Throws
// std::invalid_argument on a date that is none or a client code that is no file name.
QString datedFolderPath(const QString& root, const QString& client, const QString& dateText, bool clientwiseFolder);
// Writes the rows with the layout: paginated text (the layout's lines per page and pitch) or PDF.
// Creates the file's folder when missing. Returns the path.
QString writeReportFile(const report::Definition& def, const report::Data& rows, FileKind kind, const QString& path);

// The e-mail addresses of the clients that have one, read in one statement.
QHash<QString, QString> clientAddresses(const QStringList& clients);

// Told before each client; false stops the run there (Cancel).
class RunProgress {
public:
    virtual ~RunProgress() = default;
    virtual bool next(const QString& client, int done, int total) = 0;
};

struct MailFailure {
    QString client;
    QString address;
    QString reason;
    QString file;  // kept
};

struct MailRunResult {
    int clients = 0;       // clients with rows
    int sent = 0;
    int withoutAddress = 0;
    QList<MailFailure> failed;
    bool cancelled = false;
};

using ClientFileWriter = std::function<QString(const ClientPart&)>;  // returns the file written
using ClientMailer = std::function<bool(const ClientPart&, const QString& address, const QString& file, QString* error)>;

// For each client part with an address: write its file, mail it, delete it when sent and keep it
// when not. A client without an address is passed over.
MailRunResult runClientMail(const QList<ClientPart>& parts, const QHash<QString, QString>& addresses,
                            const ClientFileWriter& write, const ClientMailer& send, RunProgress* progress);

// The closing text of a mail run: the success message only when every mail went; otherwise what
// was not sent (client, address, reason) and that the files stayed; a run that had nobody to mail
// says so.
QString mailRunReport(const MailRunResult& result, const QString& successMessage);

// Writes every part's file; returns the paths written (fewer when cancelled).
QStringList runClientFiles(const QList<ClientPart>& parts, const ClientFileWriter& write, RunProgress* progress);

}  // namespace common
