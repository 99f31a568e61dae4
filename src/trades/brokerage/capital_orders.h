#pragma once
// The order charge of the capital-market trade book (TRNMAST) for clients on the order scheme
// "OB": per order the client's fixed amount (its own "OB" row before the common one, the latest
// first day first; 0 without either) times the order's rows, on one row of the order.

#include <QDate>
#include <QString>

namespace brokerage {

struct CapitalOrderRequest {
    QDate from, to;  // invalid: nothing is selected
    QString client;  // empty: every client
};

// One statement in one transaction. The rows an earlier run marked ("Y") go back to 0 with the
// rows still without brokerage, and the order's amount lands on the first of them, so a repeated
// run never charges an order twice; rows priced elsewhere keep theirs (unless the order has no
// other row to carry the amount).
void chargeCapitalOrders(const CapitalOrderRequest& request);

inline const QString kCapitalOrdersDone = QStringLiteral("Successfully Calculated");

}  // namespace brokerage
