#pragma once
// Mailing a report to its clients through the shared per-client run: the report is built once and
// split by its client column; each client with an address gets its own rows as one file, the file
// goes when the mail went and stays when the server refused it. A report without rows mails nothing.

#include <QString>
#include <QStringList>
#include <functional>

#include "common/output/report_output.h"

namespace positions {

struct ClientMailRun {
    QString clientField;                                  // the report column holding the client code
    std::function<QString(const QString& client)> file;   // path of the client's file
    std::function<QString(const QString& client)> subject;
    bool pdf = false;                                     // PDF; else paginated text
};

struct ClientMailResult {
    QStringList mailed;    // clients whose mail went, in report order
    QStringList failures;  // "client: reason" of every refused mail (its file kept)
};

ClientMailResult mailPerClient(const common::PreparedReport& report, const ClientMailRun& run);

// The closing message of a run: the success text, or the refused mails with their files kept.
QString mailRunMessage(const ClientMailResult& result, const QString& success);

}  // namespace positions
