#pragma once
// The STT of a trade date and exchange as the exchange's STT file F_STT01 states it, posted through
// the clearing bank: the bank credited, the exchange's STT control account debited, both rows under
// one control number and bill number "FSTT-BANK". Only the file's first line is read: the trade
// date and the amount in fields 2 and 4 (NFO) or 1 and 12 (every other exchange). A posting
// replaces the exchange's earlier one of the trade date.

#include <QDate>
#include <QString>

#include "platform/db/decimal.h"

namespace posting {

struct SttRequest {
    QString exchange;
    QDate tradeDate;
    QDate postingDate;
    QString fileName;
    QString bankCode;
    QString controlAccount;
};

inline const QString kSttDeleted = QStringLiteral("Posting Deleted SuccessFully");

// The fields of the file's first line that hold the trade date and the amount, counted from 1.
struct SttLayout {
    int dateField;
    int amountField;
};
SttLayout sttLayout(const QString& exchange);

// In the exchange-files folder: "F_STT01_", the BSE trading member id, "_", ddmmyyyy, ".Csv".
QString defaultSttFileName(const QDate& tradeDate);

// Every check before the operator's confirmation (file name, data lock, the two accounts, the
// file's first line): the amount to post. Throws common::Refusal; nothing is changed.
db::Decimal prepareSttPosting(const SttRequest& request);
// "Amount: 812.40 Posted "
QString sttQuestion(const db::Decimal& amount);
// Replaces the exchange's posting of the trade date by the pair of rows, in one transaction.
void postStt(const SttRequest& request, const db::Decimal& amount);
// Removes it (a locked date refused first), in one transaction.
void deleteSttPosting(const QString& exchange, const QDate& tradeDate);

}  // namespace posting
