#pragma once
// The kind of a CDSL statement transaction told from its narration: a three-digit transaction
// code and the values cut out of fixed character positions of the narration. Widget-free; reads
// nothing but its arguments.

#include <QString>

namespace depository {

struct NarrationClass {
    QString code;            // empty when no rule gives one
    QString settlementNo;
    QString marketType = QStringLiteral("00");
    QString dpId;            // the counterpart's DP id
    QString clientId;        // the counterpart's client id
    QString reference;
    QString corporateAction; // the short word of a corporate action
};

// `indicator` "C" is a credit and "D" a debit; any other value is neither.
NarrationClass ClassifyNarration(const QString& narration, const QString& indicator);

}  // namespace depository
