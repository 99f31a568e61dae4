/*
 * Builds the confirmation memo as a list of HTML lines from rows that were loaded beforehand;
 * nothing is read from the database here. slbMemoFigures first sums the trades and the bill's
 * charges, then Memo appends the page section by section to one writer and hands back its lines.
 * The sections share those figures, so the charges, the cheque and the final balance come from a
 * single calculation. Their order is fixed, because a table opened in one section may be closed in
 * a later one. At least one trade is required: the title and the delivery box take their
 * settlement numbers from the first.
 */
#include "notes/html/slb_memo_layout.h"

#include "notes/html/html_numbers.h"
#include "notes/html/html_writer.h"

namespace notes {

namespace {

using db::Decimal;

// Used inside a single line() call, so one entry handed to the writer can hold several physical
// lines of markup.
const QString kCrLf = QStringLiteral("\r\n");

// An invalid date becomes empty text. The QVariant form relies on this too: a value that does not
// convert to a date prints nothing, just as NULL does.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }
QString dateText(const QVariant& v) { return v.isNull() ? QString() : dateText(v.toDate()); }

// Value of a column, escaped; nothing when NULL.
QString v(const Row& r, const char* col) { return esc(r.value(QLatin1String(col))); }
// The "(b)" rule: a NULL prints as one blank.
QString b(const Row& r, QAnyStringView col) { return escOrBlank(r.value(col)); }
// Tests the text and not the column's presence, so a missing column, a NULL and an empty string
// all count as not there.
bool has(const Row& r, const char* col) { return !v(r, col).isEmpty(); }
Decimal num(const Row& r, const char* col) { return numberOf(r.value(QLatin1String(col))); }

// The second and third names bring their own comma, so an absent one leaves no stray separator
// behind. The names are already escaped; a caller must not escape the result again.
QString signatories(const Row& company) {
    QString s = v(company, "AUTHSIGN1");
    if (has(company, "AUTHSIGN2")) s += QStringLiteral(", ") + v(company, "AUTHSIGN2");
    if (has(company, "AUTHSIGN3")) s += QStringLiteral(", ") + v(company, "AUTHSIGN3");
    return s;
}

// An empty narration counts as none, so the row in the charges table never goes without a caption.
// The text is returned unescaped, unlike that of the helpers above; charges() escapes it when it
// prints the row.
QString tax2Caption(const SlbMemoData& d) {
    return d.tax2Caption.isNull() || d.tax2Caption.toString().isEmpty() ? QStringLiteral("*Tax2*") : d.tax2Caption.toString();
}

// Writes one memo and is meant for one use: the lines pile up in w_, so a second call of lines()
// would append the whole page again after the first.
class Memo {
public:
    // The figures are worked out here, before any line is written, because the trade table already
    // needs the brokerage total of the whole memo when it closes its last security.
    Memo(const SlbMemoData& d, const SlbMemoLayout& l) : d_(d), l_(l), f_(slbMemoFigures(d, l)) {}

    // The order is part of the markup. letterhead() leaves the page's outer table and its middle
    // cell open, and titleBlock() closes both; swapping or dropping one of the two would nest
    // everything after it wrongly.
    QStringList lines() {
        letterhead();
        titleBlock();
        tradeTable();
        charges();
        terms();
        deliveryBox();
        w_.line(QStringLiteral("</table>")).line(QStringLiteral("</BODY>")).line(QStringLiteral("</HTML>"));
        return w_.lines();
    }

private:
    void line(const QString& s) { w_.line(s); }

