/*
 * Builds the fixed texts and settings of the NSE and MCX memo notes, each once on first call, and
 * hands out constant references to them. The profiles form a chain: the NSE one starts as a copy
 * of nseCustodianProfile, the MCX one as a copy of the NSE memo profile, and each then assigns its
 * differences. A change to the NSE memo profile therefore reaches the MCX note too, unless
 * mcxMemoProfile sets that field itself. The texts are assembled through foExtracts and tied to
 * their profile by pointer.
 */
#include "notes/html/fo_note_profiles.h"
#include "notes/html/fo_note_texts.h"

namespace notes {

namespace {

// The row stays open after its cell: nseMemoProfile closes it and starts a second one, while the
// MCX title leaves it as it is. The %1 takes the exchange's name.
const QString kMemoTitle = QStringLiteral("<tr> <td  valign=center align=center  > <b>CONTRACT NOTE</b> <br><BR> <b> Futures & Options "
                                          "Segment of %1 </b><br> (Pursuant to Regulation 3.6) </td>");

// The memo notes' claim period: the company's own on the NSE note, six months fixed on the MCX note.
QStringList periodClause(const QString& period) {
    // The period goes in twice, so "six months" gives "within six months from the date" in the
    // second line and "the period of six months." at the end. The cell opened in the first line is
    // left open.
    return {QStringLiteral("<td>All Claims,differences or disputes referred to in clause(1) above shall be"),
            QStringLiteral("submitted to arbitration within ") + period + QStringLiteral(" from the date on which the claim,"),
            QStringLiteral("difference or dispute arose or shall be deemed to have arisen.The time taken in"),
            QStringLiteral("conciliation proceedings,if any,initiated and conducted as per the provisions of the"),
            QStringLiteral("Act and the time taken by Relevant Authority to administratively resolve"),
            QStringLiteral("the claim,differences or disputes shall be excluded for the purpose of determining the period of ") + period +
                QStringLiteral(".")};
}

}  // namespace

const FoNoteTexts& nseMemoNoteTexts() {
    static const FoNoteTexts t = [] {
        // The extracts alone are replaced; the clauses and other texts stay those of nseNoteTexts.
        FoNoteTexts n = nseNoteTexts();
        FoExtractWording w;
        w.periodClause = periodClause(kFoClaimPeriod);
        w.seatClauses = internetSeatClause(QStringLiteral("(6)"));
        w.reference = {QStringLiteral("<td  colspan=2>For more details please refer to Chapter XI of the Bye-Laws and Chapter 5 of "
                                      "Future & Option Trading Regulations"),
                       QStringLiteral(" of National Stock Exchange of India Limited</td>")};
        // Comes after the three assignments, because foExtracts works from the wording as it
        // stands at the call; parts not assigned keep their defaults.
        n.extracts = foExtracts(w);
        return n;
    }();
    return t;
}

const FoNoteTexts& mcxMemoNoteTexts() {
    static const FoNoteTexts t = [] {
        FoNoteTexts m;
        m.clauses = QStringLiteral(
            "1. Brokerage has been charged as indicated separately above and has been at rates not exceeding the official scale "
            "of brokerage.<br>2. This contract is subject to the Rules, Bye-Laws and Regulations and usages of MCX Stock Exchange "
            "Limited.<br>3. The Courts in Mumbai shall have exclusive jurisdiction in respect of all proceedings to which the "
            "Exchange is a party; in all other matters the Courts within the area in which the respective Regional Arbitration "
            "Center is situated shall have jurisdiction.<br>4. This contract constitutes and shall be deemed to constitute as "
            "provided overleaf an agreement between you and me/us that all claims, differences and disputes in respect of the "
            "dealings, transactions and contracts of any date shall be referred to the concerned Regional Arbitration Center and "
            "decided by arbitration as provided in the Rules, Bye-Laws and Regulations of MCX Stock Exchange Limited.<br>");
        FoExtractWording w;
        w.periodClause = periodClause(QStringLiteral("six months"));
        // This clause is one full table row numbered (6), so the internet clause appended after it
        // becomes (7), where the NSE note has it as (6).
        w.seatClauses = {QStringLiteral("<tr>"), QStringLiteral("<td valign=top>(6)</td>"),
                         QStringLiteral("<td>In the event the seat of Arbitration as mentioned in point 4 & 5 above, is far from the "
                                        "place of ordinary residence of the constituent, the constituent may request the Exchange "
                                        "to hold the arbitration proceedings at the Regional Arbitration Center nearest to his "
                                        "place of ordinary residence.</td></tr>")};
        w.seatClauses << internetSeatClause(QStringLiteral("(7)"));
        w.reference = {QStringLiteral("<td  colspan=2>For more details please refer to Chapter XIV of the Bye-Laws and 5&6 of the "
                                      "MCX Stock Exchange (Futures & Options)"),
                       QStringLiteral("Trading & Clearing Regulations of the Exchange</td>")};
        m.extracts = foExtracts(w);
        return m;
    }();
    return t;
}

const FoNoteProfile& nseMemoProfile() {
    static const FoNoteProfile p = [] {
        FoNoteProfile n = nseCustodianProfile();
        n.name = QStringLiteral("NseMemo");
        n.titleBox = kMemoTitle.arg(QStringLiteral("NSE")) +
                     QStringLiteral("</tr><tr><td valign=center align=center>Contract Note issued by Members acting for constituents "
                                    "as Brokers and Agents</td>");
        n.consolidatedStampFirms = {QStringLiteral("VESKA")};
        // The copied list has to be emptied explicitly, or the custodian profile's firms would
        // apply here too.
        n.itemisedServiceTaxFirms.clear();
        n.billStampFirms = {QStringLiteral("Q.Z.B.K"), QStringLiteral("PRAV")};
        n.signatoryFirms = {QStringLiteral("FENRA")};
        n.sttRule = FoSttRule::Dated;
        n.levies = FoLevyRules::Memo;
        // memoLevyRows then adds TAX3 after TAX1, TAX2 and TOTMINBROK.
        n.tax3 = true;
        n.otherChargesFirms = {QStringLiteral("DAVOK")};
        // For these firms memoLevyRows takes the service tax from the bill's STAX column, unless
        // the custodian option is on, which wins.
        n.billServiceTaxFirms = {QStringLiteral("ORLE"), QStringLiteral("Q.Z.B.K")};
        n.billSttFirms = {QStringLiteral("Q.Z.B.K")};
        // The pointer stays good for the profile's whole life: the texts are a function static
        // finished before this one, so they are destroyed after it.
        n.texts = &nseMemoNoteTexts();
        return n;
    }();
    return p;
}

const FoNoteProfile& mcxMemoProfile() {
    static const FoNoteProfile p = [] {
        FoNoteProfile m = nseMemoProfile();
        m.name = QStringLiteral("McxMemo");
        // memoProfileOf finds the profile by this code and checkExchange holds a run to it; left
        // as copied, the MCX note would answer to the NSE code.
        m.exchange = QStringLiteral("MFO");
        m.filePrefix = QStringLiteral("MCXFOCN_");
        m.companyTable = QStringLiteral("PARA_FIXES");
        m.parameterTable = QStringLiteral("PARAMETERS_FIXES");
        m.stationCode = QStringLiteral("M");
        m.taxKey = QStringLiteral("MFO");
        m.ledgerLetter = QStringLiteral("Y");
        m.exchangeName = QStringLiteral("MCX Stock Exchange Limited");
        m.titleBox = kMemoTitle.arg(QStringLiteral("MCX Stock Exchange Limited"));
        m.signatoryFirms.clear();
        m.memberOfLine = false;
        m.verifyLine = false;
        m.sttRule = FoSttRule::Flat;
        m.tax3 = false;
        // The MCX note writes and deducts its stamp duty on its own row, under its own name,
        // whatever the NSE note's control stamp and "Include StampDuty in Tax2" do.
        m.controlStampTakesStamp = false;
        m.tax2Stamp = false;
        // These lists came with the NSE copy; emptying them leaves behind its firm exceptions for
        // the charge label and the service-tax source.
        m.otherChargesFirms.clear();
        m.billServiceTaxFirms.clear();
        m.billStampFirms = {QStringLiteral("PRAV")};
        m.texts = &mcxMemoNoteTexts();
        return m;
    }();
    return p;
}

}  // namespace notes
