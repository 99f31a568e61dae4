/*
 * Builds the ledger statement from a selection and delivers it as one text file, as a file per
 * client or as a mail per client. The selection passes through withSelection to a statement
 * builder, and requestOf wraps the resulting SQL with print order, layout and arguments. The
 * export and mail runs start later, from a report already prepared: they cut its rows by PARTY_CD
 * and hand callbacks to the shared client runs. Their results then go to exportReport and
 * mailReport for the closing message. Table names and the connection come from the common session.
 */
#include "reports/ledgers/financial_ledger.h"

#include <QDir>
#include <stdexcept>

#include "common/db_helpers.h"
#include "common/output/mail_output.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "reports/ledgers/finled.h"
#include "reports/queries/report_queries.h"

namespace ledgers {

namespace {

const QString kExported = QStringLiteral("File Exported Successfully");

// The paginated text of the ledger files: 60 lines a page at 12 characters an inch.
common::PreparedReport withLedgerPages(common::PreparedReport p) {
    // p is a copy, so the caller's report keeps its own page size; the two values replace whatever
    // its layout had set.
    p.def.linesPerPage = 60;
    p.def.charsPerInch = 12;
    return p;
}

// Takes the name from the first row, since the rows of a part belong to one client. A missing
// PAR_NAME column or a part without rows gives an empty name, not an error.
QString nameOf(const common::ClientPart& part) {
    const int at = part.rows.indexOf(QStringLiteral("PAR_NAME"));
    return at < 0 || part.rows.rows.isEmpty() ? QString() : part.rows.rows.first().value(at).toString();
}

}  // namespace

const QList<ReportType>& reportTypes() {
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference. The entries point at string literals and own nothing.
    static const QList<ReportType> types = {
        {"NFO Entries", "NFO"},
        {"BFO Entries", "BFO"},
        {"Exclude F&O Entries", "FOEXCL"},
        {"F&O Entries (All)", "FOALL"},
        {"Vouchers (All)", "VOUALL"},
        {"Bank Vouchers (All)", "BANKALL"},
        {"Bank Receipt Vouchers", "BANKREC"},
        {"Bank Payment Vouchers", "BANKPAY"},
        {"Future Entries", "FUTALL"},
        {"Option Entries", "OPTALL"},
        {"Combine Bills", "COMBILL"},
        {"Journal Vouchers", "JV"},
        {"Debit Entries", "DEBIT"},
        {"Credit Entries", "CREDIT"},
        {"Auction Entries", "AUCT"},
        {"Squaring Entries", "SQR"},
        {"Daily MTM Bills", "MTM"},
        {"Expiry Bills", "EXP"},
        {"Margin", "MGN"},
        {"STT Entries(NSE)", "STTNSE"},
        {"STT Entries(F&O)", "STTFO"},
        {"STT Entries(BSE)", "STTBSE"},
        {"Cash Segment", "CAPONLY"},
        {"Other Charges", "OTHCHRG"},
        {"Exclude BSE", "EXCL_BSE"},
        {"All Entries", "All"},
    };
    return types;
}

QString reportTypeCode(const QString& caption) { return codeOf(reportTypes(), caption); }

QStringList captionsOf(const QList<ReportType>& list) {
    QStringList out;
    for (const ReportType& t : list) out << QLatin1String(t.caption);
    return out;
}

// The first match wins. An empty caption matches no entry of reportTypes() and so yields an empty
// code, which withSelection passes on as it is.
QString codeOf(const QList<ReportType>& list, const QString& caption) {
    for (const ReportType& t : list)
        if (caption == QLatin1String(t.caption)) return QLatin1String(t.code);
    return {};
}

QStringList mainGroups() {
    const common::Session& s = common::session();
    db::Query q(s.Con1, QStringLiteral("SELECT GROUPDES FROM %1 WHERE SUBGROUP IS NULL").arg(s.table("GROUPMAST")));
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// The description is bound as a value, while the table name has to be put into the text; the
// single arg() fills both %1 places. IN, not an equals sign, lets several GROUPMAST rows share the
// description.
QStringList subGroups(const QString& group) {
    const common::Session& s = common::session();
    db::Query q(s.Con1,
                QStringLiteral("SELECT GROUPDES FROM %1 WHERE SUBGROUP IS NOT NULL AND GROUPCD IN "
                               "(SELECT GROUPCD FROM %1 WHERE GROUPDES = ?)")
                    .arg(s.table("GROUPMAST")),
                {group});
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

QString defaultExportPath() {
    const common::Session& s = common::session();
    return db::scalar(s.Con1, QStringLiteral("SELECT FOLDERS FROM %1 LIMIT 1").arg(s.table("PARA"))).toString();
}

QString periodText(const LedgerSelection& s) {
    return QStringLiteral("From ") + common::dateText(s.from) + QStringLiteral(" To ") + common::dateText(s.to);
}

namespace {

// A statement builder of the ledger called with the selection's filters.
template <class Builder>
auto withSelection(const LedgerSelection& s, Builder build) {
    // The order of these arguments is the parameter order of both statement builders, so it must
    // change together with them. A given typeCode wins over the caption in reportType.
    // ignoreOpening is turned round: true is passed as "N", false as "Y". Builders receive the
    // arguments as a pack, which lets each caller append its own last one.
    return build(common::dateText(s.from), common::dateText(s.to), s.settlement, s.branch, s.subBranch, s.client,
                 s.typeCode.isEmpty() ? reportTypeCode(s.reportType) : s.typeCode, s.group, s.subGroup, s.groupClient, s.activeOnly,
                 s.showMargin, s.ignoreOpening ? QStringLiteral("N") : QStringLiteral("Y"), s.includeOptionMtm);
}

// The report of the ledger's rows, with the period column when `withPeriod` (else the reader
// adds it).
common::ReportRequest requestOf(const LedgerSelection& s, const common::SqlStatement& q, bool withPeriod) {
    common::ReportRequest r;
    // The layout's order: the account, its opening row, the dates.
    r.sql = QStringLiteral("SELECT l.*%1 FROM (%2) l ORDER BY %3")
                .arg(withPeriod ? QStringLiteral(", ?::text AS ") + QLatin1String(kPeriodField) : QString(), q.sql,
                     QLatin1String(reports::kLedgerPrintOrder));
    // Placeholders are filled by position. The period's stands in the outer SELECT, ahead of those
    // in the subquery, so its value must come first.
    r.args = (withPeriod ? QVariantList{periodText(s)} : QVariantList{}) + q.args;
    r.layout = finled(s.pageBreak);
    r.reportFile = QLatin1String(kLedgerLayoutFile);
    r.pickPrinter = true;
    r.paperFirst = 2400;
    r.paperSecond = 3500;
    const bool pageBreak = s.pageBreak;
    // finled() has already applied the setting to the built-in layout; this applies it to a site
    // layout file as well. The flag is captured by value because the request can outlive the
    // selection.
    r.adjustLayout = [pageBreak](report::Definition& d) { setPageBreak(d, pageBreak); };
    return r;
}

}  // namespace

// One self-contained statement: the period travels as a column of each row, so nothing has to be
// joined while reading. writeLedgerText falls back on it when the ledger cannot be had in parts.
common::ReportRequest ledgerRequest(const LedgerSelection& s) {
    const common::SqlStatement q = withSelection(s, [](const auto&... a) { return reports::GetLedgerQuery(a..., true); });
    return requestOf(s, q, true);
}

QString writeLedgerText(const LedgerSelection& s) {
    // The footer, the period and the account's columns are the same for all an account's rows, of
    // which a year's ledger has millions: they are read once per account and joined by the reader,
    // and the entries' flag only for a layout that prints it.
    const bool withFlag = [&] {
        try {
            return report::readsField(common::ReportLayout(requestOf(s, {}, false)), QStringLiteral("TRN_FLAG"));
        } catch (const report::ReportError& e) {
            throw common::ReportError(e.what());
        }
    }();
    const std::optional<reports::LedgerInParts> parts =
        withSelection(s, [&](const auto&... a) { return reports::GetLedgerQueryInParts(a..., withFlag); });
    // In parts, the rows come without the period, which the joined statement below supplies per
    // account. Without parts, the single statement already has it, and the joined fields stay
    // unset.
    common::ReportRequest r = parts ? requestOf(s, parts->rows, false) : ledgerRequest(s);
    if (parts) {
        r.joinedSql = QStringLiteral("SELECT a.*, ?::text AS %1 FROM (%2) a").arg(QLatin1String(kPeriodField), parts->accounts.sql);
        // The period comes first here too, as its placeholder precedes those of the accounts
        // statement.
        r.joinedArgs = QVariantList{periodText(s)} + parts->accounts.args;
        r.filledDifference = parts->total;
    }
    r.readThroughCopy = true;  // a year's ledger of every account runs to millions of rows
    return common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 12, false);
}

// For client A101, 31 March 2021 and the text kind this gives FinLgr_A101_31032021.txt. Both runs
// test the code with IsSafeFileName beforehand, since CheckedFileName throws on a bad one.
QString ledgerFileName(const QString& client, const QDate& to, common::FileKind kind) {
    return QStringLiteral("FinLgr_") + common::CheckedFileName(client) + QLatin1Char('_') + to.toString(QStringLiteral("ddMMyyyy")) +
           (kind == common::FileKind::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt"));
}

// The field Rao, "A" becomes "Rao, ""A""", while a field without special characters stays bare.
// The replacement works on a copy, as replace() changes the string it is called on.
QString csvLine(const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields) {
        const bool quoted = f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n')) ||
                            f.contains(QLatin1Char('\r'));
        out << (quoted ? QLatin1Char('"') + QString(f).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"') : f);
    }
    return out.join(QLatin1Char(','));
}

// QDateTime writes month names and the AM/PM sign of the C locale: English, as the logs' readers expect.
QString runLogTime(const QDateTime& t) { return t.toString(QStringLiteral("dd MMM yyyy HH:mm:ss")); }
// The AP sign is what makes hh count in twelve hours; without it 14:05:09 would be written as 14,
// not 02.
QString mailLogTime(const QDateTime& t) { return t.toString(QStringLiteral("dd-MMM-yyyy hh:mm:ss AP")); }

ExportResult exportLedgers(const common::PreparedReport& ledger, const QDate& to, const ExportOptions& options,
                           common::RunProgress* progress, const std::function<QDateTime()>& clock) {
    const common::PreparedReport p = withLedgerPages(ledger);
    const QList<common::ClientPart> parts = common::splitByClient(p.data, QStringLiteral("PARTY_CD"));
    const QDir root(options.exportPath);
    // One log for the whole run, in the export path itself even when the clients get folders of
    // their own. Writing the heading first starts the file; its four titles follow the field order
    // of the lines added later.
    const QString log = root.filePath(QStringLiteral("FinLgr_") + to.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".csv"));
    files::writeAnsiLines(log, {QStringLiteral("Code,Name,Date & Time,Status")});
    const common::FileKind kind = options.pdf ? common::FileKind::Pdf : common::FileKind::Text;
    ExportResult r;
    const QStringList done = common::runClientFiles(
        parts,
        [&](const common::ClientPart& part) -> QString {
            // Tested before any path is built, because the code serves as a folder name as well as
            // part of the file name. The empty path lets the run go on with the next client, where
            // an exception would leave it.
            if (!common::IsSafeFileName(part.client)) {
                r.unnamed << part.client;
                return {};
            }
            const QDir folder(options.clientFolders ? root.filePath(part.client) : root.path());
            const QString path = common::writeReportFile(p.def, part.rows, kind, folder.filePath(ledgerFileName(part.client, to, kind)));
            // Logged only after the file is written, so a failed write leaves no success line. The
            // clock is read anew for each file.
            files::writeAnsiLines(log, {csvLine({part.client, nameOf(part), runLogTime(clock()), kExported})}, true);
            return path;
        },
        progress);
    // Fewer results than parts means the run stopped early: 7 of 10 counts as cancelled. A cancel
    // that comes after the last client therefore doesn't show.
    r.cancelled = done.size() < parts.size();
    // Empty paths stand for clients listed in unnamed and are not counted as files.
    for (const QString& path : done)
        if (!path.isEmpty()) r.written << path;
    return r;
}

MailResult mailLedgers(const common::PreparedReport& ledger, const QDate& to, common::RunProgress* progress,
                       const std::function<QDateTime()>& clock) {
    const common::PreparedReport p = withLedgerPages(ledger);
    const QList<common::ClientPart> all = common::splitByClient(p.data, QStringLiteral("PARTY_CD"));
    QStringList clients;
    for (const common::ClientPart& part : all) clients << part.client;
    // Looked up once for the whole list, so the addresses are known before the clients are sorted
    // into parts and unnamed.
    const QHash<QString, QString> addresses = common::clientAddresses(clients);
    MailResult r;
    QList<common::ClientPart> parts;
    for (const common::ClientPart& part : all) {
        // A client without an address is passed over by the run; one whose file cannot be named is told.
        if (addresses.contains(part.client) && !common::IsSafeFileName(part.client)) r.unnamed << part.client;
        else parts << part;
    }
    const QString log = files::programFile(QStringLiteral("emaillog.csv"));
    // Emptied at the start, so that it holds the lines of this run only, and nothing when no mail
    // goes out. Unlike the export log it has no heading line.
    files::writeAnsiText(log, QString());
    const common::MailRun run;
    auto write = [&](const common::ClientPart& part) {
        return common::writeReportFile(p.def, part.rows, common::FileKind::Text,
                                       files::programFile(ledgerFileName(part.client, to, common::FileKind::Text)));
    };
    // On failure it returns before the log line, leaving the reason in error, so the log lists
    // just the mails that were accepted.
    auto send = [&](const common::ClientPart& part, const QString& address, const QString& file, QString* error) {
        if (!run.sendFile(address, file, QStringLiteral("Financial Ledger of F&O - ") + address, error)) return false;
        files::writeAnsiLines(log, {csvLine({part.client, nameOf(part), address, mailLogTime(clock())})}, true);
        return true;
    };
    r.run = common::runClientMail(parts, addresses, write, send, progress);
    return r;
}

namespace {
QString unnamedNote(const QStringList& codes) {
    return QStringLiteral("No file for these client codes, which cannot be file names: ") + codes.join(QStringLiteral(", "));
}
}  // namespace

// The success text doubles as a marker: it is given to mailRunReport and compared with what comes
// back. If clients were left unnamed, full success would be untrue, so a count replaces it: 5 sent
// and 1 unnamed reads "5 mail(s) sent." with the code on the next line.
QString mailReport(const MailResult& r) {
    const QString success = QStringLiteral("Mail Sended Successfully");
    const QString text = common::mailRunReport(r.run, success);
    if (r.unnamed.isEmpty()) return text;
    return (text == success ? QStringLiteral("%1 mail(s) sent.").arg(r.run.sent) : text) + QLatin1Char('\n') + unnamedNote(r.unnamed);
}

// The short success text needs both an uncancelled run and no unnamed client. Otherwise the count
// comes first, then a line for each reason that applies.
QString exportReport(const ExportResult& r) {
    if (!r.cancelled && r.unnamed.isEmpty()) return QStringLiteral("Files Successfully Exported");
    QStringList lines{QStringLiteral("%1 file(s) exported.").arg(r.written.size())};
    if (r.cancelled) lines << QStringLiteral("The run was cancelled; the clients after it got no file.");
    if (!r.unnamed.isEmpty()) lines << unnamedNote(r.unnamed);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace ledgers
