/*
 * Builds the HTML of one client's derivatives note as a list of lines, and writes the trade table
 * in a function that can also be called by itself. writeFoNote makes a Note for a single use, and
 * its lines() runs the sections in page order: heading, trade table, levies, closing text and tax
 * annexure. The sections append to one HtmlWriter, and some leave a table or cell open for the
 * next one to finish, so their order is part of the markup. FoTradeTable also returns the totals
 * from which the levies section works out the net amount. TradeCells and TaxCell serve its row
 * loop: the first finds columns by place, the second holds a tax either as whole hundredths or as
 * a decimal.
 */
#include "notes/html/fo_note_layout.h"

#include <functional>

#include "notes/html/fo_memo_levies.h"
#include "notes/html/fo_note_texts.h"
#include "notes/html/html_numbers.h"
#include "platform/db/decimal_text.h"

namespace notes {

namespace {

using db::Decimal;

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }
QVariant col(const Row& r, const char* name) { return r.value(QLatin1String(name)); }
// A column's text, escaped; nothing when NULL.
QString v(const Row& r, const char* name) { return esc(col(r, name)); }
// A column's text, escaped; one blank when NULL.
QString b(const Row& r, const char* name) {
    const QVariant x = col(r, name);
    return x.isNull() ? QStringLiteral(" ") : esc(x);
}
bool has(const Row& r, const char* name) { return !col(r, name).isNull(); }
// Amounts are read through here and so become Decimal before any arithmetic; the text helpers
// above are for printing only.
Decimal num(const Row& r, const char* name) { return numberOf(col(r, name)); }
QString plain(const QVariant& x) { return plainNumber(numberOf(x)); }

// The second and third names bring their own comma, so a NULL one leaves no separator behind. The
// result is already escaped and goes into the page as it is.
QString signatories(const Row& company) {
    QString s = v(company, "AUTHSIGN1");
    if (has(company, "AUTHSIGN2")) s += QStringLiteral(", ") + v(company, "AUTHSIGN2");
    if (has(company, "AUTHSIGN3")) s += QStringLiteral(", ") + v(company, "AUTHSIGN3");
    return s;
}

// The trimmed contract name is the look-up key for custStt30 and custSttRows. FoTradeTable trims
// SECNAME in the same way for its own key, so a change to the trimming has to be made in both
// places and in whatever fills those maps.
QString contractText(const Row& row) { return col(row, "SECNAME").toString().trimmed(); }

// Holds references to the caller's input, profile and options and copies none of them, so they
// must outlive the object. The installation and client pointers of the input are dereferenced in
// the constructor without a check and must be set.
class Note {
public:
    Note(const FoNoteInput& d, const FoNoteProfile& p, const FoNoteOptions& o)
        : d_(d), p_(p), o_(o), in_(*d.installation), c_(*d.client), party_(c_.party), company_(in_.company) {}

    // Meant for one call per object: the sections append to w_, so a second call would add a
    // second page after the first.
    QStringList lines() {
        head();
        // A Selective note uses the ContractRow columns, which take brokerage and taxes from the
        // custodian maps of c_; other notes take the brokerage from the trade rows. The STT rate
        // is a per cent, not a fraction, and is parsed from text so that it is exact in decimal: a
        // sale of 50 at 100 gives 5000 x 0.017 / 100 = 0.85.
        FoTradeTableSpec spec{o_.selective ? FoColumns::ContractRow : FoColumns::AllRows, o_.taxBreakup,
                              db::decimalFromText(QStringLiteral("0.017")), std::nullopt, in_.serviceTaxRate, &c_, p_.tradeColumns};
        // The day of the change counts as new: under the Dated rule a note of 1 June 2013 already
        // uses 0.01 for futures, one of 31 May does not. Where the rate stays unset, futures share
        // the general one.
        if (p_.sttRule == FoSttRule::Dated && d_.day >= QDate(2013, 6, 1)) spec.futuresSttPercent = db::decimalFromText(QStringLiteral("0.01"));
        // Must come before levies(), which reads the net obligation, the brokerage and the net
        // amount from totals_.
        totals_ = FoTradeTable(w_, d_.rows, spec);
        levies();
        closing();
        annexure();
        return w_.lines();
    }

private:
    // Needs at least one trade row, as QList::first() may not be called on an empty list. The
    // contract number comes from this row and, in a Selective note, so does the contract whose
    // charges and STT are looked up.
    const Row& first() const { return d_.rows.first(); }
    bool firm(const QStringList& patterns) const { return firmMatches(o_.companyName, patterns); }

    // Writes the first cell of the row that head() has opened and closes it again, in one of two
    // layouts. The client code is SHORTNM, or PAR_CODE when that is NULL; the logo layout prints
    // it a second time as trading code only if the profile asks for it, the plain layout does so
    // in any case.
    void clientBlock() {
        const QString ucc = has(party_, "SHORTNM") ? v(party_, "SHORTNM") : v(party_, "PAR_CODE");
        const QString city = has(party_, "CITY") ? v(party_, "CITY") : QStringLiteral(" ");
        const QString state = has(party_, "STATE") ? QStringLiteral("(") + v(party_, "STATE") + QStringLiteral(")") : QStringLiteral(" ");
        if (o_.showLogo) {
            w_.line(QStringLiteral("<TD WIDTH=\"30%\" ALIGN=LEFT HEIGHT=\"175\"><TABLE><TR><TD valign=\"top\"><img width=\"75\" "
                                   "height=\"75\"  align=\"left\" src=\"") +
                    esc(o_.logoUrl) + QStringLiteral("\"></TD></TR>"));
            w_.line(QStringLiteral("<TR><TD WIDTH=\"30%\" ALIGN=LEFT valign=\"bottom\" HEIGHT=175> &nbsp;<p> <span "
                                   "style=\"font-size: 8pt\">&nbsp;To<br>"));
            w_.line(QStringLiteral(" &nbsp;&nbsp; ") + v(party_, "PAR_NAME") + QStringLiteral(" <br> &nbsp;&nbsp; ") +
                    v(party_, "PAR_ADD1") + QStringLiteral(" <br> &nbsp;&nbsp; ") + v(party_, "PAR_ADD2") +
                    QStringLiteral("<br> &nbsp;&nbsp; ") + v(party_, "PAR_ADD3") + QStringLiteral(",") + v(party_, "PAR_ADD4") +
                    QStringLiteral("<br> &nbsp;&nbsp; ") + city + QStringLiteral("  ") + state + QStringLiteral(" <br>"));
            w_.line(QStringLiteral("&nbsp;&nbsp;&nbsp;") + v(party_, "PHNOS") + QStringLiteral("<br> &nbsp;&nbsp; Pan/Gir No.:&nbsp;") +
                    v(party_, "ITAXNO") + QStringLiteral("<br> &nbsp;&nbsp; Unique Client Code:&nbsp;") + ucc +
                    (p_.logoTradingCode ? QStringLiteral("<br> &nbsp;&nbsp; Trading Code No. of the Constituent :&nbsp;") + ucc
                                        : QString()) +
                    QStringLiteral("<br>"));
            w_.line(QStringLiteral("&nbsp;&nbsp;&nbsp;</span></td></TR></TABLE></td>"));
            // The logo layout is complete here; going on would add a second address cell and shift
            // the columns of the heading.
            return;
        }
        const QString phone = has(party_, "PHNOS") ? QStringLiteral("Phone :-") + v(party_, "PHNOS") : QString();
        w_.line(QStringLiteral("<TD WIDTH=30% ALIGN=LEFT valign=BOTTOM HEIGHT=175> &nbsp;"));
        w_.line(QStringLiteral("<p> <span style=\"font-size: 8pt\">&nbsp;To<br>"));
        w_.line(QStringLiteral(" &nbsp;&nbsp; ") + v(party_, "PAR_NAME") + QStringLiteral(" <br> &nbsp;&nbsp; ") + v(party_, "PAR_ADD1") +
                QStringLiteral(",") + v(party_, "PAR_ADD2") + QStringLiteral("<br> &nbsp;&nbsp; ") + v(party_, "PAR_ADD3") +
                QStringLiteral(",") + v(party_, "PAR_ADD4") + QStringLiteral("<br> &nbsp;&nbsp;") + city + QStringLiteral("  ") + state +
                QStringLiteral(" <br>"));
        w_.line(QStringLiteral("&nbsp;&nbsp;&nbsp;") + phone + QStringLiteral("<br> &nbsp;&nbsp; PAN No.:&nbsp;") + v(party_, "ITAXNO") +
                QStringLiteral("<br> &nbsp;&nbsp; Unique Client Code:&nbsp;") + ucc +
                QStringLiteral("<br> &nbsp;&nbsp; Trading Code No. of the Constituent :&nbsp;") + ucc + QStringLiteral("<br>"));
        w_.line(QStringLiteral("&nbsp;&nbsp;&nbsp;</span></td>"));
    }

