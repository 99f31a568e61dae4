#pragma once
// What tells one derivatives contract note from another, as data: where its installation rows
// come from, its file name, its fixed wording and its firm-specific switches.

#include <QString>
#include <QStringList>

namespace notes {

struct FoNoteTexts;

// How the trade table's STT column is rated: one rate on every sale, or (from 01-06-2013) the
// lower rate on futures and SLB sales.
enum class FoSttRule { Flat, Dated };
// Which levy rows a note shows: the custodian window's, or the memo window's with their options.
enum class FoLevyRules { Custodian, Memo };
// The trade table's columns: twelve, or thirteen with the quantities bought and sold apart and a
// net total per row.
enum class FoTradeColumns { Twelve, Thirteen };

struct FoNoteProfile {
    QString name;            // NseCustodian, BseCustodian
    QString exchange;        // the exchange the note is written for
    QString filePrefix;      // FOCN_, BSEFOCN_
    QString companyTable;    // PARA (its NFO row) or PARA_FIXES (the exchange's row)
    QString companyKeyDefault = QStringLiteral("NFO");  // the exchange a company row without one belongs to
    QString parameterTable = QStringLiteral("PARAMETERS");  // or PARAMETERS_FIXES (the exchange's row)
    QString sebiColumn;      // the company row's SEBI registration number
    QString stationCode;     // the STNMAST row
    QString taxKey;          // TAX_DETAIL.EXCHANGE of the levy narrations
    QString ledgerLetter;    // PARTYTRN.SETTNO of the service-tax entries
    QString exchangeName;    // "National Stock Exchange of India Ltd."
    QString titleBox;        // the title box's cell(s), between the title table's opening and closing
    QString leadIn;          // the salutation's second row text
    QString numberLabel;     // "Cont.Note No:- "
    QStringList consolidatedStampFirms;
    QStringList hiddenNetObligationFirms;
    QStringList itemisedServiceTaxFirms;
    QStringList billStampFirms;
    QStringList intradayFirms;   // firms shown the day's bought, sold and net values before the levies
    bool intraday = false;       // whether the note reads those values at all
    bool marksMissingStamp = false;  // no stamp entry shows "-" (ledger) or a blank (control account), not 0
    QStringList signatoryFirms;  // firms whose member block names the directors and signatories
    bool memberOfLine = true;    // "Member of ..." under the closing signature
    bool verifyLine = true;      // "Please Verify Your Trades From ..." at the end
    FoSttRule sttRule = FoSttRule::Flat;
    FoLevyRules levies = FoLevyRules::Custodian;
    bool tax3 = false;                     // the TAX3 levy has rows
    bool tax2Stamp = true;                 // the installation's "Include StampDuty in Tax2" applies
    bool controlStampTakesStamp = true;    // a control stamp on the bills leaves no stamp-duty row
    QStringList otherChargesFirms;         // transaction charges named "Other Charges "
    QStringList billServiceTaxFirms;       // service tax from the bills, not the ledger
    QStringList billSttFirms;              // STT from the bills, not the STT statement
    FoTradeColumns tradeColumns = FoTradeColumns::Twelve;
    bool logoTradingCode = false;    // the client block's logo form names the trading code too
    bool branchPhones = false;       // the dealing office's phones and fax
    bool cinLine = false;            // the member's CIN in the number box
    QString netLabel = QStringLiteral("Net Amount ");
    QString netEnd = QStringLiteral("<B></td></tr>");  // what follows the net amount on its row
    QString signatoryLabel = QStringLiteral("Authorised Signatory/Director");
    bool serviceTaxNo = false;       // the member's service-tax number under its PAN
    bool annexureRowsTotal = false;  // "Total STT" as the statement rows' sum (".00"), not the day's total
    const FoNoteTexts* texts = nullptr;  // the closing declarations, extracts and their order
};

const FoNoteProfile& nseCustodianProfile();
const FoNoteProfile& bseCustodianProfile();
// The memo window's NSE and MCX notes.
const FoNoteProfile& nseMemoProfile();
const FoNoteProfile& mcxMemoProfile();
// The memo window's BSE notes: the old layout and the layout of 1 November 2013.
const FoNoteProfile& bseOldProfile();
const FoNoteProfile& bse2013Profile();

// True when the company name matches a pattern ("*" any rest; case-sensitive).
bool firmMatches(const QString& companyName, const QStringList& patterns);

}  // namespace notes
