/*
 * Renders one small grouped report as text, PDF and xlsx and compares it with hand-worked numbers,
 * a golden file or the bytes on disk. The definition and the rows are built afresh on each call,
 * so a test can change its copy without touching another. Smaller tests cover number and date
 * formatting, exact sums, the group layout, the layout file and the errors raised as ReportError.
 * Two tests alter settings of the whole process, the umask and the file-size limit, and put them
 * back before they check the results.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "platform/report/report.h"
#include "xlsx_reader.h"

namespace {

// Two branches, three clients, subtotals per client and branch, a page break after each branch.
report::Definition groupedDefinition() {
    report::Definition d;
    d.titleLines = {"Sample Broking Ltd", "Client Turnover"};
    d.pageHeader = {"Page {page} of {pages}"};
    d.columns = {{"CLIENT", "Client", 8, report::Align::Left, ""},
                 {"TRDATE", "Trade\nDate", 10, report::Align::Left, "dd-MM-yyyy"},
                 {"QTY", "Qty", 6, report::Align::Right, "0"},
                 {"AMOUNT", "Amount", 12, report::Align::Right, "#,##0.00"}};
    report::Group branch;
    branch.field = "BRANCH";
    branch.header = "Branch : {value}";
    branch.footer = "Branch {value}";
    branch.subtotals = {"AMOUNT"};
    branch.pageBreakAfter = true;
    report::Group client;
    client.field = "CLIENT";
    // An empty header puts out no line: in the xlsx test the first C001 row, row 6, follows the
    // branch header in row 5 directly.
    client.header = "";
    client.footer = "Total {value}";
    client.subtotals = {"QTY", "AMOUNT"};
    // Outer group first: the order here is the nesting, so a client's subtotal closes inside its
    // branch.
    d.groups = {branch, client};
    d.totals = {"QTY", "AMOUNT"};
    d.linesPerPage = 16;
    d.charsPerInch = 15;
    return d;
}

// Ten rows in the order of branch and then client, so that the rows of a group stand together.
// Quantities sum to 10 + 5 + 7 + 1 + 6 * 2 = 35 and amounts to 1214.375 + 1000000 + 0.005 + 60 =
// 1001274.38, the grand totals the xlsx test looks for.
report::Data groupedData() {
    report::Data data;
    data.fields = {"BRANCH", "CLIENT", "TRDATE", "QTY", "AMOUNT"};
    // The values stand in the order of data.fields. Amounts stay text, so their digits reach the
    // report without passing through a double.
    auto row = [&](const char* b, const char* c, QDate d, int q, const char* a) {
        data.rows << QVariantList{b, c, d, q, QString::fromLatin1(a)};
    };
    row("B1", "C001", QDate(2024, 4, 5), 10, "1234.5");
    row("B1", "C001", QDate(2024, 4, 6), 5, "-20.125");
    row("B1", "C002", QDate(2024, 4, 5), 7, "1000000");
    row("B2", "C003", QDate(2024, 4, 8), 1, "0.005");
    for (int i = 0; i < 6; ++i) row("B2", "C004", QDate(2024, 4, 9), 2, "10");
    return data;
}

// A file that can't be opened reads as empty, which the %PDF checks then turn into a failure.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Value and format decide together: number text is rounded to the format's decimals, a date
// without a format comes out as dd-MM-yyyy, ISO date text is reformatted, a null gives empty text
// and text that is no number passes unchanged. The double 2.675 is held in binary as slightly
// less, so rounding it directly would give 2.67; rounding its 15-digit text gives 2.68.
TEST(ReportFormat, ValuesFollowTheColumnFormat) {
    struct Case {
        QVariant value;
        const char* format;
        const char* expected;
    } cases[] = {
        {QString("12.5"), "0.00", "12.50"},
        {QString("-20.125"), "0.00", "-20.13"},  // half away from zero
        {QString("1234567.891"), "#,##0.00", "1,234,567.89"},
        {QString("-1234"), "#,##0", "-1,234"},
        {2.675, "0.00", "2.68"},                 // a double travels as its 15-digit text
        {QDate(2024, 4, 5), "", "05-04-2024"},
        {QString("2024-04-05"), "dd-MM-yyyy", "05-04-2024"},
        {QVariant(), "0.00", ""},
        {QString("abc"), "0.00", "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(report::formatValue(c.value, c.format), c.expected) << c.expected;
}

TEST(ReportFormat, NumbersRoundHalfAwayFromZeroOnTheirDigits) {
    struct Case {
        const char* value;
        const char* format;
        const char* expected;
    } cases[] = {
        {"9.995", "0.00", "10.00"},           // the carry runs into the whole digits
        {"-9.995", "0.00", "-10.00"},
        {"999999.995", "#,##0.00", "1,000,000.00"},
        {"-0.004", "0.00", "0.00"},           // no sign on a zero
        {"-0.5", "0", "-1"},
        {"-0.4", "0", "0"},
        {".5", "0", "1"},
        {"+5.", "0.0", "5.0"},
        {"0012.5", "0", "13"},
        {"0.123456789", "0.0000", "0.1235"},
        {"1e3", "#,##0.00", "1,000.00"},      // an exponent
        {"12345678901234567890123456789012.5", "0", "12345678901234567890123456789013"},
    };
    for (const Case& c : cases) EXPECT_EQ(report::formatValue(QString(c.value), c.format), c.expected) << c.value;
}

TEST(ReportText, SumsStayExactPastSixtyFourBits) {
    report::Definition def;
    // The total takes 23 characters, so a width of 26 leaves blanks before it; the space at the
    // start of the expected ending then proves that no digit stands in front.
    def.columns = {{"AMOUNT", "Amount", 26, report::Align::Right, "0.00"}};
    def.totals = {"AMOUNT"};
    report::Data data;
    data.fields = {"AMOUNT"};
    // Each value is 10^18 less 10^-18, so twenty make 2 * 10^19 less 2 * 10^-17, past the unsigned
    // 64-bit limit of about 1.8 * 10^19.
    for (int i = 0; i < 20; ++i) data.rows << QVariantList{QString("999999999999999999.999999999999999999")};
    // Adds -0.5 + 2.675 + 1000 = 1002.175 from text, a double and an exponent; the null adds
    // nothing.
    data.rows << QVariantList{QString("-0.5")} << QVariantList{2.675} << QVariantList{QString("1e3")} << QVariantList{QVariant()};
    // 20000000000000001002.17499999999999998: a sum that lost a digit would round up.
    EXPECT_TRUE(report::renderText(def, data).value(0).last().endsWith(" 20000000000000001002.17"));
}

TEST(ReportText, GroupedReportMatchesTheGoldenFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    report::renderTextFile(groupedDefinition(), groupedData(), path);
    const QString golden = QStringLiteral(VELMORA_OUTPUT_GOLDEN "/grouped_report.txt");
    // With the variable set, the fresh output becomes the golden file before the comparison, which
    // then passes, so the changed file itself is what needs reading. The old file has to go first
    // because QFile::copy doesn't overwrite.
    if (qEnvironmentVariableIsSet("VELMORA_UPDATE_GOLDEN")) QFile::remove(golden), QFile::copy(path, golden);
    EXPECT_EQ(readAll(path), readAll(golden));
}

// A balance running within each group, a heading of several lines from the group's first row and
// a trailer wrapped at the report's width.
TEST(ReportText, RunningColumnHeadingAndTrailerFollowTheGroup) {
    report::Definition def;
    def.columns = {{"NARR", "Narr", 8, report::Align::Left, ""},
                   {"AMT", "Amount", 8, report::Align::Right, "0.00"},
                   {"BAL", "Balance", 9, report::Align::Right, "0.00", true}};
    report::Group account;
    account.field = "ACC";
    // {name} finds the field NAME whatever its case, a null NOTE becomes empty text, and a name
    // that no field has stays in the line as written.
    account.header = "Acc {value} {name}\n{NOTE} {nofield}";
    account.footer = "Total";
    account.subtotals = {"AMT"};
    account.trailer = {"{MSG}"};
    def.groups = {account};
    report::Data data;
    data.fields = {"ACC", "NAME", "NOTE", "MSG", "NARR", "AMT", "BAL"};
    const QString msg = "alpha beta gamma delta epsilon zeta eta";
    // BAL carries each row's own amount; the running column adds them up, 10 and then 10 - 2.5 =
    // 7.5, and starts again at 1 for B.
    data.rows << QVariantList{"A", "Ann", "first", msg, "one", "10", "10"} << QVariantList{"A", "Ann", "later", msg, "two", "-2.5", "-2.5"}
              << QVariantList{"B", "Bob", QVariant(), "", "three", "1", "1"};
    QStringList got;
    for (const report::Line& l : report::layoutBody(def, data)) got << QString(l.text).remove(QRegularExpression(" +$"));
    // The widths 8, 8 and 9 with a blank between columns make a line of 27 characters. "alpha beta
    // gamma delta" takes 22 and " epsilon" would bring it to 30, so the trailer wraps there. The
    // empty line at the end is B's trailer with its empty MSG.
    EXPECT_EQ(got, (QStringList{"Acc A Ann", "first {nofield}", "one         10.00     10.00", "two         -2.50      7.50",
                                "Total        7.50", "alpha beta gamma delta", "epsilon zeta eta", "Acc B Bob", " {nofield}",
                                "three        1.00      1.00", "Total        1.00", ""}));
}

TEST(ReportText, PagesHoldTheirLinesAndEndWithAFormFeed) {
    const report::Definition def = groupedDefinition();
    const QList<QStringList> pages = report::renderText(def, groupedData());
    ASSERT_GE(pages.size(), 2);
    for (const QStringList& p : pages) EXPECT_LE(p.size(), def.linesPerPage);
    // The branch break: the second branch starts a page.
    bool b2Top = false;
    // A page with both headers sets the flag to false, and it stays false when the B2 header never
    // turns up, so a lost header fails as well.
    for (const QStringList& p : pages)
        if (p.join('\n').contains("Branch : B2")) b2Top = !p.join('\n').contains("Branch : B1");
    EXPECT_TRUE(b2Top);
    EXPECT_TRUE(pages.last().join('\n').contains("Grand Total"));

    QTemporaryDir dir;
    report::writeTextPages(dir.filePath("r.txt"), pages, 12);
    const QByteArray bytes = readAll(dir.filePath("r.txt"));
    // The hex escape ends before M, which is no hex digit, so the file must open with the two
    // bytes ESC and M.
    EXPECT_TRUE(bytes.startsWith("\x1bM"));
    // The form feed stands on a line of its own and the last page gets one too, hence exactly as
    // many as there are pages.
    EXPECT_EQ(bytes.count("\r\n\f\r\n"), pages.size());
}

TEST(ReportText, MissingFieldAndTooShortPageAreErrors) {
    report::Definition def = groupedDefinition();
    report::Data data = groupedData();
    // Renames the field in the data alone; the AMOUNT column, its subtotals and the grand total
    // then name a field that isn't there.
    data.fields[4] = "AMT";
    EXPECT_THROW(report::renderText(def, data), report::ReportError);
    def = groupedDefinition();
    // Two title lines, one page header line and the two-line column heading already come to five,
    // which leaves no line for a row.
    def.linesPerPage = 5;
    EXPECT_THROW(report::renderText(def, groupedData()), report::ReportError);
}

// What the layout reads: a column's field, a group's, a field a group's header or trailer names;
// the page header's {page} and a subtotal's label name none.
TEST(ReportText, FieldsReadAreThoseOfColumnsGroupsAndTheirTexts) {
    report::Definition def = groupedDefinition();
    def.groups[1].trailer = {"Phone {phnos}"};
    def.groups[0].header = "Branch : {value} {MANAGER}";
    for (const char* field : {"client", "AMOUNT", "BRANCH", "PHNOS", "manager"}) EXPECT_TRUE(report::readsField(def, field)) << field;
    // PHNO is just the beginning of PHNOS, so a partial match must not count.
    for (const char* field : {"PAGE", "VALUE", "PAGES", "PHNO", "AMT"}) EXPECT_FALSE(report::readsField(def, field)) << field;
}

TEST(ReportPdf, OnePdfPagePerTextPage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    const report::Definition def = groupedDefinition();
    const int pages = report::renderPdf(def, groupedData(), path);
    EXPECT_EQ(pages, report::renderText(def, groupedData()).size());
    const QByteArray pdf = readAll(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Latin-1 turns each byte into one character, so the binary parts of the PDF don't upset the
    // search. [^s] leaves out /Type /Pages, the node that lists the pages and is no page itself.
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")), pages);
}

TEST(ReportPdf, AHeaderPictureIsDrawnOnEveryPage) {
    QTemporaryDir dir;
    report::Definition def = groupedDefinition();
    const QString plain = dir.filePath("plain.pdf"), pictured = dir.filePath("pictured.pdf");
    const int pages = report::renderPdf(def, groupedData(), plain);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    def.headerPicture = logo;
    // The picture takes room above the text: the pages stay as many as the text's.
    EXPECT_EQ(report::renderPdf(def, groupedData(), pictured), pages);
    // Counts image objects, not drawings. A PDF can draw one image object on several pages, so the
    // test asks for at least one and not for one per page.
    const auto images = [](const QString& path) {
        return QString::fromLatin1(readAll(path)).count(QRegularExpression("/Subtype\\s*/Image"));
    };
    EXPECT_EQ(images(plain), 0);
    EXPECT_GE(images(pictured), 1);
}

