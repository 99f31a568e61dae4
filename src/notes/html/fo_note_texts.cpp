#include "notes/html/fo_note_texts.h"

namespace notes {

QStringList foExtracts(const FoExtractWording& w) {
    QStringList l{
        QStringLiteral("<h5 align=center style=\"COLOR:BLACK;\"><u>EXTRACTS FROM THE BYELAWS & REGULATIONS PERTAINING TO ARBITRATION</u></H5>"),
        QStringLiteral("<table border=0 width=100% style=\"COLOR:BLACK;font-weight:demi-bold;font-size:11px;font-family:verdana,helvetica,arial;\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td valign=top width=3%>(1)</td>"),
        QStringLiteral("<td width=96%><div>All claims,differences or disputes between the Trading Members <i>inter se</i> and between Trading"),
        QStringLiteral("Members and Constituents arising out of or in relation to dealings, contracts and transactions made subject"),
        QStringLiteral("to the Bye-Laws, Rules and Regulations of the Exchange, or with reference to anything incidental thereto,"),
        QStringLiteral("or in pursuance thereof, or relating to their validity, construction, interpretation or fulfilment, shall"),
        QStringLiteral("be submitted to arbitration in accordance with the provisions of these Bye-Laws and Regulations.</div>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td valign=top>(2)</td>"),
        QStringLiteral("<td>"),
        QStringLiteral("In all dealings,contracts and transactions,which are made or deemed to be made subject to the"),
        QStringLiteral("Bye-Laws,Rules and Regulations of the Exchange, the provisions relating to arbitration shall form"),
        QStringLiteral("and shall be deemed to form part of the dealings, contracts and transactions, and the parties"),
        QStringLiteral("shall be deemed to have entered into an agreement in writing by which all claims, differences"),
        QStringLiteral("or disputes of the nature referred to in clause (1) above shall be submitted to arbitration"),
        QStringLiteral("as per the"),
        QStringLiteral("provisions of these Bye-Laws and Regulations."),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td valign=top>(3)</td>"),
    };
    l << w.periodClause;
    l << QStringList{
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td valign=top>(4)</td>"),
        QStringLiteral("<td valign=top>Save as otherwise specified by the Relevant Authority, the seat of arbitration for"),
        QStringLiteral("different regions shall be as follows:"),
        QStringLiteral("<table border=.5pt width=100% bordercolor=#111111 cellspacing=0 cellpadding=0 style=\"COLOR:BLACK;font-size:11px;border-collapse\">"),
        QStringLiteral("<tr style=\"font-weight:bold;font-size:10px;\">"),
        QStringLiteral("<td width=40%  style=\"padding-right:6px;\">Seats of Arbitration - REGIONAL ARBITRATION CENTRES (RAC)</td>"),
        QStringLiteral("<td width=60%  style=\"padding-right:6px;\">STATES & UNION TERRITORIES COVERED BY THE RAC</TD>"),
        QStringLiteral("</TR>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD width=40%>&nbsp;DELHI"),
        QString(QStringLiteral("&nbsp;")).repeated(29),
        QString(QStringLiteral("&nbsp;")).repeated(6) + QStringLiteral("</TD>"),
        QStringLiteral("<TD  width=60% style=\"padding-right:6px;\">Delhi,Haryana,Uttar Pradesh,Himachal Pradesh,Punjab,Jammu & Kashmir,Chandigarh,Rajasthan,Uttranchal."),
        QStringLiteral("</TD>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD>&nbsp;RIREREZ</TD>"),
        QStringLiteral("<TD style=\"padding-right:6px;\">West Bengal,Bihar,Orissa,Assam,Arunachal Pradesh,Mizoram,Manipur,Sikkim,Meghalaya,Nagaland,Tripura,Jharkhand,Chhatisgarh.</td></tr>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD>&nbsp;CHENNAI</TD>"),
        QStringLiteral("<TD>Andhra Pradesh,Karnataka,Kerala,Tamilnadu,Andaman & Nicobar,Lakshadweep,Pondicherry."),
        QStringLiteral("</td></tr>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD>&nbsp;MUMBAI</TD>"),
        QStringLiteral("<TD>Maharashtra,Gujrat,Goa,Daman & Diu,Dadra & Nagar Haveli,Madhya Pradesh."),
        QStringLiteral("</td> </tr> </table> </td> </tr> <tr>"),
        QStringLiteral("<td valign=top>(5)</td>"),
        QStringLiteral("<td>"),
        QStringLiteral("Save as otherwise specified by the Relevant Authority,the criteria for selection"),
        QStringLiteral("of seat of arbitration for a particular matter is as follows:"),
        QStringLiteral("<table border=1 bordercolor=#111111 cellspacing=0 cellpadding=0 style=\"COLOR:BLACK;font-size:11px;border-collapse\">"),
        QStringLiteral("<tr style=\"font-weight:bold;font-size:10px;\">"),
        QStringLiteral("<td width=20% style=\"padding-left:6px;\">Parties to Dispute</td>"),
        QStringLiteral("<td width=40% style=\"padding-left:6px;\">Place of filling the Application for Arbitration</td>"),
        QStringLiteral("<td width=40% style=\"padding-left:6px;\">Place of Hearing</td>"),
        QStringLiteral("</tr> <tr><td valign=top style=\"padding-left:6px;\">TM* V/s TM</td>"),
        QStringLiteral("<td>"),
        QStringLiteral("<TABLE border=0 style=\"COLOR:BLACK;font-size:11px;border-collapse\">"),
        QStringLiteral("<tr><td valign=top>(a)</td>"),
        QStringLiteral("<td valign=top>If the dealing Offices of both Trading Members From where the"),
        QStringLiteral("dealings were made lie in the states and union territories covered by one"),
        QStringLiteral("Regional Arbitration Centre, the Application for Arbitration shall be filed by the"),
        QStringLiteral("Applicant Trading Member at that Regional Arbitration Centre."),
        QStringLiteral("</TD>    </TR>  <TR> <td valign=top>(b)</td>"),
        QStringLiteral("<td>If the dealing offices of both Trading Members from where the dealing"),
        QStringLiteral("were made lie under different Regional Arbitration Centres, the Application for"),
        QStringLiteral("Arbitration shall be filed at the Regional Arbitration Centre covering the dealing"),
        QStringLiteral("office of the Respondent Trading Member."),
        QStringLiteral("</td> </tr> </table> </td>"),
        QStringLiteral("<td style=\"padding-left:6px;\" valign=top>The hearing shall be held at the RAC where the"),
        QStringLiteral("Application for Arbitration has been filed, and the Applicant and the Respondent Trading"),
        QStringLiteral("Member shall attend the hearing in that particular RAC.</td> </tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td style=\"padding-left:6px;\" valign=top>TM V/s C* <BR>&<BR>C V/s TM</TD>"),
        QStringLiteral("<TD valign=top><TABLE BORDER=0 STYLE=\"COLOR:BLACK;border-collapse:collapse;font-size:11px;\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td  valign=top>&nbsp;</td>"),
        QStringLiteral("<td valign=top>The Application for Arbitration shall be filed by the Applicant"),
        QStringLiteral("at the RAC covering the state in which the Constituent ordinarily resides."),
        QStringLiteral("</td>"),
        QStringLiteral("</tr></table>"),
        QStringLiteral("</td>"),
        QStringLiteral("<td style=\"padding-left:6px;\" valign=top>The hearing shall be held in that RAC where the Applicant has filed the Application"),
        QStringLiteral("for Arbitration, and the parties shall attend the hearing in that particular RAC.</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
    };
    l << w.seatClauses;
    l << QStringList{
        QStringLiteral("<tr style=\"font-weight:bold;font-size:10px;\">"),
        QStringLiteral("<td>&nbsp;</td>"),
        QStringLiteral("<td>*\"TM\" stands for \"Trading Member\" and \"C\" stands for \"Constituent\"</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr style=\"font-weight:bold;font-size:10px;\">"),
    };
    l << w.reference;
    l << QStringLiteral("</tr>") << QStringLiteral("</table>");
    return l;
}

QStringList internetSeatClause(const QString& number) {
    return {QStringLiteral("<tr style=\"font-weight:bold;font-size:10px;\">"),
            QStringLiteral("<td valign=top>") + number + QStringLiteral("</td>"),
            QStringLiteral("<td>Unless otherwise specifically agreed in writing between the Trading Member and the constituent, "
                          "for disputes arising out of internet trading the seat of arbitration shall be the Regional "
                          "Arbitration Centre of the area where the constituent ordinarily resided when the dealing was made; "
                          "for a non-resident Indian constituent it shall be the Regional Arbitration Centre of the area where "
                          "the correspondence office of the Trading Member is situated.</td></tr>")};
}

namespace {

FoNoteTexts texts(const QString& exchangeLtd, const QString& exchangeLimited) {
    FoNoteTexts t;
    t.jurisdiction = QStringLiteral(
        "In matters where the Exchange is a party to the dispute, the Civil Courts at Mumbai shall have exclusive "
        "jurisdiction, and in all other matters the proper Courts within the area covered by the Regional Arbitration "
        "Centre shall have jurisdiction in respect of the arbitration proceedings falling within the area of, and "
        "conducted at, that Regional Arbitration Centre.<br>");
    t.agreement = QStringLiteral(
                      "This contract constitutes and shall be deemed to constitute as provided overleaf an agreement between "
                      "you and me/us that all claims, differences and disputes in respect of the dealings, transactions and "
                      "contracts made before, on or after the date of this contract, including any question whether such "
                      "dealings, transactions and contracts have been entered into at all, shall be referred to arbitration "
                      "as provided in the Rules, Bye-Laws and Regulations of ") +
                  exchangeLtd + QStringLiteral(" <br> ");
    FoExtractWording w;
    w.periodClause = {
        QStringLiteral("<td>All Claims,differences or disputes referred to in clause(1) above shall be"),
        QStringLiteral("submitted to arbitration within six months from the date on which the claim, difference or"),
        QStringLiteral("dispute arose. The time taken in conciliation proceedings, if any, initiated and conducted"),
        QStringLiteral("as per the provisions of the Exchange, and the time taken by the Relevant Authority to"),
        QStringLiteral("administratively resolve the claim, difference or dispute shall be excluded"),
        QStringLiteral("for the purpose of determining the period of six months."),
    };
    w.seatClauses = internetSeatClause(QStringLiteral("(6)"));
    w.reference = {QStringLiteral("<td  colspan=2>For more details please refer to Chapter XI of the Bye-Laws and Chapter 5 of "
                                  "Future & Option Trading Regulations"),
                   QStringLiteral(" of ") + exchangeLimited + QStringLiteral("</td>")};
    t.extracts = foExtracts(w);
    return t;
}

}  // namespace

const FoNoteTexts& nseNoteTexts() {
    static const FoNoteTexts t = texts(QStringLiteral("National Stock Exchange of India Ltd."),
                                       QStringLiteral("National Stock Exchange of India Limited"));
    return t;
}

const FoNoteTexts& bseNoteTexts() {
    static const FoNoteTexts t = texts(QStringLiteral("Bombay Stock Exchange of India Ltd."),
                                       QStringLiteral("Bombay Stock Exchange of India Limited"));
    return t;
}

}  // namespace notes
