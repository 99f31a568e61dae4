#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/refusal.h"
#include "fo_note_fixture.h"
#include "notes/html/fo_memo_run.h"

namespace {

using fotest::kDay;

const QString kFile = QStringLiteral("BSEFOCN_C1_05032014.html");

class FoBseNote : public fotest::FoSuite {
protected:
    void SetUp() override {
        FoSuite::SetUp();
        sql("UPDATE " + t("PARAMETERS") + " SET CIN_NO = 'U67120MH2000PTC000001'");
        sql("UPDATE " + t("BRANCHMST") + " SET PHNOS = '022-2200 3300', FAX = NULL WHERE CODE = 'HO'");
        sql("INSERT INTO " + t("TAX_DETAIL") +
            " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('BFO', 'TAX2', 'Clearing Fee'), ('BFO', 'TAX3', 'SEBI Fee'), "
            "('BFO', 'TOTMINBROK', 'Min Brokerage')");
    }

    notes::FoMemoNoteOptions bse(bool nov2013) const {
        notes::FoMemoNoteOptions o;
        o.exchange = QStringLiteral("BFO");
        o.settlement = QStringLiteral("2014045");
        o.root = root_->path();
        o.bseNov2013 = nov2013;
        o.note.logoUrl = QStringLiteral("https://logo.test/velmora.png");
        o.note.companyName = QStringLiteral("Velmora Broking Ltd");
        o.note.taxBreakup = true;
        return o;
    }

    int run(const notes::FoMemoNoteOptions& o, notes::CustNoteTally* out = nullptr) {
        QString folder;
        notes::CustNoteTally tally;
        const int written = notes::generateContractNotes(o, kDay, kDay, folder, tally);
        if (out) *out = tally;
        return written;
    }

    QByteArray note(const notes::FoMemoNoteOptions& o, const QString& file = kFile) {
        run(o);
        const QByteArray bytes = fotest::readBytes(notePath(file));
        EXPECT_FALSE(bytes.isEmpty()) << file.toStdString();
        QFile::remove(notePath(file));
        return bytes;
    }

    // The note compared with a golden file (NOTES_HTML_UPDATE=1 rewrites it instead).
    QByteArray golden(const notes::FoMemoNoteOptions& o, const QString& name) {
        const QByteArray actual = note(o);
        fotest::expectGolden(actual, name);
        return actual;
    }

    static bool has(const QByteArray& html, const QString& text) { return html.contains(text.toLatin1()); }
    static QString row(const QString& label, const QString& amount, bool wide = true) { return fotest::levyRow(label, amount, wide); }
    static QString net(const QString& amount) { return QStringLiteral("<B>") + amount + QStringLiteral("</B></td></tr>"); }
    // The bytes from the first `from` to the end of the first `to` after it.
    static QByteArray section(const QByteArray& html, const char* from, const char* to) {
        const qsizetype a = html.indexOf(from);
        const qsizetype b = html.indexOf(to, a);
        return a < 0 || b < 0 ? QByteArray() : html.mid(a, b + qstrlen(to) - a);
    }

    // A BFO trade of a full contract name (instrument type, symbol, expiry); orders a second apart.
    static void bfoTrade(const QString& code, const char* instrument, const QString& symbol, const QVariant& strike,
                         const QVariant& option, int qty, const char* price, const char* brok, qint64 tradeNo) {
        trade(code, QString::fromLatin1(instrument) + symbol + QStringLiteral("27MAR2014"), instrument, strike, option, qty, price, brok,
              tradeNo, QStringLiteral("11"), QStringLiteral("BFO"));
        sql("UPDATE " + t("SLBTRNMAST") + " SET ORDER_TIME = '10:00:' || lpad((TRADENO % 60)::text, 2, '0') WHERE TRADENO = ?",
            {tradeNo});
    }
    static void sttRow(const QString& code, const char* type, const QVariant& symbol, const char* total,
                       const QVariant& exchange = QStringLiteral("BFO")) {
        sql("INSERT INTO " + t("STTFILEFO") +
                " (RECORDTYPE, STTDATE, CLIENTCODE, EXCHANGE, SYMBOL, EXPIRYDATE, SELL_VALUE, STT_FUTURES, OPTION_SELL, STT_OPTION, "
                "TOTALSTT) VALUES (?, ?, ?, ?, ?, ?, 1500, 0.25, 0, 0, ?::numeric)",
            {QString::fromLatin1(type), kDay, code, exchange, symbol, fotest::kExpiry, QString::fromLatin1(total)});
    }

