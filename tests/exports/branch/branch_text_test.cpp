// The branch text files without the window: the folders and file names of both per-branch
// layouts, the first page of a report of each layout, the per-client lists, the session's client
// pick and print-tag switch set aside, the refusals, and one statement per block whatever the
// number of clients.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "common/refusal.h"
#include "exports/branch/branch_text.h"
#include "platform/db/statement_count.h"
#include "reports/queries/queries_fixture.h"

namespace {

using namespace exports::branch;
using namespace querytest;

// The run date names the dated folder and is one day after the trade day, 17-12-2026. A folder
// named after a report's date instead would therefore show up in the tree() comparisons.
const QString kRunDate = QStringLiteral("18-12-2026");

// Each test builds a TextRun with run(), hands it to runBranchTextFiles() and compares what tree()
// and contents() find on disk. GoogleTest makes a new fixture object per test, so both temporary
// folders start empty each time. Tests that run more than once clear the export folder themselves.
class BranchText : public QuerySuite {
protected:
    void SetUp() override {
        QuerySuite::SetUp();
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(out_.isValid());
        // The variable points at this test's own folder, so a site layout planted there, such as
        // the broken OpBills.json further down, is out of reach of the other tests.
        qputenv("VELMORA_HOME", home_.path().toLocal8Bit());
        common::session().CompanyPrefix.clear();
        // These two branches decide the per-branch counts: two branches with ten reports each give
        // 20 files. A, B and D belong to B1. HO has no client that names it.
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE) VALUES ('B1'), ('HO')");
        client("A");
        client("B");
        client("C", {}, QString());  // no branch: the head office's
        client("D");                 // billed only by a bill type no other list takes
        // This runs after the four clients exist and fills the address that the expected pages
        // print, as in "Client A, Street A". A client added later by a test does not get these
        // values.
        sql("UPDATE " + t("PARTYMST") + " SET GROUPLEVEL1 = 'Sundry Debtors/Creditors', PAR_ADD1 = 'Street ' || PAR_CODE");
        // A's two futures trades give the buy side of the MTM page: 10 x 100 = 1000.00 and, for
        // the one brought forward, 5 x 90 = 450.00, so the bill total is 1450.00. Changing a
        // quantity or price here means changing the expected pages too.
        trade({.client = "A", .qty = "10", .price = "100"});
        trade({.client = "A", .qty = "5", .price = "90", .status = "BF"});
        trade({.client = "B", .expiry = kDate, .qty = "-10", .price = "105"});
        trade({.client = "A", .type = "OPTSTK", .option = "CE", .strike = "1000", .qty = "20", .price = "12"});
        trade({.client = "C", .type = "OPTSTK", .expiry = kDate, .option = "PE", .strike = "900", .qty = "-5", .price = "8",
               .status = "EX"});
        // The start of the bill number matches the bill file a client is expected to get: FDLY the
        // daily MTM, FEXP the future expiry, OPTDLY the option premium and OPEXP the option
        // expiry. D's OPTEXAS leads only to the bill summary. A negative net amount prints as a
        // debit, so -100 becomes "100.00 Dr".
        bill({.client = "A", .billNo = "FDLY", .netAmt = "-100"});
        bill({.client = "B", .billNo = "FEXP", .netAmt = "50"});
        bill({.client = "A", .billNo = "OPTDLY", .netAmt = "-240"});
        bill({.client = "C", .billNo = "OPEXP", .netAmt = "40"});
        bill({.client = "D", .billNo = "OPTEXAS", .netAmt = "10"});
        // Only A and B have ledger entries, which is why C and D get no Financial file in the
        // per-client lists. The two amounts are also the totals of the debtor/creditor page,
        // 1000.00 and 500.00.
        entry({.party = "A", .debit = "1000", .billNo = "FDLY/A-1712", .narr = "Bill"});
        entry({.party = "B", .credit = "500", .billNo = "FEXP/B-1712", .narr = "Bill"});
        sql("INSERT INTO " + t("BALANCEFILE") + " (PARTY_CODE, BDATE) VALUES ('A', ?), ('B', ?)", {kDate, kDate});
        price("FUTSTKINFY", "110");
    }

