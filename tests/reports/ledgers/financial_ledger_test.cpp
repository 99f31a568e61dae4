// The financial ledger report: which rows each report type and option gives, in print order, and
// the report.txt of Dos Print.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "common/output/report_output.h"
#include "ledger_fixture.h"

namespace {

using namespace ledgertest;
using ledgers::LedgerSelection;

// Each test gets the temporary program folder that LedgerSuite makes, so report.txt and
// finled.json of one test are not seen by another. Rows are checked straight from the query and
// the printed text apart from them, so a failure tells whether the selection or the layout
// changed.
class FinancialLedger : public LedgerSuite {
protected:
    // "account bill-or-narration debit credit total" per row, in the report's order.
    static QStringList rowsOf(const LedgerSelection& s) {
        const common::ReportRequest r = ledgers::ledgerRequest(s);
        const report::Data d = report::query(db(), r.sql, r.args);
        QStringList out;
        for (int i = 0; i < d.rows.size(); ++i) {
            // The bill column can hold the cheque number instead: C's JV9 with cheque 555 is
            // expected as 555, while A's BRV1, whose cheque is 0, keeps its bill number. A NULL
            // bill comes back from cell as a marker text, and the narration then names the row.
            const QString bill = cell(d, i, "BILLNO");
            out << QStringList{cell(d, i, "PARTY_CD"), bill == "<null>" ? cell(d, i, "NARR") : bill, cell(d, i, "TOTAL")}.join(' ');
        }
        return out;
    }
};

TEST_F(FinancialLedger, TypesAndOptionsSelectTheRowsInPrintOrder) {
    fiveAccounts();
    const QString open = "***Opening Balance";
    // Credits count as positive and debits as negative: BRV1 is a credit of 40, F&OMarg a debit of
    // 25. A's opening of -155 in the cases below is its November debits of 150 and 5; with margin
    // hidden the 5, a margin entry, goes and -150 is left.
    const QStringList aEntries{"A BRV1 40", "A F&OMarg -25", "A FDLY/A-1712 -10.5"};
    struct Case {
        const char* name;
        std::function<void(LedgerSelection&)> set;
        QStringList rows;
    } cases[] = {
        {"all entries: a general opening where the earlier balance is not zero; C prints no opening",
         [](LedgerSelection&) {},
         QStringList{"A " + open + " -155"} + aEntries +
             QStringList{"B " + open + " 100", "B SLBMarg -30", "B FEXP/B-1112 5", "BANK BRV1 -40", "C 555 20"}},
        {"nothing chosen acts as all entries", [](LedgerSelection& s) { s.reportType.clear(); },
         QStringList{"A " + open + " -155"} + aEntries +
             QStringList{"B " + open + " 100", "B SLBMarg -30", "B FEXP/B-1112 5", "BANK BRV1 -40", "C 555 20"}},
        {"active clients only: B has no balance row in the period", [](LedgerSelection& s) { s.activeOnly = true; },
         QStringList{"A " + open + " -155"} + aEntries + QStringList{"BANK BRV1 -40", "C 555 20"}},
        {"margin entries hidden, F&O and SLB alike, also from the opening", [](LedgerSelection& s) { s.showMargin = false; },
         QStringList{"A " + open + " -150", "A BRV1 40", "A FDLY/A-1712 -10.5", "B " + open + " 100", "B FEXP/B-1112 5",
                     "BANK BRV1 -40", "C 555 20"}},
        {"ignore opening balance", [](LedgerSelection& s) { s.ignoreOpening = true; },
         aEntries + QStringList{"B SLBMarg -30", "B FEXP/B-1112 5", "BANK BRV1 -40", "C 555 20"}},
        {"NFO entries: an opening for every account, zero and stored openings included",
         [](LedgerSelection& s) { s.reportType = "NFO Entries"; },
         QStringList{"A " + open + " -155"} + aEntries +
             QStringList{"B " + open + " 100", "BANK " + open + " 0", "BANK BRV1 -40", "C 555 20", "D " + open + " 500"}},
        {"NFO entries, active only: B keeps its stored opening alone",
         [](LedgerSelection& s) {
             // B's only balance row is dated 1 October, before the period, so B is not active: its
             // November credit of 100 drops out and its stored opening of 0 remains. D has a
             // balance row in December and keeps its stored 500.
             s.reportType = "NFO Entries";
             s.activeOnly = true;
         },
         QStringList{"A " + open + " -155"} + aEntries +
             QStringList{"B " + open + " 0", "BANK " + open + " 0", "BANK BRV1 -40", "C 555 20", "D " + open + " 500"}},
        {"BFO entries", [](LedgerSelection& s) { s.reportType = "BFO Entries"; },
         {"A " + open + " 0", "B " + open + " 0", "B FEXP/B-1112 5", "BANK " + open + " 0", "D " + open + " 0"}},
        {"margin: entries only, no opening", [](LedgerSelection& s) { s.reportType = "Margin"; }, {"A F&OMarg -25", "B SLBMarg -30"}},
        {"bank receipts", [](LedgerSelection& s) { s.reportType = "Bank Receipt Vouchers"; }, {"A BRV1 40", "BANK BRV1 -40"}},
        {"branch", [](LedgerSelection& s) { s.branch = "B1"; }, QStringList{"A " + open + " -155"} + aEntries + QStringList{"C 555 20"}},
        {"account group", [](LedgerSelection& s) { s.group = "Bank Accounts"; }, {"BANK BRV1 -40"}},
        {"client", [](LedgerSelection& s) { s.client = "B"; }, {"B " + open + " 100", "B SLBMarg -30", "B FEXP/B-1112 5"}},
        {"the multi-client list", [](LedgerSelection&) { common::session().SelectedParties[0] = "BANK"; }, {"BANK BRV1 -40"}},
        {"a listed code and another client: both limits apply",
         [](LedgerSelection& s) {
             common::session().SelectedParties[0] = "A";
             s.client = "C";
         },
         {}},
    };
    for (const Case& c : cases) {
        // The client list lives in the session and outlasts a case, and period() does not touch
        // it, so it has to be emptied before the case's own setting is applied.
        common::session().SelectedParties = {};
        LedgerSelection s = period();
        c.set(s);
        EXPECT_EQ(rowsOf(s), c.rows) << c.name;
    }
}

// The option MTM bills (bill numbers beginning OPTMTM) are left out, from the opening too, unless
// the run prints them; other bill numbers holding those letters and an entry without one stay.
TEST_F(FinancialLedger, OptionMtmBillsOnlyWhenAsked) {
    account("A", "Sundry Debtors/Creditors", "B1", QDate());
    // Dated before the period, so it can show only through the opening.
    entry({.party = "A", .date = QDate(2026, 11, 3), .debit = "7", .billNo = "OPTMTM/A-0311"}, "F");
    entry({.party = "A", .date = QDate(2026, 12, 3), .debit = "1", .billNo = "OPTMTM"}, "F");
    // One letter short of the prefix, so it must stay.
    entry({.party = "A", .date = QDate(2026, 12, 4), .debit = "2", .billNo = "OPTMT"}, "F");
    entry({.party = "A", .date = QDate(2026, 12, 5), .debit = "3", .billNo = "X-OPTMTM"}, "F");
    // In SQL a NULL bill number compared with a pattern gives neither true nor false, so a plain
    // exclusion would drop this entry as well.
    entry({.party = "A", .date = QDate(2026, 12, 6), .debit = "4", .narr = "No bill"});
    const QStringList kept{"A OPTMT -2", "A X-OPTMTM -3", "A No bill -4"};
    for (const bool include : {false, true}) {
        LedgerSelection s = period();
        s.includeOptionMtm = include;
        // With the bills printed, the November debit of 7 makes an opening of -7; without them the
        // earlier balance is zero and All Entries prints no opening row at all.
        const QStringList expected = include ? QStringList{"A ***Opening Balance -7", "A OPTMTM -1"} + kept : kept;
        EXPECT_EQ(rowsOf(s), expected) << include;
    }
}

TEST_F(FinancialLedger, ReportTypesMapToTheirCodes) {
    const QList<ledgers::ReportType>& types = ledgers::reportTypes();
    // Stops the test on a wrong count, since first() and last() below may not be called on an
    // empty list.
    ASSERT_EQ(types.size(), 26);
    EXPECT_EQ(QLatin1String(types.first().caption), "NFO Entries");
    EXPECT_EQ(QLatin1String(types.last().caption), "All Entries");
    EXPECT_EQ(ledgers::reportTypeCode("Exclude BSE"), "EXCL_BSE");
    EXPECT_EQ(ledgers::reportTypeCode("Cash Segment"), "CAPONLY");
    EXPECT_EQ(ledgers::reportTypeCode(""), "");
}

// Dos Print's report.txt of two accounts, a page per account or one after the other, with the
// footer message, laid out as the rows are read.
TEST_F(FinancialLedger, DosPrintTextMatchesTheGoldenFiles) {
    fiveAccounts();
    footer("E.&O.E. Please check this statement and tell us of any difference within seven days of receiving it; "
           "otherwise it is taken as correct.");
    for (const bool pageBreak : {true, false}) {
        LedgerSelection s = period();
        // Of B1's accounts A has an opening and three entries and C one entry, while D has nothing
        // to print under All Entries: A and C are the two accounts of the golden files.
        s.branch = "B1";
        s.pageBreak = pageBreak;
        const QString path = ledgers::writeLedgerText(s);
        EXPECT_EQ(path, home("report.txt"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        // Raw bytes are compared, so line ends, padding and form feeds count too.
        const QByteArray actual = out.readAll();
        const QString golden = QStringLiteral(LEDGERS_GOLDEN "/") + (pageBreak ? "finled_break.txt" : "finled.txt");
        QFile g(golden);
        // With the variable set to 1 the golden files are written from the current output and the
        // comparison is skipped, so such a run proves nothing about the text. Unset or not a
        // number reads as 0, and the files are compared.
        if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(actual);
            continue;
        }
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << golden.toStdString();
        EXPECT_EQ(actual, g.readAll()) << golden.toStdString();
    }
}

// Dos Print reads the footer, the period and the accounts' columns apart from the entries: its
// text is the one the whole statement gives, with the built-in layout and with a site layout that
// prints every column on every row, for account filters, an entry of a code no account has and an
// account listed twice.
TEST_F(FinancialLedger, DosPrintTextIsTheWholeStatementsText) {
    fiveAccounts();
    footer("E.&O.E. Please check this statement.");
    entry({.party = "ZZ", .date = QDate(2026, 12, 14), .credit = "7", .billNo = "JV10", .narr = "No such account"}, "V");
    // Entries without an amount and with both: their balance's text is the server's.
    entry({.party = "A", .date = QDate(2026, 12, 18), .billNo = "JV11", .narr = "No amount"}, "V");
    // The row's total is credit less debit, here 1 - 2.5 = -1.5.
    entry({.party = "A", .date = QDate(2026, 12, 18), .debit = "2.5", .credit = "1", .billNo = "JV12", .narr = "Both"}, "V");
    // Earlier entries that cancel: an exchange's opening of 0.00, whose places its Total keeps.
    entry({.party = "BANK", .date = QDate(2026, 11, 2), .debit = "12.50", .billNo = "JV13", .narr = "Paid"}, "V");
    // 12.50 less 12.50 leaves zero, which All Entries does not print; the NFO case without a
    // branch, where zero openings are listed, brings it into the text.
    entry({.party = "BANK", .date = QDate(2026, 11, 2), .credit = "12.50", .billNo = "JV14", .narr = "Returned"}, "V");
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // TOTAL stands here twice: once without a format, which shows the value's own decimal places,
    // and once as a running balance forced to two. The account and footer fields are plain
    // columns, so values read apart from the entries must still reach every row.
    const QByteArray everyColumn = R"({"linesPerPage": 60, "columns": [)"
        R"({"field": "PARTY_CD", "heading": "Code", "width": 5}, {"field": "PAR_NAME", "heading": "Name", "width": 14},)"
        R"({"field": "ADD1", "heading": "Address", "width": 24}, {"field": "ADD2", "heading": "City", "width": 14},)"
        R"({"field": "PHNOS", "heading": "Phone", "width": 14}, {"field": "ITAXNO", "heading": "PAN", "width": 11},)"
        R"({"field": "REPORTMSG", "heading": "Footer", "width": 40}, {"field": "PERIOD", "heading": "Period", "width": 30},)"
        R"({"field": "WDATE", "heading": "Date", "width": 10, "format": "dd-MM-yyyy"}, {"field": "NARR", "heading": "Narr", "width": 20},)"
        R"({"field": "BILLNO", "heading": "Bill", "width": 12}, {"field": "TRN_FLAG", "heading": "F", "width": 2},)"
        R"({"field": "ORD", "heading": "O", "width": 2}, {"field": "DEBIT", "heading": "Debit", "width": 10, "format": "0.00"},)"
        R"({"field": "CREDIT", "heading": "Credit", "width": 10, "format": "0.00"},)"
        R"({"field": "TOTAL", "heading": "Amount", "width": 8},)"
        R"({"field": "TOTAL", "heading": "Balance", "width": 10, "format": "0.00", "running": true}],)"
        R"("groups": [{"field": "PARTY_CD", "header": "{value} {PAR_NAME} {PERIOD}", "footer": "", "subtotals": []}]})";
    const auto sameText = [&](const char* listing) {
        struct Case {
            const char* name;
            std::function<void(LedgerSelection&)> set;
        } cases[] = {
            {"all entries", [](LedgerSelection&) {}},
            {"branch", [](LedgerSelection& s) { s.branch = "B1"; }},
            {"client", [](LedgerSelection& s) { s.client = "A"; }},
            {"the multi-client list", [](LedgerSelection&) { common::session().SelectedParties[0] = "BANK"; }},
            {"NFO entries", [](LedgerSelection& s) { s.reportType = "NFO Entries"; }},
            {"NFO entries of a branch", [](LedgerSelection& s) {
                 s.reportType = "NFO Entries";
                 s.branch = "B1";
             }},
        };
        for (const bool siteLayout : {false, true}) {
            // The built-in layout is used only while no finled.json lies in the program folder,
            // and the second call of sameText would otherwise find the one left by the first.
            QFile::remove(home("finled.json"));
            if (siteLayout) {
                QFile f(home("finled.json"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // The file is flushed and closed when f goes out of scope at the brace, before a
                // report reads it.
                f.write(everyColumn);
            }
            for (const Case& c : cases) {
                common::session().SelectedParties = {};
                LedgerSelection s = period();
                c.set(s);
                // The reference text: the whole report from one request. It is in memory before
                // writeLedgerText runs, so the comparison holds whichever path each writes to.
                const QByteArray whole = read(common::ExportReport(ledgers::ledgerRequest(s), common::ExportFormat::PaginatedText, 60, 12, false));
                const QByteArray text = read(ledgers::writeLedgerText(s));
                // ZZ has an entry but no account row, so it must not be printed; the equality
                // below carries this check over to the whole statement's text.
                EXPECT_FALSE(text.contains("No such account")) << listing << ", " << c.name;
                EXPECT_EQ(text, whole) << listing << ", " << c.name << (siteLayout ? ", every column" : "");
            }
        }
        common::session().SelectedParties = {};
    };
    sameText("one row per account");
    // Unreadable files would both come back empty and compare as equal; finding an account's name
    // shows that real text was compared.
    ASSERT_TRUE(read(ledgers::writeLedgerText(period())).contains("Client A"));
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCODE) VALUES ('A', 'A listed again', 'B1', "
                                         "'Sundry Debtors/Creditors')");
    sameText("A listed twice");
    // The every-column layout is still in place from sameText, and its Name column of 14 just
    // holds this name of 14 characters.
    EXPECT_TRUE(read(ledgers::writeLedgerText(period())).contains("A listed again"));
}

// A site layout file replaces the layout; Page Break still switches its account break.
TEST_F(FinancialLedger, SiteLayoutFileTakesThePageBreakOption) {
    fiveAccounts();
    QFile f(home("finled.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"linesPerPage": 60, "columns": [{"field": "NARR", "heading": "Narration", "width": 20},
               {"field": "TOTAL", "heading": "Balance", "width": 10, "align": "right", "format": "0.00", "running": true}],
               "groups": [{"field": "PARTY_CD", "header": "{value} {PERIOD}", "footer": "", "subtotals": []}]})");
    // f lives to the end of the test, so it must be closed here for the layout to be on disk when
    // the report reads it.
    f.close();
    for (const bool pageBreak : {true, false}) {
        LedgerSelection s = period();
        s.branch = "B1";
        s.pageBreak = pageBreak;
        const QString text = QString::fromLatin1([&] {
            QFile out(ledgers::writeLedgerText(s));
            return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
        }());
        EXPECT_TRUE(text.contains("A From 01-12-2026 To 31-12-2026"));
        // The balance runs on from the opening: -155 + 40 - 25 = -140. The 16 characters of
        // narration are padded to 20, one space parts the columns, and the amount is set to the
        // right in 10, which makes the eight spaces.
        EXPECT_TRUE(text.contains("F&O Daily Margin        -140.00")) << text.toStdString();
        // Two accounts, A and C, give two pages when each starts its own; otherwise both fit on
        // one page of 60 lines.
        EXPECT_EQ(text.count("\f"), pageBreak ? 2 : 1);
    }
}

}  // namespace