    // Fills the middle cell of the heading, below the title box. Most values go through b(), which
    // keeps a blank where a column is NULL, so the fixed labels and commas around them stay apart.
    void memberBlock() {
        const Row& pm = in_.parameters;
        const Row& st = in_.station;
        w_.line(QStringLiteral("<BR><table border=0 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                               "style=\"font-size:11px;COLOR:BLACK;border-collapse:collapse;\" height=14>"));
        w_.line(QStringLiteral("<TR> <td height=14> <p align=\"center\">&nbsp;&nbsp;<span style=\"font-size:20px;font-weight:bold;\">") +
                b(company_, "COMPANY") + QStringLiteral("</span><br>"));
        w_.line(QStringLiteral(" <span style=\"font-size:12px;\"><b>Member: ") + p_.exchangeName + QStringLiteral("</b><br>"));
        w_.line(QStringLiteral(" Regd. Off.:") + b(company_, "CONTADD1") + QStringLiteral(",") + b(company_, "CONTADD2") +
                QStringLiteral(",") + b(company_, "CONTADD3") + QStringLiteral(" <br> Phones:") + b(company_, "PHNOS") +
                QStringLiteral("&nbsp; Fax:") + b(company_, "FAXNO") + QStringLiteral("<br>"));
        w_.line(QStringLiteral("  E-mail:") + b(company_, "EMAIL") + QStringLiteral("<br> Grievance Mail Id: ") + b(pm, "GRIV_EMAIL") +
                QStringLiteral("<br><br> SEBI REGN NO. ") + escOrBlankNull(company_.value(p_.sebiColumn)));
        w_.line(QStringLiteral(" TRADING MEMBER CODE NO.:") + b(st, "MEMBERID") + QStringLiteral("<br>PAN : ") + b(company_, "PANNO") +
                QStringLiteral("&nbsp;&nbsp;S.TAX REGN.NO. : ") + b(st, "STAXREGNO") + QStringLiteral(" <br></span>&nbsp;</td>"));
        w_.line(QStringLiteral("</TR>"));
        w_.line(QStringLiteral("<TR> <TD><center>Dealing Office Address : - ") + b(party_, "BR_ADD1") + QStringLiteral(",") +
                b(party_, "BR_ADD2") + QStringLiteral(",") + b(party_, "BR_ADD3") + QStringLiteral(",") + b(party_, "BR_ADD4") +
                branchPhones() + QStringLiteral("</center></tr> </TABLE>"));
        w_.line(QStringLiteral(" <span style=\"font-size:12px;\">") +
                (has(pm, "CORPORATE_OFFICE") ? QStringLiteral("Corporate Office Address : - ") + v(pm, "CORPORATE_OFFICE") : QString()) +
                QStringLiteral("</SPAN>"));
        // The signatories appear here for the listed firms only; closing() and annexure() print
        // them again for everyone.
        if (firm(p_.signatoryFirms))
            w_.line(QStringLiteral(" <span style=\"font-size:12px;\">Directors/Partner/Proprietor/Authorised Signatories : - ") +
                    signatories(company_) + QStringLiteral("</SPAN>"));
    }
    // Does the work of b() for a value that has already been fetched, as with the SEBI number,
    // whose column is named by the profile.
    static QString escOrBlankNull(const QVariant& x) { return x.isNull() ? QStringLiteral(" ") : esc(x); }

    // The dealing office's phones and fax where the layout shows them; one blank for each missing.
    QString branchPhones() const {
        if (!p_.branchPhones) return {};
        // A default FoNoteExtras takes the place of missing extras, so the fields below can be
        // read without a null check. It has to stay a named local because x refers to it until the
        // text is built.
        const FoNoteExtras none;
        const FoNoteExtras& x = d_.extras ? *d_.extras : none;
        return QStringLiteral("<br>Ph No: ") + escOrBlank(x.branchPhones) + QStringLiteral("&nbsp; Fax:") + escOrBlank(x.branchFax);
    }