    // Writes the client's address cell, then opens the middle cell and fills it with the firm's
    // details. The outer table, its row and that middle cell are still open on return.
    void letterhead() {
        const Row& p = d_.party;
        // The short name wins over the party code. The one result is printed under two captions,
        // Unique Client Code and Trading Code, so those two cannot differ.
        const QString tradingCode = has(p, "SHORTNM") ? v(p, "SHORTNM") : v(p, "PAR_CODE");
        // A state prints in brackets, as in "(MH)"; without one a single blank takes its place, so
        // that no empty brackets appear.
        const QString state = has(p, "STATE") ? QStringLiteral("(") + v(p, "STATE") + QStringLiteral(")") : QStringLiteral(" ");
        line(QStringLiteral("<HTML>"));
        line(QStringLiteral("<HEAD> <TITLE> Future And Options Segment </TITLE></HEAD>"));
        line(QStringLiteral("<BODY BORDER =0 bgcolor=\"#FFE4E1\">"));
        line(QStringLiteral("<TABLE BORDER =0 WIDTH = 100%>"));
        line(QStringLiteral("<TR STYLE=\"COLOR:BLACK\">"));
        // The two variants differ in more than the picture: with the logo the address sits in a
        // nested table and shows the pincode and the GST number, without it the phone gets a
        // caption instead. Both must end by closing the address cell and nothing further, since
        // the middle cell follows in the same row.
        if (l_.showLogo) {
            const QString pin =
                has(p, "PINCODE") ? QStringLiteral("(") + v(p, "PINCODE") + QStringLiteral(")") : QStringLiteral(" ");
            // Without a logo the cell stays empty rather than point at nothing.
            const QString logo = l_.logoSource.isEmpty()
                                     ? QString()
                                     : QStringLiteral("<img width=\"75\" height=\"75\"  align=\"left\" src=\"") +
                                           esc(l_.logoSource) + QStringLiteral("\">");
            line(QStringLiteral("<TD WIDTH=\"30%\" ALIGN=LEFT HEIGHT=\"175\"><TABLE><TR><TD valign=\"top\">") + logo +
                 QStringLiteral("</TD></TR>"));
            line(QStringLiteral("<TR><TD WIDTH=\"30%\" ALIGN=LEFT valign=\"bottom\" HEIGHT=175> &nbsp;<p> <span "
                                "style=\"font-size: 8pt\">&nbsp;To<br>"));
            line(QStringLiteral(" &nbsp;&nbsp; ") + v(p, "PAR_NAME") + QStringLiteral(" <br> &nbsp;&nbsp; ") + v(p, "PAR_ADD1") +
                 QStringLiteral(" <br> &nbsp;&nbsp; ") + v(p, "PAR_ADD2") + QStringLiteral("<br> &nbsp;&nbsp; ") +
                 v(p, "PAR_ADD3") + QStringLiteral(",") + v(p, "PAR_ADD4") + QStringLiteral("<br> &nbsp;&nbsp; ") +
                 b(p, "CITY") + QStringLiteral("  ") + state + QStringLiteral(" Pincode-  ") + pin + QStringLiteral("<br>"));
            // The GST number is the one value here read from the bill row; the rest of the address
            // comes from the client's row. A day without a bill therefore prints its caption with
            // nothing after it.
            line(QStringLiteral("&nbsp;&nbsp;&nbsp;") + v(p, "PHNOS") + QStringLiteral("<br> &nbsp;&nbsp; Pan/Gir No.:&nbsp;") +
                 v(p, "ITAXNO") + QStringLiteral("<br> &nbsp;&nbsp; Unique Client Code:&nbsp;") + tradingCode +
                 QStringLiteral("<br> &nbsp;&nbsp; Trading Code No. of the Constituent :&nbsp;") + tradingCode +
                 QStringLiteral("<br> &nbsp;&nbsp; GST Reg. No :&nbsp;") + v(d_.bill, "GSTREG_NO") + QStringLiteral("<br>"));
            line(QStringLiteral("&nbsp;&nbsp;&nbsp;</span></td></TR></TABLE></td>"));
        } else {
            const QString phone = has(p, "PHNOS") ? QStringLiteral("Phone :-") + v(p, "PHNOS") : QString();
            line(QStringLiteral("<TD WIDTH=30% ALIGN=LEFT valign=BOTTOM HEIGHT=175> &nbsp;"));
            line(QStringLiteral("<p> <span style=\"font-size: 8pt\">&nbsp;To<br>"));
            line(QStringLiteral(" &nbsp;&nbsp; ") + v(p, "PAR_NAME") + QStringLiteral(" <br> &nbsp;&nbsp; ") + v(p, "PAR_ADD1") +
                 QStringLiteral(",") + v(p, "PAR_ADD2") + QStringLiteral("<br> &nbsp;&nbsp; ") + v(p, "PAR_ADD3") +
                 QStringLiteral(",") + v(p, "PAR_ADD4") + QStringLiteral("<br> &nbsp;&nbsp;") + b(p, "CITY") +
                 QStringLiteral("  ") + state + QStringLiteral(" <br>"));
            line(QStringLiteral("&nbsp;&nbsp;&nbsp;") + phone + QStringLiteral("<br> &nbsp;&nbsp; PAN No.:&nbsp;") +
                 v(p, "ITAXNO") + QStringLiteral("<br> &nbsp;&nbsp; Unique Client Code:&nbsp;") + tradingCode +
                 QStringLiteral("<br> &nbsp;&nbsp; Trading Code No. of the Constituent :&nbsp;") + tradingCode +
                 QStringLiteral("<br>"));
            line(QStringLiteral("&nbsp;&nbsp;&nbsp;</span></td>"));
        }
        // This cell stays open across firmBlock() and is closed in titleBlock(), after the memo's
        // title.
        line(QStringLiteral("<td width=1% align=center valign=center> </td> <td width=50% align=center valign=bottom> <table "
                            "valign=top border=0 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                            "style=\"COLOR:BLACK;font-size:10px;border-collapse:collapse;\" >"));
        line(QStringLiteral(" </TABLE>"));
        firmBlock();
    }

