/*
 * Runs the day's contract notes for the NFO and MFO exchanges against a filled database and checks
 * the HTML files that come out. The tests set up trades, numbers, bills, ledger and STT rows
 * first, then call the generator, read the written note back and compare it with a golden file,
 * with expected fragments, or with a plain note in which named rows have been replaced. The two
 * example data sets are shared, so a changed price, brokerage or ledger amount moves the net
 * figures that several tests spell out. The closing tests cover folders, the log of rejected
 * clients and the refusals.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/refusal.h"
#include "fo_note_fixture.h"
#include "notes/html/fo_memo_run.h"

namespace {

using fotest::kDay;

// The date part has to agree with kDay and the client part with the code in the example data;
// otherwise note() finds no file and returns empty bytes.
const QString kNseFile = QStringLiteral("FOCN_C1_05032014.html");
const QString kMcxFile = QStringLiteral("MCXFOCN_C4_05032014.html");

class FoMemoNote : public fotest::FoSuite {
protected:
    // The base set-up has to run first, because the statements below change tables it provides.
    // The MFO note needs station 'M', and one of the refusal cases deletes that row again.
    void SetUp() override {
        FoSuite::SetUp();
        sql("INSERT INTO " + t("STNMAST") + " (STN_CODE, STN_NAME, MEMBERID, STAXREGNO) VALUES ('M', 'MCX', '55123', 'AAACV1234FST009')");
        // With no claim period stored, the bye-laws print "six months", which the NSE test
        // expects; tests about the company's own period set the column themselves.
        sql("UPDATE " + t("PARA") + " SET CON_MONTHS = NULL");
    }

    // The client is left unset, so a run covers the numbered clients of the day. The breakup is
    // on, which is why the "Stax on ..." rows appear in the expected texts; tests change further
    // switches on the returned copy.
    notes::FoMemoNoteOptions memo(const QString& exchange = QStringLiteral("NFO")) const {
        notes::FoMemoNoteOptions o;
        o.exchange = exchange;
        o.settlement = QStringLiteral("2014045");
        o.root = root_->path();
        o.note.logoUrl = QStringLiteral("https://logo.test/velmora.png");
        o.note.companyName = QStringLiteral("Velmora Broking Ltd");
        o.note.taxBreakup = true;
        return o;
    }

    // Runs a single day by passing kDay as both ends of the range. The tally starts fresh on each
    // call, so its counts belong to one run. A Refusal passes straight through to the caller, and
    // then `out` keeps its old value.
    int run(const notes::FoMemoNoteOptions& o, notes::CustNoteTally* out = nullptr) {
        QString folder;
        notes::CustNoteTally tally;
        const int written = notes::generateContractNotes(o, kDay, kDay, folder, tally);
        if (out) *out = tally;
        return written;
    }

    // Runs the day and returns the named note's bytes.
    QByteArray note(const notes::FoMemoNoteOptions& o, const QString& file) {
        run(o);
        const QByteArray bytes = fotest::readBytes(notePath(file));
        // A non-fatal check, since gtest's ASSERT macros need a function that returns void. A
        // missing note therefore comes back as empty bytes and the caller's own checks fail as
        // well.
        EXPECT_FALSE(bytes.isEmpty()) << file.toStdString();
        // Several tests call this repeatedly for the same name. If the file stayed, a later run
        // that wrote nothing would be judged on the earlier run's bytes.
        QFile::remove(notePath(file));
        return bytes;
    }

    // The note compared with a golden file (NOTES_HTML_UPDATE=1 rewrites it instead).
    QByteArray golden(const notes::FoMemoNoteOptions& o, const QString& file, const QString& name) {
        const QByteArray actual = note(o, file);
        fotest::expectGolden(actual, name);
        return actual;
    }

    static bool has(const QByteArray& html, const QString& text) { return html.contains(text.toLatin1()); }
    // `wide` picks between two forms of the row: the main charges such as stamp duty use the wide
    // one, while STT, the narrated levies and their "Stax on ..." rows use the other. The wrong
    // form matches nothing.
    static QString row(const QString& label, const QString& amount, bool wide = true) { return fotest::levyRow(label, amount, wide); }
    // The fragment follows the note's markup byte for byte, the second <B> included, and runs on
    // to the end of the table row so that an amount cannot match as the start of a longer one.
    static QString net(const QString& amount) { return QStringLiteral("<B>") + amount + QStringLiteral("<B></td></tr>"); }

    // Full contract names (instrument type, symbol, expiry); orders a second apart by trade number.
    static void memoTrade(const QString& code, const char* instrument, const QString& symbol, const QVariant& strike,
                          const QVariant& option, int qty, const char* price, const char* brok, qint64 tradeNo,
                          const QString& exchange = QStringLiteral("NFO")) {
        // Builds names such as FUTIDXNIFTY27MAR2014. custCharges() in the custodian test is given
        // the same spelling for its contract. A negative quantity is a sale, a positive one a
        // purchase.
        trade(code, QString::fromLatin1(instrument) + symbol + QStringLiteral("27MAR2014"), instrument, strike, option, qty, price, brok,
              tradeNo, QStringLiteral("11"), exchange);
        // Trade 1001 gets 10:00:41 (1001 % 60 = 41) and 1002 gets 10:00:42. The seconds wrap at
        // multiples of 60: 1019 would give 59 and 1020 would give 00, so one client's trade
        // numbers should not cross such a multiple if their order matters.
        sql("UPDATE " + t("SLBTRNMAST") + " SET ORDER_TIME = '10:00:' || lpad((TRADENO % 60)::text, 2, '0') WHERE TRADENO = ?",
            {tradeNo});
    }
    // A statement row; no exchange is NFO's.
    static void sttRow(const QString& code, const char* type, const QVariant& symbol, const char* total,
                       const QVariant& exchange = {}) {
        // The sell value and rates are the same fixed figures for every row; the total is what
        // tells rows apart. The expiry is fixed too, so two rows of one symbol fall into the same
        // annexure line. The total is bound as text and cast, which keeps decimals such as 4.25
        // exact.
        sql("INSERT INTO " + t("STTFILEFO") +
                " (RECORDTYPE, STTDATE, CLIENTCODE, EXCHANGE, SYMBOL, EXPIRYDATE, SELL_VALUE, STT_FUTURES, OPTION_SELL, STT_OPTION, "
                "TOTALSTT) VALUES (?, ?, ?, ?, ?, ?, 1500, 0.25, 0, 0, ?::numeric)",
            {QString::fromLatin1(type), kDay, code, exchange, symbol, fotest::kExpiry, QString::fromLatin1(total)});
    }

    // Two securities, two option strikes of one underlying and expiry, a bill, ledger entries and
    // an STT statement with a sell, an exercise and the client's total; a second client.
    static void nseExample() {
        client("C1", QStringLiteral("Shah & Sons"));
        client("C2", QStringLiteral("Mira Rao"), QStringLiteral("PUN"));
        number("FOPARTYCONT", "C1", "NF000101", 101);
        number("FOPARTYCONT", "C2", "NF000102", 102);
        // C1's sales are 132.5 + 25000 and the purchases 125 + 37.5, a difference of 24970. Less
        // the brokerage of 1 + 1 + 10 + 2.5 = 14.5 this is the net obligation of 24955.50. The net
        // amount of 24942.2 used below is what remains after the charges.
        memoTrade("C1", "FUTIDX", "NIFTY", {}, "FX", 10, "12.5", "1", 1001);
        memoTrade("C1", "FUTIDX", "NIFTY", {}, "FX", -10, "13.25", "1", 1002);
        memoTrade("C1", "OPTSTK", "RELIANCE", "1000", "CE", -100, "250", "10", 1003);
        memoTrade("C1", "OPTSTK", "RELIANCE", "1100", "PE", 50, "0.75", "2.5", 1004);
        memoTrade("C2", "FUTIDX", "NIFTY", {}, "FX", 5, "6000", "4", 1005);
        bill("C1");
        // Three entries with separate uses: 1.8 is the day's service tax, 1 the stamp duty (found
        // by its F&OSTM code), and 120.5 the settlement entry that appears when the financial
        // balance is asked for.
        ledger("STAX", "C1", "F", "NFO", "N", {}, "1.8", "0");
        ledger("C1", {}, {}, "NFO", "F", "F&OSTM", "0", "1");
        ledger("C1", {}, {}, "NFO", "S", {}, "0", "120.5");
        // The client's total is deliberately different from the sum of the detail rows (4.25 + 0.5
        // + 0.25 = 5), so a note that added up the rows instead of taking the '20' row would show
        // it.
        sttRow("C1", "20", {}, "4.5");
        sttRow("C1", "30", "RELIANCE", "4.25");
        sttRow("C1", "40", "RELIANCE", "0.5");
        sttRow("C1", "30", "NIFTY", "0.25");
        sttRow("C1", "30", "NIFTY", "7", "MFO");  // another exchange's: left out
    }

    // An MCX client with trades, number, bill and STT of MFO, and its exchange's rows.
    static void mcxExample() {
        client("C4", QStringLiteral("Lal Traders"));
        number("FOPARTYCONT", "C4", "MX000401", 401, "MFO");
        memoTrade("C4", "FUTCUR", "USDINR", {}, "FX", -10, "110", "2", 4001, "MFO");
        memoTrade("C4", "OPTCUR", "USDINR", "60", "CE", 20, "1.5", "1", 4002, "MFO");
        bill("C4", "MFO");
        ledger("STAX", "C4", "Y", "MFO", "N", {}, "0.6", "0");
        ledger("C4", {}, {}, "MFO", "F", "F&OSTM", "0", "0.25");
        // No '20' row is added for this client, which makes the annexure work out its total from
        // the detail rows.
        sttRow("C4", "30", "USDINR", "0.19", "MFO");
        // These are updates, so the MFO rows must already be there from the base set-up; without
        // them the statements would change nothing and the note would lack its company details.
        // The MFO note takes these from PARA_FIXES and PARAMETERS_FIXES by exchange.
        sql("UPDATE " + t("PARA_FIXES") +
            " SET COMPANY = 'Velmora Broking Ltd', CONTADD1 = '12 Dalal Street', CONTADD2 = 'Fort', CONTADD3 = 'Mumbai 400001', "
            "PHNOS = '022-2200 1100', EMAIL = 'mcx@velmora.test', PANNO = 'AAACV1234F', FOSEBIREGNNO = 'INE260000009', "
            "PLACE = 'Mumbai', AUTHSIGN1 = 'R Mehta', STAXCD = 'STAX', STAMPDUTYCONTROL = 'STMCTL', STAMPDUTYNARR = NULL "
            "WHERE EXCHANGE = 'MFO'");
        sql("UPDATE " + t("PARAMETERS_FIXES") +
            " SET GRIV_EMAIL = 'mcxgriev@velmora.test', CORPORATE_OFFICE = NULL, COMP_OFF_NAME = 'B Nair', "
            "COMP_OFF_CONT_NO = '022-2200 1188', COMP_OFF_EMAIL = 'compliance@velmora.test' WHERE EXCHANGE = 'MFO'");
        // The narration supplies the label for the bill's TAX1 amount, printed as the "MCX Fee"
        // row.
        sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('MFO', 'TAX1', 'MCX Fee')");
    }
};

TEST_F(FoMemoNote, TheNseNoteWithBreakupOneSummaryPerUnderlyingAndItsAnnexure) {
    nseExample();
    const QByteArray html = golden(memo(), kNseFile, "fo_memo_nse.html");
    // The futures sale at the dated rate (0.01 per cent), the option sale at 0.017.
    EXPECT_TRUE(has(html, "      <td align=\"right\" >0.1</td>\r\n      <td align=\"right\" >0.01</td>"));
    // The sale of 100 at 250 is worth 25000, and 0.017 per cent of that is 4.25; its brokerage of
    // 10 gives 1.03 service tax. The futures sale of 132.5 gives 0.01325, shown as 0.01.
    EXPECT_TRUE(has(html, "      <td align=\"right\" >1.03</td>\r\n      <td align=\"right\" >4.25</td>"));
    // Both RELIANCE strikes in one summary: two summaries for two underlyings.
    EXPECT_EQ(html.count("Scrip Summary"), 2);
    EXPECT_TRUE(has(html, "Cont.Note No:- \r\n&nbsp;NF000101&nbsp;"));
    EXPECT_TRUE(has(html, "(Pursuant to Regulation 3.6) </td></tr><tr><td valign=center align=center>Contract Note issued by Members"));
    EXPECT_TRUE(has(html, "submitted to arbitration within six months from the date"));
    // The sell and the exercise of one symbol and expiry in one row; the total as the statement keeps it.
    EXPECT_TRUE(has(html, "<td width=13%align=\"left\" >RELIANCE</td>"));
    // 4.25 from the '30' row plus 0.5 from the '40' row.
    EXPECT_TRUE(has(html, "<td align=\"right\" width=14% > 4.75 </td>"));
    EXPECT_TRUE(has(html, "<td align=\"right\" width=14% ><b>4.5</b></td>"));
    // One line each for RELIANCE and NIFTY. The MFO row for NIFTY shares its symbol and expiry, so
    // it would not add a line; it would raise NIFTY's amount, which the golden file catches.
    EXPECT_EQ(html.count("<td width=13%align=\"left\" >"), 2);
    EXPECT_TRUE(html.endsWith("Please Verify Your Trades From www.nseindia.com</br>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST_F(FoMemoNote, MergedCustodianNoteWithTranxInOtherChargesAndNoBylaws) {
    nseExample();
    custCharges("C1", QStringLiteral("OPTSTKRELIANCE27MAR2014"), "CE", "1000", "SELL", "5", "2.06");
    sql("UPDATE " + t("PARA") + " SET CON_MONTHS = 'three months'");
    notes::FoMemoNoteOptions o = memo();
    o.note.mergeServiceTax = true;
    o.note.tranxInOther = true;
    o.note.removeBylaws = true;
    o.note.custodian = true;
    const QByteArray html = golden(o, kNseFile, "fo_memo_nse_merged.html");
    // The 2.06 handed to custCharges() is printed, not the 1.8 of the ledger entry: a custodian
    // note has its own source for service tax.
    EXPECT_TRUE(has(html, row("Service Tax", "2.06")));
    EXPECT_TRUE(has(html, row("Stamp Duty", "4.5")));  // stamp 1 and the transaction charges 3.5
    EXPECT_FALSE(has(html, "Transaction Charges"));
    EXPECT_FALSE(has(html, "Stax on Brok"));
    // Merging drops the service-tax row on brokerage but leaves the one on minimum brokerage in
    // the breakup.
    EXPECT_TRUE(has(html, row("Stax on Min Brokerage", "0.2", false)));
    EXPECT_FALSE(has(html, "EXTRACTS FROM THE BYELAWS"));
}

TEST_F(FoMemoNote, TheClaimPeriodIsTheCompanysInBothPlaces) {
    nseExample();
    // The column holds the whole phrase, unit included, and the note inserts it as it stands.
    sql("UPDATE " + t("PARA") + " SET CON_MONTHS = 'three months'");
    const QByteArray html = note(memo(), kNseFile);
    EXPECT_TRUE(has(html, "submitted to arbitration within three months from the date on which the claim,"));
    EXPECT_TRUE(has(html, "for the purpose of determining the period of three months."));
}

TEST_F(FoMemoNote, TheMcxNoteNamesItsOwnExchange) {
    mcxExample();
    const QByteArray html = golden(memo("MFO"), kMcxFile, "fo_memo_mcx.html");
    EXPECT_TRUE(has(html, "Futures & Options Segment of MCX Stock Exchange Limited </b><br> (Pursuant to Regulation 3.6) </td>\r\n </TABLE>"));
    EXPECT_TRUE(has(html, "<b>Member: MCX Stock Exchange Limited</b>"));
    // The member code comes from the 'M' station row, the SEBI number from PARA_FIXES and the
    // compliance officer from PARAMETERS_FIXES, so these lines show that all three MFO sources
    // were read.
    EXPECT_TRUE(has(html, "TRADING MEMBER CODE NO.:55123"));
    EXPECT_TRUE(has(html, "SEBI REGN NO. INE260000009"));
    EXPECT_TRUE(has(html, "Compliance Officer Name : B Nair"));
    EXPECT_TRUE(has(html, "MX000401"));
    // STT at 0.017 per cent on every sale, futures too.
    EXPECT_TRUE(has(html, "      <td align=\"right\" >0.21</td>\r\n      <td align=\"right\" >0.19</td>"));
    EXPECT_TRUE(has(html, row("MCX Fee", "0.5", false)));
    EXPECT_TRUE(has(html, "1. Brokerage has been charged as indicated separately above"));
    EXPECT_TRUE(has(html, "Chapter XIV of the Bye-Laws"));
    EXPECT_TRUE(has(html, "<td valign=top>(7)</td>"));
    EXPECT_FALSE(has(html, "Member of "));
    EXPECT_FALSE(has(html, "Please Verify"));
    EXPECT_FALSE(has(html, "National Stock Exchange"));
    // The annexure total, without a '20' row: the rows' sum rounded to a whole number.
    EXPECT_TRUE(has(html, "<td align=\"right\" width=14% ><b>0</b></td>"));
    EXPECT_TRUE(html.endsWith("</table>\r\n</BODY>\r\n</HTML>\r\n"));
}

// Each firm's note is the default note with its own lines changed, and nothing else.
TEST_F(FoMemoNote, FirmSwitchesChangeOnlyTheirLines) {
    nseExample();
    // Entered before the plain note is made, so that the plain note also proves this entry is
    // ignored while no effective date is set. It stays in place for all the cases.
    ledger("STMCTL", "C1", {}, "NFO", "N", {}, "0.75", "0");
    const QByteArray plain = note(memo(), kNseFile);
    struct Case {
        const char* company;
        std::vector<const char*> setup;
        std::vector<std::pair<QString, QString>> changes;
    };
    const QString effective = QStringLiteral("UPDATE %1.PARA SET FOSTAMPONBILLEFFECTDATE = DATE '2014-03-05'");
    // The net amount moves by the difference of each replaced charge. For Q.Z.B.K the service tax
    // rises by 12.36 - 1.8 = 10.56, the stamp by 1 and STT by 4.5, so 24942.2 - 16.06 = 24926.14.
    // The annexure is not among the changes: its total remains the statement's 4.5. HLV loses a
    // row and DAVOK gets another label, both with the net amount untouched.
    const Case cases[] = {
        {"HLV Capital", {}, {{row("Net Obligation", "24955.50") + "\r\n", ""}}},
        {"DAVOK Stock", {}, {{row("Transaction Charges ", "3.5"), row("Other Charges ", "3.5")}}},
        {"FENRA Shares", {},
         {{"Corporate Office Address : - Velmora House, Worli</SPAN>\r\n",
           "Corporate Office Address : - Velmora House, Worli</SPAN>\r\n <span style=\"font-size:12px;\">Directors/Partner/"
           "Proprietor/Authorised Signatories : - R Mehta, S Iyer</SPAN>\r\n"}}},
        {"VESKA Shares", {},
         {{"To be stamped as per the provisions applicable under the relevant Stamp Act ",
           " Stamp Duty to be paid on a consolidated basis at end of month<br><br>Stamp as required under Article 43(f) "
           "of the Bombay Stamp Act, 1958 (where necessary)"}}},
        // The bills' service tax (12.36) for the ledger's 1.8.
        {"ORLE Finance", {}, {{net("24942.2"), net("24931.64")}}},
        // From the effective date: the control account's 0.75, or for PRAV the bills' 2.
        {"Velmora Broking Ltd", {"UPDATE %1.PARA SET FOSTAMPONBILLEFFECTDATE = DATE '2014-03-05'"},
         {{row("Stamp Duty", "1"), row("Stamp Duty", "0.75")}, {net("24942.2"), net("24942.45")}}},
        {"PRAV Stock", {"UPDATE %1.PARA SET FOSTAMPONBILLEFFECTDATE = DATE '2014-03-05'", "UPDATE %1.FOBILL SET STAMP = 2"},
         {{row("Stamp Duty", "1"), row("Stamp Duty", "2")}, {net("24942.2"), net("24941.2")}}},
        // The bills for service tax, stamp and STT (STTAMT 9 for the statement's 4.5).
        {"Q.Z.B.K Securities", {"UPDATE %1.PARA SET FOSTAMPONBILLEFFECTDATE = DATE '2014-03-05'", "UPDATE %1.FOBILL SET STAMP = 2, STTAMT = 9"},
         {{row("Stamp Duty", "1"), row("Stamp Duty", "2")}, {row("STT", "4.5", false), row("STT", "9", false)},
          {net("24942.2"), net("24926.14")}}},
    };
    for (const Case& c : cases) {
        for (const char* statement : c.setup) sql(QString::fromLatin1(statement).arg(owner()));
        notes::FoMemoNoteOptions o = memo();
        o.note.companyName = QString::fromLatin1(c.company);
        QByteArray expected = plain;
        for (const auto& [from, to] : c.changes) {
            // A fragment must occur exactly once. With none the replacement would silently do
            // nothing, and with two it would change a line the case does not mean to change.
            EXPECT_EQ(expected.count(from.toLatin1()), 1) << c.company << ": " << from.toStdString();
            expected.replace(from.toLatin1(), to.toLatin1());
        }
        EXPECT_EQ(note(o, kNseFile), expected) << c.company;
        // The plain note is made once, before the loop, so the rows have to return to the state it
        // was made from before the next firm is compared.
        sql("UPDATE " + t("PARA") + " SET FOSTAMPONBILLEFFECTDATE = NULL");
        sql("UPDATE " + t("FOBILL") + " SET STTAMT = NULL, STAMP = 1");
    }
}

// A held amount whose carrying row is not written gets a row of its own where that row would
// stand; the net amount deducts each charge once.
TEST_F(FoMemoNote, HeldChargesAreNeverHidden) {
    nseExample();
    const QByteArray plain = note(memo(), kNseFile);
    // The line ends are part of these texts so that a removed row takes its line break along, and
    // so that two adjacent rows can be matched as one piece.
    const QString tranx = row("Transaction Charges ", "3.5") + "\r\n";
    const QString stamp = row("Stamp Duty", "1") + "\r\n";
    const QString fee = row("Stax on Clearing Fee", "0.05", false) + "\r\n";
    struct Case {
        const char* what;
        std::vector<const char*> setup;
        bool tranxInOther;
        std::vector<std::pair<QString, QString>> changes;
    };
    // In the second case the control stamp removes the stamp row, so the transaction charges get
    // their own row back and the net amount rises by 1. In the fourth, TAX2's 0.7 and the stamp of
    // 1 share a row of 1.7, yet the net amount drops by just 0.7, because the stamp was already
    // deducted and TAX2 counts once it has a narration. NSE narrations are stored under 'FO', not
    // 'NFO'. The last case expects no change at all: a zero levy writes no row.
    const Case cases[] = {
        {"transaction charges in the stamp row", {}, true, {{tranx + stamp, row("Stamp Duty", "4.5") + "\r\n"}}},
        {"a control stamp", {"UPDATE %1.FOBILL SET CONTROL_STAMP = 1"}, true, {{tranx + stamp, tranx}, {net("24942.2"), net("24943.2")}}},
        {"stamp duty for a TAX2 without narration",
         {"INSERT INTO %1.INSP_PARA (COLUMNLIST, HIDE) VALUES ('Include StampDuty in Tax2', 'Y')"}, false,
         {{tranx + stamp, tranx}, {fee, fee + row("Stamp Duty", "1", false) + "\r\n"}}},
        {"stamp duty with TAX2",
         {"INSERT INTO %1.INSP_PARA (COLUMNLIST, HIDE) VALUES ('Include StampDuty in Tax2', 'Y')",
          "INSERT INTO %1.TAX_DETAIL (EXCHANGE, TAXTYPE, NARRATION) VALUES ('FO', 'TAX2', 'Exchange Fee')"},
         false,
         {{tranx + stamp, tranx},
          {fee, fee + row("CLEARING CHARGES/SOFTWARE & OTHER CHARGES", "1.7", false) + "\r\n" +
                    row("Stax on Exchange Fee", "0", false) + "\r\n"},
          {net("24942.2"), net("24941.5")}}},
        {"a levy with a narration and a zero total",
         {"INSERT INTO %1.TAX_DETAIL (EXCHANGE, TAXTYPE, NARRATION) VALUES ('FO', 'TAX2', 'Exchange Fee')",
          "UPDATE %1.FOBILL SET TAX2 = 0"},
         false, {}},
    };
    for (const Case& c : cases) {
        // The reset comes before each case's own statements, so no case inherits rows from the one
        // before. The bill values set here must equal those the plain note was made with.
        sql("DELETE FROM " + t("INSP_PARA") + " WHERE COLUMNLIST = 'Include StampDuty in Tax2'");
        sql("DELETE FROM " + t("TAX_DETAIL") + " WHERE TAXTYPE = 'TAX2'");
        sql("UPDATE " + t("FOBILL") + " SET CONTROL_STAMP = NULL, TAX2 = 0.7");
        for (const char* statement : c.setup) sql(QString::fromLatin1(statement).arg(owner()));
        notes::FoMemoNoteOptions o = memo();
        o.note.tranxInOther = c.tranxInOther;
        QByteArray expected = plain;
        for (const auto& [from, to] : c.changes) {
            EXPECT_EQ(expected.count(from.toLatin1()), 1) << c.what << ": " << from.toStdString();
            expected.replace(from.toLatin1(), to.toLatin1());
        }
        EXPECT_EQ(note(o, kNseFile), expected) << c.what;
    }
}

// The MCX note always writes its stamp duty on its own row and deducts it: neither a control
// stamp on the bills nor "Include StampDuty in Tax2" (the NSE note's rules) moves or relabels it.
TEST_F(FoMemoNote, TheMcxNoteKeepsItsStampDutyRow) {
    mcxExample();
    const char* const tax2Stamp = "INSERT INTO %1.INSP_PARA (COLUMNLIST, HIDE) VALUES ('Include StampDuty in Tax2', 'Y')";
    const char* const tax2Name = "INSERT INTO %1.TAX_DETAIL (EXCHANGE, TAXTYPE, NARRATION) VALUES ('MFO', 'TAX2', 'Exchange Fee')";
    const struct {
        const char* what;
        std::vector<const char*> plain;     // the note these rules must leave as it is
        std::vector<const char*> switches;  // the NSE note's stamp rules
    } cases[] = {
        {"a control stamp", {}, {"UPDATE %1.FOBILL SET CONTROL_STAMP = 1"}},
        {"stamp duty in TAX2 without a TAX2 narration", {}, {tax2Stamp}},
        {"stamp duty in TAX2 with a TAX2 narration", {tax2Name}, {tax2Stamp}},
        {"both", {tax2Name}, {tax2Stamp, "UPDATE %1.FOBILL SET CONTROL_STAMP = 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM " + t("INSP_PARA") + " WHERE COLUMNLIST = 'Include StampDuty in Tax2'");
        sql("DELETE FROM " + t("TAX_DETAIL") + " WHERE TAXTYPE = 'TAX2'");
        sql("UPDATE " + t("FOBILL") + " SET CONTROL_STAMP = NULL");
        for (const char* statement : c.plain) sql(QString::fromLatin1(statement).arg(owner()));
        // Made anew for each case, since a TAX2 narration changes the note by itself; the
        // comparison below then isolates the stamp rules.
        const QByteArray plain = note(memo("MFO"), kMcxFile);
        // The client's stamp-duty entry of the day, on its row under its name.
        EXPECT_TRUE(has(plain, row("Stampduty", "0.25")));
        for (const char* statement : c.switches) sql(QString::fromLatin1(statement).arg(owner()));
        const QByteArray html = note(memo("MFO"), kMcxFile);
        EXPECT_FALSE(has(html, "CLEARING CHARGES"));
        EXPECT_EQ(html, plain);
    }
}

TEST_F(FoMemoNote, NetObligationBesideBrokerageAndACustodianNoteWithoutCharges) {
    client("C6", QStringLiteral("Desai"));
    number("FOPARTYCONT", "C6", "NF000106", 106);
    memoTrade("C6", "FUTSTK", "INFY", {}, "FX", -10, "500", "2500", 6001);
    notes::FoMemoNoteOptions o = memo();
    o.note.custodian = true;
    o.note.mergeServiceTax = true;
    const QByteArray html = note(o, QStringLiteral("FOCN_C6_05032014.html"));
    // The sale of 10 at 500 is 5000, less brokerage of 2500. Both rows show the same figure, and
    // with no bill or ledger entries the net amount stays 2500 and the service tax is a blank.
    EXPECT_TRUE(has(html, row("Net Obligation", "2500.00")));
    EXPECT_TRUE(has(html, row("Brokerage Charges", "2500")));
    EXPECT_TRUE(has(html, row("Service Tax", " ")));
    EXPECT_TRUE(has(html, net("2500")));
}

TEST_F(FoMemoNote, TheLedgerFigureIsTheExchangesOwn) {
    nseExample();
    ledger("C1", {}, {}, "MFO", "S", {}, "999", "0");
    notes::FoMemoNoteOptions o = memo();
    o.note.financialBalance = true;
    // The MFO entry of 999 would turn the figure into 878.5 if it were counted. The stamp entry of
    // 1 is not part of the balance either.
    EXPECT_TRUE(has(note(o, kNseFile), net("-120.5")));
}

TEST_F(FoMemoNote, AllClientsOfTheDayIntoPerClientFolders) {
    nseExample();
    client("C7", QStringLiteral("No Trades"));
    number("FOPARTYCONT", "C7", "NF000107", 107);
    notes::FoMemoNoteOptions o = memo();
    o.perClientFolder = true;
    notes::CustNoteTally tally;
    // Three clients have numbers, two of them trades. C7 is counted as rejected and logged, and
    // gets no folder of its own.
    EXPECT_EQ(run(o, &tally), 2);
    EXPECT_EQ(tally.generated, 2);
    EXPECT_EQ(tally.rejected, 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder()).filePath("C1/FOCN_C1_05032014.html")));
    EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder()).filePath("C2/FOCN_C2_05032014.html")));
    EXPECT_FALSE(QFileInfo::exists(QDir(dayFolder()).filePath("C7")));
    EXPECT_EQ(fotest::readBytes(focontLog()), QByteArray("C7\r\n"));
    // A client typed in small letters gets a name in capitals; one without trades only a log line.
    o.perClientFolder = false;
    // The typed code has a trailing blank as well as a small letter. Trades and party are stored
    // under 'c1' here, while the file name expected below has C1. The first run wrote into client
    // folders, so the flat file can come from this run alone.
    o.client = QStringLiteral("c1 ");
    sql("UPDATE " + t("SLBTRNMAST") + " SET CLIENTCODE = 'c1' WHERE CLIENTCODE = 'C1'");
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES ('c1', 'Small')");
    EXPECT_EQ(run(o, &tally), 1);
    EXPECT_TRUE(QFileInfo::exists(notePath(kNseFile)));
    o.client = QStringLiteral("C7");
    EXPECT_EQ(run(o, &tally), 0);
    EXPECT_EQ(tally.rejected, 1);
    // C7 was logged in the first run too; a single line shows that the log is written afresh and
    // not added to.
    EXPECT_EQ(fotest::readBytes(focontLog()), QByteArray("C7\r\n"));
}

TEST_F(FoMemoNote, RefusalsChangeNothing) {
    nseExample();
    mcxExample();
    // A known old content makes an untouched log distinguishable from one that was emptied or
    // recreated: a refusal has to come before the log is opened.
    files::writeAnsiText(focontLog(), QStringLiteral("OLD\r\n"));
    struct Case {
        const char* exchange;
        const char* setup;
        const char* names;
    };
    // The deletions add up, as nothing in the loop puts rows back. By the PARA_FIXES case the 'M'
    // station and the PARAMETERS_FIXES row are gone as well, and the refusal must still name the
    // table of its own case.
    const Case cases[] = {
        {"CDS", nullptr, "NFO, MFO and BFO only"},
        {"SLB", nullptr, "NFO, MFO and BFO only"},
        {"MFO", "DELETE FROM %1.STNMAST WHERE STN_CODE = 'M'", "station 'M'"},
        {"MFO", "DELETE FROM %1.PARAMETERS_FIXES WHERE EXCHANGE = 'MFO'", "PARAMETERS_FIXES"},
        {"MFO", "DELETE FROM %1.PARA_FIXES WHERE EXCHANGE = 'MFO'", "PARA_FIXES"},
        {"NFO", "DELETE FROM %1.STNMAST WHERE STN_CODE = 'N'", "station 'N'"},
    };
    for (const Case& c : cases) {
        if (c.setup) sql(QString::fromLatin1(c.setup).arg(owner()));
        try {
            run(memo(QString::fromLatin1(c.exchange)));
            // Reached if the run returns normally; without it a missing refusal would pass the try
            // block unnoticed.
            ADD_FAILURE() << c.exchange << " ran";
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.text().contains(QLatin1String(c.names))) << r.text().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(dayFolder())) << c.exchange;
        EXPECT_EQ(fotest::readBytes(focontLog()), QByteArray("OLD\r\n")) << c.exchange;
    }
    // A writer of one exchange is not run for another.
    notes::CustNoteRun wrong;
    // The writers are called directly, past generateContractNotes, to show that each checks the
    // exchange in the run's options itself.
    wrong.options.exchange = QStringLiteral("MFO");
    QString folder;
    EXPECT_THROW(notes::WriteNseFoContractNoteHtml(QStringLiteral("C1"), folder, kDay, wrong), common::Refusal);
    wrong.options.exchange = QStringLiteral("NFO");
    EXPECT_THROW(notes::WriteMcxFoContractNoteHtml(QStringLiteral("C4"), folder, kDay, wrong), common::Refusal);
}

}  // namespace