    void head() {
        const Row& pm = in_.parameters;
        w_.line(QStringLiteral("<HTML>"));
        w_.line(QStringLiteral("<HEAD> <TITLE> Future And Options Segment </TITLE></HEAD>"));
        w_.line(QStringLiteral("<BODY BORDER =0 bgcolor=\"#FDF5E6\">"));
        w_.line(QStringLiteral("<TABLE BORDER =0 WIDTH = 100%>"));
        w_.line(QStringLiteral("<TR STYLE=\"COLOR:BLACK\">"));
        clientBlock();
        w_.line(QStringLiteral("<td width=1% align=center valign=center> </td> <td width=50% align=center valign=bottom> <table "
                               "valign=top border=0 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                               "style=\"COLOR:BLACK;font-size:10px;border-collapse:collapse;\" >"));
        w_.line(p_.titleBox);
        w_.line(QStringLiteral(" </TABLE>"));
        memberBlock();
        w_.line(QStringLiteral("<table valign=top border=1 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                               "style=\"COLOR:BLACK;font-size:11px;border-collapse:collapse;\" width=46%> <tr><td  "
                               "valign=BOTTOM align=LEFT ><center>"));
        w_.line(firm(p_.consolidatedStampFirms)
                    ? QStringLiteral(" Stamp Duty to be paid on a consolidated basis at end of month<br><br>Stamp as required under "
                                     "Article 43(f) of the Bombay Stamp Act, 1958 (where necessary)")
                    : QStringLiteral("To be stamped as per the provisions applicable under the relevant Stamp Act "));
        w_.line(QStringLiteral("</center></td> </tr> </table>"));
        w_.line(QStringLiteral(" <BR> <table valign=bottom border=1 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                               "style=\"COLOR:BLACK;font-size:10px;border-collapse:collapse;\" width=50%>"));
        w_.line(QStringLiteral(" </TABLE>"));
        w_.line(QStringLiteral("</TD>"));
        w_.line(QStringLiteral(" <td  valign=top align=LEFT > <br> </td>"));
        w_.line(QStringLiteral("<td width=25%  align=right height=179 valign=top>"));
        w_.line(QStringLiteral(" <table valign=bottom border=0 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                               "style=\"COLOR:BLACK;font-size:11px;border-collapse:collapse;\" width=100%>"));
        w_.line(regulatorLogoLine(col(pm, "REGULATOR_LOGO_URL")));
        w_.line(QStringLiteral("</td> </tr> </table>"));
        w_.line(QStringLiteral("<br>"));
        w_.line(QStringLiteral(" <table valign=bottom border=1 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                               "style=\"COLOR:BLACK;font-size:11px;border-collapse:collapse;\" width=100%>"));
        w_.line(QStringLiteral("<tr><td  valign=BOTTOM align=LEFT >") + p_.numberLabel);
        // One number stands for the whole note, that of the first trade row, and the annexure
        // prints the same one. The date is the day asked for, not a column of the row.
        w_.line(QStringLiteral("&nbsp;") + b(first(), "CONTNO") + QStringLiteral("&nbsp;&nbsp;<br> Trade Date:&nbsp;") +
                dateText(d_.day) + QStringLiteral("<br>Compliance Officer Name : ") + v(pm, "COMP_OFF_NAME") +
                QStringLiteral("<br>Contact No : ") + v(pm, "COMP_OFF_CONT_NO") + QStringLiteral(" <br>Email : ") +
                v(pm, "COMP_OFF_EMAIL") + QStringLiteral("<br>") +
                (p_.cinLine ? QStringLiteral("CIN No. : ") + v(pm, "CIN_NO") + QStringLiteral("<br>") : QString()));
        w_.line(QStringLiteral("</td> </tr> </table> </td> </tr> </table>"));
        w_.line(QStringLiteral("<table border=0 style=\"border-collapse: collapse\" width=100%>"));
        w_.line(QStringLiteral("<tr>"));
        w_.line(QStringLiteral("    <td width=861 style=\"border-top-color: #C0C0C0; border-top-width: 1px\">"));
        w_.line(QStringLiteral("    <font size=2>Sir/Madam</font></td><TD> &nbsp; </td>"));
        w_.line(QStringLiteral("</tr>"));
        w_.line(QStringLiteral("<tr>"));
        w_.line(QStringLiteral("    <td width=861 style=\"border-bottom-color: #808080; border-bottom-width: 1px\">&nbsp;&nbsp;"));
        w_.line(QStringLiteral("    <font size=2>") + p_.leadIn + QStringLiteral("</font></td>"));
        w_.line(QStringLiteral("    <td style=\"border-left-style: solid; border-left-width: 1px; border-right-style: solid; "
                               "border-right-width: 1px; border-bottom-style: solid; border-bottom-width: 1px\">"));
        w_.line(QStringLiteral("    <p align=\"center\"><font size=1></font></td>"));
        w_.line(QStringLiteral("</tr>"));
        w_.line(QStringLiteral("</table>"));
        // This table and its black heading row are left open on purpose. FoTradeTable writes the
        // heading cells, ends the row and closes the table, so nothing may be written between the
        // two.
        w_.line(QStringLiteral("<table valign=top border=1 cellspacing=0 cellpadding=0 bordercolor=BLACK "
                               "style=\"font-size:11px;border-collapse:collapse;\" width=100%>"));
        w_.line(QStringLiteral("<tr style=\"color:white;font-weight:bold;\" bgcolor=\"BLACK\">"));
    }

    // The service tax and brokerage the levies show: the custodian charges (of the row's contract
    // in a Selective note), else the service-tax account's entries.
    FoCharges charges() const {
        // The ledger sum is turned into text so that it fits the QVariant field, and is therefore
        // not NULL: a sum of 0 prints as a number, while a missing custodian charge prints as a
        // blank. The brokerage stays empty because levies() then shows the total of the trade
        // table.
        if (!o_.custodian) return {db::decimalToText(c_.staxLedger), QVariant()};
        if (!o_.selective) return c_.custDay;
        const Row& r = first();
        // The key needs the same four parts as the one FoTradeTable builds for its rows. A
        // contract without charges gives a default FoCharges, whose NULL service tax levies()
        // shows as a blank.
        return c_.custByContract.value(
            custodianKey(col(r, "SECNAME"), col(r, "OPTIONTYPE"), col(r, "STRIKEPRICE"), col(r, "BUYSALE")));
    }

    // One row of the levies table.
    struct Levy {
        QString label;
        QString cell;                     // the amount cell's opening
        // Decides only whether the row is printed. The amount is asked for when this is true, but
        // the deduction is taken either way, so a hidden row can still lower the net.
        std::function<bool()> written;
        std::function<QString()> amount;  // the text shown
        std::function<Decimal()> deducted;
    };