    // Prints the firm's heading in one of two wordings, followed in both by the dealing office,
    // the corporate office and, for one firm, the signatories. Most values go through b(), which
    // keeps a blank where a column is NULL, so the captions do not run together.
    void firmBlock() {
        const Row& c = d_.company;
        const Row& s = d_.station;
        const Row& m = d_.parameters;
        const Row& br = d_.branch;
        // The choice goes by the layout's company name and not by the COMPANY column printed
        // below. The comparison is case-sensitive and looks at the start only, so any suffix after
        // the prefix is accepted.
        const bool zavro = l_.companyName.startsWith(QLatin1String("ZAVRO"));
        line(QStringLiteral("<BR><table border=0 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                            "style=\"font-size:11px;COLOR:BLACK;border-collapse:collapse;\" height=14>"));
        line(QStringLiteral("<TR> <td height=14> <p align=\"center\">&nbsp;&nbsp;<span style=\"font-size:20px;font-weight:bold;\">") +
             b(c, "COMPANY") + QStringLiteral("</span><br>"));
        const QString office = QStringLiteral(" Regd. Off.:") + b(c, "CONTADD1") + QStringLiteral(",") + b(c, "CONTADD2") +
                               QStringLiteral(",") + b(c, "CONTADD3") + QStringLiteral(" <br> Phones:") + b(c, "PHNOS") +
                               QStringLiteral("&nbsp; Fax:") + b(c, "FAXNO") + QStringLiteral("<br>");
        // Starts a new row and also ends the table opened at the top of this method. It must
        // therefore come last in both wordings, directly after rowEnd, which closes the cell and
        // row holding the firm's own details.
        const QString dealing = QStringLiteral("<TR> <TD><center>Dealing Office Address : - ") + b(br, "ADD1") +
                                QStringLiteral(",") + b(br, "ADD2") + QStringLiteral(",") + b(br, "ADD3") + QStringLiteral(",") +
                                b(br, "ADD4") + QStringLiteral("<br>Ph No: ") + b(br, "PHNOS") + QStringLiteral("&nbsp; Fax:") +
                                b(br, "FAX") + QStringLiteral("</center></tr> </TABLE>");
        const QString rowEnd = QStringLiteral("<br></span>&nbsp;</td>") + kCrLf + QStringLiteral("</TR>") + kCrLf;
        if (!zavro) {
            // The scheme heading and, further down, the column holding the registration number
            // both depend on the memo's exchange. The other wording uses neither and reads the
            // number from the station row.
            line(QStringLiteral(" <span style=\"font-size:12px;\"><b>") + slbMemoExchange(d_.exchange).schemeHeading +
                 QStringLiteral("</b><br>"));
            line(office);
            line(QStringLiteral("  E-mail:") + b(c, "EMAIL") + QStringLiteral("<br> Grievance Mail Id: ") + b(m, "GRIV_EMAIL") +
                 QStringLiteral("<br><br> SEBI REGN NO. ") + b(c, slbMemoExchange(d_.exchange).sebiColumn));
            line(QStringLiteral(" TRADING MEMBER CODE NO.:") + b(s, "MEMBERID") + QStringLiteral("<br>PAN : ") + b(c, "PANNO") +
                 QStringLiteral("&nbsp;&nbsp;S.TAX REGN.NO. : ") + b(s, "STAXREGNO") + QStringLiteral(" ") + rowEnd + dealing);
        } else {
            // One registration number stands under all four segment captions that follow.
            const QString sebi = b(s, "SEBINO");
            line(office);
            line(QStringLiteral(" E-mail:") + b(c, "EMAIL") + QStringLiteral("<br> Grievance Mail Id: ") + b(m, "GRIV_EMAIL") +
                 QStringLiteral("<br><br>SEBI REGN.NO.:-NSE :-") + sebi + QStringLiteral(", BSE:- ") + sebi +
                 QStringLiteral(" , NSE FO:- ") + sebi + QStringLiteral(", BSE FO:- ") + sebi + QStringLiteral("<BR> "));
            line(QStringLiteral(" PAN No. : ") + b(c, "PANNO") + QStringLiteral(", Mapin No. ") + v(m, "MAPIN_NO") +
                 QStringLiteral(", CMBPID:- ") + v(m, "CM_BP_ID") + QStringLiteral(" Sevice Tax Regn. No.:- ") +
                 b(s, "STAXREGNO") + QStringLiteral("<BR>"));
            line(QStringLiteral(" CIN No: ") + b(m, "CIN_NO") + QStringLiteral("<BR>GST NO.:") + b(m, "GSTIN") +
                 QStringLiteral("<BR>GST Services Code:") + b(m, "GSTACCODE"));
            line(QStringLiteral(" <BR>TRADING MEMBER CODE NO.:") + b(s, "MEMBERID") + rowEnd + dealing);
        }
        // Without a corporate office the caption goes as well, but the span around it is still
        // written, so the number of lines does not depend on this column.
        const QString corporate =
            has(m, "CORPORATE_OFFICE") ? QStringLiteral("Corporate Office Address : - ") + v(m, "CORPORATE_OFFICE") : QString();
        line(QStringLiteral(" <span style=\"font-size:12px;\">") + corporate + QStringLiteral("</SPAN>"));
        // Again a case-sensitive prefix of the layout's company name, tested apart from the
        // wording chosen above.
        if (l_.companyName.startsWith(QLatin1String("FENRA")))
            line(QStringLiteral(" <span style=\"font-size:12px;\">Directors/Partner/Proprietor/Authorised Signatories : - ") +
                 signatories(c) + QStringLiteral("</SPAN>"));
    }

