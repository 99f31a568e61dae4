#pragma once
// The branch text files: the day's reports as paginated text, one folder per branch (under the
// branch or under the run date) or one folder per client under the run date. Each report is the
// statement of its report builder over the rows of the branch or of the listed clients, laid out
// by its report layout (or the site's layout file) and written through the report layer.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace exports::branch {

enum class FolderLayout { BranchFolder, DateFolder, ClientWise };

// The ten reports, in the order a run writes them.
enum class TextReport {
    Financial,
    DebtorCreditor,
    Confirmation,
    DailyMtm,
    FutureExpiry,
    OptionPremium,
    OptionExpiry,
    BillSummary,
    Portfolio,
    NetPosition,
};
inline constexpr int kTextReports = 10;

// One report of the run: ticked or not, and its dates (dd-mm-yyyy; the financial ledger alone has
// a second, its To date).
struct ReportChoice {
    bool ticked = false;
    QString date;
    QString dateTo;
};

struct TextRun {
    QString exportFolder;
    QString branch;  // a branch code; empty or "All": every branch
    FolderLayout layout = FolderLayout::BranchFolder;
    QString runDate;  // dd-MM-yyyy, the server's date at the start of the run: names the date folders
    std::array<ReportChoice, kTextReports> reports;
    bool ignoreBfCf = true;    // the trade confirmation leaves BF and CF trades out
    bool includeBfCf = false;  // the net position takes BF and CF trades in (per branch only)
    // Told the branch or client and the step before each report.
    std::function<void(const QString&)> progress;

    ReportChoice& operator[](TextReport r) { return reports[static_cast<int>(r)]; }
    const ReportChoice& operator[](TextReport r) const { return reports[static_cast<int>(r)]; }
};

struct TextRunResult {
    QStringList written;  // paths of the files written, in order
    QStringList skipped;  // branch or client codes that are no file names: nothing written for them
};

// The per-branch file name of a report and the per-client suffix (empty: not written per client).
QString branchFileName(TextReport r);
QString clientFileSuffix(TextReport r);

// The run of the folder layout chosen. Refuses (common::Refusal) a missing export folder ("Specified
// Path Does not Exist!") and a date that is no date ("Invalid Date") before anything is written. An
// error on the way stops the run with the branch or client and the report it stopped at; what was
// written stays. Runs with the session's client pick and print-tag switch set aside.
TextRunResult runBranchTextFiles(const TextRun& run);

// The per-branch run alone: for each branch of BRANCHMST (or the one chosen) its folder and the
// files of the ticked reports.
TextRunResult runPerBranch(const TextRun& run);
// The per-client run (CLIENTWISE): each ticked report lists its clients and writes every listed
// client its file under <export folder>/<run date>/<client>, from one statement for the whole list.
TextRunResult CLIENTWISE(const TextRun& run);
// The folder of one client, <export folder>/<run date>/<client>, made when missing; returns it.
// Throws std::invalid_argument when the code is no file name.
QString SETPATH(const TextRun& run, const QString& client);

}  // namespace exports::branch