    void levies() {
        const QString rightWide = QStringLiteral("<td align=right width=10%>");
        const QString wideRight = QStringLiteral("<td width=10% align=right>");
        const bool all = !o_.selective;
        const bool itemised = firm(p_.itemisedServiceTaxFirms);
        const FoCharges ch = charges();
        const Decimal nsetx = num(c_.bills, "NSETX");
        // With tranxInOther the transaction charges are printed inside the stamp duty row but
        // deducted by their own hidden row. With charges of 12 and stamp duty of 3 the stamp row
        // shows 15 and deducts 3, while the hidden row deducts 12, so the net falls by the 15
        // shown. Adding held to the stamp deduction would count the 12 twice.
        const Decimal held = all && o_.tranxInOther ? nsetx : Decimal(0);
        const std::pair<Decimal, QString> stampShown = stampDuty();
        const Decimal stamp = stampShown.first;
        const QString& stampText = stampShown.second;
        // The state's wording comes first, then the company's, then a fixed word. The text is
        // escaped here once, since it serves as a row label and again inside the label of its
        // service tax.
        const QString narration = has(party_, "STATE_STAMPNARR") ? v(party_, "STATE_STAMPNARR")
                                  : has(company_, "STAMPDUTYNARR") ? v(company_, "STAMPDUTYNARR")
                                                                   : QStringLiteral("Stampduty");
        // The STT follows the scope of the note: the client's day total, the custodian's day total
        // or, in a Selective note, the custodian's figure for the one contract.
        Decimal stt;
        if (!o_.custodian) stt = c_.sttDay;
        else if (all) stt = c_.custSttDay;
        else stt = c_.custStt30.value(contractText(first()));
        // The printed rows have one source per profile: memoLevyRows under the Memo rules, the
        // list below under the Custodian rules. Both end up as FoLevyRow, so the loop that writes
        // and deducts them is shared.
        QList<FoLevyRow> rows;
        if (p_.levies == FoLevyRules::Memo) rows = memoLevyRows(d_, p_, o_, totals_, stamp, narration, stampText);
        const auto always = [] { return true; };
        const auto none = [] { return Decimal(0); };

        // Row order here is print order. The net obligation and the brokerage deduct nothing: the
        // first is shown for information, and the trade table has already taken its brokerage out
        // of netAmount, so a deduction here would count it twice.
        QList<Levy> rules{
            {QStringLiteral("Net Obligation"), rightWide, [&] { return !firm(p_.hiddenNetObligationFirms); },
             [&] { return fixedTwo(totals_.netObligation); }, none},
            {QStringLiteral("Brokerage Charges"), rightWide, always,
             [&] { return o_.custodian ? plain(ch.brok) : plainNumber(totals_.totalBrokerage); }, none},
            {QStringLiteral("Service Tax"), rightWide, [&] { return !itemised; },
             [&] { return ch.stax.isNull() ? QStringLiteral(" ") : plain(ch.stax); }, [&] { return numberOf(ch.stax); }},
            {QStringLiteral("Transaction Charges "), rightWide, [&] { return all && !o_.tranxInOther; },
             [&] { return plainNumber(nsetx); }, [&] { return all ? nsetx : Decimal(0); }},
            {narration, rightWide, [&] { return all; }, [&] { return o_.tranxInOther && all ? plainNumber(stamp + held) : stampText; },
             [&] { return all ? stamp : Decimal(0); }},
            {QStringLiteral("STT"), wideRight, always, [&] { return plainNumber(stt); }, [&] { return stt; }},
        };
        // These rows show parts of the service tax from the bills and deduct nothing. For such
        // firms the Service Tax row is not printed, yet it still takes the full ch.stax off the
        // net, so a deduction here would take the tax twice.
        if (itemised) {
            rules << Levy{QStringLiteral("Stax on Brok"), wideRight, always, [&] { return plain(col(c_.bills, "STAX_BROK")); }, none}
                  << Levy{QStringLiteral("Stax on Truntax"), wideRight, always,
                          [&] { return plain(col(c_.bills, "STAX_NSETAX")); }, none}
                  << Levy{QStringLiteral("Stax on ") + narration, wideRight, always,
                          [&] { return plain(col(c_.bills, "STAX_STAMP")); }, none};
        }
        // The configurable levies under their narrations; a levy without one is neither shown nor
        // deducted, and its service tax follows it where the firm itemises or always for the
        // minimum brokerage.
        for (const char* levy : {"TAX1", "TAX2", "TOTMINBROK"}) {
            const QString name = esc(in_.levyNarration.value(QLatin1String(levy)));
            const Decimal amount = num(c_.bills, levy);
            // A zero amount hides the levy even when it has a narration. The same flag guards the
            // deduction, so these levies are deducted exactly when they are printed.
            const bool shown = !name.isEmpty() && amount != 0;
            const QString staxCol = QStringLiteral("STAX_") + QLatin1String(levy);
            // The values are captured by copy because the rules run after this loop has ended,
            // when name, amount and shown of each turn are gone. A capture by reference would read
            // dead variables.
            rules << Levy{name, wideRight, [shown] { return shown; }, [amount] { return plainNumber(amount); },
                          [shown, amount] { return shown ? amount : Decimal(0); }};
            // For a firm that does not itemise, a named TAX1 of 5 prints one row, while a named
            // TOTMINBROK of 20 prints its own row and the one for its service tax. The tax row is
            // for display and leaves the net alone.
            const bool staxShown = shown && (itemised || QLatin1String(levy) == QLatin1String("TOTMINBROK"));
            rules << Levy{QStringLiteral("Stax on ") + name, wideRight, [staxShown] { return staxShown; },
                          [this, staxCol] { return plain(c_.bills.value(staxCol)); }, none};
        }

        w_.line(QStringLiteral("<table border=0 cellspacing=0 cellpadding=0 width=100%><tr style=\"font-size:10px;COLOR:BLACK;\"><td "
                               "colspan=12><b>OTHER LEVIES, IF ANY :</b></td></tr></table>"));
        if (firm(p_.intradayFirms)) intradaySummary();
        w_.line(QStringLiteral("<table width=50% align=center border=0 cellspacing=0 cellpadding=0 bordercolor=maroon "
                               "style=\"font-size:11px;COLOR:BLACK;border-collapse:collapse;\">"));
        // The amount is fetched only for a row that is written, the deduction for every rule.
        // Making the deduction depend on written() would drop the hidden service tax and
        // transaction charges from the net.
        if (p_.levies == FoLevyRules::Custodian)
            for (const Levy& l : rules) rows << FoLevyRow{l.label, l.cell, l.written(), l.written() ? l.amount() : QString(), l.deducted()};
        // Starts from the trade totals after brokerage, with its sign, and subtracts each levy. A
        // net of 80 with levies of 12 and 3 becomes 65; a net of -80 becomes -95, so levies raise
        // what is owed.
        Decimal net = totals_.netAmount;
        for (const FoLevyRow& l : rows) {
            if (l.written)
                w_.line(QStringLiteral("<tr><td width=40%>") + l.label + QStringLiteral("</td><TD>Rs.</TD>") + l.cell + l.amount +
                        QStringLiteral("</td></tr>"));
            net -= l.deducted;
        }
        // With brought-forward balances or the financial balance the note shows the client's
        // ledger figure in place of the computed net. The levy rows above are printed in both
        // cases and need not add up to that figure.
        const Decimal shown = o_.includeBfCf || o_.financialBalance ? c_.ledgerNet : net;
        w_.line(QStringLiteral("<tr><td width=40%><B>") + p_.netLabel +
                QStringLiteral("</B></td><TD><b>Rs.</b></TD><td align=right width=10%><B>") + plainNumber(shown) + p_.netEnd);
        w_.line(QStringLiteral("</Table>"));
    }

    // The day's bought and sold values on the exchange and their difference; an empty cell where
    // a side has no trade.
    void intradaySummary() {
        const QVariant buy = c_.intradayBuy, sell = c_.intradaySell;
        // The difference is sale less purchase: 500 bought and 650 sold give 150. It needs both
        // sides, so with no sale the cell stays empty instead of showing -500.
        const QString net = buy.isNull() || sell.isNull() ? QString() : fixedTwo(numberOf(sell) - numberOf(buy));
        const struct {
            const char* label;
            QString amount;
            const char* width;
        } rows[] = {{"Total Buy Value(IntraDay):", buy.isNull() ? QString() : fixedTwo(numberOf(buy)), "52%"},
                    {"Total Sale Value(IntraDay):", sell.isNull() ? QString() : fixedTwo(numberOf(sell)), "52%"},
                    {"Total Net Value(IntraDay):", net, "60%"}};
        w_.line(QStringLiteral("<table width=75% style=\"font-size:11px;border-collapse:collapse;\">"));
        for (const auto& r : rows) {
            w_.line(QStringLiteral("<tr>"));
            w_.line(QStringLiteral("<td width=48% align=right><b>") + QLatin1String(r.label) + QStringLiteral("</b></td>"));
            w_.line(QStringLiteral("<td width=") + QLatin1String(r.width) + QStringLiteral(" align=right><b>") + r.amount +
                    QStringLiteral("</b></td>"));
            w_.line(QStringLiteral("</tr>"));
        }
        w_.line(QStringLiteral("</table><br>"));
    }

    // The stamp duty by its source, and its text: on the BSE notes "-" for no posted entry and one
    // blank for no control-account entry, on the others 0 for either.
    std::pair<Decimal, QString> stampDuty() const {
        // Both helpers return the amount together with its text, because the amount is deducted
        // from the net while the text may be a mere mark. A missing entry on a BSE note thus
        // prints its mark but still hands a number to the deduction.
        const auto shown = [](const Decimal& d) { return std::pair{d, plainNumber(d)}; };
        const auto entry = [&](const QVariant& x, const char* missing) {
            if (!p_.marksMissingStamp) return shown(numberOf(x));
            return std::pair{numberOf(x), x.isNull() ? QString::fromLatin1(missing) : plain(x)};
        };
        // The company's effect date decides the source. Without a date, or on a day before it, the
        // client's own posted entry counts. From the date itself onwards the listed firms use the
        // STAMP sum of the bills and the others the control account: with a date of 1 July, 30
        // June still takes the posted entry and 1 July does not.
        const QVariant from = company_.value(QStringLiteral("FOSTAMPONBILLEFFECTDATE"));
        // When extras are given, their stamp entries replace those of the client altogether: a
        // NULL in the extras counts as missing and does not fall back to c_.
        const FoNoteExtras* x = d_.extras;
        if (from.isNull() || d_.day < from.toDate()) return entry(x ? x->postedStamp : c_.ownStamp, "-");
        if (firm(p_.billStampFirms)) return shown(num(c_.bills, "STAMP"));
        return entry(x ? x->controlStamp : c_.controlStamp, " ");
    }