// A client's PDF replaces its file whole: never written through a link at its name, never cut
// short without an error when the disk refuses the bytes.
TEST(ReportPdf, TheFileIsReplacedWholeOrTheWriteFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath("01062026_C1.PDF");
    const QString elsewhere = dir.filePath("elsewhere.txt");
    {
        // The inner scope closes the file, so "keep" is on disk before the renderer runs.
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // path starts out as a symbolic link to elsewhere.txt. Opening it for writing would follow the
    // link and overwrite "keep"; the renderer has to put a new file in place of the link itself.
    ASSERT_TRUE(QFile::link(elsewhere, path));
    report::renderPdf(groupedDefinition(), groupedData(), path);
    EXPECT_EQ(readAll(elsewhere), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(readAll(path).startsWith("%PDF"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files).isEmpty());

    // A file-size limit stands in for a full disk.
    const QByteArray before = readAll(path);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the renderer can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The soft limit alone drops, to 512 bytes, less than the PDF needs. The hard limit stays,
    // since a process without privileges can raise its soft limit again just up to that.
    rlimit small = old;
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    // The exception is caught and just noted, so that the limit and the signal handler are
    // restored before the checks run; both apply to the whole process, the test runner's own
    // output included.
    try {
        report::renderPdf(groupedDefinition(), groupedData(), path);
    } catch (const std::exception&) {
        failed = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(readAll(path), before);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files).isEmpty());
}

TEST(ReportPrinter, APrinterThatIsNotInstalledIsAnError) {
    EXPECT_THROW(report::print(groupedDefinition(), groupedData(), "No Such Printer 9000"), report::ReportError);
}

TEST(ReportXlsx, CellsHoldTheRowsAndSums) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.xlsx");
    // With umask 022 a plainly created file would be 0644, readable by group and others, so the
    // permission check passes only if the renderer narrows the rights itself.
    const mode_t mask = umask(022);
    report::renderXlsx(groupedDefinition(), groupedData(), path);
    umask(mask);
    // Client data: the owner's alone, whatever the umask, and nothing left beside it.
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"report.xlsx"}));
    const QMap<QString, QString> cells = readXlsxCells(path);
    EXPECT_EQ(cells.value("A1"), "Sample Broking Ltd");
    EXPECT_EQ(cells.value("A4"), "Client");       // heading row after the titles and a blank row
    // The line break of the heading "Trade\nDate" becomes a space in the sheet.
    EXPECT_EQ(cells.value("B4"), "Trade Date");
    EXPECT_EQ(cells.value("A5"), "Branch : B1");  // group header
    EXPECT_EQ(cells.value("A6"), "C001");
    EXPECT_EQ(cells.value("C6"), "10");
    // Cells hold the number itself, 1234.5, and not the 1,234.50 that the column's format gives.
    EXPECT_EQ(cells.value("D6"), "1234.5");
    EXPECT_EQ(cells.value("D7"), "-20.125");
    EXPECT_EQ(cells.value("A8"), "Total C001");   // the client's subtotal
    EXPECT_EQ(cells.value("C8"), "15");
    EXPECT_EQ(cells.value("D8"), "1214.375");
    bool grand = false;
    // Finds the grand total by its label, since its row depends on the headers and subtotals
    // before it. Dropping the first character of the key leaves the row number, as the label
    // stands in a column of one letter.
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.value() == "Grand Total") {
            const QString row = it.key().mid(1);
            grand = cells.value("C" + row) == "35" && cells.value("D" + row) == "1001274.38";
        }
    EXPECT_TRUE(grand);
}

