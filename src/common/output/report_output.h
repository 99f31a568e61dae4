#pragma once
// Report preparation, exports, the Dos Print and the dated PDF folders: the way every report
// window of the program prints and exports its report (the kit's report_view shows it).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/report/report.h"

class QWidget;

namespace common {

// Printer device names that the bill, ledger, position and register reports prefer, in this order.
const QStringList& PreferredReportPrinters();
// The last installed printer (in the system's order) whose device name equals one of the list,
// compared exactly; empty when none is installed.
QString PickPreferredPrinter(const QStringList& installed, const QStringList& preferred);

// A report's statement is read once, front to back, and mostly groups many rows: it runs without
// JIT (compiling its expressions costs more than it saves on a single run) and with work memory
// enough for its groups to be hashed and sorted in memory (a larger session value stays). In a
// read-only transaction of its own, all its statements seeing one snapshot; inside the caller's
// transaction, with the caller's settings put back after. `read` must have read its last row when
// it returns. `settings` are planner settings a statement needs, held for the read only.
void readReport(const QSqlDatabase& db, const std::function<void()>& read,
                const QList<std::pair<QString, QString>>& settings = {});

// What a report window hands to PrepareReport.
struct ReportRequest {
    QString sql;
    QVariantList args;
    report::Definition layout;   // the built-in layout
    QString reportFile;          // a layout file of the program folder that replaces it when present
    bool pickPrinter = false;
    QStringList printers = PreferredReportPrinters();
    int paperFirst = 0;          // user paper size in tenths of a millimetre (2400 x 3500 ...); 0: none
    int paperSecond = 0;
    // Applied to the layout chosen (built-in or the file's), as the window's options set it.
    std::function<void(report::Definition&)> adjustLayout;
    // Planner settings the statement needs while it runs (see readReport).
    QList<std::pair<QString, QString>> settings;
    // The paginated text reads the rows through COPY on a thread of its own while it lays them
    // out (db::CopyRows: columns of text, numbers and dates only).
    bool readThroughCopy = false;
    // Read through COPY only: a table keyed by its first column, read before the rows, that they
    // are joined with (report::copyTextFile).
    QString joinedSql;
    QVariantList joinedArgs;
    // Read through COPY only: a field the rows leave NULL for the reader to fill in.
    std::optional<report::FilledDifference> filledDifference;
    // Paginated text through COPY only: statements that together give the rows of `sql`, each in
    // `sql`'s order, no two giving rows of one value of the field `sliceKey`. They are read at once,
    // each in a session of its own on the report's snapshot, and merged by that field: in the order
    // of the values of `sliceKeysSql`'s first column. `sql` runs instead inside the caller's
    // transaction, or when a session cannot be opened.
    std::vector<std::pair<QString, QVariantList>> slices;
    QString sliceKey;
    QString sliceKeysSql;
};

struct PreparedReport {
    report::Definition def;
    report::Data data;
    QString printer;  // device name chosen; empty: the program's current printer
};

// The layout the request's report is laid out with: the layout file's when there is one, else
// the built-in one, as the request adjusts it.
report::Definition ReportLayout(const ReportRequest& request);

// Runs the query on the session connection and binds the layout. A report-engine failure arrives
// as common::ReportError, a failed query as db::DbError.
PreparedReport PrepareReport(const ReportRequest& request);

enum class ExportFormat { PaginatedText = 10, Pdf = 31, PlainText = 8 };

// Writes the report to <program folder>/<baseName>.txt|.pdf, or report.txt / report.pdf without a
// base name, replacing the file. Returns the path written.
QString ExportReport(const ReportRequest& request, ExportFormat format, int linesPerPage, int charsPerInch,
                     bool defaultCpiOff, const QString& baseName = {});

// Exports the report as paginated text to report.txt and starts the site's print script with the
// argument (none when empty). Does not wait for the script.
void DosPrint(const ReportRequest& request, int linesPerPage, int charsPerInch, bool defaultCpiOff,
              const QString& batchArgument = {});
// Starts the site's print script ("print" or "printcont") for a text report already written.
void StartPrintScript(const QString& script, const QString& batchArgument = {});

// Checks the export root of the dated-folder export, with the window's messages; false when missing.
bool CheckExportRoot(QWidget* parent, const QString& exportRoot);
// One client's report of one date ("dd-mm-yyyy") as <root>/<ddmmyyyy>[/<client>]/<ddmmyyyy>_<client>.PDF.
// Returns the path written.
QString ExportReportToDatedFolder(const ReportRequest& request, const QString& exportRoot, const QString& clientCode,
                                  const QString& dateText, bool clientwiseFolder);

// A name part made from data (a client code, a base name): refused (std::invalid_argument) when
// it could leave its folder or is no file name at all.
QString CheckedFileName(const QString& name);
// The same test as a yes or no, for runs that skip and name what they cannot write.
bool IsSafeFileName(const QString& name);

// A file of the program folder, found without regard to letter case; empty when there is none.
QString FindProgramFile(const QString& name);

}  // namespace common
