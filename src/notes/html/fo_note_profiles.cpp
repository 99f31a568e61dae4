#include "notes/html/fo_note_profiles.h"

#include "notes/html/fo_note_texts.h"

namespace notes {

const FoNoteProfile& nseCustodianProfile() {
    static const FoNoteProfile p = [] {
        FoNoteProfile n;
        n.name = QStringLiteral("NseCustodian");
        n.exchange = QStringLiteral("NFO");
        n.filePrefix = QStringLiteral("FOCN_");
        n.companyTable = QStringLiteral("PARA");
        n.sebiColumn = QStringLiteral("FOSEBIREGNNO");
        n.stationCode = QStringLiteral("N");
        n.taxKey = QStringLiteral("FO");
        n.ledgerLetter = QStringLiteral("F");
        n.exchangeName = QStringLiteral("National Stock Exchange of India Ltd.");
        n.titleBox = QStringLiteral("<tr> <td  valign=center align=center  > <b>CONTRACT NOTE</b> <br><BR> <b> Futures & Options "
                                    "Segment of NSE </b><br> (Pursuant to Regulation 3.6) </td>");
        n.leadIn = QStringLiteral("I/We have this day done by your order and on your account the following transactions: ");
        n.numberLabel = QStringLiteral("Cont.Note No:- ");
        n.consolidatedStampFirms = {QStringLiteral("VESKA")};
        n.hiddenNetObligationFirms = {QStringLiteral("HLV")};
        n.itemisedServiceTaxFirms = {QStringLiteral("GRNX")};
        n.billStampFirms = {QStringLiteral("PRAV")};
        n.texts = &nseNoteTexts();
        return n;
    }();
    return p;
}

const FoNoteProfile& bseCustodianProfile() {
    static const FoNoteProfile p = [] {
        FoNoteProfile b;
        b.name = QStringLiteral("BseCustodian");
        b.exchange = QStringLiteral("BFO");
        b.filePrefix = QStringLiteral("BSEFOCN_");
        b.companyTable = QStringLiteral("PARA_FIXES");
        b.sebiColumn = QStringLiteral("BFOSEBIREGNO");
        b.stationCode = QStringLiteral("B");
        b.taxKey = QStringLiteral("BFO");
        b.ledgerLetter = QStringLiteral("X");
        b.exchangeName = QStringLiteral("Bombay Stock Exchange of India Ltd.");
        b.titleBox = QStringLiteral("<tr> <td  valign=center align=center  > <b>REGULATION - 8</b> <br><BR> <b> Contract Notes for "
                                    "Derivatives Segment </b><br> Contract Note - Form A </td></tr><tr><td valign=center "
                                    "align=center><b>[Contract Note issued by Trading Member acting as broker & agent]</b></td>");
        b.leadIn = QStringLiteral("I/We have this day entered into the following transactions for you as your broker:-");
        b.numberLabel = QStringLiteral("Form A No:- ");
        b.consolidatedStampFirms = {QStringLiteral("ORLE"), QStringLiteral("VESKA")};
        b.hiddenNetObligationFirms = {QStringLiteral("HLV")};
        b.itemisedServiceTaxFirms = {QStringLiteral("GRNX")};
        b.billStampFirms = {QStringLiteral("PRAV")};
        b.intradayFirms = {QStringLiteral("ORLE"), QStringLiteral("Q.Z.")};
        b.intraday = true;
        b.marksMissingStamp = true;
        b.texts = &bseNoteTexts();
        return b;
    }();
    return p;
}

bool firmMatches(const QString& companyName, const QStringList& patterns) {
    for (const QString& prefix : patterns)
        if (companyName.startsWith(prefix)) return true;
    return false;
}

}  // namespace notes