    // A run into the test's folder with the reports ticked, every date the trade date (the
    // ledger from the first of the month).
    TextRun run(FolderLayout layout, std::initializer_list<TextReport> ticked, const QString& branch = "All") const {
        TextRun r;
        r.exportFolder = out_.path();
        r.branch = branch;
        r.layout = layout;
        r.runDate = kRunDate;
        // Every report gets a valid date, ticked or not, so a test can spoil one box and know that
        // the refusal comes from that box.
        for (ReportChoice& c : r.reports) c.date = kDay;
        // The ledger's range has to be set after the loop, which would otherwise overwrite its
        // from-date with the trade day. The whole of December takes in the entries of the 17th.
        r[TextReport::Financial].date = "01-12-2026";
        r[TextReport::Financial].dateTo = "31-12-2026";
        for (TextReport t : ticked) r[t].ticked = true;
        return r;
    }
    static std::initializer_list<TextReport> all() {
        // An initializer_list only refers to its array and does not keep it alive when copied. The
        // static object gives the array static lifetime, so the list returned here stays valid for
        // the callers.
        static const std::initializer_list<TextReport> every = {
            TextReport::Financial,     TextReport::DebtorCreditor, TextReport::Confirmation, TextReport::DailyMtm,
            TextReport::FutureExpiry,  TextReport::OptionPremium,  TextReport::OptionExpiry, TextReport::BillSummary,
            TextReport::Portfolio,     TextReport::NetPosition};
        return every;
    }

    // Every file under the export folder, relative, sorted; folders end with "/".
    QStringList tree() const {
        QStringList out;
        // Folders are listed as well as files, so a comparison with tree() also catches a folder
        // that was made but left empty.
        QDirIterator it(out_.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            out << QDir(out_.path()).relativeFilePath(f.filePath()) + (f.isDir() ? "/" : "");
        }
        // The iterator promises no order. The sort is case-sensitive, so capitals come before
        // small letters: "A/A_FO_Portfolio.txt" stands before "A/A_Financial.txt" because O sorts
        // before i. Expected lists written out by hand must follow the same order.
        out.sort();
        return out;
    }
    QString path(const QString& relative) const { return QDir(out_.path()).filePath(relative); }
    static QString contents(const QString& file) {
        QFile f(file);
        // A file that cannot be opened yields a marker text with its name instead of stopping the
        // test, so a failed comparison shows which file was absent.
        if (!f.open(QIODevice::ReadOnly)) return "<missing " + file + ">";
        // Latin-1 turns each byte into one character, which keeps the printer control codes
        // intact. Line ends become plain newlines so that the text can be compared with the raw
        // string literals.
        return QString::fromLatin1(f.readAll()).replace("\r\n", "\n");
    }
    // The first page as its lines show, the pitch code (ESC ... before the first line) apart.
    static QString firstPage(const QString& file) {
        QString text = contents(file);
        const qsizetype end = text.indexOf("\f");
        // A report of a single page may hold no form feed, and then the whole text is the page.
        // The pitch code is still at the front of the result, and the caller checks it and skips
        // it.
        return end < 0 ? text : text.left(end);
    }

    // The two folders are kept apart so that files planted in the home folder never appear in
    // tree(). Both are deleted with the fixture object.
    QTemporaryDir home_, out_;
};

