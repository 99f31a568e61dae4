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

struct FoNoteProfile {
    QString name;            // NseCustodian, BseCustodian
    QString exchange;        // the exchange the note is written for
    QString filePrefix;      // FOCN_, BSEFOCN_
    QString companyTable;    // PARA (its NFO row) or PARA_FIXES (the exchange's row)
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
    QStringList signatoryFirms;  // firms whose member block names the directors and signatories
    bool memberOfLine = true;    // "Member of ..." under the closing signature
    bool verifyLine = true;      // "Please Verify Your Trades From ..." at the end
    FoSttRule sttRule = FoSttRule::Flat;
    FoLevyRules levies = FoLevyRules::Custodian;
    bool tax3 = false;                     // the TAX3 levy has rows
    QStringList otherChargesFirms;         // transaction charges named "Other Charges "
    QStringList billServiceTaxFirms;       // service tax from the bills, not the ledger
    QStringList billSttFirms;              // STT from the bills, not the STT statement
    const FoNoteTexts* texts = nullptr;  // the closing declarations, extracts and their order
};

const FoNoteProfile& nseCustodianProfile();
const FoNoteProfile& bseCustodianProfile();
// The memo window's NSE and MCX notes.
const FoNoteProfile& nseMemoProfile();
const FoNoteProfile& mcxMemoProfile();

// True when the company name matches a pattern ("*" any rest; case-sensitive).
bool firmMatches(const QString& companyName, const QStringList& patterns);

}  // namespace notes
