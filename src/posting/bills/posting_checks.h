#pragma once
// The posting checks window as the bill posting opens it at the end of a single day: modal, on
// the posting's exchange and trade date.

#include <QString>

class QWidget;

namespace bills {

void openPostingChecks(QWidget* parent, const QString& exchange, const QString& tradeDate);

}  // namespace bills