    // Writes the wording, the place and date and the signature, then the optional extracts from
    // the bye-laws. Its last lines begin the annexure's first table, so annexure() has to follow
    // directly.
    void closing() {
        const FoNoteTexts& t = *p_.texts;
        w_.line(QStringLiteral("<br><table width=100% border=0 cellspacing=0 cellpadding=0>"));
        w_.line(QStringLiteral("<tr style=\"font-size:10px;COLOR:BLACK;\"><td colspan=2><b></b></td></tr>"));
        w_.line(QStringLiteral("<tr style=\"font-size:10px;COLOR:BLACK;\"><td colspan=2><b> </b></td></tr>"));
        // The wording is taken from the first source that has text: the full terms, then the
        // clauses, then a standard sentence built from the exchange, the jurisdiction and the
        // agreement. The terms are copied before the placeholder is filled because replace()
        // changes the string in place and the texts belong to the profile.
        const QString clauses = !t.terms.isEmpty() ? QString(t.terms).replace(kFoExchangeSite, v(company_, "EXCH_WEBSITE"))
                                : !t.clauses.isEmpty() ? t.clauses
                                : QStringLiteral("Brokerage has been charged as stated and has been at rates not exceeding the "
                                                 "official scale of brokerage and indicated separately.<br>This contract is subject "
                                                 "to the Rules, Bye-Laws and Regulations and usages of ") +
                                      p_.exchangeName + QStringLiteral("<br>") + t.jurisdiction + t.agreement;
        // The sentence about the provisions overleaf goes with the clauses and with the standard
        // sentence; notes with full terms leave it out.
        w_.line(QStringLiteral("<tr style=\"font-size:11px;COLOR:BLACK;\"><td width=145% colspan=2>") + clauses +
                (t.terms.isEmpty() ? QStringLiteral("<b>The Provisions printed overleaf form a part of the contract.</b>") : QString()) +
                QStringLiteral("</td> </tr>"));
        w_.line(QStringLiteral("<tr style=\"font-size:11px;COLOR:BLACK;\"><td width=60%>Place:&nbsp;<b>") + v(company_, "PLACE") +
                QStringLiteral("</b><br> Date&nbsp;:&nbsp;") + dateText(d_.day) +
                QStringLiteral("</td> <td width=40% align=center>Yours Faithfully,<br> For <b>") + v(company_, "COMPANY") +
                QStringLiteral("</b><br> "));
        if (p_.memberOfLine) w_.line(QStringLiteral("Member of ") + p_.exchangeName);
        w_.line(QStringLiteral("<table border=0 height=17> <tr> <td style=\"font-size:12px;COLOR:BLACK;\" height=13><br>") +
                signatories(company_) + QStringLiteral("</td> </tr> </table>"));
        w_.line(p_.signatoryLabel + QStringLiteral("<BR>PAN No.") + b(company_, "PANNO") +
                (p_.serviceTaxNo ? QStringLiteral("<br> Service Tax No. ") + v(in_.station, "STAXREGNO") : QString()) +
                QStringLiteral("</td>"));
        w_.line(QStringLiteral("</tr></table>"));
        // The company's period for claims where the wording asks for it, six months when it has none.
        const QString period = has(company_, "CON_MONTHS") ? v(company_, "CON_MONTHS") : QStringLiteral("six months");
        // Each extract is copied before the claim period is put in, so the shared texts keep their
        // placeholder for the next note. The period may come from the company row and is escaped
        // by then.
        if (!o_.removeBylaws)
            for (const QString& l : t.extracts) w_.line(QString(l).replace(kFoClaimPeriod, period));
        // The table, its row and this cell stay open; annexure() writes its title into the cell
        // and closes them.
        w_.line(QStringLiteral("<table border=1 style=\"border-collapse: collapse\" width=100% BGCOLOR = \"#FFE4E1\">"));
        w_.line(QStringLiteral("<tr>"));
        w_.line(QStringLiteral("    <td colspan=4>"));
    }