// Both per-branch layouts must yield the same ten files for each branch and differ only in whether
// the branch or the date is the outer folder. HO gets all ten although it has no client of its
// own, so an empty report is still written.
TEST_F(BranchText, PerBranchFoldersAndTheTenFileNamesInBothLayouts) {
    const QStringList names = {"Daily_MTMBill.txt", "FO_BillSumm.txt", "FO_DRCRLIST.TXT", "FO_Financial.txt",
                               "FO_NetPos.txt",     "FO_Portfolio.txt", "FutExp_Bill.txt", "OptExp_Bill.txt",
                               "OptPrem_Bill.txt",  "fo_confirm.txt"};
    struct Case {
        FolderLayout layout;
        QString b1, ho;  // the branch folders
        QStringList folders;
    } cases[] = {
        {FolderLayout::BranchFolder, "B1/" + kRunDate, "HO/" + kRunDate, {"B1/", "B1/" + kRunDate + "/", "HO/", "HO/" + kRunDate + "/"}},
        {FolderLayout::DateFolder, kRunDate + "/B1", kRunDate + "/HO", {kRunDate + "/", kRunDate + "/B1/", kRunDate + "/HO/"}},
    };
    for (const Case& c : cases) {
        QDir(out_.path()).removeRecursively();
        // The export folder must exist again before the run, because a missing one is refused.
        // Removing it first keeps the files of the previous layout out of this comparison.
        QDir().mkpath(out_.path());
        const TextRunResult r = runBranchTextFiles(run(c.layout, all()));
        QStringList expected = c.folders;
        // The folders were listed first and the files are added per branch, so the list is in no
        // useful order until it is sorted the way tree() sorts.
        for (const QString& n : names) expected << c.b1 + "/" + n << c.ho + "/" + n;
        expected.sort();
        EXPECT_EQ(tree(), expected);
        EXPECT_EQ(r.written.size(), 20);
        EXPECT_TRUE(r.skipped.isEmpty());
    }
    // Only B1's clients in B1's files; C has no branch and is nobody's in the per-branch files.
    EXPECT_TRUE(contents(path(kRunDate + "/B1/fo_confirm.txt")).contains("INFY"));
    // Both content checks read the DateFolder tree that the last round of the loop left behind. C
    // has traded INFY, so the name would appear in HO's file if clients without a branch were
    // counted there.
    EXPECT_FALSE(contents(path(kRunDate + "/HO/fo_confirm.txt")).contains("INFY"));
}

// Three cases with less to write: no report ticked still makes the folders of both branches, a
// single branch leaves HO without a folder, and an unknown branch does not even make the dated
// folder.
TEST_F(BranchText, NoReportTickedMakesTheFoldersAndOneReportWritesOnlyItsFile) {
    runBranchTextFiles(run(FolderLayout::BranchFolder, {}));
    EXPECT_EQ(tree(), QStringList({"B1/", "B1/" + kRunDate + "/", "HO/", "HO/" + kRunDate + "/"}));

    QDir(out_.path()).removeRecursively();
    QDir().mkpath(out_.path());
    runBranchTextFiles(run(FolderLayout::DateFolder, {TextReport::OptionExpiry}, "B1"));
    EXPECT_EQ(tree(), QStringList({kRunDate + "/", kRunDate + "/B1/", kRunDate + "/B1/OptExp_Bill.txt"}));

    // A typed branch that BRANCHMST does not hold writes nothing.
    QDir(out_.path()).removeRecursively();
    QDir().mkpath(out_.path());
    runBranchTextFiles(run(FolderLayout::DateFolder, all(), "ZZ"));
    EXPECT_TRUE(tree().isEmpty());
}

