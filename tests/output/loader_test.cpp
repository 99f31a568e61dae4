/*
 * Checks the CSV loader from the text of its control file to the rows in the table. The
 * LoaderControl and LoaderLine tests work in memory: they write and parse control text, split
 * lines and scan numbers. The LoaderRun tests write a small data file to a temporary folder, send
 * it through loader::load or common::RunSqlLoader, and compare the table, the result and the log.
 * Most of them share the table LOADTEST; a load that completes replaces its rows, so the tests
 * don't empty it themselves.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "common/day_lock.h"
#include "common/output/sql_loader.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/loader/line_scan.h"
#include "platform/loader/loader.h"
#include "platform/ui/messages.h"
#include "output_suite.h"

namespace {

TEST(LoaderControl, TextReadsBackAsWritten) {
    loader::Control c;
    c.rowsPerCommit = 1000;
    c.dataFile = "/data/o'neil/trades.csv";  // a quote in the path stays a path
    c.table = "VELTEST.LOADER_FORATE";
    // Positions count from 1 and include both ends: TimeOfLogging has 13 characters, hence 1 to
    // 13. The clause is written with <>, so a line that starts with this text is the one left out.
    c.when = {1, 13, "TimeOfLogging"};
    c.fields = {{"SYMBOL", true}, {"QTY", false}, {"PRICE", false}};
    const QStringList text = loader::controlText(c);
    EXPECT_TRUE(text.contains(" options (rows=1000,silent=feedback) "));
    // The quote is doubled inside the quoted file name, and parseControl() has to undo that to
    // give back the same path.
    EXPECT_TRUE(text.contains(" INFILE '/data/o''neil/trades.csv'"));
    EXPECT_TRUE(text.contains("INTO TABLE VELTEST.LOADER_FORATE TRUNCATE"));
    EXPECT_TRUE(text.contains(" WHEN (01:13)<>'TimeOfLogging' "));
    EXPECT_TRUE(text.contains(" (SYMBOL \"trim(:SYMBOL)\","));
    // The last field closes the list with a parenthesis where the others have a comma. PRICE isn't
    // trimmed, so it stands without a SQL string.
    EXPECT_EQ(text.last(), " PRICE)");

    const loader::Control back = loader::parseControl(text);
    EXPECT_EQ(back.rowsPerCommit, 1000);
    EXPECT_EQ(back.dataFile, c.dataFile);
    EXPECT_EQ(back.table, c.table);
    EXPECT_EQ(back.when.text, "TimeOfLogging");
    EXPECT_EQ(back.when.end, 13);
    ASSERT_EQ(back.fields.size(), 3);
    EXPECT_TRUE(back.fields[0].trimmed);
    EXPECT_FALSE(back.fields[2].trimmed);

    // A statement the parser doesn't know raises an error; it isn't skipped.
    EXPECT_THROW(loader::parseControl({" Load Data", "GARBAGE"}), loader::LoaderError);
}

// A filler is written without a SQL string, as fillers have none, and reads back as a filler.
TEST(LoaderControl, FillersReadBackAsWritten) {
    loader::Control c;
    c.dataFile = "/data/cn.csv";
    c.table = "VELTEST.CON_LOADER";
    // The values are column, trimmed and filler; a name alone means trimmed and no filler. TEMP2
    // asks for an untrimmed filler, which the control text has no way to say, so it comes back as
    // trimmed.
    c.fields = {{"SYMBOL"}, {"TEMP1", true, true}, {"FILLER"}, {"LOTSIZE", false}, {"TEMP2", false, true}};
    const QStringList text = loader::controlText(c);
    EXPECT_TRUE(text.contains(" TEMP1 FILLER,"));
    EXPECT_TRUE(text.contains(" FILLER \"trim(:FILLER)\","));  // a column named FILLER stays a column
    EXPECT_EQ(text.last(), " TEMP2 FILLER)");
    const loader::Control back = loader::parseControl(text);
    ASSERT_EQ(back.fields.size(), 5);
    const bool fillers[] = {false, true, false, false, true};
    const bool trimmed[] = {true, true, true, false, true};  // a filler is always trimmed
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back.fields[i].column, c.fields[i].column);
        EXPECT_EQ(back.fields[i].filler, fillers[i]) << i;
        EXPECT_EQ(back.fields[i].trimmed, trimmed[i]) << i;
    }
}

// A line with n commas outside quotes gives n + 1 fields. So "a,," has three, the last two empty,
// and an empty line still has one empty field.
TEST(LoaderControl, SplitsQuotedAndShortLines) {
    struct Case {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"\"x, y\",2", {"x, y", "2"}},
        {"  \"q\"\"uote\" ,3", {"q\"uote", "3"}},
        {"a,,", {"a", "", ""}},
        {"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(loader::splitLine(c.line), c.fields) << c.line;
}

// The loader reads a file's bytes in place with the same rules splitLine() applies to text: each
// case is split both ways. Bytes from 0x80 are Windows-1252 characters and stay as they are.
TEST(LoaderLine, SplitsBytesAsTheTextIsSplit) {
    struct Case {
        const char* line;
        QList<QByteArray> fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {" a , b ", {" a ", " b "}},                         // unquoted values keep their blanks
        {"\"x, y\",2", {"x, y", "2"}},                        // a separator inside quotes
        {" \t\"q\"\"uote\" ,3", {"q\"uote", "3"}},            // blanks before the quote, a doubled quote
        {"\"ab\"junk,c", {"ab", "c"}},                        // after the closing quote, up to the comma
        {"\"\"\"\",\"\"", {"\"", ""}},
        {"\"open, never closed\"\"", {"open, never closed\""}},
        {"a,,", {"a", "", ""}},
        {"", {""}},
        {"caf\xE9,\x80 \xA0", {"caf\xE9", "\x80 \xA0"}},
    };
    for (const Case& c : cases) {
        const QByteArray line(c.line);
        QList<QByteArray> bytes;
        const char* p = line.constData();
        const char* const end = p + line.size();
        loader::scan::Field<char> f;
        // nextField() returns the comma that ended the field, or end. The test for end must come
        // before the step over the comma, or p would pass the end of the line. After a trailing
        // comma p equals end, and one more round yields the empty last field: "a,," stops at 1, 2
        // and 3.
        while (true) {
            const char* next = loader::scan::nextField(p, end, f);
            QByteArray value(f.begin, f.end - f.begin);
            // The field points into the line, so a doubled quote is still two bytes there and
            // doubledQuotes says that it must be folded. length() already counts the folded value:
            // q""uote takes 7 bytes in the line but has length 6.
            if (f.doubledQuotes) value.replace("\"\"", "\"");
            EXPECT_EQ(f.length(), value.size()) << c.line;
            bytes << value;
            if (next == end) break;
            p = next + 1;
        }
        EXPECT_EQ(bytes, c.fields) << c.line;

        QStringList text;
        for (const QByteArray& b : c.fields) text << files::fromWindows1252(b);
        EXPECT_EQ(loader::splitLine(files::fromWindows1252(line)), text) << c.line;
    }
}

TEST(LoaderLine, ScansNumbersAsNumericColumnsTakeThem) {
    auto scan = [](const char* text, loader::scan::Number& n) {
        const QByteArray t(text);
        return loader::scan::scanNumber(t.constData(), t.constData() + t.size(), n);
    };
    // The counts tell how much room a value needs before and after the point. In "+0012.50" the
    // sign and the two leading zeros drop out, leaving 2 and 2; the trailing zero of the fraction
    // is counted. "0" therefore has no digits at all and is still a number.
    struct Case {
        const char* text;
        int intDigits, fracDigits;
        bool exponent;
    } numbers[] = {
        {"12", 2, 0, false},
        {"+0012.50", 2, 2, false},  // leading zeros are no digits of the value
        {"-.5", 0, 1, false},
        {"5.", 1, 0, false},
        {"0", 0, 0, false},
        {"1.5E-3", 1, 1, true},  // an exponent reads; the column's check expands and rounds it
    };
    for (const Case& c : numbers) {
        loader::scan::Number n;
        ASSERT_TRUE(scan(c.text, n)) << c.text;
        EXPECT_EQ(n.intDigits, c.intDigits) << c.text;
        EXPECT_EQ(n.fracDigits, c.fracDigits) << c.text;
        EXPECT_EQ(n.exponent, c.exponent) << c.text;
    }
    // The whole text must be used up, with at least one digit before the exponent and one in it if
    // there is an e. "1e+" has an empty exponent, and "1e5.0" leaves ".0" over.
    const char* refused[] = {"1e", "e5", "1e+", ".", "+", "", " 1", "1 ",  // the caller trims
                             "1,5", "12x", "--1", "1.2.3", "0x1F", "1e5.0",
                             "\xB2"};  // a superscript two is no digit
    for (const char* t : refused) {
        loader::scan::Number n;
        EXPECT_FALSE(scan(t, n)) << t;
    }
}

// The table is made once for the suite, but each test is a new fixture object with a temporary
// folder of its own. VELMORA_HOME points to that folder during the test, which is why logs and
// control files given by bare name, such as imp.log, are looked up under home_.
class LoaderRun : public SessionSuite {
protected:
    static void SetUpTestSuite() {
        SessionSuite::SetUpTestSuite();
        // The widths set the limits tested below: QTY holds 8 digits and no decimals, PRICE has 10
        // - 2 = 8 digits before the point, and REMARK takes 5 characters.
        db::execute(db(), QStringLiteral("CREATE TABLE %1.LOADTEST (SYMBOL varchar(10), NAME varchar(20), QTY numeric(8), "
                                         "PRICE numeric(10,2), REMARK varchar(5))").arg(owner()));
    }
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toUtf8());
    }
    // Runs before home_ is destroyed and its folder deleted, so the variable doesn't outlive the
    // folder it names.
    void TearDown() override { qunsetenv("VELMORA_HOME"); }

    // Repeated calls write to the same path, so a test that loops over cases must load one file
    // before it asks for the next.
    QString dataFile(const QStringList& lines) {
        const QString path = home_.filePath("data.csv");
        files::writeAnsiLines(path, lines);
        return path;
    }
    // QTY and PRICE carry no trim, yet a quantity written as " 12 " still loads as 12: blanks
    // around a number are accepted without it.
    static QList<loader::Field> fields() {
        return {{"SYMBOL", true}, {"NAME", true}, {"QTY", false}, {"PRICE", false}, {"REMARK", true}};
    }
    static qint64 rows() { return db::scalar(db(), QStringLiteral("SELECT count(*) FROM %1.LOADTEST").arg(owner())).toLongLong(); }
    // In SQL, joining text with a null gives null, so without coalesce a row lacking a name or
    // quantity would lose its whole text. With it, such a row reads "INFY|Infosys|".
    static QStringList rowsText() {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT SYMBOL || '|' || coalesce(NAME, '') || '|' || coalesce(QTY::text, '') FROM "
                                         "%1.LOADTEST ORDER BY SYMBOL").arg(owner()));
        while (q.next()) out << q.text(0);
        return out;
    }

    QTemporaryDir home_;
};

TEST_F(LoaderRun, LoadsEveryLineOfAGoodFile) {
    files::writeAnsiLines(home_.filePath("imp.log"), {"Total logical records rejected:  0"});  // an old run's log
    // Of the five lines the heading falls to the WHEN clause, three are loaded, and the blank one
    // is neither loaded nor rejected.
    const QString data = dataFile({
        "TimeOfLogging,Name,Qty,Price,Remark",
        "  NIFTY  ,\"Nifty, 50\",75,21500.50,  ok ",
        "BANKNIFTY,\"Bank \"\"B\"\"\",15",  // short line: trailing columns null
        "INFY,Infosys, 12 ,1500.125,",
        "",
    });
    ui::Recorder rec;
    ASSERT_TRUE(common::RunSqlLoader(data, "imp.sql", "imp.log", "LOADTEST", fields(), 1000, {1, 13, "TimeOfLogging"}));
    EXPECT_TRUE(rec.shown().empty());
    EXPECT_EQ(rows(), 3);

    db::Query q(db(), QStringLiteral("SELECT SYMBOL, NAME, QTY, PRICE, REMARK FROM %1.LOADTEST ORDER BY SYMBOL").arg(owner()));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "BANKNIFTY");
    EXPECT_EQ(q.text(1), "Bank \"B\"");
    EXPECT_EQ(q.text(2), "15");
    EXPECT_TRUE(q.isNull(3));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "INFY");
    EXPECT_EQ(q.text(2), "12");
    // A third decimal is no reason to reject: numeric(10,2) rounds the half away from zero, so
    // 1500.125 becomes 1500.13.
    EXPECT_EQ(q.text(3), "1500.13");
    // Nothing after the last comma is stored as null, not as an empty text.
    EXPECT_TRUE(q.isNull(4));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "NIFTY");
    EXPECT_EQ(q.text(1), "Nifty, 50");
    EXPECT_EQ(q.text(4), "ok");

    // The control file is gone after the run, while the log stays for rejectedFromLog() and the
    // operator.
    EXPECT_FALSE(QFile::exists(home_.filePath("imp.sql")));
    EXPECT_EQ(loader::rejectedFromLog(home_.filePath("imp.log")), 0);
    const QString log = files::readAnsiText(home_.filePath("imp.log"));
    // The log planted at the start has no such line, so finding it shows that this run wrote its
    // own log.
    EXPECT_TRUE(log.contains("3 Rows successfully loaded."));
    EXPECT_TRUE(log.contains("1 Row not loaded because all WHEN clauses were failed."));
}

TEST_F(LoaderRun, ABadLineAbortsTheImport) {
    struct Case {
        const char* bad;
        const char* column;
    } cases[] = {
        {"TCS,Tata,12x,1.00,", "QTY"},           // not a number
        {"TCS,Tata,123456789,1.00,", "QTY"},     // too many digits for numeric(8)
        {"TCS,Tata,1,99999999.995,", "PRICE"},   // rounds to 100000000.00: too wide
        {"TCS,Tata,1,1.00,toolong", "REMARK"},   // wider than varchar(5)
    };
    for (const Case& c : cases) {
        // The bad line stands between two good ones. The load goes on past it, so ACC and WIPRO
        // are both stored even though RunSqlLoader returns false.
        const QString data = dataFile({"ACC,Acc Ltd,1,2.50,", c.bad, "WIPRO,Wipro,3,4.00,"});
        ui::Recorder rec;
        EXPECT_FALSE(common::RunSqlLoader(data, "CN_Loader.sql", "CN_Loader.log", "LOADTEST", fields()));
        // The message is the same for all four causes; record, column and reason are found only in
        // the log.
        EXPECT_EQ(rec.texts(), QStringList{"import Aborted"}) << c.bad;
        EXPECT_EQ(loader::rejectedFromLog(home_.filePath("CN_Loader.log")), 1) << c.bad;
        const QString log = files::readAnsiText(home_.filePath("CN_Loader.log"));
        EXPECT_TRUE(log.contains(QStringLiteral("Record 2: Rejected - Error on table %1.LOADTEST, column %2.").arg(owner(), c.column))) << log.toStdString();
        EXPECT_EQ(rows(), 2) << "the lines that fit are kept for the operator";
        EXPECT_FALSE(QFile::exists(home_.filePath("CN_Loader.sql")));
    }
}

// One line at a time: what reaches the column, or the rejection the log lists.
TEST_F(LoaderRun, ChecksEachValueAsTheLogTellsIt) {
    // Limits apply to the value as it would be stored, not as it is written. 1e3 expands to 1000
    // and fits QTY, while 1e9 expands to ten digits and is quoted that way in the log.
    // 12345678.994 rounds down to 12345678.99 and fits; 99999999.995 rounds up to nine digits
    // before the point and doesn't. " toolong " counts as 7 characters, since REMARK is trimmed
    // first.
    struct Case {
        const char* line;
        const char* column;
        const char* stored;  // null: the line is rejected for the reason
        const char* reason;
    } cases[] = {
        {"A,\"caf\xE9 \x80\",1,1,", "NAME", "caf\u00E9 \u20AC", nullptr},  // Windows-1252 to UTF-8
        {"A,\"say \"\"hi\"\"\",1,1,", "NAME", "say \"hi\"", nullptr},
        {"A,tab\there\\,1,1,", "NAME", "tab\there\\", nullptr},
        {"A,N, +0012 ,1,", "QTY", "12", nullptr},
        {"A,N,1e3,1,", "QTY", "1000", nullptr},
        {"A,N,1,12345678.994,", "PRICE", "12345678.99", nullptr},
        {"A,N,1,1,\xE9\xE9\xE9\xE9\xE9", "REMARK", "\u00E9\u00E9\u00E9\u00E9\u00E9", nullptr},  // characters, not UTF-8 bytes
        {"A,N,1e9,1,", "QTY", nullptr, "value larger than specified precision allowed for this column \"1000000000\""},
        {"A,N,1,123456789,", "PRICE", nullptr, "value larger than specified precision allowed for this column \"123456789\""},
        {"A,N,1,99999999.995,", "PRICE", nullptr, "value larger than specified precision allowed for this column \"99999999.995\""},
        {"A,N,1, 1.2.3,", "PRICE", nullptr, "invalid number \" 1.2.3\""},
        {"A,N,1,\"1\"\"2\",", "PRICE", nullptr, "invalid number \"1\"2\""},
        {"A,N,\xB2,1,", "QTY", nullptr, "invalid number \"\u00B2\""},
        {"A,N,1,1, toolong ", "REMARK", nullptr, "value too large for column (actual: 7, maximum: 5)"},
        {"A,N,1,1,\xE9\xE9\xE9\xE9\xE9\xE9", "REMARK", nullptr, "value too large for column (actual: 6, maximum: 5)"},
    };
    loader::Control c;
    c.table = owner() + ".LOADTEST";
    c.fields = fields();
    // The heading is record 1 and is dropped here, so the line under test is record 2 in every
    // case: two read, one discarded.
    c.when = {1, 4, "SKIP"};
    for (const Case& k : cases) {
        const QString data = home_.filePath("one.csv");
        // Written as raw bytes, because the cases hold Windows-1252 codes such as 0x80 that must
        // reach the loader unchanged.
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("SKIP,heading\r\n") + k.line + "\r\n");
        // Closing flushes the buffer; the loader opens the file by name and would otherwise miss
        // what is still in memory.
        f.close();
        c.dataFile = data;
        const loader::Result r = loader::load(db(), c, home_.filePath("one.sql"), home_.filePath("one.log"));
        // completed means that the load ran to its end. It is true for rejected lines as well,
        // which are counted in r.rejected.
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        EXPECT_EQ(r.read, 2) << k.line;
        EXPECT_EQ(r.discarded, 1) << k.line;
        if (k.stored) {
            EXPECT_EQ(r.rejected, 0) << k.line;
            EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT %1 FROM %2.LOADTEST").arg(k.column, owner())).toString(),
                      QString::fromUtf8(k.stored)) << k.line;
            // Records count from 1, so 0 stands for no reject.
            EXPECT_EQ(r.firstReject.record, 0) << k.line;
            continue;
        }
        EXPECT_EQ(r.loaded, 0) << k.line;
        ASSERT_EQ(r.rejected, 1) << k.line;
        const QString heading = QStringLiteral("Record 2: Rejected - Error on table %1.LOADTEST, column %2.").arg(owner(), k.column);
        const QStringList log = files::readAnsiLines(home_.filePath("one.log"));
        const qsizetype at = log.indexOf(heading);
        // indexOf() gives -1 for a missing heading, and at + 1 would then compare the reason with
        // the first line of the log. The reason belongs on the line right after its heading.
        ASSERT_GE(at, 0) << k.line;
        EXPECT_EQ(log.value(at + 1), QString::fromUtf8(k.reason)) << k.line;
        // The same, kept for the caller.
        EXPECT_EQ(r.firstReject.record, 2);
        // The line is kept whole and decoded, with its quotes and blanks, not as the split fields.
        EXPECT_EQ(r.firstReject.text, files::fromWindows1252(k.line));
        EXPECT_EQ(r.firstReject.heading, heading);
        EXPECT_EQ(r.firstReject.reason, log.value(at + 1));
    }
}

TEST_F(LoaderRun, KeepsTheFirstRejectedLine) {
    loader::Control c;
    c.table = owner() + ".LOADTEST";
    c.fields = fields();
    c.dataFile = dataFile({"ACC,Acc,1,1,", "TCS,Tata,12x,1,", "INFY,Infosys,1,1,toolong"});
    const loader::Result r = loader::load(db(), c, home_.filePath("k.sql"), home_.filePath("k.log"));
    // Records 2 and 3 both fail, one for its quantity and one for its remark. Both are counted,
    // but the later one doesn't overwrite what was kept of the first.
    EXPECT_EQ(r.rejected, 2);
    EXPECT_EQ(r.firstReject.record, 2);
    EXPECT_EQ(r.firstReject.text, "TCS,Tata,12x,1,");
    EXPECT_EQ(r.firstReject.reason, "invalid number \"12x\"");
}

// The record hook, stopping at the first reject, and fillers, case by case: what the hook is given,
// what the table holds afterwards, and what the result and the log say. Every case reads the
// same file: a heading the WHEN clause skips (record 1), ACC (2), a blank line (3), TCS with a
// quantity that is no number (4), a short INFY line (5) and WIPRO (6).
TEST_F(LoaderRun, RecordHookStopAtFirstRejectAndFillers) {
    using Hook = std::function<QString(qint64, QList<QStringView>&)>;
    // The fields are views and own no text, so whatever a hook puts in must outlive the hook's
    // return. A string local to the hook would leave the loader with a dangling view.
    QString own;  // text a hook gives a field
    const Hook accept = [](qint64, QList<QStringView>&) { return QString(); };
    // The hook runs before values are checked, so record 4 arrives with 12x still in it. A comma
    // at the end of a line gives an empty fifth field, seen as the closing bar; INFY has just its
    // two fields.
    const QString everySeen[] = {"2:ACC|Acc Ltd|1|2.50|", "4:TCS|Tata, \"Sons\"|12x|1.00|", "5:INFY|Infosys",
                                 "6:WIPRO|Wipro|3|4.00|ok"};
    const QString tcsRejected = "Record 4: Rejected - Error on table %1.LOADTEST, column QTY.";
    // A reason from the hook concerns the whole record, so its heading ends with the table, while
    // a value that fails its check names the column too. With no stop set, the TCS line is still
    // rejected for 12x unless the hook or a filler takes that value out of the way, which is why
    // some cases count two rejects.
    const struct Case {
        const char* name;
        QList<loader::Field> fields;
        Hook hook;  // empty: none
        bool stop;
        QStringList seen;    // what the hook was given: record, then the fields
        QStringList stored;  // SYMBOL|NAME|QTY by SYMBOL
        qint64 read, rejected;
        QString firstHeading, firstReason;  // %1: the owner
    } cases[] = {
        {"the hook sees every kept record, quotes read and blanks trimmed", fields(), accept, false,
         {everySeen[0], everySeen[1], everySeen[2], everySeen[3]}, {"ACC|Acc Ltd|1", "INFY|Infosys|", "WIPRO|Wipro|3"}, 6, 1,
         tcsRejected, "invalid number \"12x\""},
        {"a reason from the hook rejects the record",
         fields(),
         [](qint64 record, QList<QStringView>&) { return record == 2 ? QStringLiteral("ACC is not traded") : QString(); },
         false,
         {everySeen[0], everySeen[1], everySeen[2], everySeen[3]},
         {"INFY|Infosys|", "WIPRO|Wipro|3"},
         6,
         2,
         "Record 2: Rejected - Error on table %1.LOADTEST.",
         "ACC is not traded"},
        {"fields the hook rewrites are staged as it wrote them",
         fields(),
         [&own](qint64, QList<QStringView>& f) {
             // own is overwritten at each record, so the test also holds the loader to taking the
             // text over before it calls the hook again.
             own = f[1].toString().toUpper();
             f[1] = own;
             // The size is tested first because INFY comes with two fields, and f[2] would be out
             // of range there. The view of u"12" needs no owner, as a literal lives as long as the
             // program.
             if (f.size() > 2 && f[2] == QLatin1String("12x")) f[2] = QStringView(u"12");
             return QString();
         },
         false,
         {everySeen[0], everySeen[1], everySeen[2], everySeen[3]},
         {"ACC|ACC LTD|1", "INFY|INFOSYS|", "TCS|TATA, \"SONS\"|12", "WIPRO|WIPRO|3"},
         6,
         0,
         {},
         {}},
        {"a rewritten field is still checked against its column",
         fields(),
         [](qint64 record, QList<QStringView>& f) {
             // Index 4 exists for record 2 only thanks to the comma that ends the ACC line.
             if (record == 2) f[4] = QStringView(u"toolong");
             return QString();
         },
         false,
         {everySeen[0], everySeen[1], everySeen[2], everySeen[3]},
         {"INFY|Infosys|", "WIPRO|Wipro|3"},
         6,
         2,
         "Record 2: Rejected - Error on table %1.LOADTEST, column REMARK.",
         "value too large for column (actual: 7, maximum: 5)"},
        {"a field the hook takes away is null", fields(),
         [](qint64, QList<QStringView>& f) {
             // Only SYMBOL is left, and the columns without a field load as null. The bad quantity
             // goes with them, so TCS is stored here.
             f.resize(1);
             return QString();
         },
         false, {everySeen[0], everySeen[1], everySeen[2], everySeen[3]}, {"ACC||", "INFY||", "TCS||", "WIPRO||"}, 6, 0, {}, {}},
        {"stopping at a rejected value stages nothing", fields(), {}, true, {}, {}, 4, 1, tcsRejected, "invalid number \"12x\""},
        {"stopping at a record the hook rejects stages nothing",
         fields(),
         [](qint64 record, QList<QStringView>&) { return record == 2 ? QStringLiteral("ACC is not traded") : QString(); },
         true,
         {everySeen[0]},
         {},
         2,
         1,
         "Record 2: Rejected - Error on table %1.LOADTEST.",
         "ACC is not traded"},
        {"fillers go to the hook, trimmed, and are neither staged nor checked",
         {{"SYMBOL"}, {"NOT_A_COLUMN", false, true}, {"QTY", false, true}, {"PRICE", false}, {"REMARK"}},
         accept,
         false,
         {everySeen[0], everySeen[1], everySeen[2], everySeen[3]},
         {"ACC||", "INFY||", "TCS||", "WIPRO||"},
         6,
         0,
         {},
         {}},
    };
    const QString data = home_.filePath("hook.csv");
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The third line holds only blanks. It uses up a record number, so TCS is record 4, but it is
    // neither passed to the hook nor rejected.
    f.write("SKIP,heading\r\nACC , Acc Ltd ,1,2.50,\r\n  \r\nTCS,\"Tata, \"\"Sons\"\"\",12x,1.00,\r\nINFY,Infosys\r\n"
            "WIPRO,Wipro,3,4.00,ok\r\n");
    f.close();
    for (const Case& k : cases) {
        loader::Control c;
        c.table = owner() + ".LOADTEST";
        c.dataFile = data;
        c.when = {1, 4, "SKIP"};
        c.fields = k.fields;
        QStringList seen;
        loader::Options options;
        // With this set, reading ends at the reject and the table stays empty, even of lines
        // accepted before it. For 12x, 4 of the 6 records are read and ACC, good as record 2,
        // isn't kept.
        options.stopAtFirstReject = k.stop;
        // A case without a hook leaves onRecord unset, so loading without one is covered too.
        if (k.hook)
            options.onRecord = [&](qint64 record, QList<QStringView>& fields) {
                // Copied before the case's own hook is called, so seen shows what the loader
                // handed over and not what the hook made of it.
                QStringList text;
                for (QStringView v : fields) text << v.toString();
                seen << QStringLiteral("%1:%2").arg(record).arg(text.join('|'));
                return k.hook(record, fields);
            };
        const loader::Result r = loader::load(db(), c, home_.filePath("hook.sql"), home_.filePath("hook.log"), options);
        ASSERT_TRUE(r.completed) << k.name << ": " << r.error.toStdString();
        EXPECT_EQ(seen, k.seen) << k.name;
        EXPECT_EQ(rows(), k.stored.size()) << k.name;
        EXPECT_EQ(rowsText(), k.stored) << k.name;
        EXPECT_EQ(r.loaded, k.stored.size()) << k.name;
        EXPECT_EQ(r.read, k.read) << k.name;
        EXPECT_EQ(r.rejected, k.rejected) << k.name;
        // An empty heading marks a case without rejects, which has nothing to look for in the log.
        if (k.firstHeading.isEmpty()) {
            EXPECT_EQ(r.firstReject.record, 0) << k.name;
            continue;
        }
        const QString heading = k.firstHeading.arg(owner());
        EXPECT_EQ(r.firstReject.heading, heading) << k.name;
        EXPECT_EQ(r.firstReject.reason, k.firstReason) << k.name;
        const QStringList log = files::readAnsiLines(home_.filePath("hook.log"));
        const qsizetype at = log.indexOf(heading);
        ASSERT_GE(at, 0) << k.name;
        EXPECT_EQ(log.value(at + 1), k.firstReason) << k.name;
        EXPECT_EQ(loader::rejectedFromLog(home_.filePath("hook.log")), k.rejected) << k.name;
    }
}

// The record column holds each loaded line's number in the file, blank and skipped lines counted;
// a table without that column stops the load before anything is read.
TEST_F(LoaderRun, RecordColumnNumbersTheLinesOfTheFile) {
    db::execute(db(), QStringLiteral("CREATE TABLE %1.LOADLINES (SYMBOL varchar(10), LINENO bigint)").arg(owner()));
    loader::Control c;
    c.table = owner() + ".LOADLINES";
    // LINENO isn't listed among the fields: the file has no such value, and the loader fills the
    // column named in recordColumn.
    c.fields = {{"SYMBOL", true}};
    c.when = {1, 4, "SKIP"};
    c.dataFile = dataFile({"SKIP", "TCS", "", "ACC", "INFY"});
    loader::Options options;
    options.recordColumn = "LINENO";
    const loader::Result r = loader::load(db(), c, home_.filePath("n.sql"), home_.filePath("n.log"), options);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    QStringList stored;
    db::Query q(db(), QStringLiteral("SELECT LINENO || ' ' || SYMBOL FROM %1.LOADLINES ORDER BY LINENO").arg(owner()));
    while (q.next()) stored << q.text(0);
    EXPECT_EQ(stored, QStringList({"2 TCS", "4 ACC", "5 INFY"}));

    // LOADLINES has no such column. The load reports this through completed and error in its
    // result, without an exception.
    options.recordColumn = "LINENUMBER";
    const loader::Result missing = loader::load(db(), c, home_.filePath("n.sql"), home_.filePath("n.log"), options);
    EXPECT_FALSE(missing.completed);
    EXPECT_EQ(missing.error, QStringLiteral("column LINENUMBER does not exist in table %1.LOADLINES").arg(owner()));
}

// An exception from the hook ends the load with nothing staged, the log written, and reaches the
// caller as it was thrown; the connection is fit for the next statement.
TEST_F(LoaderRun, AnExceptionFromTheHookEndsTheLoad) {
    // Refused has no link to std::exception, so a loader that caught only std::exception would
    // pass the first thrower and fail with this one.
    struct Refused {
        int record;
    };
    const std::function<void(qint64)> throws[] = {
        [](qint64 record) {
            if (record == 3) throw std::invalid_argument("no third line");
        },
        [](qint64 record) {
            if (record == 3) throw Refused{3};
        },
    };
    for (const auto& thrower : throws) {
        loader::Control c;
        c.table = owner() + ".LOADTEST";
        c.fields = fields();
        c.dataFile = dataFile({"ACC,Acc,1,1,", "TCS,Tata,2,1,", "INFY,Infosys,3,1,", "WIPRO,Wipro,4,1,"});
        loader::Options options;
        options.onRecord = [&](qint64 record, QList<QStringView>&) {
            thrower(record);
            return QString();
        };
        // Stays false if load() returns normally or the exception arrives with other contents, so
        // both of these fail the test.
        bool reached = false;
        try {
            loader::load(db(), c, home_.filePath("x.sql"), home_.filePath("x.log"), options);
        } catch (const std::invalid_argument& e) {
            reached = QString::fromUtf8(e.what()) == "no third line";
        } catch (const Refused& e) {
            reached = e.record == 3;
        }
        EXPECT_TRUE(reached);
        // Records 1 and 2 had been accepted before the hook threw at 3, and neither may remain.
        // The count runs on the same connection, which PostgreSQL would refuse if a failed
        // transaction were still open there.
        EXPECT_EQ(rows(), 0);
        EXPECT_TRUE(files::readAnsiText(home_.filePath("x.log")).contains("Load stopped: the record hook ended the load at record 3"));
    }
}

// A connection lost in the middle of the load reaches the caller as the lost connection it is,
// with the log written, not as a load error of the file.
TEST_F(LoaderRun, ALostConnectionPassesThroughAsItself) {
    db::execute(db(), QStringLiteral("CREATE TABLE %1.LOADLOST (SYMBOL varchar(10))").arg(owner()));
    // The function ends the server process of the session that calls it. As a trigger on insert it
    // strikes while the rows are going in, after the load has begun normally.
    db::execute(db(), QStringLiteral("CREATE FUNCTION %1.end_own_session() RETURNS trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$").arg(owner()));
    db::execute(db(), QStringLiteral("CREATE TRIGGER ends BEFORE INSERT ON %1.LOADLOST FOR EACH ROW EXECUTE FUNCTION %1.end_own_session()")
                          .arg(owner()));
    loader::Control c;
    c.table = owner() + ".LOADLOST";
    c.fields = {{"SYMBOL", true}};
    c.dataFile = dataFile({"ACC", "TCS"});
    {
        // The load runs on a connection that can be given up, as losing db() would break the tests
        // that follow. The inner block ends the handle's life before closeConnection() is called,
        // since Qt wants no copy in use when a connection is removed.
        const QSqlDatabase lost = secondConnection("loader-lost");
        try {
            loader::load(lost, c, home_.filePath("lost.sql"), home_.filePath("lost.log"));
            // Without this line a load that returned quietly would pass, as the check in the
            // handler would never run.
            ADD_FAILURE() << "the load ended without the connection's error";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.connectionLost()) << e.what();
        }
    }
    db::closeConnection("loader-lost");
    EXPECT_TRUE(files::readAnsiText(home_.filePath("lost.log")).contains("Load stopped: "));
}

TEST_F(LoaderRun, AMissingDataFileOrTableAborts) {
    ui::Recorder rec;
    EXPECT_FALSE(common::RunSqlLoader(home_.filePath("none.csv"), "imp.sql", "imp.log", "LOADTEST", fields()));
    // The log exists but has no count of rejects, and -1 tells that apart from a run that rejected
    // nothing.
    EXPECT_EQ(loader::rejectedFromLog(home_.filePath("imp.log")), -1);
    EXPECT_TRUE(files::readAnsiText(home_.filePath("imp.log")).contains("unable to open the data file"));
    EXPECT_EQ(rec.texts(), QStringList{"import Aborted"});
    // A missing table is the database's error and comes out as an exception, unlike the missing
    // data file, which gives false and a message.
    EXPECT_THROW(common::RunSqlLoader(dataFile({"a"}), "imp.sql", "imp.log", "NO_SUCH_TABLE", fields()), db::DbError);
}

TEST_F(LoaderRun, ASecondWorkstationIsRefusedWhileOneLoads) {
    QSqlDatabase other = secondConnection("loader-other");
    // The lock must be held by another session, because PostgreSQL grants a session a lock that it
    // already has. A session hold lasts until it is released or the connection ends, so no open
    // transaction is needed to keep it.
    ASSERT_TRUE(common::tryLockRun(other, owner(), common::stagingLockKey("LOADTEST"), common::LockHold::Session));
    {
        ui::Recorder rec;
        EXPECT_FALSE(common::RunSqlLoader(dataFile({"A,B,1,1,"}), "imp.sql", "imp.log", "LOADTEST", fields()));
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].contains("Another workstation is loading LOADTEST"));
    }
    // Released before closing: the server drops a closed session's locks a moment later.
    db::execute(other, "SELECT pg_advisory_unlock_all()");
    // Drops this copy of the handle, so that none is left when the connection is closed by name.
    other = QSqlDatabase();
    db::closeConnection("loader-other");
    ui::Recorder rec;
    // The same call succeeds once the lock is gone, so the refused attempt left nothing behind
    // that blocks a later load.
    EXPECT_TRUE(common::RunSqlLoader(dataFile({"A,B,1,1,"}), "imp.sql", "imp.log", "LOADTEST", fields()));
}

}  // namespace
