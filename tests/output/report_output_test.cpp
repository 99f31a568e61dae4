/*
 * Runs report requests through export, printing and the viewer window, and checks the files, texts
 * and windows that result. Most tests share a fixture that gives each test its own program folder,
 * where exports land as report.txt unless they are named. The central check exports a request as
 * paginated text, then formats the same rows from memory into held.txt and expects equal text,
 * whichever way the rows were read. The database connection is the session's and outlives each
 * test, so changed settings are put back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "common/db_helpers.h"
#include "common/output/FrmMG13.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/window/open.h"
#include "common/window/report_view.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/print/print.h"
#include "platform/report/viewer.h"
#include "platform/ui/messages.h"
#include "output_suite.h"

namespace {

// When no installed printer matches, the result is an empty string and not an error. Names must
// match exactly, including letter case.
TEST(PreferredPrinters, TheLastListedPrinterInstalledWins) {
    const QStringList& pref = common::PreferredReportPrinters();
    EXPECT_EQ(common::PickPreferredPrinter({"Epson LQ-2070 ESC/P 2", "PDF", "Epson LQ-1070 ESC/P 2"}, pref),
              "Epson LQ-1070 ESC/P 2");
    EXPECT_EQ(common::PickPreferredPrinter({"PDF", "Office Laser"}, pref), "");
    EXPECT_EQ(common::PickPreferredPrinter({"EPSON LQ-1070 ESC/P 2"}, pref), "") << "letter case differs";
}

// A good name comes back unchanged. The bad ones cover both kinds of slash, the parent folder,
// empty and blank names, a drive prefix and a line break.
TEST(OutputFileNames, NamesFromDataCannotLeaveTheirFolder) {
    EXPECT_EQ(common::CheckedFileName("DailyBill_C001"), "DailyBill_C001");
    for (const char* bad : {"../x", "a/b", "a\\b", "..", "", "  ", "C:x", "a\nb"})
        EXPECT_THROW(common::CheckedFileName(bad), std::invalid_argument) << bad;
}

// home_ is an ordinary member and the test framework builds a new fixture object for each test, so
// no test sees a report.txt left by another.
class ReportOutput : public SessionSuite {
protected:
    static void SetUpTestSuite() {
        SessionSuite::SetUpTestSuite();
    }
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so nothing is exported when the folder
        // could not be created.
        ASSERT_TRUE(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toUtf8());
    }
    void TearDown() override { qunsetenv("VELMORA_HOME"); }

    // Two rows, one with a literal amount and one with a bound amount: 12.5 + 7.25 gives the grand
    // total of 19.75 that the export test looks for.
    static common::ReportRequest request() {
        common::ReportRequest r;
        r.sql = "SELECT * FROM (VALUES ('C001', 12.5::numeric), ('C002', ?::numeric)) AS t(CLIENT, AMOUNT) ORDER BY 1";
        r.args = {QString("7.25")};
        r.layout.titleLines = {"Built-in Layout"};
        r.layout.columns = {{"CLIENT", "Client", 8, report::Align::Left, ""},
                            {"AMOUNT", "Amount", 10, report::Align::Right, "0.00"}};
        r.layout.totals = {"AMOUNT"};
        return r;
    }
    QString text(const QString& name) { return files::readAnsiText(home_.filePath(name)); }
    // The request's rows held whole and written as paginated text to held.txt: what a streamed
    // export of them must equal.
    QString heldText(const common::ReportRequest& r, int linesPerPage) {
        // PrepareReport runs the statement again, so the request must give the same rows in the
        // same order each time. The pitch is fixed at 12, so an export compared with this text
        // must also be made with 12 and with the same lines per page.
        common::PreparedReport held = common::PrepareReport(r);
        held.def.linesPerPage = linesPerPage;
        held.def.charsPerInch = 12;
        report::renderTextFile(held.def, held.data, home_.filePath("held.txt"));
        return text("held.txt");
    }
    // A statement that fails after many rows, or a layout that does not fit the rows, is an
    // error and leaves the last report as it was.
    void expectErrorsKeepTheLastReport(common::ReportRequest r, const QString& failingSql, int linesPerPage) {
        // Needs a successful export beforehand, since that report.txt is what must survive both
        // errors.
        const QString before = text("report.txt");
        // The copy is taken before the layout is spoiled below, so the first failure comes from
        // the statement alone. The failing SQL has no placeholders, hence the emptied arguments,
        // but it must still supply the fields the layout names.
        common::ReportRequest failing = r;
        failing.sql = failingSql;
        failing.args = {};
        EXPECT_THROW(common::ExportReport(failing, common::ExportFormat::PaginatedText, linesPerPage, 12, true), db::DbError);
        // r was passed by value, so the wrong field name stays in this helper and the caller's
        // request remains usable.
        r.layout.columns[0].field = "NOPE";
        EXPECT_THROW(common::ExportReport(r, common::ExportFormat::PaginatedText, linesPerPage, 12, true), common::ReportError);
        EXPECT_EQ(text("report.txt"), before);
    }
    void writeScript(const QString& name, const QString& body) {
        files::writeAnsiText(home_.filePath(name), body);
    }
    // The script runs detached: wait for the file it writes.
    static bool waitForFile(const QString& path) {
        // Gives up after 20 seconds. QTest::qWait keeps events running between looks, which a
        // plain sleep would not.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(path) && t.elapsed() < 20000) QTest::qWait(50);
        // A file exists as soon as the script opens it, before its content is written; the extra
        // wait gives the script time to finish.
        QTest::qWait(100);
        return QFile::exists(path);
    }

    QTemporaryDir home_;
};

TEST_F(ReportOutput, AReportFileBesideTheProgramReplacesTheBuiltInLayout) {
    common::ReportRequest r = request();
    // The request names the file in lower case while the one on disk is in upper case: the lookup
    // ignores letter case. With no such file the built-in layout is used.
    r.reportFile = "comnetpos.rpt";
    EXPECT_EQ(common::PrepareReport(r).def.titleLines, QStringList{"Built-in Layout"});
    files::writeAnsiText(home_.filePath("COMNETPOS.RPT"),
                         R"({"title": ["Site Layout"], "columns": [{"field": "CLIENT", "heading": "Code", "width": 6}]})");
    const common::PreparedReport p = common::PrepareReport(r);
    EXPECT_EQ(p.def.titleLines, QStringList{"Site Layout"});
    EXPECT_EQ(p.data.rows.size(), 2);
    // The file is looked for on each call, so removing it brings the built-in layout back at once.
    QFile::remove(home_.filePath("COMNETPOS.RPT"));
    EXPECT_EQ(common::PrepareReport(r).def.titleLines, QStringList{"Built-in Layout"});

    // A layout naming a field the rows lack is a report error for the error display.
    files::writeAnsiText(home_.filePath("comnetpos.rpt"), R"({"columns": [{"field": "NOPE", "width": 6}]})");
    EXPECT_THROW(common::PrepareReport(r), common::ReportError);
}

TEST_F(ReportOutput, ExportsGoToTheProgramFolderUnderTheirNames) {
    EXPECT_EQ(common::ExportReport(request(), common::ExportFormat::PaginatedText, 60, 15, true),
              home_.filePath("report.txt"));
    // ESC g is the ESC/P command for 15 characters per inch, the pitch passed to the export. In
    // the C++ literal the hex escape ends before g, which is not a hex digit.
    EXPECT_TRUE(text("report.txt").startsWith("\x1bg"));
    // The client column is 8 wide and the amount 10, with one blank between them: C002 plus 4
    // blanks, the gap, then 6 blanks and 7.25. The total line fills the same 19 characters.
    EXPECT_TRUE(text("report.txt").contains("C002           7.25"));
    EXPECT_TRUE(text("report.txt").contains("Grand Total   19.75"));
    EXPECT_EQ(common::ExportReport(request(), common::ExportFormat::Pdf, 60, 15, true), home_.filePath("report.pdf"));
    // The name is given without an extension; the format adds it. Without a name the file is
    // called report.
    EXPECT_EQ(common::ExportReport(request(), common::ExportFormat::Pdf, 60, 15, true, "DailyBill_C001"),
              home_.filePath("DailyBill_C001.pdf"));
    EXPECT_TRUE(files::readAnsiText(home_.filePath("DailyBill_C001.pdf")).startsWith("%PDF"));
    const QString plain = common::ExportReport(request(), common::ExportFormat::PlainText, 60, 15, true, "log");
    EXPECT_FALSE(files::readAnsiText(plain).contains(QChar('\f')));
    EXPECT_THROW(common::ExportReport(request(), common::ExportFormat::Pdf, 60, 15, true, "../escape"), std::invalid_argument);
}

TEST_F(ReportOutput, PaginatedTextWrittenAsRowsAreReadIsTheFileOfTheHeldRows) {
    common::ReportRequest r;
    // Integer division makes the groups: rows 1 to 11 are B0, 12 to 23 are B1. For odd n the
    // amount has a 5 as its third decimal, such as -5.995 for n = 1, so both ways of writing must
    // round halves alike to two decimals.
    r.sql = "SELECT 'B' || n / 12 AS BRANCH, 'C' || n / 5 AS CLIENT, "
            "CASE WHEN n % 4 = 0 THEN NULL ELSE DATE '2024-04-01' + n END AS TRDATE, "
            "CASE WHEN n % 6 = 0 THEN NULL ELSE n * ?::numeric - 7 END AS AMOUNT FROM generate_series(1, 40) n ORDER BY n";
    r.args = {QString("1.005")};
    r.layout.titleLines = {"Streamed"};
    // The page total is known only once the last row is read, yet it stands on the first page, so
    // a file written while rows arrive has to get it afterwards.
    r.layout.pageHeader = {"Page {page} of {pages}"};
    r.layout.columns = {{"CLIENT", "Client", 8, report::Align::Left, ""},
                        {"TRDATE", "Date", 10, report::Align::Left, "dd-MM-yyyy"},
                        {"AMOUNT", "Amount", 10, report::Align::Right, "#,##0.00"}};
    r.layout.groups = {{"BRANCH", "Branch {value}", "Branch {value}", {"AMOUNT"}, true},
                       {"CLIENT", "", "Total {value}", {"AMOUNT"}, false}};
    r.layout.totals = {"AMOUNT"};
    const QString path = common::ExportReport(r, common::ExportFormat::PaginatedText, 14, 12, true);
    EXPECT_EQ(text("report.txt"), heldText(r, 14));
    EXPECT_TRUE(text("report.txt").contains("Page 1 of "));

    EXPECT_EQ(path, home_.filePath("report.txt"));

    // 1 / (n - 20000) is a valid integer for the first 19,999 rows and divides by zero only at the
    // last, so the error comes after many rows.
    expectErrorsKeepTheLastReport(r,
                                  "SELECT 'B1' AS BRANCH, 'C' || n AS CLIENT, NULL::date AS TRDATE, 1 / (n - 20000) AS AMOUNT "
                                  "FROM generate_series(1, 20000) n",
                                  14);
}

// Read through COPY, on threads of their own, rows past many blocks and a file past many chunks
// give the file of the held rows; a failure after many rows is still an error that leaves the
// last report as it was.
TEST_F(ReportOutput, PaginatedTextReadThroughCopyIsTheFileOfTheHeldRows) {
    common::ReportRequest r;
    // NOTE holds a real tab and a single backslash, which COPY's text format escapes, and a letter
    // outside ASCII. It is printed under the branch heading, so a wrongly decoded field changes
    // the file.
    r.sql = "SELECT 'B' || n / 9000 AS BRANCH, 'C' || n / 7 AS CLIENT, 'row ' || n AS NAME, "
            "CASE WHEN n % 4 = 0 THEN NULL ELSE DATE '2024-04-01' + n % 400 END AS TRDATE, "
            "CASE WHEN n % 6 = 0 THEN NULL ELSE n * ?::numeric - 7 END AS AMOUNT, 'tab\tand \\ é' AS NOTE "
            "FROM generate_series(1, 30000) n ORDER BY n";
    r.args = {QString("1.005")};
    r.readThroughCopy = true;
    r.layout.pageHeader = {"Page {page} of {pages}"};
    r.layout.columns = {{"CLIENT", "Client", 8, report::Align::Left, ""},
                        {"TRDATE", "Date", 10, report::Align::Left, "dd-MM-yyyy"},
                        {"AMOUNT", "Amount", 12, report::Align::Right, "#,##0.00"},
                        {"AMOUNT", "Balance", 14, report::Align::Right, "0.00", true}};
    r.layout.groups = {{"BRANCH", "Branch {value} from {NAME}", "Branch {value}", {"AMOUNT"}, true, {"{NOTE}"}},
                       {"CLIENT", "Client {value} from {NAME}", "Total {value}", {"AMOUNT"}, false}};
    r.layout.totals = {"AMOUNT"};
    common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 12, true);
    const QString held = heldText(r, 60);
    // Guards the test itself: a text of more than 1,048,576 characters keeps the comparison from
    // shrinking to a small file unnoticed.
    EXPECT_GT(held.size(), 1 << 20);
    EXPECT_EQ(text("report.txt"), held);

    // The layout's headings use NAME and NOTE, so this statement supplies them too; otherwise the
    // missing fields could cause the error in place of the division.
    expectErrorsKeepTheLastReport(r,
                                  "SELECT 'B1' AS BRANCH, 'C' || n AS CLIENT, 'row' AS NAME, NULL::date AS TRDATE, "
                                  "1 / (n - 20000) AS AMOUNT, '' AS NOTE FROM generate_series(1, 20000) n",
                                  60);
}

// In slices read at once, each in a session of its own, and merged in the order of their key, the
// rows give the file of the whole statement; so do they when a slice cannot start (the whole
// statement runs instead) and inside the caller's transaction, whose own rows only its session
// sees.
TEST_F(ReportOutput, SlicedRowsGiveTheFileOfTheWholeStatement) {
    db::execute(db(), "CREATE SCHEMA IF NOT EXISTS rout");
    db::execute(db(), "DROP TABLE IF EXISTS rout.nums");
    // No transaction is open here, so the table is visible to the other sessions that read the
    // slices.
    db::execute(db(), "CREATE TABLE rout.nums AS SELECT n FROM generate_series(1, 12000) n");
    // %1 takes the row condition. The result is ordered by the client as text, so C10 comes before
    // C2, and by n within a client.
    const QString rows = "SELECT 'C' || n / 7 AS CLIENT, 'row ' || n AS NAME, n * ?::numeric AS AMOUNT FROM rout.nums WHERE %1 "
                         "ORDER BY 1, n";
    common::ReportRequest r;
    r.sql = rows.arg("true");
    r.args = {QString("1.5")};
    r.readThroughCopy = true;
    r.layout.columns = {{"CLIENT", "Client", 8, report::Align::Left, ""},
                        {"NAME", "Name", 10, report::Align::Left, ""},
                        {"AMOUNT", "Amount", 12, report::Align::Right, "#,##0.00"}};
    r.layout.groups = {{"CLIENT", "Client {value}", "Total {value}", {"AMOUNT"}, false}};
    r.layout.totals = {"AMOUNT"};
    // The condition is on n / 7, the client number, and not on n, so a client's rows all fall into
    // one slice: n = 7 to 13 is client 1 and belongs to slice 1. Each slice carries its own copy
    // of the bound arguments.
    for (int slice = 0; slice < 3; ++slice) r.slices.emplace_back(rows.arg(QString("(n / 7) % 3 = %1").arg(slice)), r.args);
    r.sliceKey = "client";
    // The keys must come in the order the statement sorts its clients, as the merge follows them;
    // both leave the text order to the database.
    r.sliceKeysSql = "SELECT DISTINCT 'C' || n / 7 FROM rout.nums ORDER BY 1";
    common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 12, true);
    const QString whole = heldText(r, 60);
    // 12000 / 7 is 1714, so the clients run from C0 to C1714 and give 1715 total lines. The check
    // makes sure that the compared text really holds them.
    EXPECT_GT(whole.count("Total C"), 1700);
    EXPECT_EQ(text("report.txt"), whole);

    common::ReportRequest failing = r;
    // Only the last slice is broken, so the others may already be under way when it fails. The
    // file must still be complete, with no rows missing or doubled.
    failing.slices.back().first = "SELECT no_such_column FROM rout.nums";
    common::ExportReport(failing, common::ExportFormat::PaginatedText, 60, 12, true);
    EXPECT_EQ(text("report.txt"), whole);

    db::Transaction tx(db());
    // The row is uncommitted, so a slice read in another session would miss it. It belongs to
    // client 1714, the one that also holds 11998 to 12000.
    db::execute(db(), "INSERT INTO rout.nums VALUES (12001)");
    common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 12, true);
    EXPECT_TRUE(text("report.txt").contains("row 12001"));
    EXPECT_EQ(text("report.txt"), heldText(r, 60));
}

// Read through COPY, a column's cells and sums come from the server's text where it can be taken
// as it stands; every kind of column and format, NULLs first among them, and groups on dates and
// numbers still give the file of the held rows.
TEST_F(ReportOutput, CopiedFieldsOfEveryKindAreShownAsTheHeldRowsShowThem) {
    using report::Align;
    common::ReportRequest r;
    // The columns mix plain and difficult values. T_WIDE has both empty text and NULL, and T_DATE
    // is a date only for even n: n = 2 gives 2024-03-12. T_CHAR is padded with blanks, AMOUNT and
    // SHOWN carry numbers of 25 and 34 digits, SHOWN also NaN, and TINY has 21 decimals. D_OLD
    // alternates a year before 1000 with a leap day.
    r.sql = "SELECT n / 500 AS GRP_INT, DATE '2024-04-01' + n / 300 AS GRP_DATE, (n / 700) * 1.5 AS GRP_NUM, "
            "CASE WHEN n < 5 THEN NULL ELSE 'text ' || n END AS T_ASCII, "
            "CASE n % 3 WHEN 0 THEN 'é ' || n WHEN 1 THEN '' END AS T_WIDE, (n % 50 * 1.237)::text AS T_NUMBER, "
            "CASE WHEN n % 2 = 0 THEN '2024-0' || n % 9 + 1 || '-1' || n % 10 ELSE 'no date' END AS T_DATE, "
            "('ab' || n % 7)::char(6) AS T_CHAR, "
            "CASE WHEN n % 5 = 0 THEN NULL WHEN n % 89 = 0 THEN 1234567890123456789012.125 ELSE n * 1.005 - 300 END AS AMOUNT, "
            "CASE WHEN n % 97 = 0 THEN 'NaN' WHEN n % 7 = 0 THEN 12345678901.12345678901234567890123 ELSE n * 0.5 END AS SHOWN, "
            "n * 0.000000000000000000001 AS TINY, CASE WHEN n % 4 = 0 THEN NULL ELSE DATE '2024-04-01' + n % 400 END AS D, "
            "CASE WHEN n % 3 = 0 THEN DATE '0999-12-31' ELSE DATE '2024-02-29' END AS D_OLD, n AS N_INT "
            "FROM generate_series(1, 9000) n ORDER BY n";
    r.readThroughCopy = true;
    // AMOUNT and D appear several times under different formats, so one field must be shown in
    // more than one way from the same row. The last column is a running balance.
    const QList<report::Column> columns = {
        {"T_ASCII", "Text", 8, Align::Left, ""},         {"T_WIDE", "Wide", 6, Align::Center, ""},
        {"T_NUMBER", "Text num", 9, Align::Right, "0.00"}, {"T_DATE", "Text day", 10, Align::Left, "dd/MM/yy"},
        {"T_CHAR", "Char", 6, Align::Left, ""},          {"AMOUNT", "Amount", 32, Align::Right, "#,##0.00"},
        {"AMOUNT", "As is", 26, Align::Left, ""},        {"SHOWN", "Shown", 12, Align::Right, "0.000"},
        {"TINY", "Tiny", 12, Align::Right, "0.00000"},  {"D", "Day", 10, Align::Left, "dd-MM-yyyy"},
        {"D", "Day", 10, Align::Left, ""},               {"D", "Month", 8, Align::Left, "MMM yyyy"},
        {"D_OLD", "Old", 10, Align::Left, "dd-MM-yyyy"}, {"N_INT", "Int", 6, Align::Right, "0"},
        {"AMOUNT", "Balance", 34, Align::Right, "0.00", true}};
    // The layout runs first without groups, then with three levels whose limits do not coincide:
    // the day changes every 300 rows, GRP_NUM every 700 and GRP_INT every 500. At n = 700 the
    // number changes in the middle of the day that covers rows 600 to 899.
    const QList<QList<report::Group>> groupings = {
        {},
        {{"GRP_DATE", "Day {value}", "Day {value}", {"AMOUNT", "TINY"}, false},
         {"GRP_NUM", "Num {value} {T_ASCII}", "Num {value}", {"T_NUMBER"}, false},
         {"GRP_INT", "", "Int {value}", {"AMOUNT"}, false}},
    };
    for (const QList<report::Group>& groups : groupings) {
        r.layout.columns = columns;
        r.layout.groups = groups;
        // T_NUMBER is a text column that holds numbers, so its sum needs the text read as a number
        // in both paths.
        r.layout.totals = {"AMOUNT", "T_NUMBER", "TINY"};
        common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 12, true);
        EXPECT_EQ(text("report.txt"), heldText(r, 60)) << groups.size() << " groups";
    }
}

// Streamed, a row's heading and trailer fields are read only where it opens a group: headings
// show the group's first row, and the balance running past 128 bits shows as the held lines do.
TEST_F(ReportOutput, StreamedHeadingsAndBalancesAreThoseOfTheHeldLines) {
    common::ReportRequest r;
    // Row 17 brings an amount of 22 digits among small ones, so the balance becomes large midway
    // through the report and not at its start.
    r.sql = "SELECT 'B' || n / 12 AS BRANCH, 'C' || n / 5 AS CLIENT, 'row ' || n AS NAME, 'note of row ' || n AS NOTE, "
            "CASE WHEN n = 17 THEN 123456789012345678901.5 WHEN n % 6 = 0 THEN NULL ELSE n * ?::numeric - 7 END AS AMOUNT "
            "FROM generate_series(1, 40) n ORDER BY n";
    r.args = {QString("1.005")};
    r.layout.columns = {{"CLIENT", "Client", 8, report::Align::Left, ""},
                        {"AMOUNT", "Amount", 26, report::Align::Right, "0.00"},
                        {"AMOUNT", "Balance", 30, report::Align::Right, "#,##0.00", true}};
    // Headings name the row they were taken from, which makes a heading filled from the wrong row
    // visible in the text.
    r.layout.groups = {{"BRANCH", "Branch {value} from {NAME}", "Branch {value}", {"AMOUNT"}, true, {"{NOTE}"}},
                       {"CLIENT", "Client {value} from {NAME}", "Total {value}", {"AMOUNT"}, false}};
    common::ExportReport(r, common::ExportFormat::PaginatedText, 14, 12, true);
    // The held lines keep their cells and values: formatted the long way.
    common::PreparedReport held = common::PrepareReport(r);
    // Must equal the lines per page of the export above, or the page breaks differ. The pitch goes
    // to writeTextPages instead of the definition.
    held.def.linesPerPage = 14;
    QList<QStringList> pages;
    for (const QList<report::Line>& page : report::paginate(held.def, report::layoutBody(held.def, held.data))) {
        QStringList lines;
        // The exported lines end without padding, so the blanks that fill up the last column are
        // cut before comparing.
        for (const report::Line& l : page) lines << QString(l.text).remove(QRegularExpression(" +$"));
        pages << lines;
    }
    report::writeTextPages(home_.filePath("held.txt"), pages, 12);
    EXPECT_EQ(text("report.txt"), text("held.txt"));
    // The AMOUNT column has no thousands separators, so the digits with commas can only come from
    // the format of the balance column.
    for (const char* shown : {"Branch B0 from row 1", "Client C1 from row 5", "note of row 12", "123,456,789,012,345,678,9"})
        EXPECT_TRUE(text("report.txt").contains(shown)) << shown;
    // Row 2 continues the groups that row 1 opened. The word boundary matters because row 20 does
    // open a client group and its heading would match without it.
    EXPECT_FALSE(text("report.txt").contains(QRegularExpression("from row 2\\b"))) << "a heading of a row that opens nothing";
}

TEST_F(ReportOutput, AReportReadsReadOnlyWithoutJitAndPutsTheSettingsBack) {
    const QSqlDatabase con = common::session().Con1;
    common::ReportRequest r = request();
    // The statement reports the settings it runs under as its own row, so the test sees them from
    // inside the read. 1048576 turns bytes into megabytes.
    r.sql = "SELECT current_setting('jit') || '/' || current_setting('transaction_read_only') AS CLIENT, "
            "pg_size_bytes(current_setting('work_mem')) / 1048576 AS AMOUNT";
    r.args = {};
    const auto seen = [&] {
        const report::Data d = common::PrepareReport(r).data;
        return d.rows.value(0).value(0).toString() + ' ' + d.rows.value(0).value(1).toString();
    };
    // Asked outside the report, this shows what the session is left with afterwards.
    const auto settings = [&] {
        return db::scalar(con, "SELECT current_setting('jit') || ' ' || current_setting('work_mem')").toString();
    };
    struct Case {
        const char* workMem;
        bool callersTransaction;
        // work_mem is raised to 64 MB when the session has less. In the caller's transaction the
        // read is not made read-only, since the caller may still want to write.
        const char* read;  // jit/read-only and the work memory in MB the statement ran with
    } cases[] = {
        {"4MB", false, "off/on 64"},
        {"4MB", true, "off/off 64"},
        {"256MB", false, "off/on 256"},  // a larger session setting stays
        {"256MB", true, "off/off 256"},
    };
    for (const Case& c : cases) {
        // Both are set before the caller's transaction opens, so they are the session's own values
        // and the ones that must be back after the report.
        db::execute(con, QStringLiteral("SET jit = on"));
        db::execute(con, QStringLiteral("SET work_mem = '%1'").arg(c.workMem));
        // Holds a transaction only in the cases that ask for one; otherwise it stays empty and the
        // report has to open its own.
        std::optional<db::Transaction> caller;
        if (c.callersTransaction) caller.emplace(con);
        EXPECT_EQ(seen(), c.read) << c.workMem << c.callersTransaction;
        common::ExportReport(r, common::ExportFormat::PaginatedText, 60, 15, true);
        // Only the part before the blank is looked for: the export prints the memory in its own
        // column with two decimals, so the whole string would not appear.
        EXPECT_TRUE(text("report.txt").contains(QString(c.read).section(' ', 0, 0))) << c.workMem << c.callersTransaction;
        EXPECT_EQ(settings(), QStringLiteral("on %1").arg(c.workMem)) << c.workMem << c.callersTransaction;
        if (caller) {
            // The caller's transaction is still open and can write.
            EXPECT_NO_THROW(db::execute(con, "CREATE TEMP TABLE report_read_probe (n int) ON COMMIT DROP"));
            caller->commit();
        }
    }
    // The connection is shared by the suite, so the settings go back to their defaults for the
    // tests that follow.
    db::execute(con, QStringLiteral("RESET jit"));
    db::execute(con, QStringLiteral("RESET work_mem"));
}

TEST_F(ReportOutput, AReportReadInPartsSeesOneSnapshot) {
    // A report joins statements read one after the other; rows another workstation commits in
    // between must not reach the later ones only.
    const QSqlDatabase con = common::session().Con1;
    // Created before the read starts, so that both connections can see the table.
    db::execute(con, "CREATE TABLE public.report_snapshot_probe (n int)");
    QSqlDatabase other = secondConnection(QStringLiteral("report_snapshot_other"));
    int before = -1, after = -1;
    // The callback stands for a report of several statements. The other connection commits a row
    // between two counts; without a common snapshot the second count would be 1.
    common::readReport(con, [&] {
        before = db::scalar(con, "SELECT count(*) FROM public.report_snapshot_probe").toInt();
        db::execute(other, "INSERT INTO public.report_snapshot_probe VALUES (1)");
        after = db::scalar(con, "SELECT count(*) FROM public.report_snapshot_probe").toInt();
    });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 0);
    // After the read the row is visible, which proves that the insert did take place and that the
    // zero above came from the snapshot.
    EXPECT_EQ(db::scalar(con, "SELECT count(*) FROM public.report_snapshot_probe").toInt(), 1);
    db::execute(con, "DROP TABLE public.report_snapshot_probe");
}

TEST_F(ReportOutput, DosPrintHandsReportTxtToThePrintScript) {
    const QString out = home_.filePath("printed.txt");
    // The script copies report.txt by its bare name, so it has to run in the program folder. It
    // then records the argument count and the first argument, which shows whether a name with a
    // blank arrived whole.
    writeScript("print.sh", QStringLiteral("cp report.txt \"%1\"\necho \"$#:$1\" > \"%1.args\"\n").arg(out));
    common::DosPrint(request(), 60, 12, false, "branch report.TXT");
    // The .args file is written after the copy, so once it is there the copied report can be read
    // as well.
    ASSERT_TRUE(waitForFile(out + ".args"));
    EXPECT_EQ(files::readAnsiLines(out + ".args"), QStringList{"1:branch report.TXT"});  // one argument, blanks kept
    EXPECT_TRUE(files::readAnsiText(out).contains("C001"));

    QFile::remove(home_.filePath("print.sh"));
    QFile::remove(home_.filePath("report.txt"));
    EXPECT_THROW(common::DosPrint(request(), 60, 12, false), print::PrintError);
    EXPECT_TRUE(QFile::exists(home_.filePath("report.txt"))) << "the report is written before the script is looked for";
}

TEST_F(ReportOutput, DatedFolderExportWritesOnePdfPerClientAndDate) {
    QTemporaryDir root;
    // The date loses its dashes and names both the folder and the file: 05-04-2024 becomes
    // 05042024. The last argument decides whether a folder for the client comes in between.
    const QString flat = common::ExportReportToDatedFolder(request(), root.path(), "C001", "05-04-2024", false);
    EXPECT_EQ(flat, root.filePath("05042024/05042024_C001.PDF"));
    const QString perClient = common::ExportReportToDatedFolder(request(), root.path(), "C001", "05-04-2024", true);
    EXPECT_EQ(perClient, root.filePath("05042024/C001/05042024_C001.PDF"));
    EXPECT_TRUE(QFile::exists(flat));
    EXPECT_TRUE(QFile::exists(perClient));
    EXPECT_EQ(common::ExportReportToDatedFolder(request(), root.path(), "C001", "05-04-2024", true), perClient);  // replaced
    // The client code becomes part of the path, so one that climbs out of the root is refused with
    // an exception.
    EXPECT_THROW(common::ExportReportToDatedFolder(request(), root.path(), "../../C001", "05-04-2024", true),
                 std::invalid_argument);

    // Collects the messages so that the checks can read them. An empty path and a missing folder
    // give one message each, and an existing folder gives none, hence exactly two texts.
    ui::Recorder rec;
    EXPECT_FALSE(common::CheckExportRoot(nullptr, ""));
    EXPECT_FALSE(common::CheckExportRoot(nullptr, root.filePath("missing")));
    EXPECT_TRUE(common::CheckExportRoot(nullptr, root.path()));
    EXPECT_EQ(rec.texts(), QStringList({"Export Path is Missing", "Specified Path Does not Exist!"}));
    EXPECT_EQ(rec.shown()[1].title, "Validate");
}

TEST_F(ReportOutput, TheViewerWindowShowsThePreparedReport) {
    common::FrmMG13* w = kit::ShowReport(request(), "Daily MTM Bills ", false);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(w->windowTitle(), "Daily MTM Bills ");
    EXPECT_EQ(w->crv()->pageCount(), 1);
    // A twip is 1/1440 inch, so the expected sizes follow the screen's resolution. At 96 dots per
    // inch, 50 twips round to 3 pixels and 420 twips are 28, which leaves the viewer 572 of the
    // 600 pixels.
    const double twip = w->logicalDpiY() / 1440.0;
    // The window opens maximized and has to be restored before a size of its own can be set.
    w->showNormal();
    w->resize(800, 600);
    // Lets the pending resize reach the window, so that the viewer is laid out before it is
    // measured.
    QApplication::processEvents();
    EXPECT_EQ(w->crv()->y(), qRound(50 * twip));
    EXPECT_EQ(w->crv()->height(), 600 - qRound(420 * twip));
    const int kept = w->crv()->height();
    // At 96 dots per inch this is 20 pixels, less than the 28 taken off, so the viewer's height
    // would come out negative.
    w->resize(800, qRound(300 * twip));  // lower than 420 twips: the viewer keeps its height
    QApplication::processEvents();
    EXPECT_EQ(w->crv()->height(), kept);

    // The viewer's own export writes the format the file name asks for.
    ui::Recorder rec;
    // The answers are used in order: the first export gets a path and succeeds, the second is
    // cancelled at the prompt and returns false.
    rec.answerText(home_.filePath("view.xlsx"));
    rec.cancelNextText();
    EXPECT_TRUE(w->crv()->exportReport());
    EXPECT_FALSE(w->crv()->exportReport());
    EXPECT_TRUE(QFile::exists(home_.filePath("view.xlsx")));
    // Opened as the session's other windows are: the logout closes it.
    const QPointer<common::FrmMG13> viewer(w);
    kit::closeSessionWindows();
    // No event loop is running here to carry out deferred deletions, so they are sent explicitly
    // before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer);
}

}  // namespace
