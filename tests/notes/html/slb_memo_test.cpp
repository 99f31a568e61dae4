/*
 * Checks the content of the SLB memo at three levels: the trades and master data read by
 * loadSlbTrades and loadSlbMemo, the figures and HTML lines made from them by slbMemoFigures and
 * slbMemoLines, and the finished file from WriteSlbMemo. The last is compared byte for byte with
 * golden files for the letterhead variants. Some tests fill SlbMemoData by hand and need no stored
 * rows, so a figure can be traced to a single trade. The others store rows first, then load, then
 * render.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "memo_fixture.h"
#include "notes/html/html_numbers.h"
#include "notes/html/slb_memo_data.h"
#include "notes/html/slb_memo_layout.h"

namespace {

using memotest::kDay;

// Reads without text conversion, so line ends and single bytes count in the comparison. A file
// that cannot be opened gives an empty array, which does not match a written memo.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SlbMemo : public memotest::MemoSuite {
protected:
    // Writes the worked example's memo with the options and compares it byte for byte with the
    // golden file (NOTES_HTML_UPDATE=1 rewrites the golden file instead).
    QString expectGolden(const notes::MemoOptions& o, const QString& name) {
        QString folder;
        notes::MemoTally tally;
        const QString path = notes::WriteSlbMemo("C1", folder, kDay, o, tally);
        EXPECT_EQ(path, memoPath("C1", kDay));
        EXPECT_EQ(tally.generated, 1);
        const QByteArray actual = readBytes(path);
        // In update mode the new file is written first and then compared like any other. The inner
        // scope matters: g is closed at its end, so the bytes are on disk before they are read
        // back.
        if (qEnvironmentVariableIsSet("NOTES_HTML_UPDATE")) {
            QFile g(memotest::golden(name));
            g.open(QIODevice::WriteOnly);
            g.write(actual);
        }
        EXPECT_EQ(actual, readBytes(memotest::golden(name))) << name.toStdString();
        // Latin-1 maps each byte to one character, so the callers' text searches work on exactly
        // what was compared.
        return QString::fromLatin1(actual);
    }
};

// The company name chooses the letterhead; the two switches add the logo and the tax columns. In
// the worked example a purchase of 1500 with 2.5 brokerage gives a buy value of 1502.5, and a sale
// of 1500 less 2.5 gives 1497.5, printed with a minus sign.
TEST_F(SlbMemo, TheWorkedExampleInEachLetterheadVariant) {
    workedExample();
    const struct {
        const char* golden;
        const char* company;
        bool showLogo, taxBreakup;
        QStringList shows, omits;
    } cases[] = {
        {"memo_default.html", "Velmora Broking Ltd", true, false,
         {"<td align=\"right\" >-1500.00</td>", "<td align=\"right\" >1500.00</td>", ">  Buy Value  1502.5</td>",
          ">  Sell Value  -1497.5</td>", "Shah &amp; Sons",
          "\r\nR Mehta, S Iyer\r\n",  // a null second signatory drops its comma
          "Participant Of Securities Lending"},
         {"Shah & Sons", "Mapin No."}},
        {"memo_zavro.html", "ZAVRO Securities", false, false,
         {", Mapin No. MAP-0042, CMBPID:- IN565001 Sevice Tax Regn. No.:- AAACV1234FST001<BR>", "Phone :-98200 11223"},
         {"Participant Of Securities Lending", "GST Reg. No"}},
        // Sixteen cells under fourteen heads: service tax on 2.5 at 12.36 %, then 0.01 % of 1500.
        {"memo_fenra.html", "FENRA Capital", true, true,
         {"Directors/Partner/Proprietor/Authorised Signatories : - R Mehta, S Iyer</SPAN>",
          "      <td align=\"right\" >0.31</td>\r\n      <td align=\"right\" >0.15</td>\r\n</tr>"},
         {}},
    };
    for (const auto& c : cases) {
        notes::MemoOptions o = options();
        o.companyName = QString::fromLatin1(c.company);
        o.showLogo = c.showLogo;
        o.taxBreakup = c.taxBreakup;
        const QString memo = expectGolden(o, QString::fromLatin1(c.golden));
        for (const QString& s : c.shows) EXPECT_TRUE(memo.contains(s)) << c.golden << ": " << s.toStdString();
        for (const QString& s : c.omits) EXPECT_FALSE(memo.contains(s)) << c.golden << ": " << s.toStdString();
        EXPECT_EQ(memo.count("Scrip Summary"), 2);
        // 5.00 is the brokerage of both trades, 2.5 + 2.5. There are two summary blocks, and a
        // total repeated in each would be found twice.
        EXPECT_EQ(memo.count("align=\"right\" >5.00 </td>"), 1) << "the brokerage total stands in the last block only";
    }
}

// On a value of 1000 x 20 = 20000, a charge of 3.4 is 0.017 % and a charge of 2 is 0.01 %. The
// lower rate starts on 1 June itself and holds for names beginning with FUTSTK or SLB; the OPTSTK
// name keeps the higher rate on that day.
TEST_F(SlbMemo, TheProcessingChargeRateChangesOnTheFirstOfJune2013ForSlbSecuritiesOnly) {
    const struct {
        QDate day;
        const char* security;
        const char* charge;
    } cases[] = {
        {QDate(2013, 5, 31), "FUTSTKINFY27JUN2013", "3.4"}, {QDate(2013, 6, 1), "FUTSTKINFY27JUN2013", "2"},
        {QDate(2013, 6, 1), "SLBINFY27JUN2013", "2"},       {QDate(2013, 6, 1), "OPTSTKINFY27JUN2013", "3.4"},
    };
    for (const auto& c : cases) {
        notes::SlbMemoData data;
        data.date = c.day;
        // Cutting six characters removes FUTSTK or OPTSTK. From the SLB name it also takes part of
        // the symbol and leaves Y27JUN2013, which does no harm because the search below cuts the
        // name in the same way.
        data.trades << notes::Row{{"SECNAME", QString::fromLatin1(c.security).mid(6)},
                                  {"SECURITYNAME", QString::fromLatin1(c.security)},
                                  {"BUYSALE", "SELL"},
                                  {"TRN_QTY", "-1000"},
                                  {"TRADEPRICE", "20"},
                                  {"TOTAL", "20000"}};
        notes::SlbMemoLayout layout;
        // The charge is printed in a cell of its own only with the breakup on.
        layout.taxBreakup = true;
        const QStringList lines = notes::slbMemoLines(data, layout);
        // Finds the trade's row by its security cell, then the first row end after it. The line
        // just before that end is the last cell, which holds the processing charge.
        const qsizetype end = lines.indexOf("</tr>", lines.indexOf("      <td align=\"left\" >&nbsp;" + QString::fromLatin1(c.security).mid(6) + "</td>"));
        ASSERT_GT(end, 0);
        EXPECT_EQ(lines.at(end - 1), QStringLiteral("      <td align=\"right\" >%1</td>").arg(c.charge))
            << c.security << " " << c.day.toString().toStdString();
    }
}

// The closing rate is looked up for each trade. Several rates for one symbol must not multiply its
// trade, and a symbol without an EQ rate must not lose it, so the two trades stay two.
TEST_F(SlbMemo, OneEqRateAtMostAndTradesWithoutOneStay) {
    workedExample();
    const QList<notes::Row> trades =
        notes::loadSlbTrades(db(), owner(), {"C1", kDay, "SLB", "NN1305", false});
    ASSERT_EQ(trades.size(), 2);
    EXPECT_EQ(trades[0].value("SECNAME").toString(), "INFY27JUN2013");
    // Compared as decimals, so trailing zeros in the stored text make no difference.
    EXPECT_EQ(db::decimalFromText(trades[0].value("CLOSPRICE").toString()), db::decimalFromText("1500.5"));
    // The number made from the code SL1301; the next test replaces it with one from the settlement
    // master.
    EXPECT_EQ(trades[0].value("SLBSETTNO").toString(), "2013301");
    EXPECT_TRUE(trades[1].value("CLOSPRICE").isNull()) << "a symbol with BE rates only keeps its trade";
}

// The settlement master holds the exchange's number of the settlement: the memo number and the
// first leg's settlement number are that number, not one made from the stored code.
TEST_F(SlbMemo, TheSettlementsExchangeNumberIsTheMemoNumber) {
    workedExample();
    sql("UPDATE " + t("SETTFILE") + " SET NSESETTNO = '2013250' WHERE SETTNO = 'SL1301'");
    const notes::SlbMemoData data = notes::loadSlbMemo(db(), owner(), {"C1", kDay, "SLB", "NN1305", false});
    const QStringList lines = notes::slbMemoLines(data, notes::SlbMemoLayout{});
    // The match is against a whole line, so the fields around the number are pinned down as well,
    // including the empty session numbers.
    EXPECT_TRUE(lines.contains(QStringLiteral("&nbsp;2013250&nbsp;&nbsp;<br> Trade Date:&nbsp;03-06-2013<br>SLB session  No :"
                                              "&nbsp;<br>Return session no.:&nbsp;<br>Compliance Officer Name : A Rao<br>"
                                              "Contact No : 022-2200 1199 <br>Email : <br>CIN No : U67120MH2001PLC000001<br>")));
    EXPECT_EQ(lines.count(QStringLiteral("<td>2013250</td>")), 2) << "the first leg's settlement, lender and borrower";
    // The number made from SL1301 must be gone everywhere, not just in the places checked above.
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("2013301")));
}

// Each exchange's memo names its own scheme and clearing, and shows the return leg by the
// exchange's settlement number: the NSE's trades carry it, the BSE's carry the "LR" settlement of
// the master, which holds the exchange's number.
TEST_F(SlbMemo, EachExchangesMemoNamesItsClearingAndItsReturnSettlement) {
    const QString nse = QStringLiteral(" <span style=\"font-size:12px;\"><b>(Participant Of Securities Lending & Borrowing "
                                       "Scheme Of NSE Clearing Limited [AI])</b><br>");
    const QString bse = QStringLiteral(" <span style=\"font-size:12px;\"><b>(Participant Of Securities Lending & Borrowing "
                                       "Scheme Of BSE Ltd, Indian Clearing Corporation Limited [AI])</b><br>");
    const struct {
        const char* exchange;
        const char* settlement;
        const char* returnLeg;  // as the trades hold it
        QString heading, otherHeading;
    } cases[] = {{"SLB", "SL1301", "2013260", nse, bse}, {"BSLB", "LB1301", "LR1301", bse, nse}};
    // LB1301 has no exchange number of its own, while LR1301 holds 2013260. The BSLB memo can
    // print that number only by looking up the return settlement; the SLB trade carries it
    // already.
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO, NSESETTNO) VALUES "
        "('LB1301', DATE '2013-06-03', DATE '2013-06-04', NULL), ('LR1301', DATE '2013-06-28', DATE '2013-06-28', '2013260')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        // Client and trade are stored anew in each pass. Left in place, the first pass's rows
        // would stand beside them, and the UPDATE below, which has no WHERE clause, would move
        // them to the new exchange too.
        sql("DELETE FROM " + t("SLBTRNMAST"));
        sql("DELETE FROM " + t("PARTYMST"));
        client("C1", QStringLiteral("Shah"));
        trade("C1", kDay, c.settlement, "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
        sql("UPDATE " + t("SLBTRNMAST") + " SET EXCHANGE = ?, REVSETTNO = ?",
            {QString::fromLatin1(c.exchange), QString::fromLatin1(c.returnLeg)});
        const notes::SlbMemoData data = notes::loadSlbMemo(db(), owner(), {"C1", kDay, c.exchange, "NN1305", false});
        const QStringList lines = notes::slbMemoLines(data, notes::SlbMemoLayout{});
        EXPECT_TRUE(lines.contains(c.heading));
        EXPECT_FALSE(lines.contains(c.otherHeading));
        EXPECT_EQ(lines.count(QStringLiteral("<td>2013260</td>")), 2) << "the return leg's settlement, lender and borrower";
        // The stored code of the return settlement is for the lookup only and must not be printed.
        EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("LR1301")));
    }
}

// Each exchange's memo prints the member details of its own station (the BSE's 'L' for BSLB, the
// NSE's 'S' for SLB) and the firm's registration with that exchange, in the letterhead and in the
// delivery instructions, and none of the other exchange's.
TEST_F(SlbMemo, EachExchangesMemoPrintsItsOwnStationAndRegistration) {
    struct Member {
        const char *sebi, *sebino, *member, *stax, *cmbp, *dp, *cdsl;
    };
    // This test does not store these values, so they have to agree with the station and
    // registration rows the suite sets up. The two members differ in every field, which lets a
    // mixed-up one be recognised.
    const Member nse{"INF230000001", "INE230000099", "SLB0042", "AAACV1234FST001", "IN565001", "10020030", "1203450000001234"};
    const Member bse{"INB010000002", "INB230000088", "BSL0077", "AAACV1234FST002", "IN566002", "20030040", "1203450000005678"};
    const struct {
        const char* exchange;
        const char* settlement;
        Member own, other;
    } cases[] = {{"SLB", "SL1301", nse, bse}, {"BSLB", "LB1301", bse, nse}};
    sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES ('LB1301', DATE '2013-06-03', DATE '2013-06-04')");
    client("C1", QStringLiteral("Shah"));
    for (const auto& c : cases) {
        // Only the trades are replaced; the client stored before the loop serves both passes.
        sql("DELETE FROM " + t("SLBTRNMAST"));
        trade("C1", kDay, c.settlement, "FUTSTKINFY27JUN2013", "INFY", 100, "15", "2.5", "15", 1001, "09:15:01");
        sql("UPDATE " + t("SLBTRNMAST") + " SET EXCHANGE = ?", {QString::fromLatin1(c.exchange)});
        const notes::SlbMemoData data = notes::loadSlbMemo(db(), owner(), {"C1", kDay, c.exchange, "NN1305", false});
        const Member& m = c.own;
        const QString q = QStringLiteral("<td>%1</td>");
        // The delivery instructions are the same under both letterheads, so these texts are
        // expected whichever company name is set.
        const QStringList delivery{QStringLiteral("S Tax Regn No. : ") + m.stax, q.arg(m.cmbp), q.arg(m.dp), q.arg(m.cdsl)};
        const struct {
            const char* company;
            QStringList letterhead;
        } layouts[] = {
            {"Velmora Broking Ltd",
             {QStringLiteral("SEBI REGN NO. ") + m.sebi, QStringLiteral("TRADING MEMBER CODE NO.:") + m.member,
              QStringLiteral("S.TAX REGN.NO. : ") + m.stax}},
            {"ZAVRO Securities",
             {QStringLiteral("SEBI REGN.NO.:-NSE :-%1, BSE:- %1").arg(m.sebino), QStringLiteral("Sevice Tax Regn. No.:- ") + m.stax,
              QStringLiteral("<BR>TRADING MEMBER CODE NO.:") + m.member}},
        };
        for (const auto& l : layouts) {
            SCOPED_TRACE(std::string(c.exchange) + " " + l.company);
            notes::SlbMemoLayout layout;
            layout.companyName = QString::fromLatin1(l.company);
            const QString memo = notes::slbMemoLines(data, layout).join('\n');
            for (const QString& shown : l.letterhead + delivery) EXPECT_TRUE(memo.contains(shown)) << shown.toStdString();
            const Member& o = c.other;
            // None of the other station's values may appear. A lookup that ignored the exchange
            // would bring in at least one of them.
            for (const QString& other : {QString::fromLatin1(o.sebi), QString::fromLatin1(o.sebino), QString::fromLatin1(o.member),
                                         QString::fromLatin1(o.stax), q.arg(o.cmbp), QString::fromLatin1(o.dp),
                                         QString::fromLatin1(o.cdsl)})
                EXPECT_FALSE(memo.contains(other)) << other.toStdString();
        }
    }
}

// Trades of one security and order time, entered out of their order (the two legs of order 1003
// share a trade number): one client's read and every client's list them alike, run after run.
TEST_F(SlbMemo, TradesOfOneOrderTimeFollowTheirTradeNumbersThenTheirEntry) {
    client("C1", QStringLiteral("Shah & Sons"));
    for (const auto& [order, qty] : {std::pair{1003, 50}, {1001, 20}, {1003, -50}, {1002, 30}})
        trade("C1", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", qty, "15", "0", "15", order, "09:15:00");
    // The legs' identities reversed, the table's own order kept.
    sql("UPDATE " + t("SLBTRNMAST") + " SET ROWID = -ROWID");
    // The empty code reads all clients, which is how a full run loads its trades; it must give the
    // same order as reading one client.
    for (const QString& client : {QStringLiteral("C1"), QString()}) {
        QStringList seen;
        for (const notes::Row& r : notes::loadSlbTrades(db(), owner(), {client, kDay, "SLB", "NN1305", false}))
            seen << r.value("TRADENO").toString() + "/" + r.value("TRN_QTY").toString();
        EXPECT_EQ(seen, (QStringList{"5001/20", "5002/30", "5003/-50", "5003/50"})) << client.toStdString();
    }
}

// Two more rows join the two of the worked example. With the option off three rows come back, with
// it on all four.
TEST_F(SlbMemo, BroughtAndCarriedForwardRowsFollowIncludingBfCf) {
    workedExample();
    trade("C1", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 50, "15", "0", "15", 1003, "BF", "BF");
    trade("C1", kDay, "SL1301", "FUTSTKINFY27JUN2013", "INFY", 50, "15", "0", "15", 1004, "10:00:00", "CF");
    EXPECT_EQ(notes::loadSlbTrades(db(), owner(), {"C1", kDay, "SLB", "NN1305", false}).size(), 3);
    const QList<notes::Row> all = notes::loadSlbTrades(db(), owner(), {"C1", kDay, "SLB", "NN1305", true});
    ASSERT_EQ(all.size(), 4);
    // The row marked CF was stored with the time 10:00:00, yet shows CF. It still stands before
    // the BF row, in keeping with its stored time; sorted by the text shown, BF would come first.
    EXPECT_EQ(all[1].value("TRADE_TIME").toString(), "CF") << "the status stands in the trade time";
    EXPECT_EQ(all[2].value("TRADE_TIME").toString(), "BF");
}

TEST_F(SlbMemo, TheDebitOrCreditAmountTakesTheMemoSegmentsLedgerWhenAsked) {
    workedExample();
    const QString row = "towards Securities Lending & Borrowing for Rs. </td><td align=right width=50%>";
    QString folder;
    notes::MemoTally tally;
    // Either option alone switches the amount from the memo's own net to the ledger balance of 10.
    // In the worked example the fees of 1500 cancel out, so the net of -8.16 consists of charges
    // only.
    const struct {
        bool financialBalance, includeBfCf;
        const char* amount;
    } cases[] = {{false, false, "-8.16"}, {true, false, "10"}, {false, true, "10"}};
    for (const auto& c : cases) {
        notes::MemoOptions o = options();
        o.financialBalance = c.financialBalance;
        o.includeBfCf = c.includeBfCf;
        // The three passes write to the same path, so each memo is read right after it is written.
        const QString memo = files::readAnsiText(notes::WriteSlbMemo("C1", folder, kDay, o, tally));
        EXPECT_TRUE(memo.contains(row + c.amount + "</td>")) << c.amount;
    }
}

// A memo's figures from one trade and the day's bill sums, without a database.
notes::SlbMemoData oneTrade(const char* side, const char* total, const char* brok, const notes::Row& billSums) {
    notes::SlbMemoData d;
    d.date = kDay;
    d.trades << notes::Row{{"SECNAME", "INFY27JUN2013"}, {"BUYSALE", side}, {"TOTAL", total}, {"TRN_BROK", brok}};
    d.billSums = billSums;
    return d;
}

TEST_F(SlbMemo, TheChequeIsWhatTheClientOwesWithEveryChargeOfTheBill) {
    const notes::Row charges{{"TAX1", "0.60"}, {"STAX", "1.08"}, {"TOTMINBROK", "4"}, {"TAX3", "0.10"}, {"NSETX", "0.02"}};
    const struct {
        const char* name;
        const char* side;
        const char* total;
        const char* cheque;
        const char* net;
    } cases[] = {
        // Fee 1200, brokerage 6, TAX1, GST as service tax, the minimum-brokerage top-up, TAX3 and
        // transaction charges: the ledger's debit.
        {"a borrower", "BUY", "-1200", "1211.80", "-1211.8"},
        {"a lender, who is credited", "SELL", "1200", "0.00", "1188.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const notes::SlbMemoData data = oneTrade(c.side, c.total, "6", charges);
        const notes::SlbMemoFigures f = notes::slbMemoFigures(data, notes::SlbMemoLayout());
        // The two helpers print differently: the cheque keeps two decimals (1211.80), while the
        // net amount drops the trailing zero (-1211.8).
        EXPECT_EQ(notes::fixedTwo(f.cheque), c.cheque);
        EXPECT_EQ(notes::plainNumber(f.finalAmount), c.net);
        const QStringList lines = notes::slbMemoLines(data, notes::SlbMemoLayout());
        // The same two figures must reach the printed lines, which ties the calculation to the
        // layout.
        EXPECT_TRUE(lines.contains(QStringLiteral("<tr><td width=50% COLSPAN=2>You are requested to issue a cheque for Rs.</td>"
                                                  "<td align=right width=50%>%1</td>")
                                       .arg(c.cheque)));
        EXPECT_TRUE(lines.contains(QStringLiteral("<tr><td width=50% COLSPAN=2>Your a/c will be (-) debited /(+) credited "
                                                  "towards Securities Lending & Borrowing for Rs. </td><td align=right "
                                                  "width=50%>%1</td>")
                                       .arg(c.net)));
    }
}

TEST_F(SlbMemo, NoRegulatorsLogoAddressGivesNoPicture) {
    for (const QVariant& address : {QVariant(), QVariant(QStringLiteral("https://logo.test/ai.png"))}) {
        notes::SlbMemoData data = oneTrade("BUY", "-1200", "6", {});
        data.parameters = notes::Row{{"REGULATOR_LOGO_URL", address}};
        const QString memo = notes::slbMemoLines(data, notes::SlbMemoLayout()).join('\n');
        // The picture must appear exactly when an address is set, so one comparison serves both
        // cases.
        EXPECT_EQ(memo.contains("<img   align=right src="), !address.isNull());
        EXPECT_FALSE(memo.contains("src= ")) << "an image without an address shows as a broken picture";
    }
}

// The branch is optional for the memo: without its row the labels and commas are still printed,
// with nothing between them, and the memo is written all the same.
TEST_F(SlbMemo, AMissingBranchRowPrintsBlanks) {
    workedExample();
    sql("DELETE FROM " + t("BRANCHMST"));
    QString folder;
    notes::MemoTally tally;
    const QString memo = files::readAnsiText(notes::WriteSlbMemo("C1", folder, kDay, options(), tally));
    EXPECT_TRUE(memo.contains("Dealing Office Address : -  , , , <br>Ph No:  &nbsp; Fax: </center></tr> </TABLE>"));
}

}  // namespace