    void annexure() {
        const Row& st = in_.station;
        // The two helpers insert their text unchanged, so row values must arrive escaped, as b()
        // delivers them. They differ in that a label is bold and a value is not.
        const auto label = [](const QString& width, const QString& text) {
            return QStringLiteral("    <td width=") + width + QStringLiteral("><b><font face=\"Arial\" size=1>") + text +
                   QStringLiteral("</font></b></td>");
        };
        const auto value = [](const QString& width, const QString& text) {
            return QStringLiteral("    <td width=") + width + QStringLiteral("><font face=\"Arial\" size=1>") + text +
                   QStringLiteral("</font></td>");
        };
        w_.line(QStringLiteral("    <p align=\"center\"><b><font size=4 face=\"Arial\">Annexure III</font></b></td>"));
        w_.line(QStringLiteral("</tr>"));
        w_.line(QStringLiteral("<tr>"));
        w_.line(QStringLiteral("    <td colspan=4>"));
        w_.line(QStringLiteral("    <p align=\"center\"><font size=1 face=\"Arial\"><b>Statement of Securities Transaction Tax for "
                               "Derivative.</b></font></td>"));
        w_.line(QStringLiteral("</tr>"));
        w_.line(QStringLiteral("<tr>"));
        w_.line(label(QStringLiteral("16%"), QStringLiteral("Stock Exchange :")));
        w_.line(value(QStringLiteral("35%"), QStringLiteral(" ") + p_.exchangeName));
        w_.line(QStringLiteral("    <td width=15%>&nbsp;</td>"));
        w_.line(QStringLiteral("    <td width=33%>&nbsp;</td>"));
        w_.line(QStringLiteral("</tr>"));
        // Each entry fills one table row with two label and value pairs, in the widths 16, 35, 15
        // and 33 per cent that the exchange row above also uses.
        const struct {
            const char* left;
            QString leftValue;
            const char* right;
            QString rightValue;
        } pairs[] = {
            {"Stock Broker Code :", b(st, "MEMBERID"), "Stock Broker Name :", b(company_, "COMPANY")},
            {"Trading Client Code :", b(party_, "PAR_CODE"), "Trading Client Name :", b(party_, "PAR_NAME")},
            {"Trading Client PAN :", b(party_, "ITAXNO"), "Trading Client Mapin :", QStringLiteral("&nbsp;") + b(party_, "MAPIN")},
            {"Contract No :", b(first(), "CONTNO"), "Contract Note :", dateText(d_.day)},
        };
        for (const auto& p : pairs) {
            w_.line(QStringLiteral("<tr>"));
            w_.line(label(QStringLiteral("16%"), QLatin1String(p.left)));
            w_.line(value(QStringLiteral("35%"), p.leftValue));
            w_.line(label(QStringLiteral("15%"), QLatin1String(p.right)));
            w_.line(value(QStringLiteral("33%"), p.rightValue));
            w_.line(QStringLiteral("</tr>"));
        }
        w_.line(QStringLiteral("</table>"));

        // Kept as one string because two tables use it, the statement itself and the signature
        // block under it.
        const QString statementTable = QStringLiteral("<table border=1 style=\"border-collapse: collapse; font-family: Arial; "
                                                      "font-size: 8pt\" width=100% BGCOLOR = \"#FFE4E1\">");
        w_.line(statementTable);
        for (const char* l : {"<tr>", "    <td width=4% align=\"center\" ><b>Sl.No</font></b></td>",
                              "    <td width=13% align=\"center\" ><b>Security</font></b></td>",
                              "    <td width=13% align=\"center\" ><b>Expiry</font></b></td>",
                              "    <td colspan=2 align=\"center\" ><b>Value of Transaction(Futures)</font></b></td>",
                              "    <td colspan=2 align=\"center\" ><b>Value of Transaction(Options)</font></b></td>",
                              "    <td align=\"center\" width = 14% ><b>TOTAL</font></b></td>", "</tr>", "<tr>",
                              "    <td width=4% align=\"center\" >&nbsp;</td>", "    <td width=13% align=\"center\" >&nbsp;</td>",
                              "    <td width=13% align=\"center\" ><b>Date</b></td>", "    <td width=14% align=\"center\" ><b>Sale</b></td>",
                              "    <td width=14% align=\"center\" ><b>STT</b></td>", "    <td width=14% align=\"center\" ><b>Sale</b></td>",
                              "    <td align=\"center\" width=14% ><b>STT</b></td>", "    <td align=\"center\" width=14% ><b>STT</b></td>",
                              "</tr>"})
            w_.line(QLatin1String(l));
        // A Selective note lists the custodian rows of its one contract, even when extras are
        // present. Otherwise the rows of the extras come before the client's own. An empty list is
        // allowed and leaves just the headings and the total line.
        const QList<Row> rows = o_.selective ? c_.custSttRows.value(contractText(first())) : d_.extras ? d_.extras->sttRows : c_.sttRows;
        Decimal running = 0;
        int serial = 1;
        // Text as stored, numbers in their shortest form; a NULL as one blank.
        const auto text = [](const Row& r, const char* name) { return b(r, name); };
        const auto cell = [](const Row& r, const char* name) {
            const QVariant x = col(r, name);
            return x.isNull() ? QStringLiteral(" ") : plain(x);
        };
        for (const Row& r : rows) {
            w_.line(QStringLiteral("<tr>"));
            w_.line(QStringLiteral("<td width=4% align=\"right\" >") + QString::number(serial) + QStringLiteral(".</td>"));
            w_.line(QStringLiteral("<td width=13%align=\"left\" >") + text(r, "SYMBOL") + QStringLiteral("</td>"));
            w_.line(QStringLiteral("<td width=13% align=\"right\" >") + text(r, "DT") + QStringLiteral("</td>"));
            w_.line(QStringLiteral("<td width=14% align=\"right\" >") + cell(r, "SELL_VALUE") + QStringLiteral("</td>"));
            w_.line(QStringLiteral("<td width=14% align=\"right\" >") + cell(r, "STT_FUTURES") + QStringLiteral("</td>"));
            w_.line(QStringLiteral("<td width=14% align=\"right\" >") + cell(r, "OPTION_SELL") + QStringLiteral("</td>"));
            w_.line(QStringLiteral("<td align=\"right\" width=14% > ") + cell(r, "STT_OPTION") + QStringLiteral(" </td>"));
            w_.line(QStringLiteral("<td align=\"right\" width=14% > ") + pointTwo(num(r, "TOTALSTT")) + QStringLiteral(" </td>"));
            w_.line(QStringLiteral("</tr>"));
            // Adds the stored value, not the text printed in the row, so rounding for display does
            // not build up in the total.
            running += num(r, "TOTALSTT");
            ++serial;
        }
        // Three ways to a total, in this order. With annexureRowsTotal it is the sum of the rows
        // with its paise: 12.30 and 4.45 give 16.75. Without it the stored day total is printed,
        // if there is one. Failing that, the same rows are rounded to whole rupees and give 17.
        const QString total = p_.annexureRowsTotal   ? pointTwo(running)
                              : c_.sttTotal.isNull() ? plainNumber(Round(running, 0))
                                                     : plain(c_.sttTotal);
        w_.line(QStringLiteral("<tr>"));
        w_.line(QStringLiteral("<td colspan=7 align=\"right\" ><b>Total STT</b></td>"));
        w_.line(QStringLiteral("<td align=\"right\" width=14% ><b>") + total + QStringLiteral("</b></td>"));
        w_.line(QStringLiteral("</tr>"));
        w_.line(QStringLiteral("</table>"));

        w_.line(statementTable);
        for (const char* l : {"<tr>", "    <td width=47>&nbsp;</td>", "    <td width=192>&nbsp;</td>", "    <td width=203>&nbsp;</td>",
                              "    <td>&nbsp;</td>", "</tr>", "<tr>", "    <td width=47 ><b>Place :</b></td>"})
            w_.line(QLatin1String(l));
        w_.line(QStringLiteral("    <td width=192 ><b>") + v(company_, "PLACE") + QStringLiteral("</b></td>"));
        for (const char* l : {"    <td width=203 >&nbsp;</td>", "    <td >&nbsp;</td>", "</tr>", "<tr>", "    <td width=47 >&nbsp;</td>",
                              "    <td width=192 >&nbsp;</td>", "    <td width=203 >&nbsp;</td>"})
            w_.line(QLatin1String(l));
        w_.line(QStringLiteral("    <td>For : <b>") + b(company_, "COMPANY") + QStringLiteral("</b></td>"));
        w_.line(QStringLiteral("</tr>"));
        w_.line(QStringLiteral("<tr>"));
        w_.line(QStringLiteral("    <td width=47 ><b>Date :</b></td>"));
        w_.line(QStringLiteral("    <td width=192 ><b>") + dateText(d_.day) + QStringLiteral("</b></td>"));
        for (const char* l : {"    <td width=203 >&nbsp;</td>", "    <td ><b>Authorised Signatory :</b></td>", "</tr>", "<tr>",
                              "    <td width=47 >&nbsp;</td>", "    <td width=192 >&nbsp;</td>", "    <td width=203 >&nbsp;</td>"})
            w_.line(QLatin1String(l));
        w_.line(QStringLiteral("    <td ><b>") + signatories(company_) + QStringLiteral("</b></td>"));
        w_.line(QStringLiteral("</tr>"));
        w_.line(QStringLiteral("</table>"));
        // Stands after the last table, outside the bordered annexure.
        if (p_.verifyLine)
            w_.line(QStringLiteral("<BR>Please Verify Your Trades From ") + v(company_, "EXCH_WEBSITE") + QStringLiteral("</br>"));
        w_.line(QStringLiteral("</BODY>"));
        w_.line(QStringLiteral("</HTML>"));
    }

    // The order of these members matters: they are initialised as declared, and party_ and
    // company_ are taken out of c_ and in_, which must be bound by then.
    const FoNoteInput& d_;
    const FoNoteProfile& p_;
    const FoNoteOptions& o_;
    const FoInstallation& in_;
    const FoClientDay& c_;
    const Row& party_;
    const Row& company_;
    // Collects the page. No section returns text of its own; each one adds to this writer, so the
    // order of the calls is the order of the page.
    HtmlWriter w_;
    // Holds default values until the trade table has been written.
    FoTradeTotals totals_;
};

// A trade row's cells by place: the places are looked up again only when a row of another
// shape comes, so a statement's rows cost no look-up by name.
class TradeCells {
public:
    // The order must match that of the names in bind(), since the enumerator is the index into
    // both arrays. Count has to stay last, as it gives their size.
    enum Cell { SecName, Qty, Total, Brok, BuySale, Instrument, Price, OrderNo, OrderTime, TradeNo, TradeTime, OptionType, Strike, Count };
    // Has to be called for each row before a cell is read. It keeps a pointer to the row, so the
    // row must stay alive and in place while its cells are in use.
    void bind(const Row& r) {
        row_ = &r;
        // Rows that share a shape pointer have their columns in the same places, so the thirteen
        // look-ups can be skipped. The test for null forces the look-up on the first row, when no
        // places are known yet.
        if (shape_ && r.shape() == shape_) return;
        static const char* const names[Count] = {"SECNAME", "TRN_QTY", "TOTAL", "TRN_BROK", "BUYSALE", "INSTRUMENT_TYPE", "TRADEPRICE",
                                                  "ORDERNO", "ORDER_TIME", "TRADENO", "TRADE_TIME", "OPTIONTYPE", "STRIKEPRICE"};
        for (int i = 0; i < Count; ++i) at_[i] = r.indexOf(QLatin1String(names[i]));
        shape_ = r.shape();
    }
    const QVariant& operator[](Cell cell) const { return row_->at(at_[cell]); }

private:
    const Row* row_ = nullptr;
    const void* shape_ = nullptr;
    int at_[Count] = {};
};

// A per-trade tax: in hundredths where whole numbers held its product, else on the decimal type.
struct TaxCell {
    // When set, this alone is the tax, in hundredths: 85 stands for 0.85. When empty, exact holds
    // it. A default TaxCell is therefore a set zero, which is what a purchase keeps as its STT.
    std::optional<long long> hundredths = 0;
    Decimal exact = 0;
    // Both functions choose the representation by the same test, so the number printed in the tax
    // cell and the one deducted from the row's net total agree.
    QString text() const { return hundredths ? common::plainNumberText(db::fixedText(*hundredths, 2)) : plainNumber(exact); }
    Decimal value() const { return hundredths ? db::decimalFromText(db::fixedText(*hundredths, 2)) : exact; }
};

}  // namespace

