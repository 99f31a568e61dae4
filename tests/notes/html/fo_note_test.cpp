/*
 * Runs the contract-note generator for one day over seeded database rows and checks the HTML files
 * it writes. A test seeds rows through the suite's helpers, sets its options and then calls
 * note(), which generates, reads the named file back and may compare it whole with a golden file.
 * Three scenarios have golden files; the other checks look for exact fragments, with CRLF and
 * number formatting included. Rows and parameters must be in the database before the run, and a
 * repeated run writes to the same path, so each result has to be read before the next run.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>

#include "common/refusal.h"
#include "fo_note_fixture.h"

namespace {

using fotest::kDay;

class FoNote : public fotest::FoSuite {
protected:
    // Runs the day and returns the named note's bytes; compares them with the golden file when
    // one is named (NOTES_HTML_UPDATE=1 rewrites it instead).
    QByteArray note(const notes::CustNoteOptions& o, const QString& file, const QString& goldenName = {}) {
        // The run needs both of these, but the tests here judge it by the written file alone.
        QString folder;
        notes::CustNoteTally tally;
        notes::generateContractNotes(o, kDay, kDay, folder, tally);
        const QByteArray actual = fotest::readBytes(notePath(file));
        // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions
        // returning void and this one returns the bytes.
        EXPECT_FALSE(actual.isEmpty()) << file.toStdString();
        if (!goldenName.isEmpty()) fotest::expectGolden(actual, goldenName);
        return actual;
    }
    // A plain byte search: spacing, attribute order and line ends in the text have to match the
    // file exactly.
    static bool has(const QByteArray& html, const char* text) { return html.contains(QByteArray(text)); }
};

TEST_F(FoNote, TheNseAllNoteWithBreakupBillsLedgerAndStt) {
    normalExample();
    notes::CustNoteOptions o = options();
    o.note.taxBreakup = true;
    const QByteArray html = note(o, "FOCN_C1_05032014.html", "fo_nse_all.html");
    // Worked values: the sale of 100 at 250.00 with brokerage 10 at 10.30 per cent.
    EXPECT_TRUE(has(html, "      <td align=\"right\" >1.03</td>\r\n      <td align=\"right\" >4.25</td>"));
    // This cell uses the form without a leading zero, so 0.75 would not match; the breakup rows
    // below print 0.5 and 0.2 in the plain form.
    EXPECT_TRUE(has(html, "      <td align=\"right\" >.75</td>"));
    EXPECT_TRUE(has(html, "      <td align=\"right\" >-125.00</td>"));
    EXPECT_TRUE(has(html, "Shah &amp; Sons"));
    EXPECT_TRUE(has(html, "<tr><td width=40%>Clearing Fee</td><TD>Rs.</TD><td width=10% align=right>0.5</td></tr>"));
    EXPECT_TRUE(has(html, "<tr><td width=40%>Stax on Min Brokerage</td><TD>Rs.</TD><td width=10% align=right>0.2</td></tr>"));
    // Checking the very end catches a note that was cut short after its tables.
    EXPECT_TRUE(html.endsWith("</BODY>\r\n</HTML>\r\n"));
}

TEST_F(FoNote, TheNseSelectiveCustodianNote) {
    custodianExample();
    notes::CustNoteOptions o = options();
    o.allClients = false;
    o.client = "C3";
    o.note.custodian = true;
    // The name asked for has INFY and 3000 between client and date, unlike the client-and-date
    // name of the test above.
    const QByteArray html = note(o, "FOCN_C3_INFY_3000_05032014.html", "fo_nse_selective.html");
    EXPECT_TRUE(has(html, "Kapoor &lt;Trust&gt;"));
    // The call's own charges; no transaction-charges or stamp row.
    EXPECT_TRUE(has(html, "<tr><td width=40%>Brokerage Charges</td><TD>Rs.</TD><td align=right width=10%>10</td></tr>"));
    // The caption itself must be absent, so a row printed with an empty or zero amount would fail
    // too.
    EXPECT_FALSE(has(html, "Transaction Charges"));
    // The angle brackets limit the check to a cell holding just these words; other text may still
    // mention stamp duty.
    EXPECT_FALSE(has(html, ">Stamp Duty<"));
}

TEST_F(FoNote, TheBseNoteShowsTheTransactionChargesItDeducts) {
    client("C5", QStringLiteral("Bose & Co"));
    number("FOPARTYCONT", "C5", "BF000501", 501, "BFO");
    trade("C5", "SENSEX", "FUTIDX", {}, "FX", -10, "1000", "0", 3001, "11", "BFO");
    bill("C5", "BFO");
    sql("UPDATE " + t("FOBILL") + " SET TAX1 = 0 WHERE CLIENTID = 'C5'");
    ledger("STAX", "C5", "X", "BFO", "N", {}, "12.36", "0");
    ledger("C5", {}, {}, "BFO", "F", "F&OSTM", "0", "1");
    stt("STTFILEFO", "C5", "20", {}, "10");
    // The stt() call names no exchange, so the row is moved to BFO before the run.
    sql("UPDATE " + t("STTFILEFO") + " SET EXCHANGE = 'BFO' WHERE CLIENTCODE = 'C5'");
    notes::CustNoteOptions o = options("BFO");
    o.note.tranxInOther = true;  // not the BSE note's option
    const QByteArray html = note(o, "BSEFOCN_C5_05032014.html", "fo_bse.html");
    EXPECT_TRUE(has(html, "<tr><td width=40%>Service Tax</td><TD>Rs.</TD><td align=right width=10%>12.36</td></tr>\r\n"
                          "<tr><td width=40%>Transaction Charges </td><TD>Rs.</TD><td align=right width=10%>3.5</td></tr>"));
    // The sale of 10 at 1000 gives 10000; less 12.36 service tax, 3.5 transaction charges, and the
    // 10 and 1 seeded as STT and stamp, 9973.14 is left.
    EXPECT_TRUE(has(html, "<B>9973.14<B>"));
    EXPECT_TRUE(has(html, "Member: Bombay Stock Exchange of India Ltd."));
    EXPECT_TRUE(has(html, "SEBI REGN NO. INB011111111"));
    EXPECT_TRUE(has(html, "Please Verify Your Trades From www.bseindia.com</br>"));
    EXPECT_FALSE(has(html, "IntraDay"));
    // Two firms are shown the day's values first; a side without trades leaves its cells empty.
    for (const char* firm : {"ORLE Finance", "Q.Z. Securities"}) {
        // Only the firm's name changes between these runs, so the IntraDay rows come from it
        // alone. No golden name is passed, since the golden file belongs to the first run's firm.
        o.note.companyName = QString::fromLatin1(firm);
        const QByteArray shown = note(o, "BSEFOCN_C5_05032014.html");
        EXPECT_TRUE(has(shown, "<td width=48% align=right><b>Total Buy Value(IntraDay):</b></td>\r\n<td width=52% align=right><b></b></td>"))
            << firm;
        // The day's only trade is the sale, 10 at 1000, so this is its value, while the buy cell
        // above stays empty instead of showing 0.00.
        EXPECT_TRUE(has(shown, "<td width=52% align=right><b>10000.00</b></td>")) << firm;
        EXPECT_TRUE(has(shown, "<td width=60% align=right><b></b></td>\r\n</tr>\r\n</table><br>")) << firm;
    }
}

// The BSE note tells a missing stamp entry from a stamp of 0: "-" for no ledger entry before the
// effective date, one blank for no control-account entry from it on.
TEST_F(FoNote, TheBseNoteMarksAMissingStampEntry) {
    client("C5", QStringLiteral("Bose & Co"));
    number("FOPARTYCONT", "C5", "BF000501", 501, "BFO");
    trade("C5", "SENSEX", "FUTIDX", {}, "FX", -10, "1000", "0", 3001, "11", "BFO");
    bill("C5", "BFO");
    // The options are constant for both runs; between them only the effective date in the database
    // moves. Unlike the test above, no stamp entry is posted to the ledger.
    const notes::CustNoteOptions o = options("BFO");
    const QByteArray before = note(o, "BSEFOCN_C5_05032014.html");
    EXPECT_TRUE(has(before, "<tr><td width=40%>Stamp Duty</td><TD>Rs.</TD><td align=right width=10%>-</td></tr>"));
    // The date is set to the note's own day, which pins the boundary: the effective date itself
    // already counts as "from it on".
    sql("UPDATE " + t("PARA_FIXES") + " SET FOSTAMPONBILLEFFECTDATE = ?", {kDay});
    const QByteArray from = note(o, "BSEFOCN_C5_05032014.html");
    EXPECT_TRUE(has(from, "<tr><td width=40%>Stamp Duty</td><TD>Rs.</TD><td align=right width=10%> </td></tr>"));
}

// A run sweeps the temporary files a killed run of its notes left in the folders it writes; a
// temporary that is still being written, or another kind's, stays.
TEST_F(FoNote, ARunSweepsAKilledRunsLeftovers) {
    normalExample();
    // No run has made the day's folder yet, and the leftovers have to be there before the first
    // one starts.
    ASSERT_TRUE(QDir().mkpath(dayFolder()));
    const auto leave = [&](const char* name, int ageSeconds) {
        files::writeAnsiText(notePath(name), "<HTML>half");
        QFile f(notePath(name));
        // QFile can set a file time only on an open file, and ReadWrite keeps the text written
        // above. The time is set last because writing would bring it back to now.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    leave("FOCN_C1_05032014.html.0badf00d.tmp", 3600);
    // Another client's leftover goes as well: the sweep is not limited to the file name of the
    // note read below.
    leave("FOCN_C7_05032014.html.1badf00d.tmp", 3600);
    // Five seconds old, so it counts as still being written and has to stay.
    leave("FOCN_C8_05032014.html.2badf00d.tmp", 5);
    // Old enough to sweep, but the BSE prefix makes it another kind's file, which an NSE run must
    // leave alone.
    leave("BSEFOCN_C1_05032014.html.3badf00d.tmp", 3600);
    note(options(), "FOCN_C1_05032014.html");
    const QStringList left = QDir(dayFolder()).entryList({"*.tmp"}, QDir::Files);
    // QDir sorts by name unless told otherwise, so the BSE file is expected first.
    EXPECT_EQ(left, (QStringList{"BSEFOCN_C1_05032014.html.3badf00d.tmp", "FOCN_C8_05032014.html.2badf00d.tmp"}));
}

// The regulator's logo is written quoted, and only an http(s) address or a file of the program
// folder: a run with anything else is refused, naming the parameter.
TEST_F(FoNote, TheRegulatorsLogoIsQuotedAndChecked) {
    normalExample();
    files::writeAnsiText(files::programFile("sebi.png"), "png");
    struct Case {
        const char* value;
        const char* written;  // nullptr: refused
    };
    // Accepted values are checked in their written form, where the & of a query string becomes
    // &amp;. The refused ones cover stray attributes, a quote inside an address, other schemes, an
    // absolute path and a step out of the folder.
    const Case cases[] = {
        {"https://logo.test/sebi.png?a=1&b=2", "<img   align=right src=\"https://logo.test/sebi.png?a=1&amp;b=2\" width=75 height=75>"},
        {"sebi.png", "<img   align=right src=\"sebi.png\" width=75 height=75>"},
        {nullptr, "<tr><td valign=top align=LEFT ><br><br><br><br><br><br>"},  // no picture rather than a broken one
        {"x onerror=alert(1)", nullptr},
        {"https://logo.test/a\" onerror=\"alert(1)", nullptr},
        {"javascript:alert(1)", nullptr},
        {"/etc/passwd", nullptr},
        {"../sebi.png", nullptr},
        {"ftp://logo.test/sebi.png", nullptr},
    };
    for (const Case& c : cases) {
        // A null pointer is bound as SQL NULL, the case of a firm without a logo.
        sql("UPDATE " + t("PARAMETERS") + " SET REGULATOR_LOGO_URL = ?", {c.value ? QVariant(QString::fromLatin1(c.value)) : QVariant()});
        // Without this the note of the previous case would still be there, and the existence check
        // for a refused value would fail.
        QFile::remove(notePath("FOCN_C1_05032014.html"));
        if (c.written) {
            EXPECT_TRUE(has(note(options(), "FOCN_C1_05032014.html"), c.written)) << c.value;
            continue;
        }
        QString folder;
        notes::CustNoteTally tally;
        // Caught by hand rather than with EXPECT_THROW, because the text of the refusal is checked
        // as well.
        try {
            notes::generateContractNotes(options(), kDay, kDay, folder, tally);
            // Does not stop the test, so the file check and the remaining cases still run.
            ADD_FAILURE() << c.value << " was written";
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.text().contains("PARAMETERS.REGULATOR_LOGO_URL")) << r.text().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(notePath("FOCN_C1_05032014.html"))) << c.value;
    }
    // Puts an accepted address back, so that the last refused value does not stay in PARAMETERS.
    sql("UPDATE " + t("PARAMETERS") + " SET REGULATOR_LOGO_URL = 'https://logo.test/sebi.png'");
}

TEST_F(FoNote, LogoBylawsAndTheFirmSwitches) {
    normalExample();
    struct Case {
        const char* company;
        bool showLogo, removeBylaws;
        std::vector<const char*> shows, omits;
    };
    // The GRNX rows split the service tax at 10.30 per cent: brokerage 10 gives 1.03, stamp 1
    // gives 0.103, shown as 0.1, and clearing fee 0.5 gives 0.0515, shown as 0.05. For that firm
    // the single Service Tax row must then be absent.
    const Case cases[] = {
        {"Velmora Broking Ltd", false, true,
         {"<TD WIDTH=30% ALIGN=LEFT valign=BOTTOM HEIGHT=175> &nbsp;", "Trading Code No. of the Constituent :&nbsp;C1<br>",
          "To be stamped as per the provisions applicable under the relevant Stamp Act ", ">Net Obligation<", ">Service Tax<",
          "</tr></table>\r\n<table border=1 style=\"border-collapse: collapse\" width=100% BGCOLOR = \"#FFE4E1\">"},
         {"EXTRACTS FROM THE BYELAWS", "img width=\"75\"", "Stax on Brok"}},
        {"VESKA Shares", true, false,
         {"Stamp Duty to be paid on a consolidated basis at end of month", "EXTRACTS FROM THE BYELAWS",
          "src=\"https://logo.test/velmora.png\""},
         {"relevant Stamp Act"}},
        {"HLV Capital", true, false, {"Brokerage Charges"}, {">Net Obligation<"}},
        {"GRNX Trade", true, false,
         {"<tr><td width=40%>Stax on Brok</td><TD>Rs.</TD><td width=10% align=right>1.03</td></tr>",
          "<tr><td width=40%>Stax on Stamp Duty</td><TD>Rs.</TD><td width=10% align=right>0.1</td></tr>",
          "<tr><td width=40%>Stax on Clearing Fee</td><TD>Rs.</TD><td width=10% align=right>0.05</td></tr>"},
         {">Service Tax<"}},
        {"ORLE Finance", true, false, {"relevant Stamp Act"}, {"consolidated basis"}},
        {"Q.Z. Securities", true, false, {"relevant Stamp Act", ">Net Obligation<", ">Service Tax<"}, {"Stax on Brok", "IntraDay"}},
    };
    for (const Case& c : cases) {
        // Fresh options for each case keep one firm's switches from reaching the next.
        notes::CustNoteOptions o = options();
        o.note.companyName = QString::fromLatin1(c.company);
        o.note.showLogo = c.showLogo;
        o.note.removeBylaws = c.removeBylaws;
        const QByteArray html = note(o, "FOCN_C1_05032014.html");
        for (const char* s : c.shows) EXPECT_TRUE(has(html, s)) << c.company << ": " << s;
        for (const char* s : c.omits) EXPECT_FALSE(has(html, s)) << c.company << ": " << s;
    }
}

TEST_F(FoNote, StampDutyFromTheBillOrTheControlAccountFromItsEffectiveDate) {
    normalExample();
    // The control account gets 0.75 while the other figure is 1, so the printed amount tells which
    // source a firm's note used.
    ledger("STMCTL", "C1", {}, "NFO", "N", {}, "0.75", "0");
    sql("UPDATE " + t("PARA") + " SET FOSTAMPONBILLEFFECTDATE = ?", {kDay});
    struct Case {
        const char* company;
        const char* row;
    };
    for (const Case& c : {Case{"Velmora Broking Ltd", ">Stamp Duty</td><TD>Rs.</TD><td align=right width=10%>0.75<"},
                          Case{"PRAV Stock", ">Stamp Duty</td><TD>Rs.</TD><td align=right width=10%>1<"}}) {
        notes::CustNoteOptions o = options();
        o.note.companyName = QString::fromLatin1(c.company);
        EXPECT_TRUE(has(note(o, "FOCN_C1_05032014.html"), c.row)) << c.company;
    }
}

TEST_F(FoNote, NetAmountTakesTheLedgerFigureWhenAsked) {
    normalExample();
    notes::CustNoteOptions o = options();
    o.note.financialBalance = true;
    // The figure is in the plain form, so -120.50 would not match.
    EXPECT_TRUE(has(note(o, "FOCN_C1_05032014.html"), "<td align=right width=10%><B>-120.5<B></td></tr>"));
}

}  // namespace