    // Continues inside the cell that letterhead() left open: the memo's title goes in there, then
    // the right-hand cell with the memo number and the compliance contact, and last the salutation
    // in a table of its own.
    void titleBlock() {
        const Row& m = d_.parameters;
        // Needs a non-empty trade list. The first trade in sort order stands for the whole memo:
        // its SLBSETTNO is printed as the memo number.
        const Row& first = d_.trades.first();
        line(QStringLiteral("<table valign=top border=1 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                            "style=\"COLORLACK;font-size:11px;border-collapse:collapse;\" width=46%> <tr><td  valign=BOTTOM "
                            "align=LEFT ><center>"));
        line(QStringLiteral("Securities Lending & Borrowing Confirmation Memo"));
        line(QStringLiteral("</center></td> </tr> </table>"));
        line(QStringLiteral(" <BR> <table valign=bottom border=1 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                            "style=\"COLOR:BLACK;font-size:10px;border-collapse:collapse;\" width=50%>"));
        // Ends the small empty table and then the middle cell opened at the end of letterhead();
        // the two cells after it belong to the same outer row.
        line(QStringLiteral(" </TABLE>") + kCrLf + QStringLiteral("</TD>"));
        line(QStringLiteral(" <td  valign=top align=LEFT > <br> </td>"));
        line(QStringLiteral("<td width=25%  align=right height=179 valign=top>"));
        line(QStringLiteral(" <table valign=bottom border=0 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                            "style=\"COLOR:BLACK;font-size:11px;border-collapse:collapse;\" width=100%>"));
        line(regulatorLogoLine(m.value(QStringLiteral("REGULATOR_LOGO_URL"))));
        line(QStringLiteral("</td> </tr> </table>"));
        line(QStringLiteral("<br>"));
        line(QStringLiteral(" <table valign=bottom border=1 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                            "style=\"COLOR:BLACK;font-size:11px;border-collapse:collapse;\" width=100%>"));
        line(QStringLiteral("<tr><td  valign=BOTTOM align=LEFT >Confirmation Memo No::- "));
        line(QStringLiteral("&nbsp;") + b(first, "SLBSETTNO") + QStringLiteral("&nbsp;&nbsp;<br> Trade Date:&nbsp;") +
             dateText(d_.date) + QStringLiteral("<br>SLB session  No :&nbsp;<br>Return session no.:&nbsp;<br>") +
             QStringLiteral("Compliance Officer Name : ") + v(m, "COMP_OFF_NAME") + QStringLiteral("<br>") +
             QStringLiteral("Contact No : ") + v(m, "COMP_OFF_CONT_NO") + QStringLiteral(" <br>") + QStringLiteral("Email : ") +
             v(m, "COMP_OFF_EMAIL") + QStringLiteral("<br>") + QStringLiteral("CIN No : ") + v(m, "CIN_NO") +
             QStringLiteral("<br>"));
        // Closes the contact table, the right-hand cell, the outer row and finally the outer table
        // that letterhead() opened. What follows stands on its own.
        line(QStringLiteral("</td> </tr> </table> </td> </tr> </table>"));
        // The salutation.
        line(QStringLiteral("<table border=0 style=\"border-collapse: collapse\" width=100%>"));
        line(QStringLiteral("<tr>"));
        line(QStringLiteral("    <td width=861 style=\"border-top-color: #C0C0C0; border-top-width: 1px\">"));
        line(QStringLiteral("    <font size=2>Dear Sir/Madam,</font></td><TD> &nbsp; </td>"));
        line(QStringLiteral("</tr>"));
        line(QStringLiteral("<tr>"));
        line(QStringLiteral("    <td width=861 style=\"border-bottom-color: #808080; border-bottom-width: 1px\">&nbsp;&nbsp;"));
        line(QStringLiteral("    <font size=2>I/We have this day done by your order and on your account the following "
                            "transactions in the SLB session </font></td>"));
        line(QStringLiteral("    <td style=\"border-left-style: solid; border-left-width: 1px; border-right-style: solid; "
                            "border-right-width: 1px; border-bottom-style: solid; border-bottom-width: 1px\">"));
        line(QStringLiteral("    <p align=\"center\"><font size=1></font></td>"));
        line(QStringLiteral("</tr>"));
        line(QStringLiteral("</table>"));
    }

    // Running sums of the security being printed, with the signs of the rows kept. The values are
    // TOTAL less brokerage, so brokerage lowers both sides: a BUY row with TOTAL -500 and TRN_BROK
    // 20 adds -520 to buyValue.
    struct Security {
        Decimal buyQty = 0, buyValue = 0, sellQty = 0, sellValue = 0;
    };

    // The two rows that close a security; the last one also carries the memo's brokerage total.
    void scripSummary(const Security& s, bool last) {
        // The cells with a rowspan of 2 are written in the first row only and reach down into the
        // second. That is why the second row starts directly with the sell quantity and fills just
        // columns 2 to 9.
        const QString rowOpen = QStringLiteral("<tr style=\"font-size:11px;COLOR:BLACK;\">");
        const QString empty = QStringLiteral("     <td rowspan = \"2\" align=\"left\" > </td>");
        const QString emptyWide = QStringLiteral("     <td rowspan = \"2\"  align=\"left\" > </td>");
        line(rowOpen);
        line(QStringLiteral("     <td ROWSPAN = \"2\" align=\"left\" >Scrip Summary</td>"));
        // The sign is turned for display: a buyValue of -520 prints as 520. The sell value below
        // is turned in the same way.
        line(QStringLiteral("     <td COLSPAN = \"2\" align=\"left\" >Buy Qty.  ") + plainNumber(s.buyQty) +
             QStringLiteral("</tD><td COLSPAN = \"2\" align=\"left\" >  Buy Value  ") + plainNumber(-s.buyValue) +
             QStringLiteral("</td>"));
        // Absolute values make the sum independent of how a sale's quantity is signed: 100 bought
        // and -40 sold give 60.
        line(QStringLiteral("     <td align=\"left\" >Net Qty. </tD><td COLSPAN = \"3\" align=\"left\" >") +
             plainNumber(abs(s.buyQty) - abs(s.sellQty)) + QStringLiteral(" </td>"));
        // This total covers all trades of the memo and not just this security, which is why it
        // comes from the figures and is shown once, at the end of the table.
        if (last) {
            line(QStringLiteral("     <td rowspan = \"2\" align=\"right\" >") + fixedTwo(f_.brokerageTotal) + QStringLiteral(" </td>"));
            line(emptyWide);
            line(empty);
        } else {
            line(empty);
            line(emptyWide);
        }
        line(empty);
        line(empty);
        line(QStringLiteral("</tr>"));
        line(rowOpen);
        line(QStringLiteral("     <td COLSPAN = \"2\" align=\"left\" >Sell Qty.  ") + plainNumber(s.sellQty) +
             QStringLiteral("</tD><td COLSPAN = \"2\" align=\"left\" >  Sell Value  ") + plainNumber(-s.sellValue) +
             QStringLiteral("</td>"));
        // The opposite order to the net quantity: sales less purchases, so the result is positive
        // when more came in than went out. With a sellValue of 290 and a buyValue of -520 it is
        // 290 - 520 = -230.
        line(QStringLiteral("     <td  align=\"left\" >Net Value. </TD><td COLSPAN = \"3\" align=\"left\" >") +
             plainNumber(abs(s.sellValue) - abs(s.buyValue)) + QStringLiteral("</td>"));
        line(QStringLiteral("</tr>"));
    }

