/*
 * Turns a ReportRequest into a file: a layout is chosen and adjusted, the rows are read inside
 * readReport, and the result is written as text or PDF. PDF and plain text hold all rows in a
 * PreparedReport first, while paginated text streams them straight to the file. Everything reads
 * on the session's connection Con1, with extra sessions only for slices. Failures of the report
 * engine are rethrown as ReportError; database errors pass through unchanged.
 */
#include "common/output/report_output.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <optional>

#include "common/db_helpers.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/print/print.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

namespace common {

const QStringList& PreferredReportPrinters() {
    static const QStringList names{"EPSON LQ-2090 ESC/P 2 Ver 2.0", "Epson LQ-2070 ESC/P 2",
                                   "Hewlett-Packard HP-GL/2 Plotter", "Epson LQ-1070 ESC/P 2"};
    return names;
}

// Walks the installed printers, so the order of `preferred` has no effect: with A, B, C installed
// and B, A preferred, the result is B.
QString PickPreferredPrinter(const QStringList& installed, const QStringList& preferred) {
    QString chosen;
    for (const QString& name : installed)
        if (preferred.contains(name, Qt::CaseSensitive)) chosen = name;  // the last match wins
    return chosen;
}

QString FindProgramFile(const QString& name) {
    const QDir dir(files::programFolder());
    // An empty name would otherwise resolve to the folder itself, which exists.
    if (name.isEmpty()) return {};
    if (QFileInfo::exists(dir.filePath(name))) return dir.filePath(name);
    // Reached only when the exact spelling is absent, which matters on file systems that
    // distinguish case.
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

bool IsSafeFileName(const QString& name) {
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    // The dot names are refused because they mean the folder itself and its parent; the loop below
    // refuses separators, so "AB/12" fails while "AB 12" passes.
    bool ok = !name.trimmed().isEmpty() && name != "." && name != "..";
    for (QChar c : name)
        if (bad.contains(c) || c.unicode() < 0x20) ok = false;
    return ok;
}

QString CheckedFileName(const QString& name) {
    if (!IsSafeFileName(name)) throw std::invalid_argument("not a usable file name: \"" + name.toStdString() + "\"");
    return name;
}

// Inside a caller's transaction `own` stays empty: the isolation level is left alone and nothing
// is committed here. Otherwise SET TRANSACTION has to be the first statement, since PostgreSQL
// refuses to change the isolation level after a query has run.
void readReport(const QSqlDatabase& db, const std::function<void()>& read, const QList<std::pair<QString, QString>>& settings) {
    std::optional<db::Transaction> own;
    if (!db::inTransaction(db)) {
        own.emplace(db);
        // One snapshot for all the read's statements (a report read in parts joins them).
        db::execute(db, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    }
    // Raises work_mem but does not lower it: a session at 4MB gets 64MB, one at 256MB keeps 256MB.
    const QString workMem = db::scalar(db, QStringLiteral("SELECT CASE WHEN pg_size_bytes(current_setting('work_mem')) < "
                                                          "pg_size_bytes('64MB') THEN '64MB' ELSE current_setting('work_mem') END"))
                                .toString();
    {
        const db::LocalSettings held(db, QList<std::pair<QString, QString>>{{QStringLiteral("jit"), QStringLiteral("off")},
                                                                            {QStringLiteral("work_mem"), workMem}} +
                                             settings);
        read();
    }
    // The block above ends first, so the held settings are released before the commit. An
    // exception from `read` skips the commit.
    if (own) own->commit();
}

report::Definition ReportLayout(const ReportRequest& request) {
    const QString file = FindProgramFile(request.reportFile);
    // A copy is adjusted, so the request keeps its own layout and can be used again.
    report::Definition def = file.isEmpty() ? request.layout : report::loadLayoutFile(file);
    if (request.adjustLayout) request.adjustLayout(def);
    return def;
}

namespace {

// The layout of a request (a layout file of the program folder replaces the built-in one), its
// paper and the printer chosen.
PreparedReport prepareLayout(const ReportRequest& request) {
    PreparedReport p;
    p.def = ReportLayout(request);
    // Both sides must be given, or the layout keeps its own paper. 2400 x 3500 becomes 240 x 350
    // mm.
    if (request.paperFirst > 0 && request.paperSecond > 0)
        p.def.paperMm = QSizeF(request.paperFirst / 10.0, request.paperSecond / 10.0);
    if (request.pickPrinter) {
        const QString chosen = PickPreferredPrinter(print::installedPrinters(), request.printers);
        // With no match p.printer stays empty and the current printer is left alone. A match
        // changes the current printer for the program, not just for this report.
        if (!chosen.isEmpty()) {
            p.printer = chosen;
            report::setCurrentPrinter(chosen);
        }
    }
    return p;
}
}  // namespace

PreparedReport PrepareReport(const ReportRequest& request) {
    // Only request.sql is run below, so the joined table's fields would be absent from the data.
    // Slices and filledDifference are likewise not used on this path.
    if (!request.joinedSql.isEmpty()) throw std::logic_error("a joined table is read through COPY only");
    PreparedReport p;
    try {
        p = prepareLayout(request);
        readReport(session().Con1, [&] { p.data = report::query(session().Con1, request.sql, request.args); }, request.settings);
        report::layoutBody(p.def, p.data);  // a layout that does not fit the rows fails here, not in the viewer
    } catch (const report::ReportError& e) {
        throw ReportError(e.what());
    }
    return p;
}

namespace {
void writeExport(const PreparedReport& p, ExportFormat format, const QString& path) {
    try {
        if (format == ExportFormat::Pdf) {
            report::renderPdf(p.def, p.data, path);
        } else {
            report::Definition def = p.def;
            // The limit of 1,073,741,824 lines puts the whole report on the first page, which is
            // the one value(0) takes. It is set on a copy because `p` belongs to the caller.
            def.linesPerPage = 1 << 30;  // one page: no page settings
            files::writeAnsiLines(path, report::renderText(def, p.data).value(0));
        }
    } catch (const report::ReportError& e) {
        throw ReportError(e.what());
    }
}

// The request's slices read at once (ReportRequest::slices), under the settings the session holds
// for the read; none when a session of theirs cannot be opened.
std::unique_ptr<db::CopyRows> slicedRows(const ReportRequest& request) {
    // Must be called from within readReport's read: current_setting then returns the values held
    // for this report, and those are handed to the slices' sessions, which would otherwise start
    // with their own defaults.
    const QSqlDatabase& db = session().Con1;
    QList<std::pair<QString, QString>> settings;
    QStringList names = {QStringLiteral("jit"), QStringLiteral("work_mem")};
    for (const auto& setting : request.settings) names << setting.first;
    for (const QString& name : names)
        settings.append({name, db::scalar(db, QStringLiteral("SELECT current_setting(?)"), {name}).toString()});
    // Each slice runs whole in its own session.
    settings.append({QStringLiteral("max_parallel_workers_per_gather"), QStringLiteral("0")});
    // The rows' places by their key, read while the slices run; the key's column found once.
    auto places = std::make_shared<QHash<QByteArray, qint64>>();
    // Shared pointers, because `place` is still called after this function has returned, as the
    // caller reads the merged rows.
    auto key = std::make_shared<int>(-1);
    const auto place = [places, key, name = request.sliceKey](const db::KeptRows& rows, int row) {
        for (int c = 0; *key < 0 && c < rows.columnCount(); ++c)
            if (rows.columnName(c).compare(name, Qt::CaseInsensitive) == 0) *key = c;
        const auto found = *key < 0 ? places->cend() : places->constFind(rows.field(row, *key).toByteArray());
        // The same error arises when no column is named sliceKey, since *key then stays at -1.
        if (found == places->cend()) throw std::logic_error("a sliced row's key is not among the keys");
        return found.value();
    };
    std::unique_ptr<db::CopyRows> rows;
    try {
        rows = std::make_unique<db::CopyRows>(db, request.slices, settings, place);
    } catch (const db::DbError&) {
        // Tells ExportReport to run the single statement request.sql instead. Errors of the key
        // query below are outside this try and reach the caller.
        return nullptr;
    }
    db::Query keys(db, request.sliceKeysSql);
    QByteArray last;
    qint64 n = 0;
    while (keys.next()) {
        const QByteArray k = keys.text(0).toUtf8();
        // Numbers the keys from 1 in query order, skipping a repeat that directly follows: A, A, B
        // gives A 1 and B 2. The test of n admits a first key that is empty, which would equal the
        // initial `last`.
        if (n == 0 || k != last) places->insert(k, ++n);
        last = k;
    }
    return rows;
}

}  // namespace

// linesPerPage and charsPerInch apply to PaginatedText only; the other formats keep the layout's
// values.
QString ExportReport(const ReportRequest& request, ExportFormat format, int linesPerPage, int charsPerInch,
                     bool defaultCpiOff, const QString& baseName) {
    Q_UNUSED(defaultCpiOff);  // the text is ours: the given pitch always applies
    ui::WaitCursor wait;
    // Both text formats end in .txt, so under one base name each replaces the other's file.
    const auto pathOf = [&] {
        const QString ext = format == ExportFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt");
        const QString name = baseName.isEmpty() ? QStringLiteral("report") + ext : CheckedFileName(baseName) + ext;
        return QDir(files::programFolder()).filePath(name);
    };
    if (format == ExportFormat::PaginatedText) {
        // The rows go to the file as they are read: a large report is never held whole.
        try {
            PreparedReport p = prepareLayout(request);
            p.def.linesPerPage = linesPerPage;
            p.def.charsPerInch = charsPerInch;
            // Worked out before the read, so a refused base name costs no query.
            const QString path = pathOf();
            // Sessions of the slices take the snapshot of a transaction of the report's own only:
            // the caller's own changes are not in it.
            const bool sliced = request.readThroughCopy && !request.slices.empty() && !db::inTransaction(session().Con1);
            // `sliced` is settled before this call because readReport opens a transaction when
            // there is none; tested inside the lambda, inTransaction would be true every time and
            // the slices would never be used.
            readReport(session().Con1, [&] {
                if (request.readThroughCopy) {
                    std::optional<db::KeptRows> joined;
                    if (!request.joinedSql.isEmpty()) {
                        // `table` is read to its end and destroyed before the rows' own read
                        // starts on the same connection; only the kept rows live on.
                        db::CopyRows table(session().Con1, request.joinedSql, request.joinedArgs);
                        joined = table.keptRows();
                        while (table.next()) table.keep(*joined);
                    }
                    // Two ways lead to the single statement: slicing was ruled out above, or
                    // slicedRows returned null.
                    std::unique_ptr<db::CopyRows> rows = sliced ? slicedRows(request) : nullptr;
                    if (!rows) rows = std::make_unique<db::CopyRows>(session().Con1, request.sql, request.args);
                    report::copyTextFile(p.def, *rows, path, joined ? &*joined : nullptr, request.filledDifference);
                    return;
                }
                db::Query q(session().Con1);
                q.streamRows();
                q.exec(request.sql, request.args);
                report::queryTextFile(p.def, q, path);
            }, request.settings);
            return path;
        } catch (const report::ReportError& e) {
            throw ReportError(e.what());
        }
    }
    const PreparedReport p = PrepareReport(request);
    const QString path = pathOf();
    writeExport(p, format, path);
    return path;
}

void StartPrintScript(const QString& script, const QString& batchArgument) {
    // An empty argument becomes an empty list, so the script does not receive one blank argument.
    print::runSiteScript(script, batchArgument.isEmpty() ? QStringList() : QStringList{batchArgument});
}

void DosPrint(const ReportRequest& request, int linesPerPage, int charsPerInch, bool defaultCpiOff,
              const QString& batchArgument) {
    // Without a base name the file is report.txt, replaced on each call. The export must be
    // complete before the script starts, and an exception from it keeps the script from starting.
    ExportReport(request, ExportFormat::PaginatedText, linesPerPage, charsPerInch, defaultCpiOff);
    StartPrintScript(QStringLiteral("print"), batchArgument);
}

bool CheckExportRoot(QWidget* parent, const QString& exportRoot) {
    if (exportRoot.trimmed().isEmpty()) {
        ui::message(parent, "Validate", "Export Path is Missing", ui::Icon::Information);
        return false;
    }
    // False for a path that names a file as well as for one that is absent.
    if (!QFileInfo(exportRoot).isDir()) {
        ui::message(parent, "Validate", "Specified Path Does not Exist!", ui::Icon::Information);
        return false;
    }
    return true;
}

QString ExportReportToDatedFolder(const ReportRequest& request, const QString& exportRoot, const QString& clientCode,
                                  const QString& dateText, bool clientwiseFolder) {
    // The text itself goes into folder and file names, so it must be a real date in exactly this
    // form: "31-02-2024" is refused. This and the client code are checked before the query runs.
    const QDate date = QDate::fromString(dateText, QStringLiteral("dd-MM-yyyy"));
    if (!date.isValid()) throw std::invalid_argument("not a date: " + dateText.toStdString());
    const QString client = CheckedFileName(clientCode);
    ui::WaitCursor wait;
    const PreparedReport p = PrepareReport(request);
    // With "05-04-2024" and client AB12 the folder is 05042024, or 05042024/AB12 when clientwise,
    // and the file is 05042024_AB12.PDF.
    const QString day = QString(dateText).remove(QLatin1Char('-'));
    QDir dir(exportRoot);
    QString folder = day;
    if (clientwiseFolder) folder += QLatin1Char('/') + client;
    // mkpath also succeeds when the folder exists, so further clients of the same day share it.
    if (!dir.mkpath(folder)) throw files::FileError("cannot create the folder " + dir.filePath(folder).toStdString());
    const QString path = QDir(dir.filePath(folder)).filePath(day + QLatin1Char('_') + client + QStringLiteral(".PDF"));
    PreparedReport bill = p;
    // This export sets its own page, overriding what the layout file or adjustLayout chose.
    bill.def.linesPerPage = 60;
    bill.def.charsPerInch = 15;
    writeExport(bill, ExportFormat::Pdf, path);
    return path;
}

}  // namespace common