// A client gets a file only for the blocks in which it has data, so the lists differ: six files
// for A, five for B, four for C and one for D. Unlike the per-branch layouts, this one does count
// C under HO.
TEST_F(BranchText, PerClientListsOfEachBlock) {
    struct Case {
        QString branch;
        QStringList files;
    } cases[] = {
        {"All",
         {"A/A_Confirmation.txt", "A/A_Daily_MTMBill.txt", "A/A_FO_BillSumm.txt", "A/A_FO_Portfolio.txt", "A/A_Financial.txt",
          "A/A_OptPrem_Bill.txt", "B/B_Confirmation.txt", "B/B_FO_BillSumm.txt", "B/B_FO_Portfolio.txt", "B/B_Financial.txt",
          "B/B_FutExp_Bill.txt", "C/C_Confirmation.txt", "C/C_FO_BillSumm.txt", "C/C_FO_Portfolio.txt", "C/C_OptExp_Bill.txt",
          "D/D_FO_BillSumm.txt"}},
        // A client without a branch counts as the head office's.
        {"HO", {"C/C_Confirmation.txt", "C/C_FO_BillSumm.txt", "C/C_FO_Portfolio.txt", "C/C_OptExp_Bill.txt"}},
    };
    for (const Case& c : cases) {
        QDir(out_.path()).removeRecursively();
        QDir().mkpath(out_.path());
        // The debtor/creditor list and the net position are not written per client.
        runBranchTextFiles(run(FolderLayout::ClientWise, all(), c.branch));
        QStringList files;
        // The dated folder is cut off each path: ten characters for the date and one for the
        // slash, so "18-12-2026/D/D_FO_BillSumm.txt" becomes "D/D_FO_BillSumm.txt". Folder entries
        // are left out because only files are compared here.
        for (const QString& f : tree())
            if (!f.endsWith('/')) files << f.mid(kRunDate.size() + 1);
        EXPECT_EQ(files, c.files) << c.branch.toStdString();
    }
}

TEST_F(BranchText, PerClientWithoutListedClientsMakesNoFolder) {
    TextRun r = run(FolderLayout::ClientWise, all());
    // The loop also overwrites the ledger's from-date, so with the next line its range is the
    // single day 16-12-2026. All the seeded data lies on the 17th, so no block finds a client and
    // not even the dated folder may appear.
    for (ReportChoice& c : r.reports) c.date = "16-12-2026";
    r[TextReport::Financial].dateTo = "16-12-2026";
    runBranchTextFiles(r);
    EXPECT_TRUE(tree().isEmpty());
}

TEST_F(BranchText, IgnoreBfCfDecidesTheBroughtForwardTradeOfTheConfirmation) {
    // The folder is not cleared between the rounds, so the second run has to replace A's file from
    // the first. A file left as it was would fail the second check, which expects the BF line.
    for (const bool ignore : {true, false}) {
        TextRun r = run(FolderLayout::ClientWise, {TextReport::Confirmation});
        r.ignoreBfCf = ignore;
        runBranchTextFiles(r);
        const QString text = contents(path(kRunDate + "/A/A_Confirmation.txt"));
        EXPECT_EQ(text.contains(" BF "), !ignore) << text.toStdString();
    }
}

TEST_F(BranchText, TheSessionsClientPickAndPrintTagSwitchChangeNothingAndComeBack) {
    // Tags are changed for A only and the pick set below is B, so a run that obeyed either setting
    // could differ from the plain one.
    sql("UPDATE " + t("PARTYMST") + " SET PRINTTAGS = 'NNNNNNNNNN' WHERE PAR_CODE = 'A'");
    // Each entry joins a file's name and its contents, so one list comparison catches a missing
    // file, an extra file and a changed line.
    const auto snapshot = [&](FolderLayout layout) {
        QDir(out_.path()).removeRecursively();
        QDir().mkpath(out_.path());
        runBranchTextFiles(run(layout, all()));
        QStringList out;
        for (const QString& f : tree())
            if (!f.endsWith('/')) out << f + "\n" + contents(path(f));
        return out;
    };
    for (FolderLayout layout : {FolderLayout::DateFolder, FolderLayout::ClientWise}) {
        // The reference is taken while the pick and the switch are still at their defaults. It has
        // to come before the two assignments, or both snapshots would be made under the same
        // settings.
        const QStringList plain = snapshot(layout);
        common::session().SelectedParties[3] = "B";
        common::session().ConsiderPrintTag = true;
        EXPECT_EQ(snapshot(layout), plain);
        // The run must hand the session back as it found it, so the values set above have to be
        // there afterwards, not the defaults.
        EXPECT_EQ(common::session().SelectedParties[3], "B");
        EXPECT_TRUE(common::session().ConsiderPrintTag);
        // The session is shared by the whole process. Without this reset the next layout's plain
        // snapshot, and the tests after this one, would start with the pick and the switch still
        // set.
        common::session().SelectedParties = {};
        common::session().ConsiderPrintTag = false;
    }
}