    // Three securities (two option strikes of one underlying), a price of 0.5, an empty and a
    // negative brokerage; a bill with every levy, the service-tax and stamp entries, the ledger and
    // the STT statement, with other exchanges' and record types' rows beside them.
    static void bseExample() {
        client("C1", QStringLiteral("Shah & Sons"));
        number("FOPARTYCONT", "C1", "BF000101", 101, "BFO");
        number("FOPARTYCONT", "C1", "NF000101", 1, "NFO");
        bfoTrade("C1", "OPTSTK", "RELIANCE", "1000", "CE", -100, "250", "10", 1003);
        bfoTrade("C1", "OPTSTK", "RELIANCE", "1100", "PE", 50, "0.5", nullptr, 1004);
        bfoTrade("C1", "FUTIDX", "SENSEX", {}, "FX", 10, "12.5", "1", 1001);
        bfoTrade("C1", "FUTIDX", "SENSEX", {}, "FX", -10, "13.25", "1", 1002);
        bfoTrade("C1", "FUTSTK", "TCS", {}, "FX", -1, "100", "-3", 1005);
        bill("C1", "BFO");
        sql("UPDATE " + t("FOBILL") + " SET TAX3 = 0.3, STAX_TAX2 = 0.07, STAX_TAX3 = 0.03");
        ledger("STAX", "C1", "X", "BFO", "N", {}, "1.8", "0");
        ledger("STAX", "C1", "F", "NFO", "N", {}, "50", "0");
        ledger("C1", {}, "X", "BFO", "F", "F&OSTM", "0", "1");
        ledger("C1", {}, {}, "BFO", "S", {}, "0", "120.5");
        ledger("C1", {}, {}, "NFO", "S", {}, "999", "0");
        sttRow("C1", "20", {}, "4.5");
        sttRow("C1", "30", "RELIANCE", "4.25");
        sttRow("C1", "40", "RELIANCE", "0.5");
        sttRow("C1", "30", "SENSEX", "0.25");
        sttRow("C1", "30", "SENSEX", "7", {});
    }
};

// Both layouts of one day: with the logo, the breakup rows and the bye-laws, and without them.
TEST_F(FoBseNote, BothLayoutsWithAndWithoutLogoBreakupAndBylaws) {
    bseExample();
    notes::FoMemoNoteOptions o = bse(false);
    const QByteArray old = golden(o, "fo_bse_old.html");
    o.bseNov2013 = true;
    const QByteArray nov = golden(o, "fo_bse_2013.html");
    notes::FoMemoNoteOptions plain = bse(false);
    plain.note.showLogo = false;
    plain.note.taxBreakup = false;
    plain.note.mergeServiceTax = true;
    plain.note.removeBylaws = true;
    const QByteArray oldPlain = golden(plain, "fo_bse_old_plain.html");
    plain.bseNov2013 = true;
    const QByteArray novPlain = golden(plain, "fo_bse_2013_plain.html");

    // One set of bye-laws, the same bytes in both layouts; none where they are removed.
    const QByteArray bylaws = section(old, "<h5 align=center", "<tr style=\"font-weight:bold;font-size:10px;\"><td colspan=2>&nbsp;</td></tr>\r\n</table>");
    EXPECT_FALSE(bylaws.isEmpty());
    EXPECT_EQ(bylaws, section(nov, "<h5 align=center", "<tr style=\"font-weight:bold;font-size:10px;\"><td colspan=2>&nbsp;</td></tr>\r\n</table>"));
    EXPECT_FALSE(has(oldPlain, "Bye-laws</u>"));
    EXPECT_FALSE(has(novPlain, "Bye-laws</u>"));
    // The same net amount in both layouts: the service tax on the transaction charges is in the
    // day's service tax and is taken off once.
    EXPECT_TRUE(has(old, "<B>Net Amount </B></td><TD><b>Rs.</b></TD><td align=right width=10%>" + net("25059.2")));
    EXPECT_TRUE(has(nov, "<B>Net Amount due to us/you-Rs.</B></td><TD><b>Rs.</b></TD><td align=right width=10%>" + net("25059.2")));
    EXPECT_TRUE(has(novPlain, net("25059.2")));
    // The number, the client's BFO one; the CIN in both layouts.
    EXPECT_TRUE(has(old, "Form A No:- \r\n&nbsp;BF000101&nbsp;"));
    EXPECT_TRUE(has(nov, "CONTRACT NOTE NO:- \r\n&nbsp;BF000101&nbsp;"));
    EXPECT_TRUE(has(old, "CIN No. : U67120MH2000PTC000001<br>"));
    EXPECT_TRUE(has(nov, "CIN No. : U67120MH2000PTC000001<br>"));
    // The 2013 trade row: bought and sold apart, the net total less brokerage, service tax and STT.
    EXPECT_TRUE(has(nov, "<td width=4% align=\"center\">Net Total(Rs.)</td>"));
    EXPECT_TRUE(has(nov, ">0</td>\r\n      <td align=\"right\" >-100</td>\r\n      <td align=\"right\" >250.00</td>\r\n      <td "
                         "align=\"right\" >25000.00</td>\r\n      <td align=\"right\" >10.00</td>\r\n      <td align=\"right\" >1.03</td>\r\n"
                         "      <td align=\"right\" >4.25</td>\r\n      <td align=\"right\" >24984.72</td>"));
    EXPECT_FALSE(has(old, "Net Total(Rs.)"));
    // The price of 0.5, the empty and the negative brokerage in the ".00" form.
    EXPECT_TRUE(has(old, ">.50</td>\r\n      <td align=\"right\" >-25.00</td>\r\n      <td align=\"right\" >.00</td>"));
    EXPECT_TRUE(has(old, ">100.00</td>\r\n      <td align=\"right\" >-3.00</td>"));
    // A futures sale: the old layout's 0.017 per cent, the 2013 layout's 0.01.
    EXPECT_TRUE(has(old, ">132.50</td>\r\n      <td align=\"right\" >1.00</td>\r\n      <td align=\"right\" >0.1</td>\r\n"
                         "      <td align=\"right\" >0.02</td>\r\n</tr>"));
    EXPECT_TRUE(has(nov, ">132.50</td>\r\n      <td align=\"right\" >1.00</td>\r\n      <td align=\"right\" >0.1</td>\r\n"
                         "      <td align=\"right\" >0.01</td>\r\n      <td align=\"right\" >131.39</td>"));
    // The statement's '30' rows of BFO only; the total of its rows.
    EXPECT_EQ(old.count("<td width=13%align=\"left\" >"), 2);
    EXPECT_TRUE(has(old, "<td align=\"right\" width=14% ><b>4.50</b></td>"));
    // The member's web site closes both; the 2013 terms name it.
    EXPECT_TRUE(old.endsWith("Please Verify Your Trades From www.bseindia.com</br>\r\n</BODY>\r\n</HTML>\r\n"));
    EXPECT_TRUE(has(nov, "the details of which are available on www.bseindia.com.  <br>4."));
    EXPECT_TRUE(has(nov, "Authorized Signatory<BR>PAN No.AAACV1234F<br> Service Tax No. AAACV1234FST001</td>"));
    EXPECT_TRUE(has(nov, "Dealing Office Address : - 12 Dalal Street,Fort,Mumbai,400001<br>Ph No: 022-2200 3300&nbsp; Fax: </center>"));
    EXPECT_TRUE(has(old, "Dealing Office Address : - 12 Dalal Street,Fort,Mumbai,400001</center>"));
    EXPECT_TRUE(has(old, "To<br>\r\n &nbsp;&nbsp; Shah &amp; Sons"));
    // The ledger figure when asked for: the day's BFO entries only.
    notes::FoMemoNoteOptions ledger = bse(true);
    ledger.note.financialBalance = true;
    EXPECT_TRUE(has(note(ledger), net("-120.5")));
}

// Each firm's note is the plain note with its own lines changed, and nothing else, in both layouts.
TEST_F(FoBseNote, FirmSwitchesChangeOnlyTheirLines) {
    bseExample();
    const QString effective = QStringLiteral("UPDATE %1.PARA_FIXES SET FOSTAMPONBILLEFFECTDATE = DATE '2014-03-05' WHERE EXCHANGE = 'BFO'");
    const QString consolidated = QStringLiteral(
        " Stamp Duty to be paid on a consolidated basis at end of month<br><br>Stamp as required under Article 43(f) of the Bombay "
        "Stamp Act, 1958 (where necessary)");
    const QString stampText = QStringLiteral("To be stamped as per the provisions applicable under the relevant Stamp Act ");
    const QString levies = QStringLiteral("<b>OTHER LEVIES, IF ANY :</b></td></tr></table>\r\n");
    // The day's values on the exchange: bought 125 + 25, sold 25000 + 132.5 + 100.
    const QString intraday = levies + QStringLiteral(
        "<table width=75% style=\"font-size:11px;border-collapse:collapse;\">\r\n<tr>\r\n<td width=48% align=right><b>Total Buy "
        "Value(IntraDay):</b></td>\r\n<td width=52% align=right><b>150.00</b></td>\r\n</tr>\r\n<tr>\r\n<td width=48% align=right><b>"
        "Total Sale Value(IntraDay):</b></td>\r\n<td width=52% align=right><b>25232.50</b></td>\r\n</tr>\r\n<tr>\r\n<td width=48% "
        "align=right><b>Total Net Value(IntraDay):</b></td>\r\n<td width=60% align=right><b>25082.50</b></td>\r\n</tr>\r\n"
        "</table><br>\r\n");
    const std::pair<QString, QString> billStax{row("Service Tax", "1.8"), row("Service Tax", "12.36")};
    struct Case {
        const char* company;
        bool nov2013;
        std::vector<QString> setup;
        std::vector<std::pair<QString, QString>> changes;
    };
    const Case cases[] = {
        {"HLV Capital", false, {}, {{row("Net Obligation", "25073.50") + "\r\n", ""}}},
        {"VESKA Shares", false, {}, {{stampText, consolidated}}},
        {"VESKA Shares", true, {}, {{stampText, consolidated}}},
        // The bills' service tax (12.36) for the ledger's 1.8; the consolidated stamp text in the old layout only.
        {"ORLE Finance", false, {}, {{stampText, consolidated}, {levies, intraday}, {billStax.first, billStax.second},
                                      {net("25059.2"), net("25048.64")}}},
        {"ORLE Finance", true, {}, {{levies, intraday}, {billStax.first, billStax.second}, {net("25059.2"), net("25048.64")}}},
        {"Q.Z. Traders", true, {}, {{levies, intraday}}},
        // From the effective date: the control account's entries, one blank without them, or the bills' 1 for PRAV.
        {"Velmora Broking Ltd", true, {effective, "INSERT INTO %1.PARTYTRN (PARTY_CD, ETAX_CLIENT, TR_DATE, VALUE_DATE, TRN_TYPE, "
                                                  "SETTNO, CREDIT) VALUES ('STMCTL', 'C1', DATE '2014-03-05', DATE '2014-03-05', 'F', 'X', 0.75)"},
         {{row("Stamp Duty", "1"), row("Stamp Duty", "0.75")}, {net("25059.2"), net("25059.45")}}},
        {"Velmora Broking Ltd", false, {effective}, {{row("Stamp Duty", "1"), row("Stamp Duty", " ")}, {net("25059.2"), net("25060.2")}}},
        {"PRAV Stock", false, {effective, "UPDATE %1.FOBILL SET STAMP = 2"},
         {{row("Stamp Duty", "1"), row("Stamp Duty", "2")}, {net("25059.2"), net("25058.2")}}},
        // The bills for service tax, stamp and STT (STTAMT 9 for the statement's 4.5).
        {"Q.Z.B.K Securities", true, {effective, "UPDATE %1.FOBILL SET STAMP = 2, STTAMT = 9"},
         {{levies, intraday}, {billStax.first, billStax.second}, {row("Stamp Duty", "1"), row("Stamp Duty", "2")},
          {row("STT", "4.5", false), row("STT", "9", false)},
          {net("25059.2"), net("25043.14")}}},
        // A control stamp on the bills: no stamp row, nothing taken off for it.
        {"Velmora Broking Ltd", false, {"UPDATE %1.FOBILL SET CONTROL_STAMP = 1"},
         {{row("Stamp Duty", "1") + "\r\n", ""}, {net("25059.2"), net("25060.2")}}},
        // Without a posted stamp entry: "-" and nothing taken off.
        {"Velmora Broking Ltd", true, {"DELETE FROM %1.PARTYTRN WHERE SCRIPCD = 'F&OSTM'"},
         {{row("Stamp Duty", "1"), row("Stamp Duty", "-")}, {net("25059.2"), net("25060.2")}}},
    };
    QByteArray plain[2];
    for (const bool nov : {false, true}) {
        notes::FoMemoNoteOptions o = bse(nov);
        o.note.showLogo = false;
        o.note.taxBreakup = false;
        o.note.mergeServiceTax = true;
        o.note.removeBylaws = true;
        plain[nov] = note(o);
    }
    const QByteArray saved = fotest::readBytes(fotest::golden("fo_bse_old_plain.html"));
    EXPECT_EQ(plain[0], saved);
    for (const Case& c : cases) {
        for (const QString& statement : c.setup) sql(QString(statement).arg(owner()));
        notes::FoMemoNoteOptions o = bse(c.nov2013);
        o.note.showLogo = false;
        o.note.taxBreakup = false;
        o.note.mergeServiceTax = true;
        o.note.removeBylaws = true;
        o.note.companyName = QString::fromLatin1(c.company);
        QByteArray expected = plain[c.nov2013];
        for (const auto& [from, to] : c.changes) {
            EXPECT_EQ(expected.count(from.toLatin1()), 1) << c.company << ": " << from.toStdString();
            expected.replace(from.toLatin1(), to.toLatin1());
        }
        EXPECT_EQ(note(o), expected) << c.company << (c.nov2013 ? " 2013" : " old");
        sql("UPDATE " + t("PARA_FIXES") + " SET FOSTAMPONBILLEFFECTDATE = NULL");
        sql("UPDATE " + t("FOBILL") + " SET STTAMT = NULL, STAMP = 1, CONTROL_STAMP = NULL");
        sql("DELETE FROM " + t("PARTYTRN") + " WHERE PARTY_CD IN ('STMCTL', 'C1')");
        ledger("C1", {}, "X", "BFO", "F", "F&OSTM", "0", "1");
        ledger("C1", {}, {}, "BFO", "S", {}, "0", "120.5");
        ledger("C1", {}, {}, "NFO", "S", {}, "999", "0");
    }
}

// Worked values of the number forms and the running figures, one client each.
TEST_F(FoBseNote, WorkedValues) {
    // 1000 less brokerage 0.1 less transaction charges 0.2.
    client("C5", QStringLiteral("Five"));
    number("FOPARTYCONT", "C5", "BF000105", 105, "BFO");
    bfoTrade("C5", "FUTSTK", "INFY", {}, "FX", -10, "100", "0.1", 5001);
    sql("INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, NSETAX) VALUES (?, 'C5', 'B5', 'BFO', 0.2)", {kDay});
    sttRow("C5", "30", "INFY", "12.346");
    sttRow("C5", "30", "WIPRO", "-0.5");
    // A brokerage total of 1234.5; a net obligation of -2.5.
    client("C6", QStringLiteral("Six"));
    number("FOPARTYCONT", "C6", "BF000106", 106, "BFO");
    bfoTrade("C6", "FUTSTK", "INFY", {}, "FX", 1, "1", "1234.5", 6001);
    client("C7", QStringLiteral("Seven"));
    number("FOPARTYCONT", "C7", "BF000107", 107, "BFO");
    bfoTrade("C7", "FUTSTK", "INFY", {}, "FX", 1, "1", "1.5", 7001);
    for (const bool nov : {false, true}) {
        const notes::FoMemoNoteOptions o = bse(nov);
        const QByteArray five = note(o, QStringLiteral("BSEFOCN_C5_05032014.html"));
        EXPECT_TRUE(has(five, net("999.7")));
        EXPECT_TRUE(has(five, row("Stamp Duty", "-")));
        EXPECT_TRUE(has(five, "<td align=\"right\" width=14% > 12.35 </td>"));
        EXPECT_TRUE(has(five, "<td align=\"right\" width=14% > -.50 </td>"));
        EXPECT_TRUE(has(five, "<td align=\"right\" width=14% ><b>11.85</b></td>"));
        const QByteArray six = note(o, QStringLiteral("BSEFOCN_C6_05032014.html"));
        EXPECT_TRUE(has(six, row("Brokerage Charges", "1234.5")));
        EXPECT_TRUE(has(six, "<td rowspan = \"2\" align=\"right\" >1234.50 </td>"));
        EXPECT_TRUE(has(note(o, QStringLiteral("BSEFOCN_C7_05032014.html")), row("Net Obligation", "-2.50")));
    }
}

// The day's run reads every client's ledger, stamp, branch and STT rows at once; one client's run
// reads them for that client. Both give the same note, beside a client with other rows.
TEST_F(FoBseNote, OneClientAndTheWholeDayGiveTheSameNote) {
    bseExample();
    client("C2", QStringLiteral("Two"));
    number("FOPARTYCONT", "C2", "BF000102", 102, "BFO");
    bfoTrade("C2", "FUTSTK", "TCS", {}, "FX", 2, "100", "1", 2001);
    ledger("STAX", "C2", "X", "BFO", "N", {}, "7", "0");
    ledger("C2", {}, "X", "BFO", "F", "F&OSTM", "0", "3");
    sttRow("C2", "30", "TCS", "1.5");
    for (const bool nov : {false, true}) {
        notes::FoMemoNoteOptions o = bse(nov);
        run(o);
        const QByteArray one = fotest::readBytes(notePath(kFile));
        const QByteArray two = fotest::readBytes(notePath(QStringLiteral("BSEFOCN_C2_05032014.html")));
        EXPECT_FALSE(one.isEmpty());
        EXPECT_FALSE(two.isEmpty());
        o.client = QStringLiteral("C1");
        EXPECT_EQ(note(o), one);
        o.client = QStringLiteral("C2");
        EXPECT_EQ(note(o, QStringLiteral("BSEFOCN_C2_05032014.html")), two);
    }
}

TEST_F(FoBseNote, AClientWithoutTradesIsRejectedAndMissingRowsAreRefused) {
    bseExample();
    client("C9", QStringLiteral("No Trades"));
    number("FOPARTYCONT", "C9", "BF000109", 109, "BFO");
    notes::FoMemoNoteOptions o = bse(true);
    o.perClientFolder = true;
    notes::CustNoteTally tally;
    EXPECT_EQ(run(o, &tally), 1);
    EXPECT_EQ(tally.generated, 1);
    EXPECT_EQ(tally.rejected, 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder()).filePath("C1/" + kFile)));
    EXPECT_FALSE(QFileInfo::exists(QDir(dayFolder()).filePath("C9")));
    EXPECT_EQ(fotest::readBytes(focontLog()), QByteArray("C9\r\n"));
    // One client without trades: a log line, no folder at all.
    QDir(dayFolder()).removeRecursively();
    o.client = QStringLiteral("C9");
    EXPECT_EQ(run(o, &tally), 0);
    EXPECT_EQ(tally.rejected, 1);
    EXPECT_FALSE(QFileInfo::exists(dayFolder()));
    // Every numbered client of the day without trades: no dated folder either.
    sql("BEGIN");
    sql("DELETE FROM " + t("SLBTRNMAST") + " WHERE CLIENTCODE = 'C1'");
    o.client.clear();
    EXPECT_EQ(run(o, &tally), 0);
    EXPECT_EQ(tally.rejected, 2);
    EXPECT_FALSE(QFileInfo::exists(dayFolder()));
    sql("ROLLBACK");

    // The refusals change rows the suite's other tests need: undone at the end.
    sql("BEGIN");
    files::writeAnsiText(focontLog(), QStringLiteral("OLD\r\n"));
    struct Case {
        const char* exchange;
        const char* setup;
        const char* names;
    };
    const Case cases[] = {
        {"CDS", nullptr, "NFO, MFO and BFO only"},
        {"BFO", "DELETE FROM %1.STNMAST WHERE STN_CODE = 'B'", "station 'B'"},
        {"BFO", "DELETE FROM %1.PARAMETERS", "PARAMETERS"},
        {"BFO", "DELETE FROM %1.PARA WHERE coalesce(EXCHANGE, 'NFO') = 'NFO'", "(PARA)"},
        {"BFO", "INSERT INTO %1.PARA_FIXES (EXCHANGE, COMPANY) VALUES (NULL, 'Second')", "2 rows"},
        {"BFO", "DELETE FROM %1.PARA_FIXES WHERE coalesce(EXCHANGE, 'BFO') = 'BFO'", "0 rows"},
    };
    o.client.clear();
    for (const Case& c : cases) {
        if (c.setup) sql(QString::fromLatin1(c.setup).arg(owner()));
        o.exchange = QString::fromLatin1(c.exchange);
        try {
            run(o);
            ADD_FAILURE() << c.names << " ran";
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.text().contains(QLatin1String(c.names))) << r.text().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(dayFolder())) << c.names;
        EXPECT_EQ(fotest::readBytes(focontLog()), QByteArray("OLD\r\n")) << c.names;
    }
    sql("ROLLBACK");
    // The writers run for BFO only.
    notes::CustNoteRun wrong;
    wrong.options.exchange = QStringLiteral("NFO");
    QString folder;
    EXPECT_THROW(notes::WriteBseFoNote(QStringLiteral("C1"), folder, kDay, wrong), common::Refusal);
    EXPECT_THROW(notes::WriteBseFoNoteNov2013(QStringLiteral("C1"), folder, kDay, wrong), common::Refusal);
}

}  // namespace
