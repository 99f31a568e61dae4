#pragma once
// The financial ledger report of the "Financial Ledger" window without the window: the report
// types, the ledger statement in print order, the report file of Dos Print, and the per-client
// export and mail runs over one statement split per client.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/output/client_runs.h"
#include "common/output/report_output.h"

namespace ledgers {

// One entry of the "Report Type" list: its caption and the type code of the ledger statement.
struct ReportType {
    const char* caption;
    const char* code;
};
// The 26 report types in the list's order.
const QList<ReportType>& reportTypes();
// The code of a caption; empty when nothing (or no known caption) is chosen.
QString reportTypeCode(const QString& caption);
// A list's captions in order, and the code of a caption of a list (exact, case-sensitive; empty
// when none matches).
QStringList captionsOf(const QList<ReportType>& list);
QString codeOf(const QList<ReportType>& list, const QString& caption);

// The main groups' descriptions (GROUPMAST rows without a sub-group), as the server returns them.
QStringList mainGroups();
// The sub-groups of the group of that description; none when no group has it.
QStringList subGroups(const QString& group);
// The default export folder: FOLDERS of the company row; empty when not set.
QString defaultExportPath();

// What the window's boxes hold.
struct LedgerSelection {
    QDate from, to;
    QString client;        // Text1
    QString branch;        // Text6
    QString subBranch;     // Text7
    QString groupClient;   // Text5
    QString group;         // Combo3 (a group's description)
    QString subGroup;      // Combo4
    QString reportType;    // Combo2's caption
    bool activeOnly = true;
    bool pageBreak = true;
    bool showMargin = true;
    bool ignoreOpening = false;
    QString settlement;             // limits the entries; empty: every settlement
    QString typeCode;               // the type code itself, when the caller has it (else from reportType)
    bool includeOptionMtm = false;  // the OPTMTM bills printed too
};

// "From dd-mm-yyyy To dd-mm-yyyy".
QString periodText(const LedgerSelection& s);

// The ledger statement of the selection (the session's multi-client list applies too), ordered
// by account, opening row first, then date, with the period as a field of every row; over the
// finled layout or its site file, Page Break as selected.
common::ReportRequest ledgerRequest(const LedgerSelection& s);

// The report as Dos Print writes it: report.txt in the program folder, 60 lines a page at 12
// characters an inch, the rows written as they are read. Returns the path.
QString writeLedgerText(const LedgerSelection& s);

// "FinLgr_<code>_<ddMMyyyy>.txt" (or ".pdf") of the To date. Throws std::invalid_argument when
// the code is no file name.
QString ledgerFileName(const QString& client, const QDate& to, common::FileKind kind);

// A log line's fields joined by commas; a field holding a comma, a quote or a line break is
// quoted, its quotes doubled.
QString csvLine(const QStringList& fields);

// The time texts of the run log ("31 Mar 2021 14:05:09") and the mail log ("31-Mar-2021 02:05:09 PM").
QString runLogTime(const QDateTime& t);
QString mailLogTime(const QDateTime& t);

struct ExportOptions {
    QString exportPath;
    bool clientFolders = true;
    bool pdf = false;
};

// What a per-client run did: the files written, the clients passed over because their code is no
// file name, and whether Cancel stopped it.
struct ExportResult {
    QStringList written;
    QStringList unnamed;
    bool cancelled = false;
};

// One file per client of the prepared ledger in the export path (or its "<code>" folder), and the
// run log "FinLgr_<ddMMyyyy>.csv" there, a line per file. The clock gives the log's times.
ExportResult exportLedgers(const common::PreparedReport& ledger, const QDate& to, const ExportOptions& options,
                           common::RunProgress* progress, const std::function<QDateTime()>& clock = [] { return QDateTime::currentDateTime(); });

struct MailResult {
    common::MailRunResult run;
    QStringList unnamed;
};

// Mails each client of the prepared ledger with an address its file (paginated text, named as the
// export's, in the program folder: deleted once sent, kept when not), subject "Financial Ledger
// of F&O - <address>"; emaillog.csv of the program folder gets a line per mail the server took.
MailResult mailLedgers(const common::PreparedReport& ledger, const QDate& to, common::RunProgress* progress,
                       const std::function<QDateTime()>& clock = [] { return QDateTime::currentDateTime(); });

// The closing message of a mail run: "Mail Sended Successfully" only when every mail went.
QString mailReport(const MailResult& r);
// The closing message of an export run: "Files Successfully Exported" only when every client got its file.
QString exportReport(const ExportResult& r);

}  // namespace ledgers
