#include "posting/bills/posting_transfer.h"

namespace bills {

void transferBrokerage(const QString& exchange, const QDate& day, bool deleteOnly) {
    // PENDING: the brokerage account posting's day routine is called here once it is in the tree.
    Q_UNUSED(exchange);
    Q_UNUSED(day);
    Q_UNUSED(deleteOnly);
}

}  // namespace bills
