#pragma once
// What tells one derivatives contract note from another, as data: where its installation rows
// come from, its file name, its fixed wording and its firm-specific switches.

#include <QString>
#include <QStringList>

namespace notes {

struct FoNoteTexts;

struct FoNoteProfile {
    QString name;            // NseCustodian, BseCustodian
    QString exchange;        // the exchange the note is written for
    QString filePrefix;      // FOCN_, BSEFOCN_
    QString companyTable;    // PARA (its NFO row) or PARA_FIXES (the exchange's row)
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
    const FoNoteTexts* texts = nullptr;  // the closing declarations, extracts and their order
};

const FoNoteProfile& nseCustodianProfile();
const FoNoteProfile& bseCustodianProfile();

// True when the company name matches a pattern ("*" any rest; case-sensitive).
bool firmMatches(const QString& companyName, const QStringList& patterns);

}  // namespace notes