    // Prints the trades in the order given and closes each run of equal security names with its
    // summary. This depends on the list being sorted by name; a security whose trades were
    // scattered would get a summary for each stretch, with partial sums.
    void tradeTable() {
        line(QStringLiteral("<table valign=top border=1 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                            "style=\"font-size:11px;border-collapse:collapse;\" width=100%>"));
        line(QStringLiteral("<tr style=\"color:white;font-weight:bold;\" bgcolor=\"BLACK\">"));
        line(QStringLiteral("<td colspan=8 bgcolor=\"WHITE\" >&nbsp;</td>"));
        line(QStringLiteral("<td width=10% align=\"center\" colspan=3 bgcolor=\"YELLOW\" style=\"color:#000;\">Securities "
                            "Borrowed for you</td>"));
        line(QStringLiteral("<td width=10% align=\"center\" colspan=3 bgcolor=\"gray\" >Securities Lent  for you</td>"));
        line(QStringLiteral("</tr>"));
        line(QStringLiteral("<tr style=\"color:white;font-weight:bold;\" bgcolor=\"BLACK\">"));
        // The captions stand in the order in which the loop below writes its cells, and the
        // coloured row above spans the same 14 columns as 8 + 3 + 3. A column added, moved or
        // removed has to change in all three places.
        static const struct {
            int width;
            const char* caption;
        } heads[] = {{7, "Order No."},       {7, "Order Time"},         {6, "Trade No."},
                     {6, "Trade Time"},      {20, "Security Name"},     {5, "B/S"},
                     {5, "Quantity"},        {7, "SBP/SLP"},            {10, "Borrowing Fees"},
                     {6, "Borrowing Net Rate"}, {5, "Borrowing Processing Charges"}, {10, "Lending Fees"},
                     {4, "Lending Net Rate"}, {5, "Lending Processing Charges"}};
        for (const auto& h : heads)
            line(QStringLiteral("<td width=") + QString::number(h.width) + QStringLiteral("% align=\"center\">") +
                 QLatin1String(h.caption) + QStringLiteral("</td>"));
        line(QStringLiteral("</tr>"));

        const QString left = QStringLiteral("      <td align=\"left\" >");
        const QString right = QStringLiteral("      <td align=\"right\" >");
        const QString end = QStringLiteral("</td>");
        // 0.01 % from 01-06-2013 on, 0.017 % before.
        const Decimal processingRate = d_.date >= QDate(2013, 6, 1) ? Decimal("0.01") : Decimal("0.017");
        Security sec;
        QString previous;
        for (const Row& r : d_.trades) {
            // Trimmed for the comparison, so that padding alone does not split one security into
            // two groups. The cell itself prints the column as stored.
            const QString name = r.value(QStringLiteral("SECNAME")).toString().trimmed();
            // The previous name is empty before the first row, so no summary comes ahead of the
            // first trade. The summary must be written before this row's amounts are added, and
            // the sums then start again from zero.
            if (!previous.isEmpty() && name != previous) {
                scripSummary(sec, false);
                sec = Security();
            }
            // Only the exact text BUY is a borrowing; any other value, NULL included, is counted
            // and printed as lending. slbMemoFigures makes the same test, so the table and the
            // totals agree on the side of each trade.
            const bool buy = r.value(QStringLiteral("BUYSALE")).toString() == QLatin1String("BUY");
            const Decimal qty = num(r, "TRN_QTY"), total = num(r, "TOTAL"), brok = num(r, "TRN_BROK");
            const Decimal netRate = num(r, "NETPRICE");
            if (buy) {
                sec.buyQty += qty;
                sec.buyValue += total - brok;
            } else {
                sec.sellQty += qty;
                sec.sellValue += total - brok;
            }
            // A Decimal rather than a plain 0, so that both arms of the conditionals below have
            // the same type. Each row fills either the three borrowing columns or the three
            // lending ones and prints zero in the others.
            const Decimal zero = 0;
            line(QStringLiteral("<tr style=\"font-size:11px;COLOR:BLACK;\">"));
            line(left + b(r, "ORDERNO") + end);
            line(left + b(r, "ORDER_TIME") + end);
            line(left + b(r, "TRADENO") + end);
            line(right + b(r, "TRADE_TIME") + end);
            line(QStringLiteral("      <td align=\"left\" >&nbsp;") + b(r, "SECNAME") + end);
            line(right + b(r, "BUYSALE") + end);
            line(right + plainNumber(qty) + end);
            line(right + plainNumber(num(r, "CLOSPRICE")) + end);
            line(right + pointTwo(buy ? total : zero) + end);
            line(right + pointTwo(buy ? netRate : zero) + end);
            line(right + pointTwo(buy ? brok : zero) + end);
            line(right + pointTwo(buy ? zero : total) + end);
            line(right + pointTwo(buy ? zero : netRate) + end);
            line(right + pointTwo(buy ? zero : brok) + end);
            // The first extra cell is the service tax on this row's brokerage. The rate is a
            // fraction and not a percentage: brokerage 20 at 0.18 gives 3.6.
            if (l_.taxBreakup) {
                line(right + plainNumber(Round(brok * d_.serviceTaxRate, 2)) + end);
                line(right + percentageCharge(r, processingRate) + end);
            }
            line(QStringLiteral("</tr>"));
            previous = name;
        }
        // The loop closes a security only when it meets the next name, so the last one is still
        // open here. This call also places the brokerage total.
        scripSummary(sec, true);
        line(QStringLiteral("</TABLE>"));
    }

