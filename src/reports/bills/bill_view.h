#pragma once
// One client's derivative bill as the ledger shows it: the bill kind of a bill number, the trade
// lines with their debit and credit, the totals, the bill's charges and the net amount.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/report/report.h"

namespace bills {

struct BillKind {
    QString type;     // "FDLY" ... "OPTEXAS"; empty when the number matches none
    QString caption;  // the window caption
    int printTag = 0; // position in PRINTTAGS
};
BillKind billKindOf(const QString& billNo);

// Whether the client's print flags let the bill be printed: no flags print; a flag string
// shorter than the position does not.
bool printTagAllows(const QVariant& printTags, int position);

// The contract text of a line: futures "<contract>" for status 11, else "<contract>    (<status>)";
// options "<contract>(<type>-<strike>)".
QString contractText(const QString& contract, const QString& status, const QString& optionType, const QVariant& strike);

struct BillLevy {
    QString narration;  // empty: the levy's label and box are hidden
    QString amount;
    QString stax;
};

struct BillViewResult {
    QList<QStringList> lines;  // Contract, Qty, Trade Price, Net Price, Brok., Debit, Credit
    // "0.00" texts.
    QString saleTurnover, buyTurnover, totalCredit, totalDebit, netValue, brokerage, staxBrokerage, trxnCharges,
        staxTrxnCharges, otherCharges, staxOtherCharges, stt, netAmount;
    BillLevy tax1, tax2, totMinBrok, tax3;
    bool tax3StaxShown = false;
    bool trxnChargesShown = true;
};

// The screen of the bill lines. With the transaction charges inside the other charges, their
// boxes are hidden and the other charges carry them.
BillViewResult billView(const report::Data& rows, bool trnxInOtherCharges);

}  // namespace bills
