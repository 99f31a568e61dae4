#pragma once
// "Closing Rate Entry" without an exchange: the closing rates of one index for a trade date on
// every exchange. Each rate is written back under the exchange, option type and strike it was
// listed with.

#include "masters/contracts/windows/rateentry.h"

class RateEntry_New : public rateentry {
    Q_OBJECT
public:
    explicit RateEntry_New(QWidget* parent = nullptr);

    static RateEntry_New* open(QWidget* parent);
};
