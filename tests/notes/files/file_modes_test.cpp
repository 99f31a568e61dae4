// Who may read the files of the runs: every kind a run writes holds client data and ends
// owner-only (0600) whatever the umask, made through the run's own routine.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "exports/branch/branch_text.h"
#include "notes/html/html_writer.h"
#include "notes/html/memo_fixture.h"
#include "platform/report/report.h"
#include "reports/bills/bill_runs.h"
#include "reports/ledgers/financial_ledger.h"

namespace {

using memotest::kDay;

// The file's mode in octal ("600"), "none" when it is missing.
std::string modeOf(const QString& path) {
    struct stat st {};
    // lstat looks at the entry itself, so a link is not judged by the file it points to. A missing
    // file gives "none", which can never equal "600".
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "none";
    // The mask drops the file type but keeps the set-id and sticky bits: 0100600 reads "600",
    // while a stray sticky bit would show as "1600".
    return QByteArray::number(st.st_mode & 07777, 8).toStdString();
}

// Every file under the folder.
QStringList filesUnder(const QString& folder) {
    QStringList out;
    // Hidden files count too, so a leftover working file with a leading dot is checked like the
    // rest.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    out.sort();
    return out;
}

// Two clients' rows of a bill or ledger, laid out as one column.
common::PreparedReport twoClients(const QString& clientField) {
    // The key column's name is passed in because bills use PAR_CODE and ledgers PARTY_CD; the
    // layout and the data must agree on it.
    common::PreparedReport p;
    p.def.columns = {report::Column{clientField, "Code", 10}};
    p.data = {{clientField, "BDATE", "PAR_NAME"}, {{"C1", kDay, "Shah"}, {"C2", kDay, "Iyer"}}};
    return p;
}

class FileModes : public memotest::MemoSuite {};

TEST_F(FileModes, EveryKindOfFileARunWritesIsOwnerOnly) {
    workedExample();
    const struct {
        const char* kind;
        // Each entry calls the production routine, so the mode tested is the one that routine
        // sets.
        std::function<void(const QString& folder)> run;
    } kinds[] = {
        {"SLB memos and their log",
         [&](const QString&) {
             // This run ignores the folder it is given and reports its own, which is why the check
             // below also lists the root and the program folder.
             QString folder;
             notes::MemoTally tally;
             ASSERT_EQ(notes::generateMemos(options(), kDay, kDay.addDays(1), "C1", folder, tally), 1);
         }},
        {"contract notes (HTML)",
         [](const QString& folder) { notes::HtmlWriter().line("<HTML>").save(QDir(folder).filePath("FOCN_C1_03062013.html")); }},
        {"contract notes (text)",
         [](const QString& folder) {
             report::TextFile f(QDir(folder).filePath("report.txt"), 15);
             f.line(u"CONTRACT NOTE C1");
             f.commit();
         }},
        {"bills in dated folders (PDF)",
         [](const QString& folder) { ASSERT_EQ(bills::exportBillsToDatedFolders(twoClients("PAR_CODE"), folder, true, nullptr).size(), 2); }},
        {"per-client ledgers (text and PDF) and their run log",
         [](const QString& folder) {
             for (const bool pdf : {false, true})
                 ASSERT_EQ(ledgers::exportLedgers(twoClients("PARTY_CD"), kDay, {folder, true, pdf}, nullptr).written.size(), 2);
         }},
        {"branch text files",
         [](const QString& folder) {
             exports::branch::TextRun r;
             r.exportFolder = folder;
             r.runDate = kDay.toString("dd-MM-yyyy");
             r[exports::branch::TextReport::Financial] = {true, "01-06-2013", r.runDate};
             ASSERT_FALSE(exports::branch::runBranchTextFiles(r).written.isEmpty());
         }},
    };
    // Under 022 a file created the ordinary way ends as 0644, so "600" must come from the run
    // itself. The mask belongs to the whole process and is put back after the loop.
    const mode_t mask = ::umask(022);
    for (const auto& k : kinds) {
        QTemporaryDir out;
        // The root and the program folder are shared by all kinds; clearing them first keeps one
        // kind's files from being counted for the next.
        for (const QString& f : filesUnder(root_->path()) + filesUnder(files::programFolder())) QFile::remove(f);
        k.run(out.path());
        const QStringList written = filesUnder(out.path()) + filesUnder(root_->path()) + filesUnder(files::programFolder());
        // An ASSERT inside a run ends just that run, and an empty list would pass the mode check
        // unnoticed.
        EXPECT_FALSE(written.isEmpty()) << k.kind;
        for (const QString& f : written) EXPECT_EQ(modeOf(f), "600") << k.kind << ": " << f.toStdString();
    }
    ::umask(mask);
}

}  // namespace