TEST_F(BranchText, RefusesAMissingFolderAndAnImpossibleDateInAnyBoxBeforeWriting) {
    TextRun missing = run(FolderLayout::BranchFolder, all());
    missing.exportFolder = path("nowhere");
    try {
        runBranchTextFiles(missing);
        ADD_FAILURE() << "a missing folder was taken";
    } catch (const common::Refusal& e) {
        EXPECT_EQ(e.text(), "Specified Path Does not Exist!");
        EXPECT_EQ(e.title(), "Validate");
    }
    // Each of the ten reports is tried in two layouts, 20 runs in all, with one bad date among
    // good ones. The per-client layout writes no debtor/creditor list or net position, yet a bad
    // date in those boxes must be refused there too.
    for (TextReport report : all()) {
        for (FolderLayout layout : {FolderLayout::BranchFolder, FolderLayout::ClientWise}) {
            TextRun r = run(layout, all());
            // The text has the right form but names no real day, as February 2026 has 28 days.
            // Only the first date is spoiled, and the ledger's to-date stays valid.
            r[report].date = "31-02-2026";
            try {
                runBranchTextFiles(r);
                ADD_FAILURE() << "an impossible date was taken, report " << static_cast<int>(report);
            } catch (const common::Refusal& e) {
                EXPECT_EQ(e.text(), "Invalid Date");
            }
        }
    }
    // Nothing clears the folder between the runs, so this one check at the end covers every
    // refused run above: a single file or folder from any of them would show.
    EXPECT_TRUE(tree().isEmpty());
}

TEST_F(BranchText, AClientCodeThatIsNoFileNameIsSkippedAndNamed) {
    client("X/..");
    // The trade puts the client on the confirmation list. Without it the code would never come up
    // for writing and so would not be reported as skipped.
    trade({.client = "X/..", .qty = "1"});
    const TextRunResult r = runBranchTextFiles(run(FolderLayout::ClientWise, {TextReport::Confirmation}));
    EXPECT_EQ(r.skipped, QStringList{"X/.."});
    // The odd code does not stop the run: A, B and C still get their files. D is missing only
    // because it has no trades.
    EXPECT_EQ(tree(), QStringList({kRunDate + "/", kRunDate + "/A/", kRunDate + "/A/A_Confirmation.txt", kRunDate + "/B/",
                                   kRunDate + "/B/B_Confirmation.txt", kRunDate + "/C/", kRunDate + "/C/C_Confirmation.txt"}));
}