    // r per cent of quantity times price on a lending row; r is the dated rate only for SLB
    // securities, whose stored name begins "SLB" or (as SLB contracts are stored) "FUT";
    // 0.017 otherwise.
    static QString percentageCharge(const Row& r, const Decimal& processingRate) {
        // Only a negative quantity goes on to the calculation; zero or more gives "0", while a
        // lending row without a trade price gives an empty cell. For -100 at 250 with a rate of
        // 0.01 the charge is 100 * 250 * 0.01 / 100 = 2.5; at 0.017 it would be 4.25.
        const Decimal qty = num(r, "TRN_QTY");
        if (qty >= 0) return QStringLiteral("0");
        if (r.value(QStringLiteral("TRADEPRICE")).isNull()) return {};
        // SECURITYNAME and not SECNAME, because the latter starts at the symbol and has already
        // lost the prefix tested here.
        const QString prefix = r.value(QStringLiteral("SECURITYNAME")).toString().left(3);
        const Decimal rate = (prefix == QLatin1String("SLB") || prefix == QLatin1String("FUT")) ? processingRate : Decimal("0.017");
        return plainNumber(Round(abs(qty * num(r, "TRADEPRICE") * rate / 100), 2));
    }

    // Leaves the last table open: the caller adds its rows and must write the closing tag itself.
    // The flag only adds the row that heads the amount column.
    void tableOpening(bool header) {
        line(QStringLiteral("<table border=0 cellspacing=0 cellpadding=0 width=100%><tr><td width=66%>&nbsp;</td></tr></table>"));
        line(QStringLiteral("<table border=0 cellspacing=0 cellpadding=0 width=100%><tr style=\"font-size:10px;COLOR:BLACK;\" "
                            "bgcolor=\"#CCCCFF\"></tr></table>"));
        line(QStringLiteral("<table width=100% align=center border=1 cellspacing=0 cellpadding=0 bordercolor=maroon "
                            "style=\"font-size:11px;COLOR:BLACK;border-collapse:collapse;\" bgcolor=\"#CCCCFF\">"));
        if (header)
            line(QStringLiteral("<tr><td width=50% COLSPAN=2></td><td align=right width=50%><b>Amount (Rs.)</b></td></tr>"));
    }
    // Both texts go into the markup as they are. A caption that comes from data must be escaped by
    // the caller, as charges() does.
    void amountRow(const QString& caption, const QString& amount) {
        line(QStringLiteral("<tr><td width=50% COLSPAN=2>") + caption + QStringLiteral("</td><td align=right width=50%>") + amount +
             QStringLiteral("</td>"));
    }

    // Writes three tables: the fees with the processing charge, the settlement requests, and the
    // remaining charges with the final balance. It only formats; the amounts come from the
    // figures, except for the bill's date.
    void charges() {
        tableOpening(true);
        amountRow(QStringLiteral("Total Borrowing at SBP"), fixedTwo(f_.borrowValueAtSbp));
        amountRow(QStringLiteral("Total Borrowing Fee"), fixedTwo(f_.borrowFeeTotal));
        amountRow(QStringLiteral("Total Lending at SLP"), fixedTwo(f_.lendValueAtSlp));
        amountRow(QStringLiteral("Total Lending Fee"), fixedTwo(f_.lendFeeTotal));
        // Relies on slbMemoFigures appending the processing charge first. It is shown with the
        // fees, which is why the loop in the third table starts at 1.
        const MemoCharge& processing = f_.charges.first();
        amountRow(esc(processing.caption), fixedTwo(processing.amount));
        line(QStringLiteral("</Table>"));

        tableOpening(false);
        // What the client owes for the day, charges included, as a positive amount: the caption
        // says which way it goes.
        amountRow(QStringLiteral("You are requested to issue a cheque for Rs."), fixedTwo(f_.cheque));
        // Securities are asked for only when something was lent, judged by a lending fee total
        // other than zero. Otherwise the row stays with an empty amount.
        amountRow(QStringLiteral("You are requested to credit our pool a/c with securities by (date)"),
                  f_.lendFeeTotal != 0 ? dateText(d_.bill.value(QStringLiteral("BILLDATE"))) : QString());
        line(QStringLiteral("</Table>"));

        tableOpening(true);
        for (qsizetype i = 1; i < f_.charges.size(); ++i) amountRow(esc(f_.charges[i].caption), fixedTwo(f_.charges[i].amount));
        // Includes the processing charge printed two tables earlier, so it is higher than the sum
        // of the rows directly above it whenever that charge is positive.
        amountRow(QStringLiteral("*Total Tax*"), fixedTwo(f_.totalTax));
        // Printed with its sign, which the caption explains; the cheque above is the same amount
        // without the sign, and only when it is negative.
        amountRow(QStringLiteral("Your a/c will be (-) debited /(+) credited towards Securities Lending & Borrowing for Rs. "),
                  plainNumber(f_.finalAmount));
        line(QStringLiteral("</Table>"));
    }