// Expects the writer to stand inside an opened heading row. With the ContractRow columns
// spec.client is dereferenced for every trade and must be set. The netAmount returned is after
// brokerage but before service tax and STT, which are left to the caller even when the breakup
// prints them.
FoTradeTotals FoTradeTable(HtmlWriter& w, const QList<Row>& rows, const FoTradeTableSpec& spec) {
    const bool thirteen = spec.set == FoTradeColumns::Thirteen;
    struct Heading {
        const char* width;
        const char* twelve;
        const char* thirteen;  // nullptr: the same
    };
    static const Heading headings[] = {
        {"7%", "Order No.", nullptr},
        {"7%", "Order Time", nullptr},
        {"6%", "Trade No.", nullptr},
        {"6%", "Trade Time", nullptr},
        {"20%", "Security <br>(Contract Description)", "Contract Description"},
        {"5%", "Buy/Sell", "Quantity Bought for you"},
        {"5%", "Qty", "Quantity Sold for you"},
        {"7%", "Gross Rate Per Security(Rs.)", "Gross Rate Per Unit(Rs.)"},
        {"10%", "Total(Rs.)", "Gross Total(Rs.)"},
        {"6%", "Brokerage (Total)(Rs.)", "Brokerage* (Total)(Rs.)"},
        {"5%", "Service Tax(Rs.)", "Service Tax* (Total)(Rs.)"},
        {"4%", "STT(Rs.)", "STT* (Total)(Rs.)"},
        {"4%", nullptr, "Net Total(Rs.)"},
    };
    for (const Heading& h : headings) {
        // A null thirteen-column text means that the twelve-column one serves both sets, as for
        // the order number. The last heading is the reverse case: it has no twelve-column text, so
        // the narrower set skips it and ends up with twelve cells.
        const char* text = thirteen && h.thirteen ? h.thirteen : h.twelve;
        if (text)
            w.line(QStringLiteral("<td width=") + QLatin1String(h.width) + QStringLiteral(" align=\"center\">") + QLatin1String(text) +
                   QStringLiteral("</td>"));
    }
    w.line(QStringLiteral("</tr>"));

    FoTradeTotals t;
    // These four run over one contract and are cleared by summary(), whereas t runs over the whole
    // table. In ContractRow mode there is a single summary, so there they cover all rows.
    Decimal buyQty = 0, sellQty = 0, buyValue = 0, sellValue = 0;
    QString previous;
    const QString L = QStringLiteral("      <td align=\"left\" >");
    const QString R = QStringLiteral("      <td align=\"right\" >");
    const QString S = QStringLiteral("      <td align=\"left\" >&nbsp;");
    const QString E = QStringLiteral("</td>");
    const bool contractRow = spec.columns == FoColumns::ContractRow;

    // Prints the sums gathered so far, adds their difference to the net obligation and clears
    // them. It must therefore run before the first trade of the next contract is added. The
    // brokerage total is printed in the last block only, once it is complete.
    const auto summary = [&](bool last) {
        const QString n5 = QStringLiteral("     ");
        w.line(QStringLiteral("<tr style=\"font-size:11px;COLOR:BLACK;\">"));
        w.line(n5 + QStringLiteral("<td ROWSPAN = \"2\" align=\"left\" >Scrip Summary</td>"));
        // The values are printed with their sign reversed. A BUY row with a total of -1000 and
        // brokerage of 10 gives a buyValue of -1010 and prints as 1010.
        w.line(n5 + QStringLiteral("<td COLSPAN = \"2\" align=\"left\" >Buy Qty.  ") + plainNumber(buyQty) +
               QStringLiteral("</tD><td COLSPAN = \"2\" align=\"left\" >  Buy Value  ") + plainNumber(-buyValue) + E);
        // Works on absolute quantities because a sale carries a negative one: 100 bought and -40
        // sold leave a net of 60.
        w.line(n5 + QStringLiteral("<td align=\"left\" >Net Qty. </tD><td COLSPAN = \"3\" align=\"left\" >") +
               plainNumber(abs(buyQty) - abs(sellQty)) + QStringLiteral(" </td>"));
        w.line(last ? n5 + QStringLiteral("<td rowspan = \"2\" align=\"right\" >") + fixedTwo(t.totalBrokerage) + QStringLiteral(" </td>")
                    : n5 + QStringLiteral("<td rowspan = \"2\" align=\"left\" > </td>"));
        w.line(n5 + QStringLiteral("<td rowspan = \"2\"  align=\"left\" > </td>"));
        w.line(n5 + QStringLiteral("<td rowspan = \"2\" align=\"left\" > </td>"));
        if (thirteen) w.line(n5 + QStringLiteral("<td rowspan = \"2\" align=\"left\" > </td>"));
        w.line(QStringLiteral("</tr>"));
        w.line(QStringLiteral("<tr style=\"font-size:11px;COLOR:BLACK;\">"));
        w.line(n5 + QStringLiteral("<td COLSPAN = \"2\" align=\"left\" >Sell Qty.  ") + plainNumber(sellQty) +
               QStringLiteral("</tD><td COLSPAN = \"2\" align=\"left\" >  Sell Value  ") + plainNumber(-sellValue) + E);
        w.line(n5 + QStringLiteral("<td  align=\"left\" >Net Value. </TD><td COLSPAN = \"3\" align=\"left\" >") +
               plainNumber(abs(sellValue) - abs(buyValue)) + E);
        w.line(QStringLiteral("</tr>"));
        t.netObligation += abs(sellValue) - abs(buyValue);
        buyQty = sellQty = buyValue = sellValue = 0;
    };

    // The rates as whole numbers, for the per-trade taxes' quick path.
    const std::optional<Whole> staxRate = wholeOf(spec.serviceTaxRate), sttRate = wholeOf(spec.sttPercent),
                               futuresSttRate = spec.futuresSttPercent ? wholeOf(*spec.futuresSttPercent) : std::nullopt;
    TradeCells c;
    for (const Row& r : rows) {
        c.bind(r);
        const QString key = c[TradeCells::SecName].toString().trimmed();
        // A change of contract closes the block of the one before. This relies on the rows
        // arriving grouped by contract: one that came back later would get a second summary. The
        // empty name stops a summary from being printed ahead of the first row.
        if (!contractRow && !previous.isEmpty() && previous != key) summary(false);
        const Decimal qty = numberOf(c[TradeCells::Qty]);
        const Decimal total = numberOf(c[TradeCells::Total]);
        const Decimal brok = numberOf(c[TradeCells::Brok]);
        // Anything other than exactly BUY is added to the sale side. The STT below goes by the
        // sign of the quantity instead, so a row needs both to agree for its sums and its tax to
        // match.
        if (c[TradeCells::BuySale].toString() == QLatin1String("BUY")) {
            buyQty += qty;
            // Brokerage is subtracted on both sides, which makes a negative purchase total larger
            // in size and a positive sale total smaller. With totals of -1000 and 1100 and
            // brokerage of 10 each, the values are -1010 and 1090 and the net value is 80.
            buyValue += total - brok;
        } else {
            sellQty += qty;
            sellValue += total - brok;
        }
        // STT a fixed per cent of a sale's value; purchases none.
        const QString instrument = c[TradeCells::Instrument].toString();
        // The separate rate needs both a rate in the spec and an instrument type that starts with
        // FUT or SLB. Options keep the general rate.
        const bool futuresRate =
            spec.futuresSttPercent && (instrument.startsWith(QLatin1String("FUT")) || instrument.startsWith(QLatin1String("SLB")));
        const Decimal& percent = futuresRate ? *spec.futuresSttPercent : spec.sttPercent;
        // Shown only in the breakup.
        TaxCell stt;
        if (spec.breakup && qty < 0) {
            const std::optional<Whole> price = wholeOf(c[TradeCells::Price]), q = wholeOf(c[TradeCells::Qty]);
            const std::optional<Whole>& rate = futuresRate ? futuresSttRate : sttRate;
            // The argument 2 stands for the division by 100 that a per cent rate needs: 100 x -50
            // x 0.017 is -85, which becomes -0.85, or -85 hundredths. The sign comes from the
            // negative sale quantity and is dropped on the next line. An empty factor or an empty
            // result leads to the same formula on Decimal.
            const std::optional<long long> h = price && q && rate ? roundedHundredths({*price, *q, *rate}, 2) : std::nullopt;
            stt = h ? TaxCell{*h < 0 ? -*h : *h} : TaxCell{std::nullopt, Round(abs(numberOf(c[TradeCells::Price]) * qty * percent / 100), 2)};
        }
        // The trade's lines go to the writer as one line holding its own line ends.
        QString tr = QStringLiteral("<tr style=\"font-size:11px;COLOR:BLACK;\">");
        // Sets room aside for a typical row, so the many small appends below seldom have to move
        // the string.
        tr.reserve(1024);
        // The line end goes before the text here and in cell(), so the finished string neither
        // starts nor ends with one and can be handed over as a single line.
        const auto line = [&tr](const QString& text) {
            tr += QLatin1String("\r\n");
            tr += text;
        };
        const auto cell = [&](const QString& open, const QString& text) {
            tr += QLatin1String("\r\n");
            tr += open;
            tr += text;
            tr += E;
        };
        cell(L, escOrBlank(c[TradeCells::OrderNo]));
        cell(L, escOrBlank(c[TradeCells::OrderTime]));
        cell(L, escOrBlank(c[TradeCells::TradeNo]));
        cell(R, escOrBlank(c[TradeCells::TradeTime]));
        cell(S, escOrBlank(c[TradeCells::SecName]));
        if (thirteen) {
            // Bought and sold apart; an empty quantity counts as 0 in both.
            const QString zero = QStringLiteral("0"), shown = c[TradeCells::Qty].isNull() ? zero : common::plainNumberText(c[TradeCells::Qty].toString());
            // A quantity above zero goes to the bought cell with 0 beside it; a quantity of zero
            // or less goes to the sold cell. The sign decides, not the BUYSALE text.
            cell(R, qty > 0 ? shown : zero);
            cell(R, qty > 0 ? zero : shown);
        } else {
            cell(R, escOrBlank(c[TradeCells::BuySale]));
            cell(R, !c[TradeCells::Qty].isNull() ? common::plainNumberText(c[TradeCells::Qty].toString()) : QStringLiteral(" "));
        }
        cell(R, pointTwoOf(c[TradeCells::Price]));
        cell(R, pointTwoOf(c[TradeCells::Total]));
        if (contractRow) {
            // The three cells that follow come from the custodian's figures for this contract, not
            // from the trade row. Charges are looked up by the four-part key, the STT by the
            // trimmed contract name.
            const FoCharges ch = spec.client->custByContract.value(
                custodianKey(c[TradeCells::SecName], c[TradeCells::OptionType], c[TradeCells::Strike], c[TradeCells::BuySale]));
            const Decimal cbrok = numberOf(ch.brok);
            cell(R, pointTwo(cbrok));
            cell(R, pointTwo(numberOf(ch.stax)));
            cell(R, pointTwo(spec.client->custStt30.value(key)));
            if (spec.breakup) {
                // The breakup adds two computed cells after the custodian's own: service tax on
                // the custodian brokerage at the day's rate, and STT from the price and quantity.
                cell(R, plainNumber(Round(spec.serviceTaxRate * cbrok, 2)));
                cell(R, stt.text());
            }
            // The custodian brokerage, not TRN_BROK, enters the total here and so also lowers
            // netAmount at the end. The buy and sell values above still use TRN_BROK.
            t.totalBrokerage += cbrok;
        } else {
            // The whole-number form is worked out only when a tax or the net total will need it.
            const std::optional<Whole> b = spec.breakup || thirteen ? wholeOf(c[TradeCells::Brok]) : std::nullopt;
            TaxCell stax;
            if (spec.breakup) {
                // The argument is 0 here, unlike for the STT, because the service tax rate is
                // already a fraction: 25.50 x 0.12 is 3.06, or 306 hundredths.
                const std::optional<long long> h = b && staxRate ? roundedHundredths({*b, *staxRate}, 0) : std::nullopt;
                stax = h ? TaxCell{*h} : TaxCell{std::nullopt, Round(spec.serviceTaxRate * brok, 2)};
            }
            cell(R, pointTwoOf(c[TradeCells::Brok]));
            // Without the breakup an empty cell is written in place of each tax, so the row keeps
            // its place under the headings.
            if (spec.breakup) cell(R, stax.text());
            else line(QStringLiteral("      <td align=\"left\" ></td>"));
            if (spec.breakup) cell(R, stt.text());
            else line(QStringLiteral("      <td align=\"right\" ></td>"));
            if (thirteen) {
                // Takes brokerage and, in the breakup, both taxes off the total in whole numbers.
                // Once a step yields nothing, net stays empty through the rest of the chain and
                // the full formula runs on Decimal. A purchase of -1000 with brokerage of 10 and
                // service tax of 1.20 gives -1011.20. This figure is for the row alone and does
                // not enter the totals.
                std::optional<Whole> net = wholeOf(c[TradeCells::Total]);
                net = net && b ? difference(*net, *b) : std::nullopt;
                if (spec.breakup)
                    for (const TaxCell* tax : {&stax, &stt}) net = net && tax->hundredths ? difference(*net, Whole{*tax->hundredths, 2}) : std::nullopt;
                cell(R, net ? pointTwoOf(*net) : pointTwo(total - brok - (spec.breakup ? stax.value() + stt.value() : Decimal(0))));
            }
            t.totalBrokerage += brok;
        }
        line(QStringLiteral("</tr>"));
        w.line(tr);
        // Set after the row is finished, as the next turn compares its contract with this one.
        previous = key;
        // Sums the gross totals; the brokerage is taken off once, after the loop.
        t.netAmount += total;
    }
    // Closes the last contract, which no change of name does. It comes after the loop because this
    // block prints the full brokerage. With an empty list it still prints one block of zeros.
    summary(true);
    // From here on netAmount is after brokerage: totals of -1000 and 1100 with brokerage of 20 in
    // all give 80. This is why the Brokerage row in Note::levies() deducts nothing.
    t.netAmount -= t.totalBrokerage;
    // Ends the table that the caller opened, then a spacer table keeps the next section apart.
    w.line(QStringLiteral("</TABLE>"));
    w.line(QStringLiteral("<table border=0 cellspacing=0 cellpadding=0 width=100%><tr><td width=66%>&nbsp;</td></tr></table>"));
    return t;
}

// The Note lives for this one expression, so its references to the arguments stay valid
// throughout. The data must hold at least one trade row and set both the installation and the
// client.
QStringList writeFoNote(const FoNoteInput& data, const FoNoteProfile& profile, const FoNoteOptions& options) {
    return Note(data, profile, options).lines();
}

}  // namespace notes