TEST_F(BranchText, AnErrorSaysWhereTheRunStoppedAndKeepsWhatWasWritten) {
    // A site layout of the option bills that the report layer cannot read.
    QFile bad(QDir(home_.path()).filePath("OpBills.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    bad.close();
    try {
        // The daily MTM comes before the option premium, and B1 before HO. The broken layout
        // therefore stops the run after one finished file, and HO's folder is never made.
        runBranchTextFiles(run(FolderLayout::DateFolder, {TextReport::DailyMtm, TextReport::OptionPremium}));
        ADD_FAILURE() << "the run went on";
    } catch (const common::Refusal& e) {
        // Only the start of the message is compared, the branch and the report where the run
        // stopped. What follows comes from the failure itself and is not fixed here.
        EXPECT_TRUE(e.text().startsWith("Branch B1, Option Premium Bills: ")) << e.text().toStdString();
    }
    EXPECT_EQ(tree(), QStringList({kRunDate + "/", kRunDate + "/B1/", kRunDate + "/B1/Daily_MTMBill.txt"}));
}

// The clients' files are made ahead of the one being put in place: a run that stops at a client
// keeps the files before it and leaves nothing of the clients after it; a folder that was there
// before the run stays.
TEST_F(BranchText, APerClientRunThatStopsAtAClientLeavesNothingOfTheClientsAfterIt) {
    // E sorts after C and has a trade, so it would get a file if the run went on. It stands for
    // the clients after the stop that have no folder yet, while C has one from before.
    client("E");
    trade({.client = "E", .qty = "2"});
    const QString day = kRunDate + "/";
    // A folder with the very name of B's file blocks that name, so putting the file in place fails
    // for B after A has succeeded.
    ASSERT_TRUE(QDir().mkpath(path(day + "B/B_Confirmation.txt")));  // B's file cannot be put in place
    ASSERT_TRUE(QDir().mkpath(path(day + "C")));
    try {
        runBranchTextFiles(run(FolderLayout::ClientWise, {TextReport::Confirmation}));
        ADD_FAILURE() << "the run went on";
    } catch (const common::Refusal& e) {
        EXPECT_TRUE(e.text().startsWith("Client B, Trade Confirmation: ")) << e.text().toStdString();
    }
    // A's file stays, C's folder stays because it was there before but holds no file, and E has no
    // folder at all.
    EXPECT_EQ(tree(), QStringList({day, day + "A/", day + "A/A_Confirmation.txt", day + "B/", day + "B/B_Confirmation.txt/",
                                   day + "C/"}));
}

TEST_F(BranchText, OneStatementPerBlockWhateverTheNumberOfClients) {
    const auto statements = [&](int clients) {
        // Trades and bills of the seeded clients go too, so A to D get no files and the count
        // below is exactly four for each new client. Removing the N clients lets the second round
        // insert the same codes again.
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("FOBILL"));
        sql("DELETE FROM " + t("PARTYMST") + " WHERE PAR_CODE LIKE 'N%'");
        for (int i = 0; i < clients; ++i) {
            // The named variable has to live through the calls below, because constData() points
            // into it. Starting at 100 keeps all codes the same length, N100 to N129 in the larger
            // round.
            const QByteArray code = QByteArray("N") + QByteArray::number(100 + i);
            client(QString::fromLatin1(code));
            trade({.client = code.constData(), .qty = "3"});
            bill({.client = code.constData(), .billNo = "FDLY"});
        }
        QDir(out_.path()).removeRecursively();
        QDir().mkpath(out_.path());
        // The counter is read after the seeding, so the inserts, whose number grows with the
        // clients, are not part of the difference returned.
        const qint64 before = db::statementsRun();
        const TextRunResult r = runBranchTextFiles(run(FolderLayout::ClientWise, {TextReport::Confirmation, TextReport::DailyMtm,
                                                                                  TextReport::BillSummary, TextReport::Portfolio}));
        EXPECT_EQ(r.written.size(), 4 * clients);
        return db::statementsRun() - before;
    };
    const qint64 few = statements(3);
    // Ten times the clients means 120 files instead of 12, yet the number of statements must be
    // the same. A query made once per client would raise the second figure.
    EXPECT_EQ(statements(30), few);
}

TEST_F(BranchText, TheFirstPageOfASmallReportOfEachLayout) {
    // Both runs write under the same dated folder without clearing it. That works because the
    // branch codes and the client codes differ, so B1 and A stand side by side.
    runBranchTextFiles(run(FolderLayout::DateFolder, all(), "B1"));
    runBranchTextFiles(run(FolderLayout::ClientWise, all()));
    // The pitch code first: 12 characters an inch per branch, 15 for the per-client ledger and
    // confirmation.
    const struct {
        QString file;
        // A hex escape takes in every hex digit that follows it. M and g are not hex digits, so
        // each value is exactly two characters, ESC and the letter, which is the length skipped
        // before the page is compared.
        QString pitch;
        QString page;
    } cases[] = {
        {"B1/Daily_MTMBill.txt", "\x1bM", R"(                                                 Velmora Test Broker
                                                      MTM Bill

Bill of the F&O segment
Page 1
---------------------------------------------------------------------------------------------------------------------
Contract                 Opt     Strike Trade Date St  Quantity        Rate    Net Rate      Buy Value     Sale Value
---------------------------------------------------------------------------------------------------------------------
A  Client A, Street A
Velmora Test Broker  Bill No FDLY/A-1712  Bill Date 17-12-2026  Trade Date 17-12-2026
Brokerage 20.00  Trn Charges 10.00  Stamp Duty 5.00  STT 7.00  Service Tax 3.50  Min Brokerage 0.00
FUTSTKINFY31DEC2026                     17-12-2026 BF         5     90.0000     90.0000         450.00           0.00
FUTSTKINFY31DEC2026                     17-12-2026 11        10    100.0000    100.0000        1000.00           0.00
Bill Total                                                                                     1450.00           0.00
Net Amount 100.00 Dr
)"},
        {"B1/OptPrem_Bill.txt", "\x1bM", R"(                                               Velmora Test Broker
                                                   Option Bill

Bill of the F&O segment
Page 1
------------------------------------------------------------------------------------------------------------------
Contract                 Opt     Strike Trade Date  Quantity     Premium    Net Rate      Buy Value     Sale Value
------------------------------------------------------------------------------------------------------------------
A  Client A, Street A
Velmora Test Broker  Bill No OPTDLY/A-1712  Bill Date 17-12-2026  Trade Date 17-12-2026
Brokerage 20.00  Trn Charges 10.00  Stamp Duty 5.00  STT 7.00  Service Tax 3.50  Min Brokerage 0.00
OPTSTKINFY31DEC2026      CE     1000.00 17-12-2026        20     12.0000     12.0000         240.00           0.00
Bill Total                                                                                   240.00           0.00
Net Amount 240.00 Dr
)"},
        {"B1/FO_DRCRLIST.TXT", "\x1bM", R"(                                        Velmora Test Broker
                                        Debtor/Creditor List

Page 1
----------------------------------------------------------------------------------------------------
As On      Code       Name                           Branch Group               Debit         Credit
----------------------------------------------------------------------------------------------------
17-12-2026 A          Client A                       B1                       1000.00           0.00
17-12-2026 B          Client B                       B1                          0.00         500.00
Total                                                                         1000.00         500.00
)"},
        {"A/A_Financial.txt", "\x1bg", R"(                                       Velmora Test Broker

FINANCIAL LEDGER                                                                     Page 1
-------------------------------------------------------------------------------------------------
Date       Particulars                    Bill/Chq No          Debit        Credit        Balance
-------------------------------------------------------------------------------------------------
Account : A  Client A
          Street A

Phone   :     PAN :

17-12-2026 Bill                           FDLY/A-1712        1000.00          0.00       -1000.00
Total A                                                      1000.00          0.00       -1000.00


)"},
        {"A/A_Confirmation.txt", "\x1bg", R"(                                                Trade Confirmation
                                           From 17-12-2026 To 17-12-2026

Page 1
-------------------------------------------------------------------------------------------------------------------
Date       Contract                 St        Qty       Price    Net Rate      Buy Value     Sell Value   Brokerage
-------------------------------------------------------------------------------------------------------------------
A
17-12-2026 FUTSTK   INFY            11         10      100.00      100.00        1000.00           0.00        0.00
17-12-2026 OPTSTK   INFY            11         20       12.00       12.00         240.00           0.00        0.00
Total A                                                                          1240.00           0.00        0.00
Grand Total                                                                      1240.00           0.00        0.00
)"},
    };
    for (const auto& c : cases) {
        const QString page = firstPage(path(kRunDate + "/" + c.file));
        EXPECT_TRUE(page.startsWith(c.pitch)) << c.file.toStdString();
        // The pitch is checked separately above, so a wrong code and a wrong page are reported as
        // two failures. The page must match to the last space, including the newline that ends
        // each literal.
        EXPECT_EQ(page.mid(c.pitch.size()), c.page) << c.file.toStdString();
    }
}

}  // namespace