    // Fixed wording with no value from the data, so this part is the same on every memo.
    void terms() {
        line(QStringLiteral("<br><table width=100% border=0 cellspacing=0 cellpadding=0>"));
        line(QStringLiteral("<tr style=\"font-size:10px;COLOR:BLACK;\"><td colspan=2><b></b></td></tr>"));
        line(QStringLiteral("<tr style=\"font-size:10px;COLOR:BLACK;\"><td colspan=2><b>Other levies (if any):</b></td></tr>"));
        line(QStringLiteral("<tr style=\"font-size:11px;COLOR:BLACK;\"><td width=145% colspan=2><b>In matters where the AI is a "
                            "party to the dispute, the Civil Courts at Mumbai shall have exclusive jurisdiction.</b> <br>") +
             QStringLiteral("<br>This memo constitutes and shall be deemed to constitute an agreement between you and me/us, and "
                            "in the event of any claim (whether admitted or not ), difference or dispute in respect of any "
                            "transactions, of a date prior or ") +
             QStringLiteral("subsequent to the date of this confirmation memo (including any question whether such "
                            "transactions have been entered into or not ) shall be referred to arbitration as provided in Part "
                            "B of the Master Agreement between the Participant and Client.<br>"));
    }

    // Writes one table whose left and right cells run down its full height, with the settlement
    // instructions between them. Like the title it needs at least one trade.
    void deliveryBox() {
        const Row& c = d_.company;
        const Row& s = d_.station;
        const Row& first = d_.trades.first();
        // Pads the caption to 15 characters and adds a colon and a blank, so that values line up
        // at column 17 in the preformatted text: "PAN No." gets 8 blanks. The 17 non-breaking
        // spaces below continue the category under its first line, so the two numbers belong
        // together.
        auto label = [](const char* text) { return QString::fromLatin1(text).leftJustified(15) + QStringLiteral(": "); };
        line(QStringLiteral("<table border =1  bgcolor=#f0f0fA cellpadding=1  cellspacing=0 width=100% "
                            "style=\"font-size:11px;COLOR:BLACK;\">"));
        line(QStringLiteral("<tr>"));
        // Nine is the heading row plus the eight entries of rows further down. Adding or removing
        // an entry means changing this rowspan and that of the signature cell.
        line(QStringLiteral("<td rowspan=9 style=Width=120>"));
        line(QStringLiteral("<Pre>"));
        line(label("PAN No.") + b(c, "PANNO"));
        line(label("S Tax Regn No.") + v(s, "STAXREGNO"));
        line(label("Category") + QStringLiteral("Processing and"));
        line(QStringLiteral("&nbsp;").repeated(17) + QStringLiteral("Clearing House Service"));
        line(label("Date") + dateText(d_.date));
        line(label("Place") + v(c, "PLACE"));
        line(QStringLiteral("</pre>"));
        line(QStringLiteral("</td>"));
        line(QStringLiteral("<td colspan=2 style=Width=180 align=Center>For Lender(On Lending)</td>"));
        line(QStringLiteral("<td style=Width=80>&nbsp;</td>"));
        line(QStringLiteral("<td colspan=2 style=Width=180 align=Center>For Borrower ( On Borow Return) </td>"));
        line(QStringLiteral("<td rowspan=9 valign=top>"));
        line(QStringLiteral("<pre>"));
        line(QStringLiteral("Yours Faithfully"));
        line(v(c, "COMPANY"));
        line(QStringLiteral("&nbsp;"));
        line(QStringLiteral("Authorised Signatory"));
        line(signatories(c));
        line(QStringLiteral("</pre>"));
        line(QStringLiteral("</td>"));
        line(QStringLiteral("</tr>"));

        auto cell = [](const QString& value) { return QStringLiteral("<td>") + value + QStringLiteral("</td>"); };
        const QString company = cell(v(c, "COMPANY"));
        // The settlement numbers and the return date are taken from the first trade alone; later
        // trades are not looked at.
        const QString firstLeg = cell(b(first, "SLBSETTNO")), returnLeg = cell(b(first, "REVSETTNO"));
        const QString payin = cell(dateText(d_.date)), returnDate = cell(dateText(first.value(QStringLiteral("REVDATE"))));
        // The entries are complete cells, printed in the order nsdl, cdsl, label, nsdl, cdsl,
        // which fills the 2 + 1 + 2 columns of the heading row. In the last three entries the two
        // fields hold the first and the return leg instead of the two depositories.
        const struct {
            QString nsdl, cdsl, label;
        } rows[] = {
            {QStringLiteral("<td align=Center>NSDL</td>"), QStringLiteral("<td align=Center>CDSL</td>"),
             QStringLiteral("<td align=Center>&nbsp;</td>")},
            {QStringLiteral("<td>Market Trades</td>"), QStringLiteral("<td>Inter Depository</td>"),
             QStringLiteral("<td>Instruction Type</td>")},
            {cell(v(s, "CMBPID")), QStringLiteral("<td>&nbsp;</td>"), QStringLiteral("<td>CMBP Id</td>")},
            {company, company, QStringLiteral("<td>CM Name</td>")},
            {cell(v(s, "DPCODE")), cell(v(s, "CDSLPOOLID")), QStringLiteral("<td>Client Id</td>")},
            {QStringLiteral("<td>SLB-First Leg</td>"), QStringLiteral("<td>SLB-Return Leg</td>"),
             QStringLiteral("<td>Market Type</td>")},
            {firstLeg, returnLeg, QStringLiteral("<td>Sett No.</td>")},
            {payin, returnDate, QStringLiteral("<td>Early Payin Date</td>")},
        };
        // Lender and borrower sides carry the same instructions.
        for (const auto& r : rows) {
            line(QStringLiteral("<tr>"));
            line(r.nsdl);
            line(r.cdsl);
            line(r.label);
            line(r.nsdl);
            line(r.cdsl);
            line(QStringLiteral("</tr>"));
        }
    }

