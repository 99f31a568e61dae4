#include "posting/bills/posting_checks.h"

#include <QWidget>

namespace bills {

void openPostingChecks(QWidget* parent, const QString& exchange, const QString& tradeDate) {
    // PENDING: the posting checks window is opened here once it is in the tree.
    Q_UNUSED(parent);
    Q_UNUSED(exchange);
    Q_UNUSED(tradeDate);
}

}  // namespace bills
