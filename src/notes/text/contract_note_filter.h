#pragma once
// The values of the contract-note window's controls, read once per action. Numbering, queries,
// the generic note and every layout take them as a value: no run writes the window's boxes, so
// after any run the boxes still hold what the operator typed.

#include <QDate>
#include <QString>
#include <QVariant>

namespace notes {

struct ContractNoteFilter {
    QString dateFrom;      // Text1, dd-mm-yyyy
    QString dateTo;        // Text4
    QString clientFrom;    // Text2; empty: every client
    QString clientTo;      // Text3
    QString branch;        // Combo1; empty: every branch
    QString group;         // Combo2
    QString subBranch;     // Combo5
    QString contractType = QStringLiteral("All");  // Combo4: All, Normal, Digital
    QString exchange = QStringLiteral("NFO");      // Combo6
    QString sttType = QStringLiteral("E");         // Combo3: E or M
    QString variant = QStringLiteral("N");         // Combo7: N, or O for the older layout
    bool generate = false;       // Check1 "Generate Contract Note"
    bool dateRange = false;      // Check2 "Date Range"
    bool excludeExAs = false;    // Check3 "Exclude EX/AS Trades"
    bool custodialOnly = false;  // Check4 "Generate Custodial Only"
    bool includeBfCf = false;    // Check5 "Include BF/CF Trades"
    bool withoutTaxes = false;   // Check6 "Without Taxes"

    // The dates as the statements bind them: an empty box gives a null date (which matches no
    // row); a text that is no date is refused ("Invalid Date", title "Validate").
    QVariant from() const;
    QVariant to() const;
    QDate fromDate() const;
    // The exchange as the tables compare it: empty counts as NFO.
    QString exchangeCode() const;
};

// A typed dd-mm-yyyy text as a bound date (null for an empty text); a text that is no date is
// refused with "Invalid Date".
QVariant boundDate(const QString& text);

}  // namespace notes