    // Held by reference, so the data and the layout must outlive this object.
    const SlbMemoData& d_;
    const SlbMemoLayout& l_;
    const SlbMemoFigures f_;
    HtmlWriter w_;
};

}  // namespace

// Only the exact text BSLB selects the second set; any other exchange, an empty one included, gets
// the first. Both are built on the first call and live until the program ends, so the returned
// reference may be kept.
const SlbMemoExchange& slbMemoExchange(const QString& exchange) {
    static const SlbMemoExchange nse{QStringLiteral("FOCN_"),
                                     QStringLiteral("(Participant Of Securities Lending & Borrowing Scheme Of NSE Clearing "
                                                    "Limited [AI])"),
                                     QStringLiteral("S"), QStringLiteral("SLBM"), QStringLiteral("FOSEBIREGNNO")};
    static const SlbMemoExchange bse{QStringLiteral("BSLBFOCN_"),
                                     QStringLiteral("(Participant Of Securities Lending & Borrowing Scheme Of BSE Ltd, Indian "
                                                    "Clearing Corporation Limited [AI])"),
                                     QStringLiteral("L"), QStringLiteral("BSLB"), QStringLiteral("BFOSEBIREGNO")};
    return exchange == QLatin1String("BSLB") ? bse : nse;
}

// Sums the signed amounts and takes off the charges. A borrowing with TOTAL -500 and brokerage 20
// and a lending with 300 and 10 give fees of -200 and brokerage of 30, so -230; with TAX1 15 and
// STAMP 1 the net is -246, the total tax 16 and the cheque 246.
SlbMemoFigures slbMemoFigures(const SlbMemoData& data, const SlbMemoLayout& layout) {
    SlbMemoFigures f;
    Decimal fees = 0;
    for (const Row& r : data.trades) {
        // TOTAL is the row's fee and enters the net. NETVAL feeds only the two lines at SBP and
        // SLP and has no effect on what the client pays.
        const Decimal total = num(r, "TOTAL"), netValue = num(r, "NETVAL");
        if (r.value(QStringLiteral("BUYSALE")).toString() == QLatin1String("BUY")) {
            f.borrowFeeTotal += total;
            f.borrowValueAtSbp += netValue;
        } else {
            f.lendFeeTotal += total;
            f.lendValueAtSlp += netValue;
        }
        f.brokerageTotal += num(r, "TRN_BROK");
        fees += total;
    }
    const Row& s = data.billSums;
    // Appends in call order, and that is the order on the page. The processing charge has to stay
    // first because charges() picks it out by position.
    const auto charge = [&](const QString& caption, const char* column) {
        f.charges.append({caption, QLatin1String(column), num(s, column)});
    };
    charge(QStringLiteral("Processing Charges"), "TAX1");
    charge(tax2Caption(data), "TAX2");
    charge(QStringLiteral("*Stamp Duty*"), "STAMP");
    charge(QStringLiteral("SGST"), "SGST");
    charge(QStringLiteral("CGST"), "CGST");
    charge(QStringLiteral("IGST"), "IGST");
    charge(QStringLiteral("UTT"), "UTT");
    // Covers just the seven charges that have a row. The net can therefore fall by more than this
    // total: an STT of 4 lowers the net by 4 and leaves the total tax as it was.
    for (const MemoCharge& c : f.charges) f.totalTax += c.amount;
    // Every charge the bill's net amount takes off, so the memo's net is the one the ledger posts;
    // service tax, transaction charges, STT, the third levy and the minimum-brokerage top-up have
    // no row of their own.
    f.computedNet = fees - f.brokerageTotal;
    // This list is kept apart from the charge rows above. A column named only there would be shown
    // but not deducted, and one named only here is deducted without being shown, so a new charge
    // has to be considered in both places.
    for (const char* col : {"STAX", "NSETX", "STAMP", "STT", "TAX1", "TAX2", "CGST", "SGST", "IGST", "UTT", "TAX3", "TOTMINBROK"})
        f.computedNet -= num(s, col);
    // Either flag replaces the computed net by the ledger's. The fees and charges printed above it
    // still come from the trades and the bill, so they need not add up to this amount. The
    // computed net stays available in its own field.
    f.finalAmount = (layout.financialBalance || layout.includeBfCf) ? data.ledgerNet : f.computedNet;
    // A cheque is asked for only when the balance is negative: -246 gives 246, while zero or a
    // credit gives 0.
    f.cheque = f.finalAmount < 0 ? -f.finalAmount : Decimal(0);
    return f;
}

// The Memo exists only for this call, so the references it keeps to the arguments stay valid while
// the page is written.
QStringList slbMemoLines(const SlbMemoData& data, const SlbMemoLayout& layout) { return Memo(data, layout).lines(); }

}  // namespace notes