TEST(ReportLayoutFile, ReadsTheDefinitionAndRefusesJunk) {
    QTemporaryDir dir;
    const QString path = dir.filePath("comnetpos.rpt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first column leaves out align, format and running, so a layout file may omit them.
    f.write(R"({"title": ["Net Position"], "linesPerPage": 30, "charsPerInch": 12,
               "columns": [{"field": "CLIENT", "heading": "Client", "width": 8},
                           {"field": "AMOUNT", "heading": "Amount", "width": 12, "align": "right", "format": "0.00", "running": true}],
               "groups": [{"field": "BRANCH", "header": "Branch {value}", "subtotals": ["AMOUNT"], "pageBreakAfter": true,
                           "trailer": ["{NOTE}"]}],
               "totals": ["AMOUNT"]})");
    f.close();
    const report::Definition d = report::loadLayoutFile(path);
    EXPECT_EQ(d.titleLines, QStringList{"Net Position"});
    EXPECT_EQ(d.linesPerPage, 30);
    // ASSERT, because the lines after it index into the list.
    ASSERT_EQ(d.columns.size(), 2);
    EXPECT_EQ(d.columns[1].align, report::Align::Right);
    ASSERT_EQ(d.groups.size(), 1);
    EXPECT_TRUE(d.groups[0].pageBreakAfter);
    EXPECT_TRUE(d.columns[1].running);
    EXPECT_EQ(d.groups[0].trailer, QStringList{"{NOTE}"});

    QFile bad(dir.filePath("bad.rpt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Well-formed JSON whose column names no field, so the refusal comes from the content and not
    // from the parser.
    bad.write("{\"columns\": [{\"heading\": \"x\"}]}");
    bad.close();
    EXPECT_THROW(report::loadLayoutFile(dir.filePath("bad.rpt")), report::ReportError);
    EXPECT_THROW(report::loadLayoutFile(dir.filePath("none.rpt")), report::ReportError);
}

}  // namespace
