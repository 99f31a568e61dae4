/*
 * Builds the wording and the settings of two BSE note layouts, each as one constant object made on
 * first use. The settings form a chain: the older layout starts as a copy of bseCustodianProfile()
 * and changes some fields, and the 2013 layout starts as a copy of the older one and changes some
 * more. A value set in the older layout therefore reaches the 2013 one unless it is set again
 * there. Each profile points to its own texts object, and both texts take their extracts from the
 * same bye-law list. Nothing here is changed after it is built, so callers share the objects by
 * reference.
 */
#include "notes/html/fo_note_profiles.h"
#include "notes/html/fo_note_texts.h"

namespace notes {

namespace {

// The bye-laws on arbitration and the courts, the same in both layouts.
QStringList bseBylaws() {
    // Browsers collapse ordinary spaces in a row, so padding inside a cell has to be made of this
    // entity.
    const QString nbsp = QStringLiteral("&nbsp;");
    // The entries are pieces of one HTML table, not whole rows: the table opened by the second
    // entry is closed by the last, and the table of arbitration centres is nested in a cell of it.
    // A row often spans several entries, so adding, dropping or moving one must keep the tags
    // balanced. The result is a new list at each call, so each texts object owns its copy, while
    // an edit here changes both layouts.
    return {
        QStringLiteral("<h5 align=center style=\"COLOR:BLACK;\"><u>Derivatives/Currency Derivatives Segment Bye-laws</u></H5>"),
        QStringLiteral("<table border=0 width=100% style=\"COLOR:BLACK;font-weight:demi-bold;font-size:11px;font-family:verdana,helvetica,arial;\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td valign=top width=3%>(12.1)</td>"),
        QStringLiteral("<td width=96%><div>In case of any claim, complaint, dispute or difference between a Member and a Client"),
        QStringLiteral("arising out of or in relation to any contract in the Derivatives Segment, or to its trading, clearing or"),
        QStringLiteral("settlement, it shall be resolved by arbitration in accordance with the procedure laid down in this"),
        QStringLiteral("Chapter, and no party shall initiate legal proceedings in any court or other tribunal in respect of it"),
        QStringLiteral("without the permission of the Governing Council.</div>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td valign=top>(12.2)</td>"),
        QStringLiteral("<td>"),
        QStringLiteral("In the case of every claim, complaint, dispute or difference of the kind referred to in"),
        QStringLiteral("Bye-law (12.1), any party may apply for arbitration to the concerned Regional Arbitration Centre of the"),
        QStringLiteral("Exchange, in the form and with the fee that the Derivatives Segment specifies from time to time."),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td valign=top>(12.36)</td>"),
        QStringLiteral("<td>"),
        QStringLiteral("All dealings, transactions and contracts which are subject to these Rules, Byelaws and Regulations"),
        QStringLiteral("shall be deemed to have been entered into and performed in Mumbai, and the parties submit to the"),
        QStringLiteral("jurisdiction of the courts in Mumbai. Once the amendments with regard to Regional Arbitration Centres"),
        QStringLiteral("are in force, the courts in Mumbai shall have exclusive jurisdiction in respect of all proceedings to"),
        QStringLiteral("which the Exchange is a party, and in all other proceedings the courts within the area of the"),
        QStringLiteral("respective Regional Arbitration Centre shall have jurisdiction."),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td valign=top>(3.1A)</td>"),
        QStringLiteral("<td>"),
        QStringLiteral("The Application for Arbitration shall be filed by the Applicant at the concerned Regional Arbitration Centre"),
        QStringLiteral("(column 1 of the table below) that covers the state or union territory (column 2) of the most recent"),
        QStringLiteral("residential address or registered office of the Client as communicated to the Member. For a non-resident"),
        QStringLiteral("Indian Client the seat shall be the Regional Arbitration Centre that covers the address or registered"),
        QStringLiteral("office of the Member, as its membership is corporate or non-corporate. The hearings shall be held at the"),
        QStringLiteral("Regional Arbitration Centre where the Application for Arbitration was filed."),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td valign=top></td>"),
        QStringLiteral("<td>"),
        QStringLiteral("<table border=.5pt width=100% bordercolor=#111111 cellspacing=0 cellpadding=0 style=\"COLOR:BLACK;font-size:11px;border-collapse:collapse;\">"),
        QStringLiteral("<tr style=\"font-weight:bold;font-size:10px;\">"),
        QStringLiteral("<td width=40%  style=\"padding-right:6px;\">Seats of Arbitration - REGIONAL ARBITRATION CENTRES (RAC)</td>"),
        QStringLiteral("<td width=60%  style=\"padding-right:6px;\">STATES & UNION TERRITORIES COVERED BY THE RAC</TD>"),
        QStringLiteral("</TR>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD width=40%>&nbsp;DELHI"),
        nbsp.repeated(29),
        nbsp.repeated(6) + QStringLiteral("</TD>"),
        QStringLiteral("<TD  width=60% style=\"padding-right:6px;\">Delhi,Haryana,Uttar Pradesh,Himachal Pradesh,Punjab,Jammu & Kashmir,Chandigarh,Rajasthan,Uttranchal."),
        QStringLiteral("</TD>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD>&nbsp;RIREREZ</TD>"),
        QStringLiteral("<TD style=\"padding-right:6px;\">West Bengal,Bihar,Jharkhand,Orissa,Assam,Arunachal Pradesh,Mizoram,Manipur,Sikkim,Meghalaya,Nagaland,Tripura,Chhattisgarh.</td></tr>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD>&nbsp;CHENNAI</TD>"),
        QStringLiteral("<TD>Andhra Pradesh,Kamataka,Keraia,Tamilnadu,Andaman & Nicobar,Lakshadweep,Pondicherry.</td></tr>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD>&nbsp;MUMBAI</TD>"),
        QStringLiteral("<TD>Maharashtra,Gujarat,Goa,Daman & Diu,Dadra & Nagar Haveli,Madhya Pradesh.</td></tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td valign=top></td><td><b>JURISDICTION OF COURTS:-</b> Upon the amendments to the Rules, Bye-laws and "
                       "Regulations with regard to Regional Arbitration Centres coming into force, the courts in Mumbai shall have "
                       "exclusive jurisdiction in respect of all proceedings to which the Exchange is a party, and in all other "
                       "proceedings the courts within the area of the respective Regional Arbitration Centre shall have "
                       "jurisdiction.</td></tr>"),
        QStringLiteral("<tr style=\"font-weight:bold;font-size:10px;\"><td colspan=2>&nbsp;</td></tr>"),
        QStringLiteral("</table>"),
    };
}

// Two table rows whose end tags are left out. HTML closes such a row at the next row or at the end
// of the table, so a cell placed straight after this text would join the second row.
const QString kBseTitle = QStringLiteral(
    "<tr> <td  valign=center align=center  > <b>REGULATION - 8</b> <br><BR> <b> Contract Notes for Derivatives Segment </b><br> "
    "Contract Note - Form A </td>\r\n<tr> <td  valign=center align=center  > <b>[Contract Note issued by Trading Member acting as "
    "broker & agent]</b> </td>");

}  // namespace

// The object is a function-local static, so the pointer a profile keeps to it stays valid for the
// rest of the run. C++ guarantees that it is built once, even when several threads make the first
// call together.
const FoNoteTexts& bseOldNoteTexts() {
    static const FoNoteTexts t = [] {
        // Only terms and extracts are filled in; any other field keeps the default of FoNoteTexts.
        FoNoteTexts o;
        // The markup is limited to line breaks and bold, with no block or table tag, so the text
        // can stand inside a table cell.
        o.terms = QStringLiteral(
            "This contract is made subject to the Rules, Bye-laws, Regulations, Business Requirement Specifications, orders, "
            "notices and decisions of the Derivatives Segment/Currency<br>Derivatives Segment of the Stock Exchange, Mumbai and of "
            "its Clearing House.<br>Brokerage/Commission has been expressly marked and charged as stated and at rates not "
            "exceeding the official scale of brokerage.<br>The brokerage/commission is not included in the purchase price or "
            "excluded from the sale price. The Courts in Mumbai shall have exclusive jurisdiction in respect of all proceedings to "
            "which the Exchange is a party, and in all other proceedings the Courts within the area of the respective Regional "
            "Arbitration Centre shall have jurisdiction.<br>In the event of any claim (whether admitted or not) difference or "
            "dispute between you and me/us arising out of these transactions, it shall be referred to arbitration at the concerned "
            "Regional Arbitration Centre under the Rules, Bye-laws, Regulations and Business Requirement Specifications of the "
            "Derivatives Segment.<br><b>The Provisions printed overleaf form a part of the contract.</b>");
        o.extracts = bseBylaws();
        return o;
    }();
    return t;
}

// Built once and shared in the same way as bseOldNoteTexts(), with different terms but the same
// bye-laws.
const FoNoteTexts& bse2013NoteTexts() {
    static const FoNoteTexts t = [] {
        FoNoteTexts n;
        // The literal is split in two because kFoExchangeSite is joined in at run time, in the
        // middle of point 3; the second part therefore starts with the full stop that ends that
        // sentence. The point numbers are typed into the text, so adding or removing a point means
        // renumbering the ones after it.
        n.terms = QStringLiteral(
                      "<b>* Alternatively, these details may be furnished separately as Annexure to the Contract Note.</b><br>"
                      "<br>1.  This contract shall be governed and is made subject to the Rules, Bye-laws and Regulations and the "
                      "circulars or directions issued from time to time by the Exchange (BSE Ltd) and by SEBI."
                      "<br>2.  Brokerage has been charged as stated above, at rates not exceeding the official scale that the "
                      "Exchange permits."
                      "<br>3.  In the event of any claim (whether admitted or not) difference or dispute in respect of this "
                      "contract, it shall be referred to arbitration at the concerned Regional Arbitration Centre under the Rules, "
                      "Bye-laws and Regulations of the Exchange, the details of which are available on ") +
                  kFoExchangeSite +
                  QStringLiteral(".  <br>4.  The courts in Mumbai shall have exclusive jurisdiction in respect of all proceedings "
                                 "to which the Exchange is a party, and in all other proceedings the courts within the area of "
                                 "the respective Regional Arbitration Centre shall have jurisdiction.<br>  ");
        n.extracts = bseBylaws();
        return n;
    }();
    return t;
}

// The exchange, the file prefix, the table names and the station code are not set here, so they
// stay those of the custodian profile. As WriteFoClientNote names a file by prefix, client code
// and day, a note of this layout and a custodian BSE note for the same client, day and folder get
// the same file name.
const FoNoteProfile& bseOldProfile() {
    static const FoNoteProfile p = [] {
        // This is a copy, so the changes below leave the shared custodian profile as it was. A
        // field added to the custodian profile later also takes effect here unless it is set
        // below.
        FoNoteProfile b = bseCustodianProfile();
        b.name = QStringLiteral("BseOld");
        // checkFoInstallationRows puts this value in place of a null EXCHANGE in the company
        // table. With it, a company row without an exchange counts as a BFO row; with NFO here,
        // the same row would not match BFO.
        b.companyKeyDefault = QStringLiteral("BFO");
        // kBseTitle is a global of this file and is copied only once. A first call from another
        // file's global initialiser could run before it is built, and the profile would keep that
        // value for the whole run.
        b.titleBox = kBseTitle;
        b.consolidatedStampFirms = {QStringLiteral("VESKA"), QStringLiteral("ORLE")};
        // The other firm lists are replaced by assignment; this one has to be emptied explicitly,
        // or the custodian profile's entries would stay in force.
        b.itemisedServiceTaxFirms.clear();
        b.billStampFirms = {QStringLiteral("Q.Z.B.K"), QStringLiteral("PRAV")};
        b.billServiceTaxFirms = {QStringLiteral("ORLE"), QStringLiteral("Q.Z.B.K")};
        b.billSttFirms = {QStringLiteral("Q.Z.B.K")};
        b.levies = FoLevyRules::Memo;
        b.tax3 = true;
        b.tax2Stamp = false;
        b.cinLine = true;
        // Ends a bold run, a cell and a row, in that order, so the markup before it must have
        // opened all three.
        b.netEnd = QStringLiteral("</B></td></tr>");
        b.annexureRowsTotal = true;
        // Must be set along with the other fields: the copy still points to the custodian
        // profile's texts.
        b.texts = &bseOldNoteTexts();
        return b;
    }();
    return p;
}

// Inherits from the older BSE layout, not directly from the custodian profile, so the title box,
// the levy rules, the tax flags and the three bill lists set there apply here too. Check this
// layout as well whenever one of those is changed.
const FoNoteProfile& bse2013Profile() {
    static const FoNoteProfile p = [] {
        // The first call builds the older profile too if nothing has asked for it yet; that order
        // is safe because the older one never refers back to this one.
        FoNoteProfile b = bseOldProfile();
        b.name = QStringLiteral("Bse2013");
        b.numberLabel = QStringLiteral("CONTRACT NOTE NO:- ");
        // Assignment replaces the inherited list and does not add to it: the older layout has two
        // codes here, this one keeps only the first. The dropped code is still in the inherited
        // billServiceTaxFirms, so the lists have to be edited one by one.
        b.consolidatedStampFirms = {QStringLiteral("VESKA")};
        // The older layout does not set this field, nor the trade columns and the flags below, so
        // there they keep the custodian profile's values.
        b.sttRule = FoSttRule::Dated;
        b.tradeColumns = FoTradeColumns::Thirteen;
        b.logoTradingCode = true;
        b.branchPhones = true;
        b.netLabel = QStringLiteral("Net Amount due to us/you-Rs.");
        b.signatoryLabel = QStringLiteral("Name & Signature of Partner / Proprietor / Authorized Signatory");
        b.serviceTaxNo = true;
        // Without this line the copy would go on pointing to the older layout's terms.
        b.texts = &bse2013NoteTexts();
        return b;
    }();
    return p;
}

}  // namespace notes
