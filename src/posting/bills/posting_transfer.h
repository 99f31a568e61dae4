#pragma once
// The day's brokerage transfer as the bill posting drives it, inside the posting's transaction:
// removed by the cancellation, written again by the completion, always for the posting's exchange.

#include <QDate>
#include <QString>

namespace bills {

void transferBrokerage(const QString& exchange, const QDate& day, bool deleteOnly);

}  // namespace bills
